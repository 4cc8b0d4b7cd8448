// What the process sets up before the first window: the web engine's sandbox
// switch for root and Qt's own Chinese texts (buttons, print and file
// dialogs, the web engine's menus).
#pragma once

#include <QString>

class QCoreApplication;

namespace qorvel {

// Chromium refuses to start its sandbox as root. Run as root (effective user
// 0) the program switches the sandbox off itself by setting
// QTWEBENGINE_DISABLE_SANDBOX before the web engine starts, and writes one
// line to its log (standard error) saying so. An ordinary user keeps the
// sandbox. Returns true when it switched the sandbox off. Call before the
// QApplication is made.
bool PrepareWebEngineSandbox(bool runAsRoot);
bool RunningAsRoot();

// Installs the Chinese translations of Qt, Qt Base and Qt WebEngine from
// `folder` (Qt's translations folder when empty). Returns how many loaded.
int InstallQtTranslations(QCoreApplication& app, const QString& folder = {});

// A hidden check for installers and tests (--check-web): shows a small web
// page, prints "renderer_pid=N" (its page process) once it has loaded, waits
// `holdMs` and returns 0; 1 when the page does not load within 30 s.
int RunWebCheck(int holdMs);

}  // namespace qorvel
