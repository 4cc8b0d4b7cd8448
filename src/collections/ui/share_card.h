// The card to share: one name on a picture a parent can send to the family,
// the name large in the serif face, its pinyin with tones, its meaning, the
// verse it comes from and its score, in the program's colours. Saved as PNG
// (1080 px wide) or copied to the clipboard as an image.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <string>

#include "collections/liked_details.h"

class QLabel;
class QPushButton;

namespace qorvel {

struct BabyProfile;
class LikedNamesStore;
class MessageService;

inline constexpr int kShareCardWidth = 1080;

// The card of a name; its height follows its texts.
QImage ShareCardImage(const LikedDetails& details);

// The details of a full name (GBK) as the liked views show them: split at
// the saved surname, with its note and the saved birth chart.
LikedDetails DetailsForName(const LikedNamesStore& liked, const BabyProfile& saved,
                            const std::string& fullName);

// "分享卡片": a preview of the card with "保存图片" and "复制图片".
class ShareCardDialog : public QDialog {
  Q_OBJECT

 public:
  ShareCardDialog(const LikedDetails& details, MessageService& messages, QWidget* parent = nullptr);

  const QImage& Card() const { return card_; }
  // Asks where to save (a file dialog unless replaced, for tests and tours);
  // an empty answer cancels.
  using PathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
  void SetPathChooser(PathChooser chooser) { chooser_ = std::move(chooser); }

  // Saves the card as PNG, atomically; a failure is shown as an error.
  bool SaveTo(const QString& path);
  void CopyToClipboard();

 private:
  MessageService& messages_;
  QImage card_;
  QString name_;
  PathChooser chooser_;
  QLabel* preview_ = nullptr;
};

// Opens the card of a name over `parent`.
void OpenShareCard(const LikedDetails& details, MessageService& messages, QWidget* parent);

}  // namespace qorvel
