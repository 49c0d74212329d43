// SPDX-License-Identifier: MIT
#include "clinic/ui/date_calendar.h"

#include "clinic/ui/press_elsewhere.h"

#include <algorithm>

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

namespace {

constexpr int kLargestPixels = 12;
constexpr int kSmallestPixels = 8;
// Columns of a month: the seven days of the week; rows: the day names and six weeks.
constexpr int kColumns = 7;
constexpr int kRows = 7;
// The room a cell of the days keeps on either side of its text, as Qt's item delegate does;
// a text wider than the rest is cut short ("M...").
int cellPadding(const QWidget *calendar) {
    return 2 *
           (calendar->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, calendar) + 1);
}

// Whether the day names and the widest day number fit a cell of that size.
bool textFits(const QFont &font, const QLocale &locale, QSize cell, int padding) {
    const QFontMetrics metrics(font);
    int widest = metrics.horizontalAdvance(QStringLiteral("28"));
    for (int day = 1; day <= 7; ++day)
        widest =
            std::max(widest, metrics.horizontalAdvance(locale.dayName(day, QLocale::ShortFormat)));
    return widest + padding <= cell.width() && metrics.height() <= cell.height();
}

// The width a line edit gives its text: inside its frame, its text margins and the two
// pixels it keeps on either side.
int textWidth(const QLineEdit *box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

bool isWithin(const QWidget *widget, const QWidget *container) {
    return widget && (widget == container || container->isAncestorOf(widget));
}

} // namespace

void StyleDateCalendar(QCalendarWidget *calendar) {
    // Month and day names in Chinese; the calendar alone takes the locale, so the dates and
    // numbers the program writes keep their form.
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // The headers keep a minimum section size that grows with the face (a CJK face's tall
    // lines hold every day column at 40 pixels or more) and would push the last column out of
    // the calendar; the cells share its room evenly instead.
    if (auto *days =
            calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))) {
        days->horizontalHeader()->setMinimumSectionSize(0);
        days->verticalHeader()->setMinimumSectionSize(0);
    }

    // The navigation bar above the days takes about two lines of the face.
    QFont font = calendar->font();
    for (int pixels = kLargestPixels; pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        const int barHeight = 2 * QFontMetrics(font).height();
        const QSize cell(calendar->width() / kColumns, (calendar->height() - barHeight) / kRows);
        if (textFits(font, calendar->locale(), cell, cellPadding(calendar)))
            break;
    }
    calendar->setFont(font);
}

void ShowCalendarByBox(QCalendarWidget *calendar, const QWidget *box, CalendarSide side) {
    calendar->show();
    const int top =
        side == CalendarSide::BelowBox ? box->y() + box->height() : box->y() - calendar->height();
    calendar->move(box->x(), top);
    calendar->raise();
}

QString CalendarPickText(const QDate &date) {
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

void HideCalendarWhenFocusLeaves(QCalendarWidget *calendar, QWidget *box) {
    QObject::connect(qApp, &QApplication::focusChanged, calendar,
                     [box = QPointer<QWidget>(box), calendar](QWidget *from, QWidget *to) {
                         if (!box)
                             return;
                         const bool leftTheBox = isWithin(from, box) || isWithin(from, calendar);
                         if (leftTheBox && !isWithin(to, box) && !isWithin(to, calendar))
                             calendar->hide();
                     });
}

void HideCalendarOnPressElsewhere(QCalendarWidget *calendar, const QList<QWidget *> &boxes) {
    QList<QPointer<QWidget>> openers;
    for (QWidget *box : boxes)
        openers.append(box);
    HideOnPressElsewhere(calendar, [openers] {
        QList<QWidget *> widgets;
        for (const QPointer<QWidget> &box : openers)
            if (box)
                widgets.append(box);
        return widgets;
    });
}

void FitDateBoxFont(const QList<QLineEdit *> &boxes) {
    if (boxes.isEmpty())
        return;
    const QString widestDate = QStringLiteral("2026-12-28");
    QFont font = boxes.first()->font();
    const int ownPixels = QFontInfo(font).pixelSize();
    for (int pixels = ownPixels; pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        const int needed = QFontMetrics(font).horizontalAdvance(widestDate);
        if (std::all_of(boxes.cbegin(), boxes.cend(),
                        [needed](const QLineEdit *box) { return needed <= textWidth(box); }))
            break;
    }
    for (QLineEdit *box : boxes)
        box->setFont(font);
}
