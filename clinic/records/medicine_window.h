// SPDX-License-Identifier: MIT
// The medicine catalogue: the table yaopin in a grid, searched by pinyin initials and kept
// by hand through the edit fields under the grid; its export to a worksheet file.
#pragma once

#include "clinic/ui/work_window.h"

#include <QVariantList>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class ReportList;

// Every control is a public member named like its objectName, created, placed and captioned
// by createControls() (medicine_controls.cpp). The grid 超级列表框1 is a ReportList
// (clinic/ui/report_list.h) with the columns of a yaopin row: yaoname, yongfa, danwei,
// danjia, douwei, ping, fenlei.
class MedicineWindow final : public WorkWindow {
    Q_OBJECT

public:
    explicit MedicineWindow(WorkWindowHost &host);

    // Search bar.
    QLabel *标签1 = nullptr;
    QLineEdit *编辑框_查询 = nullptr;
    QRadioButton *单选框_西成药 = nullptr;
    QRadioButton *单选框_中药 = nullptr;
    QRadioButton *单选框_收费项目 = nullptr;
    QRadioButton *单选框_用法 = nullptr;
    QComboBox *组合框_查 = nullptr; // "西成药·全部", then the fifteen categories

    ReportList *超级列表框1 = nullptr;
    QMenu *菜单1 = nullptr; // the grid's pop-up menu: "修改", "删除"

    // Edit fields of one row.
    QLabel *标签2 = nullptr;
    QLineEdit *编辑框_name = nullptr;
    QLineEdit *编辑框_liang = nullptr; // the pack size, stored after the name and a blank
    QLabel *标签4 = nullptr;
    QComboBox *组合框_danwei = nullptr;
    QLabel *标签21 = nullptr;
    QLineEdit *编辑框_danjia = nullptr;
    QLabel *标签5 = nullptr;
    QLineEdit *编辑框_douwei = nullptr;
    QLabel *标签3 = nullptr;
    QLineEdit *编辑框_yongfa = nullptr;
    QLabel *标签6 = nullptr;
    QLineEdit *编辑框_ping = nullptr;
    QLabel *标签7 = nullptr;
    QComboBox *组合框_fenlei = nullptr;

    QPushButton *按钮_帮助 = nullptr; // no action
    QPushButton *按钮_添加 = nullptr;
    QPushButton *按钮_修改 = nullptr;
    QPushButton *按钮_删除 = nullptr;
    QPushButton *按钮_导出 = nullptr;
    QPushButton *按钮_导入 = nullptr;
    QPushButton *按钮_清空 = nullptr;

    // The quick-symbol panel: its frame, its caption and the labels 标签9 to 标签19.
    QLabel *标签8 = nullptr;
    QLabel *标签20 = nullptr;
    std::array<QLabel *, 11> 符号标签{};

    // Refills the grid with every row whose ping contains the initials of the search box,
    // whatever category is chosen; no row is selected afterwards.
    void ReloadDrugList();
    // The same narrowed by the checked radio button and the item of 组合框_查.
    void MedicineSearch();
    // Copies the selected row into the edit fields and remembers its name in EditedDrugName.
    void ShowSelectedDrug();
    void AddDrug();
    // Changes every row named EditedDrugName (the row last shown) to the fields' values.
    void UpdateSelectedDrug();
    // Deletes every row named like the selected row.
    void DeleteSelectedDrug();
    // 按钮_清空: empties the six edit boxes.
    void ClearDrugFields();
    // Types the label's caption into the control that has the focus, through the clipboard.
    void PasteLabelCaption(const QLabel *label);
    // Writes the rows the grid shows, under its column titles, to a chosen worksheet file.
    void ExportDrugListToExcel();
    // Adds the medicines of a chosen workbook's active sheet whose names the catalogue lacks.
    void ImportDrugsFromExcel();

private:
    void createControls();
    void setupActions();
    // Fills the grid with the rows whose ping contains the initials of the search box and,
    // unless it is empty, whose category contains the given text.
    void fillDrugList(const QString &category);
    // The values of add and modify, in the column order yaoname .. fenlei, the price as an
    // amount's text; nothing, said to the user, when the price is refused.
    std::optional<QVariantList> drugFieldValues();
    // Says that a statement failed, and why (the database in use, ...).
    void reportFailure(const QString &caption);
    void showGridMenu();
};
