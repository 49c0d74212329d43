// SPDX-License-Identifier: MIT
// The updater's progress window: downloads the update, unpacks it and restarts the clinic.
#include "updater/updater_window.h"

#include "updater/archive_extractor.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr auto pauseAroundRestart = std::chrono::milliseconds(1000);

int downloadPercentage(qint64 received, qint64 total) {
    if (total <= 0)
        return 0;
    return static_cast<int>(std::round(double(received) / double(total) * 100.0));
}

} // namespace

UpdaterWindow::UpdaterWindow(const QString &programFolder, const QString &serverAddress,
                             QWidget *parent)
    : QWidget(parent), m_programFolder(programFolder) {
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
    标签进度->setGeometry(233, 7, 200, 20);
    标签进度->setAttribute(Qt::WA_TranslucentBackground);
    标签进度->setAttribute(Qt::WA_TransparentForMouseEvents);
    标签进度->raise();

    时钟 = new QTimer(this);
    时钟->setObjectName(QStringLiteral("时钟"));
    connect(时钟, &QTimer::timeout, this, &UpdaterWindow::ShowDownloadProgress);

    StartUpdateDownload(serverAddress);
}

UpdaterWindow::~UpdaterWindow() {
    // Stops a transfer still running before the controls go away.
    m_download.reset();
}

void UpdaterWindow::StartUpdateDownload(const QString &serverAddress) {
    时钟->start(100);
    Downloader::Events events;
    events.lengthKnown = [this](qint64 total) { m_totalLength = total; };
    events.ended = [this](bool succeeded) { FinishUpdate(succeeded); };
    m_download = std::make_unique<Downloader>(serverAddress, m_programFolder, std::move(events));
    m_download->start();
}

void UpdaterWindow::ShowDownloadProgress() {
    if (m_finishing)
        return;
    const int percentage = downloadPercentage(m_download->bytesReceived(), m_totalLength);
    进度条1->setValue(qBound(进度条1->minimum(), percentage, 进度条1->maximum()));
    标签进度->setText(QStringLiteral("软件更新中，已下载：") + QString::number(进度条1->value()) +
                      u'%');
}

// Runs on the transfer thread once the download has ended, whether or not it succeeded.
void UpdaterWindow::FinishUpdate(bool downloaded) {
    m_finishing = true;
    QMetaObject::invokeMethod(时钟, qOverload<>(&QTimer::stop), Qt::QueuedConnection);
    const QString archive = m_programFolder + u'/' + QLatin1String(Downloader::archiveFileName);
    // An error answer may still carry a body: only a complete archive replaces the program.
    if (downloaded)
        ArchiveExtractor::extract(archive, m_programFolder);
    std::this_thread::sleep_for(pauseAroundRestart);
    QProcess::startDetached(m_programFolder + u'/' + QLatin1String(clinicProgram), {},
                            m_programFolder);
    std::this_thread::sleep_for(pauseAroundRestart);
    QFile::remove(archive);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
