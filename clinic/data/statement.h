// SPDX-License-Identifier: MIT
// A prepared SQLCipher statement with its values bound as parameters.
#pragma once

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <QString>
#include <QVariantList>

class Statement final {
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // An invalid QVariant binds NULL, a null QString the zero-length text.
    bool bind(const QVariantList &values);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
