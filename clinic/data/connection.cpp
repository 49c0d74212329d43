// SPDX-License-Identifier: MIT
#include "clinic/data/connection.h"

#include "clinic/data/clinic_schema.h"
#include "clinic/data/page_cache.h"
#include "clinic/data/schema_upgrade.h"
#include "clinic/data/statement.h"

#include <QFileInfo>

Connection::~Connection() {
    close();
}

void Connection::close() {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool Connection::open(const QString &path, const QString &password) {
    close();
    clearFailure();
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    // The program reaches the database from its window thread only: without the engine's
    // per-call locking, reading every visit takes a quarter less time.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        recordFailure(db);
        sqlite3_close_v2(db);
        return false;
    }
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    sqlite3_exec(db, ClinicSchema::cipherPageSizePragma, nullptr, nullptr, nullptr);
    // Another copy of the program holds its write lock for milliseconds: the first read
    // waits for it like every later statement.
    sqlite3_busy_timeout(db, m_busyTimeoutMs);

    // A wrong key only shows when the file is read: count the clinic's tables. An empty
    // file reads as an empty database and fails here too.
    int found = 0;
    {
        Statement check(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                           "'table' AND name IN (?, ?, ?, ?, ?, ?)"));
        QVariantList names;
        for (const char *table : ClinicSchema::requiredTables)
            names << QString::fromUtf8(table);
        if (check.bind(names) && check.step() == SQLITE_ROW) {
            found = sqlite3_column_int(check.handle(), 0);
        } else {
            recordFailure(db);
        }
    }
    if (found != static_cast<int>(std::size(ClinicSchema::requiredTables))) {
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("不是诊所的数据库文件");
        sqlite3_close_v2(db);
        return false;
    }
    // Keeps the file's decrypted pages, so that lists reading every visit again (the desk's
    // visit list and name list) cost no further decryption.
    const QByteArray cacheSize =
        "PRAGMA cache_size = -" +
        QByteArray::number(PageCacheKiB(QFileInfo(path).size(), PhysicalMemoryBytes()));
    sqlite3_exec(db, cacheSize.constData(), nullptr, nullptr, nullptr);
    // An older file is brought up to the latest schema once (its visit indexes take about a
    // second each at a million visits). The steps only make reads faster: a file that cannot
    // take them now (read-only, or another copy writing; the start does not wait for that)
    // opens as it is and is upgraded at a later open.
    sqlite3_busy_timeout(db, 0);
    SchemaUpgrade::upgrade(db);
    sqlite3_busy_timeout(db, m_busyTimeoutMs);
    m_db = db;
    clearFailure();
    return true;
}

void Connection::setBusyTimeout(int milliseconds) {
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void Connection::recordFailure() {
    if (!m_db) {
        clearFailure();
        m_lastError = QStringLiteral("数据库未打开");
        return;
    }
    recordFailure(m_db);
}

namespace {

// Why the engine failed, in the user's words.
QString failureReason(sqlite3 *db) {
    const QString engineWords = QString::fromUtf8(sqlite3_errmsg(db));
    switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Connection::BusyMessage;
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足");
    case SQLITE_IOERR:
        return QStringLiteral("磁盘读写出错");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件只读，不能写入");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有访问数据库文件的权限");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏");
    case SQLITE_NOTADB:
        return QStringLiteral("数据库文件已损坏或密码不符");
    case SQLITE_TOOBIG:
        return QStringLiteral("内容过长，数据库不能保存");
    case SQLITE_CONSTRAINT:
        // The schema's only checks are the text columns' lengths.
        if (sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_CHECK)
            return Connection::TooLongMessage;
        return QStringLiteral("数据库拒绝了这次写入（%1）").arg(engineWords);
    default:
        return QStringLiteral("数据库出错（%1）").arg(engineWords);
    }
}

} // namespace

void Connection::recordFailure(sqlite3 *db) {
    const int code = sqlite3_errcode(db) & 0xff;
    m_busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    m_refusal = code == SQLITE_CONSTRAINT;
    m_lastError = failureReason(db);
}

void Connection::clearFailure() {
    m_lastError.clear();
    m_busy = false;
    m_refusal = false;
}

bool Connection::transaction(const std::function<bool()> &steps) {
    // BEGIN IMMEDIATE: a transaction that began by reading could not wait for another
    // copy's write at its first write.
    if (!execute(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (steps() && execute(QStringLiteral("COMMIT")))
        return true;
    // Rolled back directly, so that lastError() keeps the reason of the step that failed.
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool Connection::inTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool Connection::execute(const QString &sql, const QVariantList &values) {
    Statement statement(m_db, sql);
    if (!statement.isValid() || !statement.bind(values)) {
        recordFailure();
        return false;
    }
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        recordFailure();
        return false;
    }
    clearFailure();
    return true;
}

qint64 Connection::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Connection::changedRows() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

Connection::ChangeStamp Connection::changeStamp() {
    ChangeStamp stamp;
    if (!m_db) {
        recordFailure();
        return stamp;
    }
    Statement version(m_db, QStringLiteral("PRAGMA data_version"));
    if (version.isValid() && version.step() == SQLITE_ROW)
        stamp.others = sqlite3_column_int64(version.handle(), 0);
    else
        recordFailure();
    stamp.own = sqlite3_total_changes(m_db);
    return stamp;
}
