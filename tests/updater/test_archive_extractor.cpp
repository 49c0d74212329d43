// SPDX-License-Identifier: MIT
// Extraction of update archives into a program folder.
#include "tests/support/file_bytes.h"
#include "tests/updater/folder_snapshot.h"
#include "tests/updater/ordinary_user.h"
#include "tests/updater/zip_builder.h"
#include "updater/archive_extractor.h"
#include "updater/update_journal.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// Zip stores times to two seconds, so every time given here has an even second and can come back
// unchanged.
QDateTime localTime(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// A program folder "prog" inside a scratch folder that also holds the archive.
struct Scratch {
    // Removing the temporary folder at the end of the test takes the archive, the program folder
    // and anything the extractor left with it.
    QTemporaryDir dir;
    QString program = dir.path() + "/prog";
    // The archive lies outside "prog" in most tests, so a snapshot of the program folder does not
    // see it; cutShortUpdateIsRepaired puts its archive inside instead.
    QString archive = dir.path() + "/rarudi.zip";
    Scratch() { QDir().mkpath(program); }
    QString at(const QString &relative) const { return program + '/' + relative; }
    // Every file and folder under the scratch folder, hidden ones too.
    QStringList tree() const {
        // Sorted relative paths let a test compare the whole tree, so any stray temporary file or
        // folder the extractor leaves makes the comparison fail.
        QStringList paths;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << QDir(dir.path()).relativeFilePath(it.next());
        paths.sort();
        return paths;
    }
};

// Free space counts the blocks an unprivileged user may use (f_bavail) times the fragment size; if
// statvfs fails, it returns 0.
qint64 freeBytes(const QString &folder) {
    struct statvfs disk {};
    return ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0
               ? qint64(disk.f_bavail) * qint64(disk.f_frsize)
               : 0;
}

// Rewrites the uncompressed size that every local and central header of the archive declares.
void declareSize(const QString &archivePath, quint32 size) {
    // In the zip format the uncompressed size sits 22 bytes into a local header and 24 bytes into
    // a central header. Every occurrence of each signature is patched in little-endian order, so
    // both headers of each entry announce the same false size.
    QByteArray archive = readFile(archivePath);
    const auto patch = [&](const QByteArray &signature, qsizetype offset) {
        for (qsizetype at = archive.indexOf(signature); at >= 0;
             at = archive.indexOf(signature, at + 4))
            qToLittleEndian(size, archive.data() + at + offset);
    };
    patch(QByteArray("PK\x03\x04"), 22);
    patch(QByteArray("PK\x01\x02"), 24);
    writeFile(archivePath, archive);
}

} // namespace

class TestArchiveExtractor : public QObject {
    Q_OBJECT
private slots:
    void writesEntriesWithTimesAndModes();
    void replacesFilesEvenWhileTheyRun();
    void entriesWithoutModeKeepTheReplacedFilesMode();
    void damagedEntryLeavesTheFolderAsItWas();
    void archiveLargerThanTheFreeSpaceIsRefused();
    void archiveBeyondAProgramFoldersSizeIsRefused_data();
    void archiveBeyondAProgramFoldersSizeIsRefused();
    void failedRenamePutsBackWhatWasReplaced();
    void entryLongerThanDeclaredIsRefused();
    void zip64EntryOver2GiBIsUnpacked();
    void unsafeEntryRefusesTheWholeArchive_data();
    void unsafeEntryRefusesTheWholeArchive();
    void unwritableFolderIsNamedWithItsCause_data();
    void unwritableFolderIsNamedWithItsCause();
    void cutShortUpdateIsRepaired();
    void leftoversWithoutAJournalAreRemoved();
    void entryNamesAreDecoded_data();
    void entryNamesAreDecoded();
    void nonArchiveChangesNothing();
};

