// The dream window "周公解梦": a tree of dream keywords in nine categories and
// a search box; a keyword is looked up on the publisher's server (in the
// background) and the page found is shown in a web view.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include "pages/dream_lookup.h"
#include "pages/ui/web_view.h"
#include "session/http_client_factory.h"
#include "ui_support/task_runner.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;

namespace qorvel {

class CloudStateStore;
class MessageService;

class DreamWindow : public QDialog {
  Q_OBJECT

 public:
  // The lookup address is the configuration's 周公解梦 value as it is when a
  // lookup starts.
  DreamWindow(const CloudStateStore& cloud, HttpClientFactory httpClients, MessageService& messages,
              QWidget* parent = nullptr);
  ~DreamWindow() override;

  // Where an address a page opens in a new window goes; the system's web
  // browser unless replaced.
  void SetExternalOpener(ExternalOpener opener) { openExternal_ = std::move(opener); }

  // True while a lookup runs (the tree and the search button are disabled).
  bool IsRunning() const { return runner_.IsRunning(); }
  // The address of the page shown, empty before the first one.
  QUrl PageAddress() const { return pageAddress_; }

  // Looks up the text of a keyword item of the tree, as a click on it does.
  // A category item starts nothing.
  void LookUpItem(QTreeWidgetItem* item);
  // What "搜索" does.
  void Search();

 signals:
  // A lookup ended and its outcome was shown.
  void lookupFinished();

 private:
  void StartLookup(const QString& keyword);
  void FinishLookup(const QString& keyword, const DreamLookupResult& result);
  void ShowPage(const std::string& address);
  void SetBusy(bool busy);

  const CloudStateStore& cloud_;
  HttpClientFactory httpClients_;
  MessageService& messages_;
  ExternalOpener openExternal_ = OpenInSystemBrowser;
  QUrl pageAddress_;
  TaskRunner runner_;  // the lookup

  QLineEdit* searchEdit_ = nullptr;
  QPushButton* searchButton_ = nullptr;
  QLabel* busyLabel_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QFrame* pageFrame_ = nullptr;
  QLabel* hint_ = nullptr;
  QWebEngineView* view_ = nullptr;
};

}  // namespace qorvel
