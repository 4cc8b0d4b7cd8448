// The naming tab: generation into the results grid, the introduction box,
// the wish controls' handlers and the generate command's checks.
#include "generation/ui/naming_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/app_context.h"
#include "app/home_page.h"
#include "app/main_window.h"
#include "base/bar_list.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "generation/ui/name_intro_box.h"
#include "numerology/name_score.h"
#include "settings/settings_store.h"
#include "support/scripted_messages.h"
#include "support/shell_fixture.h"
#include "ui_support/gbk_qt.h"

using namespace qorvel;
using qorvel::testing::ScriptedMessages;
using Kind = qorvel::testing::ShownMessage::Kind;

namespace {

// `count` one-character given names (GBK bar list) from a fixed alphabet.
std::string OneCharPool(int count) {
  // Twenty characters; larger pools repeat them, e.g. OneCharPool(22) ends with 晓 and 梓 again.
  static const char* const kChars[] = {"晓", "梓", "轩", "浩", "然", "宇", "泽", "博", "睿", "杰",
                                       "涛", "明", "航", "辰", "朗", "毅", "凯", "峰", "哲", "翰"};
  std::vector<std::string> names;
  // Duplicates are kept, so a pool of 20000 is 1000 copies of the twenty.
  for (int i = 0; i < count; ++i) names.push_back(Gbk(kChars[i % 20]));
  return JoinBarList(names);
}

std::string TwoCharPool(int count) {
  // Eight names, cycled the same way; counts above 8 repeat them.
  static const char* const kNames[] = {"梓轩", "浩然", "宇泽", "博睿", "若溪", "知夏", "思远", "子墨"};
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(Gbk(kNames[i % 8]));
  return JoinBarList(names);
}

struct Fixture {
  QTemporaryDir run;
  ScriptedMessages messages;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<NamingPage> page;

  // The defaults give 12 boys' one-character names and 8 boys' two-character names; the girls'
  // pools hold 5 each.
  explicit Fixture(int boyOneChar = 12, int boyTwoChar = 8) {
    AppSetup setup;
    setup.runDirectory = run.path().toStdString();
    setup.clock = std::make_shared<qorvel::testing::FixedClock>(QDate(2024, 6, 1));
    setup.opacitySupported = false;
    context = std::make_unique<AppContext>(std::move(setup), messages);
    NamePools pools;
    pools.Get(PoolKind::BoyOneChar) = OneCharPool(boyOneChar);
    pools.Get(PoolKind::GirlOneChar) = OneCharPool(5);
    pools.Get(PoolKind::BoyTwoChar) = TwoCharPool(boyTwoChar);
    pools.Get(PoolKind::GirlTwoChar) = TwoCharPool(5);
    context->Pools().Publish(pools);
    // Without this flag the generate button stays disabled, as
    // ButtonDisabledWhileRunningAndLastGenerationKept shows.
    context->Cloud().PublishGenerateEnabled(true);
    page = std::make_unique<NamingPage>(context->Profile(), context->Pools(), context->Liked(),
                                        context->Cloud(), context->LastGeneration(), context->Messages());
    // A fixed size gives the grid and the floating box a known area for the containment checks.
    page->resize(960, 560);
    page->show();
    page->activateWindow();
    // The result is discarded, so the tests go on even if activation times out.
    static_cast<void>(QTest::qWaitForWindowActive(page.get()));
  }

  template <typename T>
  T* Find(const char* name) const {
    // Aborts on a missing widget, so a renamed object fails the run at once.
    T* widget = page->findChild<T*>(QString::fromUtf8(name));
    if (!widget) qFatal("no widget %s", name);
    return widget;
  }
  QTableWidget* Grid() const { return Find<QTableWidget>("resultsGrid"); }
  NameIntroBox* Box() const { return page->IntroBox(); }

  // Types the surname, presses the generate button and waits for the grid.
  bool Generate(const QString& surname) {
    Find<QLineEdit>("namingSurnameEdit")->setText(surname);
    // The spy is attached before the click, so a generation that finishes during click() is still
    // counted.
    QSignalSpy done(page.get(), &NamingPage::generationFinished);
    Find<QPushButton>("generateButton")->click();
    // count() > 0 covers a generation that ended before wait() was called; otherwise this waits up
    // to 5 seconds.
    return done.count() > 0 || done.wait(5000);
  }
  void ClickCell(int row, int column) {
    QTableWidget* grid = Grid();
    // Clicks the cell's centre in viewport coordinates, so the grid's own click handling runs as
    // for a user.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
  QString BoxText(const char* label) const {
    // Reads the text of a label inside the intro box, looked up by its object name.
    return Box()->findChild<QLabel*>(QString::fromUtf8(label))->text();
  }
  std::filesystem::path ServerIni() const { return context->Settings().ServerIni(); }
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Sets the birth lists: the kind (农历, 预产期, 未知), the year, month, day
// and hour as the lists show them.
void SetBirth(const Fixture& f, const char* kind, int year, int month, int day, int hour) {
  // Sets each list by the text it shows rather than by index, so the tests read as the lists are
  // marked.
  f.Find<QComboBox>("namingCalendarTypeCombo")->setCurrentText(U(kind));
  f.Find<QComboBox>("namingYearCombo")->setCurrentText(QString::number(year));
  f.Find<QComboBox>("namingMonthCombo")->setCurrentText(QString::number(month));
  f.Find<QComboBox>("namingDayCombo")->setCurrentText(QString::number(day));
  f.Find<QComboBox>("namingHourCombo")->setCurrentText(QString::number(hour));
}

// The phase boxes of a position ("second" or "third") that are ticked.
QString TickedPhases(const Fixture& f, const char* position) {
  QString ticked;
  const char* const names[5] = {"Metal", "Wood", "Water", "Fire", "Earth"};
  const char* const captions[5] = {"金", "木", "水", "火", "土"};
  for (int p = 0; p < 5; ++p) {
    // Builds object names such as secondMetalCheck or thirdFireCheck.
    const QByteArray name = QByteArray(position) + names[p] + "Check";
    // Appends in the fixed order 金木水火土, so ticked 火 and 土 give 火土 whatever order they were ticked
    // in.
    if (f.Find<QCheckBox>(name.constData())->isChecked()) ticked += U(captions[p]);
  }
  return ticked;
}

}  // namespace

class NamingPageTest : public QObject {
  Q_OBJECT

