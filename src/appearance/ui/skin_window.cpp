/*
 * SkinWindow is a modal dialog that paints the current skin picture behind three cards: a picture
 * browser, colour swatches and a transparency slider. The browser is driven by index_. Positions
 * 1..count show pictures_[index_ - 1]; positions 0 and count + 1 show the add-picture placeholder;
 * ShowAt clamps index_ into that range. Every skin choice ends in ApplySkin, which stores the
 * path, reloads the background and emits skinPictureChanged. Each slider move stores the new
 * opacity and emits opacityChanged. File errors are reported through Fail and MessageService. The
 * window is marked as chrome so that the global filter leaves its own sheet alone.
 */
#include "appearance/ui/skin_window.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QConicalGradient>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "appearance/ui/app_style.h"
#include "appearance/ui/skin_pictures.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"

namespace qorvel {

namespace fs = std::filesystem;

// The preview of the picture skins: 240 x 168, with the delete cross in its
// top-right corner on every picture but the default one.
class SkinPreview final : public QWidget {
 public:
  // The hit area of the delete cross in preview coordinates. QRect(225, 5, 11, 11) covers x
  // 225..235 and y 5..15, matching the two painted strokes.
  static constexpr QRect kCross{225, 5, 11, 11};  // (225, 5) to (235, 15)

  explicit SkinPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("skinPreview"));
    setFixedSize(240, 168);
    setCursor(Qt::PointingHandCursor);
  }
  // The cross and placeholder flags are read back by OnPreviewClicked, so a click is interpreted
  // according to what is currently drawn.
  void Show(QImage picture, bool cross, bool placeholder) {
    picture_ = std::move(picture);
    cross_ = cross;
    placeholder_ = placeholder;
    setToolTip(placeholder ? QStringLiteral("添加一张图片做皮肤") : QStringLiteral("换上这张图片"));
    update();
  }
  bool ShowsCross() const { return cross_; }
  bool ShowsPlaceholder() const { return placeholder_; }
  std::function<void(QPoint)> onClick;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(frame, 8, 8);
    p.save();
    p.setClipPath(clip);
    p.fillRect(rect(), palette::kPaper);
    // Scaling expands to cover the preview, then centres the result. For example, a 480 x 240
    // picture becomes 336 x 168 at x = (240 - 336) / 2 = -48, so 48 px are cut from each side by
    // the rounded clip.
    if (!picture_.isNull()) {
      // Fill the preview as the window's background would, cutting the overhang.
      const QSize scaled = picture_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
      const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
      p.drawImage(target, picture_);
    }
    p.restore();
    p.setPen(QPen(palette::kLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 8, 8);
    if (cross_) {
      p.setPen(Qt::NoPen);
      p.setBrush(palette::kVeilCard);
      p.drawEllipse(QPointF(230.5, 10.5), 9, 9);
      p.setPen(QPen(palette::kDeepRed, 1.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(225.5, 5.5), QPointF(235.5, 15.5));
      p.drawLine(QPointF(235.5, 5.5), QPointF(225.5, 15.5));
    }
  }
  // The click fires on release and only inside the preview, so pressing and then dragging off the
  // preview cancels it. onClick may be empty.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) {
      onClick(event->position().toPoint());
    }
  }

 private:
  QImage picture_;
  bool cross_ = false;
  bool placeholder_ = false;
};

