// SPDX-License-Identifier: MIT
// A bar chart of one value per bar, each bar showing its value and labelled below.
#pragma once

#include <QChartView>
#include <QList>
#include <QStringList>

class QCategoryAxis;
class QBarSeries;
class QGraphicsTextItem;
class QValueAxis;

struct BarChartCaptions {
    QString title;
    QString valueCaption; // the value axis, with its unit
    QString categoryCaption;
};

class BarChart final : public QChartView {
    Q_OBJECT

public:
    BarChart(const BarChartCaptions &captions, QWidget *parent = nullptr);

    // The value axis runs from 0 to the maximum.
    void setMaximum(qint64 maximum);
    qint64 maximum() const { return m_maximum; }
    // Replaces the bars by this many of value 0 without label.
    void setBarCount(int count);
    int barCount() const { return int(m_values.size()); }
    // Bar k counts from 0.
    void setBar(int k, double value, const QString &label);
    double value(int k) const { return m_values.value(k); }
    QString label(int k) const { return m_labels.value(k); }

private:
    // The drawing follows the values once per turn of the event loop, not per bar.
    void scheduleRedraw();
    void redraw();
    // The series leaves a bar of value 0 without its label: the chart draws those itself,
    // where the series puts the others, above the bar's foot.
    void labelZeroBars();
    void placeZeroLabels();

    QBarSeries *m_series;
    QCategoryAxis *m_days;
    QValueAxis *m_amounts;
    qint64 m_maximum = 0;
    QList<double> m_values;
    QStringList m_labels;
    bool m_redrawPending = false;
    // The labels of the bars of value 0, by bar.
    QList<std::pair<int, QGraphicsTextItem *>> m_zeroLabels;
};
