// SPDX-License-Identifier: MIT
#include "clinic/platform/font_directory.h"

#include "clinic/util/window_helpers.h"

#include <QFontDatabase>

namespace {

class QtFontDirectory final : public FontDirectory {
public:
    // Installed families carry mostly Latin names; the mapped Windows faces give the
    // Chinese names a clinic knows its printouts by.
    QStringList families() const override {
        QStringList names = WindowsFaces();
        for (const QString &family : QFontDatabase::families()) {
            if (!names.contains(family))
                names << family;
        }
        return names;
    }
};

} // namespace

const FontDirectory &SystemFonts() {
    static const QtFontDirectory fonts;
    return fonts;
}
