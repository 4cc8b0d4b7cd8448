#include "generation/ui/fate_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "appearance/ui/app_style.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "base/random.h"
#include "collections/ui/share_card.h"
#include "generation/ui/naming_page.h"
#include "numerology/char_meaning.h"
#include "numerology/name_pinyin.h"
#include "session/baby_profile_store.h"
#include "session/liked_names_store.h"
#include "session/pools_store.h"
#include "ui_support/baby_profile_form.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/like_flow.h"
#include "ui_support/line_icons.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"
#include "ui_support/work_progress.h"

namespace qorvel {
namespace {

const char* const kTitle = "缘分取名";
// Two rows of cards.
constexpr int kCardsPerRow = static_cast<int>(kFateCardCount) / 2;

QString Text(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }
QString Title() { return QString::fromUtf8(kTitle); }

// A five-petal blossom of radius `r` around `centre`, filled with `colour`.
void DrawBlossom(QPainter& p, QPointF centre, qreal r, const QColor& colour, qreal turn = 0) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (int i = 0; i < 5; ++i) {
    const qreal a = (turn + i * 72.0 - 90.0) * std::numbers::pi / 180.0;
    p.drawEllipse(QPointF(centre.x() + std::cos(a) * r * 0.55, centre.y() + std::sin(a) * r * 0.55), r * 0.5,
                  r * 0.5);
  }
  QColor heart = palette::kCoral;
  heart.setAlpha(std::min(255, colour.alpha() * 2));
  p.setBrush(heart);
  p.drawEllipse(centre, r * 0.18, r * 0.18);
}

// The banner across the top: a soft coral band with a red thread (the thread
// of fate) running through two knots and a few blossoms.
class FateBanner : public QWidget {
 public:
  explicit FateBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fateBanner"));
    setMinimumHeight(100);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 14, 14);
    p.fillPath(outline, palette::kBlush);
    p.setClipPath(outline);

