// SPDX-License-Identifier: MIT
// Downloads the update archive into a folder on a transfer thread of its own.
#include "updater/downloader.h"

#include "updater/size_text.h"
#include "updater/update_channel.h"

#include <QFile>

#include <curl/curl.h>

#include <chrono>
#include <cstdio>

namespace {

// Passed as CURLOPT_CONNECTTIMEOUT_MS: a server that does not accept the connection within 5 s
// ends the transfer with CURLE_OPERATION_TIMEDOUT while the status is still 0, which failureText
// reports as no answer.
constexpr long connectTimeoutMs = 5000;
// Only this status counts as success: a complete transfer with another status still leaves the
// response body in the file, but failureText reports the status.
constexpr long statusOk = 200;
// Given to CURLOPT_BUFFERSIZE, so it also bounds how many bytes a single receiveBody call brings.
constexpr long receiveBufferBytes = 512 * 1024;

// A failed fclose or a write error comes before every other outcome, because a short fwrite in
// receiveBody also surfaces as CURLE_WRITE_ERROR. The callbacks' own refusals give the same code,
// but transfer() reports those from m_stop before this is called.
QString failureText(CURLcode outcome, long status, bool saved, const QString &savePath,
                    const DownloadLimits &limits) {
    if (!saved || outcome == CURLE_WRITE_ERROR)
        return QStringLiteral("无法保存下载的文件 ") + savePath;
    switch (outcome) {
    case CURLE_OK:
        return status == statusOk
                   ? QString()
                   : QStringLiteral("升级服务器回答 HTTP %1，没有给出升级文件").arg(status);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("无法连接升级服务器");
    case CURLE_OPERATION_TIMEDOUT:
        // Status 0 means no response line arrived, so the connect timeout or a silent server ran
        // out; with a status, the low-speed limit tripped, e.g. fewer than 4096 bytes a second for
        // 30 seconds in a row.
        if (status == 0)
            return QStringLiteral("升级服务器没有回应");
        return QStringLiteral("下载太慢：连续 %1 秒每秒不到 %2 字节，已停止")
            .arg(limits.stallSeconds)
            .arg(limits.minBytesPerSecond);
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        return QStringLiteral("下载中断，升级文件不完整");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("无法验证升级服务器的身份（%1）")
            .arg(QString::fromUtf8(curl_easy_strerror(outcome)));
    default:
        return QStringLiteral("下载失败（%1）").arg(QString::fromUtf8(curl_easy_strerror(outcome)));
    }
}

// Whole minutes when the seconds divide by 60: 1800 gives "30 分钟", 90 gives "90 秒", and 0 gives "0
// 分钟".
QString duration(long seconds) {
    return seconds % 60 == 0 ? QStringLiteral("%1 分钟").arg(seconds / 60)
                             : QStringLiteral("%1 秒").arg(seconds);
}

} // namespace

