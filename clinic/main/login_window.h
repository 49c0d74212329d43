// SPDX-License-Identifier: MIT
// The login window: one shared password, read from the settings row when it opens.
#pragma once

#include <QWidget>

class MainWindow;
class QLabel;
class QLineEdit;

class LoginWindow final : public QWidget {
    Q_OBJECT

public:
    // Opens modal over the main window; reads the stored password (LoadLoginPassword).
    explicit LoginWindow(MainWindow &main);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void attemptLogin();

private:
    void LoadLoginPassword();
    void showWelcomePanel();

    MainWindow &m_main;
    bool m_loggedIn = false;
    QLineEdit *编辑框_登录 = nullptr;
    QLabel *透明标签1 = nullptr;
    QLabel *标签_登录 = nullptr;
    QLabel *标签_关闭 = nullptr;
};
