// SPDX-License-Identifier: MIT
// The catalogue's import: a chosen workbook's rows become medicines the catalogue lacks.
#include "clinic/platform/dialogs.h"
#include "clinic/records/drug_import.h"
#include "clinic/records/medicine_window.h"
#include "clinic/ui/report_list.h"
#include "clinic/util/paths.h"

void MedicineWindow::ImportDrugsFromExcel() {
    const QString fileName = Dialogs::openFileName(
        this, QString(), QStringLiteral("excel文件 (*.xlsx *.xls)"), Paths::programFolder());
    if (fileName.isEmpty())
        return;

    const DrugImport import = importDrugWorkbook(数据库连接1, 记录集1, fileName);
    // A file that could not be read changes nothing, the grid included.
    if (!import.gridRows.isEmpty()) {
        QStringList cells;
        cells.reserve(import.gridRows.size() * 超级列表框1->columnCount());
        for (const QStringList &row : import.gridRows)
            cells << row;
        超级列表框1->setRows(std::move(cells));
        ReloadDrugList();
    }
    const QString message = drugImportMessage(import);
    if (!message.isEmpty())
        Dialogs::information(this, message);
}
