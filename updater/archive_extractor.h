// SPDX-License-Identifier: MIT
// Unpacks a ZIP archive over a folder: every file replaced, or none.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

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
    bool complete = false; // every entry was read and written
    int written = 0;       // files written
    QString failure;       // why the update was not made, in words for the user; empty on success
    bool restored = true;  // after a failure: the folder is as it was
};

// Refuses an archive with an entry that must not be written (a path leading outside the
// folder, a symbolic link, a name of the update's own files) and one whose files add up to
// more than maxUnpackedBytes or than the target disk's free space less the reserve. The plan
// of the update is recorded in the folder's journal first. Every file is then unpacked beside
// its destination under a temporary name, with the entry's Unix mode (without one, the mode
// of the file it replaces, else 0644) and local DOS time; only when all of them are complete
// and checked are they renamed over the old files, each old file kept aside until every
// rename has succeeded. An entry that cannot be unpacked or renamed leaves the folder as it
// was; an update cut short is repaired by UpdateJournal::repair(). Folders get their times
// after their contents. stepDone, for tests, is called after each change of the folder and
// stops the update there, as a killed updater would stop, when it gives false.
Result extract(const QString &archiveFile, const QString &targetFolder, const Limits &limits = {},
               const std::function<bool()> &stepDone = {});

} // namespace ArchiveExtractor
