#include "pages/ui/surname_origin_window.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <memory>

#include "base/builtin_texts.h"
#include "pages/knowledge.h"
#include "pages/ui/knowledge_pages.h"
#include "pages/ui/web_view.h"
#include "session/cloud_state_store.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"

namespace qorvel {

namespace {

QString Text(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

// The view keeps the window's width - 35 and height - 110: it is centred
// across, and the strip above it holds the toolbar and the page's title.
constexpr int kViewWidthLess = 35;
constexpr int kViewHeightLess = 110;
constexpr int kSide = (kViewWidthLess + 1) / 2;
constexpr int kBottom = kSide;
constexpr int kToolbarHeight = 40;

}  // namespace

SurnameOriginWindow::SurnameOriginWindow(std::string knowledgeAddress, MessageService& messages,
                                         const QUrl& address, QWidget* parent)
    : QWidget(parent, Qt::Window), knowledgeAddress_(std::move(knowledgeAddress)), messages_(messages) {
  setObjectName(QStringLiteral("surnameOriginWindow"));
  setWindowTitle(QStringLiteral("姓氏起源"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(360, 240);

  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("surnameOriginToolbar"));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolbar_->setMovable(false);
  toolbar_->setAttribute(Qt::WA_StyledBackground);
  toolbar_->setStyleSheet(palette::Themed(
      u"QToolBar#surnameOriginToolbar{background:@card;border:none;border-bottom:1px solid @line;"
      "padding:3px 10px;spacing:4px;}"
      "QToolBar::separator{background:@line;width:1px;margin:6px 6px;}"
      "QToolButton{color:@teal;padding:4px 12px;border-radius:8px;}"
      "QToolButton:hover{background:@tealSoft;}"));
  const auto add = [this](const QString& caption, const char* name, auto handler) {
    QAction* action = toolbar_->addAction(caption);
    action->setObjectName(QString::fromUtf8(name) + QStringLiteral("Action"));
    toolbar_->widgetForAction(action)->setObjectName(QString::fromUtf8(name) + QStringLiteral("Button"));
    connect(action, &QAction::triggered, this, handler);
  };
  add(QStringLiteral("所有姓氏"), "allSurnames", &SurnameOriginWindow::ShowAllSurnames);
  toolbar_->addSeparator();
  add(QStringLiteral("查找姓氏"), "findSurname", &SurnameOriginWindow::FindSurname);
  toolbar_->addSeparator();
  add(QStringLiteral("关闭"), "closeOrigin", &QWidget::close);

  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("surnameOriginTitle"));
  title_->setStyleSheet(palette::Themed(u"color:@teal;font-size:11pt;font-weight:600;"));

  view_ = CreateGuardedWebView(this, nullptr);  // new windows: refused, nothing opens
  view_->setObjectName(QStringLiteral("surnameOriginView"));
  connect(view_, &QWebEngineView::titleChanged, this, [this](const QString& title) {
    title_->setText(title_->fontMetrics().elidedText(title, Qt::ElideRight, title_->width()));
  });

  resize(kInitialSize);
  LayOut();
  Navigate(address);
}

void SurnameOriginWindow::Navigate(const QUrl& address) {
  if (address.isEmpty()) return;
  current_ = address;
  view_->setUrl(address);
}

void SurnameOriginWindow::ShowAllSurnames() { Navigate(KnowledgeUrl(AllSurnamesAddress(knowledgeAddress_))); }

void SurnameOriginWindow::FindSurname() {
  SurnameSearchDialog search(knowledgeAddress_, messages_, this);
  if (search.exec() == QDialog::Accepted) Navigate(search.ChosenAddress());
}

void SurnameOriginWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void SurnameOriginWindow::LayOut() {
  const int w = width();
  const int h = height();
  toolbar_->setGeometry(0, 0, w, kToolbarHeight);
  const int viewTop = h - kBottom - (h - kViewHeightLess);
  title_->setGeometry(kSide + 2, kToolbarHeight + 4, w - kViewWidthLess - 4, viewTop - kToolbarHeight - 8);
  view_->setGeometry(kSide, viewTop, w - kViewWidthLess, h - kViewHeightLess);
}

SurnameSearchDialog::SurnameSearchDialog(std::string knowledgeAddress, MessageService& messages,
                                         QWidget* parent)
    : QDialog(parent), knowledgeAddress_(std::move(knowledgeAddress)), messages_(messages) {
  setObjectName(QStringLiteral("surnameSearchDialog"));
  setWindowTitle(QStringLiteral("查找姓氏"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->setSpacing(16);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  auto* label = new QLabel(QStringLiteral("姓："), this);
  surname_ = new QLineEdit(this);
  surname_->setObjectName(QStringLiteral("surnameSearchEdit"));
  surname_->setMinimumWidth(180);
  label->setBuddy(surname_);
  row->addWidget(label);
  row->addWidget(surname_, 1);
  layout->addLayout(row);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  auto* find = new QPushButton(QStringLiteral("查找"), this);
  find->setObjectName(QStringLiteral("findSurnameButton"));
  find->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("cancelSearchButton"));
  cancel->setAutoDefault(false);
  buttons->addWidget(find);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(find, &QPushButton::clicked, this, &SurnameSearchDialog::OnFind);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

void SurnameSearchDialog::OnFind() {
  const QString text = surname_->text();
  if (text.isEmpty()) {
    messages_.Information(this, windowTitle(), Text(TextRole::SurnameSearchEmpty));
    return;
  }
  const std::optional<std::string> gbk = ToGbk(text);
  if (!gbk) {
    messages_.Information(
        this, windowTitle(),
        QStringLiteral("“%1”不是能查找的字，请换一个写法。").arg(FirstCharacterOutsideGbk(text)));
    return;
  }
  chosen_ = KnowledgeUrl(SurnameSearchAddress(knowledgeAddress_, *gbk));
  accept();
}

SurnameOriginCommand::SurnameOriginCommand(const CloudStateStore& cloud, HttpClientFactory httpClients,
                                           MessageService& messages, QWidget* owner)
    : QObject(owner),
      cloud_(cloud),
      httpClients_(std::move(httpClients)),
      messages_(messages),
      owner_(owner) {}

SurnameOriginCommand::~SurnameOriginCommand() = default;

bool SurnameOriginCommand::IsRunning() const { return runner_.IsRunning(); }

void SurnameOriginCommand::Cancel() {
  if (!runner_.IsRunning()) return;
  runner_.Cancel();
  if (button_) button_->setEnabled(true);
}

void SurnameOriginCommand::Run(QAbstractButton* button, const QString& surname) {
  if (IsRunning()) return;
  button_ = button;
  if (button_) button_->setEnabled(false);
  surname_ = surname;
  knowledgeAddress_ = cloud_.Config().knowledgeAddress;
  // The client's requests end early when the fetch is asked to stop.
  auto cut = std::make_shared<std::stop_source>();
  std::shared_ptr<HttpClient> http = httpClients_(cut->get_token());
  runner_.Start(
      [http, cut, address = knowledgeAddress_](std::stop_token stop, TaskProgress&) -> Fetched {
        const std::stop_callback forward(stop, [cut] { cut->request_stop(); });
        return FetchSurnameList(*http, address);
      },
      [this](Fetched surnames) { OnFetched(surnames); });
}

void SurnameOriginCommand::OnFetched(const Fetched& surnames) {
  if (button_) button_->setEnabled(true);
  if (!surnames) {
    messages_.Information(owner_, owner_->window()->windowTitle(), Text(TextRole::SurnameDataUnavailable));
    emit finished(false);
    return;
  }
  // The surname exactly as typed; one GBK cannot hold is in no list.
  const std::string surname = ToGbk(surname_).value_or(std::string());
  const QUrl address = KnowledgeUrl(SurnamePageAddress(knowledgeAddress_, surname, *surnames));
  if (window_ == nullptr) {
    window_ = new SurnameOriginWindow(knowledgeAddress_, messages_, address, owner_);
  } else {
    window_->Navigate(address);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  emit finished(true);
}

}  // namespace qorvel
