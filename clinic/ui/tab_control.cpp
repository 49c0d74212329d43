// SPDX-License-Identifier: MIT
#include "clinic/ui/tab_control.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

TabControl::TabControl(QWidget *parent) : QTabWidget(parent) {}

QWidget *TabControl::addPage(const QString &caption) {
    auto *page = new QWidget;
    addTab(page, caption);
    return page;
}

QRect TabControl::onPage(const QRect &inTabControl) const {
    return inTabControl.translated(-pageOrigin());
}

// A hidden tab control lays out its pages only when it is first shown; the pages then fill
// the contents rectangle that the style gives for its size and tab row.
QPoint TabControl::pageOrigin() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}
