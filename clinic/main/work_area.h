// SPDX-License-Identifier: MIT
// The scrolling area inside the main window's content area in which the work windows live.
// On a screen large enough a work window is centred in the content area; where it is not,
// the window sits at the area's top left, right of the navigation labels, and the area
// scrolls so that every control can be reached.
#pragma once

#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QSize>

struct WorkAreaPlacement {
    QRect viewport;   // in the content area's coordinates
    QPoint windowPos; // in the scrolled canvas's coordinates
    QSize canvasSize;
};

// Where a window of the given size goes in a content area of the given size whose left
// `coveredLeft` pixels lie under the navigation labels.
WorkAreaPlacement PlaceWorkWindow(QSize contentArea, QSize window, int coveredLeft);

class WorkArea final : public QScrollArea {
    Q_OBJECT

public:
    explicit WorkArea(QWidget *contentArea);

    // The parent of the work windows.
    QWidget *canvas() const { return widget(); }
    // Follows the content area's size; `coveredLeft` as for PlaceWorkWindow.
    void fitContentArea(int coveredLeft);
    // Makes the window a child of the canvas at its place and scrolls to it.
    void embed(QWidget *window);

private:
    int m_coveredLeft = 0;
};
