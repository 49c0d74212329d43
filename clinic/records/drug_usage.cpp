// SPDX-License-Identifier: MIT
#include "clinic/records/drug_usage.h"

#include "clinic/billing/money.h"
#include "clinic/util/gbk.h"

#include <QHash>

#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

// "×" in GBK.
constexpr char kTimes[] = "\xA1\xC1";

// The byte length of the character at pos: two for a lead byte followed by another byte.
qsizetype charLength(QByteArrayView text, qsizetype pos) {
    return static_cast<unsigned char>(text[pos]) >= 0x81 && pos + 1 < text.size() ? 2 : 1;
}

// Where the line starting at start ends: at its CR LF, or at the end of the text.
qsizetype lineEnd(QByteArrayView text, qsizetype start) {
    for (qsizetype at = start; at < text.size(); ++at) {
        const auto *cr = static_cast<const char *>(
            std::memchr(text.data() + at, '\r', size_t(text.size() - at)));
        if (!cr)
            break;
        at = cr - text.data();
        if (at + 1 < text.size() && text[at + 1] == '\n')
            return at;
    }
    return text.size();
}

// A counted line's parts, as views into the line.
struct CountedParts {
    QByteArrayView name;
    QByteArrayView tail; // after the last "×" of the last word; the quantity's digits lie here
    QByteArrayView unit;
};

std::optional<CountedParts> countedParts(QByteArrayView line) {
    // Most lines hold no "×" at all; only a line holding its bytes is read character by
    // character.
    if (!line.contains(QByteArrayView(kTimes, 2)))
        return std::nullopt;
    qsizetype lastTimes = -1;
    qsizetype lastBlank = -1;
    for (qsizetype pos = 0; pos < line.size();) {
        const qsizetype length = charLength(line, pos);
        if (length == 2 && line[pos] == kTimes[0] && line[pos + 1] == kTimes[1])
            lastTimes = pos;
        else if (line[pos] == ' ')
            lastBlank = pos;
        pos += length;
    }
    if (lastTimes < 0)
        return std::nullopt;
    CountedParts parts;
    const QByteArrayView word = lastBlank < 0 ? line : line.sliced(lastBlank + 1);
    if (lastBlank >= 0)
        parts.name = line.first(lastBlank);
    // The word starts on a character, so a "×" after the blank is the word's last one.
    parts.tail = lastTimes > lastBlank ? line.sliced(lastTimes + 2) : word;
    // The last two bytes, one Chinese character or two ASCII ones; the second byte of a
    // character alone would show as garbage.
    qsizetype unitStart = 0;
    while (unitStart < word.size() - 2)
        unitStart += charLength(word, unitStart);
    parts.unit = word.sliced(unitStart);
    return parts;
}

constexpr qint64 kMaxQuantity = std::numeric_limits<qint64>::max();

// Every digit of text, in order, read as a whole number; a number too large for the type is
// held at its maximum.
qint64 digitsValue(QByteArrayView text) {
    qint64 value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9')
            continue;
        if (value > (kMaxQuantity - (digit - '0')) / 10)
            return kMaxQuantity;
        value = value * 10 + (digit - '0');
    }
    return value;
}

QByteArray digitsOf(QByteArrayView text) {
    QByteArray digits;
    for (char byte : text) {
        if (byte >= '0' && byte <= '9')
            digits += byte;
    }
    return digits;
}

// The price read to the cent times the quantity; no price counts 0, a price that is no amount
// gives no amount.
QString amountText(const QString &price, qint64 quantity) {
    const Money::Amount read = Money::ReadAmount(price, Money::kStoredLimit);
    if (!read.ok() && read.problem != Money::AmountProblem::Empty)
        return {};
    if (read.cents == 0 || quantity <= kMaxQuantity / read.cents)
        return Money::AmountText(read.cents * quantity);
    return QString::number(double(read.cents) / 100 * double(quantity), 'f', 0);
}

// What the tally keeps of a name between its lines.
struct NameEntry {
    qsizetype row = 0;
    std::optional<QString> price;
    qint64 quantity = 0;
    bool summed = false; // met on more than one line
};

} // namespace

std::optional<CountedLine> ParseCountedLine(QByteArrayView line) {
    const auto parts = countedParts(line);
    if (!parts)
        return std::nullopt;
    return CountedLine{parts->name.toByteArray(), digitsOf(parts->tail), parts->unit.toByteArray()};
}

QList<DrugUsageRow> TallyDrugUsage(QByteArrayView prescriptions, const PriceLookup &lookup) {
    QList<DrugUsageRow> rows;
    // Keyed by views into prescriptions, which outlives the tally.
    std::unordered_map<std::string_view, NameEntry> names;
    QString price;
    qsizetype start = 0;
    while (start <= prescriptions.size()) {
        const qsizetype end = lineEnd(prescriptions, start);
        const auto counted = countedParts(prescriptions.sliced(start, end - start));
        start = end + 2;
        if (!counted)
            continue;
        const std::string_view key(counted->name.data(), size_t(counted->name.size()));
        const auto [entry, isNew] = names.try_emplace(key);
        NameEntry &name = entry->second;
        if (isNew) {
            const QString nameText = Gbk::toUnicode(counted->name.toByteArray());
            name.price = lookup(nameText);
            if (name.price)
                price = *name.price;
            name.row = rows.size();
            name.quantity = digitsValue(counted->tail);
            rows.append({nameText, QString::fromLatin1(digitsOf(counted->tail)),
                         Gbk::toUnicode(counted->unit.toByteArray()), price, QString()});
            continue;
        }
        if (name.price)
            price = *name.price;
        name.quantity += std::min(digitsValue(counted->tail), kMaxQuantity - name.quantity);
        name.summed = true;
    }
    // A name met more than once shows its sum; the row keeps the unit and price of the name's
    // first line, and its amount follows that price.
    for (const auto &[key, name] : names) {
        DrugUsageRow &row = rows[name.row];
        if (name.summed)
            row.quantity = QString::number(name.quantity);
        row.amount = amountText(row.price, name.quantity);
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
