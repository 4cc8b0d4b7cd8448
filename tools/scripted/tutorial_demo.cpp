/*
 * Runs one scripted tutorial demonstration over the program's main window. RunTutorialDemo finds
 * the topic in kTopics by name and starts the window with scripted message answers; for some
 * topics it first saves the home page's basic information. The topic's script function then fills
 * a Demo with steps, placed between an opening and a closing title card. Demo runs these steps one
 * at a time from a single-shot timer, and each step returns how long to wait before the next.
 * CaptionStrip and TitleCard are overlay windows that take no input. The exit code is 0 on
 * success, 1 when a step fails, 2 for an unknown topic and 3 when a required window is absent.
 */
#include "tutorial_demo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVariantAnimation>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/home_page.h"
#include "app/main_window.h"
#include "generation/ui/fate_window.h"
#include "generation/ui/naming_page.h"
#include "generation/ui/nickname_page.h"
#include "generation/ui/poetry_page.h"
#include "generation/ui/recommendations_window.h"
#include "support/scripted_messages.h"
#include "support/widget_driver.h"
#include "ui_support/palette.h"

namespace qorvel {
namespace {

// The main window sits at the origin at this size, and the caption strip lies directly below it,
// so the filmed area is 980 by 740 (see TutorialDemoArea).
constexpr QSize kMainWindowSize{980, 680};
constexpr int kCaptionHeight = 60;

using testing::FindButtonByText;
using testing::FindWidget;
using testing::WaitUntil;

// Prints "mark <what> <milliseconds since the epoch>" and flushes stdout at once, so the line
// appears when the moment happens and not when the buffer fills. "start" is printed after the
// opening card has been shown, and "end" is printed only when no step failed.
void Mark(const char* what) {
  std::printf("mark %s %lld\n", what, static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
  std::fflush(stdout);
}

// Frameless windows on top of the program that take no focus and no clicks.
constexpr Qt::WindowFlags kOverlayFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;

// The strip under the main window that says what the next step does.
class CaptionStrip : public QWidget {
 public:
  // Placed at y = 680, right under the main window and as wide as it. Clicks pass through the
  // strip and showing it does not activate it, so the program underneath keeps its focus and
  // input.
  CaptionStrip() : QWidget(nullptr, kOverlayFlags) {
    setObjectName(QStringLiteral("demoCaptionStrip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(0, kMainWindowSize.height(), kMainWindowSize.width(), kCaptionHeight);
  }
  // A step of 0 hides the badge; `steps` is the total number of captions in the script.
  void SetText(const QString& text, int step, int steps) {
    text_ = text;
    step_ = step;
    steps_ = steps;
    update();
  }

 protected:
  // Draws a dark strip with a 3-pixel coral line on top, an optional "step/steps" pill and then
  // the text, elided at the right. Example: for the badge "3/12" the pill is the text's advance
  // plus 20 pixels wide, and the caption starts at 24 + w + 16.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette::kInk);
    p.fillRect(QRect(0, 0, width(), 3), palette::kCoral);
    QFont font = QApplication::font();
    font.setPixelSize(22);
    int left = 24;
    if (step_ > 0) {
      const QString badge = QStringLiteral("%1/%2").arg(step_).arg(steps_);
      QFont small = font;
      small.setPixelSize(15);
      small.setBold(true);
      p.setFont(small);
      const int w = QFontMetrics(small).horizontalAdvance(badge) + 20;
      // A 28-pixel pill, centred vertically: in the 60-pixel strip its top is at (60 - 28) / 2 + 1
      // = 17.
      const QRectF pill(left, (height() - 28) / 2.0 + 1, w, 28);
      p.setPen(Qt::NoPen);
      p.setBrush(palette::kCoral);
      p.drawRoundedRect(pill, 14, 14);
      p.setPen(palette::kOnAccent);
      p.drawText(pill, Qt::AlignCenter, badge);
      left += w + 16;
    }
    p.setFont(font);
    p.setPen(palette::kPaper);
    // The text area starts below the 3-pixel line and keeps a 24-pixel margin on the right.
    const QRect area(left, 3, width() - left - 24, height() - 3);
    p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font).elidedText(text_, Qt::ElideRight, area.width()));
  }

 private:
  QString text_;
  int step_ = 0;
  int steps_ = 0;
};

// The card over the whole area at the start and at the end of a video.
class TitleCard : public QWidget {
 public:
  // Covers the whole filmed area, main window and caption strip together, so nothing of the
  // program shows while the card is up.
  TitleCard() : QWidget(nullptr, kOverlayFlags) {
    setObjectName(QStringLiteral("demoTitleCard"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(QRect(QPoint(0, 0), TutorialDemoArea()));
  }
  void SetTexts(const QString& title, const QString& subtitle) {
    title_ = title;
    subtitle_ = subtitle;
    update();
  }

 protected:
  // Paints a vertical gradient, then the seal, a fixed label, the title and the subtitle at fixed
  // y positions (150, 240, 300, 390). The layout does not scale with the card's height.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient paper(0, 0, 0, height());
    paper.setColorAt(0, palette::kPaper);
    paper.setColorAt(1, palette::kCoralSoft);
    p.fillRect(rect(), paper);

    // The brand: a coral seal with 名 and the program's name.
    const QRectF seal(width() / 2.0 - 36, 150, 72, 72);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kCoral);
    p.drawRoundedRect(seal, 18, 18);
    QFont font = QApplication::font();
    font.setPixelSize(40);
    font.setBold(true);
    p.setFont(font);
    p.setPen(palette::kOnAccent);
    p.drawText(seal, Qt::AlignCenter, QStringLiteral("名"));

    font.setPixelSize(20);
    font.setBold(false);
    p.setFont(font);
    p.setPen(palette::kTeal);
    p.drawText(QRect(0, 240, width(), 34), Qt::AlignCenter, QStringLiteral("Qorvel取名 · 视频教学"));

    font.setPixelSize(42);
    font.setBold(true);
    p.setFont(font);
    p.setPen(palette::kInk);
    // The title is drawn on one 70-pixel line without wrapping; only the subtitle below it wraps.
    p.drawText(QRect(40, 300, width() - 80, 70), Qt::AlignCenter, title_);

    font.setPixelSize(22);
    font.setBold(false);
    p.setFont(font);
    p.setPen(palette::kMuted);
    p.drawText(QRect(80, 390, width() - 160, 90), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               subtitle_);
  }

