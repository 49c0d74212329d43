// SPDX-License-Identifier: MIT
// The message boxes the program shows when no test answers them.
#include "clinic/platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The room a window manager's frame takes from a title bar at least: an icon and the three
// buttons of openbox, metacity or a Windows frame, and their edges.
constexpr int kFrameButtonsRoom = 120;

// Shows the box, reads its width while it is up, and closes it.
int shownWidth(const std::function<void()> &show) {
    int width = -1;
    QTimer::singleShot(0, [&width] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        width = box->width();
        static_cast<QDialog *>(box)->accept();
    });
    show();
    return width;
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    // A box with a short text is still wide enough for its whole title beside the frame's
    // buttons.
    void boxIsWideEnoughForItsTitle_data() {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("提示 over one word")
            << false << QStringLiteral("好") << QStringLiteral("提示");
        QTest::newRow("long title") << false << QStringLiteral("导出完毕")
                                    << QStringLiteral("药物目录导出到表格文件的结果提示");
        QTest::newRow("no title shows the program's name")
            << false << QStringLiteral("请输入人名") << QString();
        QTest::newRow("plain box")
            << true << QStringLiteral("无") << QStringLiteral("打印机列表读取失败的提示");
    }
    void boxIsWideEnoughForItsTitle() {
        QFETCH(bool, plain);
        QFETCH(QString, text);
        QFETCH(QString, title);
        const int width = shownWidth([&] {
            if (plain)
                Dialogs::plainMessage(nullptr, text, title);
            else
                Dialogs::information(nullptr, text, title);
        });
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QString shown = title.isEmpty() ? QCoreApplication::applicationName() : title;
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(shown);
        QVERIFY2(width >= titleWidth + kFrameButtonsRoom,
                 qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleWidth)));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "test_message_boxes.moc"
