// The fate-naming window: the eight cards of a draw, drawing again, liking
// and copying a card's name, the cards without a name, and the open command
// of the naming tab and the home page.
#include "generation/ui/fate_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>

#include "app/app_context.h"
#include "app/main_window.h"
#include "base/bar_list.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "base/random.h"
#include "collections/liked_names.h"
#include "generation/name_generator.h"
#include "generation/ui/naming_page.h"
#include "numerology/name_score.h"
#include "numerology/sound_check.h"
#include "settings/settings_store.h"
#include "support/like_cases.h"
#include "support/modal_dialogs.h"
#include "support/scripted_messages.h"
#include "support/shell_fixture.h"
#include "ui_support/gbk_qt.h"

using namespace qorvel;
using qorvel::testing::DialogCloser;
using qorvel::testing::ScriptedMessages;
using qorvel::testing::ShellFixture;
using Kind = qorvel::testing::ShownMessage::Kind;
using qorvel::testing::AddLikeCaseRows;
using qorvel::testing::LikeCase;
using qorvel::testing::PrepareLikeCase;

namespace {

// The GBK bytes of the surname every window here draws for; they are compared directly with stored
// settings values, which are GBK too.
const std::string kLin = Gbk("林");

// Two-character given names that pass the sound check with `surname`, split
// by whether the full name scores 90 or more.
struct Candidates {
  // high holds the names whose full name scores at least kHighScore; low holds the rest.
  std::vector<std::string> high, low;
};
// Tries every ordered pair of distinct characters from a fixed list of 32, so 32 × 31 = 992
// candidates go into the sound check. Both vectors keep loop order, so they are the same on every
// call.
Candidates TwoCharNames(const std::string& surname) {
  static const char* const kChars[] = {"若", "溪", "知", "夏", "思", "远", "子", "墨", "梓", "轩", "浩",
                                       "然", "宇", "泽", "博", "睿", "嘉", "怡", "欣", "悦", "雨", "彤",
                                       "诗", "涵", "佳", "琪", "晨", "曦", "安", "宁", "书", "瑶"};
  Candidates c;
  for (const char* a : kChars) {
    for (const char* b : kChars) {
      // The test compares pointers into the same array, so a equals b only at the same index; this
      // skips doubled names such as 若若.
      if (a == b) continue;
      const std::string given = Gbk(a) + Gbk(b);
      // Names that fail the sound check with this surname enter neither list, so a pool built from
      // them holds no name the generator would leave out.
      if (!SoundsClean(surname, given)) continue;
      (ScoreName(surname, given) >= kHighScore ? c.high : c.low).push_back(given);
    }
  }
  return c;
}

// The first `high` names that reach 90 and 40 that do not.
std::string MixedPool(std::size_t high) {
  // Candidates are rebuilt on each call. They depend only on kLin, so repeated calls give the same
  // lists.
  const Candidates c = TwoCharNames(kLin);
  // Aborts the whole run rather than build a smaller pool than asked, since the counts checked
  // later rest on it.
  if (c.high.size() < high || c.low.size() < 40) qFatal("too few candidates");
  // Takes the first `high` high scorers followed by 40 low ones, e.g. MixedPool(30) yields 70
  // names.
  std::vector<std::string> pool(c.high.begin(), c.high.begin() + static_cast<std::ptrdiff_t>(high));
  pool.insert(pool.end(), c.low.begin(), c.low.begin() + 40);
  // Joins the names with bars into the GBK pool text that the pools hold.
  return JoinBarList(pool);
}

// A context whose girls' two-character pool is `girls` (the other pools hold
// a name each).
struct Fixture {
  // The temporary run directory, and the settings written into it, are removed when the fixture is
  // destroyed.
  QTemporaryDir run;
  ScriptedMessages messages;
  // Declared after run and messages so that it is destroyed before both.
  std::unique_ptr<AppContext> context;

  explicit Fixture(const std::string& girls) {
    AppSetup setup;
    setup.runDirectory = run.path().toStdString();
    // A fixed date, so anything that reads the clock gives the same answer on every run.
    setup.clock = std::make_shared<qorvel::testing::FixedClock>(QDate(2024, 6, 1));
    setup.opacitySupported = false;
    context = std::make_unique<AppContext>(std::move(setup), messages);
    NamePools pools;
    pools.Get(PoolKind::BoyOneChar) = Gbk("浩");
    pools.Get(PoolKind::GirlOneChar) = Gbk("溪");
    pools.Get(PoolKind::BoyTwoChar) = Gbk("浩然");
    pools.Get(PoolKind::GirlTwoChar) = girls;
    // The pools are published before any window opens, so the first draw reads them.
    context->Pools().Publish(pools);
  }

