// SPDX-License-Identifier: MIT
// Unpacks a ZIP archive over a folder: every file replaced, or none.
#include "updater/archive_extractor.h"

#include "updater/archive_entry_path.h"
#include "updater/size_text.h"

#include <QDir>
#include <QFile>

#include <minizip/unzip.h>
#include <zlib.h>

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
constexpr unsigned long encryptedFlag = 0x1;
constexpr quint32 zip64Marker = 0xFFFFFFFF;
constexpr quint16 zip64ExtraId = 0x0001;
constexpr mode_t defaultFileMode = 0644;
constexpr mode_t defaultFolderMode = 0755;

struct Entry {
    std::optional<QString> relativePath; // nothing: not to be written
    bool isFolder = false;
    bool isLink = false;
    mode_t mode = 0;
    bool modeStored = false; // archives made without Unix modes (on Windows) store none
    timespec time{};
    // As the central directory declares them.
    quint64 size = 0;
    quint64 compressedSize = 0;
    quint32 crc = 0;
    int method = 0;
    bool encrypted = false;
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

quint64 littleEndian(const QByteArray &bytes, qsizetype at, int length) {
    quint64 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// The 64-bit sizes of a Zip64 entry stand in its extra field. This minizip compares the
// 32-bit marker with an unsigned long of 64 bits and so never takes them: read them here.
void takeZip64Sizes(const QByteArray &extra, unz_file_info64 &info) {
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const auto id = quint16(littleEndian(extra, at, 2));
        const auto length = qsizetype(littleEndian(extra, at + 2, 2));
        qsizetype field = at + 4;
        const qsizetype end = qMin(field + length, extra.size());
        if (id == zip64ExtraId) {
            for (ZPOS64_T *size : {&info.uncompressed_size, &info.compressed_size}) {
                if (*size == zip64Marker && field + 8 <= end) {
                    *size = littleEndian(extra, field, 8);
                    field += 8;
                }
            }
        }
        at = end;
    }
}

bool readCurrentEntry(unzFile zip, Entry &entry) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    QByteArray rawName(qsizetype(info.size_filename), Qt::Uninitialized);
    QByteArray extra(qsizetype(info.size_file_extra), Qt::Uninitialized);
    if (unzGetCurrentFileInfo64(zip, &info, rawName.data(), uLong(rawName.size()), extra.data(),
                                uLong(extra.size()), nullptr, 0) != UNZ_OK)
        return false;
    takeZip64Sizes(extra, info);
    const mode_t unixMode = mode_t(info.external_fa >> 16);
    entry.isFolder = rawName.endsWith('/') || rawName.endsWith('\\') || S_ISDIR(unixMode);
    entry.isLink = S_ISLNK(unixMode);
    entry.mode = unixMode & 0777;
    entry.modeStored = entry.mode != 0;
    if (!entry.modeStored)
        entry.mode = entry.isFolder ? defaultFolderMode : defaultFileMode;
    entry.time = localDosTime(info.tmu_date);
    entry.size = info.uncompressed_size;
    entry.compressedSize = info.compressed_size;
    entry.crc = quint32(info.crc);
    entry.method = int(info.compression_method);
    entry.encrypted = info.flag & encryptedFlag;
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

bool writeAll(int fd, const char *data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= size_t(n);
    }
    return true;
}

// Reads an entry's data from the archive itself and inflates it: the sizes are the ones
// taken above, which minizip's own reading does not have for Zip64 entries. An entry whose
// data goes on past the size it declares is stopped there, and its check sum must match.
class EntryReader {
public:
    EntryReader(std::FILE *archive, std::vector<char> &buffer)
        : m_archive(archive), m_buffer(buffer), m_input(buffer.size() / 2) {}