// written is expected to be 3 because only the three file entries count; the two folder entries
// are created but not counted.
void TestArchiveExtractor::writesEntriesWithTimesAndModes() {
    Scratch scratch;
    const QDateTime programTime = localTime(2021, 3, 4, 5, 6, 8);
    const QDateTime dataTime = localTime(2020, 1, 2, 3, 4, 10);
    const QDateTime readmeTime = localTime(2019, 12, 31, 23, 59, 58);
    const QDateTime listTime = localTime(2022, 7, 1, 12, 0, 0);
    const QDateTime emptyTime = localTime(2018, 6, 15, 8, 30, 0);
    QVERIFY(
        writeZip(scratch.archive, {zipFileEntry("KorvanMedvessa", "#!/bin/sh\n", programTime, 0755),
                                   zipFolderEntry("data/", dataTime, 0750),
                                   zipFileEntry("data/readme.txt", "说明", readmeTime, 0640),
                                   zipFileEntry("lib/plugins/药品目录.txt", "目录", listTime, 0600),
                                   zipFolderEntry("empty/", emptyTime)}));

    // The names hold characters outside ASCII, so this also checks that UTF-8 names reach the disk
    // unchanged.
    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program);

    QVERIFY(result.opened);
    QVERIFY(result.complete);
    QCOMPARE(result.written, 3);
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("#!/bin/sh\n"));
    QCOMPARE(readFile(scratch.at("data/readme.txt")), QByteArray("说明"));
    QCOMPARE(readFile(scratch.at("lib/plugins/药品目录.txt")), QByteArray("目录"));
    QCOMPARE(permissionsOf(scratch.at("KorvanMedvessa")), 0755u);
    QCOMPARE(permissionsOf(scratch.at("data")), 0750u);
    QCOMPARE(permissionsOf(scratch.at("data/readme.txt")), 0640u);
    QCOMPARE(permissionsOf(scratch.at("lib/plugins/药品目录.txt")), 0600u);
    QCOMPARE(QFileInfo(scratch.at("KorvanMedvessa")).lastModified(), programTime);
    QCOMPARE(QFileInfo(scratch.at("data/readme.txt")).lastModified(), readmeTime);
    QCOMPARE(QFileInfo(scratch.at("lib/plugins/药品目录.txt")).lastModified(), listTime);
    // A folder keeps its stored time although files were written into it afterwards.
    QCOMPARE(QFileInfo(scratch.at("data")).lastModified(), dataTime);
    // The empty folder must exist and keep its time even though no file of the archive lies inside
    // it.
    QCOMPARE(QFileInfo(scratch.at("empty")).lastModified(), emptyTime);
    QVERIFY(QFileInfo(scratch.at("empty")).isDir());
}

// On Linux, opening a running executable for writing fails with ETXTBSY, and the old program here
// is read-only as well. The extractor passes only if it puts new files in place without writing
// into the old ones.
void TestArchiveExtractor::replacesFilesEvenWhileTheyRun() {
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    QFile::setPermissions(scratch.at("KorvanMedvessa"), QFile::ReadOwner | QFile::ExeOwner);
    writeFile(scratch.at("keep.txt"), "not in the archive");
    // A copy of sleep runs from the program folder as "update" for 30 seconds, long enough to be
    // running while the extraction happens.
    QVERIFY(QFile::copy("/bin/sleep", scratch.at("update")));
    QProcess running;
    running.start(scratch.at("update"), {"30"});
    QVERIFY(running.waitForStarted());
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    QVERIFY(writeZip(scratch.archive, {zipFileEntry("KorvanMedvessa", "new program", time, 0755),
                                       zipFileEntry("update", "new updater", time, 0755)}));

    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program);
    running.kill();
    running.waitForFinished();

    QVERIFY(result.complete);
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("new program"));
    QCOMPARE(permissionsOf(scratch.at("KorvanMedvessa")), 0755u);
    QCOMPARE(readFile(scratch.at("update")), QByteArray("new updater"));
    QCOMPARE(readFile(scratch.at("keep.txt")), QByteArray("not in the archive"));
    // The tree must hold exactly these paths, so no staged or saved copy of a replaced file may
    // stay behind.
    QCOMPARE(scratch.tree(), QStringList({"prog", "prog/KorvanMedvessa", "prog/keep.txt",
                                          "prog/update", "rarudi.zip"}));
}

