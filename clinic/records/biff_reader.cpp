// SPDX-License-Identifier: MIT
#include "clinic/records/biff_reader.h"

#include "clinic/records/cell_text.h"
#include "clinic/records/workbook_errors.h"
#include "clinic/util/gbk.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <utility>
#include <vector>

namespace {

// BIFF2, BIFF3 and BIFF4 give several records their own numbers, so one kind of record can appear
// under two or three types below.
enum RecordType : quint16 {
    Bof2 = 0x0009,
    Bof3 = 0x0209,
    Bof4 = 0x0409,
    Bof = 0x0809,
    Eof = 0x000A,
    Continue = 0x003C,
    FilePass = 0x002F,
    CodePage = 0x0042,
    DateMode = 0x0022,
    BoundSheet = 0x0085,
    Window1 = 0x003D,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Format2 = 0x001E,
    Format = 0x041E,
    Xf = 0x00E0,
    Xf3 = 0x0243,
    Xf4 = 0x0443,
    Integer2 = 0x0002,
    Number2 = 0x0003,
    Label2 = 0x0004,
    BoolErr2 = 0x0005,
    Formula2 = 0x0006,
    String2 = 0x0007,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Formula3 = 0x0206,
    Formula4 = 0x0406,
    Rk = 0x027E,
    MulRk = 0x00BD,
    RString = 0x00D6,
};

// The enumerators stay in this order: isDateFormat and handle compare versions with < and >=.
enum class Version { Biff2, Biff3, Biff4, Biff5, Biff8 };

// One record with the data of the CONTINUE records after it appended; a string that goes
// on in a CONTINUE record restarts there with a new flags byte, so the joins are kept.
struct Record {
    quint16 type = 0;
    QByteArray data;
    std::vector<qsizetype> joins;
};

// No method checks bounds except has; callers test has before each read. It keeps a reference, so
// the array must outlive the reader.
class Reader {
public:
    explicit Reader(const QByteArray &data) : m_data(data) {}
    qsizetype size() const { return m_data.size(); }
    bool has(qsizetype at, qsizetype count) const { return at >= 0 && at + count <= m_data.size(); }
    quint8 u8(qsizetype at) const { return quint8(m_data[at]); }
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_data.constData() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(m_data.constData() + at); }
    double f64(qsizetype at) const {
        const quint64 bits = qFromLittleEndian<quint64>(m_data.constData() + at);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    const char *at(qsizetype offset) const { return m_data.constData() + offset; }

private:
    const QByteArray &m_data;
};

// Byte strings of BIFF2 to BIFF5 in the workbook's code page.
class CodePageDecoder {
public:
    void setCodePage(int codePage) { m_codePage = codePage; }
    // Pure ASCII is taken as Latin-1 whatever the code page; 936 goes through the GBK table, 65001
    // is UTF-8, any other page through iconv.
    QString decode(const char *bytes, qsizetype size) {
        bool ascii = true;
        for (qsizetype i = 0; i < size && ascii; ++i)
            ascii = quint8(bytes[i]) < 0x80;
        if (ascii)
            return QString::fromLatin1(bytes, size);
        if (m_codePage == 936)
            return Gbk::toUnicode(QByteArray(bytes, size));
        if (m_codePage == 65001)
            return QString::fromUtf8(bytes, size);
        return viaIconv(bytes, size);
    }

private:
    // The output buffer allows four bytes for each input byte, plus four; a code page iconv does
    // not know gives the bytes as Latin-1.
    QString viaIconv(const char *bytes, qsizetype size) {
        const QByteArray name =
            m_codePage == 0x8000 ? QByteArray("MACINTOSH") : "CP" + QByteArray::number(m_codePage);
        iconv_t cd = iconv_open("UTF-16LE", name.constData());
        if (cd == reinterpret_cast<iconv_t>(-1))
            return QString::fromLatin1(bytes, size);
        QByteArray out(size * 4 + 4, Qt::Uninitialized);
        char *in = const_cast<char *>(bytes);
        size_t inLeft = size_t(size);
        char *dst = out.data();
        size_t dstLeft = size_t(out.size());
        while (inLeft > 0 && iconv(cd, &in, &inLeft, &dst, &dstLeft) == size_t(-1)) {
            // An unconvertible byte becomes U+FFFD and the rest goes on.
            if (dstLeft < 2)
                break;
            *dst++ = char(0xFD);
            *dst++ = char(0xFF);
            dstLeft -= 2;
            ++in;
            --inLeft;
        }
        iconv_close(cd);
        // The characters are the bytes written, halved: 6 bytes used of the buffer give 3 UTF-16
        // units.
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(out.constData()),
                                  (out.size() - qsizetype(dstLeft)) / 2);
    }

