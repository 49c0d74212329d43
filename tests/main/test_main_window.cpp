// SPDX-License-Identifier: MIT
// MainWindow after a real start on a 1366 x 768 screen: layout, navigation, hover colours
// and the embedding of the work windows.
#include "clinic/main/login_window.h"
#include "clinic/main/main_window.h"
#include "clinic/main/work_area.h"
#include "clinic/ui/app_globals.h"
#include "clinic/util/paths.h"
#include "clinic/util/window_helpers.h"
#include "tests/support/calendar_clicks.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/control_inventory.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_root.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <QtTest>
#include <memory>

namespace {

// Tests MainWindow's layout, navigation labels, hover colours, the embedding of work windows and
// scrolling. Most tests use StartedClinic, which starts the clinic, presses Enter on the login box
// to accept its prefilled password and settles the event loop. Mouse events go to the main
// window's QWindow at points mapped from label centres, so they pass through the same hit-testing
// and mouse capture a real pointer would. Colours are the constants below given as BGR to
// ColorFromBgr, compared against the palette's Window and WindowText roles. Hover state shows in
// AppGlobals::HoverCaptureActive and QWidget::mouseGrabber; selection shows in
// AppGlobals::SelectedNavLabelId.
constexpr quint32 LightGrey = 0xC0C0C0;
constexpr quint32 DarkGrey = 0x606060;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Orange = 0x0080FF;

QColor background(const QWidget *w) {
    return w->palette().color(QPalette::Window);
}
QColor textColour(const QWidget *w) {
    return w->palette().color(QPalette::WindowText);
}

// A started clinic, logged in with the initial password.
struct StartedClinic {
    StartedClinic() {
        // The flag is global and outlives each test function, so it is cleared before a new window
        // is built; a capture left by an earlier test would otherwise carry over.
        AppGlobals::HoverCaptureActive = false;
        started = main.startClinic();
        // A login window is expected only when the start opened one; Enter accepts the password
        // already in its box.
        if (auto *login = main.findChild<LoginWindow *>()) {
            QTest::keyClick(login->findChild<QLineEdit *>(QStringLiteral("编辑框_登录")),
                            Qt::Key_Return);
        }
        ClinicFixture::settle();
    }
    QLabel *label(const QString &name) { return main.findChild<QLabel *>(name); }
    QWindow *window() { return main.windowHandle(); }
    QPoint centreOf(const QString &name) {
        QLabel *l = label(name);
        // Label centres are mapped into main-window coordinates, which is what mouse events sent
        // to the window handle use.
        return l->mapTo(&main, l->rect().center());
    }
    QList<QWidget *> workWindows() {
        // Only direct children of the work-window parent count, so the controls inside a work
        // window are not counted as windows.
        return main.workWindowParent()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    }
    void click(const QString &name) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(name));
    }

    TempRoot root;
    RecordingDialogs dialogs;
    // Main is held through owner so that a test can destroy it early with owner.reset(). root and
    // dialogs are declared first, so they are built before main and outlive it.
    std::unique_ptr<MainWindow> owner = std::make_unique<MainWindow>();
    MainWindow &main = *owner;
    bool started = false;
};

// Whether a point of the main window lies on the label (edges included).
bool PointerOnPressed(const QLabel *label, const QWidget &main, QPoint point) {
    // The rectangle is one pixel larger each way, so the right and bottom edges count: a 200 x 80
    // label at (7, 106) covers x 7 to 207 and y 106 to 186.
    const QRect r(label->mapTo(&main, QPoint(0, 0)), label->size() + QSize(1, 1));
    return r.contains(point);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void formControls_data();
    void formControls();
    void startFillsTheScreen();
    void navigationActsOnPressOrRelease_data();
    void navigationActsOnPressOrRelease();
    void hoverLightsTheLabelUntilThePointerLeaves();
    void hoverPassesStraightToTheNextLabel();
    void hoveredSelectedLabelKeepsItsLook();
    void exitLabelHoverAndRelease();
    void modalBoxTakesTheCaptureFromAHoveredLabel_data();
    void modalBoxTakesTheCaptureFromAHoveredLabel();
    void twoQuickClicksLeaveTheSecondWindow();
    void ownLabelShowsItsWindowAfresh();
    void endingTheProgramSavesTheCounter();
    void dragOntoAnotherLabelLightsItAndActsThere_data();
    void dragOntoAnotherLabelLightsItAndActsThere();
    void workWindowPlacement_data();
    void workWindowPlacement();
    void everyDeskControlCanBeScrolledIntoViewUncovered();
    void closingAWorkWindowLeavesACleanArea_data();
    void closingAWorkWindowLeavesACleanArea();
    void picksKeepTheScrollPosition();
    void calendarsSpeakChinese_data();
    void calendarsSpeakChinese();
};

