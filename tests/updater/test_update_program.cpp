// SPDX-License-Identifier: MIT
// The built updater run as a program in a temporary program folder against a local server.
#include "tests/support/file_bytes.h"
#include "tests/support/http_test_server.h"
#include "tests/updater/folder_snapshot.h"
#include "tests/updater/ordinary_user.h"
#include "tests/updater/zip_builder.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <sys/stat.h>

namespace {

// Each start appends "old" or "new" and the program's arguments to started.txt beside the script.
// A test can then read which program was started and how, e.g. "old --after-update".
const QByteArray oldProgram = "#!/bin/sh\necho \"old $*\" >> \"$(dirname \"$0\")/started.txt\"\n";
const QByteArray newProgram = "#!/bin/sh\necho \"new $*\" >> \"$(dirname \"$0\")/started.txt\"\n";

// Gives a local time without a zone, matching what lastModified gives for the files.
QDateTime localTime(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Creates missing parent folders first. Returns true only when the open, the full write and the
// permission change all succeed; the && stops at the first failure.
bool writeAll(const QString &path, const QByteArray &data, QFile::Permissions permissions) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() &&
           file.setPermissions(permissions);
}

// Octal 0750; readWrite below is 0600.
const QFile::Permissions executable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;

// A program folder holding a copy of the built updater and an installed clinic program
// that notes each start in started.txt.
struct ProgramFolder {
    QTemporaryDir dir;
    // Initialised after dir, since members are built in declaration order.
    QString path = dir.path();

    // The updater runs from inside the folder it updates, under the name "update", so an archive
    // can replace it.
    ProgramFolder() {
        QFile::copy(UPDATER_BINARY, at("update"));
        QFile::setPermissions(at("update"), executable);
        writeAll(at("KorvanMedvessa"), oldProgram, executable);
        writeAll(at("data/readme.txt"), "old readme", readWrite);
        // Most archives leave this file out, which shows that files absent from an update stay
        // untouched.
        writeAll(at("keep.txt"), "not in the update", readWrite);
    }
    QString at(const QString &relative) const { return path + '/' + relative; }

    // Runs the updater to its end; gives its exit code, or -1 when it crashed, was killed or
    // hung. The failures it tells the user land in messages. killAfterSteps > 0 has it killed
    // after so many changes of the folder; ordinaryUser has it meet file permissions as any
    // user, root too.
    int runUpdater(const QString &server, QByteArray *messages = nullptr, int killAfterSteps = 0,
                   bool ordinaryUser = false) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The updater reads the server from this variable. The second variable makes it print its
        // messages on standard output, where messages is filled from.
        environment.insert("KORVAN_UPDATE_SERVER", server);
        environment.insert("KORVAN_PRINT_MESSAGES", "1");
        if (killAfterSteps > 0)
            environment.insert("KORVAN_KILL_AFTER_UNPACKING_STEPS",
                               QString::number(killAfterSteps));
        process.setProcessEnvironment(environment);
        if (ordinaryUser)
            process.setChildProcessModifier(OrdinaryUser::dropInChild);
        // Standard error goes to the test's own output; standard output is kept for the messages.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(at("update"), {});
        if (!process.waitForStarted())
            return -1;
        // The test's own server answers while the event loop runs.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000)) {
            // Still running after 30 s counts as hung: it is killed and reaped before -1 is
            // returned.
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (messages)
            *messages = process.readAllStandardOutput();
        // A crash or a kill, including the kill after killAfterSteps, gives -1 whatever the exit
        // code.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Content and mode of every file and folder except the start notes.
    QMap<QString, QString> snapshot() const { return folderSnapshot(path, {"started.txt"}); }
};

} // namespace

class TestUpdateProgram : public QObject {
    Q_OBJECT
private slots:
    void installsTheUpdateAndRestartsTheClinic();
    void failedDownloadChangesNothing_data();
    void failedDownloadChangesNothing();
    void failedInstallChangesNothing_data();
    void failedInstallChangesNothing();
    void killedUpdateIsRepairedAtTheNextStart_data();
    void killedUpdateIsRepairedAtTheNextStart();
};

