// SPDX-License-Identifier: MIT
#include "clinic/records/zip_part_device.h"

#include <algorithm>

bool ZipPartDevice::open(OpenMode mode) {
    if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
        m_fault = Fault::Damaged;
        return false;
    }
    m_entryOpen = true;
    return QIODevice::open(mode);
}

void ZipPartDevice::close() {
    if (m_entryOpen) {
        m_entryOpen = false;
        unzCloseCurrentFile(m_zip);
    }
    QIODevice::close();
}

qint64 ZipPartDevice::readData(char *data, qint64 maxSize) {
    // Fills the request whole: a reader takes a short read for the end of the data.
    qint64 total = 0;
    while (total < maxSize && m_entryOpen && m_fault == Fault::None) {
        if (m_read >= m_limit) {
            // One byte more than the limit tells a part of exactly the limit from a larger one.
            char probe;
            if (unzReadCurrentFile(m_zip, &probe, 1) != 0)
                m_fault = Fault::TooLarge;
            break;
        }
        const unsigned chunk =
            unsigned(std::min<qint64>({maxSize - total, m_limit - m_read, 1 << 20}));
        const int got = unzReadCurrentFile(m_zip, data + total, chunk);
        if (got < 0) {
            m_fault = Fault::Damaged;
        } else if (got == 0) {
            // The end of the entry: minizip checks its CRC on closing.
            m_entryOpen = false;
            if (unzCloseCurrentFile(m_zip) != UNZ_OK)
                m_fault = Fault::Damaged;
        } else {
            m_read += got;
            total += got;
        }
    }
    return m_fault != Fault::None ? -1 : total;
}
