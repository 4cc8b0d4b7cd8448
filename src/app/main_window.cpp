/*
 * Builds and runs the frameless main window: a title bar with its menu, a navigation bar above a
 * stack of pages, and the modal windows that the pages and the menu open. Start loads the skin,
 * caption and launcher question, shows the window with a clock-driven fade, and starts background
 * start-up work. That work's steps restore local data and apply the cloud configuration, and the
 * cloud step runs the update check and starts a pool refresh. Once at least two steps are applied
 * and a refresh has ended, FinishStartup enables generation and loads the news panel. The close
 * button, the menu and the exit item all go through RequestExit, which stops background work and
 * fades out before EndProgram quits.
 */
#include "app/main_window.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/app_context.h"
#include "app/desktop_integration.h"
#include "app/home_page.h"
#include "app/window_chrome.h"
#include "appearance/ui/skin_window.h"
#include "appearance/ui/startup_skin.h"
#include "base/builtin_texts.h"
#include "calendar/ui/birth_chart_window.h"
#include "cloud/update_check.h"
#include "collections/ui/liked_names_window.h"
#include "generation/ui/fate_window.h"
#include "generation/ui/naming_page.h"
#include "generation/ui/nickname_page.h"
#include "generation/ui/poetry_page.h"
#include "generation/ui/recommendations_window.h"
#include "numerology/ui/evaluation_page.h"
#include "numerology/ui/tools_page.h"
#include "pages/ui/about_window.h"
#include "pages/ui/dream_window.h"
#include "pages/ui/knowledge_pages.h"
#include "pages/ui/surname_origin_window.h"
#include "pages/ui/tutorial_window.h"
#include "ui_support/baby_profile_form.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/line_icons.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"
#include "ui_support/web_surface.h"

