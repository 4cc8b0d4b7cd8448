/*
 * Sets up the whole program's look. ApplyApplicationStyle registers the compiled-in resources,
 * switches to Fusion, builds the palette on top of Fusion's standard palette, chooses and sizes
 * the interface font, and then installs StandardLookFilter and the keyboard rules. The filter sees
 * the events of every object in the program. As each top-level window is polished, it gives that
 * window the one cached style sheet, unless the window is a chrome window, already has a sheet of
 * its own, or is the popup of a combo box. It also names each window's controls whenever the
 * window is shown. A chrome window is known either by a dynamic property or by one of three object
 * names, and ApplyStandardLook lets such a window hand the sheet to its inner panels itself.
 */
#include "appearance/ui/app_style.h"

#include <QApplication>
#include <QComboBox>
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
#include "ui_support/palette.h"

// The style sheet's pictures, compiled into this static library.
static void LoadAppearanceResources() { Q_INIT_RESOURCE(appearance); }

namespace qorvel {

namespace {

// The dynamic property that MarkChromeWindow sets and IsChromeWindow reads. A window that never
// had it set yields an invalid QVariant, which reads as false.
constexpr char kChromeProperty[] = "qorvelChromeWindow";

// Sets the standard sheet on each standard top-level window when Qt first
// polishes it (before it is sized and shown), so its whole tree follows it,
// and names the controls of every window for screen readers as it shows.
class StandardLookFilter final : public QObject {
 public:
  // The sheet text is fetched once, when the filter is built. StandardStyleSheet caches it in a
  // static, so every window receives the same text.
  explicit StandardLookFilter(QObject* parent) : QObject(parent), sheet_(StandardStyleSheet()) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Screen readers: each window's controls are named as it shows.
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      AssignAccessibleNames(static_cast<QWidget*>(watched));
    }
    // Polish reaches a widget before it is first shown and laid out, so a sheet set here is
    // already in force when the window first measures its children.
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      // A drop-down list's popup is a window of its list box: it keeps the
      // look of the box's own window, so that the box sizes the popup by the
      // rules its items are drawn with (else a scroll arrow hides one).
      if (widget->isWindow() && !IsChromeWindow(widget) && widget->styleSheet().isEmpty() &&
          !qobject_cast<QComboBox*>(widget->parentWidget())) {
        // Only windows receive the sheet, and their children follow it through the window. A
        // window that set its own sheet keeps it, because the empty-sheet test skips it.
        widget->setStyleSheet(sheet_);
      }
    }
    // Returning false passes every event on to its target unchanged, so the filter only adds side
    // effects.
    return false;
  }

 private:
  QString sheet_;
};

// The two-argument setColor writes a role into every colour group, Active, Inactive and Disabled
// alike. Roles not named here keep the colours of the base palette.
QPalette StandardPalette(const QPalette& base) {
  QPalette p = base;
  using namespace palette;
  p.setColor(QPalette::Window, kPaper);
  p.setColor(QPalette::WindowText, kInk);
  p.setColor(QPalette::Base, kCard);
  p.setColor(QPalette::AlternateBase, kHeaderFill);
  p.setColor(QPalette::Text, kInk);
  p.setColor(QPalette::Button, kCard);
  p.setColor(QPalette::ButtonText, kInk);
  p.setColor(QPalette::BrightText, kDeepRed);
  p.setColor(QPalette::Highlight, kCoralSoft);
  p.setColor(QPalette::HighlightedText, kInk);
  p.setColor(QPalette::Link, kTeal);
  p.setColor(QPalette::LinkVisited, kLinkVisited);
  p.setColor(QPalette::ToolTipBase, kCard);
  p.setColor(QPalette::ToolTipText, kInk);
  p.setColor(QPalette::PlaceholderText, kPlaceholder);
  p.setColor(QPalette::Mid, kLine);
  p.setColor(QPalette::Midlight, kLine);
  p.setColor(QPalette::Light, kCard);
  p.setColor(QPalette::Dark, kBevelDark);
  p.setColor(QPalette::Shadow, kBevelShadow);
  // These Disabled entries must come after the calls above. Those calls write the Disabled group
  // too, so placed earlier these entries would be overwritten.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, kDisabledText);
  }
  p.setColor(QPalette::Disabled, QPalette::Base, kPaper);
  p.setColor(QPalette::Disabled, QPalette::Highlight, kLine);
  return p;
}

}  // namespace

