/*
 * Runs a three-tab poem naming flow: find poets or titles and read a chosen poem; tick usable
 * characters of it in a grid; then generate names from the ticked characters, the saved baby
 * profile and a pool snapshot, and like, print or preview them. Two task runners do the slow work:
 * poemFinder_ scans the poem corpus and generation_ builds names. The steps hand data on through
 * members: listedPoems_ backs the poem list (each item stores its index), rememberedPoem_ is the
 * poem on show, characterPoem_ the one the grid was built from, and results_ the raw rows that
 * printing uses. A later tab is enabled only once ShowStep opens it.
 */
#include "generation/ui/poetry_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "appearance/ui/app_style.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "base/random.h"
#include "collections/ui/list_printer.h"
#include "generation/empty_result.h"
#include "generation/pinyin_marks.h"
#include "generation/poem_names.h"
#include "numerology/char_meaning.h"
#include "numerology/name_pinyin.h"
#include "numerology/tone_pattern.h"
#include "session/baby_profile_store.h"
#include "session/cloud_state_store.h"
#include "session/liked_names_store.h"
#include "session/pools_store.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/like_flow.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"
#include "ui_support/work_progress.h"

namespace qorvel {
namespace {

// The character grid: 18 boxes to a row.
constexpr int kCharactersPerRow = 18;
// With kCharactersPerRow these fix every grid cell, and UsePoem derives the grid's height from the
// row height.
constexpr int kCharacterColumnWidth = 46;
constexpr int kCharacterRowHeight = 30;

struct Column {
  const char* title;
  int width;
};
// The eight visible result columns in logical order: the core's columns, then the tones added by
// this page.
constexpr Column kResultColumns[] = {{"序号", 56},  {"姓名", 92}, {"拼音", 150}, {"五行", 84},
                                     {"五格", 118}, {"评分", 56}, {"出处", 200}, {"声调", 72}};
// The list shows the tones after the core's columns (a print leaves them
// out), placed before the verse.
constexpr int kTonesColumn = kPoemResultColumnCount;
// Keeps the title table one longer than the core's row, the extra being the tones column.
static_assert(std::size(kResultColumns) == kPoemResultColumnCount + 1);

// Built-in texts come as UTF-8 and are converted here for message boxes and the caption.
QString Text(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

QGroupBox* MakeGroup(QWidget* parent, const char* title, const char* name) {
  auto* group = new QGroupBox(QString::fromUtf8(title), parent);
  group->setObjectName(QString::fromUtf8(name));
  return group;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, const char* name, bool primary = false) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setMinimumHeight(32);
  if (primary) button->setProperty("primary", true);
  return button;
}

// Lists are single-selection with unclickable headers, so no header click re-sorts the rows.
QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& titles) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setColumnCount(static_cast<int>(titles.size()));
  list->setHeaderLabels(titles);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setTextElideMode(Qt::ElideRight);
  list->header()->setStretchLastSection(true);
  list->header()->setSectionsClickable(false);
  return list;
}

// A click anywhere in a character's cell ticks or clears it, not only on
// the small indicator.
class WholeCellToggle final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Left press and double-click are consumed so the default handling does not toggle as well; the
  // toggle happens once, on a left release still inside the cell's rect, so a drag that leaves the
  // cell changes nothing. Example: a left click anywhere on a ticked character clears it. Cells
  // that cannot be ticked are left to the view.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (!(index.flags() & Qt::ItemIsUserCheckable)) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
          return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
      }
      default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
  }
};

// The note shown while the rows are sorted by score.
const QString kSortingText = QStringLiteral("正在排列姓名,请稍候...");

}  // namespace

