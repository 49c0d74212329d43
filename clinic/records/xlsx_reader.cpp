// SPDX-License-Identifier: MIT
#include "clinic/records/xlsx_reader.h"

#include "clinic/records/cell_text.h"
#include "clinic/records/workbook_errors.h"
#include "clinic/records/xml_attribute_bound.h"
#include "clinic/records/xml_element_runs.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;
// Parts above this size are parsed in runs on several threads.
constexpr qsizetype kBytesPerRun = 512 * 1024;
// The XML reader checks each attribute of a tag against those before it, in quadratic time.
// Real parts give a tag a few attributes, a root a dozen or so namespace declarations; a
// part with a tag of more is refused before the reader sees it.
constexpr int kMostAttributes = 64;

struct Relationship {
    QString type;
    QString target; // the part's name inside the package
};

// Names are compared without their namespace prefix: namespace processing is off, as it
// costs a fifth of the parse, and writers use prefixes rarely and always the same namespace.
QStringView localName(const QXmlStreamReader &xml) {
    const QStringView name = xml.qualifiedName();
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The folder of a part name, with its trailing slash ("xl/" for "xl/workbook.xml").
QString folderOf(const QString &part) {
    return part.left(part.lastIndexOf(QLatin1Char('/')) + 1);
}

// A relationship target is relative to the source part's folder unless it starts with '/';
// nothing when it climbs above the package's root.
std::optional<QString> resolveTarget(const QString &sourceFolder, const QString &target) {
    QStringList parts = target.startsWith(QLatin1Char('/'))
                            ? QStringList()
                            : sourceFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
        } else if (piece != QLatin1String(".")) {
            parts << piece;
        }
    }
    return parts.join(QLatin1Char('/'));
}

// "_x000D_" stands for a character XML cannot carry.
QString decodeEscapes(QString text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
            }
        }
        if (!ok)
            out += text[i];
    }
    return out;
}

// The text of a shared or inline string: its own <t> and the <t> of its rich-text runs,
// without the phonetic runs (<rPh>) that show a reading above the text. Elements inside a
// <t> give their text too; they are walked in a loop, so that no nesting costs stack.
QString readStringItem(QXmlStreamReader &xml) {
    QString text;
    int depth = 1;
    int phoneticDepth = 0; // the depth of the open <rPh>, or 0
    int textDepth = 0;     // the depth of the open <t>, or 0
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (phoneticDepth != 0 || textDepth != 0)
                break;
            if (localName(xml) == QLatin1String("rPh"))
                phoneticDepth = depth;
            else if (localName(xml) == QLatin1String("t"))
                textDepth = depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == phoneticDepth)
                phoneticDepth = 0;
            if (depth == textDepth)
                textDepth = 0;
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (textDepth != 0)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    return decodeEscapes(std::move(text));
}

bool isTrue(QStringView value) {
    return value == QLatin1String("1") || value == QLatin1String("true");
}

// "AB12" into column 28, row 12; false for anything else or beyond a sheet's size.
bool parseReference(QStringView reference, int &row, int &column) {
    qsizetype i = 0;
    int c = 0;
    for (; i < reference.size() && c <= kMaxColumn; ++i) {
        const char16_t letter = reference[i].unicode() & ~0x20; // upper case
        if (letter < u'A' || letter > u'Z')
            break;
        c = c * 26 + (letter - u'A' + 1);
    }
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > kMaxRow || c > kMaxColumn)
        return false;
    row = r;
    column = c;
    return true;
}

