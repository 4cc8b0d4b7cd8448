/*
 * Shows the names of the last generation as a scored list in a dialog, with a second page for the
 * details of one name. Rebuild runs BuildRecommendations on the build_ worker from copies of the
 * stored surname, names and birth texts. ApplyList swaps the result into RecommendationModel and
 * then starts the sources_ worker, whose per-name sources reach the model later through
 * SetSources. The list page and the details page read the same selected row. While a build runs,
 * sorting and printing are disabled and the window will not close.
 */
#include "generation/ui/recommendations_window.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>
#include <utility>
#include <vector>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "calendar/birth_chart.h"
#include "collections/ui/list_printer.h"
#include "generation/name_source.h"
#include "generation/pinyin_marks.h"
#include "generation/report_list.h"
#include "numerology/char_meaning.h"
#include "numerology/evaluation_report.h"
#include "numerology/tone_pattern.h"
#include "session/last_generation_store.h"
#include "session/liked_names_store.h"
#include "ui_support/details_grid_view.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/like_flow.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"
#include "ui_support/report_view.h"

namespace qorvel {

using Column = RecommendationRow::Column;

// A built list: the rows with their band and the texts of the visible
// columns, made on the worker so the interface thread only swaps them in.
struct RecommendationBuild {
  // The rows as printed and liked, sorted by score when asked; the vectors below follow these rows
  // index for index, which the model relies on.
  ReportList list;
  // One band per row, an index into the band icons; the model indexes its four icons with it, so
  // it must lie in 0..3.
  std::vector<int> bands;
  // The texts of the first Column::Listed columns, converted from GBK once here rather than on
  // every paint.
  std::vector<std::array<QString, Column::Listed>> shown;
  // One tone text per row, made from the surname and the given name together.
  std::vector<QString> tones;  // 2-3-1
};

namespace {

// Turns the UTF-8 built-in text of a role into a QString for message boxes.
QString Builtin(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

using palette::kCoral;
using palette::kDeepRed;
using palette::kGold;
using palette::kTeal;

// The icon side in device-independent pixels; the list's icon size and the legend labels use it
// too, so the pixmaps are shown at the size they are drawn.
constexpr int kBandIconSide = 18;

// Draws one band's icon for one screen scale: the pixmap holds 18 × ratio physical pixels (27 × 27
// at 1.5), while the painter keeps working in the 18-unit space.
QPixmap DrawBandIcon(int band, qreal ratio) {
  QPixmap pixmap(QSize(kBandIconSide, kBandIconSide) * ratio);
  // With the ratio set, every coordinate below is in the 18-unit space whatever the scale.
  pixmap.setDevicePixelRatio(ratio);
  // A transparent ground, so only the disc or ring shows over the row.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A disc 15 wide, inset 1.5 on each side of the 18 square, so its centre is (9, 9).
  const QRectF disc(1.5, 1.5, 15, 15);
  const QPointF centre = disc.center();
  // A 2-wide round-capped pen; bands 2 and 3 recolour it for their rings.
  QPen line(palette::kOnAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (band) {
    case 0: {  // 100: a white star on coral
      p.setPen(Qt::NoPen);
      p.setBrush(kCoral);
      p.drawEllipse(disc);
      QPainterPath star;
      // Ten points alternate between radius 5.6 and 2.4, 36° (π/5) apart and starting straight up
      // at -π/2, so the five even points are the tips of the star.
      for (int k = 0; k < 10; ++k) {
        const double radius = k % 2 == 0 ? 5.6 : 2.4;
        const double angle = -M_PI / 2 + k * M_PI / 5;
        // Each point is moved 0.4 down from the disc's centre.
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle) + 0.4);
        // The first point starts the path; the others extend it.
        k == 0 ? star.moveTo(point) : star.lineTo(point);
      }
      star.closeSubpath();
      p.setBrush(palette::kOnAccent);
      p.drawPath(star);
      break;
    }
    case 1:  // 85-99: a white tick on teal
      p.setPen(Qt::NoPen);
      p.setBrush(kTeal);
      p.drawEllipse(disc);
      p.setPen(line);
      p.drawPolyline(QPolygonF({QPointF(5.4, 9.4), QPointF(8.0, 11.9), QPointF(12.8, 6.6)}));
      break;
    case 2:  // 70-84: a gold ring with a dot
      line.setColor(kGold);
      p.setPen(line);
      p.setBrush(Qt::NoBrush);
      // The ring is inset by 1, from 2.5 to 15.5, so the 2-wide pen still ends inside the 18
      // square, at 1.5 and 16.5.
      p.drawEllipse(disc.adjusted(1, 1, -1, -1));
      p.setPen(Qt::NoPen);
      p.setBrush(kGold);
      p.drawEllipse(centre, 2.4, 2.4);
      break;
    default:  // 69 and below: a deep red ring with a bar
      line.setColor(kDeepRed);
      p.setPen(line);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(disc.adjusted(1, 1, -1, -1));
      // A level bar from x 6 to 12 through the centre line y 9.
      p.drawLine(QPointF(6, 9), QPointF(12, 9));
      break;
  }
  return pixmap;
}

// Runs on the worker: makes the rows for the surname, names and birth texts, sorts them if
// byScore, then derives each row's band, visible texts and tone digits in the final row order.
RecommendationBuild BuildRecommendations(const std::string& surname, const std::vector<std::string>& names,
                                         const BirthTexts& birth, bool byScore) {
  RecommendationBuild build;
  build.list = RecommendationList(surname, names, birth);
  // Sorting first keeps bands, shown and tones aligned with the sorted rows.
  if (byScore) SortReportList(build.list, Column::Score, false, false, SortKind::Integer);
  build.bands.reserve(build.list.rows.size());
  build.shown.reserve(build.list.rows.size());
  build.tones.reserve(build.list.rows.size());
  for (const auto& row : build.list.rows) {
    // The band comes from the leading number of the score text, so a score of 92 goes to
    // ScoreBand(92).
    build.bands.push_back(ScoreBand(static_cast<int>(LeadingNumber(row[Column::Score]))));
    auto& shown = build.shown.emplace_back();
    // Columns from Column::Listed onward are not stored here; the model converts them on demand.
    for (int c = 0; c < Column::Listed; ++c)
      shown[static_cast<std::size_t>(c)] = FromGbk(row[static_cast<std::size_t>(c)]);
    // The list shows the pinyin with its tone marks; the row (printed,
    // saved) keeps the toneless form.
    shown[static_cast<std::size_t>(Column::Pinyin)] =
        FromGbk(MarkedNamePinyin(row[Column::Surname], row[Column::Given]));
    // The tone digits come from the pattern of surname and given name.
    build.tones.push_back(FromGbk(ToneDigits(NameTonePattern(row[Column::Surname], row[Column::Given]))));
  }
  return build;
}

// The sources of the given names, in order: a verse not in the index is
// searched for in the whole corpus, which takes far longer than the rows, so
// the list shows first and the sources follow. A stop leaves the rest empty.
std::vector<QString> LookUpSources(const std::vector<std::string>& givens, std::stop_token stop) {
  // Keeps one entry per given name, so the entries line up with the rows.
  std::vector<QString> texts;
  texts.reserve(givens.size());
  // A name without a source gets an empty text rather than being skipped, so later rows keep their
  // index.
  for (const auto& source : FindNameSources(givens, stop))
    texts.push_back(source ? FromGbk(SourceText(*source)) : QString());
  return texts;
}

}  // namespace

// Four icons, one per band, each holding pixmaps for scales 1, 1.5, 2 and 3 so Qt can choose the
// one nearest the screen's scale.
std::array<QIcon, 4> ScoreBandIcons() {
  std::array<QIcon, 4> icons;
  for (int band = 0; band < 4; ++band)
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
      // The same picture on a selected row: the list's selection is a light
      // tint, so the icon needs no shading of its own.
      const QPixmap pixmap = DrawBandIcon(band, ratio);
      // The Normal and Selected modes get the same pixmap.
      icons[static_cast<std::size_t>(band)].addPixmap(pixmap, QIcon::Normal);
      icons[static_cast<std::size_t>(band)].addPixmap(pixmap, QIcon::Selected);
    }
  return icons;
}