// The note "sorting" reaches the page just before the rows are sorted.
PoetryPage::Generated PoetryPage::RunGeneration(PoemNamesRequest request, const NamePools& pools,
                                                const std::atomic<bool>& sortWanted, std::stop_token stop,
                                                TaskProgress& progress, std::function<void()> onSorting) {
  // The flag is read when PoemNames calls this callback, not when the generation starts. The
  // references stay valid because PoemNames runs and finishes within this function.
  request.sortByScore = [&sortWanted, &onSorting, &progress] {
    const bool sort = sortWanted.load();
    if (sort) progress.Notify(onSorting);
    return sort;
  };
  Generated out;
  // out.rows keeps the core's cells, as printing and saving need them; out.shown is the display
  // copy derived from it.
  out.rows = PoemNames(request, pools, progress, stop);
  out.shown.reserve(static_cast<qsizetype>(out.rows.rows.size()));
  for (const auto& row : out.rows.rows) {
    QStringList cells;
    for (const std::string& cell : row) cells.append(FromGbk(cell));
    // Splits the full name at the request's surname, so pinyin and tones are computed per part.
    const SurnameSplit name =
        SplitSurname(row[static_cast<std::size_t>(PoemResultColumn::Name)], request.surname);
    // The list shows the pinyin with its tone marks; the row (printed,
    // saved) keeps the toneless form.
    cells[static_cast<qsizetype>(PoemResultColumn::Pinyin)] =
        FromGbk(MarkedNamePinyin(name.surname, name.given));
    // Appended as the last cell, which is logical column kTonesColumn.
    cells.append(FromGbk(ToneDigits(NameTonePattern(name.surname, name.given))));
    out.shown.append(std::move(cells));
    // One meaning per row, parallel to out.shown; FillResults uses it as the name cell's tooltip.
    out.meanings.append(FromGbk(NameMeaning(name.given)));
  }
  return out;
}