    bool copy(const Entry &entry, quint64 dataStart, int fd) {
        if (entry.encrypted || (entry.method != 0 && entry.method != Z_DEFLATED) ||
            fseeko(m_archive, off_t(dataStart), SEEK_SET) != 0)
            return false;
        m_left = entry.compressedSize;
        m_written = 0;
        m_crc = crc32(0, nullptr, 0);
        const bool copied = entry.method == 0 ? copyStored(entry, fd) : inflateTo(entry, fd);
        return copied && m_written == entry.size && m_crc == entry.crc;
    }

private:
    // Up to the input buffer's size of the entry's remaining data.
    size_t readInput() {
        const size_t wanted = size_t(qMin<quint64>(m_left, m_input.size()));
        const size_t got = std::fread(m_input.data(), 1, wanted, m_archive);
        m_left -= got;
        return got == wanted ? got : 0;
    }

    bool output(const char *data, size_t length, const Entry &entry, int fd) {
        if (length > entry.size - m_written)
            return false;
        m_written += length;
        m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef *>(data), length);
        return writeAll(fd, data, length);
    }

    bool copyStored(const Entry &entry, int fd) {
        while (m_left > 0) {
            const size_t got = readInput();
            if (got == 0 || !output(m_input.data(), got, entry, fd))
                return false;
        }
        return true;
    }

    bool inflateTo(const Entry &entry, int fd) {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return false;
        const size_t outputSize = m_buffer.size() / 2;
        char *outputBuffer = m_buffer.data();
        int status = Z_OK;
        while (status == Z_OK) {
            if (stream.avail_in == 0) {
                if (m_left == 0)
                    break;
                stream.avail_in = uInt(readInput());
                stream.next_in = reinterpret_cast<Bytef *>(m_input.data());
                if (stream.avail_in == 0)
                    break;
            }
            stream.next_out = reinterpret_cast<Bytef *>(outputBuffer);
            stream.avail_out = uInt(outputSize);
            status = inflate(&stream, Z_NO_FLUSH);
            if ((status != Z_OK && status != Z_STREAM_END) ||
                !output(outputBuffer, outputSize - stream.avail_out, entry, fd))
                status = Z_DATA_ERROR;
        }
        inflateEnd(&stream);
        return status == Z_STREAM_END;
    }

    std::FILE *m_archive;
    std::vector<char> &m_buffer;
    std::vector<char> m_input;
    quint64 m_left = 0;
    quint64 m_written = 0;
    uLong m_crc = 0;
};

// Unpacks the current entry beside its destination. The rename comes later, once every
// entry is complete, so a running program is replaced rather than rewritten.
std::optional<StagedFile> stageFile(unzFile zip, EntryReader &reader, const QByteArray &path,
                                    const Entry &entry) {
    // Opening the entry raw checks its local header and finds where its data begins.
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return std::nullopt;
    const quint64 dataStart = quint64(unzGetCurrentFileZStreamPos64(zip));
    unzCloseCurrentFile(zip);
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray tempPath = path.left(slash + 1) + ".korvan-update-XXXXXX";
    const int fd = mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    bool ok = reader.copy(entry, dataStart, fd);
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

// A file renamed into place, and where the file it replaced waits until every rename is done.
struct Replacement {
    QByteArray destination;
    QByteArray kept; // empty: no file stood there
};

// Renames the file at path aside under a new name beside it; a path without a file (or
// with a folder, which no file replaces) needs nothing kept.
bool keepAside(const QByteArray &path, QByteArray &kept) {
    struct stat existing {};
    if (::lstat(path.constData(), &existing) != 0 || S_ISDIR(existing.st_mode))
        return true;
    QByteArray name = path.left(path.lastIndexOf('/') + 1) + ".korvan-old-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    if (std::rename(path.constData(), name.constData()) != 0) {
        ::unlink(name.constData());
        return false;
    }
    kept = name;
    return true;
}