// The bytes of a document, or of a run of its elements wrapped in an element of its own,
// handed to the XML reader a block at a time: given whole, the reader would decode all of
// it into text at once, doubling what a large part holds.
class XmlSource final : public QIODevice {
public:
    XmlSource(QByteArrayView data, bool wrapped)
        : m_pieces{wrapped ? QByteArrayView("<run>") : QByteArrayView(), data,
                   wrapped ? QByteArrayView("</run>") : QByteArrayView()} {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        qint64 left = QIODevice::bytesAvailable();
        for (size_t i = m_piece; i < std::size(m_pieces); ++i)
            left += m_pieces[i].size() - (i == m_piece ? m_at : 0);
        return left;
    }

protected:
    qint64 readData(char *out, qint64 max) override {
        qint64 done = 0;
        while (done < max && m_piece < std::size(m_pieces)) {
            const QByteArrayView piece = m_pieces[m_piece];
            const qint64 n = std::min<qint64>(max - done, piece.size() - m_at);
            if (n > 0)
                std::memcpy(out + done, piece.data() + m_at, size_t(n));
            done += n;
            m_at += n;
            if (m_at == piece.size()) {
                ++m_piece;
                m_at = 0;
            }
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView m_pieces[3];
    size_t m_piece = 0;
    qsizetype m_at = 0;
};

// Parses the document, or a run of its elements wrapped in an element of its own, calling
// handle(xml) at every start element. False on malformed XML or when handle gives false, and
// for a document type: a package's parts carry none, and the entities one declares would
// expand each short reference into markup and text thousands of times its size.
bool parseXml(QByteArrayView data, bool wrapped,
              const std::function<bool(QXmlStreamReader &)> &handle) {
    if (!attributesWithin(data, kMostAttributes))
        return false;
    XmlSource source(data, wrapped);
    QXmlStreamReader xml(&source);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD ||
            (token == QXmlStreamReader::StartElement && !handle(xml)))
            return false;
    }
    return !xml.hasError();
}

// One cell of the sheet as read: its text, or the index of its shared string.
struct SheetCell {
    int row;
    int column;
    qint32 shared; // -1 when the text is the cell's own
    QString text;
};

// What one run of the sheet or of the shared strings gives.
struct RunResult {
    std::vector<SheetCell> cells;
    std::vector<QString> strings;
    bool parsed = true;
    bool unnumberedRow = false; // a row without r="..." before any numbered one
    bool tooLarge = false;
};

class XlsxPackage {
public:
    XlsxPackage(const QString &fileName, const WorkbookLimits &limits)
        : m_limits(limits), m_zip(unzOpen64(QFile::encodeName(fileName).constData())) {}
    ~XlsxPackage() {
        if (m_zip)
            unzClose(m_zip);
    }
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    WorkbookRead read();

private:
    // The bytes of one part, inflated within what is left of the workbook's bound whatever
    // its entry claims; false with m_error set when it is missing (and required), damaged or
    // beyond the bound.
    bool inflate(const QString &part, bool required, QByteArray &out);
    bool parsePart(const QString &part, const std::function<bool(QXmlStreamReader &)> &handle);
    QHash<QString, Relationship> relationships(const QString &part);
    bool readStyles(const QString &part);
    // Parses the part in runs of its <container>'s <element>s on several threads; one run
    // of the whole document when it is small or a run fails.
    std::vector<RunResult> parseRuns(const QByteArray &xml, QLatin1StringView container,
                                     QLatin1StringView element,
                                     const std::function<RunResult(QByteArrayView, bool)> &parse);
    RunResult parseSharedStrings(QByteArrayView data, bool wrapped) const;
    RunResult parseSheet(QByteArrayView data, bool wrapped, std::atomic<qsizetype> &cells) const;
    QString cellText(QStringView type, int style, const QString &value) const;
    bool fail(const QString &error) {
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }

    const WorkbookLimits &m_limits;
    unzFile m_zip;
    qsizetype m_inflated = 0; // of all parts read so far
    QString m_error;
    bool m_date1904 = false;
    std::vector<bool> m_dateStyles; // per cell format (xf) index
};

