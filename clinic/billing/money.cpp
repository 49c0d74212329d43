// SPDX-License-Identifier: MIT
// Reading amounts exactly to the cent and writing them as plain decimal text.
#include "clinic/billing/money.h"

#include <QRegularExpression>

#include <algorithm>

namespace Money {

namespace {

// Full-width digits, point and minus as their ASCII forms; every kind of blank as a blank.
QString asciiForm(QStringView text) {
    QString ascii;
    ascii.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'０' && c <= u'９')
            ascii += QChar(u'0' + (c.unicode() - u'０'));
        else if (c == u'．')
            ascii += u'.';
        else if (c == u'－')
            ascii += u'-';
        else if (c.isSpace())
            ascii += u' ';
        else
            ascii += c;
    }
    return ascii;
}

// A currency sign or a trailing 元 with blanks around; then a sign, whole digits (grouped
// by commas in threes, or not at all), a fraction and an exponent.
const QRegularExpression &amountPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^ *(?:[￥¥] *)?(-)?(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d*))?"
                       "(?:[eE]([+-]?\\d+))? *(?:元 *)?$"));
    return pattern;
}

} // namespace

Amount ReadAmount(QStringView text, Cents limit) {
    const QString ascii = asciiForm(text);
    if (ascii.trimmed().isEmpty())
        return {0, AmountProblem::Empty};
    const QRegularExpressionMatch match = amountPattern().match(ascii);
    if (!match.hasMatch())
        return {0, AmountProblem::NotAnAmount};
    QString digits = match.captured(2).remove(u',');
    // The decimal point stands after this many of the digits; it may lie outside them.
    qsizetype point = digits.size();
    digits += match.captured(3);
    if (digits.isEmpty())
        return {0, AmountProblem::NotAnAmount};
    if (const QString exponent = match.captured(4); !exponent.isEmpty()) {
        bool fits = false;
        const int shift = exponent.toInt(&fits);
        // Far beyond any limit either way: as good as huge or as good as nothing.
        point += fits ? std::clamp(shift, -1000, 1000) : (exponent.startsWith(u'-') ? -1000 : 1000);
    }
    while (!digits.isEmpty() && digits.front() == u'0') {
        digits.remove(0, 1);
        --point;
    }
    // Beyond the limit's own digits: too large, without reading on.
    const qsizetype limitDigits = QString::number(limit).size() - 2;
    if (point > limitDigits)
        return {limit, AmountProblem::TooLarge};
    Cents cents = 0;
    for (qsizetype i = 0; i < point + 2; ++i)
        cents = cents * 10 + (i >= 0 && i < digits.size() ? digits[i].unicode() - u'0' : 0);
    if (const qsizetype next = point + 2; next >= 0 && next < digits.size() && digits[next] >= u'5')
        ++cents;
    if (!match.captured(1).isEmpty() && cents != 0)
        return {-cents, AmountProblem::Negative};
    if (cents >= limit)
        return {cents, AmountProblem::TooLarge};
    return {cents, AmountProblem::None};
}

QString AmountText(Cents cents) {
    const Cents magnitude = cents < 0 ? -cents : cents;
    QString text = QString::number(magnitude / 100);
    if (const Cents fraction = magnitude % 100; fraction != 0) {
        text += QLatin1Char('.') + QString::number(fraction / 10);
        if (fraction % 10 != 0)
            text += QString::number(fraction % 10);
    }
    return cents < 0 ? QLatin1Char('-') + text : text;
}

QString RefusalText(QStringView fieldName, QStringView typed, AmountProblem problem, Cents limit) {
    const QString field = fieldName.toString();
    const QString text = typed.toString();
    switch (problem) {
    case AmountProblem::None:
        break;
    case AmountProblem::Empty:
        return field + QStringLiteral("为空");
    case AmountProblem::NotAnAmount:
        return field + QStringLiteral("“") + text + QStringLiteral("”不是金额");
    case AmountProblem::Negative:
        return field + QStringLiteral("不能是负数（") + text + QStringLiteral("）");
    case AmountProblem::TooLarge:
        return field + QStringLiteral("“") + text + QStringLiteral("”超出上限，须小于 ") +
               AmountText(limit) + QStringLiteral(" 元");
    }
    return {};
}

QString TotalLabelText(Cents billedSum) {
    return QStringLiteral("合计金额(￥)：") + AmountText(billedSum) + QStringLiteral("元");
}

QString NothingBilledLabelText() {
    return QStringLiteral("合计金额(￥)：0 元");
}

} // namespace Money
