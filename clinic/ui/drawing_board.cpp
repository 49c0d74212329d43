// SPDX-License-Identifier: MIT
#include "clinic/ui/drawing_board.h"

#include <QMouseEvent>
#include <QPainter>

DrawingBoard::DrawingBoard(QWidget *parent) : QWidget(parent) {
    // Mouse tracking brings move events without a pressed button, which bareMouseMoved relies on.
    setMouseTracking(true);
    // The background is filled with the palette's window colour, white as set below.
    setAutoFillBackground(true);
    QPalette sheet = palette();
    sheet.setColor(QPalette::Window, Qt::white);
    setPalette(sheet);
}

void DrawingBoard::drawLine(QPoint from, QPoint to) {
    m_lines.append(QLine(from, to));
    update();
}

void DrawingBoard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(m_pen);
    // Every stored line is drawn again on each paint with the current pen, so setPen() recolours
    // earlier lines at the next repaint.
    painter.drawLines(m_lines);
}

void DrawingBoard::mouseMoveEvent(QMouseEvent *event) {
    // Moves over child controls without mouse tracking reach the board as well.
    const QPoint at = event->position().toPoint();
    if (childAt(at) == nullptr)
        emit bareMouseMoved(at);
    QWidget::mouseMoveEvent(event);
}