PoetryPage::PoetryPage(LikedNamesStore& liked, const BabyProfileStore& profile, const PoolsStore& pools,
                       const CloudStateStore& cloud, MessageService& messages, ListPrinter& printer,
                       QWidget* parent)
    : QWidget(parent),
      liked_(liked),
      profile_(profile),
      pools_(pools),
      cloud_(cloud),
      messages_(messages),
      printer_(printer) {
  setObjectName(QStringLiteral("poetryPage"));
  setAttribute(Qt::WA_StyledBackground);
  ApplyStandardLook(this);
  setStyleSheet(styleSheet() + palette::Themed(u"QWidget#poetryPage{background:transparent;}"
                                               "QLabel[hint=\"true\"]{color:@muted;}"
                                               "QLabel#sortingLabel{color:@coral;}"
                                               "QLabel#poemTitleLabel{color:@teal;font-weight:500;}"
                                               "QTableWidget#characterGrid{background:@card;}"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  steps_ = new QTabWidget(this);
  steps_->setObjectName(QStringLiteral("poetrySteps"));
  steps_->setDocumentMode(false);
  steps_->addTab(BuildPoemStep(), QStringLiteral("选取诗词"));
  steps_->addTab(BuildCharacterStep(), QStringLiteral("古诗选字"));
  steps_->addTab(BuildNamesStep(), QStringLiteral("生成姓名"));
  // The later steps open once there is something to show in them.
  steps_->setTabEnabled(static_cast<int>(PoetryStep::Characters), false);
  steps_->setTabEnabled(static_cast<int>(PoetryStep::Names), false);
  layout->addWidget(steps_);

  // The poet list starts from the cloud state's poets and is refilled whenever they change.
  FillPoets(cloud_.Poets());
  connect(&cloud_, &CloudStateStore::poetsChanged, this, [this] { FillPoets(cloud_.Poets()); });
}

// Asks a running generation to stop before the page and its widgets are destroyed.
PoetryPage::~PoetryPage() { CancelGeneration(); }

QWidget* PoetryPage::BuildPoemStep() {
  auto* step = new QWidget(this);
  step->setObjectName(QStringLiteral("poemStep"));
  auto* layout = new QVBoxLayout(step);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->setSpacing(12);

  auto* searchRow = new QHBoxLayout;
  searchRow->setSpacing(8);
  field_ = new QComboBox(step);
  field_->setObjectName(QStringLiteral("searchFieldCombo"));
  // The item order must match PoemSearchField, because Search casts the current index to it.
  field_->addItems({QStringLiteral("诗人名字"), QStringLiteral("诗词标题")});
  searchRow->addWidget(field_);
  search_ = new QLineEdit(step);
  search_->setObjectName(QStringLiteral("poemSearchEdit"));
  search_->setPlaceholderText(QStringLiteral("输入诗人名字或诗词标题中的字，留空显示全部诗人"));
  search_->setClearButtonEnabled(true);
  searchRow->addWidget(search_, 1);
  auto* find = MakeButton(step, "查找", "poemSearchButton");
  find->setMinimumWidth(88);
  searchRow->addWidget(find);
  layout->addLayout(searchRow);

  auto* columns = new QHBoxLayout;
  columns->setSpacing(16);
  auto* poetGroup = MakeGroup(step, "①选择一个诗人", "poetGroup");
  auto* poetLayout = new QVBoxLayout(poetGroup);
  poetLayout->setContentsMargins(8, 12, 8, 8);
  // Hidden column 0 holds the poet's position; the name in column 1 is what the poem search uses.
  poets_ = MakeList(poetGroup, "poetList", {QStringLiteral("key"), QStringLiteral("诗人")});
  poets_->setColumnHidden(0, true);
  poetLayout->addWidget(poets_);
  poetGroup->setFixedWidth(176);
  columns->addWidget(poetGroup);

  auto* poemGroup = MakeGroup(step, "②选择一首诗词", "poemGroup");
  auto* poemLayout = new QVBoxLayout(poemGroup);
  poemLayout->setContentsMargins(8, 12, 8, 8);
  poems_ = MakeList(poemGroup, "poemList", {QStringLiteral("诗词标题")});
  poemLayout->addWidget(poems_);
  columns->addWidget(poemGroup, 2);

  auto* boxGroup = MakeGroup(step, "③查看诗词具体内容", "poemBoxGroup");
  auto* boxLayout = new QVBoxLayout(boxGroup);
  boxLayout->setContentsMargins(8, 12, 8, 8);
  boxLayout->setSpacing(8);
  poemTitle_ = new QLabel(boxGroup);
  poemTitle_->setObjectName(QStringLiteral("poemTitleLabel"));
  poemTitle_->setTextFormat(Qt::PlainText);
  boxLayout->addWidget(poemTitle_);
  poemBox_ = new QPlainTextEdit(boxGroup);
  poemBox_->setObjectName(QStringLiteral("poemBox"));
  poemBox_->setReadOnly(true);
  poemBox_->setPlaceholderText(QStringLiteral("选中一首诗词，这里显示它的全文。"));
  QFont serif = poemBox_->font();
  if (const QString family = SerifFontFamily(); !family.isEmpty()) serif.setFamily(family);
  serif.setPointSizeF(13);
  poemBox_->setFont(serif);
  QFont titleFont = serif;
  titleFont.setPointSizeF(12);
  poemTitle_->setFont(titleFont);
  boxLayout->addWidget(poemBox_, 1);
  usePoem_ = MakeButton(boxGroup, "④使用此诗词取名", "usePoemButton", true);
  boxLayout->addWidget(usePoem_, 0, Qt::AlignRight);
  columns->addWidget(boxGroup, 3);
  layout->addLayout(columns, 1);

  connect(find, &QPushButton::clicked, this, &PoetryPage::Search);
  connect(search_, &QLineEdit::returnPressed, this, &PoetryPage::Search);
  // A poet chosen by keys or mouse lists the poet's poems; a click on the
  // poet already chosen lists them again after a title search.
  const auto listPoetsPoems = [this](QTreeWidgetItem* item) {
    const auto name = item ? ToGbk(item->text(1)) : std::nullopt;
    // Skipped when this poet's poems are already the last search. Example: choosing one poet lists
    // the poems; clicking that poet again does nothing; after a title search the field differs, so
    // the click lists them again. A null item, as on clearing, also returns.
    if (!name || (poemSearch_.key == *name && poemSearch_.field == PoemField::Author)) return;
    SearchPoems(*name, PoemField::Author);
  };
  connect(poets_, &QTreeWidget::currentItemChanged, this, listPoetsPoems);
  connect(poets_, &QTreeWidget::itemClicked, this, listPoetsPoems);
  // Moving through the poem list shows each poem in turn; FillPoems blocks this while it refills.
  connect(poems_, &QTreeWidget::currentItemChanged, this, &PoetryPage::ShowPoem);
  connect(usePoem_, &QPushButton::clicked, this, &PoetryPage::UsePoem);
  return step;
}

QWidget* PoetryPage::BuildCharacterStep() {
  auto* step = new QWidget(this);
  step->setObjectName(QStringLiteral("characterStep"));
  auto* layout = new QVBoxLayout(step);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->setSpacing(12);
  auto* hint =
      new QLabel(QStringLiteral("请勾选一下诗词中可以用于起名的字(已勾选的字是系统推荐的字)："), step);
  hint->setObjectName(QStringLiteral("characterHint"));
  hint->setWordWrap(true);
  layout->addWidget(hint);

  // Starts with no rows; UsePoem sets the row count from the poem's characters.
  characters_ = new QTableWidget(0, kCharactersPerRow, step);
  characters_->setObjectName(QStringLiteral("characterGrid"));
  characters_->horizontalHeader()->hide();
  characters_->verticalHeader()->hide();
  characters_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  characters_->horizontalHeader()->setDefaultSectionSize(kCharacterColumnWidth);
  characters_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  characters_->verticalHeader()->setDefaultSectionSize(kCharacterRowHeight);
  characters_->setShowGrid(false);
  // No selection or editing; ticking goes only through WholeCellToggle, which the grid owns as its
  // parent.
  characters_->setSelectionMode(QAbstractItemView::NoSelection);
  characters_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  characters_->setFocusPolicy(Qt::StrongFocus);
  characters_->setItemDelegate(new WholeCellToggle(characters_));
  QFont font = characters_->font();
  if (const QString family = InterfaceFontFamily(); !family.isEmpty()) font.setFamily(family);
  font.setPointSizeF(12);
  characters_->setFont(font);
  layout->addWidget(characters_, 1);
  layout->addStretch(0);  // takes the room a short poem leaves

  auto* actions = new QHBoxLayout;
  actions->setSpacing(16);
  selectAll_ = new QCheckBox(QStringLiteral("全选"), step);
  selectAll_->setObjectName(QStringLiteral("selectAllCheck"));
  // Starts checked to match UsePoem, which ticks every character.
  selectAll_->setChecked(true);
  actions->addWidget(selectAll_);
  precise_ = new QCheckBox(QStringLiteral("精准模式(只限选中字起名)"), step);
  precise_->setObjectName(QStringLiteral("preciseCheck"));
  precise_->setToolTip(QStringLiteral("名字的每个字都必须是勾选的字"));
  actions->addWidget(precise_);
  actions->addStretch(1);
  auto* back = MakeButton(step, "返回", "backToPoemButton");
  back->setMinimumWidth(88);
  actions->addWidget(back);
  generate_ = MakeButton(step, "⑤生成姓名", "generatePoemNamesButton", true);
  generate_->setMinimumWidth(120);
  actions->addWidget(generate_);
  layout->addLayout(actions);

  // Connected to clicked, not toggled, so the setChecked call in UsePoem does not re-tick the
  // grid; only a user click applies the box's state to every cell.
  connect(selectAll_, &QCheckBox::clicked, this, &PoetryPage::SetAllCharacters);
  connect(back, &QPushButton::clicked, this, [this] { ShowStep(PoetryStep::Poem); });
  connect(generate_, &QPushButton::clicked, this, &PoetryPage::GenerateNames);
  return step;
}

QWidget* PoetryPage::BuildNamesStep() {
  auto* step = new QWidget(this);
  step->setObjectName(QStringLiteral("namesStep"));
  auto* layout = new QVBoxLayout(step);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->setSpacing(12);

  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  auto* hint = new QLabel(QStringLiteral("看到喜欢的名字：①选中 -> ②点击喜欢"), step);
  hint->setObjectName(QStringLiteral("likeHint"));
  hint->setProperty("hint", true);
  top->addWidget(hint);
  like_ = MakeButton(step, "喜欢", "likePoemNameButton", true);
  like_->setMinimumWidth(88);
  // Off until a result is selected; UpdateLikeButton manages it from then on.
  like_->setEnabled(false);
  top->addWidget(like_);
  top->addSpacing(8);
  sorting_ = new QLabel(kSortingText, step);
  sorting_->setObjectName(QStringLiteral("sortingLabel"));
  sorting_->hide();
  top->addWidget(sorting_);
  top->addStretch(1);
  sortByScore_ = new QCheckBox(QStringLiteral("评分从高到低排列"), step);
  sortByScore_->setObjectName(QStringLiteral("sortByScoreCheck"));
  sortByScore_->setToolTip(QStringLiteral("在下一次生成姓名时按评分排列"));
  top->addWidget(sortByScore_);
  top->addSpacing(8);
  preview_ = MakeButton(step, "打印预览", "printPreviewButton");
  print_ = MakeButton(step, "打印", "printButton");
  auto* back = MakeButton(step, "返回", "backToCharactersButton");
  for (QPushButton* b : {preview_, print_, back}) {
    b->setMinimumWidth(88);
    top->addWidget(b);
  }
  layout->addLayout(top);

  progress_ = MakeWorkProgressBar(step, QStringLiteral("poetryProgress"));
  layout->addWidget(progress_);

  QStringList titles;
  for (const Column& c : kResultColumns) titles.append(QString::fromUtf8(c.title));
  resultsList_ = MakeList(step, "poemResultsList", titles);
  resultsList_->setAlternatingRowColors(true);
  for (int i = 0; i < static_cast<int>(std::size(kResultColumns)); ++i)
    resultsList_->setColumnWidth(i, kResultColumns[i].width);
  // Moves the tones column only in the view, before the verse; logical indexes, and so the order
  // of each row's cells, stay as the core gives them.
  resultsList_->header()->moveSection(kTonesColumn, static_cast<int>(PoemResultColumn::Verse));
  layout->addWidget(resultsList_, 1);
  // The note is a child of the list's viewport, centred over the rows by its own layout, and only
  // shown when a generation finds nothing.
  emptyNote_ = new QLabel(resultsList_->viewport());
  emptyNote_->setObjectName(QStringLiteral("emptyPoemNamesNote"));
  emptyNote_->setWordWrap(true);
  emptyNote_->setAlignment(Qt::AlignCenter);
  emptyNote_->setStyleSheet(palette::Themed(u"color: @deepRed; padding: 12px;"));
  (new QVBoxLayout(resultsList_->viewport()))->addWidget(emptyNote_, 0, Qt::AlignCenter);
  emptyNote_->hide();

  connect(resultsList_, &QTreeWidget::itemSelectionChanged, this, &PoetryPage::UpdateLikeButton);
  connect(like_, &QPushButton::clicked, this, &PoetryPage::Like);
  // Holds its own copy of the sortWanted_ handle, the same flag the worker reads, so a tick made
  // during a run still counts when the generation asks whether to sort.
  connect(sortByScore_, &QCheckBox::toggled, this, [flag = sortWanted_](bool on) { flag->store(on); });
  connect(print_, &QPushButton::clicked, this,
          [this] { printer_.PrintList(this, print_, results_, PrintKind::Print); });
  connect(preview_, &QPushButton::clicked, this,
          [this] { printer_.PrintList(this, preview_, results_, PrintKind::Preview); });
  connect(back, &QPushButton::clicked, this, [this] { ShowStep(PoetryStep::Characters); });
  return step;
}

void PoetryPage::ShowStep(PoetryStep step) {
  // Enables before switching; the shown code never disables a step's tab again once opened.
  steps_->setTabEnabled(static_cast<int>(step), true);
  steps_->setCurrentIndex(static_cast<int>(step));
}

// Depends on the tab order matching PoetryStep's values.
PoetryStep PoetryPage::CurrentStep() const { return static_cast<PoetryStep>(steps_->currentIndex()); }

QString PoetryPage::Caption() const {
  const QString title = window()->windowTitle();
  // Falls back to the product title when the window has no title.
  return title.isEmpty() ? Text(TextRole::ProductTitle) : title;
}

// --- 选取诗词 ---

void PoetryPage::FillPoets(const std::vector<PoetRow>& poets) {
  // Refilling selects nothing, so no poem search starts by itself.
  const QSignalBlocker block(poets_);
  poets_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(poets.size()));
  for (const PoetRow& poet : poets)
    items.append(new QTreeWidgetItem(QStringList{QString::number(poet.position), FromGbk(poet.name)}));
  poets_->addTopLevelItems(items);
}

void PoetryPage::Search() {
  const QString typed = search_->text();
  if (typed.isEmpty()) {
    // An empty box lists every poet, whichever field is chosen.
    FillPoets(ListPoets({}));
    return;
  }
  // Trimmed of ASCII and full-width blanks; a text outside GBK finds nothing.
  const std::string key = std::string(TrimBlanks(ToGbk(typed.trimmed()).value_or(std::string("\x01"))));
  if (static_cast<PoemSearchField>(field_->currentIndex()) == PoemSearchField::PoetName) {
    // A key that trims to nothing also lists every poet.
    FillPoets(key.empty() ? ListPoets({}) : ListPoets(key));
  } else {
    // Title searches run on the worker; an empty key is dealt with in SearchPoems.
    SearchPoems(key, PoemField::Title);
  }
}

bool PoetryPage::IsSearchingPoems() const { return poemFinder_.IsRunning(); }

void PoetryPage::SearchPoems(std::string key, PoemField field) {
  // The corpus is scanned on the worker; a newer search replaces an older
  // one whose rows are then dropped.
  if (key.empty()) key.push_back('\x01');  // a blank key finds nothing rather than every poem
  // Recorded before the worker lambda moves the key away, so the poet list's handler can compare
  // against it even while the search runs.
  poemSearch_ = {key, field};
  poemFinder_.Start(
      [key = std::move(key), field](std::stop_token, TaskProgress&) { return FindPoems(key, field); },
      [this](std::vector<PoemRow> poems) { FillPoems(std::move(poems)); });
}

void PoetryPage::FillPoems(std::vector<PoemRow> poems) {
  // The poem box and the remembered poem stay as they are.
  const QSignalBlocker block(poems_);
  // The signal blocker keeps clearing and refilling from firing currentItemChanged, which would
  // call ShowPoem.
  poems_->clear();
  listedPoems_ = std::move(poems);
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(listedPoems_.size()));
  for (std::size_t i = 0; i < listedPoems_.size(); ++i) {
    auto* item = new QTreeWidgetItem(QStringList{FromGbk(listedPoems_[i].shown)});
    // The item's row index into listedPoems_, which ShowPoem reads back.
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    items.append(item);
  }
  poems_->addTopLevelItems(items);
  poems_->scrollToTop();
  emit poemsListed();
}

