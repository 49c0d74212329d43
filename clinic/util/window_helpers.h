// SPDX-License-Identifier: MIT
// Small helpers shared by the windows: colours, rounded corners, font faces.
#pragma once

#include <QColor>
#include <QStringList>
#include <optional>

class QWidget;

// A Windows colour value 0x00BBGGRR.
QColor ColorFromBgr(quint32 bgr);

// Sets a widget's text and background colours (Windows colour values).
void SetWidgetColours(QWidget *widget, quint32 textBgr, quint32 backgroundBgr);
void SetTextColour(QWidget *widget, quint32 textBgr);
void SetBackgroundColour(QWidget *widget, quint32 backgroundBgr);

// Clips a window to a rounded rectangle over its client area whose corner ellipses are
// width x height (50 each when not given).
void SetRoundedWindowRegion(QWidget *window, std::optional<int> cornerWidth = std::nullopt,
                            std::optional<int> cornerHeight = std::nullopt);

// The Windows faces the windows name, each mapped to an installed face by
// InstallFontSubstitutes.
QStringList WindowsFaces();

// Maps the Windows faces the windows name ("宋体", "新宋体", "微软雅黑") to the Noto CJK SC
// faces, for screen and print alike. Called once at start; tests that check looks call it too.
void InstallFontSubstitutes();

// Loads Qt's own Chinese texts, so that standard buttons and dialogs read 确定, 取消, 打开,
// 保存. Called once at start, after the application object exists; false when Qt's
// translation file is missing.
bool InstallQtChineseTexts();