// The rows of the list: the visible texts, the band icon beside the name,
// scores of 90 and above in the accent colour.
class RecommendationModel : public QAbstractTableModel {
 public:
  // The icons are copied in, so the model never reads the window's own array.
  RecommendationModel(const std::array<QIcon, 4>& icons, QObject* parent)
      : QAbstractTableModel(parent), icons_(icons) {}

  // Swaps in a finished build between the begin and end of a model reset, so attached views read
  // every row again.
  void Reset(RecommendationBuild build) {
    beginResetModel();
    build_ = std::move(build);
    // Sources belong to the old rows and are cleared here; LookUpSourcesOfTheList fills them
    // again.
    sources_.clear();
    endResetModel();
  }
  // Empties the list; Rebuild uses it so no old rows show while a build runs.
  void Clear() { Reset({}); }
  // Replaces the sources and repaints only the Source column of every row.
  void SetSources(std::vector<QString> sources) {
    sources_ = std::move(sources);
    // With no rows nothing is signalled, since rowCount() - 1 would give the invalid row -1.
    if (rowCount() > 0) emit dataChanged(index(0, Column::Source), index(rowCount() - 1, Column::Source));
  }
  const ReportList& List() const { return build_.list; }
  // Returns a row's raw GBK cell without a bounds check; callers pass a row taken from the
  // selection.
  const std::string& Cell(int row, int column) const {
    return build_.list.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }

