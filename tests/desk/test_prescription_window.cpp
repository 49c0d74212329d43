// SPDX-License-Identifier: MIT
// The prescription desk's window: its creation, the patient form and the pick lists.
#include "clinic/desk/drawing_board.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"
#include "clinic/main/app_globals.h"
#include "clinic/util/paths.h"
#include "tests/support/clinic_fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

template <typename T> T *control(QWidget *window, const QString &name) {
    T *found = window->findChild<T *>(name);
    if (found == nullptr)
        qWarning("no control %s", qPrintable(name));
    return found;
}

QStringList itemsOf(const ItemListBox *list) {
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->itemText(row);
    return items;
}

void pressIn(QWidget *field) {
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(5, 5));
}

void clickItem(ItemListBox *list, int row) {
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
}

bool runSql(ClinicFixture &f, const QString &sql, const QVariantList &values = {}) {
    return f.main.数据库连接1.execute(sql, values);
}

void addVisit(ClinicFixture &f, const QString &name) {
    QVERIFY(runSql(f,
                   QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,就诊日期,是否结算) "
                                  "values (?,'男','30','2026-03-07','未结算')"),
                   {name}));
}

} // namespace

class TestPrescriptionWindow : public QObject {
    Q_OBJECT

private slots:
    // Each test is a run of its own as far as the prescription counter goes.
    void init() { AppGlobals::PrescriptionCounterLoaded = false; }

    void numberStaysCurrentWhenTheDeskIsReopened() {
        ClinicFixture f;
        auto *first = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *number = control<QLabel>(first, QStringLiteral("透明标签_编号"));
        QVERIFY(number->text().endsWith(QStringLiteral("0001")));
        first->AdvancePrescriptionNumber();
        first->AdvancePrescriptionNumber();
        QVERIFY(number->text().endsWith(QStringLiteral("0003")));
        f.main.CloseEmbeddedWindows();
        ClinicFixture::settle();
        auto *second = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        QVERIFY(control<QLabel>(second, QStringLiteral("透明标签_编号"))
                    ->text()
                    .endsWith(QStringLiteral("0003")));
    }

    void missingCounterFolderRestartsEveryOpeningSilently() {
        ClinicFixture f;
        QVERIFY(QDir(Paths::counterFolder()).removeRecursively());
        for (int opening = 0; opening < 2; ++opening) {
            auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
            auto *number = control<QLabel>(w, QStringLiteral("透明标签_编号"));
            QVERIFY(number->text().endsWith(QStringLiteral("0001")));
            w->AdvancePrescriptionNumber();
            QVERIFY(number->text().endsWith(QStringLiteral("0002")));
            f.main.CloseEmbeddedWindows();
            ClinicFixture::settle();
        }
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(!QDir(Paths::counterFolder()).exists());
    }

    // Ending a run in which the desk was never opened keeps the day's stored count.
    void runWithoutTheDeskKeepsTheStoredCount() {
        TempRoot root;
        QVERIFY(QDir().mkpath(Paths::counterFolder()));
        QFile file(Paths::counterFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12");
        file.close();
        {
            RecordingDialogs dialogs;
            MainWindow main;
            QVERIFY(main.openDatabase());
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("12"));
    }

    void sexToggleCyclesThroughMaleAndFemale() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *sex = control<QLineEdit>(w, QStringLiteral("编辑框_姓别"));
        QVERIFY(sex->text().isEmpty());
        const QStringList expected = {QStringLiteral("男"), QStringLiteral("女"),
                                      QStringLiteral("男")};
        for (const QString &text : expected) {
            QTest::mouseDClick(sex, Qt::LeftButton);
            QCOMPARE(sex->text(), text);
        }
        sex->setText(QStringLiteral("x"));
        QTest::mouseDClick(sex, Qt::LeftButton);
        QCOMPARE(sex->text(), QStringLiteral("男"));
    }

