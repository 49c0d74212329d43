// SPDX-License-Identifier: MIT
// The login window over a started clinic, and a start whose database cannot be opened.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/database_template.h"
#include "clinic/main/login_window.h"
#include "clinic/main/main_window.h"
#include "clinic/ui/app_globals.h"
#include "clinic/util/paths.h"
#include "clinic/util/window_helpers.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/control_inventory.h"
#include "tests/support/other_copy.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace {

// Tests the login window shown over a started MainWindow, and a start that ends before any login.
// Login finds the window the start already opened, or creates and shows one, and drives its
// password box with real key clicks. It runs ClinicFixture::settle after Enter, so deferred closes
// and shows have happened before anything is checked. Tests set the stored password in the
// settings row of shezhi. They read the outcome from the messages RecordingDialogs records, from
// the QPointer to the window (null once it is deleted) and from whether the welcome panel shows.
// Tests that need a fresh or broken data folder build it under TempRoot instead of using
// ClinicFixture.
struct Login {
    explicit Login(MainWindow &main) {
        window = main.findChild<LoginWindow *>();
        if (!window) {
            window = new LoginWindow(main);
            window->show();
        }
        box = window->findChild<QLineEdit *>(QStringLiteral("编辑框_登录"));
    }
    void type(const QString &text) {
        box->clear();
        QTest::keyClicks(box, text);
    }
    void pressEnter() {
        QTest::keyClick(box, Qt::Key_Return);
        ClinicFixture::settle();
    }
    QLabel *label(const QString &name) { return window->findChild<QLabel *>(name); }

    QPointer<LoginWindow> window;
    QLineEdit *box = nullptr;
};

} // namespace

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void formControls_data();
    void formControls();
    void firstStartLogsInWithThePresetPassword();
    void welcomePanelIsCentredInTheFormsContentArea();
    void wrongPasswordIsRefusedAndCleared_data();
    void wrongPasswordIsRefusedAndCleared();
    void withoutSettingsRowOnlyAnEmptyBoxMatches();
    void loginLabelShowsPressedLookAndLogsInOnRelease();
    void closeLabelEndsTheProgram();
    void databaseThatCannotBeOpenedEndsTheStart();
    void startWhileAnotherCopyWrites_data();
    void startWhileAnotherCopyWrites();
};

void TestLogin::firstStartLogsInWithThePresetPassword() {
    // The temporary root starts empty, so startClinic has to create the database file itself.
    TempRoot root;
    RecordingDialogs dialogs;
    MainWindow main;
    QVERIFY(main.startClinic());
    QVERIFY(QFile::exists(Paths::databaseFile()));
    Login login(main);
    QVERIFY(login.window);
    QVERIFY(login.window->isVisible());
    // The login window is the active modal widget, so the main window cannot be used before
    // logging in.
    QCOMPARE(QApplication::activeModalWidget(), login.window.data());
    QCOMPARE(login.window->geometry(), QRect(50, 50, 550, 400));
    // The box starts filled with the initial password, which is why a bare Enter logs in here.
    QCOMPARE(login.box->text(), ClinicSchema::initialPassword);
    QCOMPARE(login.label(QStringLiteral("透明标签1"))->text(),
             QStringLiteral("输入密码（初始密码为%1）").arg(ClinicSchema::initialPassword));
    // The welcome panel stays hidden until the login succeeds.
    QVERIFY(!main.透明标签_父->isVisible());

    // pressEnter settles the event loop, so the window's deletion has already happened when the
    // QPointer is checked.
    login.pressEnter();
    QVERIFY(!login.window);
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(main.isVisible());
    // Centred in the 1186 x 662 content area at 180, 106.
    QCOMPARE(main.透明标签_父->geometry(), QRect(561, 333, 424, 208));
    QVERIFY(main.透明标签_父->isVisible());
}

void TestLogin::formControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    const QString defaultFamily = QApplication::font().family();
    const QString yahei = QStringLiteral("微软雅黑");
    QTest::newRow("password box") << QStringLiteral("编辑框_登录") << QRect(170, 147, 224, 38)
                                  << defaultFamily << 20 << false;
    QTest::newRow("hint") << QStringLiteral("透明标签1") << QRect(177, 185, 215, 34)
                          << defaultFamily << 16 << true;
    QTest::newRow("login") << QStringLiteral("标签_登录") << QRect(176, 223, 88, 44) << yahei << 20
                           << false;
    QTest::newRow("exit") << QStringLiteral("标签_关闭") << QRect(296, 223, 88, 44) << yahei << 20
                          << false;
}