void TestMainWindow::formControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<quint32>("text");
    QTest::addColumn<quint32>("back");
    // A 0 in the colour columns or a font size of 0 means the form gives none, so that check is
    // skipped.
    QTest::newRow("header title") << QStringLiteral("透明标签1") << QRect(53, 16, 715, 56)
                                  << QStringLiteral("KorvanMedvessa") << 48 << 0u << 0u;
    QTest::newRow("exit") << QStringLiteral("标签_退出") << QRect(1280, 32, 64, 32)
                          << QStringLiteral("退出") << 20 << White << Orange;
    QTest::newRow("content area") << QStringLiteral("标签_父") << QRect(180, 106, 1248, 704)
                                  << QString() << 0 << 0xECECECu << DarkGrey;
    const char *captions[] = {"处方录入", "药物维护", "模板维护",
                              "门诊日志", "销售统计", "综合设置"};
    // The six navigation labels are 80 high and 86 apart: i = 5 puts the last at y 106 + 430 =
    // 536.
    for (int i = 0; i < 6; ++i) {
        const QString caption = QString::fromUtf8(captions[i]);
        QTest::addRow("%s", captions[i])
            << QStringLiteral("标签_") + caption << QRect(7, 106 + 86 * i, 200, 80) << caption << 19
            << DarkGrey << LightGrey;
    }
    QTest::newRow("welcome panel")
        << QStringLiteral("透明标签_父") << QRect(192, 120, 424, 208)
        << QStringLiteral("欢迎使用\r\n\r\nKorvanMedvessa") << 32 << 0u << 0u;
}

// The form as it stands before the start-up sizes it: positions, captions, fonts, colours
// (0 where the form gives none; a label without a background is transparent).
void TestMainWindow::formControls() {
    const auto [name, geometry] = inventoryRow();
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    QFETCH(quint32, text);
    QFETCH(quint32, back);
    ClinicFixture f;
    // Before the start-up sizing, the form keeps its designed size of 1471 x 950.
    QCOMPARE(f.main.geometry(), QRect(0, 0, 1471, 950));
    QCOMPARE(f.main.findChild<QWidget *>(QStringLiteral("图片框_父窗口"))->geometry(),
             QRect(0, 0, 1464, 104));
    auto *label = f.main.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->geometry(), geometry);
    QCOMPARE(label->text(), caption);
    if (fontPixels) {
        QCOMPARE(label->font().family(), QStringLiteral("微软雅黑"));
        QCOMPARE(label->font().pixelSize(), fontPixels);
    }
    if (text)
        QCOMPARE(textColour(label), ColorFromBgr(text));
    if (back)
        QCOMPARE(background(label), ColorFromBgr(back));
    else
        QVERIFY(!label->autoFillBackground());
}

void TestMainWindow::startFillsTheScreen() {
    StartedClinic clinic;
    QVERIFY(clinic.started);
    MainWindow &main = clinic.main;
    QCOMPARE(main.geometry(), QRect(0, 0, 1366, 768));
    QCOMPARE(main.windowTitle(), QStringLiteral("KorvanMedvessa"));
    QCOMPARE(clinic.label(QStringLiteral("透明标签1"))->text(), QStringLiteral("KorvanMedvessa"));
    // After the start the content area fills the rest of the 1366 x 768 screen: 1366 - 180 = 1186
    // and 768 - 106 = 662.
    QCOMPARE(main.标签_父->geometry(), QRect(180, 106, 1186, 662));
    QCOMPARE(main.findChild<QWidget *>(QStringLiteral("图片框_父窗口"))->width(), 1366);
    QCOMPARE(clinic.label(QStringLiteral("标签_退出"))->geometry(), QRect(1186, 32, 64, 32));
    // With nothing selected yet, the selected id points at the content area itself.
    QCOMPARE(AppGlobals::SelectedNavLabelId.data(), main.标签_父);
    for (const char *caption :
         {"处方录入", "药物维护", "模板维护", "门诊日志", "销售统计", "综合设置"}) {
        QLabel *nav = clinic.label(QStringLiteral("标签_") + QString::fromUtf8(caption));
        QVERIFY(nav);
        // Corners cut by 20 x 20 ellipses: the corner pixel is outside, the middle inside.
        QVERIFY(!nav->mask().contains(QPoint(0, 0)));
        QVERIFY(nav->mask().contains(QPoint(10, 1)));
        QVERIFY(nav->mask().contains(QPoint(100, 40)));
        QCOMPARE(background(nav), ColorFromBgr(LightGrey));
    }
}

