// SPDX-License-Identifier: MIT
#include "clinic/records/bar_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QTimer>
#include <QValueAxis>

namespace {

// Beyond this many bars the dates and values stand upright so that they do not overlap.
constexpr int kUprightLabelsFrom = 16;

} // namespace

BarChart::BarChart(const BarChartCaptions &captions, QWidget *parent)
    : QChartView(parent), m_series(new QBarSeries), m_days(new QBarCategoryAxis),
      m_amounts(new QValueAxis) {
    setRenderHint(QPainter::Antialiasing);
    QChart *board = chart();
    board->setTitle(captions.title);
    board->legend()->hide();
    board->addSeries(m_series);
    m_days->setTitleText(captions.categoryCaption);
    m_amounts->setTitleText(captions.valueCaption);
    m_amounts->setLabelFormat(QStringLiteral("%d"));
    board->addAxis(m_days, Qt::AlignBottom);
    board->addAxis(m_amounts, Qt::AlignLeft);
    m_series->attachAxis(m_days);
    m_series->attachAxis(m_amounts);
    m_series->setLabelsFormat(QStringLiteral("@value"));
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    redraw();
}

void BarChart::setMaximum(qint64 maximum) {
    m_maximum = maximum;
    scheduleRedraw();
}

void BarChart::setBarCount(int count) {
    m_values = QList<double>(count, 0.0);
    m_labels = QStringList(count, QString());
    scheduleRedraw();
}

void BarChart::setBar(int k, double value, const QString &label) {
    if (k < 0 || k >= m_values.size())
        return;
    m_values[k] = value;
    m_labels[k] = label;
    scheduleRedraw();
}

void BarChart::scheduleRedraw() {
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    QTimer::singleShot(0, this, &BarChart::redraw);
}

void BarChart::redraw() {
    m_redrawPending = false;
    // An axis from 0 to 0 draws nothing useful: an empty period still shows a scale.
    m_amounts->setRange(0, double(std::max<qint64>(m_maximum, 1)));
    m_series->setLabelsVisible(false);
    m_series->clear();
    m_days->clear();
    if (m_values.isEmpty())
        return;
    auto *amounts = new QBarSet(m_amounts->titleText());
    amounts->append(m_values);
    const bool upright = m_values.size() >= kUprightLabelsFrom;
    m_series->setLabelsAngle(upright ? -90 : 0);
    m_days->setLabelsAngle(upright ? -90 : 0);
    amounts->setLabelColor(Qt::black);
    m_series->append(amounts);
    // A category axis needs distinct names; the day labels are distinct dates.
    m_days->append(m_labels);
    // The series makes the labels of its bars only when switched on after they exist.
    m_series->setLabelsVisible(true);
}
