/*
 * Builds and fills the floating card that introduces one full name: its score, marked pinyin,
 * traditional form, phases, an optional birth-chart line, tones, verse source and meaning, with
 * like, copy and share buttons. The constructor builds every widget once and leaves the box
 * hidden. ShowName refills all lines for a new name, resets the copy and like buttons, then sizes
 * and shows the box; ShowChartLine may follow it to add or hide the chart line. The box keeps the
 * GBK name for the stores and its UTF-8 form for the clipboard. PlaceInside should come after the
 * filling, because it sizes the box before clamping it inside its parent.
 */
#include "generation/ui/name_intro_box.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "collections/ui/share_card.h"
#include "generation/name_source.h"
#include "generation/pinyin_marks.h"
#include "generation/ui/naming_page.h"
#include "numerology/char_meaning.h"
#include "numerology/char_tables.h"
#include "numerology/name_pinyin.h"
#include "numerology/name_score.h"
#include "numerology/tone_pattern.h"
#include "session/baby_profile_store.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/like_flow.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"
#include "ui_support/spaced_label.h"

namespace qorvel {

namespace {

// The space the box keeps from the edges of the window it floats in.
constexpr int kEdgeMargin = 8;

// The object name is what the style sheet selects on; NoTextInteraction keeps the text from being
// selected or opened as a link.
QLabel* MakeLine(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  return label;
}

// A line that wraps, its lines spaced so wrapped text does not crowd.
QLabel* MakeWrappedLine(QWidget* parent, const QString& name) {
  auto* label = new SpacedLabel(parent);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  return label;
}

}  // namespace

NameIntroBox::NameIntroBox(LikedNamesStore& liked, const BabyProfileStore& profile, MessageService& messages,
                           QWidget* parent)
    : QFrame(parent), liked_(liked), profile_(profile), messages_(messages) {
  setObjectName(QStringLiteral("nameIntroBox"));
  setAttribute(Qt::WA_StyledBackground);
  // The selectors match the object names set below, so renaming a widget drops its look; the @
  // names are left for palette::Themed to fill in.
  setStyleSheet(palette::Themed(
      u"QFrame#nameIntroBox{background:@card;border:1px solid @line;border-radius:14px;}"
      "QLabel{color:@ink;background:transparent;}"
      "QLabel#introScoreCaption{color:@muted;}"
      "QToolButton#introCloseButton{border:none;border-radius:8px;color:@muted;font-size:12pt;}"
      "QToolButton#introCloseButton:hover{background:@coralSoft;color:@coral;}"
      "QPushButton{min-height:28px;padding:0 14px;border-radius:8px;border:1px solid @teal;"
      "background:@card;color:@teal;}"
      "QPushButton:hover{background:@tealSoft;}"
      "QPushButton#introLikeButton{border-color:@coral;background:@coral;color:@onAccent;}"
      "QPushButton#introLikeButton:hover{background:@coralHover;border-color:@coralHover;}"
      "QPushButton:disabled,QPushButton#introLikeButton:disabled{border-color:@disabledLine;background:@"
      "disabledFill;"
      "color:@disabledText;}"));
  // A soft shadow, blur 10 and 2 px down, in the palette's card shadow colour.
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(10);
  shadow->setOffset(0, 2);
  shadow->setColor(palette::kCardShadow);
  setGraphicsEffect(shadow);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 10, 10, 14);
  // Lines apart by more than a wrapped line's own lines, so each reads as one.
  layout->setSpacing(8);

  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  auto* caption = MakeLine(this, QStringLiteral("introScoreCaption"));
  caption->setText(QStringLiteral("评分："));
  score_ = MakeLine(this, QStringLiteral("introScoreLabel"));
  // A placeholder until ShowName writes the real score.
  score_->setText(QStringLiteral("00"));
  // Bottom alignment lets the small caption sit on the same line as the larger score, which
  // ShowName sets to 17pt.
  top->addWidget(caption, 0, Qt::AlignBottom);
  top->addWidget(score_, 0, Qt::AlignBottom);
  top->addStretch(1);
  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("introCloseButton"));
  close_->setText(QStringLiteral("X"));
  close_->setToolTip(QStringLiteral("关闭"));
  close_->setFocusPolicy(Qt::NoFocus);
  close_->setCursor(Qt::PointingHandCursor);
  close_->setFixedSize(26, 26);
  // Closing only hides the box; the next ShowName refills it, so no state needs resetting here.
  connect(close_, &QToolButton::clicked, this, &QWidget::hide);
  top->addWidget(close_, 0, Qt::AlignTop);
  layout->addLayout(top);

  pinyin_ = MakeLine(this, QStringLiteral("introPinyinLabel"));
  traditional_ = MakeLine(this, QStringLiteral("introTraditionalLabel"));
  phases_ = MakeLine(this, QStringLiteral("introPhasesLabel"));
  for (QLabel* l : {pinyin_, traditional_, phases_}) layout->addWidget(l);
  // The birth chart's line, under the phases.
  chartLine_ = MakeWrappedLine(this, QStringLiteral("introChartLabel"));
  chartLine_->hide();
  layout->addWidget(chartLine_);
  // How the name sounds and the verse its given name comes from.
  tones_ = MakeLine(this, QStringLiteral("introTonesLabel"));
  source_ = MakeWrappedLine(this, QStringLiteral("introSourceLabel"));
  layout->addWidget(tones_);
  layout->addWidget(source_);
  // What the name means.
  meaning_ = MakeWrappedLine(this, QStringLiteral("introMeaningLabel"));
  layout->addWidget(meaning_);
  layout->addSpacing(4);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  like_ = new QPushButton(QStringLiteral("喜欢"), this);
  like_->setObjectName(QStringLiteral("introLikeButton"));
  copy_ = new QPushButton(QStringLiteral("复制"), this);
  copy_->setObjectName(QStringLiteral("introCopyButton"));
  share_ = new QPushButton(QStringLiteral("分享"), this);
  share_->setObjectName(QStringLiteral("introShareButton"));
  share_->setToolTip(QStringLiteral("把这个名字做成图片卡片，保存或复制给家人"));
  for (QPushButton* b : {like_, copy_, share_}) {
    // The buttons leave the focus on the grid, whose loss of focus hides
    // the box.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(like_, &QPushButton::clicked, this, &NameIntroBox::Like);
  connect(copy_, &QPushButton::clicked, this, &NameIntroBox::Copy);
  // The details are built at click time from the saved profile and gbkName_, so the card always
  // shows the name on display at that moment.
  connect(share_, &QPushButton::clicked, this,
          [this] { OpenShareCard(DetailsForName(liked_, profile_.Saved(), gbkName_), messages_, window()); });
  // A name liked or removed in another window shows at once.
  connect(&liked_, &LikedNamesStore::changed, this, &NameIntroBox::UpdateLikeButton);

  // The wrapped lines measure their height from this width minus the margins, 236 − 16 − 10 = 210
  // px.
  setFixedWidth(236);
  hide();
}

