// SPDX-License-Identifier: MIT
// The unit price of a catalogue row, as the catalogue stores it and the desk bills it.
#pragma once

#include "clinic/billing/money.h"

#include <QString>
#include <QStringView>

struct CataloguePrice {
    Money::Cents cents = 0;
    QString text;    // what the catalogue stores: the amount's plain text, or empty
    QString refusal; // why the price is refused, naming the field; empty when it is taken

    // An amount below the bill limit; a usage text (a category naming 用法) is not charged and
    // may leave its price empty.
    static CataloguePrice Read(QStringView price, QStringView category);
};
