// SPDX-License-Identifier: MIT
#include "clinic/util/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Paths {

QString root() {
    // A set KORVAN_ROOT wins even over XDG_DATA_HOME. An empty value counts as unset.
    const QString explicitRoot = qEnvironmentVariable("KORVAN_ROOT");
    if (!explicitRoot.isEmpty())
        return QDir::cleanPath(explicitRoot);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/KorvanMedvessa"));
}

QString fromWindowsPath(const QString &windowsPath) {
    QString path = windowsPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The drive colon is dropped and its letter kept as a folder: "D:\Medvessa\chufang.mdb"
    // becomes "D/Medvessa/chufang.mdb" and then <root>/D/Medvessa/chufang.mdb. cleanPath folds
    // doubled or trailing separators.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        path = path.left(1) + path.mid(2);
    return QDir::cleanPath(root() + QLatin1Char('/') + path);
}

QString dataFolder() {
    return fromWindowsPath(QStringLiteral("D:\\Medvessa"));
}
QString databaseFile() {
    return fromWindowsPath(QStringLiteral("D:\\Medvessa\\chufang.mdb"));
}
QString counterFolder() {
    return fromWindowsPath(QStringLiteral("C:\\korvan"));
}
QString counterFile() {
    return fromWindowsPath(QStringLiteral("C:\\korvan\\num.txt"));
}
QString datePrefixFile() {
    return fromWindowsPath(QStringLiteral("C:\\korvan\\time.txt"));
}
// Built from dataFolder, so it moves with the root as well.
QString printFolder() {
    return dataFolder() + QStringLiteral("/prints");
}

QString programFolder() {
    // applicationDirPath needs an application object. Before one exists, the folder comes from the
    // /proc/self/exe link, which Linux keeps pointing at the running executable.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString updaterProgram() {
    return programFolder() + QStringLiteral("/update");
}
QString clinicProgram() {
    return programFolder() + QStringLiteral("/KorvanMedvessa");
}

} // namespace Paths
