// SPDX-License-Identifier: MIT
// Reads a PDF back with poppler-utils (pdfinfo, pdftotext) for tests of real printouts.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace PdfReader {

inline QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of one "Key: value" line of pdfinfo ("Pages", "Page size", "Page rot").
inline QString info(const QString &pdf, const QString &key) {
    const QString all = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression line(
        QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(key)),
        QRegularExpression::MultilineOption);
    return line.match(all).captured(1).trimmed();
}

inline QString text(const QString &pdf) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Without blanks, and with the look-alike characters pdftotext reports for some CJK glyphs
// (Kangxi radicals such as U+2F63 for 生) folded to the usual ones.
inline QString squeezed(QString text) {
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

struct Word {
    QString text;
    double xMin = 0; // points from the page's left edge
    double yMin = 0; // points from the page's top edge
};

// Every word with its box, from pdftotext -bbox.
inline QList<Word> words(const QString &pdf) {
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    QList<Word> found;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        found.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return found;
}

} // namespace PdfReader
