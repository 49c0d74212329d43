// SPDX-License-Identifier: MIT
// The updater's progress window: downloads the update, unpacks it and restarts the clinic.
#pragma once

#include "updater/downloader.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

class UpdaterWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *clinicProgram = "KorvanMedvessa";

    // programFolder receives the archive and its contents; serverAddress is host[:port].
    UpdaterWindow(const QString &programFolder, const QString &serverAddress,
                  QWidget *parent = nullptr);
    ~UpdaterWindow() override;

private slots:
    void ShowDownloadProgress();

private:
    void StartUpdateDownload(const QString &serverAddress);
    void FinishUpdate(bool downloaded);

    QString m_programFolder;
    QProgressBar *进度条1 = nullptr;
    QLabel *标签进度 = nullptr;
    QTimer *时钟 = nullptr;
    std::atomic<qint64> m_totalLength{0};
    std::atomic<bool> m_finishing{false};
    std::unique_ptr<Downloader> m_download;
};