  // A window for 林, a girl with a two-character given name, its first draw
  // finished.
  std::unique_ptr<FateWindow> Open(int sex = 2, std::uint64_t firstSeed = 1) {
    // The window draws for 林 with length code 2. firstSeed goes to the seed source the window
    // draws with; ADrawAvoidsTheNamesOfTheLastFiveDraws passes 7 and the others pass 1.
    auto window = std::make_unique<FateWindow>(context->Liked(), context->Profile(), context->Pools(),
                                               context->Messages(), FateInputs{kLin, sex, 2}, nullptr,
                                               std::make_shared<FixedSeedSource>(firstSeed));
    window->show();
    // Waits up to 10 seconds for the first draw; a draw that never ends aborts the run instead of
    // leaving the cards half filled.
    if (!QTest::qWaitFor([&] { return !window->IsRunning(); }, 10000)) qFatal("draw never ended");
    return window;
  }
  std::string StoredLiked() const {
    // Reads the liked names straight from server.ini. "?" comes back only when the key is absent,
    // which tells an unwritten key from an empty one.
    return ReadValue(context->Settings().ServerIni(), kSectionBasicSettings, kKeyLikedNames, "?");
  }
};

// Looks up a child widget by object name and aborts when it is missing, so a renamed widget fails
// at once rather than as a null dereference.
template <typename T>
T* Find(const QWidget& window, const QString& name) {
  T* widget = window.findChild<T*>(name);
  if (!widget) qFatal("no widget %s", qPrintable(name));
  return widget;
}
QLabel* CardLabel(const QWidget& window, const char* kind, int card) {
  // Card widgets are named by kind plus a 1-based number, e.g. fateNameLabel3 for the third card.
  return Find<QLabel>(window, QString::fromUtf8(kind) + QString::number(card));
}
QPushButton* CardButton(const QWidget& window, const char* kind, int card) {
  return Find<QPushButton>(window, QString::fromUtf8(kind) + QString::number(card));
}

// Returns the names of all eight cards in card order, with empty strings for cards without a name.
QStringList ShownNames(const QWidget& window) {
  QStringList names;
  for (int k = 1; k <= 8; ++k) names.append(CardLabel(window, "fateNameLabel", k)->text());
  return names;
}

}  // namespace

class FateWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryCardShowsAHighScoringNameOfThePool() {
    // The pool has 30 names that reach 90, enough for eight distinct high scorers.
    Fixture f(MixedPool(30));
    const auto window = f.Open();
    // This is the full high list, of which the pool holds the first 30.
    const std::vector<std::string> high = TwoCharNames(kLin).high;
    std::set<QString> names;
    for (int k = 1; k <= 8; ++k) {
      const QString score = CardLabel(*window, "fateScoreLabel", k)->text();
      QVERIFY2(score.startsWith(QStringLiteral("综合评分：")), qPrintable(score));
      // The first five characters are the prefix checked above, and the rest is the score, e.g.
      // "综合评分：92" gives 92.
      QVERIFY2(score.mid(5).toInt() >= 90, qPrintable(score));
      const QString name = CardLabel(*window, "fateNameLabel", k)->text();
      QVERIFY(name.startsWith(QStringLiteral("林")));
      // Drops the one-character surname and converts back to GBK to look up the given name;
      // value() assumes the conversion succeeded.
      QVERIFY(std::find(high.begin(), high.end(), ToGbk(name.mid(1)).value()) != high.end());
      QVERIFY(!CardLabel(*window, "fatePinyinLabel", k)->text().isEmpty());
      QVERIFY(!CardLabel(*window, "fateElementsLabel", k)->text().isEmpty());
      names.insert(name);
    }
    // The set collapses repeats, so eight entries means eight different names.
    QCOMPARE(names.size(), std::size_t(8));
  }

  void EachPressDrawsAgainAndTheCardsShowTheLast() {
    Fixture f(MixedPool(30));
    const auto window = f.Open();
    // The spy counts only draws finished from here on, since the first draw ended inside Open.
    QSignalSpy finished(window.get(), &FateWindow::drawFinished);
    auto* draw = Find<QPushButton>(*window, QStringLiteral("fateDrawButton"));
    const QStringList first = ShownNames(*window);
    draw->click();
    // The button is disabled from the click until drawFinished.
    QVERIFY(!draw->isEnabled());
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(draw->isEnabled());
    const QStringList second = ShownNames(*window);
    // This holds because a draw avoids the names of the draw before it.
    QVERIFY(second != first);
    // Cards() is in card order, so the first label shows the first card's fullName.
    QCOMPARE(second.first(), FromGbk(window->Cards().front().fullName));

    // A draw started while one runs drops the running one.
    window->Draw();
    // The second call arrives while the first draw still runs.
    window->Draw();
    QTRY_COMPARE(finished.count(), 2);
    QTest::qWait(100);
    // After 100 ms the count is still 2, so the dropped draw emitted nothing, not even late.
    QCOMPARE(finished.count(), 2);
  }

  // Every draw shows 8 names that none of the last five draws showed, as
  // long as the pool has other names of 90 or more: with N such names, a
  // draw avoids the last min(5, N/8 - 1) draws.
  void ADrawAvoidsTheNamesOfTheLastFiveDraws() {
    // At most 48 names of 90 or more go into the pool.
    const std::size_t high = std::min<std::size_t>(48, TwoCharNames(kLin).high.size());
    // At least 24 are needed so that window_draws below is at least 2.
    QVERIFY(high >= 24);
    // Integer division rounds down, e.g. 48 names give min(5, 5) = 5, 40 give 4 and 24 give 2.
    const std::size_t window_draws = std::min<std::size_t>(5, high / 8 - 1);
    Fixture f(MixedPool(high));
    // The window draws for a girl (sex 2) with seed 7.
    const auto window = f.Open(2, 7);
    QSignalSpy finished(window.get(), &FateWindow::drawFinished);
    // Starts with the draw made by Open, then six more are added, seven in all.
    std::vector<QStringList> draws{ShownNames(*window)};
    for (int k = 1; k < 7; ++k) {
      window->Draw();
      // Draw k is the k-th since the spy was attached, so the count must reach k before the cards
      // are read.
      QTRY_COMPARE(finished.count(), k);
      draws.push_back(ShownNames(*window));
    }
    for (std::size_t d = 0; d < draws.size(); ++d) {
      QCOMPARE(std::set<QString>(draws[d].begin(), draws[d].end()).size(), 8u);
      QVERIFY(!draws[d].contains(QString()));
      // Each draw is checked only against the window_draws draws just before it, e.g. with 5, draw
      // 6 against draws 1 to 5.
      for (std::size_t e = d >= window_draws ? d - window_draws : 0; e < d; ++e) {
        for (const QString& name : draws[d]) QVERIFY2(!draws[e].contains(name), qPrintable(name));
      }
    }
  }

  void ClosingDropsTheRunningDraw() {
    Fixture f(MixedPool(30));
    const auto window = f.Open();
    QSignalSpy finished(window.get(), &FateWindow::drawFinished);
    const QStringList shown = ShownNames(*window);
    // A second draw is started, and the window closes while it runs.
    window->Draw();
    QVERIFY(window->IsRunning());
    window->close();
    // close() stops the draw at once rather than letting it end.
    QVERIFY(!window->IsRunning());
    QTest::qWait(100);
    QCOMPARE(finished.count(), 0);
    // With no drawFinished, the cards still show the first draw.
    QCOMPARE(ShownNames(*window), shown);
  }

  void LikingTwiceKeepsOneEntryAndSaysSoTheSecondTime() {
    Fixture f(MixedPool(30));
    const auto window = f.Open();
    // Attached after the first draw, so only changes from the likes are counted.
    QSignalSpy changed(&f.context->Liked(), &LikedNamesStore::changed);
    const QString name = CardLabel(*window, "fateNameLabel", 2)->text();
    CardButton(*window, "fateLikeButton", 2)->click();
    CardButton(*window, "fateLikeButton", 2)->click();
    // Both likes report with an information box: the first says the name was added, the second
    // that it was already followed.
    QCOMPARE(f.messages.Count(Kind::Information), 2);
    QCOMPARE(f.messages.shown[0].text, QStringLiteral("已加入到喜欢的列表!"));
    QCOMPARE(f.messages.Last()->title, QStringLiteral("缘分取名"));
    QCOMPARE(f.messages.Last()->text, QStringLiteral("已经关注了!"));
    // Exactly one entry, held as the name's GBK bytes.
    QCOMPARE(f.context->Liked().Names(), std::vector<std::string>{ToGbk(name).value()});
    QCOMPARE(f.StoredLiked(), ToGbk(name).value());
    QCOMPARE(changed.count(), 1);  // the second like changed nothing
  }

  // The rows come from the shared like cases, each with the expected message kind and text.
  void LikeShowsTheOneMessageOfItsOutcome_data() { AddLikeCaseRows(); }
  void LikeShowsTheOneMessageOfItsOutcome() {
    QFETCH(LikeCase, likeCase);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    Fixture f(MixedPool(30));
    const auto window = f.Open();
    const std::string name = ToGbk(CardLabel(*window, "fateNameLabel", 3)->text()).value();
    // Puts the store and server.ini into the case's starting state for this card's name before the
    // click.
    PrepareLikeCase(likeCase, f.context->Liked(), f.context->Settings().ServerIni(), name);
    // Drops any messages from the preparation, so only the click's message is counted.
    f.messages.shown.clear();
    CardButton(*window, "fateLikeButton", 3)->click();
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.Last()->kind, kind);
    QCOMPARE(f.messages.Last()->title, QStringLiteral("缘分取名"));
    QCOMPARE(f.messages.Last()->text, text);
    // The name is liked after the click in every case but CannotWrite.
    QCOMPARE(f.context->Liked().IsLiked(name), likeCase != LikeCase::CannotWrite);
  }

  void LikeThatCannotBeSavedIsAnError() {
    Fixture f(MixedPool(30));
    const auto window = f.Open();
    // A folder where server.ini should be: nothing can be written.
    std::filesystem::create_directory(f.context->Settings().ServerIni());
    // The save behind the like fails, so one error box shows and the in-memory list stays empty as
    // well.
    CardButton(*window, "fateLikeButton", 1)->click();
    QCOMPARE(f.messages.Count(Kind::Error), 1);
    QCOMPARE(f.messages.Last()->title, QStringLiteral("缘分取名"));
    QCOMPARE(f.messages.Last()->text,
             QString::fromStdString(BuiltinTextUtf8(TextRole::LikedNamesSaveFailed)));
    QVERIFY(f.context->Liked().Names().empty());
  }

  void CopyPutsExactlyTheCardsName() {
    Fixture f(MixedPool(30));
    const auto window = f.Open();
    // Other text is put on the clipboard first, so a copy that did nothing would fail.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    CardButton(*window, "fateCopyButton", 3)->click();
    QCOMPARE(QApplication::clipboard()->text(), CardLabel(*window, "fateNameLabel", 3)->text());
    // Cards()[2] is the third card, matching button 3.
    QCOMPARE(QApplication::clipboard()->text(), FromGbk(window->Cards()[2].fullName));
    QCOMPARE(f.messages.Last()->title, QStringLiteral("缘分取名"));
    QCOMPARE(f.messages.Last()->text, QStringLiteral("已复制到剪辑板！"));
  }

  // Cards without a name say why; they have no buttons to press.
  void CardsWithoutANameSaySo_data() {
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("note");
    // Three names reach 90, so only cards 1 to 3 are filled and the rest say only three were
    // found.
    QTest::newRow("three reach 90") << 3 << 2 << 3 << QStringLiteral("只找到3个");
    // No name reaches 90, so no card is filled.
    QTest::newRow("none reach 90") << 0 << 2 << 0 << QStringLiteral("没有找到");
    // Sex 0 fills no card even with 30 high names, and the notes mention the sex.
    QTest::newRow("no saved sex") << 30 << 0 << 0 << QStringLiteral("性别");
  }
  void CardsWithoutANameSaySo() {
    QFETCH(int, high);
    QFETCH(int, sex);
    QFETCH(int, filled);
    QFETCH(QString, note);
    // high 0 still adds the 40 low names, so the pool is not empty; it just has no name of 90 or
    // more.
    Fixture f(MixedPool(static_cast<std::size_t>(high)));
    const auto window = f.Open(sex);
    for (int k = 1; k <= 8; ++k) {
      // Cards 1 to `filled` carry names; the rest show their note instead of the name and like
      // button.
      const bool named = k <= filled;
      QCOMPARE(CardLabel(*window, "fateNameLabel", k)->text().isEmpty(), !named);
      QCOMPARE(CardLabel(*window, "fateNameLabel", k)->isVisible(), named);
      QCOMPARE(CardButton(*window, "fateLikeButton", k)->isVisible(), named);
      QCOMPARE(CardLabel(*window, "fateNoteLabel", k)->isVisible(), !named);
      if (!named) QVERIFY2(CardLabel(*window, "fateNoteLabel", k)->text().contains(note), qPrintable(note));
    }
  }
};

