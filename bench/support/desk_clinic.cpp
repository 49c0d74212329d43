// SPDX-License-Identifier: MIT
// A shown main window over a filled clinic database in a temporary root.
#include "bench/support/desk_clinic.h"

#include "clinic/desk/prescription_window.h"
#include "clinic/main/main_window.h"

#include <QCoreApplication>
#include <QWindow>

namespace {

std::unique_ptr<DeskClinic> sharedClinic;

} // namespace

DeskClinic::DeskClinic(const ClinicRows &rows) : m_main(std::make_unique<MainWindow>()) {
    m_main->openDatabase();
    fillClinicRows(db(), rows);
    // Opened again as a start of the program finds the filled file, its page cache sized to it.
    db().close();
    m_main->openDatabase();
    m_main->show();
    // Until the platform reports the window exposed, a repaint draws nothing: a timed paint
    // would cost nothing.
    while (!m_main->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

DeskClinic::~DeskClinic() = default;

Connection &DeskClinic::db() {
    return m_main->数据库连接1;
}

PrescriptionWindow *DeskClinic::openDesk() {
    return static_cast<PrescriptionWindow *>(m_main->loadWorkWindow(WorkWindowKind::Prescription));
}

DeskClinic &DeskClinic::shared(const ClinicRows &rows) {
    if (!sharedClinic)
        sharedClinic = std::make_unique<DeskClinic>(rows);
    return *sharedClinic;
}

void DeskClinic::dropShared() {
    sharedClinic.reset();
}
