// SPDX-License-Identifier: MIT
#include "clinic/main/work_area.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Room kept beside a control that the focus brings into view.
constexpr int kFocusMargin = 10;

} // namespace

WorkAreaPlacement PlaceWorkWindow(QSize contentArea, QSize window, int coveredLeft) {
    // Centred in the whole content area, offsets truncated toward zero.
    const int centredLeft = static_cast<int>((contentArea.width() - window.width()) / 2.0);
    const int centredTop = static_cast<int>((contentArea.height() - window.height()) / 2.0);
    // A window the content area holds whole sits centred there, as large screens show it,
    // with nothing to scroll.
    if (window.width() <= contentArea.width() && window.height() <= contentArea.height())
        return {QRect(QPoint(0, 0), contentArea), QPoint(centredLeft, centredTop), contentArea};
    coveredLeft = std::clamp(coveredLeft, 0, contentArea.width());
    const QRect viewport(coveredLeft, 0, contentArea.width() - coveredLeft, contentArea.height());
    const QPoint pos(std::max(centredLeft - coveredLeft, 0), std::max(centredTop, 0));
    const QSize canvas(std::max(viewport.width(), pos.x() + window.width()),
                       std::max(viewport.height(), pos.y() + window.height()));
    return {viewport, pos, canvas};
}

WorkArea::WorkArea(QWidget *contentArea) : QScrollArea(contentArea) {
    setObjectName(QStringLiteral("工作区"));
    setFrameShape(QFrame::NoFrame);
    // A click on a control that takes no focus (a label) leaves the focus in the field that
    // had it, as it does inside a work window.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    // The content area's own colours show around the windows.
    viewport()->setAutoFillBackground(false);
    auto *canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("工作区画布"));
    canvas->setAutoFillBackground(false);
    setWidget(canvas);
    canvas->setAutoFillBackground(false);
    fitContentArea(0);
}

void WorkArea::fitContentArea(int coveredLeft) {
    m_coveredLeft = coveredLeft;
    fitCanvas(QSize(0, 0));
}

QPoint WorkArea::fitCanvas(QSize window) {
    const WorkAreaPlacement place = PlaceWorkWindow(parentWidget()->size(), window, m_coveredLeft);
    setGeometry(place.viewport);
    canvas()->resize(place.canvasSize);
    return place.windowPos;
}

void WorkArea::embed(QWidget *window) {
    const QPoint pos = fitCanvas(window->size());
    window->setParent(canvas());
    window->move(pos);
    window->installEventFilter(this);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// A closed window leaves the bare content area behind: nothing to scroll, no scroll bars.
bool WorkArea::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Hide && watched->parent() == canvas()) {
        const QList<QWidget *> windows =
            canvas()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (std::none_of(windows.cbegin(), windows.cend(),
                         [](const QWidget *window) { return window->isVisible(); }))
            fitCanvas(QSize(0, 0));
    }
    return QScrollArea::eventFilter(watched, event);
}

// Tab moves the focus on and brings the control into view when it is not; the focus passed on
// by a control that is hidden or disabled (a calendar after its pick, a pick list after its
// choice) leaves the scroll position where the user put it.
bool WorkArea::focusNextPrevChild(bool next) {
    const QWidget *before = QApplication::focusWidget();
    const bool movedByUser = before && before->isVisible() && before->isEnabled();
    if (!QWidget::focusNextPrevChild(next))
        return false;
    QWidget *focus = focusWidget();
    if (movedByUser && focus && canvas()->isAncestorOf(focus)) {
        const QRect shown(focus->mapTo(viewport(), QPoint(0, 0)), focus->size());
        if (!viewport()->rect().contains(shown))
            ensureWidgetVisible(focus, kFocusMargin, kFocusMargin);
    }
    return true;
}
