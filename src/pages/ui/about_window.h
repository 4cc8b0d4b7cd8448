// The about window "关于我们": the publisher's about page in a web view.
#pragma once

#include <QDialog>
#include <string>

#include "pages/ui/web_view.h"

class QWebEngineView;

namespace qorvel {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  // `aboutAddress`: the configuration document's about address (GBK). The
  // web view is created here only for an http or https address; anything
  // else, the empty text included, leaves the window blank.
  explicit AboutWindow(std::string aboutAddress, QWidget* parent = nullptr);

  // Where an address the page opens in a new window goes; the system's web
  // browser unless replaced.
  void SetExternalOpener(ExternalOpener opener) { openExternal_ = std::move(opener); }

 private:
  std::string aboutAddress_;
  ExternalOpener openExternal_ = OpenInSystemBrowser;
  QWebEngineView* view_ = nullptr;
};

}  // namespace qorvel
