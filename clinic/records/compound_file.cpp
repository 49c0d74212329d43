// SPDX-License-Identifier: MIT
#include "clinic/records/compound_file.h"

#include <QtEndian>

namespace {

// Marks the last sector of a chain; readChain stops following a chain when it reaches it.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr qsizetype kMiniSectorSize = 64;
const QByteArray kSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");

quint16 u16(const QByteArray &b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

bool CompoundFile::hasSignature(const QByteArray &bytes) {
    return bytes.startsWith(kSignature);
}

quint32 CompoundFile::sectorCount() const {
    // The header fills the first sector-sized block, so a 2048-byte file with 512-byte sectors has
    // (2048-512)/512 = 3 sectors, numbered 0 to 2; sectorOffset adds one for the same reason.
    return quint32((m_bytes.size() - m_sectorSize) / m_sectorSize);
}

bool CompoundFile::readChain(const std::vector<quint32> &table, quint32 start, quint64 size,
                             bool mini, QByteArray &out) const {
    const qsizetype unit = mini ? kMiniSectorSize : m_sectorSize;
    const QByteArray &source = mini ? m_miniStream : m_bytes;
    // A chain longer than its table has a loop.
    size_t steps = 0;
    // The loop ends at the end of the chain or once out holds size bytes; table[sector] is read
    // only after the body has checked that sector is inside the table.
    for (quint32 sector = start; sector != kEndOfChain && quint64(out.size()) < size;
         sector = table[sector]) {
        // Counting steps bounds a chain to one visit per table entry, so a chain that loops back
        // returns false instead of running forever.
        if (sector >= table.size() || ++steps > table.size())
            return false;
        // Mini sectors are counted from the start of the mini stream, which has no header block to
        // skip.
        const qsizetype at = mini ? qsizetype(sector) * unit : sectorOffset(sector);
        if (at + unit > source.size())
            return false;
        out.append(source.constData() + at, unit);
    }
    // Whole sectors are appended, so the last one can overshoot: a 100-byte stream in 64-byte mini
    // sectors reads 128 bytes and is cut to 100.
    if (quint64(out.size()) > size)
        out.truncate(qsizetype(size));
    return true;
}

bool CompoundFile::open(const QByteArray &bytes) {
    // Stored before the checks, so m_bytes holds the bytes even when open returns false.
    m_bytes = bytes;
    if (bytes.size() < 512 || !hasSignature(bytes))
        return false;
    // The shift gives the sector size: 9 means 512 bytes and 12 means 4096 bytes. The mini sector
    // shift at 0x20 must be 6, matching kMiniSectorSize.
    const quint16 shift = u16(bytes, 0x1E);
    if ((shift != 9 && shift != 12) || u16(bytes, 0x20) != 6)
        return false;
    m_sectorSize = qsizetype(1) << shift;
    if (bytes.size() < 2 * m_sectorSize)
        return false;
    m_miniCutoff = u32(bytes, 0x38);

    // The sector numbers of the allocation table: 109 in the header, the rest in a chain of
    // further sectors whose last number points at the next one.
    std::vector<quint32> fatSectors;
    const quint32 total = sectorCount();
    const quint32 fatCount = u32(bytes, 0x2C);
    // Rejecting a count above the number of sectors bounds both loops below.
    if (fatCount > total)
        return false;
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(u32(bytes, 0x4C + 4 * i));
    quint32 difat = u32(bytes, 0x44);
    const qsizetype perSector = m_sectorSize / 4;
    // Each further sector holds perSector - 1 table sector numbers and ends with the number of the
    // next one; hops above total means the chain loops.
    for (quint32 hops = 0; fatSectors.size() < fatCount; ++hops) {
        if (difat >= total || hops > total)
            return false;
        const qsizetype at = sectorOffset(difat);
        for (qsizetype i = 0; i < perSector - 1 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(bytes, at + 4 * i));
        difat = u32(bytes, at + 4 * (perSector - 1));
    }
    m_fat.clear();
    m_fat.reserve(fatSectors.size() * size_t(perSector));
    for (quint32 sector : fatSectors) {
        if (sector >= total)
            return false;
        const qsizetype at = sectorOffset(sector);
        for (qsizetype i = 0; i < perSector; ++i)
            m_fat.push_back(u32(bytes, at + 4 * i));
    }

    QByteArray directory;
    // The bound of the whole file only caps the read, so the directory chain runs to its end.
    if (!readChain(m_fat, u32(bytes, 0x30), quint64(total) * m_sectorSize, false, directory))
        return false;
    m_entries.clear();
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        Entry entry;
        // The name length is in bytes and includes the terminating character, which nameBytes / 2
        // - 1 drops; a length outside 2..64 leaves the name empty.
        const int nameBytes = u16(directory, at + 0x40);
        if (nameBytes >= 2 && nameBytes <= 64)
            entry.name = QString::fromUtf16(
                reinterpret_cast<const char16_t *>(directory.constData() + at), nameBytes / 2 - 1);
        entry.type = quint8(directory[at + 0x42]);
        entry.start = u32(directory, at + 0x74);
        // With 512-byte sectors, only the low four bytes of the size are read.
        entry.size = shift == 9 ? u32(directory, at + 0x78)
                                : qFromLittleEndian<quint64>(directory.constData() + at + 0x78);
        m_entries.push_back(entry);
    }
    if (m_entries.empty() || m_entries.front().type != 5)
        return false;

    // Small streams live in the mini stream, the root entry's own stream.
    m_miniFat.clear();
    m_miniStream.clear();
    QByteArray miniFat;
    const quint64 miniFatBytes = quint64(u32(bytes, 0x40)) * quint64(m_sectorSize);
    // A damaged mini table or mini stream leaves m_miniStream empty while open still succeeds;
    // later reads of small streams then fail in readChain.
    if (miniFatBytes > 0 && miniFatBytes <= quint64(bytes.size()) &&
        readChain(m_fat, u32(bytes, 0x3C), miniFatBytes, false, miniFat) &&
        quint64(miniFat.size()) == miniFatBytes) {
        for (qsizetype at = 0; at + 4 <= miniFat.size(); at += 4)
            m_miniFat.push_back(u32(miniFat, at));
        const Entry &root = m_entries.front();
        if (root.size > quint64(bytes.size()) ||
            !readChain(m_fat, root.start, root.size, false, m_miniStream) ||
            quint64(m_miniStream.size()) != root.size)
            m_miniStream.clear();
    }
    return true;
}

QStringList CompoundFile::streamNames() const {
    QStringList names;
    for (const Entry &entry : m_entries)
        if (entry.type == 2)
            names << entry.name;
    return names;
}

std::optional<QByteArray> CompoundFile::stream(const QString &name) const {
    for (const Entry &entry : m_entries) {
        // With two streams of the same name, the first directory entry wins.
        if (entry.type != 2 || entry.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // No stream holds more than the file.
        if (entry.size > quint64(m_bytes.size()))
            return std::nullopt;
        QByteArray data;
        // A stream below the cutoff, for example 4095 bytes with a cutoff of 4096, is read from
        // the mini stream.
        const bool mini = entry.size < m_miniCutoff;
        if (!readChain(mini ? m_miniFat : m_fat, entry.start, entry.size, mini, data) ||
            quint64(data.size()) != entry.size)
            return std::nullopt;
        return data;
    }
    return std::nullopt;
}
