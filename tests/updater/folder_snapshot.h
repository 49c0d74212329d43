// SPDX-License-Identifier: MIT
// What a program folder holds, for tests that check an update changed all of it or nothing.
#pragma once

#include "tests/support/file_bytes.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QStringList>

// Mode and content of every file and folder under folder, hidden ones too, by relative path;
// the names in ignored are left out.
inline QMap<QString, QString> folderSnapshot(const QString &folder,
                                             const QStringList &ignored = {}) {
    QMap<QString, QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (!ignored.contains(relative))
            entries[relative] = QString::number(permissionsOf(path), 8) + u' ' +
                                QString::fromUtf8(readFile(path).toBase64());
    }
    return entries;
}
