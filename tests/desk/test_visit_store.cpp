// SPDX-License-Identifier: MIT
// The desk's visits on a fresh clinic database, without windows: a new visit, a stored one
// saved, settled and unsettled again, one deleted by another copy, statements refused.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/visit_store.h"
#include "clinic/util/paths.h"
#include "tests/support/full_disk.h"
#include "tests/support/other_copy.h"
#include "tests/support/temp_root.h"

#include <QTest>

namespace {

const VisitForm patient = {
    "张三",      "男",       "35",   "内科",   "13800138000",
    "幸福路1号", "咳嗽三天", "感冒", "未发现", "阿莫西林\r\n   用法：口服\r\n\r\n",
    "2018-06-18"};

// The columns of a stored visit, in the order of VisitForm, then 是否结算 and 总价.
const QStringList visitColumns = {"姓名", "性别",   "年龄", "科别",     "电话",     "住址", "主诉",
                                  "诊断", "过敏史", "内容", "就诊日期", "是否结算", "总价"};

// Flattens a form in the same order as the first eleven entries of visitColumns, so a stored row
// can be checked with one QStringList comparison.
QStringList formTexts(const VisitForm &form) {
    return {form.name,      form.sex,          form.age,       form.department,
            form.phone,     form.address,      form.complaint, form.diagnosis,
            form.allergies, form.prescription, form.date};
}

// A freshly written clinic database with its connection and a reader of 门诊日志.
struct Clinic {
    // Declared first, so it is built before and destroyed after every other member of Clinic.
    TempRoot root;
    Connection connection;
    Recordset recordset;
    // Initialised from connection, which is declared earlier and so is already constructed when
    // the store receives it.
    VisitStore store{connection};
    // Stays false when the connection fails to open; each test verifies it before it touches the
    // database.
    bool ready = false;
    Clinic() {
        // Writes the template only when it is absent, so the open below finds a database file.
        DatabaseTemplate::writeOutIfMissing();
        ready = connection.open(Paths::databaseFile(), ClinicSchema::databasePassword);
        // Sets how long this connection may wait on a locked database, which bounds the time the
        // busy cases take before the write is refused.
        connection.setBusyTimeout(100);
        recordset.bind(&connection);
    }
    // Every stored visit by ID: its columns as listed in visitColumns.
    QMap<qint64, QStringList> visits() {
        QMap<qint64, QStringList> rows;
        recordset.open(QStringLiteral("select * from 门诊日志"), Recordset::SelectStatement);
        // Every row is read, and rows are keyed by ID, so the map comes back ordered by ID and two
        // snapshots compare equal whatever order the query returned.
        for (recordset.first(); !recordset.endReached(); recordset.next()) {
            QStringList row;
            for (const QString &column : visitColumns)
                row << recordset.text(column);
            rows.insert(recordset.integer(u"ID"), row);
        }
        recordset.close();
        return rows;
    }
    // A visit stored as the desk saves it, with its ID.
    qint64 saved(const VisitForm &form) {
        qint64 id = 0;
        // Starting from 0 makes save insert a new visit and write its ID back into id; any outcome
        // but Stored yields 0, which the callers catch with their > 0 checks.
        if (store.save(id, form) != VisitStore::Outcome::Stored)
            return 0;
        return id;
    }
};

// Expected row for a form: its eleven texts, then the settlement text and the total, as in
// visitColumns; a saved unsettled visit is storedAs(form, "未结算", "").
QStringList storedAs(const VisitForm &form, const QString &settlement, const QString &total) {
    return formTexts(form) << settlement << total;
}

// Differs from patient in name, age and prescription; the apostrophe in the name checks that text
// with a quote mark is stored exactly as given.
VisitForm otherPatient() {
    VisitForm form = patient;
    form.name = QStringLiteral("O'Brien");
    form.age = QStringLiteral("40");
    form.prescription = QStringLiteral("头孢\r\n   用法：静滴\r\n\r\n");
    return form;
}

// The three writes a visit can take, so that one data-driven test can run each of them through
// writeVisit.
enum class Write { Save, Settle, Undo };

// Why a write is refused.
enum class Cause { TooLong, Busy, DiskFull };

// Settle always passes the total 19.6, which the expected rows in the data tables repeat; the
// final return is reached only for a value outside the enum.
VisitStore::Outcome writeVisit(VisitStore &store, Write kind, qint64 &id, const VisitForm &form) {
    switch (kind) {
    case Write::Save:
        return store.save(id, form);
    case Write::Settle:
        return store.settle(id, form, QStringLiteral("19.6"));
    case Write::Undo:
        return store.undoSettlement(id, form);
    }
    return VisitStore::Outcome::Refused;
}

} // namespace

// Lets Write and Cause be used as QTest data columns, which carry their values as QVariant.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Cause)

