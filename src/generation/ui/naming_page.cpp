/*
 * Runs the naming tab. A profile form, a wishes group and a mode and tones row feed a generation
 * that runs through a TaskRunner, and its names fill a six-column grid whose cells open a floating
 * NameIntroBox. Generate checks the surname and the pools, saves the profile, builds a
 * GenerationRequest from the profile and Wishes, and starts RunGeneration off the interface
 * thread. FinishGeneration trims the result, records it in the last-generation store and fills the
 * grid using gridSurname_, the surname fixed when the run started. Wish controls are enabled only
 * while their tick is on, and any wish on the third character first asks to switch the stored
 * length to two characters. The side buttons only emit page signals and are enabled only while
 * something is connected to them.
 */
#include "generation/ui/naming_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>

#include "appearance/ui/app_style.h"
#include "base/builtin_texts.h"
#include "calendar/lunar_calendar.h"
#include "generation/empty_result.h"
#include "generation/name_rows.h"
#include "generation/pinyin_marks.h"
#include "generation/ui/name_intro_box.h"
#include "numerology/char_meaning.h"
#include "numerology/char_tables.h"
#include "numerology/phases.h"
#include "numerology/tone_pattern.h"
#include "session/baby_profile_store.h"
#include "session/cloud_state_store.h"
#include "session/last_generation_store.h"
#include "session/liked_names_store.h"
#include "session/pools_store.h"
#include "ui_support/baby_profile_form.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"
#include "ui_support/work_progress.h"

namespace qorvel {

namespace {

// Six names per row. Each 60 px row holds the 22 px name with its small detail line underneath.
constexpr int kGridColumns = 6;
constexpr int kGridRowHeight = 60;
// The longest a cell's full name may be to open the introduction box, in
// GBK bytes (four characters).
constexpr std::size_t kLongestBoxName = 8;

// The built-in texts arrive as UTF-8 and are turned into QString here.
QString Text(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

QComboBox* MakeCombo(QWidget* parent, const QString& name, const QStringList& items = {}) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->addItems(items);
  return combo;
}

QLabel* MakeLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  return label;
}

// The parts of a name as one or two characters: nothing when longer.
bool PartPhases(std::string_view part, std::vector<std::string>& out) {
  // Sizes are in GBK bytes. Up to 2 bytes gives one phase, and 3 or 4 bytes give the phases of the
  // first and the last two bytes. An empty part or one over 4 bytes makes FiveElementsText return
  // an empty string.
  if (part.empty() || part.size() > 4) return false;
  if (part.size() <= 2) {
    out.push_back(CharElement(part));
  } else {
    out.push_back(CharElement(part.substr(0, 2)));
    out.push_back(CharElement(part.substr(part.size() - 2)));
  }
  return true;
}

// The names the trimmed GBK text (blanks and the full-width blank).
std::string TrimmedGbk(const QString& text) {
  // Text that has no GBK form becomes an empty string, which ShowIntroduction treats as no name.
  return ToGbk(text.trimmed().remove(QChar(0x3000))).value_or(std::string());
}

// The generation on the thread pool: every input copied in.
GeneratedNames RunGeneration(const GenerationRequest& request, const NamePools& pools, std::stop_token stop,
                             GenerationProgress& progress) {
  GeneratedNames generated;
  generated.names = GenerateNames(request, pools, progress, stop);
  // The verses too: a name outside the built-in pools costs a scan of the
  // corpus, which belongs off the interface thread.
  generated.sources = FindNameSources(generated.names, stop);
  // The reason is looked up only when the run was not stopped: a cancelled run's empty list says
  // nothing about the wishes.
  if (generated.names.empty() && !stop.stop_requested()) {
    generated.emptyReason = ExplainEmptyResult(request, pools).text;
  }
  return generated;
}

// A cell of the results grid: the full name, and under it a small line with
// its tones and the verse it comes from.
class NameCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The style still draws the background, selection and focus, but with the text cleared; the
    // name and its detail line are painted by hand below.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString name = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    // A cell without a name, such as an unfilled cell at the end of the last row, gets only its
    // background.
    if (name.isEmpty()) return;

    const QString tones = index.data(kCellTonesRole).toString();
    const QString verse = index.data(kCellVerseRole).toString();
    QFont small = opt.font;
    small.setPixelSize(12);
    small.setWeight(QFont::Normal);
    const QFontMetrics smallMetrics(small);
    const QFontMetrics nameMetrics(opt.font);
    // With no tones and no verse, the detail height is 0 and the name is centred alone in the
    // cell.
    const int detailHeight = tones.isEmpty() && verse.isEmpty() ? 0 : smallMetrics.height() + 2;
    const QRect area = opt.rect.adjusted(6, 0, -6, 0);
    // This centres the name and detail block vertically. For a 60 px cell, a 30 px name and a 16
    // px detail line (+2 gap), top = (60 − 30 − 18) / 2 = 6.
    const int top = area.top() + (area.height() - nameMetrics.height() - detailHeight) / 2;

