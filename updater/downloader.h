// SPDX-License-Identifier: MIT
// Downloads the update archive into a folder on a transfer thread of its own.
#pragma once

#include <QByteArrayList>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// A transfer slower than minBytesPerSecond for stallSeconds in a row has failed, and so has
// one that is not done after wholeSeconds or that brings more than maxArchiveBytes.
struct DownloadLimits {
    long minBytesPerSecond = 4096;
    long stallSeconds = 30;
    // The clinic stays closed while its update downloads: half an hour is the most it waits.
    long wholeSeconds = 30 * 60;
    // The program with the libraries it may carry packs into well under 100 MB: an archive
    // beyond this is no update of it.
    qint64 maxArchiveBytes = qint64(256) << 20;
};

class Downloader {
public:
    struct Events {
        // Transfer thread: the server announced the archive's length.
        std::function<void(qint64 totalLength)> lengthKnown;
        // Transfer thread, last: the task has ended. failure is empty for a complete archive
        // sent with the status 200, otherwise why the download failed, in words for the
        // user. Not called when the download object is destroyed first.
        std::function<void(const QString &failure)> ended;
    };

    static constexpr const char *archivePath = "/down/rarudi.zip";

    // serverAddress is host[:port] or https://host[:port]; the archive is saved as
    // saveFolder/rarudi.zip.
    Downloader(const QString &serverAddress, const QString &saveFolder, Events events,
               DownloadLimits limits = {});
    ~Downloader(); // stops a running transfer and waits for its thread
    Downloader(const Downloader &) = delete;
    Downloader &operator=(const Downloader &) = delete;

    void start();
    qint64 bytesReceived() const { return m_received.load(std::memory_order_relaxed); }

    QString url() const;
    // The request's header lines, in the order they are sent.
    QByteArrayList requestHeaders() const;

private:
    friend struct TransferCallbacks;
    void run();
    QString transfer();

    QString m_server;
    QString m_savePath;
    Events m_events;
    DownloadLimits m_limits;
    void *m_curl = nullptr;
    std::FILE *m_file = nullptr;
    std::atomic<qint64> m_received{0};
    std::atomic<bool> m_cancelled{false};
    // Why the transfer thread stopped the transfer itself.
    enum class Stop { None, TooLarge, TooLong };
    Stop m_stop = Stop::None;
    qint64 m_declaredLength = -1;
    std::chrono::steady_clock::time_point m_started;
    std::thread m_thread;
};
