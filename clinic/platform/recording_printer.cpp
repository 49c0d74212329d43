// SPDX-License-Identifier: MIT
#include "clinic/platform/recording_printer.h"

namespace {

// The operation's name alone for empty text, as in "line"; otherwise the name, a space and the
// text.
QString withText(const char *operation, const QString &text) {
    QString entry = QString::fromLatin1(operation);
    if (!text.isEmpty())
        entry += QLatin1Char(' ') + text;
    return entry;
}

} // namespace

void RecordingPrinter::beginJob(const PrintJob &job) {
    operations << QStringLiteral("begin %1x%2 %3 %4")
                      .arg(job.paperMm.width())
                      .arg(job.paperMm.height())
                      .arg(job.kind, job.number);
}

void RecordingPrinter::setFontFace(const QString &face) {
    Printer::setFontFace(face);
    operations << QStringLiteral("face ") + face;
}

void RecordingPrinter::setFontSize(int points) {
    Printer::setFontSize(points);
    operations << QStringLiteral("size %1").arg(points);
}

void RecordingPrinter::setBold(bool bold) {
    Printer::setBold(bold);
    operations << (bold ? QStringLiteral("bold on") : QStringLiteral("bold off"));
}

void RecordingPrinter::setPosition(int x, std::optional<int> y) {
    if (y)
        m_y = *y;
    operations << (y ? QStringLiteral("at %1,%2").arg(x).arg(*y) : QStringLiteral("at %1").arg(x));
}

void RecordingPrinter::print(const QString &text) {
    operations << withText("print", text);
    // Only "\r\n" counts as a line break here, so text broken by "\n" alone leaves the recorded
    // position unchanged.
    m_y += lineHeight() * double(text.count(QStringLiteral("\r\n")));
}

void RecordingPrinter::printLine(const QString &text) {
    operations << withText("line", text);
    // One line for the call itself plus one for each "\r\n" inside the text.
    m_y += lineHeight() * double(1 + text.count(QStringLiteral("\r\n")));
}

void RecordingPrinter::newPage() {
    operations << QStringLiteral("page");
}

double RecordingPrinter::lineHeight() const {
    constexpr double tenthsPerPoint = 254.0 / 72.0;
    // A 9-point font gives 1.2 × 9 × 254 / 72, about 38.1 tenths of a millimetre.
    return 1.2 * font().size * tenthsPerPoint;
}

bool RecordingPrinter::endJob() {
    operations << QStringLiteral("end");
    return true;
}
