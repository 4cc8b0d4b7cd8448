// The program's one look for every standard window and control: the Fusion
// style with the program's palette and one style sheet. The main window and
// the skin window draw their own chrome on top of it.
#pragma once

class QApplication;

namespace qorvel {

void ApplyApplicationStyle(QApplication& app);

}  // namespace qorvel
