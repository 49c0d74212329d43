// SPDX-License-Identifier: MIT
#include "clinic/records/visit_statistics.h"

#include "clinic/billing/money.h"

#include <algorithm>

void DayWalk::addVisit(QStringView date, QStringView amount) {
    const Money::Amount read = Money::ReadAmount(amount, Money::kStoredLimit);
    // An unsettled visit's empty total counts 0; any other text that is no amount is
    // counted apart, to be said under the chart.
    const bool unread = !read.ok() && read.problem != Money::AmountProblem::Empty;
    const qint64 cents = read.ok() ? read.cents : 0;
    ++m_summary.visits;
    if (unread)
        ++m_summary.unreadTotals;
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

QString SummaryLine(const VisitSummary &summary) {
    qint64 averageCents = 0;
    // The average is over the visits whose totals were counted.
    if (const qint64 counted = summary.visits - summary.unreadTotals; counted > 0) {
        // Half a cent and more rounds away from zero.
        const qint64 twice = 2 * summary.totalCents;
        const qint64 sign = twice < 0 ? -1 : 1;
        averageCents = (twice + sign * counted) / (2 * counted);
    }
    QString line = QStringLiteral("门诊数：%1 次, 总金额：%2 元。人均消费：%3 元。")
                       .arg(summary.visits)
                       .arg(Money::AmountText(summary.totalCents), Money::AmountText(averageCents));
    if (summary.unreadTotals > 0)
        line += QStringLiteral("另有 %1 次就诊的总价不是金额，未计入。").arg(summary.unreadTotals);
    return line;
}
