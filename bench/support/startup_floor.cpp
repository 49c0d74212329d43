// SPDX-License-Identifier: MIT
// The floor of a start-up: a Qt program that shows one window and says so, as the clinic
// program says it when its login window is shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        std::printf("LoginWindow shown\n");
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
