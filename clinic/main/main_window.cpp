// SPDX-License-Identifier: MIT
#include "clinic/main/main_window.h"

#include "clinic/data/clinic_schema.h"
#include "clinic/data/database_template.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/main/settings_window.h"
#include "clinic/records/medicine_window.h"
#include "clinic/records/sales_window.h"
#include "clinic/records/template_window.h"
#include "clinic/records/visit_log_window.h"
#include "clinic/util/paths.h"

#include <QCoreApplication>
#include <QLabel>

MainWindow::MainWindow() {
    setObjectName(QStringLiteral("MainWindow"));
    setGeometry(0, 0, 1471, 950);
    标签_父 = new QLabel(this);
    标签_父->setObjectName(QStringLiteral("标签_父"));
    标签_父->setGeometry(180, 106, 1248, 704);
}

MainWindow::~MainWindow() = default;

bool MainWindow::openDatabase() {
    DatabaseTemplate::writeOutIfMissing();
    if (!数据库连接1.open(Paths::databaseFile(), ClinicSchema::databasePassword))
        return false;
    记录集1.bind(&数据库连接1);
    return true;
}

void MainWindow::CloseEmbeddedWindows() {
    for (QWidget *child : 标签_父->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QMetaObject::invokeMethod(child, &QWidget::close, Qt::QueuedConnection);
}

QWidget *MainWindow::loadWorkWindow(WorkWindowKind kind) {
    QWidget *window = nullptr;
    switch (kind) {
    case WorkWindowKind::Prescription:
        window = new PrescriptionWindow(*this);
        break;
    case WorkWindowKind::Medicine:
        window = new MedicineWindow(*this);
        break;
    case WorkWindowKind::Template:
        window = new TemplateWindow(*this);
        break;
    case WorkWindowKind::VisitLog:
        window = new VisitLogWindow(*this);
        break;
    case WorkWindowKind::Sales:
        window = new SalesWindow(*this);
        break;
    case WorkWindowKind::Settings:
        window = new SettingsWindow(*this);
        break;
    }
    window->show();
    return window;
}