void PoetryPage::ShowPoem(QTreeWidgetItem* item) {
  if (!item) return;
  const std::size_t index = item->data(0, Qt::UserRole).toULongLong();
  // An index outside the current rows is ignored.
  if (index >= listedPoems_.size()) return;
  // Kept as the raw text that UsePoem builds the character grid from.
  rememberedPoem_ = listedPoems_[index].text;
  poemTitle_->setText(FromGbk(listedPoems_[index].title) + QStringLiteral(" · ") +
                      FromGbk(listedPoems_[index].author));
  // One verse pair a line, without its full stop.
  QString shown = FromGbk(PoemDisplayText(rememberedPoem_));
  // CRLF becomes LF and trailing newlines are dropped, so the box ends on the last verse line.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  while (shown.endsWith(u'\n')) shown.chop(1);
  poemBox_->setPlainText(shown);
}

void PoetryPage::UsePoem() {
  // Both the box and the remembered poem must hold text; otherwise only a message is shown.
  if (poemBox_->toPlainText().isEmpty() || rememberedPoem_.empty()) {
    messages_.Information(window(), Caption(), Text(TextRole::PoetryNoPoemChosen));
    return;
  }
  usePoem_->setEnabled(false);
  // A copy taken now, so browsing other poems later does not change the poem names are generated
  // from.
  characterPoem_ = rememberedPoem_;
  const std::vector<std::string> chars = PoemCharacterChoices(characterPoem_);
  // Repaints are held off while every cell is rebuilt and turned back on afterwards.
  characters_->setUpdatesEnabled(false);
  characters_->clearContents();
  const int count = static_cast<int>(chars.size());
  // Rounds up: 40 characters give (40 + 17) / 18 = 3 rows, the last with 4 cells and 14 empty
  // ones.
  characters_->setRowCount((count + kCharactersPerRow - 1) / kCharactersPerRow);
  for (int i = 0; i < count; ++i) {
    auto* item = new QTableWidgetItem(FromGbk(chars[i]));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    // Character i goes to row i / 18, column i % 18; the 20th (i = 19) lands in row 1, column 1.
    characters_->setItem(i / kCharactersPerRow, i % kCharactersPerRow, item);
  }
  // As high as its rows, up to the room the page has; a long poem scrolls.
  characters_->setMaximumHeight(characters_->rowCount() * kCharacterRowHeight +
                                2 * characters_->frameWidth() + 8);
  characters_->scrollToTop();
  characters_->setUpdatesEnabled(true);
  selectAll_->setChecked(true);
  usePoem_->setEnabled(true);
  ShowStep(PoetryStep::Characters);
}

