#include "pages/ui/tutorial_window.h"

namespace qorvel {

TutorialWindow::TutorialWindow(std::vector<std::string> videos, QWidget* parent)
    : QDialog(parent), videos_(std::move(videos)) {
  setObjectName(QStringLiteral("tutorialWindow"));
  setWindowTitle(QStringLiteral("教学视频"));
}

}  // namespace qorvel
