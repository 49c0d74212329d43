// SPDX-License-Identifier: MIT
// Unpacks a ZIP archive over a folder, each file replaced whole or not at all.
#include "updater/archive_extractor.h"

#include "updater/archive_entry_path.h"

#include <QDir>
#include <QFile>

#include <minizip/unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr unsigned long utf8NameFlag = 0x800;
constexpr mode_t defaultFileMode = 0644;
constexpr mode_t defaultFolderMode = 0755;

struct Entry {
    std::optional<QString> relativePath; // nothing: not to be written
    bool isFolder = false;
    bool isLink = false;
    mode_t mode = 0;
    bool modeStored = false; // archives made without Unix modes (on Windows) store none
    timespec time{};
};

struct FolderStamp {
    QByteArray path;
    mode_t mode;
    timespec time;
};

timespec localDosTime(const tm_unz &date) {
    std::tm t{};
    t.tm_year = int(date.tm_year) - 1900;
    t.tm_mon = int(date.tm_mon);
    t.tm_mday = int(date.tm_mday);
    t.tm_hour = int(date.tm_hour);
    t.tm_min = int(date.tm_min);
    t.tm_sec = int(date.tm_sec);
    t.tm_isdst = -1;
    return timespec{std::mktime(&t), 0};
}

bool readCurrentEntry(unzFile zip, Entry &entry) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    QByteArray rawName(qsizetype(info.size_filename), Qt::Uninitialized);
    if (unzGetCurrentFileInfo64(zip, &info, rawName.data(), uLong(rawName.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return false;
    const mode_t unixMode = mode_t(info.external_fa >> 16);
    entry.isFolder = rawName.endsWith('/') || rawName.endsWith('\\') || S_ISDIR(unixMode);
    entry.isLink = S_ISLNK(unixMode);
    entry.mode = unixMode & 0777;
    entry.modeStored = entry.mode != 0;
    if (!entry.modeStored)
        entry.mode = entry.isFolder ? defaultFolderMode : defaultFileMode;
    entry.time = localDosTime(info.tmu_date);
    entry.relativePath = ArchiveEntryPath::safeRelativePath(
        ArchiveEntryPath::decode(rawName, info.flag & utf8NameFlag));
    return true;
}

bool copyCurrentEntry(unzFile zip, int fd, std::vector<char> &buffer) {
    for (;;) {
        const int read = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        for (int done = 0; done < read;) {
            const ssize_t n = ::write(fd, buffer.data() + done, size_t(read - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += int(n);
        }
    }
}

// Writes the entry beside its destination and renames it over the destination only once
// the data is complete and checked, so a running program is replaced rather than rewritten.
bool writeFile(unzFile zip, const QByteArray &path, const Entry &entry, std::vector<char> &buffer) {
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray tempPath = path.left(slash + 1) + ".korvan-update-XXXXXX";
    const int fd = mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = unzOpenCurrentFile(zip) == UNZ_OK;
    if (ok) {
        ok = copyCurrentEntry(zip, fd, buffer);
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok; // reports a CRC mismatch
    }
    // Without a stored mode the replaced file keeps its own, so the program stays executable.
    mode_t mode = entry.mode;
    struct stat replaced {};
    if (!entry.modeStored && ::stat(path.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
        mode = replaced.st_mode & 0777;
    const timespec times[2] = {entry.time, entry.time};
    ok = ok && fchmod(fd, mode) == 0 && futimens(fd, times) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(tempPath.constData(), path.constData()) == 0;
    if (!ok)
        ::unlink(tempPath.constData());
    return ok;
}

void stampFolders(const std::vector<FolderStamp> &folders) {
    for (const FolderStamp &folder : folders) {
        ::chmod(folder.path.constData(), folder.mode);
        const timespec times[2] = {folder.time, folder.time};
        ::utimensat(AT_FDCWD, folder.path.constData(), times, 0);
    }
}

} // namespace

ArchiveExtractor::Result ArchiveExtractor::extract(const QString &archiveFile,
                                                   const QString &targetFolder) {
    Result result;
    unzFile zip = unzOpen64(QFile::encodeName(archiveFile).constData());
    if (!zip)
        return result;
    result.opened = true;
    const QString root = QDir(targetFolder).absolutePath();
    std::vector<FolderStamp> folders;
    std::vector<char> buffer(256 * 1024);
    QString lastParent;
    int step = unzGoToFirstFile(zip);
    for (; step == UNZ_OK; step = unzGoToNextFile(zip)) {
        Entry entry;
        if (!readCurrentEntry(zip, entry))
            break;
        if (!entry.relativePath || entry.isLink) {
            ++result.skipped;
            continue;
        }
        if (entry.relativePath->isEmpty())
            continue;
        const QString path = root + u'/' + *entry.relativePath;
        if (entry.isFolder) {
            if (!QDir().mkpath(path))
                break;
            folders.push_back({QFile::encodeName(path), entry.mode, entry.time});
            continue;
        }
        const QString parent = path.left(path.lastIndexOf(u'/'));
        if (parent != lastParent && !QDir().mkpath(parent))
            break;
        lastParent = parent;
        if (!writeFile(zip, QFile::encodeName(path), entry, buffer))
            break;
        ++result.written;
    }
    result.complete = step == UNZ_END_OF_LIST_OF_FILE;
    unzClose(zip);
    stampFolders(folders);
    return result;
}