namespace {

constexpr int kSwatchSide = 30;
constexpr int kSwatchGap = 15;

QColor ToQColor(SkinColour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// A preset colour: its colour, framed under the mouse.
class ColourSwatch final : public QAbstractButton {
 public:
  ColourSwatch(SkinColour colour, QWidget* parent) : QAbstractButton(parent), colour_(colour) {
    setFixedSize(kSwatchSide, kSwatchSide);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setToolTip(ToQColor(colour).name(QColor::HexRgb).toUpper());
  }

 protected:
  // The inset follows the 100 x 100 swatch picture's frame at this size: 3 x 30 / 100 + 1 = 1.9 px
  // on a 30 px swatch.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(palette::kSwatchFrame, 1));
    p.setBrush(ToQColor(colour_));
    p.drawRoundedRect(box, 6, 6);
    if (underMouse() || isDown()) {
      // The frame of the 100 x 100 swatch picture, (3, 3) to (97, 97), at this size.
      const qreal inset = 3.0 * width() / kColourSkinSide + 1;
      p.setPen(QPen(ToQColor(kSwatchHoverFrame), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), 4, 4);
    }
  }

 private:
  SkinColour colour_;
};

// The icon of the custom-colour button: a small colour wheel.
QIcon ColourWheelIcon() {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient is centred at (24, 24) and starts at 90 degrees. Red sits at both 0 and 1, so the
  // seven stops close the wheel without a visible seam.
  QConicalGradient wheel(24, 24, 90);
  const QColor stops[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
  for (int i = 0; i < 7; ++i) wheel.setColorAt(i / 6.0, stops[i]);
  p.setPen(Qt::NoPen);
  p.setBrush(wheel);
  p.drawEllipse(QRectF(4, 4, 40, 40));
  // The white disc on top turns the filled wheel into a ring.
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(16, 16, 16, 16));
  p.end();
  return QIcon(pixmap);
}

// Returns the frame and hands its layout back through body; the caller adds the card's controls to
// *body afterwards. The role properties select the sheet's QFrame[role="card"] and
// QLabel[role="heading"] rules.
QFrame* Card(const QString& name, const QString& heading, QWidget* parent, QVBoxLayout** body) {
  auto* card = new QFrame(parent);
  card->setObjectName(name);
  card->setProperty("role", QStringLiteral("card"));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(16, 12, 16, 14);
  layout->setSpacing(8);
  auto* title = new QLabel(heading, card);
  title->setProperty("role", QStringLiteral("heading"));
  layout->addWidget(title);
  *body = layout;
  return card;
}

// Returns an empty string when the user cancels; AddPicture treats that as "do nothing".
QString DefaultPictureChooser(QWidget* parent) {
  return QFileDialog::getOpenFileName(
      parent, QStringLiteral("添加图片皮肤"), QString(),
      QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp *.gif *.PNG *.JPG *.JPEG *.BMP *.GIF)"));
}

std::optional<QColor> DefaultColourChooser(QWidget* parent, const QColor& initial) {
  const QColor colour = QColorDialog::getColor(initial, parent, QStringLiteral("选择皮肤颜色"));
  // QColorDialog returns an invalid colour on cancel, which becomes nullopt here.
  if (!colour.isValid()) return std::nullopt;
  return colour;
}

}  // namespace

// The stored skin and opacity are read before the controls exist, so the window opens already
// faded to the stored opacity.
SkinWindow::SkinWindow(const SettingsStore& store, MessageService& messages, QWidget* parent)
    : QDialog(parent),
      store_(store),
      messages_(messages),
      folders_(SkinFoldersOf(store)),
      choosePicture_(DefaultPictureChooser),
      chooseColour_(DefaultColourChooser),
      lastColour_(ToQColor(kDefaultSkinColour)) {
  setObjectName(QStringLiteral("skinWindow"));
  setWindowTitle(QStringLiteral("皮肤设置"));
  setModal(true);
  MarkChromeWindow(this);

  // The window shows the current skin behind its controls.
  currentSkin_ = StoredSkinPath(store_);
  background_ = LoadSkinPicture(currentSkin_);
  const std::string opacityText = StoredOpacityText(store_);
  // The opacity comes in as 25..255 and becomes a window opacity of 0..1; for example, 229 gives
  // 229 / 255 ≈ 0.898.
  setWindowOpacity(OpacityFromText(opacityText) / 255.0);

  BuildControls();
  // The slider is set before valueChanged is connected, so this first setValue neither stores the
  // transparency again nor emits opacityChanged.
  slider_->setValue(SliderPositionFromText(opacityText));
  percentLabel_->setText(QString::number(slider_->value() - 1) + QLatin1Char('%'));
  connect(slider_, &QSlider::valueChanged, this, &SkinWindow::OnSliderMoved);

  // The preset colour skins are written afresh at every opening.
  std::error_code ec;
  // Folder-creation errors are ignored here; a failed preset write shows up when that colour is
  // chosen.
  fs::create_directories(folders_.colours, ec);
  bool written = true;
  for (SkinColour colour : kPresetColours) {
    written = WriteColourSkin(folders_.colours / ColourSkinFileName(colour), colour) && written;
  }
  (void)written;  // a preset that could not be written is written again when chosen

  // After these calls, ShowAt(1) shows the first picture in name order. If the folder lists
  // nothing, count is 0 and clamp(1, 0, 1) = 1 = count + 1, so the placeholder is shown instead.
  PrepareFolder();
  ListPictures();
  ShowAt(1);
}

