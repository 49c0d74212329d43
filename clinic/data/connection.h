// SPDX-License-Identifier: MIT
// The connection to the clinic database: every statement that changes data runs here.
#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3;

class Connection final {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing database file with its password. A missing file, another password,
    // a damaged file or one without the clinic's tables fails; the file is never changed.
    bool open(const QString &path, const QString &password);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs one statement; each '?' takes the next value. True when the statement ran.
    bool execute(const QString &sql, const QVariantList &values = {});
    // Why the last open or execute failed, in the engine's words.
    QString lastError() const { return m_lastError; }
    qint64 lastInsertId() const;
    // Rows the last statement that ran inserted, changed or deleted.
    int changedRows() const;
    sqlite3 *handle() const { return m_db; }

private:
    friend class Recordset;
    void setError(const QString &message) { m_lastError = message; }

    sqlite3 *m_db = nullptr;
    QString m_lastError;
};