 private slots:
  void AnEmptyResultSaysWhyAndEnterOpensACell();
  void GridRowsFollowTheNameCount_data();
  void GridRowsFollowTheNameCount();
  void SecondGenerationReplacesGridAndFormats();
  void ButtonDisabledWhileRunningAndLastGenerationKept();
  void NewGenerationDropsTheRunningOne();
  void PageGoesWhileGenerating();
  void ClickShowsScorePinyinTraditionalPhases();
  void SurnameOfTwoCharactersSplitsAtTheTypedSurname();
  void SurnameIsReadAsASurname();
  void LikedNameShowsFollowedOnDisabledButton();
  void LikeAndCopyKeepTheBox();
  void EmptyOrOverlongCellHidesTheBox();
  void SwitchQuestion_data();
  void SwitchQuestion();
  void TwoCharsClearsThirdCharacterWishes();
  void PinyinOrPhasesEnableTheirControls();
  void RefusedSurnamesSaveNothing_data();
  void RefusedSurnamesSaveNothing();
  void EmptyPoolsGoToClipboardAndError();
  void FailedSaveIsReportedAndNamesStillCome();
  void WishesReachTheGenerator();
  void HomeModeButtonsSetTheMode();
  void SplitAndPhasesText();
  void ChartFillFillsThePhaseWishes();
  void ChartFillReadsTheListsAsTheyAreMarked();
  void IntroBoxSaysWhatTheNameAddsToTheChart();
  void TonesAndSourceInCellsAndBox();
  void VariedTonesLeaveOutNamesOfOneTone();
};

void NamingPageTest::GridRowsFollowTheNameCount_data() {
  QTest::addColumn<int>("poolSize");
  QTest::addColumn<bool>("impossibleWish");
  QTest::addColumn<int>("rows");
  // With six columns per row, five names fill one row.
  QTest::newRow("5 names, one row") << 5 << false << 1;
  // Seven names need a second row holding one name.
  QTest::newRow("7 names, two rows") << 7 << false << 2;
  // Twelve names fill two rows exactly.
  QTest::newRow("12 names, two full rows") << 12 << false << 2;
  // The fixed character 龘 is in no pool name, so nothing comes back and the grid has no rows.
  QTest::newRow("no name passes, no rows") << 12 << true << 0;
}

void NamingPageTest::GridRowsFollowTheNameCount() {
  QFETCH(int, poolSize);
  QFETCH(bool, impossibleWish);
  QFETCH(int, rows);
  Fixture f(poolSize);
  if (impossibleWish) {
    // Every pool name fails this wish.
    f.Find<QCheckBox>("fixedCharCheck")->setChecked(true);
    f.Find<QLineEdit>("fixedCharEdit")->setText(U("龘"));
  }
  QVERIFY(f.Generate(U("林")));
  QCOMPARE(f.Grid()->rowCount(), rows);
  QCOMPARE(f.Grid()->columnCount(), 6);
  const auto& last = f.context->LastGeneration().Current();
  // The default tab draws from the boys' one-character pool that Fixture(poolSize) set, and every
  // name in it comes back.
  QCOMPARE(static_cast<int>(last.names.size()), impossibleWish ? 0 : poolSize);
  QCOMPARE(last.surname, Gbk("林"));
  // Filled row by row; the cells after the last name stay empty.
  for (int i = 0; i < rows * 6; ++i) {
    const QTableWidgetItem* item = f.Grid()->item(i / 6, i % 6);
    // Cells past the last name may have no item at all, so a null item reads as empty text.
    const QString expected = i < poolSize ? U("林") + FromGbk(last.names[i]) : QString();
    QCOMPARE(item ? item->text() : QString(), expected);
  }
  // The seventh name, at index 6, opens the second row.
  if (rows == 2) QCOMPARE(f.Grid()->item(1, 0)->text(), U("林") + FromGbk(last.names[6]));
  QVERIFY(f.messages.shown.isEmpty());
}

void NamingPageTest::SecondGenerationReplacesGridAndFormats() {
  Fixture f(12);
  QVERIFY(f.Generate(U("林")));
  QCOMPARE(f.Grid()->rowCount(), 2);
  // Mark the old cells: a second generation must not keep any of this.
  f.Grid()->item(1, 5)->setBackground(Qt::red);
  f.Grid()->item(1, 0)->setTextAlignment(Qt::AlignLeft);
  f.Grid()->item(0, 0)->setFont(QFont(QStringLiteral("Serif"), 8));

  // Choosing girl switches to the girls' pool.
  f.Find<QRadioButton>("girlRadio")->setChecked(true);  // the girls' pool holds 5
  QVERIFY(f.Generate(U("王")));
  QCOMPARE(f.Grid()->rowCount(), 1);
  const auto& names = f.context->LastGeneration().Current().names;
  QCOMPARE(static_cast<int>(names.size()), 5);
  for (int c = 0; c < 5; ++c) {
    const QTableWidgetItem* item = f.Grid()->item(0, c);
    QCOMPARE(item->text(), U("王") + FromGbk(names[c]));
    // A fresh cell is centred, with a 22-pixel font and no background brush.
    QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(item->font().pixelSize(), 22);
    QVERIFY(item->background().style() == Qt::NoBrush);
  }
  // Column 5 of the single row has no item at all, so nothing of the first grid's cells remains.
  QVERIFY(!f.Grid()->item(0, 5));
}

void NamingPageTest::ButtonDisabledWhileRunningAndLastGenerationKept() {
  Fixture f(12);
  auto* button = f.Find<QPushButton>("generateButton");
  f.Find<QLineEdit>("namingSurnameEdit")->setText(U("林"));
  QSignalSpy done(f.page.get(), &NamingPage::generationFinished);
  button->click();
  // The button is disabled right after the click, before the generation ends.
  QVERIFY(!button->isEnabled());
  // Nothing is stored as the last generation until the run finishes.
  QVERIFY(f.context->LastGeneration().Current().names.empty());
  QVERIFY(done.wait(5000));
  QVERIFY(button->isEnabled());
  // The progress bar is hidden again once the generation is done.
  QVERIFY(!f.Find<QProgressBar>("generationProgress")->isVisible());
  // The save wrote the tab's values.
  QCOMPARE(ReadValue(f.ServerIni(), kSectionCommon, kKeySurname), Gbk("林"));
  // The tab's sex and length are stored as codes, here both "1".
  QCOMPARE(ReadValue(f.ServerIni(), kSectionCommon, kKeySex), std::string("1"));
  QCOMPARE(ReadValue(f.ServerIni(), kSectionCommon, kKeyNameLength), std::string("1"));
  QCOMPARE(f.context->Profile().Saved().surname, Gbk("林"));

  // Not before the start-up has enabled the command.
  f.context->Cloud().PublishGenerateEnabled(false);
  // The button follows the published flag even when no generation runs.
  QVERIFY(!button->isEnabled());
}

void NamingPageTest::NewGenerationDropsTheRunningOne() {
  Fixture f(12);
  QSignalSpy done(f.page.get(), &NamingPage::generationFinished);
  f.Find<QLineEdit>("namingSurnameEdit")->setText(U("林"));
  // Generate is called twice without waiting, and the second call reads the surname 王.
  f.page->Generate();
  f.Find<QLineEdit>("namingSurnameEdit")->setText(U("王"));
  f.page->Generate();
  QVERIFY(done.wait(5000));
  QTest::qWait(50);
  // Only one generationFinished arrives, so the 林 run was dropped and never reported.
  QCOMPARE(done.count(), 1);
  QCOMPARE(f.Grid()->rowCount(), 2);
  // All 12 cells carry the second surname.
  for (int i = 0; i < 12; ++i) QVERIFY(f.Grid()->item(i / 6, i % 6)->text().startsWith(U("王")));
  QCOMPARE(f.context->LastGeneration().Current().surname, Gbk("王"));
}

void NamingPageTest::PageGoesWhileGenerating() {
  // A pool of 20000 names, 1000 copies of the twenty, keeps the run going long enough to still be
  // running when the page is destroyed.
  Fixture f(20000);
  f.Find<QLineEdit>("namingSurnameEdit")->setText(U("林"));
  f.Find<QCheckBox>("fixedCharCheck")->setChecked(true);
  f.Find<QLineEdit>("fixedCharEdit")->setText(U("龘"));  // the whole pool is walked
  f.page->Generate();
  f.page.reset();  // stops and waits for the generation; nothing reaches the gone page
  QTest::qWait(50);
  // The stopped run stored nothing.
  QVERIFY(f.context->LastGeneration().Current().names.empty());
}

void NamingPageTest::ClickShowsScorePinyinTraditionalPhases() {
  // Fixture(1) gives the boys' pool only its first character, 晓.
  Fixture f(1);  // the one name 晓
  QVERIFY(f.Generate(U("刘")));
  f.ClickCell(0, 0);
  QVERIFY(f.Box() && f.Box()->isVisible());
  QCOMPARE(f.Box()->CurrentName(), U("刘晓"));
  // The score label is ScoreName's number for the same split, followed by 分.
  QCOMPARE(f.BoxText("introScoreLabel"), QString::number(ScoreName(Gbk("刘"), Gbk("晓"))) + U("分"));
  QCOMPARE(f.BoxText("introPinyinLabel"), U("拼音：liú xiǎo"));
  QCOMPARE(f.BoxText("introTraditionalLabel"), U("繁体：劉曉"));
  // One phase for the surname and one for the given character.
  QVERIFY2(QRegularExpression(U("^五行：[金木水火土],[金木水火土]$"))
               .match(f.BoxText("introPhasesLabel"))
               .hasMatch(),
           qPrintable(f.BoxText("introPhasesLabel")));
  // The box lies wholly inside the window it floats in.
  QVERIFY(f.Box()->parentWidget()->rect().contains(f.Box()->geometry()));
}

void NamingPageTest::SurnameOfTwoCharactersSplitsAtTheTypedSurname() {
  Fixture f(1);
  // The two-character surname 欧阳 and the one pool name 晓 give 欧阳晓.
  QVERIFY(f.Generate(U("欧阳")));
  QCOMPARE(f.Grid()->item(0, 0)->text(), U("欧阳晓"));
  const int whole = ScoreName(Gbk("欧阳"), Gbk("晓"));
  QVERIFY(whole != ScoreName(Gbk("欧"), Gbk("阳晓")));  // the test tells the two splits apart
  f.ClickCell(0, 0);
  QCOMPARE(f.BoxText("introScoreLabel"), QString::number(whole) + U("分"));
  // Two commas mean three phases, one each for 欧, 阳 and 晓.
  QCOMPARE(f.BoxText("introPhasesLabel").count(u','), 2);
  QCOMPARE(f.BoxText("introTraditionalLabel"), U("繁体：歐陽曉"));
}

void NamingPageTest::SurnameIsReadAsASurname() {
  Fixture f(1);
  QVERIFY(f.Generate(U("单")));
  f.ClickCell(0, 0);
  QCOMPARE(f.BoxText("introPinyinLabel"), U("拼音：shàn xiǎo"));  // not the everyday dan
}

void NamingPageTest::LikedNameShowsFollowedOnDisabledButton() {
  Fixture f(1);
  // The name is liked before the generation, so the box opens with it already followed.
  QCOMPARE(f.context->Liked().Like(Gbk("刘晓")).result, LikeResult::Added);
  QVERIFY(f.Generate(U("刘")));
  f.ClickCell(0, 0);
  auto* like = f.Box()->findChild<QPushButton*>(QStringLiteral("introLikeButton"));
  QCOMPARE(like->text(), U("已关注"));
  QVERIFY(!like->isEnabled());

  // Removed in another window: the open box offers the like again.
  QVERIFY(f.context->Liked().Remove(0));
  // Index 0 was the only entry, and the open box's button updates on the store's change without
  // another click.
  QCOMPARE(like->text(), U("喜欢"));
  QVERIFY(like->isEnabled());
}

void NamingPageTest::LikeAndCopyKeepTheBox() {
  Fixture f(1);
  QVERIFY(f.Generate(U("刘")));
  f.ClickCell(0, 0);
  // Attached after the generation, so only the like is counted.
  QSignalSpy likedChanged(&f.context->Liked(), &LikedNamesStore::changed);
  auto* like = f.Box()->findChild<QPushButton*>(QStringLiteral("introLikeButton"));
  QTest::mouseClick(like, Qt::LeftButton);
  // The box stays open after the like.
  QVERIFY(f.Box()->isVisible());
  QCOMPARE(like->text(), U("已关注"));
  QVERIFY(!like->isEnabled());
  QVERIFY(f.context->Liked().IsLiked(Gbk("刘晓")));
  // The liked name is stored in server.ini as GBK, in the basic settings section.
  QCOMPARE(ReadValue(f.ServerIni(), kSectionBasicSettings, kKeyLikedNames), Gbk("刘晓"));
  QCOMPARE(likedChanged.count(), 1);
  // The page's liked-names button counts the one name at once.
  QCOMPARE(f.Find<QPushButton>("likedNamesButton")->text(), U("喜欢的名字(1个)"));

  // Other text is put on the clipboard first, so a copy that did nothing would fail.
  QApplication::clipboard()->setText(U("something else"));
  auto* copy = f.Box()->findChild<QPushButton*>(QStringLiteral("introCopyButton"));
  QTest::mouseClick(copy, Qt::LeftButton);
  QVERIFY(f.Box()->isVisible());
  QCOMPARE(copy->text(), U("已复制"));
  QVERIFY(!copy->isEnabled());
  QCOMPARE(QApplication::clipboard()->text(), U("刘晓"));

  // The cross hides it; the next name gets fresh buttons.
  QTest::mouseClick(f.Box()->findChild<QWidget*>(QStringLiteral("introCloseButton")), Qt::LeftButton);
  QVERIFY(!f.Box()->isVisible());
  f.ClickCell(0, 0);
  // Reopening resets the same copy button's text and enabled state.
  QCOMPARE(copy->text(), U("复制"));
  QVERIFY(copy->isEnabled());
}

void NamingPageTest::EmptyOrOverlongCellHidesTheBox() {
  Fixture f(5);
  QVERIFY(f.Generate(U("林")));
  f.ClickCell(0, 0);
  QVERIFY(f.Box()->isVisible());
  // With five names, column 5 is empty, so the click hides the box.
  f.ClickCell(0, 5);  // after the last name
  QVERIFY(!f.Box()->isVisible());
  f.ClickCell(0, 1);
  QVERIFY(f.Box()->isVisible());
  f.Grid()->item(0, 2)->setText(U("林一二三四"));  // five characters, ten bytes
  // The box refuses a cell this long and hides.
  f.ClickCell(0, 2);
  QVERIFY(!f.Box()->isVisible());
  f.ClickCell(0, 1);
  f.page->hide();  // leaving the page hides it too
  QVERIFY(!f.Box()->isVisible());
}

void NamingPageTest::SwitchQuestion_data() {
  QTest::addColumn<QString>("trigger");  // what the user does while 两字 is selected
  QTest::addColumn<bool>("answer");
  QTest::addColumn<bool>("threeChars");
  QTest::addColumn<bool>("ticked");       // the trigger's box afterwards
  QTest::addColumn<bool>("editEnabled");  // its edit box afterwards
  // With 两字 selected, ticking the third character asks to switch; No leaves the box unticked and
  // 两字 kept.
  QTest::newRow("third character, No") << "third" << false << false << false << false;
  // Yes switches to 三字, ticks the box and enables its edit.
  QTest::newRow("third character, Yes") << "third" << true << true << true << true;
  // With position 三 set, ticking the fixed character asks the same question; No undoes the tick.
  QTest::newRow("fixed third, No") << "fixed" << false << false << false << false;
  // Yes keeps the fixed third character and switches to 三字.
  QTest::newRow("fixed third, Yes") << "fixed" << true << true << true << true;
  // The fixed box is ticked at position 二 and 三 is picked afterwards; No keeps the tick and 两字,
  // and the list goes back to 二.
  QTest::newRow("fixed position to 三, No") << "position" << false << false << true << true;
}

void NamingPageTest::SwitchQuestion() {
  QFETCH(QString, trigger);
  QFETCH(bool, answer);
  QFETCH(bool, threeChars);
  QFETCH(bool, ticked);
  QFETCH(bool, editEnabled);
  Fixture f;
  // Every row relies on 两字 being the starting state.
  QVERIFY(f.Find<QRadioButton>("twoCharsRadio")->isChecked());
  auto* fixedPosition = f.Find<QComboBox>("fixedPositionCombo");
  QCheckBox* box = nullptr;
  QLineEdit* edit = nullptr;
  if (trigger == QLatin1String("third")) {
    box = f.Find<QCheckBox>("thirdCharCheck");
    edit = f.Find<QLineEdit>("thirdPinyinEdit");
    // The answer is queued before the click that asks.
    f.messages.AnswerNext(answer);
    // The click lands near the box's left edge, on its indicator, so it toggles the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  } else {
    box = f.Find<QCheckBox>("fixedCharCheck");
    edit = f.Find<QLineEdit>("fixedCharEdit");
    if (trigger == QLatin1String("fixed")) {
      // setCurrentIndex alone does not emit activated, so no question is asked yet.
      fixedPosition->setCurrentIndex(1);
      f.messages.AnswerNext(answer);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    } else {
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      QCOMPARE(f.messages.Count(Kind::Question), 0);  // position 二 asks nothing
      f.messages.AnswerNext(answer);
      // The user picks 三 in the list.
      fixedPosition->setCurrentIndex(1);
      // Emitting activated by hand stands for the user's choice in the list, which setCurrentIndex
      // does not signal.
      emit fixedPosition->activated(1);
    }
  }
  QVERIFY(f.messages.Count(Kind::Question) >= 1);
  QCOMPARE(f.messages.shown.first().text,
           QString::fromStdString(BuiltinTextUtf8(TextRole::NamingSwitchQuestion)));
  QCOMPARE(f.Find<QRadioButton>("threeCharsRadio")->isChecked(), threeChars);
  QCOMPARE(box->isChecked(), ticked);
  QCOMPARE(edit->isEnabled(), editEnabled);
  // After No the list returns to position 二.
  if (trigger == QLatin1String("position")) QCOMPARE(fixedPosition->currentIndex(), 0);
}

void NamingPageTest::TwoCharsClearsThirdCharacterWishes() {
  Fixture f;
  f.Find<QRadioButton>("threeCharsRadio")->setChecked(true);
  f.Find<QCheckBox>("thirdCharCheck")->setChecked(true);
  f.Find<QComboBox>("thirdCharKindCombo")->setCurrentIndex(1);
  f.Find<QCheckBox>("thirdWaterCheck")->setChecked(true);
  f.Find<QCheckBox>("secondCharCheck")->setChecked(true);
  f.Find<QComboBox>("fixedPositionCombo")->setCurrentIndex(1);
  f.Find<QCheckBox>("fixedCharCheck")->setChecked(true);
  f.Find<QLineEdit>("fixedCharEdit")->setText(U("轩"));
  // Setting the wishes in code asks no question, unlike the clicks in SwitchQuestion.
  QVERIFY(f.messages.shown.isEmpty());

  f.Find<QRadioButton>("twoCharsRadio")->setChecked(true);
  // Going back to 两字 unticks the third-character wish and the fixed third character and disables
  // their controls.
  QVERIFY(!f.Find<QCheckBox>("thirdCharCheck")->isChecked());
  QVERIFY(!f.Find<QComboBox>("thirdCharKindCombo")->isEnabled());
  QVERIFY(!f.Find<QCheckBox>("thirdWaterCheck")->isEnabled());
  QVERIFY(!f.Find<QCheckBox>("fixedCharCheck")->isChecked());
  QVERIFY(!f.Find<QLineEdit>("fixedCharEdit")->isEnabled());
  QVERIFY(!f.Find<QComboBox>("fixedPositionCombo")->isEnabled());
  // The second character's wish is not a third-character wish.
  QVERIFY(f.Find<QCheckBox>("secondCharCheck")->isChecked());

  // A fixed second character stays.
  f.Find<QComboBox>("fixedPositionCombo")->setCurrentIndex(0);
  // Index 0 is position 二, so this fixed character survives the switch back to 两字.
  f.Find<QCheckBox>("fixedCharCheck")->setChecked(true);
  f.Find<QRadioButton>("threeCharsRadio")->setChecked(true);
  f.Find<QRadioButton>("twoCharsRadio")->setChecked(true);
  QVERIFY(f.Find<QCheckBox>("fixedCharCheck")->isChecked());
}

void NamingPageTest::PinyinOrPhasesEnableTheirControls() {
  Fixture f;
  auto* tick = f.Find<QCheckBox>("secondCharCheck");
  auto* kind = f.Find<QComboBox>("secondCharKindCombo");
  auto* pinyin = f.Find<QLineEdit>("secondPinyinEdit");
  auto* metal = f.Find<QCheckBox>("secondMetalCheck");
  // All three start disabled while the box is unticked.
  QVERIFY(!kind->isEnabled() && !pinyin->isEnabled() && !metal->isEnabled());
  tick->setChecked(true);
  // With the first kind selected, the pinyin edit is enabled and the phase boxes are not.
  QVERIFY(kind->isEnabled() && pinyin->isEnabled() && !metal->isEnabled());
  kind->setCurrentIndex(1);
  // Kind 1, 五行, swaps which of them are enabled.
  QVERIFY(!pinyin->isEnabled() && metal->isEnabled());
  tick->setChecked(false);
  // Unticking disables all of them, whatever the kind.
  QVERIFY(!kind->isEnabled() && !pinyin->isEnabled() && !metal->isEnabled());
  auto* strokes = f.Find<QCheckBox>("strokeRangeCheck");
  QVERIFY(!f.Find<QLineEdit>("strokeMinEdit")->isEnabled());
  strokes->setChecked(true);
  QVERIFY(f.Find<QLineEdit>("strokeMinEdit")->isEnabled() && f.Find<QLineEdit>("strokeMaxEdit")->isEnabled());
}

// Nothing found: the grid says which wish failed; a new generation that
// finds names hides it. A cell chosen with the keyboard opens with Enter.
void NamingPageTest::AnEmptyResultSaysWhyAndEnterOpensACell() {
  Fixture f;
  f.Find<QCheckBox>("strokeRangeCheck")->setChecked(true);
  f.Find<QLineEdit>("strokeMinEdit")->setText(QStringLiteral("15"));
  // A minimum of 15 above a maximum of 5 lets no name pass.
  f.Find<QLineEdit>("strokeMaxEdit")->setText(QStringLiteral("5"));
  QVERIFY(f.Generate(U("林")));
  auto* note = f.Find<QLabel>("emptyResultNote");
  QVERIFY(note->isVisible());
  // The note quotes the stroke range as typed.
  QCOMPARE(note->text(), U("没有同时满足笔画15到5的名字，请检查笔画范围"));
  // Setting QORVEL_SHOW_EMPTY_NOTE to a file path saves a picture of the page with the note.
  if (qEnvironmentVariableIsSet("QORVEL_SHOW_EMPTY_NOTE"))
    f.page->grab().save(qEnvironmentVariable("QORVEL_SHOW_EMPTY_NOTE"));

  f.Find<QCheckBox>("strokeRangeCheck")->setChecked(false);
  QVERIFY(f.Generate(U("林")));
  // A generation that finds names hides the note.
  QVERIFY(!note->isVisible());
  QTableWidget* grid = f.Grid();
  grid->setFocus();
  grid->setCurrentCell(0, 1);
  // Return on the current cell opens the box as a click does.
  QTest::keyClick(grid, Qt::Key_Return);
  QVERIFY(f.Box() && f.Box()->isVisible());
  f.page->HideIntroduction();
  // After HideIntroduction closes the box, Space opens it again.
  QTest::keyClick(grid, Qt::Key_Space);
  QVERIFY(f.Box()->isVisible());
}

void NamingPageTest::RefusedSurnamesSaveNothing_data() {
  QTest::addColumn<QString>("surname");
  QTest::addColumn<QString>("named");  // what the warning must name
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("blanks only") << U("  ") << QString();
  // x is not in the character tables, and the warning must name it.
  QTest::newRow("character the tables lack") << U("林x") << U("x");
  // The emoji has no GBK form.
  QTest::newRow("outside GBK") << U("林😀") << U("😀");
  // Three characters are refused even though each is known.
  QTest::newRow("three characters") << U("林欧阳") << QString();
}

void NamingPageTest::RefusedSurnamesSaveNothing() {
  QFETCH(QString, surname);
  QFETCH(QString, named);
  Fixture f;
  f.Find<QLineEdit>("namingSurnameEdit")->setText(surname);
  f.Find<QPushButton>("generateButton")->click();
  // Each refused surname gives exactly one warning.
  QCOMPARE(f.messages.Count(Kind::Warning), 1);
  if (!named.isEmpty())
    QVERIFY2(f.messages.Last()->text.contains(named), qPrintable(f.messages.Last()->text));
  // There is no server.ini at all, so the refusal comes before any save.
  QVERIFY(!std::filesystem::exists(f.ServerIni()));
  QVERIFY(!f.page->IsRunning());
  QCOMPARE(f.Grid()->rowCount(), 0);
  QVERIFY(f.Find<QPushButton>("generateButton")->isEnabled());
  // Focus returns to the surname box so the user can correct it.
  QCOMPARE(QApplication::focusWidget(), f.Find<QLineEdit>("namingSurnameEdit"));
}

void NamingPageTest::EmptyPoolsGoToClipboardAndError() {
  Fixture f;
  NamePools pools;
  pools.Get(PoolKind::BoyOneChar) = OneCharPool(3);  // the other three are missing
  f.context->Pools().Publish(pools);
  // Cleared first, so the check below shows that the click put the text there.
  QApplication::clipboard()->clear();
  f.Find<QLineEdit>("namingSurnameEdit")->setText(U("林"));
  f.Find<QPushButton>("generateButton")->click();
  QCOMPARE(f.messages.Count(Kind::Error), 1);
  QCOMPARE(f.messages.Last()->text, QString::fromStdString(BuiltinTextUtf8(TextRole::NamingPoolsMissing)));
  QCOMPARE(QApplication::clipboard()->text(),
           QString::fromStdString(BuiltinTextUtf8(TextRole::NamingPoolsMissingClipboard)));
  // Nothing is saved when pools are missing.
  QVERIFY(!std::filesystem::exists(f.ServerIni()));
  QVERIFY(!f.page->IsRunning());
}

void NamingPageTest::FailedSaveIsReportedAndNamesStillCome() {
  Fixture f(5);
  // server.ini cannot be written where a folder of that name stands.
  std::filesystem::create_directories(f.ServerIni());
  // The generation still runs after the failed save.
  QVERIFY(f.Generate(U("林")));
  QCOMPARE(f.messages.Count(Kind::Error), 1);
  QCOMPARE(f.messages.Last()->text, QString::fromStdString(BuiltinTextUtf8(TextRole::BasicInfoSaveFailed)));
  // Five names fill one row.
  QCOMPARE(f.Grid()->rowCount(), 1);
  // The saved profile in memory is not updated when the file write fails.
  QVERIFY(f.context->Profile().Saved().surname.empty());
}

void NamingPageTest::WishesReachTheGenerator() {
  // A two-character pool of 8 names; the fixed third character 轩 keeps one.
  Fixture f(12, 8);
  // 三字 draws two-character given names from the boys' two-character pool.
  f.Find<QRadioButton>("threeCharsRadio")->setChecked(true);
  // Index 1 is the third position.
  f.Find<QComboBox>("fixedPositionCombo")->setCurrentIndex(1);
  f.Find<QCheckBox>("fixedCharCheck")->setChecked(true);
  f.Find<QLineEdit>("fixedCharEdit")->setText(U("轩"));
  QVERIFY(f.Generate(U("王")));
  // Of the eight two-character names, only 梓轩 has 轩 as its last character.
  QCOMPARE(f.context->LastGeneration().Current().names, std::vector<std::string>{Gbk("梓轩")});
  QCOMPARE(f.Grid()->item(0, 0)->text(), U("王梓轩"));
  // The saved length code is "2", where the default tab saved "1".
  QCOMPARE(ReadValue(f.ServerIni(), kSectionCommon, kKeyNameLength), std::string("2"));
}

void NamingPageTest::HomeModeButtonsSetTheMode() {
  // A full main window, so the home page's buttons can be pressed.
  qorvel::testing::ShellFixture shell;
  shell.MarkVersionStarted();
  MainWindow& window = shell.Make();
  auto* page = window.findChild<NamingPage*>(QStringLiteral("namingPage"));
  QVERIFY(page);
  struct Case {
    const char* button;
    GenerationMode mode;
  };
  for (const Case& c : {Case{"highScoreNamingButton", GenerationMode::HighScore},
                        Case{"normalNamingButton", GenerationMode::Classic}}) {
    // Goes back to the home page before each button.
    window.SelectPage(static_cast<int>(NavItem::Home));
    window.findChild<QPushButton*>(QString::fromUtf8(c.button))->click();
    QCOMPARE(window.CurrentPage(), static_cast<int>(NavItem::Naming));
    QCOMPARE(page->Mode(), c.mode);
  }
  // The main window also has the nickname page among its children.
  QVERIFY(window.findChild<QWidget*>(QStringLiteral("nicknamePage")));
}

void NamingPageTest::SplitAndPhasesText() {
  struct Case {
    const char* full;
    const char* surname;
    const char* expectSurname;
    const char* expectGiven;
  };
  // The typed surname decides the split when the full name starts with it. An empty or unmatched
  // surname takes one character, and a full name equal to the surname still keeps one character as
  // the given name.
  for (const Case& c :
       {Case{"欧阳晓", "欧阳", "欧阳", "晓"}, Case{"林若溪", "林", "林", "若溪"},
        Case{"林若溪", "", "林", "若溪"}, Case{"王梓", "林", "王", "梓"}, Case{"欧阳", "欧阳", "欧", "阳"}}) {
    const SplitName split = SplitFullName(Gbk(c.full), Gbk(c.surname));
    QCOMPARE(split.surname, Gbk(c.expectSurname));
    QCOMPARE(split.given, Gbk(c.expectGiven));
  }
  // One phase per character, joined by commas.
  QCOMPARE(FiveElementsText(Gbk("王"), Gbk("梓轩")), Gbk("土,木,土"));
  // A three-character given name gives an empty string, as an empty given name does.
  QCOMPARE(FiveElementsText(Gbk("王"), Gbk("梓轩浩")), std::string());
  QCOMPARE(FiveElementsText(Gbk("王"), std::string()), std::string());
}

void NamingPageTest::ChartFillFillsThePhaseWishes() {
  // Due 2020-09-15 at 5时: 庚子 乙酉 辛酉 辛卯 lack 火 and 土.
  Fixture f;
  f.Find<QRadioButton>("threeCharsRadio")->setChecked(true);
  // This sets the due date, and 三字 above makes both the second and third positions fill.
  SetBirth(f, "预产期", 2020, 9, 15, 5);
  f.Find<QCheckBox>("secondWaterCheck")->setChecked(true);  // an earlier wish goes
  f.Find<QPushButton>("chartFillButton")->click();
  // No message appears, since the date is valid.
  QCOMPARE(f.messages.shown.size(), 0);
  for (const char* position : {"second", "third"}) {
    const QByteArray prefix(position);
    QVERIFY(f.Find<QCheckBox>((prefix + "CharCheck").constData())->isChecked());
    QCOMPARE(f.Find<QComboBox>((prefix + "CharKindCombo").constData())->currentText(), U("五行"));
    QCOMPARE(TickedPhases(f, position), U("火土"));
    // The user can still change them.
    QVERIFY(f.Find<QCheckBox>((prefix + "WaterCheck").constData())->isEnabled());
  }
  // The note names the missing phases and the positions filled and marks the due-date estimate.
  const QString note = f.Find<QLabel>("chartFillNote")->text();
  QVERIFY2(note.startsWith(U("八字缺火、土，已填入第二、三个字（按预产期估算）")), qPrintable(note));
  QVERIFY(note.contains(U("传统习俗")));
  // Unticking one filled box leaves the other ticked.
  f.Find<QCheckBox>("thirdFireCheck")->setChecked(false);
  QCOMPARE(TickedPhases(f, "third"), U("土"));
}

void NamingPageTest::ChartFillReadsTheListsAsTheyAreMarked() {
  Fixture f;  // 两字: only position 2 is filled
  QVERIFY(f.Find<QRadioButton>("twoCharsRadio")->isChecked());
  // 农历 2024 正月初一 8时 is 2024-02-10: 甲辰 丙寅 甲辰 戊辰, no 金.
  SetBirth(f, "农历", 2024, 1, 1, 8);
  f.Find<QPushButton>("chartFillButton")->click();
  QCOMPARE(TickedPhases(f, "second"), U("金"));
  QVERIFY(!f.Find<QCheckBox>("thirdCharCheck")->isChecked());
  // Nothing asks to switch to 三字.
  QCOMPARE(f.messages.Count(Kind::Question), 0);
  // A lunar date is not an estimate, so the note does not mention 预产期.
  QVERIFY(!f.Find<QLabel>("chartFillNote")->text().contains(U("预产期")));
  // 正月 2024 has no 30th day: the user is told and nothing changes.
  SetBirth(f, "农历", 2024, 1, 30, 8);
  f.Find<QPushButton>("chartFillButton")->click();
  // The date that does not exist gives an information message, not a warning.
  QCOMPARE(f.messages.Count(Kind::Information), 1);
  QVERIFY(f.messages.shown.last().text.contains(U("农历2024年1月没有30日")));
  // The second position keeps its earlier 金.
  QCOMPARE(TickedPhases(f, "second"), U("金"));
  // 未知: no chart to fill from.
  SetBirth(f, "未知", 2024, 1, 1, 8);
  // 未知 disables the button.
  QVERIFY(!f.Find<QPushButton>("chartFillButton")->isEnabled());
  SetBirth(f, "预产期", 2024, 1, 1, 8);
  // Any kind other than 未知 enables it again.
  QVERIFY(f.Find<QPushButton>("chartFillButton")->isEnabled());
}

void NamingPageTest::IntroBoxSaysWhatTheNameAddsToTheChart() {
  Fixture f(1);  // the one name 晓, a 火 character
  QVERIFY(f.Generate(U("刘")));
  // The birth lists are set after the generation, since the box reads them when it opens.
  SetBirth(f, "预产期", 2020, 9, 15, 5);
  f.ClickCell(0, 0);
  QLabel* line = f.Box()->findChild<QLabel*>(QStringLiteral("introChartLabel"));
  QVERIFY(line && line->isVisible());
  // 晓 brings 火, one of the two missing phases.
  QCOMPARE(line->text(), U("补缺：八字缺火、土，此名补火（预产期估算）"));
  // The wrapped line is never clipped.
  QVERIFY(line->height() >= line->heightForWidth(line->width()));
  QVERIFY(f.Box()->parentWidget()->rect().contains(f.Box()->geometry()));
  // 农历 2024 正月初一 8时 lacks 金, which 晓 does not bring.
  SetBirth(f, "农历", 2024, 1, 1, 8);
  // Clicking again refreshes the line from the new birth lists.
  f.ClickCell(0, 0);
  QCOMPARE(line->text(), U("补缺：八字缺金，此名未补"));
  SetBirth(f, "未知", 2024, 1, 1, 8);
  f.ClickCell(0, 0);
  QVERIFY(f.Box()->isVisible());
  // With 未知 the box still opens, but without the chart line.
  QVERIFY(!line->isVisible());
}

void NamingPageTest::TonesAndSourceInCellsAndBox() {
  struct Case {
    const char* third;  // the fixed third character keeps one name of the pool
    const char* tones;
    const char* source;  // nullptr: no verse holds the given name
  };
  // Each case's fixed third character keeps exactly one of the eight two-character names.
  const Case cases[] = {
      {"远", "2-1-3", "「绵绵思远人」李洞《龙池春草》"},  // 王思远
      {"轩", "2-3-1", nullptr},                           // 王梓轩
  };
  for (const Case& c : cases) {
    // Each case gets a fresh fixture, so nothing from the first case carries over.
    Fixture f(12, 8);
    f.Find<QRadioButton>("threeCharsRadio")->setChecked(true);
    f.Find<QComboBox>("fixedPositionCombo")->setCurrentIndex(1);
    f.Find<QCheckBox>("fixedCharCheck")->setChecked(true);
    f.Find<QLineEdit>("fixedCharEdit")->setText(U(c.third));
    QVERIFY(f.Generate(U("王")));
    const QTableWidgetItem* item = f.Grid()->item(0, 0);
    QVERIFY(item);
    // The tones are stored in the item's data roles as well as shown in the tip.
    QCOMPARE(item->data(kCellTonesRole).toString(), U(c.tones));
    QCOMPARE(item->data(kCellHardTonesRole).toBool(), false);
    QVERIFY2(item->toolTip().startsWith(U("拼音：")) && item->toolTip().contains(U("\n声调：") + U(c.tones)),
             qPrintable(item->toolTip()));
    // The tip ends with the name's meaning, built from its characters' hopes.
    QVERIFY2(item->toolTip().section(U("\n寓意："), 1).contains(U("“") + U(c.third) + U("”")),
             qPrintable(item->toolTip()));
    f.ClickCell(0, 0);
    QVERIFY(f.Box() && f.Box()->isVisible());
    // The box adds 平仄相间 after the tones in both cases.
    QCOMPARE(f.BoxText("introTonesLabel"), U("声调：") + U(c.tones) + U("  平仄相间"));
    auto* source = f.Box()->findChild<QLabel*>(QStringLiteral("introSourceLabel"));
    if (c.source) {
      // The verse role holds the line alone, without the poet and title.
      QCOMPARE(item->data(kCellVerseRole).toString(), U("绵绵思远人"));
      QVERIFY(item->toolTip().contains(U("\n出处：") + U(c.source)));
      QVERIFY(source->isVisible());
      QCOMPARE(source->text(), U("出处：") + U(c.source));
    } else {
      QVERIFY(item->data(kCellVerseRole).toString().isEmpty());
      QVERIFY(!item->toolTip().contains(U("出处")));
      QVERIFY(!source->isVisible());
    }
  }
}

void NamingPageTest::VariedTonesLeaveOutNamesOfOneTone() {
  // For 刘 (liu2), 明阳 gives 2-2-2; 思远 gives 2-1-3.
  Fixture f;
  // Copies the published pools, changes one pool and publishes the copy.
  NamePools pools = *f.context->Pools().Snapshot();
  // Only two boys' two-character names, each read with 刘 in 三字 mode.
  pools.Get(PoolKind::BoyTwoChar) = Gbk("明阳|思远");
  f.context->Pools().Publish(pools);
  f.Find<QRadioButton>("threeCharsRadio")->setChecked(true);
  QVERIFY(f.Generate(U("刘")));
  // Without the tone wish, both names come back.
  QCOMPARE(f.context->LastGeneration().Current().names.size(), 2u);
  f.Find<QCheckBox>("variedTonesCheck")->setChecked(true);
  QVERIFY(f.Generate(U("刘")));
  // With it, only the name whose tones vary is kept.
  QCOMPARE(f.context->LastGeneration().Current().names, std::vector<std::string>{Gbk("思远")});
}

// QTEST_MAIN creates the application and runs this one class.
QTEST_MAIN(NamingPageTest)
#include "naming_page_test.moc"