namespace qorvel {
namespace {

// The number of clock-driven ticks in a fade, in and out alike.
constexpr int kFadeSteps = 15;
// The opacity lost per fade-out step. From 255, step 15 sets 255 - 15*15 = 30, just before
// EndProgram closes the window.
constexpr int kFadeStepSize = 15;

// Turns a built-in UTF-8 text of the given role into a QString for dialogs and captions.
QString Text(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

// One navigation item: its icon, caption, object name and the page it shows.
struct ItemSpec {
  NavItem item;
  LineIcon icon;
  const char* caption;
  const char* objectName;
  // The value must equal the item's position in kPages. For example, Poetry's 7 is poetryPage, the
  // eighth entry.
  int page;  // position in the page area, -1 for items that open something else
};

// The order of this table is the order in which BuildChrome adds the items to the navigation bar.
const ItemSpec kItems[] = {
    {NavItem::Home, LineIcon::Home, "首页", "homeNavItem", 0},
    {NavItem::Naming, LineIcon::Naming, "宝宝取名", "namingNavItem", 1},
    {NavItem::Poetry, LineIcon::Poetry, "诗词取名", "poetryNavItem", 7},
    {NavItem::Liked, LineIcon::Liked, "关注列表", "likedNavItem", -1},
    {NavItem::Evaluation, LineIcon::Evaluation, "姓名评分", "evaluationNavItem", 2},
    {NavItem::Nickname, LineIcon::Nickname, "宝宝小名", "nicknameNavItem", 5},
    {NavItem::NamingKnowledge, LineIcon::NamingKnowledge, "取名知识", "namingKnowledgeNavItem", 3},
    {NavItem::ParentingKnowledge, LineIcon::ParentingKnowledge, "育儿知识", "parentingKnowledgeNavItem", 4},
    {NavItem::Tools, LineIcon::Tools, "趣味工具", "toolsNavItem", 6},
    {NavItem::Exit, LineIcon::Exit, "退出软件", "exitNavItem", -1},
};

// Looks up the page position of a navigation item value with a linear search. It returns -1 for
// Liked and Exit, which have no page, and for any value that is not in kItems.
int PageOfItem(int item) {
  for (const ItemSpec& s : kItems)
    if (static_cast<int>(s.item) == item) return s.page;
  return -1;
}

// The pages of the page area in their positions, and the page titles of
// those that later work fills.
struct PageSpec {
  // Used both to decide which page class BuildPages builds and as that page's object name.
  const char* objectName;
  const char* title;
};
// BuildPages adds the pages in this order, so each entry's index is its stack position. Reordering
// it breaks the page numbers in kItems.
const PageSpec kPages[] = {
    {"homePage", "首页"},
    {"namingPage", "宝宝取名"},
    {"evaluationPage", "姓名评分"},
    {"namingKnowledgePage", "取名知识"},
    {"parentingKnowledgePage", "育儿知识"},
    {"nicknamePage", "宝宝小名"},
    {"toolsPage", "趣味工具"},
    {"poetryPage", "诗词取名"},
};

// What the update path does in the window program.
class WindowUpdateActions final : public UpdateActions {
 public:
  // Carries the window that notices are parented to, the caption they show and the opener used for
  // links.
  WindowUpdateActions(QWidget* window, MessageService& messages, QString caption, BrowserOpener opener)
      : window_(window), messages_(messages), caption_(std::move(caption)), opener_(std::move(opener)) {}
  // The update check hands over its text in GBK, which is turned into a QString before the
  // information box shows it.
  void ShowNotice(const std::string& text) override {
    messages_.Information(window_, caption_, FromGbk(text));
  }
  // Counts a path as present only when this process may execute it, not merely when it exists.
  bool FileExists(const std::filesystem::path& path) override { return ::access(path.c_str(), X_OK) == 0; }
  void StartProgram(const std::vector<std::string>& argv) override { SpawnDetached(argv); }
  // The address is converted from GBK and trimmed. It is passed to the opener only when
  // IsBrowserAddress accepts it, and otherwise it is dropped without a message.
  void OpenInBrowser(const std::string& url) override {
    const QUrl address(FromGbk(url).trimmed());
    if (IsBrowserAddress(address)) opener_(address);
  }
  // Only records the request. The program is ended by RunUpdateCheck, through EndProgram, when
  // CheckForUpdate returns false.
  void EndProcess(int) override { ended = true; }
  bool ended = false;

 private:
  QWidget* window_;
  MessageService& messages_;
  QString caption_;
  BrowserOpener opener_;
};

}  // namespace

// The window has no system frame, so the title bar and the size grip built below stand in for it.
MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(context) {
  PrepareForWebContent(this);  // no re-created native window when a page first shows
  setObjectName(QStringLiteral("mainWindow"));
  setWindowIcon(AppIcon());
  setAttribute(Qt::WA_TranslucentBackground, false);
  // Links open in the system's default handler. The same opener goes to the update actions, the
  // news panel and the dream window.
  opener_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  resize(980, 680);
  setMinimumSize(800, 600);
  // The chrome must exist before BuildPages, which adds its page holder to the layout that
  // BuildChrome creates.
  BuildChrome();
  BuildPages();

  fadeTimer_ = new QTimer(this);
  // The tick interval is the configured fade step. The handler below still counts steps from
  // elapsed time, not from ticks.
  fadeTimer_->setInterval(static_cast<int>(context_.Timing().fadeStep.count()));
  connect(fadeTimer_, &QTimer::timeout, this, [this] {
    // Steps follow the clock, so a busy moment shortens the fade instead of
    // lengthening it: it ends on time.
    const qint64 stepMs = std::max<qint64>(1, context_.Timing().fadeStep.count());
    // For example, with a 20 ms step, 95 ms elapsed gives 95/20 + 1 = 5. The clamp moves at least
    // one step per tick even when ticks come early, and it stops at 15 after a long stall. The max
    // with 1 above keeps a zero step from dividing by zero.
    fadeStep_ = std::clamp(static_cast<int>(fadeClock_.elapsed() / stepMs) + 1, fadeStep_ + 1, kFadeSteps);
    if (fadingOut_) {
      SetOpacity(255 - kFadeStepSize * fadeStep_);
      if (fadeStep_ >= kFadeSteps) {
        fadeTimer_->stop();
        EndProgram();
      }
    } else {
      // Up to the saved transparency, not past it.
      SetOpacity(targetOpacity_ * fadeStep_ / kFadeSteps);
      if (fadeStep_ >= kFadeSteps) {
        fadeTimer_->stop();
        // Sets the exact target at the end, so the last value does not depend on rounding.
        SetOpacity(targetOpacity_);
        // The news load was deferred by FinishStartup while this fade ran. It is posted now, and
        // std::exchange clears the flag so it runs only once.
        if (std::exchange(newsAfterFade_, false)) QTimer::singleShot(0, home_, &HomePage::LoadNews);
      }
    }
  });
}

MainWindow::~MainWindow() {
  // Running work stops at its next check; the bounded wait keeps what it
  // uses (the HTTP client maker of the context) alive until then.
  StopBackgroundWork();
  // The wait is bounded by the configured exit wait. Work still running after that is left as it
  // is.
  QThreadPool::globalInstance()->waitForDone(static_cast<int>(context_.Timing().exitWait.count()));
}

void MainWindow::BuildChrome() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  titleBar_ = new TitleBar(this);
  layout->addWidget(titleBar_);
  // Goes through RequestExit so the exit question is asked and the window fades out.
  connect(titleBar_, &TitleBar::closeClicked, this, [this] { RequestExit(); });
  connect(titleBar_, &TitleBar::skinClicked, this, &MainWindow::OpenSkinCentre);
  connect(titleBar_, &TitleBar::minimiseClicked, this, &QWidget::showMinimized);
  connect(titleBar_, &TitleBar::maximiseClicked, this,
          [this] { isMaximized() ? showNormal() : showMaximized(); });

