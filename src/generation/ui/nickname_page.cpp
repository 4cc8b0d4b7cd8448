/*
 * Builds the nickname page: four radio buttons choose a nickname kind, and the start button draws
 * nicknames from a snapshot of the nickname pool on a worker through runner_. DrawNicknames runs
 * off the interface thread and returns finished display strings, so the completion handler only
 * wraps them in tree items, hides the progress bar, re-enables the button and emits listed. A
 * click on a row shows that row's meaning column as a rich-text balloon tip.
 */
#include "generation/ui/nickname_page.h"

#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "appearance/ui/app_style.h"
#include "base/random.h"
#include "generation/name_rows.h"
#include "generation/pinyin_marks.h"
#include "session/pools_store.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/palette.h"
#include "ui_support/work_progress.h"

namespace qorvel {

namespace {

// The list's columns: the hidden number, then what the user reads.
struct Column {
  const char* title;
  int width;
};
// The "id" column gets width 0 and is also hidden below, so the number never shows while staying
// in the row.
constexpr Column kColumns[] = {{"id", 0}, {"小名", 120}, {"拼音", 160}, {"康熙笔画", 90}, {"数理解释", 380}};
// Index of "数理解释" in kColumns; BalloonFor reads the balloon text from this column.
constexpr int kMeaningColumn = 4;

// The drawn nicknames as the list shows them, made on the worker.
QList<QStringList> DrawNicknames(const NamePools& pools, NicknameKind kind, std::uint64_t seed,
                                 GenerationProgress& progress) {
  // NicknameLimit caps how many are drawn, and Start uses the same limit as the progress bar's
  // maximum.
  const std::vector<std::string> selection =
      SelectNicknames(pools.Get(PoolKind::Nickname), kind, NicknameLimit(), seed, progress);
  const ReportList rows = NicknameList(selection);
  QList<QStringList> shown;
  for (const auto& row : rows.rows) {
    QStringList cells;
    for (const std::string& cell : row) cells.append(FromGbk(cell));
    // Replaces the pinyin cell with tone-marked pinyin of the nickname in row[1], passing an empty
    // surname; each row must carry at least three cells for this index.
    cells[2] = FromGbk(MarkedNamePinyin({}, row[1]));  // the pinyin with its tone marks
    shown.append(std::move(cells));
  }
  return shown;
}

}  // namespace

NicknamePage::NicknamePage(const PoolsStore& pools, QWidget* parent) : QWidget(parent), pools_(pools) {
  setObjectName(QStringLiteral("nicknamePage"));
  setAttribute(Qt::WA_StyledBackground);
  ApplyStandardLook(this);
  setStyleSheet(styleSheet() + palette::Themed(u"QWidget#nicknamePage{background:transparent;}"
                                               "QLabel#nicknameExplanation{color:@muted;}"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(QStringLiteral("宝宝小名"), this);
  group->setObjectName(QStringLiteral("nicknameGroup"));
  layout->addWidget(group);
  auto* inner = new QVBoxLayout(group);
  inner->setContentsMargins(16, 14, 16, 14);
  inner->setSpacing(12);

  auto* explanation =
      new QLabel(QStringLiteral("所谓“小名”，指人小儿时期所起用的名字,一般由亲戚为孩子起的乳名。"), group);
  explanation->setObjectName(QStringLiteral("nicknameExplanation"));
  explanation->setWordWrap(true);
  inner->addWidget(explanation);

  auto* choices = new QHBoxLayout;
  choices->setSpacing(16);
  const char* const captions[4] = {"全部 (包含所有小名)", "AA型 (如： 宝宝)", "小A型 (如： 小米)",
                                   "A儿型 (如： 宝儿)"};
  const char* const names[4] = {"allKindRadio", "doubledKindRadio", "xiaoKindRadio", "erKindRadio"};
  for (int i = 0; i < 4; ++i) {
    kinds_[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
    kinds_[i]->setObjectName(QString::fromUtf8(names[i]));
    choices->addWidget(kinds_[i]);
  }
  kinds_[0]->setChecked(true);
  choices->addStretch(1);
  start_ = new QPushButton(QStringLiteral("开始生成"), group);
  start_->setObjectName(QStringLiteral("nicknameStartButton"));
  start_->setProperty("primary", true);
  start_->setMinimumSize(112, 32);
  choices->addWidget(start_);
  inner->addLayout(choices);

  progress_ = MakeWorkProgressBar(group, QStringLiteral("nicknameProgress"));
  inner->addWidget(progress_);

  list_ = new QTreeWidget(group);
  list_->setObjectName(QStringLiteral("nicknameList"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAlternatingRowColors(true);
  list_->setColumnCount(static_cast<int>(std::size(kColumns)));
  QStringList titles;
  for (const Column& c : kColumns) titles.append(QString::fromUtf8(c.title));
  list_->setHeaderLabels(titles);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) list_->setColumnWidth(i, kColumns[i].width);
  list_->setColumnHidden(0, true);
  list_->header()->setStretchLastSection(true);
  list_->setTextElideMode(Qt::ElideRight);
  inner->addWidget(list_, 1);

  connect(start_, &QPushButton::clicked, this, &NicknamePage::Start);
  connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ShowBalloon(item); });
}

NicknameKind NicknamePage::Kind() const {
  // Scans the radio buttons from the last to the second, and the button's index is taken as the
  // NicknameKind value (kinds_[2], "小A型", gives kind 2); with none of them checked the first
  // button's kind, All, is returned.
  for (int i = 3; i > 0; --i)
    if (kinds_[i]->isChecked()) return static_cast<NicknameKind>(i);
  return NicknameKind::All;
}

void NicknamePage::Start() {
  // Disabled until the completion handler turns it back on, so the button cannot start a second
  // draw over a running one.
  start_->setEnabled(false);
  list_->clear();
  // The range matches the number of nicknames requested, so the bar reaches its end when the draw
  // does.
  progress_->setRange(0, NicknameLimit());
  progress_->setValue(0);
  progress_->show();
  // The pool snapshot, kind and seed are captured by value at the click, so changing the radio
  // buttons during the draw does not change it; the stop token is not consulted.
  runner_.Start(
      [pools = pools_.Snapshot(), kind = Kind(), seed = FreshSeed()](
          std::stop_token, TaskProgress& progress) { return DrawNicknames(*pools, kind, seed, progress); },
      [this](const QList<QStringList>& shown) {
        QList<QTreeWidgetItem*> items;
        items.reserve(shown.size());
        for (const QStringList& cells : shown) items.append(new QTreeWidgetItem(cells));
        list_->addTopLevelItems(items);
        progress_->hide();
        start_->setEnabled(true);
        emit listed();
      },
      TaskRunner::ShowOn(progress_));
}

bool NicknamePage::IsRunning() const { return runner_.IsRunning(); }

QString NicknamePage::BalloonFor(const QTreeWidgetItem* item) const {
  if (!item) return {};
  // A meaning that cannot be converted to GBK, or is empty, gives no balloon.
  const auto meaning = ToGbk(item->text(kMeaningColumn));
  if (!meaning || meaning->empty()) return {};
  // The <qt> wrapper makes QToolTip treat the text as rich text.
  return QStringLiteral("<qt>") + FromGbk(BalloonText(*meaning)) + QStringLiteral("</qt>");
}

void NicknamePage::ShowBalloon(QTreeWidgetItem* item) {
  const QString text = BalloonFor(item);
  if (text.isEmpty()) return;
  // Shown at the mouse position over the list; an empty text returned above shows nothing.
  QToolTip::showText(QCursor::pos(), text, list_);
}

}  // namespace qorvel