// Covers the full path: one download, the archive's files written with their content, mode and
// time, the updater replaced too, the archive removed, and the new clinic program started with
// --after-update.
void TestUpdateProgram::installsTheUpdateAndRestartsTheClinic() {
    ProgramFolder folder;
    const QDateTime programTime = localTime(2024, 5, 6, 7, 8, 10);
    const QDateTime readmeTime = localTime(2023, 11, 12, 13, 14, 16);
    const QDateTime listTime = localTime(2022, 1, 2, 3, 4, 6);
    const QDateTime libTime = localTime(2021, 8, 9, 10, 11, 12);
    const QByteArray newUpdater = "#!/bin/sh\n# the next updater\n";
    QTemporaryFile archive;
    QVERIFY(archive.open());
    QVERIFY(
        writeZip(archive.fileName(), {zipFileEntry("KorvanMedvessa", newProgram, programTime, 0755),
                                      zipFileEntry("data/readme.txt", "新的说明", readmeTime, 0640),
                                      zipFolderEntry("lib/", libTime, 0750),
                                      zipFileEntry("lib/药品/目录.txt", "目录", listTime, 0600),
                                      zipFileEntry("update", newUpdater, programTime, 0755)}));
    HttpTestServer server;
    // The file was opened before writeZip wrote it by name, so reading from position 0 gets the
    // whole archive.
    server.setReply({200, archive.readAll()});

    QByteArray messages;
    QCOMPARE(folder.runUpdater(server.address(), &messages), 0);

    QCOMPARE(messages, QByteArray());
    QCOMPARE(server.requestCount(), 1);
    // Retried, since the started program may write its note after the updater has exited.
    QTRY_COMPARE(readFile(folder.at("started.txt")), QByteArray("new --after-update\n"));
    QVERIFY(!QFile::exists(folder.at("rarudi.zip")));
    QCOMPARE(readFile(folder.at("KorvanMedvessa")), newProgram);
    QCOMPARE(readFile(folder.at("data/readme.txt")), QByteArray("新的说明"));
    QCOMPARE(readFile(folder.at("lib/药品/目录.txt")), QByteArray("目录"));
    QCOMPARE(readFile(folder.at("keep.txt")), QByteArray("not in the update"));
    // The running updater was replaced by the one in the archive.
    QCOMPARE(readFile(folder.at("update")), newUpdater);
    // Modes come from the archive, not from the files replaced: the old program was 0750 and the
    // old readme 0600.
    QCOMPARE(permissionsOf(folder.at("KorvanMedvessa")), 0755u);
    QCOMPARE(permissionsOf(folder.at("data/readme.txt")), 0640u);
    QCOMPARE(permissionsOf(folder.at("lib")), 0750u);
    QCOMPARE(permissionsOf(folder.at("lib/药品/目录.txt")), 0600u);
    QCOMPARE(QFileInfo(folder.at("KorvanMedvessa")).lastModified(), programTime);
    QCOMPARE(QFileInfo(folder.at("data/readme.txt")).lastModified(), readmeTime);
    QCOMPARE(QFileInfo(folder.at("lib/药品/目录.txt")).lastModified(), listTime);
    // Creating the folder under lib changes lib's time, so this time can only hold if it is set
    // after lib's content.
    QCOMPARE(QFileInfo(folder.at("lib")).lastModified(), libTime);
    // No journal, archive or other leftover remains, and keep.txt, absent from the archive, stays.
    QCOMPARE(folder.snapshot().keys(),
             QStringList({"KorvanMedvessa", "data", "data/readme.txt", "keep.txt", "lib",
                          "lib/药品", "lib/药品/目录.txt", "update"}));
}

// reachable false sends the updater to an address nothing listens at. archiveBody picks either the
// real archive or an HTML page as the body. reason is the start of the text after the failure
// prefix.
void TestUpdateProgram::failedDownloadChangesNothing_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("archiveBody");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<qint64>("declaredLength"); // -1: the body's
    QTest::newRow("unreachable server")
        << false << 0 << false << QString("无法连接升级服务器") << -1LL;
    QTest::newRow("not found, an archive as its body")
        << true << 404 << true << QString("升级服务器回答 HTTP 404") << -1LL;
    QTest::newRow("server error") << true << 500 << false << QString("升级服务器回答 HTTP 500")
                                  << -1LL;
    QTest::newRow("a body that is not an archive")
        << true << 200 << false << QString("下载的文件不是 ZIP 压缩包") << -1LL;
    // The declared 1 GiB is refused from the length alone, although the body itself is small.
    QTest::newRow("an archive said to be 1 GiB")
        << true << 200 << true << QString("升级文件过大") << (qint64(1) << 30);
}

