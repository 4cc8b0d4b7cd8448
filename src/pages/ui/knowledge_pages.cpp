#include "pages/ui/knowledge_pages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "appearance/ui/app_style.h"
#include "cloud/http_client.h"
#include "pages/knowledge.h"
#include "pages/ui/web_view.h"
#include "session/cloud_state_store.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/palette.h"

namespace qorvel {

namespace {

// Item data: the category of an item (its index in ParentingCategories) and
// its position in it (0 for the category itself); for the naming list, the
// row.
constexpr int kCategoryRole = Qt::UserRole;
constexpr int kPositionRole = Qt::UserRole + 1;

constexpr int kListWidth = 300;
// Rows of the lists: 28 px, like every list of the program (set on the items,
// since they are made before the page's style sheet reaches the list).
constexpr QSize kRowSize(0, 28);

// The page's own look: transparent over the window's skin, the list in a
// group box, the web side a card.
void StyleKnowledgePage(QWidget* page) {
  page->setAttribute(Qt::WA_StyledBackground);
  ApplyStandardLook(page);
  page->setStyleSheet(page->styleSheet() + palette::Themed(u"QWidget#%1{background:transparent;}"
                                                           "QLabel[role=\"knowledgeHint\"]{color:@muted;"
                                                           "background:@card;font-size:11pt;}")
                                               .arg(page->objectName()));
}

QGroupBox* ListGroup(const QString& title, const QString& name, QWidget* list, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(name);
  group->setFixedWidth(kListWidth);
  auto* inner = new QVBoxLayout(group);
  inner->setContentsMargins(10, 12, 10, 10);
  inner->addWidget(list);
  return group;
}

}  // namespace

QUrl KnowledgeUrl(const std::string& address) {
  if (!IsWebAddress(address)) return {};
  const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::StrictMode);
  return url.isValid() ? url : QUrl();
}

KnowledgeViewPane::KnowledgeViewPane(const QString& hint, const QString& viewName, QWidget* parent)
    : QWidget(parent), viewName_(viewName) {
  setObjectName(viewName + QStringLiteral("Pane"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(palette::Themed(u"QWidget#%1{background:@card;border:1px solid @line;border-radius:14px;}")
                    .arg(objectName()));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  stack_ = new QStackedLayout;
  stack_->setStackingMode(QStackedLayout::StackAll);
  outer->addLayout(stack_);
  hint_ = new QLabel(hint, this);
  hint_->setObjectName(viewName + QStringLiteral("Hint"));
  hint_->setProperty("role", QStringLiteral("knowledgeHint"));
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setWordWrap(true);
  hint_->setAutoFillBackground(true);
  stack_->addWidget(hint_);
}

bool KnowledgeViewPane::HintShown() const { return !hint_->isHidden(); }

void KnowledgeViewPane::Show(const QUrl& address) {
  if (address.isEmpty()) return;
  current_ = address;
  if (view_ == nullptr) {
    view_ = CreateGuardedWebView(this, nullptr);  // new windows: refused, nothing opens
    view_->setObjectName(viewName_);
    stack_->addWidget(view_);
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
      if (!ok) return;  // until some page has loaded the hint stays
      if (!loaded_) {
        loaded_ = true;
        hint_->hide();
      }
      emit pageLoaded();
    });
    if (!loaded_) hint_->raise();
  }
  view_->setUrl(address);
}

ParentingKnowledgePage::ParentingKnowledgePage(const CloudStateStore& cloud, QWidget* parent)
    : QWidget(parent), cloud_(cloud) {
  setObjectName(QStringLiteral("parentingKnowledgePage"));
  StyleKnowledgePage(this);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("parentingTree"));
  tree_->setColumnCount(1);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setTextElideMode(Qt::ElideRight);
  const std::vector<KnowledgeCategory>& categories = ParentingCategories();
  for (std::size_t c = 0; c < categories.size(); ++c) {
    auto* category = new QTreeWidgetItem(tree_, {FromGbk(categories[c].name)});
    category->setData(0, kCategoryRole, static_cast<int>(c));
    category->setData(0, kPositionRole, 0);
    category->setSizeHint(0, kRowSize);
    QFont bold = category->font(0);
    bold.setWeight(QFont::DemiBold);
    category->setFont(0, bold);
    for (std::size_t n = 0; n < categories[c].titles.size(); ++n) {
      auto* article = new QTreeWidgetItem(category, {FromGbk(categories[c].titles[n])});
      article->setData(0, kCategoryRole, static_cast<int>(c));
      article->setData(0, kPositionRole, static_cast<int>(n + 1));
      article->setToolTip(0, article->text(0));
      article->setSizeHint(0, kRowSize);
    }
  }
  FillDays();
  connect(&cloud_, &CloudStateStore::parentingDaysChanged, this, &ParentingKnowledgePage::FillDays);

  pane_ = new KnowledgeViewPane(QStringLiteral("请在左侧选择您想了解的育儿知识！"),
                                QStringLiteral("parentingView"), this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);
  layout->addWidget(ListGroup(QStringLiteral("育儿知识"), QStringLiteral("parentingGroup"), tree_, this));
  layout->addWidget(pane_, 1);

  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &ParentingKnowledgePage::OnItemChosen);
}