    // Saving and restoring keeps this cell's font and pen from leaking into the next cell painted.
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(QPalette::Text));
    painter->drawText(QRect(area.left(), top, area.width(), nameMetrics.height()), Qt::AlignCenter, name);
    if (detailHeight > 0) {
      painter->setFont(small);
      const bool hard = index.data(kCellHardTonesRole).toBool();
      QString detail = tones;
      // Tones and verse are joined by two spaces, then elided on the right to the cell width less
      // 12 px.
      if (!verse.isEmpty()) detail += (detail.isEmpty() ? QString() : QStringLiteral("  ")) + verse;
      detail = smallMetrics.elidedText(detail, Qt::ElideRight, area.width());
      const QRect line(area.left(), top + nameMetrics.height() + 2, area.width(), smallMetrics.height());
      // Tones harder to say in the gold of "fair", the rest in the muted ink.
      painter->setPen(hard ? palette::kGold : palette::kMuted);
      painter->drawText(line, Qt::AlignCenter, detail);
    }
    painter->restore();
  }
};

}  // namespace

// Joins the surname's phases and then the given name's with commas; a two-character given name
// gives three entries. The result is empty when either part fails PartPhases.
std::string FiveElementsText(std::string_view surname, std::string_view given) {
  std::vector<std::string> phases;
  if (!PartPhases(surname, phases) || !PartPhases(given, phases)) return {};
  std::string out;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    if (i > 0) out += ',';
    out += phases[i];
  }
  return out;
}

SplitName SplitFullName(std::string_view fullName, std::string_view surname) {
  // The saved surname is split off only when the full name starts with it and has at least one
  // byte after it.
  if (!surname.empty() && fullName.size() > surname.size() && fullName.substr(0, surname.size()) == surname)
    return {std::string(surname), std::string(fullName.substr(surname.size()))};
  // After the first character: two bytes for a GBK character, one for ASCII.
  const std::size_t first = fullName.empty() ? 0 : (static_cast<unsigned char>(fullName[0]) >= 0x81 ? 2 : 1);
  const std::size_t cut = std::min(first, fullName.size());
  return {std::string(fullName.substr(0, cut)), std::string(fullName.substr(cut))};
}

