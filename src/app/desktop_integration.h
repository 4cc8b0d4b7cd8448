// The program's place on the desktop: the launcher offered at the first
// start of a version.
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

}  // namespace qorvel
