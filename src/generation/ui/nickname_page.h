// The nickname page "宝宝小名": four kinds of nickname, a start button, and
// the list of drawn nicknames with their pinyin, Kangxi strokes and the
// meaning of the stroke total, shown whole in a balloon tip on a click.
#pragma once

#include <QWidget>

#include "ui_support/task_runner.h"

class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorvel {

class PoolsStore;
enum class NicknameKind : int;

class NicknamePage : public QWidget {
  Q_OBJECT

 public:
  explicit NicknamePage(const PoolsStore& pools, QWidget* parent = nullptr);

  // The start command: draws the nicknames of the chosen kind off the
  // interface thread and lists them.
  void Start();
  // A draw has been started and its nicknames are not listed yet.
  bool IsRunning() const;
  NicknameKind Kind() const;
  // The balloon tip's text for a row (rich text), empty for no row.
  QString BalloonFor(const QTreeWidgetItem* item) const;

 signals:
  // A draw has filled the list.
  void listed();

 private:
  void ShowBalloon(QTreeWidgetItem* item);

  const PoolsStore& pools_;
  QRadioButton* kinds_[4] = {};
  QPushButton* start_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTreeWidget* list_ = nullptr;
  TaskRunner runner_;  // the draw
};

}  // namespace qorvel