void TestMainWindow::navigationActsOnPressOrRelease_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("windowClass");
    QTest::addColumn<bool>("actsOnPress");
    QTest::newRow("prescription") << QStringLiteral("标签_处方录入")
                                  << QByteArray("PrescriptionWindow") << true;
    QTest::newRow("medicine") << QStringLiteral("标签_药物维护") << QByteArray("MedicineWindow")
                              << false;
    QTest::newRow("templates") << QStringLiteral("标签_模板维护") << QByteArray("TemplateWindow")
                               << false;
    QTest::newRow("visit log") << QStringLiteral("标签_门诊日志") << QByteArray("VisitLogWindow")
                               << false;
    QTest::newRow("sales") << QStringLiteral("标签_销售统计") << QByteArray("SalesWindow") << false;
    QTest::newRow("settings") << QStringLiteral("标签_综合设置") << QByteArray("SettingsWindow")
                              << false;
}

void TestMainWindow::navigationActsOnPressOrRelease() {
    QFETCH(QString, label);
    QFETCH(QByteArray, windowClass);
    QFETCH(bool, actsOnPress);
    StartedClinic clinic;
    QVERIFY(clinic.main.透明标签_父->isVisible());
    QTest::mousePress(clinic.window(), Qt::LeftButton, {}, clinic.centreOf(label));
    // Only the prescription label opens its window on press; the other five open theirs on
    // release.
    QCOMPARE(clinic.workWindows().size(), actsOnPress ? 1 : 0);
    QTest::mouseRelease(clinic.window(), Qt::LeftButton, {}, clinic.centreOf(label));
    ClinicFixture::settle();

    const QList<QWidget *> windows = clinic.workWindows();
    QCOMPARE(windows.size(), 1);
    QWidget *work = windows.first();
    QCOMPARE(QByteArray(work->metaObject()->className()), windowClass);
    // Embedded: 1300 x 800, frameless, rounded; the 1186 x 662 content area is too small to
    // centre it, so it sits at the top left right of the navigation labels.
    QCOMPARE(work->size(), QSize(1300, 800));
    // 207 = 180 + 27, which is also 7 + 200, the right edge of the navigation labels.
    QCOMPARE(work->mapTo(&clinic.main, QPoint(0, 0)), QPoint(207, 106));
    QVERIFY(work->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(work->isVisible());
    QVERIFY(!work->mask().contains(QPoint(0, 0)));
    // Its own colours, not the content area's.
    QVERIFY(work->autoFillBackground());
    QVERIFY(textColour(work) != ColorFromBgr(0xECECEC));
    QVERIFY(background(work) != ColorFromBgr(DarkGrey));
    QVERIFY(!clinic.main.透明标签_父->isVisible());

    QLabel *selected = clinic.label(label);
    QCOMPARE(background(selected), ColorFromBgr(DarkGrey));
    QCOMPARE(textColour(selected), ColorFromBgr(White));
    // Picks a label that was not clicked (the templates label when the medicine label was clicked)
    // to check that it kept its idle colours.
    const QString other = label == QStringLiteral("标签_药物维护")
                              ? QStringLiteral("标签_模板维护")
                              : QStringLiteral("标签_药物维护");
    QCOMPARE(background(clinic.label(other)), ColorFromBgr(LightGrey));
    QCOMPARE(textColour(clinic.label(other)), ColorFromBgr(DarkGrey));
}

void TestMainWindow::hoverLightsTheLabelUntilThePointerLeaves() {
    StartedClinic clinic;
    QLabel *nav = clinic.label(QStringLiteral("标签_模板维护"));
    QTest::mouseMove(clinic.window(), clinic.centreOf(QStringLiteral("标签_模板维护")));
    QVERIFY(AppGlobals::HoverCaptureActive);
    QCOMPARE(background(nav), ColorFromBgr(DarkGrey));
    QCOMPARE(textColour(nav), ColorFromBgr(White));
    // Its bottom edge still counts as inside.
    QTest::mouseMove(clinic.window(), nav->mapTo(&clinic.main, QPoint(100, 80)));
    QCOMPARE(background(nav), ColorFromBgr(DarkGrey));

    // (700, 500) lies on no label, so the hover capture is given up.
    QTest::mouseMove(clinic.window(), QPoint(700, 500));
    QVERIFY(!AppGlobals::HoverCaptureActive);
    QCOMPARE(background(nav), ColorFromBgr(LightGrey));
    QCOMPARE(textColour(nav), ColorFromBgr(DarkGrey));
    // Nothing selected yet: the content area keeps its background and gets white text.
    QCOMPARE(background(clinic.main.标签_父), ColorFromBgr(DarkGrey));
    QCOMPARE(textColour(clinic.main.标签_父), ColorFromBgr(White));
}

void TestMainWindow::hoverPassesStraightToTheNextLabel() {
    StartedClinic clinic;
    QLabel *first = clinic.label(QStringLiteral("标签_药物维护"));
    QLabel *second = clinic.label(QStringLiteral("标签_模板维护"));
    QTest::mouseMove(clinic.window(), clinic.centreOf(QStringLiteral("标签_药物维护")));
    // Into the next label: the first gives up the capture and returns to idle...
    QTest::mouseMove(clinic.window(), clinic.centreOf(QStringLiteral("标签_模板维护")));
    QCOMPARE(background(first), ColorFromBgr(LightGrey));
    QCOMPARE(background(second), ColorFromBgr(LightGrey));
    // ...and the second lights up on the next move.
    QTest::mouseMove(clinic.window(),
                     clinic.centreOf(QStringLiteral("标签_模板维护")) + QPoint(3, 0));
    QCOMPARE(background(first), ColorFromBgr(LightGrey));
    QCOMPARE(background(second), ColorFromBgr(DarkGrey));
    QCOMPARE(textColour(second), ColorFromBgr(White));
}

void TestMainWindow::hoveredSelectedLabelKeepsItsLook() {
    StartedClinic clinic;
    QLabel *selected = clinic.label(QStringLiteral("标签_门诊日志"));
    // A click selects the label; hovering over it and leaving again must not reset its selected
    // look.
    clinic.click(QStringLiteral("标签_门诊日志"));
    QTest::mouseMove(clinic.window(), clinic.centreOf(QStringLiteral("标签_门诊日志")));
    QTest::mouseMove(clinic.window(), QPoint(700, 500));
    QVERIFY(!AppGlobals::HoverCaptureActive);
    QCOMPARE(background(selected), ColorFromBgr(DarkGrey));
    QCOMPARE(textColour(selected), ColorFromBgr(White));

    QLabel *other = clinic.label(QStringLiteral("标签_销售统计"));
    QTest::mouseMove(clinic.window(), clinic.centreOf(QStringLiteral("标签_销售统计")));
    QTest::mouseMove(clinic.window(), QPoint(700, 500));
    // Hovering over another label and leaving returns that label to idle, while the selected one
    // keeps its dark look.
    QCOMPARE(background(other), ColorFromBgr(LightGrey));
    QCOMPARE(textColour(other), ColorFromBgr(DarkGrey));
    QCOMPARE(background(selected), ColorFromBgr(DarkGrey));
}

void TestMainWindow::exitLabelHoverAndRelease() {
    StartedClinic clinic;
    QLabel *exit = clinic.label(QStringLiteral("标签_退出"));
    QCOMPARE(background(exit), ColorFromBgr(Orange));
    QTest::mouseMove(clinic.window(), clinic.centreOf(QStringLiteral("标签_退出")));
    // The exit label's hover look swaps its idle text and background colours.
    QCOMPARE(background(exit), ColorFromBgr(White));
    QCOMPARE(textColour(exit), ColorFromBgr(Orange));
    QTest::mouseMove(clinic.window(), QPoint(700, 500));
    QCOMPARE(background(exit), ColorFromBgr(Orange));
    QCOMPARE(textColour(exit), ColorFromBgr(White));

    QTest::mousePress(clinic.window(), Qt::LeftButton, {},
                      clinic.centreOf(QStringLiteral("标签_退出")));
    // Pressing the exit label does not end the program; the release over it does.
    QVERIFY(clinic.main.isVisible());
    QTest::mouseRelease(clinic.window(), Qt::LeftButton, {},
                        clinic.centreOf(QStringLiteral("标签_退出")));
    QVERIFY(!clinic.main.isVisible());
}

void TestMainWindow::modalBoxTakesTheCaptureFromAHoveredLabel_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("idleText");
    QTest::addColumn<quint32>("idleBackground");
    QTest::newRow("navigation label") << QStringLiteral("标签_综合设置") << DarkGrey << LightGrey;
    QTest::newRow("exit label") << QStringLiteral("标签_退出") << White << Orange;
}

