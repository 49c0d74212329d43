// SPDX-License-Identifier: MIT
// Writes real ZIP archives with minizip for the updater's tests and benchmarks.
#include "tests/updater/zip_builder.h"

#include <QFile>

#include <minizip/zip.h>

#include <sys/stat.h>
#include <zlib.h>

namespace {

// In the ZIP "version made by" field, the high byte 3 marks a Unix host, which makes readers take
// the Unix mode from the upper half of external_fa; the low byte 20 is version 2.0.
constexpr unsigned long madeByUnix = (3 << 8) | 20;
// Bit 11 of the ZIP general-purpose flags marks the entry name as UTF-8.
constexpr unsigned long utf8NameFlag = 0x800;
// The MS-DOS directory bit in the low byte of the external attributes, set next to the Unix mode
// so that readers which look only at DOS attributes also see a folder.
constexpr unsigned long dosFolderAttribute = 0x10;

// The entry time is copied field by field into minizip's tm-style date; months there count from 0,
// so June, month 6, is stored as 5.
zip_fileinfo fileInfo(const ZipEntry &entry) {
    zip_fileinfo info{};
    const QDate date = entry.time.date();
    const QTime time = entry.time.time();
    info.tmz_date.tm_year = unsigned(date.year());
    info.tmz_date.tm_mon = unsigned(date.month() - 1);
    info.tmz_date.tm_mday = unsigned(date.day());
    info.tmz_date.tm_hour = unsigned(time.hour());
    info.tmz_date.tm_min = unsigned(time.minute());
    info.tmz_date.tm_sec = unsigned(time.second());
    // The Unix mode goes into the upper 16 bits: the default 0100644 (0x81A4) becomes 0x81A40000.
    info.external_fa = uLong(entry.mode) << 16;
    if (S_ISDIR(entry.mode))
        info.external_fa |= dosFolderAttribute;
    return info;
}

} // namespace

// Returns false when the archive cannot be created; after the first failed step the && chain skips
// every later write, but zipClose still runs so the handle is released, and the result is true
// only if every step and the close succeeded.
bool writeZip(const QString &path, const QList<ZipEntry> &entries) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry &entry : entries) {
        const zip_fileinfo info = fileInfo(entry);
        // Method 0 writes the entry stored with level 0, otherwise deflated at the default level;
        // the negative window bits ask zlib for a raw deflate stream, as ZIP entries carry no zlib
        // header.
        ok = ok && zipOpenNewFileInZip4_64(
                       zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                       entry.stored ? 0 : Z_DEFLATED, entry.stored ? 0 : Z_DEFAULT_COMPRESSION, 0,
                       -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeByUnix,
                       entry.utf8Name ? utf8NameFlag : 0, 0) == ZIP_OK;
        // The data size is narrowed to unsigned for minizip's length parameter.
        ok = ok && zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size())) ==
                       ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

ZipEntry zipFileEntry(const QByteArray &name, const QByteArray &data, const QDateTime &time,
                      unsigned permissions) {
    // The file type bit is added to the caller's permission bits, so 0644 becomes 0100644.
    return ZipEntry{name, data, time, S_IFREG | permissions};
}

ZipEntry zipFolderEntry(const QByteArray &name, const QDateTime &time, unsigned permissions) {
    return ZipEntry{name, {}, time, S_IFDIR | permissions};
}
