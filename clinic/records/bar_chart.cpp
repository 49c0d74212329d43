// SPDX-License-Identifier: MIT
#include "clinic/records/bar_chart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTimer>
#include <QValueAxis>

namespace {

// From this many bars on, the dates and values stand upright so that they do not overlap.
constexpr int kUprightLabelsFrom = 16;
// An upright label needs about this many pixels of width.
constexpr int kUprightLabelWidth = 18;
// Significant digits of a bar's value: every cent of a total of billions.
constexpr int kValueDigits = 15;
// The value axis has at most this many steps above 0.
constexpr qint64 kMostSteps = 5;
// What the series keeps between a bar's end and its label, and around a label's text.
constexpr qreal kLabelGap = 2;
constexpr qreal kLabelMargin = 0.5;

// The smallest round step (1, 2 or 5 times a power of ten, whole yuan) that reaches the top
// in at most kMostSteps steps.
qint64 roundStep(qint64 top) {
    for (qint64 power = 1;; power *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            if (factor * power * kMostSteps >= top)
                return factor * power;
        }
    }
}

} // namespace

BarChart::BarChart(const BarChartCaptions &captions, QWidget *parent)
    : QChartView(parent), m_series(new QBarSeries), m_days(new QCategoryAxis),
      m_amounts(new QValueAxis) {
    setRenderHint(QPainter::Antialiasing);
    // A new period moves the axes, their titles and labels at once; repainting only what the
    // scene reports as changed left an old title or label standing beside the new one.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    QChart *board = chart();
    board->setTitle(captions.title);
    board->legend()->hide();
    board->addSeries(m_series);
    m_days->setTitleText(captions.categoryCaption);
    m_days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_days->setGridLineVisible(false);
    m_days->setTruncateLabels(false);
    m_amounts->setTitleText(captions.valueCaption);
    // Titles in a CJK face of their own: measured in the default Latin face, the upright value
    // title was given too little room and shrank to an ellipsis.
    const QFont titleFont(QStringLiteral("微软雅黑"), 9);
    m_days->setTitleFont(titleFont);
    m_amounts->setTitleFont(titleFont);
    m_amounts->setLabelFormat(QStringLiteral("%d"));
    m_amounts->setTickInterval(1);
    m_amounts->setTickAnchor(0);
    m_amounts->setTickType(QValueAxis::TicksDynamic);
    board->addAxis(m_days, Qt::AlignBottom);
    board->addAxis(m_amounts, Qt::AlignLeft);
    m_series->attachAxis(m_days);
    m_series->attachAxis(m_amounts);
    m_series->setLabelsFormat(QStringLiteral("@value"));
    m_series->setLabelsPrecision(kValueDigits);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    connect(board, &QChart::plotAreaChanged, this, &BarChart::placeZeroLabels);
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
    const qint64 top = std::max<qint64>(m_maximum, 1);
    // Ticks on round whole-yuan steps from 0; the top needs no tick of its own. The step and
    // the range change in the order in which the axis never makes more than a few ticks.
    const double tickStep = double(roundStep(top));
    if (tickStep >= m_amounts->tickInterval()) {
        m_amounts->setTickInterval(tickStep);
        m_amounts->setRange(0, double(top));
    } else {
        m_amounts->setRange(0, double(top));
        m_amounts->setTickInterval(tickStep);
    }
    m_series->setLabelsVisible(false);
    m_series->clear();
    for (const auto &[bar, label] : m_zeroLabels)
        delete label;
    m_zeroLabels.clear();
    for (const QString &day : m_days->categoriesLabels())
        m_days->remove(day);
    const int count = int(m_values.size());
    m_days->setRange(-0.5, std::max(count, 1) - 0.5);
    // An axis without categories would draw its title in the chart's top left corner, and
    // its line where the last period's axis stood: an empty period shows no day axis.
    m_days->setTitleVisible(count > 0);
    m_days->setVisible(count > 0);
    if (count == 0)
        return;
    auto *amounts = new QBarSet(m_amounts->titleText());
    amounts->append(m_values);
    amounts->setLabelColor(Qt::black);
    m_series->append(amounts);
    // Every bar is labelled with its date as long as the labels fit beside each other; beyond
    // that every step-th bar, and the bars no longer show their values.
    const bool upright = count >= kUprightLabelsFrom;
    // The value axis and the margins take about eight labels' width.
    const int fitting = std::max(1, width() / kUprightLabelWidth - 8);
    const int step = (count + fitting - 1) / fitting;
    for (int k = 0; k < count; k += step)
        m_days->append(m_labels[k], k);
    m_days->setLabelsAngle(upright ? -90 : 0);
    m_series->setLabelsAngle(upright ? -90 : 0);
    // A bar of a short period stays narrow; a long period's bars fill most of their room.
    m_series->setBarWidth(step == 1 ? std::min(0.5, 80.0 * count / width()) : 0.8);
    // The series makes the labels of its bars only when switched on after they exist.
    m_series->setLabelsVisible(step == 1);
    if (step == 1)
        labelZeroBars();
}

void BarChart::labelZeroBars() {
    QBarSet *amounts = m_series->barSets().constFirst();
    for (int k = 0; k < m_values.size(); ++k) {
        if (m_values[k] != 0.0)
            continue;
        auto *label = new QGraphicsTextItem(QStringLiteral("0"), chart());
        label->document()->setDocumentMargin(kLabelMargin);
        label->setFont(amounts->labelFont());
        label->setDefaultTextColor(amounts->labelColor());
        label->setRotation(m_series->labelsAngle());
        m_zeroLabels.append({k, label});
    }
    placeZeroLabels();
}

void BarChart::placeZeroLabels() {
    for (const auto &[bar, label] : m_zeroLabels) {
        // Turned about its centre; its lower edge, turned or not, a gap above the bar's foot.
        const QRectF text = label->boundingRect();
        label->setTransformOriginPoint(text.center());
        const qreal height = label->mapRectToParent(text).height();
        const QPointF foot = chart()->mapToPosition(QPointF(bar, 0), m_series);
        label->setPos(foot.x() - text.center().x(),
                      foot.y() - kLabelGap - height / 2 - text.center().y());
    }
}
