// SPDX-License-Identifier: MIT
// The connection to the clinic database: every statement that changes data runs here.
#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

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
    // Runs a write of several statements as one transaction, stored whole or not at all: it
    // takes the write lock first (waiting for another copy's write as a statement does), then
    // runs `steps`, which run their statements on this connection and return false at the
    // first that fails. Then, or when the commit fails, what still stands of the transaction
    // is rolled back (the engine may have rolled it back itself) and lastError() says why.
    // True when every step was committed.
    bool transaction(const std::function<bool()> &steps);
    // A transaction is open: after a failed statement, the engine kept it.
    bool inTransaction() const;

    // Why the last open, execute or recordset read failed, in the user's words: BusyMessage
    // when the database was held by another connection, TooLongMessage for an over-long
    // text, "磁盘空间不足" and the like; the engine's own words only as a detail.
    QString lastError() const { return m_lastError; }
    bool lastFailureWasBusy() const { return m_busy; }
    // The engine refused the last statement for what it would store (a text too long, a
    // rule of the file): only that statement was undone.
    bool lastFailureWasRefusal() const { return m_refusal; }
    // How long a statement waits for another connection's lock before it fails; kept for
    // later opens.
    void setBusyTimeout(int milliseconds);
    qint64 lastInsertId() const;
    // Rows the last statement that ran inserted, changed or deleted.
    int changedRows() const;

    // What has been stored so far: `others` changes whenever another connection (another copy
    // of the program) commits a change, `own` whenever this connection changes a row. Two
    // equal stamps mean that nothing was stored in between; a stamp that could not be read
    // (others -1; lastError() says why) equals none.
    struct ChangeStamp {
        qint64 others = -1;
        qint64 own = -1;
        bool isRead() const { return others >= 0; }
        bool sameAs(const ChangeStamp &earlier) const {
            return others >= 0 && others == earlier.others && own == earlier.own;
        }
    };
    ChangeStamp changeStamp();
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
    bool m_refusal = false;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
};
