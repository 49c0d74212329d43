// SPDX-License-Identifier: MIT
// Unpacks a ZIP archive over a folder: every file replaced, or none.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ArchiveExtractor {

struct Limits {
    // Free space the unpacked files must leave on the target's disk, which may also hold
    // the clinic's database.
    qint64 reserveBytes = qint64(1) << 30;
    // The program with the libraries it may carry fills about 100 MB: this leaves it room to
    // grow, and an archive that unpacks to more is no update of it.
    qint64 maxUnpackedBytes = qint64(512) << 20;
};

struct Result {
    bool opened = false;   // the file is a ZIP archive
    bool complete = false; // every entry was read and written (or skipped as unsafe)
    int written = 0;       // files written
    int skipped = 0;       // entries left out: paths leading outside the folder, symbolic links
    QString failure;       // why the update was not made, in words for the user; empty on success
    bool restored = true;  // after a failure: the folder is as it was
};

// Refuses an archive whose files add up to more than maxUnpackedBytes or than the target
// disk's free space less the reserve. Every file is first unpacked beside its destination
// under a temporary name, with the entry's Unix mode (without one, the mode of the file it
// replaces, else 0644) and local DOS time; only when all of them are complete and checked
// are they renamed over the old files, each old file kept aside until every rename has
// succeeded. An entry that cannot be unpacked or renamed leaves the folder as it was.
// Folders get their times after their contents.
Result extract(const QString &archiveFile, const QString &targetFolder, const Limits &limits = {});

} // namespace ArchiveExtractor
