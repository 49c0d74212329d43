// SPDX-License-Identifier: MIT
// The version check and the carried updater, run on the real program copied into a
// temporary program folder, against an update server on 127.0.0.1.
#include "clinic/platform/http_read.h"
#include "tests/support/file_bytes.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_root.h"
#include "tests/updater/folder_snapshot.h"
#include "tests/updater/zip_builder.h"
#include "updater/archive_extractor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

const QString BuiltBinDir = qEnvironmentVariable("KORVAN_TEST_BINARY_DIR") + QStringLiteral("/bin");
const QByteArray FakeUpdater = "#!/bin/sh\necho started > \"$(dirname \"$0\")/update-started\"\n";

// A program folder holding a copy of the clinic program and, when asked, a fake updater
// that leaves a mark when it is started.
struct ProgramFolder {
    explicit ProgramFolder(bool withFakeUpdater, bool executable = true) {
        QFile::copy(BuiltBinDir + QStringLiteral("/KorvanMedvessa"), program());
        if (withFakeUpdater) {
            QFile script(updater());
            script.open(QIODevice::WriteOnly);
            script.write(FakeUpdater);
            script.setPermissions(executable ? script.permissions() | QFileDevice::ExeOwner
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    QString program() const { return dir.path() + QStringLiteral("/KorvanMedvessa"); }
    QString updater() const { return dir.path() + QStringLiteral("/update"); }
    QString updaterMark() const { return dir.path() + QStringLiteral("/update-started"); }

    // Runs the program until it ends; it quits by itself once the login window is up.
    QProcess *run(const QString &updateServer, const QStringList &arguments = {}) {
        process.setProgram(program());
        process.setArguments(arguments);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVAN_QUIT_WHEN_LOGIN_SHOWN"), QStringLiteral("1"));
        env.insert(QStringLiteral("KORVAN_PRINT_MESSAGES"), QStringLiteral("1"));
        if (updateServer.isEmpty())
            env.remove(QStringLiteral("KORVAN_UPDATE_SERVER"));
        else
            env.insert(QStringLiteral("KORVAN_UPDATE_SERVER"), updateServer);
        process.setProcessEnvironment(env);
        process.start();
        process.waitForFinished(20000);
        return &process;
    }
    // What the program printed: its messages and "LoginWindow shown".
    QByteArray output() {
        m_output += process.readAllStandardOutput();
        return m_output;
    }
    bool loginShown() { return output().contains("LoginWindow shown"); }
    QList<QByteArray> messages() {
        QList<QByteArray> shown;
        for (const QByteArray &line : output().split('\n')) {
            if (line.startsWith("Message: "))
                shown << line.mid(9);
        }
        return shown;
    }

    QTemporaryDir dir;
    QProcess process;
    QByteArray m_output;
};

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsOnlySuccessfulAnswers();
    void readGivesUpAfterTimeout();
    void endlessAnswerIsCutShort();
    void httpsServerIsReadOverTls();
    void versionDecidesHandover_data();
    void versionDecidesHandover();
    void missingUpdaterIsWrittenFromTheBuild();
    void existingUpdaterIsNeverRewritten();
    void startByTheUpdaterSkipsTheCheck();
    void updaterThatCannotStartIsReportedAndTheLoginFollows();
    void cutShortUpdateIsRepairedAtStart_data();
    void cutShortUpdateIsRepairedAtStart();
};

void TestUpdateCheck::initTestCase() {
    // The server is on 127.0.0.1: no proxy of the machine may stand in between.
    for (const char *proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(proxy);
}

void TestUpdateCheck::readsOnlySuccessfulAnswers() {
    HttpTestServer server;
    server.setAnswer("/down/bl.txt", {200, "1\r\n"});
    server.setAnswer("/gone", {500, "1"});
    const QString base = QStringLiteral("http://") + server.address();
    QCOMPARE(Http::read(base + QStringLiteral("/down/bl.txt"), 3000, 100), QByteArray("1\r\n"));
    QCOMPARE(Http::read(base + QStringLiteral("/missing"), 3000, 100), std::nullopt);
    QCOMPARE(Http::read(base + QStringLiteral("/gone"), 3000, 100), std::nullopt);
    QCOMPARE(Http::read(QStringLiteral("http://") + HttpTestServer::unusedAddress() +
                            QStringLiteral("/down/bl.txt"),
                        3000, 100),
             std::nullopt);
}

void TestUpdateCheck::readGivesUpAfterTimeout() {
    HttpTestServer server;
    server.setAnswer("/down/bl.txt", {.status = 200, .body = {}, .silent = true});
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Http::read(QStringLiteral("http://%1/down/bl.txt").arg(server.address()), 300, 100),
             std::nullopt);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

// A server that never ends its answer: the read keeps one byte past the limit and stops.
void TestUpdateCheck::endlessAnswerIsCutShort() {
    HttpTestServer server;
    server.setAnswer("/down/bl.txt",
                     {.status = 200, .body = QByteArray(1000, '1'), .endless = true});
    const auto body =
        Http::read(QStringLiteral("http://%1/down/bl.txt").arg(server.address()), 3000, 4096);
    QVERIFY(body);
    QCOMPARE(body->size(), 4097);
    QCOMPARE(*body, QByteArray(4097, '1'));
}

// An https:// server is spoken to in TLS: a plain HTTP server on that port gets a TLS
// handshake, not a request, and nothing is read from it.
void TestUpdateCheck::httpsServerIsReadOverTls() {
    HttpTestServer server;
    server.setAnswer("/down/bl.txt", {200, "1"});
    QCOMPARE(Http::read(QStringLiteral("https://%1/down/bl.txt").arg(server.address()), 3000, 100),
             std::nullopt);
    QCOMPARE(server.requestCount(), 1);
    const QByteArray handshake = server.lastRequest();
    QVERIFY(!handshake.startsWith("GET"));
    QCOMPARE(handshake.left(1), QByteArray("\x16")); // a TLS handshake record
}

void TestUpdateCheck::versionDecidesHandover_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<bool>("handsOver");
    QTest::addColumn<bool>("endless");
    QTest::newRow("exactly 1") << 200 << QByteArray("1") << true << false << false;
    QTest::newRow("1 and a line break") << 200 << QByteArray("1\n") << true << true << false;
    QTest::newRow("1 and a blank") << 200 << QByteArray("1 ") << true << true << false;
    QTest::newRow("UTF-8 signature and 1") << 200
                                           << QByteArray("\xEF\xBB\xBF"
                                                         "1")
                                           << true << true << false;
    QTest::newRow("2") << 200 << QByteArray("2") << true << true << false;
    QTest::newRow("empty") << 200 << QByteArray() << true << true << false;
    QTest::newRow("HTML page") << 200
                               << QByteArray("<!DOCTYPE html>\n<html><body>1</body></html>\n")
                               << true << true << false;
    QTest::newRow("endless answer") << 200 << QByteArray("1") << true << true << true;
    QTest::newRow("404 counts as current") << 404 << QByteArray("1") << true << false << false;
    QTest::newRow("no server counts as current") << 0 << QByteArray() << false << false << false;
}

void TestUpdateCheck::versionDecidesHandover() {
    QFETCH(int, status);
    QFETCH(QByteArray, version);
    QFETCH(bool, serverUp);
    QFETCH(bool, handsOver);
    QFETCH(bool, endless);
    TempRoot root;
    HttpTestServer server;
    if (status == 200)
        server.setAnswer("/down/bl.txt", {.status = status, .body = version, .endless = endless});
    ProgramFolder folder(true);
    QProcess *process = folder.run(serverUp ? server.address() : HttpTestServer::unusedAddress());
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    if (serverUp)
        QCOMPARE(server.requestCount(), 1);
    QCOMPARE(folder.loginShown(), !handsOver);
    if (handsOver) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.updaterMark()), 5000);
        // Handed over before the database: the updater replaces the files first.
        QVERIFY(!QFile::exists(root.path() + QStringLiteral("/D/Medvessa/chufang.mdb")));
    } else {
        QVERIFY(!QFile::exists(folder.updaterMark()));
        QVERIFY(QFile::exists(root.path() + QStringLiteral("/D/Medvessa/chufang.mdb")));
    }
}

