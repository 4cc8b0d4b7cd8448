// The program's line icons: one family drawn on a 24-unit grid with a
// 2-unit stroke, rounded caps and joins, coloured when rendered.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qorvel {

enum class LineIcon {
  Home,
  Naming,
  Poetry,
  Liked,
  Evaluation,
  Nickname,
  NamingKnowledge,
  ParentingKnowledge,
  Tools,
  Exit,
  Close,
  Menu,
  Skin,
  Minimise,
  Maximise,
  Restore,
  Refresh,
  Cloud,
  CloudSuccess,
  CloudFailure,
  Video,
  News,
};

// The SVG document of an icon in a colour.
QByteArray LineIconSvg(LineIcon icon, const QColor& color);
// The icon rendered at `size` device-independent pixels for `devicePixelRatio`.
QPixmap LineIconPixmap(LineIcon icon, const QColor& color, int size, qreal devicePixelRatio);
// An icon with a normal and a highlighted colour.
QIcon LineIconSet(LineIcon icon, const QColor& normal, const QColor& active, int size,
                  qreal devicePixelRatio);

// The user panel's picture: a sleeping baby in a round frame.
QPixmap UserPanelPixmap(int size, qreal devicePixelRatio);
// The program's icon (also installed for the desktop).
QByteArray AppIconSvg();
QIcon AppIcon();

}  // namespace qorvel