void TestLogin::formControls() {
    // The name and geometry come from inventoryRow; the font columns are fetched here.
    const auto [name, geometry] = inventoryRow();
    QFETCH(QString, family);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    ClinicFixture f;
    Login login(f.main);
    auto *control = login.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QCOMPARE(control->font().bold(), bold);
}

void TestLogin::welcomePanelIsCentredInTheFormsContentArea() {
    ClinicFixture f;
    // Without the start-up sizing, the content area keeps its form size of 1248 x 704.
    QCOMPARE(f.main.标签_父->geometry(), QRect(180, 106, 1248, 704));
    Login login(f.main);
    login.pressEnter();
    QVERIFY(!login.window);
    // 180 + (1248 - 424) / 2 = 592 and 106 + (704 - 208) / 2 = 354: the panel is centred in the
    // unsized content area.
    QCOMPARE(f.main.透明标签_父->pos(), QPoint(592, 354));
}

void TestLogin::wrongPasswordIsRefusedAndCleared_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("letter case differs") << QStringLiteral("Clinic7") << QStringLiteral("clinic7");
    // The rows show that the comparison is exact: letter case counts, a trailing blank is not
    // trimmed, and an empty entry does not match a stored password.
    QTest::newRow("trailing blank") << QStringLiteral("666") << QStringLiteral("666 ");
    QTest::newRow("empty box") << QStringLiteral("666") << QString();
}

void TestLogin::wrongPasswordIsRefusedAndCleared() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    ClinicFixture f;
    // Replaces the password in the settings row with ID 1 before the window reads it.
    QVERIFY(f.main.数据库连接1.execute(QStringLiteral("update shezhi set mima = ? where ID = 1"),
                                       {stored}));
    Login login(f.main);
    login.type(typed);
    login.pressEnter();
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages.first().text, QStringLiteral("密码错误"));
    // The refusal is shown with an empty title.
    QCOMPARE(f.dialogs.messages.first().title, QString());
    QVERIFY(login.window);
    // A refused entry is cleared, and the window stays open for another try.
    QCOMPARE(login.box->text(), QString());
    QVERIFY(!f.main.透明标签_父->isVisible());

    // Enter again on the emptied box: still refused.
    login.pressEnter();
    QCOMPARE(f.dialogs.texts(),
             QStringList({QStringLiteral("密码错误"), QStringLiteral("密码错误")}));
    // Typing the stored password exactly, after two refusals, still logs in.
    login.type(stored);
    login.pressEnter();
    QVERIFY(!login.window);
    QVERIFY(f.main.透明标签_父->isVisible());
}

void TestLogin::withoutSettingsRowOnlyAnEmptyBoxMatches() {
    ClinicFixture f;
    // With the settings row gone, the box is still prefilled with the initial password, yet that
    // entry is refused.
    QVERIFY(f.main.数据库连接1.execute(QStringLiteral("delete from shezhi")));
    Login login(f.main);
    QCOMPARE(login.box->text(), ClinicSchema::initialPassword);
    login.pressEnter();
    QCOMPARE(f.dialogs.texts(), QStringList({QStringLiteral("密码错误")}));
    QCOMPARE(login.box->text(), QString());
    // The emptied box now matches, so the second Enter logs in without a further message.
    login.pressEnter();
    QVERIFY(!login.window);
    QCOMPARE(f.dialogs.messages.size(), 1);
}

void TestLogin::loginLabelShowsPressedLookAndLogsInOnRelease() {
    ClinicFixture f;
    Login login(f.main);
    QLabel *label = login.label(QStringLiteral("标签_登录"));
    QCOMPARE(label->text(), QStringLiteral("登录"));
    // Idle look of the login label; these values are given as BGR to ColorFromBgr.
    QCOMPARE(label->palette().color(QPalette::Window), ColorFromBgr(0xECECEC));
    QCOMPARE(label->palette().color(QPalette::WindowText), ColorFromBgr(0x0080FF));
    // Pressing swaps in the pressed look (the idle text colour as background, white text) but does
    // not log in yet.
    QTest::mousePress(label, Qt::LeftButton);
    QCOMPARE(label->palette().color(QPalette::Window), ColorFromBgr(0x0080FF));
    QCOMPARE(label->palette().color(QPalette::WindowText), ColorFromBgr(0xFFFFFF));
    QVERIFY(login.window->isVisible());
    // Release restores the idle background at once; the login itself takes effect only after
    // settle.
    QTest::mouseRelease(label, Qt::LeftButton);
    QCOMPARE(label->palette().color(QPalette::Window), ColorFromBgr(0xECECEC));
    ClinicFixture::settle();
    QVERIFY(!login.window);
    QVERIFY(f.main.透明标签_父->isVisible());
}