// Archives made on Windows store no Unix mode: the new program stays executable.
void TestArchiveExtractor::entriesWithoutModeKeepTheReplacedFilesMode() {
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    QVERIFY(::chmod(QFile::encodeName(scratch.at("KorvanMedvessa")).constData(), 0750) == 0);
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    ZipEntry program = zipFileEntry("KorvanMedvessa", "new program", time);
    ZipEntry fresh = zipFileEntry("new.txt", "new file", time);
    // A mode of 0 stands for an entry with no Unix mode. The replaced program must keep its 0750
    // and the new file must get 0644.
    program.mode = fresh.mode = 0;
    QVERIFY(writeZip(scratch.archive, {program, fresh}));

    QVERIFY(ArchiveExtractor::extract(scratch.archive, scratch.program).complete);

    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("new program"));
    QCOMPARE(permissionsOf(scratch.at("KorvanMedvessa")), 0750u);
    QCOMPARE(permissionsOf(scratch.at("new.txt")), 0644u);
}

void TestArchiveExtractor::damagedEntryLeavesTheFolderAsItWas() {
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    ZipEntry first = zipFileEntry("lib/a.txt", "first", time);
    // About 4000 bytes of data keep the damaged byte well inside the entry's data.
    ZipEntry program = zipFileEntry("KorvanMedvessa", "NEW-PROGRAM-" + QByteArray(4000, 'x'), time);
    ZipEntry last = zipFileEntry("z.txt", "last", time);
    // Stored entries are not compressed, so the marker text appears as it is in the archive and
    // can be found and changed there.
    first.stored = program.stored = last.stored = true;
    QVERIFY(writeZip(scratch.archive, {zipFolderEntry("data/", time), first, program, last}));
    // Damage the program's data inside the archive: its check sum no longer matches.
    QByteArray archive = readFile(scratch.archive);
    const qsizetype at = archive.indexOf("NEW-PROGRAM-");
    QVERIFY(at > 0);
    // One byte in the middle of the program's data changes; the sizes still match, so only the
    // check sum can reveal the damage.
    archive[at + 2000] = 'y';
    writeFile(scratch.archive, archive);

    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program);

    // The entries before the damaged one are not written either, nor their folders kept.
    QVERIFY(result.opened);
    QVERIFY(!result.complete);
    QCOMPARE(result.failure, QString("无法解压 KorvanMedvessa：压缩包中的数据有误"));
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("old program"));
    // Neither lib/ nor data/ may exist afterwards, although their entries came before the damaged
    // one.
    QCOMPARE(scratch.tree(), QStringList({"prog", "prog/KorvanMedvessa", "rarudi.zip"}));
}

// A small archive that declares 4 GiB: refused before anything is written when the disk
// would keep less than the reserve; the same archive fits once the disk has room for it.
void TestArchiveExtractor::archiveLargerThanTheFreeSpaceIsRefused() {
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    QVERIFY(writeZip(scratch.archive, {zipFileEntry("KorvanMedvessa", "new program", time),
                                       zipFileEntry("bomb.bin", "0", time)}));
    // Each of the two entries now declares 0xFFFFFFF0 bytes, just under 4 GiB. Together that is
    // just under 8192 MiB, and the message starts with 8192 MB.
    declareSize(scratch.archive, 0xFFFFFFF0u);
    // The reserve leaves about 1 GiB above it on this disk, far less than the declared 8 GiB. The
    // size bound passed with it is 1 TiB, so only the disk check can refuse the archive.
    const qint64 reserve = freeBytes(scratch.program) - (qint64(1) << 30);

    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program, {reserve, qint64(1) << 40});

    QVERIFY(result.opened);
    QVERIFY(!result.complete);
    QVERIFY2(result.failure.startsWith("磁盘空间不足：解压需要 8192 MB"),
             qPrintable(result.failure));
    QCOMPARE(scratch.tree(), QStringList({"prog", "prog/KorvanMedvessa", "rarudi.zip"}));
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("old program"));
}