NamingPage::NamingPage(BabyProfileStore& profile, const PoolsStore& pools, LikedNamesStore& liked,
                       const CloudStateStore& cloud, LastGenerationStore& lastGeneration,
                       MessageService& messages, QWidget* parent)
    : QWidget(parent),
      profile_(profile),
      pools_(pools),
      likedNames_(liked),
      cloud_(cloud),
      lastGeneration_(lastGeneration),
      messages_(messages) {
  setObjectName(QStringLiteral("namingPage"));
  setAttribute(Qt::WA_StyledBackground);
  ApplyStandardLook(this);
  // The page rules are appended, so the sheet set by ApplyStandardLook stays in effect.
  setStyleSheet(styleSheet() + palette::Themed(u"QWidget#namingPage{background:transparent;}"
                                               "QLabel#namingHint{color:@muted;}"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);

  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  QWidget* basic = BuildBasicGroup();
  basic->setMaximumWidth(372);
  top->addWidget(basic);
  top->addWidget(BuildWishGroup(), 1);
  layout->addLayout(top);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  mode_ = MakeCombo(this, QStringLiteral("modeCombo"),
                    {QStringLiteral("经典取名模式"), QStringLiteral("高分取名模式")});
  mode_->setToolTip(QStringLiteral("高分取名模式只留下评分在90分以上的名字"));
  actions->addWidget(mode_);
  variedTones_ = new QCheckBox(QStringLiteral("声调多变"), this);
  variedTones_->setObjectName(QStringLiteral("variedTonesCheck"));
  variedTones_->setToolTip(QStringLiteral("不要三个字声调相同的名字，念起来更有起伏"));
  actions->addWidget(variedTones_);
  generate_ = new QPushButton(QStringLiteral("生成姓名"), this);
  generate_->setObjectName(QStringLiteral("generateButton"));
  generate_->setProperty("primary", true);
  generate_->setMinimumSize(120, 32);
  actions->addWidget(generate_);
  progress_ = MakeWorkProgressBar(this, QStringLiteral("generationProgress"));
  actions->addWidget(progress_, 1);
  auto* hint = new QLabel(QStringLiteral("单击名字查看评分、声调与出处"), this);
  hint->setObjectName(QStringLiteral("namingHint"));
  actions->addWidget(hint);
  layout->addLayout(actions);

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(16);
  // No rows yet; FillGrid sets the row count for each result.
  grid_ = new QTableWidget(0, kGridColumns, this);
  grid_->setObjectName(QStringLiteral("resultsGrid"));
  grid_->setAccessibleName(QStringLiteral("生成的名字"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setShowGrid(true);
  grid_->setWordWrap(false);
  // Tall enough for three rows plus 4 px of frame.
  grid_->setMinimumHeight(3 * kGridRowHeight + 4);
  grid_->setItemDelegate(new NameCellDelegate(grid_));
  // The grid itself gets the keys and focus changes that eventFilter acts on.
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  // The note is a child of the viewport with its own centring layout, so it shows over the empty
  // grid area.
  emptyNote_ = new QLabel(grid_->viewport());
  emptyNote_->setObjectName(QStringLiteral("emptyResultNote"));
  emptyNote_->setWordWrap(true);
  emptyNote_->setAlignment(Qt::AlignCenter);
  emptyNote_->setStyleSheet(palette::Themed(u"color: @deepRed; padding: 12px;"));
  auto* noteLayout = new QVBoxLayout(grid_->viewport());
  noteLayout->addWidget(emptyNote_, 0, Qt::AlignCenter);
  emptyNote_->hide();
  bottom->addWidget(grid_, 1);
  bottom->addWidget(BuildSideColumn());
  layout->addLayout(bottom, 1);

  // The keyboard: 生成姓名 comes right after the surname, then the page in
  // reading order.
  QWidget::setTabOrder(form_->SurnameEdit(), generate_);
  QWidget::setTabOrder(generate_, form_->SexControl());
  // Seeded with the loaded length, so the first OnProfileChanged compares against a real value.
  shownLength_ = Profile().length;
  ConnectHandlers();
  UpdateChartFill();
  // Sets the origin button's caption and state from the surname loaded into the form.
  OnSurnameEdited(SurnameText());
  UpdateLikedCaption();
  UpdateGenerateButton();
}

NamingPage::~NamingPage() {
  // A running generation is cancelled before the page and the widgets it would fill go away.
  CancelGeneration();
  // The box floats in the main window, not in this page.
  delete box_;
}

QWidget* NamingPage::BuildBasicGroup() {
  auto* group = new QGroupBox(QStringLiteral("宝宝信息"), this);
  group->setObjectName(QStringLiteral("babyGroup"));
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(12, 12, 12, 10);
  form_ = new BabyProfileForm(profile_, BabyProfileForm::Style::kCompact, group);
  layout->addWidget(form_);
  return group;
}

QWidget* NamingPage::BuildWishGroup() {
  auto* group = new QGroupBox(QStringLiteral("取名要求"), this);
  group->setObjectName(QStringLiteral("wishGroup"));
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(12, 12, 12, 10);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);

  // Builds two identical rows: index 0 holds the second character's wishes and index 1 the
  // third's, the same indices Wishes and the handlers use.
  const char* const captions[2] = {"第二个字", "第三个字"};
  const char* const prefixes[2] = {"second", "third"};
  for (int w = 0; w < 2; ++w) {
    CharWish& wish = wish_[w];
    const QString prefix = QString::fromUtf8(prefixes[w]);
    wish.ticked = new QCheckBox(QString::fromUtf8(captions[w]), group);
    wish.ticked->setObjectName(prefix + QStringLiteral("CharCheck"));
    wish.kind = MakeCombo(group, prefix + QStringLiteral("CharKindCombo"),
                          {QStringLiteral("拼音"), QStringLiteral("五行")});
    wish.pinyin = new QLineEdit(group);
    wish.pinyin->setObjectName(prefix + QStringLiteral("PinyinEdit"));
    wish.pinyin->setPlaceholderText(QStringLiteral("如 hao"));
    wish.kind->setMinimumWidth(76);
    wish.pinyin->setMaxLength(8);
    wish.pinyin->setMinimumWidth(72);
    wish.pinyin->setMaximumWidth(96);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(MakeLabel(group, QStringLiteral("限定")));
    row->addWidget(wish.kind);
    // The list shows the boxes of its choice: the pinyin box or the phases.
    wish.detail = new QStackedWidget(group);
    wish.detail->setObjectName(prefix + QStringLiteral("CharDetail"));
    auto* pinyinPage = new QWidget(wish.detail);
    auto* pinyinRow = new QHBoxLayout(pinyinPage);
    pinyinRow->setContentsMargins(0, 0, 0, 0);
    pinyinRow->setSpacing(8);
    pinyinRow->addWidget(MakeLabel(pinyinPage, QStringLiteral("拼音：")));
    // The edit was created under the group; it is moved here onto the pinyin page of the stack.
    wish.pinyin->setParent(pinyinPage);
    pinyinRow->addWidget(wish.pinyin, 1);
    pinyinRow->addStretch(1);
    auto* phasePage = new QWidget(wish.detail);
    auto* phaseRow = new QHBoxLayout(phasePage);
    phaseRow->setContentsMargins(0, 0, 0, 0);
    phaseRow->setSpacing(8);
    // These names only build object names; the visible captions come from PhaseName for indices 1
    // to 5.
    const char* const phaseNames[5] = {"Metal", "Wood", "Water", "Fire", "Earth"};
    for (int p = 0; p < 5; ++p) {
      wish.phases[p] = new QCheckBox(FromGbk(PhaseName(PhaseFromIndex(p + 1))), phasePage);
      wish.phases[p]->setObjectName(prefix + QString::fromUtf8(phaseNames[p]) + QStringLiteral("Check"));
      phaseRow->addWidget(wish.phases[p]);
    }
    phaseRow->addStretch(1);
    // Page 0 is pinyin and page 1 is phases, the order UpdateCharWish selects by.
    wish.detail->addWidget(pinyinPage);
    wish.detail->addWidget(phasePage);
    row->addWidget(wish.detail, 1);
    grid->addWidget(wish.ticked, w, 0);
    grid->addLayout(row, w, 1);
  }

  fixedTicked_ = new QCheckBox(QStringLiteral("第"), group);
  fixedTicked_->setObjectName(QStringLiteral("fixedCharCheck"));
  // Index 0 fixes the second character (GivenNamePosition::First) and index 1 the third; only
  // index 1 needs a two-character given name.
  fixedPosition_ =
      MakeCombo(group, QStringLiteral("fixedPositionCombo"), {QStringLiteral("二"), QStringLiteral("三")});
  fixedText_ = new QLineEdit(group);
  fixedText_->setObjectName(QStringLiteral("fixedCharEdit"));
  fixedPosition_->setMinimumWidth(64);
  fixedText_->setMaxLength(2);
  fixedText_->setMinimumWidth(48);
  fixedText_->setMaximumWidth(56);
  auto* fixedRow = new QHBoxLayout;
  fixedRow->setSpacing(8);
  fixedRow->addWidget(fixedPosition_);
  fixedRow->addWidget(MakeLabel(group, QStringLiteral("个字固定为：")));
  fixedRow->addWidget(fixedText_);
  fixedRow->addStretch(1);
  grid->addWidget(fixedTicked_, 2, 0);
  grid->addLayout(fixedRow, 2, 1);

  strokeTicked_ = new QCheckBox(QStringLiteral("名字笔画范围："), group);
  strokeTicked_->setObjectName(QStringLiteral("strokeRangeCheck"));
  // The defaults 5 to 15 count only while strokeTicked_ is on.
  strokeMin_ = new QLineEdit(QStringLiteral("5"), group);
  strokeMin_->setObjectName(QStringLiteral("strokeMinEdit"));
  strokeMax_ = new QLineEdit(QStringLiteral("15"), group);
  strokeMax_->setObjectName(QStringLiteral("strokeMaxEdit"));
  auto* strokeRow = new QHBoxLayout;
  strokeRow->setSpacing(8);
  for (QLineEdit* e : {strokeMin_, strokeMax_}) {
    e->setMaxLength(2);
    e->setMinimumWidth(48);
    e->setMaximumWidth(56);
    e->setAlignment(Qt::AlignCenter);
  }
  strokeRow->addWidget(strokeMin_);
  strokeRow->addWidget(MakeLabel(group, QStringLiteral("到")));
  strokeRow->addWidget(strokeMax_);
  strokeRow->addWidget(MakeLabel(group, QStringLiteral("之间")));
  strokeRow->addStretch(1);
  grid->addWidget(strokeTicked_, 3, 0);
  grid->addLayout(strokeRow, 3, 1);

  // The phase wishes from the birth chart: what the chart lacks most.
  chartFill_ = new QPushButton(QStringLiteral("按八字补缺"), group);
  chartFill_->setObjectName(QStringLiteral("chartFillButton"));
  chartFill_->setToolTip(
      QStringLiteral("按宝宝生日排出八字，把八字最缺的五行填进第二、三个字的五行要求（传统习俗，不是科学）"));
  chartFillNote_ = new QLabel(group);
  chartFillNote_->setObjectName(QStringLiteral("chartFillNote"));
  chartFillNote_->setProperty("role", "muted");
  chartFillNote_->setWordWrap(true);
  grid->addWidget(chartFill_, 4, 0);
  grid->addWidget(chartFillNote_, 4, 1);
  grid->setColumnStretch(1, 1);
  // The empty stretch row keeps the five rows at the top of the group.
  grid->setRowStretch(5, 1);

  // Everything but the ticks starts disabled.
  for (CharWish& wish : wish_) {
    wish.kind->setEnabled(false);
    SetEditEnabled(wish.pinyin, false);
    for (QCheckBox* p : wish.phases) p->setEnabled(false);
  }
  fixedPosition_->setEnabled(false);
  SetEditEnabled(fixedText_, false);
  SetEditEnabled(strokeMin_, false);
  SetEditEnabled(strokeMax_, false);
  return group;
}

QWidget* NamingPage::BuildSideColumn() {
  auto* column = new QWidget(this);
  column->setObjectName(QStringLiteral("namingSideColumn"));
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  // Each side button does nothing but re-emit the page signal it is given.
  const auto add = [&](QPushButton*& button, const QString& caption, const char* name,
                       void (NamingPage::*signal)()) {
    button = new QPushButton(caption, column);
    button->setObjectName(QString::fromUtf8(name));
    button->setMinimumHeight(32);
    connect(button, &QPushButton::clicked, this, signal);
    layout->addWidget(button);
  };
  add(surnameOrigin_, Text(TextRole::NamingSurnameOriginCaption), "surnameOriginButton",
      &NamingPage::surnameOriginRequested);
  add(recommendations_, QStringLiteral("高分姓名推荐"), "recommendationsButton",
      &NamingPage::recommendationsRequested);
  add(fate_, QStringLiteral("缘分姓名推荐"), "fateButton", &NamingPage::fateRequested);
  add(liked_, QStringLiteral("喜欢的名字(0个)"), "likedNamesButton", &NamingPage::likedNamesRequested);
  add(birthChart_, QStringLiteral("生辰八字查询"), "birthChartButton", &NamingPage::birthChartRequested);
  layout->addStretch(1);
  // At least 136 px, wider when a long surname's 姓起源 caption or larger
  // text needs it.
  column->setMinimumWidth(136);
  column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  return column;
}

void NamingPage::ConnectHandlers() {
  connect(generate_, &QPushButton::clicked, this, &NamingPage::Generate);
  connect(form_->SurnameEdit(), &QLineEdit::textChanged, this, &NamingPage::OnSurnameEdited);
  connect(fixedTicked_, &QCheckBox::toggled, this, &NamingPage::OnFixedTicked);
  // activated fires only on a user choice, so the setCurrentIndex(0) in OnFixedPositionChanged
  // does not come back here.
  connect(fixedPosition_, &QComboBox::activated, this, &NamingPage::OnFixedPositionChanged);
  for (int w = 0; w < 2; ++w) {
    connect(wish_[w].ticked, &QCheckBox::toggled, this, [this, w](bool on) { OnCharWishTicked(w, on); });
    // A change of kind switches the detail page and the enabled controls; a switch to pinyin while
    // ticked moves the focus into the pinyin box.
    connect(wish_[w].kind, &QComboBox::currentIndexChanged, this, [this, w] {
      UpdateCharWish(w);
      if (wish_[w].kind->currentIndex() == static_cast<int>(CharWishKind::Pinyin) &&
          wish_[w].ticked->isChecked())
        wish_[w].pinyin->setFocus(Qt::OtherFocusReason);
    });
  }
  connect(strokeTicked_, &QCheckBox::toggled, this, [this](bool on) {
    SetEditEnabled(strokeMin_, on);
    SetEditEnabled(strokeMax_, on);
  });
  connect(chartFill_, &QPushButton::clicked, this, &NamingPage::FillWishesFromChart);
  connect(&profile_, &BabyProfileStore::changed, this, &NamingPage::OnProfileChanged);
  connect(&cloud_, &CloudStateStore::generateEnabledChanged, this, &NamingPage::UpdateGenerateButton);
  connect(&likedNames_, &LikedNamesStore::changed, this, &NamingPage::UpdateLikedCaption);
  // The pointer is mapped into the box's parent, the main window, or into window() before the box
  // exists.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    QWidget* area = box_ && box_->parentWidget() ? box_->parentWidget() : window();
    ShowIntroduction(row, column, area->mapFromGlobal(QCursor::pos()));
  });
}

