// SPDX-License-Identifier: MIT
// The catalogue's export: the rows the grid shows, under its column titles, as a worksheet.
#include "clinic/desk/report_list.h"
#include "clinic/platform/dialogs.h"
#include "clinic/records/medicine_window.h"
#include "clinic/util/xls_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

namespace {

// Why a worksheet was not written, for the user.
QString refusalReason(XlsSaveResult result, const XlsWriter &writer, const QString &fileName) {
    switch (result) {
    case XlsSaveResult::TextTooLong:
        return QStringLiteral("单元格文字过长");
    case XlsSaveResult::TableTooLarge:
        return QStringLiteral("工作表最多%1行").arg(XlsWriter::kMaxCells);
    case XlsSaveResult::FileNotWritten:
        return QStringLiteral("无法写入文件 %1：%2")
            .arg(QDir::toNativeSeparators(fileName), writer.errorString());
    case XlsSaveResult::Saved:
        break;
    }
    return QString();
}

} // namespace

void MedicineWindow::ExportDrugListToExcel() {
    const int rows = 超级列表框1->rowCount();
    const QString fileName =
        Dialogs::saveFileName(this, QString(), QStringLiteral("数据共%1条.xls").arg(rows),
                              QStringLiteral("Excel文件(*.xls)"), QStringLiteral("xls"));
    if (fileName.isEmpty())
        return;

    const int columns = 超级列表框1->columnCount();
    TextTable table;
    table.reserve(rows + 1);
    QStringList titles;
    for (int column = 0; column < columns; ++column)
        titles.append(超级列表框1->model()->headerData(column, Qt::Horizontal).toString());
    table.append(titles);
    // A long export keeps the window painted; what the user types waits until it ends, so
    // the grid is exported as it was when the export began.
    QElapsedTimer sincePainted;
    sincePainted.start();
    for (int row = 0; row < rows; ++row) {
        QStringList texts;
        texts.reserve(columns);
        for (int column = 0; column < columns; ++column)
            texts.append(超级列表框1->cell(row, column));
        table.append(std::move(texts));
        if (sincePainted.elapsed() >= 50) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePainted.restart();
        }
    }

    XlsWriter writer;
    const XlsSaveResult result = writer.XlsSave(table, fileName);
    if (result == XlsSaveResult::Saved && writer.lostCells() > 0)
        Dialogs::information(this,
                             QStringLiteral("导出完毕\n%1 个单元格含有无法写入的字符，已写为“?”")
                                 .arg(writer.lostCells()));
    else if (result == XlsSaveResult::Saved)
        Dialogs::information(this, QStringLiteral("导出完毕"));
    else
        Dialogs::information(this, QStringLiteral("导出失败") + u'\n' +
                                       refusalReason(result, writer, fileName));
}
