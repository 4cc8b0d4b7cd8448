#include "ui_support/guarded_web_page.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>

namespace qorvel {

bool IsBrowserAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QUrl NewWindowBrowserAddress(const QString& requested) {
  const QString trimmed = requested.trimmed();
  if (trimmed.isEmpty()) return {};
  const QUrl url(trimmed, QUrl::StrictMode);
  return IsBrowserAddress(url) ? url : QUrl();
}

GuardedWebPage::GuardedWebPage(QObject* parent, BrowserOpener opener)
    : QWebEnginePage(parent), opener_(std::move(opener)) {
  if (!opener_) opener_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  // Not opening the request in a view refuses it.
  connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    HandleNewWindowAddress(request.requestedUrl().toString());
  });
}

void GuardedWebPage::HandleNewWindowAddress(const QString& address) {
  const QUrl url = NewWindowBrowserAddress(address);
  if (url.isValid()) opener_(url);
}

bool GuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (type != NavigationTypeLinkClicked || !isMainFrame) return true;
  if (IsBrowserAddress(url)) opener_(url);
  return false;
}

}  // namespace qorvel
