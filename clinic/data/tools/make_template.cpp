// SPDX-License-Identifier: MIT
// Build tool: make_template <output> <sql file>... builds the encrypted template database.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/schema_upgrade.h"
#include "clinic/data/statement.h"
#include "clinic/util/pinyin.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

// Prints the step and SQLite's message, closes the connection (closing null does nothing) and
// returns false, so callers can return its result directly.
bool fail(sqlite3 *db, const char *what) {
    std::fprintf(stderr, "make_template: %s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    sqlite3_close(db);
    return false;
}

// Fills an empty pinyin-initials column from the name column, as the catalogue and the
// templates window do when a row is typed in.
bool fillInitials(sqlite3 *db, const QString &table, const QString &nameColumn,
                  const QString &initialsColumn) {
    // The rows are collected first and updated afterwards, so the select is finalized when its
    // scope ends, before any update writes to the table.
    QList<QPair<qint64, QString>> rows;
    {
        // Only rows whose initials column holds the zero-length text are picked; a NULL there does
        // not equal '' and stays unfilled.
        Statement select(db, QStringLiteral("SELECT ID, \"%1\" FROM \"%2\" WHERE \"%3\" = ''")
                                 .arg(nameColumn, table, initialsColumn));
        while (select.step() == SQLITE_ROW)
            rows.append({sqlite3_column_int64(select.handle(), 0),
                         QString::fromUtf8(reinterpret_cast<const char *>(
                             sqlite3_column_text(select.handle(), 1)))});
    }
    for (const auto &[id, name] : rows) {
        Statement update(
            db,
            QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE ID = ?").arg(table, initialsColumn));
        // Each row's update binds the initials worked out from its name and then its ID; the first
        // failure stops the fill and fails the build.
        if (!update.bind({PinyinInitials(name), id}) || update.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

// The file is built under output + ".part" and renamed only at the end; the old output is removed
// first, so a failed build leaves no file at the output path.
bool build(const QString &output, const QStringList &sqlFiles) {
    QFile::remove(output);
    const QString partial = output + QStringLiteral(".part");
    QFile::remove(partial);
    sqlite3 *db = nullptr;
    if (sqlite3_open(partial.toUtf8().constData(), &db) != SQLITE_OK)
        return fail(db, "open");
    const QByteArray key = ClinicSchema::databasePassword.toUtf8();
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    sqlite3_exec(db, ClinicSchema::cipherPageSizePragma, nullptr, nullptr, nullptr);
    // All SQL files run in one transaction; a failure closes the connection with it still open,
    // which rolls it back.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, "begin");
    for (const QString &name : sqlFiles) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return fail(db, "cannot read an SQL file");
        // sqlite3_exec runs each statement of the file's text in turn, and the QByteArray from
        // readAll ends in a NUL.
        if (sqlite3_exec(db, file.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(db, name.toUtf8().constData());
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, "commit");
    // The template is written at the latest schema version by the same steps that bring an
    // older file up to it at open.
    if (SchemaUpgrade::upgrade(db) != SchemaUpgrade::latestVersion)
        return fail(db, "schema upgrade");
    // The fill runs in a transaction of its own after the upgrade, because each upgrade step opens
    // its own BEGIN IMMEDIATE, which cannot start while another transaction is open.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, "begin");
    if (!fillInitials(db, QStringLiteral("yaopin"), QStringLiteral("yaoname"),
                      QStringLiteral("ping")) ||
        !fillInitials(db, QStringLiteral("个人组套"), QStringLiteral("名称"),
                      QStringLiteral("拼音")))
        return fail(db, "pinyin initials");
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, "commit");
    // After a failed close the handle is not used again: fail gets null, prints an empty message
    // and closes nothing.
    if (sqlite3_close(db) != SQLITE_OK)
        return fail(nullptr, "close");
    return QFile::rename(partial, output);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name; the first argument left is the output, and the rest are SQL
    // files, run in the order given.
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_template <output> <sql file>...\n");
        // Exit code 2 means bad arguments and 1 a failed build.
        return 2;
    }
    const QString output = args.takeFirst();
    return build(output, args) ? 0 : 1;
}
