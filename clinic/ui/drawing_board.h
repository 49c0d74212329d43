// SPDX-License-Identifier: MIT
// A drawing board: a container widget that keeps the lines drawn on it for its whole life.
#pragma once

#include <QLine>
#include <QList>
#include <QPen>
#include <QWidget>

class DrawingBoard final : public QWidget {
    Q_OBJECT

public:
    explicit DrawingBoard(QWidget *parent = nullptr);

    // Draws a line with the board's pen; it stays on the board.
    void drawLine(QPoint from, QPoint to);
    const QList<QLine> &lines() const { return m_lines; }
    void setPen(const QPen &pen) { m_pen = pen; }

signals:
    // The mouse moved over the board itself, not over one of its child controls; the
    // position is in the board's coordinates.
    void bareMouseMoved(QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPen m_pen{Qt::black, 1};
    QList<QLine> m_lines;
};
