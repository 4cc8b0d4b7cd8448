// The poetry page "诗词取名": three steps on tabs. 选取诗词: find a poet or a
// title, pick a poem and read it verse by verse. 古诗选字: tick the poem's
// characters that may stand in a name. 生成姓名: the names of the pools that
// use them, scored, with the verse each comes from; like, print, preview.
// The names are drawn on a worker for the saved surname, sex and length.
#pragma once

#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "generation/poem_names.h"
#include "generation/poems.h"
#include "generation/report_list.h"
#include "ui_support/task_runner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorvel {

class BabyProfileStore;
class CloudStateStore;
class LikedNamesStore;
class ListPrinter;
class MessageService;
class PoolsStore;

// The steps; the values are the positions of their tabs.
enum class PoetryStep : int { Poem = 0, Characters = 1, Names = 2 };

// The choices of the search field selector; the values are its positions.
enum class PoemSearchField : int { PoetName = 0, Title = 1 };

class PoetryPage : public QWidget {
  Q_OBJECT

 public:
  PoetryPage(LikedNamesStore& liked, const BabyProfileStore& profile, const PoolsStore& pools,
             const CloudStateStore& cloud, MessageService& messages, ListPrinter& printer,
             QWidget* parent = nullptr);
  ~PoetryPage() override;

  void ShowStep(PoetryStep step);
  PoetryStep CurrentStep() const;

  // "查找": all poets for an empty search box, else the poets whose name
  // holds the trimmed text or the poems whose title holds it.
  void Search();
  // True while a poem search runs on the worker.
  bool IsSearchingPoems() const;
  // "④使用此诗词取名": one box per character of the chosen poem, then step 2.
  void UsePoem();
  // "⑤生成姓名": draws the names of the ticked characters (step 3).
  void GenerateNames();
  bool IsGenerating() const;
  // Asks a running generation to stop and waits for it; its rows are
  // dropped. Used at exit.
  void CancelGeneration();

  // The rows the results list shows, in its order.
  const ReportList& Results() const { return results_; }

 signals:
  // A poem search has filled the poem list.
  void poemsListed();
  // A generation has filled the results list (also with no row).
  void generationFinished();

 private:
  QWidget* BuildPoemStep();
  QWidget* BuildCharacterStep();
  QWidget* BuildNamesStep();
  void FillPoets(const std::vector<PoetRow>& poets);
  void SearchPoems(std::string key, PoemField field);
  void FillPoems(std::vector<PoemRow> poems);
  void ShowPoem(QTreeWidgetItem* item);
  void SetAllCharacters(bool checked);
  // The rows of a generation and their texts as the list shows them (made on
  // the worker, so the interface thread only adds the rows).
  struct Generated {
    ReportList rows;
    QList<QStringList> shown;
    QStringList meanings;  // each row's meaning line, the tip of its name
  };
  static Generated RunGeneration(PoemNamesRequest request, const NamePools& pools,
                                 const std::atomic<bool>& sortWanted, std::stop_token stop,
                                 TaskProgress& progress, std::function<void()> onSorting);
  void FinishGeneration(Generated generated);
  void FillResults(const QList<QStringList>& shown, const QStringList& meanings);
  void UpdateLikeButton();
  void Like();
  QString Caption() const;

  LikedNamesStore& liked_;
  const BabyProfileStore& profile_;
  const PoolsStore& pools_;
  const CloudStateStore& cloud_;
  MessageService& messages_;
  ListPrinter& printer_;
  QTabWidget* steps_ = nullptr;

  // 选取诗词
  QComboBox* field_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTreeWidget* poets_ = nullptr;
  QTreeWidget* poems_ = nullptr;
  QLabel* poemTitle_ = nullptr;  // title · author of the poem in the box
  QPlainTextEdit* poemBox_ = nullptr;
  QPushButton* usePoem_ = nullptr;
  std::vector<PoemRow> listedPoems_;  // the rows of the poem list
  std::string rememberedPoem_;        // GBK text of the poem last selected
  TaskRunner poemFinder_;             // the poems of a search
  struct PoemSearch {
    std::string key;  // GBK
    PoemField field = PoemField::Author;
  };
  PoemSearch poemSearch_;  // the search the poem list shows (or is running)

  // 古诗选字
  QTableWidget* characters_ = nullptr;
  QCheckBox* selectAll_ = nullptr;
  QCheckBox* precise_ = nullptr;
  QPushButton* generate_ = nullptr;
  std::string characterPoem_;  // GBK text of the poem the boxes come from

  // 生成姓名
  QPushButton* like_ = nullptr;
  QCheckBox* sortByScore_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* preview_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* sorting_ = nullptr;
  QTreeWidget* resultsList_ = nullptr;
  QLabel* emptyNote_ = nullptr;  // over the results: why nothing was found
  QString emptyReason_;          // for the generation running
  ReportList results_;

  TaskRunner generation_;
  // The state of "评分从高到低排列", read by the worker when its rows are made.
  std::shared_ptr<std::atomic<bool>> sortWanted_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace qorvel
