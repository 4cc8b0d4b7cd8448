#include "app/home_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "ui_support/baby_profile_form.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/line_icons.h"
#include "ui_support/palette.h"

namespace qorvel {

// The cloud status picture: a cloud that pulses while connecting, with a
// check when connected and a cross when the connection failed.
class CloudStatusPicture : public QWidget {
 public:
  explicit CloudStatusPicture(QWidget* parent) : QWidget(parent) {
    setFixedSize(24, 24);
    timer_.setInterval(120);
    connect(&timer_, &QTimer::timeout, this, [this] {
      phase_ = (phase_ + 1) % 8;
      update();
    });
  }
  void SetStatus(CloudStatus status) {
    status_ = status;
    if (status == CloudStatus::Connecting) {
      if (isVisible()) timer_.start();
    } else {
      timer_.stop();
    }
    update();
  }

 protected:
  void showEvent(QShowEvent*) override {
    if (status_ == CloudStatus::Connecting) timer_.start();
  }
  void hideEvent(QHideEvent*) override { timer_.stop(); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (status_) {
      case CloudStatus::Connected:
        painter.drawPixmap(0, 0,
                           LineIconPixmap(LineIcon::CloudSuccess, palette::kTeal, 24, devicePixelRatioF()));
        return;
      case CloudStatus::Failed:
        painter.drawPixmap(
            0, 0, LineIconPixmap(LineIcon::CloudFailure, palette::kDeepRed, 24, devicePixelRatioF()));
        return;
      case CloudStatus::Connecting: {
        painter.drawPixmap(0, 0, LineIconPixmap(LineIcon::Cloud, palette::kMuted, 24, devicePixelRatioF()));
        // Three dots inside the cloud, one lit after the other.
        for (int i = 0; i < 3; ++i) {
          painter.setPen(Qt::NoPen);
          painter.setBrush(i == (phase_ % 4) ? palette::kCoral : palette::kLine);
          painter.drawEllipse(QPointF(9.0 + 3.2 * i, 14.2), 1.3, 1.3);
        }
        return;
      }
    }
  }

