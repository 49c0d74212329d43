// SPDX-License-Identifier: MIT
// MainWindow's navigation labels, their hover colours and the exit label.
#include "clinic/main/main_window.h"
#include "clinic/ui/app_globals.h"
#include "clinic/util/window_helpers.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr quint32 LightGrey = 0xC0C0C0;
constexpr quint32 DarkGrey = 0x606060;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Orange = 0x0080FF;

} // namespace

const MainWindow::HoverColours MainWindow::NavHoverColours{DarkGrey, LightGrey, White, DarkGrey};
const MainWindow::HoverColours MainWindow::TopHoverColours{White, Orange, Orange, White};

const MainWindow::NavLabel *MainWindow::navLabelOf(QObject *object) const {
    for (const NavLabel &nav : m_navLabels) {
        if (nav.label == object)
            return &nav;
    }
    return nullptr;
}

bool MainWindow::event(QEvent *event) {
    // A modal box blocks this window while a hovered label may hold the mouse capture: the
    // capture would keep every click from the box, and the label could never see the
    // pointer leave. The label lets go as if the pointer had left it.
    if (event->type() == QEvent::WindowBlocked && AppGlobals::HoverCaptureActive) {
        auto *label = qobject_cast<QLabel *>(QWidget::mouseGrabber());
        if (label && navLabelOf(label))
            endHover(label, NavHoverColours, true);
        else if (label && label == 标签_退出)
            endHover(label, TopHoverColours, false);
    }
    return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    const NavLabel *nav = navLabelOf(watched);
    if (!nav && watched != 标签_退出)
        return QWidget::eventFilter(watched, event);
    auto *label = static_cast<QLabel *>(watched);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (nav)
            NavLabelHover(label, mouse->globalPosition().toPoint());
        else
            TopLabelHover(label, mouse->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonPress:
        if (nav && nav->actsOnPress && mouse->button() == Qt::LeftButton)
            navigate(*nav);
        break;
    case QEvent::MouseButtonRelease: {
        // A release counts on a label only: the pressed label, or the one a drag from it
        // has lit up.
        if (mouse->button() != Qt::LeftButton)
            break;
        QLabel *target = hoverLabelAt(mouse->globalPosition().toPoint());
        if (!target || (target != label && target != QWidget::mouseGrabber()))
            break;
        if (target == 标签_退出)
            close();
        else if (const NavLabel *released = navLabelOf(target); !released->actsOnPress)
            navigate(*released);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::navigate(const NavLabel &nav) {
    AppGlobals::SelectedNavWindowId = this;
    AppGlobals::SelectedNavLabelId = nav.label;
    ResetNavLabelColours();
    SetBackgroundColour(nav.label, DarkGrey);
    CloseEmbeddedWindows();
    loadWorkWindow(nav.kind);
    透明标签_父->hide();
}

void MainWindow::ResetNavLabelColours() {
    for (const NavLabel &nav : m_navLabels)
        SetBackgroundColour(nav.label, LightGrey);
    for (const NavLabel &nav : m_navLabels)
        SetTextColour(nav.label, DarkGrey);
    if (QWidget *selected = AppGlobals::SelectedNavLabelId)
        SetTextColour(selected, White);
}

void MainWindow::NavLabelHover(QLabel *label, QPoint pointer) {
    hoverLabel(label, pointer, NavHoverColours, true);
}

void MainWindow::TopLabelHover(QLabel *label, QPoint pointer) {
    hoverLabel(label, pointer, TopHoverColours, false);
}

namespace {

// The label's window rectangle in screen coordinates; a pointer on its edge is inside.
bool PointerOnLabel(const QLabel *label, QPoint pointer) {
    const QPoint topLeft = label->mapToGlobal(QPoint(0, 0));
    return pointer.x() >= topLeft.x() && pointer.x() <= topLeft.x() + label->width() &&
           pointer.y() >= topLeft.y() && pointer.y() <= topLeft.y() + label->height();
}

} // namespace

QLabel *MainWindow::hoverLabelAt(QPoint pointer) const {
    for (const NavLabel &nav : m_navLabels) {
        if (PointerOnLabel(nav.label, pointer))
            return nav.label;
    }
    return PointerOnLabel(标签_退出, pointer) ? 标签_退出 : nullptr;
}

void MainWindow::hoverLabel(QLabel *label, QPoint pointer, const HoverColours &colours,
                            bool keepSelectedLook) {
    if (AppGlobals::HoverCaptureActive) {
        if (!PointerOnLabel(label, pointer))
            endHover(label, colours, keepSelectedLook);
    } else if (PointerOnLabel(label, pointer)) {
        label->grabMouse();
        AppGlobals::HoverCaptureActive = true;
        SetWidgetColours(label, colours.hotText, colours.hotBackground);
    } else if (QLabel *under = hoverLabelAt(pointer)) {
        // While a button is held the pressed label keeps receiving the moves after it has
        // let go of the capture; they belong to the label under the pointer.
        if (navLabelOf(under))
            NavLabelHover(under, pointer);
        else
            TopLabelHover(under, pointer);
    }
}

void MainWindow::endHover(QLabel *label, const HoverColours &colours, bool keepSelectedLook) {
    AppGlobals::HoverCaptureActive = false;
    SetWidgetColours(label, colours.idleText, colours.idleBackground);
    if (QWidget *selected = AppGlobals::SelectedNavLabelId; keepSelectedLook && selected)
        SetWidgetColours(selected, White, DarkGrey);
    label->releaseMouse();
}
