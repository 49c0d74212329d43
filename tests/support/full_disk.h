// SPDX-License-Identifier: MIT
// A clinic database that can take no more pages, as on a full disk: the next write that needs
// a new page fails with the engine's SQLITE_FULL.
#pragma once

#include "clinic/data/connection.h"
#include "clinic/data/statement.h"

#include <QString>

// Fills the connection's database: its free pages are given back and the file may not grow
// beyond the pages it has. `growingWrite` names a write ("after delete on 门诊日志", with a
// WHEN clause if wanted) that stores too little to need a page of its own: each such write
// then also stores a large value beside it, and so fails too.
inline bool FillDisk(Connection &connection, const QString &growingWrite = QString()) {
    if (!growingWrite.isEmpty() &&
        !(connection.execute(QStringLiteral("create table 填充 (值)")) &&
          connection.execute(QStringLiteral("create trigger 填充_每次写入 %1 begin insert into "
                                            "填充 values (zeroblob(65536)); end")
                                 .arg(growingWrite))))
        return false;
    if (!connection.execute(QStringLiteral("VACUUM")))
        return false;
    Statement pages(connection.handle(), QStringLiteral("PRAGMA page_count"));
    if (pages.step() != SQLITE_ROW)
        return false;
    const qint64 count = sqlite3_column_int64(pages.handle(), 0);
    return connection.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(count));
}
