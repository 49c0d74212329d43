// SPDX-License-Identifier: MIT
#include "clinic/data/database_template.h"

#include "clinic/util/paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

extern "C" const unsigned char korvan_database_template[];
extern "C" const unsigned long long korvan_database_template_size;

namespace DatabaseTemplate {

QByteArrayView bytes() {
    return {reinterpret_cast<const char *>(korvan_database_template),
            static_cast<qsizetype>(korvan_database_template_size)};
}

bool writeOutIfMissing() {
    QDir().mkpath(Paths::dataFolder());
    const QString file = Paths::databaseFile();
    if (QFile::exists(file))
        return true;
    // Written whole under a temporary name, so an interrupted write never leaves a
    // half-written database that would then count as existing.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes().data(), bytes().size());
    return out.commit();
}

} // namespace DatabaseTemplate