void NameIntroBox::ShowName(const std::string& surname, const std::string& given) {
  // gbkName_ is the key for the liked store and the share card; name_ is the UTF-8 text that Copy
  // puts on the clipboard.
  gbkName_ = surname + given;
  name_ = FromGbk(gbkName_);
  // Copy disables this button after one use, so each new name starts with it active again.
  copy_->setText(QStringLiteral("复制"));
  copy_->setEnabled(true);
  UpdateLikeButton();

  // A score of exactly 90 already takes the coral accent; 89 stays teal.
  const int score = ScoreName(surname, given);
  score_->setText(QString::number(score) + QStringLiteral("分"));
  // Scores of 90 and above in the accent colour.
  score_->setStyleSheet(QStringLiteral("font-size:17pt;font-weight:600;color:%1;")
                            .arg(score >= 90 ? palette::Css(palette::kCoral) : palette::Css(palette::kTeal)));
  pinyin_->setText(QStringLiteral("拼音：") + FromGbk(MarkedNamePinyin(surname, given)));
  traditional_->setText(QStringLiteral("繁体：") + FromGbk(TraditionalName(surname, given)));
  phases_->setText(QStringLiteral("五行：") + FromGbk(FiveElementsText(surname, given)));
  ShowTonesAndSource(surname, given);
  const std::string meaning = NameMeaning(given);
  // With no meaning the label is hidden and its minimum height drops to 0, so the layout keeps no
  // empty space for it.
  meaning_->setText(meaning.empty() ? QString() : QStringLiteral("寓意：") + FromGbk(meaning));
  meaning_->setVisible(!meaning.empty());
  const QMargins margins = layout()->contentsMargins();
  // A minimum height of heightForWidth(210) lets adjustSize grow the box to hold every wrapped
  // line of the meaning.
  meaning_->setMinimumHeight(
      meaning.empty() ? 0 : meaning_->heightForWidth(width() - margins.left() - margins.right()));
  adjustSize();
  show();
  // Raised so the box lies over the window's other children.
  raise();
}