bool XlsxPackage::inflate(const QString &part, bool required, QByteArray &out) {
    out.clear();
    // Part names compare without case in a package.
    if (unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK)
        return !required || fail(WorkbookError::notWorkbook());
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(m_zip) != UNZ_OK)
        return fail(WorkbookError::damaged());
    // The size the entry claims only sizes the first allocation, up to 16 MB; the workbook's
    // bound holds whatever it claims.
    const qsizetype left = m_limits.bytes - m_inflated;
    out.reserve(qsizetype(std::min<quint64>(
        {info.uncompressed_size, quint64(std::max<qsizetype>(left, 0)), quint64(16) << 20})));
    constexpr qsizetype chunk = 256 * 1024;
    for (;;) {
        if (out.size() > left) {
            unzCloseCurrentFile(m_zip);
            out = QByteArray();
            return fail(WorkbookError::tooLarge());
        }
        const qsizetype at = out.size();
        out.resize(at + chunk);
        const int got = unzReadCurrentFile(m_zip, out.data() + at, unsigned(chunk));
        out.resize(at + std::max(got, 0));
        if (got < 0) {
            unzCloseCurrentFile(m_zip);
            return fail(WorkbookError::damaged());
        }
        if (got == 0)
            break;
    }
    m_inflated += out.size();
    // Closing checks the entry's CRC.
    return unzCloseCurrentFile(m_zip) == UNZ_OK || fail(WorkbookError::damaged());
}

bool XlsxPackage::parsePart(const QString &part,
                            const std::function<bool(QXmlStreamReader &)> &handle) {
    QByteArray xml;
    if (!inflate(part, false, xml))
        return false;
    return xml.isEmpty() || parseXml(xml, false, handle) || fail(WorkbookError::damaged());
}

QHash<QString, Relationship> XlsxPackage::relationships(const QString &part) {
    const QString relsPart = folderOf(part) + QStringLiteral("_rels/") +
                             part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) +
                             QStringLiteral(".rels");
    QHash<QString, Relationship> found;
    parsePart(relsPart, [&](QXmlStreamReader &xml) {
        if (localName(xml) == QLatin1String("Relationship")) {
            const auto a = xml.attributes();
            std::optional<QString> target;
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                target = QString();
            else
                target = resolveTarget(folderOf(part), a.value(QLatin1String("Target")).toString());
            if (!target)
                return fail(WorkbookError::damaged());
            found.insert(a.value(QLatin1String("Id")).toString(),
                         {a.value(QLatin1String("Type")).toString(), *target});
        }
        return true;
    });
    return found;
}

bool XlsxPackage::readStyles(const QString &part) {
    QHash<int, QString> formats;
    bool inCellFormats = false;
    return parsePart(part, [&](QXmlStreamReader &xml) {
        const auto name = localName(xml);
        if (name == QLatin1String("numFmt")) {
            formats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                           xml.attributes().value(QLatin1String("formatCode")).toString());
        } else if (name == QLatin1String("cellXfs")) {
            inCellFormats = true;
        } else if (name == QLatin1String("cellStyles") || name == QLatin1String("dxfs")) {
            inCellFormats = false;
        } else if (name == QLatin1String("xf") && inCellFormats) {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            m_dateStyles.push_back(CellText::isDateFormat(id, formats.value(id)));
            if (qsizetype(m_dateStyles.size()) > m_limits.cells)
                return fail(WorkbookError::tooLarge());
        }
        return true;
    });
}

std::vector<RunResult>
XlsxPackage::parseRuns(const QByteArray &xml, QLatin1StringView container,
                       QLatin1StringView element,
                       const std::function<RunResult(QByteArrayView, bool)> &parse) {
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const int pieces = int(std::clamp<qsizetype>(xml.size() / kBytesPerRun, 1, threads));
    const QList<QByteArrayView> runs =
        pieces > 1 ? splitElementRuns(xml, container, element, pieces) : QList<QByteArrayView>();
    std::vector<RunResult> results;
    if (runs.size() > 1) {
        std::vector<std::future<RunResult>> futures;
        for (const QByteArrayView run : runs)
            futures.push_back(std::async(std::launch::async, parse, run, true));
        for (auto &future : futures)
            results.push_back(future.get());
        const bool whole = std::all_of(results.begin(), results.end(),
                                       [](const RunResult &r) { return r.parsed && !r.tooLarge; });
        // A row without its number can only follow the row before it.
        const bool numbered = std::none_of(results.begin() + 1, results.end(),
                                           [](const RunResult &r) { return r.unnumberedRow; });
        if (whole && numbered)
            return results;
        results.clear();
    }
    results.push_back(parse(xml, false));
    return results;
}

