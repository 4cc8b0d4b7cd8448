/*
 * Draws the share card of one liked name into an image, and wraps that image in a dialog that
 * previews, saves and copies it. ShareCardImage works in two passes over one list of blocks: it
 * first measures every block against the text width to fix each box and the total height, then
 * paints the card, the blocks and the footer into an image of exactly that height. The dialog
 * renders the card once when it is built. Saving goes through a replaceable path chooser and then
 * SaveTo; copying puts the same image on the clipboard.
 */
#include "collections/ui/share_card.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <filesystem>

#include "base/files.h"
#include "session/liked_names_store.h"
#include "settings/basic_info.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"

namespace qorvel {
namespace {

using palette::kCard;
using palette::kCoral;
using palette::kCoralSoft;
using palette::kInk;
using palette::kLine;
using palette::kMuted;
using palette::kPaper;
using palette::kTeal;

// Sizes are set in pixels, not points, so every size on the card is measured in pixels of the
// 1080-wide image.
QFont Face(const QString& family, int pixels, QFont::Weight weight = QFont::Normal) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

// One block of the card: a text in a font and colour, wrapped to the width.
struct Block {
  QString text;
  QFont font;
  QColor colour;
  // The same alignment is used when measuring and when drawing, so the wrapped height found in the
  // first pass matches what is painted.
  Qt::Alignment align = Qt::AlignHCenter;
  // Vertical pixels added above the block during layout, before its box starts.
  int gapBefore = 0;
  bool heading = false;  // a small teal heading with a short rule before it
};

}  // namespace

QImage ShareCardImage(const LikedDetails& d) {
  const QString serif = SerifFontFamily();
  const QString sans = InterfaceFontFamily();
  constexpr int kMargin = 64;  // paper around the card
  constexpr int kPad = 72;     // inside the card
  // 1080 - 2 * (64 + 72) = 808 pixels for text.
  const int textWidth = kShareCardWidth - 2 * (kMargin + kPad);

  std::vector<Block> blocks;
  blocks.push_back({QStringLiteral("给宝宝的名字"), Face(sans, 34), kMuted, Qt::AlignHCenter, 0});
  // The name, spaced out; a long (compound-surname) name in a smaller face.
  QString spaced;
  const QString name = FromGbk(d.fullName);
  // Puts one space between characters, so a two-character name becomes "X Y"; the first character
  // gets no leading space.
  for (int i = 0; i < name.size(); ++i) spaced += (i ? QStringLiteral(" ") : QString()) + name[i];
  blocks.push_back(
      {spaced, Face(serif, name.size() > 3 ? 150 : 190, QFont::DemiBold), kInk, Qt::AlignHCenter, 24});
  blocks.push_back({FromGbk(d.pinyin), Face(sans, 50), kTeal, Qt::AlignHCenter, 8});
  // Empty text together with a default font marks the score badge; both passes detect the badge by
  // that pair, so no other block may have both.
  blocks.push_back({QString(), QFont(), kCoral, Qt::AlignHCenter, 36});  // the score badge
  if (!d.meaning.empty()) {
    blocks.push_back({QStringLiteral("寓意"), Face(sans, 34, QFont::Medium), kTeal, Qt::AlignLeft, 56, true});
    blocks.push_back({FromGbk(d.meaning), Face(serif, 42), kInk, Qt::AlignLeft, 16});
  }
  if (d.source) {
    blocks.push_back({QStringLiteral("出处"), Face(sans, 34, QFont::Medium), kTeal, Qt::AlignLeft, 48, true});
    blocks.push_back({QStringLiteral("“") + FromGbk(d.source->verse) + QStringLiteral("”"), Face(serif, 46),
                      kInk, Qt::AlignLeft, 16});
    blocks.push_back({QStringLiteral("—— ") + FromGbk(d.source->poet) + QStringLiteral("《") +
                          FromGbk(d.source->title) + QStringLiteral("》"),
                      Face(serif, 34), kMuted, Qt::AlignRight, 12});
  }

  // Heights first, then the picture.
  const QString badge = QStringLiteral("综合评分  %1").arg(d.score);
  const QFont badgeFont = Face(sans, 40, QFont::Medium);
  const int badgeHeight = 84;
  std::vector<QRectF> boxes;
  double y = kMargin + kPad;
  for (const Block& b : blocks) {
    y += b.gapBefore;
    double height = badgeHeight;
    // The badge keeps its fixed 84-pixel height; any other block is measured with word wrap in a
    // box 10000 pixels tall, so only its text limits its height.
    if (!b.text.isEmpty() || b.font != QFont()) {
      const QFontMetricsF metrics(b.font);
      height =
          metrics.boundingRect(QRectF(0, 0, textWidth, 10000), Qt::TextWordWrap | b.align, b.text).height();
    }
    // Every box starts at the same left edge and is as wide as the text; only its top and height
    // differ.
    boxes.emplace_back(kMargin + kPad, y, textWidth, height);
    y += height;
  }
  const QString footer = QStringLiteral("Qorvel取名");
  const QFont footerFont = Face(sans, 28);
  // The footer sits 64 pixels below the last block; the total height then adds the footer's line
  // height, the inner padding and the outer margin, rounded up to whole pixels.
  y += 64;
  const double footerTop = y;
  y += QFontMetricsF(footerFont).height() + kPad + kMargin;
  const int height = static_cast<int>(std::ceil(y));

  QImage image(kShareCardWidth, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(kPaper);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The card: white, rounded, a soft shadow and a thin line; a coral band on top.
  const QRectF card(kMargin, kMargin, kShareCardWidth - 2 * kMargin, height - 2 * kMargin);
  // Six rounded rectangles, each 1 pixel larger than the last and shifted 6 pixels down, are
  // filled before the card so that only their edges outside it show.
  for (int i = 1; i <= 6; ++i) {
    QPainterPath shadow;
    shadow.addRoundedRect(card.translated(0, 6).adjusted(-i, -i, i, i), 42 + i, 42 + i);
    painter.fillPath(shadow, palette::kPaperShadow);
  }
  QPainterPath outline;
  outline.addRoundedRect(card, 42, 42);
  painter.fillPath(outline, kCard);
  // The clip makes the 14-pixel coral band follow the card's rounded top corners; restoring
  // removes the clip before the outline is stroked.
  painter.save();
  painter.setClipPath(outline);
  painter.fillRect(QRectF(card.left(), card.top(), card.width(), 14), kCoral);
  painter.restore();
  painter.setPen(QPen(kLine, 2));
  painter.drawPath(outline);

  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    const QRectF& box = boxes[i];
    if (b.text.isEmpty() && b.font == QFont()) {
      // The pill is the badge text's width plus 80 pixels and is centred on the box; a corner
      // radius of half its height gives fully round ends.
      const double width = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 80;
      const QRectF pill(box.center().x() - width / 2, box.top(), width, badgeHeight);
      QPainterPath path;
      path.addRoundedRect(pill, badgeHeight / 2.0, badgeHeight / 2.0);
      // A score of 90 or more gets a solid coral pill with accent-coloured text; lower scores get
      // the soft coral pill with coral text.
      painter.fillPath(path, d.score >= 90 ? kCoral : kCoralSoft);
      painter.setFont(badgeFont);
      painter.setPen(d.score >= 90 ? palette::kOnAccent : kCoral);
      painter.drawText(pill, Qt::AlignCenter, badge);
      continue;
    }
    if (b.heading) {
      // A short coral rule, 36 by 4 pixels, sits on the box's vertical middle, and the heading
      // text starts 52 pixels to its right on one line.
      painter.fillRect(QRectF(box.left(), box.center().y() - 2, 36, 4), kCoral);
      painter.setFont(b.font);
      painter.setPen(b.colour);
      painter.drawText(box.adjusted(52, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, b.text);
      continue;
    }
    painter.setFont(b.font);
    painter.setPen(b.colour);
    painter.drawText(box, Qt::TextWordWrap | b.align, b.text);
  }
  painter.setPen(QPen(kLine, 2));
  // The divider runs across the text width, 24 pixels above the footer text, inside the 64-pixel
  // gap left above it.
  painter.drawLine(QPointF(kMargin + kPad, footerTop - 24),
                   QPointF(kShareCardWidth - kMargin - kPad, footerTop - 24));
  painter.setFont(footerFont);
  painter.setPen(kMuted);
  painter.drawText(QRectF(kMargin + kPad, footerTop, textWidth, QFontMetricsF(footerFont).height()),
                   Qt::AlignHCenter, footer);
  painter.end();
  return image;
}

LikedDetails DetailsForName(const LikedNamesStore& liked, const BabyProfile& saved,
                            const std::string& fullName) {
  const std::optional<ChartPhases> chart = SavedBirthChart(saved);
  // The saved birth chart is optional; when it is absent, DetailsOf receives a null pointer
  // instead of a chart.
  return DetailsOf(fullName, saved.surname, liked.NoteOf(fullName), chart ? &*chart : nullptr);
}

ShareCardDialog::ShareCardDialog(const LikedDetails& details, MessageService& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), name_(FromGbk(details.fullName)) {
  setObjectName(QStringLiteral("shareCardDialog"));
  setWindowTitle(QStringLiteral("分享卡片"));
  // The full-size card is kept for saving and copying; only a copy scaled to 420 pixels wide is
  // shown in the preview.
  card_ = ShareCardImage(details);

  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("shareCardPreview"));
  preview_->setAlignment(Qt::AlignCenter);
  const QImage small = card_.scaledToWidth(420, Qt::SmoothTransformation);
  preview_->setPixmap(QPixmap::fromImage(small));
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(preview_);
  scroll->setWidgetResizable(true);
  // The scroll area fits the scaled card plus 20 pixels, but its minimum height never exceeds 640,
  // so a long card scrolls.
  scroll->setMinimumSize(460, std::min(640, small.height() + 20));

  auto* save = new QPushButton(QStringLiteral("保存图片"), this);
  save->setObjectName(QStringLiteral("saveCardButton"));
  auto* copy = new QPushButton(QStringLiteral("复制图片"), this);
  copy->setObjectName(QStringLiteral("copyCardButton"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("closeCardButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(copy);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);

  // The default chooser is a file dialog; SetPathChooser replaces it after construction, and the
  // save button always calls whichever chooser is current.
  chooser_ = [](QWidget* owner, const QString& suggested) {
    return QFileDialog::getSaveFileName(owner, QStringLiteral("保存分享卡片"), suggested,
                                        QStringLiteral("PNG 图片 (*.png)"));
  };
  connect(save, &QPushButton::clicked, this, [this] {
    // Suggests "<name>.png" in the home directory; an empty answer leaves the card unsaved and
    // shows no message.
    const QString path = chooser_(this, QDir::home().filePath(name_ + QStringLiteral(".png")));
    if (!path.isEmpty()) SaveTo(path);
  });
  connect(copy, &QPushButton::clicked, this, &ShareCardDialog::CopyToClipboard);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

bool ShareCardDialog::SaveTo(const QString& path) {
  QByteArray png;
  QBuffer buffer(&png);
  // Encodes the PNG into memory first, so the file is written in one atomic step only after
  // encoding has succeeded.
  bool ok = buffer.open(QIODevice::WriteOnly) && card_.save(&buffer, "PNG");
  // The path goes through QFile::encodeName so that the file system receives the name in its local
  // 8-bit encoding.
  ok = ok && WriteFileAtomically(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                 std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  if (!ok) {
    // A failure at any step, whether opening the buffer, encoding or writing, leads to this one
    // error message naming the path.
    messages_.Error(this, windowTitle(),
                    QStringLiteral("分享卡片没有保存到“%1”，请检查该位置能否写入。").arg(path));
  }
  return ok;
}

void ShareCardDialog::CopyToClipboard() {
  // When there is no clipboard, nothing is copied and no message is shown.
  if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(card_);
}

void OpenShareCard(const LikedDetails& details, MessageService& messages, QWidget* parent) {
  // The dialog lives on the stack and is modal; it is destroyed as soon as exec returns.
  ShareCardDialog dialog(details, messages, parent);
  dialog.exec();
}

}  // namespace qorvel
