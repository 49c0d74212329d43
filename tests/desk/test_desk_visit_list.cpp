// SPDX-License-Identifier: MIT
// The desk's visit list on a bare list over a fresh clinic database, without the desk: every
// visit, a name search, a history, the row of the form's visit, a visit stored meanwhile, and
// visits that cannot be read.
#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/desk_visit_list.h"
#include "clinic/ui/report_list.h"
#include "clinic/util/date_number.h"
#include "clinic/util/paths.h"
#include "tests/support/other_copy.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_root.h"

#include <QTest>
#include <QWidget>

namespace {

// A fresh clinic database with the visits given (name, visit date) and the visit list.
struct Clinic {
    // Declared first so the temporary root outlives everything that uses the database. The list is
    // parented to desk, which deletes it.
    TempRoot root;
    RecordingDialogs dialogs;
    Connection connection;
    Recordset recordset;
    QWidget desk;
    // Column 0 holds the name that listed() reads. The ID column is given width 0.
    ReportList *list = new ReportList({{QStringLiteral("姓名"), 50},
                                       {QStringLiteral("性别"), 40},
                                       {QStringLiteral("年龄"), 40},
                                       {QStringLiteral("诊断日期"), 100},
                                       {QStringLiteral("结算"), 50},
                                       {QStringLiteral("ID"), 0}},
                                      &desk);
    // 0 means the form shows no stored visit, so no row is selected.
    qint64 formVisit = 0;
    // The lambda reads formVisit at each call, so setting formVisit after construction changes
    // which row gets selected.
    DeskVisitList visits{list, &desk, connection, recordset, [this] { return formVisit; }};
    // IDs follow the order of the stored list, with 0 for a failed insert.
    QList<qint64> ids;
    bool ready = false;

    explicit Clinic(const QList<QStringList> &stored) {
        DatabaseTemplate::writeOutIfMissing();
        // ready reflects only the open.
        ready = connection.open(Paths::databaseFile(), ClinicSchema::databasePassword);
        connection.setBusyTimeout(100);
        recordset.bind(&connection);
        for (const QStringList &visit : stored)
            ids << store(connection, visit[0], visit[1]);
    }
    // Static so that a second connection can store a visit too. Sex, age and settlement are fixed.
    // Gives 0 when the insert fails.
    static qint64 store(Connection &db, const QString &name, const QString &date) {
        if (!db.execute(QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,就诊日期,是否结算) "
                                       "values (?,'男','30',?,'未结算')"),
                        {name, date}))
            return 0;
        return db.lastInsertId();
    }
    QStringList listed() const {
        QStringList names;
        for (int row = 0; row < list->rowCount(); ++row)
            names << list->cell(row, 0);
        return names;
    }
};

// Stored in order of rising date, so newest first reverses this list.
const QList<QStringList> stored = {{"张三", "2018-05-01"},
                                   {"李四", "2018-05-02"},
                                   {"张三丰", "2018-06-01"},
                                   {"王五", "2018-06-02"},
                                   {"张伟", "2019-01-01"}};

// Selects which listing method a data row calls.
enum class Show { Every, Named, DateRange };

} // namespace

// Lets Show be the type of a QTest data column.
Q_DECLARE_METATYPE(Show)

