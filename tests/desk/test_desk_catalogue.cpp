// SPDX-License-Identifier: MIT
// What the desk reads of the catalogue, on a fresh clinic database without windows: the
// medicines a prescription's lines name, a category's medicines, a type's templates, rows
// deleted meanwhile, a catalogue that cannot be read.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/desk/desk_catalogue.h"
#include "clinic/util/paths.h"
#include "tests/support/other_copy.h"
#include "tests/support/temp_root.h"

#include <QTest>

namespace {

// A fresh clinic database whose catalogue holds only the medicines and templates given.
struct Clinic {
    // Members are built in the order declared, so the temporary root exists before the connection
    // and the catalogue is handed a connection that is already constructed; they are destroyed in
    // reverse order.
    TempRoot root;
    Connection connection;
    DeskCatalogue catalogue{connection};
    // Stays false unless the open and both deletes succeed, and every test checks it before
    // relying on the database.
    bool ready = false;
    Clinic() {
        // Runs before the connection opens the file at Paths::databaseFile().
        DatabaseTemplate::writeOutIfMissing();
        // The && chain stops at the first failure, so the deletes run only on an open connection.
        // Emptying both tables leaves just the rows each test adds.
        ready = connection.open(Paths::databaseFile(), ClinicSchema::databasePassword) &&
                connection.execute(QStringLiteral("delete from yaopin")) &&
                connection.execute(QStringLiteral("delete from 个人组套"));
        // Set even when ready is false. The short busy timeout bounds how long a read waits while
        // another copy holds the database, as in the unreadable-catalogue case.
        connection.setBusyTimeout(100);
    }
    // name, usage, unit, price, drawer, category; its ID.
    qint64 addMedicine(const QStringList &fields) {
        // The fields are positional: indexes 0 to 5 go to yaoname, yongfa, danwei, danjia, douwei
        // and fenlei, so the list needs at least six entries. A failed insert gives 0, which
        // callers treat as failure.
        if (!connection.execute(QStringLiteral("insert into yaopin "
                                               "(yaoname,yongfa,danwei,danjia,douwei,fenlei) "
                                               "values (?,?,?,?,?,?)"),
                                {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]}))
            return 0;
        return connection.lastInsertId();
    }
    // Name, type and content go to 名称, 类型 and 内容. Gives 0 when the insert fails and the new row's
    // ID otherwise.
    qint64 addTemplate(const QString &name, const QString &type, const QString &content) {
        if (!connection.execute(
                QStringLiteral("insert into 个人组套 (名称,类型,内容) values (?,?,?)"),
                {name, type, content}))
            return 0;
        return connection.lastInsertId();
    }
    // Four rows go in this order, so their IDs rise in it. 阿莫西林 is stored twice with different
    // usage, unit, price and drawer, which shows which row a name picks. "西药 针剂" holds both 西药 and
    // 针. 甘草 has no usage. The loop stops at the first failed insert.
    bool fillCatalogue() {
        for (const QStringList &medicine :
             {QStringList{"阿莫西林", "口服", "盒", "12.5", "A1", "西药"},
              QStringList{"头孢", "静脉滴注", "支", "3.8", "B2", "西药 针剂"},
              QStringList{"阿莫西林", "饭后", "瓶", "99", "Z9", "西药"},
              QStringList{"甘草", "", "克", "0.35", "C3", "中药"}})
            if (addMedicine(medicine) == 0)
                return false;
        return true;
    }
};

// Each medicine as "name usage unit price drawer".
QStringList described(const QList<CatalogueMedicine> &medicines) {
    // Fields are joined as stored, so the price stays the text "12.5", and an empty usage leaves
    // two spaces: 甘草 gives "甘草  克 0.35 C3".
    QStringList texts;
    for (const CatalogueMedicine &m : medicines)
        texts << QStringList{m.name, m.usage, m.unit, m.price, m.drawer}.join(u' ');
    return texts;
}

} // namespace

