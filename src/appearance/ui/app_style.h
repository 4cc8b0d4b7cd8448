// The program's one look for every standard window and control: the Fusion
// style with the program's palette and one style sheet. The main window and
// the skin window draw their own chrome (the skin picture) and are left out:
// the sheet is set on every other top-level window as it is first polished.
#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace qorvel {

// Fusion, the palette, the interface font (Noto Sans CJK SC 10.5 pt, or
// another installed face with Chinese glyphs) and the style sheet for every
// top-level window that is not a chrome window.
// Also installs the keyboard rules (Enter presses buttons, Escape closes
// secondary windows).
void ApplyApplicationStyle(QApplication& app);

// The interface text size for the desktop's own text size: 10.5 pt up to the
// usual 11 pt, larger in proportion above it.
double InterfacePointSize(double systemPointSize);

// The style sheet of the standard windows.
QString StandardStyleSheet();

// Marks a window as drawn by the window chrome: the standard look leaves it
// alone. Windows named "MainWindow", "mainWindow" or "skinWindow" count as
// marked. Call before the window is first shown.
void MarkChromeWindow(QWidget* window);
bool IsChromeWindow(const QWidget* window);

// Gives a part of a chrome window (a page area, a panel of controls) the
// standard look of its controls.
void ApplyStandardLook(QWidget* widget);

}  // namespace qorvel
