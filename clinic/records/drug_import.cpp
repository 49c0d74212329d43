// SPDX-License-Identifier: MIT
#include "clinic/records/drug_import.h"

#include "clinic/billing/catalogue_price.h"
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/records/workbook_reader.h"

#include <QSet>

namespace {

// The sheet's columns A to H.
enum Column { Name = 1, PackSize, Unit, Usage, Price, Drawer, Pinyin, Category };
constexpr int kColumns = Category;
constexpr int kTextColumnLength = 255;
constexpr int kListedRefusals = 5;

// Why the database refused a row: the catalogue column that is too long, else its reason.
QString refusalReason(const QStringList &values, const QString &databaseReason) {
    static const QStringList titles = {QStringLiteral("药物名称"), QStringLiteral("用法用量"),
                                       QStringLiteral("单位"),     QStringLiteral("单价"),
                                       QStringLiteral("斗位"),     QStringLiteral("拼音"),
                                       QStringLiteral("分类")};
    for (int i = 0; i < values.size(); ++i)
        if (values[i].size() > kTextColumnLength)
            return QStringLiteral("%1超过 %2 个字符").arg(titles[i]).arg(kTextColumnLength);
    return databaseReason;
}

// A name as the catalogue's column compares it: A to Z without case, every other character
// as it stands.
QString catalogueKey(QString name) {
    for (QChar &c : name) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return name;
}

// The rows of the sheet inserted within the import's transaction. False at the first failure
// that ends the import: the catalogue unread (import.error says so) or a failed insert other
// than a row refused for what it holds.
bool insertRows(Connection &connection, Recordset &recordset, const WorksheetCells &cells,
                DrugImport &import) {
    // The catalogue's names, read once inside the transaction: yaoname has no index, and a
    // query per row would scan the whole table for every row of the sheet.
    QSet<QString> names;
    if (!recordset.open(QStringLiteral("select yaoname from yaopin"), Recordset::SelectStatement)) {
        import.error = QStringLiteral("无法读取药品目录：") + connection.lastError();
        return false;
    }
    for (recordset.first(); !recordset.endReached(); recordset.next())
        names.insert(catalogueKey(recordset.text(u"yaoname")));
    recordset.close();
    // A row without any cell is no medicine (it could have no price): it is read, and left.
    const QList<int> heldRows = cells.rows();
    auto nextHeld = heldRows.cbegin();
    for (int row = 1; row <= cells.lastRow(); ++row) {
        while (nextHeld != heldRows.cend() && *nextHeld < row)
            ++nextHeld;
        if (nextHeld == heldRows.cend() || *nextHeld != row) {
            const int end = nextHeld == heldRows.cend() ? cells.lastRow() + 1 : *nextHeld;
            import.rows += end - row;
            row = end - 1;
            continue;
        }
        ++import.rows;
        QString cell[kColumns + 1];
        for (int column = Name; column <= Category; ++column)
            cell[column] = cells.text(row, column);
        const QString name = cell[Name] + QLatin1Char(' ') + cell[PackSize];
        // Checked row by row, so that a name twice in the sheet finds its first row.
        if (names.contains(catalogueKey(name))) {
            ++import.present;
            continue;
        }
        const CataloguePrice price = CataloguePrice::Read(cell[Price], cell[Category]);
        if (!price.refusal.isEmpty()) {
            import.refused.append({row, price.refusal});
            continue;
        }
        // In the order of the grid's columns and of the insert's.
        const QStringList values = {name,         cell[Usage],  cell[Unit],    price.text,
                                    cell[Drawer], cell[Pinyin], cell[Category]};
        QVariantList bound;
        for (const QString &value : values)
            bound << value;
        if (connection.execute(QStringLiteral("INSERT INTO yaopin (yaoname,yongfa,danwei,danjia,"
                                              "douwei,ping,fenlei) VALUES (?,?,?,?,?,?,?)"),
                               bound)) {
            ++import.inserted;
            names.insert(catalogueKey(name));
            continue;
        }
        // A row refused for what it holds is left out and the others go on; any other failure
        // (the disk full, the file held) ends the import.
        if (!connection.lastFailureWasRefusal() || !connection.inTransaction())
            return false;
        import.refused.append({row, refusalReason(values, connection.lastError())});
    }
    return true;
}

} // namespace

DrugImport importDrugRows(Connection &connection, Recordset &recordset,
                          const WorksheetCells &cells) {
    DrugImport import;
    if (connection.transaction([&] { return insertRows(connection, recordset, cells, import); }))
        return import;
    // Nothing of the sheet was stored.
    const int rows = import.rows;
    const QString unread = import.error;
    import = DrugImport();
    import.rows = rows;
    import.error =
        !unread.isEmpty()
            ? unread
            : QStringLiteral("无法写入数据库：%1，没有导入任何药品。").arg(connection.lastError());
    return import;
}

DrugImport importDrugWorkbook(Connection &connection, Recordset &recordset,
                              const QString &fileName) {
    WorkbookLimits limits;
    limits.columns = kColumns;
    const WorkbookRead read = readWorkbook(fileName, limits);
    if (!read.ok()) {
        DrugImport import;
        import.error = QStringLiteral("无法读取文件：") + read.error;
        return import;
    }
    return importDrugRows(connection, recordset, read.cells);
}

QString drugImportMessage(const DrugImport &import) {
    if (!import.error.isEmpty())
        return import.error;
    if (import.refused.isEmpty())
        return {};
    QStringList lines = {QStringLiteral("%1 行未能导入：").arg(import.refused.size())};
    for (const RefusedDrugRow &refused : import.refused.mid(0, kListedRefusals))
        lines << QStringLiteral("第 %1 行：%2").arg(refused.row).arg(refused.reason);
    if (import.refused.size() > kListedRefusals)
        lines << QStringLiteral("……");
    return lines.join(QLatin1Char('\n'));
}
