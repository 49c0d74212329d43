// SPDX-License-Identifier: MIT
#include "clinic/records/lookup_list.h"

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/item_list_box.h"

#include <QLineEdit>
#include <QPushButton>

// The connections take window as their context, so Qt drops them when the window is destroyed;
// until then each signal calls into this object, which has to live at least as long.
LookupList::LookupList(QWidget *window, Connection &db, Recordset &records, LookupTable table,
                       LookupControls controls)
    : m_window(window), m_db(db), m_records(records), m_table(std::move(table)),
      m_controls(controls) {
    QObject::connect(m_controls.list, &ItemListBox::selectedRowChanged, window,
                     [this](int row) { select(row); });
    QObject::connect(m_controls.add, &QPushButton::clicked, window, [this] { add(); });
    QObject::connect(m_controls.modify, &QPushButton::clicked, window, [this] { modify(); });
    QObject::connect(m_controls.remove, &QPushButton::clicked, window, [this] { remove(); });
}

void LookupList::reload() {
    // The list is emptied first, so a statement that fails to open leaves it empty rather than
    // stale.
    m_controls.list->clear();
    if (!m_records.open(QStringLiteral("select * from %1").arg(m_table.table),
                        Recordset::SelectStatement))
        return;
    m_records.first();
    const int count = m_records.recordCount();
    const int name = m_records.columnIndex(m_table.column);
    const int id = m_records.columnIndex(u"ID");
    QStringList texts;
    QList<qint64> values;
    texts.reserve(count);
    values.reserve(count);
    // Texts and values are built in step, so item i's text and value come from the same row i.
    for (int row = 0; row < count; ++row) {
        texts.append(m_records.textAt(row, name));
        // An ID whose text is not a number becomes 0.
        values.append(m_records.textAt(row, id).toLongLong());
    }
    // The recordset is closed as soon as the rows are copied out; the list is filled from the
    // copies.
    m_records.close();
    m_controls.list->setItems(std::move(texts), std::move(values));
}

void LookupList::add() {
    execute(QStringLiteral("insert into %1 (%2) values (?)").arg(m_table.table, m_table.column),
            {m_controls.field->text()}, QStringLiteral("添加失败"));
}

void LookupList::modify() {
    // The field's text is the first bound value; changeSelected appends the ID as the second,
    // matching the order of the two placeholders.
    changeSelected(
        QStringLiteral("update %1 set %2 = ? where ID = ?").arg(m_table.table, m_table.column),
        {m_controls.field->text()}, QStringLiteral("请选择要修改的项目"),
        QStringLiteral("修改失败"));
}

void LookupList::remove() {
    // No values of its own: the selected ID becomes the statement's only bound value.
    changeSelected(QStringLiteral("delete from %1 where ID = ?").arg(m_table.table), {},
                   QStringLiteral("请选择要删除的项目"), QStringLiteral("删除失败"));
}

void LookupList::select(int row) {
    m_controls.field->setText(m_controls.list->itemText(row));
}

void LookupList::changeSelected(const QString &sql, QVariantList values, const QString &noSelection,
                                const QString &failure) {
    const int row = m_controls.list->selectedRow();
    if (row < 0) {
        Dialogs::information(m_window, noSelection);
        return;
    }
    // The ID goes last because both statements passed here end with their ID placeholder.
    values.append(m_controls.list->itemValue(row));
    execute(sql, values, failure);
}

void LookupList::execute(const QString &sql, const QVariantList &values, const QString &failure) {
    // A success reloads, which rebuilds the list from the table; a failure shows the caption, a
    // full-width colon and the connection's last error.
    if (m_db.execute(sql, values))
        reload();
    else
        Dialogs::information(m_window, failure + u'：' + m_db.lastError());
}