class TestVisitStore : public QObject {
    Q_OBJECT

private slots:
    void newVisitIsInsertedWithEveryField_data() {
        QTest::addColumn<bool>("settle");
        QTest::addColumn<QString>("settlement");
        QTest::addColumn<QString>("total");
        // A plain save stores 未结算 with an empty total; a settle stores 已结算 with the total passed
        // to it.
        QTest::newRow("saved") << false << "未结算"
                               << "";
        QTest::newRow("settled") << true << "已结算"
                                 << "19.6";
    }
    void newVisitIsInsertedWithEveryField() {
        QFETCH(bool, settle);
        QFETCH(QString, settlement);
        QFETCH(QString, total);
        Clinic clinic;
        QVERIFY(clinic.ready);
        // An earlier visit is stored first, so the test can check that the new ID is greater and
        // that the earlier row stays as it was.
        const qint64 earlier = clinic.saved(otherPatient());
        QVERIFY(earlier > 0);

        qint64 id = 0;
        const VisitStore::Outcome outcome =
            settle ? clinic.store.settle(id, patient, total) : clinic.store.save(id, patient);
        QCOMPARE(outcome, VisitStore::Outcome::Stored);
        QVERIFY(id > earlier);
        const QMap<qint64, QStringList> visits = clinic.visits();
        QCOMPARE(visits.size(), 2);
        QCOMPARE(visits.value(id), storedAs(patient, settlement, total));
        QCOMPARE(visits.value(earlier), storedAs(otherPatient(), "未结算", ""));
    }

    // A stored visit is written over in place; the other visits stay as they were.
    void storedVisitIsUpdatedInPlace_data() {
        QTest::addColumn<bool>("settledBefore");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("settlement");
        QTest::addColumn<QString>("total");
        // Rows starting settled use total 7: a save then keeps 已结算 and 7, and an undo sets 未结算 but
        // still leaves the total 7.
        QTest::newRow("save unsettled") << false << Write::Save << "未结算"
                                        << "";
        QTest::newRow("save keeps the settlement") << true << Write::Save << "已结算"
                                                   << "7";
        QTest::newRow("settle") << false << Write::Settle << "已结算"
                                << "19.6";
        QTest::newRow("settle again") << true << Write::Settle << "已结算"
                                      << "19.6";
        QTest::newRow("undo settlement") << true << Write::Undo << "未结算"
                                         << "7";
    }
    void storedVisitIsUpdatedInPlace() {
        QFETCH(bool, settledBefore);
        QFETCH(Write, write);
        QFETCH(QString, settlement);
        QFETCH(QString, total);
        Clinic clinic;
        QVERIFY(clinic.ready);
        qint64 id = 0;
        QCOMPARE(settledBefore ? clinic.store.settle(id, patient, QStringLiteral("7"))
                               : clinic.store.save(id, patient),
                 VisitStore::Outcome::Stored);
        // A second visit stored after the first; its row must come out untouched by the write on
        // id.
        const qint64 neighbour = clinic.saved(patient);
        QVERIFY(neighbour > id);

        const qint64 before = id;
        QCOMPARE(writeVisit(clinic.store, write, id, otherPatient()), VisitStore::Outcome::Stored);
        // An update never gives the visit a new ID, so id must come back as it went in.
        QCOMPARE(id, before);
        const QMap<qint64, QStringList> visits = clinic.visits();
        QCOMPARE(visits.size(), 2);
        QCOMPARE(visits.value(id), storedAs(otherPatient(), settlement, total));
        QCOMPARE(visits.value(neighbour), storedAs(patient, "未结算", ""));
    }

    // Another copy deleted the visit: nothing is written, no visit is inserted in its place.
    void visitDeletedElsewhereChangesNoRow_data() {
        QTest::addColumn<Write>("write");
        QTest::newRow("save") << Write::Save;
        QTest::newRow("settle") << Write::Settle;
        QTest::newRow("undo settlement") << Write::Undo;
    }
    void visitDeletedElsewhereChangesNoRow() {
        QFETCH(Write, write);
        Clinic clinic;
        QVERIFY(clinic.ready);
        // id and kept are two identical visits; only id is deleted, through a separate connection,
        // so the store's own connection sees the row vanish without having removed it.
        qint64 id = clinic.saved(patient);
        const qint64 kept = clinic.saved(patient);
        {
            // The block closes this connection before the store writes.
            Connection otherCopy;
            QVERIFY(otherCopy.open(Paths::databaseFile(), ClinicSchema::databasePassword));
            QVERIFY(otherCopy.execute(QStringLiteral("delete from 门诊日志 where ID = ?"), {id}));
        }
        const QMap<qint64, QStringList> before = clinic.visits();

        const qint64 gone = id;
        // Gone rather than Stored: none of the three writes inserts a fresh row in place of the
        // deleted one, and id keeps the deleted ID.
        QCOMPARE(writeVisit(clinic.store, write, id, otherPatient()), VisitStore::Outcome::Gone);
        QCOMPARE(id, gone);
        QCOMPARE(clinic.visits(), before);
        QCOMPARE(clinic.visits().keys(), QList<qint64>{kept});
    }