 private:
  QString title_;
  QString subtitle_;
};

// One demonstration: a list of steps run one after another from a timer,
// so that they go on while a modal window runs its own event loop.
class Demo : public QObject {
 public:
  using Find = std::function<QWidget*()>;

  // Without `recording` every pause is cut short and text is typed at once:
  // the steps run as fast as the program answers (for the smoke tests).
  Demo(MainWindow& window, CaptionStrip& caption, TitleCard& card, bool recording)
      : window_(window), caption_(caption), card_(card), recording_(recording) {
    // Single-shot, because RunNext restarts the timer after each step. Only one step is ever
    // pending, and each step's return value sets the delay before the next one.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { RunNext(); });
    // The filter is installed on the whole application, so eventFilter sees the Show event of
    // every dialog, including dialogs created later by the steps.
    qApp->installEventFilter(this);  // places each dialog as it opens
  }

  // Steps must all be queued before Run. The first step is started from inside the event loop, and
  // exec blocks until Finish calls exit; the result_ set by Finish is returned.
  int Run() {
    timer_.start(0);
    QApplication::exec();
    return result_;
  }

  // --- What a script is made of. Each returns its own Demo for chaining.

  // A plain step: `action` returns the time to wait before the next step.
  void Do(std::function<int()> action) { steps_.push_back(std::move(action)); }

  // The next caption; the steps with a caption are counted in the strip.
  void Say(const QString& text, int readMs = 1600) {
    // The caption number is taken now, while the script is being built. Inside the step, captions_
    // already holds the final total, so with nine captions the first one shows "1/9".
    const int number = ++captions_;
    Do([this, text, number, readMs] {
      caption_.SetText(text, number, captions_);
      return readMs;
    });
  }

  // Shows the card, parks the pointer at the card's bottom-right corner and clears the strip; a
  // step of 0 means no badge.
  void TitleCardFor(const QString& title, const QString& subtitle, int ms) {
    Do([this, title, subtitle, ms] {
      card_.SetTexts(title, subtitle);
      card_.show();
      card_.raise();
      QCursor::setPos(card_.geometry().bottomRight());  // out of the way
      caption_.SetText(QString(), 0, 0);
      return ms;
    });
  }
  void HideTitleCard() {
    Do([this] {
      card_.hide();
      return 300;
    });
  }

  // Glides the pointer to a point of a widget (its centre by default).
  void PointAt(const QString& name, std::function<QPoint(QWidget*)> where = {}) {
    // The name is looked up when the step runs, not when it is scripted, because the widget may
    // only exist after earlier steps.
    PointAt([name] { return FindWidget(name); }, std::move(where));
  }
  // `where` gives a point in the target's own coordinates; when it is empty the centre is used. A
  // target that cannot be found fails the demo. The wait is the glide time plus 250 ms, 800 ms in
  // all when recording.
  void PointAt(Find find, std::function<QPoint(QWidget*)> where = {}) {
    Do([this, find, where] {
      QWidget* target = find();
      if (target == nullptr) return Fail();
      const QPoint local = where ? where(target) : target->rect().center();
      Glide(target->mapToGlobal(local));
      return kGlideMs + 250;
    });
  }

  // Points at a button and presses it (the press shows, then it clicks).
  void Click(const QString& name) {
    Click([name] { return FindWidget(name); });
  }
  void ClickText(const QString& text) {
    Click([text] { return FindButtonByText(text); });
  }
  // Makes two steps: PointAt, then the press. `find` is called again in the second step, so the
  // press acts on whatever widget it returns at that moment.
  void Click(Find find) {
    PointAt(find);
    Do([this, find] {
      auto* button = qobject_cast<QAbstractButton*>(find());
      // A missing, non-button or disabled target fails the demo rather than being skipped.
      if (button == nullptr || !button->isEnabled()) return Fail();
      button->animateClick();  // clicks from a timer: a modal window it opens does not stop the steps
      return 700;
    });
  }

  // Points at a cell of an item view and clicks it there.
  void ClickCell(Find findView, std::function<QModelIndex(QAbstractItemView*)> cell) {
    // Computes the cell centre in the view's coordinates. scrollTo comes first so that visualRect
    // lies inside the viewport. An invalid index returns QPoint(), so the pointer moves to the
    // view's top-left and the next step then fails.
    const auto point = [findView, cell](QWidget*) -> QPoint {
      auto* view = qobject_cast<QAbstractItemView*>(findView());
      const QModelIndex index = view ? cell(view) : QModelIndex();
      if (!index.isValid()) return {};
      view->scrollTo(index);
      // visualRect is in viewport coordinates, so the point is mapped to the view that PointAt
      // works with.
      return view->viewport()->mapTo(view, view->visualRect(index).center());
    };
    PointAt(findView, point);
    Do([this, findView, cell] {
      auto* view = qobject_cast<QAbstractItemView*>(findView());
      const QModelIndex index = view ? cell(view) : QModelIndex();
      if (!index.isValid()) return Fail();
      const QPoint at = view->visualRect(index).center();
      const QPoint global = view->viewport()->mapToGlobal(at);
      // A synthetic press and release are sent straight to the viewport at the cell centre, so the
      // view handles them through its own mouse handlers.
      QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      // Handling the press may destroy the viewport, so the release is sent only if the QPointer
      // still holds it.
      QPointer<QWidget> viewport = view->viewport();
      QApplication::sendEvent(viewport, &press);
      if (viewport) QApplication::sendEvent(viewport, &release);
      return 900;
    });
  }
  // Row and column are model coordinates and are resolved when the step runs.
  void ClickCell(const QString& view, int row, int column) {
    ClickCell([view] { return FindWidget(view); },
              [row, column](QAbstractItemView* v) { return v->model()->index(row, column); });
  }

