// SPDX-License-Identifier: MIT
#include "clinic/main/startup.h"

#include "clinic/main/main_window.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/app_globals.h"
#include "clinic/util/window_helpers.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Tests read the program's messages from its output: a box would wait for a click.
class PrintedDialogs final : public DialogBackend {
public:
    // Both kinds of message print only their text; the title is dropped.
    void information(QWidget *, const QString &text, const QString &) override { print(text); }
    void plainMessage(QWidget *, const QString &text, const QString &) override { print(text); }
    // The file dialogs answer as a cancelled dialog does, with an empty text, so no test run waits
    // for a choice.
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &) override {
        return {};
    }

private:
    static void print(const QString &text) {
        // Flushed at once, so that a test reading the output through a pipe sees each line as it
        // is printed and not only at exit.
        std::printf("Message: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }
};

void quitWhenLoginShown() {
    // A zero-delay shot runs once QApplication::exec has started the loop. It quits whether or not
    // the login window was found, so a test never hangs.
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
    // This object is static because setBackend keeps only the pointer, which must stay valid for
    // every later message.
    static PrintedDialogs printedDialogs;
    if (qEnvironmentVariableIsSet("KORVAN_PRINT_MESSAGES"))
        Dialogs::setBackend(&printedDialogs);
    MainWindow main;
    if (!main.runStartupSequence())
        return 0;
    if (qEnvironmentVariableIsSet("KORVAN_QUIT_WHEN_LOGIN_SHOWN"))
        quitWhenLoginShown();
    QApplication::exec();
    return 0;
}

int StartupRoutine(int argc, char *argv[]) {
    // FreeGlobalsAtExit runs at process exit, after this function's QApplication has been
    // destroyed.
    std::atexit(FreeGlobalsAtExit);
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    InstallQtChineseTexts();
    return RunClinic();
}