  // A flat table: only the invisible root has rows.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(build_.list.rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : Column::ModelColumns;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // Rejects indexes outside the current rows, for example one kept by a view across a reset.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    switch (role) {
      case Qt::DisplayRole:
        // The visible columns come from the prepared texts; Tones and Source come from their own
        // vectors; any other column is converted from GBK on each call.
        if (column < Column::Listed) return build_.shown[row][static_cast<std::size_t>(column)];
        if (column == Column::Tones) return build_.tones[row];
        // Until the lookup has delivered, or where it stopped early, the source reads as empty.
        if (column == Column::Source) return row < sources_.size() ? sources_[row] : QString();
        return FromGbk(build_.list.rows[row][static_cast<std::size_t>(column)]);
      case Qt::DecorationRole:
        // Only the name column carries the band icon.
        if (column == Column::Name) return icons_[static_cast<std::size_t>(build_.bands[row])];
        return {};
      case Qt::ToolTipRole:  // a long source is elided in its column; the name tells its meaning
        if (column == Column::Source && row < sources_.size() && !sources_[row].isEmpty())
          return sources_[row];
        if (column == Column::Name) {
          // The tip is the meaning of the given name alone; an empty meaning shows no tip.
          const std::string meaning = NameMeaning(build_.list.rows[row][Column::Given]);
          if (!meaning.empty()) return FromGbk(meaning);
        }
        return {};
      case kScoreBandRole:
        // The band as a plain int for readers of the model's own score-band role.
        return build_.bands[row];
      case Qt::TextAlignmentRole:
        if (column == Column::Name || column == Column::Pinyin || column == Column::Source)
          return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignCenter);
      case Qt::ForegroundRole:
        // Only scores whose leading number is at least 90 get the accent colour: "90" does, "89"
        // does not.
        if (column == Column::Score && LeadingNumber(build_.list.rows[row][Column::Score]) >= 90)
          return kCoral;
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // One title per model column, in column order; the array must keep Column::ModelColumns
    // entries.
    static const char* const kTitles[Column::ModelColumns] = {
        "序号", "姓名", "拼音", "五行", "五格", "评分", "姓", "名", "年", "月", "日", "时", "声调", "出处"};
    // Vertical headers and out-of-range sections get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= Column::ModelColumns) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(kTitles[section]);
    if (role == Qt::TextAlignmentRole)
      return section == Column::Name || section == Column::Pinyin || section == Column::Source
                 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                 : int(Qt::AlignCenter);
    return {};
  }

 private:
  const std::array<QIcon, 4> icons_;  // shared copies: the model may outlive the window's members
  RecommendationBuild build_;
  std::vector<QString> sources_;  // filled after the rows, see LookUpSources
};

