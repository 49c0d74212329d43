// SPDX-License-Identifier: MIT
// The prescription number's daily counter and its two files (num.txt, time.txt). No widgets.
#pragma once

#include <QDate>
#include <QString>

// The counter's values; the program passes its globals by reference.
struct PrescriptionCounterState {
    int &counter;
    bool &loaded;
    QString &savedPrefix;
    QString &todayPrefix;
};

namespace PrescriptionNumbering {

// Year, two-digit month, day without a leading zero: 7 March 2026 gives "2026037".
QString DatePrefix(QDate date);
// "编号：" + prefix + the last four characters of "000" + counter.
QString ShownNumber(const QString &prefix, int counter);

// Reads both files; on a day other than the stored one the count restarts at 1 and both
// files are rewritten. Gives the number to show.
QString Load(PrescriptionCounterState state, QDate today);
// Counts one prescription, stores the count and gives the next number to show.
QString Advance(PrescriptionCounterState state);
// Stores the count, unless no count was loaded in this run.
void Save(const PrescriptionCounterState &state);

} // namespace PrescriptionNumbering