    void freshWindowShowsTodayAndTheSettings() {
        ClinicFixture f;
        QVERIFY(runSql(
            f, QStringLiteral("update shezhi set qiyename = ?, yishi = ?, peiyao = ?"),
            {QStringLiteral("测试诊所"), QStringLiteral("钱医生"), QStringLiteral("孙配药")}));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框_日期"))->text(),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(control<QLabel>(w, QStringLiteral("透明标签1"))->text(),
                 QStringLiteral("测试诊所"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框6"))->text(),
                 QStringLiteral("钱医生"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框7"))->text(),
                 QStringLiteral("孙配药"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框8"))->text(),
                 QStringLiteral("孙配药"));
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("编辑框_过敏史"))->text(),
                 QStringLiteral("未发现"));
        QCOMPARE(control<QLabel>(w, QStringLiteral("标签_总价"))->text(),
                 QStringLiteral("合计金额(￥)：0 元"));
        QCOMPARE(
            control<QLabel>(w, QStringLiteral("透明标签_编号"))->text(),
            QStringLiteral("编号：") + QString::number(QDate::currentDate().year()) +
                QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0')) +
                QString::number(QDate::currentDate().day()) + QStringLiteral("0001"));
        QVERIFY(!control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"))->isVisible());
        QVERIFY(!control<ItemListBox>(w, QStringLiteral("列表框_显示组套"))->isVisible());
    }

    void emptySettingsLeaveTheFooterEmpty() {
        ClinicFixture f;
        QVERIFY(runSql(f, QStringLiteral("delete from shezhi")));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        QVERIFY(control<QLineEdit>(w, QStringLiteral("编辑框6"))->text().isEmpty());
        QVERIFY(control<QLineEdit>(w, QStringLiteral("编辑框7"))->text().isEmpty());
    }

    // Every patient and footer field is underlined on the sheet, just below its bottom edge.
    void fieldsAreUnderlined() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *sheet = control<DrawingBoard>(w, QStringLiteral("画板1"));
        const QImage picture = sheet->grab().toImage();
        const QStringList fields = {"编辑框_姓名", "编辑框_姓别",   "编辑框_年龄", "编辑框_科别",
                                    "编辑框_住址", "编辑框_日期",   "编辑框_诊断", "编辑框_主诉",
                                    "编辑框_电话", "编辑框_过敏史", "编辑框6",     "编辑框7",
                                    "编辑框8",     "编辑框9",       "编辑框10",    "编辑框11"};
        for (const QString &name : fields) {
            const QRect at = control<QLineEdit>(w, name)->geometry();
            const QColor below = picture.pixelColor(at.center().x(), at.top() + at.height());
            QVERIFY2(below.lightness() < 128, qPrintable(name));
        }
        QCOMPARE(sheet->lines().size(), fields.size());
    }