// The open command from the main window.
class FateOpenCommandTest : public QObject {
  Q_OBJECT

  struct Shell {
    // Owns the main window and its context; the two pointers below point into that window.
    ShellFixture shell;
    MainWindow* window = nullptr;
    NamingPage* naming = nullptr;

    // `saved` is the saved surname, `typed` the naming tab's; a girl with a
    // two-character given name.
    Shell(const char* saved, const char* typed, bool pools = true) {
      shell.MarkVersionStarted();
      window = &shell.Make();
      naming = window->findChild<NamingPage*>(QStringLiteral("namingPage"));
      // FreshProfile(0) is the starting point, and the saved fields are filled only when `saved`
      // is not empty.
      BabyProfile info = FreshProfile(0);
      // This tests the first byte, so "" leaves no saved surname.
      if (*saved) {
        info.surname = Gbk(saved);
        info.sex = SexCode::Girl;
        info.length = NameLengthCode::TwoChars;
        info.birth = {BirthDateKind::kLunar, 2024, 1, 1, 1};
      }
      // Restore sets the saved profile, and Edit below changes what the tab shows, so the saved
      // and typed surnames can differ.
      shell.context->Profile().Restore(info);
      // Starts from the restored profile, so only surname, sex and length are changed.
      BabyProfile shown = shell.context->Profile().Profile();
      shown.surname = Gbk(typed);
      shown.sex = SexCode::Girl;
      shown.length = NameLengthCode::TwoChars;
      shell.context->Profile().Edit(shown);
      NamePools p;
      // Without pools an empty NamePools is published, which the open command reports as missing
      // pools.
      if (pools) {
        p.Get(PoolKind::BoyOneChar) = Gbk("浩");
        p.Get(PoolKind::GirlOneChar) = Gbk("溪");
        p.Get(PoolKind::BoyTwoChar) = Gbk("浩然");
        p.Get(PoolKind::GirlTwoChar) = MixedPool(30);
      }
      shell.context->Pools().Publish(p);
    }
    std::string StoredSurname() const {
      // Reads the surname straight from server.ini; "?" means the key was never written.
      return ReadValue(shell.ServerIni(), kSectionCommon, kKeySurname, "?");
    }
  };

