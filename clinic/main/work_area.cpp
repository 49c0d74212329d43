// SPDX-License-Identifier: MIT
#include "clinic/main/work_area.h"

#include <QScrollBar>

#include <algorithm>

WorkAreaPlacement PlaceWorkWindow(QSize contentArea, QSize window, int coveredLeft) {
    coveredLeft = std::clamp(coveredLeft, 0, contentArea.width());
    const QRect viewport(coveredLeft, 0, contentArea.width() - coveredLeft, contentArea.height());
    // Centred in the whole content area, offsets truncated toward zero.
    const int centredLeft = static_cast<int>((contentArea.width() - window.width()) / 2.0);
    const int centredTop = static_cast<int>((contentArea.height() - window.height()) / 2.0);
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
    const WorkAreaPlacement place =
        PlaceWorkWindow(parentWidget()->size(), QSize(0, 0), m_coveredLeft);
    setGeometry(place.viewport);
    canvas()->resize(place.canvasSize);
}

void WorkArea::embed(QWidget *window) {
    const WorkAreaPlacement place =
        PlaceWorkWindow(parentWidget()->size(), window->size(), m_coveredLeft);
    setGeometry(place.viewport);
    canvas()->resize(place.canvasSize);
    window->setParent(canvas());
    window->move(place.windowPos);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}
