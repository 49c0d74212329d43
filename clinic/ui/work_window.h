// SPDX-License-Identifier: MIT
// Base of the six work windows: a frameless 1300 x 800 window embedded in the main
// window's content area, with the shared database objects at hand.
#pragma once

#include "clinic/ui/work_window_host.h"

#include <QWidget>

class WorkWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int Width = 1300;
    static constexpr int Height = 800;

protected:
    // Embeds the window in the host's content area, corners rounded with 10 x 10 ellipses.
    explicit WorkWindow(WorkWindowHost &host);

    WorkWindowHost &m_host;
    Connection &数据库连接1;
    Recordset &记录集1;
};