    // A refused statement says why in the user's words and stores nothing.
    void refusedStatementIsReported_data() {
        QTest::addColumn<Write>("write");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<Cause>("cause");
        QTest::addColumn<QString>("reason");
        // The message quotes 300 because the prescription built below for TooLong has 300
        // characters; the refusal only has to contain this text.
        const QString tooLong = QStringLiteral("处方内容有300个字符，超过了255个字符的上限");
        const QString busy = Connection::BusyMessage;
        const QString full = QStringLiteral("磁盘空间不足，数据库未能写入这条记录。");
        // Each cause is tried on a new visit (id 0) and on a stored one, except undo, which only
        // has a stored visit to act on.
        QTest::newRow("save new, too long") << Write::Save << false << Cause::TooLong << tooLong;
        QTest::newRow("save stored, too long") << Write::Save << true << Cause::TooLong << tooLong;
        QTest::newRow("settle new, too long")
            << Write::Settle << false << Cause::TooLong << tooLong;
        QTest::newRow("settle stored, too long")
            << Write::Settle << true << Cause::TooLong << tooLong;
        QTest::newRow("undo, too long") << Write::Undo << true << Cause::TooLong << tooLong;
        QTest::newRow("save new, busy") << Write::Save << false << Cause::Busy << busy;
        QTest::newRow("settle stored, busy") << Write::Settle << true << Cause::Busy << busy;
        QTest::newRow("undo, busy") << Write::Undo << true << Cause::Busy << busy;
        QTest::newRow("save new, disk full") << Write::Save << false << Cause::DiskFull << full;
        QTest::newRow("settle stored, disk full")
            << Write::Settle << true << Cause::DiskFull << full;
    }
    void refusedStatementIsReported() {
        QFETCH(Write, write);
        QFETCH(bool, stored);
        QFETCH(Cause, cause);
        QFETCH(QString, reason);
        Clinic clinic;
        QVERIFY(clinic.ready);
        const qint64 existing = clinic.saved(patient);
        qint64 id = stored ? existing : 0;
        VisitForm form = patient;
        if (cause == Cause::TooLong)
            form.prescription = QString(300, u'药');
        if (cause == Cause::DiskFull)
            QVERIFY(
                FillDisk(clinic.connection,
                         QStringLiteral("after %1 on 门诊日志").arg(stored ? "update" : "insert")));
        // Taken after the setup writes, so the check below sees only what the refused write could
        // change.
        const QMap<qint64, QStringList> before = clinic.visits();

        VisitStore::Outcome outcome;
        {
            // OtherCopy exists only for the Busy cause and only around the write; leaving the
            // block destroys it before visits() reads again.
            std::optional<OtherCopy> otherCopy;
            if (cause == Cause::Busy)
                otherCopy.emplace();
            outcome = writeVisit(clinic.store, write, id, form);
        }
        QCOMPARE(outcome, VisitStore::Outcome::Refused);
        QVERIFY2(clinic.store.refusal().contains(reason), qPrintable(clinic.store.refusal()));
        // A refused write leaves id as it was given: 0 for a new visit, the existing ID for a
        // stored one.
        QCOMPARE(id, stored ? existing : 0);
        QCOMPARE(clinic.visits(), before);
    }

    void loadReadsTheStoredVisit_data() {
        QTest::addColumn<bool>("settle");
        QTest::newRow("unsettled") << false;
        QTest::newRow("settled") << true;
    }
    void loadReadsTheStoredVisit() {
        QFETCH(bool, settle);
        Clinic clinic;
        QVERIFY(clinic.ready);
        qint64 id = 0;
        // An unrelated visit is stored first, so load has to pick the row by its ID instead of
        // reading the only row.
        QVERIFY(clinic.saved(otherPatient()) > 0);
        QCOMPARE(settle ? clinic.store.settle(id, patient, QStringLiteral("19.6"))
                        : clinic.store.save(id, patient),
                 VisitStore::Outcome::Stored);

        VisitStore::Record visit;
        QCOMPARE(clinic.store.load(id, visit), VisitStore::Outcome::Stored);
        QCOMPARE(formTexts(visit.form), formTexts(patient));
        QCOMPARE(visit.settled, settle);
        // An unsettled visit loads with a null total; a settled one loads with the total it was
        // settled with.
        QCOMPARE(visit.total, settle ? QStringLiteral("19.6") : QString());
    }

    // A visit that cannot be read, or is no longer stored, is not loaded, so that the form is
    // not emptied.
    void unreadableOrDeletedVisitIsNotLoaded() {
        Clinic clinic;
        QVERIFY(clinic.ready);
        const qint64 id = clinic.saved(patient);
        VisitStore::Record visit;
        {
            OtherCopy otherCopy;
            // While another copy is open, load is refused and readError carries the connection's
            // busy message, rather than the visit being reported as Gone.
            QCOMPARE(clinic.store.load(id, visit), VisitStore::Outcome::Refused);
            QCOMPARE(clinic.store.readError(), Connection::BusyMessage);
        }
        QVERIFY(
            clinic.connection.execute(QStringLiteral("delete from 门诊日志 where ID = ?"), {id}));
        QCOMPARE(clinic.store.load(id, visit), VisitStore::Outcome::Gone);
    }
};

// QTEST_MAIN supplies main for this test class; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestVisitStore)
#include "test_visit_store.moc"
