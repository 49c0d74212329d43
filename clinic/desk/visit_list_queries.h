// SPDX-License-Identifier: MIT
// The statements of the desk's visit list whose speed rests on the index of visits by name.
#pragma once

#include "clinic/data/visit_queries.h"

#include <QString>

namespace VisitListQueries {

// The six columns the list shows.
inline const QString listedColumns = QStringLiteral("ID,姓名,性别,年龄,就诊日期,是否结算");

// The newest visit and the number of visits. Apart, each is quick: the newest is the table's
// last row, the count walks the name index's pages; together in one aggregate they would
// step through every visit.
inline const QString newestAndCount =
    QStringLiteral("select (select max(ID) from 门诊日志) as newest, "
                   "(select count(*) from 门诊日志) as visits");

// The IDs and names of the visits whose name contains the bound pattern ('%' + name + '%').
// The names are matched over the index, a small fraction of the table, and no visit is read:
// the list reads the rows it shows by their IDs.
inline const QString visitsNamed = QStringLiteral("select ID,姓名 from 门诊日志 where 姓名 like ?");

// The listed columns of the visits with the given number of IDs bound, newest first.
inline QString listedVisitsById(int ids) {
    return VisitQueries::columnsById(listedColumns, ids);
}

} // namespace VisitListQueries
