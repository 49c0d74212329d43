// SPDX-License-Identifier: MIT
// A list as the user sees and moves it. What shows on the screen is what was last painted:
// the pixels its window holds, not a fresh paint, so that rows left stale by a scroll show as
// they are.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

// The pixels the screen shows of an area of the widget.
inline QImage shownPixels(QWidget *widget, QRect area) {
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, area.topLeft());
    return QGuiApplication::primaryScreen()
        ->grabWindow(window->winId(), at.x(), at.y(), area.width(), area.height())
        .toImage();
}

inline QImage shownPixels(QWidget *widget) {
    return shownPixels(widget, widget->rect());
}

// Whether the area of the widget shows text: the shades of its letters' edges, where a bare
// row shows its face and at most a line or two.
inline bool paintedWithInk(QWidget *widget, QRect area) {
    const QImage pixels = shownPixels(widget, area);
    QSet<QRgb> colours;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            colours.insert(pixels.pixel(x, y));
    return colours.size() > 4;
}

// What a cell shows on the screen: its text, nothing, or the cell is not on the screen (out of
// the view or the window, or under another widget), so that a test never takes a hidden cell
// for an empty one.
enum class CellShown { Text, Empty, OffScreen };

inline CellShown cellShown(QAbstractItemView *view, int row, int column) {
    const QRect cell = view->visualRect(view->model()->index(row, column)).adjusted(1, 1, -1, -1);
    QWidget *viewport = view->viewport();
    if (cell.isEmpty() || !viewport->visibleRegion().contains(cell))
        return CellShown::OffScreen;
    QWidget *window = viewport->window();
    for (const QPoint corner :
         {cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight()}) {
        if (window->childAt(viewport->mapTo(window, corner)) != viewport)
            return CellShown::OffScreen;
    }
    return paintedWithInk(viewport, cell) ? CellShown::Text : CellShown::Empty;
}

// The rows whose cell in the column shows whole on the screen, top to bottom.
inline QList<int> rowsOnScreen(QAbstractItemView *view, int column) {
    const int rows = view->model()->rowCount();
    const int first = view->indexAt(QPoint(1, 1)).row();
    const int last = view->indexAt(QPoint(1, view->viewport()->height() - 1)).row();
    QList<int> shown;
    for (int row = std::max(first, 0); row < rows && (last < 0 || row <= last); ++row) {
        if (cellShown(view, row, column) != CellShown::OffScreen)
            shown << row;
    }
    return shown;
}

// One notch of the mouse wheel upwards over the view.
inline void wheelUp(QAbstractItemView *view) {
    QWidget *viewport = view->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}
