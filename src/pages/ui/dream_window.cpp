#include "pages/ui/dream_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <memory>

#include "base/builtin_texts.h"
#include "session/cloud_state_store.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"
#include "ui_support/web_surface.h"

namespace qorvel {
namespace {

QString Text(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

constexpr int kTreeWidth = 188;

}  // namespace

DreamWindow::DreamWindow(const CloudStateStore& cloud, HttpClientFactory httpClients,
                         MessageService& messages, QWidget* parent)
    : QDialog(parent), cloud_(cloud), httpClients_(std::move(httpClients)), messages_(messages) {
  PrepareForWebContent(this);  // no re-created native window when a page first shows
  setObjectName(QStringLiteral("dreamWindow"));
  setWindowTitle(QStringLiteral("周公解梦"));
  setModal(true);
  setMinimumSize(720, 500);
  resize(860, 600);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);

  auto* introCard = new QFrame(this);
  introCard->setObjectName(QStringLiteral("dreamIntroCard"));
  introCard->setProperty("role", QStringLiteral("card"));
  auto* introLayout = new QVBoxLayout(introCard);
  introLayout->setContentsMargins(16, 12, 16, 12);
  auto* intro = new QLabel(Text(TextRole::DreamIntroduction), introCard);
  intro->setObjectName(QStringLiteral("dreamIntroLabel"));
  intro->setWordWrap(true);
  intro->setProperty("role", QStringLiteral("muted"));
  introLayout->addWidget(intro);
  layout->addWidget(introCard);

  auto* searchRow = new QHBoxLayout;
  searchRow->setSpacing(8);
  auto* searchLabel = new QLabel(QStringLiteral("做梦的内容:"), this);
  searchLabel->setObjectName(QStringLiteral("dreamSearchLabel"));
  searchEdit_ = new QLineEdit(this);
  searchEdit_->setObjectName(QStringLiteral("dreamSearchEdit"));
  searchEdit_->setPlaceholderText(QStringLiteral("例如：手、雨、婴儿"));
  searchLabel->setBuddy(searchEdit_);
  searchButton_ = new QPushButton(QStringLiteral("搜索"), this);
  searchButton_->setObjectName(QStringLiteral("dreamSearchButton"));
  searchButton_->setProperty("primary", true);
  searchButton_->setAutoDefault(false);
  busyLabel_ = new QLabel(QStringLiteral("正在查询……"), this);
  busyLabel_->setObjectName(QStringLiteral("dreamBusyLabel"));
  busyLabel_->setProperty("role", QStringLiteral("muted"));
  busyLabel_->hide();
  searchRow->addWidget(searchLabel);
  searchRow->addWidget(searchEdit_, 1);
  searchRow->addWidget(searchButton_);
  searchRow->addWidget(busyLabel_);
  layout->addLayout(searchRow);

