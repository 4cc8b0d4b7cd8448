// The program's place on the desktop: the launcher offered at the first
// start of a version, and the installed font faces.
#pragma once

#include <QString>

namespace qorvel {

// The launcher's file name in the user's desktop folder.
QString LauncherFileName();

// The user's desktop folder (the XDG user directory DESKTOP, or ~/Desktop).
QString UserDesktopFolder();

// Writes a freedesktop launcher for `programPath` into `folder`, replacing
// an older one whole, marks it executable and asks the desktop to trust it
// where it keeps that mark. Returns the launcher's path, or "" on failure.
QString WriteDesktopLauncher(const QString& folder, const QString& programPath);

// The launcher's text for a program.
QByteArray DesktopLauncherText(const QString& programPath);

// True when an installed font family is named exactly `family`.
bool IsFontInstalled(const QString& family);

// The face for the interface text ("微软雅黑" where installed, else Noto Sans
// CJK SC) and for reports and poems ("宋体", else Noto Serif CJK SC); "" when
// none with Chinese glyphs is installed.
QString InterfaceFontFamily();
QString SerifFontFamily();

}  // namespace qorvel
