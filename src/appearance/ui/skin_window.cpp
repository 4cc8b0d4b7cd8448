#include "appearance/ui/skin_window.h"

namespace qorvel {

SkinWindow::SkinWindow(const SettingsStore& store, MessageService& messages, QWidget* parent)
    : QDialog(parent), store_(store), messages_(messages) {
  setObjectName(QStringLiteral("skinWindow"));
  setWindowTitle(QStringLiteral("皮肤设置"));
}

}  // namespace qorvel
