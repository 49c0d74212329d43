// SPDX-License-Identifier: MIT
#include "clinic/records/visit_statistics.h"

#include "clinic/billing/money.h"

#include <cmath>

namespace {

qint64 AmountCents(QStringView amount) {
    return std::llround(double(Money::RoundToCents(Money::TextToSingle(amount))) * 100.0);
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