void TestUpdateCheck::missingUpdaterIsWrittenFromTheBuild() {
    TempRoot root;
    ProgramFolder folder(false);
    QProcess *process = folder.run({});
    QCOMPARE(process->exitCode(), 0);
    QVERIFY(folder.loginShown());
    const QByteArray built = readFile(BuiltBinDir + QStringLiteral("/update"));
    QVERIFY(built.size() > 10000);
    QCOMPARE(readFile(folder.updater()), built);
    QVERIFY(QFileInfo(folder.updater()).isExecutable());
}

void TestUpdateCheck::existingUpdaterIsNeverRewritten() {
    TempRoot root;
    HttpTestServer server;
    server.setAnswer("/down/bl.txt", {200, "2"});
    ProgramFolder folder(true);
    folder.run(server.address());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.updaterMark()), 5000);
    QCOMPARE(readFile(folder.updater()), FakeUpdater);
}

// The updater starts the clinic again with its argument after an attempt: that start goes
// to the login without asking the server, so a failed update cannot start the two programs
// in turn for ever.
void TestUpdateCheck::startByTheUpdaterSkipsTheCheck() {
    TempRoot root;
    HttpTestServer server;
    server.setAnswer("/down/bl.txt", {200, "2"});
    ProgramFolder folder(true);
    QProcess *process = folder.run(server.address(), {QStringLiteral("--after-update")});
    QCOMPARE(process->exitCode(), 0);
    QVERIFY(folder.loginShown());
    QCOMPARE(server.requestCount(), 0);
    QVERIFY(!QFile::exists(folder.updaterMark()));
}