void SkinWindow::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 16);
  outer->setSpacing(12);

  QVBoxLayout* body = nullptr;
  // Picture skins.
  outer->addWidget(Card(QStringLiteral("pictureSkinCard"), QStringLiteral("图片皮肤"), this, &body));
  auto* browse = new QHBoxLayout;
  browse->setSpacing(12);
  previousButton_ = new QPushButton(QStringLiteral("<"), this);
  previousButton_->setObjectName(QStringLiteral("previousPictureButton"));
  previousButton_->setToolTip(QStringLiteral("上一张"));
  nextButton_ = new QPushButton(QStringLiteral(">"), this);
  nextButton_->setObjectName(QStringLiteral("nextPictureButton"));
  nextButton_->setToolTip(QStringLiteral("下一张"));
  // Hidden arrows keep their space, so the preview stays centred when ShowAt hides one. With
  // autoDefault off, Enter does not press them.
  for (QPushButton* button : {previousButton_, nextButton_}) {
    button->setFixedSize(32, 32);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0; font-size: 13pt; }"));
    button->setAutoDefault(false);
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
  }
  preview_ = new SkinPreview(this);
  preview_->onClick = [this](QPoint pos) { OnPreviewClicked(pos); };
  browse->addStretch();
  browse->addWidget(previousButton_);
  browse->addWidget(preview_);
  browse->addWidget(nextButton_);
  browse->addStretch();
  body->addLayout(browse);
  auto* hint = new QLabel(
      QStringLiteral("单击图片即换上它，单击右上角的 × 删去它；翻到两头可以添加自己的图片。"), this);
  hint->setObjectName(QStringLiteral("pictureHint"));
  hint->setProperty("role", QStringLiteral("muted"));
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignCenter);
  body->addWidget(hint);
  // From index 1 this steps to the placeholder at 0, and from 0 it stays at 0. The next button
  // mirrors this: from count it steps to count + 1 and stays there.
  connect(previousButton_, &QPushButton::clicked, this, [this] { ShowAt(index_ > 1 ? index_ - 1 : 0); });
  connect(nextButton_, &QPushButton::clicked, this, [this] {
    const int count = static_cast<int>(pictures_.size());
    ShowAt(index_ < count ? index_ + 1 : count + 1);
  });

  // Colour skins.
  outer->addWidget(Card(QStringLiteral("colourSkinCard"), QStringLiteral("纯色皮肤"), this, &body));
  auto* swatches = new QHBoxLayout;
  swatches->setSpacing(kSwatchGap);
  for (std::size_t i = 0; i < kPresetColours.size(); ++i) {
    const SkinColour colour = kPresetColours[i];
    auto* swatch = new ColourSwatch(colour, this);
    swatch->setObjectName(QStringLiteral("colourSwatch%1").arg(i));
    connect(swatch, &QAbstractButton::clicked, this, [this, colour] { UseColour(colour); });
    swatches->addWidget(swatch);
  }
  swatches->addSpacing(16);
  auto* custom = new QPushButton(ColourWheelIcon(), QStringLiteral("其他颜色…"), this);
  custom->setObjectName(QStringLiteral("customColourButton"));
  custom->setAutoDefault(false);
  custom->setToolTip(QStringLiteral("用调色板选一种颜色"));
  connect(custom, &QPushButton::clicked, this, [this] {
    // The dialog opens at the last colour picked, which starts as the default skin colour.
    const std::optional<QColor> chosen = chooseColour_(this, lastColour_);
    if (!chosen || !chosen->isValid()) return;
    lastColour_ = *chosen;
    UseColour(ColourOf(chosen->red(), chosen->green(), chosen->blue()));
  });
  swatches->addWidget(custom);
  swatches->addStretch();
  body->addLayout(swatches);

  // Transparency.
  outer->addWidget(Card(QStringLiteral("transparencyCard"), QStringLiteral("窗口透明度"), this, &body));
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  auto* caption = new QLabel(QStringLiteral("透明度："), this);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("transparencySlider"));
  // Positions 1..91 map to 0..90 % transparency; Page Up and Page Down move the slider by 10 %.
  slider_->setRange(kSliderFirstPosition, kSliderLastPosition);
  slider_->setPageStep(10);
  percentLabel_ = new QLabel(this);
  percentLabel_->setObjectName(QStringLiteral("transparencyLabel"));
  // Sized to fit "100%" plus 8 px, so the label's width does not jump as the digits change.
  percentLabel_->setMinimumWidth(percentLabel_->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 8);
  percentLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(caption);
  row->addWidget(slider_, 1);
  row->addWidget(percentLabel_);
  body->addLayout(row);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setProperty("primary", true);
  close->setMinimumWidth(88);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(close);
  outer->addLayout(buttons);

  // The controls take the standard look; the window itself shows the skin.
  setStyleSheet(StandardStyleSheet() + palette::Themed(u"QFrame[role=\"card\"] { background: @veilPanel; }"
                                                       "QDialog#skinWindow { background: transparent; }"));
}

