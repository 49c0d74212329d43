// SPDX-License-Identifier: MIT
#include "clinic/util/window_helpers.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QPainterPath>
#include <QRegion>
#include <QTranslator>
#include <QWidget>

QColor ColorFromBgr(quint32 bgr) {
    // The colour is 0x00BBGGRR with red in the low byte: 0xFF is pure red and 0xFF0000 pure blue.
    // The top byte is ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void SetTextColour(QWidget *widget, quint32 textBgr) {
    QPalette palette = widget->palette();
    // Setting all three text roles colours labels, editable text and button captions alike.
    palette.setColor(QPalette::WindowText, ColorFromBgr(textBgr));
    palette.setColor(QPalette::Text, ColorFromBgr(textBgr));
    palette.setColor(QPalette::ButtonText, ColorFromBgr(textBgr));
    widget->setPalette(palette);
}

void SetBackgroundColour(QWidget *widget, quint32 backgroundBgr) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorFromBgr(backgroundBgr));
    widget->setPalette(palette);
    // Without auto-fill, a child widget does not paint the Window role, and the palette change
    // alone would not show.
    widget->setAutoFillBackground(true);
}

void SetWidgetColours(QWidget *widget, quint32 textBgr, quint32 backgroundBgr) {
    SetTextColour(widget, textBgr);
    SetBackgroundColour(widget, backgroundBgr);
}

void SetRoundedWindowRegion(QWidget *window, std::optional<int> cornerWidth,
                            std::optional<int> cornerHeight) {
    const int width = cornerWidth.value_or(50);
    const int height = cornerHeight.value_or(50);
    QPainterPath path;
    // A corner ellipse of w x h has radii w/2 and h/2.
    path.addRoundedRect(QRectF(window->rect()), width / 2.0, height / 2.0);
    // The mask is taken from the current size. Its curved corners become straight segments of the
    // fill polygon.
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

namespace {

struct FaceSubstitute {
    const char16_t *face;
    const char16_t *installed;
};

// Windows face names, each paired with the installed font that replaces it when that name is
// requested.
constexpr FaceSubstitute kFaceSubstitutes[] = {
    {u"宋体", u"Noto Serif CJK SC"},
    {u"新宋体", u"Noto Serif CJK SC"},
    {u"微软雅黑", u"Noto Sans CJK SC"},
};

} // namespace

QStringList WindowsFaces() {
    QStringList faces;
    for (const FaceSubstitute &entry : kFaceSubstitutes)
        faces << QString::fromUtf16(entry.face);
    return faces;
}

void InstallFontSubstitutes() {
    // After this, a QFont that asks for 宋体 or 微软雅黑 is resolved through the matching Noto face.
    for (const FaceSubstitute &entry : kFaceSubstitutes)
        QFont::insertSubstitution(QString::fromUtf16(entry.face),
                                  QString::fromUtf16(entry.installed));
}

bool InstallQtChineseTexts() {
    // The translator is parented to the application object, so it lives as long as the
    // application. On a failed load it is deleted and nothing is installed.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
