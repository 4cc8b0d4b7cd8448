// The main window's own frame: a 36-pixel title bar (caption, toolbar text,
// window buttons) that moves the window, and the navigation bar of items
// with a line icon above the caption.
#pragma once

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class QToolButton;
class QHBoxLayout;

namespace qorvel {

enum class LineIcon;

class TitleBar : public QWidget {
  Q_OBJECT

 public:
  explicit TitleBar(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  void SetToolbarText(const QString& text);
  // Shows "最大化 " or "还原 " on the maximise button.
  void SetMaximised(bool maximised);

 signals:
  void closeClicked();
  void menuClicked();
  void skinClicked();
  void minimiseClicked();
  void maximiseClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QToolButton* AddButton(QHBoxLayout* layout, LineIcon icon, const QString& name, const QString& tip);

  QLabel* caption_ = nullptr;
  QLabel* toolbarText_ = nullptr;
  QToolButton* maximise_ = nullptr;
  QPoint dragOffset_;
  bool dragging_ = false;
};

// One navigation item: 76 x 71, a 28-pixel icon above its caption; the
// highlighted item sits on a coral rounded rectangle in white.
class NavigationItem : public QAbstractButton {
  Q_OBJECT

 public:
  NavigationItem(LineIcon icon, const QString& caption, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {76, 71}; }

  bool IsHighlighted() const { return highlighted_; }
  void SetHighlighted(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  LineIcon icon_;
  bool highlighted_ = false;
  bool hovered_ = false;
};

// A caption as the navigation bar shows it: longer than 8 bytes (GBK) it
// becomes its first 4 bytes and "...".
QString NavigationCaption(const QString& caption);

class NavigationBar : public QWidget {
  Q_OBJECT

 public:
  explicit NavigationBar(QWidget* parent = nullptr);

  // Adds an item; items are numbered from 1 in the order added.
  NavigationItem* AddItem(LineIcon icon, const QString& caption, const QString& objectName);
  void Highlight(int item);
  void Unhighlight(int item);
  // The highlighted item, or 0.
  int HighlightedItem() const;
  int Count() const { return static_cast<int>(items_.size()); }
  NavigationItem* Item(int item) const;

 signals:
  void itemClicked(int item);

 private:
  std::vector<NavigationItem*> items_;
  QHBoxLayout* layout_ = nullptr;
};

}  // namespace qorvel
