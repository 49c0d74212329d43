// SPDX-License-Identifier: MIT
#include "clinic/records/drug_usage.h"

#include "clinic/billing/money.h"
#include "clinic/util/gbk.h"

#include <QHash>

#include <limits>
#include <memory>

namespace {

// "×" in GBK.
constexpr char kTimes[] = "\xA1\xC1";

// The byte length of the character at pos: two for a lead byte followed by another byte.
qsizetype charLength(QByteArrayView text, qsizetype pos) {
    return static_cast<unsigned char>(text[pos]) >= 0x81 && pos + 1 < text.size() ? 2 : 1;
}

// The offset of the last "×" or blank (whichever is asked for) in text, -1 when none.
qsizetype lastChar(QByteArrayView text, QByteArrayView character) {
    qsizetype found = -1;
    for (qsizetype pos = 0; pos < text.size(); pos += charLength(text, pos)) {
        if (text.sliced(pos).startsWith(character))
            found = pos;
    }
    return found;
}

constexpr qint64 kMaxQuantity = std::numeric_limits<qint64>::max();

// Digits read as a whole number; a number too large for the type is held at its maximum.
qint64 digitsValue(QByteArrayView digits) {
    qint64 value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            break;
        if (value > (kMaxQuantity - (digit - '0')) / 10)
            return kMaxQuantity;
        value = value * 10 + (digit - '0');
    }
    return value;
}

QString amountText(const QString &price, float quantity) {
    return Money::RoundedText(Money::TextToSingle(price) * quantity);
}

} // namespace

std::optional<CountedLine> ParseCountedLine(QByteArrayView line) {
    const QByteArrayView times(kTimes, 2);
    if (lastChar(line, times) < 0)
        return std::nullopt;
    CountedLine counted;
    const qsizetype blank = lastChar(line, " ");
    const QByteArrayView word = blank < 0 ? line : line.sliced(blank + 1);
    if (blank >= 0)
        counted.name = line.first(blank).toByteArray();
    const qsizetype lastTimes = lastChar(word, times);
    const QByteArrayView tail = lastTimes < 0 ? word : word.sliced(lastTimes + 2);
    for (char byte : tail) {
        if (byte >= '0' && byte <= '9')
            counted.quantityDigits += byte;
    }
    // The last two bytes, one Chinese character or two ASCII ones; the second byte of a
    // character alone would show as garbage.
    qsizetype unitStart = 0;
    while (unitStart < word.size() - 2)
        unitStart += charLength(word, unitStart);
    counted.unit = word.sliced(unitStart).toByteArray();
    return counted;
}

QList<DrugUsageRow> TallyDrugUsage(QByteArrayView prescriptions, const PriceLookup &lookup) {
    QList<DrugUsageRow> rows;
    QHash<QByteArray, qsizetype> rowOfName;
    QString price;
    qsizetype start = 0;
    while (start <= prescriptions.size()) {
        qsizetype end = prescriptions.indexOf(QByteArrayView("\r\n"), start);
        if (end < 0)
            end = prescriptions.size();
        const auto counted = ParseCountedLine(prescriptions.sliced(start, end - start));
        start = end + 2;
        if (!counted)
            continue;
        const QString name = Gbk::toUnicode(counted->name);
        if (const auto found = lookup(name))
            price = *found;
        const auto listed = rowOfName.constFind(counted->name);
        if (listed == rowOfName.cend()) {
            rowOfName.insert(counted->name, rows.size());
            const QString digits = QString::fromLatin1(counted->quantityDigits);
            rows.append({name, digits, Gbk::toUnicode(counted->unit), price,
                         amountText(price, Money::TextToSingle(digits))});
            continue;
        }
        // The row keeps the unit and price of the name's first line, and its amount follows
        // that price.
        DrugUsageRow &row = rows[*listed];
        const qint64 listedQuantity = digitsValue(row.quantity.toLatin1());
        const qint64 sum = listedQuantity + std::min(digitsValue(counted->quantityDigits),
                                                     kMaxQuantity - listedQuantity);
        row.quantity = QString::number(sum);
        row.amount = amountText(row.price, float(sum));
    }
    return rows;
}

PriceLookup RememberPrices(PriceLookup lookup) {
    auto known = std::make_shared<QHash<QString, std::optional<QString>>>();
    return [lookup = std::move(lookup), known](const QString &name) {
        auto it = known->constFind(name);
        if (it == known->cend())
            it = known->insert(name, lookup(name));
        return *it;
    };
}
