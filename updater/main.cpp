// SPDX-License-Identifier: MIT
// The updater's entry: shows the progress window until the update is done.
#include "updater/updater_window.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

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
    UpdaterWindow window(programFolder, qEnvironmentVariable("KORVAN_UPDATE_SERVER"),
                         std::move(options));
    window.show();
    app.exec();
    return 0;
}
