// SPDX-License-Identifier: MIT
#include "clinic/desk/event_hooks.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Filters one event type of one widget and runs the action on it. As a child of the widget it is
// deleted along with it, so the free functions below keep no pointer to it.
class EventHook final : public QObject {
public:
    EventHook(QWidget *widget, QEvent::Type type, std::function<void()> action)
        : QObject(widget), m_type(type), m_action(std::move(action)) {
        widget->installEventFilter(this);
    }

    // Always gives false, so the widget still gets every event and the action only runs beside it.
    // For the three mouse types only the left button runs the action, so a right or middle click
    // passes untouched.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != m_type)
            return false;
        if (m_type == QEvent::MouseButtonPress || m_type == QEvent::MouseButtonRelease ||
            m_type == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                return false;
        }
        m_action();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

class KeyHook final : public QObject {
public:
    KeyHook(QWidget *widget, std::function<bool(int)> action)
        : QObject(widget), m_action(std::move(action)) {
        widget->installEventFilter(this);
    }

    // Unlike EventHook, the action's result is the filter's result, so true swallows the key press
    // before the widget sees it; other event types always pass through.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        return m_action(static_cast<QKeyEvent *>(event)->key());
    }

private:
    std::function<bool(int)> m_action;
};

} // namespace

// Each call adds one more filter object, so calling twice on one widget runs both actions, the one
// installed last first, as Qt calls event filters in reverse order of installation.
void OnLeftButtonPress(QWidget *widget, std::function<void()> action) {
    new EventHook(widget, QEvent::MouseButtonPress, std::move(action));
}

void OnLeftButtonRelease(QWidget *widget, std::function<void()> action) {
    new EventHook(widget, QEvent::MouseButtonRelease, std::move(action));
}

void OnDoubleClick(QWidget *widget, std::function<void()> action) {
    new EventHook(widget, QEvent::MouseButtonDblClick, std::move(action));
}

void OnFocusOut(QWidget *widget, std::function<void()> action) {
    new EventHook(widget, QEvent::FocusOut, std::move(action));
}

void OnKeyPress(QWidget *widget, std::function<bool(int key)> action) {
    new KeyHook(widget, std::move(action));
}