  mainMenu_ = new QMenu(this);
  mainMenu_->setObjectName(QStringLiteral("mainMenu"));
  QAction* tutorials = mainMenu_->addAction(QStringLiteral("视频教学"));
  tutorials->setObjectName(QStringLiteral("tutorialAction"));
  connect(tutorials, &QAction::triggered, this, &MainWindow::OpenTutorials);
  mainMenu_->addSeparator();
  QAction* about = mainMenu_->addAction(QStringLiteral("关于我们"));
  about->setObjectName(QStringLiteral("aboutAction"));
  connect(about, &QAction::triggered, this, &MainWindow::OpenAbout);
  mainMenu_->addSeparator();
  QAction* exit = mainMenu_->addAction(QStringLiteral("退出软件"));
  exit->setObjectName(QStringLiteral("exitAction"));
  connect(exit, &QAction::triggered, this, [this] { RequestExit(); });
  connect(titleBar_, &TitleBar::menuClicked, this, [this] {
    auto* button = titleBar_->findChild<QToolButton*>(QStringLiteral("menuButton"));
    // The menu drops down from the lower-left corner of the title bar's menu button.
    mainMenu_->popup(button->mapToGlobal(QPoint(0, button->height())));
  });

  navigation_ = new NavigationBar(this);
  for (const ItemSpec& s : kItems)
    navigation_->AddItem(s.icon, QString::fromUtf8(s.caption), QString::fromUtf8(s.objectName));
  navigation_->setAttribute(Qt::WA_StyledBackground);
  navigation_->setStyleSheet(palette::Themed(u"QWidget#navigationBar{background:@veilBar;}"));
  // Item 1 is highlighted only until Start highlights currentPage_.
  navigation_->Highlight(1);
  // Every click goes through OnNavigation, which decides between switching page, opening a window
  // and exiting.
  connect(navigation_, &NavigationBar::itemClicked, this, &MainWindow::OnNavigation);
  layout->addWidget(navigation_);
}

void MainWindow::BuildPages() {
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("pageStack"));
  auto* holder = new QWidget(this);
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(16, 16, 16, 16);
  holderLayout->addWidget(pages_);
  // The holder takes all the stretch, so the title bar and the navigation bar keep their natural
  // heights.
  static_cast<QVBoxLayout*>(layout())->addWidget(holder, 1);
  // Without a system frame, the corner grip resizes the window.
  auto* grip = new QSizeGrip(this);
  grip->setObjectName(QStringLiteral("sizeGrip"));
  grip->setFixedSize(14, 14);
  // This second call replaces the margins set above. The smaller bottom margin brings the grip
  // down to the window's lower edge.
  holderLayout->setContentsMargins(16, 16, 16, 2);
  holderLayout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);

  for (const PageSpec& p : kPages) {
    const QString name = QString::fromUtf8(p.objectName);
    if (name == QLatin1String("homePage")) {
      // Kept in home_, because the connects after this loop and the start-up and refresh paths
      // call into it.
      home_ = new HomePage(context_.Profile(), pages_);
      pages_->addWidget(home_);
      continue;
    }
    if (name == QLatin1String("evaluationPage")) {
      // The evaluation page is given the current year from the context's clock once, when it is
      // built.
      pages_->addWidget(new EvaluationPage(context_.Messages(), context_.GetClock().Today().year(), pages_));
      continue;
    }
    if (name == QLatin1String("toolsPage")) {
      auto* tools = new ToolsPage(pages_);
      connect(tools, &ToolsPage::dreamRequested, this, &MainWindow::OpenDream);
      pages_->addWidget(tools);
      continue;
    }
    if (name == QLatin1String("namingPage")) {
      // Kept in naming_ for the connects below and for setting its mode and cancelling its work.
      naming_ = new NamingPage(context_.Profile(), context_.Pools(), context_.Liked(), context_.Cloud(),
                               context_.LastGeneration(), context_.Messages(), pages_);
      pages_->addWidget(naming_);
      continue;
    }
    if (name == QLatin1String("nicknamePage")) {
      pages_->addWidget(new NicknamePage(context_.Pools(), pages_));
      continue;
    }
    if (name == QLatin1String("namingKnowledgePage")) {
      pages_->addWidget(new NamingKnowledgePage(context_.Cloud(), pages_));
      continue;
    }
    if (name == QLatin1String("parentingKnowledgePage")) {
      pages_->addWidget(new ParentingKnowledgePage(context_.Cloud(), pages_));
      continue;
    }
    if (name == QLatin1String("poetryPage")) {
      // Kept in poetry_ so StopBackgroundWork can cancel its generation.
      poetry_ = new PoetryPage(context_.Liked(), context_.Profile(), context_.Pools(), context_.Cloud(),
                               context_.Messages(), context_.Printer(), pages_);
      pages_->addWidget(poetry_);
      continue;
    }
    auto* page = new QFrame(pages_);
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(
        palette::Themed(u"QFrame#%1{background:@card;border:1px solid @line;border-radius:14px;}").arg(name));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(24, 20, 24, 20);
    auto* title = new QLabel(QString::fromUtf8(p.title), page);
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setStyleSheet(palette::Themed(u"font-size:15pt;color:@teal;font-weight:500;"));
    l->addWidget(title);
    l->addStretch(1);
    pages_->addWidget(page);
  }

  // These connects dereference home_ and naming_, so the loop above must have built both pages.
  connect(home_, &HomePage::saveClicked, this, &MainWindow::SaveBasicInfo);
  connect(naming_, &NamingPage::likedNamesRequested, this, &MainWindow::OpenLikedNames);
  connect(naming_, &NamingPage::fateRequested, this, &MainWindow::OpenFate);
  connect(naming_, &NamingPage::birthChartRequested, this, [this] {
    // A fresh window at each opening, at the baby's birth.
    BirthChartWindow chart(ChartMomentOf(context_.Profile().Profile().birth), this);
    chart.exec();
  });
  // 高分姓名推荐: the names of the last generation, with the baby's birth
  // as the forms show it when each build starts.
  connect(naming_, &NamingPage::recommendationsRequested, this, [this] {
    // With no names from a last generation there is nothing to recommend, so an information box
    // shows and no window opens.
    if (context_.LastGeneration().Current().names.empty()) {
      context_.Messages().Information(this, Caption(), Text(TextRole::RecommendationsNoNames));
      return;
    }
    // Passed as a function, not a value, so the birth texts are read again each time the window
    // asks for them.
    const auto birth = [this] { return BirthTextsOf(context_.Profile().Profile().birth); };
    auto* button = naming_->findChild<QPushButton*>(QStringLiteral("recommendationsButton"));
    // Disabling the button while the modal window runs keeps a second click from opening another
    // one. It is enabled again after exec returns.
    if (button) button->setEnabled(false);
    RecommendationsWindow window(context_.LastGeneration(), context_.Liked(), context_.Messages(),
                                 context_.Printer(), birth, this);
    window.exec();
    if (button) button->setEnabled(true);
  });

  // 姓氏起源: the surname box exactly as typed.
  surnameOrigin_ =
      new SurnameOriginCommand(context_.Cloud(), context_.HttpClients(), context_.Messages(), this);
  // The command receives the button, together with the text that the naming page's surname box
  // holds at that moment.
  connect(naming_, &NamingPage::surnameOriginRequested, this, [this] {
    surnameOrigin_->Run(naming_->findChild<QPushButton*>(QStringLiteral("surnameOriginButton")),
                        naming_->SurnameText());
  });
  connect(home_, &HomePage::namingModeClicked, this,
          [this](NamingMode m) { OnNamingMode(static_cast<int>(m)); });
  connect(home_, &HomePage::tutorialClicked, this, &MainWindow::OpenTutorials);
  connect(home_, &HomePage::refreshClicked, this, &MainWindow::StartCloudRefresh);
  connect(home_, &HomePage::newsSettled, this,
          [this] { titleBar_->SetToolbarText(FromGbk(context_.Cloud().Config().toolbarText)); });
}