    // The thread: a gentle wave along the lower edge, under the texts and
    // the button, tied in two knots.
    const qreal w = box.width(), h = box.height();
    QPainterPath thread(QPointF(box.left() - 4, h * 0.84));
    thread.cubicTo(QPointF(w * 0.18, h * 0.98), QPointF(w * 0.34, h * 0.80), QPointF(w * 0.52, h * 0.88));
    thread.cubicTo(QPointF(w * 0.70, h * 0.96), QPointF(w * 0.84, h * 0.78), QPointF(w + 4, h * 0.86));
    QColor line = palette::kCoral;
    line.setAlpha(150);
    p.setPen(QPen(line, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(thread);
    for (qreal at : {0.52, 0.70}) {
      const QPointF knot = thread.pointAtPercent(at);
      p.setPen(QPen(line, 1.4));
      p.setBrush(palette::kBlush);
      p.save();
      p.translate(knot);
      p.rotate(45);
      p.drawRect(QRectF(-4.5, -4.5, 9, 9));
      p.restore();
      p.setPen(Qt::NoPen);
      p.setBrush(line);
      p.drawEllipse(knot, 1.8, 1.8);
    }

    QColor petal = palette::kCoral;
    petal.setAlpha(34);
    DrawBlossom(p, QPointF(w * 0.70, h * 0.30), 15, petal, 10);
    petal.setAlpha(24);
    DrawBlossom(p, QPointF(w * 0.74, h * 0.62), 9, petal, 40);
    DrawBlossom(p, QPointF(w * 0.47, h * 0.26), 8, petal, 25);

    p.setClipping(false);
    p.setPen(QPen(palette::kLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
  }
};

}  // namespace

// One card: the score, the name large, its pinyin, traditional form and
// phases, and the like and copy buttons; a card without a name shows a note
// in their place.
class FateCardView : public QFrame {
 public:
  FateCardView(int number, QWidget* parent) : QFrame(parent) {
    const QString n = QString::number(number);
    setObjectName(QStringLiteral("fateCard") + n);
    setMinimumSize(196, 236);

    const QString face = InterfaceFontFamily();
    const auto label = [&](const char* name) {
      auto* l = new QLabel(this);
      l->setObjectName(QString::fromUtf8(name) + n);
      l->setTextInteractionFlags(Qt::NoTextInteraction);
      if (!face.isEmpty()) {
        QFont f = l->font();
        f.setFamily(face);
        l->setFont(f);
      }
      return l;
    };

    pages_ = new QStackedWidget(this);
    auto* filled = new QWidget(pages_);
    auto* body = new QVBoxLayout(filled);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    score = label("fateScoreLabel");
    score->setProperty("role", QStringLiteral("fateScore"));
    body->addWidget(score, 0, Qt::AlignLeft);
    body->addSpacing(6);
    name = label("fateNameLabel");
    name->setAlignment(Qt::AlignCenter);
    QFont big = name->font();
    const QString serif = SerifFontFamily();
    if (!serif.isEmpty()) big.setFamily(serif);
    big.setPixelSize(32);
    big.setWeight(QFont::DemiBold);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    name->setFont(big);
    body->addWidget(name);
    pinyin = label("fatePinyinLabel");
    pinyin->setAlignment(Qt::AlignCenter);
    pinyin->setProperty("role", QStringLiteral("muted"));
    body->addWidget(pinyin);
    body->addSpacing(12);  // the divider is drawn here

    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(10);
    facts->setVerticalSpacing(4);
    const auto fact = [&](int row, const char* caption, const char* valueName) {
      QLabel* c = label("fateCaptionLabel");
      c->setObjectName(c->objectName() + u'_' + QString::number(row));
      c->setText(QString::fromUtf8(caption));
      c->setProperty("role", QStringLiteral("muted"));
      QLabel* v = label(valueName);
      facts->addWidget(c, row, 0);
      facts->addWidget(v, row, 1);
      return v;
    };
    traditional = fact(0, "繁体", "fateTraditionalLabel");
    elements = fact(1, "五行", "fateElementsLabel");
    meaning = fact(2, "寓意", "fateMeaningLabel");
    meaning->setWordWrap(true);
    facts->setColumnStretch(1, 1);
    body->addLayout(facts);
    body->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    like = new QPushButton(QStringLiteral("喜欢"), filled);
    like->setObjectName(QStringLiteral("fateLikeButton") + n);
    copy = new QPushButton(QStringLiteral("复制"), filled);
    copy->setObjectName(QStringLiteral("fateCopyButton") + n);
    share = new QPushButton(QStringLiteral("分享"), filled);
    share->setObjectName(QStringLiteral("fateShareButton") + n);
    share->setToolTip(QStringLiteral("把这个名字做成图片卡片，保存或复制给家人"));
    for (QPushButton* b : {like, copy, share}) {
      b->setCursor(Qt::PointingHandCursor);
      b->setAutoDefault(false);
      b->setProperty("compact", true);
      // "已喜欢" needs a little more room than the two-character captions.
      buttons->addWidget(b, b == like ? 4 : 3);
    }
    body->addLayout(buttons);

    auto* empty = new QWidget(pages_);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(6, 0, 6, 0);
    emptyLayout->setSpacing(8);
    emptyLayout->addStretch(1);
    noteHeading = label("fateNoteHeading");
    noteHeading->setAlignment(Qt::AlignCenter);
    noteHeading->setProperty("role", QStringLiteral("fateNoteHeading"));
    note = label("fateNoteLabel");
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setProperty("role", QStringLiteral("muted"));
    emptyLayout->addWidget(noteHeading);
    emptyLayout->addWidget(note);
    emptyLayout->addStretch(1);

    pages_->addWidget(filled);
    pages_->addWidget(empty);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(pages_);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    shadow->setColor(palette::kCardShadow);
    setGraphicsEffect(shadow);
  }

  void ShowCard(const FateCard& card) {
    filled_ = true;
    score->setText(FromGbk(card.scoreLabel));
    name->setText(FromGbk(card.fullName));
    pinyin->setText(FromGbk(card.pinyin));
    traditional->setText(FromGbk(card.traditional));
    elements->setText(FromGbk(card.elements));
    note->clear();
    noteHeading->clear();
    pages_->setCurrentIndex(0);
    update();
  }

  void ShowNote(const QString& heading, const QString& text) {
    filled_ = false;
    for (QLabel* l : {score, name, pinyin, traditional, elements, meaning}) l->clear();
    noteHeading->setText(heading);
    note->setText(text);
    pages_->setCurrentIndex(1);
    update();
  }

  void SetLiked(bool liked) {
    like->setText(liked ? QStringLiteral("已喜欢") : QStringLiteral("喜欢"));
    like->setProperty("liked", liked);
    like->style()->unpolish(like);
    like->style()->polish(like);
  }

  QLabel* score = nullptr;
  QLabel* name = nullptr;
  QLabel* pinyin = nullptr;
  QLabel* traditional = nullptr;
  QLabel* elements = nullptr;
  QLabel* meaning = nullptr;  // the hopes of the characters; the whole line as tool tip
  QLabel* noteHeading = nullptr;
  QLabel* note = nullptr;
  QPushButton* like = nullptr;
  QPushButton* copy = nullptr;
  QPushButton* share = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 14, 14);
    p.fillPath(outline, filled_ ? palette::kCard : palette::kCardWarm);
    p.save();
    p.setClipPath(outline);
    if (filled_) {
      // A coral thread along the top edge and a faint blossom in the lower
      // corner, behind the buttons' row.
      p.fillRect(QRectF(box.left(), box.top(), box.width(), 4), palette::kCoral);
      QColor petal = palette::kCoral;
      petal.setAlpha(20);
      DrawBlossom(p, QPointF(box.right() - 20, box.top() + 44), 22, petal, 18);
    } else if (!noteHeading->text().isEmpty()) {
      // A faint blossom over the note.
      QColor petal = palette::kCoral;
      petal.setAlpha(46);
      const QPoint top = noteHeading->mapTo(this, QPoint(noteHeading->width() / 2, 0));
      DrawBlossom(p, QPointF(top.x(), top.y() - 30), 15, petal, 0);
    }
    p.restore();
    if (filled_) {
      // The divider under the pinyin: two fine lines meeting at a knot.
      const qreal y = pinyin->geometry().bottom() + pages_->y() + 9;
      const qreal mid = box.center().x();
      p.setPen(QPen(palette::kLine, 1));
      p.drawLine(QPointF(box.left() + 22, y), QPointF(mid - 9, y));
      p.drawLine(QPointF(mid + 9, y), QPointF(box.right() - 22, y));
      p.setPen(QPen(palette::kCoral, 1.2));
      p.setBrush(palette::kCard);
      p.save();
      p.translate(mid, y);
      p.rotate(45);
      p.drawRect(QRectF(-3.2, -3.2, 6.4, 6.4));
      p.restore();
      p.setPen(QPen(palette::kLine, 1));
    } else {
      p.setPen(QPen(palette::kDashLine, 1.2, Qt::DashLine));
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
  }

 private:
  QStackedWidget* pages_ = nullptr;
  bool filled_ = false;
};

void OpenFateWindow(LikedNamesStore& liked, const BabyProfileStore& profile, const PoolsStore& pools,
                    MessageService& messages, NamingPage& naming, QWidget* mainWindow,
                    const QString& caption) {
  FateInputs inputs;
  const BabyProfile& saved = profile.Saved();
  if (!TrimBlanks(saved.surname).empty()) {
    // A surname saved before every form checked it is checked here.
    const SurnameCheck check = CheckSurname(saved.surname);
    if (check.fault != SurnameFault::kNone) {
      messages.Warning(mainWindow, caption, SurnameWarning(check));
      return;
    }
    inputs = {check.surname, saved.sex ? static_cast<int>(*saved.sex) : 0,
              saved.length ? static_cast<int>(*saved.length) : 0};
  } else {
    if (naming.SurnameText().trimmed().isEmpty()) {
      messages.Information(mainWindow, caption, Text(TextRole::PoetryNeedsSurname));
      return;
    }
    const std::optional<GenerationRequest> tab = naming.SaveTabForDraw();
    if (!tab) return;
    inputs = {tab->surname, static_cast<int>(tab->sex), static_cast<int>(tab->length)};
  }
  if (pools.Snapshot()->GivenNamePoolsMissing()) {
    QApplication::clipboard()->setText(Text(TextRole::NamingPoolsMissingClipboard));
    messages.Error(mainWindow, caption, Text(TextRole::NamingPoolsMissing));
    return;
  }
  FateWindow window(liked, profile, pools, messages, std::move(inputs), mainWindow);
  window.exec();
}

FateWindow::FateWindow(LikedNamesStore& liked, const BabyProfileStore& profile, const PoolsStore& pools,
                       MessageService& messages, FateInputs inputs, QWidget* parent,
                       std::shared_ptr<SeedSource> seeds)
    : QDialog(parent),
      liked_(liked),
      profile_(profile),
      pools_(pools),
      messages_(messages),
      inputs_(std::move(inputs)),
      seeds_(seeds ? std::move(seeds) : std::make_shared<SystemSeedSource>()) {
  setObjectName(QStringLiteral("fateWindow"));
  setWindowTitle(Title());
  setModal(true);
  ApplyStandardLook(this);
  setStyleSheet(
      styleSheet() +
      palette::Themed(u"QLabel[role=\"fateScore\"]{color:@coral;background:@coralSoft;border-radius:10px;"
                      u"padding:2px 10px;"
                      "font-weight:600;}"
                      "QLabel[role=\"fateNoteHeading\"]{color:@teal;font-size:11pt;font-weight:600;}"
                      "QLabel#fateWindowTitle{color:@ink;}"
                      "QPushButton[liked=\"true\"]{border-color:@coral;background:@coralSoft;color:@coral;}"
                      "QPushButton[liked=\"true\"]:hover{background:@coralSoftDeep;}"));

  auto* banner = new FateBanner(this);
  auto* bannerLayout = new QHBoxLayout(banner);
  bannerLayout->setContentsMargins(24, 12, 20, 12);
  bannerLayout->setSpacing(16);
  auto* heading = new QVBoxLayout;
  heading->setSpacing(4);
  auto* title = new QLabel(Title(), banner);
  title->setObjectName(QStringLiteral("fateWindowTitle"));
  QFont titleFont = title->font();
  if (const QString serif = SerifFontFamily(); !serif.isEmpty()) titleFont.setFamily(serif);
  titleFont.setPixelSize(24);
  titleFont.setWeight(QFont::DemiBold);
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  title->setFont(titleFont);
  status_ = new QLabel(banner);
  status_->setObjectName(QStringLiteral("fateStatusLabel"));
  status_->setProperty("role", QStringLiteral("muted"));
  heading->addStretch(1);
  heading->addWidget(title);
  heading->addWidget(status_);
  heading->addStretch(1);
  bannerLayout->addLayout(heading, 1);
  auto* action = new QVBoxLayout;
  action->setSpacing(6);
  action->addStretch(1);
  draw_ = new QPushButton(QStringLiteral("换一组名字试试！"), banner);
  draw_->setObjectName(QStringLiteral("fateDrawButton"));
  draw_->setProperty("primary", true);
  draw_->setAutoDefault(false);
  draw_->setCursor(Qt::PointingHandCursor);
  draw_->setMinimumSize(168, 34);
  action->addWidget(draw_);
  progress_ = MakeWorkProgressBar(banner, QStringLiteral("fateProgress"));
  action->addWidget(progress_);
  action->addStretch(1);
  bannerLayout->addLayout(action);

  auto* cards = new QGridLayout;
  cards->setHorizontalSpacing(16);
  cards->setVerticalSpacing(16);
  for (std::size_t k = 0; k < kFateCardCount; ++k) {
    auto* view = new FateCardView(static_cast<int>(k) + 1, this);
    views_[k] = view;
    cards->addWidget(view, static_cast<int>(k) / kCardsPerRow, static_cast<int>(k) % kCardsPerRow);
    connect(view->like, &QPushButton::clicked, this, [this, k] { Like(k); });
    connect(view->copy, &QPushButton::clicked, this, [this, k] { Copy(k); });
    connect(view->share, &QPushButton::clicked, this, [this, k] {
      if (!cards_[k].fullName.empty())
        OpenShareCard(DetailsForName(liked_, profile_.Saved(), cards_[k].fullName), messages_, this);
    });
  }

  for (int c = 0; c < kCardsPerRow; ++c) cards->setColumnStretch(c, 1);
  for (int r = 0; r < 2; ++r) cards->setRowStretch(r, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  layout->addWidget(banner);
  layout->addLayout(cards, 1);
  resize(940, 640);

  connect(draw_, &QPushButton::clicked, this, &FateWindow::Draw);
  connect(&liked_, &LikedNamesStore::changed, this, &FateWindow::UpdateLikeButtons);

  cards_.assign(kFateCardCount, FateCard{});
  ShowNote(QStringLiteral("正在抽取"), QStringLiteral("名字马上就来"));
  status_->setText(WhomText());
  Draw();
}

FateWindow::~FateWindow() { StopDraw(); }

QString FateWindow::WhomText() const {
  QString whom = FromGbk(inputs_.surname) + QStringLiteral("姓");
  if (const auto sex = SexCodeOf(inputs_.sex))
    whom += *sex == SexCode::Boy ? QStringLiteral(" · 男宝宝") : QStringLiteral(" · 女宝宝");
  if (const auto length = NameLengthCodeOf(inputs_.nameLength))
    whom += *length == NameLengthCode::OneChar ? QStringLiteral(" · 单名") : QStringLiteral(" · 双名");
  return whom;
}

void FateWindow::StopDraw() {
  if (!runner_.IsRunning()) return;
  // The running draw stops at its next candidate; its result is dropped.
  runner_.Cancel();
  progress_->hide();
  draw_->setEnabled(true);
}

void FateWindow::Draw() {
  StopDraw();
  const auto sex = SexCodeOf(inputs_.sex);
  const auto length = NameLengthCodeOf(inputs_.nameLength);
  if (!sex || !length) {
    // Nothing to draw for: the saved information lacks the sex or length.
    cards_.assign(kFateCardCount, FateCard{});
    ShowNote(QStringLiteral("无法抽取"), QStringLiteral("缺少宝宝的性别和单名双名\n请在首页填好后点击保存"));
    status_->setText(WhomText() + QStringLiteral(" · 缺少性别或单名双名"));
    draw_->setEnabled(false);
    emit drawFinished();
    return;
  }
  progress_->setRange(0, FateLimit());
  progress_->setValue(0);
  progress_->show();
  draw_->setEnabled(false);
  std::vector<std::string> recent;  // the oldest first
  for (const std::vector<std::string>& names : recentDraws_)
    recent.insert(recent.end(), names.begin(), names.end());
  runner_.Start(
      [surname = inputs_.surname, sex = *sex, length = *length, pools = pools_.Snapshot(),
       seed = seeds_->NextSeed(), recent = std::move(recent)](std::stop_token stop, TaskProgress& progress) {
        return DrawFateCards(surname, sex, length, *pools, seed, progress, stop, recent);
      },
      [this](std::vector<FateCard> cards) { FinishDraw(std::move(cards)); }, TaskRunner::ShowOn(progress_));
}

void FateWindow::FinishDraw(std::vector<FateCard> cards) {
  progress_->hide();
  draw_->setEnabled(true);
  cards.resize(kFateCardCount);
  std::vector<std::string> shown;
  for (const FateCard& card : cards) {
    if (!card.fullName.empty()) shown.push_back(card.fullName);
  }
  recentDraws_.push_back(std::move(shown));
  while (recentDraws_.size() > kFateRecentDraws) recentDraws_.pop_front();
  cards_ = std::move(cards);
  ShowCards();
  emit drawFinished();
}

// A card with the meaning of its name: the hopes of its characters on the
// card, the whole sentence as the tool tip.
void FateWindow::ShowCardWithMeaning(FateCardView& view, const FateCard& card) {
  view.ShowCard(card);
  const SurnameSplit split = SplitSurname(card.fullName, profile_.Saved().surname);
  QStringList hopes;
  for (std::string_view c : SplitChars(split.given)) {
    if (const CharMeaning* meaning = FindCharMeaning(c)) hopes << FromGbk(meaning->implied);
  }
  view.meaning->setText(hopes.join(QStringLiteral("、")));
  view.meaning->setToolTip(FromGbk(NameMeaning(split.given)));
}

void FateWindow::ShowCards() {
  std::size_t found = 0;
  for (const FateCard& card : cards_) found += card.fullName.empty() ? 0 : 1;
  const QString heading = found == 0 ? QStringLiteral("没有抽到名字") : QStringLiteral("没有更多名字");
  const QString note = found == 0 ? QStringLiteral("没有找到90分以上的名字\n换成单名或双名再试试")
                                  : QStringLiteral("90分以上的名字\n这一组只找到%1个").arg(found);
  for (std::size_t k = 0; k < kFateCardCount; ++k) {
    if (cards_[k].fullName.empty())
      views_[k]->ShowNote(heading, note);
    else
      ShowCardWithMeaning(*views_[k], cards_[k]);
  }
  status_->setText(WhomText() + (found == kFateCardCount
                                     ? QStringLiteral(" · 每个名字都在90分以上")
                                     : QStringLiteral(" · 只找到%1个90分以上的名字").arg(found)));
  UpdateLikeButtons();
}

void FateWindow::ShowNote(const QString& heading, const QString& body) {
  for (FateCardView* view : views_) view->ShowNote(heading, body);
}

void FateWindow::UpdateLikeButtons() {
  for (std::size_t k = 0; k < kFateCardCount; ++k)
    views_[k]->SetLiked(!cards_[k].fullName.empty() && liked_.IsLiked(cards_[k].fullName));
}

void FateWindow::Like(std::size_t card) {
  const std::string& name = cards_[card].fullName;
  if (name.empty()) return;
  LikeName(liked_, messages_, this, Title(), name);
}

void FateWindow::Copy(std::size_t card) {
  const std::string& name = cards_[card].fullName;
  if (name.empty()) return;
  QApplication::clipboard()->setText(FromGbk(name));
  messages_.Information(this, Title(), QStringLiteral("已复制到剪辑板！"));
}

void FateWindow::closeEvent(QCloseEvent* event) {
  StopDraw();
  QDialog::closeEvent(event);
}

void FateWindow::done(int result) {
  StopDraw();
  QDialog::done(result);
}

}  // namespace qorvel
