// SPDX-License-Identifier: MIT
#include "clinic/main/login_window.h"

#include "clinic/data/clinic_schema.h"
#include "clinic/main/main_window.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/app_globals.h"
#include "clinic/ui/control_factory.h"
#include "clinic/util/window_helpers.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

extern "C" const unsigned char korvan_login_background[];
extern "C" const unsigned long long korvan_login_background_size;

namespace {

constexpr quint32 Orange = 0x0080FF;
constexpr quint32 VeryLightGrey = 0xECECEC;
constexpr quint32 White = 0xFFFFFF;

const QPixmap &background() {
    // The image is decoded once, on the first call, and the same pixmap is reused by every later
    // paint. If decoding fails, the pixmap stays null.
    static const QPixmap picture = [] {
        QPixmap pixmap;
        pixmap.loadFromData(korvan_login_background, uint(korvan_login_background_size), "JPG");
        return pixmap;
    }();
    return picture;
}

// The font is taken by value, so the caller's font is left unchanged.
QFont pixelFont(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel *makeButtonLabel(QWidget *parent, const QString &name, int left, const QString &caption) {
    // Both buttons share the top edge 223 and the size 88×44; only the left edge differs (176 for
    // login, 296 for exit).
    QLabel *label = Controls::label(parent, name, {left, 223, 88, 44}, caption, Qt::AlignCenter);
    label->setFont(pixelFont(QFont(QStringLiteral("微软雅黑")), 20));
    SetWidgetColours(label, Orange, VeryLightGrey);
    return label;
}

} // namespace

LoginWindow::LoginWindow(MainWindow &main)
    : QWidget(&main, Qt::Window | Qt::FramelessWindowHint), m_main(main) {
    setObjectName(QStringLiteral("LoginWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setGeometry(50, 50, 550, 400);

    // The box opens already holding the initial password.
    编辑框_登录 = new QLineEdit(ClinicSchema::initialPassword, this);
    编辑框_登录->setObjectName(QStringLiteral("编辑框_登录"));
    编辑框_登录->setGeometry(170, 147, 224, 38);
    编辑框_登录->setFont(pixelFont(font(), 20));
    编辑框_登录->setEchoMode(QLineEdit::Password);
    connect(编辑框_登录, &QLineEdit::returnPressed, this, &LoginWindow::attemptLogin);

    透明标签1 = new QLabel(
        QStringLiteral("输入密码（初始密码为%1）").arg(ClinicSchema::initialPassword), this);
    透明标签1->setObjectName(QStringLiteral("透明标签1"));
    透明标签1->setGeometry(177, 185, 215, 34);
    透明标签1->setFont(pixelFont(font(), 16, true));

    标签_登录 = makeButtonLabel(this, QStringLiteral("标签_登录"), 176, QStringLiteral("登录"));
    标签_关闭 = makeButtonLabel(this, QStringLiteral("标签_关闭"), 296, QStringLiteral("退出"));
    // The two labels act as buttons through eventFilter.
    标签_登录->installEventFilter(this);
    标签_关闭->installEventFilter(this);

    LoadLoginPassword();
}

void LoginWindow::LoadLoginPassword() {
    // Without a settings row the password holds no value, so only an empty box matches.
    AppGlobals::LoginPassword.clear();
    m_main.记录集1.open(QStringLiteral("select * from shezhi where ID = 1"), 1);
    m_main.记录集1.first();
    m_main.记录集1.readText(u"mima", AppGlobals::LoginPassword);
    m_main.记录集1.close();
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event) {
    // The cast happens before the type is known, but mouse is only dereferenced after a press or
    // release check has passed, because && short-circuits.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool leftPress =
        event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
    const bool leftRelease =
        event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
    // Exit acts on the press itself, while login waits for the release.
    if (watched == 标签_关闭 && leftPress) {
        close();
        return true;
    }
    if (watched == 标签_登录 && leftPress) {
        SetWidgetColours(标签_登录, White, Orange);
        return true;
    }
    if (watched == 标签_登录 && leftRelease) {
        SetWidgetColours(标签_登录, Orange, VeryLightGrey);
        // A release outside the label does not log in, so dragging off the button cancels it.
        if (标签_登录->rect().contains(mouse->position().toPoint()))
            attemptLogin();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LoginWindow::attemptLogin() {
    // Exact comparison: letter case counts, and an empty box matches only an empty password.
    if (编辑框_登录->text() == AppGlobals::LoginPassword) {
        showWelcomePanel();
        // The flag is set before close() because closeEvent reads it and would otherwise close the
        // main window too.
        m_loggedIn = true;
        close();
        return;
    }
    Dialogs::information(this, QStringLiteral("密码错误"));
    编辑框_登录->clear();
}

void LoginWindow::showWelcomePanel() {
    const QLabel *area = m_main.标签_父;
    QLabel *panel = m_main.透明标签_父;
    // The panel is centred over the area. For example, an area at x 180 that is 1248 wide and a
    // panel 424 wide give x = 180 + 412 = 592.
    panel->move(area->x() + int((area->width() - panel->width()) / 2.0),
                area->y() + int((area->height() - panel->height()) / 2.0));
    panel->show();
}

void LoginWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The picture is stretched to the window's whole rectangle.
    painter.drawPixmap(rect(), background());
}

void LoginWindow::closeEvent(QCloseEvent *event) {
    // Any way out of the login other than the right password ends the program: the main
    // window is never left usable without it.
    event->accept();
    if (!m_loggedIn)
        m_main.close();
}
