// SPDX-License-Identifier: MIT
// Visit statistics of a date range: one total per visit day and the chart's scale, summed
// exactly in cents.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

struct VisitSummary {
    // The visit days in the order of their first appearance, and the total of each.
    QStringList days;
    QList<qint64> dayCents;
    qint64 totalCents = 0;
    int visits = 0;
    // Visits whose stored total is no amount (nor empty): counted as visits, not in the sums.
    int unreadTotals = 0;
    // The integer part of the largest day total, 0 without days.
    qint64 scaleMaximum = 0;
};

// Walks the visits of a range in ID order. A visit whose date already appeared earlier in
// the walk adds its amount to the day being summed, so every visit counts exactly once.
class DayWalk final {
public:
    // amount: the visit's total as stored, read exactly to the cent as the desk reads an
    // amount; an unsettled visit's empty text counts 0.
    void addVisit(QStringView date, QStringView amount);
    VisitSummary finish();

private:
    void closeDay();

    VisitSummary m_summary;
    QSet<QString> m_metDays;
    qint64 m_runningCents = 0;
};

// 1.2 times the scale maximum, fraction cut off.
qint64 AxisMaximum(qint64 scaleMaximum);
// The value axis's top for the days: 1.2 times the scale maximum, raised where needed to
// the tallest day rounded up to whole yuan, so that no bar rises above the axis.
qint64 AxisMaximum(const VisitSummary &summary);
// The line under the chart; a period without visits has an average of 0. Visits whose
// totals are no amount are said.
QString SummaryLine(const VisitSummary &summary);
