// The form of the baby's details — surname, sex, given-name length, date
// type, date and hour — bound to the profile store: every change of a
// control edits the store, and every change of the store shows here. The
// home page and the naming tab each hold one, so both always show the same
// profile without a save.
#pragma once

#include <QString>
#include <QWidget>

#include "generation/baby_profile.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qorvel {

class BabyProfileStore;

// The warning for a surname CheckSurname refuses; empty for a usable one.
QString SurnameWarning(const SurnameCheck& check);

class BabyProfileForm : public QWidget {
  Q_OBJECT

 public:
  enum class Style {
    kPanel,    // the home page: labelled rows, sex and length as lists
    kCompact,  // the naming tab: a grid, sex and length as radio buttons
  };
  BabyProfileForm(BabyProfileStore& store, Style style, QWidget* parent = nullptr);

  QLineEdit* SurnameEdit() const { return surname_; }
  // The first control of the sex choice (for the keyboard order).
  QWidget* SexControl() const;
  // Adds a row under the form's controls (the home page's save button).
  void AppendRow(QWidget* widget);

  // The surname as typed, checked as every mode checks it. For a refused
  // one, the warning to show (the caller then puts the focus in the surname
  // box); an empty `surname` in the result means refused.
  struct Checked {
    std::string surname;  // GBK, trimmed
    QString warning;
  };
  Checked CheckTypedSurname();

 private:
  void BuildPanel();
  void BuildCompact();
  void FillLists();
  void ConnectControls();
  // The controls' values as a profile; the surname stays the store's while
  // the box holds a character the profile cannot keep.
  BabyProfile FromControls() const;
  void Show(const BabyProfile& profile);
  void OnControlChanged();

  BabyProfileStore& store_;
  Style style_;
  bool showing_ = false;
  std::string shownSurname_;  // the store's surname when last shown

  QLineEdit* surname_ = nullptr;
  QComboBox* calendarType_ = nullptr;
  QComboBox* year_ = nullptr;
  QComboBox* month_ = nullptr;
  QComboBox* day_ = nullptr;
  QComboBox* hour_ = nullptr;
  // kPanel: the two lists; kCompact: the radio buttons.
  QComboBox* sexList_ = nullptr;
  QComboBox* lengthList_ = nullptr;
  QRadioButton* boy_ = nullptr;
  QRadioButton* girl_ = nullptr;
  QRadioButton* oneChar_ = nullptr;
  QRadioButton* twoChars_ = nullptr;
};

}  // namespace qorvel
