// SPDX-License-Identifier: MIT
// The record of an update under way in the program folder, and the repair of one cut short.
#include "updater/update_journal.h"

#include "updater/update_channel.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace UpdateJournal {

namespace {

// Shared by the journal, its committed name and the staged and kept files; isReservedName tests it
// on the last path component.
constexpr QLatin1StringView reservedPrefix{".korvan-"};
// The update under way; renamed to the second name once every file is in place.
constexpr QLatin1StringView underWay{".korvan-update-journal"};
// While this name exists every file is in place, so repair completes the update instead of rolling
// it back.
constexpr QLatin1StringView committed{".korvan-update-done"};

QByteArray pathIn(const QString &folder, const QString &relative) {
    return QFile::encodeName(folder + u'/' + relative);
}

// The result stays in the path's directory: "lib/a.so" with index 3 gives "lib/.korvan-update-3".
// A path without '/' gives left(0), so the name lands in the folder itself.
QString besideFile(const QString &path, QLatin1StringView prefix, qsizetype index) {
    return path.left(path.lastIndexOf(u'/') + 1) + prefix + QString::number(index);
}

// lstat does not follow symbolic links, so a dangling link counts as existing.
bool exists(const QByteArray &path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

QByteArray toJson(const Plan &plan) {
    QJsonArray files;
    for (const PlannedFile &file : plan.files)
        files.append(QJsonObject{{"path", file.path}, {"replaces", file.replaces}});
    QJsonArray stamps;
    for (const FolderStamp &stamp : plan.stamps)
        stamps.append(QJsonObject{
            {"path", stamp.path}, {"mode", int(stamp.mode)}, {"time", double(stamp.time)}});
    return QJsonDocument(QJsonObject{{"files", files},
                                     {"newFolders", QJsonArray::fromStringList(plan.newFolders)},
                                     {"stamps", stamps}})
        .toJson(QJsonDocument::Compact);
}

// Gives nullopt for a missing or unreadable file and for anything that is not a JSON object, such
// as a truncated one; missing keys just leave empty lists.
std::optional<Plan> readPlan(const QByteArray &path) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Plan plan;
    for (const QJsonValue file : object["files"].toArray())
        plan.files.append({file["path"].toString(), file["replaces"].toBool()});
    for (const QJsonValue folder : object["newFolders"].toArray())
        plan.newFolders.append(folder.toString());
    for (const QJsonValue stamp : object["stamps"].toArray())
        plan.stamps.append({stamp["path"].toString(), uint(stamp["mode"].toInt()),
                            qint64(stamp["time"].toDouble())});
    return plan;
}

// Continues after partial writes and retries on EINTR; a return of 0 counts as failure so the loop
// cannot spin.
bool writeAll(int fd, const QByteArray &bytes) {
    const char *data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= size_t(n);
    }
    return true;
}

// Writes the whole file under a temporary name (the journal's name and ".new"), on the disk, then
// renames it into place.
bool writeWhole(const QByteArray &path, const QByteArray &bytes, int &error) {
    const QByteArray temporary = path + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    error = errno;
    ok = ::close(fd) == 0 && ok;
    // rename replaces the journal in one step, so a reader finds either no journal or a whole one
    // that fsync has put on the disk.
    if (ok && std::rename(temporary.constData(), path.constData()) == 0)
        return true;
    error = errno;
    ::unlink(temporary.constData());
    return false;
}

// Staged and kept files no journal names: left by an update of an earlier version, which kept
// no journal. Nothing can tell what they stood for, and nothing reads them.
void removeStrayFiles(const QString &folder) {
    // Only called when no journal is pending, since otherwise these names are the files the
    // journal still needs.
    QDirIterator it(folder, {QStringLiteral(".korvan-old-*"), QStringLiteral(".korvan-update-*")},
                    QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        ::unlink(QFile::encodeName(it.next()).constData());
}

void removeJournal(const QString &folder) {
    // Also removes a ".new" left by a writeWhole cut short; unlink errors are ignored because any
    // of the three may be absent.
    for (const QByteArray &journal : {pathIn(folder, underWay), pathIn(folder, underWay) + ".new"})
        ::unlink(journal.constData());
    ::unlink(pathIn(folder, committed).constData());
}

} // namespace