void TestArchiveExtractor::archiveBeyondAProgramFoldersSizeIsRefused_data() {
    // A declaredSize of n rewrites each entry's size to n MiB; a declaredSize of 0 leaves the real
    // sizes, which are 1 MiB and 2 MiB.
    QTest::addColumn<quint32>("declaredSize"); // 0: the entries' own
    QTest::addColumn<qint64>("maxUnpackedBytes");
    QTest::addColumn<QString>("failure");
    // Two entries at 600 MiB each give 1200 MB, over the default bound the message gives as 512
    // MB.
    QTest::newRow("a small archive that says 600 MB")
        << quint32(600) << ArchiveExtractor::Limits().maxUnpackedBytes
        << QString("升级压缩包过大：解压后有 1200 MB，程序文件夹的上限为 512 MB");
    // The real 1 MiB plus 2 MiB make 3 MB, over a bound of 1 MiB.
    QTest::newRow("3 MB of files, a bound of 1 MB")
        << quint32(0) << (qint64(1) << 20)
        << QString("升级压缩包过大：解压后有 3 MB，程序文件夹的上限为 1 MB");
}

// An archive that unpacks to more than a program folder holds is refused before anything is
// written, however much room the disk has.
void TestArchiveExtractor::archiveBeyondAProgramFoldersSizeIsRefused() {
    QFETCH(quint32, declaredSize);
    QFETCH(qint64, maxUnpackedBytes);
    QFETCH(QString, failure);
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    QVERIFY(
        writeZip(scratch.archive, {zipFileEntry("KorvanMedvessa", QByteArray(1 << 20, 'p'), time),
                                   zipFileEntry("lib/big.bin", QByteArray(2 << 20, '\0'), time)}));
    // The shift turns the row's MiB into bytes; 600 << 20 is 629145600, which still fits in a
    // quint32.
    if (declaredSize > 0)
        declareSize(scratch.archive, declaredSize << 20);

    ArchiveExtractor::Limits limits;
    limits.maxUnpackedBytes = maxUnpackedBytes;
    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program, limits);

    QVERIFY(!result.complete);
    QCOMPARE(result.failure, failure);
    QCOMPARE(scratch.tree(), QStringList({"prog", "prog/KorvanMedvessa", "rarudi.zip"}));
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("old program"));
}

// A file of the archive where the folder holds a folder of that name cannot be renamed into
// place: the files renamed before it get their old contents back, new files and folders go.
void TestArchiveExtractor::failedRenamePutsBackWhatWasReplaced() {
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    QVERIFY(QDir().mkpath(scratch.at("data")));
    writeFile(scratch.at("data/readme.txt"), "old readme");
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    // KorvanMedvessa appears twice, so it is replaced twice before the failure, and it must still
    // come back with its first contents. The entry "data" meets the existing folder of that name,
    // and z.txt after it must never be written.
    QVERIFY(writeZip(scratch.archive, {zipFileEntry("KorvanMedvessa", "new program", time),
                                       zipFileEntry("lib/new.txt", "new", time),
                                       zipFileEntry("KorvanMedvessa", "newer program", time),
                                       zipFileEntry("data", "a file, not a folder", time),
                                       zipFileEntry("z.txt", "last", time)}));
    // The tree is taken after the archive is written, so it includes rarudi.zip and can be
    // compared whole afterwards.
    const QStringList before = scratch.tree();

    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program);

    QVERIFY(!result.complete);
    QVERIFY(result.restored);
    QCOMPARE(result.failure, "无法替换 " + scratch.at("data") + "：已有同名的文件夹");
    QCOMPARE(scratch.tree(), before);
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("old program"));
    QCOMPARE(readFile(scratch.at("data/readme.txt")), QByteArray("old readme"));
}

