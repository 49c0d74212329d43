// SPDX-License-Identifier: MIT
// A frame around a window, drawn by a transparent overlay above it.
#include "clinic/util/flash_window_frame.h"

#include "clinic/util/delay_with_messages.h"
#include "clinic/util/window_helpers.h"

#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace {

// A transparent top-level window that only draws the outline of a rectangle. The pen is
// centred on the rectangle's edges, so the window reaches half a pen width beyond them.
class FrameOverlay final : public QWidget {
public:
    FrameOverlay(QWidget *owner, const QRect &frame, int penWidth, const QColor &colour)
        : QWidget(owner->window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::WindowTransparentForInput |
                                       Qt::WindowDoesNotAcceptFocus),
          m_penWidth(penWidth), m_colour(colour) {
        setObjectName(QString::fromLatin1(FlashFrameObjectName));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        const int margin = (penWidth + 1) / 2;
        setGeometry(frame.adjusted(-margin, -margin, margin, margin));
        m_frame = QRect(QPoint(margin, margin), frame.size());
        // Without a compositing window manager a translucent window shows black where it
        // draws nothing and would hide the window it points at: the overlay's shape is
        // only the outline.
        QImage outline(size(), QImage::Format_ARGB32_Premultiplied);
        outline.fill(Qt::transparent);
        QPainter painter(&outline);
        drawOutline(painter);
        painter.end();
        setMask(QBitmap::fromImage(outline.createAlphaMask()));
        // Like a drawing on the screen that the next repaint there wipes out, the frame goes
        // when the window it points at is hidden, moves on the screen or is destroyed.
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
        for (QWidget *w = owner; w != nullptr; w = w->parentWidget())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Move)
            deleteLater();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        drawOutline(painter);
    }

private:
    // The outline of a frame.width() x frame.height() rectangle, as a GDI Rectangle draws it.
    void drawOutline(QPainter &painter) const {
        QPen pen(m_colour, m_penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(m_frame).adjusted(0.5, 0.5, -0.5, -0.5));
    }

    int m_penWidth;
    QColor m_colour;
    QRect m_frame;
};

QRect screenRectangle(const QWidget *window) {
    QRect rect = window->isWindow() ? window->frameGeometry()
                                    : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (rect.left() < 0)
        rect.setLeft(0);
    if (rect.top() < 0)
        rect.setTop(0);
    return rect;
}

// A window that a scrolling area has moved out of sight is brought into view with room for
// the frame, so that the frame is drawn around it, not over what covers its place.
void scrollIntoView(QWidget *window, int margin) {
    for (QWidget *w = window->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(window, margin, margin);
    }
}

} // namespace

void FlashWindowFrame(QWidget *window, std::optional<int> penWidth, std::optional<quint32> colour,
                      std::optional<bool> erase) {
    if (!window)
        return;
    const int width = penWidth.value_or(0) == 0 ? 3 : std::max(1, *penWidth);
    const quint32 bgr = colour.value_or(0) == 0 ? 0xFF : *colour;
    scrollIntoView(window, width);
    QPointer<QWidget> overlay =
        new FrameOverlay(window, screenRectangle(window), width, ColorFromBgr(bgr));
    overlay->show();
    if (!erase.value_or(false))
        return;
    DelayWithMessages(100);
    delete overlay.data();
}