// Built as product title, one space, version, two spaces and the suffix. It is rebuilt at each
// call, so title changes after ApplyCloudConfig show at the next use.
QString MainWindow::Caption() const {
  return context_.ProductTitle() + u' ' + context_.VersionText() + QStringLiteral("  ") +
         Text(TextRole::CaptionSuffix);
}

void MainWindow::Start() {
  // Skin, caption and navigation, before the window shows.
  const StartupSkin skin = PrepareStartupSkin(context_.Settings());
  // The skin and its opacity are set before FadeIn, which fades up to targetOpacity_.
  SetSkinPicture(skin.picture);
  targetOpacity_ = std::clamp(skin.opacity, 0, 255);
  setWindowTitle(Caption());
  titleBar_->SetCaption(Caption());
  navigation_->Highlight(currentPage_);
  // Any launcher question is asked before the window shows, because Start shows it only in FadeIn.
  AskForLauncher();
  ApplyFonts();

  // The window shows at once; everything slow runs in the background.
  home_->SetCloudStatus(CloudStatus::Connecting);
  // The size and position are fixed before the window shows, so it appears already centred.
  FitScreen();
  FadeIn();
  // Started last, so its steps find the home page, title bar and fade state already set up.
  StartStartupWork();
}

void MainWindow::AskForLauncher() {
  const auto serverIni = context_.Settings().ServerIni();
  const std::string version = BuiltinText(TextRole::VersionText);
  // When the stored value equals this build's version text, the question was already handled for
  // this version, and it is skipped.
  if (ReadValue(serverIni, kSectionBasicSettings, "\xB0\xE6\xB1\xBE\xBA\xC5") == version) return;  // 版本号
  if (context_.Messages().Question(this, Caption(), Text(TextRole::LauncherQuestion))) {
    // An empty folder or program path in the setup falls back to the user's desktop and to this
    // executable.
    const QString folder =
        context_.Setup().desktopFolder.isEmpty() ? UserDesktopFolder() : context_.Setup().desktopFolder;
    const QString program = context_.Setup().programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                                                   : context_.Setup().programPath;
    WriteDesktopLauncher(folder, program);  // a launcher that cannot be written is not reported
  }
  // When this cannot be written the question comes again at the next start.
  static_cast<void>(WriteValue(serverIni, kSectionBasicSettings, "\xB0\xE6\xB1\xBE\xBA\xC5", version));
}