// --- 古诗选字 ---

void PoetryPage::SetAllCharacters(bool checked) {
  const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
  // Empty cells in the last row have no item and are skipped.
  for (int r = 0; r < characters_->rowCount(); ++r) {
    for (int c = 0; c < kCharactersPerRow; ++c) {
      if (QTableWidgetItem* item = characters_->item(r, c)) item->setCheckState(state);
    }
  }
}

void PoetryPage::GenerateNames() {
  // Collects ticked characters in reading order; a character that cannot be converted to GBK is
  // left out.
  std::vector<std::string> chosen;
  for (int r = 0; r < characters_->rowCount(); ++r) {
    for (int c = 0; c < kCharactersPerRow; ++c) {
      const QTableWidgetItem* item = characters_->item(r, c);
      if (!item || item->checkState() != Qt::Checked) continue;
      if (auto gbk = ToGbk(item->text())) chosen.push_back(std::move(*gbk));
    }
  }
  if (chosen.empty()) {
    messages_.Information(window(), Caption(), Text(TextRole::PoetryNoCharacterChosen));
    return;
  }

  // Uses the saved profile, not any unsaved edits on another tab.
  const BabyProfile& info = profile_.Saved();
  PoemNamesRequest request;
  request.surname = std::string(TrimBlanks(info.surname));
  request.sex = info.sex;
  request.length = info.length;
  // Worked out now from the choices, with TwoChars when no length is saved, and shown only if the
  // generation returns no rows.
  emptyReason_ = FromGbk(
      EmptyPoemNamesText(precise_->isChecked(), chosen, request.length.value_or(NameLengthCode::TwoChars)));
  request.chosen = std::move(chosen);
  request.precise = precise_->isChecked();
  request.poem = characterPoem_;
  // A new seed from FreshSeed on every click.
  request.seed = FreshSeed();

  // Cleared before the run, so printing meanwhile finds no rows from the earlier generation.
  results_ = ReportList{};
  resultsList_->clear();
  emptyNote_->hide();
  UpdateLikeButton();
  sorting_->hide();
  progress_->setRange(0, kPoemNameLimit);
  progress_->setValue(0);
  progress_->show();
  ShowStep(PoetryStep::Names);
  // A generation still running is asked to stop; its rows are dropped. The
  // sorting note of a dropped generation never arrives.
  generation_.Start(
      [request = std::move(request), pools = pools_.Snapshot(), sortWanted = sortWanted_, this](
          std::stop_token stop, TaskProgress& progress) {
        // The sorting callback shows the note on the page; the worker itself only reports through
        // progress.
        return RunGeneration(request, *pools, *sortWanted, stop, progress, [this] { sorting_->show(); });
      },
      [this](Generated generated) { FinishGeneration(std::move(generated)); }, TaskRunner::ShowOn(progress_));
}

