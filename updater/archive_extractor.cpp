// SPDX-License-Identifier: MIT
// Unpacks a ZIP archive over a folder: every file replaced, or none.
#include "updater/archive_extractor.h"

#include "updater/archive_entry_path.h"
#include "updater/size_text.h"
#include "updater/update_journal.h"
#include "updater/write_error_text.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <minizip/unzip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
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
    QString name;                        // as the archive stores it
    std::optional<QString> relativePath; // nothing: leads outside the folder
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
    entry.name = ArchiveEntryPath::decode(rawName, info.flag & utf8NameFlag);
    entry.relativePath = ArchiveEntryPath::safeRelativePath(entry.name);
    return true;
}

// Why the entry must not be written (a path leading outside the folder, a symbolic link
// that could point anywhere, a name the update's own files take); empty when it may.
QString unsafeReason(const Entry &entry) {
    if (!entry.relativePath)
        return QStringLiteral("指向程序文件夹以外");
    if (entry.isLink)
        return QStringLiteral("符号链接");
    if (UpdateJournal::isReservedName(*entry.relativePath))
        return QStringLiteral("升级程序自用的文件名");
    return {};
}

// The first entry that must not be written refuses the whole archive.
QString unsafeEntryFailure(const std::vector<Entry> &entries) {
    for (const Entry &entry : entries) {
        if (const QString reason = unsafeReason(entry); !reason.isEmpty())
            return QStringLiteral("升级压缩包含有不安全的条目 %1（%2）").arg(entry.name, reason);
    }
    return {};
}

// The folder itself ("./") needs nothing written.
bool isWritten(const Entry &entry) {
    return entry.relativePath && !entry.relativePath->isEmpty();
}

bool writeAll(int fd, const char *data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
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
        m_writeError = 0;
        const bool copied = entry.method == 0 ? copyStored(entry, fd) : inflateTo(entry, fd);
        return copied && m_written == entry.size && m_crc == entry.crc;
    }

    // After a copy that failed: the errno value when the file could not be written, 0 when
    // the archive's data was at fault.
    int writeError() const { return m_writeError; }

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
        if (writeAll(fd, data, length))
            return true;
        m_writeError = errno ? errno : EIO;
        return false;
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
    int m_writeError = 0;
};

QString writeFailure(const QString &what, const QString &path, int error) {
    return what + path + QStringLiteral("：") + WriteErrorText(error);
}

QString dataFailure(const Entry &entry) {
    return QStringLiteral("无法解压 %1：压缩包中的数据有误").arg(*entry.relativePath);
}