// An entry whose data inflates past the size it declares is cut there and fails its check.
void TestArchiveExtractor::entryLongerThanDeclaredIsRefused() {
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    // 1 MiB of zeros compresses to very little; once declared as 1000 bytes, its data inflates far
    // beyond what the headers state.
    QVERIFY(writeZip(scratch.archive, {zipFileEntry("KorvanMedvessa", QByteArray(1 << 20, '\0'),
                                                    localTime(2023, 2, 3, 4, 5, 6))}));
    declareSize(scratch.archive, 1000);

    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program);

    QCOMPARE(result.failure, QString("无法解压 KorvanMedvessa：压缩包中的数据有误"));
    QCOMPARE(scratch.tree(), QStringList({"prog", "prog/KorvanMedvessa", "rarudi.zip"}));
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("old program"));
}

// Python's zipfile marks the sizes of a Zip64 entry as 0xFFFFFFFF in the central directory
// and gives them in its extra field, as other archivers do. Made on the fly (10 MB of archive,
// 2.1 GiB unpacked) and removed with the scratch folder.
void TestArchiveExtractor::zip64EntryOver2GiBIsUnpacked() {
    Scratch scratch;
    // 2150 MiB is 2254438400 bytes, above 2^31, so the size cannot be held in a signed 32-bit
    // value.
    constexpr qint64 size = qint64(2150) << 20;
    // Besides the 2.1 GiB file, the test asks for 4 GiB to spare for the archive, a staged copy
    // and the disk's reserve.
    if (freeBytes(scratch.program) < size + (qint64(4) << 30))
        QSKIP("not enough free disk space for a 2.1 GiB file");
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    // force_zip64 makes Python write a Zip64 entry before the size is known. Level 1 compresses
    // the repeated bytes quickly into a small archive.
    const char *script = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as archive:
    with archive.open('data/big.bin', 'w', force_zip64=True) as entry:
        chunk = b'z' * (1 << 20)
        for _ in range(int(sys.argv[2]) >> 20):
            entry.write(chunk)
    archive.writestr('KorvanMedvessa', 'new program')
)";
    QProcess python;
    python.start("python3", {"-c", script, scratch.archive, QString::number(size)});
    // Writing 2150 chunks may be slow, so Python gets up to 120000 ms, that is two minutes.
    QVERIFY(python.waitForFinished(120000));
    QCOMPARE(python.exitCode(), 0);

    ArchiveExtractor::Limits limits;
    // The bound leaves 1 MiB above the big file for the small program entry, so the archive passes
    // the size check.
    limits.maxUnpackedBytes = size + (qint64(1) << 20);
    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program, limits);

    QVERIFY2(result.complete, qPrintable(result.failure));
    QCOMPARE(result.written, 2);
    QCOMPARE(QFileInfo(scratch.at("data/big.bin")).size(), size);
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("new program"));
}

void TestArchiveExtractor::unsafeEntryRefusesTheWholeArchive_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<bool>("alone"); // the archive holds nothing else
    QTest::addColumn<QString>("failure");
    // Regular files carry S_IFREG in the mode and links S_IFLNK; the extractor has only the mode
    // to tell a symbolic link from a file.
    const unsigned file = S_IFREG | 0644;
    const unsigned link = S_IFLNK | 0777;
    const QString outside = "升级压缩包含有不安全的条目 %1（指向程序文件夹以外）";
    const QString symbolic = "升级压缩包含有不安全的条目 %1（符号链接）";
    QTest::newRow("parent") << QByteArray("../escape.txt") << file << false
                            << outside.arg("../escape.txt");
    QTest::newRow("parent, backslash")
        << QByteArray("..\\escape.txt") << file << false << outside.arg("..\\escape.txt");
    QTest::newRow("parent inside the path")
        << QByteArray("sub/../../evil") << file << false << outside.arg("sub/../../evil");
    QTest::newRow("parent folder")
        << QByteArray("../evil/") << unsigned(S_IFDIR | 0755) << false << outside.arg("../evil/");
    QTest::newRow("absolute") << QByteArray("/ABSOLUTE/abs") << file << false
                              << outside.arg("/ABSOLUTE/abs");
    QTest::newRow("absolute, backslash")
        << QByteArray("\\evil") << file << false << outside.arg("\\evil");
    QTest::newRow("drive letter") << QByteArray("C:/evil") << file << false
                                  << outside.arg("C:/evil");
    QTest::newRow("symbolic link")
        << QByteArray("lib/libc.so") << link << false << symbolic.arg("lib/libc.so");
    QTest::newRow("symbolic link named like the program")
        << QByteArray("KorvanMedvessa") << link << false << symbolic.arg("KorvanMedvessa");
    // A name in the same form as the extractor's own saved copies of replaced files must be
    // refused, even under lib/.
    QTest::newRow("a name of the update's own files")
        << QByteArray("lib/.korvan-old-0") << file << false
        << QString("升级压缩包含有不安全的条目 lib/.korvan-old-0（升级程序自用的文件名）");
    // The archive holds only the unsafe entry here, so the refusal does not depend on other
    // entries coming before or after it.
    QTest::newRow("nothing but an unsafe entry")
        << QByteArray("../escape.txt") << file << true << outside.arg("../escape.txt");
}

