// The floating name-introduction box of the results grid: the score, pinyin,
// traditional form and phases of one full name, with "喜欢", "复制" and a
// close cross.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

namespace qorvel {

class BabyProfileStore;
class LikedNamesStore;
class MessageService;

class NameIntroBox : public QFrame {
  Q_OBJECT

 public:
  NameIntroBox(LikedNamesStore& liked, const BabyProfileStore& profile, MessageService& messages,
               QWidget* parent);

  // Fills the box for a full name split into surname and given name (GBK).
  void ShowName(const std::string& surname, const std::string& given);
  // The line on what the name adds to the birth chart's lacking phases;
  // hidden when empty.
  void ShowChartLine(const QString& text);
  // The full name on show (UTF-8 edge).
  const QString& CurrentName() const { return name_; }
  // Places the box with its top-left corner at `topLeft` of its parent,
  // moved as little as needed to lie wholly inside the parent.
  void PlaceInside(QPoint topLeft);

 private:
  void Like();
  void Copy();
  void UpdateLikeButton();
  // The lines on how the name sounds and where its given name comes from.
  void ShowTonesAndSource(const std::string& surname, const std::string& given);

  LikedNamesStore& liked_;
  const BabyProfileStore& profile_;
  MessageService& messages_;
  QString name_;
  std::string gbkName_;
  QLabel* score_ = nullptr;
  QLabel* pinyin_ = nullptr;
  QLabel* traditional_ = nullptr;
  QLabel* phases_ = nullptr;
  QLabel* chartLine_ = nullptr;
  QLabel* tones_ = nullptr;
  QLabel* source_ = nullptr;
  QLabel* meaning_ = nullptr;
  QPushButton* share_ = nullptr;
  QPushButton* like_ = nullptr;
  QPushButton* copy_ = nullptr;
  QToolButton* close_ = nullptr;
};

}  // namespace qorvel
