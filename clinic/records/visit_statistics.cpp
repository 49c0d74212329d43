// SPDX-License-Identifier: MIT
#include "clinic/records/visit_statistics.h"

#include <algorithm>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// What C's isspace() accepts.
bool isCSpace(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// More digits before the cents than a sum of qint64 cents can hold: such a text reads as 0,
// as a value beyond the desk's number range does.
constexpr qsizetype kMaxWholeDigits = 15;

// The leading number of an amount's text as the desk reads money (blanks skipped, a sign,
// digits with a decimal point, an exponent; the rest ignored: "12元" is 12), in cents, half
// a cent rounded away from zero. Read digit by digit: a total of a million keeps its cents.
qint64 AmountCents(QStringView amount) {
    qsizetype pos = 0;
    while (pos < amount.size() && isCSpace(amount[pos]))
        ++pos;
    bool negative = false;
    if (pos < amount.size() && (amount[pos] == u'+' || amount[pos] == u'-'))
        negative = amount[pos++] == u'-';
    QString digits;
    qsizetype point = -1;
    for (; pos < amount.size(); ++pos) {
        if (isDigit(amount[pos]))
            digits += amount[pos];
        else if (amount[pos] == u'.' && point < 0)
            point = digits.size();
        else
            break;
    }
    if (digits.isEmpty())
        return 0;
    if (point < 0)
        point = digits.size();
    if (pos + 1 < amount.size() && (amount[pos] == u'e' || amount[pos] == u'E')) {
        qsizetype at = pos + 1;
        const bool down = amount[at] == u'-';
        if (amount[at] == u'+' || down)
            ++at;
        qsizetype exponent = 0;
        for (; at < amount.size() && isDigit(amount[at]); ++at)
            exponent = std::min<qsizetype>(exponent * 10 + (amount[at].unicode() - u'0'), 1000);
        point += down ? -exponent : exponent;
    }
    // Leading zeros of the whole part say nothing of its size.
    while (point > 0 && digits.startsWith(u'0')) {
        digits.remove(0, 1);
        --point;
    }
    if (point > kMaxWholeDigits)
        return 0;
    qint64 cents = 0;
    // Digits before the string's first are leading zeros, those after its last trailing ones.
    for (qsizetype i = 0; i < point + 2; ++i)
        cents = cents * 10 + (i < digits.size() ? digits[i].unicode() - u'0' : 0);
    if (const qsizetype next = point + 2; next >= 0 && next < digits.size() && digits[next] >= u'5')
        ++cents;
    return negative ? -cents : cents;
}

} // namespace

void DayWalk::addVisit(QStringView date, QStringView amount) {
    const qint64 cents = AmountCents(amount);
    ++m_summary.visits;
    const QString day = date.toString();
    if (!m_metDays.contains(day)) {
        m_metDays.insert(day);
        if (!m_summary.days.isEmpty())
            closeDay();
        m_summary.days.append(day);
        m_runningCents = 0;
    }
    m_runningCents += cents;
}

void DayWalk::closeDay() {
    m_summary.dayCents.append(m_runningCents);
    m_summary.totalCents += m_runningCents;
    if (m_runningCents > m_summary.scaleMaximum * 100)
        m_summary.scaleMaximum = m_runningCents / 100;
}

VisitSummary DayWalk::finish() {
    if (!m_summary.days.isEmpty())
        closeDay();
    VisitSummary done = std::move(m_summary);
    *this = DayWalk();
    return done;
}

qint64 AxisMaximum(qint64 scaleMaximum) {
    return scaleMaximum * 6 / 5;
}

qint64 AxisMaximum(const VisitSummary &summary) {
    qint64 tallest = 0;
    for (const qint64 cents : summary.dayCents)
        tallest = std::max(tallest, (cents + 99) / 100);
    return std::max(AxisMaximum(summary.scaleMaximum), tallest);
}

QString CentsText(qint64 cents) {
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString text = QString::number(magnitude / 100);
    if (const qint64 fraction = magnitude % 100; fraction != 0) {
        text += QLatin1Char('.') + QString::number(fraction / 10);
        if (fraction % 10 != 0)
            text += QString::number(fraction % 10);
    }
    return cents < 0 ? QLatin1Char('-') + text : text;
}

QString SummaryLine(const VisitSummary &summary) {
    qint64 averageCents = 0;
    if (summary.visits > 0) {
        // Half a cent and more rounds away from zero.
        const qint64 twice = 2 * summary.totalCents;
        const qint64 sign = twice < 0 ? -1 : 1;
        averageCents = (twice + sign * summary.visits) / (2 * summary.visits);
    }
    return QStringLiteral("门诊数：%1 次, 总金额：%2 元。人均消费：%3 元。")
        .arg(summary.visits)
        .arg(CentsText(summary.totalCents), CentsText(averageCents));
}