QStringList SkinWindow::PicturePaths() const {
  QStringList paths;
  for (const fs::path& p : pictures_) paths << PathText(p);
  return paths;
}

// Called before listing, deleting and adding. It recreates the folder and the default picture if
// either is missing, and drops the thumbnail cache so it never appears as a skin. A cache that is
// not there only sets ec.
void SkinWindow::PrepareFolder() {
  std::error_code ec;
  fs::create_directories(folders_.pictures, ec);
  EnsureDefaultPicture(folders_.pictures / std::string(kDefaultPictureName));
  fs::remove(folders_.pictures / std::string(kThumbnailCacheName), ec);
}

// Every regular file is listed, whatever its extension. A file that does not decode previews as
// the bare paper fill. A read error ends the loop and leaves whatever was listed so far.
void SkinWindow::ListPictures() {
  pictures_.clear();
  std::error_code ec;
  for (fs::directory_iterator it(folders_.pictures, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) pictures_.push_back(it->path());
  }
  // Name order, so the list reads the same at every opening.
  std::sort(pictures_.begin(), pictures_.end());
}

// The previous button hides only at 0, and the next button only at count + 1. The cross is hidden
// for any file whose bytes match the default picture, whatever its name.
void SkinWindow::ShowAt(int index) {
  const int count = static_cast<int>(pictures_.size());
  index_ = std::clamp(index, 0, count + 1);
  previousButton_->setVisible(index_ > 0);
  nextButton_->setVisible(index_ <= count);
  if (index_ == 0 || index_ == count + 1) {
    preview_->Show(AddPicturePlaceholder(), false, true);
    return;
  }
  const fs::path& file = pictures_[static_cast<std::size_t>(index_ - 1)];
  preview_->Show(LoadSkinPicture(file), !IsDefaultPicture(file), false);
}

// The cross is tested first, and only while it is drawn. A click elsewhere on a picture applies
// it; a click on the placeholder adds a picture.
void SkinWindow::OnPreviewClicked(QPoint pos) {
  if (SkinPreview::kCross.contains(pos) && preview_->ShowsCross()) {
    DeleteShownPicture();
  } else if (!preview_->ShowsPlaceholder()) {
    ApplySkin(pictures_[static_cast<std::size_t>(index_ - 1)]);
  } else {
    AddPicture();
  }
}

void SkinWindow::DeleteShownPicture() {
  // Copied by value, because ListPictures below clears pictures_.
  const fs::path file = pictures_[static_cast<std::size_t>(index_ - 1)];
  PrepareFolder();
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) {
    Fail(QStringLiteral("无法删除这张图片：\n%1").arg(PathText(file)));
    return;
  }
  ListPictures();
  const int count = static_cast<int>(pictures_.size());
  // The index stays put where it can: deleting the third of three pictures leaves two and shows
  // the second; deleting the first shows the one that moved up into its place. With nothing left,
  // ShowAt(1) shows the placeholder.
  ShowAt(std::min(index_, std::max(count, 1)));
  // The main window never keeps a deleted picture: the one now on show takes its place.
  if (file == currentSkin_ && index_ >= 1 && index_ <= count) ApplySkin(pictures_[index_ - 1]);
}

