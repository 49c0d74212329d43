// SPDX-License-Identifier: MIT
#include "clinic/records/xlsx_reader.h"

#include "clinic/records/cell_text.h"
#include "clinic/records/workbook_errors.h"
#include "clinic/records/zip_part_device.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <functional>
#include <vector>

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

struct Relationship {
    QString type;
    QString target; // the part's name inside the package
};

// The folder of a part name, with its trailing slash ("xl/" for "xl/workbook.xml").
QString folderOf(const QString &part) {
    return part.left(part.lastIndexOf(QLatin1Char('/')) + 1);
}

// A relationship target is relative to the source part's folder unless it starts with '/'.
QString resolveTarget(const QString &sourceFolder, const QString &target) {
    QStringList parts = target.startsWith(QLatin1Char('/'))
                            ? QStringList()
                            : sourceFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            parts.removeLast();
        else if (piece != QLatin1String("."))
            parts << piece;
    }
    return parts.join(QLatin1Char('/'));
}

// "_x000D_" stands for a character XML cannot carry.
QString decodeEscapes(const QString &text) {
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
// without the phonetic runs (<rPh>) that show a reading above the text.
QString readStringItem(QXmlStreamReader &xml) {
    QString text;
    int depth = 1;
    int phoneticDepth = 0;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                phoneticDepth = depth;
            else if (xml.name() == QLatin1String("t") && phoneticDepth == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements), --depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == phoneticDepth)
                phoneticDepth = 0;
            --depth;
            break;
        default:
            break;
        }
    }
    return decodeEscapes(text);
}

bool isTrue(QStringView value) {
    return value == QLatin1String("1") || value == QLatin1String("true");
}

// "AB12" into column 28, row 12; false for anything else or beyond a sheet's size.
bool parseReference(QStringView reference, int &row, int &column) {
    qsizetype i = 0;
    int c = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t letter = reference[i].toUpper().unicode();
        if (letter < u'A' || letter > u'Z' || c > kMaxColumn)
            return false;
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

class XlsxPackage {
public:
    XlsxPackage(const QString &fileName, const WorkbookLimits &limits) : m_limits(limits) {
        m_zip = unzOpen64(QFile::encodeName(fileName).constData());
    }
    ~XlsxPackage() {
        if (m_zip)
            unzClose(m_zip);
    }
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    WorkbookRead read();

private:
    // Parses one part with handle(xml) per start element; false with m_error set when the
    // part is missing (and required), damaged or too large.
    bool parsePart(const QString &part, bool required,
                   const std::function<bool(QXmlStreamReader &)> &handle);
    QHash<QString, Relationship> relationships(const QString &part);
    bool readStyles(const QString &part);
    bool readSharedStrings(const QString &part);
    bool readSheet(const QString &part, WorksheetCells &cells);
    QString cellText(QStringView type, int style, const QString &value) const;
    bool fail(const QString &error) {
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }

    const WorkbookLimits &m_limits;
    unzFile m_zip = nullptr;
    QString m_error;
    bool m_date1904 = false;
    std::vector<QString> m_strings;
    std::vector<bool> m_dateStyles; // per cell format (xf) index
};

bool XlsxPackage::parsePart(const QString &part, bool required,
                            const std::function<bool(QXmlStreamReader &)> &handle) {
    // Part names compare without case in a package.
    if (unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK)
        return !required || fail(WorkbookError::notWorkbook());
    ZipPartDevice device(m_zip, m_limits.fileBytes);
    if (!device.open(QIODevice::ReadOnly))
        return fail(WorkbookError::damaged());
    QXmlStreamReader xml(&device);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && !handle(xml))
            return false;
    }
    if (device.fault() == ZipPartDevice::Fault::TooLarge)
        return fail(WorkbookError::tooLarge());
    if (device.fault() == ZipPartDevice::Fault::Damaged || xml.hasError())
        return fail(WorkbookError::damaged());
    return true;
}

QHash<QString, Relationship> XlsxPackage::relationships(const QString &part) {
    const QString relsPart = folderOf(part) + QStringLiteral("_rels/") +
                             part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) +
                             QStringLiteral(".rels");
    QHash<QString, Relationship> found;
    parsePart(relsPart, false, [&](QXmlStreamReader &xml) {
        if (xml.name() == QLatin1String("Relationship")) {
            const auto a = xml.attributes();
            const QString target = a.value(QLatin1String("Target")).toString();
            found.insert(a.value(QLatin1String("Id")).toString(),
                         {a.value(QLatin1String("Type")).toString(),
                          a.value(QLatin1String("TargetMode")) == QLatin1String("External")
                              ? QString()
                              : resolveTarget(folderOf(part), target)});
        }
        return true;
    });
    return found;
}

