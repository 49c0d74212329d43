// SPDX-License-Identifier: MIT
// Unpacks a ZIP archive over a folder: every file replaced, or none.
#include "updater/archive_extractor.h"

#include "updater/archive_entry_path.h"

#include <QDir>
#include <QFile>

#include <minizip/unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
constexpr qint64 mebibyte = qint64(1) << 20;

struct Entry {
    std::optional<QString> relativePath; // nothing: not to be written
    bool isFolder = false;
    bool isLink = false;
    mode_t mode = 0;
    bool modeStored = false; // archives made without Unix modes (on Windows) store none
    timespec time{};
    quint64 size = 0; // as the archive declares it
};

struct FolderStamp {
    QByteArray path;
    mode_t mode;
    timespec time;
};

// A file unpacked under a temporary name, waiting to replace its destination.
struct StagedFile {
    QByteArray temporary;
    QByteArray destination;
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
    entry.size = info.uncompressed_size;
    entry.relativePath = ArchiveEntryPath::safeRelativePath(
        ArchiveEntryPath::decode(rawName, info.flag & utf8NameFlag));
    return true;
}

// Paths leading outside the folder and symbolic links are left out.
bool isSkipped(const Entry &entry) {
    return !entry.relativePath || entry.isLink;
}

bool isWritten(const Entry &entry) {
    return !isSkipped(entry) && !entry.relativePath->isEmpty();
}

// minizip inflates no more than the size an entry declares; an entry whose data goes on
// past it then fails its check sum when it is closed.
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

// Unpacks the current entry beside its destination. The rename comes later, once every
// entry is complete, so a running program is replaced rather than rewritten.
std::optional<StagedFile> stageFile(unzFile zip, const QByteArray &path, const Entry &entry,
                                    std::vector<char> &buffer) {
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray tempPath = path.left(slash + 1) + ".korvan-update-XXXXXX";
    const int fd = mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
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
    if (!ok) {
        ::unlink(tempPath.constData());
        return std::nullopt;
    }
    return StagedFile{tempPath, path};
}

void stampFolders(const std::vector<FolderStamp> &folders) {
    for (const FolderStamp &folder : folders) {
        ::chmod(folder.path.constData(), folder.mode);
        const timespec times[2] = {folder.time, folder.time};
        ::utimensat(AT_FDCWD, folder.path.constData(), times, 0);
    }
}

std::optional<qint64> freeBytes(const QString &folder) {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return std::nullopt;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

QString megabytes(qint64 bytes) {
    return QString::number((bytes + mebibyte - 1) / mebibyte) + QStringLiteral(" MB");
}

// Creates the folder and the missing ones above it, noting each one it created.
bool makeFolder(const QString &path, QStringList &created) {
    if (QDir(path).exists())
        return true;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash > 0 && !makeFolder(path.left(slash), created))
        return false;
    if (!QDir().mkdir(path))
        return false;
    created << path;
    return true;
}

// Takes back what an unpacking that failed has left: its temporary files and new folders.
void discard(const std::vector<StagedFile> &staged, const QStringList &createdFolders) {
    for (const StagedFile &file : staged)
        ::unlink(file.temporary.constData());
    for (auto folder = createdFolders.crbegin(); folder != createdFolders.crend(); ++folder)
        QDir().rmdir(*folder);
}

} // namespace

ArchiveExtractor::Result ArchiveExtractor::extract(const QString &archiveFile,
                                                   const QString &targetFolder,
                                                   const Limits &limits) {
    Result result;
    unzFile zip = unzOpen64(QFile::encodeName(archiveFile).constData());
    if (!zip) {
        result.failure = QStringLiteral("下载的文件不是 ZIP 压缩包");
        return result;
    }
    result.opened = true;
    const QString root = QDir(targetFolder).absolutePath();

    // The whole directory first: what the entries need on the disk, before anything is written.
    std::vector<Entry> entries;
    int step = unzGoToFirstFile(zip);
    for (; step == UNZ_OK; step = unzGoToNextFile(zip)) {
        Entry entry;
        if (!readCurrentEntry(zip, entry))
            break;
        entries.push_back(std::move(entry));
    }
    quint64 needed = 0;
    for (const Entry &entry : entries) {
        if (isWritten(entry) && !entry.isFolder)
            needed += entry.size;
    }
    const std::optional<qint64> available = freeBytes(root);
    if (step != UNZ_END_OF_LIST_OF_FILE) {
        result.failure = QStringLiteral("升级压缩包已损坏");
    } else if (!available || needed > quint64(qMax<qint64>(0, *available - limits.reserveBytes))) {
        result.failure = QStringLiteral("磁盘空间不足：解压需要 %1，可用 %2，须为数据库留出 %3")
                             .arg(megabytes(qint64(qMin<quint64>(needed, quint64(1) << 62))),
                                  megabytes(available.value_or(0)), megabytes(limits.reserveBytes));
    }
    if (!result.failure.isEmpty()) {
        unzClose(zip);
        return result;
    }

    std::vector<FolderStamp> folders;
    std::vector<StagedFile> staged;
    QStringList createdFolders;
    std::vector<char> buffer(256 * 1024);
    step = unzGoToFirstFile(zip);
    for (const Entry &entry : entries) {
        if (step != UNZ_OK)
            break;
        if (!isWritten(entry)) {
            result.skipped += isSkipped(entry) ? 1 : 0;
            step = unzGoToNextFile(zip);
            continue;
        }
        const QString path = root + u'/' + *entry.relativePath;
        const QString folder = entry.isFolder ? path : path.left(path.lastIndexOf(u'/'));
        if (!makeFolder(folder, createdFolders)) {
            result.failure = QStringLiteral("无法创建文件夹 ") + folder;
            break;
        }
        if (entry.isFolder) {
            folders.push_back({QFile::encodeName(path), entry.mode, entry.time});
        } else if (auto file = stageFile(zip, QFile::encodeName(path), entry, buffer)) {
            staged.push_back(*file);
        } else {
            result.failure = QStringLiteral("无法解压 ") + *entry.relativePath;
            break;
        }
        step = unzGoToNextFile(zip);
    }
    unzClose(zip);
    if (result.failure.isEmpty() && step != UNZ_END_OF_LIST_OF_FILE)
        result.failure = QStringLiteral("升级压缩包已损坏");
    if (!result.failure.isEmpty()) {
        discard(staged, createdFolders);
        return result;
    }

    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (std::rename(staged[i].temporary.constData(), staged[i].destination.constData()) != 0) {
            result.failure = QStringLiteral("无法替换 ") + QFile::decodeName(staged[i].destination);
            discard(std::vector<StagedFile>(staged.begin() + qsizetype(i), staged.end()), {});
            return result;
        }
        ++result.written;
    }
    result.complete = true;
    stampFolders(folders);
    return result;
}
