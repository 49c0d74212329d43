// SPDX-License-Identifier: MIT
// The updater's entry: shows the progress window until the update is done.
#include "updater/update_journal.h"
#include "updater/updater_window.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The failure box's button reads 确定 like the clinic's.
    QTranslator qtChinese;
    if (qtChinese.load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtChinese);
    const QString programFolder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programFolder);
    UpdaterOptions options;
    // Tests read the failure from the output: a box would wait for a click.
    if (qEnvironmentVariableIsSet("KORVAN_PRINT_MESSAGES"))
        options.reportFailure = [](QWidget *, const QString &text) {
            std::printf("Message: %s\n", text.toUtf8().constData());
            std::fflush(stdout);
        };
    // Tests kill the updater after so many changes of the program folder, as a power cut would
    // stop it.
    if (const int steps = qEnvironmentVariableIntValue("KORVAN_KILL_AFTER_UNPACKING_STEPS"))
        options.unpackingStepDone = [left = steps]() mutable {
            if (--left == 0)
                std::raise(SIGKILL);
            return true;
        };
    // One updater at a time changes the folder: the one already at work shows its progress
    // and restarts the clinic.
    const UpdateJournal::FolderLock lock(programFolder);
    if (!lock.held())
        return 0;
    // An update cut short last time is taken back (or completed) first.
    UpdateJournal::repair(programFolder);
    UpdaterWindow window(programFolder, qEnvironmentVariable("KORVAN_UPDATE_SERVER"),
                         std::move(options));
    window.show();
    app.exec();
    return 0;
}
