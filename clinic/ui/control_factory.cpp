// SPDX-License-Identifier: MIT
#include "clinic/ui/control_factory.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Controls {

QLabel *label(QWidget *parent, QStringView name, QRect geometry, const QString &caption,
              Qt::Alignment alignment) {
    // The parent given at construction owns the control and deletes it with itself; place() only
    // names and positions it.
    auto *result = place(new QLabel(caption, parent), name, geometry);
    result->setAlignment(alignment);
    return result;
}

QLineEdit *editBox(QWidget *parent, QStringView name, QRect geometry, const QString &text) {
    return place(new QLineEdit(text, parent), name, geometry);
}

QPushButton *button(QWidget *parent, QStringView name, QRect geometry, const QString &caption) {
    return place(new QPushButton(caption, parent), name, geometry);
}

QRadioButton *radioButton(QWidget *parent, QStringView name, QRect geometry,
                          const QString &caption) {
    return place(new QRadioButton(caption, parent), name, geometry);
}

QGroupBox *groupBox(QWidget *parent, QStringView name, QRect geometry, const QString &caption) {
    return place(new QGroupBox(caption, parent), name, geometry);
}

QComboBox *comboBox(QWidget *parent, QStringView name, QRect geometry, const QStringList &items,
                    int selected) {
    auto *box = place(new QComboBox(parent), name, geometry);
    // Items are added before the index is set, since the index can only point at an item already
    // in the box; with no items no index is set.
    if (!items.isEmpty()) {
        box->addItems(items);
        box->setCurrentIndex(selected);
    }
    return box;
}

QFont pixelFont(const QString &family, int pixelSize) {
    // The family is only asked for; Qt's font matching falls back to a similar installed face when
    // it is missing.
    QFont font(family);
    // A pixel size, not a point size, so the text keeps its size in pixels whatever the screen's
    // dots per inch.
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace Controls