void NameIntroBox::ShowChartLine(const QString& text) {
  chartLine_->setText(text);
  chartLine_->setVisible(!text.isEmpty());
  // The wrapped line keeps the height it needs at the box's fixed width.
  const QMargins margins = layout()->contentsMargins();
  chartLine_->setMinimumHeight(
      text.isEmpty() ? 0 : chartLine_->heightForWidth(width() - margins.left() - margins.right()));
  // Resizing here lets the box grow or shrink as the chart line appears or disappears after
  // ShowName.
  adjustSize();
}

void NameIntroBox::UpdateLikeButton() {
  // Before any name is shown, gbkName_ is empty and the button reads "喜欢" and stays enabled.
  const bool liked = !gbkName_.empty() && liked_.IsLiked(gbkName_);
  like_->setText(liked ? QStringLiteral("已关注") : QStringLiteral("喜欢"));
  // Once a name is liked the button stays disabled; if the name is removed elsewhere, the store's
  // changed signal runs this again and re-enables it.
  like_->setEnabled(!liked);
}

void NameIntroBox::ShowTonesAndSource(const std::string& surname, const std::string& given) {
  const TonePattern tones = NameTonePattern(surname, given);
  tones_->setText(QStringLiteral("声调：") + QString::fromStdString(ToneDigits(tones)) +
                  QStringLiteral("  ") + FromGbk(ToneRemark(tones)));
  // Harder patterns in the gold of "fair".
  tones_->setStyleSheet(HarderToSay(tones.verdict) ? palette::Themed(u"color:@gold;") : QString());
  const std::optional<NameSource> source = FindNameSource(given);
  source_->setVisible(source.has_value());
  source_->setText(source ? QStringLiteral("出处：") + FromGbk(SourceText(*source)) : QString());
}

void NameIntroBox::PlaceInside(QPoint topLeft) {
  // Sized first so that width() and height() below hold the current content.
  adjustSize();
  const QWidget* area = parentWidget();
  if (!area) {
    move(topLeft);
    return;
  }
  // For an 800 px wide parent and a 236 px box, maxX = 800 − 236 − 8 = 556, so x = 700 becomes
  // 556. For a 200 px parent the sum is negative and max lifts it to 8, which keeps std::clamp's
  // lower bound at or below its upper bound.
  const int maxX = std::max(kEdgeMargin, area->width() - width() - kEdgeMargin);
  const int maxY = std::max(kEdgeMargin, area->height() - height() - kEdgeMargin);
  move(std::clamp(topLeft.x(), kEdgeMargin, maxX), std::clamp(topLeft.y(), kEdgeMargin, maxY));
}

void NameIntroBox::Like() {
  show();
  // The button itself tells the success: it turns into "已关注".
  if (LikeName(liked_, messages_, window(), window()->windowTitle(), gbkName_, LikeNotice::ButtonOnly) !=
      LikeResult::Failed) {
    like_->setText(QStringLiteral("已关注"));
    like_->setEnabled(false);
  }
}

void NameIntroBox::Copy() {
  show();
  copy_->setText(QStringLiteral("已复制"));
  copy_->setEnabled(false);
  // The clipboard gets the UTF-8 full name, not the GBK bytes.
  QApplication::clipboard()->setText(name_);
}

}  // namespace qorvel