// One entry that must not be written refuses the archive before anything is written.
void TestArchiveExtractor::unsafeEntryRefusesTheWholeArchive() {
    QFETCH(QByteArray, name);
    QFETCH(unsigned, mode);
    QFETCH(bool, alone);
    QFETCH(QString, failure);
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    // An absolute entry names a path inside the scratch folder, where a fault would show.
    name.replace("/ABSOLUTE", QFile::encodeName(scratch.dir.path()));
    failure.replace("/ABSOLUTE", scratch.dir.path());
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    // A link entry's data is its target, so link entries point at /bin/sh.
    ZipEntry unsafe = zipFileEntry(name, S_ISLNK(mode) ? "/bin/sh" : "evil", time);
    unsafe.mode = mode;
    QList<ZipEntry> entries{unsafe};
    if (!alone)
        entries = {zipFileEntry("newfile.txt", "fine", time), unsafe,
                   zipFileEntry("z.txt", "last", time)};
    QVERIFY(writeZip(scratch.archive, entries));
    const QStringList before = scratch.tree();

    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program);

    QVERIFY(result.opened);
    QVERIFY(!result.complete);
    QVERIFY(result.restored);
    QCOMPARE(result.failure, failure);
    QCOMPARE(scratch.tree(), before);
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("old program"));
}

void TestArchiveExtractor::unwritableFolderIsNamedWithItsCause_data() {
    QTest::addColumn<QString>("readOnly"); // a folder made read-only, relative to the program
    QTest::addColumn<QByteArray>("entryName");
    QTest::addColumn<QString>("failure"); // PROGRAM stands for the program folder
    // "." makes the program folder itself read-only, so no file can be made in it.
    QTest::newRow("the program folder") << QString(".") << QByteArray("KorvanMedvessa")
                                        << QString("无法写入程序文件夹 PROGRAM：没有写入权限");
    QTest::newRow("a folder of the program")
        << QString("lib") << QByteArray("lib/helper.so")
        << QString("无法写入 PROGRAM/lib/helper.so：没有写入权限");
    QTest::newRow("a new folder in a read-only one")
        << QString("lib") << QByteArray("lib/plugins/helper.so")
        << QString("无法创建文件夹 PROGRAM/lib/plugins：没有写入权限");
    // With no read-only folder, keep.txt is a file where the entry needs a folder, so creating the
    // folder fails on the name alone.
    QTest::newRow("a file where a folder is needed")
        << QString() << QByteArray("keep.txt/helper.so")
        << QString("无法创建文件夹 PROGRAM/keep.txt：已有同名的文件");
}

