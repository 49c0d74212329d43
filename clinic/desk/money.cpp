// SPDX-License-Identifier: MIT
// Number conversion, rounding and text form of the desk's money values.
#include "clinic/desk/money.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Money {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// What C's isspace() accepts: blank, tab, line feed, vertical tab, form feed, carriage return.
bool isCSpace(QChar c) {
    // Tab, line feed, vertical tab, form feed and carriage return are consecutive code points, so
    // one range test covers all five.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Copies the leading number of text (without its sign) into out; false when there is none.
bool leadingNumber(QStringView text, qsizetype &pos, std::string &out) {
    // digits counts integer and fraction digits together, so "5." and ".5" are numbers but a lone
    // "." is not; pos ends after the last character taken.
    qsizetype digits = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        out += char(text[pos++].unicode());
        ++digits;
    }
    if (pos < text.size() && text[pos] == u'.') {
        out += '.';
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) {
            out += char(text[pos++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    // The exponent is copied only when a digit follows the e and its optional sign; in "3e" or
    // "3e+" the e is left unread and the value is 3.
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        qsizetype after = pos + 1;
        if (after < text.size() && (text[after] == u'+' || text[after] == u'-'))
            ++after;
        if (after < text.size() && isDigit(text[after])) {
            out += 'e';
            // Only a minus sign of the exponent is copied; a plus is dropped, since the exponent
            // is positive without it.
            out += text[pos + 1] == u'-' ? "-" : "";
            for (pos = after; pos < text.size() && isDigit(text[pos]); ++pos)
                out += char(text[pos].unicode());
        }
    }
    return true;
}

// Without a precision, to_chars in fixed format writes the shortest digits that read back to the
// same float; 128 characters hold the largest float's 39 integer digits.
std::string shortestFixed(float value) {
    char buffer[128];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

} // namespace

float TextToSingle(QStringView text) {
    qsizetype pos = 0;
    while (pos < text.size() && isCSpace(text[pos]))
        ++pos;
    bool negative = false;
    // The sign is taken here because from_chars accepts no leading plus; the magnitude is parsed
    // alone and negated afterwards.
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    std::string number;
    if (!leadingNumber(text, pos, number))
        return 0.0f;
    float value = 0.0f;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // A magnitude outside the float range, such as "1e50", fails here and gives 0 instead of
    // infinity.
    if (result.ec != std::errc())
        return 0.0f;
    return negative ? -value : value;
}

float RoundToCents(float value) {
    if (!std::isfinite(value))
        return 0.0f;
    std::string text = shortestFixed(std::fabs(value));
    const auto point = text.find('.');
    // A value whose shortest text has at most two decimals, such as 12.5, is returned unchanged.
    if (point == std::string::npos || text.size() - point - 1 <= 2)
        return value;
    // Only the third decimal decides: 2.675 has the text "2.675", its '5' rounds up, and cents
    // "267" becomes "268", read back as 2.68.
    const bool up = text[point + 3] >= '5';
    std::string cents = text.substr(0, point) + text.substr(point + 1, 2);
    if (up) {
        auto i = cents.size();
        // Carries through trailing nines: 9.995 gives cents "999", all three turn to "000", a
        // leading 1 is added, and "10.00" reads as 10.
        while (i > 0 && cents[i - 1] == '9')
            cents[--i] = '0';
        if (i == 0)
            cents.insert(cents.begin(), '1');
        else
            ++cents[i - 1];
    }
    cents.insert(cents.size() - 2, 1, '.');
    float rounded = 0.0f;
    std::from_chars(cents.data(), cents.data() + cents.size(), rounded);
    // Rounding works on the magnitude, so -2.675 gives -2.68: half away from zero on both sides.
    return value < 0 ? -rounded : rounded;
}

QString SingleToText(float value) {
    // Negative zero compares equal to 0.0f, so it writes "0", never "-0"; infinities and NaN also
    // write "0".
    if (!std::isfinite(value) || value == 0.0f)
        return QStringLiteral("0");
    return QString::fromStdString(shortestFixed(value));
}

QString RoundedText(float value) {
    return SingleToText(RoundToCents(value));
}

QString TotalText(float billedSum) {
    return RoundedText(billedSum);
}

QString TotalLabelText(float billedSum) {
    return QStringLiteral("合计金额(￥)：") + TotalText(billedSum) + QStringLiteral("元");
}

QString NothingBilledLabelText() {
    return QStringLiteral("合计金额(￥)：0 元");
}

QString GrandTotalText(float drugFee, QStringView otherFeesText) {
    // The other-fees text is read leniently, so "abc" counts as 0 and "5元" as 5, and the sum is
    // rounded only once, after the addition.
    const float total = drugFee + TextToSingle(otherFeesText);
    return RoundedText(total);
}

} // namespace Money
