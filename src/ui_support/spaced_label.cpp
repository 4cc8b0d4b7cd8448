/*
 * A QLabel that lays out and paints its own text with QTextLayout, spacing line tops lineHeight_
 * font heights apart. LayOut alone breaks the lines. heightForWidth measures with it, and
 * paintEvent draws with it in the contents rectangle less the margin. Both therefore get the same
 * breaks for the same width. The size hints keep QLabel's widths and replace only the heights.
 */
#include "ui_support/spaced_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace qorvel {

SpacedLabel::SpacedLabel(QWidget* parent, qreal lineHeight) : QLabel(parent), lineHeight_(lineHeight) {
  setWordWrap(true);
  // Plain text, so text() is laid out exactly as stored.
  setTextFormat(Qt::PlainText);
}

qreal SpacedLabel::LayOut(QTextLayout& layout, qreal width) const {
  layout.setText(text());
  layout.setFont(font());
  QTextOption option(alignment());
  // Breaks at word boundaries where it can and anywhere otherwise, which lets Chinese text without
  // spaces wrap.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const QFontMetricsF metrics(font());
  // The distance between line tops. A font height of 20 with a factor of 1.3 gives 26.
  const qreal step = metrics.height() * lineHeight_;
  qreal y = 0;
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += step;
    ++lines;
  }
  layout.endLayout();
  // The last line takes only the font height, not a full step. Three lines of height 20 with a
  // step of 26 take 2×26+20 = 72. One line takes 20, the same as in a plain label.
  return lines == 0 ? 0 : (lines - 1) * step + metrics.height();
}

QSize SpacedLabel::Frame() const {
  const QMargins m = contentsMargins();
  // The outer contents margins plus QLabel's own margin(), counted on both sides.
  return {m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin()};
}

int SpacedLabel::heightForWidth(int width) const {
  QTextLayout layout;
  const QSize frame = Frame();
  // Takes the frame off the width, keeping at least 1 px for the layout. It rounds the text height
  // up and adds the frame height back.
  return static_cast<int>(std::ceil(LayOut(layout, std::max(1, width - frame.width())))) + frame.height();
}

QSize SpacedLabel::sizeHint() const {
  // As wide as the text on one line, at most as wide as QLabel would make it.
  const QSize plain = QLabel::sizeHint();
  // QLabel's width, with the height recomputed at that width using the wider line spacing.
  return {plain.width(), heightForWidth(plain.width())};
}

QSize SpacedLabel::minimumSizeHint() const {
  const QSize plain = QLabel::minimumSizeHint();
  return {plain.width(), heightForWidth(plain.width())};
}

void SpacedLabel::paintEvent(QPaintEvent*) {
  const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  QTextLayout layout;
  LayOut(layout, box.width());
  QPainter painter(this);
  // The pen comes from the palette's foreground role, in the Disabled group when the label is
  // disabled.
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  layout.draw(&painter, box.topLeft());
}

}  // namespace qorvel