// A sound archive over a folder that cannot be written: the message names the folder and
// why, not the archive, and nothing changes.
void TestArchiveExtractor::unwritableFolderIsNamedWithItsCause() {
    QFETCH(QString, readOnly);
    QFETCH(QByteArray, entryName);
    QFETCH(QString, failure);
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "old program");
    writeFile(scratch.at("keep.txt"), "kept");
    QVERIFY(QDir().mkpath(scratch.at("lib")));
    writeFile(scratch.at("lib/helper.so"), "old helper");
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    QVERIFY(writeZip(scratch.archive, {zipFileEntry("a.txt", "first", time),
                                       zipFileEntry(entryName, "new helper", time)}));
    // An empty readOnly gives the program folder's path with a slash. No chmod runs on it then,
    // and the guard only sets 0755 again.
    const QByteArray lockedFolder = QFile::encodeName(scratch.at(readOnly));
    if (!readOnly.isEmpty())
        QVERIFY(::chmod(lockedFolder.constData(), 0555) == 0);
    // The guard gives the folder write access again when the test ends, so the scratch folder can
    // still be removed when an assertion fails first.
    const auto writableAgain = qScopeGuard([&] { ::chmod(lockedFolder.constData(), 0755); });
    // The snapshot covers the whole scratch folder, modes and contents of the archive too, so a
    // changed mode counts as a change.
    const QMap<QString, QString> before = folderSnapshot(scratch.dir.path());

    ArchiveExtractor::Result result;
    {
        // Only for this block, the thread loses the capabilities that let root write anyway, so
        // the chmod above also stops a test run as root.
        const OrdinaryUser::OnThisThread ordinaryUser;
        result = ArchiveExtractor::extract(scratch.archive, scratch.program);
    }

    QVERIFY(result.opened);
    QVERIFY(!result.complete);
    QVERIFY(result.restored);
    // replace() changes failure in place and returns it, so the placeholder becomes the program
    // folder's real path.
    QCOMPARE(result.failure, failure.replace("PROGRAM", scratch.program));
    QCOMPARE(folderSnapshot(scratch.dir.path()), before);
}

// The update stopped after each change of the folder in turn, as a killed updater stops, and
// the folder repaired: all old until every file is in place, all new from then on; nothing
// of the update is left beside the files, the downloaded archive neither.
void TestArchiveExtractor::cutShortUpdateIsRepaired() {
    const QDateTime time = localTime(2023, 2, 3, 4, 5, 6);
    const auto prepare = [&](const Scratch &scratch) {
        writeFile(scratch.at("KorvanMedvessa"), "old program");
        QVERIFY(::chmod(QFile::encodeName(scratch.at("KorvanMedvessa")).constData(), 0755) == 0);
        QVERIFY(QDir().mkpath(scratch.at("data")));
        writeFile(scratch.at("data/readme.txt"), "old readme");
        writeFile(scratch.at("keep.txt"), "not in the update");
    };
    const QString archiveName = "rarudi.zip";
    const auto writeArchive = [&](const Scratch &scratch) {
        QVERIFY(writeZip(scratch.at(archiveName),
                         {zipFileEntry("KorvanMedvessa", "new program", time, 0700),
                          zipFileEntry("lib/sub/helper.so", "new helper", time),
                          zipFolderEntry("data/", time, 0750),
                          zipFileEntry("data/readme.txt", "new readme", time),
                          zipFileEntry("lib/new.txt", "new list", time)}));
    };

    // The whole update, and how many changes it makes.
    Scratch whole;
    prepare(whole);
    writeArchive(whole);
    int changes = 0;
    // The callback runs once for each change the extractor makes to the folder; returning true
    // lets it go on, so this run counts every change.
    QVERIFY(ArchiveExtractor::extract(whole.at(archiveName), whole.program, {}, [&] {
                ++changes;
                return true;
            }).complete);
    // The archive is removed before the snapshot, because a repaired folder must not keep the
    // downloaded archive either.
    QVERIFY(QFile::remove(whole.at(archiveName)));
    const QMap<QString, QString> updated = folderSnapshot(whole.program);

    int mixed = 0;
    // Each pass stops at a different change, from the first to the last one.
    for (int stopAfter = 1; stopAfter <= changes; ++stopAfter) {
        Scratch scratch;
        prepare(scratch);
        const QMap<QString, QString> before = folderSnapshot(scratch.program);
        writeArchive(scratch);
        int done = 0;
        const ArchiveExtractor::Result result = ArchiveExtractor::extract(
            scratch.at(archiveName), scratch.program, {}, [&] { return ++done < stopAfter; });
        QCOMPARE(result.failure, QString("升级被中断"));
        const QMap<QString, QString> left = folderSnapshot(scratch.program, {archiveName});
        // mixed counts the passes that left the folder neither old nor new. The test requires at
        // least one, so the stops must really fall in the middle of the update.
        mixed += left != before && left != updated ? 1 : 0;

        UpdateJournal::repair(scratch.program);

        // The before snapshot was taken before the archive was written, so the repair must remove
        // the archive in every case. Only a stop after the last change counts as finished.
        QCOMPARE(folderSnapshot(scratch.program), stopAfter < changes ? before : updated);
    }
    QVERIFY(mixed > 0);
}