void NamingPage::SetEditEnabled(QLineEdit* edit, bool enabled) {
  // The style sheet gives an enabled box the white background and a
  // disabled one the muted background.
  edit->setEnabled(enabled);
}

const BabyProfile& NamingPage::Profile() const { return profile_.Profile(); }

// Any length other than TwoChars counts as a one-character given name, including none at all.
bool NamingPage::OneCharName() const { return Profile().length != NameLengthCode::TwoChars; }

void NamingPage::OnProfileChanged() {
  const std::optional<NameLengthCode> length = Profile().length;
  // Back to a one-character given name: the third character's wishes go.
  if (length != shownLength_ && OneCharName()) OnTwoCharsSelected();
  shownLength_ = length;
  UpdateChartFill();
}

NameWishes NamingPage::Wishes() const {
  NameWishes c;
  c.strokeRangeTicked = strokeTicked_->isChecked();
  // The stroke bounds go out as raw text, empty when they have no GBK form.
  c.strokeMinText = ToGbk(strokeMin_->text()).value_or(std::string());
  c.strokeMaxText = ToGbk(strokeMax_->text()).value_or(std::string());
  c.second = wish_[0].ticked->isChecked();
  // The kind index is cast straight to CharWishKind, so the items 拼音 and 五行 must follow that
  // enum's order.
  c.secondMode = static_cast<CharWishKind>(wish_[0].kind->currentIndex());
  c.secondPinyin = ToGbk(wish_[0].pinyin->text().trimmed()).value_or(std::string());
  c.third = wish_[1].ticked->isChecked();
  c.thirdMode = static_cast<CharWishKind>(wish_[1].kind->currentIndex());
  c.thirdPinyin = ToGbk(wish_[1].pinyin->text().trimmed()).value_or(std::string());
  for (int p = 0; p < 5; ++p) {
    c.secondPhases[p] = wish_[0].phases[p]->isChecked();
    c.thirdPhases[p] = wish_[1].phases[p]->isChecked();
  }
  c.fixedTicked = fixedTicked_->isChecked();
  // Index 1, the third character of the full name, maps to GivenNamePosition::Second.
  c.fixedPosition =
      fixedPosition_->currentIndex() == 1 ? GivenNamePosition::Second : GivenNamePosition::First;
  c.fixedText = ToGbk(fixedText_->text()).value_or(std::string());
  c.highScore = Mode() == GenerationMode::HighScore;
  c.variedTones = variedTones_->isChecked();
  return c;
}