    // GBK until a CODEPAGE record says otherwise.
    int m_codePage = 936;
};

QString errorText(quint8 code) {
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        // Any code not listed also gives "#N/A".
        return QStringLiteral("#N/A");
    }
}

// Bit 1 set: the upper 30 bits are a signed integer, so 494 gives 123. Otherwise they are the high
// bits of a double whose low 32 bits are zero. Bit 0 then divides by 100: 495 gives 1.23.
double rkNumber(quint32 rk) {
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

// read finds the version from the first BOF, reads the globals substream for code page, formats,
// XFs, shared strings and sheet offsets, and then reads the cells of the active sheet only.
class BiffWorkbook {
public:
    BiffWorkbook(const QByteArray &stream, const WorkbookLimits &limits)
        : m_stream(stream), m_bytes(stream), m_limits(limits) {}

    WorkbookRead read();

private:
    // The record at offset, with its CONTINUE records; false when it runs past the end.
    bool recordAt(qsizetype &offset, Record &record) const;
    // Reads the substream that starts with the BOF at offset up to its EOF; cells are kept
    // when keepCells is set. False with m_error set on a damaged or encrypted stream.
    bool readSubstream(qsizetype offset, bool keepCells);
    bool handle(const Record &record, bool keepCells);
    bool handleCell(const Record &record);
    // A BIFF8 string of the record: length (8 or 16 bits), flags, characters, and the
    // rich-text and phonetic data after them, possibly spread over the record's joins.
    bool readUnicode(const Record &record, qsizetype &pos, int lengthBytes, QString &out) const;
    // A byte string of BIFF2 to BIFF5: its length (8 or 16 bits) and bytes.
    bool readBytes(const Record &record, qsizetype pos, int lengthBytes, QString &out);
    bool readString(const Record &record, qsizetype pos, int lengthBytes, QString &out);
    bool readSst(const Record &record);
    bool isDateFormat(int xf) const;
    QString numberText(double value, int xf) const {
        return isDateFormat(xf) ? CellText::dateTime(value, m_date1904) : CellText::number(value);
    }
    bool setCell(int row, int column, const QString &text);
    bool fail(const QString &error) {
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }

    const QByteArray &m_stream;
    Reader m_bytes;
    const WorkbookLimits &m_limits;
    Version m_version = Version::Biff8;
    CodePageDecoder m_decoder;
    bool m_date1904 = false;
    QHash<int, QString> m_formats;
    int m_formatCount = 0;
    std::vector<int> m_xfFormats;
    std::vector<QString> m_strings;
    std::vector<quint32> m_sheetOffsets;
    int m_activeTab = 0;
    // A formula whose text result follows in a STRING record.
    int m_pendingRow = -1;
    int m_pendingColumn = -1;
    WorksheetCells m_cells;
    QString m_error;
};

// The header is the type and data length, 16 bits each. The CONTINUE records directly after it are
// appended, with the offset of each join recorded, so joins is ascending. On success offset points
// past the last of them.
bool BiffWorkbook::recordAt(qsizetype &offset, Record &record) const {
    if (!m_bytes.has(offset, 4))
        return false;
    record.type = m_bytes.u16(offset);
    qsizetype length = m_bytes.u16(offset + 2);
    if (!m_bytes.has(offset + 4, length))
        return false;
    record.data = m_stream.mid(offset + 4, length);
    record.joins.clear();
    offset += 4 + length;
    while (m_bytes.has(offset, 4) && m_bytes.u16(offset) == Continue) {
        length = m_bytes.u16(offset + 2);
        if (!m_bytes.has(offset + 4, length))
            return false;
        record.joins.push_back(record.data.size());
        record.data.append(m_stream.constData() + offset + 4, length);
        offset += 4 + length;
    }
    return true;
}

// Flag 0x01 means 16-bit characters, 0x08 a count of 4-byte rich-text runs, 0x04 a 32-bit size of
// phonetic data; both blocks are skipped after the characters.
bool BiffWorkbook::readUnicode(const Record &record, qsizetype &pos, int lengthBytes,
                               QString &out) const {
    const Reader r(record.data);
    if (!r.has(pos, lengthBytes + 1))
        return false;
    qsizetype chars = lengthBytes == 1 ? r.u8(pos) : r.u16(pos);
    pos += lengthBytes;
    quint8 flags = r.u8(pos++);
    qsizetype runs = 0;
    qsizetype phonetic = 0;
    if (flags & 0x08) {
        if (!r.has(pos, 2))
            return false;
        runs = r.u16(pos);
        pos += 2;
    }
    if (flags & 0x04) {
        if (!r.has(pos, 4))
            return false;
        phonetic = r.u32(pos);
        pos += 4;
    }
    out.clear();
    out.reserve(chars);
    // The first join beyond the string's header; joins is ascending because recordAt appends
    // offsets in order.
    auto join = std::upper_bound(record.joins.begin(), record.joins.end(), pos);
    while (chars > 0) {
        // At a join the characters go on with a flags byte of their own.
        if (join != record.joins.end() && pos == *join) {
            if (!r.has(pos, 1))
                return false;
            flags = r.u8(pos++);
            ++join;
        }
        const qsizetype end = join != record.joins.end() ? *join : r.size();
        const int width = flags & 0x01 ? 2 : 1;
        // Reads as many characters as the bytes up to the next join hold. For example, 5
        // characters with 3 one-byte characters before a join take 3 there; if the join's flags
        // byte sets 0x01, the other 2 take 4 bytes. With no room left, even for one 16-bit
        // character, the string is damaged.
        const qsizetype take = std::min(chars, (end - pos) / width);
        if (take <= 0)
            return false;
        if (width == 2)
            out.append(QStringView(reinterpret_cast<const char16_t *>(r.at(pos)), take));
        else
            out.append(QLatin1String(r.at(pos), take));
        pos += take * width;
        chars -= take;
    }
    pos += runs * 4 + phonetic;
    // False when the skipped runs or phonetic data claim more than the record holds.
    return pos <= r.size();
}

bool BiffWorkbook::readBytes(const Record &record, qsizetype pos, int lengthBytes, QString &out) {
    const Reader r(record.data);
    if (!r.has(pos, lengthBytes))
        return false;
    const qsizetype length = lengthBytes == 1 ? r.u8(pos) : r.u16(pos);
    if (!r.has(pos + lengthBytes, length))
        return false;
    out = m_decoder.decode(r.at(pos + lengthBytes), length);
    return true;
}

bool BiffWorkbook::readString(const Record &record, qsizetype pos, int lengthBytes, QString &out) {
    return m_version == Version::Biff8 ? readUnicode(record, pos, lengthBytes, out)
                                       : readBytes(record, pos, lengthBytes, out);
}

bool BiffWorkbook::readSst(const Record &record) {
    const Reader r(record.data);
    if (!r.has(0, 8))
        return false;
    // The 32-bit count at offset 0 is the total of references; the count of distinct strings
    // stored at offset 4 is the one read.
    const quint32 unique = r.u32(4);
    // Each string takes at least three bytes, which bounds a claimed count.
    if (qsizetype(unique) > m_limits.cells || qsizetype(unique) > r.size())
        return qsizetype(unique) > m_limits.cells ? fail(WorkbookError::tooLarge()) : false;
    m_strings.reserve(unique);
    qsizetype pos = 8;
    for (quint32 i = 0; i < unique; ++i) {
        QString text;
        if (!readUnicode(record, pos, 2, text))
            return false;
        m_strings.push_back(std::move(text));
    }
    return true;
}

bool BiffWorkbook::isDateFormat(int xf) const {
    // An XF index out of range, the -1 of a BIFF2 cell included, is never a date.
    if (xf < 0 || xf >= int(m_xfFormats.size()))
        return false;
    const int format = m_xfFormats[size_t(xf)];
    // Before BIFF5 every format, the built-in ones too, is a FORMAT record found by its place.
    if (m_version < Version::Biff5)
        return CellText::isDateFormat(164, m_formats.value(format));
    return CellText::isDateFormat(format, m_formats.value(format));
}

bool BiffWorkbook::setCell(int row, int column, const QString &text) {
    // Cells beyond the column limit and empty texts are skipped without error.
    if (column > m_limits.columns || text.isEmpty())
        return true;
    m_cells.setText(row, column, text);
    // The cell is stored first, so the count that passes the limit still ends the read with
    // tooLarge.
    return m_cells.cellCount() <= m_limits.cells || fail(WorkbookError::tooLarge());
}

bool BiffWorkbook::handleCell(const Record &record) {
    const Reader r(record.data);
    const bool biff2 = m_version == Version::Biff2;
    // BIFF2 cells have three attribute bytes after row and column; later versions have a 16-bit XF
    // index there.
    const qsizetype header = biff2 ? 7 : 6;
    if (!r.has(0, header))
        return false;
    // Rows and columns become 1-based.
    const int row = r.u16(0) + 1;
    const int column = r.u16(2) + 1;
    // BIFF2 cells carry their number format in their attributes; later ones an XF index.
    const int xf = biff2 ? -1 : r.u16(4);
    auto number = [&](double value) {
        // In BIFF2 the low 6 bits of the attribute byte at offset 5 are the FORMAT record's place.
        if (biff2 && CellText::isDateFormat(164, m_formats.value(r.u8(5) & 0x3F)))
            return CellText::dateTime(value, m_date1904);
        return numberText(value, xf);
    };
    QString text;
    switch (record.type) {
    case Number:
    case Number2:
        if (!r.has(header, 8))
            return false;
        return setCell(row, column, number(r.f64(header)));
    case Integer2:
        if (!r.has(header, 2))
            return false;
        return setCell(row, column, number(r.u16(header)));
    case Rk:
        if (!r.has(header, 4))
            return false;
        return setCell(row, column, number(rkNumber(r.u32(header))));
    case MulRk: {
        // Row and first column, then 6 bytes (XF index and RK) per cell, then a 2-byte last
        // column: a record of 18 bytes holds 2 cells, at 4 and 10.
        const qsizetype count = (r.size() - 6) / 6;
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype at = 4 + 6 * i;
            if (!setCell(row, column + int(i), numberText(rkNumber(r.u32(at + 2)), r.u16(at))))
                return false;
        }
        return true;
    }
    case Label:
    case Label2:
    case RString:
        return readString(record, header, biff2 ? 1 : 2, text) && setCell(row, column, text);
    case LabelSst:
        if (!r.has(header, 4))
            return false;
        return setCell(row, column,
                       r.u32(header) < m_strings.size() ? m_strings[r.u32(header)] : QString());
    case BoolErr:
    case BoolErr2:
        if (!r.has(header, 2))
            return false;
        return setCell(row, column,
                       r.u8(header + 1) ? errorText(r.u8(header))
                       : r.u8(header)   ? QStringLiteral("TRUE")
                                        : QStringLiteral("FALSE"));
    default: // the formulas
        if (!r.has(header, 8))
            return false;
        // The 8 result bytes are a double unless their last two are 0xFFFF; then the first byte
        // gives the kind: 0 text in the next STRING record, 1 a boolean, 2 an error, both in the
        // third byte. Any other kind stores nothing.
        if (r.u16(header + 6) != 0xFFFF || biff2)
            return setCell(row, column, number(r.f64(header)));
        switch (r.u8(header)) {
        case 0:
            m_pendingRow = row;
            m_pendingColumn = column;
            return true;
        case 1:
            return setCell(row, column,
                           r.u8(header + 2) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        case 2:
            return setCell(row, column, errorText(r.u8(header + 2)));
        default:
            return true;
        }
    }
}

// Records the substream does not use are passed over. With keepCells false, as in the globals
// pass, cell records are read past, but formats, XFs, strings and sheet offsets are still
// collected.
bool BiffWorkbook::handle(const Record &record, bool keepCells) {
    const Reader r(record.data);
    switch (record.type) {
    case FilePass:
        return fail(WorkbookError::encrypted());
    case CodePage:
        if (r.has(0, 2))
            m_decoder.setCodePage(r.u16(0));
        return true;
    case DateMode:
        m_date1904 = r.has(0, 2) && r.u16(0) == 1;
        return true;
    case Format:
    case Format2: {
        QString code;
        // Before BIFF5 a format's index is its place among the FORMAT records; from BIFF5 on the
        // record carries it.
        int index = m_formatCount++;
        if (m_version >= Version::Biff5) {
            if (!r.has(0, 2))
                return false;
            index = r.u16(0);
            qsizetype pos = 2;
            if (!(m_version == Version::Biff8 ? readUnicode(record, pos, 2, code)
                                              : readBytes(record, 2, 1, code)))
                return false;
        } else if (!readBytes(record, m_version == Version::Biff4 ? 2 : 0, 1, code)) {
            return false;
        }
        m_formats.insert(index, code);
        return true;
    }
    case Xf:
    case Xf3:
    case Xf4:
        if (!r.has(0, 4))
            return false;
        // BIFF5 and BIFF8 XF records hold the format index in bytes 2 to 3, the older ones in byte
        // 1.
        m_xfFormats.push_back(record.type == Xf ? r.u16(2) : r.u8(1));
        return qsizetype(m_xfFormats.size()) <= m_limits.cells || fail(WorkbookError::tooLarge());
    case BoundSheet:
        if (!r.has(0, 4))
            return false;
        // The absolute offset in the stream of the sheet's BOF.
        m_sheetOffsets.push_back(r.u32(0));
        return qsizetype(m_sheetOffsets.size()) <= m_limits.cells ||
               fail(WorkbookError::tooLarge());
    case Window1:
        // The index of the selected sheet tab, at offset 10.
        if (r.has(10, 2))
            m_activeTab = r.u16(10);
        return true;
    case Sst:
        return readSst(record);
    case String:
    case String2: {
        if (m_pendingRow < 0)
            return true;
        QString text;
        const bool read = readString(record, 0, record.type == String2 ? 1 : 2, text);
        // A STRING record is taken only once, for the formula just before it.
        const int row = std::exchange(m_pendingRow, -1);
        return read && (!keepCells || setCell(row, m_pendingColumn, text));
    }
    case Number:
    case Number2:
    case Integer2:
    case Rk:
    case MulRk:
    case Label:
    case Label2:
    case RString:
    case LabelSst:
    case BoolErr:
    case BoolErr2:
    case Formula2:
    case Formula3:
    case Formula4:
        // Any cell record after a text formula drops the wait, so a later STRING record is not
        // given to that formula.
        m_pendingRow = -1;
        return !keepCells || handleCell(record);
    default:
        return true;
    }
}

bool BiffWorkbook::readSubstream(qsizetype offset, bool keepCells) {
    int depth = 0;
    Record record;
    while (recordAt(offset, record)) {
        switch (record.type) {
        case Bof2:
        case Bof3:
        case Bof4:
        case Bof:
            // Only records at depth 1 are handled, so a chart's records never reach handle.
            ++depth; // a chart inside a sheet has a substream of its own
            continue;
        case Eof:
            if (--depth == 0)
                return true;
            continue;
        default:
            if (depth == 1 && !handle(record, keepCells))
                return fail(WorkbookError::damaged());
        }
    }
    return fail(WorkbookError::damaged()); // cut short before its EOF
}

WorkbookRead BiffWorkbook::read() {
    const Reader r(m_stream);
    // Safe to read without has: readBiff only calls this after startsWithBiffBof found at least
    // four bytes.
    switch (r.u16(0)) {
    case Bof2:
        m_version = Version::Biff2;
        break;
    case Bof3:
        m_version = Version::Biff3;
        break;
    case Bof4:
        m_version = Version::Biff4;
        break;
    default:
        // A version field of 0x0600 after the BOF marks BIFF8; other BOFs of this type are taken
        // as BIFF5.
        m_version = r.has(4, 2) && r.u16(4) == 0x0600 ? Version::Biff8 : Version::Biff5;
    }
    // Substream type 0x0005 marks workbook globals; anything else is read as one worksheet.
    const bool globals = r.has(6, 2) && r.u16(6) == 0x0005;
    WorkbookRead result;
    if (!globals) {
        // A single worksheet, its formats and strings inline.
        readSubstream(0, true);
    } else if (readSubstream(0, false)) {
        if (m_sheetOffsets.empty()) {
            fail(WorkbookError::notWorkbook());
        } else {
            // A tab index past the sheets falls back to the first sheet.
            const size_t tab =
                size_t(m_activeTab) < m_sheetOffsets.size() ? size_t(m_activeTab) : 0;
            const qsizetype offset = m_sheetOffsets[tab];
            // The offset must point at a BOF, or the workbook counts as damaged.
            if (!startsWithBiffBof(m_stream.mid(offset, 4)))
                fail(WorkbookError::damaged());
            else
                readSubstream(offset, true);
        }
    }
    // On any error no cells are returned, only the first error recorded.
    if (m_error.isEmpty())
        result.cells = std::move(m_cells);
    result.error = m_error;
    return result;
}

} // namespace

bool startsWithBiffBof(const QByteArray &bytes) {
    if (bytes.size() < 4)
        return false;
    const quint16 type = qFromLittleEndian<quint16>(bytes.constData());
    const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + 2);
    // Any of the four BOF types, with a data length from 4 to 20 bytes.
    return (type == Bof2 || type == Bof3 || type == Bof4 || type == Bof) && length >= 4 &&
           length <= 20;
}

WorkbookRead readBiff(const QByteArray &stream, const WorkbookLimits &limits) {
    // A stream without a BOF is reported as not a workbook before any parsing.
    if (!startsWithBiffBof(stream))
        return {WorksheetCells(), WorkbookError::notWorkbook()};
    return BiffWorkbook(stream, limits).read();
}
