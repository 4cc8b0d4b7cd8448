// The skin the main window starts with: prepares the skin folders and
// Skin/config.ini in the run directory and returns the picture to draw and
// the window opacity.
#pragma once

#include <QImage>

#include "settings/settings_store.h"

namespace qorvel {

struct StartupSkin {
  QImage picture;     // the background picture of the main window
  QString path;       // the file it was read from
  int opacity = 255;  // 0..255
};

// Creates Skin, Skin/图片皮肤 and Skin/纯色皮肤 when missing; on a first start
// writes the default picture and the opacity 255; when the stored picture is
// gone, makes the default colour skin and stores it. Never fails: what
// cannot be written falls back to the built-in picture in memory.
StartupSkin PrepareStartupSkin(const SettingsStore& store);

}  // namespace qorvel
