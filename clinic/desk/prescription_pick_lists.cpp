// SPDX-License-Identifier: MIT
// The pop-up pick list of the patient fields: past names, departments, addresses, diagnoses.
#include "clinic/data/recordset.h"
#include "clinic/desk/drawing_board.h"
#include "clinic/desk/event_hooks.h"
#include "clinic/desk/item_list_box.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/visit_list_queries.h"
#include "clinic/desk/visit_pages.h"
#include "clinic/ui/press_elsewhere.h"

#include <QApplication>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QStringList kDepartments = {
    QStringLiteral("内科"),       QStringLiteral("外科"),   QStringLiteral("儿科"),
    QStringLiteral("妇科"),       QStringLiteral("眼科"),   QStringLiteral("耳鼻喉科"),
    QStringLiteral("口腔科"),     QStringLiteral("皮肤科"), QStringLiteral("中医科"),
    QStringLiteral("针灸推拿科"),
};

// Queues the text to the widget as typed characters, one key press per character (a
// surrogate pair travels together), so that its input handling runs for each of them.
void postTextAsChars(QWidget *target, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown,
                                                          Qt::NoModifier, text.mid(i, length)));
        i += length - 1;
    }
}

} // namespace

void PrescriptionWindow::setupPickLists() {
    const std::pair<QLineEdit *, PickSource> openers[] = {
        {编辑框_姓名, PickSource::PastNames},
        {编辑框_科别, PickSource::Departments},
        {编辑框_住址, PickSource::Addresses},
        {编辑框_诊断, PickSource::Diagnoses},
    };
    for (const auto &[field, source] : openers) {
        OnLeftButtonPress(field, [this, field, source] { OpenPickList(field, source); });
        OnPickListKey(field, source);
    }
    // The keys stay with the field; the list only shows where they are.
    列表框_弹出下拉->setFocusPolicy(Qt::NoFocus);
    OnKeyPress(列表框_弹出下拉, [this](int key) { return PickListKey(key); });
    connect(列表框_弹出下拉, &ItemListBox::selectedRowChanged, this,
            &PrescriptionWindow::TakePickListChoice);
    // A click on the entry the keys highlighted takes it as well.
    connect(列表框_弹出下拉, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        if (列表框_弹出下拉->isVisible() && index.row() == 列表框_弹出下拉->selectedRow())
            TakePickListChoice(index.row());
    });
    // A press or the focus anywhere but in the list or its field closes the list, so that a
    // click meant for another field never picks an entry.
    HideOnPressElsewhere(列表框_弹出下拉,
                         [this] { return QList<QWidget *>{m_pickListTarget}; });
    connect(qApp, &QApplication::focusChanged, 列表框_弹出下拉, [this](QWidget *, QWidget *to) {
        if (to && 列表框_弹出下拉->isVisible() && to != m_pickListTarget &&
            to != 列表框_弹出下拉 && !列表框_弹出下拉->isAncestorOf(to))
            HidePickList();
    });
}

// Down opens the field's list; the keys of an open list stay with its field.
void PrescriptionWindow::OnPickListKey(QLineEdit *field, PickSource source) {
    OnKeyPress(field, [this, field, source](int key) {
        if (列表框_弹出下拉->isVisible() && m_pickListTarget == field)
            return PickListKey(key);
        if (key != Qt::Key_Down)
            return false;
        OpenPickList(field, source);
        return true;
    });
}

// In the open list Up and Down move the highlight, Return takes the highlighted entry as a
// click would and Escape closes the list leaving the field as it is.
bool PrescriptionWindow::PickListKey(int key) {
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        列表框_弹出下拉->highlightNext(key == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (列表框_弹出下拉->selectedRow() < 0)
            return false;
        TakePickListChoice(列表框_弹出下拉->selectedRow());
        return true;
    case Qt::Key_Escape:
        HidePickList();
        return true;
    default:
        return false;
    }
}

