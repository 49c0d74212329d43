// SPDX-License-Identifier: MIT
#include "clinic/records/sales_queries.h"

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/data/statement.h"
#include "clinic/util/date_text.h"
#include "clinic/util/gbk.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

const QString visitSummaryStatement = QStringLiteral(
    "select 就诊日期,总价 from 门诊日志 where 就诊日期 between ? and ? order by ID asc");

std::optional<VisitSummary> QueryVisitSummary(Recordset &recordset, const QString &start,
                                              const QString &end) {
    if (!recordset.open(visitSummaryStatement, Recordset::SelectStatement, {start, end}))
        return std::nullopt;
    const auto visits = recordset.result();
    recordset.close();
    DayWalk walk;
    for (int row = 0; row < visits->rowCount(); ++row)
        walk.addVisit(visits->textAt(row, 0), visits->textAt(row, 1));
    return walk.finish();
}

namespace {

// DateTextToNumber() of a visit date's UTF-8 bytes. A date of three runs of ASCII digits joined
// by "-", as the desk writes it, is read here; any other text goes through the pattern.
qint64 usageDateNumber(std::string_view date) {
    // The desk's own form, "2016-03-05", the most common by far.
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
        qint64 number = 0;
        bool digits = true;
        for (const size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
            digits = digits && date[at] >= '0' && date[at] <= '9';
            number = number * 10 + (date[at] - '0');
        }
        if (digits)
            return number;
    }
    qint64 number = 0;
    int dashes = 0;
    size_t runStart = 0;
    for (size_t at = 0; at <= date.size(); ++at) {
        if (at < date.size() && date[at] >= '0' && date[at] <= '9')
            continue;
        const size_t run = at - runStart;
        if (run == 0 || (at < date.size() && (date[at] != '-' || dashes == 2)))
            return DateTextToNumber(QString::fromUtf8(date.data(), qsizetype(date.size())));
        // A one-digit month or day counts with a leading zero.
        for (size_t digit = runStart - (dashes > 0 && run == 1 ? 1 : 0); digit < at; ++digit) {
            const int value = digit < runStart ? 0 : date[digit] - '0';
            if (number > (std::numeric_limits<qint64>::max() - value) / 10)
                return 0;
            number = number * 10 + value;
        }
        ++dashes;
        runStart = at + 1;
    }
    return dashes == 3 ? number
                       : DateTextToNumber(QString::fromUtf8(date.data(), qsizetype(date.size())));
}

} // namespace

// The dates are read over an index of them, a small fraction of the table, straight from the
// engine; the prescriptions of the visits in range are then read by runs of nearby IDs, in
// table order. A step that gives neither a row nor the end fails the whole read: part of the
// prescriptions would pass for all of them.
std::optional<QByteArray> CollectPrescriptions(Connection &db, qint64 start, qint64 end) {
    const auto failed = [&db] {
        db.recordFailure();
        return std::nullopt;
    };
    std::vector<qint64> ids;
    {
        Statement dates(db.handle(), QStringLiteral("select ID,就诊日期 from 门诊日志"));
        int step;
        while ((step = dates.step()) == SQLITE_ROW) {
            const auto *text =
                reinterpret_cast<const char *>(sqlite3_column_text(dates.handle(), 1));
            const std::string_view date(text ? text : "",
                                        size_t(sqlite3_column_bytes(dates.handle(), 1)));
            const qint64 day = usageDateNumber(date);
            if (day >= start && day <= end)
                ids.push_back(sqlite3_column_int64(dates.handle(), 0));
        }
        if (step != SQLITE_DONE)
            return failed();
    }
    std::sort(ids.begin(), ids.end());
    // Visits out of range between two in range are read and passed over while the gap is small;
    // a wider gap starts a new run.
    constexpr qint64 widestGap = 64;
    QString joined;
    for (size_t first = 0; first < ids.size();) {
        size_t last = first;
        while (last + 1 < ids.size() && ids[last + 1] - ids[last] <= widestGap)
            ++last;
        Statement run(db.handle(), QStringLiteral("select ID,内容 from 门诊日志 where ID between ? "
                                                  "and ? order by ID"));
        if (!run.bind({ids[first], ids[last]}))
            return failed();
        size_t next = first;
        int step = SQLITE_ROW;
        while (next <= last && (step = run.step()) == SQLITE_ROW) {
            // An ID no longer stored (deleted meanwhile) is passed over.
            const qint64 id = sqlite3_column_int64(run.handle(), 0);
            while (next <= last && ids[next] < id)
                ++next;
            if (next > last || ids[next] != id)
                continue;
            ++next;
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(run.handle(), 1));
            joined += QStringLiteral("\r\n") +
                      QString::fromUtf8(text, sqlite3_column_bytes(run.handle(), 1));
        }
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            return failed();
        first = last + 1;
    }
    return Gbk::fromUnicode(joined);
}

