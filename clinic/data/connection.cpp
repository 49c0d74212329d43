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
        m_lastError = QString::fromUtf8(sqlite3_errmsg(db));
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
            m_lastError = QStringLiteral("not a clinic database");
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
        m_lastError = QStringLiteral("database not open");
        m_busy = false;
        return;
    }
    recordFailure(m_db);
}

void Connection::recordFailure(sqlite3 *db) {
    const int code = sqlite3_errcode(db) & 0xff;
    m_busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    if (m_busy)
        m_lastError = BusyMessage;
    else if (sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_CHECK)
        m_lastError = TooLongMessage; // the schema's only checks are the text columns' lengths
    else
        m_lastError = QString::fromUtf8(sqlite3_errmsg(db));
}

void Connection::clearFailure() {
    m_lastError.clear();
    m_busy = false;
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
