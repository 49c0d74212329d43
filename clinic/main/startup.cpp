// SPDX-License-Identifier: MIT
#include "clinic/main/startup.h"

#include "clinic/ui/app_globals.h"
#include "clinic/main/main_window.h"
#include "clinic/util/window_helpers.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void quitWhenLoginShown() {
    QTimer::singleShot(0, qApp, [] {
        if (QWidget *modal = QApplication::activeModalWidget();
            modal && modal->objectName() == QLatin1String("LoginWindow") && modal->isVisible()) {
            std::puts("LoginWindow shown");
            std::fflush(stdout);
        }
        QApplication::quit();
    });
}

} // namespace

int RunClinic() {
    MainWindow main;
    if (!main.runStartupSequence())
        return 0;
    if (qEnvironmentVariableIsSet("KORVAN_QUIT_WHEN_LOGIN_SHOWN"))
        quitWhenLoginShown();
    QApplication::exec();
    return 0;
}

int StartupRoutine(int argc, char *argv[]) {
    std::atexit(FreeGlobalsAtExit);
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    InstallQtChineseTexts();
    return RunClinic();
}
