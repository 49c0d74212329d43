// SPDX-License-Identifier: MIT
#include "clinic/main/update_check.h"

#include "clinic/platform/http_read.h"
#include "clinic/util/paths.h"
#include "updater/update_channel.h"
#include "updater/update_journal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#ifdef KORVAN_CARRIES_UPDATER
// This is the updater's bytes, linked in only with KORVAN_CARRIES_UPDATER. The size is given on
// its own, since the bytes may hold zeros and have no end mark.
extern "C" const unsigned char korvan_carried_updater[];
extern "C" const unsigned long long korvan_carried_updater_size;
#endif

namespace UpdateCheck {

namespace {
constexpr int VersionReadTimeoutMs = 3000;
// Anything longer than this is not "1" either; an endless answer must not fill the memory.
constexpr qsizetype VersionReadLimit = 4096;
} // namespace

void repairInterruptedUpdate() {
    const QString folder = Paths::programFolder();
    // The lock lasts until this function returns, so repair runs while it is held and never beside
    // a running updater.
    const UpdateJournal::FolderLock lock(folder);
    if (lock.held())
        UpdateJournal::repair(folder);
}

QByteArrayView carriedUpdater() {
#ifdef KORVAN_CARRIES_UPDATER
    return {reinterpret_cast<const char *>(korvan_carried_updater),
            static_cast<qsizetype>(korvan_carried_updater_size)};
#else
    return {};
#endif
}

bool writeUpdaterIfMissing() {
    const QString file = Paths::updaterProgram();
    const QByteArrayView bytes = carriedUpdater();
    // An empty view means no updater was built in. Either way nothing is written and the result is
    // false.
    if (QFile::exists(file) || bytes.isEmpty())
        return false;
    // Written whole under a temporary name: a broken write never leaves a file that would
    // count as an existing updater at the next start.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes.data(), bytes.size());
    // This gives read, write and execute to the owner, and read and execute to group and others.
    // The rights are set on the temporary file before it takes the final name.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                       QFileDevice::ExeOther);
    // commit gives false when any write before it failed, and then no file takes the updater's
    // name.
    return out.commit();
}

bool startedByUpdater() {
    return QCoreApplication::arguments().contains(UpdateChannel::afterUpdateArgument);
}

bool versionIsCurrent() {
    const QString server = qEnvironmentVariable("KORVAN_UPDATE_SERVER");
    if (server.isEmpty())
        return true;
    const auto version = Http::read(UpdateChannel::url(server, QLatin1StringView("/down/bl.txt")),
                                    VersionReadTimeoutMs, VersionReadLimit);
    // An answer that was read but is anything but "1", such as "1\n" or "2", is not current and
    // leads to the update.
    return !version || *version == "1";
}

bool startUpdater(QString &reason) {
    const QString program = Paths::updaterProgram();
    QProcess updater;
    updater.setProgram(program);
    updater.setWorkingDirectory(Paths::programFolder());
    // The program is started without arguments and left running; this process does not wait for
    // it.
    if (updater.startDetached())
        return true;
    // The reason is chosen in order: a missing file first, then a path that is no executable file
    // (a folder named "update", say), and otherwise Qt's own error text.
    const QFileInfo file(program);
    if (!file.exists())
        reason = QStringLiteral("找不到文件 ") + program;
    else if (!file.isFile() || !file.isExecutable())
        reason = program + QStringLiteral(" 不是可执行的程序");
    else
        reason = updater.errorString();
    return false;
}

} // namespace UpdateCheck
