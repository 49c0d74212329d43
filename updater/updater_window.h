// SPDX-License-Identifier: MIT
// The updater's progress window: downloads the update, unpacks it and restarts the clinic.
#pragma once

#include "updater/archive_extractor.h"
#include "updater/downloader.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

struct UpdaterOptions {
    // Tells the user, once, why an update failed; empty: a message box.
    std::function<void(QWidget *window, const QString &text)> reportFailure;
    DownloadLimits download;
    ArchiveExtractor::Limits unpacking;
    // For tests: called after each change of the program folder; see ArchiveExtractor.
    std::function<bool()> unpackingStepDone;
};

class UpdaterWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *clinicProgram = "KorvanMedvessa";

    // programFolder receives the archive and its contents; serverAddress is host[:port] or
    // https://host[:port].
    UpdaterWindow(const QString &programFolder, const QString &serverAddress,
                  UpdaterOptions options = {});
    ~UpdaterWindow() override;

private slots:
    void ShowDownloadProgress();

private:
    void StartUpdateDownload(const QString &serverAddress);
    void FinishUpdate(const QString &downloadFailure);
    // unchanged: a failed update left the program folder as it was.
    void RestartClinic(const QString &failure, bool unchanged);

    QString m_programFolder;
    UpdaterOptions m_options;
    QProgressBar *进度条1 = nullptr;
    QLabel *标签进度 = nullptr;
    QTimer *时钟 = nullptr;
    std::atomic<qint64> m_totalLength{0};
    std::atomic<bool> m_finishing{false};
    std::unique_ptr<Downloader> m_download;
};
