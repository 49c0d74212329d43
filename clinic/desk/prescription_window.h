// SPDX-License-Identifier: MIT
// The prescription desk: a visit's form, pricing, settlement, saving and printing.
#pragma once

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/desk_bill.h"
#include "clinic/desk/desk_catalogue.h"
#include "clinic/desk/desk_printing.h"
#include "clinic/desk/prescription_counter.h"
#include "clinic/desk/prescription_layout.h"
#include "clinic/desk/visit_store.h"
#include "clinic/platform/printer.h"
#include "clinic/ui/work_window.h"

#include <memory>

#include <QStringList>
#include <QVariantList>

#include <functional>

class DeskPickLists;
class DeskVisitList;
class DrawingBoard;
class ItemListBox;
class ReportList;
class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Every control is a private member named like its objectName (tests find it by that name)
// and is created, placed and captioned by the constructor before any setupXxx() runs. The
// window's parts keep their own state: the visit store and the catalogue (the desk's SQL, no
// widgets), the bill, the pick lists, the visit list and the printing.
//
// Widget types:
// - edit boxes: QLineEdit; multi-line edit boxes (编辑框_处方, 编辑框_注射卡, 编辑框4):
//   QPlainTextEdit, whose text holds lines separated by '\n';
// - list boxes: ItemListBox (clinic/ui/item_list_box.h), a QListView over a light model
//   of texts with an integer value per item; clear()/addItem() or setItems() for a bulk fill;
//   signals selectedRowChanged(int) (the user moved the selection) and
//   itemDoubleClicked(int);
// - report lists: ReportList (clinic/ui/report_list.h), a QTableView over a light model
//   with the report-list operations (clearRows, addRow, setCell, cell, rowCount,
//   selectedRow, setSelectedRow, setRows for a bulk fill); signal rowClicked(int) when the
//   user selects a row with the mouse;
// - 画板1: DrawingBoard (clinic/ui/drawing_board.h), keeps the lines drawn on it;
// - calendars: QCalendarWidget; labels: QLabel; buttons: QPushButton; 分隔条1: QFrame.
//
// Events that Qt does not offer as signals (a left-button press or a double-click in an
// edit box, a lost focus) are bound with clinic/ui/event_hooks.h:
//   OnLeftButtonPress(编辑框_始, [this] { ... });
//
// Each concern connects its own signals in its setupXxx(), called from the constructor
// after every control exists: setupForm() and setupPickLists() (prescription_form.cpp,
// prescription_pick_lists.cpp), then setupBilling(), setupVisits(), setupPrinting().
class PrescriptionWindow final : public WorkWindow {
    Q_OBJECT

public:
    // The counter is the program's, kept by the host for the whole run.
    PrescriptionWindow(WorkWindowHost &host, PrescriptionCounterState &counter);

    // The checks before an action: true when the text is not empty, else the message is
    // shown (with the title when one is given).
    bool requireEntered(const QString &text, const QString &message, const QString &title = {});
    // "请输入人名" and "请输入姓别", in that order.
    bool requireNameAndSex();
    // A visit is stored only on a day of the calendar written as the date searches read it:
    // "请输入日期" for an empty date box, a message naming the box for any other text.
    bool requireVisitDate();

    // Visit list (prescription_visit_list.cpp): refills 超级列表框_门诊日志 with every visit,
    // newest first, and selects the row of the visit the form holds.
    void ReloadVisitList();

    // Patient form (prescription_form.cpp): 编辑框_姓别 double-clicked.
    void ToggleSex();

    // Prescription number (prescription_number.cpp): reads the counter files and
    // shows the number in 透明标签_编号; advancing shows the next number.
    void LoadPrescriptionNumber();
    void AdvancePrescriptionNumber();

    // Billing: prescription_billing.cpp
    // Category buttons: refill 列表框_药品 with the medicines whose category contains the text.
    void LoadDrugListByCategory(const QString &category);
    // 按钮15, 按钮16: show 列表框_显示组套 over the medicines, filled with templates of a type.
    void ListTemplatesByType(const QString &type);
    // Double-clicks on the pick lists. Without a selected item, or when its row no longer
    // exists in the database, nothing changes.
    void AddMedicineToPrescription();
    void InsertTemplateIntoPrescription();
    // 编辑框9 or 编辑框10 changed: 编辑框11 := the drug fee + the other fees.
    void UpdateGrandTotalFromFees();
    // A bill belongs to one visit: empties the billing list, 标签_总价 and the three fee
    // boxes.
    void ClearBill();
    void RebuildInfusionCardText();
    // A loaded visit's bill: every line of the prescription that names a medicine of the
    // catalogue billed as a pick bills it, with the totals a pick shows; a medicine the bill
    // cannot take is left out and named to the user. False, said to the user, when the
    // catalogue cannot be read.
    bool RebuildBillFromPrescription();
    // The drug fee's text: what 编辑框9 holds, or the billed sum while it is empty.
    QString DrugFeeText() const;
    // The sum of the billing list's amounts, and its text as 标签_总价 shows it between
    // "合计金额(￥)：" and "元" (what the settlement stores).
    Money::Cents BilledTotal() const;
    QString BilledTotalText() const;
    // 编辑框_处方 with its lines separated by CR LF, as stored and printed.
    QString PrescriptionTextWithCrLf() const;