// Registers the enum so it can be the type of a QTest data column.
Q_DECLARE_METATYPE(DeskCatalogue::Lookup)

class TestDeskCatalogue : public QObject {
    Q_OBJECT

private slots:
    // A loaded visit is billed from the lines of its prescription that name a medicine.
    void medicinesNamedFollowTheGivenNames_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("billed");
        const QString amoxicillin = QStringLiteral("阿莫西林 口服 盒 12.5 A1");
        const QString cefalosporin = QStringLiteral("头孢 静脉滴注 支 3.8 B2");
        // No names gives an empty list, not the empty optional that marks a failed read.
        QTest::newRow("nothing named") << QStringList() << QStringList();
        QTest::newRow("in the order of the lines")
            << QStringList{"头孢", "阿莫西林"} << QStringList{cefalosporin, amoxicillin};
        // Only the first stored row (口服, 盒, 12.5, A1) is billed, never the 饭后 row with the same
        // name.
        QTest::newRow("a name stored twice bills its first row")
            << QStringList{"阿莫西林"} << QStringList{amoxicillin};
        // "甲" names no medicine and is skipped, while the repeated 头孢 is billed once for each
        // line.
        QTest::newRow("a line named twice bills twice")
            << QStringList{"头孢", "甲", "头孢"} << QStringList{cefalosporin, cefalosporin};
        // "头孢 " with a trailing space matches nothing, so names are not trimmed. The apostrophe in
        // "O'Brien" is read as data.
        QTest::newRow("lines that name no medicine")
            << QStringList{"头孢 ", "多喝水", "O'Brien"} << QStringList();
    }
    void medicinesNamedFollowTheGivenNames() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, billed);
        Clinic clinic;
        QVERIFY(clinic.ready);
        QVERIFY(clinic.fillCatalogue());
        // The optional separates a failed read (empty optional) from a read that found no medicine
        // (empty list).
        const std::optional<QList<CatalogueMedicine>> found =
            clinic.catalogue.medicinesNamed(names);
        QVERIFY(found);
        QCOMPARE(described(*found), billed);
    }

    // An unreadable catalogue is not an empty bill.
    void unreadableCatalogueGivesNothing() {
        Clinic clinic;
        QVERIFY(clinic.ready);
        QVERIFY(clinic.fillCatalogue());
        // While otherCopy lives, the read fails: medicinesNamed gives the empty optional and
        // readError holds Connection::BusyMessage.
        OtherCopy otherCopy;
        QVERIFY(!clinic.catalogue.medicinesNamed({QStringLiteral("头孢")}));
        QCOMPARE(clinic.catalogue.readError(), Connection::BusyMessage);
    }

    void categoryListsTheMedicinesContainingIt_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("names");
        // The whole category text matches the row whose category is exactly 中药.
        QTest::newRow("whole") << "中药" << QStringList{"甘草"};
        // "针" is only part of "西药 针剂", so categories match by containment.
        QTest::newRow("part") << "针" << QStringList{"头孢"};
        // 西药 is contained in three categories, and the names come back in insertion order,
        // including both 阿莫西林 rows.
        QTest::newRow("shared") << "西药" << QStringList{"阿莫西林", "头孢", "阿莫西林"};
        QTest::newRow("none") << "藏药" << QStringList();
    }
    void categoryListsTheMedicinesContainingIt() {
        QFETCH(QString, category);
        QFETCH(QStringList, names);
        Clinic clinic;
        QVERIFY(clinic.ready);
        QVERIFY(clinic.fillCatalogue());
        const CatalogueItems listed = clinic.catalogue.medicinesInCategory(category);
        QCOMPARE(listed.names, names);
        // ids runs parallel to names, so each id looked up through medicine() must give the name
        // at the same index.
        QCOMPARE(listed.ids.size(), names.size());
        for (int i = 0; i < listed.ids.size(); ++i)
            QCOMPARE(clinic.catalogue.medicine(listed.ids.at(i))->name, names.at(i));
        // allMedicines lists every row in insertion order whatever the category, duplicates
        // included.
        QCOMPARE(clinic.catalogue.allMedicines().names,
                 (QStringList{"阿莫西林", "头孢", "阿莫西林", "甘草"}));
    }

    // The pick lists of the address and diagnosis fields.
    void lookupListsGiveTheirEntries_data() {
        // The table and column travel with the lookup so that one test body can fill whichever
        // table backs it.
        QTest::addColumn<DeskCatalogue::Lookup>("list");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("addresses") << DeskCatalogue::Lookup::Addresses << "常用地址"
                                   << "地址";
        QTest::newRow("diagnoses") << DeskCatalogue::Lookup::Diagnoses << "诊断名称"
                                   << "诊断名称";
    }
    void lookupListsGiveTheirEntries() {
        QFETCH(DeskCatalogue::Lookup, list);
        QFETCH(QString, table);
        QFETCH(QString, column);
        Clinic clinic;
        QVERIFY(clinic.ready);
        // Both tables are emptied so the lookup lists only the three entries inserted below.
        QVERIFY(clinic.connection.execute(QStringLiteral("delete from 常用地址")));
        QVERIFY(clinic.connection.execute(QStringLiteral("delete from 诊断名称")));
        // The entries must come back in insertion order. The apostrophe checks that a quote is
        // stored and read unchanged.
        const QStringList entries = {"幸福路1号", "感冒", "O'Brien"};
        for (const QString &entry : entries)
            QVERIFY(clinic.connection.execute(
                QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), {entry}));
        QCOMPARE(clinic.catalogue.lookupEntries(list), entries);
    }

    // A row deleted since the list was filled picks nothing.
    void rowsDeletedMeanwhileAreNotFound() {
        Clinic clinic;
        QVERIFY(clinic.ready);
        const qint64 medicine = clinic.addMedicine({"头孢", "静脉滴注", "支", "3.8", "B2", "西药"});
        const qint64 kept = clinic.addTemplate("感冒方", "中药方剂", "桂枝 9克");
        const qint64 gone = clinic.addTemplate("咳嗽方", "中药方剂", "杏仁 6克");
        // A template of another type, there only to show that templatesOfType filters by type. Its
        // ID is checked only to be positive.
        QVERIFY(clinic.addTemplate("我的方", "个人组套", "自拟") > 0);
        // Names and ids both keep insertion order and stay parallel, so kept comes before gone.
        QCOMPARE(clinic.catalogue.templatesOfType(QStringLiteral("中药方剂")).names,
                 (QStringList{"感冒方", "咳嗽方"}));
        QCOMPARE(clinic.catalogue.templatesOfType(QStringLiteral("中药方剂")).ids,
                 (QList<qint64>{kept, gone}));
        QCOMPARE(clinic.catalogue.medicine(medicine)->usage, QStringLiteral("静脉滴注"));
        QCOMPARE(clinic.catalogue.templateContent(gone), QStringLiteral("杏仁 6克"));

        // The rows are deleted after their IDs were taken, like a list filled before another
        // window deleted them.
        QVERIFY(clinic.connection.execute(QStringLiteral("delete from yaopin")));
        QVERIFY(
            clinic.connection.execute(QStringLiteral("delete from 个人组套 where ID = ?"), {gone}));
        // A deleted medicine gives an empty result rather than stale data, and so does the deleted
        // template. The kept template still reads, so only the one ID was removed.
        QVERIFY(!clinic.catalogue.medicine(medicine));
        QVERIFY(!clinic.catalogue.templateContent(gone));
        QCOMPARE(clinic.catalogue.templateContent(kept), QStringLiteral("桂枝 9克"));
    }
};

// Generates main(). The moc include that follows is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestDeskCatalogue)
#include "test_desk_catalogue.moc"
