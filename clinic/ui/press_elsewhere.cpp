// SPDX-License-Identifier: MIT
#include "clinic/ui/press_elsewhere.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

bool underPointer(const QWidget *widget, QPoint globalPos) {
    return widget && widget->isVisible() &&
           QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(globalPos);
}

// Watches every press of the application. A press is judged by where it lands on the
// screen, not by the widget that receives it: a press a child ignores travels on to its
// parents, which lie outside the pop-up.
class PressElsewhereWatch final : public QObject {
public:
    PressElsewhereWatch(QWidget *popup, std::function<QList<QWidget *>()> keepOpenFor)
        : QObject(popup), m_popup(popup), m_keepOpenFor(std::move(keepOpenFor)) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::MouseButtonPress || !m_popup->isVisible())
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (underPointer(m_popup, at))
            return false;
        const QList<QWidget *> keepers = m_keepOpenFor();
        for (const QWidget *keeper : keepers)
            if (underPointer(keeper, at))
                return false;
        // A pop-up hidden with the focus passes it on to the next control of the tab order,
        // which may select that control's text; it goes back to the opener instead.
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == m_popup || m_popup->isAncestorOf(focus)) && !keepers.isEmpty() &&
            keepers.first())
            keepers.first()->setFocus(Qt::OtherFocusReason);
        m_popup->hide();
        return false;
    }

private:
    QWidget *m_popup;
    std::function<QList<QWidget *>()> m_keepOpenFor;
};

} // namespace

void HideOnPressElsewhere(QWidget *popup, std::function<QList<QWidget *>()> keepOpenFor) {
    new PressElsewhereWatch(popup, std::move(keepOpenFor));
}