  // Points at an edit box, empties it and types `text` a character at a time.
  void Type(const QString& name, const QString& text) {
    PointAt(name);
    Do([this, name, text] {
      auto* edit = qobject_cast<QLineEdit*>(FindWidget(name));
      if (edit == nullptr) return Fail();
      // Focus and selectAll make the first inserted character replace the old contents.
      edit->setFocus(Qt::MouseFocusReason);
      edit->selectAll();
      // Without recording, the whole text is inserted at once and the next step follows
      // immediately.
      if (!recording_) {
        edit->insert(text);
        return 0;
      }
      // A timer parented to the edit inserts one character per kTypeMs tick, using a shared
      // position counter. It deletes itself on the first tick after the last character, and it is
      // also destroyed with the edit.
      auto* typing = new QTimer(edit);
      auto position = std::make_shared<int>(0);
      connect(typing, &QTimer::timeout, edit, [edit, text, position, typing] {
        if (*position >= text.size()) {
          typing->deleteLater();
          return;
        }
        edit->insert(text.mid((*position)++, 1));  // through the edit's own signals, as typed
      });
      typing->start(kTypeMs);
      // The wait covers one tick per character plus one, then 500 ms. Example: "14" gives 260 × 3
      // + 500 = 1280 ms.
      return kTypeMs * (static_cast<int>(text.size()) + 1) + 500;
    });
  }

  // Points at a list box and chooses the item with this text.
  void Choose(const QString& name, const QString& item) {
    PointAt(name);
    Do([this, name, item] {
      auto* combo = qobject_cast<QComboBox*>(FindWidget(name));
      // findText with its default flags needs an exact, case-sensitive match, so an item text that
      // is not in the list fails the demo.
      if (combo == nullptr || combo->findText(item) < 0) return Fail();
      combo->setCurrentText(item);
      return 800;
    });
  }

  // Scrolls a scroll area or item view smoothly by `pixels`.
  void Scroll(const QString& name, int pixels, int ms = 1800) {
    Scroll([name] { return FindWidget(name); }, pixels, ms);
  }
  // The widget must be a QAbstractScrollArea, otherwise the step fails. The pointer glides to its
  // centre, and the vertical bar is animated to its current value plus `pixels`, clamped to the
  // bar's range. Example: value 100, maximum 600, pixels 700 gives 600; negative values scroll up.
  void Scroll(Find find, int pixels, int ms = 1800) {
    Do([this, find, pixels, ms] {
      QWidget* w = find();
      QScrollBar* bar = nullptr;
      if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) bar = area->verticalScrollBar();
      if (bar == nullptr) return Fail();
      Glide(w->mapToGlobal(w->rect().center()));
      // The animation is owned by the bar and deletes itself when it stops.
      auto* animation = new QVariantAnimation(bar);
      animation->setStartValue(bar->value());
      animation->setEndValue(std::clamp(bar->value() + pixels, bar->minimum(), bar->maximum()));
      animation->setDuration(Hold(ms));
      animation->setEasingCurve(QEasingCurve::InOutQuad);
      connect(animation, &QVariantAnimation::valueChanged, bar,
              [bar](const QVariant& v) { bar->setValue(v.toInt()); });
      animation->start(QAbstractAnimation::DeleteWhenStopped);
      // The returned wait is not shortened here; RunNext passes it through Hold, which caps it to
      // 150 ms when not recording.
      return ms + 500;
    });
  }

  // Moves a slider smoothly to `value`.
  void Slide(const QString& name, int value, int ms = 1500) {
    // The pointer goes to where the value lies along the slider's width, which approximates the
    // handle's position. max(1, …) avoids dividing by zero when the range is empty. Example: value
    // 50 in 0..100 on a 200-pixel slider gives x = 100.
    PointAt(name, [](QWidget* w) {
      auto* s = qobject_cast<QSlider*>(w);
      if (s == nullptr) return w->rect().center();
      const double f = double(s->value() - s->minimum()) / std::max(1, s->maximum() - s->minimum());
      return QPoint(int(f * w->width()), w->height() / 2);
    });
    Do([this, name, value, ms] {
      auto* slider = qobject_cast<QSlider*>(FindWidget(name));
      if (slider == nullptr) return Fail();
      auto* animation = new QVariantAnimation(slider);
      animation->setStartValue(slider->value());
      animation->setEndValue(value);
      animation->setDuration(Hold(ms));
      // The global position of the slider's left edge at mid-height. Every value change moves the
      // pointer with the value, so the pointer seems to drag the handle.
      const QPoint y = slider->mapToGlobal(QPoint(0, slider->height() / 2));
      connect(animation, &QVariantAnimation::valueChanged, slider, [slider, y](const QVariant& v) {
        slider->setValue(v.toInt());
        const double f =
            double(v.toInt() - slider->minimum()) / std::max(1, slider->maximum() - slider->minimum());
        QCursor::setPos(y.x() + int(f * slider->width()), y.y());
      });
      animation->start(QAbstractAnimation::DeleteWhenStopped);
      return ms + 500;
    });
  }

  // Waits (at most `limitMs`) until `done`; then goes on either way.
  void WaitFor(std::function<bool()> done, int limitMs = 20000) {
    // The elapsed timer is shared by repeated calls of the step. It stays invalid until the first
    // call, so the limit counts from the moment the step first runs.
    auto started = std::make_shared<QElapsedTimer>();
    Do([done, started, limitMs] {
      if (!started->isValid()) started->start();
      // kRepeat makes RunNext call this same step again 100 ms later. Once the limit has passed
      // the demo goes on anyway; a timeout is not a failure.
      if (done() || started->elapsed() > limitMs) return 400;
      return kRepeat;
    });
  }

