// The web views of the tutorial and about windows: created only when a page
// is shown, and never opening windows of their own. An address a page asks
// to open in a new window goes to the system's web browser, and only when it
// is an http or https address.
#pragma once

#include <QUrl>
#include <functional>
#include <string_view>

class QWebEngineView;
class QWidget;

namespace qorvel {

// Hands an address to the system's web browser.
using ExternalOpener = std::function<void(const QUrl&)>;
void OpenInSystemBrowser(const QUrl& address);

// A web view whose new-window requests go to `openExternal` (after the checks
// of BrowserAddress) and are refused inside the program.
QWebEngineView* CreateGuardedWebView(QWidget* parent, ExternalOpener openExternal);

// The address of a page to show in a view (GBK text from the configuration
// document): an http or https address, or an empty URL for anything else.
QUrl WebPageAddress(std::string_view gbk);

}  // namespace qorvel
