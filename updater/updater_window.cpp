// SPDX-License-Identifier: MIT
// The updater's progress window: downloads the update, unpacks it and restarts the clinic.
#include "updater/updater_window.h"

#include "updater/update_channel.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

#include <cmath>

namespace {

// Pause used twice: before starting the clinic, and again before removing the archive and closing.
// So the restart comes about two seconds after reportFailure returns.
constexpr int pauseAroundRestartMs = 1000;

// Default for UpdaterOptions::reportFailure. QMessageBox::warning is modal, so it returns only
// once the user closes the box, which is titled with the clinic program name.
void showFailureBox(QWidget *window, const QString &text) {
    QMessageBox::warning(window, QString::fromLatin1(UpdaterWindow::clinicProgram), text);
}

// Rounds to the nearest whole percent: 512 of 2048 bytes gives 25, and 1023 of 1024 gives 100
// because 99.9 rounds up. total stays 0 until lengthKnown reports it, and a zero or negative total
// yields 0 instead of dividing.
int downloadPercentage(qint64 received, qint64 total) {
    if (total <= 0)
        return 0;
    return static_cast<int>(std::round(double(received) / double(total) * 100.0));
}

} // namespace

UpdaterWindow::UpdaterWindow(const QString &programFolder, const QString &serverAddress,
                             UpdaterOptions options)
    : m_programFolder(programFolder), m_options(std::move(options)) {
    // Calling an empty std::function in RestartClinic would throw, so without a supplied reporter
    // the message box is used.
    if (!m_options.reportFailure)
        m_options.reportFailure = showFailureBox;
    setWindowTitle(QString::fromLatin1(clinicProgram));
    setGeometry(50, 50, 600, 32);

    进度条1 = new QProgressBar(this);
    进度条1->setObjectName(QStringLiteral("进度条1"));
    进度条1->setGeometry(0, 0, 600, 32);
    进度条1->setRange(0, 100);
    进度条1->setValue(0);
    进度条1->setTextVisible(false);

    标签进度 = new QLabel(QStringLiteral("等待下载..."), this);
    标签进度->setObjectName(QStringLiteral("标签进度"));
    // Sits over the middle of the full-window bar; raise() keeps it above the bar, which was
    // created first.
    标签进度->setGeometry(233, 7, 200, 20);
    标签进度->setAttribute(Qt::WA_TranslucentBackground);
    标签进度->setAttribute(Qt::WA_TransparentForMouseEvents);
    标签进度->raise();

    时钟 = new QTimer(this);
    时钟->setObjectName(QStringLiteral("时钟"));
    // Polls the received byte count every 100 ms on the window thread instead of reacting to each
    // chunk from the transfer thread.
    connect(时钟, &QTimer::timeout, this, &UpdaterWindow::ShowDownloadProgress);

    // Constructing the window starts the update at once.
    StartUpdateDownload(serverAddress);
}

UpdaterWindow::~UpdaterWindow() {
    // Stops a transfer still running before the controls go away.
    m_download.reset();
}

void UpdaterWindow::StartUpdateDownload(const QString &serverAddress) {
    // Ticks are delivered by the event loop only after this method returns, so m_download is
    // already set when ShowDownloadProgress first dereferences it.
    时钟->start(100);
    Downloader::Events events;
    // m_totalLength is atomic because the progress timer reads it on the window thread.
    events.lengthKnown = [this](qint64 total) { m_totalLength = total; };
    events.ended = [this](const QString &failure) { FinishUpdate(failure); };
    m_download = std::make_unique<Downloader>(serverAddress, m_programFolder, std::move(events),
                                              m_options.download);
    m_download->start();
}

void UpdaterWindow::ShowDownloadProgress() {
    // The queued timer stop may still let a few ticks through after the download ends.
    if (m_finishing)
        return;
    const int percentage = downloadPercentage(m_download->bytesReceived(), m_totalLength);
    // A count above the announced length would give more than 100, so the value is clamped to the
    // bar's 0..100 range.
    进度条1->setValue(qBound(进度条1->minimum(), percentage, 进度条1->maximum()));
    标签进度->setText(QStringLiteral("软件更新中，已下载：") + QString::number(进度条1->value()) +
                      u'%');
}

// Runs on the transfer thread once the download has ended, whether or not it succeeded.
void UpdaterWindow::FinishUpdate(const QString &downloadFailure) {
    // Set first so ticks already queued on the window thread skip the progress update.
    m_finishing = true;
    // A QTimer can only be stopped from its own thread, so the stop is queued to the window
    // thread.
    QMetaObject::invokeMethod(时钟, qOverload<>(&QTimer::stop), Qt::QueuedConnection);
    const QString archive = m_programFolder + u'/' + UpdateChannel::archiveFileName;
    // An error answer may still carry a body: only a complete archive replaces the program.
    QString failure = downloadFailure;
    // Stays true when the download itself failed, since nothing was extracted.
    bool unchanged = true;
    if (failure.isEmpty()) {
        const ArchiveExtractor::Result unpacked = ArchiveExtractor::extract(
            archive, m_programFolder, m_options.unpacking, m_options.unpackingStepDone);
        failure = unpacked.failure;
        unchanged = unpacked.restored;
    }
    // failure and unchanged are captured by value because these locals are gone when the queued
    // call runs.
    QMetaObject::invokeMethod(
        this, [this, failure, unchanged] { RestartClinic(failure, unchanged); },
        Qt::QueuedConnection);
}

// The window thread: says why an update failed, then starts the clinic, which skips its
// update check on this start, and removes the archive.
void UpdaterWindow::RestartClinic(const QString &failure, bool unchanged) {
    // An empty failure means success and shows nothing; otherwise one of two notes is added,
    // chosen by unchanged.
    if (!failure.isEmpty())
        m_options.reportFailure(this,
                                QStringLiteral("升级失败：") + failure +
                                    (unchanged ? QStringLiteral("\n程序没有改动，将照旧启动。")
                                               : QStringLiteral("\n有程序文件未能恢复，如程序无法"
                                                                "正常使用，请重新安装。")));
    QTimer::singleShot(pauseAroundRestartMs, this, [this] {
        // startDetached lets the clinic outlive the updater, with the program folder as its
        // working directory.
        QProcess::startDetached(m_programFolder + u'/' + QLatin1String(clinicProgram),
                                {UpdateChannel::afterUpdateArgument}, m_programFolder);
        QTimer::singleShot(pauseAroundRestartMs, this, [this] {
            // The archive is removed only after a second pause following the clinic's start;
            // close() then ends the window.
            QFile::remove(m_programFolder + u'/' + UpdateChannel::archiveFileName);
            close();
        });
    });
}