 private:
  CloudStatus status_ = CloudStatus::Connecting;
  QTimer timer_;
  int phase_ = 0;
};

namespace {

QFrame* MakeCard(QWidget* parent, const QString& name) {
  auto* card = new QFrame(parent);
  card->setObjectName(name);
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet(
      palette::Themed(u"QFrame#%1{background:@card;border:1px solid @line;border-radius:14px;}").arg(name));
  return card;
}

}  // namespace

HomePage::HomePage(BabyProfileStore& profile, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("homePage"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);

  auto* left = new QVBoxLayout;
  left->setSpacing(16);
  left->addWidget(BuildBasicInfoGroup(profile));
  left->addWidget(BuildNamingModes());
  left->addStretch(1);
  layout->addLayout(left, 5);

  auto* right = new QVBoxLayout;
  right->setSpacing(16);
  right->addWidget(BuildUserPanel());
  right->addWidget(BuildNewsPanel(), 1);
  right->addWidget(BuildCloudStatus());
  layout->addLayout(right, 6);
}

QWidget* HomePage::BuildBasicInfoGroup(BabyProfileStore& profile) {
  auto* group = new QGroupBox(QStringLiteral("① 基本信息设置"), this);
  group->setObjectName(QStringLiteral("basicInfoGroup"));
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(16, 16, 16, 16);
  profileForm_ = new BabyProfileForm(profile, BabyProfileForm::Style::kPanel, group);
  layout->addWidget(profileForm_);

  auto* save = new QPushButton(QStringLiteral("保存基本信息"), group);
  save->setObjectName(QStringLiteral("saveBasicInfoButton"));
  save->setProperty("primary", true);
  save->setMinimumHeight(32);
  connect(save, &QPushButton::clicked, this, &HomePage::saveClicked);
  profileForm_->AppendRow(save);
  return group;
}

QWidget* HomePage::BuildNamingModes() {
  auto* group = new QGroupBox(QStringLiteral("② 选择取名方式"), this);
  group->setObjectName(QStringLiteral("namingModeGroup"));
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(16, 16, 16, 16);
  grid->setSpacing(8);
  struct Mode {
    NamingMode mode;
    const char* caption;
    const char* name;
    LineIcon icon;
  };
  const Mode modes[] = {
      {NamingMode::Normal, "普通取名", "normalNamingButton", LineIcon::Naming},
      {NamingMode::HighScore, "高分取名", "highScoreNamingButton", LineIcon::Evaluation},
      {NamingMode::Poetry, "诗词取名", "poetryNamingButton", LineIcon::Poetry},
      {NamingMode::Fate, "缘分取名", "fateNamingButton", LineIcon::Liked},
  };
  int i = 0;
  for (const Mode& m : modes) {
    auto* button = new QPushButton(QString::fromUtf8(m.caption), group);
    button->setObjectName(QString::fromUtf8(m.name));
    button->setIcon(LineIconSet(m.icon, palette::kTeal, palette::kTeal, 20, devicePixelRatioF()));
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(40);
    const NamingMode mode = m.mode;
    connect(button, &QPushButton::clicked, this, [this, mode] { emit namingModeClicked(mode); });
    grid->addWidget(button, i / 2, i % 2);
    ++i;
  }
  return group;
}

QWidget* HomePage::BuildUserPanel() {
  QFrame* card = MakeCard(this, QStringLiteral("userPanel"));
  auto* layout = new QHBoxLayout(card);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(12);
  auto* picture = new QLabel(card);
  picture->setObjectName(QStringLiteral("userPicture"));
  picture->setPixmap(UserPanelPixmap(64, devicePixelRatioF()));
  picture->setFixedSize(64, 64);
  layout->addWidget(picture);

  auto* text = new QVBoxLayout;
  text->setSpacing(4);
  auto* caption = new QLabel(QStringLiteral("计算机名称："), card);
  caption->setStyleSheet(palette::Themed(u"color:@muted;"));
  machineName_ = new QLabel(card);
  machineName_->setObjectName(QStringLiteral("machineNameLabel"));
  machineName_->setStyleSheet(palette::Themed(u"color:@ink;font-weight:500;"));
  text->addStretch(1);
  text->addWidget(caption);
  text->addWidget(machineName_);
  text->addStretch(1);
  layout->addLayout(text, 1);

  auto* tutorial = new QToolButton(card);
  tutorial->setObjectName(QStringLiteral("tutorialButton"));
  tutorial->setText(QStringLiteral("视频教学"));
  tutorial->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tutorial->setIcon(
      LineIconSet(LineIcon::Video, palette::kCoral, palette::kCoralPressed, 28, devicePixelRatioF()));
  tutorial->setIconSize(QSize(28, 28));
  tutorial->setAutoRaise(true);
  tutorial->setCursor(Qt::PointingHandCursor);
  tutorial->setMinimumSize(72, 60);
  connect(tutorial, &QToolButton::clicked, this, &HomePage::tutorialClicked);
  layout->addWidget(tutorial);
  return card;
}

QWidget* HomePage::BuildNewsPanel() {
  QFrame* card = MakeCard(this, QStringLiteral("newsPanel"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(1, 1, 1, 1);
  news_ = new QStackedWidget(card);
  news_->setObjectName(QStringLiteral("newsStack"));
  news_->setMinimumHeight(180);

  auto* loading = new QWidget(news_);
  loading->setObjectName(QStringLiteral("newsLoadingPage"));
  auto* l = new QVBoxLayout(loading);
  l->addStretch(1);
  auto* picture = new QLabel(loading);
  picture->setPixmap(LineIconPixmap(LineIcon::News, palette::kTeal, 48, devicePixelRatioF()));
  picture->setAlignment(Qt::AlignCenter);
  l->addWidget(picture);
  auto* loadingText = new QLabel(QStringLiteral("载入中……"), loading);
  loadingText->setObjectName(QStringLiteral("newsLoadingLabel"));
  loadingText->setAlignment(Qt::AlignCenter);
  loadingText->setStyleSheet(palette::Themed(u"color:@muted;"));
  l->addWidget(loadingText);
  l->addStretch(1);

  newsViewHolder_ = new QWidget(news_);
  newsViewHolder_->setObjectName(QStringLiteral("newsViewPage"));
  auto* holderLayout = new QVBoxLayout(newsViewHolder_);
  holderLayout->setContentsMargins(8, 8, 8, 8);

  auto* failed = new QWidget(news_);
  failed->setObjectName(QStringLiteral("newsFailedPage"));
  auto* f = new QVBoxLayout(failed);
  f->addStretch(1);
  auto* failedText = new QLabel(QStringLiteral("读取失败!"), failed);
  failedText->setObjectName(QStringLiteral("newsFailedLabel"));
  failedText->setAlignment(Qt::AlignCenter);
  failedText->setStyleSheet(palette::Themed(u"color:@muted;"));
  f->addWidget(failedText);
  newsRetry_ = new QPushButton(QStringLiteral("点击重试"), failed);
  newsRetry_->setObjectName(QStringLiteral("newsRetryButton"));
  newsRetry_->setMinimumHeight(30);
  auto* retryRow = new QHBoxLayout;
  retryRow->addStretch(1);
  retryRow->addWidget(newsRetry_);
  retryRow->addStretch(1);
  f->addLayout(retryRow);
  f->addStretch(1);
  connect(newsRetry_, &QPushButton::clicked, this, [this] {
    ShowNewsPage(NewsPage::Loading);
    LoadNews();
  });

  news_->addWidget(loading);
  news_->addWidget(newsViewHolder_);
  news_->addWidget(failed);
  layout->addWidget(news_);

  newsTimer_ = new QTimer(this);
  newsTimer_->setObjectName(QStringLiteral("newsTimer"));
  newsTimer_->setSingleShot(true);
  connect(newsTimer_, &QTimer::timeout, this, [this] {
    if (CurrentNewsPage() == NewsPage::Loading) ShowNewsPage(NewsPage::Failed);
    emit newsSettled();
  });
  return card;
}

QWidget* HomePage::BuildCloudStatus() {
  QFrame* card = MakeCard(this, QStringLiteral("cloudStatusPanel"));
  auto* layout = new QHBoxLayout(card);
  layout->setContentsMargins(16, 6, 8, 6);
  layout->setSpacing(8);
  cloudPicture_ = new CloudStatusPicture(card);
  cloudPicture_->setObjectName(QStringLiteral("cloudStatusPicture"));
  layout->addWidget(cloudPicture_);
  cloudText_ = new QLabel(QStringLiteral("正在连接云服务器..."), card);
  cloudText_->setObjectName(QStringLiteral("cloudStatusLabel"));
  layout->addWidget(cloudText_);
  poolVersion_ = new QLabel(card);
  poolVersion_->setObjectName(QStringLiteral("poolVersionLabel"));
  poolVersion_->setStyleSheet(palette::Themed(u"color:@muted;"));
  layout->addWidget(poolVersion_);
  layout->addStretch(1);
  auto* refresh = new QToolButton(card);
  refresh->setObjectName(QStringLiteral("refreshButton"));
  refresh->setToolTip(QStringLiteral("刷新名库"));
  refresh->setIcon(LineIconSet(LineIcon::Refresh, palette::kTeal, palette::kCoral, 20, devicePixelRatioF()));
  refresh->setIconSize(QSize(20, 20));
  refresh->setAutoRaise(true);
  refresh->setCursor(Qt::PointingHandCursor);
  connect(refresh, &QToolButton::clicked, this, &HomePage::refreshClicked);
  layout->addWidget(refresh);
  return card;
}

QLineEdit* HomePage::SurnameEdit() const { return profileForm_->SurnameEdit(); }

void HomePage::SetMachineName(const QString& name) { machineName_->setText(name); }

void HomePage::SetPoolVersion(const QString& version) {
  poolVersion_->setText(version.isEmpty() ? QString() : u'(' + version + u')');
}

void HomePage::SetCloudStatus(CloudStatus status) {
  cloudStatus_ = status;
  cloudPicture_->SetStatus(status);
  switch (status) {
    case CloudStatus::Connecting:
      cloudText_->setText(QStringLiteral("正在连接云服务器..."));
      break;
    case CloudStatus::Connected:
      cloudText_->setText(QStringLiteral("成功连接至云服务器"));
      break;
    case CloudStatus::Failed:
      cloudText_->setText(QStringLiteral("连接云服务器失败"));
      break;
  }
}

void HomePage::StartNews(const QString& address, std::chrono::milliseconds timeout, BrowserOpener opener) {
  newsTimeout_ = timeout;
  opener_ = std::move(opener);
  newsAddress_ = QUrl(address.trimmed());
  if (address.trimmed().isEmpty()) {
    newsRetry_->hide();
    ShowNewsPage(NewsPage::Failed);
    emit newsSettled();
    return;
  }
  newsRetry_->show();
  ShowNewsPage(NewsPage::Loading);
}

void HomePage::LoadNews() {
  if (newsAddress_.isEmpty()) return;
  if (!newsView_) {
    // The web engine starts only when there is a page to show.
    newsView_ = new QWebEngineView(newsViewHolder_);
    newsView_->setObjectName(QStringLiteral("newsView"));
    newsView_->setPage(new GuardedWebPage(newsView_, opener_));
    // The browser's own menu (back, reload, page source) is no use here.
    newsView_->setContextMenuPolicy(Qt::NoContextMenu);
    newsViewHolder_->layout()->addWidget(newsView_);
    connect(newsView_, &QWebEngineView::loadFinished, this, [this](bool ok) {
      if (ok && newsView_->url().adjusted(QUrl::StripTrailingSlash) ==
                    newsAddress_.adjusted(QUrl::StripTrailingSlash)) {
        newsTimer_->stop();
        ShowNewsPage(NewsPage::Loaded);
      }
      emit newsSettled();
    });
  }
  newsTimer_->start(static_cast<int>(newsTimeout_.count()));
  newsView_->load(newsAddress_);
}

void HomePage::ShowNewsPage(NewsPage page) { news_->setCurrentIndex(static_cast<int>(page)); }

NewsPage HomePage::CurrentNewsPage() const { return static_cast<NewsPage>(news_->currentIndex()); }

}  // namespace qorvel
