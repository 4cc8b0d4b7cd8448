// The name-evaluation tab: the user types a surname and a given name and
// may pick a birth date; "姓名评分" fills the details grid, the coloured report
// and the sign picture, and the four reading buttons show a reading of the
// birth sign in the same report box.
#pragma once

#include <QFrame>
#include <optional>
#include <string>

#include "numerology/readings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qorvel {

class DetailsGridView;
class MessageService;
class ReportView;
class SignPicture;

class EvaluationPage : public QFrame {
  Q_OBJECT

 public:
  // `currentYear` is the year the year list shows at start.
  EvaluationPage(MessageService& messages, int currentYear, QWidget* parent = nullptr);

  // The "姓名评分" command.
  void Evaluate();
  // A reading button's command.
  void ShowReading(ReadingKind kind);

 private:
  struct TypedName {
    std::string surname, given;  // GBK
  };
  // True when both boxes hold a name; otherwise tells the user.
  bool NamePresent();
  // The surname and the given name as typed (blanks left out), or nothing
  // after telling the user what is wrong: a box left empty, a character the
  // tables do not know (named in the message), more than two characters.
  std::optional<TypedName> ReadScorableName();
  int Month() const;
  int Day() const;
  void ShowSign(int month, int day);
  QString Caption() const;

  MessageService& messages_;
  QLineEdit* surname_ = nullptr;
  QLineEdit* given_ = nullptr;
  QComboBox* sex_ = nullptr;
  QComboBox* year_ = nullptr;
  QComboBox* month_ = nullptr;
  QComboBox* day_ = nullptr;
  bool dateChosen_ = false;  // the user picked a year, month or day
  DetailsGridView* grid_ = nullptr;
  ReportView* report_ = nullptr;
  SignPicture* picture_ = nullptr;
};

}  // namespace qorvel
