// SPDX-License-Identifier: MIT
// Medicine usage of a set of prescriptions: every line with a pack count ("×") counted by
// the name before its last blank, priced from the catalogue.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One counted line, as GBK bytes.
struct CountedLine {
    QByteArray name;           // before the last blank; empty without a blank
    QByteArray quantityDigits; // every digit after the last "×" of the last word
    QByteArray unit;           // the last two bytes of the last word, never half a character
};

// Empty for a line without "×". Characters are read whole: the second byte of a two-byte
// character is never taken for a blank, a digit or the first byte of "×".
std::optional<CountedLine> ParseCountedLine(QByteArrayView line);

struct DrugUsageRow {
    QString name;
    QString quantity;
    QString unit;
    QString price;
    QString amount;
};

// The unit price of a name; nothing when no catalogue row matches.
using PriceLookup = std::function<std::optional<QString>(const QString &name)>;

// The usage rows of prescription texts joined by CR LF (GBK bytes), one row per name in the
// order the names are first met. A name without a price takes the price of the line counted
// before it (empty for the first).
QList<DrugUsageRow> TallyDrugUsage(QByteArrayView prescriptions, const PriceLookup &lookup);

// The same lookup, asked once per name: the catalogue does not change during a tally.
PriceLookup RememberPrices(PriceLookup lookup);
