// SPDX-License-Identifier: MIT
// The catalogue's import from a workbook: columns A to H of every row of the active sheet
// become medicines whose name is not yet in yaopin. No widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Connection;
class Recordset;
class WorksheetCells;

struct RefusedDrugRow {
    int row = 0;    // the sheet's row number, from 1
    QString reason; // for the user
};

struct DrugImport {
    QString error; // the file could not be read or the import not written; nothing changed
    int rows = 0;  // the sheet rows read, from row 1 to the last used row, imported or not
    int inserted = 0;
    int present = 0; // rows whose name the catalogue (or an earlier row) already holds
    QList<RefusedDrugRow> refused;
};

// Rows 1 to the sheet's last used row; every insert of one import in one transaction. A row
// whose price is no amount, or that the database refuses for what it holds, is left out and
// listed; the other rows are still imported. Any other failure (the disk full, the file held)
// stores no row at all. Empty rows are no medicine and cost no time of their own, so that a
// sheet's last row number costs nothing.
DrugImport importDrugRows(Connection &connection, Recordset &recordset,
                          const WorksheetCells &cells);
// Reads the workbook's active sheet, then imports it.
DrugImport importDrugWorkbook(Connection &connection, Recordset &recordset,
                              const QString &fileName);

// What to tell the user after an import: the reason a file could not be read, or how many
// rows were refused with the first few row numbers. Empty when there is nothing to say.
QString drugImportMessage(const DrugImport &import);