bool NamingPage::AskSwitchToThree() {
  // A "no" leaves the profile untouched and returns false, so the caller can undo the user's
  // choice.
  if (!messages_.Question(window(), Caption(), Text(TextRole::NamingSwitchQuestion))) return false;
  BabyProfile profile = Profile();
  profile.length = NameLengthCode::TwoChars;
  profile_.Edit(profile);
  return true;
}

void NamingPage::OnFixedTicked(bool ticked) {
  if (!ticked) {
    fixedPosition_->setEnabled(false);
    SetEditEnabled(fixedText_, false);
    return;
  }
  // Only a fixed third character needs a two-character given name; if the switch is declined, the
  // tick is undone.
  if (OneCharName() && fixedPosition_->currentIndex() == 1 && !AskSwitchToThree()) {
    // Blocking signals keeps the untick from calling this handler again.
    const QSignalBlocker block(fixedTicked_);
    fixedTicked_->setChecked(false);
    return;
  }
  fixedPosition_->setEnabled(true);
  SetEditEnabled(fixedText_, true);
  fixedText_->setFocus(Qt::OtherFocusReason);
}

void NamingPage::OnFixedPositionChanged(int position) {
  if (position != 1 || !OneCharName()) return;
  // If the switch is declined, the choice falls back to the second character.
  if (!AskSwitchToThree()) fixedPosition_->setCurrentIndex(0);
}

