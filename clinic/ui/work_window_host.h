// SPDX-License-Identifier: MIT
// What a work window needs from the frame that embeds it: the shared database objects, the
// content area to live in, and a way to open another work window in its place.
#pragma once

class Connection;
class QWidget;
class Recordset;

enum class WorkWindowKind { Prescription, Medicine, Template, VisitLog, Sales, Settings };

class WorkWindowHost {
public:
    virtual Connection &connection() = 0;
    virtual Recordset &recordset() = 0;
    // Makes the window a child of the content area, at its place there.
    virtual void embedWorkWindow(QWidget *window) = 0;
    // Closes the embedded windows and opens one of the given kind.
    virtual QWidget *switchToWorkWindow(WorkWindowKind kind) = 0;

protected:
    ~WorkWindowHost() = default;
};
