// Draws the built-in skin pictures; see render.sh.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// A gentle ridge line: a few long sine waves with seeded phases.
double Ridge(double x, double base, double height, double (&phase)[4]) {
  const double waves[4] = {1.4, 3.1, 6.3, 13.9};
  const double weights[4] = {1.0, 0.6, 0.3, 0.1};
  double y = 0;
  for (int i = 0; i < 4; ++i) y += weights[i] * std::sin(x / kWidth * waves[i] * 3.14159 + phase[i]);
  return base - height * (0.5 + 0.5 * y / 2.0);
}

// A box blur of the alpha layer, three passes give a soft, mist-like edge.
QImage Soften(const QImage& layer, int radius) {
  QImage small = layer.scaled(layer.width() / radius, layer.height() / radius, Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
  return small.scaled(layer.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage DefaultSkin() {
  std::mt19937 rng(20261213);
  std::uniform_real_distribution<double> unit(0.0, 1.0);

  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // Paper: warm white, a touch deeper toward the lower right.
  QLinearGradient paper(0, 0, kWidth, kHeight);
  paper.setColorAt(0.0, QColor(0xFF, 0xFB, 0xF6));
  paper.setColorAt(1.0, QColor(0xFA, 0xF1, 0xE6));
  p.fillRect(image.rect(), paper);

  // A low sun, barely there.
  QRadialGradient sun(QPointF(kWidth * 0.80, kHeight * 0.50), 70);
  sun.setColorAt(0.0, QColor(0xE8, 0x61, 0x5A, 34));
  sun.setColorAt(0.8, QColor(0xE8, 0x61, 0x5A, 22));
  sun.setColorAt(1.0, QColor(0xE8, 0x61, 0x5A, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(kWidth * 0.80, kHeight * 0.50), 70, 70);

  // Distant hills, farthest first: each a softened ridge, paler with distance,
  // fading out toward the left so the page's text sits on plain paper.
  struct Layer {
    double base, height, start;
    QColor ink;
  };
  const Layer layers[] = {
      {kHeight * 0.70, 150, 0.30, QColor(0x7F, 0x9C, 0x98, 34)},
      {kHeight * 0.80, 130, 0.40, QColor(0x5E, 0x80, 0x7C, 40)},
      {kHeight * 0.92, 110, 0.50, QColor(0x3F, 0x66, 0x63, 44)},
  };
  for (const Layer& layer : layers) {
    double phase[4];
    for (double& ph : phase) ph = unit(rng) * 6.283;
    QImage ink(image.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter ip(&ink);
    ip.setRenderHint(QPainter::Antialiasing);
    QPainterPath hill;
    hill.moveTo(0, kHeight);
    for (int x = 0; x <= kWidth; x += 4) hill.lineTo(x, Ridge(x, layer.base, layer.height, phase));
    hill.lineTo(kWidth, kHeight);
    hill.closeSubpath();
    // Mist: the ink thins out below each ridge.
    QLinearGradient mist(0, layer.base - layer.height, 0, layer.base + 60);
    mist.setColorAt(0.0, layer.ink);
    QColor thin = layer.ink;
    thin.setAlpha(layer.ink.alpha() / 4);
    mist.setColorAt(1.0, thin);
    ip.fillPath(hill, mist);
    // Fade toward the left.
    ip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(0, 0, kWidth, 0);
    fade.setColorAt(0.0, QColor(0, 0, 0, 0));
    fade.setColorAt(layer.start, QColor(0, 0, 0, 0));
    fade.setColorAt(std::min(1.0, layer.start + 0.30), QColor(0, 0, 0, 255));
    fade.setColorAt(1.0, QColor(0, 0, 0, 255));
    ip.fillRect(ink.rect(), fade);
    ip.end();
    p.drawImage(0, 0, Soften(ink, 4));
  }

  // Paper fibres: short faint strokes in every direction.
  for (int i = 0; i < 2600; ++i) {
    const double x = unit(rng) * kWidth;
    const double y = unit(rng) * kHeight;
    const double angle = unit(rng) * 6.283;
    const double length = 4 + unit(rng) * 14;
    const bool dark = unit(rng) < 0.6;
    p.setPen(QPen(dark ? QColor(0x9A, 0x80, 0x66, 10) : QColor(0xFF, 0xFF, 0xFF, 40), 1));
    p.drawLine(QPointF(x, y), QPointF(x + std::cos(angle) * length, y + std::sin(angle) * length));
  }
  p.end();

  // Grain: a small, even noise on every pixel.
  std::uniform_int_distribution<int> grain(-2, 2);
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const int d = grain(rng);
      line[x] = qRgb(std::clamp(qRed(line[x]) + d, 0, 255), std::clamp(qGreen(line[x]) + d, 0, 255),
                     std::clamp(qBlue(line[x]) + d, 0, 255));
    }
  }
  return image;
}

QImage AddPicture() {
  const double s = 2.0;  // drawn at twice the preview's size for sharp high-density screens
  QImage image(int(240 * s), int(168 * s), QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0xFF, 0xFA, 0xF5));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(s, s);
  const QColor coral(0xE8, 0x61, 0x5A);
  const QColor muted(0x7A, 0x6F, 0x66);

  QPen dashed(QColor(0xE8, 0x61, 0x5A, 150), 1.5, Qt::DashLine, Qt::RoundCap);
  dashed.setDashPattern({4, 3});
  p.setPen(dashed);
  p.setBrush(QColor(0xFF, 0xFF, 0xFF));
  p.drawRoundedRect(QRectF(10.5, 10.5, 219, 147), 10, 10);

  // A plus in a soft circle.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFD, 0xE9, 0xE4));
  p.drawEllipse(QPointF(120, 66), 22, 22);
  p.setPen(QPen(coral, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(120, 56), QPointF(120, 76));
  p.drawLine(QPointF(110, 66), QPointF(130, 66));

  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(14);
  p.setFont(font);
  p.setPen(QColor(0x2F, 0x2A, 0x26));
  p.drawText(QRectF(10, 96, 220, 22), Qt::AlignCenter, QStringLiteral("添加图片"));
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(muted);
  p.drawText(QRectF(10, 118, 220, 18), Qt::AlignCenter, QStringLiteral("PNG · JPG · BMP · GIF"));
  p.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: skinpictures OUTPUT_DIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!DefaultSkin().save(out + QStringLiteral("/default_skin.jpg"), "JPG", 86)) return 1;
  if (!AddPicture().save(out + QStringLiteral("/add_picture.png"), "PNG")) return 1;
  return 0;
}
