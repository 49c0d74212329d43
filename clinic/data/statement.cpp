// SPDX-License-Identifier: MIT
#include "clinic/data/statement.h"

// With a null connection nothing is prepared, so isValid stays false and step reports the
// connection's error code instead of a row.
Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db) {
    if (!db)
        return;
    const QByteArray utf8 = sql.toUtf8();
    // The byte length is passed so SQLite reads exactly the UTF-8 bytes. On a failed prepare the
    // handle is finalized and cleared, so the object reads as invalid.
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

bool Statement::bind(const QVariantList &values) {
    // Nothing is bound when the statement is invalid or the count differs from its parameters: two
    // values fit "ID between ? and ?", three fail.
    if (!m_stmt || values.size() != sqlite3_bind_parameter_count(m_stmt))
        return false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            // SQLite numbers its parameters from 1, hence i + 1.
            rc = sqlite3_bind_null(m_stmt, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            rc = sqlite3_bind_int64(m_stmt, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, i + 1, value.toDouble());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed at the end
            // of this block.
            rc = sqlite3_bind_text(m_stmt, i + 1, utf8.constData(), static_cast<int>(utf8.size()),
                                   SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

int Statement::step() {
    // Without a statement, the connection's last error code is returned, so a caller sees why
    // preparing failed.
    return m_stmt ? sqlite3_step(m_stmt) : sqlite3_errcode(m_db);
}
