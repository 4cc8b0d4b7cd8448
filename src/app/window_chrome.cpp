#include "app/window_chrome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWindow>

#include "ui_support/gbk_qt.h"
#include "ui_support/line_icons.h"
#include "ui_support/palette.h"

namespace qorvel {

namespace {
constexpr int kTitleHeight = 36;
constexpr int kButtonSize = 32;
}  // namespace

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("titleBar"));
  setFixedHeight(kTitleHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 0, 4, 0);
  layout->setSpacing(2);

  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(20, 20));
  layout->addWidget(icon);
  layout->addSpacing(6);

  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("captionLabel"));
  caption_->setStyleSheet(palette::Themed(u"color:@onAccent;font-weight:500;"));
  layout->addWidget(caption_);
  layout->addSpacing(16);
  toolbarText_ = new QLabel(this);
  toolbarText_->setObjectName(QStringLiteral("toolbarTextLabel"));
  toolbarText_->setStyleSheet(palette::Themed(u"color:@captionOnAccent;"));
  toolbarText_->hide();
  layout->addWidget(toolbarText_, 1);
  layout->addStretch(0);

  connect(AddButton(layout, LineIcon::Skin, QStringLiteral("skinButton"), QStringLiteral("换肤中心 ")),
          &QToolButton::clicked, this, &TitleBar::skinClicked);
  connect(AddButton(layout, LineIcon::Menu, QStringLiteral("menuButton"), QStringLiteral("菜单 ")),
          &QToolButton::clicked, this, &TitleBar::menuClicked);
  connect(AddButton(layout, LineIcon::Minimise, QStringLiteral("minimiseButton"), QStringLiteral("最小化 ")),
          &QToolButton::clicked, this, &TitleBar::minimiseClicked);
  maximise_ =
      AddButton(layout, LineIcon::Maximise, QStringLiteral("maximiseButton"), QStringLiteral("最大化 "));
  connect(maximise_, &QToolButton::clicked, this, &TitleBar::maximiseClicked);
  connect(AddButton(layout, LineIcon::Close, QStringLiteral("closeButton"), QStringLiteral("关闭 ")),
          &QToolButton::clicked, this, &TitleBar::closeClicked);
}

QToolButton* TitleBar::AddButton(QHBoxLayout* layout, LineIcon icon, const QString& name,
                                 const QString& tip) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(kButtonSize, kButtonSize - 4);
  button->setIconSize(QSize(18, 18));
  button->setIcon(LineIconSet(icon, palette::kOnAccent, palette::kOnAccent, 18, devicePixelRatioF()));
  button->setStyleSheet(palette::Themed(
      u"QToolButton{border:none;border-radius:6px;background:transparent;}"
      "QToolButton:hover{background:@veilHover;}QToolButton:pressed{background:@veilPressed;}"));
  layout->addWidget(button);
  return button;
}

void TitleBar::SetCaption(const QString& caption) { caption_->setText(caption); }

void TitleBar::SetToolbarText(const QString& text) {
  toolbarText_->setText(text);
  toolbarText_->setVisible(!text.isEmpty());
}

void TitleBar::SetMaximised(bool maximised) {
  maximise_->setToolTip(maximised ? QStringLiteral("还原 ") : QStringLiteral("最大化 "));
  maximise_->setIcon(LineIconSet(maximised ? LineIcon::Restore : LineIcon::Maximise, palette::kOnAccent,
                                 palette::kOnAccent, 18, devicePixelRatioF()));
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, width(), 0);
  gradient.setColorAt(0, palette::kCoral);
  gradient.setColorAt(1, palette::kCoralHover);
  painter.fillRect(rect(), gradient);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QWidget* top = window();
  if (top->windowHandle() && top->windowHandle()->startSystemMove()) return;
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton) && !window()->isMaximized())
    window()->move(event->globalPosition().toPoint() - dragOffset_);
}

void TitleBar::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit maximiseClicked();
}

NavigationItem::NavigationItem(LineIcon icon, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setText(NavigationCaption(caption));
  setFixedSize(76, 71);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void NavigationItem::SetHighlighted(bool on) {
  highlighted_ = on;
  update();
}

void NavigationItem::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void NavigationItem::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void NavigationItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
  QColor ink = palette::kInk;
  if (highlighted_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? palette::kCoralPressed : palette::kCoral);
    painter.drawRoundedRect(box, 8, 8);
    ink = palette::kOnAccent;
  } else if (hovered_ || hasFocus()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::kVeilButton);
    painter.drawRoundedRect(box, 8, 8);
  }
  if (hasFocus()) {  // the keyboard focus: a 2 px teal frame
    painter.setPen(QPen(palette::kTeal, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
  }
  const int iconSize = 28;
  const QPixmap icon = LineIconPixmap(icon_, ink, iconSize, devicePixelRatioF());
  painter.drawPixmap(QPoint((width() - iconSize) / 2, 9), icon);
  painter.setPen(ink);
  QFont f = font();
  painter.setFont(f);
  painter.drawText(QRect(0, 9 + iconSize + 2, width(), height() - iconSize - 13),
                   Qt::AlignHCenter | Qt::AlignTop, text());
}

QString NavigationCaption(const QString& caption) {
  const auto gbk = ToGbk(caption);
  if (!gbk || gbk->size() <= 8) return caption;
  return FromGbk(std::string_view(*gbk).substr(0, 4)) + QStringLiteral("...");
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("navigationBar"));
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(10, 0, 10, 0);
  layout_->setSpacing(0);
  layout_->addStretch(1);
  setFixedHeight(71);
}

NavigationItem* NavigationBar::AddItem(LineIcon icon, const QString& caption, const QString& objectName) {
  auto* item = new NavigationItem(icon, caption, this);
  item->setObjectName(objectName);
  const int number = static_cast<int>(items_.size()) + 1;
  items_.push_back(item);
  layout_->insertWidget(layout_->count() - 1, item);
  connect(item, &QAbstractButton::clicked, this, [this, number] { emit itemClicked(number); });
  return item;
}

void NavigationBar::Highlight(int item) {
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->SetHighlighted(static_cast<int>(i) + 1 == item);
}

void NavigationBar::Unhighlight(int item) {
  if (NavigationItem* it = Item(item)) it->SetHighlighted(false);
}

int NavigationBar::HighlightedItem() const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->IsHighlighted()) return static_cast<int>(i) + 1;
  return 0;
}

NavigationItem* NavigationBar::Item(int item) const {
  if (item < 1 || item > Count()) return nullptr;
  return items_[item - 1];
}

}  // namespace qorvel
