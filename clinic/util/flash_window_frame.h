// SPDX-License-Identifier: MIT
// A coloured frame drawn around a window on the screen to point the user at it.
#pragma once

#include <QtGlobal>

#include <optional>

class QWidget;

// The object name of the frame's overlay window.
inline constexpr char FlashFrameObjectName[] = "FlashWindowFrame";

// Draws a frame along the window's outer edges in screen coordinates (a left or top edge
// off the screen is drawn at 0), after scrolling the window into view where a scrolling area
// holds it. A pen width of 0 or none means 3, a colour (0x00BBGGRR) of 0 or none means red.
// With erase true the frame is removed again after 100 ms, during which events are
// processed; otherwise it stays until the window is hidden, moved on the screen (also by a
// scrolling parent) or destroyed.
void FlashWindowFrame(QWidget *window, std::optional<int> penWidth = std::nullopt,
                      std::optional<quint32> colour = std::nullopt,
                      std::optional<bool> erase = std::nullopt);