class TestDeskVisitList : public QObject {
    Q_OBJECT

private slots:
    // Newest first; the row of the form's visit is selected where it is listed.
    void listsNewestFirstWithTheFormsVisit_data() {
        QTest::addColumn<Show>("show");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("formVisit"); // index into the stored visits, -1: none
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");
        // The form shows 李四, the second stored visit, which lands on row 3 once the list is
        // reversed.
        QTest::newRow("every visit")
            << Show::Every << "" << 1 << QStringList{"张伟", "王五", "张三丰", "李四", "张三"} << 3;
        // -1 becomes formVisit 0, so nothing is selected.
        QTest::newRow("every visit, a new form")
            << Show::Every << "" << -1 << QStringList{"张伟", "王五", "张三丰", "李四", "张三"}
            << -1;
        // 张三 also matches 张三丰. The form's 张三 sits on row 1.
        QTest::newRow("a name") << Show::Named << "张三" << 0 << QStringList{"张三丰", "张三"} << 1;
        // The form's 李四 is not among the matches, so no row is selected.
        QTest::newRow("a name without the form's visit")
            << Show::Named << "张" << 1 << QStringList{"张伟", "张三丰", "张三"} << -1;
        // The empty name lists every visit. The form's 张伟 is the newest and sits on row 0.
        QTest::newRow("the empty name")
            << Show::Named << "" << 4 << QStringList{"张伟", "王五", "张三丰", "李四", "张三"} << 0;
        // The range from 2018-05-02 to 2018-12-31 takes in 李四 on its first day but not 张三 (05-01)
        // or 张伟 (2019). The form's 张三丰 is on row 1.
        QTest::newRow("a history")
            << Show::DateRange << "2018-05-02" << 2 << QStringList{"王五", "张三丰", "李四"} << 1;
    }
    void listsNewestFirstWithTheFormsVisit() {
        QFETCH(Show, show);
        QFETCH(QString, text);
        QFETCH(int, formVisit);
        QFETCH(QStringList, names);
        QFETCH(int, selected);
        Clinic clinic(stored);
        QVERIFY(clinic.ready);
        // Maps a data index to the stored visit's ID, or to 0 for -1.
        clinic.formVisit = formVisit < 0 ? 0 : clinic.ids[formVisit];
        switch (show) {
        case Show::Every:
            clinic.visits.showEvery();
            break;
        case Show::Named:
            clinic.visits.showNamed(text);
            break;
        case Show::DateRange:
            clinic.visits.showDateRange(DateNumber(text), DateNumber(QStringLiteral("2018-12-31")));
            break;
        }
        QCOMPARE(clinic.listed(), names);
        // The desk's notion of the selected row must match the list widget's own selection.
        QCOMPARE(clinic.visits.selectedRow(), selected);
        QCOMPARE(clinic.list->selectedRow(), selected);
        // A readable listing shows no message.
        QCOMPARE(clinic.dialogs.texts(), QStringList());
    }

    // A longer name narrows the visits listed, unless another copy stored a visit meanwhile.
    void narrowedSearchSeesVisitsStoredElsewhere() {
        Clinic clinic(stored);
        QVERIFY(clinic.ready);
        clinic.visits.showNamed(QStringLiteral("张"));
        QCOMPARE(clinic.listed(), (QStringList{"张伟", "张三丰", "张三"}));
        {
            // A second connection to the same file, closed when the block ends and before the next
            // search.
            Connection otherCopy;
            QVERIFY(otherCopy.open(Paths::databaseFile(), ClinicSchema::databasePassword));
            QVERIFY(
                Clinic::store(otherCopy, QStringLiteral("张三妹"), QStringLiteral("2020-01-01")));
        }
        // The listing must include 张三妹, which was absent from the 张 results, so the narrower
        // search reads the database again rather than filtering the rows already listed.
        clinic.visits.showNamed(QStringLiteral("张三"));
        QCOMPARE(clinic.listed(), (QStringList{"张三妹", "张三丰", "张三"}));
    }

    // A new visit the desk stored joins the top of the list of every visit, selected.
    void storedNewVisitJoinsTheTop() {
        Clinic clinic(stored);
        QVERIFY(clinic.ready);
        clinic.visits.showEvery();
        // Stored through the desk's own connection.
        const qint64 id =
            Clinic::store(clinic.connection, QStringLiteral("赵六"), QStringLiteral("2020-02-02"));
        QVERIFY(id > 0);
        // Pointing the form at the new visit is what makes row 0 selected.
        clinic.formVisit = id;
        clinic.visits.showEvery();
        QCOMPARE(clinic.listed(), (QStringList{"赵六", "张伟", "王五", "张三丰", "李四", "张三"}));
        QCOMPARE(clinic.visits.selectedRow(), 0);
    }

    // Visits that cannot be read are said so, and the list stays as it was.
    void unreadableVisitsAreSaid() {
        Clinic clinic(stored);
        QVERIFY(clinic.ready);
        clinic.visits.showNamed(QStringLiteral("李"));
        QCOMPARE(clinic.listed(), QStringList{"李四"});
        {
            // The search made while otherCopy lives fails. otherCopy is released at the end of the
            // block.
            OtherCopy otherCopy;
            clinic.visits.showNamed(QStringLiteral("王"));
        }
        QCOMPARE(clinic.dialogs.texts(),
                 QStringList{QStringLiteral("无法读取就诊记录：") + Connection::BusyMessage});
        // The failed read leaves the rows from the previous search in place.
        QCOMPARE(clinic.listed(), QStringList{"李四"});
    }
};

// Generates main(). The moc include is needed for the Q_OBJECT class in this file.
QTEST_MAIN(TestDeskVisitList)
#include "test_desk_visit_list.moc"
