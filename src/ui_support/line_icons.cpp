#include "ui_support/line_icons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include "ui_support/palette.h"

namespace qorvel {
namespace {

// The drawing of each icon inside <svg viewBox="0 0 24 24">; "C" stands for
// the icon's colour.
const char* Body(LineIcon icon) {
  switch (icon) {
    case LineIcon::Home:
      return R"(<path d="M3.5 11 12 4l8.5 7"/><path d="M5.5 9.5V20h13V9.5"/><path d="M10 20v-5.5h4V20"/>)";
    case LineIcon::Naming:
      return R"(<path d="M5 19.5 6 15 16 5l3 3L9 18z"/><path d="M14 7l3 3"/><path d="M13 20h7"/>)";
    case LineIcon::Poetry:
      return R"(<path d="M19.5 4C13 4 7.5 9 7 16.5L4.5 20"/><path d="M19.5 4c0 7-4.5 11.5-12 12.5"/><path d="M10.5 12.5h5"/>)";
    case LineIcon::Liked:
      return R"(<path d="M12 20s-7.5-4.6-7.5-10.2A4.1 4.1 0 0 1 12 7.3a4.1 4.1 0 0 1 7.5 2.5C19.5 15.4 12 20 12 20z"/>)";
    case LineIcon::Evaluation:
      return R"(<path d="M12 3.5l2.6 5.3 5.8.8-4.2 4.1 1 5.8L12 16.8l-5.2 2.7 1-5.8-4.2-4.1 5.8-.8z"/>)";
    case LineIcon::Nickname:
      return R"(<circle cx="12" cy="12.5" r="7.5"/><path d="M9 14.5a3.6 3.6 0 0 0 6 0"/><path d="M12 5c-1.5-1.5 0-3 1.5-2"/><circle cx="9.3" cy="11" r="0.6" fill="C"/><circle cx="14.7" cy="11" r="0.6" fill="C"/>)";
    case LineIcon::NamingKnowledge:
      return R"(<path d="M3 5.5h5.5A3.5 3.5 0 0 1 12 9v11a2.5 2.5 0 0 0-2.5-2.5H3z"/><path d="M21 5.5h-5.5A3.5 3.5 0 0 0 12 9v11a2.5 2.5 0 0 1 2.5-2.5H21z"/>)";
    case LineIcon::ParentingKnowledge:
      return R"(<path d="M9.5 3.5h5"/><path d="M10.5 3.5v2.5L8.5 9v10a1.5 1.5 0 0 0 1.5 1.5h4a1.5 1.5 0 0 0 1.5-1.5V9l-2-3V3.5"/><path d="M8.5 12.5h3M8.5 16h3"/>)";
    case LineIcon::Tools:
      return R"(<rect x="4" y="4" width="6.5" height="6.5" rx="1.5"/><rect x="13.5" y="4" width="6.5" height="6.5" rx="1.5"/><rect x="4" y="13.5" width="6.5" height="6.5" rx="1.5"/><rect x="13.5" y="13.5" width="6.5" height="6.5" rx="1.5"/>)";
    case LineIcon::Exit:
      return R"(<path d="M12 3.5V11"/><path d="M7.2 6.4a7.5 7.5 0 1 0 9.6 0"/>)";
    case LineIcon::Close:
      return R"(<path d="M6.5 6.5l11 11M17.5 6.5l-11 11"/>)";
    case LineIcon::Menu:
      return R"(<path d="M5 7h14M5 12h14M5 17h14"/>)";
    case LineIcon::Skin:
      return R"(<path d="M9 4 4 6.5 5.5 11 8 10v10h8V10l2.5 1L20 6.5 15 4a3 3 0 0 1-6 0z"/>)";
    case LineIcon::Minimise:
      return R"(<path d="M6 12.5h12"/>)";
    case LineIcon::Maximise:
      return R"(<rect x="6" y="6" width="12" height="12" rx="1.5"/>)";
    case LineIcon::Restore:
      return R"(<rect x="5" y="9" width="10" height="10" rx="1.5"/><path d="M9 9V6.5A1.5 1.5 0 0 1 10.5 5h7A1.5 1.5 0 0 1 19 6.5v7a1.5 1.5 0 0 1-1.5 1.5H15"/>)";
    case LineIcon::Refresh:
      return R"(<path d="M19.5 12a7.5 7.5 0 1 1-2.2-5.3"/><path d="M19.5 4v4.5H15"/>)";
    case LineIcon::Cloud:
      return R"(<path d="M7.5 18.5a4 4 0 0 1-.6-8A5.5 5.5 0 0 1 17.3 9a4.75 4.75 0 0 1-.3 9.5z"/>)";
    case LineIcon::CloudSuccess:
      return R"(<path d="M7.5 18.5a4 4 0 0 1-.6-8A5.5 5.5 0 0 1 17.3 9a4.75 4.75 0 0 1-.3 9.5z"/><path d="M9.5 13.8l2 2 3.5-4"/>)";
    case LineIcon::CloudFailure:
      return R"(<path d="M7.5 18.5a4 4 0 0 1-.6-8A5.5 5.5 0 0 1 17.3 9a4.75 4.75 0 0 1-.3 9.5z"/><path d="M10.3 11.8l3.4 3.4M13.7 11.8l-3.4 3.4"/>)";
    case LineIcon::Video:
      return R"(<rect x="3.5" y="5.5" width="17" height="13" rx="2.5"/><path d="M10.5 9.5v5l4-2.5z"/>)";
    case LineIcon::News:
      return R"(<rect x="4" y="4" width="16" height="16" rx="2.5"/><path d="M8 8.5h8M8 12h8M8 15.5h5"/>)";
  }
  return "";
}

QPixmap Render(const QByteArray& svg, QSize size, qreal dpr) {
  QPixmap pixmap(size * dpr);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(svg);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(dpr);
  return pixmap;
}

// The user panel's picture, drawn on a 96-unit grid with the same stroke
// weight as the icons, in the palette's colours.
constexpr char16_t kUserPanelSvg[] =
    uR"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 96" fill="none"
 stroke="@teal" stroke-width="3" stroke-linecap="round" stroke-linejoin="round">
<circle cx="48" cy="48" r="45" fill="@tealSoft" stroke="@line"/>
<path d="M20 70c4-12 16-18 28-18s24 6 28 18" fill="@card"/>
<circle cx="48" cy="40" r="17" fill="@card"/>
<path d="M46 23c-3-4 1-9 6-6"/>
<path d="M40 40q2.5 2.5 5 0M51 40q2.5 2.5 5 0"/>
<path d="M44.5 48a5 5 0 0 0 7 0"/>
<circle cx="38" cy="46" r="2.5" fill="@coralSoft" stroke="none"/>
<circle cx="58" cy="46" r="2.5" fill="@coralSoft" stroke="none"/>
<path d="M70 22l2 4 4 .6-3 2.8.7 4.2-3.7-2-3.7 2 .7-4.2-3-2.8 4-.6z" stroke="@coral" stroke-width="2"/>
</svg>)";

}  // namespace