  auto* body = new QHBoxLayout;
  body->setSpacing(12);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("dreamKeywordTree"));
  tree_->setAccessibleName(QStringLiteral("解梦关键词"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setExpandsOnDoubleClick(false);  // a click opens and closes a category
  tree_->setFixedWidth(kTreeWidth);
  QFont categoryFont = tree_->font();
  categoryFont.setWeight(QFont::DemiBold);
  for (const DreamCategory& category : DreamCategories()) {
    auto* top = new QTreeWidgetItem(tree_, {FromGbk(category.name)});
    top->setFont(0, categoryFont);
    top->setForeground(0, palette::kTeal);
    for (const std::string& keyword : SplitDreamKeywords(category.keywords)) {
      auto* item = new QTreeWidgetItem(top, {FromGbk(keyword)});
      item->setToolTip(0, item->text(0));
    }
  }
  tree_->collapseAll();
  body->addWidget(tree_);

  pageFrame_ = new QFrame(this);
  pageFrame_->setObjectName(QStringLiteral("dreamPageFrame"));
  pageFrame_->setStyleSheet(
      palette::Themed(u"QFrame#dreamPageFrame { background: @card; border: 1px solid @line; }"));
  auto* pageLayout = new QGridLayout(pageFrame_);
  pageLayout->setContentsMargins(1, 1, 1, 1);
  hint_ = new QLabel(QStringLiteral("请在左侧选择(或输入)您要解梦的关键词！"), pageFrame_);
  hint_->setObjectName(QStringLiteral("dreamHintLabel"));
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setWordWrap(true);
  hint_->setAutoFillBackground(true);
  hint_->setStyleSheet(palette::Themed(u"QLabel#dreamHintLabel { background: @card; color: @muted; }"));
  pageLayout->addWidget(hint_, 0, 0);
  body->addWidget(pageFrame_, 1);
  layout->addLayout(body, 1);

  // Only a click looks a keyword up: selections made with the keyboard start
  // nothing.
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { LookUpItem(item); });
  connect(searchButton_, &QPushButton::clicked, this, &DreamWindow::Search);
  connect(searchEdit_, &QLineEdit::returnPressed, this, [this] {
    if (searchButton_->isEnabled()) Search();
  });
}

// A lookup still running ends early; its answer is dropped.
DreamWindow::~DreamWindow() = default;

void DreamWindow::LookUpItem(QTreeWidgetItem* item) {
  if (item == nullptr || IsRunning()) return;
  if (IsDreamCategoryName(ToGbk(item->text(0)).value_or(std::string()))) {
    item->setExpanded(!item->isExpanded());
    return;
  }
  StartLookup(item->text(0));
}

void DreamWindow::Search() {
  if (IsRunning()) return;
  const QString subject = searchEdit_->text();  // as typed, blanks kept
  if (subject.isEmpty()) {
    messages_.Information(this, windowTitle(), Text(TextRole::DreamEmptySubject));
    searchEdit_->setFocus();
    return;
  }
  StartLookup(subject);
}

void DreamWindow::StartLookup(const QString& keyword) {
  const std::optional<std::string> gbk = ToGbk(keyword);
  if (!gbk) {
    // No interpretation can be filed under a character GBK lacks.
    messages_.Information(this, windowTitle(), Text(TextRole::DreamNotFound).arg(keyword));
    return;
  }
  SetBusy(true);
  // The client's requests end early when the lookup is asked to stop.
  auto cut = std::make_shared<std::stop_source>();
  std::shared_ptr<HttpClient> http = httpClients_(cut->get_token());
  runner_.Start(
      [http, cut, address = cloud_.Config().dreamAddress, word = *gbk](std::stop_token stop, TaskProgress&) {
        const std::stop_callback forward(stop, [cut] { cut->request_stop(); });
        return LookupDream(*http, address, word);
      },
      [this, keyword](DreamLookupResult result) { FinishLookup(keyword, result); });
}

void DreamWindow::FinishLookup(const QString& keyword, const DreamLookupResult& result) {
  switch (result.outcome) {
    case DreamOutcome::Found:
      ShowPage(result.address);
      break;
    case DreamOutcome::NotFound:
      messages_.Information(this, windowTitle(), Text(TextRole::DreamNotFound).arg(keyword));
      break;
    case DreamOutcome::Failed:
      messages_.Error(this, windowTitle(), Text(TextRole::DreamFailed));
      break;
  }
  SetBusy(false);
  emit lookupFinished();
}

void DreamWindow::ShowPage(const std::string& address) {
  const QUrl url = WebPageAddress(address);
  if (url.isEmpty()) return;
  if (view_ == nullptr) {
    view_ = CreateGuardedWebView(pageFrame_, [this](const QUrl& target) {
      if (openExternal_) openExternal_(target);
    });
    view_->setObjectName(QStringLiteral("dreamPageView"));
    static_cast<QGridLayout*>(pageFrame_->layout())->addWidget(view_, 0, 0);
    // The hint lies over the view until the first page has loaded.
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
      if (ok) hint_->hide();
    });
    if (hint_->isVisibleTo(pageFrame_)) hint_->raise();
  }
  pageAddress_ = url;
  view_->setUrl(url);
}

void DreamWindow::SetBusy(bool busy) {
  tree_->setEnabled(!busy);
  searchButton_->setEnabled(!busy);
  busyLabel_->setVisible(busy);
  if (busy) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

}  // namespace qorvel