    // Visits: prescription_visits.cpp (save, settle, undo settlement, new visit, continue,
    // save as template) and prescription_history.cpp (search, history, date boxes, loading a
    // clicked visit). The desk remembers which stored visit the form holds: the one loaded
    // from the list, or the one save or settle just stored. Save, settle and undo settlement
    // act on that visit whatever the list shows; without one, save and settle insert a new
    // visit. New visit and continue start a new one. Every refill highlights the row of that
    // visit when it is listed, and no row otherwise.
    void SearchVisitsByName(const QString &name);
    // The visits whose 就诊日期 lies in the range by date number, both ends included.
    void ListVisitsInDateRange(const QString &start, const QString &end);
    void LoadVisit(int row);
    void QueryHistory();
    void SaveVisit();
    void SettleVisit();
    void UndoSettlement();
    void StartNewVisit();
    void ContinueVisit();
    void SaveAsTemplate();

    // The row of the visit list that shows the visit the form holds (-1: none).
    int visitListSelectedRow() const;
    // The field into which the pick list types the chosen entry: the last one that opened it.
    QLineEdit *pickListTarget() const;

private:
    void setupVisitList();
    void setupDateBox(QLineEdit *box, QCalendarWidget *calendar, QCalendarWidget *otherCalendar);
    // The form's fields as a visit is stored.
    VisitForm visitForm() const;
    // Reports a refused or vanished visit; shows a stored one in the list. The form's visit
    // was earlierVisitId before the store (0: a new visit).
    void showVisitStored(VisitStore::Outcome outcome, qint64 earlierVisitId,
                         const QString &failureCaption);
    VisitStore m_visitStore{数据库连接1};
    DeskCatalogue m_catalogue{数据库连接1};
    // Made by setupBilling(), once the controls exist.
    std::unique_ptr<DeskBill> m_bill;
    // The stored visit whose fields the form shows (0: a visit not stored yet).
    qint64 m_formVisitId = 0;
    PrescriptionCounterState &m_counter;

    // The visit list (prescription_visit_list.cpp); owned by 超级列表框_门诊日志.
    DeskVisitList *m_visitList = nullptr;
    // The text of 编辑框_查姓名 whose search the list shows; the box goes back to it when a
    // search cannot read the visits (m_restoringSearch meanwhile).
    QString m_searchedName;
    bool m_restoringSearch = false;
    void showStoredFormVisit();

public:
    // Printing: prescription_printing.cpp
    // The printer unit, shared by both printouts; tests may put a RecordingPrinter here.
    std::unique_ptr<Printer> 打印机1;
    void PrintPrescription();
    void PrintInfusionCard();

private:
    // What the printouts show: the sheet's and the card's texts as the desk holds them.
    DeskPrintTexts printTexts() const;
    std::unique_ptr<DeskPrinting> m_printing;