  // Closes the modal window in front (pointing at its frame's close button
  // first when it has a frame).
  void CloseModal() {
    // First step: glide to the close button of the frame. If there is no modal window, or it has
    // no frame (the frame top equals the client top), nothing happens and the wait is 0. The
    // target is 14 pixels left of the frame's right edge, halfway down the title bar.
    Do([this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal->frameGeometry().top() == modal->geometry().top()) return 0;
      const QRect frame = modal->frameGeometry();
      Glide(QPoint(frame.right() - 14, frame.top() + (modal->geometry().top() - frame.top()) / 2));
      return kGlideMs + 300;
    });
    // Dialogs are rejected so that their exec returns; other modal widgets are closed. With no
    // modal window open, this step does nothing.
    Do([] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else if (modal)
        modal->close();
      return 700;
    });
  }

  // Keeps a window at one size, centred over the main window, so that it
  // stays inside the filmed area whatever its contents ask for.
  void Pin(const QString& name, QSize size) {
    // The fixed size keeps the contents from resizing the window. The window is centred on the
    // main window's current geometry, and a missing window fails the demo.
    Do([this, name, size] {
      QWidget* w = FindWidget(name);
      if (w == nullptr) return Fail();
      w->setFixedSize(size);
      const QRect main = window_.geometry();
      w->move(main.center() - QPoint(size.width() / 2, size.height() / 2));
      return 300;
    });
  }

  // Keeps the modal window in front at one size, centred over the main
  // window (for dialogs without a name of their own).
  void PinModal(QSize size) {
    Do([this, size] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr) return Fail();
      w->setFixedSize(size);
      const QRect main = window_.geometry();
      w->move(main.center() - QPoint(size.width() / 2, size.height() / 2));
      return 300;
    });
  }

  void Pause(int ms) {
    Do([ms] { return ms; });
  }

  // Runs the rest only when `available` holds at that moment; otherwise the
  // demonstration ends with exit code 3.
  void Require(std::function<bool()> available, QString what) {
    // On failure this prints the name, sets missing_ so that RunNext prints no step number, and
    // makes Finish return 3.
    Do([this, available, what] {
      if (available()) return 0;
      std::fprintf(stderr, "not in the program yet: %s\n", qPrintable(what));
      missing_ = true;
      return Fail();
    });
  }

  MainWindow& window() { return window_; }

 protected:
  // A dialog opens centred over the main window and no larger than it, so
  // it is filmed whole from its first frame on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // On Show, a top-level dialog is fitted into the main window's area less 40 by 60 pixels (940
    // by 620), but never below its minimum size, and then centred. Example: a 1200 by 500 dialog
    // with a 300 by 200 minimum becomes 940 by 500. The event is not consumed.
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      // isWindow leaves out dialogs that are embedded as child widgets.
      if (dialog != nullptr && dialog->isWindow()) {
        const QSize room(kMainWindowSize.width() - 40, kMainWindowSize.height() - 60);
        const QSize size = dialog->size().boundedTo(room).expandedTo(dialog->minimumSize());
        dialog->resize(size);
        dialog->move(window_.geometry().center() - QPoint(size.width() / 2, size.height() / 2));
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr int kGlideMs = 550;
  static constexpr int kTypeMs = 260;
  // A sentinel return value; it never means a delay.
  static constexpr int kRepeat = -1;
  // The longest pause when not recording: long enough for a button's
  // animated click (100 ms) to have happened.
  static constexpr int kQuickMs = 150;

  // When recording the time is unchanged; otherwise it is capped at kQuickMs. Example: 2500
  // becomes 150, and 0 stays 0.
  int Hold(int ms) const { return recording_ ? ms : std::min(ms, kQuickMs); }

  // Returns 0 so that a step can `return Fail();`. RunNext checks failed_ right after each step.
  int Fail() {
    failed_ = true;
    return 0;
  }

  // Starts an animation, owned by the Demo, that moves the system pointer from where it is now;
  // nothing waits for it here. The calling step's returned delay is what covers the glide.
  void Glide(QPoint to) {
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(QPointF(QCursor::pos()));
    animation->setEndValue(QPointF(to));
    animation->setDuration(Hold(kGlideMs));
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [](const QVariant& v) { QCursor::setPos(v.toPointF().toPoint()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
  }

  // Runs exactly one step and schedules the next. It finishes when a step failed or every step has
  // run.
  void RunNext() {
    if (failed_ || next_ >= steps_.size()) {
      Finish();
      return;
    }
    // next_ is advanced before the call; `current` is kept for the 1-based step number in the
    // failure message.
    const std::size_t current = next_++;
    const int wait = steps_[current]();
    if (failed_) {
      if (!missing_) std::fprintf(stderr, "the demonstration stopped at step %zu\n", current + 1);
      Finish();
      return;
    }
    // The index is stepped back so that the same step runs again. The 100 ms poll interval skips
    // Hold, so it is the same in both modes.
    if (wait == kRepeat) {
      --next_;
      timer_.start(100);
    } else {
      timer_.start(Hold(wait));
    }
  }

  // finished_ makes Finish run only once. Example result: no failure gives 0, a Require failure
  // gives 3, and any other failure gives 1.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    if (!failed_) Mark("end");
    result_ = !failed_ ? 0 : missing_ ? 3 : 1;
    // Closes the modal windows still open, then leaves every event loop.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
    // The exit is posted with a zero-delay timer, so it is processed after the current step has
    // returned and the rejected dialogs have been handled.
    QTimer::singleShot(0, [this] { QApplication::exit(result_); });
  }

  // The referenced window, strip and card are owned by RunTutorialDemo and must outlive the Demo.
  MainWindow& window_;
  CaptionStrip& caption_;
  TitleCard& card_;
  bool recording_;
  // Steps run in the order they were scripted; next_ is the index of the next one to run.
  std::vector<std::function<int()>> steps_;
  std::size_t next_ = 0;
  int captions_ = 0;
  bool failed_ = false;
  bool missing_ = false;  // failed because a window is not in the program
  bool finished_ = false;
  int result_ = 0;
  QTimer timer_;
};

using Script = void (*)(Demo&);

// Looked up afresh on each call; it is null while no naming page exists.
NamingPage* Naming() { return qobject_cast<NamingPage*>(FindWidget(QStringLiteral("namingPage"))); }

// False while the page is missing as well as while it is still generating.
bool NicknamesListed() {
  auto* page = qobject_cast<NicknamePage*>(FindWidget(QStringLiteral("nicknamePage")));
  return page != nullptr && !page->IsRunning();
}

// Shared by the naming and liked-names topics: generate, open a name, like it.
void GenerateAndLike(Demo& d, int likes) {
  d.Say(QStringLiteral("点击“生成姓名”，名字会六个一行排列出来"));
  d.Click(QStringLiteral("generateButton"));
  // Waits until the page exists and has stopped generating, for at most the default 20 s.
  d.WaitFor([] { return Naming() != nullptr && !Naming()->IsRunning(); });
  d.Pause(1200);
  // Fixed row and column positions in the results grid, one for each like.
  const int cells[][2] = {{0, 2}, {1, 4}, {2, 1}};
  for (int i = 0; i < likes && i < 3; ++i) {
    if (i == 0) d.Say(QStringLiteral("点一个名字，简介框里有评分、拼音、繁体写法和五行"), 900);
    d.ClickCell(QStringLiteral("resultsGrid"), cells[i][0], cells[i][1]);
    d.Pause(1800);
    if (i == 0) d.Say(QStringLiteral("中意就点“喜欢”，名字收进关注列表"), 600);
    d.Click(QStringLiteral("introLikeButton"));
    d.Pause(700);
    d.Click(QStringLiteral("introCloseButton"));
  }
}

void NamingScript(Demo& d) {
  d.Say(QStringLiteral("点击左边导航栏的“宝宝取名”"));
  d.Click(QStringLiteral("namingNavItem"));
  d.Say(QStringLiteral("在“宝宝姓氏”里输入姓，例如“林”"));
  d.Type(QStringLiteral("namingSurnameEdit"), QStringLiteral("林"));
  d.Say(QStringLiteral("选择性别：这次给女孩取名"));
  d.Click(QStringLiteral("girlRadio"));
  d.Say(QStringLiteral("选“双名（两个字）”，得到两个字的名"));
  d.Click(QStringLiteral("threeCharsRadio"));
  d.Say(QStringLiteral("想限制笔画？勾选笔画范围，填上最少和最多的笔画"));
  d.Click(QStringLiteral("strokeRangeCheck"));
  d.Type(QStringLiteral("strokeMaxEdit"), QStringLiteral("14"));
  GenerateAndLike(d, 1);
  d.Say(QStringLiteral("不满意？再点一次“生成姓名”就换一批"));
  d.Click(QStringLiteral("generateButton"));
  d.WaitFor([] { return Naming() != nullptr && !Naming()->IsRunning(); });
  d.Pause(2000);
}

void EvaluationScript(Demo& d) {
  d.Say(QStringLiteral("点击导航栏的“姓名评分”"));
  d.Click(QStringLiteral("evaluationNavItem"));
  d.Say(QStringLiteral("输入姓和名，例如“王”和“梓轩”"));
  d.Type(QStringLiteral("evaluationSurnameEdit"), QStringLiteral("王"));
  d.Type(QStringLiteral("evaluationGivenNameEdit"), QStringLiteral("梓轩"));
  d.Say(QStringLiteral("选出生的月和日，用来看星座"));
  d.Choose(QStringLiteral("evaluationMonthCombo"), QStringLiteral("5"));
  d.Choose(QStringLiteral("evaluationDayCombo"), QStringLiteral("18"));
  d.Say(QStringLiteral("点击“姓名评分”按钮，得到评分和每个字的笔画、五行"));
  d.Click(QStringLiteral("evaluateButton"));
  d.Pause(1500);
  d.Say(QStringLiteral("右边是五格、三才和星座的测评报告，往下慢慢读"), 600);
  // Scrolls the report 700 pixels over 4 s while recording.
  d.Scroll(QStringLiteral("evaluationReport"), 700, 4000);
  d.Pause(2000);
  d.Say(QStringLiteral("点“个性解析”等按钮，看按星座的解读"), 600);
  d.Click(QStringLiteral("personalityReadingButton"));
  d.Pause(2500);
  d.Click(QStringLiteral("careerReadingButton"));
  d.Pause(2500);
}

void NicknameScript(Demo& d) {
  d.Say(QStringLiteral("点击导航栏的“宝宝小名”"));
  d.Click(QStringLiteral("nicknameNavItem"));
  d.Say(QStringLiteral("先选小名的类型，例如 AA 型（宝宝、豆豆）"));
  d.Click(QStringLiteral("doubledKindRadio"));
  d.Say(QStringLiteral("点击“开始生成”，列出一批小名和它们的寓意"));
  d.Click(QStringLiteral("nicknameStartButton"));
  // Polled after each start until the list has been generated.
  d.WaitFor(NicknamesListed);
  d.Pause(1200);
  d.Say(QStringLiteral("点一个小名，提示框里写着它的意思"), 800);
  d.ClickCell(QStringLiteral("nicknameList"), 1, 1);
  d.Pause(2500);
  d.ClickCell(QStringLiteral("nicknameList"), 4, 1);
  d.Pause(2500);
  d.Say(QStringLiteral("换成“A儿型”再点“开始生成”，又是一批"));
  d.Click(QStringLiteral("erKindRadio"));
  d.Click(QStringLiteral("nicknameStartButton"));
  d.WaitFor(NicknamesListed);
  d.Pause(1500);
  d.ClickCell(QStringLiteral("nicknameList"), 2, 1);
  d.Pause(2500);
}

void BirthChartScript(Demo& d) {
  d.Say(QStringLiteral("在“宝宝取名”页右边点“生辰八字查询”"));
  d.Click(QStringLiteral("namingNavItem"));
  // The chart window is opened from the naming page, so that page is selected first.
  d.Click(QStringLiteral("birthChartButton"));
  d.Pause(800);
  d.Say(QStringLiteral("选出生的年、月、日和时辰"));
  d.Choose(QStringLiteral("chartYearCombo"), QStringLiteral("2025"));
  d.Choose(QStringLiteral("chartMonthCombo"), QStringLiteral("5"));
  d.Choose(QStringLiteral("chartDayCombo"), QStringLiteral("18"));
  d.Choose(QStringLiteral("chartHourCombo"), QStringLiteral("8"));
  d.Say(QStringLiteral("下面是农历日期、四柱八字、五行和纳音"), 600);
  d.PointAt(QStringLiteral("birthChartView"));
  d.Pause(4000);
  d.Say(QStringLiteral("换一个时辰，八字跟着变"));
  d.Choose(QStringLiteral("chartHourCombo"), QStringLiteral("21"));
  d.Pause(3000);
  d.Say(QStringLiteral("看完关掉窗口即可"));
  // Closes whichever modal window is in front at that moment.
  d.CloseModal();
}

// Also true while the window is absent, so waiting for !Building() waits until the window exists
// and has finished building.
bool Building() {
  auto* w = qobject_cast<RecommendationsWindow*>(FindWidget(QStringLiteral("recommendationsWindow")));
  return w == nullptr || w->IsBuilding();
}

// Non-null only when the modal widget in front is a print preview dialog.
QPrintPreviewDialog* Preview() {
  return qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
}

// The print preview that a click has opened: fitted into the filmed area,
// the whole page first, then the page's width so the table can be read.
void ShowPrintPreview(Demo& d) {
  // Waits up to 10 s for the preview; PinModal then fails if no modal window has appeared.
  d.WaitFor([] { return Preview() != nullptr; }, 10000);
  d.PinModal(QSize(880, 640));
  d.Do([] {
    // Each step looks up the preview again, so a preview that has already closed is skipped
    // quietly.
    if (auto* view = Preview() ? Preview()->findChild<QPrintPreviewWidget*>() : nullptr) view->fitInView();
    return 2500;
  });
  d.Do([] {
    if (auto* view = Preview() ? Preview()->findChild<QPrintPreviewWidget*>() : nullptr) view->fitToWidth();
    return 2000;
  });
  // The scroll area inside the preview widget is looked up only when the step runs.
  d.Scroll(
      [] {
        auto* view = Preview() ? Preview()->findChild<QPrintPreviewWidget*>() : nullptr;
        return view ? view->findChild<QAbstractScrollArea*>() : nullptr;
      },
      500, 3000);
  d.Pause(1000);
}

void LikedNamesScript(Demo& d) {
  d.Say(QStringLiteral("在“宝宝取名”页生成一批名字"), 1000);
  d.Click(QStringLiteral("namingNavItem"));
  GenerateAndLike(d, 3);
  d.Say(QStringLiteral("右边的按钮和导航栏的“关注列表”都记着喜欢的名字"));
  d.PointAt(QStringLiteral("likedNamesButton"));
  d.Pause(600);
  d.Click(QStringLiteral("likedNavItem"));
  // The liked-names window is pinned once the click's wait has passed; when not recording that
  // wait is still the 150 ms needed for animateClick.
  d.Pin(QStringLiteral("likedNamesWindow"), QSize(900, 560));
  d.Pause(800);
  d.Say(QStringLiteral("点一个名字，下面是它的完整测评，方便比较"), 600);
  d.ClickCell(QStringLiteral("likedNamesList"), 0, 1);
  d.Pause(2500);
  d.ClickCell(QStringLiteral("likedNamesList"), 1, 1);
  d.Pause(2500);
  d.Say(QStringLiteral("不想要的名字选中后点删除"));
  // The third liked name is selected and then deleted.
  d.ClickCell(QStringLiteral("likedNamesList"), 2, 1);
  d.Click(QStringLiteral("deleteButton"));
  d.Pause(1500);
  d.CloseModal();
  // Printing: the high-score list of the names just generated, previewed.
  d.Say(QStringLiteral("要打印名单，点“宝宝取名”页右边的“高分姓名推荐”"));
  d.Click(QStringLiteral("recommendationsButton"));
  d.Pin(QStringLiteral("recommendationsWindow"), QSize(940, 610));
  d.WaitFor([] { return !Building(); });
  d.Say(QStringLiteral("勾选“评分从高到低排列”，高分的名字排在前面"));
  d.Click(QStringLiteral("sortByScoreCheck"));
  d.WaitFor([] { return !Building(); });
  d.Pause(1200);
  d.Say(QStringLiteral("点“打印预览”，先看看打印出来的名单"));
  d.Click(QStringLiteral("previewButton"));
  ShowPrintPreview(d);
  // The first CloseModal closes the preview; the one at the end closes whatever modal window is in
  // front after it.
  d.CloseModal();
  d.Say(QStringLiteral("满意就关掉预览，点“打印”交给打印机"), 600);
  d.PointAt(QStringLiteral("printButton"));
  d.Pause(1500);
  d.CloseModal();
}

void SkinScript(Demo& d) {
  d.Say(QStringLiteral("点击标题栏上的衣服图标，打开换肤中心"));
  d.Click(QStringLiteral("skinButton"));
  d.Pause(800);
  d.Say(QStringLiteral("点一个颜色，窗口马上换上纯色皮肤"));
  d.Click(QStringLiteral("colourSwatch2"));
  d.Pause(1500);
  d.Click(QStringLiteral("colourSwatch5"));
  d.Pause(1500);
  d.Say(QStringLiteral("也可以翻看图片皮肤，点图片就换上"));
  d.Click(QStringLiteral("nextPictureButton"));
  d.Pause(800);
  d.Click(QStringLiteral("previousPictureButton"));
  d.PointAt(QStringLiteral("skinPreview"));
  // The preview is clicked with a synthetic press and release rather than Click. A missing preview
  // does not fail the demo here.
  d.Do([] {
    QWidget* preview = FindWidget(QStringLiteral("skinPreview"));
    if (preview == nullptr) return 0;
    const QPoint at = preview->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, preview->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, preview->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &press);
    QApplication::sendEvent(preview, &release);
    return 1500;
  });
  d.Say(QStringLiteral("拖动滑块调节窗口透明度"));
  // Moves to 30 and then down to 1.
  d.Slide(QStringLiteral("transparencySlider"), 30);
  d.Slide(QStringLiteral("transparencySlider"), 1);
  d.Say(QStringLiteral("选好后关闭换肤中心，下次打开软件还是这个样子"));
  // The close button is searched for only among the skin window's children; when that window is
  // missing, the click step fails.
  d.Click([] {
    return FindWidget(QStringLiteral("skinWindow"))
               ? FindWidget(QStringLiteral("skinWindow"))->findChild<QWidget*>(QStringLiteral("closeButton"))
               : nullptr;
  });
  d.Pause(1500);
}

