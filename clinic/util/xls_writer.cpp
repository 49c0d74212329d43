// SPDX-License-Identifier: MIT
#include "clinic/util/xls_writer.h"

#include "clinic/util/file_write.h"
#include "clinic/util/gbk.h"

#include <QtEndian>

namespace {

// Each record is a run of 16-bit numbers: its type, the count of bytes after the 4-byte header,
// then its fields. BOF carries 8 bytes of fields and EOF none.
constexpr std::array<quint16, 6> kBof = {0x0809, 8, 0, 0x0010, 0, 0};
constexpr std::array<quint16, 2> kEof = {0x000A, 0};
// Code page 936: the texts are GBK.
constexpr std::array<quint16, 3> kCodePage = {0x0042, 2, 936};

} // namespace

// Forwards to XlsSaveTable, so both names give the same result and leave the same state.
XlsSaveResult XlsWriter::XlsSave(const TextTable &table, const QString &fileName) {
    return XlsSaveTable(table, fileName);
}

XlsSaveResult XlsWriter::XlsSaveTable(const TextTable &table, const QString &fileName) {
    // The table is copied into the object because XlsWriteTable reads it from m_table, not from an
    // argument.
    m_table = table;
    m_output.clear();
    const XlsSaveResult built = XlsWriteTable();
    if (built != XlsSaveResult::Saved) {
        m_output.clear();
        return built;
    }
    // A failed write leaves no half-written file under the chosen name, and an existing
    // file stays as it was.
    const int failure = ReplaceFileContents(fileName, m_output);
    m_errorString = failure ? FileErrorText(failure) : QString();
    // The bytes are dropped once the write is tried, so output() is empty after a save whether or
    // not the write succeeded.
    m_output.clear();
    return failure ? XlsSaveResult::FileNotWritten : XlsSaveResult::Saved;
}

XlsSaveResult XlsWriter::XlsWriteTable() {
    // kMaxCells is 65536, so row and column indexes run 0..65535 and fit the quint16 fields of the
    // records.
    if (m_table.size() > kMaxCells)
        return XlsSaveResult::TableTooLarge;
    for (const QStringList &row : std::as_const(m_table)) {
        if (row.size() > kMaxCells)
            return XlsSaveResult::TableTooLarge;
    }
    // The fields are reset because label and blank writes overwrite row, column and length in
    // place.
    m_labelRecord = {0x0204, 0, 0, 0, 0, 0};
    m_blankRecord = {0x0201, 6, 0, 0, 0x0017};
    // Output may already hold bytes when this is called on its own. Truncating to start on a
    // too-long text removes only this table's records.
    const qsizetype start = m_output.size();
    m_lostCells = 0;
    XlsWriteBof();
    XlsWriteCodePage();
    m_row = 0;
    m_column = 0;
    for (const QStringList &row : std::as_const(m_table)) {
        for (const QString &text : row) {
            if (text.isEmpty()) {
                XlsWriteBlankCell();
            } else if (!XlsWriteLabelCell(text)) {
                m_output.truncate(start);
                return XlsSaveResult::TextTooLong;
            }
            ++m_column; // wraps to 0 only after the 65536th text, which is the last one
        }
        ++m_row;
        m_column = 0;
    }
    XlsWriteEof();
    return XlsSaveResult::Saved;
}

bool XlsWriter::XlsWriteLabelCell(QStringView text) {
    qsizetype lost = 0;
    const QByteArray bytes = Gbk::fromUnicode(text, &lost);
    // kMaxTextBytes is 65527, so the size field 8 + length stays at most 65535. A text of 65528
    // bytes would not fit it.
    if (bytes.size() > kMaxTextBytes)
        return false;
    if (lost > 0)
        ++m_lostCells;
    const auto length = static_cast<quint16>(bytes.size());
    // For 4 GBK bytes the size field is 12: row, column, the 0 field and the length take 8 bytes,
    // and the text takes 4.
    m_labelRecord[1] = static_cast<quint16>(8 + length);
    m_labelRecord[2] = m_row;
    m_labelRecord[3] = m_column;
    m_labelRecord[5] = length;
    appendNumbers(m_labelRecord.data(), int(m_labelRecord.size()));
    m_output.append(bytes);
    return true;
}

void XlsWriter::XlsWriteBlankCell() {
    m_blankRecord[2] = m_row;
    m_blankRecord[3] = m_column;
    appendNumbers(m_blankRecord.data(), int(m_blankRecord.size()));
}

void XlsWriter::XlsWriteBof() {
    appendNumbers(kBof.data(), int(kBof.size()));
}

void XlsWriter::XlsWriteCodePage() {
    appendNumbers(kCodePage.data(), int(kCodePage.size()));
}

void XlsWriter::XlsWriteEof() {
    appendNumbers(kEof.data(), int(kEof.size()));
}

void XlsWriter::appendNumbers(const quint16 *numbers, int count) {
    // The numbers are written little-endian, so 0x0204 is appended as the bytes 04 02. The resize
    // first makes room for 2 bytes per number.
    const qsizetype at = m_output.size();
    m_output.resize(at + 2 * count);
    qToLittleEndian<quint16>(numbers, count, m_output.data() + at);
}
