// The surname origin: the window "姓氏起源" (not modal, it may stay open
// beside the main window) with its toolbar and web view, the search window
// "查找姓氏", and the command of the naming tab that fetches the surname list
// in the background and opens the window at the typed surname's page.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "session/http_client_factory.h"
#include "ui_support/task_runner.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QToolBar;
class QWebEngineView;

namespace qorvel {

class CloudStateStore;
class MessageService;

class SurnameOriginWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kInitialSize{534, 387};

  // `knowledgeAddress`: the configuration's 育儿知识地址 (GBK); the window
  // shows `address` at once.
  SurnameOriginWindow(std::string knowledgeAddress, MessageService& messages, const QUrl& address,
                      QWidget* parent = nullptr);

  void Navigate(const QUrl& address);
  QUrl CurrentAddress() const { return current_; }
  QWebEngineView* View() const { return view_; }

  // The toolbar's commands.
  void ShowAllSurnames();
  void FindSurname();  // opens "查找姓氏"

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();

  std::string knowledgeAddress_;
  MessageService& messages_;
  QUrl current_;
  QToolBar* toolbar_ = nullptr;
  QLabel* title_ = nullptr;
  QWebEngineView* view_ = nullptr;
};

// "查找姓氏": a surname to look up on the site.
class SurnameSearchDialog : public QDialog {
  Q_OBJECT

 public:
  SurnameSearchDialog(std::string knowledgeAddress, MessageService& messages, QWidget* parent = nullptr);

  // The search page chosen by "查找" (empty until then).
  QUrl ChosenAddress() const { return chosen_; }

 private:
  void OnFind();

  std::string knowledgeAddress_;
  MessageService& messages_;
  QLineEdit* surname_ = nullptr;
  QUrl chosen_;
};

// The command behind the naming tab's "姓氏起源".
class SurnameOriginCommand : public QObject {
  Q_OBJECT

 public:
  // `owner`: the main window, parent of the origin window and of the
  // messages.
  SurnameOriginCommand(const CloudStateStore& cloud, HttpClientFactory httpClients, MessageService& messages,
                       QWidget* owner);
  ~SurnameOriginCommand() override;

  // Disables `button`, fetches the surname list off the interface thread and
  // then opens the window at the page of `surname` (as typed), or tells the
  // user that the surname data is not available; the button is enabled
  // again in both cases. A press while a fetch runs is ignored.
  void Run(QAbstractButton* button, const QString& surname);
  bool IsRunning() const;
  // Stops a running fetch; nothing opens.
  void Cancel();

  SurnameOriginWindow* Window() const { return window_; }

 signals:
  // The fetch has ended: the window opened (true) or the message was shown.
  void finished(bool opened);

 private:
  using Fetched = std::optional<std::vector<std::string>>;
  void OnFetched(const Fetched& surnames);

  const CloudStateStore& cloud_;
  HttpClientFactory httpClients_;
  MessageService& messages_;
  QWidget* owner_;
  QPointer<QAbstractButton> button_;
  QString surname_;
  std::string knowledgeAddress_;
  TaskRunner runner_;  // the fetch of the surname list
  QPointer<SurnameOriginWindow> window_;
};

}  // namespace qorvel