// An empty family leaves the window's default font unchanged.
void MainWindow::ApplyFonts() {
  const QString family = InterfaceFontFamily();
  if (family.isEmpty()) return;
  QFont f = font();
  f.setFamily(family);
  setFont(f);
}

void MainWindow::FitScreen() {
  // The window and its smallest size fit the screen's free area (taskbars
  // left out) at any scale; it opens centred there.
  const QScreen* where = screen();
  if (where == nullptr) return;
  const QRect free = where->availableGeometry();
  // For example, a free area of 1024x600 turns the 800x600 minimum into 800x600, still within
  // bounds, and the 980x680 size into 980x600. The window is then placed at x = (1024-980)/2 = 22
  // past the area's left edge.
  setMinimumSize(std::min(minimumWidth(), free.width()), std::min(minimumHeight(), free.height()));
  resize(std::min(width(), free.width()), std::min(height(), free.height()));
  move(free.x() + (free.width() - width()) / 2, free.y() + (free.height() - height()) / 2);
}

// Where opacity cannot change, the window shows at once and the fade timer never starts.
void MainWindow::FadeIn() {
  if (!context_.Setup().opacitySupported) {
    show();
    return;
  }
  // Opacity is set to zero before show, so the window does not flash at full opacity.
  SetOpacity(0);
  show();
  fadingOut_ = false;
  fadeStep_ = 0;
  // The fade handler counts steps from this clock, so it must start together with the timer.
  fadeClock_.start();
  fadeTimer_->start();
}

void MainWindow::SetOpacity(int opacity) {
  // The clamped value is kept even where the platform cannot apply it.
  opacity_ = std::clamp(opacity, 0, 255);
  if (context_.Setup().opacitySupported) setWindowOpacity(opacity_ / 255.0);
}

void MainWindow::SetSkinPicture(const QImage& picture) {
  skinPicture_ = picture;
  // Clearing the cached pixmap makes the next paintEvent scale the new picture.
  scaledSkin_ = QPixmap();
  update();
}

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (skinPicture_.isNull()) {
    // With no skin picture, the window is filled with the plain paper colour.
    painter.fillRect(rect(), palette::kPaper);
    return;
  }
  // The picture covers the window, cut evenly at the sides that overhang;
  // it is scaled once per window size, not at every paint.
  const qreal dpr = devicePixelRatioF();
  // The picture is rescaled when the cache is empty, the window size changed, or the window moved
  // to a screen with another pixel ratio.
  if (scaledSkin_.isNull() || scaledSkin_.deviceIndependentSize().toSize() != size() ||
      scaledSkin_.devicePixelRatio() != dpr) {
    const QSize target = size() * dpr;
    const QImage cover =
        skinPicture_.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // For example, a 1920x1080 picture over a 980x680 window at ratio 1 is scaled to about
    // 1209x680, and the crop starts about 114 pixels in from the left.
    scaledSkin_ = QPixmap::fromImage(cover.copy((cover.width() - target.width()) / 2,
                                                (cover.height() - target.height()) / 2, target.width(),
                                                target.height()));
    scaledSkin_.setDevicePixelRatio(dpr);
  }
  painter.drawPixmap(0, 0, scaledSkin_);
}

void MainWindow::changeEvent(QEvent* event) {
  // Keeps the title bar's maximise button in step with the window's real state, including changes
  // made outside the button.
  if (event->type() == QEvent::WindowStateChange) titleBar_->SetMaximised(isMaximized());
  QWidget::changeEvent(event);
}

