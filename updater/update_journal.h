// SPDX-License-Identifier: MIT
// The record of an update under way in the program folder. An update cut short (the updater
// killed, the machine switched off) is repaired from it at the next start of the updater or
// of the clinic: every file back as it was, or, once every file was in place, the update
// completed. The one header of the updater that both programs use for it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace UpdateJournal {

// A file of the update, its path relative to the program folder. Until the update is done,
// its new content waits beside it under stagedName() and the file it replaces under
// keptName(), both numbered by the file's place in the plan.
struct PlannedFile {
    QString path;
    bool replaces = false; // a file (not a folder) stood there before the update
};

// A folder of the archive gets its mode and time once every file is in place.
struct FolderStamp {
    QString path;
    uint mode = 0;
    qint64 time = 0; // seconds since the epoch
};

struct Plan {
    QList<PlannedFile> files;
    QStringList newFolders; // created for the update, parents first
    QList<FolderStamp> stamps;
};

QString stagedName(const QString &path, qsizetype index);
QString keptName(const QString &path, qsizetype index);
// True for a name these files or the journal could take: no update may bring one.
bool isReservedName(const QString &path);

// True when the folder holds the journal of an update not repaired.
bool pending(const QString &folder);
// Records the plan before anything of it is written; false and the errno value when the
// folder cannot be written.
bool begin(const QString &folder, const Plan &plan, int &error);
// Every file is in place: from here on a repair completes the update.
bool commit(const QString &folder, int &error);
// Puts back what the plan changed so far: the kept files renamed back, new files and folders
// removed, the journal with them. False when a file could not be put back: the journal then
// stays for the next repair.
bool rollBack(const QString &folder, const Plan &plan);
// Removes the kept files, stamps the folders and removes the journal.
void complete(const QString &folder, const Plan &plan);

// Rolls back or completes an update that was cut short and removes a downloaded archive left
// behind, and the staged and kept files of an earlier version's update. The caller holds the
// folder's lock.
void repair(const QString &folder);

// Held by the one program that may change the program folder's files: the updater for its
// whole run, the clinic while it repairs.
class FolderLock {
public:
    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace UpdateJournal
