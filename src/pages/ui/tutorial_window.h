// The tutorial window "教学视频": the list of tutorial videos of the
// configuration document and a web view that plays the chosen one.
#pragma once

#include <QDialog>
#include <QRect>
#include <string>
#include <vector>

#include "pages/ui/web_view.h"

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWebEngineView;

namespace qorvel {

class TutorialWindow : public QDialog {
  Q_OBJECT

 public:
  // The window's smallest (and first) size.
  static constexpr QSize kMinimumSize{708, 446};

  // `videos`: the configuration document's entries, "title|address" (GBK).
  // The web view is created when the first video is chosen.
  explicit TutorialWindow(std::vector<std::string> videos, QWidget* parent = nullptr);

  // Where an address a video page opens in a new window goes; the system's
  // web browser unless replaced.
  void SetExternalOpener(ExternalOpener opener) { openExternal_ = std::move(opener); }

  // The address of the chosen video, the empty text before any is chosen.
  QString CurrentAddress() const { return currentAddress_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnVideoChosen();
  void LayOut();
  void ShowAddress(const QString& address);

  std::vector<std::string> videos_;
  ExternalOpener openExternal_ = OpenInSystemBrowser;
  QString currentAddress_;
  bool sizeHandling_ = false;

  QLabel* listHeading_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QFrame* frame_ = nullptr;
  QLabel* emptyHint_ = nullptr;
  QWebEngineView* view_ = nullptr;
  QLabel* addressLabel_ = nullptr;
  QPushButton* browserButton_ = nullptr;
};

}  // namespace qorvel