namespace {

// Names compare as the catalogue's LIKE did: ASCII letters without regard to case, every
// other character as it stands.
QString foldAsciiCase(QString text) {
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

// The catalogue's names, case folded, and where each pair of adjacent characters occurs: a
// name is looked for only among the medicines that hold both its rarest pairs.
class CatalogueNames {
public:
    void add(const QString &name, const QString &price) {
        const int entry = int(m_names.size());
        m_names.push_back(foldAsciiCase(name));
        m_prices.push_back(price);
        const QString &folded = m_names.back();
        for (qsizetype at = 0; at + 1 < folded.size(); ++at) {
            std::vector<int> &holders = m_pairs[pairAt(folded, at)];
            if (holders.empty() || holders.back() != entry)
                holders.push_back(entry);
        }
    }

    // The price of the last medicine whose name contains the name.
    std::optional<QString> lastContaining(const QString &name) const {
        const QString wanted = foldAsciiCase(name);
        // The two shortest lists of holders, each in entry order.
        const std::vector<int> *rarest = nullptr;
        const std::vector<int> *second = nullptr;
        for (qsizetype at = 0; at + 1 < wanted.size(); ++at) {
            const auto found = m_pairs.constFind(pairAt(wanted, at));
            if (found == m_pairs.cend())
                return std::nullopt;
            const std::vector<int> *holders = &*found;
            if (!rarest || holders->size() < rarest->size()) {
                second = rarest;
                rarest = holders;
            } else if (holders != rarest && (!second || holders->size() < second->size())) {
                second = holders;
            }
        }
        if (rarest) {
            for (auto entry = rarest->crbegin(); entry != rarest->crend(); ++entry) {
                if (second && !std::binary_search(second->cbegin(), second->cend(), *entry))
                    continue;
                if (m_names[size_t(*entry)].contains(wanted))
                    return m_prices[size_t(*entry)];
            }
            return std::nullopt;
        }
        // A name of one character or none: every medicine is a candidate.
        for (size_t entry = m_names.size(); entry-- > 0;) {
            if (m_names[entry].contains(wanted))
                return m_prices[entry];
        }
        return std::nullopt;
    }

private:
    static quint32 pairAt(const QString &text, qsizetype at) {
        return quint32(text[at].unicode()) << 16 | text[at + 1].unicode();
    }

    std::vector<QString> m_names;
    std::vector<QString> m_prices;
    QHash<quint32, std::vector<int>> m_pairs;
};

} // namespace

std::optional<PriceLookup> CataloguePrices(Recordset &recordset) {
    if (!recordset.open(QStringLiteral("select yaoname,danjia from yaopin order by ID"),
                        Recordset::SelectStatement))
        return std::nullopt;
    const auto catalogue = recordset.result();
    recordset.close();
    auto names = std::make_shared<CatalogueNames>();
    for (int row = 0; row < catalogue->rowCount(); ++row) {
        // A medicine without a name contains no name, not even the empty one.
        if (!catalogue->isNull(row, 0))
            names->add(catalogue->textAt(row, 0), catalogue->textAt(row, 1));
    }
    return PriceLookup([names](const QString &name) { return names->lastContaining(name); });
}
