// SPDX-License-Identifier: MIT
// A tab control whose pages' controls are placed in the tab control's own coordinates (the
// row of tabs included), the way the window layouts give them.
#pragma once

#include <QTabWidget>

class TabControl final : public QTabWidget {
    Q_OBJECT

public:
    explicit TabControl(QWidget *parent = nullptr);

    // A new empty page behind a tab with the caption.
    QWidget *addPage(const QString &caption);
    // A rectangle given in the tab control's coordinates, in a page's. The tab control's
    // geometry and font must be final: they decide where the pages sit.
    QRect onPage(const QRect &inTabControl) const;

private:
    // Where every page's top-left corner lies once the tab control is laid out.
    QPoint pageOrigin() const;
};