void ParentingKnowledgePage::FillDays() {
  QTreeWidgetItem* daily = tree_->topLevelItem(0);
  if (daily == nullptr) return;
  const QStringList& days = cloud_.ParentingDays();
  qDeleteAll(daily->takeChildren());
  QList<QTreeWidgetItem*> items;
  items.reserve(days.size());
  for (int n = 0; n < days.size(); ++n) {
    auto* article = new QTreeWidgetItem({days[n]});
    article->setData(0, kCategoryRole, 0);
    article->setData(0, kPositionRole, n + 1);
    article->setSizeHint(0, kRowSize);
    items.append(article);
  }
  daily->addChildren(items);
  daily->setExpanded(false);
}

QUrl ParentingKnowledgePage::ArticleAddress(const QTreeWidgetItem* item) const {
  if (item == nullptr || item->parent() == nullptr) return {};
  const int category = item->data(0, kCategoryRole).toInt();
  const int position = item->data(0, kPositionRole).toInt();
  const std::vector<KnowledgeCategory>& categories = ParentingCategories();
  if (category < 0 || category >= static_cast<int>(categories.size()) || position < 1) return {};
  return KnowledgeUrl(KnowledgeArticleAddress(
      cloud_.Config().knowledgeAddress, categories[static_cast<std::size_t>(category)].folder, position));
}

void ParentingKnowledgePage::OnItemChosen() {
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  if (selected.isEmpty()) return;
  pane_->Show(ArticleAddress(selected.first()));  // a category shows nothing
}

NamingKnowledgePage::NamingKnowledgePage(const CloudStateStore& cloud, QWidget* parent)
    : QWidget(parent), cloud_(cloud) {
  setObjectName(QStringLiteral("namingKnowledgePage"));
  StyleKnowledgePage(this);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("namingArticleList"));
  list_->setColumnCount(1);
  list_->setHeaderLabels({QStringLiteral("文章标题(点击查看)")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  QList<QTreeWidgetItem*> items;
  const std::vector<std::string>& titles = NamingArticleTitles();
  items.reserve(static_cast<qsizetype>(titles.size()));
  for (std::size_t r = 0; r < titles.size(); ++r) {
    auto* item = new QTreeWidgetItem({FromGbk(titles[r])});
    item->setData(0, kPositionRole, static_cast<int>(r));
    item->setToolTip(0, item->text(0));
    item->setSizeHint(0, kRowSize);
    items.append(item);
  }
  list_->addTopLevelItems(items);

  pane_ = new KnowledgeViewPane(QStringLiteral("请在左侧选择您想了解的取名知识！"),
                                QStringLiteral("namingView"), this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);
  layout->addWidget(ListGroup(QStringLiteral("取名知识"), QStringLiteral("namingArticleGroup"), list_, this));
  layout->addWidget(pane_, 1);

  connect(list_, &QTreeWidget::itemSelectionChanged, this, &NamingKnowledgePage::OnRowChosen);
}

QUrl NamingKnowledgePage::ArticleAddress(int row) const {
  if (row < 0 || row >= list_->topLevelItemCount()) return {};
  return KnowledgeUrl(NamingArticleAddress(cloud_.Config().knowledgeAddress, row));
}

void NamingKnowledgePage::OnRowChosen() {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  pane_->Show(ArticleAddress(list_->indexOfTopLevelItem(selected.first())));
}

}  // namespace qorvel
