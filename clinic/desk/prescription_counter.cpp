// SPDX-License-Identifier: MIT
// The prescription number's daily counter, its date prefix and their two files.
#include "clinic/desk/prescription_counter.h"

#include "clinic/util/paths.h"

#include <QFile>
#include <QSaveFile>

#include <limits>

namespace {

// The whole file up to its first zero byte; empty when it cannot be read.
QByteArray readWholeFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

// Replaces the file as a whole: a crash leaves either the old or the new content.
// A missing folder makes the write fail silently.
void writeWholeFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    file.commit();
}

// Leading blanks, an optional sign and the digits that follow; anything else ends the number.
int leadingInteger(const QByteArray &text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            break;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

void writeCounter(int counter) {
    writeWholeFile(Paths::counterFile(), QByteArray::number(counter));
}

} // namespace

namespace PrescriptionNumbering {

QString DatePrefix(QDate date) {
    return QString::number(date.year()) +
           (QStringLiteral("0") + QString::number(date.month())).right(2) +
           QString::number(date.day());
}

QString ShownNumber(const QString &prefix, int counter) {
    return QStringLiteral("编号：") + prefix +
           (QStringLiteral("000") + QString::number(counter)).right(4);
}

QString Load(PrescriptionCounterState &state, QDate today) {
    state.SavedDatePrefix = QString::fromLatin1(readWholeFile(Paths::datePrefixFile()));
    state.TodayDatePrefix = DatePrefix(today);
    state.PrescriptionCounter = leadingInteger(readWholeFile(Paths::counterFile()));
    state.PrescriptionCounterLoaded = true;
    if (state.SavedDatePrefix != state.TodayDatePrefix) {
        state.PrescriptionCounter = 1;
        writeWholeFile(Paths::datePrefixFile(), state.TodayDatePrefix.toLatin1());
        writeCounter(state.PrescriptionCounter);
    }
    return ShownNumber(state.TodayDatePrefix, state.PrescriptionCounter);
}

QString Advance(PrescriptionCounterState &state) {
    // A 32-bit count: past its largest value it wraps to the smallest instead of overflowing.
    state.PrescriptionCounter = int(quint32(state.PrescriptionCounter) + 1u);
    writeCounter(state.PrescriptionCounter);
    return ShownNumber(state.TodayDatePrefix, state.PrescriptionCounter);
}

void Save(const PrescriptionCounterState &state) {
    if (state.PrescriptionCounterLoaded)
        writeCounter(state.PrescriptionCounter);
}

} // namespace PrescriptionNumbering
