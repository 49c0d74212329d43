// SPDX-License-Identifier: MIT
// The scrolling area inside the main window's content area in which the work windows live.
// Where the content area holds a work window whole, the window is centred in it; where it
// does not, the window sits at the area's top left, right of the navigation labels, and the
// area scrolls so that every control can be reached. Only the user scrolls it, or a Tab onto
// a control out of view.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Sizes the area and its canvas for a window of the given size; gives the window's place.
    QPoint fitCanvas(QSize window);

    int m_coveredLeft = 0;
};
