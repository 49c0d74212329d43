// SPDX-License-Identifier: MIT
// The catalogue's import: a chosen workbook's rows become medicines the catalogue lacks.
#include "clinic/platform/dialogs.h"
#include "clinic/records/drug_import.h"
#include "clinic/records/medicine_window.h"
#include "clinic/util/paths.h"

void MedicineWindow::ImportDrugsFromExcel() {
    const QString fileName = Dialogs::openFileName(
        this, QString(), QStringLiteral("excel文件 (*.xlsx *.xls)"), Paths::programFolder());
    if (fileName.isEmpty())
        return;

    const DrugImport import = importDrugWorkbook(数据库连接1, 记录集1, fileName);
    // A file that could not be read changes nothing, the grid included. The grid shows the
    // catalogue by the search box, as the import left it.
    if (import.rows > 0)
        ReloadDrugList();
    const QString message = drugImportMessage(import);
    if (!message.isEmpty())
        Dialogs::information(this, message);
}