void MainWindow::StartStartupWork() {
  StartupInput input{context_.Settings(),    context_.PoolFile(),          context_.ConfigAddresses(),
                     context_.HttpClients(), context_.Timing().retryPause, {}};
  startup_.StartSteps<StartupStep>(
      [input = std::move(input)](std::stop_token stop, TaskProgress&, TaskSteps<StartupStep>& steps) mutable {
        input.stop = std::move(stop);
        RunStartup(std::move(input), steps);
      },
      [this](const StartupStep& step) { ApplyStartupStep(step); });
}

void MainWindow::ApplyStartupStep(const StartupStep& step) {
  // Once exit has begun, later steps are dropped, so nothing is published into a closing window.
  if (exiting_) return;
  // FinishStartup waits until at least two steps have been counted here.
  ++appliedStartupSteps_;
  if (step.local) ApplyLocalData(*step.local);
  if (step.cloud) ApplyCloudConfig(*step.cloud);
}

void MainWindow::ApplyLocalData(const LocalStartupData& local) {
  context_.Profile().Restore(local.profile);
  context_.Cloud().PublishParentingDays(local.parentingDays);
  home_->SetMachineName(local.machineName);
  home_->SetPoolVersion(FromGbk(local.localPoolVersion));
  // The liked names and the pools are published only when the step carries them.
  if (local.liked) context_.Liked().Publish(*local.liked);
  if (local.pools) context_.Pools().Publish(*local.pools);
  context_.Cloud().PublishPoets(local.poets);
}

void MainWindow::ApplyCloudConfig(const CloudConfig& config) {
  // Published first, because StartNews, Caption and RunUpdateCheck read the context after this
  // point.
  context_.Cloud().PublishConfig(config);
  home_->StartNews(FromGbk(config.newsAddress), context_.Timing().newsTimeout, opener_);
  setWindowTitle(Caption());
  titleBar_->SetCaption(Caption());
  // When an update ends the program, no refresh starts.
  if (!RunUpdateCheck()) return;
  StartCloudRefresh();
}

bool MainWindow::RunUpdateCheck() {
  WindowUpdateActions actions(this, context_.Messages(), Caption(), opener_);
  const QString program = context_.Setup().programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                                                 : context_.Setup().programPath;
  // CheckForUpdate returns true when the program may keep running. The program name passed is the
  // executable's file name without its folder.
  if (CheckForUpdate(context_.Cloud().Config(), context_.Settings().RunDirectoryPath(),
                     QFileInfo(program).fileName().toStdString(), actions))
    return true;
  // A newer version: the program ends here, without the exit question.
  EndProgram();
  return false;
}

bool MainWindow::IsRefreshRunning() const { return refresh_.IsRunning(); }

void MainWindow::StartCloudRefresh() {
  if (exiting_) return;
  // A second request while one runs cancels the first. OnRefreshFinished then sees refreshPending_
  // and starts again instead of reporting.
  if (IsRefreshRunning()) {
    // One refresh at a time: the running one stops before it writes, then
    // the new one starts.
    refresh_.RequestStop();
    refreshPending_ = true;
    return;
  }
  refreshPending_ = false;
  home_->SetCloudStatus(CloudStatus::Connecting);
  const CloudConfig& config = context_.Cloud().Config();
  // With no pool address there is nothing to fetch, so the status becomes Failed. The finish
  // signals are posted to the event loop, so they fire after this call returns, as they would for
  // a real refresh.
  if (config.poolFileAddress.empty()) {
    home_->SetCloudStatus(CloudStatus::Failed);
    QTimer::singleShot(0, this, [this] {
      emit refreshFinished(false);
      FinishStartup();
    });
    return;
  }
  RefreshInput input{config, context_.PoolFile(), context_.HttpClients(), context_.Timing().retryPause, {}};
  refresh_.Start(
      [input = std::move(input)](std::stop_token stop, TaskProgress&) mutable {
        input.stop = std::move(stop);
        return RunCloudRefresh(std::move(input));
      },
      [this](const RefreshOutcome& outcome) { OnRefreshFinished(outcome); });
}

void MainWindow::OnRefreshFinished(const RefreshOutcome& outcome) {
  if (exiting_) return;
  // The version and pools from a finished run are published even when a newer refresh is pending.
  if (!outcome.newVersion.isEmpty()) home_->SetPoolVersion(outcome.newVersion);
  if (outcome.pools) context_.Pools().Publish(*outcome.pools);
  if (refreshPending_) {
    StartCloudRefresh();
    return;
  }
  // Only the last refresh of a chain sets the status and emits refreshFinished.
  home_->SetCloudStatus(outcome.success ? CloudStatus::Connected : CloudStatus::Failed);
  emit refreshFinished(outcome.success);
  FinishStartup();
}

