#include "pages/ui/about_window.h"

namespace qorvel {

AboutWindow::AboutWindow(std::string aboutAddress, QWidget* parent)
    : QDialog(parent), aboutAddress_(std::move(aboutAddress)) {
  setObjectName(QStringLiteral("aboutWindow"));
  setWindowTitle(QStringLiteral("关于我们"));
}

}  // namespace qorvel