// A box opened while the pointer rests on a label (a work window's creation may report a
// failure) must get the mouse: the label gives up its capture and shows its idle colours.
void TestMainWindow::modalBoxTakesTheCaptureFromAHoveredLabel() {
    QFETCH(QString, label);
    QFETCH(quint32, idleText);
    QFETCH(quint32, idleBackground);
    StartedClinic clinic;
    QLabel *hovered = clinic.label(label);
    QTest::mouseMove(clinic.window(), clinic.centreOf(label));
    // While hovered, the label holds the mouse grab.
    QCOMPARE(QWidget::mouseGrabber(), hovered);

    QDialog box(&clinic.main);
    box.setModal(true);
    box.show();
    // The grab is given up while events are handled, so processEvents runs before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QVERIFY(!AppGlobals::HoverCaptureActive);
    QCOMPARE(textColour(hovered), ColorFromBgr(idleText));
    QCOMPARE(background(hovered), ColorFromBgr(idleBackground));
    box.close();

    // Hovering works again once the box is gone.
    QTest::mouseMove(clinic.window(), clinic.centreOf(label) + QPoint(2, 0));
    QCOMPARE(QWidget::mouseGrabber(), hovered);
}

void TestMainWindow::twoQuickClicksLeaveTheSecondWindow() {
    StartedClinic clinic;
    clinic.click(QStringLiteral("标签_药物维护"));
    clinic.click(QStringLiteral("标签_模板维护"));
    // The close request is posted: the first window goes when the event loop runs.
    QCOMPARE(clinic.workWindows().size(), 2);
    ClinicFixture::settle();
    const QList<QWidget *> windows = clinic.workWindows();
    // After settle only the second window remains, and it belongs to the second label clicked.
    QCOMPARE(windows.size(), 1);
    QCOMPARE(QByteArray(windows.first()->metaObject()->className()), QByteArray("TemplateWindow"));
}