void MainWindow::FinishStartup() {
  // Runs only after a refresh has ended and two start-up steps have been applied. The flag keeps
  // later refreshes from the home page's refresh button from repeating what follows.
  if (startupFinished_ || appliedStartupSteps_ < 2) return;
  startupFinished_ = true;
  // Generation is enabled only here, so it stays off until the start-up data and a refresh are in.
  context_.Cloud().PublishGenerateEnabled(true);
  emit startupFinished();
  // The news view comes last: starting the web engine holds this thread,
  // so it waits for a running fade-in to end.
  if (fadeTimer_->isActive() && !fadingOut_) {
    newsAfterFade_ = true;
  } else {
    QTimer::singleShot(0, home_, &HomePage::LoadNews);
  }
}

void MainWindow::OnNavigation(int item) {
  switch (static_cast<NavItem>(item)) {
    case NavItem::Naming:
      SelectPage(item);
      return;
    case NavItem::Poetry: {
      const std::string& saved = context_.Profile().Saved().surname;
      // A surname saved before every form checked it is checked here.
      const SurnameCheck check = CheckSurname(saved);
      // A surname of only blanks counts as missing, which gives a different message from a surname
      // that fails the check.
      const bool blank = FromGbk(saved).trimmed().isEmpty();
      if (blank || check.fault != SurnameFault::kNone) {
        if (blank)
          context_.Messages().Information(this, Caption(), Text(TextRole::PoetryNeedsSurname));
        else
          context_.Messages().Warning(this, Caption(), SurnameWarning(check));
        // The failure sends the user to the home page with the cursor in the surname box, to fix
        // it there.
        pages_->setCurrentIndex(0);
        navigation_->Highlight(static_cast<int>(NavItem::Home));
        home_->SurnameEdit()->setFocus(Qt::OtherFocusReason);
        return;
      }
      SelectPage(item);
      return;
    }
    case NavItem::Liked:
      OpenLikedNames();
      // Liked has no page, so the highlight goes back to the page still shown.
      navigation_->Highlight(currentPage_);
      return;
    case NavItem::Exit:
      RequestExit();
      return;
    default:
      // Home, Evaluation, Nickname, the knowledge pages and Tools show their page here.
      ShowPageOfItem(item);
      return;
  }
}

void MainWindow::ShowPageOfItem(int item) {
  const int page = PageOfItem(item);
  // Items without a page, and unknown values, leave the page and highlight untouched.
  if (page < 0) return;
  pages_->setCurrentIndex(page);
  // Holds the navigation item value, not the stack index, because Highlight and Unhighlight take
  // item values.
  currentPage_ = item;
  navigation_->Highlight(item);
}

void MainWindow::SelectPage(int item) {
  if (PageOfItem(item) < 0) return;
  // Removes the old highlight before ShowPageOfItem highlights the new item.
  navigation_->Unhighlight(currentPage_);
  ShowPageOfItem(item);
}

void MainWindow::OnNamingMode(int mode) {
  switch (static_cast<NamingMode>(mode)) {
    case NamingMode::Poetry:
      // Poetry goes through OnNavigation, so the saved surname is checked as it is for a
      // navigation click.
      OnNavigation(static_cast<int>(NavItem::Poetry));
      return;
    case NamingMode::Normal:
      // The mode is set before the page shows, so the naming page opens in that mode.
      naming_->SetMode(GenerationMode::Classic);
      SelectPage(static_cast<int>(NavItem::Naming));
      return;
    case NamingMode::HighScore:
      naming_->SetMode(GenerationMode::HighScore);
      SelectPage(static_cast<int>(NavItem::Naming));
      return;
    case NamingMode::Fate:
      OpenFate();
      return;
  }
}

