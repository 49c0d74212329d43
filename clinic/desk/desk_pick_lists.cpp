// SPDX-License-Identifier: MIT
#include "clinic/desk/desk_pick_lists.h"

#include "clinic/desk/desk_catalogue.h"
#include "clinic/desk/event_hooks.h"
#include "clinic/desk/item_list_box.h"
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

DeskPickLists::DeskPickLists(const Controls &controls, DeskCatalogue &catalogue,
                             PastNamesFill fillPastNames)
    : QObject(controls.list), m_controls(controls), m_catalogue(catalogue),
      m_fillPastNames(std::move(fillPastNames)) {
    // The keys stay with the field; the list only shows where they are.
    m_controls.list->setFocusPolicy(Qt::NoFocus);
    OnKeyPress(m_controls.list, [this](int key) { return PickListKey(key); });
    connect(m_controls.list, &ItemListBox::selectedRowChanged, this,
            &DeskPickLists::TakePickListChoice);
    // A click on the entry the keys highlighted takes it as well.
    connect(m_controls.list, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        if (m_controls.list->isVisible() && index.row() == m_controls.list->selectedRow())
            TakePickListChoice(index.row());
    });
    // A press or the focus anywhere but in the list or its field closes the list, so that a
    // click meant for another field never picks an entry.
    HideOnPressElsewhere(m_controls.list, [this] { return QList<QWidget *>{m_target.data()}; });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *to) {
        if (to && m_controls.list->isVisible() && to != m_target && to != m_controls.list &&
            !m_controls.list->isAncestorOf(to))
            HidePickList();
    });
}

// Down opens the field's list; the keys of an open list stay with its field.
void DeskPickLists::attach(QLineEdit *field, Source source) {
    OnLeftButtonPress(field, [this, field, source] { OpenPickList(field, source); });
    OnKeyPress(field, [this, field, source](int key) {
        if (m_controls.list->isVisible() && m_target == field)
            return PickListKey(key);
        if (key != Qt::Key_Down)
            return false;
        OpenPickList(field, source);
        return true;
    });
}

// In the open list Up and Down move the highlight, Return takes the highlighted entry as a
// click would and Escape closes the list leaving the field as it is.
bool DeskPickLists::PickListKey(int key) {
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        m_controls.list->highlightNext(key == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_controls.list->selectedRow() < 0)
            return false;
        TakePickListChoice(m_controls.list->selectedRow());
        return true;
    case Qt::Key_Escape:
        HidePickList();
        return true;
    default:
        return false;
    }
}

QRect DeskPickLists::pickListPassage() const {
    const QWidget *field = m_target;
    if (field == nullptr || field->parentWidget() != m_controls.sheet)
        return {};
    const int fieldBottom = field->y() + field->height();
    return QRect(m_controls.list->x(), fieldBottom, m_controls.list->width(),
                 m_controls.list->y() - fieldBottom);
}

void DeskPickLists::HidePickList() {
    // Hiding the list while it holds the focus would pass the focus on to the next control
    // of the tab order; it goes back to the field instead.
    if (m_controls.list->hasFocus() && m_target)
        m_target->setFocus(Qt::OtherFocusReason);
    m_controls.list->hide();
}

QStringList DeskPickLists::entries(Source source) {
    if (source == Source::Departments)
        return kDepartments;
    return m_catalogue.lookupEntries(source == Source::Addresses
                                         ? DeskCatalogue::Lookup::Addresses
                                         : DeskCatalogue::Lookup::Diagnoses);
}

// The list hangs under its field, aligned with it and as wide; where it would cover another
// field of the form it starts below the lowest of them, so that every field stays in sight
// and a click on one never lands on the list.
void DeskPickLists::OpenPickList(QLineEdit *field, Source source) {
    // Past names that cannot be read are said so, instead of an empty list.
    if (source == Source::PastNames) {
        if (!m_fillPastNames())
            return;
    } else {
        m_controls.list->setItems(entries(source));
    }
    m_target = field;
    m_controls.list->resize(field->width(), m_controls.list->height());
    m_controls.list->show();
    int top = field->y() + field->height();
    for (const QLineEdit *other : std::as_const(m_controls.fields)) {
        const QRect column(field->x(), top, field->width(), m_controls.list->height());
        if (other != field && other->y() >= field->y() + field->height() &&
            other->geometry().intersects(column))
            top = std::max(top, other->y() + other->height());
    }
    m_controls.list->move(field->x(), top);
    m_controls.list->raise();
}

void DeskPickLists::TakePickListChoice(int row) {
    QWidget *target = m_target;
    // An entry that could not be read leaves the field as it is.
    if (target == nullptr || !m_controls.list->isItemRead(row))
        return;
    if (auto *field = qobject_cast<QLineEdit *>(target))
        field->setText(QString());
    postTextAsChars(target, m_controls.list->itemText(row));
    // The choice is typed into its own field, and the next key goes there too.
    target->setFocus(Qt::OtherFocusReason);
    m_controls.list->hide();
}

void DeskPickLists::sheetMouseMoved(QPoint at) {
    if (m_controls.list->isVisible() && !pickListPassage().contains(at))
        HidePickList();
}