void TestUpdateProgram::failedDownloadChangesNothing() {
    QFETCH(bool, reachable);
    QFETCH(int, status);
    QFETCH(bool, archiveBody);
    QFETCH(QString, reason);
    QFETCH(qint64, declaredLength);
    ProgramFolder folder;
    QTemporaryFile archive;
    QVERIFY(archive.open());
    QVERIFY(writeZip(archive.fileName(), {zipFileEntry("KorvanMedvessa", newProgram,
                                                       localTime(2024, 5, 6, 7, 8, 10), 0755)}));
    HttpTestServer server;
    server.setReply({status, archiveBody ? archive.readAll() : "<html>Service Unavailable</html>",
                     true, declaredLength});
    // Taken before the run: a failed download must leave contents and modes exactly as they were,
    // with no archive left behind.
    const QMap<QString, QString> before = folder.snapshot();

    QByteArray messages;
    // The exit code is 0 even though the update failed: the failure is told and the installed
    // program is still started.
    QCOMPARE(folder.runUpdater(reachable ? server.address() : server.unusedAddress(), &messages),
             0);

    // One message says why; the installed clinic starts and skips its update check.
    QCOMPARE(messages.count("Message: "), 1);
    QVERIFY2(messages.startsWith("Message: 升级失败：" + reason.toUtf8()), messages.constData());
    QTRY_COMPARE(readFile(folder.at("started.txt")), QByteArray("old --after-update\n"));
    QVERIFY(!QFile::exists(folder.at("rarudi.zip")));
    QCOMPARE(folder.snapshot(), before);
}

void TestUpdateProgram::failedInstallChangesNothing_data() {
    const QDateTime time = localTime(2024, 5, 6, 7, 8, 10);
    QTest::addColumn<QList<ZipEntry>>("entries");
    QTest::addColumn<QString>("reason");   // FOLDER stands for the program folder
    QTest::addColumn<QString>("readOnly"); // a folder the updater may not write
    // The archive's program is renamed into place before its "data" file meets the folder
    // of that name.
    QTest::newRow("a file where a folder stands")
        << QList<ZipEntry>{zipFileEntry("KorvanMedvessa", newProgram, time, 0755),
                           zipFileEntry("lib/new.txt", "new", time),
                           zipFileEntry("data", "a file, not a folder", time)}
        << QString("无法替换 FOLDER/data：已有同名的文件夹") << QString();
    // newfile.txt comes first, so its writing must be avoided or undone as well; the snapshot
    // shows no trace of it.
    QTest::newRow("an entry leading outside the folder")
        << QList<ZipEntry>{zipFileEntry("newfile.txt", "new", time),
                           zipFileEntry("../escape.txt", "evil", time)}
        << QString("升级压缩包含有不安全的条目 ../escape.txt（指向程序文件夹以外）") << QString();
    // A ZIP entry whose mode has S_IFLNK is a symbolic link whose content is its target, here
    // /bin/sh under the program's name.
    ZipEntry link = zipFileEntry("KorvanMedvessa", "/bin/sh", time);
    link.mode = S_IFLNK | 0777;
    QTest::newRow("a symbolic link named like the program")
        << QList<ZipEntry>{zipFileEntry("newfile.txt", "new", time), link}
        << QString("升级压缩包含有不安全的条目 KorvanMedvessa（符号链接）") << QString();
    // The folder lib gets a helper.so of its own and loses write permission. The updater runs as
    // an ordinary user so that the permissions hold for root too. The program entry before it must
    // leave no trace.
    QTest::newRow("a folder of the program that may not be written")
        << QList<ZipEntry>{zipFileEntry("KorvanMedvessa", newProgram, time, 0755),
                           zipFileEntry("lib/helper.so", "new helper", time)}
        << QString("无法写入 FOLDER/lib/helper.so：没有写入权限") << QString("lib");
}

