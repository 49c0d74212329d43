// SPDX-License-Identifier: MIT
// A shown main window over a filled clinic database in a temporary root.
#pragma once

#include "bench/support/visit_database.h"

#include <memory>

class MainWindow;
class PrescriptionWindow;

class DeskClinic {
public:
    explicit DeskClinic(const ClinicRows &rows);
    ~DeskClinic();

    MainWindow &main() { return *m_main; }
    Connection &db();
    // A new prescription desk, opened the way navigation opens it.
    PrescriptionWindow *openDesk();

    // The clinic a run's benchmarks share, filled on first use (later rows are ignored).
    static DeskClinic &shared(const ClinicRows &rows);
    // Ends the shared clinic; call it while the application still exists.
    static void dropShared();

private:
    TempClinicRoot m_root;
    std::unique_ptr<MainWindow> m_main;
};