// The row of an item view whose `column` shows exactly `text`.
std::function<QModelIndex(QAbstractItemView*)> RowWithText(int column, const QString& text) {
  return [column, text](QAbstractItemView* v) {
    if (v->model() == nullptr || v->model()->rowCount() == 0) return QModelIndex();
    const QModelIndexList found =
        v->model()->match(v->model()->index(0, column), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
  };
}

// The cell of a table that shows exactly `text`.
std::function<QModelIndex(QAbstractItemView*)> CellWithText(const QString& text) {
  return [text](QAbstractItemView* v) {
    const QAbstractItemModel* m = v->model();
    for (int r = 0; m != nullptr && r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->index(r, c).data().toString() == text) return m->index(r, c);
    return QModelIndex();
  };
}

Demo::Find Named(const QString& name) {
  return [name] { return FindWidget(name); };
}

PoetryPage* Poetry() { return qobject_cast<PoetryPage*>(FindWidget(QStringLiteral("poetryPage"))); }

void PoetryScript(Demo& d) {
  d.Say(QStringLiteral("点击导航栏的“诗词取名”（先在首页保存好姓氏和性别）"));
  d.Click(QStringLiteral("poetryNavItem"));
  d.Pause(800);
  d.Say(QStringLiteral("第一步：输入诗人名字里的字，例如“孟”，点“查找”"));
  d.Type(QStringLiteral("poemSearchEdit"), QStringLiteral("孟"));
  d.Click(QStringLiteral("poemSearchButton"));
  d.Say(QStringLiteral("在“①选择一个诗人”里点孟浩然，中间列出他的诗"), 800);
  d.ClickCell(Named(QStringLiteral("poetList")), RowWithText(1, QStringLiteral("孟浩然")));
  d.WaitFor([] { return Poetry() != nullptr && !Poetry()->IsSearchingPoems(); });
  d.Pause(1000);
  d.Say(QStringLiteral("点《春晓》，右边的“③”里是这首诗的全文"), 800);
  d.ClickCell(Named(QStringLiteral("poemList")), RowWithText(0, QStringLiteral("孟浩然:春晓")));
  d.Pause(2500);
  d.Say(QStringLiteral("觉得合适，点“④使用此诗词取名”"));
  d.Click(QStringLiteral("usePoemButton"));
  d.Pause(1200);
  d.Say(QStringLiteral("第二步：打勾的是推荐的字，点一下去掉不想用的字"), 1000);
  // Four characters are toggled one after another; if any of them is missing from the grid, the
  // demo stops.
  for (const char* c : {"不", "觉", "处", "闻"}) {
    d.ClickCell(Named(QStringLiteral("characterGrid")), CellWithText(QString::fromUtf8(c)));
    d.Pause(200);
  }
  d.Pause(800);
  d.Say(QStringLiteral("再点“⑤生成姓名”，软件找出用到这些字的名字"));
  d.Click(QStringLiteral("generatePoemNamesButton"));
  d.WaitFor([] { return Poetry() != nullptr && !Poetry()->IsGenerating(); });
  d.Say(QStringLiteral("第三步：名字带着拼音、五行、五格、评分和出处"), 2500);
  // Scrolls down 400 pixels and then back up by the same amount.
  d.Scroll(QStringLiteral("poemResultsList"), 400, 3000);
  d.Scroll(QStringLiteral("poemResultsList"), -400, 1500);
  d.Say(QStringLiteral("选中喜欢的名字，点“喜欢”收进关注列表"), 800);
  d.ClickCell(QStringLiteral("poemResultsList"), 1, 1);
  d.Pause(800);
  d.Click(QStringLiteral("likePoemNameButton"));
  d.Pause(1200);
  d.Say(QStringLiteral("打开导航栏的“关注列表”，刚才的名字就在里面"), 800);
  d.Click(QStringLiteral("likedNavItem"));
  d.Pin(QStringLiteral("likedNamesWindow"), QSize(900, 560));
  d.ClickCell(QStringLiteral("likedNamesList"), 0, 1);
  d.Pause(3000);
  d.CloseModal();
}

FateWindow* Fate() { return qobject_cast<FateWindow*>(FindWidget(QStringLiteral("fateWindow"))); }

void FateScript(Demo& d) {
  d.Say(QStringLiteral("在“宝宝取名”页右边点“缘分姓名推荐”"));
  d.Click(QStringLiteral("namingNavItem"));
  d.Click(QStringLiteral("fateButton"));
  d.WaitFor([] { return Fate() != nullptr && !Fate()->IsRunning(); });
  // The long reading time doubles as the pause for looking at the first draw.
  d.Say(QStringLiteral("按首页保存的姓氏和性别，抽出八个 90 分以上的名字"), 4000);
  d.Say(QStringLiteral("不喜欢这一组？点“换一组名字试试！”"));
  d.Click(QStringLiteral("fateDrawButton"));
  d.WaitFor([] { return Fate() != nullptr && !Fate()->IsRunning(); });
  d.Pause(3000);
  d.Say(QStringLiteral("看中的名字点名片上的“喜欢”，收进关注列表"));
  d.Click(QStringLiteral("fateLikeButton3"));
  d.Pause(1200);
  d.Say(QStringLiteral("点“复制”，名字就能粘贴给家人"));
  d.Click(QStringLiteral("fateCopyButton6"));
  d.Pause(1500);
  d.CloseModal();
}

// `name` is the key given to RunTutorialDemo. The title appears on both cards; the subtitle
// appears only on the opening card.
struct Topic {
  const char* name;
  const char* title;
  const char* subtitle;
  Script script;
  bool savedBaby;  // the home page's basic information saved first
};

// TutorialDemoTopics lists the topics in this order.
const Topic kTopics[] = {
    {"naming", "取名入门：三步生成好名字", "填好姓氏、性别和名字个数，一键生成一批带评分的名字", NamingScript,
     false},
    {"poetry", "诗词取名：从古诗里挑字", "选一首诗，勾出能用的字，软件找出用到这些字的好名字", PoetryScript,
     true},
    {"evaluation", "姓名评分：读懂测评报告", "输入任何一个名字，看五格、三才、星座和解读", EvaluationScript,
     false},
    {"nicknames", "宝宝小名：轻松挑个乳名", "叠字、小字头、儿字尾，按类型挑选可爱的小名", NicknameScript,
     false},
    {"birth-chart", "生辰八字：查看出生时辰", "选出生时间，看农历日期、四柱、五行和纳音", BirthChartScript,
     false},
    {"liked-names", "喜欢的名字：收藏、比较与打印", "把中意的名字收进关注列表，逐个比较，打印带给家人",
     LikedNamesScript, true},
    {"fate", "缘分取名：抽八个高分名字", "不设任何条件，随手抽一组 90 分以上的名字", FateScript, true},
    {"skins", "换肤中心：换个喜欢的样子", "纯色皮肤、图片皮肤和窗口透明度", SkinScript, false},
};

}  // namespace

