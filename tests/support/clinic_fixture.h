// SPDX-License-Identifier: MIT
// A main window on a fresh clinic database in a temporary root, with dialogs answered by
// the test. Work windows are opened the way navigation opens them.
#pragma once

#include "clinic/main/main_window.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

class ClinicFixture {
public:
    ClinicFixture() {
        QDir().mkpath(root.path() + QStringLiteral("/C/korvan"));
        databaseOpened = main.openDatabase();
        main.show();
    }

    template <typename Window> Window *open(WorkWindowKind kind) {
        return qobject_cast<Window *>(main.loadWorkWindow(kind));
    }

    // Lets queued close requests and deferred deletions run.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    TempRoot root;
    RecordingDialogs dialogs;
    MainWindow main;
    bool databaseOpened = false;
};
