// The installed font faces and the faces the windows use: the designed
// "微软雅黑" and "宋体" where installed, else their Noto CJK counterparts,
// never a face without Chinese glyphs.
#pragma once

#include <QString>

namespace qorvel {

// True when an installed font family is named exactly `family`.
bool IsFontInstalled(const QString& family);

// The face for the interface text and for reports and poems; "" when no
// face with Chinese glyphs is installed.
QString InterfaceFontFamily();
QString SerifFontFamily();

}  // namespace qorvel
