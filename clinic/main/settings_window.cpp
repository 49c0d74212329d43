// SPDX-License-Identifier: MIT
// The settings window's creation, its save and its password change.
#include "clinic/main/settings_window.h"

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/app_globals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QString selectedText(const QComboBox *box) {
    return box->currentIndex() < 0 ? QString() : box->itemText(box->currentIndex());
}

} // namespace

SettingsWindow::SettingsWindow(WorkWindowHost &host, const PrinterDirectory &printers,
                               const FontDirectory &fonts)
    : WorkWindow(host) {
    setObjectName(QStringLiteral("SettingsWindow"));
    createControls();
    connect(按钮1, &QPushButton::clicked, this, &SettingsWindow::changePassword);
    connect(按钮2, &QPushButton::clicked, this, &SettingsWindow::saveSettings);

    loadSettingsRow();
    fillFontList(fonts);
    showSavedFont();
    for (QComboBox *box : {组合框1, 组合框2, 组合框3})
        FillPrinterCombo(box, printers);
}

void SettingsWindow::loadSettingsRow() {
    const std::pair<const char16_t *, QLineEdit *> boxes[] = {
        {u"qiyename", 编辑框3},         {u"yishi", 编辑框4},
        {u"peiyao", 编辑框5},           {u"morenfeibie", 编辑框6},
        {u"morenkebie", 编辑框7},       {u"chuleft", 编辑框处方左边距},
        {u"chutop", 编辑框处方上边距},  {u"bingleft", 编辑框病历左边距},
        {u"bingtop", 编辑框病历上边距}, {u"kaleft", 编辑框输注卡边距},
        {u"katop", 编辑框输液上边距},
    };
    // Without a settings row no password from an earlier opening may count.
    AppGlobals::SettingsPassword.clear();
    if (!记录集1.open(QStringLiteral("shezhi"), Recordset::TableName)) {
        m_readFailure = 数据库连接1.lastError();
        Dialogs::information(this, QStringLiteral("无法读取设置：") + m_readFailure);
        return;
    }
    m_settingsRead = true;
    const int count = 记录集1.recordCount();
    记录集1.first();
    for (int i = 0; i < count; ++i) {
        记录集1.readText(u"mima", AppGlobals::SettingsPassword);
        m_passwordRead = true;
        for (const auto &[column, box] : boxes) {
            box->setText(记录集1.text(column));
            // A text wider than the box shows from its first character.
            box->setCursorPosition(0);
        }
        m_savedFont = 记录集1.text(u"font");
        m_savedFontSize = 记录集1.text(u"fontsize");
        记录集1.next();
    }
    记录集1.close();
}

void SettingsWindow::fillFontList(const FontDirectory &fonts) {
    // Neither an ASCII letter nor "@" first: the Chinese faces and those named by digits.
    static const QRegularExpression listed(QStringLiteral("^[^A-Za-z@].*"));
    QStringList names;
    for (const QString &family : fonts.families()) {
        if (listed.match(family).hasMatch())
            names << family;
    }
    组合框4->addItems(names);
    组合框4->setCurrentIndex(names.lastIndexOf(QStringLiteral("宋体")));
}

void SettingsWindow::showSavedFont() {
    // A saved font or size the lists do not offer leaves their defaults selected.
    if (const int font = 组合框4->findText(m_savedFont); font >= 0 && !m_savedFont.isEmpty())
        组合框4->setCurrentIndex(font);
    if (const int size = 组合框5->findText(m_savedFontSize); size >= 0)
        组合框5->setCurrentIndex(size);
}

void SettingsWindow::FillPrinterCombo(QComboBox *box, const PrinterDirectory &printers) {
    box->clear();
    if (const std::optional<QStringList> names = printers.printerNames())
        box->addItems(*names);
    else
        Dialogs::plainMessage(this, QStringLiteral("枚举打印机失败"));
    SelectDefaultPrinter(box, printers);
}

void SettingsWindow::SelectDefaultPrinter(QComboBox *box, const PrinterDirectory &printers) {
    const QString name = printers.defaultPrinterName();
    box->setCurrentIndex(name.isEmpty() ? -1 : box->findText(name));
}

void SettingsWindow::saveSettings() {
    // Boxes left empty by a failed read would overwrite every setting with blanks.
    if (!m_settingsRead) {
        refuseUnread(QStringLiteral("未能读取设置，不能保存"));
        return;
    }
    runSettingsUpdate(
        QStringLiteral("update shezhi set qiyename = ?,yishi = ?,peiyao = ?,morenfeibie = "
                       "?,morenkebie = ?,font = ?,fontsize = ?,chuleft = ?,chutop = ?,bingleft "
                       "= ?,bingtop = ?,kaleft = ?,katop = ?  where ID=1"),
        {编辑框3->text(), 编辑框4->text(), 编辑框5->text(), 编辑框6->text(), 编辑框7->text(),
         selectedText(组合框4), selectedText(组合框5), 编辑框处方左边距->text(),
         编辑框处方上边距->text(), 编辑框病历左边距->text(), 编辑框病历上边距->text(),
         编辑框输注卡边距->text(), 编辑框输液上边距->text()});
}

void SettingsWindow::changePassword() {
    if (!m_passwordRead) {
        refuseUnread(QStringLiteral("未能读取原密码，不能修改密码"));
        return;
    }
    // Checked against the password read when the window opened, not the one last set here.
    if (编辑框1->text() != AppGlobals::SettingsPassword) {
        Dialogs::information(this, QStringLiteral("原密码输入错误"));
        return;
    }
    if (编辑框2->text().isEmpty()) {
        Dialogs::information(this, QStringLiteral("请输入新密码"));
        return;
    }
    runSettingsUpdate(QStringLiteral("update shezhi set mima=? where ID=1"), {编辑框2->text()});
}

void SettingsWindow::refuseUnread(const QString &what) {
    Dialogs::information(this, m_readFailure.isEmpty() ? what : what + u'：' + m_readFailure);
}

void SettingsWindow::runSettingsUpdate(const QString &sql, const QVariantList &values) {
    if (!数据库连接1.execute(sql, values)) {
        Dialogs::information(this, QStringLiteral("修改失败：") + 数据库连接1.lastError());
        return;
    }
    // A settings row that is gone takes no change: that is no success either.
    Dialogs::information(this, 数据库连接1.changedRows() > 0
                                   ? QStringLiteral("修改成功")
                                   : QStringLiteral("修改失败：设置记录不存在"));
}