// Builds the banner, the list and details pages, the command bar and the context menu, wires them
// up, then starts the first build.
RecommendationsWindow::RecommendationsWindow(const LastGenerationStore& lastGeneration,
                                             LikedNamesStore& liked, MessageService& messages,
                                             ListPrinter& printer, std::function<BirthTexts()> birth,
                                             QWidget* parent)
    : QDialog(parent),
      lastGeneration_(lastGeneration),
      liked_(liked),
      messages_(messages),
      printer_(printer),
      birth_(std::move(birth)),
      bandIcons_(ScoreBandIcons()) {
  setObjectName(QStringLiteral("recommendationsWindow"));
  setWindowTitle(QStringLiteral("高分姓名推荐 (80分以上姓名都是不错的哦,鼠标右键可以加入关注)"));

  // The banner: the window's heading and the legend of the band icons.
  auto* banner = new QFrame(this);
  banner->setObjectName(QStringLiteral("recommendationBanner"));
  banner->setStyleSheet(palette::Themed(
      u"QFrame#recommendationBanner{background:@coralSoft;border:1px solid @line;border-radius:14px;}"
      "QFrame#recommendationBanner QLabel{background:transparent;border:none;}"));
  auto* heading = new QLabel(QStringLiteral("高分姓名推荐"), banner);
  heading->setStyleSheet(palette::Themed(u"font-size:15pt;font-weight:500;color:@teal;"));
  auto* hint = new QLabel(
      QStringLiteral("80分以上的姓名都是不错的选择；在名字上点鼠标右键，可以加入喜欢的名字。"), banner);
  hint->setStyleSheet(palette::Themed(u"color:@muted;"));
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(heading);
  titles->addWidget(hint);
  auto* legend = new QHBoxLayout;
  legend->setSpacing(6);
  // The legend titles follow the band order 0 to 3, the same order DrawBandIcon uses.
  const char* const kBandTitles[4] = {"100分", "85-99分", "70-84分", "69分以下"};
  for (int band = 0; band < 4; ++band) {
    auto* icon = new QLabel(banner);
    // The legend pixmap is taken at the window's scale, so it is drawn from the nearest pixmap
    // added in ScoreBandIcons.
    icon->setPixmap(bandIcons_[static_cast<std::size_t>(band)].pixmap(QSize(kBandIconSide, kBandIconSide),
                                                                      devicePixelRatioF()));
    legend->addWidget(icon);
    auto* text = new QLabel(QString::fromUtf8(kBandTitles[band]), banner);
    text->setStyleSheet(palette::Themed(u"color:@ink;"));
    legend->addWidget(text);
    // Spacing goes between the icon and text pairs, not after the last.
    if (band < 3) legend->addSpacing(10);
  }
  auto* bannerLayout = new QHBoxLayout(banner);
  bannerLayout->setContentsMargins(18, 12, 18, 12);
  bannerLayout->addLayout(titles, 1);
  bannerLayout->addLayout(legend);

  // Page 0: the list, with the wait notice over it while a build runs.
  model_ = new RecommendationModel(bandIcons_, this);
  list_ = new QTreeView(this);
  list_->setObjectName(QStringLiteral("recommendationList"));
  list_->setModel(model_);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setIconSize(QSize(kBandIconSide, kBandIconSide));
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The font is changed only when that family is installed; otherwise the list keeps its default
  // font.
  if (IsFontInstalled(QStringLiteral("微软雅黑"))) {
    QFont font = list_->font();
    font.setFamily(QStringLiteral("微软雅黑"));
    list_->setFont(font);
  }
  // A width of 0 hides the column: 序号 is hidden, and every other column below Column::Count
  // outside the Listed range is hidden as well.
  const int widths[Column::Listed] = {0, 124, 140, 72, 136, 64};
  // Columns from Column::Count up to Column::ModelColumns are left visible.
  for (int c = 0; c < Column::Count; ++c) {
    if (c < Column::Listed && widths[c] > 0)
      list_->header()->resizeSection(c, widths[c]);
    else
      list_->setColumnHidden(c, true);
  }
  list_->header()->resizeSection(Column::Tones, 72);  // the source takes the rest, elided
  // The last section takes the remaining width.
  list_->header()->setStretchLastSection(true);
  list_->header()->setSectionsMovable(false);

  // The wait notice shares grid cell (0, 0) with the list and is centred over it; Rebuild raises
  // it so it lies on top.
  waitNotice_ = new QFrame(this);
  waitNotice_->setObjectName(QStringLiteral("waitNotice"));
  waitNotice_->setStyleSheet(palette::Themed(
      u"QFrame#waitNotice{background:@card;border:1px solid @line;border-radius:14px;}"
      "QFrame#waitNotice QLabel{border:none;background:transparent;color:@teal;font-size:11pt;}"));
  auto* waitText = new QLabel(QStringLiteral("正在排列姓名,请稍候..."), waitNotice_);
  waitText->setObjectName(QStringLiteral("waitLabel"));
  auto* waitLayout = new QHBoxLayout(waitNotice_);
  waitLayout->setContentsMargins(28, 16, 28, 16);
  waitLayout->addWidget(waitText);
  waitNotice_->hide();

  auto* listPage = new QWidget(this);
  auto* listLayout = new QGridLayout(listPage);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(list_, 0, 0);
  listLayout->addWidget(waitNotice_, 0, 0, Qt::AlignCenter);
  // An empty list says why: the last generation's reason, or that there was none.
  emptyNote_ = new QLabel(this);
  emptyNote_->setObjectName(QStringLiteral("emptyListNote"));
  emptyNote_->setWordWrap(true);
  emptyNote_->setAlignment(Qt::AlignCenter);
  emptyNote_->setStyleSheet(palette::Themed(u"color: @deepRed; padding: 12px; background: transparent;"));
  emptyNote_->hide();
  // The empty note takes the same cell, so it shows over an empty list instead of below it.
  listLayout->addWidget(emptyNote_, 0, 0, Qt::AlignCenter);

  // Page 1: the details of one name.
  auto* detailsPage = new QWidget(this);
  detailsHeading_ = new QLabel(detailsPage);
  detailsHeading_->setObjectName(QStringLiteral("detailsHeading"));
  detailsHeading_->setStyleSheet(palette::Themed(u"font-size:13pt;font-weight:500;color:@teal;"));
  grid_ = new DetailsGridView(detailsPage);
  grid_->setObjectName(QStringLiteral("detailsGrid"));
  grid_->ShowHeadersOnly();
  report_ = new ReportView(detailsPage);
  report_->setObjectName(QStringLiteral("reportView"));
  auto* detailsLayout = new QVBoxLayout(detailsPage);
  detailsLayout->setContentsMargins(0, 0, 0, 0);
  detailsLayout->setSpacing(8);
  detailsLayout->addWidget(detailsHeading_);
  detailsLayout->addWidget(grid_);
  detailsLayout->addWidget(report_, 1);

  // Page 0 is the list and page 1 the details; ShowDetails, ShowList and OnDetailsPage rely on
  // those indexes.
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("recommendationPages"));
  pages_->addWidget(listPage);
  pages_->addWidget(detailsPage);

  // The commands: those of a row, or the way back; ordering and printing.
  const auto makeButton = [this](const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromUtf8(name));
    button->setMinimumHeight(32);
    button->setAutoDefault(false);  // Enter in the list opens nothing by accident
    return button;
  };
  birthChart_ = makeButton(QStringLiteral("生辰八字"), "birthChartButton");
  evaluate_ = makeButton(QStringLiteral("姓名评分"), "evaluateButton");
  evaluate_->setProperty("primary", true);
  back_ = makeButton(QStringLiteral("← 后退"), "backButton");
  preview_ = makeButton(QStringLiteral("打印预览"), "previewButton");
  print_ = makeButton(QStringLiteral("打印"), "printButton");
  for (QPushButton* b : {birthChart_, evaluate_, back_, preview_, print_}) b->setMinimumWidth(96);
  sortByScore_ = new QCheckBox(QStringLiteral("评分从高到低排列"), this);
  sortByScore_->setObjectName(QStringLiteral("sortByScoreCheck"));

  auto* rowCommands = new QWidget(this);
  auto* rowLayout = new QHBoxLayout(rowCommands);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(8);
  rowLayout->addWidget(evaluate_);
  rowLayout->addWidget(birthChart_);
  rowLayout->addStretch(1);
  auto* backCommands = new QWidget(this);
  auto* backLayout = new QHBoxLayout(backCommands);
  backLayout->setContentsMargins(0, 0, 0, 0);
  backLayout->addWidget(back_);
  backLayout->addStretch(1);
  // These pages switch together with pages_: 0 holds the row commands and 1 the way back.
  commands_ = new QStackedWidget(this);
  commands_->setObjectName(QStringLiteral("commandPages"));
  commands_->addWidget(rowCommands);
  commands_->addWidget(backCommands);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(8);
  bar->addWidget(commands_, 1);
  bar->addWidget(sortByScore_);
  bar->addSpacing(8);
  bar->addWidget(preview_);
  bar->addWidget(print_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  layout->addWidget(banner);
  layout->addWidget(pages_, 1);
  layout->addLayout(bar);
  resize(920, 640);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("recommendationMenu"));
  QAction* like = menu_->addAction(QStringLiteral("喜欢"));
  like->setObjectName(QStringLiteral("likeAction"));

  connect(birthChart_, &QPushButton::clicked, this, [this] { ShowDetails(true); });
  connect(evaluate_, &QPushButton::clicked, this, [this] { ShowDetails(false); });
  // A double click opens the evaluation of the selected row, like the 姓名评分 button.
  connect(list_, &QTreeView::doubleClicked, this, [this] { ShowDetails(false); });
  connect(back_, &QPushButton::clicked, this, &RecommendationsWindow::ShowList);
  // Only a click by the user rebuilds; clicked is not emitted when the check state is set from
  // code.
  connect(sortByScore_, &QCheckBox::clicked, this, &RecommendationsWindow::Rebuild);
  connect(preview_, &QPushButton::clicked, this, [this] { Print(preview_); });
  connect(print_, &QPushButton::clicked, this, [this] { Print(print_); });
  connect(list_, &QWidget::customContextMenuRequested, this, &RecommendationsWindow::ShowContextMenu);
  connect(like, &QAction::triggered, this, &RecommendationsWindow::LikeSelected);

  // Starts the first build at once, so the list begins showing the wait notice.
  Rebuild();
}

