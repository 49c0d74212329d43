// SPDX-License-Identifier: MIT
// The frame of the application: header, navigation labels and the content area in which
// one work window at a time is shown. Owns the shared database objects.
#pragma once

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/main/work_window.h"

#include <QWidget>

class QLabel;

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // Creates the data folder, writes the template when the database file is missing and
    // opens the connection, binding the recordset to it.
    bool openDatabase();

    // Asks every window embedded in the content area to close once control returns to
    // the event loop.
    void CloseEmbeddedWindows();
    // Creates a work window of the given kind; it embeds itself in the content area.
    QWidget *loadWorkWindow(WorkWindowKind kind);

    Connection 数据库连接1;
    Recordset 记录集1;
    QLabel *标签_父 = nullptr;
};