void TestUpdateCheck::updaterThatCannotStartIsReportedAndTheLoginFollows() {
    TempRoot root;
    HttpTestServer server;
    server.setAnswer("/down/bl.txt", {200, "2"});
    ProgramFolder folder(true, false);
    QProcess *process = folder.run(server.address());
    QCOMPARE(process->exitCode(), 0);
    QVERIFY(folder.loginShown());
    const QList<QByteArray> messages = folder.messages();
    QCOMPARE(messages.size(), 1);
    const QString message = QString::fromUtf8(messages.first());
    QVERIFY2(message.startsWith(QStringLiteral("无法启动升级程序：")), qPrintable(message));
    QVERIFY2(message.contains(folder.updater()), qPrintable(message));
    QVERIFY(!QFile::exists(folder.updaterMark()));
}

void TestUpdateCheck::cutShortUpdateIsRepairedAtStart_data() {
    QTest::addColumn<int>("stopAfter"); // changes of the program folder
    QTest::addColumn<bool>("completed");
    // The changes: the journal, three files unpacked, two renames for each, all in place.
    QTest::newRow("between the renames") << 6 << false;
    QTest::newRow("once every file is in place") << 11 << true;
}

// An update cut short, as a killed updater leaves it, with its downloaded archive: the
// program's next start puts every file back (or completes the update) and goes on to the
// login.
void TestUpdateCheck::cutShortUpdateIsRepairedAtStart() {
    QFETCH(int, stopAfter);
    QFETCH(bool, completed);
    TempRoot root;
    ProgramFolder folder(true);
    const QString program = folder.dir.path();
    QVERIFY(QDir().mkpath(program + QStringLiteral("/data")));
    writeFile(program + QStringLiteral("/data/readme.txt"), "old readme");
    writeFile(program + QStringLiteral("/keep.txt"), "old keep");
    const QMap<QString, QString> before = folderSnapshot(program);
    const QString archive = program + QStringLiteral("/rarudi.zip");
    const QDateTime time(QDate(2024, 5, 6), QTime(7, 8, 10));
    QVERIFY(writeZip(archive, {zipFileEntry("data/readme.txt", "new readme", time),
                               zipFileEntry("lib/new.txt", "new", time),
                               zipFileEntry("keep.txt", "new keep", time)}));
    int done = 0;
    QCOMPARE(
        ArchiveExtractor::extract(archive, program, {}, [&] { return ++done < stopAfter; }).failure,
        QStringLiteral("升级被中断"));

    QProcess *process = folder.run({});

    QCOMPARE(process->exitCode(), 0);
    QVERIFY(folder.loginShown());
    const QMap<QString, QString> after = folderSnapshot(program);
    if (completed) {
        QCOMPARE(after.keys(), QStringList({"KorvanMedvessa", "data", "data/readme.txt", "keep.txt",
                                            "lib", "lib/new.txt", "update"}));
        QCOMPARE(readFile(program + QStringLiteral("/keep.txt")), QByteArray("new keep"));
    } else {
        QCOMPARE(after, before);
    }
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