void MainWindow::SaveBasicInfo() {
  BabyProfileForm& form = *home_->ProfileForm();
  // An empty surname box skips the check, and Save then decides what that means.
  if (!form.SurnameEdit()->text().trimmed().isEmpty()) {
    // The surname every naming mode will use: checked as they check it.
    const BabyProfileForm::Checked checked = form.CheckTypedSurname();
    // An empty checked surname marks a failure. The warning shows and nothing is saved.
    if (checked.surname.empty()) {
      context_.Messages().Warning(this, Caption(), checked.warning);
      form.SurnameEdit()->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  switch (context_.Profile().Save()) {
    case BabyProfileStore::SaveOutcome::kSaved:
      context_.Messages().Information(this, Caption(),
                                      FromGbk(SaveBasicInfoMessage(SaveBasicInfoResult::Saved)));
      return;
    case BabyProfileStore::SaveOutcome::kIncomplete:
    // A bad surname reported by the store gets the same message as missing fields.
    case BabyProfileStore::SaveOutcome::kBadSurname:
      context_.Messages().Information(this, Caption(),
                                      FromGbk(SaveBasicInfoMessage(SaveBasicInfoResult::Incomplete)));
      return;
    case BabyProfileStore::SaveOutcome::kWriteFailed:
      context_.Messages().Error(this, Caption(), FromGbk(SaveBasicInfoMessage(SaveBasicInfoResult::Failed)));
      return;
  }
}

void MainWindow::OpenFate() {
  OpenFateWindow(context_.Liked(), context_.Profile(), context_.Pools(), context_.Messages(), *naming_, this,
                 Caption());
}

void MainWindow::OpenLikedNames() {
  const auto& names = context_.Liked().Names();
  // With no liked names, an information box shows and no window opens.
  if (names.empty()) {
    context_.Messages().Information(this, Caption(), Text(TextRole::LikedNamesEmpty));
    return;
  }
  LikedNamesWindow window(context_.Liked(), context_.Profile(), context_.Messages(), context_.Printer(),
                          this);
  window.exec();
}

void MainWindow::OpenTutorials() {
  TutorialWindow window(context_.Cloud().Config().videos, this);
  window.exec();
  // Restores the highlight of the shown page after the modal window closes.
  navigation_->Highlight(currentPage_);
}

void MainWindow::OpenAbout() {
  AboutWindow window(context_.Cloud().Config().aboutAddress, this);
  window.exec();
}

void MainWindow::OpenDream() {
  DreamWindow window(context_.Cloud(), context_.HttpClients(), context_.Messages(), this);
  // The dream window uses the same link opener as the rest of the program.
  window.SetExternalOpener(opener_);
  window.exec();
}

void MainWindow::OpenSkinCentre() {
  SkinWindow window(context_.Settings(), context_.Messages(), this);
  // The skin window changes the skin while it is open. A path that does not load into a picture is
  // ignored.
  connect(&window, &SkinWindow::skinPictureChanged, this, [this](const QString& path) {
    const QImage picture(path);
    if (!picture.isNull()) SetSkinPicture(picture);
  });
  connect(&window, &SkinWindow::opacityChanged, this, [this](int opacity) {
    // The new value also becomes the target, so it holds for later fade-ins.
    targetOpacity_ = std::clamp(opacity, 0, 255);
    SetOpacity(targetOpacity_);
  });
  window.exec();
}

bool MainWindow::RequestExit() {
  // A second request during exit reports success without asking again.
  if (exiting_) return true;
  if (!context_.Messages().Question(this, Caption(), Text(TextRole::ExitQuestion))) {
    // On No, the highlight goes back to the shown page, in case the exit item was the one clicked.
    navigation_->Highlight(currentPage_);
    return false;
  }
  exiting_ = true;
  // exiting_ is set first, so work that finishes now is dropped by ApplyStartupStep and
  // OnRefreshFinished.
  StopBackgroundWork();
  // Without opacity support, or when the window is hidden, there is no fade and the program ends
  // at once.
  if (!context_.Setup().opacitySupported || !isVisible()) {
    EndProgram();
    return true;
  }
  fadingOut_ = true;
  fadeStep_ = 0;
  fadeClock_.start();
  // The fade handler calls EndProgram at the last step.
  fadeTimer_->start();
  return true;
}

void MainWindow::StopBackgroundWork() {
  startup_.Cancel();
  refresh_.Cancel();
  // Cleared so that a refresh cancelled here does not restart in OnRefreshFinished.
  refreshPending_ = false;
  // Each page and the command are checked before use, so this also works when one of them was
  // never built.
  if (naming_) naming_->CancelGeneration();
  if (surnameOrigin_) surnameOrigin_->Cancel();
  if (poetry_) poetry_->CancelGeneration();
}

void MainWindow::EndProgram() {
  // Set here as well, because RunUpdateCheck calls EndProgram directly, without RequestExit. This
  // lets closeEvent accept the close() below.
  exiting_ = true;
  StopBackgroundWork();
  // Running work stops at its next check; a file being written is finished
  // first. The wait is bounded; nothing is ever killed.
  QThreadPool::globalInstance()->waitForDone(static_cast<int>(context_.Timing().exitWait.count()));
  close();
  // Ends the event loop with exit code 0 (nothing when none is running).
  QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // During exit the close is accepted, which is how the close() in EndProgram goes through.
  if (exiting_) {
    event->accept();
    return;
  }
  event->ignore();
  // The question is asked after the close request has been refused.
  QTimer::singleShot(0, this, [this] { RequestExit(); });
}

}  // namespace qorvel
