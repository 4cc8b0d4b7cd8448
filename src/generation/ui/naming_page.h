// The naming tab "宝宝取名": the baby's surname, sex, name length and birth,
// the wishes for the given-name characters, the generate command with its
// background generation, the results grid and the name-introduction box.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/chart_phases.h"
#include "generation/baby_profile.h"
#include "generation/name_generator.h"
#include "generation/name_source.h"
#include "ui_support/task_runner.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace qorvel {

class BabyProfileForm;
class BabyProfileStore;
class CloudStateStore;
class LastGenerationStore;
class LikedNamesStore;
class MessageService;
class PoolsStore;
class NameIntroBox;

// What a generation hands the grid: the given names and the verse of each.
struct GeneratedNames {
  std::vector<std::string> names;
  std::vector<std::optional<NameSource>> sources;
  std::string emptyReason;  // GBK: why nothing was found, when nothing was
};

// What a cell of the results grid carries beside its full name (its text).
enum NameCellRole : int {
  kCellTonesRole = Qt::UserRole + 1,  // QString: the tones, "2-3-1"
  kCellHardTonesRole,                 // bool: a pattern that is harder to say
  kCellVerseRole,                     // QString: the source verse, empty without one
};

// The modes of the mode list; the values are its positions.
enum class GenerationMode : int { Classic = 0, HighScore = 1 };

// The phases of one character as the introduction box shows them: the phase
// of each character of the surname and of the given name (one or two
// characters each), joined by ","; empty when a part is empty or longer than
// two characters. GBK in and out.
std::string FiveElementsText(std::string_view surname, std::string_view given);

// A clicked full name split into surname and given name: at `surname` when
// the name starts with it and goes on after it, else after its first
// character. GBK.
struct SplitName {
  std::string surname, given;
};
SplitName SplitFullName(std::string_view fullName, std::string_view surname);

class NamingPage : public QWidget {
  Q_OBJECT

 public:
  NamingPage(BabyProfileStore& profile, const PoolsStore& pools, LikedNamesStore& liked,
             const CloudStateStore& cloud, LastGenerationStore& lastGeneration, MessageService& messages,
             QWidget* parent = nullptr);
  ~NamingPage() override;

  // The mode list's choice (the home page's naming-mode buttons set it).
  void SetMode(GenerationMode mode);
  GenerationMode Mode() const;

  // The generate command (the button's click).
  void Generate();
  // A generation has been started and its names are not in the grid yet.
  bool IsRunning() const;
  // For a command that draws names when no surname is saved yet (fate
  // naming): checks the tab's surname as the generate command does (a
  // warning and the focus on the box when it cannot be used) and saves the
  // profile as it does. The surname, sex and length to draw for; nothing
  // when the surname cannot be used.
  std::optional<GenerationRequest> SaveTabForDraw();
  // The surname box as typed.
  QString SurnameText() const;
  // Asks a running generation to stop (it stops at its next candidate, never
  // killed) and drops its result. Used at exit.
  void CancelGeneration();

  // The box for the name in a cell of the results grid; `pointer` is in the
  // coordinates of the window the box floats in.
  void ShowIntroduction(int row, int column, QPoint pointer);
  void HideIntroduction();
  NameIntroBox* IntroBox() const;

 signals:
  // A generation has filled the grid (also when it found no name).
  void generationFinished();
  // The commands of the right-hand column that other windows carry out.
  void surnameOriginRequested();
  void recommendationsRequested();
  void fateRequested();
  void likedNamesRequested();
  void birthChartRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildBasicGroup();
  QWidget* BuildWishGroup();
  QWidget* BuildSideColumn();
  void ConnectHandlers();
  const BabyProfile& Profile() const;
  bool OneCharName() const;
  void OnProfileChanged();
  // The trimmed surname (GBK); nothing, after a warning, when the surname
  // cannot be used.
  std::optional<std::string> CheckSurname();
  // Saves the profile; an error message when that fails.
  void SaveProfile();
  NameWishes Wishes() const;

  // The handlers of the wish controls.
  void OnFixedTicked(bool ticked);
  void OnFixedPositionChanged(int position);
  void OnCharWishTicked(int which, bool ticked);
  void UpdateCharWish(int which);
  void OnTwoCharsSelected();
  void OnSurnameEdited(const QString& text);
  bool AskSwitchToThree();
  void SetEditEnabled(QLineEdit* edit, bool enabled);

  // "按八字补缺": the chart of the profile's birth (农历 converted, 预产期
  // an estimate, 未知 none) and the filling of the phase wishes from it.
  ListedBirth TabBirth() const;
  void FillWishesFromChart();
  void UpdateChartFill();

  void UpdateGenerateButton();
  void UpdateLikedCaption();
  void UpdateSideButtons();
  void FinishGeneration(GeneratedNames generated);
  void FillGrid(const std::string& surname, const GeneratedNames& generated);
  QString Caption() const;

  BabyProfileStore& profile_;
  const PoolsStore& pools_;
  LikedNamesStore& likedNames_;
  const CloudStateStore& cloud_;
  LastGenerationStore& lastGeneration_;
  MessageService& messages_;

  BabyProfileForm* form_ = nullptr;
  // The given-name length the wishes were last fitted to.
  std::optional<NameLengthCode> shownLength_;

  // Wishes for the given-name characters: [0] position 2, [1] position 3.
  struct CharWish {
    QCheckBox* ticked = nullptr;
    QComboBox* kind = nullptr;
    QLineEdit* pinyin = nullptr;
    QCheckBox* phases[5] = {};
    QStackedWidget* detail = nullptr;  // the pinyin box or the phase boxes, by kind
  };
  CharWish wish_[2];
  QCheckBox* fixedTicked_ = nullptr;
  QComboBox* fixedPosition_ = nullptr;
  QLineEdit* fixedText_ = nullptr;
  QCheckBox* strokeTicked_ = nullptr;
  QLineEdit* strokeMin_ = nullptr;
  QLineEdit* strokeMax_ = nullptr;
  QPushButton* chartFill_ = nullptr;
  QLabel* chartFillNote_ = nullptr;
  QLabel* emptyNote_ = nullptr;  // over the grid: why a generation found nothing

  QComboBox* mode_ = nullptr;
  QCheckBox* variedTones_ = nullptr;
  QPushButton* generate_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* surnameOrigin_ = nullptr;
  QPushButton* recommendations_ = nullptr;
  QPushButton* fate_ = nullptr;
  QPushButton* liked_ = nullptr;
  QPushButton* birthChart_ = nullptr;
  QPointer<NameIntroBox> box_;  // floats in the main window, which may go first

  TaskRunner runner_;        // the generation
  std::string gridSurname_;  // GBK, the surname the cells start with
};

}  // namespace qorvel
