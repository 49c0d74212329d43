// SPDX-License-Identifier: MIT
// A wait on a timer during which events keep being processed.
#include "clinic/util/delay_with_messages.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

double millisecondsPerUnit(int unit) {
    switch (unit) {
    case 0:
        return 1;
    case 1:
        return 1000;
    case 2:
        return 60000;
    case 3:
        return 3600000;
    default:
        return unit;
    }
}

} // namespace

bool DelayWithMessages(int amount, std::optional<int> unit) {
    const double total = amount * millisecondsPerUnit(unit.value_or(0));
    if (!(total >= 1))
        return true;
    const qint64 milliseconds =
        total >= double(LLONG_MAX / 2) ? LLONG_MAX / 2 : static_cast<qint64>(total);
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A QTimer runs at most INT_MAX ms at a time; longer waits go round again. The loop
    // also ends when the application quits, so the wait ends in any case.
    while (!deadline.hasExpired()) {
        timer.start(int(std::min<qint64>(deadline.remainingTime(), INT_MAX)));
        if (loop.exec() != 0)
            break;
    }
    return true;
}
