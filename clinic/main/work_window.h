// SPDX-License-Identifier: MIT
// Base of the six work windows: a frameless 1300 x 800 window embedded in the main
// window's content area, with the shared database objects at hand.
#pragma once

#include <QWidget>

class Connection;
class MainWindow;
class Recordset;

enum class WorkWindowKind { Prescription, Medicine, Template, VisitLog, Sales, Settings };

class WorkWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int Width = 1300;
    static constexpr int Height = 800;

protected:
    // Embeds the window: centred in the content area (offsets truncated toward zero),
    // corners rounded with 10 x 10 ellipses, the content area made its parent.
    explicit WorkWindow(MainWindow &main);

    MainWindow &m_main;
    Connection &数据库连接1;
    Recordset &记录集1;
};
