// SPDX-License-Identifier: MIT
// Build tool: make_template <output> <sql file>... builds the encrypted template database.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/statement.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

bool fail(sqlite3 *db, const char *what) {
    std::fprintf(stderr, "make_template: %s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    sqlite3_close(db);
    return false;
}

bool build(const QString &output, const QStringList &sqlFiles) {
    QFile::remove(output);
    const QString partial = output + QStringLiteral(".part");
    QFile::remove(partial);
    sqlite3 *db = nullptr;
    if (sqlite3_open(partial.toUtf8().constData(), &db) != SQLITE_OK)
        return fail(db, "open");
    const QByteArray key = ClinicSchema::databasePassword.toUtf8();
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, "begin");
    for (const QString &name : sqlFiles) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return fail(db, "cannot read an SQL file");
        if (sqlite3_exec(db, file.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(db, name.toUtf8().constData());
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, "commit");
    if (sqlite3_close(db) != SQLITE_OK)
        return fail(nullptr, "close");
    return QFile::rename(partial, output);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_template <output> <sql file>...\n");
        return 2;
    }
    const QString output = args.takeFirst();
    return build(output, args) ? 0 : 1;
}