QRect PrescriptionWindow::pickListPassage() const {
    const QWidget *field = m_pickListTarget;
    if (field == nullptr || field->parentWidget() != 画板1)
        return {};
    const int fieldBottom = field->y() + field->height();
    return QRect(列表框_弹出下拉->x(), fieldBottom, 列表框_弹出下拉->width(),
                 列表框_弹出下拉->y() - fieldBottom);
}

void PrescriptionWindow::HidePickList() {
    // Hiding the list while it holds the focus would pass the focus on to the next control
    // of the tab order; it goes back to the field instead.
    if (列表框_弹出下拉->hasFocus() && m_pickListTarget)
        m_pickListTarget->setFocus(Qt::OtherFocusReason);
    列表框_弹出下拉->hide();
}

QStringList PrescriptionWindow::pickListEntries(PickSource source) {
    if (source == PickSource::Departments)
        return kDepartments;
    const bool addresses = source == PickSource::Addresses;
    QStringList entries;
    if (!记录集1.open(addresses ? QStringLiteral("select * from 常用地址")
                                : QStringLiteral("select * from 诊断名称"),
                      Recordset::SelectStatement))
        return entries;
    const QString column = addresses ? QStringLiteral("地址") : QStringLiteral("诊断名称");
    记录集1.first();
    const int count = 记录集1.recordCount();
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        entries.append(记录集1.text(column));
        记录集1.next();
    }
    记录集1.close();
    return entries;
}

// The name of every visit in table order, one entry per visit: the list knows their number at
// once and reads the names it shows, a page at a time.
bool PrescriptionWindow::fillPastNames() {
    if (!readVisits(VisitListQueries::newestAndCount, {}))
        return false;
    记录集1.first();
    const qint64 newest = 记录集1.integer(u"newest");
    const int visits = int(记录集1.integer(u"visits"));
    记录集1.close();
    m_listReader.bind(&数据库连接1);
    auto pages = std::make_shared<VisitPages>(QStringLiteral("ID,姓名"), VisitPages::OldestFirst,
                                              newest, visits);
    列表框_弹出下拉->setLazyItems(visits, 1, [this, pages](int first, int count) {
        return rowsShown(pages->read(m_listReader, first, count));
    });
    return true;
}

// The list hangs under its field, aligned with it and as wide; where it would cover another
// field of the form it starts below the lowest of them, so that every field stays in sight
// and a click on one never lands on the list.
void PrescriptionWindow::OpenPickList(QLineEdit *field, PickSource source) {
    // Past names that cannot be read are said so, instead of an empty list.
    if (source == PickSource::PastNames) {
        if (!fillPastNames())
            return;
    } else {
        列表框_弹出下拉->setItems(pickListEntries(source));
    }
    m_pickListTarget = field;
    列表框_弹出下拉->resize(field->width(), 列表框_弹出下拉->height());
    列表框_弹出下拉->show();
    int top = field->y() + field->height();
    for (const QLineEdit *other :
         {编辑框_姓名, 编辑框_姓别, 编辑框_年龄, 编辑框_科别, 编辑框_住址, 编辑框_电话, 编辑框_诊断,
          编辑框_过敏史, 编辑框_日期, 编辑框_主诉}) {
        const QRect column(field->x(), top, field->width(), 列表框_弹出下拉->height());
        if (other != field && other->y() >= field->y() + field->height() &&
            other->geometry().intersects(column))
            top = std::max(top, other->y() + other->height());
    }
    列表框_弹出下拉->move(field->x(), top);
    列表框_弹出下拉->raise();
}

void PrescriptionWindow::TakePickListChoice(int row) {
    QWidget *target = m_pickListTarget;
    // An entry that could not be read leaves the field as it is.
    if (target == nullptr || !列表框_弹出下拉->isItemRead(row))
        return;
    if (auto *field = qobject_cast<QLineEdit *>(target))
        field->setText(QString());
    postTextAsChars(target, 列表框_弹出下拉->itemText(row));
    // The choice is typed into its own field, and the next key goes there too.
    target->setFocus(Qt::OtherFocusReason);
    列表框_弹出下拉->hide();
}
