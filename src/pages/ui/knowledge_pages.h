// The two knowledge pages of the main window: "育儿知识" (a tree of article
// titles by category) and "取名知识" (a list of article titles). Choosing an
// article shows its page from the publisher's knowledge site in a web view
// beside the list; the view is created at the first article and never opens
// windows of its own.
#pragma once

#include <QUrl>
#include <QWidget>
#include <string>

class QLabel;
class QStackedLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;

namespace qorvel {

class CloudStateStore;

// The web side shared by both pages: a hint until a page has loaded, then
// the view.
class KnowledgeViewPane : public QWidget {
  Q_OBJECT

 public:
  KnowledgeViewPane(const QString& hint, const QString& viewName, QWidget* parent = nullptr);

  // Shows `address` (an http or https address; anything else shows nothing).
  void Show(const QUrl& address);
  QUrl CurrentAddress() const { return current_; }
  QWebEngineView* View() const { return view_; }
  bool HintShown() const;

 signals:
  void pageLoaded();

 private:
  QString viewName_;
  QUrl current_;
  QStackedLayout* stack_ = nullptr;
  QLabel* hint_ = nullptr;
  QWebEngineView* view_ = nullptr;
  bool loaded_ = false;
};

class ParentingKnowledgePage : public QWidget {
  Q_OBJECT

 public:
  explicit ParentingKnowledgePage(const CloudStateStore& cloud, QWidget* parent = nullptr);

  QTreeWidget* Tree() const { return tree_; }
  KnowledgeViewPane* Pane() const { return pane_; }
  // The address of an article item; empty for a category item.
  QUrl ArticleAddress(const QTreeWidgetItem* item) const;

 private:
  void FillDays();
  void OnItemChosen();

  const CloudStateStore& cloud_;
  QTreeWidget* tree_ = nullptr;
  KnowledgeViewPane* pane_ = nullptr;
};

class NamingKnowledgePage : public QWidget {
  Q_OBJECT

 public:
  explicit NamingKnowledgePage(const CloudStateStore& cloud, QWidget* parent = nullptr);

  QTreeWidget* List() const { return list_; }
  KnowledgeViewPane* Pane() const { return pane_; }
  // The address of the article of `row`.
  QUrl ArticleAddress(int row) const;

 private:
  void OnRowChosen();

  const CloudStateStore& cloud_;
  QTreeWidget* list_ = nullptr;
  KnowledgeViewPane* pane_ = nullptr;
};

// An address built by the knowledge pages (ASCII, already percent-encoded)
// as a URL, or an empty URL when it is not an http or https address.
QUrl KnowledgeUrl(const std::string& address);

}  // namespace qorvel