// Unpacks the current entry beside its destination, under the name the journal gives it.
// The rename comes later, once every entry is complete, so a running program is replaced
// rather than rewritten. Gives why it failed, empty on success.
QString stageFile(unzFile zip, EntryReader &reader, const Entry &entry, const QString &path,
                  const QString &staged) {
    // Opening the entry raw checks its local header and finds where its data begins.
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return dataFailure(entry);
    const quint64 dataStart = quint64(unzGetCurrentFileZStreamPos64(zip));
    unzCloseCurrentFile(zip);
    const QByteArray stagedPath = QFile::encodeName(staged);
    const int fd =
        ::open(stagedPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return writeFailure(QStringLiteral("无法写入 "), path, errno);
    if (!reader.copy(entry, dataStart, fd)) {
        ::close(fd);
        return reader.writeError()
                   ? writeFailure(QStringLiteral("无法写入 "), path, reader.writeError())
                   : dataFailure(entry);
    }
    // Without a stored mode the replaced file keeps its own, so the program stays executable.
    mode_t mode = entry.mode;
    struct stat replaced {};
    if (!entry.modeStored && ::stat(QFile::encodeName(path).constData(), &replaced) == 0 &&
        S_ISREG(replaced.st_mode))
        mode = replaced.st_mode & 0777;
    const timespec times[2] = {entry.time, entry.time};
    bool ok = fchmod(fd, mode) == 0 && futimens(fd, times) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok ? QString() : writeFailure(QStringLiteral("无法写入 "), path, error);
}

std::optional<qint64> freeBytes(const QString &folder) {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return std::nullopt;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

bool isFolder(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// What the update changes: each file once (a path given twice takes its last entry), the
// folders missing for them and the folders' stamps. planned gives each entry's place in
// plan.files, -1 for none.
UpdateJournal::Plan makePlan(const std::vector<Entry> &entries, const QString &root,
                             std::vector<qsizetype> &planned) {
    UpdateJournal::Plan plan;
    QHash<QString, std::size_t> lastOfPath;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (isWritten(entries[i]) && !entries[i].isFolder)
            lastOfPath[*entries[i].relativePath] = i;
    }
    QSet<QString> seenFolders;
    const std::function<void(const QString &)> needFolder = [&](const QString &folder) {
        if (folder.isEmpty() || seenFolders.contains(folder))
            return;
        seenFolders.insert(folder);
        needFolder(folder.left(qMax(0, folder.lastIndexOf(u'/'))));
        if (!isFolder(root + u'/' + folder))
            plan.newFolders << folder;
    };
    planned.assign(entries.size(), -1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        if (!isWritten(entry))
            continue;
        const QString &path = *entry.relativePath;
        if (entry.isFolder) {
            needFolder(path);
            plan.stamps.append({path, uint(entry.mode), qint64(entry.time.tv_sec)});
            continue;
        }
        if (lastOfPath.value(path) != i)
            continue;
        needFolder(path.left(qMax(0, path.lastIndexOf(u'/'))));
        struct stat existing {};
        const bool replaces =
            ::lstat(QFile::encodeName(root + u'/' + path).constData(), &existing) == 0 &&
            !S_ISDIR(existing.st_mode);
        planned[i] = plan.files.size();
        plan.files.append({path, replaces});
    }
    return plan;
}

// Carries out a plan recorded in the journal. stepDone, called after each change of the
// folder, may stop it there as a killed updater would stop.
class Replacement {
public:
    Replacement(const QString &root, const UpdateJournal::Plan &plan,
                const std::function<bool()> &stepDone)
        : m_root(root), m_plan(plan), m_stepDone(stepDone) {}

    bool interrupted() const { return m_interrupted; }

    // True to go on.
    bool step() {
        m_interrupted = m_stepDone && !m_stepDone();
        return !m_interrupted;
    }

    QString at(const QString &relative) const { return m_root + u'/' + relative; }

    QString createFolders() {
        for (const QString &folder : m_plan.newFolders) {
            if (::mkdir(QFile::encodeName(at(folder)).constData(), 0755) != 0)
                return writeFailure(QStringLiteral("无法创建文件夹 "), at(folder), errno);
        }
        return {};
    }

    // Every staged file renamed over its destination, the file it replaces kept aside.
    QString renameIntoPlace() {
        for (qsizetype i = 0; i < m_plan.files.size(); ++i) {
            const UpdateJournal::PlannedFile &file = m_plan.files[i];
            const QByteArray destination = QFile::encodeName(at(file.path));
            const QByteArray kept = QFile::encodeName(at(UpdateJournal::keptName(file.path, i)));
            const QByteArray staged =
                QFile::encodeName(at(UpdateJournal::stagedName(file.path, i)));
            if (file.replaces && std::rename(destination.constData(), kept.constData()) != 0)
                return writeFailure(QStringLiteral("无法替换 "), at(file.path), errno);
            if (!step())
                return {};
            if (std::rename(staged.constData(), destination.constData()) != 0)
                return writeFailure(QStringLiteral("无法替换 "), at(file.path), errno);
            if (!step())
                return {};
        }
        return {};
    }

private:
    QString m_root;
    const UpdateJournal::Plan &m_plan;
    const std::function<bool()> &m_stepDone;
    bool m_interrupted = false;
};

} // namespace

ArchiveExtractor::Result ArchiveExtractor::extract(const QString &archiveFile,
                                                   const QString &targetFolder,
                                                   const Limits &limits,
                                                   const std::function<bool()> &stepDone) {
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
    } else if (const QString unsafe = unsafeEntryFailure(entries); !unsafe.isEmpty()) {
        result.failure = unsafe;
    } else if (needed > quint64(limits.maxUnpackedBytes)) {
        result.failure = QStringLiteral("升级压缩包过大：解压后有 %1，程序文件夹的上限为 %2")
                             .arg(MegabytesText(shownNeed), MegabytesText(limits.maxUnpackedBytes));
    } else if (!available || needed > quint64(qMax<qint64>(0, *available - limits.reserveBytes))) {
        result.failure = QStringLiteral("磁盘空间不足：解压需要 %1，可用 %2，须为数据库留出 %3")
                             .arg(MegabytesText(shownNeed), MegabytesText(available.value_or(0)),
                                  MegabytesText(limits.reserveBytes));
    } else if (UpdateJournal::pending(root)) {
        result.failure = QStringLiteral("程序文件夹中有一次中断的升级未能撤回");
    }
    std::FILE *archive = result.failure.isEmpty()
                             ? std::fopen(QFile::encodeName(archiveFile).constData(), "rbe")
                             : nullptr;
    if (result.failure.isEmpty() && !archive)
        result.failure = QStringLiteral("无法读取下载的文件");
    if (!result.failure.isEmpty()) {
        unzClose(zip);
        return result;
    }

    std::vector<qsizetype> planned;
    const UpdateJournal::Plan plan = makePlan(entries, root, planned);
    Replacement replacement(root, plan, stepDone);
    int error = 0;
    const bool begun = UpdateJournal::begin(root, plan, error);
    if (!begun) {
        result.failure = writeFailure(QStringLiteral("无法写入程序文件夹 "), root, error);
    } else if (replacement.step()) {
        result.failure = replacement.createFolders();
        std::vector<char> buffer(512 * 1024);
        EntryReader reader(archive, buffer);
        step = unzGoToFirstFile(zip);
        for (std::size_t i = 0; i < entries.size() && result.failure.isEmpty(); ++i) {
            if (step != UNZ_OK) {
                result.failure = QStringLiteral("升级压缩包已损坏");
                break;
            }
            if (const qsizetype at = planned[i]; at >= 0) {
                const QString &path = plan.files[at].path;
                result.failure = stageFile(zip, reader, entries[i], replacement.at(path),
                                           replacement.at(UpdateJournal::stagedName(path, at)));
                if (result.failure.isEmpty() && !replacement.step())
                    break;
            }
            step = unzGoToNextFile(zip);
        }
    }
    unzClose(zip);
    std::fclose(archive);
    if (result.failure.isEmpty() && !replacement.interrupted())
        result.failure = replacement.renameIntoPlace();
    if (result.failure.isEmpty() && !replacement.interrupted()) {
        if (UpdateJournal::commit(root, error))
            replacement.step();
        else
            result.failure = writeFailure(QStringLiteral("无法写入程序文件夹 "), root, error);
    }
    if (replacement.interrupted()) {
        result.failure = QStringLiteral("升级被中断");
        return result;
    }
    if (!result.failure.isEmpty()) {
        // Nothing was written when the journal could not be.
        result.restored = !begun || UpdateJournal::rollBack(root, plan);
        return result;
    }
    UpdateJournal::complete(root, plan);
    result.written = int(plan.files.size());
    result.complete = true;
    return result;
}
