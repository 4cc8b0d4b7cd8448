#include "numerology/ui/tools_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "appearance/ui/app_style.h"
#include "calendar/ui/birth_chart_window.h"
#include "numerology/ui/element_lookup_window.h"
#include "numerology/ui/number_table_window.h"
#include "ui_support/palette.h"

namespace qorvel {
namespace {

constexpr int kIconSize = 40;

// Line drawings on a 24-unit grid, stroked in the tile's colour.
const char kDreamIcon[] =
    R"(<path d="M15.5 4.5A7.5 7.5 0 1 0 19.5 16a6 6 0 0 1-4-11.5z"/><path d="M18 3.5v3M16.5 5h3"/>)";
const char kPhasesIcon[] =
    R"(<circle cx="12" cy="4.5" r="2"/><circle cx="19.2" cy="9.7" r="2"/><circle cx="16.4" cy="18.2" r="2"/>)"
    R"(<circle cx="7.6" cy="18.2" r="2"/><circle cx="4.8" cy="9.7" r="2"/><circle cx="12" cy="12" r="2.5"/>)";
const char kNumbersIcon[] =
    R"(<rect x="3.5" y="4" width="17" height="16" rx="2.5"/><path d="M3.5 9h17M9 9v11M3.5 14.5h17"/>)";
const char kChartIcon[] =
    R"(<rect x="3.5" y="5" width="17" height="15" rx="2.5"/><path d="M8 3v4M16 3v4M3.5 10h17"/>)"
    R"(<path d="M8 14h2M14 14h2M8 17h2"/>)";

QPixmap ToolIcon(const char* paths, const QColor& color, qreal dpr) {
  const QByteArray svg =
      QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke=")") +
      color.name().toLatin1() + R"(" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round">)" +
      paths + "</svg>";
  QSvgRenderer renderer(svg);
  QPixmap pixmap(QSize(kIconSize, kIconSize) * dpr);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(dpr);
  return pixmap;
}

struct Tile {
  const char* caption;
  const char* objectName;
  const char* description;
  const char* icon;
  void (ToolsPage::*open)();  // null: not available yet
};

}  // namespace

ToolsPage::ToolsPage(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("toolsPage"));
  setAttribute(Qt::WA_StyledBackground);
  ApplyStandardLook(this);
  setStyleSheet(styleSheet() + palette::Themed(uR"(
QFrame#toolsPage { background: @card; border: 1px solid @line; border-radius: 14px; }
QToolButton[tile="true"] {
  background: @paper; border: 1px solid @line; border-radius: 14px; padding: 14px 10px 10px 10px;
  color: @ink; font-size: 12pt; font-weight: 500;
}
QToolButton[tile="true"]:hover { background: @coralSoft; border-color: @coral; }
QToolButton[tile="true"]:pressed { background: @coralSoftDeep; }
QToolButton[tile="true"]:disabled { color: @disabledText; background: @disabledFill; }
QLabel#toolsTitle { color: @teal; font-size: 15pt; font-weight: 500; }
)"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(16);
  auto* title = new QLabel(QStringLiteral("趣味工具"), this);
  title->setObjectName(QStringLiteral("toolsTitle"));
  layout->addWidget(title);

  const Tile tiles[] = {
      {"周公解梦", "dreamToolButton", "选个关键词，查一查梦的寓意", kDreamIcon, &ToolsPage::RequestDream},
      {"五行查询", "elementToolButton", "输入一个字，查看它的五行属性", kPhasesIcon,
       &ToolsPage::OpenElementLookup},
      {"81数理表", "numberTableToolButton", "八十一个数理的吉凶与含义", kNumbersIcon,
       &ToolsPage::OpenNumberTable},
      {"生辰八字", "birthChartToolButton", "选择出生时间，排出四柱八字", kChartIcon,
       &ToolsPage::OpenBirthChart},
  };
  auto* grid = new QGridLayout;
  grid->setSpacing(16);
  int index = 0;
  for (const Tile& t : tiles) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromUtf8(t.objectName));
    button->setProperty("tile", true);
    button->setText(QString::fromUtf8(t.caption));
    button->setToolTip(QString::fromUtf8(t.description));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const bool available = t.open != nullptr;
    button->setIcon(QIcon(ToolIcon(t.icon, available ? palette::kCoral : palette::kDisabledText,
                                   devicePixelRatioF() < 2 ? 2.0 : devicePixelRatioF())));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setMinimumSize(150, 120);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(available);
    if (available) connect(button, &QToolButton::clicked, this, t.open);

    auto* description = new QLabel(QString::fromUtf8(t.description), this);
    description->setProperty("role", "muted");
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description->setWordWrap(true);
    // The texts wrap instead of widening their columns: the tiles stay alike.
    description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    description->setMinimumHeight(description->fontMetrics().height() * 2 + 4);
    auto* cell = new QVBoxLayout;
    cell->setSpacing(6);
    cell->addWidget(button);
    cell->addWidget(description);
    grid->setColumnStretch(index, 1);
    grid->addLayout(cell, 0, index++);
  }
  layout->addLayout(grid);
  layout->addStretch(1);
}

void ToolsPage::OpenElementLookup() {
  ElementLookupWindow window(this);
  window.exec();
}

void ToolsPage::OpenNumberTable() {
  NumberTableWindow window(this);
  window.exec();
}

void ToolsPage::OpenBirthChart() {
  BirthChartWindow window(this);
  window.exec();
}

}  // namespace qorvel