// libcurl's callbacks, on the transfer thread.
struct TransferCallbacks {
    // Runs once per header line. The blank line ends the headers, so status and declared length
    // are known there; returning anything but the line's length aborts the transfer before a body
    // byte is written. Without Content-Length total stays -1, lengthKnown is not called, and the
    // size is checked only in receiveBody.
    static size_t receiveHeader(char *data, size_t size, size_t count, void *self) {
        auto *downloader = static_cast<Downloader *>(self);
        const size_t length = size * count;
        // The blank line is either "\r\n" or a bare "\n".
        const bool headerEnd = (length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n');
        if (headerEnd) {
            long status = 0;
            curl_off_t total = -1;
            curl_easy_getinfo(downloader->m_curl, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(downloader->m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            // Only a 200 response is refused for its size. With the default limit of 268435456
            // bytes, a declared 300 MB stops here and m_declaredLength keeps the number for the
            // message.
            if (status == statusOk && total > downloader->m_limits.maxArchiveBytes) {
                downloader->m_declaredLength = qint64(total);
                downloader->m_stop = Downloader::Stop::TooLarge;
                return 0; // ends the transfer
            }
            if (status == statusOk && total >= 0 && downloader->m_events.lengthKnown)
                downloader->m_events.lengthKnown(qint64(total));
        }
        return length;
    }

    // The check comes before the write, so the file never grows past maxArchiveBytes: with
    // 268435000 bytes received, a 1000-byte chunk is refused whole. m_received is atomic because
    // bytesReceived() reads it from other threads.
    static size_t receiveBody(char *data, size_t size, size_t count, void *self) {
        auto *downloader = static_cast<Downloader *>(self);
        const qint64 arriving = qint64(size * count);
        if (downloader->m_received.load(std::memory_order_relaxed) + arriving >
            downloader->m_limits.maxArchiveBytes) {
            downloader->m_stop = Downloader::Stop::TooLarge;
            return 0; // ends the transfer
        }
        // fwrite counts items, so multiplying by size gives bytes; a short write returns less than
        // curl handed over, which curl turns into CURLE_WRITE_ERROR.
        const size_t written = std::fwrite(data, size, count, downloader->m_file) * size;
        downloader->m_received.fetch_add(qint64(written), std::memory_order_relaxed);
        return written;
    }

    // Called at least once a second, also while nothing arrives.
    static int checkCancelled(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // The whole-download limit is measured from m_started, set just before curl_easy_perform.
        // A nonzero return aborts with CURLE_ABORTED_BY_CALLBACK, which failureText would only
        // name generically, hence Stop::TooLong.
        auto *downloader = static_cast<Downloader *>(self);
        if (std::chrono::steady_clock::now() - downloader->m_started >=
            std::chrono::seconds(downloader->m_limits.wholeSeconds)) {
            downloader->m_stop = Downloader::Stop::TooLong;
            return 1; // ends the transfer
        }
        return downloader->m_cancelled ? 1 : 0;
    }
};

// curl_easy_init may give null; transfer() then reports that the download component cannot start.
Downloader::Downloader(const QString &serverAddress, const QString &saveFolder, Events events,
                       DownloadLimits limits)
    : m_server(serverAddress), m_savePath(saveFolder + u'/' + UpdateChannel::archiveFileName),
      m_events(std::move(events)), m_limits(limits), m_curl(curl_easy_init()) {}

// m_cancelled is set before the join so that checkCancelled ends a running transfer and run()
// skips ended; the handle is cleaned up only after the thread that uses it has stopped.
Downloader::~Downloader() {
    m_cancelled = true;
    if (m_thread.joinable())
        m_thread.join();
    curl_easy_cleanup(m_curl);
}

// The thread is joined only by the destructor, so any later call, even after the transfer ended,
// does nothing: one transfer per object.
void Downloader::start() {
    if (!m_thread.joinable())
        m_thread = std::thread(&Downloader::run, this);
}

QString Downloader::url() const {
    return UpdateChannel::url(m_server, QLatin1StringView(archivePath));
}

QByteArrayList Downloader::requestHeaders() const {
    return {"Host: " + UpdateChannel::hostOf(m_server).toUtf8(),
            "Accept: */*",
            "Referer: " + url().toUtf8(),
            "User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)",
            "Pragma: no-cache",
            "Cache-Control: no-cache",
            "Connection: close"};
}

void Downloader::run() {
    const QString failure = transfer();
    if (!m_cancelled && m_events.ended)
        m_events.ended(failure);
}

// "wb" truncates an archive left from before, even if the transfer then fails.
QString Downloader::transfer() {
    if (!m_curl)
        return QStringLiteral("下载组件无法启动");
    m_file = std::fopen(QFile::encodeName(m_savePath).constData(), "wb");
    if (!m_file)
        return QStringLiteral("无法保存下载的文件 ") + m_savePath;
    const QByteArrayList lines = requestHeaders();
    curl_slist *headers = nullptr;
    for (const QByteArray &line : lines)
        headers = curl_slist_append(headers, line.constData());
    const QByteArray address = url().toUtf8();
    CURL *curl = m_curl;
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    // Other protocols are refused, including in a server address that names one.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, m_limits.minBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_limits.stallSeconds);
    // Keeps libcurl from using signals for its timeouts, which a program with several threads
    // requires.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, receiveBufferBytes);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TransferCallbacks::receiveHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TransferCallbacks::receiveBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Without this, libcurl never calls checkCancelled, and neither cancellation nor wholeSeconds
    // would work.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TransferCallbacks::checkCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    m_started = std::chrono::steady_clock::now();
    const CURLcode outcome = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The header list is freed only here because libcurl reads it throughout curl_easy_perform.
    curl_slist_free_all(headers);
    // fclose flushes buffered data, so its failure also means the archive is incomplete.
    const bool saved = std::fclose(m_file) == 0;
    m_file = nullptr;
    // The callbacks' own stops show only as a write error or an abort, so m_stop decides the
    // message first. A declared length is set only when the header callback refused the response.
    switch (m_stop) {
    case Stop::TooLarge:
        if (m_declaredLength >= 0)
            return QStringLiteral("升级文件过大：服务器声明 %1，上限为 %2")
                .arg(MegabytesText(m_declaredLength), MegabytesText(m_limits.maxArchiveBytes));
        return QStringLiteral("升级文件过大：超过了上限 %1")
            .arg(MegabytesText(m_limits.maxArchiveBytes));
    case Stop::TooLong:
        return QStringLiteral("下载超过 %1仍未完成，已停止").arg(duration(m_limits.wholeSeconds));
    case Stop::None:
        break;
    }
    return failureText(outcome, status, saved, m_savePath, m_limits);
}
