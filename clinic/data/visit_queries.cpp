// SPDX-License-Identifier: MIT
#include "clinic/data/visit_queries.h"

#include "clinic/data/clinic_schema.h"
#include "clinic/data/recordset.h"

#include <algorithm>

namespace VisitQueries {

// The date-number expression is taken from the schema, so the where clause uses the same
// expression as the date index.
const QString idsInDateRangeStatement = QStringLiteral("select ID from 门诊日志 where ") +
                                        QString::fromUtf8(ClinicSchema::visitDateNumber) +
                                        QStringLiteral(" between ? and ?");

// Gives nothing when the open fails. The open replaces the recordset's current result, and the
// result is kept after close.
std::optional<std::vector<qint64>> idsInDateRange(Recordset &recordset, qint64 first, qint64 last) {
    if (!recordset.open(idsInDateRangeStatement, Recordset::SelectStatement, {first, last}))
        return std::nullopt;
    const std::shared_ptr<const ResultTable> found = recordset.result();
    recordset.close();
    // Each row's first field is copied as an integer; a field that is not a decimal integer reads
    // as 0.
    std::vector<qint64> ids(size_t(found->rowCount()));
    for (int row = 0; row < found->rowCount(); ++row)
        ids[size_t(row)] = found->integerAt(row, 0);
    // Newest first, sorted here: asked to order them, the engine would walk the table instead.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

QString columnsById(const QString &columns, int ids) {
    // There is one mark for the first ID and ",?" for each further one, so 3 IDs give "?,?,?".
    // With 0 or fewer the list still holds one mark.
    QString marks = QStringLiteral("?");
    marks += QStringLiteral(",?").repeated(ids - 1);
    return QStringLiteral("select ") + columns + QStringLiteral(" from 门诊日志 where ID in (") +
           marks + QStringLiteral(") order by ID desc");
}

} // namespace VisitQueries