bool XlsxPackage::readStyles(const QString &part) {
    QHash<int, QString> formats;
    bool inCellFormats = false;
    return parsePart(part, false, [&](QXmlStreamReader &xml) {
        const auto name = xml.name();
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

bool XlsxPackage::readSharedStrings(const QString &part) {
    return parsePart(part, false, [&](QXmlStreamReader &xml) {
        if (xml.name() == QLatin1String("si")) {
            m_strings.push_back(readStringItem(xml));
            if (qsizetype(m_strings.size()) > m_limits.cells)
                return fail(WorkbookError::tooLarge());
        }
        return true;
    });
}

QString XlsxPackage::cellText(QStringView type, int style, const QString &value) const {
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qsizetype index = value.toLongLong(&ok);
        return ok && index >= 0 && index < qsizetype(m_strings.size()) ? m_strings[size_t(index)]
                                                                       : QString();
    }
    if (type == QLatin1String("b"))
        return isTrue(value) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return decodeEscapes(value);
    if (type == QLatin1String("d"))
        return CellText::isoDateTime(value);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    const bool isDate =
        style >= 0 && style < int(m_dateStyles.size()) && m_dateStyles[size_t(style)];
    return isDate ? CellText::dateTime(number, m_date1904) : CellText::number(number);
}

bool XlsxPackage::readSheet(const QString &part, WorksheetCells &cells) {
    int row = 0;
    int column = 0;
    return parsePart(part, true, [&](QXmlStreamReader &xml) {
        const auto name = xml.name();
        if (name == QLatin1String("row")) {
            const auto r = xml.attributes().value(QLatin1String("r"));
            row = r.isEmpty() ? row + 1 : r.toInt();
            column = 0;
            if (row < 1 || row > kMaxRow)
                return fail(WorkbookError::damaged());
            return true;
        }
        if (name != QLatin1String("c"))
            return true;
        const auto a = xml.attributes();
        const auto reference = a.value(QLatin1String("r"));
        if (reference.isEmpty()) {
            if (row == 0 || ++column > kMaxColumn)
                return fail(WorkbookError::damaged());
        } else if (!parseReference(reference, row, column)) {
            return fail(WorkbookError::damaged());
        }
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                value = readStringItem(xml);
                hasValue = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        if (!hasValue || column > m_limits.columns)
            return true;
        const QString text =
            type == QLatin1String("inlineStr") ? value : cellText(type, style, value);
        if (text.isEmpty())
            return true;
        cells.setText(row, column, text);
        return cells.cellCount() <= m_limits.cells || fail(WorkbookError::tooLarge());
    });
}

WorkbookRead XlsxPackage::read() {
    WorkbookRead result;
    if (!m_zip) {
        // It starts like a ZIP package but has no readable directory: cut short or damaged.
        result.error = WorkbookError::damaged();
        return result;
    }
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship &r : relationships(QString()))
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = r.target;

    QStringList sheetIds;
    int activeTab = 0;
    const bool workbookRead = parsePart(workbookPart, true, [&](QXmlStreamReader &xml) {
        const auto name = xml.name();
        const auto a = xml.attributes();
        if (name == QLatin1String("workbookPr")) {
            m_date1904 = isTrue(a.value(QLatin1String("date1904")));
        } else if (name == QLatin1String("workbookView") && sheetIds.isEmpty()) {
            activeTab = a.value(QLatin1String("activeTab")).toInt();
        } else if (name == QLatin1String("sheet")) {
            // r:id, in whichever namespace prefix the writer chose.
            for (const QXmlStreamAttribute &attribute : a)
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                    sheetIds << attribute.value().toString();
        }
        return true;
    });
    if (!workbookRead || sheetIds.isEmpty()) {
        result.error = m_error.isEmpty() ? WorkbookError::notWorkbook() : m_error;
        return result;
    }

    const QHash<QString, Relationship> parts = relationships(workbookPart);
    for (const Relationship &r : parts) {
        if (r.type.endsWith(QLatin1String("/styles")) && !readStyles(r.target))
            break;
        if (r.type.endsWith(QLatin1String("/sharedStrings")) && !readSharedStrings(r.target))
            break;
    }
    const QString sheetId =
        sheetIds.value(activeTab >= 0 && activeTab < sheetIds.size() ? activeTab : 0);
    if (m_error.isEmpty() && !parts.contains(sheetId))
        fail(WorkbookError::damaged());
    if (m_error.isEmpty())
        readSheet(parts.value(sheetId).target, result.cells);
    if (!m_error.isEmpty())
        result = {WorksheetCells(), m_error};
    return result;
}

} // namespace

WorkbookRead readXlsx(const QString &fileName, const WorkbookLimits &limits) {
    return XlsxPackage(fileName, limits).read();
}
