// SPDX-License-Identifier: MIT
#include "clinic/main/update_check.h"

#include "clinic/platform/http_read.h"
#include "clinic/util/paths.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>

#ifdef KORVAN_CARRIES_UPDATER
extern "C" const unsigned char korvan_carried_updater[];
extern "C" const unsigned long long korvan_carried_updater_size;
#endif

namespace UpdateCheck {

namespace {
constexpr int VersionReadTimeoutMs = 3000;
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
    if (QFile::exists(file) || bytes.isEmpty())
        return false;
    // Written whole under a temporary name: a broken write never leaves a file that would
    // count as an existing updater at the next start.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes.data(), bytes.size());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                       QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                       QFileDevice::ExeOther);
    return out.commit();
}

bool versionIsCurrent() {
    const QString server = qEnvironmentVariable("KORVAN_UPDATE_SERVER");
    if (server.isEmpty())
        return true;
    const auto version =
        Http::read(QStringLiteral("http://%1/down/bl.txt").arg(server), VersionReadTimeoutMs);
    return !version || *version == "1";
}

bool startUpdater() {
    return QProcess::startDetached(Paths::updaterProgram(), {}, Paths::programFolder());
}

} // namespace UpdateCheck