void SkinWindow::AddPicture() {
  const QString chosen = choosePicture_(this);
  if (chosen.isEmpty()) return;
  // Checks that Qt can decode the file before anything is copied. The copy is made from the
  // original bytes, so the file keeps its own format.
  if (!QImageReader(chosen).canRead()) {
    messages_.Warning(this, windowTitle(), QStringLiteral("这个文件不是能打开的图片：\n%1").arg(chosen));
    return;
  }
  QFile source(chosen);
  if (!source.open(QIODevice::ReadOnly)) {
    Fail(QStringLiteral("无法读取这张图片：\n%1").arg(chosen));
    return;
  }
  // A picture of the same name already here is the user's too: the copy
  // takes a free name instead of replacing it.
  PrepareFolder();
  const fs::path target =
      folders_.pictures / FreeFileName(folders_.pictures, QFileInfo(chosen).fileName().toStdString());
  if (!WriteWholeFile(target, source.readAll())) {
    Fail(QStringLiteral("无法把图片存进皮肤文件夹：\n%1").arg(PathText(target)));
    return;
  }
  // The new file is appended without re-sorting, so it shows as the last picture now. At the next
  // opening it takes its place in name order.
  pictures_.push_back(target);
  ShowAt(static_cast<int>(pictures_.size()));
  ApplySkin(target);
}

void SkinWindow::UseColour(SkinColour colour) {
  // The file is written again on every choice, so a preset that failed when the window opened gets
  // another try. Each colour has its own name, for example 0xFF8080 gives 16744576.PNG.
  const fs::path file = folders_.colours / ColourSkinFileName(colour);
  if (!WriteColourSkin(file, colour)) {
    Fail(QStringLiteral("无法写入颜色皮肤：\n%1").arg(PathText(file)));
    return;
  }
  ApplySkin(file);
}

// The path is stored first; if storing fails, the window's background and the signal are left
// unchanged.
void SkinWindow::ApplySkin(const fs::path& file) {
  if (!StoreSkinPath(store_, file)) {
    Fail(QStringLiteral("无法保存皮肤设置：\n%1").arg(PathText(store_.SkinConfig())));
    return;
  }
  currentSkin_ = file;
  background_ = LoadSkinPicture(file);
  // Clearing the cache makes paintEvent rescale the new picture.
  scaledBackground_ = QPixmap();
  update();
  emit skinPictureChanged(PathText(file));
}

void SkinWindow::OnSliderMoved(int position) {
  // TransparencyAt stops positions past the end. If it returns a different position, setValue
  // re-enters this slot with the corrected value and the rest of the work happens there. For
  // example, position 11 gives 10 %, opacity 229 and the stored text 229.5.
  const Transparency t = TransparencyAt(position);
  if (t.position != position) {
    slider_->setValue(t.position);  // comes back here
    return;
  }
  percentLabel_->setText(QString::number(t.percent) + QLatin1Char('%'));
  setWindowOpacity(t.opacity / 255.0);
  if (!StoreTransparency(store_, t)) {
    Fail(QStringLiteral("无法保存窗口透明度：\n%1").arg(PathText(store_.SkinConfig())));
  }
  // The signal is emitted even when storing failed, so the main window follows the slider either
  // way.
  emit opacityChanged(t.opacity);
}

void SkinWindow::Fail(const QString& text) { messages_.Error(this, windowTitle(), text); }

// The paper fill shows when there is no picture. The cache is keyed by device pixels: a 500 x 400
// window at ratio 2 targets 1000 x 800, so a 1920 x 1080 picture scales to 1422 x 800 and is
// cropped from x = 211.
void SkinWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette::kPaper);
  if (background_.isNull()) return;
  // Scaled once per size and picture, not at every paint.
  const QSize target = size() * devicePixelRatio();
  if (scaledBackground_.isNull() || scaledFor_ != target) {
    QImage scaled = background_.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    scaled = scaled.copy((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                         target.width(), target.height());
    scaledBackground_ = QPixmap::fromImage(scaled);
    // Setting the ratio makes drawPixmap draw the device-pixel image at the window's logical size.
    scaledBackground_.setDevicePixelRatio(devicePixelRatio());
    scaledFor_ = target;
  }
  p.drawPixmap(0, 0, scaledBackground_);
}

}  // namespace qorvel
