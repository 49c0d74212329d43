// SPDX-License-Identifier: MIT
// The updater's extraction against `unzip -o` and its download against `curl -o`, 50 MB each.
#include "tests/updater/zip_builder.h"
#include "updater/archive_extractor.h"
#include "updater/downloader.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// 2,000 files at 100 per folder give folders 0 to 19, and 2,000 × 32 KiB is 62.5 MiB before
// compression.
constexpr int fileCount = 2000;
constexpr int filesPerFolder = 100;
constexpr int fileSize = 32 * 1024;
// 50 × 1024 × 1024 = 52,428,800 bytes, both the served body and the bytes counted per download.
constexpr qsizetype downloadSize = 50 * 1024 * 1024;

// 2,000 files in 20 folders; three quarters of each file random, the rest text.
struct UpdateArchive {
    // Declared before path, which reads it in its initializer; the directory and the archive in it
    // are removed when the archive is destroyed.
    QTemporaryDir dir;
    QString path = dir.filePath("rarudi.zip");
    UpdateArchive() {
        // A fixed seed builds the same archive on every run.
        QRandomGenerator random(2024);
        QList<ZipEntry> entries;
        const QDateTime time(QDate(2024, 5, 6), QTime(7, 8, 10));
        for (int i = 0; i < fileCount; ++i) {
            QByteArray data(fileSize, Qt::Uninitialized);
            // fileSize / 4 = 8,192 words fill the whole buffer; the loop below then overwrites
            // bytes 24,576 to 32,767 with the repeated text line.
            random.fillRange(reinterpret_cast<quint32 *>(data.data()), fileSize / 4);
            const QByteArray text = "药品目录 line " + QByteArray::number(i) + '\n';
            for (int at = fileSize * 3 / 4; at < fileSize; ++at)
                data[at] = text[at % text.size()];
            // For example, i = 1234 gives "folder12/file1234.bin".
            const QByteArray name = "folder" + QByteArray::number(i / filesPerFolder) + "/file" +
                                    QByteArray::number(i) + ".bin";
            entries << zipFileEntry(name, data, time, 0644);
        }
        writeZip(path, entries);
    }
};

const UpdateArchive &updateArchive() {
    // Built once, on first use, and shared by both extraction benchmarks.
    static const UpdateArchive archive;
    return archive;
}

void BM_ArchiveExtractor(benchmark::State &state) {
    const UpdateArchive &archive = updateArchive();
    // Every iteration extracts into the same directory, overwriting the previous iteration's
    // files, as unzip -o does.
    QTemporaryDir target;
    for (auto _ : state) {
        const ArchiveExtractor::Result result =
            ArchiveExtractor::extract(archive.path, target.path());
        if (!result.complete || result.written != fileCount)
            state.SkipWithError("extraction failed");
    }
    // The throughput is measured against the archive's size on disk, not the extracted bytes.
    state.SetBytesProcessed(state.iterations() * QFileInfo(archive.path).size());
}

void BM_UnzipCommand(benchmark::State &state) {
    const UpdateArchive &archive = updateArchive();
    QTemporaryDir target;
    const QByteArray command =
        "unzip -o -q '" + archive.path.toUtf8() + "' -d '" + target.path().toUtf8() + "'";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(archive.path).size());
}

// Serves 50 MB with its length to every request, on 127.0.0.1, from a thread of its own.
class LoopbackServer {
public:
    LoopbackServer() : m_body(downloadSize, 'z') {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The address is zeroed, so the port is 0 and the kernel picks a free one; getsockname
        // then reads back the port it chose.
        socklen_t length = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(m_socket, 8);
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The detached thread keeps using this object, which the function-local static in
        // loopbackServer keeps alive until exit.
        std::thread([this] { serve(); }).detach();
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    void serve() {
        for (;;) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            QByteArray request;
            char buffer[4096];
            // Reads until the blank line that ends the headers, or until the client closes. The
            // request is otherwise ignored, so every path gets the same body.
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            // Content-Length and Connection: close tell the client where the body ends.
            const QByteArray head =
                "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                "\r\nConnection: close\r\n\r\n";
            sendAll(client, head);
            sendAll(client, m_body);
            ::close(client);
        }
    }
    // send can write only part of the buffer, so it loops on the remainder. MSG_NOSIGNAL turns a
    // closed peer into an error return instead of SIGPIPE, and on an error it gives up.
    static void sendAll(int client, const QByteArray &data) {
        for (qsizetype sent = 0; sent < data.size();) {
            const ssize_t n =
                ::send(client, data.constData() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    }

    QByteArray m_body;
    int m_socket = -1;
    quint16 m_port = 0;
};

const LoopbackServer &loopbackServer() {
    static const LoopbackServer server;
    return server;
}

void BM_Downloader(benchmark::State &state) {
    const LoopbackServer &server = loopbackServer();
    QTemporaryDir target;
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool succeeded = false;
        // The callback receives an empty string on success and a failure text otherwise; it
        // records the outcome under the mutex and wakes the waiting loop.
        Downloader downloader(server.address(), target.path(), {{}, [&](const QString &failure) {
                                                                    std::lock_guard lock(mutex);
                                                                    succeeded = failure.isEmpty();
                                                                    done = true;
                                                                    ended.notify_one();
                                                                }});
        downloader.start();
        std::unique_lock lock(mutex);
        // The predicate covers spurious wakeups and a callback that fires before the wait begins.
        ended.wait(lock, [&] { return done; });
        if (!succeeded)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * downloadSize);
}

void BM_CurlCommand(benchmark::State &state) {
    const LoopbackServer &server = loopbackServer();
    QTemporaryDir target;
    // -f makes curl exit with a nonzero status on an HTTP error, which the loop reports as a
    // failure.
    const QByteArray command = "curl -s -f -o '" + target.filePath("rarudi.zip").toUtf8() +
                               "' http://" + server.address().toUtf8() + "/down/rarudi.zip";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * downloadSize);
}

} // namespace

// Real time is measured because the work runs in other threads and processes, which the calling
// thread's CPU time would miss.
BENCHMARK(BM_ArchiveExtractor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UnzipCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Downloader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_CurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

BENCHMARK_MAIN();
