#include "appearance/ui/app_style.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

#include "ui_support/accessible_names.h"
#include "ui_support/fonts.h"
#include "ui_support/keyboard.h"

// The style sheet's pictures, compiled into this static library.
static void LoadAppearanceResources() { Q_INIT_RESOURCE(appearance); }

namespace qorvel {

namespace {

constexpr char kChromeProperty[] = "qorvelChromeWindow";

// Sets the standard sheet on each standard top-level window when Qt first
// polishes it (before it is sized and shown), so its whole tree follows it,
// and names the controls of every window for screen readers as it shows.
class StandardLookFilter final : public QObject {
 public:
  explicit StandardLookFilter(QObject* parent) : QObject(parent), sheet_(StandardStyleSheet()) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Screen readers: each window's controls are named as it shows.
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      AssignAccessibleNames(static_cast<QWidget*>(watched));
    }
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && !IsChromeWindow(widget) && widget->styleSheet().isEmpty()) {
        widget->setStyleSheet(sheet_);
      }
    }
    return false;
  }

 private:
  QString sheet_;
};

QPalette StandardPalette(const QPalette& base) {
  QPalette p = base;
  const QColor paper(0xFF, 0xFA, 0xF5), card(0xFF, 0xFF, 0xFF), ink(0x2F, 0x2A, 0x26), line(0xF0, 0xE2, 0xD6),
      teal(0x2E, 0x8F, 0x86), soft(0xFD, 0xE9, 0xE4);
  p.setColor(QPalette::Window, paper);
  p.setColor(QPalette::WindowText, ink);
  p.setColor(QPalette::Base, card);
  p.setColor(QPalette::AlternateBase, QColor(0xFF, 0xF7, 0xEF));
  p.setColor(QPalette::Text, ink);
  p.setColor(QPalette::Button, card);
  p.setColor(QPalette::ButtonText, ink);
  p.setColor(QPalette::BrightText, QColor(0xA8, 0x40, 0x3A));
  p.setColor(QPalette::Highlight, soft);
  p.setColor(QPalette::HighlightedText, ink);
  p.setColor(QPalette::Link, teal);
  p.setColor(QPalette::LinkVisited, QColor(0x23, 0x6F, 0x68));
  p.setColor(QPalette::ToolTipBase, card);
  p.setColor(QPalette::ToolTipText, ink);
  p.setColor(QPalette::PlaceholderText, QColor(0xA8, 0x9C, 0x92));
  p.setColor(QPalette::Mid, line);
  p.setColor(QPalette::Midlight, line);
  p.setColor(QPalette::Light, card);
  p.setColor(QPalette::Dark, QColor(0xD9, 0xC8, 0xB9));
  p.setColor(QPalette::Shadow, QColor(0xB8, 0xA6, 0x96));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, QColor(0xB8, 0xAD, 0xA4));
  }
  p.setColor(QPalette::Disabled, QPalette::Base, paper);
  p.setColor(QPalette::Disabled, QPalette::Highlight, line);
  return p;
}

}  // namespace

void ApplyApplicationStyle(QApplication& app) {
  LoadAppearanceResources();
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setPalette(StandardPalette(app.style()->standardPalette()));
  const QString family = InterfaceFontFamily();
  if (!family.isEmpty()) {
    QFont font(family);
    font.setPointSizeF(InterfacePointSize(QApplication::font().pointSizeF()));
    app.setFont(font);
  }
  app.installEventFilter(new StandardLookFilter(&app));
  InstallKeyboardRules(app);
}

double InterfacePointSize(double systemPointSize) {
  // The desktop's default text is 9 to 11 pt; the program's 10.5 pt grows in
  // step when the family has set larger text.
  constexpr double kBase = 10.5;
  constexpr double kDesktopDefault = 11.0;
  if (systemPointSize <= kDesktopDefault) return kBase;
  return kBase * systemPointSize / kDesktopDefault;
}

void MarkChromeWindow(QWidget* window) { window->setProperty(kChromeProperty, true); }

bool IsChromeWindow(const QWidget* window) {
  if (window->property(kChromeProperty).toBool()) return true;
  const QString name = window->objectName();
  return name == QLatin1String("MainWindow") || name == QLatin1String("mainWindow") ||
         name == QLatin1String("skinWindow");
}

