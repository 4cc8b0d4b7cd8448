// The skin window "皮肤设置": picture and colour skins and the window
// transparency. Every choice is stored in Skin/config.ini at once and
// announced through the signals, so the main window follows it live.
#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>

#include "appearance/skin_settings.h"
#include "settings/settings_store.h"

class QLabel;
class QPushButton;
class QSlider;

namespace qorvel {

class MessageService;
class SkinPreview;

class SkinWindow : public QDialog {
  Q_OBJECT

 public:
  // Asks for a picture file to add; the empty text when the user cancels.
  using PictureChooser = std::function<QString(QWidget* parent)>;
  // Asks for a colour; nothing when the user cancels.
  using ColourChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;

  // Opening writes the ten preset colour skins and the default picture when
  // it is missing, and lists the picture skins.
  SkinWindow(const SettingsStore& store, MessageService& messages, QWidget* parent = nullptr);

  // Replace the file and colour dialogs (tests answer them in advance).
  void SetPictureChooser(PictureChooser chooser) { choosePicture_ = std::move(chooser); }
  void SetColourChooser(ColourChooser chooser) { chooseColour_ = std::move(chooser); }

  // The picture skins in the order the window browses them, and the position
  // of the preview: 1..count for a picture, 0 and count + 1 for the
  // invitation to add one.
  QStringList PicturePaths() const;
  int PreviewIndex() const { return index_; }

 signals:
  // The new background picture of the main window (a file in the skin folders).
  void skinPictureChanged(const QString& path);
  // The new window opacity, 0..255.
  void opacityChanged(int opacity);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildControls();
  void ListPictures();
  void ShowAt(int index);
  void OnPreviewClicked(QPoint pos);
  void DeleteShownPicture();
  void AddPicture();
  void UseColour(SkinColour colour);
  void OnSliderMoved(int position);
  void ApplySkin(const std::filesystem::path& file);
  void PrepareFolder();
  void Fail(const QString& text);

  const SettingsStore& store_;
  MessageService& messages_;
  SkinFolders folders_;
  std::vector<std::filesystem::path> pictures_;
  int index_ = 1;
  std::filesystem::path currentSkin_;
  QImage background_;
  QPixmap scaledBackground_;
  QSize scaledFor_;
  PictureChooser choosePicture_;
  ColourChooser chooseColour_;
  QColor lastColour_;

  SkinPreview* preview_ = nullptr;
  QPushButton* previousButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* percentLabel_ = nullptr;
};

}  // namespace qorvel
