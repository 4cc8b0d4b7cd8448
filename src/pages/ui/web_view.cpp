#include "pages/ui/web_view.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "pages/web_pages.h"
#include "ui_support/gbk_qt.h"

namespace qorvel {

void OpenInSystemBrowser(const QUrl& address) { QDesktopServices::openUrl(address); }

QUrl WebPageAddress(std::string_view gbk) {
  const std::optional<std::string> address = BrowserAddress(gbk);
  if (!address) return {};
  const QUrl url(FromGbk(*address), QUrl::TolerantMode);
  return url.isValid() ? url : QUrl();
}

QWebEngineView* CreateGuardedWebView(QWidget* parent, ExternalOpener openExternal) {
  auto* view = new QWebEngineView(parent);
  view->setContextMenuPolicy(Qt::NoContextMenu);
  QObject::connect(view->page(), &QWebEnginePage::newWindowRequested, view,
                   [opener = std::move(openExternal)](QWebEngineNewWindowRequest& request) {
                     // Not calling request.openIn() refuses the new window.
                     const QString requested = request.requestedUrl().toString().trimmed();
                     const std::optional<std::string> gbk = ToGbk(requested);
                     const QUrl address = gbk ? WebPageAddress(*gbk) : QUrl();
                     if (!address.isEmpty() && opener) opener(address);
                   });
  return view;
}

}  // namespace qorvel