void ApplyStandardLook(QWidget* widget) {
  LoadAppearanceResources();
  widget->setStyleSheet(StandardStyleSheet());
}

QString StandardStyleSheet() {
  // paper #FFFAF5, card #FFFFFF, line #F0E2D6, ink #2F2A26, muted #7A6F66,
  // coral #E8615A (hover #F08A5D, pressed #D44E47, soft #FDE9E4),
  // teal #2E8F86 (soft #E3F4F1).
  return QStringLiteral(R"(
QDialog, QMainWindow { background: #FFFAF5; }
QLabel { color: #2F2A26; background: transparent; }
QLabel[role="heading"] { color: #2E8F86; font-size: 11pt; font-weight: 600; }
QLabel[role="muted"] { color: #7A6F66; }

QPushButton {
  min-height: 26px; padding: 0 14px; border-radius: 8px;
  border: 1px solid #2E8F86; background: #FFFFFF; color: #2E8F86;
}
/* Buttons that share a narrow row, such as the three under a fate card. */
QPushButton[compact="true"] { padding: 0 6px; }
QPushButton:hover { background: #E3F4F1; }
QPushButton:pressed { background: #CDEAE5; }
QPushButton:default, QPushButton[primary="true"] {
  border: 1px solid #E8615A; background: #E8615A; color: #FFFFFF;
}
QPushButton:default:hover, QPushButton[primary="true"]:hover { background: #F08A5D; border-color: #F08A5D; }
QPushButton:default:pressed, QPushButton[primary="true"]:pressed { background: #D44E47; border-color: #D44E47; }
QPushButton:disabled { border-color: #E6D9CE; background: #FBF6F1; color: #B8ADA4; }
QToolButton { border-radius: 8px; padding: 4px; background: transparent; color: #2E8F86; }
QToolButton:hover { background: #E3F4F1; }

QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit {
  min-height: 26px; padding: 0 8px; border-radius: 8px;
  border: 1px solid #F0E2D6; background: #FFFFFF; color: #2F2A26;
  selection-background-color: #FDE9E4; selection-color: #2F2A26;
}
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus {
  border-color: #E8615A;
}
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled { background: #FBF6F1; color: #B8ADA4; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox::down-arrow { image: url(:/appearance/chevron-down.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView {
  border: 1px solid #F0E2D6; background: #FFFFFF; outline: 0;
  selection-background-color: #FDE9E4; selection-color: #2F2A26;
}
QTextEdit, QPlainTextEdit, QTextBrowser {
  border: 1px solid #F0E2D6; border-radius: 8px; background: #FFFFFF; color: #2F2A26;
  selection-background-color: #FDE9E4; selection-color: #2F2A26;
}

QListView, QTreeView, QTableView, QListWidget, QTreeWidget, QTableWidget {
  border: 1px solid #F0E2D6; border-radius: 8px; background: #FFFFFF; color: #2F2A26;
  alternate-background-color: #FFFCF8; gridline-color: #F0E2D6; outline: 0;
  selection-background-color: #FDE9E4; selection-color: #2F2A26;
}
QListView::item, QTreeView::item { min-height: 28px; padding-left: 6px; border: 0px solid transparent; background: transparent; }
QListView::item:selected, QTreeView::item:selected, QTableView::item:selected {
  background: #FDE9E4; color: #2F2A26;
}
QListView::item:hover, QTreeView::item:hover { background: #FFF3EE; }
QHeaderView { background: #FFF7EF; border: none; border-top-left-radius: 8px; border-top-right-radius: 8px; }
QHeaderView::section {
  min-height: 28px; padding: 0 8px; background: #FFF7EF; color: #2E8F86; font-weight: 600;
  border: none; border-bottom: 1px solid #F0E2D6; border-right: 1px solid #F0E2D6;
}
QHeaderView::section:last { border-right: none; }
QTableCornerButton::section { background: #FFF7EF; border: none; }

QGroupBox {
  background: #FFFFFF; border: 1px solid #F0E2D6; border-radius: 14px;
  margin-top: 18px; padding: 12px 12px 10px 12px; font-size: 11pt; font-weight: 500;
}
QGroupBox::title {
  subcontrol-origin: margin; subcontrol-position: top left; left: 14px; padding: 0 4px; color: #2E8F86;
}
QFrame[role="card"] { background: #FFFFFF; border: 1px solid #F0E2D6; border-radius: 14px; }

QTabWidget::pane { border: 1px solid #F0E2D6; border-radius: 8px; background: #FFFFFF; top: -1px; }
QTabBar::tab {
  min-height: 28px; padding: 0 16px; margin-right: 2px; color: #7A6F66; background: transparent;
  border: none; border-bottom: 2px solid transparent;
}
QTabBar::tab:selected { color: #E8615A; border-bottom-color: #E8615A; }
QTabBar::tab:hover { color: #2E8F86; }

QCheckBox, QRadioButton { spacing: 6px; color: #2F2A26; background: transparent; }
QCheckBox::indicator, QRadioButton::indicator, QAbstractItemView::indicator {
  width: 14px; height: 14px; border: 1px solid #CDB9A8; background: #FFFFFF;
}
QCheckBox::indicator, QAbstractItemView::indicator { border-radius: 4px; }
QRadioButton::indicator { border-radius: 8px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: #E8615A; }
QCheckBox::indicator:checked, QAbstractItemView::indicator:checked {
  border-color: #E8615A; background: #E8615A; image: url(:/appearance/check.svg);
}
QCheckBox::indicator:indeterminate {
  border-color: #E8615A; background: #E8615A; image: url(:/appearance/partial.svg);
}
QRadioButton::indicator:checked {
  border-color: #E8615A;
  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
                              stop:0 #E8615A, stop:0.45 #E8615A, stop:0.55 #FFFFFF, stop:1 #FFFFFF);
}
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: #E6D9CE; background: #FBF6F1; }

QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: #F0E2D6; }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: #E8615A; }
QSlider::handle:horizontal {
  width: 14px; height: 14px; margin: -6px 0; border-radius: 8px;
  border: 2px solid #E8615A; background: #FFFFFF;
}
QSlider::handle:horizontal:hover { background: #FDE9E4; }

QProgressBar {
  min-height: 12px; border: 1px solid #F0E2D6; border-radius: 6px; background: #FFFFFF;
  color: #2F2A26; text-align: center;
}
QProgressBar::chunk { border-radius: 5px; background: #E8615A; }

QScrollBar:vertical { width: 10px; margin: 2px; background: transparent; }
QScrollBar:horizontal { height: 10px; margin: 2px; background: transparent; }
QScrollBar::handle:vertical { min-height: 28px; border-radius: 3px; background: #E3D3C5; }
QScrollBar::handle:horizontal { min-width: 28px; border-radius: 3px; background: #E3D3C5; }
QScrollBar::handle:hover { background: #CDB9A8; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QMenu { background: #FFFFFF; border: 1px solid #F0E2D6; padding: 4px; }
QMenu::item { padding: 6px 24px 6px 16px; border-radius: 6px; color: #2F2A26; }
QMenu::item:selected { background: #FDE9E4; }
QMenu::separator { height: 1px; margin: 4px 8px; background: #F0E2D6; }
QToolTip { background: #FFFFFF; color: #2F2A26; border: 1px solid #F0E2D6; padding: 4px 6px; }

/* The keyboard focus: one 2 px teal frame on every control. */
QPushButton:focus, QPushButton:default:focus, QPushButton[primary="true"]:focus {
  border: 2px solid #2E8F86; padding: 0 13px;
}
QToolButton:focus { border: 2px solid #2E8F86; padding: 2px; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus,
QDateTimeEdit:focus {
  border: 2px solid #2E8F86; padding: 0 7px;
}
QTextEdit:focus, QPlainTextEdit:focus, QTextBrowser:focus, QListView:focus, QTreeView:focus, QTableView:focus,
QListWidget:focus, QTreeWidget:focus, QTableWidget:focus {
  border: 2px solid #2E8F86;
}
QCheckBox, QRadioButton { border: 2px solid transparent; border-radius: 4px; }
QCheckBox:focus, QRadioButton:focus { border-color: #2E8F86; }
QSlider:focus { border: 2px solid #2E8F86; border-radius: 4px; }
)");
}

}  // namespace qorvel
