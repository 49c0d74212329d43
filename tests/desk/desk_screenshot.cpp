// SPDX-License-Identifier: MIT
// Saves pictures of the prescription desk for a look by eye: desk_screenshot <folder>.
// Writes desk.png (a fresh desk) and desk_pick_list.png (the address pick list open).
#include "clinic/desk/prescription_window.h"
#include "clinic/main/main_window.h"
#include "clinic/util/window_helpers.h"
#include "tests/support/temp_root.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>

int main(int argc, char **argv) {
    // Offscreen unless the caller chose a platform (e.g. offscreen with a 1366 x 768 screen).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    TempRoot root;
    QDir().mkpath(root.path() + QStringLiteral("/C/korvan"));
    MainWindow main;
    if (!main.openDatabase())
        return 1;
    for (const char *name : {"张三", "李四", "王五"}) {
        main.数据库连接1.execute(
            QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,就诊日期,是否结算) "
                           "values (?,'男','30','2026-03-07','未结算')"),
            {QString::fromUtf8(name)});
    }
    main.show();
    auto *desk =
        static_cast<PrescriptionWindow *>(main.loadWorkWindow(WorkWindowKind::Prescription));
    QCoreApplication::processEvents();
    if (!desk->grab().save(folder + QStringLiteral("/desk.png")))
        return 1;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(desk->findChild<QLineEdit *>(QStringLiteral("编辑框_住址")),
                                &press);
    QCoreApplication::processEvents();
    return desk->grab().save(folder + QStringLiteral("/desk_pick_list.png")) ? 0 : 1;
}
