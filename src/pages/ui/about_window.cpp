#include "pages/ui/about_window.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "ui_support/palette.h"
#include "ui_support/web_surface.h"

namespace qorvel {

AboutWindow::AboutWindow(std::string aboutAddress, QWidget* parent)
    : QDialog(parent), aboutAddress_(std::move(aboutAddress)) {
  PrepareForWebContent(this);  // no re-created native window when a page first shows
  setObjectName(QStringLiteral("aboutWindow"));
  setWindowTitle(QStringLiteral("关于我们"));
  setModal(true);
  setMinimumSize(360, 240);
  resize(447, 313);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("aboutFrame"));
  frame->setStyleSheet(palette::Themed(u"QFrame#aboutFrame { background: @card; border: 1px solid @line; }"));
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(frame);

  const QUrl address = WebPageAddress(aboutAddress_);
  if (!address.isEmpty()) {
    view_ = CreateGuardedWebView(frame, [this](const QUrl& target) {
      if (openExternal_) openExternal_(target);
    });
    view_->setObjectName(QStringLiteral("aboutView"));
    inner->addWidget(view_);
    view_->setUrl(address);
  }
}

}  // namespace qorvel
