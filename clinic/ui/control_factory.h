// SPDX-License-Identifier: MIT
// How every window makes its controls: one call names a control, places it in its parent and
// gives it its caption or items. The arguments always come in one order: parent, object name,
// geometry in the parent, then caption, text or items.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>

class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace Controls {

// Names a control already created and puts it at its place; gives it back.
template <typename Widget> Widget *place(Widget *widget, QStringView name, QRect geometry) {
    widget->setObjectName(name.toString());
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(QWidget *parent, QStringView name, QRect geometry, const QString &caption,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
QLineEdit *editBox(QWidget *parent, QStringView name, QRect geometry, const QString &text = {});
QPushButton *button(QWidget *parent, QStringView name, QRect geometry, const QString &caption);
QRadioButton *radioButton(QWidget *parent, QStringView name, QRect geometry,
                          const QString &caption);
QGroupBox *groupBox(QWidget *parent, QStringView name, QRect geometry, const QString &caption);
// The items, if any, with the given one selected.
QComboBox *comboBox(QWidget *parent, QStringView name, QRect geometry,
                    const QStringList &items = {}, int selected = 0);

// The face at a size in pixels, as the window layouts give their fonts.
QFont pixelFont(const QString &family, int pixelSize);

} // namespace Controls
