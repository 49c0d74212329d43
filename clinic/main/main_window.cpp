// SPDX-License-Identifier: MIT
#include "clinic/main/main_window.h"

#include "clinic/data/clinic_schema.h"
#include "clinic/data/database_template.h"
#include "clinic/desk/prescription_number.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/main/settings_window.h"
#include "clinic/main/work_area.h"
#include "clinic/records/medicine_window.h"
#include "clinic/records/sales_window.h"
#include "clinic/records/template_window.h"
#include "clinic/records/visit_log_window.h"
#include "clinic/ui/control_factory.h"
#include "clinic/util/paths.h"
#include "clinic/util/window_helpers.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

constexpr quint32 LightGrey = 0xC0C0C0;
constexpr quint32 DarkGrey = 0x606060;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 VeryLightGrey = 0xECECEC;
constexpr quint32 Orange = 0x0080FF;

QLabel *makeLabel(QWidget *parent, const QString &name, const QRect &geometry,
                  const QString &caption, int fontPixels) {
    // Every label gets the 微软雅黑 typeface at the given pixel size.
    QLabel *label = Controls::label(parent, name, geometry, caption);
    label->setFont(Controls::pixelFont(QStringLiteral("微软雅黑"), fontPixels));
    return label;
}

} // namespace

MainWindow::MainWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("MainWindow"));
    // This fixed size holds only until layOutToScreen() resizes the window to the screen.
    setGeometry(0, 0, 1471, 950);
    createHeader();
    // The content label is created before the navigation labels, so those later siblings are
    // stacked above the strip where they overlap it.
    标签_父 = makeLabel(this, QStringLiteral("标签_父"), {180, 106, 1248, 704}, {}, 12);
    SetWidgetColours(标签_父, VeryLightGrey, DarkGrey);
    createNavigation();
    // The work area has to come after createNavigation(), because navigationCover() reads the
    // first navigation label.
    m_workArea = new WorkArea(标签_父);
    m_workArea->fitContentArea(navigationCover());
    // The welcome panel is created last so that it sits on top; it lets mouse events through to
    // the widgets beneath and stays hidden until the login shows it.
    透明标签_父 = makeLabel(this, QStringLiteral("透明标签_父"), {192, 120, 424, 208},
                            QStringLiteral("欢迎使用\r\n\r\n") + ProductTitle, 32);
    透明标签_父->setAlignment(Qt::AlignCenter);
    透明标签_父->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTextColour(透明标签_父, VeryLightGrey);
    透明标签_父->hide();
}

void MainWindow::createHeader() {
    图片框_父窗口 = new QWidget(this);
    图片框_父窗口->setObjectName(QStringLiteral("图片框_父窗口"));
    图片框_父窗口->setGeometry(0, 0, 1464, 104);
    SetBackgroundColour(图片框_父窗口, White);
    透明标签1 =
        makeLabel(图片框_父窗口, QStringLiteral("透明标签1"), {53, 16, 715, 56}, ProductTitle, 48);
    透明标签1->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTextColour(透明标签1, DarkGrey);
    标签_退出 = makeLabel(图片框_父窗口, QStringLiteral("标签_退出"), {1280, 32, 64, 32},
                          QStringLiteral("退出"), 20);
    标签_退出->setAlignment(Qt::AlignCenter);
    SetWidgetColours(标签_退出, White, Orange);
    // Mouse tracking delivers MouseMove events without a button held, which is what drives the
    // hover colours.
    标签_退出->setMouseTracking(true);
    标签_退出->installEventFilter(this);
}

void MainWindow::createNavigation() {
    const std::array<std::pair<QString, WorkWindowKind>, 6> entries{{
        {QStringLiteral("处方录入"), WorkWindowKind::Prescription},
        {QStringLiteral("药物维护"), WorkWindowKind::Medicine},
        {QStringLiteral("模板维护"), WorkWindowKind::Template},
        {QStringLiteral("门诊日志"), WorkWindowKind::VisitLog},
        {QStringLiteral("销售统计"), WorkWindowKind::Sales},
        {QStringLiteral("综合设置"), WorkWindowKind::Settings},
    }};
    for (int i = 0; i < int(entries.size()); ++i) {
        const auto &[caption, kind] = entries[i];
        QLabel *label = makeLabel(this, QStringLiteral("标签_") + caption,
                                  {7, 106 + 86 * i, 200, 80}, caption, 19);
        label->setAlignment(Qt::AlignCenter);
        SetWidgetColours(label, DarkGrey, LightGrey);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        // The prescription desk opens as soon as the button goes down, the others on release.
        m_navLabels[i] = {label, kind, kind == WorkWindowKind::Prescription};
    }
}

MainWindow::~MainWindow() {
    // This saves the same counter object that loadWorkWindow hands to the prescription desk.
    SavePrescriptionCounter(m_prescriptionCounter);
}

bool MainWindow::openDatabase() {
    // The template is written first so that a missing database file exists before it is opened.
    DatabaseTemplate::writeOutIfMissing();
    if (!数据库连接1.open(Paths::databaseFile(), ClinicSchema::databasePassword))
        return false;
    // The recordset is bound only once the connection has opened.
    记录集1.bind(&数据库连接1);
    return true;
}

// Only direct children of the work window parent are asked to close; windows nested inside them
// close with their parent.
void MainWindow::CloseEmbeddedWindows() {
    // Posted, like WM_CLOSE: the windows close after the current handler has returned.
    for (QWidget *child : workWindowParent()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QMetaObject::invokeMethod(child, &QWidget::close, Qt::QueuedConnection);
}

QWidget *MainWindow::workWindowParent() const {
    return m_workArea->canvas();
}

void MainWindow::embedWorkWindow(QWidget *window) {
    m_workArea->embed(window);
}

int MainWindow::navigationCover() const {
    // The first label spans x 7 to 206, so this gives 206 + 1 − 180 = 27 px of the content area
    // covered by the navigation.
    return m_navLabels.front().label->geometry().right() + 1 - 标签_父->x();
}

QWidget *MainWindow::switchToWorkWindow(WorkWindowKind kind) {
    // Because the closes are queued, the old window is still open while the new one is built and
    // shown; it closes after the current handler returns.
    CloseEmbeddedWindows();
    return loadWorkWindow(kind);
}

QWidget *MainWindow::loadWorkWindow(WorkWindowKind kind) {
    QWidget *window = nullptr;
    switch (kind) {
    case WorkWindowKind::Prescription:
        // The counter is passed by reference, so the desk advances the one the destructor saves.
        window = new PrescriptionWindow(*this, m_prescriptionCounter);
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
    // Each window is created hidden and shown here after its constructor has run.
    window->show();
    return window;
}
