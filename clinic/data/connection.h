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

    // What a statement says when another copy of the program, here or on another computer,
    // still holds the database after the busy time-out.
    static inline const QString BusyMessage =
        QStringLiteral("数据库正被另一台电脑或另一个程序使用");

    // What a statement says when a text is longer than its column takes.
    static inline const QString TooLongMessage = QStringLiteral("文字超过了255个字符的上限");

    // Runs one statement; each '?' takes the next value. True when the statement ran.
    bool execute(const QString &sql, const QVariantList &values = {});
    // Why the last open, execute or recordset read failed: BusyMessage when the database was
    // held by another connection, TooLongMessage for an over-long text, otherwise the
    // engine's words.
    QString lastError() const { return m_lastError; }
    bool lastFailureWasBusy() const { return m_busy; }
    // How long a statement waits for another connection's lock before it fails; kept for
    // later opens.
    void setBusyTimeout(int milliseconds);
    qint64 lastInsertId() const;
    // Rows the last statement that ran inserted, changed or deleted.
    int changedRows() const;

    // What has been stored so far: `others` changes whenever another connection (another copy
    // of the program) commits a change, `own` whenever this connection changes a row. Two
    // equal stamps mean that nothing was stored in between; a stamp that could not be read
    // (others -1) equals none.
    struct ChangeStamp {
        qint64 others = -1;
        qint64 own = -1;
        bool sameAs(const ChangeStamp &earlier) const {
            return others >= 0 && others == earlier.others && own == earlier.own;
        }
    };
    ChangeStamp changeStamp() const;
    sqlite3 *handle() const { return m_db; }

    static constexpr int DefaultBusyTimeoutMs = 5000;

    // Notes why the statement that just ran on the connection failed, for lastError(); also
    // for readers that step statements of their own.
    void recordFailure();

private:
    friend class Recordset;
    void recordFailure(sqlite3 *db);
    void clearFailure();

    sqlite3 *m_db = nullptr;
    QString m_lastError;
    bool m_busy = false;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
};