void NamingPage::OnCharWishTicked(int which, bool ticked) {
  // Only the third character's wish asks for the switch; the second character's wish is always
  // allowed.
  if (ticked && which == 1 && OneCharName() && !AskSwitchToThree()) {
    const QSignalBlocker block(wish_[1].ticked);
    wish_[1].ticked->setChecked(false);
    return;
  }
  UpdateCharWish(which);
  if (ticked && wish_[which].kind->currentIndex() == static_cast<int>(CharWishKind::Pinyin))
    wish_[which].pinyin->setFocus(Qt::OtherFocusReason);
}

void NamingPage::UpdateCharWish(int which) {
  CharWish& wish = wish_[which];
  const bool on = wish.ticked->isChecked();
  const bool pinyin = wish.kind->currentIndex() == static_cast<int>(CharWishKind::Pinyin);
  wish.kind->setEnabled(on);
  wish.detail->setCurrentIndex(pinyin ? 0 : 1);
  SetEditEnabled(wish.pinyin, on && pinyin);
  for (QCheckBox* p : wish.phases) p->setEnabled(on && !pinyin);
}

void NamingPage::OnTwoCharsSelected() {
  // Clears the third-character constraints: a fixed character at position 1 and the third
  // character's wish.
  if (fixedTicked_->isChecked() && fixedPosition_->currentIndex() == 1) fixedTicked_->setChecked(false);
  wish_[1].ticked->setChecked(false);
  // Called directly because setChecked(false) on a box that is already unchecked emits no toggled
  // signal.
  UpdateCharWish(1);
}

void NamingPage::OnSurnameEdited(const QString& text) {
  if (text.isEmpty()) {
    surnameOrigin_->setText(Text(TextRole::NamingSurnameOriginCaption));
    surnameOrigin_->setEnabled(false);
  } else {
    // Text made only of spaces is not empty, so it reaches UpdateSideButtons, which enables the
    // button only for a surname that is not empty.
    surnameOrigin_->setText(text.trimmed() + Text(TextRole::NamingSurnameOriginSuffix));
    UpdateSideButtons();
  }
}

ListedBirth NamingPage::TabBirth() const { return BirthOf(Profile().birth); }

void NamingPage::UpdateChartFill() {
  // Chart filling is offered only for a birth date whose kind is known.
  const bool known = Profile().birth.kind != BirthDateKind::kUnknown;
  chartFill_->setEnabled(known);
  if (!known)
    chartFillNote_->setText(QStringLiteral("生日未知，不能按八字补缺。"));
  else
    chartFillNote_->clear();
}

void NamingPage::FillWishesFromChart() {
  const ListedBirth birth = TabBirth();
  switch (birth.status) {
    case ListedBirth::Status::kUnknown:
      return;
    case ListedBirth::Status::kNoSuchDate: {
      const BabyBirth& b = Profile().birth;
      messages_.Information(
          window(), Caption(),
          (b.kind == BirthDateKind::kLunar ? QStringLiteral("农历%1年%2月没有%3日，请检查宝宝生日。")
                                           : QStringLiteral("%1年%2月没有%3日，请检查宝宝生日。"))
              .arg(b.year)
              .arg(b.month)
              .arg(b.day));
      return;
    }
    case ListedBirth::Status::kOutOfRange:
      messages_.Information(window(), Caption(), QStringLiteral("这个生日超出了万年历的范围，不能排八字。"));
      return;
    case ListedBirth::Status::kKnown:
      break;
  }
  const ChartPhases& chart = birth.phases;
  // Position 3 only for a two-character given name: the lists never switch
  // the name length on their own.
  const int positions = OneCharName() ? 1 : 2;
  for (int w = 0; w < positions; ++w) {
    CharWish& wish = wish_[w];
    // The kind is set before the tick, so the handlers show the phase page and move no focus to
    // the pinyin box.
    wish.kind->setCurrentIndex(static_cast<int>(CharWishKind::Phases));
    wish.ticked->setChecked(true);
    for (int p = 0; p < 5; ++p) {
      // Checkbox p stands for kChartPhaseOrder[p] and is ticked exactly when that phase is in the
      // chart's suggestion.
      const Phase phase = kChartPhaseOrder[p];
      wish.phases[p]->setChecked(std::find(chart.suggestion.begin(), chart.suggestion.end(), phase) !=
                                 chart.suggestion.end());
    }
    UpdateCharWish(w);
  }
  const QString lacking = FromGbk(PhaseListText(chart.suggestion));
  // When the chart lacks no phase, the note names the weakest phases instead.
  QString note = chart.missing.empty() ? QStringLiteral("八字五行不缺，最弱的是%1").arg(lacking)
                                       : QStringLiteral("八字缺%1").arg(lacking);
  note += positions == 2 ? QStringLiteral("，已填入第二、三个字") : QStringLiteral("，已填入第二个字");
  if (birth.estimate) note += QStringLiteral("（按预产期估算）");
  note += QStringLiteral("。\n这是传统习俗，不是科学，仅供参考。");
  chartFillNote_->setText(note);
  chartFillNote_->setToolTip(FromGbk(PhaseDistributionText(chart)));
}

