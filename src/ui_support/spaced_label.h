// A wrapping label with room between its lines. QLabel sets wrapped plain
// text line under line, which crowds Chinese text; this one keeps the same
// text, font and colour and spaces the lines by a factor of the font's line
// height. A single line takes no more room than in a QLabel.
#pragma once

#include <QLabel>

class QTextLayout;

namespace qorvel {

class SpacedLabel : public QLabel {
 public:
  // `lineHeight`: the distance from one line to the next, in font line heights.
  explicit SpacedLabel(QWidget* parent = nullptr, qreal lineHeight = 1.3);

  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Lays the text out in `width` pixels and returns the height it takes.
  qreal LayOut(QTextLayout& layout, qreal width) const;
  // The width and height taken apart from the text itself.
  QSize Frame() const;

  qreal lineHeight_;
};

}  // namespace qorvel