// The order matters. Resources come first so that the sheet's url(:/appearance/...) images
// resolve. The style comes before the palette because the palette is built from the new style's
// standardPalette.
void ApplyApplicationStyle(QApplication& app) {
  LoadAppearanceResources();
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setPalette(StandardPalette(app.style()->standardPalette()));
  // When no family is returned, the application keeps its current font and size unchanged.
  const QString family = InterfaceFontFamily();
  if (!family.isEmpty()) {
    QFont font(family);
    // The size is derived from the application font as it stands before this call: a 9 pt default
    // gives 10.5 pt, and a 12 pt default gives 10.5 x 12 / 11 ≈ 11.45 pt.
    font.setPointSizeF(InterfacePointSize(QApplication::font().pointSizeF()));
    app.setFont(font);
  }
  // The filter is parented to app, so Qt deletes it along with the application. It only sees
  // events sent after this call, so windows polished earlier do not get the sheet from it.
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

// The filter checks this at Polish, so the property has to be set before the window is first
// polished or shown. A window marked later has already received the sheet.
void MarkChromeWindow(QWidget* window) { window->setProperty(kChromeProperty, true); }

// The name test is exact and case-sensitive, which is why both spellings of the main window's name
// are listed.
bool IsChromeWindow(const QWidget* window) {
  if (window->property(kChromeProperty).toBool()) return true;
  const QString name = window->objectName();
  return name == QLatin1String("MainWindow") || name == QLatin1String("mainWindow") ||
         name == QLatin1String("skinWindow");
}

// Registers the resources here as well, so the sheet's images resolve whichever of this function
// and ApplyApplicationStyle runs first.
void ApplyStandardLook(QWidget* widget) {
  LoadAppearanceResources();
  widget->setStyleSheet(StandardStyleSheet());
}

// The text goes through palette::Themed once, and the result is kept in a function-local static
// that C++ initialises once, even across threads. The focus rules come last on purpose: among
// rules of equal specificity the later one wins, so their 2 px frames replace the 1 px borders
// given earlier. Padding shrinks by the extra border width so a focused control keeps its size:
// buttons go from 14 to 13 px, fields from 8 to 7 px, and tool buttons from 4 to 2 px. Check boxes
// carry a transparent 2 px border that focus only recolours.
QString StandardStyleSheet() {
  static const QString sheet = palette::Themed(
      uR"(
QDialog, QMainWindow { background: @paper; }
QLabel { color: @ink; background: transparent; }
QLabel[role="heading"] { color: @teal; font-size: 11pt; font-weight: 600; }
QLabel[role="muted"] { color: @muted; }

QPushButton {
  min-height: 26px; padding: 0 14px; border-radius: 8px;
  border: 1px solid @teal; background: @card; color: @teal;
}
/* Buttons that share a narrow row, such as the three under a fate card. */
QPushButton[compact="true"] { padding: 0 6px; }
QPushButton:hover { background: @tealSoft; }
QPushButton:pressed { background: @tealPressed; }
QPushButton:default, QPushButton[primary="true"] {
  border: 1px solid @coral; background: @coral; color: @onAccent;
}
QPushButton:default:hover, QPushButton[primary="true"]:hover { background: @coralHover; border-color: @coralHover; }
QPushButton:default:pressed, QPushButton[primary="true"]:pressed { background: @coralPressed; border-color: @coralPressed; }
QPushButton:disabled { border-color: @disabledLine; background: @disabledFill; color: @disabledText; }
QToolButton { border-radius: 8px; padding: 4px; background: transparent; color: @teal; }
QToolButton:hover { background: @tealSoft; }

QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit {
  min-height: 26px; padding: 0 8px; border-radius: 8px;
  border: 1px solid @line; background: @card; color: @ink;
  selection-background-color: @coralSoft; selection-color: @ink;
}
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus {
  border-color: @coral;
}
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled { background: @disabledFill; color: @disabledText; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox::down-arrow { image: url(:/appearance/chevron-down.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView {
  border: 1px solid @line; background: @card; outline: 0;
  selection-background-color: @coralSoft; selection-color: @ink;
}
QTextEdit, QPlainTextEdit, QTextBrowser {
  border: 1px solid @line; border-radius: 8px; background: @card; color: @ink;
  selection-background-color: @coralSoft; selection-color: @ink;
}

QListView, QTreeView, QTableView, QListWidget, QTreeWidget, QTableWidget {
  border: 1px solid @line; border-radius: 8px; background: @card; color: @ink;
  alternate-background-color: @stripe; gridline-color: @line; outline: 0;
  selection-background-color: @coralSoft; selection-color: @ink;
}
QListView::item, QTreeView::item { min-height: 28px; padding-left: 6px; border: 0px solid transparent; background: transparent; }
QListView::item:selected, QTreeView::item:selected, QTableView::item:selected {
  background: @coralSoft; color: @ink;
}
QListView::item:hover, QTreeView::item:hover { background: @hoverFill; }
QHeaderView { background: @headerFill; border: none; border-top-left-radius: 8px; border-top-right-radius: 8px; }
QHeaderView::section {
  min-height: 28px; padding: 0 8px; background: @headerFill; color: @teal; font-weight: 600;
  border: none; border-bottom: 1px solid @line; border-right: 1px solid @line;
}
QHeaderView::section:last { border-right: none; }
QTableCornerButton::section { background: @headerFill; border: none; }

QGroupBox {
  background: @card; border: 1px solid @line; border-radius: 14px;
  margin-top: 18px; padding: 12px 12px 10px 12px; font-size: 11pt; font-weight: 500;
}
QGroupBox::title {
  subcontrol-origin: margin; subcontrol-position: top left; left: 14px; padding: 0 4px; color: @teal;
}
QFrame[role="card"] { background: @card; border: 1px solid @line; border-radius: 14px; }

QTabWidget::pane { border: 1px solid @line; border-radius: 8px; background: @card; top: -1px; }
QTabBar::tab {
  min-height: 28px; padding: 0 16px; margin-right: 2px; color: @muted; background: transparent;
  border: none; border-bottom: 2px solid transparent;
}
QTabBar::tab:selected { color: @coral; border-bottom-color: @coral; }
QTabBar::tab:hover { color: @teal; }

QCheckBox, QRadioButton { spacing: 6px; color: @ink; background: transparent; }
QCheckBox::indicator, QRadioButton::indicator, QAbstractItemView::indicator {
  width: 14px; height: 14px; border: 1px solid @indicatorLine; background: @card;
}
QCheckBox::indicator, QAbstractItemView::indicator { border-radius: 4px; }
QRadioButton::indicator { border-radius: 8px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: @coral; }
QCheckBox::indicator:checked, QAbstractItemView::indicator:checked {
  border-color: @coral; background: @coral; image: url(:/appearance/check.svg);
}
QCheckBox::indicator:indeterminate {
  border-color: @coral; background: @coral; image: url(:/appearance/partial.svg);
}
QRadioButton::indicator:checked {
  border-color: @coral;
  background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
                              stop:0 @coral, stop:0.45 @coral, stop:0.55 @card, stop:1 @card);
}
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: @disabledLine; background: @disabledFill; }

QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: @line; }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: @coral; }
QSlider::handle:horizontal {
  width: 14px; height: 14px; margin: -6px 0; border-radius: 8px;
  border: 2px solid @coral; background: @card;
}
QSlider::handle:horizontal:hover { background: @coralSoft; }

QProgressBar {
  min-height: 12px; border: 1px solid @line; border-radius: 6px; background: @card;
  color: @ink; text-align: center;
}
QProgressBar::chunk { border-radius: 5px; background: @coral; }

QScrollBar:vertical { width: 10px; margin: 2px; background: transparent; }
QScrollBar:horizontal { height: 10px; margin: 2px; background: transparent; }
QScrollBar::handle:vertical { min-height: 28px; border-radius: 3px; background: @scrollHandle; }
QScrollBar::handle:horizontal { min-width: 28px; border-radius: 3px; background: @scrollHandle; }
QScrollBar::handle:hover { background: @indicatorLine; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QMenu { background: @card; border: 1px solid @line; padding: 4px; }
QMenu::item { padding: 6px 24px 6px 16px; border-radius: 6px; color: @ink; }
QMenu::item:selected { background: @coralSoft; }
QMenu::separator { height: 1px; margin: 4px 8px; background: @line; }
QToolTip { background: @card; color: @ink; border: 1px solid @line; padding: 4px 6px; }

/* The keyboard focus: one 2 px teal frame on every control. */
QPushButton:focus, QPushButton:default:focus, QPushButton[primary="true"]:focus {
  border: 2px solid @teal; padding: 0 13px;
}
QToolButton:focus { border: 2px solid @teal; padding: 2px; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus,
QDateTimeEdit:focus {
  border: 2px solid @teal; padding: 0 7px;
}
QTextEdit:focus, QPlainTextEdit:focus, QTextBrowser:focus, QListView:focus, QTreeView:focus, QTableView:focus,
QListWidget:focus, QTreeWidget:focus, QTableWidget:focus {
  border: 2px solid @teal;
}
QCheckBox, QRadioButton { border: 2px solid transparent; border-radius: 4px; }
QCheckBox:focus, QRadioButton:focus { border-color: @teal; }
QSlider:focus { border: 2px solid @teal; border-radius: 4px; }
)");
  return sheet;
}

}  // namespace qorvel
