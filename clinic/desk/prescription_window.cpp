// SPDX-License-Identifier: MIT
// The desk's creation: its controls, then the creation steps in order.
#include "clinic/desk/prescription_window.h"

#include "clinic/data/recordset.h"
#include "clinic/desk/drawing_board.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/platform/dialogs.h"
#include "clinic/util/date_text.h"

#include <QLabel>
#include <QLineEdit>

// Every setup connects to controls, so createControls() runs first.
PrescriptionWindow::PrescriptionWindow(WorkWindowHost &host, PrescriptionCounterState &counter)
    : WorkWindow(host), m_counter(counter) {
    setObjectName(QStringLiteral("PrescriptionWindow"));
    createControls();
    setupForm();
    setupPickLists();
    setupBilling();
    setupVisits();
    setupPrinting();

    // The data loads run only after every setup is done.
    fillMedicineList();
    ReloadVisitList();
    // Placed after the setups, when every field stands at its final geometry, since the underlines
    // are taken from it.
    drawUnderlines({编辑框_姓名, 编辑框_姓别, 编辑框_年龄, 编辑框_科别, 编辑框_住址, 编辑框_日期,
                    编辑框_诊断, 编辑框_主诉, 编辑框_电话, 编辑框_过敏史});
    编辑框_日期->setText(时间_到文本(std::nullopt, 1, 1));
    drawUnderlines({编辑框6, 编辑框7, 编辑框8, 编辑框9, 编辑框10, 编辑框11});
    loadSettingsRow();
    LoadPrescriptionNumber();
}

void PrescriptionWindow::fillMedicineList() {
    CatalogueItems medicines = m_catalogue.allMedicines();
    列表框_药品->setItems(std::move(medicines.names), std::move(medicines.ids));
}

// Each line runs along y = top + height, one pixel below QRect::bottom(). For example, a field at
// left 10, top 20, width 100 and height 24 gets a line from (10,44) to (110,44).
void PrescriptionWindow::drawUnderlines(std::initializer_list<QLineEdit *> fields) {
    for (const QLineEdit *field : fields) {
        const QRect at = field->geometry();
        const int bottom = at.top() + at.height();
        画板1->drawLine(QPoint(at.left(), bottom), QPoint(at.left() + at.width(), bottom));
    }
}

void PrescriptionWindow::loadSettingsRow() {
    记录集1.open(QStringLiteral("shezhi"), Recordset::TableName);
    // An empty shezhi table leaves these labels and boxes as they were created.
    if (记录集1.recordCount() >= 1) {
        记录集1.first();
        透明标签1->setText(记录集1.text(u"qiyename"));
        编辑框6->setText(记录集1.text(u"yishi"));
        const QString dispenser = 记录集1.text(u"peiyao");
        编辑框7->setText(dispenser);
        // The same name fills both 配药 and 复核.
        编辑框8->setText(dispenser);
    }
    记录集1.close();
}

bool PrescriptionWindow::requireEntered(const QString &text, const QString &message,
                                        const QString &title) {
    // Only an empty text fails; blanks count as entered.
    if (!text.isEmpty())
        return true;
    Dialogs::information(this, message, title);
    return false;
}

bool PrescriptionWindow::requireNameAndSex() {
    // Because of the &&, the sex message appears only once a name is entered.
    return requireEntered(编辑框_姓名->text(), QStringLiteral("请输入人名")) &&
           requireEntered(编辑框_姓别->text(), QStringLiteral("请输入姓别"));
}
