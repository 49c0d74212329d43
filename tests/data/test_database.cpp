// SPDX-License-Identifier: MIT
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/data/page_cache.h"
#include "clinic/data/recordset.h"
#include "clinic/data/schema_upgrade.h"
#include "clinic/data/visit_queries.h"
#include "clinic/util/paths.h"
#include "clinic/util/pinyin.h"
#include "tests/support/fresh_database.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_root.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <limits>

namespace {

// Compares a file before and after a step by the SHA-256 of its whole contents.
QByteArray fileHash(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A freshly written clinic database, open with its connection and recordset.
struct OpenDatabase : FreshDatabase {
    // Each call opens the statement, gathers one named column of every row as text, and closes the
    // recordset, so the next call starts from a fresh result.
    QStringList column(const QString &sql, const QString &name, const QVariantList &values = {}) {
        QStringList texts;
        recordset.open(sql, Recordset::SelectStatement, values);
        for (recordset.first(); !recordset.endReached(); recordset.next())
            texts << recordset.text(name);
        recordset.close();
        return texts;
    }
};

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void firstStartWritesTemplateAndSecondLeavesItAlone() {
        TempRoot root;
        QVERIFY(!QFile::exists(Paths::dataFolder()));
        // writeOutIfMissing creates the folder and the file when they are absent. The written file
        // opens with the clinic password, and its settings row holds the initial password.
        QVERIFY(DatabaseTemplate::writeOutIfMissing());
        QVERIFY(QFile::exists(Paths::databaseFile()));
        const QByteArray before = fileHash(Paths::databaseFile());

        Connection connection;
        QVERIFY(connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        Recordset recordset;
        recordset.bind(&connection);
        QVERIFY(recordset.open(QStringLiteral("select * from shezhi where ID = 1"), 1));
        recordset.first();
        QCOMPARE(recordset.recordCount(), 1);
        QCOMPARE(recordset.text(u"mima"), ClinicSchema::initialPassword);
        recordset.close();
        connection.close();

        // A second call still reports success but leaves the file byte for byte as it was, as the
        // hash shows.
        QVERIFY(DatabaseTemplate::writeOutIfMissing());
        QCOMPARE(fileHash(Paths::databaseFile()), before);
    }

    void templateHoldsAStarterClinic() {
        OpenDatabase db;
        // A new file starts with no visits but with starter diagnoses, medicines in every category
        // and at least one group of each kind.
        QCOMPARE(db.column(QStringLiteral("select count(*) as n from 门诊日志"), "n"),
                 QStringList{"0"});
        QVERIFY(db.column(QStringLiteral("select ID from 诊断名称"), "ID").size() >= 19);
        QVERIFY(db.column(QStringLiteral("select ID from yaopin"), "ID").size() >= 300);
        const QStringList categories = {"西成药·抗生素", "西成药·输液",     "西成药·心血管",
                                        "西成药·呼吸",   "西成药·消化",     "西成药·神经",
                                        "西成药·内分泌", "西成药·解热镇痛", "西成药·维生素激素",
                                        "西成药·外用",   "西成药·中成药",   "西成药·其他",
                                        "中药",          "收费项目",        "用法"};
        // When the check fails, QVERIFY2 names the category that has no medicine.
        for (const QString &category : categories)
            QVERIFY2(!db.column(QStringLiteral("select ID from yaopin where fenlei = ?"), "ID",
                                {category})
                          .isEmpty(),
                     qPrintable(category));
        for (const char *kind : {"个人组套", "中药方剂", "病例模板"})
            QVERIFY(!db.column(QStringLiteral("select ID from 个人组套 where 类型 = ?"), "ID",
                               {QString::fromUtf8(kind)})
                         .isEmpty());

        // Every search key is the pinyin initials of its name.
        Recordset &rs = db.recordset;
        // Opened by table name, the recordset walks every medicine row.
        rs.open(QStringLiteral("yaopin"), Recordset::TableName);
        for (rs.first(); !rs.endReached(); rs.next())
            QCOMPARE(rs.text(u"ping"), PinyinInitials(rs.text(u"yaoname")));
        rs.close();
    }

    void templateHoldsNoPlaintext() {
        // None of the texts that a plain database file would hold appear in the template's bytes:
        // not SQLite's header text, not the table names or SQL, and not the sample names in UTF-8.
        const QByteArray bytes = DatabaseTemplate::bytes().toByteArray();
        QVERIFY(bytes.size() > 1024);
        for (const char *word : {"SQLite format", "yaopin", "shezhi", "CREATE TABLE"})
            QVERIFY2(!bytes.contains(word), word);
        QVERIFY(!bytes.contains(QStringLiteral("阿莫西林").toUtf8()));
        QVERIFY(!bytes.contains(QStringLiteral("门诊日志").toUtf8()));
    }

    void badFilesFailToOpenAndStayUnchanged_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QString unreadable = QStringLiteral("数据库文件已损坏或密码不符");
        // Only the empty file has its own reason. Any other bytes that fail to open give the
        // damaged-or-password reason.
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("不是诊所的数据库文件");
        QTest::newRow("random bytes") << QByteArray(8192, '\x5A') << unreadable;
        QTest::newRow("plain text") << QByteArray("Standard Jet DB\n") << unreadable;
    }
    void badFilesFailToOpenAndStayUnchanged() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TempRoot root;
        QDir().mkpath(Paths::dataFolder());
        QFile file(Paths::databaseFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QByteArray before = fileHash(Paths::databaseFile());

        // writeOutIfMissing writes nothing over an existing file, even one that does not open. So
        // it still returns true here and the hash stays the same.
        QVERIFY(DatabaseTemplate::writeOutIfMissing());
        Connection connection;
        QVERIFY(!connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        QCOMPARE(connection.lastError(), reason);
        QCOMPARE(fileHash(Paths::databaseFile()), before);
    }

    void anotherPasswordFailsToOpen() {
        TempRoot root;
        DatabaseTemplate::writeOutIfMissing();
        const QByteArray before = fileHash(Paths::databaseFile());
        Connection connection;
        // A wrong password fails with the same reason as a damaged file, leaves the connection
        // closed and leaves the file unchanged. The same object then opens with the right
        // password.
        QVERIFY(!connection.open(Paths::databaseFile(), QStringLiteral("#k8@Lm!w3^Qz7&Rp2*Xw")));
        QCOMPARE(connection.lastError(), QStringLiteral("数据库文件已损坏或密码不符"));
        QVERIFY(!connection.isOpen());
        QCOMPARE(fileHash(Paths::databaseFile()), before);
        QVERIFY(connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
    }

    void missingFileIsNotCreatedByOpen() {
        TempRoot root;
        Connection connection;
        // Open never creates a database: a missing file fails and stays missing.
        QVERIFY(!connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        QVERIFY(!QFile::exists(Paths::databaseFile()));
    }

    void textColumnsHold255Characters() {
        OpenDatabase db;
        // 255 copies of one CJK character fit, and a 256th makes both insert and update fail with
        // an error. The limit therefore counts characters, not the 765 UTF-8 bytes here.
        const QString fits(255, QChar(0x836F));
        QVERIFY(db.connection.execute(QStringLiteral("insert into 诊断名称 (诊断名称) values (?)"),
                                      {fits}));
        QVERIFY(!db.connection.execute(QStringLiteral("insert into 诊断名称 (诊断名称) values (?)"),
                                       {fits + QChar(0x836F)}));
        QVERIFY(!db.connection.lastError().isEmpty());
        const QStringList stored =
            db.column(QStringLiteral("select 诊断名称 from 诊断名称 where length(诊断名称) >= 255"),
                      "诊断名称");
        QCOMPARE(stored, QStringList{fits});

        QVERIFY(!db.connection.execute(QStringLiteral("update 诊断名称 set 诊断名称 = ?"),
                                       {fits + QChar(0x836F)}));
        QCOMPARE(
            db.column(QStringLiteral("select 诊断名称 from 诊断名称 where length(诊断名称) > 255"),
                      "诊断名称"),
            QStringList{});

        // The memo column 内容 has no such limit: 10000 characters are stored and read back whole.
        const QString memo(10000, QChar(0x65B9));
        QVERIFY(db.connection.execute(
            QStringLiteral("insert into 个人组套 (名称, 拼音, 内容, 类型) values (?, ?, ?, ?)"),
            {QStringLiteral("长方"), QStringLiteral("cf"), memo, QStringLiteral("个人组套")}));
        QCOMPARE(db.column(QStringLiteral("select 内容 from 个人组套 where 名称 = ?"), "内容",
                           {QStringLiteral("长方")}),
                 QStringList{memo});
    }

    // Why a statement failed, said in the user's words, with the engine's only as a detail.
    void failuresAreSaidInChinese_data() {
        QTest::addColumn<QString>("prepare"); // "full": no room to grow; else a statement
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("reason");
        // 100000 zero bytes need room that the full file does not have.
        const QString insertTemplate =
            QStringLiteral("insert into 个人组套 (名称, 内容) values ('长', zeroblob(100000))");
        QTest::newRow("disk full") << "full" << insertTemplate << QStringLiteral("磁盘空间不足");
        // hex(zeroblob(128)) is 256 hex digits, one more than the 255-character limit.
        QTest::newRow("text too long")
            << "" << QStringLiteral("insert into 诊断名称 (诊断名称) values (hex(zeroblob(128)))")
            << QStringLiteral("文字超过了255个字符的上限");
        // The trigger's raise message appears in the reason inside full-width parentheses, and the
        // engine's own message does the same for an unknown table.
        QTest::newRow("refused by a rule")
            << "create trigger 拒绝 before insert on 个人组套 begin select raise(abort, 'kept'); "
               "end"
            << insertTemplate << QStringLiteral("数据库拒绝了这次写入（kept）");
        QTest::newRow("statement the file cannot run")
            << "" << QStringLiteral("delete from 没有的表")
            << QStringLiteral("数据库出错（no such table: 没有的表）");
    }
    void failuresAreSaidInChinese() {
        QFETCH(QString, prepare);
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        OpenDatabase db;
        // "full" fills the file to its limit. Any other non-empty prepare value is a statement run
        // first, such as the refusing trigger.
        if (prepare == QStringLiteral("full"))
            QVERIFY(FillDisk(db.connection));
        else if (!prepare.isEmpty())
            QVERIFY(db.connection.execute(prepare));
        QVERIFY(!db.connection.execute(statement));
        QCOMPARE(db.connection.lastError(), reason);
        // None of these failures is reported as a busy database.
        QVERIFY(!db.connection.lastFailureWasBusy());
    }

    // A write of several statements is stored whole or not at all: the first step that fails
    // ends it, whether or not the engine kept its transaction, and says why. The connection
    // then writes on its own again.
    void aTransactionStopsAtItsFirstFailedStep_data() {
        // Without a full disk, the trigger refuses the row named 模板4, so the fourth insert fails
        // and ran stops at 3.
        QTest::addColumn<bool>("diskFull"); // else the fourth row is refused
        QTest::addColumn<QString>("reason");
        QTest::newRow("a row refused") << false << QStringLiteral("数据库拒绝了这次写入（fourth）");
        QTest::newRow("disk full") << true << QStringLiteral("磁盘空间不足");
    }
    void aTransactionStopsAtItsFirstFailedStep() {
        QFETCH(bool, diskFull);
        QFETCH(QString, reason);
        OpenDatabase db;
        const QString names = QStringLiteral("select 名称 from 个人组套 order by ID");
        const QStringList before = db.column(names, QStringLiteral("名称"));
        if (diskFull)
            QVERIFY(FillDisk(db.connection));
        else
            QVERIFY(db.connection.execute(QStringLiteral(
                "create trigger 拒绝 before insert on 个人组套 when new.名称 = '模板4' begin "
                "select raise(abort, 'fourth'); end")));
        // 200 rows of 3000 characters each are far more than a full file can take, so both cases
        // stop before the last row.
        constexpr int rows = 200;
        int ran = 0;
        // The lambda returns false at the first failed insert, and transaction then returns false
        // with nothing of the batch stored.
        const bool stored = db.connection.transaction([&] {
            for (int row = 1; row <= rows; ++row) {
                if (!db.connection.execute(
                        QStringLiteral("insert into 个人组套 (名称, 内容) values (?, ?)"),
                        {QStringLiteral("模板%1").arg(row), QString(3000, u'方')}))
                    return false;
                ++ran;
            }
            return true;
        });
        QVERIFY(!stored);
        QCOMPARE(db.connection.lastError(), reason);
        QVERIFY(ran < rows);
        // Afterwards no transaction stays open and the names read as before, so none of the
        // inserts that ran were kept.
        QVERIFY(!db.connection.inTransaction());
        QCOMPARE(db.column(names, QStringLiteral("名称")), before);

        // Raising the page limit gives the file room again. The single insert after it must
        // succeed, showing that the connection writes on its own.
        QVERIFY(db.connection.execute(QStringLiteral("PRAGMA max_page_count = 1000000")));
        QVERIFY(
            db.connection.execute(QStringLiteral("insert into 个人组套 (名称) values ('单独')")));
        QCOMPARE(db.column(names, QStringLiteral("名称")), before + QStringList{"单独"});
    }

    // Each step of the schema upgrade is stored whole or not at all: a file that has no room
    // for the visit indexes keeps its version and opens without them.
    void aSchemaUpgradeWithoutRoomChangesNothing() {
        OpenDatabase db;
        const QString indexes =
            QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = "
                           "'门诊日志' and sql is not null");
        // Dropping the visit indexes and setting the version to 0 makes the file look like one
        // written before the indexes existed.
        for (const QString &index : db.column(indexes, QStringLiteral("name")))
            QVERIFY(db.connection.execute(QStringLiteral("drop index ") + index));
        QVERIFY(db.connection.execute(QStringLiteral("PRAGMA user_version = 0")));
        QVERIFY(FillDisk(db.connection));
        // upgrade returns the version it reached. 0 here means the step that adds the indexes was
        // undone as a whole.
        QCOMPARE(SchemaUpgrade::upgrade(db.connection.handle()), 0);
        QCOMPARE(db.column(indexes, QStringLiteral("name")), QStringList());
        QVERIFY(!db.connection.inTransaction());
        QVERIFY(db.connection.execute(QStringLiteral("PRAGMA max_page_count = 1000000")));
        // With room again, the same call reaches latestVersion.
        QCOMPARE(SchemaUpgrade::upgrade(db.connection.handle()), SchemaUpgrade::latestVersion);
    }

    void likeWithEmptyValueMatchesEveryValueButNull() {
        OpenDatabase db;
        const QString insert = QStringLiteral("insert into 门诊日志 (姓名, 备注) values (?, ?)");
        // One visit has a NULL note, one an empty note and one a text.
        QVERIFY(db.connection.execute(insert, {QStringLiteral("张三"), QVariant()}));
        QVERIFY(db.connection.execute(insert, {QStringLiteral("李四"), QString("")}));
        QVERIFY(db.connection.execute(insert, {QStringLiteral("王五"), QStringLiteral("复诊")}));
        const QString byNote =
            QStringLiteral("select * from 门诊日志 where 备注 like ? order by ID desc");
        // like '%%' matches the empty note and the text but not NULL. Rows come newest first, so
        // 王五 precedes 李四.
        QCOMPARE(db.column(byNote, "姓名", {QStringLiteral("%%")}),
                 (QStringList{QStringLiteral("王五"), QStringLiteral("李四")}));
        // A typed % stays a wildcard.
        QCOMPARE(db.column(byNote, "姓名", {QStringLiteral("%%%")}).size(), 2);
        // A NULL note reads as an empty text.
        QCOMPARE(db.column(QStringLiteral("select * from 门诊日志 where 姓名 like ?"), "备注",
                           {QStringLiteral("%张%")}),
                 QStringList{QString()});
    }

    void typedValuesAreStoredAsTyped_data() {
        QTest::addColumn<QString>("value");
        // Each value looks like SQL. Bound as a parameter, it is stored and compared as plain
        // text.
        QTest::newRow("or") << QStringLiteral("x' OR '1'='1");
        QTest::newRow("delete") << QStringLiteral("'); DELETE FROM yaopin; --");
        QTest::newRow("quotes") << QStringLiteral("O'Brien \"药\"");
    }
    void typedValuesAreStoredAsTyped() {
        QFETCH(QString, value);
        OpenDatabase db;
        const int medicines = db.column(QStringLiteral("select ID from yaopin"), "ID").size();
        QVERIFY(db.connection.execute(QStringLiteral("insert into 常用地址 (地址) values (?)"),
                                      {QStringLiteral("甲")}));
        QVERIFY(db.connection.execute(QStringLiteral("insert into 常用地址 (地址) values (?)"),
                                      {QStringLiteral("乙")}));
        // lastInsertId is the row of 乙, so only that row is updated and 甲 must stay.
        const qint64 id = db.connection.lastInsertId();
        QVERIFY(db.connection.execute(QStringLiteral("update 常用地址 set 地址 = ? where ID = ?"),
                                      {value, id}));
        QCOMPARE(db.column(QStringLiteral("select 地址 from 常用地址 where ID = ?"), "地址", {id}),
                 QStringList{value});
        QVERIFY(db.column(QStringLiteral("select 地址 from 常用地址"), "地址")
                    .contains(QStringLiteral("甲")));
        // The unchanged medicine count shows that no statement inside the value ran.
        QCOMPARE(db.column(QStringLiteral("select ID from yaopin"), "ID").size(), medicines);
        QCOMPARE(db.column(QStringLiteral("select * from 常用地址 where 地址 = ?"), "ID", {value}),
                 QStringList{QString::number(id)});
    }

    void deletedNumbersAreNeverReused() {
        OpenDatabase db;
        const QString insert = QStringLiteral("insert into 诊断名称 (诊断名称) values (?)");
        QVERIFY(db.connection.execute(insert, {QStringLiteral("甲")}));
        const qint64 last = db.connection.lastInsertId();
        // The deleted row was the highest, yet the next insert gets last + 1, not last again.
        QVERIFY(db.connection.execute(QStringLiteral("delete from 诊断名称 where ID = ?"), {last}));
        QVERIFY(db.connection.execute(insert, {QStringLiteral("乙")}));
        QCOMPARE(db.connection.lastInsertId(), last + 1);
    }

    void findDeleteCurrentAndCommitDeleteTheNamedRows() {
        OpenDatabase db;
        QList<qint64> ids;
        for (int i = 0; i < 5; ++i) {
            QVERIFY(db.connection.execute(
                QStringLiteral("insert into 门诊日志 (姓名, 就诊日期) values (?, ?)"),
                {QStringLiteral("病人%1").arg(i), QStringLiteral("2024-01-0%1").arg(i + 1)}));
            ids << db.connection.lastInsertId();
        }
        Recordset &rs = db.recordset;
        QVERIFY(rs.open(QStringLiteral("门诊日志"), Recordset::TableName));
        // ids[3] is found and deleted before ids[1], and update writes each deleteCurrent, so the
        // table is left holding 病人0, 病人2 and 病人4.
        for (qint64 id : {ids[3], ids[1]}) {
            QVERIFY(rs.find(QStringLiteral("id=") + QString::number(id), 1));
            QCOMPARE(rs.integer(u"ID"), id);
            QVERIFY(rs.deleteCurrent(1));
            QVERIFY(rs.update());
        }
        // A find that matches no row leaves the recordset at its end.
        QVERIFY(!rs.find(QStringLiteral("id=99999"), 1));
        QVERIFY(rs.endReached());
        rs.close();
        QCOMPARE(db.column(QStringLiteral("select 姓名 from 门诊日志 order by ID"), "姓名"),
                 (QStringList{QStringLiteral("病人0"), QStringLiteral("病人2"),
                              QStringLiteral("病人4")}));
    }

    // Find names the first row holding the text, in the result open now, by any column.
    void findSearchesTheResultOpenNow() {
        OpenDatabase db;
        // In insert order the rows are 甲, 乙, 甲, an empty name, then a row with no name and age 31.
        // With L as the last ID, they are L-4 to L.
        for (const char *name : {"甲", "乙", "甲", ""})
            QVERIFY(db.connection.execute(
                QStringLiteral("insert into 门诊日志 (姓名, 年龄) values (?, '30')"),
                {QString::fromUtf8(name)}));
        QVERIFY(db.connection.execute(QStringLiteral("insert into 门诊日志 (年龄) values ('31')")));
        Recordset &rs = db.recordset;
        QVERIFY(rs.open(QStringLiteral("select ID, 姓名, 年龄 from 门诊日志 order by ID desc"), 1));
        // Rows come newest first, so the first 甲 found is L-2, not L-4.
        QVERIFY(rs.find(QStringLiteral("姓名=甲")));
        QCOMPARE(rs.integer(u"ID"), db.connection.lastInsertId() - 2);
        // '' matches the empty name at L-1, not the NULL name at L.
        QVERIFY(rs.find(QStringLiteral("姓名=''")));
        QCOMPARE(rs.integer(u"ID"), db.connection.lastInsertId() - 1);
        // Find works on any column, here the 年龄 of the last row.
        QVERIFY(rs.find(QStringLiteral("年龄=31")));
        QCOMPARE(rs.integer(u"ID"), db.connection.lastInsertId());
        QVERIFY(!rs.find(QStringLiteral("姓名=丙")));
        QVERIFY(rs.endReached());

        // The new result holds only 乙, so 甲 is not found although it is in the table.
        QVERIFY(rs.open(QStringLiteral("select ID, 姓名 from 门诊日志 where 姓名 = ?"), 1,
                        {QStringLiteral("乙")}));
        QVERIFY(!rs.find(QStringLiteral("姓名=甲")));
        QVERIFY(rs.find(QStringLiteral("姓名=乙")));
        QCOMPARE(rs.text(u"姓名"), QStringLiteral("乙"));
    }

    void aHeldResultOutlivesTheNextOpen() {
        OpenDatabase db;
        QVERIFY(db.recordset.open(QStringLiteral("select 地址 from 常用地址 order by ID"), 1));
        // result() gives a handle to the rows read. The handle stays valid after the recordset
        // opens another statement and closes.
        const auto addresses = db.recordset.result();
        const int rows = addresses->rowCount();
        QVERIFY(rows > 0);
        const QString first = addresses->textAt(0, 0);
        QVERIFY(db.recordset.open(QStringLiteral("select * from yaopin"), 1));
        db.recordset.close();
        QCOMPARE(addresses->rowCount(), rows);
        QCOMPARE(addresses->textAt(0, 0), first);
        // The recordset itself is empty after close.
        QCOMPARE(db.recordset.recordCount(), 0);
    }

    // The page cache holds the whole file and room to grow, within a quarter of the memory.
    void pageCacheIsSizedToTheFile_data() {
        QTest::addColumn<qint64>("fileBytes");
        QTest::addColumn<qint64>("memoryBytes");
        QTest::addColumn<qint64>("kib");
        const qint64 mb = 1024 * 1024;
        // 2 MiB is raised to the 32 MiB floor. 253 MiB gets a quarter more, giving 323840 KiB.
        QTest::newRow("small file") << 2 * mb << 8192 * mb << 32 * 1024LL;
        QTest::newRow("a million visits") << 253 * mb << 8192 * mb << qint64(253 * 1024 * 5 / 4);
        // 1024 MiB plus a quarter would exceed a quarter of 2048 MiB, so the cache stops at 512
        // MiB, which is 524288 KiB.
        QTest::newRow("larger than a quarter of memory") << 1024 * mb << 2048 * mb << 512 * 1024LL;
        // A memory size of 0 counts as unknown, so no cap applies: 400 MiB plus a quarter gives
        // 512000 KiB.
        QTest::newRow("memory unknown") << 400 * mb << 0LL << 500 * 1024LL;
    }
    void pageCacheIsSizedToTheFile() {
        QFETCH(qint64, fileBytes);
        QFETCH(qint64, memoryBytes);
        QFETCH(qint64, kib);
        QCOMPARE(PageCacheKiB(fileBytes, memoryBytes), kib);
    }

    // A file written before the template carried the indexes of visits (by name, by date
    // number, by date text) gains them at open; a file that cannot take them now still opens,
    // and gains them at a later open.
    void anOlderFileGainsTheVisitIndexesAtOpen() {
        const QString indexes =
            QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = "
                           "'门诊日志' and sql is not null");
        const QStringList nameIndex = {QStringLiteral("门诊日志_姓名"),
                                       QStringLiteral("门诊日志_日期数"),
                                       QStringLiteral("门诊日志_就诊日期")};
        OpenDatabase db;
        // The comparison follows the order in which the file lists the indexes.
        QCOMPARE(db.column(indexes, QStringLiteral("name")), nameIndex);
        QVERIFY(db.connection.execute(QStringLiteral("insert into 门诊日志 (姓名) values (?)"),
                                      {QStringLiteral("张三")}));
        // The second connection is opened while the file is current. It is used below to hold a
        // write.
        Connection other;
        QVERIFY(other.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        const QString version = QStringLiteral("PRAGMA user_version");
        QCOMPARE(db.column(version, QStringLiteral("user_version")),
                 QStringList{QString::number(SchemaUpgrade::latestVersion)});
        for (const QString &index : nameIndex)
            QVERIFY(db.connection.execute(QStringLiteral("drop index ") + index));
        QVERIFY(db.connection.execute(QStringLiteral("PRAGMA user_version = 0")));
        db.connection.close();

        // Another copy of the program is writing: the open does not wait for it.
        QVERIFY(other.execute(QStringLiteral("BEGIN IMMEDIATE")));
        // The open succeeds while the other connection holds the write. The upgrade is left
        // undone, so the file keeps version 0 and has no indexes, yet its rows read as before.
        QVERIFY(db.connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        QCOMPARE(db.column(indexes, QStringLiteral("name")), QStringList());
        QCOMPARE(db.column(version, QStringLiteral("user_version")), QStringList{"0"});
        QCOMPARE(db.column(QStringLiteral("select 姓名 from 门诊日志 where 姓名 like ?"),
                           QStringLiteral("姓名"), {QStringLiteral("%张%")}),
                 QStringList{QStringLiteral("张三")});
        QVERIFY(other.execute(QStringLiteral("COMMIT")));
        db.connection.close();

        // Once the other write ends, the next open adds the indexes and reaches latestVersion,
        // with the visit kept.
        QVERIFY(db.connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        QCOMPARE(db.column(indexes, QStringLiteral("name")), nameIndex);
        QCOMPARE(db.column(version, QStringLiteral("user_version")),
                 QStringList{QString::number(SchemaUpgrade::latestVersion)});
        QCOMPARE(db.column(QStringLiteral("select count(*) as visits from 门诊日志"),
                           QStringLiteral("visits")),
                 QStringList{QStringLiteral("1")});
    }

    // A file of schema version 2 has its index by date number, which cast long runs of digits
    // as the engine does, replaced at open: the visits of a range are found by the numbers
    // the program computes, over the new index.
    void aVersion2FileGainsTheNewDateIndexAtOpen() {
        OpenDatabase db;
        // The second and third dates hold longer runs of digits than a qint64 can hold.
        const QStringList dates = {QStringLiteral("2018-5-3"),
                                   QStringLiteral("2018-5-99999999999999999999"),
                                   QStringLiteral("18446744073709551616")};
        for (const QString &date : dates)
            QVERIFY(db.connection.execute(
                QStringLiteral("insert into 门诊日志 (姓名,就诊日期) values ('病人',?)"), {date}));
        // In insert order the three rows are first, first + 1 and first + 2.
        const qint64 first = db.connection.lastInsertId() - 2;
        // Version 2's index, its expression cut down to the cast that wraps.
        QVERIFY(db.connection.execute(QStringLiteral("drop index 门诊日志_日期数")));
        // An index named 日期号 stands in for the version-2 file, in place of 门诊日志_日期数.
        QVERIFY(db.connection.execute(
            QStringLiteral("create index 门诊日志_日期号 on 门诊日志 "
                           "(CAST(replace(就诊日期, '-', '') AS INTEGER), 就诊日期)")));
        QVERIFY(db.connection.execute(QStringLiteral("PRAGMA user_version = 2")));
        db.connection.close();

        // Reopening replaces that index. The new 门诊日志_日期数 is made last, so it is listed after the
        // other two.
        QVERIFY(db.connection.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        QCOMPARE(db.column(QStringLiteral("PRAGMA user_version"), QStringLiteral("user_version")),
                 QStringList{QString::number(SchemaUpgrade::latestVersion)});
        QCOMPARE(db.column(QStringLiteral("select name from sqlite_master where type = 'index' "
                                          "and tbl_name = '门诊日志' and sql is not null"),
                           QStringLiteral("name")),
                 (QStringList{QStringLiteral("门诊日志_姓名"), QStringLiteral("门诊日志_就诊日期"),
                              QStringLiteral("门诊日志_日期数")}));
        const qint64 largest = std::numeric_limits<qint64>::max();
        // The expected results place both overlong dates at the largest qint64, newest first, and
        // only 2018-5-3 in the range 0 to 20181231.
        QCOMPARE(VisitQueries::idsInDateRange(db.recordset, largest, largest),
                 (std::vector<qint64>{first + 2, first + 1}));
        QCOMPARE(VisitQueries::idsInDateRange(db.recordset, 0, 20181231),
                 std::vector<qint64>{first});
        // integrity_check returns the single row ok when every index agrees with its table.
        QCOMPARE(
            db.column(QStringLiteral("PRAGMA integrity_check"), QStringLiteral("integrity_check")),
            QStringList{QStringLiteral("ok")});
    }

    void openedConnectionKeepsTheFilesPages() {
        OpenDatabase db;
        QVERIFY(db.connection.isOpen());
        const qint64 expected =
            PageCacheKiB(QFileInfo(Paths::databaseFile()).size(), PhysicalMemoryBytes());
        QCOMPARE(db.column(QStringLiteral("PRAGMA cache_size"), QStringLiteral("cache_size")),
                 QStringList{QString::number(-expected)});
    }

    void recordsetReadsByNameAndCountsRows() {
        OpenDatabase db;
        Recordset &rs = db.recordset;
        QVERIFY(
            db.connection.execute(QStringLiteral("insert into 门诊日志 (姓名, 年龄) values (?, ?)"),
                                  {QStringLiteral("张三"), QStringLiteral("30")}));
        QVERIFY(rs.open(QStringLiteral("select * from 门诊日志"), 1));
        rs.first();
        QCOMPARE(rs.recordCount(), 1);
        QString name, note, missing;
        // readText fills its target and returns true for a known column. A NULL note reads as
        // empty and still returns true.
        QVERIFY(rs.readText(u"姓名", name));
        QCOMPARE(name, QStringLiteral("张三"));
        QVERIFY(rs.readText(u"备注", note));
        QVERIFY(note.isEmpty());
        // An unknown column gives false.
        QVERIFY(!rs.readText(u"没有", missing));
        qint64 id = 0;
        // Column names match without regard to case, so id reads the ID column.
        QVERIFY(rs.readInteger(u"id", id));
        QVERIFY(id > 0);
        rs.next();
        QVERIFY(rs.endReached());
        // Once the end is reached, no column can be read.
        QVERIFY(!rs.readText(u"姓名", name));

        // A new open replaces the result still held.
        QVERIFY(rs.open(QStringLiteral("shezhi"), Recordset::TableName));
        rs.first();
        QCOMPARE(rs.recordCount(), 1);
        // The settings table has one row, and its morenfeibie column holds 自费.
        QCOMPARE(rs.text(u"morenfeibie"), QStringLiteral("自费"));

        // A failed open leaves an empty result.
        QVERIFY(!rs.open(QStringLiteral("select * from nosuchtable"), 1));
        rs.first();
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.endReached());
        // A statement that does not parse fails the same way and also leaves the result empty.
        QVERIFY(!rs.open(QStringLiteral("select * from where"), 1));
        QVERIFY(rs.endReached());
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
