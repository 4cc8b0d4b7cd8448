/*
 * Turns palette colours into style-sheet text. Css writes one colour as #RRGGBB when it is opaque
 * and as rgba(r,g,b,a) otherwise. Themed scans a sheet for @name tokens, looks each one up in the
 * name table and splices in that colour's Css text. The table holds references to the header's
 * colour constants, so a sheet gets their current values. Colours left out of the table, such as
 * kBlush or kPrintStripe, cannot be named from a sheet.
 */
#include "ui_support/palette.h"

#include <QRegularExpression>

namespace qorvel::palette {

namespace {

// Holds a reference to the colour rather than a copy, so each entry reads the inline constant from
// the header. The name views point at string literals, which last for the whole program.
struct NamedColour {
  QStringView name;
  const QColor& colour;
};

// The names style sheets use, each beside its colour.
const NamedColour kNamed[] = {
    {u"paper", kPaper},
    {u"card", kCard},
    {u"line", kLine},
    {u"coral", kCoral},
    {u"coralHover", kCoralHover},
    {u"coralPressed", kCoralPressed},
    {u"coralSoft", kCoralSoft},
    {u"teal", kTeal},
    {u"tealSoft", kTealSoft},
    {u"ink", kInk},
    {u"muted", kMuted},
    {u"gold", kGold},
    {u"deepRed", kDeepRed},
    {u"onAccent", kOnAccent},
    {u"headerFill", kHeaderFill},
    {u"stripe", kStripe},
    {u"hoverFill", kHoverFill},
    {u"tealPressed", kTealPressed},
    {u"coralSoftDeep", kCoralSoftDeep},
    {u"disabledLine", kDisabledLine},
    {u"disabledFill", kDisabledFill},
    {u"disabledText", kDisabledText},
    {u"indicatorLine", kIndicatorLine},
    {u"scrollHandle", kScrollHandle},
    {u"captionOnAccent", kCaptionOnAccent},
    {u"veilHover", kVeilHover},
    {u"veilPressed", kVeilPressed},
    {u"veilBar", kVeilBar},
    {u"veilPanel", kVeilPanel},
};

}  // namespace

QString Css(const QColor& colour) {
  // An opaque colour prints as upper-case hex, so kCoral gives #E8615A. Any alpha below 255 takes
  // the rgba form with alpha as a 0–255 integer, so kVeilBar gives rgba(255,255,255,150).
  if (colour.alpha() == 255) return colour.name(QColor::HexRgb).toUpper();
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(colour.red())
      .arg(colour.green())
      .arg(colour.blue())
      .arg(colour.alpha());
}

QString Themed(QStringView sheet) {
  // Static, so the pattern is compiled once. The match is greedy over ASCII letters, so
  // @coralSoftDeep is looked up whole and is never read as @coral followed by "SoftDeep"; a hyphen
  // or digit ends the name.
  static const QRegularExpression kName(QStringLiteral("@([A-Za-z]+)"));
  QString out;
  // Leaves a quarter of room to grow, since a replacement is usually longer than its name: @ink (4
  // characters) becomes #2F2A26 (7).
  out.reserve(sheet.size() + sheet.size() / 4);
  qsizetype from = 0;
  for (auto it = kName.globalMatch(sheet); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QStringView name = match.capturedView(1);
    // Linear search of the table. When no entry matches, `from` is left where it was, so the
    // unknown @name is copied unchanged as part of the next stretch.
    for (const NamedColour& named : kNamed) {
      if (named.name == name) {
        out += sheet.mid(from, match.capturedStart() - from);
        out += Css(named.colour);
        from = match.capturedEnd();
        break;
      }
    }
  }
  // Copies everything after the last replaced name, including any unknown names that follow it.
  out += sheet.mid(from);
  return out;
}

}  // namespace qorvel::palette
