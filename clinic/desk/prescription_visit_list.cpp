// SPDX-License-Identifier: MIT
// The desk's visit list: the fill of every visit, newest first.
#include "clinic/data/recordset.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"
#include "clinic/main/app_globals.h"

void PrescriptionWindow::ReloadVisitList() {
    FillVisitList(QStringLiteral("select * from 门诊日志 order by ID desc"), {}, {});
}

void PrescriptionWindow::FillVisitList(const QString &sql, const QVariantList &values,
                                       const std::function<bool(const QString &)> &acceptDate) {
    static const char16_t *const columns[] = {u"姓名",     u"性别",     u"年龄",
                                              u"就诊日期", u"是否结算", u"ID"};
    超级列表框_门诊日志->clearRows();
    记录集1.open(sql, Recordset::SelectStatement, values);
    记录集1.first();
    const int count = 记录集1.recordCount();
    QStringList cells;
    cells.reserve(qsizetype(count) * 6);
    for (int i = 0; i < count; ++i) {
        if (!acceptDate || acceptDate(记录集1.text(u"就诊日期"))) {
            for (const char16_t *column : columns)
                cells.append(记录集1.text(QStringView(column)));
        }
        记录集1.next();
    }
    记录集1.close();
    超级列表框_门诊日志->setRows(std::move(cells));
    超级列表框_门诊日志->setSelectedRow(AppGlobals::VisitListSelectedRow);
    超级列表框_门诊日志->setFocus();
}
