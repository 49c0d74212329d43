// SPDX-License-Identifier: MIT
#include "clinic/util/date_text.h"

#include "clinic/util/gbk.h"
#include "clinic/util/regex_object.h"

#include <QRegularExpression>

#include <array>
#include <limits>

namespace {

// A half-open run of field indexes, first up to but not including end, as kPartFields gives per
// part: part 2 covers month and day (1 and 2).
struct FieldRange {
    int first;
    int end;
};

// Fields of each part: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second.
constexpr std::array<FieldRange, 6> kPartFields = {
    {{0, 6}, {0, 3}, {1, 3}, {3, 6}, {3, 5}, {4, 6}}};
constexpr int kFirstTimeField = 3;
// Indexed like the fields, so kUnits[kFirstTimeField] is the hour's unit.
constexpr char16_t kUnits[] = u"年月日时分秒";

QString twoDigits(int value) {
    // Pads to two digits with zeros: 5 gives "05".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The plain date-time text without leading zeros; trailing zero time fields are left out.
QString generalForm(const QDateTime &time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    QString text = QString::number(date.year()) + u'年' + QString::number(date.month()) + u'月' +
                   QString::number(date.day()) + u'日';
    const std::array<int, 3> fields = {clock.hour(), clock.minute(), clock.second()};
    int shown = 3;
    // Trailing zero time fields are dropped, inner ones kept: 08:30:00 gives "8时30分", 08:00:05
    // gives "8时0分5秒", and midnight gives the date alone.
    while (shown > 0 && fields[shown - 1] == 0)
        --shown;
    for (int i = 0; i < shown; ++i)
        text += QString::number(fields[i]) + kUnits[kFirstTimeField + i];
    return text;
}

} // namespace

TimeParts SplitTimeParts(const QDateTime &time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return {QString::number(date.year()), twoDigits(date.month()),   twoDigits(date.day()),
            twoDigits(clock.hour()),      twoDigits(clock.minute()), twoDigits(clock.second())};
}

QString 时间_到文本(std::optional<QDateTime> time, std::optional<int> style,
                    std::optional<int> part) {
    const QDateTime value = time.value_or(QDateTime::currentDateTime());
    const int styleValue = style.value_or(0);
    const int partValue = part.value_or(0);
    // Checked before kPartFields is indexed, which holds exactly six entries.
    if (styleValue < 0 || styleValue > 3 || partValue < 0 || partValue > 5)
        return QStringLiteral("时间_到文本() 命令参数填写有误");
    // Only this pair uses the unpadded general form; style 0 with another part pads its fields, so
    // part 1 gives "2024年03月05日".
    if (styleValue == 0 && partValue == 0)
        return generalForm(value);

    const TimeParts parts = SplitTimeParts(value);
    const std::array<const QString *, 6> fields = {&parts.year, &parts.month,  &parts.day,
                                                   &parts.hour, &parts.minute, &parts.second};
    const FieldRange range = kPartFields[partValue];
    QString text;
    for (int f = range.first; f < range.end; ++f) {
        if (styleValue == 0) {
            text += *fields[f] + kUnits[f];
            continue;
        }
        // A separator goes before every field but the first: a space between date and time (none
        // for style 3), "/" everywhere else for style 2, and "-" in the date and ":" in the time
        // for style 1. Style 1, part 0 gives "2024-03-05 08:30:00"; style 2, part 4 gives "08/30".
        if (f > range.first) {
            if (f == kFirstTimeField)
                text += styleValue == 3 ? QString() : QStringLiteral(" ");
            else if (styleValue != 3)
                text += styleValue == 2 ? u'/' : (f < kFirstTimeField ? u'-' : u':');
        }
        text += *fields[f];
    }
    return text;
}

qint64 DateTextToNumber(const QString &text) {
    // One object per thread: the statistics call this once per visit row, and the pattern is
    // compiled on the first call only.
    thread_local RegexObject regex;
    regex.RegexExecute(u"([0-9]{1,})-([0-9]{1,})-([0-9]{1,})", text);
    qint64 number = 0;
    // Refuses a digit that would push the number past the qint64 maximum, and the whole result is
    // then 0.
    const auto appendDigit = [&number](int digit) {
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10)
            return false;
        number = number * 10 + digit;
        return true;
    };
    for (int group = 1; group <= 3; ++group) {
        const QStringView digits = regex.subMatchView(1, group);
        // A month or day of one GBK byte (one ASCII digit) gets a leading 0; longer runs are
        // joined as they stand: "2024-3-5" gives 20240305, "2024-123-5" gives 202412305.
        if (group > 1 && Gbk::byteLength(digits) == 1 && !appendDigit(0))
            return 0;
        for (QChar digit : digits) {
            if (!appendDigit(digit.unicode() - u'0'))
                return 0;
        }
    }
    return number;
}

std::optional<QDate> DateTextToDate(QStringView text) {
    // The year, then month and day after one separator used twice, or after 年 and 月.
    static const QRegularExpression date(QStringLiteral("^\\s*([0-9]{1,4})"
                                                        "(?:([-/.])([0-9]{1,2})\\2([0-9]{1,2})"
                                                        "|年([0-9]{1,2})月([0-9]{1,2})日?)"
                                                        "(?:\\s.*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // The pattern matches against a copy of the text; DotMatchesEverythingOption lets the part
    // after the blank span line breaks.
    const QRegularExpressionMatch match = date.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    // Capture 2 is the separator and is empty when the 年月 branch matched; the back-reference \2
    // requires the same separator twice, so "2024-3/15" fails.
    const bool separated = match.capturedLength(2) > 0;
    const QDate day(match.capturedView(1).toInt(), match.capturedView(separated ? 3 : 5).toInt(),
                    match.capturedView(separated ? 4 : 6).toInt());
    if (!day.isValid())
        return std::nullopt;
    return day;
}

bool EndDateBeforeStart(QStringView start, QStringView end) {
    const auto dayOf = [](QStringView text) {
        const std::optional<QDate> day = DateTextToDate(text);
        // An unreadable text maps to the lowest qint64, below every Julian day, so an unreadable
        // end before a valid start counts as before, and two unreadable texts compare equal and
        // give false.
        return day ? day->toJulianDay() : std::numeric_limits<qint64>::min();
    };
    return dayOf(end) < dayOf(start);
}