void TestMainWindow::ownLabelShowsItsWindowAfresh() {
    StartedClinic clinic;
    clinic.click(QStringLiteral("标签_药物维护"));
    ClinicFixture::settle();
    QPointer<QWidget> first = clinic.workWindows().value(0);
    QVERIFY(first);
    // Clicking the label of the open window again replaces that window: the first is deleted and a
    // new one of the same class is shown.
    clinic.click(QStringLiteral("标签_药物维护"));
    ClinicFixture::settle();
    QVERIFY(!first);
    const QList<QWidget *> windows = clinic.workWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(QByteArray(windows.first()->metaObject()->className()), QByteArray("MedicineWindow"));
    QVERIFY(windows.first()->isVisible());
}

void TestMainWindow::endingTheProgramSavesTheCounter() {
    StartedClinic clinic;
    QDir().mkpath(Paths::counterFolder());
    // Marks the counter as loaded with 42, so it has a value to write out.
    clinic.main.prescriptionCounter().PrescriptionCounter = 42;
    clinic.main.prescriptionCounter().PrescriptionCounterLoaded = true;
    clinic.click(QStringLiteral("标签_退出"));
    QVERIFY(!clinic.main.isVisible());
    // Clicking exit only hides the window; the counter file is written when main is destroyed.
    QVERIFY(!QFile::exists(Paths::counterFile()));
    clinic.owner.reset();
    QFile counter(Paths::counterFile());
    QVERIFY(counter.open(QIODevice::ReadOnly));
    // The file holds the number as plain text, with no line end.
    QCOMPARE(counter.readAll(), QByteArray("42"));
}

void TestMainWindow::calendarsSpeakChinese_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("tab"); // the statistics tab the calendar stands on; -1 without tabs
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<QString>("picked"); // the box's text after 2026-03-07 was picked
    const QString desk = QStringLiteral("标签_处方录入");
    const QString log = QStringLiteral("标签_门诊日志");
    const QString sales = QStringLiteral("标签_销售统计");
    QTest::newRow("desk start") << desk << -1 << "编辑框_始"
                                << "月历1"
                                << "2026-3-7";
    QTest::newRow("desk end") << desk << -1 << "编辑框_终"
                              << "月历2"
                              << "2026-3-7";
    QTest::newRow("visit log") << log << -1 << "编辑框_始"
                               << "月历1"
                               << "2026-3-7";
    QTest::newRow("visit statistics") << sales << 0 << "编辑框_始"
                                      << "月历1"
                                      << "2026-03-07";
    QTest::newRow("usage start") << sales << 1 << "编辑框_始1"
                                 << "月历3"
                                 << "2026-3-7";
    QTest::newRow("usage end") << sales << 1 << "编辑框_终1"
                               << "月历4"
                               << "2026-3-7";
}

