// SPDX-License-Identifier: MIT
// Streams of an OLE2 compound file (the container of .xls workbooks and of encrypted Office
// files), read from the file's bytes with every sector number and chain checked.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class CompoundFile final {
public:
    static bool hasSignature(const QByteArray &bytes);

    // False for a file whose header, allocation tables or directory are damaged.
    bool open(const QByteArray &bytes);
    // The names of the streams in the directory.
    QStringList streamNames() const;
    // The stream of that name (compared without case); nothing when it is missing or its
    // sectors are damaged.
    std::optional<QByteArray> stream(const QString &name) const;

private:
    struct Entry {
        QString name;
        int type = 0; // 1 storage, 2 stream, 5 root
        quint32 start = 0;
        quint64 size = 0;
    };

    // Follows a chain of the given table from start, appending whole sectors to out; false
    // for a number out of range or a loop.
    bool readChain(const std::vector<quint32> &table, quint32 start, quint64 size, bool mini,
                   QByteArray &out) const;
    qsizetype sectorOffset(quint32 sector) const { return (qsizetype(sector) + 1) * m_sectorSize; }
    quint32 sectorCount() const;

    QByteArray m_bytes;
    qsizetype m_sectorSize = 512;
    quint32 m_miniCutoff = 4096;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_miniStream;
    std::vector<Entry> m_entries;
};
