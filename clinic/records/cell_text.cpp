// SPDX-License-Identifier: MIT
#include "clinic/records/cell_text.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <cstdio>

namespace CellText {

QString number(double value) {
    if (value == 0)
        return QStringLiteral("0"); // also -0
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return QString::fromLatin1(buffer);
}

namespace {

QString timeText(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString dateText(QDate date) {
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace

QString dateTime(double serial, bool date1904) {
    // 9999-12-31 is the last day a spreadsheet shows; negative serials show no date.
    if (!(serial >= 0 && serial < 2958466))
        return number(serial);
    double days = std::floor(serial);
    int seconds = int(std::lround((serial - days) * 86400));
    if (seconds == 86400) {
        days += 1;
        seconds = 0;
    }
    if (days == 0 && !date1904)
        return timeText(seconds);
    QString date;
    if (date1904) {
        date = dateText(QDate(1904, 1, 1).addDays(qint64(days)));
    } else if (days == 60) {
        // The 1900 system counts a 29 February 1900 that never was.
        date = QStringLiteral("1900/2/29");
    } else {
        date = dateText(QDate(1899, 12, days < 60 ? 31 : 30).addDays(qint64(days)));
    }
    return seconds ? date + QLatin1Char(' ') + timeText(seconds) : date;
}

QString isoDateTime(QStringView iso) {
    const qsizetype t = iso.indexOf(QLatin1Char('T'));
    const QDate date = QDate::fromString(iso.left(t < 0 ? iso.size() : t).toString(), Qt::ISODate);
    QTime time;
    if (t >= 0)
        time = QTime::fromString(iso.mid(t + 1).left(8).toString(), Qt::ISODate);
    const int seconds = time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
    if (!date.isValid())
        return iso.toString();
    // A time alone is written on the day before 1900-01-01.
    if (date == QDate(1899, 12, 30) || date == QDate(1899, 12, 31))
        return timeText(seconds);
    return seconds ? dateText(date) + QLatin1Char(' ') + timeText(seconds) : dateText(date);
}

bool isDateFormat(int formatId, QStringView code) {
    if ((formatId >= 14 && formatId <= 22) || (formatId >= 27 && formatId <= 36) ||
        (formatId >= 45 && formatId <= 47) || (formatId >= 50 && formatId <= 58))
        return true;
    if (formatId < 164 && code.isEmpty())
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i; // the next character is shown as it is, or only pads
        } else if (c == QLatin1Char('[')) {
            // [h] and [mm] are elapsed times; [Red] and [$-804] are not date parts.
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            const QStringView inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (!inside.isEmpty() && QStringLiteral("hHmMsS").contains(inside[0]) &&
                inside.count(inside[0]) == inside.size())
                return true;
            if (end < 0)
                return false;
            i = end;
        } else if (c == QLatin1Char(';')) {
            return false; // only the format of positive numbers decides
        } else if (QStringLiteral("yYmMdDhHsS").contains(c)) {
            // "General" carries letters but no date part.
            if (code.mid(i).startsWith(QLatin1String("General"), Qt::CaseInsensitive))
                i += 6;
            else
                return true;
        }
    }
    return false;
}

} // namespace CellText
