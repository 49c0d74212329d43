// SPDX-License-Identifier: MIT
#include "clinic/main/startup.h"

#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/data/database_template.h"
#include "clinic/platform/dialogs.h"
#include "clinic/util/paths.h"

#include <QApplication>
#include <QWidget>

int StartupRoutine(int argc, char *argv[]) {
    QApplication app(argc, argv);
    DatabaseTemplate::writeOutIfMissing();
    Connection connection;
    if (!connection.open(Paths::databaseFile(), ClinicSchema::databasePassword)) {
        Dialogs::information(nullptr, QStringLiteral("数据库链接失败"));
        return 0;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("KorvanMedvessa"));
    window.show();
    app.exec();
    return 0;
}
