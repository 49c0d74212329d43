// SPDX-License-Identifier: MIT
// Pinyin initial of every double-byte GBK character (generated table).
#pragma once

namespace PinyinTable {

inline constexpr int kLeadFirst = 0x81; // lead bytes 0x81..0xFE
inline constexpr int kLeadCount = 0xFF - kLeadFirst;
inline constexpr int kTrailFirst = 0x40; // trail bytes 0x40..0xFE
inline constexpr int kTrailCount = 0xFF - kTrailFirst;
inline constexpr char kNone = '.';

// kInitials[lead - kLeadFirst][trail - kTrailFirst]: a lower-case letter, or kNone for a
// code that is no Chinese character (symbols, full-width forms, unassigned codes).
extern const char kInitials[kLeadCount][kTrailCount + 1];

} // namespace PinyinTable
