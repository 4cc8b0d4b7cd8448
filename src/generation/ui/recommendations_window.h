// "高分姓名推荐": the names of the last generation as full names with pinyin,
// phases, grid numbers and score, each marked with the icon of its score
// band, optionally ordered by score. A selected name opens its details (the
// details grid with the evaluation report or the birth chart), can be added
// to the liked names from the right-click menu, and the list can be printed
// or previewed. The list is built in the background each time the window
// opens and each time the ordering box is clicked.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "generation/name_rows.h"
#include "ui_support/task_runner.h"

class QAbstractItemModel;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace qorvel {

class LastGenerationStore;
class LikedNamesStore;
class ListPrinter;
class MessageService;
class DetailsGridView;
class RecommendationModel;
struct RecommendationBuild;
class ReportView;

// The columns of a recommendation row. The first `Listed` are those of the
// list and of a print; the number and those from Surname on are hidden and
// carry the data of the row commands. After them the list alone shows the
// name's tones and its classical source, which a print leaves out.
struct RecommendationRow {
  enum Column : int {
    Number,
    Name,
    Pinyin,
    Elements,
    Grids,
    Score,
    Surname,
    Given,
    Year,
    Month,
    Day,
    Hour,
    Count,
    Listed = Surname,
    Tones = Count,
    Source,
    ModelColumns
  };
};

// The model role that holds a row's score band (0 to 3, see ScoreBand).
inline constexpr int kScoreBandRole = Qt::UserRole + 1;

// The four band icons, drawn for the screen's pixel ratios: a coral star
// for 100, a teal tick for 85-99, a gold ring for 70-84, a red bar below.
std::array<QIcon, 4> ScoreBandIcons();

class RecommendationsWindow : public QDialog {
  Q_OBJECT

 public:
  // `birth` gives the naming tab's year, month, day and hour texts (GBK); it
  // is asked once at the start of every build.
  RecommendationsWindow(const LastGenerationStore& lastGeneration, LikedNamesStore& liked,
                        MessageService& messages, ListPrinter& printer, std::function<BirthTexts()> birth,
                        QWidget* parent = nullptr);
  ~RecommendationsWindow() override;

  bool IsBuilding() const;
  // The sources of the listed names are still being looked up.
  bool IsLookingUpSources() const { return sources_.IsRunning(); }
  // The rows on show (GBK texts of the twelve columns are read through it,
  // then the tones and the source).
  QAbstractItemModel* Model() const;

 signals:
  // A build has filled the list.
  void listBuilt();
  // The sources of the listed names have been looked up and shown.
  void sourcesShown();

 public slots:
  // Escape and the window's close button both come here.
  void reject() override;

 private:
  void Rebuild();
  void ApplyList(RecommendationBuild build);
  void LookUpSourcesOfTheList();
  void StopSources();
  void ShowDetails(bool birthChart);
  void ShowList();
  bool OnDetailsPage() const;
  // The closing rules: no close while a build runs; the details page goes
  // back to the list first.
  bool MayClose();
  int SelectedRow() const;
  void ShowContextMenu(const QPoint& position);
  void LikeSelected();
  void Print(QPushButton* button);

  const LastGenerationStore& lastGeneration_;
  LikedNamesStore& liked_;
  MessageService& messages_;
  ListPrinter& printer_;
  std::function<BirthTexts()> birth_;
  std::array<QIcon, 4> bandIcons_;
  RecommendationModel* model_ = nullptr;

  QStackedWidget* pages_ = nullptr;     // the list, or the details of one name
  QStackedWidget* commands_ = nullptr;  // the row commands, or "← 后退"
  QTreeView* list_ = nullptr;
  QLabel* emptyNote_ = nullptr;
  QFrame* waitNotice_ = nullptr;
  QLabel* detailsHeading_ = nullptr;
  DetailsGridView* grid_ = nullptr;
  ReportView* report_ = nullptr;
  QPushButton* birthChart_ = nullptr;
  QPushButton* evaluate_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* preview_ = nullptr;
  QPushButton* print_ = nullptr;
  QCheckBox* sortByScore_ = nullptr;
  QMenu* menu_ = nullptr;
  TaskRunner build_;    // the list
  TaskRunner sources_;  // the verses of its names, after it
};

}  // namespace qorvel
