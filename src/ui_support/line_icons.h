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

// Colours of the program's palette.
namespace palette {
inline const QColor kPaper{0xFF, 0xFA, 0xF5};
inline const QColor kLine{0xF0, 0xE2, 0xD6};
inline const QColor kCoral{0xE8, 0x61, 0x5A};
inline const QColor kCoralHover{0xF0, 0x8A, 0x5D};
inline const QColor kCoralPressed{0xD4, 0x4E, 0x47};
inline const QColor kCoralSoft{0xFD, 0xE9, 0xE4};
inline const QColor kTeal{0x2E, 0x8F, 0x86};
inline const QColor kTealSoft{0xE3, 0xF4, 0xF1};
inline const QColor kInk{0x2F, 0x2A, 0x26};
inline const QColor kMuted{0x7A, 0x6F, 0x66};
inline const QColor kGold{0xD9, 0x9A, 0x2B};
inline const QColor kDeepRed{0xA8, 0x40, 0x3A};
}  // namespace palette

}  // namespace qorvel
