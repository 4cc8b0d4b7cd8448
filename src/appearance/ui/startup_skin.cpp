#include "appearance/ui/startup_skin.h"

namespace qorvel {

// Placeholder until the skin folders are managed: a plain paper colour.
StartupSkin PrepareStartupSkin(const SettingsStore&) {
  StartupSkin skin;
  skin.picture = QImage(100, 100, QImage::Format_RGB32);
  skin.picture.fill(QColor(0xFF, 0xFA, 0xF5));
  return skin;
}

}  // namespace qorvel
