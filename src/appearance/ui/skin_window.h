// The skin window "皮肤设置": picture and colour skins and the window
// transparency. Every choice is stored in Skin/config.ini at once and
// announced through the signals, so the main window follows it live.
#pragma once

#include <QDialog>

#include "settings/settings_store.h"

namespace qorvel {

class MessageService;

class SkinWindow : public QDialog {
  Q_OBJECT

 public:
  SkinWindow(const SettingsStore& store, MessageService& messages, QWidget* parent = nullptr);

 signals:
  // The new background picture of the main window (a file in the skin folders).
  void skinPictureChanged(const QString& path);
  // The new window opacity, 0..255.
  void opacityChanged(int opacity);

 private:
  const SettingsStore& store_;
  MessageService& messages_;
};

}  // namespace qorvel
