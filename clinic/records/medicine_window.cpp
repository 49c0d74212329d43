// SPDX-License-Identifier: MIT
// The catalogue's creation, its searches and the edits of one row.
#include "clinic/records/medicine_window.h"

#include "clinic/billing/catalogue_price.h"
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/app_globals.h"
#include "clinic/ui/event_hooks.h"
#include "clinic/ui/report_list.h"
#include "clinic/util/pinyin.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <numeric>

namespace {

// The grid shows these columns of a yaopin row, in this order; add and modify write them.
const QString kDrugColumns = QStringLiteral("yaoname,yongfa,danwei,danjia,douwei,ping,fenlei");

// Selects the item with the text. A text that is none of the box's own items (a row
// imported or kept elsewhere may hold one) is shown as an extra last item, so that a
// modify keeps it; showing another row drops that item again.
void selectItemText(QComboBox *box, int ownItems, const QString &text) {
    // Items beyond ownItems are dropped first, so at most one extra item is ever kept.
    while (box->count() > ownItems)
        box->removeItem(box->count() - 1);
    // Exact and case-sensitive, so a text differing from an item only in case is added as an
    // extra.
    int index = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) {
        // An empty text that no item matches is added too.
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace

MedicineWindow::MedicineWindow(WorkWindowHost &host) : WorkWindow(host) {
    setObjectName(QStringLiteral("MedicineWindow"));
    // Controls are created before setupActions connects them and before the first fill uses the
    // grid.
    createControls();
    setupActions();
    // The first fill has no category: every row whose ping holds the initials of the search box's
    // text.
    ReloadDrugList();
}

void MedicineWindow::setupActions() {
    connect(编辑框_查询, &QLineEdit::textChanged, this, &MedicineWindow::MedicineSearch);
    // activated fires only on a user's choice, not on the setCurrentText of the radio buttons
    // below, which call MedicineSearch themselves.
    connect(组合框_查, &QComboBox::activated, this, &MedicineWindow::MedicineSearch);
    // Each radio button sets the search category and whether another may be chosen.
    const struct {
        QRadioButton *button;
        const char *category;
        bool categoryChoosable;
    } radios[] = {{单选框_西成药, "西成药·全部", true},
                  {单选框_中药, "中药", false},
                  {单选框_收费项目, "收费项目", false},
                  {单选框_用法, "用法", false}};
    for (const auto &radio : radios) {
        connect(radio.button, &QRadioButton::clicked, this, [this, radio] {
            // setCurrentText selects the item with that text; 西成药·全部 is index 0.
            组合框_查->setCurrentText(QString::fromUtf8(radio.category));
            组合框_查->setEnabled(radio.categoryChoosable);
            MedicineSearch();
        });
    }

    connect(超级列表框1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MedicineWindow::ShowSelectedDrug);
    connect(超级列表框1, &QWidget::customContextMenuRequested, this, &MedicineWindow::showGridMenu);
    const QList<QAction *> menuItems = 菜单1->actions();
    // This action writes no row: it only fills the fields from the selected row, to be stored
    // later by the 修改 button.
    connect(menuItems.at(0), &QAction::triggered, this, [this] {
        if (超级列表框1->selectedRow() < 0)
            Dialogs::information(this, QStringLiteral("请选择要修改的项目"));
        else
            ShowSelectedDrug();
    });
    connect(menuItems.at(1), &QAction::triggered, this, &MedicineWindow::DeleteSelectedDrug);

    // Every change of the name, including those made by ShowSelectedDrug and ClearDrugFields,
    // rewrites the pinyin field, so a pinyin typed by hand survives only if typed after the name.
    connect(编辑框_name, &QLineEdit::textChanged, this,
            [this](const QString &name) { 编辑框_ping->setText(PinyinInitials(name)); });
    connect(按钮_添加, &QPushButton::clicked, this, &MedicineWindow::AddDrug);
    connect(按钮_修改, &QPushButton::clicked, this, &MedicineWindow::UpdateSelectedDrug);
    connect(按钮_删除, &QPushButton::clicked, this, &MedicineWindow::DeleteSelectedDrug);
    connect(按钮_导出, &QPushButton::clicked, this, &MedicineWindow::ExportDrugListToExcel);
    connect(按钮_导入, &QPushButton::clicked, this, &MedicineWindow::ImportDrugsFromExcel);
    connect(按钮_清空, &QPushButton::clicked, this, &MedicineWindow::ClearDrugFields);
    for (QLabel *symbol : 符号标签)
        OnLeftButtonRelease(symbol, [this, symbol] { PasteLabelCaption(symbol); });
}

void MedicineWindow::ReloadDrugList() {
    // An empty category: the radio buttons and 组合框_查 are ignored, and only the search text
    // filters.
    fillDrugList(QString());
}

void MedicineWindow::MedicineSearch() {
    // A checked radio button decides first; with none checked, any item of 组合框_查 but index 0 is
    // the category, and index 0 means none. For example 单选框_西成药 with index 0 gives 西成药, which the
    // like in fillDrugList matches within every 西成药· category.
    QString category;
    if (单选框_西成药->isChecked())
        category =
            组合框_查->currentIndex() == 0 ? QStringLiteral("西成药") : 组合框_查->currentText();
    else if (单选框_中药->isChecked())
        category = QStringLiteral("中药");
    else if (单选框_收费项目->isChecked())
        category = QStringLiteral("收费项目");
    else if (单选框_用法->isChecked())
        category = QStringLiteral("用法");
    else if (组合框_查->currentIndex() != 0)
        category = 组合框_查->currentText();
    fillDrugList(category);
}

void MedicineWindow::fillDrugList(const QString &category) {
    // ping holds pinyin initials, so the search text is matched by its initials anywhere inside
    // them.
    QString sql = QStringLiteral("select %1 from yaopin where ping like ?").arg(kDrugColumns);
    QVariantList values = {QStringLiteral("%") + PinyinInitials(编辑框_查询->text()) +
                           QStringLiteral("%")};
    if (!category.isEmpty()) {
        sql += QStringLiteral(" and fenlei like ?");
        values.append(QStringLiteral("%") + category + QStringLiteral("%"));
    }
    超级列表框1->clearRows();
    记录集1.open(sql, Recordset::SelectStatement, values);
    记录集1.first();
    QList<int> columns;
    // Result column positions are looked up by name in the order of kDrugColumns, so grid column i
    // shows the i-th name.
    for (const QString &column : kDrugColumns.split(u','))
        columns.append(记录集1.columnIndex(column));
    // Row indexes 0 to recordCount - 1: every result row is shown, in the result's order.
    std::vector<int> rows(size_t(记录集1.recordCount()));
    std::iota(rows.begin(), rows.end(), 0);
    超级列表框1->setRows(记录集1.result(), columns, std::move(rows));
    记录集1.close();
}

void MedicineWindow::ShowSelectedDrug() {
    const int row = 超级列表框1->selectedRow();
    const QString name = 超级列表框1->cell(row, 0);
    if (name.isEmpty())
        return;
    // Everything after the first blank is the pack size, so that storing the fields
    // again gives back the same name.
    const qsizetype blank = name.indexOf(u' ');
    // For example "X 10mg 24" puts X in 编辑框_name and "10mg 24" in 编辑框_liang; drugFieldValues joins
    // them again with one blank.
    编辑框_name->setText(blank < 0 ? name : name.left(blank));
    编辑框_liang->setText(blank < 0 ? QString() : name.mid(blank + 1));
    // The full name as shown, kept for the WHERE clause of UpdateSelectedDrug, so a renamed row is
    // still found by its old name.
    AppGlobals::EditedDrugName = name;
    编辑框_yongfa->setText(超级列表框1->cell(row, 1));
    // 13 and 15 are the lengths of kUnits and kCategories, the boxes' own items.
    selectItemText(组合框_danwei, 13, 超级列表框1->cell(row, 2));
    编辑框_danjia->setText(超级列表框1->cell(row, 3));
    编辑框_douwei->setText(超级列表框1->cell(row, 4));
    selectItemText(组合框_fenlei, 15, 超级列表框1->cell(row, 6));
}

std::optional<QVariantList> MedicineWindow::drugFieldValues() {
    // The price is read together with the category; a refusal is shown and no values are returned,
    // so nothing is written.
    const CataloguePrice price =
        CataloguePrice::Read(编辑框_danjia->text(), 组合框_fenlei->currentText());
    if (!price.refusal.isEmpty()) {
        Dialogs::information(this, price.refusal);
        return std::nullopt;
    }
    // The order matches kDrugColumns; the name is stored as name, one blank and pack size, so an
    // empty pack size leaves a trailing blank.
    return QVariantList{编辑框_name->text() + u' ' + 编辑框_liang->text(),
                        编辑框_yongfa->text(),
                        组合框_danwei->currentText(),
                        price.text,
                        编辑框_douwei->text(),
                        编辑框_ping->text(),
                        组合框_fenlei->currentText()};
}

void MedicineWindow::AddDrug() {
    // An empty name is refused before the price is read.
    if (编辑框_name->text().isEmpty()) {
        Dialogs::information(this, QStringLiteral("请填写药品名称"));
        return;
    }
    const std::optional<QVariantList> fields = drugFieldValues();
    if (!fields)
        return;
    const QVariantList &values = *fields;
    // A name that could not be looked up is not added: it may be there already.
    if (!记录集1.open(QStringLiteral("select yaoname from yaopin where yaoname = ?"),
                      Recordset::SelectStatement, {values.first()})) {
        reportFailure(QStringLiteral("添加失败"));
        return;
    }
    记录集1.first();
    if (记录集1.recordCount() > 0) {
        Dialogs::information(this, QStringLiteral("数据重复"));
        记录集1.close();
        return;
    }
    // Seven placeholders for the seven columns of kDrugColumns, bound in the order drugFieldValues
    // builds.
    if (数据库连接1.execute(
            QStringLiteral("INSERT INTO yaopin (%1) VALUES (?,?,?,?,?,?,?)").arg(kDrugColumns),
            values)) {
        // The grid is refilled without a category filter, then the fields are emptied for the next
        // entry.
        ReloadDrugList();
        ClearDrugFields();
    } else {
        reportFailure(QStringLiteral("添加失败"));
    }
    记录集1.close();
}

void MedicineWindow::UpdateSelectedDrug() {
    if (超级列表框1->selectedRow() < 0) {
        Dialogs::information(this, QStringLiteral("请选择要修改的项目"));
        return;
    }
    std::optional<QVariantList> values = drugFieldValues();
    if (!values)
        return;
    // The old name binds to the last placeholder, the WHERE clause's.
    values->append(AppGlobals::EditedDrugName);
    if (!数据库连接1.execute(
            QStringLiteral("UPDATE yaopin SET yaoname = ?, yongfa = ?, danwei = ?, "
                           "danjia = ?, douwei = ?, ping = ?, fenlei = ? "
                           "WHERE yaoname = ?"),
            *values)) {
        reportFailure(QStringLiteral("修改失败"));
        return;
    }
    ReloadDrugList();
    ClearDrugFields();
}

void MedicineWindow::DeleteSelectedDrug() {
    const int row = 超级列表框1->selectedRow();
    if (row < 0) {
        Dialogs::information(this, QStringLiteral("请选择要删除的项目"));
        return;
    }
    // Rows are matched by name, so each row holding the selected row's name is deleted.
    if (!数据库连接1.execute(QStringLiteral("DELETE FROM yaopin WHERE yaoname = ?"),
                             {超级列表框1->cell(row, 0)})) {
        reportFailure(QStringLiteral("删除失败"));
        return;
    }
    ReloadDrugList();
}

void MedicineWindow::reportFailure(const QString &caption) {
    Dialogs::information(this, caption + QStringLiteral("：") + 数据库连接1.lastError());
}

void MedicineWindow::ClearDrugFields() {
    // The combo boxes keep their current items; clearing 编辑框_name also rewrites 编辑框_ping through
    // its textChanged connection.
    for (QLineEdit *field :
         {编辑框_ping, 编辑框_name, 编辑框_liang, 编辑框_danjia, 编辑框_yongfa, 编辑框_douwei})
        field->clear();
}

void MedicineWindow::showGridMenu() {
    // Opens at the cursor's current screen position rather than at the point the request carried.
    菜单1->popup(QCursor::pos());
}

void MedicineWindow::PasteLabelCaption(const QLabel *label) {
    // The caption replaces whatever the clipboard held.
    QApplication::clipboard()->setText(label->text());
    // The labels never take the focus: the control that has it pastes at its caret, as if
    // Ctrl+V were typed.
    QWidget *target = QApplication::focusWidget();
    if (target == nullptr)
        return;
    // sendEvent delivers press and release at once to the focus widget; a widget that takes no
    // Ctrl+V pastes nothing, yet the clipboard stays changed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}
