// SPDX-License-Identifier: MIT
// Writes real ZIP archives with minizip for the updater's tests and benchmarks.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct ZipEntry {
    QByteArray name;         // as stored; a folder ends with "/"
    QByteArray data;         // empty for a folder
    QDateTime time;          // local time, stored as a DOS time
    unsigned mode = 0100644; // stored as the Unix mode in the upper half of external_fa
    bool utf8Name = true;    // sets the archive's UTF-8 name flag
    bool stored = false;     // no compression: the data appears verbatim in the archive
};

bool writeZip(const QString &path, const QList<ZipEntry> &entries);

// Shorthands for the common entries.
ZipEntry zipFileEntry(const QByteArray &name, const QByteArray &data, const QDateTime &time,
                      unsigned permissions = 0644);
ZipEntry zipFolderEntry(const QByteArray &name, const QDateTime &time, unsigned permissions = 0755);