// Every calendar names its month and days in Chinese; the date it writes into its box keeps
// its form.
void TestMainWindow::calendarsSpeakChinese() {
    QFETCH(QString, label);
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(QString, calendar);
    StartedClinic clinic;
    clinic.click(label);
    ClinicFixture::settle();
    QWidget *window = clinic.workWindows().first();
    if (tab >= 0)
        window->findChild<QTabWidget *>(QStringLiteral("选择夹"))->setCurrentIndex(tab);
    auto *edit = window->findChild<QLineEdit *>(box);
    auto *shown = window->findChild<QCalendarWidget *>(calendar);
    QVERIFY(edit && shown);
    auto *area = clinic.main.findChild<QScrollArea *>(QStringLiteral("工作区"));
    // The box is scrolled into view first so that the click at (5, 5) lands on it.
    area->ensureWidgetVisible(edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(shown->isVisible());
    // Showing March 2026 makes the month button read 三月.
    shown->setCurrentPage(2026, 3);
    auto *month = shown->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(month);
    QCOMPARE(month->text(), QStringLiteral("三月"));
    auto *days = shown->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QStringList dayNames;
    // Row 0 of the calendar view holds the day names, starting from Sunday in column 0.
    for (int column = 0; column < 7; ++column)
        dayNames << days->model()->index(0, column).data().toString();
    QCOMPARE(dayNames, (QStringList{"周日", "周一", "周二", "周三", "周四", "周五", "周六"}));
    pickCalendarDate(shown, QDate(2026, 3, 7));
    ClinicFixture::settle();
    // QTEST compares the box's text with the picked column of the current row.
    QTEST(edit->text(), "picked");
    QCOMPARE(clinic.dialogs.texts(), QStringList());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"

void TestMainWindow::workWindowPlacement_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("viewport");
    QTest::addColumn<QPoint>("windowPos");
    QTest::addColumn<QSize>("canvas");
    // 1920 x 1080: centred in the whole content area, at 220, 87 as ever.
    QTest::newRow("1920x1080") << QSize(1740, 974) << QRect(0, 0, 1740, 974) << QPoint(220, 87)
                               << QSize(1740, 974);
    // The content area just holds the window: centred, nothing to scroll.
    QTest::newRow("1480x1000") << QSize(1300, 894) << QRect(0, 0, 1300, 894) << QPoint(0, 47)
                               << QSize(1300, 894);
    // (1353 - 1300) / 2 rounds down to 26, and (894 - 800) / 2 = 47.
    QTest::newRow("1533x1000") << QSize(1353, 894) << QRect(0, 0, 1353, 894) << QPoint(26, 47)
                               << QSize(1353, 894);
    // 1366 x 768: too small both ways; top left of the uncovered part, scrolling.
    QTest::newRow("1366x768") << QSize(1186, 662) << QRect(27, 0, 1159, 662) << QPoint(0, 0)
                              << QSize(1300, 800);
    // Wide enough, but centring would put the window's left edge under the labels.
    QTest::newRow("1520x900") << QSize(1340, 794) << QRect(27, 0, 1313, 794) << QPoint(0, 0)
                              << QSize(1313, 800);
    // The viewport is 1100 - 27 = 1073 wide, and (1000 - 800) / 2 = 100 centres the window
    // vertically. The canvas takes the window's width of 1300 and the area's height of 1000, so it
    // scrolls only sideways.
    QTest::newRow("tall and narrow")
        << QSize(1100, 1000) << QRect(27, 0, 1073, 1000) << QPoint(0, 100) << QSize(1300, 1000);
}

void TestMainWindow::workWindowPlacement() {
    QFETCH(QSize, area);
    QFETCH(QRect, viewport);
    QFETCH(QPoint, windowPos);
    QFETCH(QSize, canvas);
    // The work window's size is 1300 x 800. The 27 is the width of the strip at the content area's
    // left that the viewport skips in the scrolling rows, e.g. viewport x 27 and width 1186 - 27 =
    // 1159 in the 1366 x 768 row.
    const WorkAreaPlacement place = PlaceWorkWindow(area, QSize(1300, 800), 27);
    QCOMPARE(place.viewport, viewport);
    QCOMPARE(place.windowPos, windowPos);
    QCOMPARE(place.canvasSize, canvas);
}

void TestMainWindow::everyDeskControlCanBeScrolledIntoViewUncovered() {
    StartedClinic clinic;
    clinic.click(QStringLiteral("标签_处方录入"));
    ClinicFixture::settle();
    QCOMPARE(clinic.workWindows().size(), 1);
    auto *area = clinic.main.findChild<QScrollArea *>(QStringLiteral("工作区"));
    QVERIFY(area);
    // The scroll area's viewport in main-window coordinates, which is the part of the work area
    // actually on screen.
    const QRect visible(area->viewport()->mapTo(&clinic.main, QPoint(0, 0)),
                        area->viewport()->size());
    QList<QRect> navLabels;
    // Named direct-child labels other than the content area, expected to be the six navigation
    // labels, are the strip a control must never be scrolled under.
    for (QLabel *label : clinic.main.findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->objectName().startsWith(QStringLiteral("标签_")) && label != clinic.main.标签_父)
            navLabels << label->geometry();
    }
    QCOMPARE(navLabels.size(), 6);
    const QList<QWidget *> controls = clinic.workWindows().first()->findChildren<QWidget *>();
    int checked = 0;
    for (QWidget *control : controls) {
        // Only visible, named buttons and line edits are checked.
        if (!control->isVisible() || control->objectName().isEmpty() ||
            !(qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)))
            continue;
        // Zero margins scroll the control just into view, the hardest case for it to end up partly
        // hidden.
        area->ensureWidgetVisible(control, 0, 0);
        const QRect shown(control->mapTo(&clinic.main, QPoint(0, 0)), control->size());
        QVERIFY2(visible.contains(shown), qPrintable(control->objectName()));
        for (const QRect &nav : navLabels)
            QVERIFY2(!nav.intersects(shown), qPrintable(control->objectName()));
        ++checked;
    }
    // More than 20 checks show that the loop really found the desk's controls.
    QVERIFY(checked > 20);
}

