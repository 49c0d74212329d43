// SPDX-License-Identifier: MIT
// Names of archive entries: their text, and where inside the target folder they may go.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ArchiveEntryPath {

// The entry's name as text: UTF-8 when the archive says so or the bytes are valid UTF-8,
// otherwise GBK (as archives made on a Chinese Windows system store them).
QString decode(const QByteArray &raw, bool utf8Flag);

// The entry's path relative to the target folder, "/" separated, without "." parts (empty for
// the folder itself); nothing when the entry must not be written: an absolute path, a drive
// letter or a ".." part would lead outside the folder.
std::optional<QString> safeRelativePath(const QString &name);

} // namespace ArchiveEntryPath
