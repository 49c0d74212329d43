// SPDX-License-Identifier: MIT
#include "clinic/records/sales_queries.h"

#include "clinic/data/recordset.h"
#include "clinic/util/date_text.h"
#include "clinic/util/gbk.h"

#include <memory>
#include <vector>

const QString visitSummaryStatement = QStringLiteral(
    "select 就诊日期,总价 from 门诊日志 where 就诊日期 between ? and ? order by ID asc");

VisitSummary QueryVisitSummary(Recordset &recordset, const QString &start, const QString &end) {
    recordset.open(visitSummaryStatement, Recordset::SelectStatement, {start, end});
    const auto visits = recordset.result();
    recordset.close();
    DayWalk walk;
    for (int row = 0; row < visits->rowCount(); ++row)
        walk.addVisit(visits->textAt(row, 0), visits->textAt(row, 1));
    return walk.finish();
}

QByteArray CollectPrescriptions(Recordset &recordset, qint64 start, qint64 end) {
    recordset.open(QStringLiteral("select 就诊日期,内容 from 门诊日志"),
                   Recordset::SelectStatement);
    const auto visits = recordset.result();
    recordset.close();
    QString joined;
    for (int row = 0; row < visits->rowCount(); ++row) {
        const qint64 day = DateTextToNumber(visits->textAt(row, 0));
        if (day >= start && day <= end)
            joined += QStringLiteral("\r\n") + visits->textAt(row, 1);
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

struct CatalogueEntry {
    QString name; // case folded
    QString price;
};

} // namespace

PriceLookup CataloguePrices(Recordset &recordset) {
    recordset.open(QStringLiteral("select yaoname,danjia from yaopin order by ID"),
                   Recordset::SelectStatement);
    const auto catalogue = recordset.result();
    recordset.close();
    auto entries = std::make_shared<std::vector<CatalogueEntry>>();
    entries->reserve(size_t(catalogue->rowCount()));
    for (int row = 0; row < catalogue->rowCount(); ++row) {
        // A medicine without a name contains no name, not even the empty one.
        if (!catalogue->isNull(row, 0))
            entries->push_back(
                {foldAsciiCase(catalogue->textAt(row, 0)), catalogue->textAt(row, 1)});
    }
    return [entries](const QString &name) -> std::optional<QString> {
        const QString wanted = foldAsciiCase(name);
        for (auto entry = entries->crbegin(); entry != entries->crend(); ++entry) {
            if (entry->name.contains(wanted))
                return entry->price;
        }
        return std::nullopt;
    };
}