// A build or a lookup still running is told to stop and left to end on its
// own; it holds nothing of the window.
RecommendationsWindow::~RecommendationsWindow() = default;

bool RecommendationsWindow::IsBuilding() const { return build_.IsRunning(); }

QAbstractItemModel* RecommendationsWindow::Model() const { return model_; }

// Clears the list and starts a new build, unless one is already running; the sort box is disabled
// meanwhile, so this early return mostly guards other callers.
void RecommendationsWindow::Rebuild() {
  if (build_.IsRunning()) return;
  // A lookup of the old rows would deliver sources for rows that are about to go.
  StopSources();
  sortByScore_->setEnabled(false);
  preview_->setEnabled(false);
  print_->setEnabled(false);
  waitNotice_->show();
  waitNotice_->raise();
  emptyNote_->hide();
  model_->Clear();

  const LastGeneration& generation = lastGeneration_.Current();
  // The worker gets copies of the surname, names, birth texts and sort choice taken now, so it
  // reads no member of the window. The birth callback runs here on the interface thread, and gives
  // empty texts when none was set.
  build_.Start(
      [surname = generation.surname, names = generation.names, birth = birth_ ? birth_() : BirthTexts{},
       byScore = sortByScore_->isChecked()](std::stop_token, TaskProgress&) {
        return BuildRecommendations(surname, names, birth, byScore);
      },
      [this](RecommendationBuild build) { ApplyList(std::move(build)); });
}