void TestMainWindow::dragOntoAnotherLabelLightsItAndActsThere_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QByteArray>("opened");
    QTest::newRow("catalogue to templates")
        << QStringLiteral("标签_药物维护") << QStringLiteral("标签_模板维护")
        << QByteArray("TemplateWindow");
    QTest::newRow("exit to catalogue")
        << QStringLiteral("标签_退出") << QStringLiteral("标签_药物维护")
        << QByteArray("MedicineWindow");
    QTest::newRow("catalogue to exit")
        << QStringLiteral("标签_药物维护") << QStringLiteral("标签_退出") << QByteArray();
}

void TestMainWindow::dragOntoAnotherLabelLightsItAndActsThere() {
    QFETCH(QString, from);
    QFETCH(QString, onto);
    QFETCH(QByteArray, opened);
    StartedClinic clinic;
    QLabel *pressed = clinic.label(from);
    QLabel *target = clinic.label(onto);
    const QColor pressedIdle = background(pressed);
    const QColor targetIdle = background(target);
    const QPoint start = clinic.centreOf(from);
    const QPoint end = clinic.centreOf(onto);
    QTest::mouseMove(clinic.window(), start);
    QTest::mousePress(clinic.window(), Qt::LeftButton, {}, start);
    QList<QColor> pressedLooks;
    // The pointer moves in 12 equal steps from one label centre to the other.
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(clinic.window(), start + (end - start) * step / 12);
        // Colours are sampled only once the pointer is off the pressed label (edges included), and
        // step 1 is always skipped.
        if (step > 1 && !PointerOnPressed(pressed, clinic.main, start + (end - start) * step / 12))
            pressedLooks << background(pressed);
    }
    // A further 2 px move lights the target, since a label lights up on the move after the pointer
    // enters it.
    QTest::mouseMove(clinic.window(), end + QPoint(2, 0));
    // Once left, the pressed label stays idle: it no longer takes the capture back.
    for (const QColor &look : pressedLooks)
        QCOMPARE(look, pressedIdle);
    QVERIFY(background(target) != targetIdle);
    QTest::mouseRelease(clinic.window(), Qt::LeftButton, {}, end + QPoint(2, 0));
    ClinicFixture::settle();
    // An empty class means the drop lands on the exit label, so the release ends the program and
    // no window is opened.
    if (opened.isEmpty()) {
        QVERIFY(!clinic.main.isVisible());
        return;
    }
    QVERIFY(clinic.main.isVisible());
    const QList<QWidget *> windows = clinic.workWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(QByteArray(windows.first()->metaObject()->className()), opened);
}

void TestMainWindow::closingAWorkWindowLeavesACleanArea_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("closeButton"); // empty: closed as the next navigation closes it
    QTest::newRow("templates by 关闭")
        << QStringLiteral("标签_模板维护") << QStringLiteral("按钮8");
    for (const char *caption : {"处方录入", "药物维护", "门诊日志", "销售统计", "综合设置"})
        QTest::addRow("%s", caption)
            << QStringLiteral("标签_") + QString::fromUtf8(caption) << QString();
}

