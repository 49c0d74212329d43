// SPDX-License-Identifier: MIT
// The updater's entry: shows the progress window until the update is done.
#include "updater/updater_window.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QString programFolder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programFolder);
    UpdaterWindow window(programFolder, qEnvironmentVariable("KORVAN_UPDATE_SERVER"));
    window.show();
    app.exec();
    return 0;
}