bool PoetryPage::IsGenerating() const { return generation_.IsRunning(); }

void PoetryPage::FinishGeneration(Generated generated) {
  results_ = std::move(generated.rows);
  const QList<QStringList> shown = std::move(generated.shown);
  const QStringList meanings = std::move(generated.meanings);
  // The bar is set to its end before it is hidden.
  progress_->setRange(0, kPoemNameLimit);
  progress_->setValue(kPoemNameLimit);
  progress_->hide();
  sorting_->hide();
  FillResults(shown, meanings);
  emptyNote_->setText(emptyReason_);
  // The note shows only when there are no rows; its text was set when this generation started.
  emptyNote_->setVisible(shown.isEmpty());
  emit generationFinished();
}

void PoetryPage::CancelGeneration() {
  // Does nothing when no generation runs; the rows and results_ already shown stay.
  if (!generation_.IsRunning()) return;
  generation_.Cancel();
  progress_->hide();
  sorting_->hide();
}

// --- 生成姓名 ---

void PoetryPage::FillResults(const QList<QStringList>& shown, const QStringList& meanings) {
  // The blocker keeps clearing from firing itemSelectionChanged; UpdateLikeButton is called once
  // at the end instead.
  const QSignalBlocker block(resultsList_);
  resultsList_->clear();
  QFont nameFont = resultsList_->font();
  nameFont.setWeight(QFont::Medium);
  const QBrush accent(palette::kCoral);
  const int scoreColumn = static_cast<int>(PoemResultColumn::Score);
  QList<QTreeWidgetItem*> items;
  items.reserve(shown.size());
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const QStringList& cells = shown[i];
    auto* item = new QTreeWidgetItem(cells);
    item->setFont(static_cast<int>(PoemResultColumn::Name), nameFont);
    // value(i) gives an empty tooltip when a row has no meaning.
    item->setToolTip(static_cast<int>(PoemResultColumn::Name), meanings.value(i));
    // Scores of 90 or more are coloured: "92" is, "89" is not; a non-numeric cell reads as 0 and
    // stays plain.
    if (cells.value(scoreColumn).toInt() >= 90) item->setForeground(scoreColumn, accent);
    items.append(item);
  }
  resultsList_->addTopLevelItems(items);
  resultsList_->scrollToTop();
  UpdateLikeButton();
}

void PoetryPage::UpdateLikeButton() {
  // The list allows a single selection, so the first selected item is the only one.
  const QList<QTreeWidgetItem*> selected = resultsList_->selectedItems();
  if (selected.isEmpty()) {
    like_->setText(QStringLiteral("喜欢"));
    like_->setEnabled(false);
    return;
  }
  const auto name = ToGbk(selected.first()->text(static_cast<int>(PoemResultColumn::Name)));
  // A name that cannot be converted to GBK counts as not liked.
  const bool liked = name && liked_.IsLiked(*name);
  like_->setText(liked ? QStringLiteral("已关注") : QStringLiteral("喜欢"));
  // A name already liked shows "已关注" and cannot be liked again.
  like_->setEnabled(!liked);
}

void PoetryPage::Like() {
  const QList<QTreeWidgetItem*> selected = resultsList_->selectedItems();
  if (selected.isEmpty()) return;
  const auto name = ToGbk(selected.first()->text(static_cast<int>(PoemResultColumn::Name)));
  // LikeName takes the name in GBK and does the liking and any messages.
  if (name) LikeName(liked_, messages_, window(), Caption(), *name);
}

}  // namespace qorvel