// Files an earlier version's update left behind, without a journal to say what they were: the
// repair removes them and nothing else, in every folder of the program.
void TestArchiveExtractor::leftoversWithoutAJournalAreRemoved() {
    Scratch scratch;
    writeFile(scratch.at("KorvanMedvessa"), "program");
    QVERIFY(QDir().mkpath(scratch.at("lib/sub")));
    writeFile(scratch.at("lib/helper.so"), "helper");
    writeFile(scratch.at(".config"), "a hidden file of the program");
    const QMap<QString, QString> program = folderSnapshot(scratch.program);
    // These names follow the extractor's own patterns for saved old files and staged new ones, in
    // the top folder and in nested folders.
    writeFile(scratch.at(".korvan-old-Ab12Cd"), "old program");
    writeFile(scratch.at("lib/.korvan-update-x9Y8z7"), "staged helper");
    writeFile(scratch.at("lib/sub/.korvan-old-Qw3Er4"), "old plugin");
    writeFile(scratch.at("rarudi.zip"), "downloaded archive");

    UpdateJournal::repair(scratch.program);

    // The repair must remove every leftover and the downloaded archive while keeping the hidden
    // .config, which does not match those patterns.
    QCOMPARE(folderSnapshot(scratch.program), program);
}

void TestArchiveExtractor::entryNamesAreDecoded_data() {
    QTest::addColumn<QByteArray>("storedName");
    QTest::addColumn<bool>("utf8Flag");
    QTest::newRow("UTF-8 with the flag") << QString("药品/中文.txt").toUtf8() << true;
    QTest::newRow("UTF-8 without the flag") << QString("药品/中文.txt").toUtf8() << false;
    // This row stores the name in a legacy encoding with no UTF-8 flag set.
    QTest::newRow("GBK, as Chinese Windows stores it")
        << QByteArray("\xD2\xA9\xC6\xB7/\xD6\xD0\xCE\xC4.txt") << false;
}

void TestArchiveExtractor::entryNamesAreDecoded() {
    QFETCH(QByteArray, storedName);
    QFETCH(bool, utf8Flag);
    Scratch scratch;
    ZipEntry entry = zipFileEntry(storedName, "内容", localTime(2023, 2, 3, 4, 5, 6));
    entry.utf8Name = utf8Flag;
    QVERIFY(writeZip(scratch.archive, {entry}));

    QVERIFY(ArchiveExtractor::extract(scratch.archive, scratch.program).complete);

    // Every row must extract to the same path, whichever way its name was stored.
    QCOMPARE(readFile(scratch.at("药品/中文.txt")), QByteArray("内容"));
}

void TestArchiveExtractor::nonArchiveChangesNothing() {
    Scratch scratch;
    // An HTML error page saved as the archive, as a failed download can leave.
    writeFile(scratch.archive, "<html><body>404 Not Found</body></html>");
    writeFile(scratch.at("KorvanMedvessa"), "old program");

    const ArchiveExtractor::Result result =
        ArchiveExtractor::extract(scratch.archive, scratch.program);

    // opened is false when the file cannot be read as a zip. Then the folder and the archive must
    // stay exactly as they were.
    QVERIFY(!result.opened);
    QCOMPARE(readFile(scratch.at("KorvanMedvessa")), QByteArray("old program"));
    QCOMPARE(scratch.tree(), QStringList({"prog", "prog/KorvanMedvessa", "rarudi.zip"}));
}

QTEST_GUILESS_MAIN(TestArchiveExtractor)
#include "test_archive_extractor.moc"
