// "缘分取名": eight high-scoring names (90 and above) drawn for the saved
// surname, sex and name length, without any wish, laid out as eight cards of
// two rows. "换一组名字试试！" draws a new set on a worker; each card can like
// or copy its name. Cards without a name say why instead of staying blank.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "generation/name_rows.h"
#include "ui_support/task_runner.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qorvel {

class BabyProfileStore;
class LikedNamesStore;
class MessageService;
class PoolsStore;
class FateCardView;
class NamingPage;
class SeedSource;

// Whom a draw is for: the surname (GBK) and the stored sex and length codes
// (0 when missing).
struct FateInputs {
  std::string surname;
  int sex = 0;
  int nameLength = 0;
};

// The open command of the naming tab's "缘分姓名推荐" and the home page's
// "缘分取名": takes the saved surname, sex and length, or, when no surname is
// saved, saves the naming tab's values first (a message and nothing more
// when the tab has no usable surname either); with every given-name pool
// loaded it opens the window modally over `mainWindow`, else it puts the
// pool problem on the clipboard and shows the error. Messages other than
// the window's own are titled `caption`.
void OpenFateWindow(LikedNamesStore& liked, const BabyProfileStore& profile, const PoolsStore& pools,
                    MessageService& messages, NamingPage& naming, QWidget* mainWindow,
                    const QString& caption);

class FateWindow : public QDialog {
  Q_OBJECT

 public:
  // Starts the first draw at once. The draws take their seeds from `seeds`
  // (fresh ones from the system when null; tests fix them).
  FateWindow(LikedNamesStore& liked, const BabyProfileStore& profile, const PoolsStore& pools,
             MessageService& messages, FateInputs inputs, QWidget* parent = nullptr,
             std::shared_ptr<SeedSource> seeds = nullptr);
  ~FateWindow() override;

  // "换一组名字试试！": a new draw; a draw still running is asked to stop and
  // its result dropped.
  void Draw();
  bool IsRunning() const { return runner_.IsRunning(); }
  // The cards on show (empty names on cards without one).
  const std::vector<FateCard>& Cards() const { return cards_; }

 signals:
  // A draw has filled the cards.
  void drawFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void FinishDraw(std::vector<FateCard> cards);
  void StopDraw();
  void ShowCards();
  void ShowCardWithMeaning(FateCardView& view, const FateCard& card);
  void ShowNote(const QString& heading, const QString& body);
  void UpdateLikeButtons();
  void Like(std::size_t card);
  void Copy(std::size_t card);
  QString WhomText() const;

  LikedNamesStore& liked_;
  const BabyProfileStore& profile_;
  const PoolsStore& pools_;
  MessageService& messages_;
  FateInputs inputs_;
  std::shared_ptr<SeedSource> seeds_;
  QPushButton* draw_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  std::array<FateCardView*, kFateCardCount> views_{};
  std::vector<FateCard> cards_;
  // The full names of the last kFateRecentDraws draws, the newest last: a
  // new draw shows them again only when too few other names remain.
  std::deque<std::vector<std::string>> recentDraws_;
  TaskRunner runner_;  // the draw
};

}  // namespace qorvel
