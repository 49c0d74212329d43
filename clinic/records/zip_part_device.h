// SPDX-License-Identifier: MIT
// One entry of a ZIP package as a sequential device, inflated while it is read, so that an
// XML part is parsed without holding it whole. Stops at a byte limit, whatever size the
// entry claims.
#pragma once

#include <QIODevice>

#include <minizip/unzip.h>

class ZipPartDevice final : public QIODevice {
public:
    enum class Fault { None, Damaged, TooLarge };

    ZipPartDevice(unzFile zip, qint64 limit) : m_zip(zip), m_limit(limit) {}
    ~ZipPartDevice() override { close(); }

    // Opens the current entry of the package for reading.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }

    // Set once a read failed; a damaged entry includes a wrong checksum at its end.
    Fault fault() const { return m_fault; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
    qint64 m_limit;
    qint64 m_read = 0;
    bool m_entryOpen = false;
    Fault m_fault = Fault::None;
};
