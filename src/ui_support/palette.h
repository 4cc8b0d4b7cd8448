// The program's colours. Every style sheet, painted picture and icon takes
// its colours from here, so the program, the publisher's site and the
// tutorial pictures keep one look.
#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

namespace qorvel::palette {

// The design's colours (the site's own variables).
inline const QColor kPaper{0xFF, 0xFA, 0xF5};         // window background
inline const QColor kCard{0xFF, 0xFF, 0xFF};          // panels, cards, lists, grids
inline const QColor kLine{0xF0, 0xE2, 0xD6};          // the 1 px lines around them
inline const QColor kCoral{0xE8, 0x61, 0x5A};         // the accent, scores of 90 and above
inline const QColor kCoralHover{0xF0, 0x8A, 0x5D};    // the accent under the pointer
inline const QColor kCoralPressed{0xD4, 0x4E, 0x47};  // the accent pressed
inline const QColor kCoralSoft{0xFD, 0xE9, 0xE4};     // soft accent background, list selection
inline const QColor kTeal{0x2E, 0x8F, 0x86};          // headings, links, secondary buttons, 吉
inline const QColor kTealSoft{0xE3, 0xF4, 0xF1};      // soft teal background
inline const QColor kInk{0x2F, 0x2A, 0x26};           // body text
inline const QColor kMuted{0x7A, 0x6F, 0x66};         // secondary text
inline const QColor kGold{0xD9, 0x9A, 0x2B};          // 半吉, fair scores
inline const QColor kDeepRed{0xA8, 0x40, 0x3A};       // 凶, poor scores, warnings
inline const QColor kOnAccent{0xFF, 0xFF, 0xFF};      // text and icons on the accent

// Shades of those for the states and details the design leaves open.
inline const QColor kHeaderFill{0xFF, 0xF7, 0xEF};       // header rows of lists and grids
inline const QColor kStripe{0xFF, 0xFC, 0xF8};           // every other row
inline const QColor kPrintStripe{0xFF, 0xFB, 0xF7};      // every other row on paper
inline const QColor kHoverFill{0xFF, 0xF3, 0xEE};        // a list row under the pointer
inline const QColor kTealPressed{0xCD, 0xEA, 0xE5};      // a secondary button pressed
inline const QColor kCoralSoftDeep{0xFA, 0xD7, 0xCF};    // a soft accent background pressed
inline const QColor kBlush{0xFF, 0xF1, 0xEC};            // petals and hearts drawn on cards
inline const QColor kCardWarm{0xFF, 0xFC, 0xF9};         // an empty card
inline const QColor kDashLine{0xE6, 0xD3, 0xC4};         // the dashed frame of an empty card
inline const QColor kDisabledLine{0xE6, 0xD9, 0xCE};     // disabled controls' frame
inline const QColor kDisabledFill{0xFB, 0xF6, 0xF1};     // disabled controls' background
inline const QColor kDisabledText{0xB8, 0xAD, 0xA4};     // disabled controls' text and icons
inline const QColor kPlaceholder{0xA8, 0x9C, 0x92};      // a text box's placeholder
inline const QColor kLinkVisited{0x23, 0x6F, 0x68};      // a link once followed
inline const QColor kIndicatorLine{0xCD, 0xB9, 0xA8};    // check box frames, a scroll bar under the pointer
inline const QColor kScrollHandle{0xE3, 0xD3, 0xC5};     // a scroll bar's handle
inline const QColor kBevelDark{0xD9, 0xC8, 0xB9};        // the style's dark bevel
inline const QColor kBevelShadow{0xB8, 0xA6, 0x96};      // the style's shadow bevel
inline const QColor kPrintRule{0xD9, 0xCB, 0xBE};        // lines on paper, a shade darker than on screen
inline const QColor kCaptionOnAccent{0xFF, 0xF3, 0xEC};  // secondary text on the coral title bar
inline const QColor kCardShadow{0x7A, 0x4A, 0x2A, 20};   // the soft brown shadow under cards
inline const QColor kPaperShadow{0x5A, 0x3A, 0x20, 4};   // one layer of the share card's shadow
inline const QColor kSwatchFrame{0x00, 0x00, 0x00, 40};  // the frame of a skin colour swatch

// White veils laid over the skin picture.
inline const QColor kVeilHover{0xFF, 0xFF, 0xFF, 51};     // a title bar button under the pointer
inline const QColor kVeilPressed{0xFF, 0xFF, 0xFF, 85};   // a title bar button pressed
inline const QColor kVeilBar{0xFF, 0xFF, 0xFF, 150};      // the navigation bar
inline const QColor kVeilButton{0xFF, 0xFF, 0xFF, 0xAA};  // a round button on the title bar
inline const QColor kVeilCard{0xFF, 0xFF, 0xFF, 220};     // a picture tile's label
inline const QColor kVeilPanel{0xFF, 0xFF, 0xFF, 235};    // the skin window's cards

// A colour as a style sheet writes it: #RRGGBB, or rgba(r,g,b,a) when it
// is partly transparent.
QString Css(const QColor& colour);

// The style sheet with each palette name written as @name (@coral,
// @tealSoft, @veilBar...) replaced by its colour. A name the palette does
// not know stays as written, so a test can find it.
QString Themed(QStringView sheet);

}  // namespace qorvel::palette
