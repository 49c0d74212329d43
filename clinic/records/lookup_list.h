// SPDX-License-Identifier: MIT
// A lookup list of the templates window: a table of single names (addresses, diagnosis
// names) shown in a list box and kept through one edit field and three buttons.
#pragma once

#include <QString>
#include <QVariantList>

class Connection;
class ItemListBox;
class QLineEdit;
class QPushButton;
class QWidget;
class Recordset;

struct LookupTable {
    QString table;
    QString column;
};

struct LookupControls {
    ItemListBox *list;
    QLineEdit *field;
    QPushButton *add;
    QPushButton *modify;
    QPushButton *remove;
};

// Each item's text is a row's name and its value the row's ID. The field's text is stored
// as it stands, an empty one too. A successful change reloads the list without a message;
// a failed one (with its reason) or a modify or delete without a selected item is reported,
// and the field keeps its text either way.
class LookupList final {
public:
    LookupList(QWidget *window, Connection &db, Recordset &records, LookupTable table,
               LookupControls controls);

    void reload();
    void add();
    void modify();
    void remove();
    // Copies the item's text into the field.
    void select(int row);

private:
    // Runs the statement on the selected item's ID; without a selected item it says so.
    void changeSelected(const QString &sql, QVariantList values, const QString &noSelection,
                        const QString &failure);
    void execute(const QString &sql, const QVariantList &values, const QString &failure);

    QWidget *m_window;
    Connection &m_db;
    Recordset &m_records;
    LookupTable m_table;
    LookupControls m_controls;
};
