// SPDX-License-Identifier: MIT
// Date numbers: how the visit lists compare date texts.
#include "clinic/util/date_number.h"

#include <QDate>
#include <QList>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 maxNumber = std::numeric_limits<qint64>::max();

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Callers pass only non-negative b, so the only risk is passing the maximum; the sum is then held
// at the maximum instead of wrapping.
qint64 saturatingAdd(qint64 a, qint64 b) {
    return a > maxNumber - b ? maxNumber : a + b;
}

// factor is always 10, 100 or 10000 here, never zero, so the division is defined.
qint64 saturatingMultiply(qint64 a, qint64 factor) {
    return a > maxNumber / factor ? maxNumber : a * factor;
}

// Reads the digits from position at; false when there are none.
bool readWholeNumber(QStringView text, qsizetype &at, qint64 &value) {
    const qsizetype start = at;
    value = 0;
    while (at < text.size() && isDigit(text[at])) {
        // Saturation keeps a very long run of digits at the maximum rather than wrapping to a
        // negative number.
        value = saturatingAdd(saturatingMultiply(value, 10), text[at].unicode() - u'0');
        ++at;
    }
    return at > start;
}

bool parseYearMonthDay(QStringView text, qint64 &number) {
    qsizetype at = 0;
    qint64 year = 0, month = 0, day = 0;
    // Each of the first two fields must be followed by "-" and the last must end the text:
    // "2018-5-3" gives 2018, 5, 3, while "2018-5-3 x" fails and falls through to the digit reading
    // below.
    if (!readWholeNumber(text, at, year) || at >= text.size() || text[at++] != u'-')
        return false;
    if (!readWholeNumber(text, at, month) || at >= text.size() || text[at++] != u'-')
        return false;
    if (!readWholeNumber(text, at, day) || at != text.size())
        return false;
    // Month and day are not range-checked: "2018-13-40" gives 20181340.
    number = saturatingAdd(
        saturatingAdd(saturatingMultiply(year, 10000), saturatingMultiply(month, 100)), day);
    return true;
}

} // namespace

qint64 DateNumber(QStringView text) {
    qint64 number = 0;
    if (parseYearMonthDay(text, number))
        return number;
    // Digits are read up to the first other character, skipping "-": "2018/05/03" stops at "/" and
    // gives 2018, and "2018-05" gives 201805.
    for (QChar c : text) {
        if (c == u'-')
            continue;
        if (!isDigit(c))
            break;
        number = saturatingAdd(saturatingMultiply(number, 10), c.unicode() - u'0');
    }
    return number;
}

bool IsCalendarDay(QStringView text) {
    const QList<QStringView> parts = text.split(u'-');
    if (parts.size() != 3)
        return false;
    const qsizetype maxDigits[] = {4, 2, 2};
    const qsizetype minDigits[] = {4, 1, 1};
    for (qsizetype i = 0; i < 3; ++i) {
        const QStringView part = parts[i];
        if (part.size() < minDigits[i] || part.size() > maxDigits[i] ||
            !std::all_of(part.begin(), part.end(), isDigit))
            return false;
    }
    // Every part is all digits by now, so toInt() succeeds; QDate then rejects days the calendar
    // lacks, such as 2026-2-30.
    return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()).isValid();
}

bool EndDateNumberBeforeStart(QStringView start, QStringView end) {
    return DateNumber(end) < DateNumber(start);
}
