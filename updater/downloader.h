// SPDX-License-Identifier: MIT
// Downloads the update archive into a folder on a transfer thread of its own.
#pragma once

#include <QByteArrayList>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <thread>

// A transfer slower than minBytesPerSecond for stallSeconds in a row has failed.
struct DownloadLimits {
    long minBytesPerSecond = 4096;
    long stallSeconds = 30;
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
    static constexpr const char *archiveFileName = "rarudi.zip";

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
    std::thread m_thread;
};