void TestLogin::closeLabelEndsTheProgram() {
    ClinicFixture f;
    Login login(f.main);
    QCOMPARE(login.label(QStringLiteral("标签_关闭"))->text(), QStringLiteral("退出"));
    // A press alone, with no release, ends the program: the login window is deleted and the main
    // window hidden.
    QTest::mousePress(login.label(QStringLiteral("标签_关闭")), Qt::LeftButton);
    ClinicFixture::settle();
    QVERIFY(!login.window);
    QVERIFY(!f.main.isVisible());
    QVERIFY(!f.main.透明标签_父->isVisible());
}

void TestLogin::databaseThatCannotBeOpenedEndsTheStart() {
    TempRoot root;
    RecordingDialogs dialogs;
    QDir().mkpath(Paths::dataFolder());
    // 4096 bytes of 'x' sit where the database file is expected, so opening it fails.
    const QByteArray notADatabase(4096, 'x');
    {
        QFile file(Paths::databaseFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(notADatabase);
    }
    MainWindow main;
    // startClinic reports the failure by returning false, and the one message recorded names a
    // broken file or mismatched password.
    QVERIFY(!main.startClinic());
    ClinicFixture::settle();
    QCOMPARE(dialogs.texts(),
             QStringList({QStringLiteral("数据库链接失败：数据库文件已损坏或密码不符")}));
    QCOMPARE(dialogs.messages.first().title, QString());
    // No login window is created after a failed start.
    QVERIFY(!main.findChild<LoginWindow *>());
    QVERIFY(!main.isVisible());
    QFile file(Paths::databaseFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The unreadable file is left byte for byte; the start neither replaces nor repairs it.
    QCOMPARE(file.readAll(), notADatabase);
}

void TestLogin::startWhileAnotherCopyWrites_data() {
    QTest::addColumn<int>("releaseAfterMs"); // -1: held until the start has ended
    QTest::addColumn<QStringList>("told");
    QTest::newRow("a save of a moment") << 300 << QStringList();
    QTest::newRow("held beyond the wait")
        << -1 << QStringList({QStringLiteral("数据库正被另一台电脑或另一个程序使用")});
}

// A start during another copy's save waits for it as every statement does; a file that
// stays held is said to be in use, not a broken link.
void TestLogin::startWhileAnotherCopyWrites() {
    QFETCH(int, releaseAfterMs);
    QFETCH(QStringList, told);
    TempRoot root;
    RecordingDialogs dialogs;
    // The database file is written out first, so the other copy has an existing file to hold while
    // this one starts.
    QVERIFY(DatabaseTemplate::writeOutIfMissing());
    MainWindow main;
    // A 1000 ms busy timeout makes every statement wait up to a second for the other copy: a
    // release after 300 ms falls inside it, a lock held throughout does not.
    main.数据库连接1.setBusyTimeout(1000);
    bool started = false;
    {
        // The other copy keeps the file until this scope ends, that is, until startClinic has
        // returned.
        OtherCopy other;
        QVERIFY(other.ready);
        if (releaseAfterMs >= 0)
            other.releaseAfter(std::chrono::milliseconds(releaseAfterMs));
        started = main.startClinic();
    }
    ClinicFixture::settle();
    QCOMPARE(dialogs.texts(), told);
    // The start's result, the login window and the main window's visibility all follow from
    // whether the in-use message was shown.
    QCOMPARE(started, told.isEmpty());
    QCOMPARE(main.findChild<LoginWindow *>() != nullptr, told.isEmpty());
    QCOMPARE(main.isVisible(), told.isEmpty());
}

QTEST_MAIN(TestLogin)
#include "test_login.moc"
