// SPDX-License-Identifier: MIT
// The prescription number's daily counter and its two files (num.txt, time.txt). No widgets.
#pragma once

#include <QDate>
#include <QString>

// The day's count and its date prefixes; the program keeps one for the whole run.
struct PrescriptionCounterState {
    // The number the next printed prescription carries.
    int PrescriptionCounter = 0;
    // Only a count loaded in this run is saved at its end.
    bool PrescriptionCounterLoaded = false;
    // time.txt as last read, and today's prefix computed with it.
    QString SavedDatePrefix;
    QString TodayDatePrefix;
};

namespace PrescriptionNumbering {

// Year, two-digit month, day without a leading zero: 7 March 2026 gives "2026037".
QString DatePrefix(QDate date);
// "编号：" + prefix + the last four characters of "000" + counter.
QString ShownNumber(const QString &prefix, int counter);

// Reads both files; on a day other than the stored one the count restarts at 1 and both
// files are rewritten. Gives the number to show.
QString Load(PrescriptionCounterState &state, QDate today);
// Counts one prescription, stores the count and gives the next number to show.
QString Advance(PrescriptionCounterState &state);
// Stores the count, unless no count was loaded in this run.
void Save(const PrescriptionCounterState &state);

} // namespace PrescriptionNumbering