// Puts back, the last first, what the renames done so far replaced. False when a file could
// not be put back.
bool restore(const std::vector<Replacement> &done) {
    bool restored = true;
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
        const bool back = it->kept.isEmpty()
                              ? ::unlink(it->destination.constData()) == 0
                              : std::rename(it->kept.constData(), it->destination.constData()) == 0;
        restored = restored && back;
    }
    return restored;
}

struct Renaming {
    std::size_t failedAt; // the staged file whose rename failed; staged.size(): none did
    bool restored = true; // every file replaced before it was put back
};

// Renames every staged file over its destination. On a failure the folder gets back the
// files replaced until then; the staged files not yet renamed are left to the caller.
Renaming renameIntoPlace(const std::vector<StagedFile> &staged) {
    std::vector<Replacement> done;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        Replacement replacement{staged[i].destination, {}};
        if (!keepAside(replacement.destination, replacement.kept))
            return {i, restore(done)};
        if (std::rename(staged[i].temporary.constData(), replacement.destination.constData()) !=
            0) {
            // Nothing took the kept file's place: it goes back like the others.
            if (!replacement.kept.isEmpty())
                done.push_back(replacement);
            return {i, restore(done)};
        }
        done.push_back(replacement);
    }
    for (const Replacement &replacement : done) {
        if (!replacement.kept.isEmpty())
            ::unlink(replacement.kept.constData());
    }
    return {staged.size()};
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
    const qint64 shownNeed = qint64(qMin<quint64>(needed, quint64(1) << 62));
    if (step != UNZ_END_OF_LIST_OF_FILE) {
        result.failure = QStringLiteral("升级压缩包已损坏");
    } else if (needed > quint64(limits.maxUnpackedBytes)) {
        result.failure = QStringLiteral("升级压缩包过大：解压后有 %1，程序文件夹的上限为 %2")
                             .arg(MegabytesText(shownNeed), MegabytesText(limits.maxUnpackedBytes));
    } else if (!available || needed > quint64(qMax<qint64>(0, *available - limits.reserveBytes))) {
        result.failure = QStringLiteral("磁盘空间不足：解压需要 %1，可用 %2，须为数据库留出 %3")
                             .arg(MegabytesText(shownNeed), MegabytesText(available.value_or(0)),
                                  MegabytesText(limits.reserveBytes));
    }
    if (!result.failure.isEmpty()) {
        unzClose(zip);
        return result;
    }

    std::FILE *archive = std::fopen(QFile::encodeName(archiveFile).constData(), "rbe");
    if (!archive) {
        unzClose(zip);
        result.failure = QStringLiteral("无法读取下载的文件");
        return result;
    }
    std::vector<FolderStamp> folders;
    std::vector<StagedFile> staged;
    QStringList createdFolders;
    std::vector<char> buffer(512 * 1024);
    EntryReader reader(archive, buffer);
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
        } else if (auto file = stageFile(zip, reader, QFile::encodeName(path), entry)) {
            staged.push_back(*file);
        } else {
            result.failure = QStringLiteral("无法解压 ") + *entry.relativePath;
            break;
        }
        step = unzGoToNextFile(zip);
    }
    unzClose(zip);
    std::fclose(archive);
    if (result.failure.isEmpty() && step != UNZ_END_OF_LIST_OF_FILE)
        result.failure = QStringLiteral("升级压缩包已损坏");
    if (!result.failure.isEmpty()) {
        discard(staged, createdFolders);
        return result;
    }

    const Renaming renaming = renameIntoPlace(staged);
    if (renaming.failedAt < staged.size()) {
        result.failure =
            QStringLiteral("无法替换 ") + QFile::decodeName(staged[renaming.failedAt].destination);
        result.restored = renaming.restored;
        discard(
            std::vector<StagedFile>(staged.begin() + qsizetype(renaming.failedAt), staged.end()),
            createdFolders);
        return result;
    }
    result.written = int(staged.size());
    result.complete = true;
    stampFolders(folders);
    return result;
}