  // Opens the window as the naming tab's button does; the names of the
  // cards of the first draw, or nothing when no window opened.
  static QStringList OpenAndRead(Shell& s) {
    QStringList names;
    // The callback receives each dialog the closer sees and skips any that is not a fate window.
    DialogCloser closer([&](QDialog* dialog) {
      auto* fate = qobject_cast<FateWindow*>(dialog);
      if (!fate) return;
      // Gives up after 10 seconds, leaving names empty so the caller's size check fails.
      if (!QTest::qWaitFor([&] { return !fate->IsRunning(); }, 10000)) return;
      names = ShownNames(*fate);
    });
    AppContext& context = *s.shell.context;
    // names is read after this call returns, so by then the window has been shown and closed.
    OpenFateWindow(context.Liked(), context.Profile(), context.Pools(), context.Messages(), *s.naming,
                   s.window, s.window->Caption());
    return names;
  }

 private slots:
  void SavedSurnameIsUsedAndNothingIsSaved() {
    // With 林 saved and 王 typed, the cards must use the saved surname.
    Shell s("林", "王");
    const QStringList names = OpenAndRead(s);
    QCOMPARE(names.size(), qsizetype(8));
    for (const QString& name : names) QVERIFY2(name.startsWith(QStringLiteral("林")), qPrintable(name));
    // The value is still the "?" default, so the open command wrote no surname.
    QCOMPARE(s.StoredSurname(), std::string("?"));
    QVERIFY(s.shell.messages.shown.isEmpty());
  }