// Enabled only while the cloud state allows generating and no run is in progress.
void NamingPage::UpdateGenerateButton() { generate_->setEnabled(cloud_.GenerateEnabled() && !IsRunning()); }

void NamingPage::UpdateLikedCaption() { liked_->setText(FromGbk(likedNames_.ButtonCaption())); }

void NamingPage::UpdateSideButtons() {
  // A command whose window is not connected yet stays disabled.
  const auto connected = [this](void (NamingPage::*signal)()) {
    // A signal with no receiver means its window is not hooked up yet.
    return isSignalConnected(QMetaMethod::fromSignal(signal));
  };
  surnameOrigin_->setEnabled(!SurnameText().isEmpty() && connected(&NamingPage::surnameOriginRequested));
  recommendations_->setEnabled(connected(&NamingPage::recommendationsRequested));
  fate_->setEnabled(connected(&NamingPage::fateRequested));
  liked_->setEnabled(connected(&NamingPage::likedNamesRequested));
  birthChart_->setEnabled(connected(&NamingPage::birthChartRequested));
}

void NamingPage::SetMode(GenerationMode mode) { mode_->setCurrentIndex(static_cast<int>(mode)); }

GenerationMode NamingPage::Mode() const { return static_cast<GenerationMode>(mode_->currentIndex()); }

QString NamingPage::Caption() const {
  const QString title = window()->windowTitle();
  // An untitled window falls back to the product title.
  return title.isEmpty() ? Text(TextRole::ProductTitle) : title;
}

bool NamingPage::IsRunning() const { return runner_.IsRunning(); }

std::optional<std::string> NamingPage::CheckSurname() {
  const BabyProfileForm::Checked checked = form_->CheckTypedSurname();
  // An empty checked surname means the typed one was refused: the form's warning is shown and the
  // focus goes back to the edit.
  if (checked.surname.empty()) {
    messages_.Warning(window(), Caption(), checked.warning);
    form_->SurnameEdit()->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
  }
  return checked.surname;
}

void NamingPage::SaveProfile() {
  // The names are still drawn when this fails; only the saved profile is
  // behind.
  if (profile_.Save() == BabyProfileStore::SaveOutcome::kWriteFailed)
    messages_.Error(window(), Caption(), Text(TextRole::BasicInfoSaveFailed));
}

QString NamingPage::SurnameText() const { return form_->SurnameEdit()->text(); }

std::optional<GenerationRequest> NamingPage::SaveTabForDraw() {
  std::optional<std::string> surname = CheckSurname();
  if (!surname) return std::nullopt;
  SaveProfile();
  // The request carries no wishes and a limit of 0, for a draw that takes only the saved surname,
  // sex and length.
  GenerationRequest request = RequestFor(Profile(), NameWishes{}, 0);
  request.surname = std::move(*surname);
  return request;
}

void NamingPage::Generate() {
  const std::optional<std::string> checked = CheckSurname();
  if (!checked) return;
  const std::string& surname = *checked;

  const std::shared_ptr<const NamePools> pools = pools_.Snapshot();
  // With given-name pools missing, the problem text goes to the clipboard and nothing is started.
  if (pools->GivenNamePoolsMissing()) {
    QApplication::clipboard()->setText(Text(TextRole::NamingPoolsMissingClipboard));
    messages_.Error(window(), Caption(), Text(TextRole::NamingPoolsMissing));
    return;
  }

  lastGeneration_.Start(surname);
  SaveProfile();

  GenerationRequest request = RequestFor(Profile(), Wishes(), GenerationLimit());
  request.surname = surname;

  emptyNote_->hide();
  HideIntroduction();
  // The bar runs from 0 to the request's limit.
  progress_->setRange(0, request.limit);
  progress_->setValue(0);
  progress_->show();
  // Kept for FillGrid and for splitting names, so an edit to the surname during the run does not
  // change how results are read.
  gridSurname_ = surname;
  // A generation still running is dropped for this one.
  runner_.Start(
      [request = std::move(request), pools](std::stop_token stop, TaskProgress& progress) {
        return RunGeneration(request, *pools, stop, progress);
      },
      [this](GeneratedNames generated) { FinishGeneration(std::move(generated)); },
      TaskRunner::ShowOn(progress_));
  // Stays disabled until FinishGeneration or CancelGeneration calls UpdateGenerateButton.
  generate_->setEnabled(false);
}

void NamingPage::FinishGeneration(GeneratedNames generated) {
  progress_->setValue(progress_->maximum());
  progress_->hide();
  // The result is trimmed to the limit, and sources is resized to match, so FillGrid's sources[i]
  // has an entry for every name.
  if (generated.names.size() > static_cast<std::size_t>(GenerationLimit()))
    generated.names.resize(GenerationLimit());
  generated.sources.resize(generated.names.size());
  lastGeneration_.Finish(generated.names, generated.emptyReason);
  FillGrid(gridSurname_, generated);
  emptyNote_->setText(FromGbk(generated.emptyReason));
  // The red note shows only for an empty result that comes with a reason.
  emptyNote_->setVisible(generated.names.empty() && !generated.emptyReason.empty());
  UpdateGenerateButton();
  emit generationFinished();
}

