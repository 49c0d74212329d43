// SPDX-License-Identifier: MIT
// A wait during which the program keeps handling window messages.
#pragma once

#include <optional>

// Waits amount units while events are processed; always true. Units: 0 or none
// milliseconds, 1 seconds, 2 minutes, 3 hours; any other value is itself the number of
// milliseconds per unit. A total of zero or less returns at once.
bool DelayWithMessages(int amount, std::optional<int> unit = std::nullopt);
