/*
 * Decodes picture bytes into picture_ and paints them inside a rounded white card. paintEvent
 * fills the rounded shape, then draws the picture fitted, centred and clipped to that shape. Last,
 * it strokes the outline in the line colour.
 */
#include "ui_support/sign_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "ui_support/palette.h"

namespace qorvel {

SignPicture::SignPicture(QWidget* parent) : QWidget(parent) {
  setMinimumSize(96, 96);
  // A fixed size policy makes layouts use sizeHint (128×128). The box never gets smaller than
  // 96×96.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SignPicture::ShowPicture(std::string_view bytes) {
  // Empty bytes give a null image directly. Bytes that cannot be decoded also leave a null image,
  // so HasPicture reports false.
  picture_ = bytes.empty() ? QImage()
                           : QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
  update();
}

void SignPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The half-pixel inset puts the 1 px outline on whole pixels inside the widget.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath rounded;
  rounded.addRoundedRect(frame, 14, 14);
  painter.fillPath(rounded, palette::kCard);
  if (!picture_.isNull()) {
    // The picture fits the widget less 8 px each way and keeps its proportions. A 300×200 picture
    // in a 128×128 box becomes 120×80, placed at (4, 24).
    const QSize fitted = picture_.size().scaled(size() - QSize(8, 8), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    // Scaled once to the device pixels of the target, so it stays sharp at
    // any screen scale.
    const qreal dpr = devicePixelRatioF();
    // At a device pixel ratio of 2, the 120×80 target gets a 240×160 image. setDevicePixelRatio
    // then makes it draw at 120×80 logical pixels.
    QImage scaled = picture_.scaled(target.size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    painter.save();
    // save and restore keep the clip from applying to the outline stroke that follows, so the
    // border is drawn over the picture's edge.
    painter.setClipPath(rounded);
    painter.drawImage(target.topLeft(), scaled);
    painter.restore();
  }
  painter.setPen(QPen(palette::kLine, 1));
  painter.drawPath(rounded);
}

}  // namespace qorvel
