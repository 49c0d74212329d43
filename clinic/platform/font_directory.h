// SPDX-License-Identifier: MIT
// The names of the fonts a printout can be set in.
#pragma once

#include <QStringList>

class FontDirectory {
public:
    virtual ~FontDirectory() = default;
    virtual QStringList families() const = 0;
};

// The Windows faces the program maps to installed fonts, then the installed families.
const FontDirectory &SystemFonts();