// Once its window is closed the content area is bare: no scroll bars, nothing to scroll.
void TestMainWindow::closingAWorkWindowLeavesACleanArea() {
    QFETCH(QString, label);
    QFETCH(QString, closeButton);
    StartedClinic clinic;
    clinic.click(label);
    ClinicFixture::settle();
    QCOMPARE(clinic.workWindows().size(), 1);
    auto *area = clinic.main.findChild<QScrollArea *>(QStringLiteral("工作区"));
    QWidget *window = clinic.workWindows().first();
    // On the 1366 x 768 screen the 800-high window overflows the 662-high area, so the vertical
    // bar shows while it is open.
    QVERIFY(area->verticalScrollBar()->isVisible());
    // Scrolling to the bottom means any offset left after closing would show in the checks below.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    if (closeButton.isEmpty()) {
        // Rows without a close button close the window directly.
        window->close();
    } else {
        auto *button = window->findChild<QAbstractButton *>(closeButton);
        // At the bottom of the scroll range the button may lie out of view, so it is scrolled in
        // before the click.
        area->ensureWidgetVisible(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    ClinicFixture::settle();
    QVERIFY(clinic.workWindows().isEmpty());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // With the window gone the canvas shrinks to exactly the viewport, leaving nothing to scroll.
    QCOMPARE(area->widget()->size(), area->viewport()->size());
}

// A date picked in a history calendar or an entry chosen from a pick list leaves the work
// area where the user scrolled it; Tab onto a control out of view brings it into view.
void TestMainWindow::picksKeepTheScrollPosition() {
    StartedClinic clinic;
    clinic.click(QStringLiteral("标签_处方录入"));
    ClinicFixture::settle();
    QWidget *desk = clinic.workWindows().first();
    // The main window must be active for the later Tab keys to move focus inside the desk.
    clinic.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&clinic.main));
    auto *area = clinic.main.findChild<QScrollArea *>(QStringLiteral("工作区"));
    QScrollBar *down = area->verticalScrollBar();
    QScrollBar *across = area->horizontalScrollBar();
    down->setValue(down->maximum());
    // Half the horizontal range makes sure a reset to 0 or a jump to the end would both be caught.
    across->setValue(across->maximum() / 2);
    const int top = down->value();
    const int left = across->value();
    QVERIFY(top > 0 && left > 0);

    auto *start = desk->findChild<QLineEdit *>(QStringLiteral("编辑框_始"));
    auto *calendar = desk->findChild<QCalendarWidget *>(QStringLiteral("月历1"));
    // A click at (5, 5) in the start box opens its calendar.
    QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(calendar->isVisible());
    pickCalendarDate(calendar, QDate(2026, 3, 7));
    ClinicFixture::settle();
    QVERIFY(!calendar->isVisible());
    QCOMPARE(start->text(), QStringLiteral("2026-3-7"));
    QCOMPARE(down->value(), top);
    QCOMPARE(across->value(), left);

    auto *department = desk->findChild<QLineEdit *>(QStringLiteral("编辑框_科别"));
    auto *list = desk->findChild<QListView *>(QStringLiteral("列表框_弹出下拉"));
    // The view is scrolled back to the top first, so the pick below is checked from a different
    // position than the date pick above.
    down->setValue(0);
    QTest::mouseClick(department, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(list->isVisible());
    // The list row is scrolled into view before the click, and row 2 holds 儿科.
    list->scrollTo(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    ClinicFixture::settle();
    QVERIFY(!list->isVisible());
    QCOMPARE(department->text(), QStringLiteral("儿科"));
    QCOMPARE(down->value(), 0);
    QCOMPARE(across->value(), left);

    // The footer's fields lie below the visible part; Tab walks into them.
    auto *complaint = desk->findChild<QWidget *>(QStringLiteral("编辑框_主诉"));
    auto *prescription = desk->findChild<QWidget *>(QStringLiteral("编辑框_处方"));
    auto *doctor = desk->findChild<QWidget *>(QStringLiteral("编辑框6"));
    // Focus starts at 编辑框_主诉, and two Tabs pass through 编辑框_处方 to 编辑框6.
    complaint->setFocus();
    QTest::keyClick(complaint, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), prescription);
    QTest::keyClick(prescription, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), doctor);
    const QRect shown(doctor->mapTo(area->viewport(), QPoint(0, 0)), doctor->size());
    // The focused field must then lie wholly inside the viewport, showing that the work area
    // scrolled to bring it into view.
    QVERIFY(area->viewport()->rect().contains(shown));
}