  void WithoutASavedSurnameTheTabIsSavedFirst() {
    // With no surname saved, the typed 林 is saved first and then used.
    Shell s("", "林");
    const QStringList names = OpenAndRead(s);
    QCOMPARE(names.size(), qsizetype(8));
    for (const QString& name : names) QVERIFY2(name.startsWith(QStringLiteral("林")), qPrintable(name));
    QCOMPARE(s.StoredSurname(), kLin);
    QCOMPARE(s.shell.context->Profile().Saved().surname, kLin);
    QCOMPARE(s.shell.context->Profile().Saved().sex, SexCode::Girl);
  }

  void WithoutAnySurnameOnlyAMessageShows() {
    // Neither a saved nor a typed surname.
    Shell s("", "");
    QVERIFY(OpenAndRead(s).isEmpty());
    QCOMPARE(s.shell.messages.Last()->kind, Kind::Information);
    QCOMPARE(s.shell.messages.Last()->title, s.window->Caption());
    QCOMPARE(s.shell.messages.Last()->text,
             QString::fromStdString(BuiltinTextUtf8(TextRole::PoetryNeedsSurname)));
  }

  void WithoutPoolsTheProblemIsCopiedAndShown() {
    // A saved surname, but empty pools.
    Shell s("林", "", false);
    QVERIFY(OpenAndRead(s).isEmpty());
    QCOMPARE(s.shell.messages.Last()->kind, Kind::Error);
    QCOMPARE(s.shell.messages.Last()->text,
             QString::fromStdString(BuiltinTextUtf8(TextRole::NamingPoolsMissing)));
    // The clipboard gets its own text, not the message box's.
    QCOMPARE(QApplication::clipboard()->text(),
             QString::fromStdString(BuiltinTextUtf8(TextRole::NamingPoolsMissingClipboard)));
  }

  // Both buttons open the window; a like in it shows at once in the naming
  // tab's caption.
  void NamingTabAndHomePageOpenTheWindow() {
    // 林 is saved and the tab is empty; the like count starts at 0.
    Shell s("林", "");
    s.window->show();
    s.window->SelectPage(static_cast<int>(NavItem::Naming));
    auto* liked = s.window->findChild<QPushButton*>(QStringLiteral("likedNamesButton"));
    QCOMPARE(liked->text(), QStringLiteral("喜欢的名字(0个)"));
    QString captionWhileOpen;
    {
      DialogCloser closer([&](QDialog* dialog) {
        auto* fate = qobject_cast<FateWindow*>(dialog);
        if (!fate) return;
        if (!QTest::qWaitFor([&] { return !fate->IsRunning(); }, 10000)) return;
        // Only the first fate window likes a card and reads the caption.
        if (captionWhileOpen.isEmpty()) {
          CardButton(*fate, "fateLikeButton", 1)->click();
          // The caption is read inside the callback, while the modal window is still open.
          captionWhileOpen = liked->text();
        }
      });
      auto* fateButton = s.window->findChild<QPushButton*>(QStringLiteral("fateButton"));
      QVERIFY(fateButton->isEnabled());
      fateButton->click();
      // Last() describes the most recent dialog: its object name, title and modality.
      QCOMPARE(closer.Last().objectName, QStringLiteral("fateWindow"));
      QCOMPARE(closer.Last().title, QStringLiteral("缘分取名"));
      QVERIFY(closer.Last().modal);
      QCOMPARE(captionWhileOpen, QStringLiteral("喜欢的名字(1个)"));
    }

    s.window->SelectPage(static_cast<int>(NavItem::Home));
    // A closer without a callback, enough to record which dialog opened.
    DialogCloser homeCloser;
    s.window->findChild<QPushButton*>(QStringLiteral("fateNamingButton"))->click();
    QCOMPARE(homeCloser.Last().objectName, QStringLiteral("fateWindow"));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Both classes run under one QApplication, and the failure counts are summed, so a failure in
  // either gives a nonzero exit.
  int failures = 0;
  {
    FateWindowTest test;
    // Each test object is destroyed at the end of its block, before the next class runs.
    failures += QTest::qExec(&test, argc, argv);
  }
  {
    FateOpenCommandTest test;
    failures += QTest::qExec(&test, argc, argv);
  }
  return failures;
}

#include "fate_window_test.moc"
