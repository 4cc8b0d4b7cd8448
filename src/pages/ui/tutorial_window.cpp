#include "pages/ui/tutorial_window.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "pages/web_pages.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/palette.h"
#include "ui_support/web_surface.h"

namespace qorvel {

namespace {

// The list and the video frame sit side by side with equal outer margins;
// the frame grows with the window (width - 243, height - 74), the list with
// its height (height - 97), and the video inside the frame keeps a 1-pixel
// border (width - 245, height - 76).
constexpr int kMargin = 22;
constexpr int kTop = 16;
constexpr int kListWidth = 192;
constexpr int kListTop = kTop + 23;
constexpr int kFrameLeft = kMargin + kListWidth + 7;
constexpr int kBarHeight = 30;

}  // namespace

TutorialWindow::TutorialWindow(std::vector<std::string> videos, QWidget* parent)
    : QDialog(parent), videos_(std::move(videos)) {
  PrepareForWebContent(this);  // no re-created native window when a page first shows
  setObjectName(QStringLiteral("tutorialWindow"));
  setWindowTitle(QStringLiteral("教学视频"));
  setModal(true);
  setMinimumSize(kMinimumSize);

  listHeading_ = new QLabel(QStringLiteral("视频列表"), this);
  listHeading_->setObjectName(QStringLiteral("videoListHeading"));
  listHeading_->setProperty("role", QStringLiteral("heading"));

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("videoList"));
  list_->setAccessibleName(QStringLiteral("视频列表"));
  list_->setColumnCount(2);
  list_->setHeaderLabels({QStringLiteral("标题"), QStringLiteral("地址")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Whole titles, wrapped to the list's width; the address shows under the
  // video, so its column stays hidden.
  list_->setColumnHidden(1, true);
  list_->header()->setStretchLastSection(true);
  list_->setWordWrap(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  frame_ = new QFrame(this);
  frame_->setObjectName(QStringLiteral("videoFrame"));
  frame_->setStyleSheet(palette::Themed(
      u"QFrame#videoFrame { background: @card; border: 1px solid @line; border-radius: 0; }"));
  emptyHint_ = new QLabel(frame_);
  emptyHint_->setObjectName(QStringLiteral("videoHint"));
  emptyHint_->setAlignment(Qt::AlignCenter);
  emptyHint_->setProperty("role", QStringLiteral("muted"));
  emptyHint_->setStyleSheet(palette::Themed(u"color: @muted; border: none;"));

  addressLabel_ = new QLabel(this);
  addressLabel_->setObjectName(QStringLiteral("videoAddressLabel"));
  addressLabel_->setProperty("role", QStringLiteral("muted"));
  addressLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  browserButton_ = new QPushButton(QStringLiteral("在浏览器中打开"), this);
  browserButton_->setObjectName(QStringLiteral("openInBrowserButton"));
  browserButton_->setAutoDefault(false);
  browserButton_->setEnabled(false);
  connect(browserButton_, &QPushButton::clicked, this, [this] {
    const std::optional<std::string> gbk = ToGbk(currentAddress_);
    const QUrl address = gbk ? WebPageAddress(*gbk) : QUrl();
    if (!address.isEmpty() && openExternal_) openExternal_(address);
  });

  for (const std::string& entry : videos_) {
    const VideoEntry video = SplitVideoEntry(entry);
    auto* item = new QTreeWidgetItem(list_, {FromGbk(video.title), FromGbk(video.address)});
    item->setToolTip(0, item->text(0));
    item->setToolTip(1, item->text(1));
  }
  emptyHint_->setText(videos_.empty() ? QStringLiteral("暂时没有教学视频。")
                                      : QStringLiteral("请在左边的列表里选一个视频。"));
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &TutorialWindow::OnVideoChosen);

  resize(kMinimumSize);
  sizeHandling_ = true;
  LayOut();
}

void TutorialWindow::OnVideoChosen() {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  const QTreeWidgetItem* item = selected.first();
  setWindowTitle(QStringLiteral("视频教学  -  ") + item->text(0));
  ShowAddress(item->text(1));
}

void TutorialWindow::ShowAddress(const QString& address) {
  currentAddress_ = address;
  addressLabel_->setText(fontMetrics().elidedText(address, Qt::ElideMiddle, addressLabel_->width()));
  addressLabel_->setToolTip(address);
  const std::optional<std::string> gbk = ToGbk(address);
  const QUrl url = gbk ? WebPageAddress(*gbk) : QUrl();
  browserButton_->setEnabled(!url.isEmpty());
  if (url.isEmpty()) {
    // An empty (or not a web) address shows no page.
    if (view_ != nullptr) view_->setUrl(QUrl());
    emptyHint_->setText(address.isEmpty() ? QStringLiteral("这个视频没有地址。")
                                          : QStringLiteral("这个视频的地址无法打开。"));
    emptyHint_->raise();
    emptyHint_->show();
    if (view_ != nullptr) view_->hide();
    return;
  }
  if (view_ == nullptr) {
    view_ = CreateGuardedWebView(frame_, [this](const QUrl& target) {
      if (openExternal_) openExternal_(target);
    });
    view_->setObjectName(QStringLiteral("videoView"));
    // Choosing a video in the list is the user's request to play it.
    view_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    LayOut();
  }
  emptyHint_->hide();
  view_->show();
  view_->setUrl(url);
}

void TutorialWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!sizeHandling_) return;
  sizeHandling_ = false;  // laying out never resizes the window, but keep it single
  LayOut();
  sizeHandling_ = true;
}

void TutorialWindow::LayOut() {
  const int w = std::max(width(), kMinimumSize.width());
  const int h = std::max(height(), kMinimumSize.height());
  listHeading_->setGeometry(kMargin, kTop - 6, kListWidth, kListTop - kTop + 2);
  listHeading_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  list_->setGeometry(kMargin, kListTop, kListWidth, h - 97);
  frame_->setGeometry(kFrameLeft, kTop, w - 243, h - 74);
  const QRect inner(1, 1, w - 245, h - 76);
  emptyHint_->setGeometry(inner);
  if (view_ != nullptr) view_->setGeometry(inner);
  const int barTop = kTop + (h - 74) + 12;
  const int buttonWidth = browserButton_->sizeHint().width();
  browserButton_->setGeometry(w - kMargin - buttonWidth, barTop, buttonWidth, kBarHeight);
  addressLabel_->setGeometry(kFrameLeft, barTop, w - kMargin - buttonWidth - 12 - kFrameLeft, kBarHeight);
}

}  // namespace qorvel
