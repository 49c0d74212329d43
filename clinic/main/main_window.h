// SPDX-License-Identifier: MIT
// The frame of the application: header, navigation labels and the content area in which
// one work window at a time is shown. Owns the shared database objects.
#pragma once

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/desk/prescription_counter.h"
#include "clinic/ui/work_window_host.h"

#include <QWidget>

#include <array>

class QLabel;
class WorkArea;

class MainWindow final : public QWidget, public WorkWindowHost {
    Q_OBJECT

public:
    static inline const QString ProductTitle = QStringLiteral("KorvanMedvessa");

    MainWindow();
    // Saves the prescription counter: every way the program ends passes through here.
    ~MainWindow() override;

    // The creation handler: updater write-out, update check, database, layout, login.
    // False when it handed over to the updater or could not open the database; the main
    // window is closed then and the program ends.
    bool runStartupSequence();
    // Its first part: writes the updater when missing and checks the version (not on a start
    // by the updater); true when it started the updater and closed the window. An updater
    // that cannot be started is reported and the start goes on.
    bool handOverToUpdater();
    // The rest: database, layout and the login window; false when the database could not be
    // opened (reported, the window closed).
    bool startClinic();

    // Creates the data folder, writes the template when the database file is missing and
    // opens the connection, binding the recordset to it.
    bool openDatabase();
    // Sizes the window to the screen and stretches the content area, the header and the
    // exit label with it; rounds the navigation labels.
    void layOutToScreen();

    // Asks every window embedded in the content area to close once control returns to
    // the event loop.
    void CloseEmbeddedWindows();
    // Creates a work window of the given kind; it embeds itself in the content area.
    QWidget *loadWorkWindow(WorkWindowKind kind);

    Connection &connection() override { return 数据库连接1; }
    Recordset &recordset() override { return 记录集1; }
    void embedWorkWindow(QWidget *window) override;
    // The parent of the embedded work windows, inside the content area.
    QWidget *workWindowParent() const;
    QWidget *switchToWorkWindow(WorkWindowKind kind) override;

    // The prescription number's count, which the desk loads and advances.
    PrescriptionCounterState &prescriptionCounter() { return m_prescriptionCounter; }

    Connection 数据库连接1;
    Recordset 记录集1;
    QLabel *标签_父 = nullptr;
    // The welcome panel; placed and shown by the login.
    QLabel *透明标签_父 = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct NavLabel {
        QLabel *label = nullptr;
        WorkWindowKind kind;
        bool actsOnPress = false;
    };
    struct HoverColours {
        quint32 idleText, idleBackground, hotText, hotBackground;
    };
    static const HoverColours NavHoverColours;
    static const HoverColours TopHoverColours;

    void createHeader();
    void createNavigation();
    // The width of the content area's left strip that the navigation labels cover.
    int navigationCover() const;
    void navigate(const NavLabel &nav);
    void ResetNavLabelColours();
    void NavLabelHover(QLabel *label, QPoint pointer);
    void TopLabelHover(QLabel *label, QPoint pointer);
    void hoverLabel(QLabel *label, QPoint pointer, const HoverColours &colours,
                    bool keepSelectedLook);
    void endHover(QLabel *label, const HoverColours &colours, bool keepSelectedLook);
    const NavLabel *navLabelOf(QObject *object) const;
    // The navigation or exit label under a pointer in screen coordinates.
    QLabel *hoverLabelAt(QPoint pointer) const;

    QWidget *图片框_父窗口 = nullptr;
    QLabel *透明标签1 = nullptr;
    QLabel *标签_退出 = nullptr;
    WorkArea *m_workArea = nullptr;
    std::array<NavLabel, 6> m_navLabels;
    PrescriptionCounterState m_prescriptionCounter;
};
