// The program's keyboard rules, installed once on the application:
// - Enter (either key) activates the focused push button, tool button or
//   navigation item, as Space does. A push button in a dialog that is the
//   dialog's default candidate keeps Qt's own handling.
// - Escape closes the secondary window the focus is in (a dialog is
//   rejected), even when the focused part is a web page that would keep the
//   key. The main window and pop-ups (drop-down lists) are left alone.
#pragma once

class QApplication;
class QKeyEvent;
class QWidget;

namespace qorvel {

void InstallKeyboardRules(QApplication& app);

// What Escape does to `window`: true when it is a secondary window that
// Escape closes.
bool EscapeClosesWindow(const QWidget* window);

}  // namespace qorvel
