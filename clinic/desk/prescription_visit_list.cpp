// SPDX-License-Identifier: MIT
// The desk's visit list: the fill of every visit, newest first. The fills select only the
// six columns the list shows: with hundreds of thousands of visits, reading every column
// would double the time of each refill.
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/app_globals.h"

void PrescriptionWindow::ReloadVisitList() {
    FillVisitList(
        QStringLiteral("select ID,姓名,性别,年龄,就诊日期,是否结算 from 门诊日志 order by ID desc"),
        {}, {});
}

bool PrescriptionWindow::readVisits(const QString &sql, const QVariantList &values) {
    if (记录集1.open(sql, Recordset::SelectStatement, values))
        return true;
    Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
    return false;
}

void PrescriptionWindow::FillVisitList(const QString &sql, const QVariantList &values,
                                       const std::function<bool(const QString &)> &acceptDate) {
    // A list that could not be read keeps what it showed: an empty one would say "no visits".
    if (!readVisits(sql, values))
        return;
    记录集1.first();
    const int count = 记录集1.recordCount();
    // The list's columns in order: name, sex, age, visit date, settlement, ID.
    const QList<int> columns = {记录集1.columnIndex(u"姓名"),     记录集1.columnIndex(u"性别"),
                                记录集1.columnIndex(u"年龄"),     记录集1.columnIndex(u"就诊日期"),
                                记录集1.columnIndex(u"是否结算"), 记录集1.columnIndex(u"ID")};
    std::vector<int> rows;
    rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        if (!acceptDate || acceptDate(记录集1.textAt(row, columns[3])))
            rows.push_back(row);
    }
    超级列表框_门诊日志->setRows(记录集1.result(), columns, std::move(rows));
    记录集1.close();
    超级列表框_门诊日志->setSelectedRow(AppGlobals::VisitListSelectedRow);
    超级列表框_门诊日志->setFocus();
}
