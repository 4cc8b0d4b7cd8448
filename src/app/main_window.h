// The main window: its own chrome (title bar, navigation bar, skin picture,
// opacity), the page area, the start-up, the cloud refresh and the exit.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <stop_token>

#include "app/background_work.h"
#include "ui_support/guarded_web_page.h"

class QMenu;
class QStackedWidget;
class QTimer;

namespace qorvel {

class AppContext;
class HomePage;
class NamingPage;
class NicknamePage;
class PoetryPage;
class NavigationBar;
class SurnameOriginCommand;
class TitleBar;

// The navigation items, numbered as the bar shows them.
enum class NavItem : int {
  Home = 1,
  Naming = 2,
  Poetry = 3,
  Liked = 4,
  Evaluation = 5,
  Nickname = 6,
  NamingKnowledge = 7,
  ParentingKnowledge = 8,
  Tools = 9,
  Exit = 10,
};

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up: skin, caption, the first-start question, fonts, then the
  // window shows (fading in) while the start-up work runs in the background.
  void Start();

  // Shows the page of navigation item `item`, highlights it and makes it the
  // current page.
  void SelectPage(int item);
  int CurrentPage() const { return currentPage_; }
  QString Caption() const;
  int Opacity() const { return opacity_; }
  void SetOpacity(int opacity);
  void SetSkinPicture(const QImage& picture);
  bool IsRefreshRunning() const;
  bool IsStartupFinished() const { return startupFinished_; }
  HomePage* Home() const { return home_; }
  // Replaces the system browser (tests and the screenshot tour).
  void SetBrowserOpener(BrowserOpener opener) { opener_ = std::move(opener); }

  // The exit confirmation; true when the user chose to leave.
  bool RequestExit();

 public slots:
  void StartCloudRefresh();

 signals:
  // The start-up has applied its last step (the generate command is enabled).
  void startupFinished();
  void refreshFinished(bool success);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildChrome();
  void BuildPages();
  void OnNavigation(int item);
  void ShowPageOfItem(int item);
  void AskForLauncher();
  void ApplyFonts();
  void FitScreen();
  void FadeIn();
  void StartStartupWork();
  void ApplyStartupStep(const StartupStep& step);
  void ApplyLocalData(const LocalStartupData& local);
  void ApplyCloudConfig(const CloudConfig& config);
  bool RunUpdateCheck();
  void OnRefreshFinished(const RefreshOutcome& outcome);
  void FinishStartup();
  void SaveBasicInfo();
  void OnNamingMode(int mode);
  void OpenFate();
  void OpenLikedNames();
  void OpenTutorials();
  void OpenAbout();
  void OpenDream();
  void OpenSkinCentre();
  void StopBackgroundWork();
  void EndProgram();

  AppContext& context_;
  TitleBar* titleBar_ = nullptr;
  NavigationBar* navigation_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  HomePage* home_ = nullptr;
  NamingPage* naming_ = nullptr;
  SurnameOriginCommand* surnameOrigin_ = nullptr;
  PoetryPage* poetry_ = nullptr;
  QMenu* mainMenu_ = nullptr;
  QTimer* fadeTimer_ = nullptr;
  QImage skinPicture_;
  QPixmap scaledSkin_;
  int opacity_ = 255;
  int targetOpacity_ = 255;
  int fadeStep_ = 0;
  bool fadingOut_ = false;
  QElapsedTimer fadeClock_;     // since the fade began
  bool newsAfterFade_ = false;  // the news page loads when the fade-in ends
  int currentPage_ = 1;
  bool exiting_ = false;
  bool startupFinished_ = false;
  bool firstRefreshDone_ = false;
  BrowserOpener opener_;

  TaskRunner startup_;  // the local data, then the configuration document
  int appliedStartupSteps_ = 0;

  TaskRunner refresh_;  // the name-pool file brought up to the server's version
  bool refreshPending_ = false;
};

}  // namespace qorvel