    void medicineListHoldsTheCatalogueWithIds() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *medicines = control<ItemListBox>(w, QStringLiteral("列表框_药品"));
        Recordset &rs = f.main.记录集1;
        rs.open(QStringLiteral("select ID, yaoname from yaopin order by ID"), 1);
        QVERIFY(rs.recordCount() > 0);
        QCOMPARE(medicines->count(), rs.recordCount());
        for (int row = 0; !rs.endReached(); ++row, rs.next()) {
            QCOMPARE(medicines->itemText(row), rs.text(u"yaoname"));
            QCOMPARE(medicines->itemValue(row), rs.integer(u"ID"));
        }
        rs.close();
    }

    void visitListShowsEveryVisitNewestFirst() {
        ClinicFixture f;
        addVisit(f, QStringLiteral("甲"));
        addVisit(f, QStringLiteral("乙"));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *visits = control<ReportList>(w, QStringLiteral("超级列表框_门诊日志"));
        QCOMPARE(visits->rowCount(), 2);
        QCOMPARE(visits->cell(0, 0), QStringLiteral("乙"));
        QCOMPARE(visits->cell(0, 3), QStringLiteral("2026-03-07"));
        QCOMPARE(visits->cell(0, 4), QStringLiteral("未结算"));
        QCOMPARE(visits->cell(1, 0), QStringLiteral("甲"));
        QVERIFY(visits->cell(0, 5).toInt() > visits->cell(1, 5).toInt());
        QCOMPARE(visits->selectedRow(), -1);
    }

    void reopeningShowsAFreshSheet() {
        ClinicFixture f;
        auto *first = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        const int catalogue = control<ItemListBox>(first, QStringLiteral("列表框_药品"))->count();
        control<QLineEdit>(first, QStringLiteral("编辑框_姓名"))->setText(QStringLiteral("张三"));
        control<QLineEdit>(first, QStringLiteral("编辑框_过敏史"))
            ->setText(QStringLiteral("青霉素"));
        control<ItemListBox>(first, QStringLiteral("列表框_药品"))->clear();
        f.main.CloseEmbeddedWindows();
        ClinicFixture::settle();
        auto *second = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        ClinicFixture::settle();
        QCOMPARE(f.main.标签_父->findChildren<PrescriptionWindow *>().size(), 1);
        QVERIFY(control<QLineEdit>(second, QStringLiteral("编辑框_姓名"))->text().isEmpty());
        QCOMPARE(control<QLineEdit>(second, QStringLiteral("编辑框_过敏史"))->text(),
                 QStringLiteral("未发现"));
        QCOMPARE(control<ItemListBox>(second, QStringLiteral("列表框_药品"))->count(), catalogue);
    }

    void pickListHangsUnderItsField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("name") << "编辑框_姓名" << QRect(80, 109, 64, 392);
        QTest::newRow("diagnosis") << "编辑框_诊断" << QRect(80, 175, 104, 392);
        QTest::newRow("address") << "编辑框_住址" << QRect(80, 142, 176, 392);
        QTest::newRow("department") << "编辑框_科别" << QRect(336, 109, 66, 392);
    }
    void pickListHangsUnderItsField() {
        QFETCH(QString, field);
        QFETCH(QRect, placed);
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        pressIn(control<QLineEdit>(w, field));
        QVERIFY(list->isVisible());
        QCOMPARE(list->geometry(), placed);
        QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("画板1"));
    }

    void departmentsInOrderAndAChoiceArrivesWhole() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *department = control<QLineEdit>(w, QStringLiteral("编辑框_科别"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        department->setText(QStringLiteral("旧的"));
        pressIn(department);
        QCOMPARE(itemsOf(list), QStringList({"内科", "外科", "儿科", "妇科", "眼科", "耳鼻喉科",
                                             "口腔科", "皮肤科", "中医科", "针灸推拿科"}));
        QSignalSpy edits(department, &QLineEdit::textEdited);
        clickItem(list, 5);
        QVERIFY(!list->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(department->text(), QStringLiteral("耳鼻喉科"));
        // Typed input: the field's own edit handling ran once per character.
        QCOMPARE(edits.size(), 4);
    }

    // Tabbing into the open list marks a current entry but chooses nothing; a key that moves
    // the selection does choose.
    void focusingTheListChoosesNothing() {
        ClinicFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *department = control<QLineEdit>(w, QStringLiteral("编辑框_科别"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        department->setText(QStringLiteral("旧的"));
        pressIn(department);
        list->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(department->text(), QStringLiteral("旧的"));
        QVERIFY(list->isVisible());
        QVERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Down);
        QCoreApplication::processEvents();
        QVERIFY(!list->isVisible());
        QVERIFY(department->text() != QStringLiteral("旧的"));
        QVERIFY(itemsOf(list).contains(department->text()));
    }

    void laterOpenerTakesTheChoice() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *address = control<QLineEdit>(w, QStringLiteral("编辑框_住址"));
        auto *diagnosis = control<QLineEdit>(w, QStringLiteral("编辑框_诊断"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        address->setText(QStringLiteral("城关镇"));
        pressIn(address);
        pressIn(diagnosis);
        QCOMPARE(list->geometry().topLeft(), QPoint(80, 175));
        QCOMPARE(list->itemText(0), QStringLiteral("上呼吸道感染"));
        address->setFocus();
        clickItem(list, 1);
        QCoreApplication::processEvents();
        QCOMPARE(diagnosis->text(), QStringLiteral("急性支气管炎"));
        QCOMPARE(address->text(), QStringLiteral("城关镇"));
    }

    void emptyAddressTableGivesAnEmptyVisibleList() {
        ClinicFixture f;
        QVERIFY(runSql(f, QStringLiteral("delete from 常用地址")));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        pressIn(control<QLineEdit>(w, QStringLiteral("编辑框_科别")));
        pressIn(control<QLineEdit>(w, QStringLiteral("编辑框_住址")));
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 0);
    }

    void pastNamesListEveryVisitInTableOrder() {
        ClinicFixture f;
        for (const char *name : {"张三", "李四", "张三", "", "张三"})
            addVisit(f, QString::fromUtf8(name));
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *name = control<QLineEdit>(w, QStringLiteral("编辑框_姓名"));
        name->setText(QStringLiteral("李"));
        pressIn(name);
        QCOMPARE(itemsOf(control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"))),
                 QStringList({"张三", "李四", "张三", "", "张三"}));
    }

    void mouseOverTheBareSheetHidesThePickList() {
        ClinicFixture f;
        auto *w = f.open<PrescriptionWindow>(WorkWindowKind::Prescription);
        auto *sheet = control<DrawingBoard>(w, QStringLiteral("画板1"));
        auto *address = control<QLineEdit>(w, QStringLiteral("编辑框_住址"));
        auto *list = control<ItemListBox>(w, QStringLiteral("列表框_弹出下拉"));
        pressIn(address);
        // Straight down from the field onto the list: the list begins at the field's edge.
        const QPoint fieldBottom(address->x() + 10, address->geometry().bottom());
        QTest::mouseMove(sheet, fieldBottom);
        QTest::mouseMove(sheet, fieldBottom + QPoint(0, 1));
        QTest::mouseMove(sheet, fieldBottom + QPoint(0, 40));
        QVERIFY(list->isVisible());
        QTest::mouseMove(sheet, QPoint(430, 130));
        QVERIFY(!list->isVisible());
    }
};

QTEST_MAIN(TestPrescriptionWindow)
#include "test_prescription_window.moc"
