// SPDX-License-Identifier: MIT
// Unpacks a ZIP archive over a folder, each file replaced whole or not at all.
#pragma once

#include <QString>

namespace ArchiveExtractor {

struct Result {
    bool opened = false;   // the file is a ZIP archive
    bool complete = false; // every entry was read and written (or skipped as unsafe)
    int written = 0;       // files written
    int skipped = 0;       // entries left out: paths leading outside the folder, symbolic links
};

// Folders are created; each file is written to a temporary name in its folder, given the
// entry's Unix mode (without one, the mode of the file it replaces, else 0644) and local DOS
// time, and renamed over the old file after a complete write.
// Folders get their times after their contents. Stops at the first entry that fails.
Result extract(const QString &archiveFile, const QString &targetFolder);

} // namespace ArchiveExtractor