RunResult XlsxPackage::parseSharedStrings(QByteArrayView data, bool wrapped) const {
    RunResult result;
    result.parsed = parseXml(data, wrapped, [&](QXmlStreamReader &xml) {
        if (localName(xml) == QLatin1String("si")) {
            result.strings.push_back(readStringItem(xml));
            if (qsizetype(result.strings.size()) > m_limits.cells) {
                result.tooLarge = true;
                return false;
            }
        }
        return true;
    });
    return result;
}

QString XlsxPackage::cellText(QStringView type, int style, const QString &value) const {
    if (type == QLatin1String("b"))
        return isTrue(value) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return decodeEscapes(value);
    if (type == QLatin1String("d"))
        return CellText::isoDateTime(value);
    if (type == QLatin1String("inlineStr"))
        return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    const bool isDate =
        style >= 0 && style < int(m_dateStyles.size()) && m_dateStyles[size_t(style)];
    return isDate ? CellText::dateTime(number, m_date1904) : CellText::number(number);
}

RunResult XlsxPackage::parseSheet(QByteArrayView data, bool wrapped,
                                  std::atomic<qsizetype> &cellCount) const {
    RunResult result;
    int row = 0;
    int column = 0;
    result.parsed = parseXml(data, wrapped, [&](QXmlStreamReader &xml) {
        const auto name = localName(xml);
        if (name == QLatin1String("row")) {
            const auto r = xml.attributes().value(QLatin1String("r"));
            if (r.isEmpty() && row == 0)
                result.unnumberedRow = true;
            row = r.isEmpty() ? row + 1 : r.toInt();
            column = 0;
            return row >= 1 && row <= kMaxRow;
        }
        if (name != QLatin1String("c"))
            return true;
        const auto a = xml.attributes();
        const auto reference = a.value(QLatin1String("r"));
        if (reference.isEmpty()) {
            if (row == 0 || ++column > kMaxColumn)
                return false;
        } else if (!parseReference(reference, row, column)) {
            return false;
        }
        const auto type = a.value(QLatin1String("t"));
        const int style = a.value(QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        while (xml.readNextStartElement()) {
            const auto child = localName(xml);
            if (child == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (child == QLatin1String("is")) {
                value = readStringItem(xml);
                hasValue = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        if (!hasValue || column > m_limits.columns)
            return true;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const qint32 index = value.toInt(&ok);
            if (ok && index >= 0)
                result.cells.push_back({row, column, index, {}});
        } else {
            QString text = cellText(type, style, value);
            if (!text.isEmpty())
                result.cells.push_back({row, column, -1, std::move(text)});
        }
        if (++cellCount > m_limits.cells) {
            result.tooLarge = true;
            return false;
        }
        return true;
    });
    return result;
}

WorkbookRead XlsxPackage::read() {
    if (!m_zip) {
        // It starts like a ZIP package but has no readable directory: cut short or damaged.
        return {WorksheetCells(), WorkbookError::damaged()};
    }
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship &r : relationships(QString()))
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = r.target;
    if (!m_error.isEmpty())
        return {WorksheetCells(), m_error};

    QStringList sheetIds;
    int activeTab = 0;
    QByteArray workbook;
    const bool workbookRead =
        inflate(workbookPart, true, workbook) &&
        parseXml(workbook, false, [&](QXmlStreamReader &xml) {
            const auto name = localName(xml);
            const auto a = xml.attributes();
            if (name == QLatin1String("workbookPr")) {
                m_date1904 = isTrue(a.value(QLatin1String("date1904")));
            } else if (name == QLatin1String("workbookView") && sheetIds.isEmpty()) {
                activeTab = a.value(QLatin1String("activeTab")).toInt();
            } else if (name == QLatin1String("sheet")) {
                // r:id, with whichever prefix the writer gave the relationships' namespace.
                for (const QXmlStreamAttribute &attribute : a)
                    if (attribute.qualifiedName().endsWith(QLatin1String(":id")))
                        sheetIds << attribute.value().toString();
            }
            return true;
        });
    if (!workbookRead || sheetIds.isEmpty())
        return {WorksheetCells(), m_error.isEmpty() ? WorkbookError::notWorkbook() : m_error};

    const QHash<QString, Relationship> parts = relationships(workbookPart);
    QString stringsPart;
    for (const Relationship &r : parts) {
        if (r.type.endsWith(QLatin1String("/styles")))
            readStyles(r.target);
        else if (r.type.endsWith(QLatin1String("/sharedStrings")))
            stringsPart = r.target;
    }
    const QString sheetId =
        sheetIds.value(activeTab >= 0 && activeTab < sheetIds.size() ? activeTab : 0);
    QByteArray sheetXml;
    QByteArray stringsXml;
    if (m_error.isEmpty() && !parts.contains(sheetId))
        fail(WorkbookError::damaged());
    if (!m_error.isEmpty() || !inflate(parts.value(sheetId).target, true, sheetXml) ||
        !inflate(stringsPart, false, stringsXml))
        return {WorksheetCells(), m_error};

    // Large shared strings are parsed while the sheet is; small ones after it, on this thread.
    std::future<std::vector<RunResult>> strings;
    if (!stringsXml.isEmpty()) {
        const auto launch =
            stringsXml.size() > kBytesPerRun ? std::launch::async : std::launch::deferred;
        strings = std::async(launch, [&] {
            return parseRuns(stringsXml, QLatin1StringView("sst"), QLatin1StringView("si"),
                             [this](QByteArrayView data, bool wrapped) {
                                 return parseSharedStrings(data, wrapped);
                             });
        });
    }
    std::atomic<qsizetype> cellCount = 0;
    const std::vector<RunResult> sheet =
        parseRuns(sheetXml, QLatin1StringView("sheetData"), QLatin1StringView("row"),
                  [&](QByteArrayView data, bool wrapped) {
                      if (!wrapped)
                          cellCount = 0; // the whole document after runs: count again
                      return parseSheet(data, wrapped, cellCount);
                  });
    const std::vector<RunResult> stringRuns =
        strings.valid() ? strings.get() : std::vector<RunResult>();

    std::vector<QString> shared;
    for (const RunResult &run : stringRuns) {
        if (run.tooLarge)
            return {WorksheetCells(), WorkbookError::tooLarge()};
        if (!run.parsed)
            return {WorksheetCells(), WorkbookError::damaged()};
        shared.insert(shared.end(), run.strings.begin(), run.strings.end());
    }
    WorkbookRead result;
    for (const RunResult &run : sheet) {
        if (run.tooLarge)
            return {WorksheetCells(), WorkbookError::tooLarge()};
        if (!run.parsed)
            return {WorksheetCells(), WorkbookError::damaged()};
    }
    result.cells.reserve(cellCount);
    for (const RunResult &run : sheet) {
        for (const SheetCell &cell : run.cells) {
            if (cell.shared < 0)
                result.cells.setText(cell.row, cell.column, cell.text);
            else if (size_t(cell.shared) < shared.size())
                result.cells.setText(cell.row, cell.column, shared[size_t(cell.shared)]);
        }
    }
    return result;
}

} // namespace

WorkbookRead readXlsx(const QString &fileName, const WorkbookLimits &limits) {
    return XlsxPackage(fileName, limits).read();
}
