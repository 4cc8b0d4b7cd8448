// The picture box of a birth sign: shows the sign's picture (JPEG bytes of
// the core) scaled to fit and sharp at any screen scale, or an empty frame.
#pragma once

#include <QImage>
#include <QWidget>
#include <string_view>

namespace qorvel {

class SignPicture : public QWidget {
  Q_OBJECT

 public:
  explicit SignPicture(QWidget* parent = nullptr);

  // Shows the picture in `bytes`; no bytes (or bytes that are no picture)
  // clear the box.
  void ShowPicture(std::string_view bytes);
  bool HasPicture() const { return !picture_.isNull(); }
  const QImage& Picture() const { return picture_; }

  QSize sizeHint() const override { return {128, 128}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace qorvel