QByteArray LineIconSvg(LineIcon icon, const QColor& color) {
  QByteArray body(Body(icon));
  const QByteArray hex = color.name(QColor::HexRgb).toLatin1();
  body.replace("\"C\"", "\"" + hex + "\"");
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"" + hex +
         "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + body + "</svg>";
}

QPixmap LineIconPixmap(LineIcon icon, const QColor& color, int size, qreal devicePixelRatio) {
  // Widgets repaint their icons often; each drawing is rendered once (on the
  // interface thread, the only one that paints).
  static QHash<QString, QPixmap> cache;
  const QString key = QStringLiteral("%1/%2/%3/%4")
                          .arg(static_cast<int>(icon))
                          .arg(color.rgba())
                          .arg(size)
                          .arg(qRound(devicePixelRatio * 100));
  auto it = cache.find(key);
  if (it == cache.end())
    it = cache.insert(key, Render(LineIconSvg(icon, color), QSize(size, size), devicePixelRatio));
  return *it;
}

QIcon LineIconSet(LineIcon icon, const QColor& normal, const QColor& active, int size,
                  qreal devicePixelRatio) {
  QIcon set;
  set.addPixmap(LineIconPixmap(icon, normal, size, devicePixelRatio), QIcon::Normal, QIcon::Off);
  set.addPixmap(LineIconPixmap(icon, active, size, devicePixelRatio), QIcon::Active, QIcon::Off);
  set.addPixmap(LineIconPixmap(icon, active, size, devicePixelRatio), QIcon::Normal, QIcon::On);
  return set;
}

QPixmap UserPanelPixmap(int size, qreal devicePixelRatio) {
  static const QByteArray svg = palette::Themed(kUserPanelSvg).toUtf8();
  return Render(svg, QSize(size, size), devicePixelRatio);
}

QByteArray AppIconSvg() {
  QFile file(QStringLiteral(":/qorvel/app-icon.svg"));
  if (file.open(QIODevice::ReadOnly)) return file.readAll();
  return {};
}

QIcon AppIcon() { return QIcon(QStringLiteral(":/qorvel/app-icon.svg")); }

}  // namespace qorvel

// The resources of a static library are registered by hand.
static int RegisterAppResources() {
  Q_INIT_RESOURCE(app);
  return 0;
}
[[maybe_unused]] static const int kAppResourcesRegistered = RegisterAppResources();
