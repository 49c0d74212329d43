// SPDX-License-Identifier: MIT
// XlsWriter: a table of texts as a worksheet file of bare BIFF records with GBK texts.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// Rows of texts; rows need not have the same length.
using TextTable = QList<QStringList>;

enum class XlsSaveResult {
    Saved,
    TextTooLong,    // a text of 65528 GBK bytes or more does not fit a LABEL record
    TableTooLarge,  // more than 65536 rows, or a row of more than 65536 texts
    FileNotWritten, // the file could not be replaced, created or written
};

// The file: BOF, CODEPAGE (936, so that every reader decodes the texts as GBK), one LABEL
// (non-empty text) or BLANK (empty text) record per cell, row by row, then EOF. Record operations
// append to the object's output; XlsSaveTable writes it out. A refused table or a failed write
// leaves an existing file untouched.
class XlsWriter {
public:
    static constexpr qsizetype kMaxTextBytes = 0xFFFF - 8;
    static constexpr qsizetype kMaxCells = 0x10000; // rows, and texts in a row

    XlsSaveResult XlsSave(const TextTable &table, const QString &fileName);
    // Replaces the file by the worksheet of the table.
    XlsSaveResult XlsSaveTable(const TextTable &table, const QString &fileName);

    // Writes BOF, CODEPAGE, every cell of the object's table and EOF.
    XlsSaveResult XlsWriteTable();
    // False, with nothing written, for a text of kMaxTextBytes + 1 GBK bytes or more.
    bool XlsWriteLabelCell(QStringView text);
    void XlsWriteBlankCell();
    void XlsWriteBof();
    void XlsWriteCodePage();
    void XlsWriteEof();

    // The records written since the last save.
    const QByteArray &output() const { return m_output; }
    // Why the last save gave FileNotWritten, in the user's words ("磁盘空间不足", ...).
    QString errorString() const { return m_errorString; }
    // The cells of the last table written whose texts held characters GBK cannot hold,
    // written as '?'.
    qsizetype lostCells() const { return m_lostCells; }

private:
    void appendNumbers(const quint16 *numbers, int count);

    quint16 m_row = 0;
    quint16 m_column = 0;
    TextTable m_table;
    std::array<quint16, 6> m_labelRecord = {0x0204, 0, 0, 0, 0, 0};
    std::array<quint16, 5> m_blankRecord = {0x0201, 6, 0, 0, 0x0017};
    QByteArray m_output;
    QString m_errorString;
    qsizetype m_lostCells = 0;
};
