// SPDX-License-Identifier: MIT
#include "clinic/records/sales_queries.h"

#include "clinic/data/recordset.h"
#include "clinic/util/date_text.h"
#include "clinic/util/gbk.h"

std::optional<VisitSummary> QueryVisitSummary(Recordset &recordset, const QString &start,
                                              const QString &end) {
    if (!recordset.open(
            QStringLiteral("select 就诊日期,总价 from 门诊日志 where 就诊日期 between ? "
                           "and ? order by ID asc"),
            Recordset::SelectStatement, {start, end}))
        return std::nullopt;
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

std::optional<QString> CataloguePrice(Recordset &recordset, const QString &name) {
    recordset.open(QStringLiteral("select danjia from yaopin where yaoname like ? escape '\\'"),
                   Recordset::SelectStatement, {ContainsPattern(name)});
    const auto catalogue = recordset.result();
    recordset.close();
    if (catalogue->rowCount() == 0)
        return std::nullopt;
    return catalogue->textAt(catalogue->rowCount() - 1, 0);
}

QString ContainsPattern(QStringView text) {
    QString pattern = QStringLiteral("%");
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    return pattern + u'%';
}
