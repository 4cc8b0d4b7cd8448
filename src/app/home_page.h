// The home page: the basic-information panel, the naming modes, the user
// panel, the tutorial button, the news panel and the cloud status line.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <chrono>

#include "ui_support/guarded_web_page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QWebEngineView;

namespace qorvel {

enum class CloudStatus { Connecting, Connected, Failed };

enum class NewsPage { Loading = 0, Loaded = 1, Failed = 2 };

// The naming modes of the home page, by the navigation item they lead to.
enum class NamingMode { Normal, HighScore, Poetry, Fate };

class BabyProfileForm;
class BabyProfileStore;
class CloudStatusPicture;

class HomePage : public QWidget {
  Q_OBJECT

 public:
  explicit HomePage(BabyProfileStore& profile, QWidget* parent = nullptr);

  BabyProfileForm* ProfileForm() const { return profileForm_; }
  QLineEdit* SurnameEdit() const;

  void SetMachineName(const QString& name);
  // "(" version ")", or empty.
  void SetPoolVersion(const QString& version);
  void SetCloudStatus(CloudStatus status);
  CloudStatus GetCloudStatus() const { return cloudStatus_; }

  // The news panel: an empty address shows the failure page without the
  // retry button; otherwise the loading page shows until LoadNews().
  void StartNews(const QString& address, std::chrono::milliseconds timeout, BrowserOpener opener = {});
  // Loads the news page with its time-out. The web engine starts here, which
  // holds the interface thread for about a second the first time, so the
  // window calls this once its own start-up has finished.
  void LoadNews();
  NewsPage CurrentNewsPage() const;

 signals:
  void saveClicked();
  void namingModeClicked(NamingMode mode);
  void tutorialClicked();
  void refreshClicked();
  // The news page has loaded or failed (the toolbar text is shown then).
  void newsSettled();

 private:
  QWidget* BuildBasicInfoGroup(BabyProfileStore& profile);
  QWidget* BuildNamingModes();
  QWidget* BuildUserPanel();
  QWidget* BuildNewsPanel();
  QWidget* BuildCloudStatus();
  void ShowNewsPage(NewsPage page);

  BabyProfileForm* profileForm_ = nullptr;
  QLabel* machineName_ = nullptr;
  QStackedWidget* news_ = nullptr;
  QWidget* newsViewHolder_ = nullptr;
  QWebEngineView* newsView_ = nullptr;
  QPushButton* newsRetry_ = nullptr;
  QTimer* newsTimer_ = nullptr;
  QUrl newsAddress_;
  std::chrono::milliseconds newsTimeout_{10000};
  BrowserOpener opener_;
  CloudStatusPicture* cloudPicture_ = nullptr;
  QLabel* cloudText_ = nullptr;
  QLabel* poolVersion_ = nullptr;
  CloudStatus cloudStatus_ = CloudStatus::Connecting;
};

}  // namespace qorvel