// An update that cannot be made leaves the folder exactly as before, as the message says,
// and the installed program starts.
void TestUpdateProgram::failedInstallChangesNothing() {
    QFETCH(QList<ZipEntry>, entries);
    QFETCH(QString, reason);
    QFETCH(QString, readOnly);
    ProgramFolder folder;
    // The old helper is written before the folder is made read-only; the other order would fail to
    // write it.
    if (!readOnly.isEmpty()) {
        writeAll(folder.at(readOnly + "/helper.so"), "old helper", readWrite);
        QVERIFY(QFile::setPermissions(folder.at(readOnly), QFile::ReadOwner | QFile::ExeOwner));
    }
    // Restores write permission on any way out, a failed check included, so the temporary folder
    // can be removed.
    const auto writableAgain = qScopeGuard([&] {
        if (!readOnly.isEmpty())
            QFile::setPermissions(folder.at(readOnly), readWrite | QFile::ExeOwner);
    });
    QTemporaryFile archive;
    QVERIFY(archive.open());
    QVERIFY(writeZip(archive.fileName(), entries));
    HttpTestServer server;
    server.setReply({200, archive.readAll()});
    const QMap<QString, QString> before = folder.snapshot();

    QByteArray messages;
    // Permissions are dropped only in the row that sets up a read-only folder.
    QCOMPARE(folder.runUpdater(server.address(), &messages, 0, !readOnly.isEmpty()), 0);

    // replace changes reason in place, putting the real folder path where FOLDER stands. The whole
    // output must be this one message with its fixed second line.
    QCOMPARE(QString::fromUtf8(messages), "Message: 升级失败：" +
                                              reason.replace("FOLDER", folder.path) +
                                              "\n程序没有改动，将照旧启动。\n");
    QTRY_COMPARE(readFile(folder.at("started.txt")), QByteArray("old --after-update\n"));
    QCOMPARE(folder.snapshot(), before);
}

void TestUpdateProgram::killedUpdateIsRepairedAtTheNextStart_data() {
    QTest::addColumn<int>("killAfter"); // changes of the program folder
    QTest::addColumn<bool>("completed");
    // The changes: the journal, four files unpacked, two renames for each, all in place.
    QTest::newRow("after the journal") << 1 << false;
    QTest::newRow("while unpacking") << 3 << false;
    QTest::newRow("between the renames") << 9 << false;
    QTest::newRow("after the last rename") << 13 << false;
    QTest::newRow("once every file is in place") << 14 << true;
}

// The updater killed part-way through the update; the next start of the updater takes the
// update back (or completes it, once every file was in place) before it downloads again.
void TestUpdateProgram::killedUpdateIsRepairedAtTheNextStart() {
    QFETCH(int, killAfter);
    QFETCH(bool, completed);
    ProgramFolder folder;
    const QDateTime time = localTime(2024, 5, 6, 7, 8, 10);
    QTemporaryFile archive;
    QVERIFY(archive.open());
    QVERIFY(writeZip(archive.fileName(), {zipFileEntry("KorvanMedvessa", newProgram, time, 0755),
                                          zipFileEntry("data/readme.txt", "new readme", time),
                                          zipFileEntry("lib/new.txt", "new", time),
                                          zipFileEntry("keep.txt", "replaced", time)}));
    HttpTestServer server;
    server.setReply({200, archive.readAll()});
    const QMap<QString, QString> before = folder.snapshot();

    // Killed, so the result is -1. The folder has changed, and the clinic program was never
    // started.
    QCOMPARE(folder.runUpdater(server.address(), nullptr, killAfter), -1);
    QVERIFY(folder.snapshot() != before);
    QVERIFY(!QFile::exists(folder.at("started.txt")));

    // The second run's download fails, so the folder's state rests only on the repair that run
    // does at its start.
    server.setReply({404, "<html>Not Found</html>"});
    QByteArray messages;
    QCOMPARE(folder.runUpdater(server.address(), &messages), 0);

    QVERIFY2(messages.startsWith("Message: 升级失败：升级服务器回答 HTTP 404"),
             messages.constData());
    QTRY_COMPARE(readFile(folder.at("started.txt")),
                 completed ? "new --after-update\n" : "old --after-update\n");
    // Completed: the archive's files are kept, and the updater is untouched since the archive held
    // none.
    if (completed) {
        QCOMPARE(folder.snapshot().keys(),
                 QStringList({"KorvanMedvessa", "data", "data/readme.txt", "keep.txt", "lib",
                              "lib/new.txt", "update"}));
        QCOMPARE(readFile(folder.at("data/readme.txt")), QByteArray("new readme"));
        QCOMPARE(readFile(folder.at("keep.txt")), QByteArray("replaced"));
    } else {
        // Taken back: the same contents and modes as before the first run, with lib/new.txt gone.
        QCOMPARE(folder.snapshot(), before);
    }
}

QTEST_GUILESS_MAIN(TestUpdateProgram)
#include "test_update_program.moc"
