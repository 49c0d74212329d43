// SPDX-License-Identifier: MIT
// The clinic's settings: clinic name and staff, print font and margins, the local printers
// and the login password.
#pragma once

#include "clinic/platform/font_directory.h"
#include "clinic/platform/printer_directory.h"
#include "clinic/ui/work_window.h"

#include <QVariantList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SettingsWindow final : public WorkWindow {
    Q_OBJECT

public:
    // Reads the settings row and lists the given printers and fonts (the system's by
    // default); both directories are only asked during the creation.
    explicit SettingsWindow(WorkWindowHost &host,
                            const PrinterDirectory &printers = SystemPrinters(),
                            const FontDirectory &fonts = SystemFonts());

private slots:
    void saveSettings();
    void changePassword();

private:
    void createControls();
    void loadSettingsRow();
    void fillFontList(const FontDirectory &fonts);
    // Selects the font and size read from the settings row.
    void showSavedFont();
    // Replaces the box's items with the local printers' names, then selects the default.
    void FillPrinterCombo(QComboBox *box, const PrinterDirectory &printers);
    void SelectDefaultPrinter(QComboBox *box, const PrinterDirectory &printers);
    // Runs a change of the settings row and says whether it was stored.
    void runSettingsUpdate(const QString &sql, const QVariantList &values);
    // Tells why nothing is written while the settings row was not read.
    void refuseUnread(const QString &what);

    // Set once the settings row was read; the password only when a row held one.
    bool m_settingsRead = false;
    bool m_passwordRead = false;
    QString m_readFailure; // why the settings could not be read
    QString m_savedFont;
    QString m_savedFontSize;

    QGroupBox *分组框1 = nullptr; // the password
    QLabel *标签1 = nullptr, *标签2 = nullptr;
    QLineEdit *编辑框1 = nullptr; // old password
    QLineEdit *编辑框2 = nullptr; // new password
    QPushButton *按钮1 = nullptr;

    QGroupBox *分组框2 = nullptr; // clinic and staff
    QLabel *标签3 = nullptr, *标签4 = nullptr, *标签5 = nullptr, *标签6 = nullptr;
    QLabel *标签7 = nullptr;
    QLineEdit *编辑框3 = nullptr; // qiyename
    QLineEdit *编辑框4 = nullptr; // yishi
    QLineEdit *编辑框5 = nullptr; // peiyao
    QLineEdit *编辑框6 = nullptr; // morenfeibie
    QLineEdit *编辑框7 = nullptr; // morenkebie

    QGroupBox *分组框3 = nullptr; // print font and margins
    QLabel *标签9 = nullptr, *标签13 = nullptr, *标签8 = nullptr, *标签14 = nullptr;
    QLabel *标签10 = nullptr, *标签15 = nullptr, *标签11 = nullptr, *标签16 = nullptr;
    QComboBox *组合框4 = nullptr; // font
    QComboBox *组合框5 = nullptr; // font size
    QLineEdit *编辑框处方左边距 = nullptr;
    QLineEdit *编辑框处方上边距 = nullptr;
    QLineEdit *编辑框病历左边距 = nullptr;
    QLineEdit *编辑框病历上边距 = nullptr;
    QLineEdit *编辑框输注卡边距 = nullptr;
    QLineEdit *编辑框输液上边距 = nullptr;

    QGroupBox *分组框4 = nullptr; // printers, shown only
    QLabel *标签23 = nullptr, *标签22 = nullptr, *标签20 = nullptr;
    QComboBox *组合框1 = nullptr, *组合框2 = nullptr, *组合框3 = nullptr;

    QPushButton *按钮2 = nullptr; // save
    QPushButton *按钮3 = nullptr; // cancel, no action
};