QStringList TutorialDemoTopics() {
  QStringList topics;
  for (const Topic& t : kTopics) topics.append(QString::fromUtf8(t.name));
  return topics;
}

// 980 by (680 + 60), the main window plus the caption strip.
QSize TutorialDemoArea() { return {kMainWindowSize.width(), kMainWindowSize.height() + kCaptionHeight}; }

// Linear search; if two topics shared a name, the last one would win. An unknown name prints the
// valid names and returns 2 before any window is created.
int RunTutorialDemo(AppSetup setup, const QString& topicName, bool recording) {
  const Topic* topic = nullptr;
  for (const Topic& t : kTopics)
    if (topicName == QString::fromUtf8(t.name)) topic = &t;
  if (topic == nullptr) {
    std::fprintf(stderr, "unknown topic %s; the topics: %s\n", qPrintable(topicName),
                 qPrintable(TutorialDemoTopics().join(QLatin1Char(' '))));
    return 2;
  }

  // Every question is answered No and nothing is shown, so a demonstration
  // never blocks.
  testing::ScriptedMessages messages;
  // The desktop folder is set to a folder in the system temp directory.
  setup.desktopFolder = QDir::temp().filePath(QStringLiteral("qorvel-demo-desktop"));
  // messages is declared before the context and so outlives it, since the context is given it by
  // reference.
  AppContext context(std::move(setup), messages);
  MainWindow window(context);
  // A no-op opener, so links never start a browser.
  window.SetBrowserOpener([](const QUrl&) {});
  window.move(0, 0);
  window.resize(kMainWindowSize);
  window.Start();
  // Waits up to 30 s for startup and then up to 12 s for the news page to leave Loading; the
  // results of these waits are not checked.
  WaitUntil([&] { return window.IsStartupFinished(); }, 30000);
  WaitUntil([&] { return window.Home()->CurrentNewsPage() != NewsPage::Loading; }, 12000);
  // Moved back to the origin after startup, so the overlays line up with the window.
  window.move(0, 0);
  // The condition never holds, so this waits out the full 1000 ms limit.
  WaitUntil([] { return false; }, 1000);

  // Only for topics marked savedBaby: the surname is set, index 1 is chosen in both combos and
  // save is clicked. A combo or button that is not found is skipped silently.
  if (topic->savedBaby) {
    window.Home()->SurnameEdit()->setText(QStringLiteral("林"));
    if (auto* sex = window.findChild<QComboBox*>(QStringLiteral("sexCombo"))) sex->setCurrentIndex(1);
    if (auto* length = window.findChild<QComboBox*>(QStringLiteral("nameLengthCombo")))
      length->setCurrentIndex(1);
    if (auto* save = window.findChild<QPushButton*>(QStringLiteral("saveBasicInfoButton"))) save->click();
  }

  // The strip is shown at once; the card is shown only by the first step.
  CaptionStrip caption;
  caption.show();
  TitleCard card;
  Demo demo(window, caption, card, recording);
  // The fixed frame around every script: opening card for 200 ms, start mark, 3300 ms, card
  // hidden, the topic's steps, then the closing card for 2500 ms. When not recording, each of
  // these waits is capped at 150 ms.
  demo.TitleCardFor(QString::fromUtf8(topic->title), QString::fromUtf8(topic->subtitle), 200);
  demo.Do([] {
    Mark("start");
    return 3300;
  });
  demo.HideTitleCard();
  topic->script(demo);
  demo.TitleCardFor(QString::fromUtf8(topic->title),
                    QStringLiteral("更多教程：主菜单 → 视频教学，或首页的“视频教学”按钮"), 2500);
  return demo.Run();
}

}  // namespace qorvel
