// SPDX-License-Identifier: MIT
#include "clinic/platform/qt_printer.h"

#include "clinic/platform/dialogs.h"
#include "clinic/util/paths.h"
#include "clinic/util/window_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace {

// A Chinese Windows printer's own face.
const QString kDefaultFace = QStringLiteral("宋体");

// Exactly one of printerName and pdfFolder is filled; tellUser is set only for the fallback
// folder, when no printer exists at all.
struct Destination {
    QString printerName;
    QString pdfFolder; // set: write a PDF file there instead
    bool tellUser = false;
};

// The environment variable wins over any printer; otherwise the default printer, else the first
// listed printer, else the print folder.
Destination chooseDestination() {
    const QString folder = qEnvironmentVariable("KORVAN_PRINT_PDF");
    if (!folder.isEmpty())
        return {{}, folder, false};
    QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
        printer = QPrinterInfo::availablePrinters().constFirst();
    if (!printer.isNull())
        return {printer.printerName(), {}, false};
    return {{}, Paths::printFolder(), true};
}

// "<number>-<kind>.pdf" in the folder; a later printout of the same name gets "-2", "-3"...
QString pdfFileFor(const QString &folder, const PrintJob &job) {
    // Number "A1" and kind "处方笺" give "A1-处方笺"; without a number only the kind. Characters a file
    // name cannot hold become "_".
    QString base = job.number.isEmpty() ? job.kind : job.number + QLatin1Char('-') + job.kind;
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    // The first free name wins: if "A1-处方笺.pdf" exists, "A1-处方笺-2.pdf" is tried, then "-3" and so
    // on.
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(copy));
    return path;
}

QFont qtFont(const PrintFont &font) {
    // An empty face falls back to kDefaultFace, so a font is always named.
    QFont qt(font.face.isEmpty() ? kDefaultFace : font.face);
    qt.setPointSize(font.size);
    qt.setBold(font.bold);
    return qt;
}

} // namespace

// Lives from beginJob to endJob; its x, y and lineStartX are in tenths of a millimetre, and only
// drawing converts them to device pixels.
class QtPrinter::Page {
public:
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    // Device pixels per tenth of a millimetre, set by beginJob from the printer's resolution.
    double devicePerTenth = 1.0;
    double x = 0;
    double y = 0;
    double lineStartX = 0;

    QFontMetricsF metrics(const QFont &font) { return QFontMetricsF(font, &printer); }

    // Draws one line's text at the position, its top at y, and moves x to its end.
    void draw(const QFont &font, const QString &text) {
        const QFontMetricsF fm = metrics(font);
        if (!text.isEmpty() && painter.isActive()) {
            painter.setFont(font);
            // The position is the text's top, so the baseline lies one ascent below it. Without an
            // active painter nothing is drawn, yet the position still advances.
            painter.drawText(QPointF(x * devicePerTenth, y * devicePerTenth + fm.ascent()), text);
        }
        x += fm.horizontalAdvance(text) / devicePerTenth;
    }

    void newLine(const QFont &font) {
        // One line spacing of the font, converted back from device pixels to tenths.
        y += metrics(font).lineSpacing() / devicePerTenth;
        x = lineStartX;
    }
};

QtPrinter::QtPrinter(QWidget *dialogParent) : m_dialogParent(dialogParent) {}

QtPrinter::~QtPrinter() = default;

void QtPrinter::beginJob(const PrintJob &job) {
    InstallFontSubstitutes();
    // Each job gets a fresh QPrinter and painter; a job still open from before is dropped without
    // being sent.
    m_page = std::make_unique<Page>();
    m_lastPdfFile.clear();
    QPrinter &printer = m_page->printer;
    const Destination destination = chooseDestination();
    if (destination.pdfFolder.isEmpty()) {
        printer.setPrinterName(destination.printerName);
        m_destination = QStringLiteral("打印机 ") + destination.printerName;
    } else {
        // The folder is created first so that the painter can open the file in it.
        QDir().mkpath(destination.pdfFolder);
        m_lastPdfFile = pdfFileFor(destination.pdfFolder, job);
        m_destination = QDir::toNativeSeparators(m_lastPdfFile);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_lastPdfFile);
    }
    m_tellUser = destination.tellUser;
    printer.setDocName(job.kind + job.number);
    printer.setCreator(QStringLiteral("KorvanMedvessa"));
    printer.setFullPage(true);
    // The paper is matched to a standard size if close, else used as a custom size; with full page
    // and zero margins, position 0,0 is the sheet's corner.
    printer.setPageSize(
        QPageSize(job.paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // 254 tenths of a millimetre make an inch: at 1200 dpi one tenth is about 4.72 device pixels.
    m_page->devicePerTenth = printer.resolution() / 254.0;
    // If the painter cannot start, the job goes on silently and endJob reports the failure.
    m_page->painter.begin(&printer);
}

void QtPrinter::setPosition(int x, std::optional<int> y) {
    if (!m_page)
        return;
    // The new x is also where later lines start.
    m_page->x = m_page->lineStartX = x;
    if (y)
        m_page->y = *y;
}

void QtPrinter::print(const QString &text) {
    if (!m_page)
        return;
    // Splitting on each kind of line break: "a\r\nb" gives two lines, the second drawn one line
    // lower at lineStartX.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r|\u2029"));
    const QFont font = qtFont(this->font());
    const QStringList lines = text.split(lineBreak);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_page->newLine(font);
        m_page->draw(font, lines[i]);
    }
}

void QtPrinter::printLine(const QString &text) {
    if (!m_page)
        return;
    print(text);
    // The line height comes from the current font, so a change of size before printLine changes
    // the step.
    m_page->newLine(qtFont(font()));
}

void QtPrinter::newPage() {
    if (m_page)
        m_page->printer.newPage();
}

double QtPrinter::positionY() const {
    return m_page ? m_page->y : 0.0;
}

double QtPrinter::lineHeight() const {
    return m_page ? m_page->metrics(qtFont(font())).lineSpacing() / m_page->devicePerTenth : 0.0;
}

bool QtPrinter::endJob() {
    if (!m_page)
        return false;
    // A painter that never started or fails to finish counts as no output.
    const bool written = m_page->painter.isActive() && m_page->painter.end();
    // The page is gone before any box is shown, so every printing call until the next beginJob
    // does nothing.
    m_page.reset();
    if (!written) {
        m_lastPdfFile.clear();
        Dialogs::information(m_dialogParent,
                             QStringLiteral("打印失败，没有输出到：\n") + m_destination,
                             QStringLiteral("提示"));
        return false;
    }
    // Shown only after a file was written because no printer was installed; a PDF asked for by the
    // environment variable stays silent.
    if (m_tellUser)
        Dialogs::information(m_dialogParent,
                             QStringLiteral("没有安装打印机，已保存为文件：\n") +
                                 QDir::toNativeSeparators(m_lastPdfFile),
                             QStringLiteral("提示"));
    return true;
}