void NamingPage::CancelGeneration() {
  if (!runner_.IsRunning()) return;
  runner_.Cancel();
  progress_->hide();
  UpdateGenerateButton();
}

void NamingPage::FillGrid(const std::string& surname, const GeneratedNames& generated) {
  const std::vector<std::string>& names = generated.names;
  // A fresh grid: contents and cell formats of the previous one go.
  grid_->clear();
  grid_->clearSelection();
  const int n = static_cast<int>(names.size());
  // Rows are rounded up: 13 names give 13/6 = 2 full rows plus 1, with a single name in the last
  // row.
  grid_->setRowCount(n / kGridColumns + (n % kGridColumns ? 1 : 0));
  QFont font = grid_->font();
  const QString family = InterfaceFontFamily();
  if (!family.isEmpty()) font.setFamily(family);
  font.setPixelSize(22);
  font.setWeight(QFont::Medium);
  const QString prefix = FromGbk(surname);
  for (int i = 0; i < n; ++i) {
    // The cell holds surname + given name; ShowIntroduction splits it back with gridSurname_.
    auto* item = new QTableWidgetItem(prefix + FromGbk(names[i]));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(font);
    // The tones and the verse under the name; the whole source in the tip.
    const TonePattern tones = NameTonePattern(surname, names[i]);
    item->setData(kCellTonesRole, QString::fromStdString(ToneDigits(tones)));
    item->setData(kCellHardTonesRole, HarderToSay(tones.verdict));
    QString tip = QStringLiteral("拼音：") + FromGbk(MarkedNamePinyin(surname, names[i])) +
                  QStringLiteral("\n声调：") + QString::fromStdString(ToneDigits(tones)) +
                  QStringLiteral(" ") + FromGbk(ToneRemark(tones));
    if (const std::optional<NameSource>& source = generated.sources[i]) {
      item->setData(kCellVerseRole, FromGbk(source->verse));
      tip += QStringLiteral("\n出处：") + FromGbk(SourceText(*source));
    }
    if (const std::string meaning = NameMeaning(names[i]); !meaning.empty())
      tip += QStringLiteral("\n寓意：") + FromGbk(meaning);
    item->setToolTip(tip);
    // Names fill row by row: i = 7 goes to row 1, column 1.
    grid_->setItem(i / kGridColumns, i % kGridColumns, item);
  }
  grid_->scrollToTop();
}

void NamingPage::ShowIntroduction(int row, int column, QPoint pointer) {
  const QTableWidgetItem* item = grid_->item(row, column);
  // An empty cell has no item and gives an empty name, which hides the box.
  const std::string name = item ? TrimmedGbk(item->text()) : std::string();
  if (name.empty() || name.size() > kLongestBoxName) {
    HideIntroduction();
    return;
  }
  QWidget* area = window();
  // Created on first use with the main window as parent, so it can float outside the page; the
  // destructor deletes it.
  if (!box_) box_ = new NameIntroBox(likedNames_, profile_, messages_, area);
  const SplitName split = SplitFullName(name, gridSurname_);
  box_->ShowName(split.surname, split.given);
  // What the name adds to the chart of the birth lists, when they give one.
  const ListedBirth birth = TabBirth();
  QString chartLine;
  if (birth.status == ListedBirth::Status::kKnown) {
    chartLine = QStringLiteral("补缺：") + FromGbk(NameAddsText(birth.phases, split.given));
    if (birth.estimate) chartLine += QStringLiteral("（预产期估算）");
  }
  box_->ShowChartLine(chartLine);
  // Aimed 30 px right of and 280 px above the pointer, then PlaceInside clamps it into the window.
  box_->PlaceInside(pointer + QPoint(30, -280));
}

NameIntroBox* NamingPage::IntroBox() const { return box_.data(); }

void NamingPage::HideIntroduction() {
  if (box_) box_->hide();
}

void NamingPage::showEvent(QShowEvent* event) {
  UpdateSideButtons();
  QWidget::showEvent(event);
}

void NamingPage::hideEvent(QHideEvent* event) {
  HideIntroduction();
  QWidget::hideEvent(event);
}

void NamingPage::mousePressEvent(QMouseEvent* event) {
  // A click on the page outside the grid hides the box.
  HideIntroduction();
  QWidget::mousePressEvent(event);
}

bool NamingPage::eventFilter(QObject* watched, QEvent* event) {
  // The grid's loss of focus to another control hides the box; a change of
  // the active window does not.
  // Enter or Space on the current cell opens its name box, as a click does.
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Needs a current item. Returning true keeps the grid from also acting on the key.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && grid_->currentItem()) {
      const QRect cell = grid_->visualItemRect(grid_->currentItem());
      QWidget* area = box_ && box_->parentWidget() ? box_->parentWidget() : window();
      ShowIntroduction(grid_->currentRow(), grid_->currentColumn(),
                       grid_->viewport()->mapTo(area, cell.center()));
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::FocusOut && box_ && box_->isVisible() &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    QWidget* focus = QApplication::focusWidget();
    // Focus that moves into the box itself keeps it open.
    if (!focus || !box_->isAncestorOf(focus)) HideIntroduction();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qorvel