    // The controls, each named like its objectName.
    // The sheet and the patient form (on 画板1).
    DrawingBoard *画板1 = nullptr;
    QLabel *透明标签1 = nullptr;     // the clinic name
    QLabel *透明标签2 = nullptr;     // "处   方   笺"
    QLabel *透明标签_编号 = nullptr; // "编号：" + the prescription number
    QLineEdit *编辑框_姓名 = nullptr;
    QLineEdit *编辑框_姓别 = nullptr;
    QLineEdit *编辑框_年龄 = nullptr;
    QLineEdit *编辑框_科别 = nullptr;
    QLineEdit *编辑框_住址 = nullptr;
    QLineEdit *编辑框_电话 = nullptr;
    QLineEdit *编辑框_诊断 = nullptr;
    QLineEdit *编辑框_过敏史 = nullptr;
    QLineEdit *编辑框_日期 = nullptr;
    QLineEdit *编辑框_主诉 = nullptr;
    QPlainTextEdit *编辑框_处方 = nullptr;
    ItemListBox *列表框_弹出下拉 = nullptr;
    QLineEdit *编辑框6 = nullptr;  // 医生
    QLineEdit *编辑框7 = nullptr;  // 配药
    QLineEdit *编辑框8 = nullptr;  // 复核
    QLineEdit *编辑框9 = nullptr;  // 药费
    QLineEdit *编辑框10 = nullptr; // 其他
    QLineEdit *编辑框11 = nullptr; // 合计
    // Caption labels of the fields, each just left of its field.
    QLabel *标签16 = nullptr, *标签17 = nullptr, *标签18 = nullptr, *标签19 = nullptr;
    QLabel *标签8 = nullptr, *标签2 = nullptr, *标签21 = nullptr, *标签22 = nullptr;
    QLabel *标签20 = nullptr, *标签1 = nullptr;
    QLabel *标签10 = nullptr, *标签11 = nullptr, *标签12 = nullptr, *标签13 = nullptr;
    QLabel *标签14 = nullptr, *标签15 = nullptr;

    // Category buttons and the pick lists of medicines and templates.
    QPushButton *按钮1 = nullptr, *按钮2 = nullptr, *按钮3 = nullptr, *按钮4 = nullptr;
    QPushButton *按钮5 = nullptr, *按钮6 = nullptr, *按钮7 = nullptr, *按钮8 = nullptr;
    QPushButton *按钮9 = nullptr, *按钮10 = nullptr, *按钮11 = nullptr, *按钮12 = nullptr;
    QPushButton *按钮13 = nullptr, *按钮14 = nullptr, *按钮15 = nullptr, *按钮16 = nullptr;
    QPushButton *按钮17 = nullptr;
    ItemListBox *列表框_药品 = nullptr;     // item value: yaopin.ID
    ItemListBox *列表框_显示组套 = nullptr; // item value: 个人组套.ID

    // The visit list with its search and history controls.
    QLineEdit *编辑框_查姓名 = nullptr;
    QPushButton *按钮_查 = nullptr;
    QLineEdit *编辑框_始 = nullptr;
    QLabel *标签23 = nullptr; // between the date boxes
    QLineEdit *编辑框_终 = nullptr;
    QPushButton *按钮22 = nullptr; // "历史处方"
    // Columns "姓名", "性别", "年龄", "诊断日期", "结算", "ID" (hidden).
    ReportList *超级列表框_门诊日志 = nullptr;
    QCalendarWidget *月历1 = nullptr;
    QCalendarWidget *月历2 = nullptr;

    // Action buttons along the top, under them the splitter bar.
    QPushButton *按钮23 = nullptr;        // "新建"
    QPushButton *按钮24 = nullptr;        // "续开"
    QPushButton *按钮_保存日志 = nullptr; // "保存"
    QPushButton *按钮_打印 = nullptr;     // "打印"
    QPushButton *按钮29 = nullptr;        // "存为组套"
    QFrame *分隔条1 = nullptr;

    // Billing list and injection card, right of the sheet.
    // Columns "药物名称", "数量", "单位", "单价", "金额", "斗位".
    ReportList *超级列表框_结算 = nullptr;
    QLabel *标签_总价 = nullptr;
    QPushButton *按钮32 = nullptr; // "划价结算"
    QPushButton *按钮_撤销结算 = nullptr;
    QPushButton *按钮34 = nullptr;                               // "按斗位排序", no action
    QPlainTextEdit *编辑框4 = nullptr;                           // the card's fixed frame
    QPlainTextEdit *编辑框_注射卡 = nullptr;                     // the card text
    QPushButton *按钮35 = nullptr;                               // "打印" (card)
    QLabel *标签3 = nullptr, *标签4 = nullptr, *标签5 = nullptr; // usage labels
    QLabel *标签7 = nullptr, *标签6 = nullptr, *标签9 = nullptr;

    void createControls();
    void createSheet();
    void createFieldsAndFooter();
    void createLeftPane();
    void createRightPane();
    void createTopBar();
    void setFormTabOrder();
    void drawUnderlines(std::initializer_list<QLineEdit *> fields);
    void fillMedicineList();
    void loadSettingsRow();

    void setupForm();
    void setupPickLists();
    void setupBilling();
    void setupVisits();
    void setupPrinting();

    // Pick lists (prescription_pick_lists.cpp); owned by 列表框_弹出下拉.
    DeskPickLists *m_pickLists = nullptr;
    // False when the visits could not be read (said so).
    bool fillPastNames();
};