QString stagedName(const QString &path, qsizetype index) {
    return besideFile(path, QLatin1StringView(".korvan-update-"), index);
}

QString keptName(const QString &path, qsizetype index) {
    return besideFile(path, QLatin1StringView(".korvan-old-"), index);
}

bool isReservedName(const QString &path) {
    return path.mid(path.lastIndexOf(u'/') + 1).startsWith(reservedPrefix);
}

bool pending(const QString &folder) {
    return exists(pathIn(folder, underWay)) || exists(pathIn(folder, committed));
}

bool begin(const QString &folder, const Plan &plan, int &error) {
    // EEXIST keeps a new plan from overwriting the journal of an update not yet repaired.
    if (pending(folder)) {
        error = EEXIST;
        return false;
    }
    return writeWhole(pathIn(folder, underWay), toJson(plan), error);
}

bool commit(const QString &folder, int &error) {
    // The rename is the single switch point: before it a repair rolls back, after it a repair
    // completes.
    if (std::rename(pathIn(folder, underWay).constData(), pathIn(folder, committed).constData()) ==
        0)
        return true;
    error = errno;
    return false;
}

// Works backwards through the plan. A kept copy is renamed back; a file that replaced nothing is
// unlinked; a replacing file without a kept copy is left where it stands. The staged copy goes in
// every case.
bool rollBack(const QString &folder, const Plan &plan) {
    bool restored = true;
    for (qsizetype i = plan.files.size() - 1; i >= 0; --i) {
        const PlannedFile &file = plan.files[i];
        const QByteArray destination = pathIn(folder, file.path);
        const QByteArray kept = pathIn(folder, keptName(file.path, i));
        if (exists(kept)) {
            restored = std::rename(kept.constData(), destination.constData()) == 0 && restored;
        } else if (!file.replaces && ::unlink(destination.constData()) != 0) {
            // Nothing of the update stands there: no file, or the folder or the file in its
            // path that made the update fail.
            restored = (errno == ENOENT || errno == EISDIR || errno == ENOTDIR) && restored;
        }
        ::unlink(pathIn(folder, stagedName(file.path, i)).constData());
    }
    // newFolders lists parents first, so the reverse order removes children before parents; rmdir
    // fails on a folder that is not empty, and that failure is ignored.
    for (qsizetype i = plan.newFolders.size() - 1; i >= 0; --i)
        ::rmdir(pathIn(folder, plan.newFolders[i]).constData());
    if (restored)
        removeJournal(folder);
    return restored;
}

void complete(const QString &folder, const Plan &plan) {
    for (qsizetype i = 0; i < plan.files.size(); ++i) {
        ::unlink(pathIn(folder, keptName(plan.files[i].path, i)).constData());
        ::unlink(pathIn(folder, stagedName(plan.files[i].path, i)).constData());
    }
    // After the removals: each changes its folder's time.
    for (const FolderStamp &stamp : plan.stamps) {
        // Errors from chmod and utimensat are ignored: the files are already in place.
        const QByteArray path = pathIn(folder, stamp.path);
        ::chmod(path.constData(), mode_t(stamp.mode));
        // Access and modification time both get the stamp, with zero nanoseconds.
        const timespec times[2] = {{stamp.time, 0}, {stamp.time, 0}};
        ::utimensat(AT_FDCWD, path.constData(), times, 0);
    }
    removeJournal(folder);
}

void repair(const QString &folder) {
    // The committed journal wins when both names exist. If rollBack cannot restore everything, the
    // journal stays, pending() remains true, and stray files are not removed.
    if (const auto plan = readPlan(pathIn(folder, committed)))
        complete(folder, *plan);
    else if (const auto unfinished = readPlan(pathIn(folder, underWay)))
        rollBack(folder, *unfinished);
    if (!pending(folder))
        removeStrayFiles(folder);
    // The downloaded archive is removed after every repair, whether or not there was anything to
    // repair.
    QFile::remove(folder + u'/' + UpdateChannel::archiveFileName);
}

FolderLock::FolderLock(const QString &folder)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // LOCK_NB makes a second updater learn at once that the lock is taken. A folder that cannot be
    // opened leaves the lock not held. The flock lock ends when the descriptor closes, also when
    // the process is killed.
    m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace UpdateJournal