// Takes a finished build: fills the model, starts the source lookup, enables printing and sorting
// again, and explains an empty list.
void RecommendationsWindow::ApplyList(RecommendationBuild build) {
  model_->Reset(std::move(build));
  list_->scrollToTop();
  LookUpSourcesOfTheList();
  preview_->setEnabled(true);
  print_->setEnabled(true);
  waitNotice_->hide();
  const LastGeneration& generation = lastGeneration_.Current();
  QString why;
  if (model_->rowCount() == 0) {
    // With no rows, the note gives the last generation's reason, or a prompt to generate when no
    // reason was stored.
    why = generation.emptyReason.empty() ? QStringLiteral("还没有生成名字：请先在“宝宝取名”页点击“生成姓名”")
                                         : FromGbk(generation.emptyReason);
  }
  emptyNote_->setText(why);
  emptyNote_->setVisible(!why.isEmpty());
  // Raised so the note lies above the list sharing its cell.
  if (!why.isEmpty()) emptyNote_->raise();
  sortByScore_->setEnabled(true);
  emit listBuilt();
}

// The list allows one selected row, so the first is the only one; -1 means nothing is selected.
int RecommendationsWindow::SelectedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Needs a selected row, else shows a message. It switches both stacks to the details, fills the
// grid with that name's details, and fills the report with either the birth chart of the row's
// year, month, day and hour or the name's evaluation.
void RecommendationsWindow::ShowDetails(bool birthChart) {
  const int row = SelectedRow();
  if (row < 0) {
    messages_.Information(this, windowTitle(), Builtin(TextRole::RecommendationsNoSelection));
    return;
  }
  pages_->setCurrentIndex(1);
  commands_->setCurrentIndex(1);
  const auto cell = [this, row](Column c) { return model_->Cell(row, c); };
  grid_->ShowDetails(NameDetailsGrid(cell(Column::Surname), cell(Column::Given)));
  if (birthChart) {
    report_->ShowLines(
        WriteBirthChart(cell(Column::Year), cell(Column::Month), cell(Column::Day), cell(Column::Hour)));
  } else {
    report_->ShowLines(EvaluationReport(cell(Column::Surname), cell(Column::Given),
                                        static_cast<int>(LeadingNumber(cell(Column::Month))),
                                        static_cast<int>(LeadingNumber(cell(Column::Day)))));
  }
  // The heading is the name, a dot, then the caption of the button that opened the page.
  detailsHeading_->setText(FromGbk(cell(Column::Name)) + QStringLiteral("  ·  ") +
                           (birthChart ? birthChart_->text() : evaluate_->text()));
  // Moves the cursor to the start, so a long report is shown from its top.
  report_->moveCursor(QTextCursor::Start);
}

