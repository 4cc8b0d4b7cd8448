// A web page for the program's web views: a request for a new window is
// always refused; its address, trimmed, opens in the system's browser when it
// is an http or https address. A link the reader clicks leaves the page the
// same way: the panel keeps its page and the link opens in the browser.
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace qorvel {

// Opens an address in the system's browser (QDesktopServices by default;
// tests replace it).
using BrowserOpener = std::function<void(const QUrl&)>;

// True for an http or https address.
bool IsBrowserAddress(const QUrl& url);

// The address a new-window request opens in the system's browser: the
// requested address trimmed, when it is an http or https address; else an
// invalid QUrl (nothing is opened).
QUrl NewWindowBrowserAddress(const QString& requested);

class GuardedWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  explicit GuardedWebPage(QObject* parent = nullptr, BrowserOpener opener = {});

  // What the page does with a new-window request's address.
  void HandleNewWindowAddress(const QString& address);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

 private:
  BrowserOpener opener_;
};

}  // namespace qorvel