void RecommendationsWindow::ShowList() {
  pages_->setCurrentIndex(0);
  commands_->setCurrentIndex(0);
  list_->setFocus(Qt::OtherFocusReason);
}

bool RecommendationsWindow::OnDetailsPage() const { return pages_->currentIndex() == 1; }

// Refuses while a build runs; on the details page it returns to the list instead, so a second
// request is needed to close.
bool RecommendationsWindow::MayClose() {
  if (IsBuilding()) return false;
  if (OnDetailsPage()) {
    ShowList();
    return false;
  }
  return true;
}

// Escape and other rejections go through MayClose, so on the details page they step back to the
// list.
void RecommendationsWindow::reject() {
  if (MayClose()) QDialog::reject();
}

void RecommendationsWindow::ShowContextMenu(const QPoint& position) {
  // The menu opens only over a row while a row is selected.
  if (SelectedRow() < 0 || !list_->indexAt(position).isValid()) return;
  menu_->popup(list_->viewport()->mapToGlobal(position));
}

void RecommendationsWindow::LikeSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  // Likes the name by its GBK Name cell through the shared like flow.
  LikeName(liked_, messages_, this, windowTitle(), model_->Cell(row, Column::Name));
}

// Ignored while a build runs; prints the model's rows, which keep the toneless pinyin, as a
// preview or a print depending on the button.
void RecommendationsWindow::Print(QPushButton* button) {
  if (IsBuilding()) return;
  printer_.PrintList(this, button, model_->List(),
                     button == preview_ ? PrintKind::Preview : PrintKind::Print);
}

}  // namespace qorvel

namespace qorvel {

// Gathers the given names in the current row order and looks up their sources on the sources_
// worker; SetSources then matches them to rows by index and sourcesShown is emitted.
void RecommendationsWindow::LookUpSourcesOfTheList() {
  std::vector<std::string> givens;
  givens.reserve(model_->List().rows.size());
  for (const auto& row : model_->List().rows) givens.push_back(row[Column::Given]);
  sources_.Start([givens = std::move(givens)](std::stop_token stop,
                                              TaskProgress&) { return LookUpSources(givens, stop); },
                 [this](std::vector<QString> sources) {
                   model_->SetSources(std::move(sources));
                   emit sourcesShown();
                 });
}

// A lookup still running is told to stop and left to end on its own; it
// holds nothing of the window.
void RecommendationsWindow::StopSources() { sources_.Cancel(); }

}  // namespace qorvel
