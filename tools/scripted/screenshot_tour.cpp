/*
 * Drives the program's main window and its separate windows through a fixed sequence and grabs
 * each into a PNG in an output folder. RunScreenshotTour builds an AppContext with scripted
 * messages, starts the MainWindow, waits for startup and the news page, and stores example data: a
 * saved baby and liked names. It then calls the Shoot helpers in order. Each helper selects a page
 * or opens a stack-allocated window, fills widgets found by object name, waits for background work
 * with WaitUntil, and hands the widget to the shared save callback. Most helpers end by returning
 * the main window to Home, and the exit code is 1 when any image failed to write.
 */
#include "screenshot_tour.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebEngineView>
#include <cstdio>
#include <functional>

#include "app/home_page.h"
#include "app/main_window.h"
#include "appearance/ui/skin_window.h"
#include "base/bar_list.h"
#include "calendar/ui/birth_chart_window.h"
#include "collections/ui/compare_window.h"
#include "collections/ui/liked_names_window.h"
#include "collections/ui/share_card.h"
#include "generation/name_generator.h"
#include "generation/ui/fate_window.h"
#include "generation/ui/naming_page.h"
#include "generation/ui/nickname_page.h"
#include "generation/ui/poetry_page.h"
#include "generation/ui/recommendations_window.h"
#include "numerology/name_score.h"
#include "numerology/ui/element_lookup_window.h"
#include "numerology/ui/number_table_window.h"
#include "pages/ui/about_window.h"
#include "pages/ui/dream_window.h"
#include "pages/ui/knowledge_pages.h"
#include "pages/ui/surname_origin_window.h"
#include "pages/ui/tutorial_window.h"
#include "support/scripted_messages.h"
#include "support/widget_driver.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/report_view.h"

namespace qorvel {
namespace {

using testing::Settle;
using testing::WaitUntil;

using SaveShot = std::function<void(QWidget*, const QString&)>;

// The evaluation tab with a judged name and a reading, and the windows of
// the tools page.
void ShootEvaluationAndTools(MainWindow& window, const SaveShot& save) {
  // Every widget here is found by its object name, so renaming one in the evaluation page changes
  // what this step can reach.
  window.SelectPage(static_cast<int>(NavItem::Evaluation));
  window.findChild<QLineEdit*>(QStringLiteral("evaluationSurnameEdit"))->setText(QStringLiteral("王"));
  window.findChild<QLineEdit*>(QStringLiteral("evaluationGivenNameEdit"))->setText(QStringLiteral("梓轩"));
  window.findChild<QComboBox*>(QStringLiteral("evaluationMonthCombo"))->setCurrentText(QStringLiteral("5"));
  window.findChild<QComboBox*>(QStringLiteral("evaluationDayCombo"))->setCurrentText(QStringLiteral("18"));
  // No explicit wait follows the click; save settles the event loop for 300 ms before grabbing,
  // and that is the only pause between the evaluation and the shot.
  window.findChild<QPushButton*>(QStringLiteral("evaluateButton"))->click();
  save(&window, QStringLiteral("evaluation-report"));
  // The reading button comes after the evaluation so that the reading belongs to the name just
  // judged.
  window.findChild<QPushButton*>(QStringLiteral("personalityReadingButton"))->click();
  save(&window, QStringLiteral("evaluation-reading"));
  // A name the sound check hears as a word: the warning heads the report.
  window.findChild<QLineEdit*>(QStringLiteral("evaluationSurnameEdit"))->setText(QStringLiteral("孙"));
  window.findChild<QLineEdit*>(QStringLiteral("evaluationGivenNameEdit"))->setText(QStringLiteral("梓悠"));
  window.findChild<QPushButton*>(QStringLiteral("evaluateButton"))->click();
  save(&window, QStringLiteral("evaluation-sound-warning"));
  // Returning to Home leaves the window where the next helper expects to start.
  window.SelectPage(static_cast<int>(NavItem::Home));

  {
    // Each tool window lives in its own block, so it is destroyed before the next one opens and no
    // two windows share a shot.
    NumberTableWindow numbers(&window);
    numbers.show();
    auto* list = numbers.findChild<QTreeWidget*>(QStringLiteral("numberTableList"));
    // Item 16, the seventeenth row, is both selected and scrolled to the centre, so the shot shows
    // a highlighted row in the middle of the list.
    list->setCurrentItem(list->topLevelItem(16));
    list->scrollToItem(list->topLevelItem(16), QAbstractItemView::PositionAtCenter);
    save(&numbers, QStringLiteral("number-table-window"));
  }
  {
    ElementLookupWindow phases(&window);
    phases.show();
    // Only the character is entered and no button is pressed before the shot.
    phases.findChild<QLineEdit*>(QStringLiteral("elementCharacterEdit"))->setText(QStringLiteral("明"));
    save(&phases, QStringLiteral("element-lookup-window"));
  }
  {
    BirthChartWindow chart(&window);
    chart.show();
    // setCurrentText on these combos selects the item whose text matches; the year, month, day and
    // hour are set in that order.
    chart.findChild<QComboBox*>(QStringLiteral("chartYearCombo"))->setCurrentText(QStringLiteral("2024"));
    chart.findChild<QComboBox*>(QStringLiteral("chartMonthCombo"))->setCurrentText(QStringLiteral("2"));
    chart.findChild<QComboBox*>(QStringLiteral("chartDayCombo"))->setCurrentText(QStringLiteral("4"));
    chart.findChild<QComboBox*>(QStringLiteral("chartHourCombo"))->setCurrentText(QStringLiteral("17"));
    save(&chart, QStringLiteral("birth-chart-window"));
  }
}

// The end of an evaluation report: the tones of the name and the verse its
// given name comes from.
void ShootToneAndSourceReport(MainWindow& window, const SaveShot& save) {
  window.SelectPage(static_cast<int>(NavItem::Evaluation));
  window.findChild<QLineEdit*>(QStringLiteral("evaluationSurnameEdit"))->setText(QStringLiteral("王"));
  window.findChild<QLineEdit*>(QStringLiteral("evaluationGivenNameEdit"))->setText(QStringLiteral("思远"));
  window.findChild<QPushButton*>(QStringLiteral("evaluateButton"))->click();
  // When the report view is not found, the shot is still taken, just without scrolling.
  if (auto* report = window.findChild<ReportView*>(QStringLiteral("evaluationReport"))) {
    // The short settle lets the report lay out, so the scroll bar's maximum reaches the real end
    // where the tones and the source verse are.
    Settle(50);
    report->verticalScrollBar()->setValue(report->verticalScrollBar()->maximum());
  }
  save(&window, QStringLiteral("evaluation-tones-source"));
  window.SelectPage(static_cast<int>(NavItem::Home));
}

// The naming tab with a generated grid and an open introduction box, and the
// nickname list.
void ShootNamingPages(MainWindow& window, const SaveShot& save) {
  window.SelectPage(static_cast<int>(NavItem::Naming));
  auto* naming = window.findChild<NamingPage*>(QStringLiteral("namingPage"));
  auto* grid = naming->findChild<QTableWidget*>(QStringLiteral("resultsGrid"));
  auto* generate = naming->findChild<QPushButton*>(QStringLiteral("generateButton"));
  // The three-character option is set before generating, so the grid holds names of that length.
  naming->findChild<QRadioButton*>(QStringLiteral("threeCharsRadio"))->setChecked(true);
  // Generation runs only when the button is enabled, and the wait gives up after 10 s; the grid is
  // saved either way, since WaitUntil's result is ignored.
  if (generate->isEnabled()) {
    generate->click();
    WaitUntil([&] { return !naming->IsRunning(); }, 10000);
  }
  save(&window, QStringLiteral("naming-grid"));
  // At least two rows are needed because the search below starts at the second row.
  if (grid->rowCount() > 1) {
    // The first name from the second row on with a verse, so the box shows
    // its source; the third of the second row when none has one.
    int row = 1, column = 2;
    // The cells are walked as one flat index that starts at columnCount, which is row 1, column 0;
    // with 4 columns, i = 6 gives row 6 / 4 = 1 and column 6 % 4 = 2.
    for (int i = grid->columnCount(); i < grid->rowCount() * grid->columnCount(); ++i) {
      const QTableWidgetItem* item = grid->item(i / grid->columnCount(), i % grid->columnCount());
      if (item && !item->data(kCellVerseRole).toString().isEmpty()) {
        row = i / grid->columnCount();
        column = i % grid->columnCount();
        break;
      }
    }
    // The cell is scrolled into view before its rectangle is taken, so visualRect gives viewport
    // coordinates that mapTo can turn into window coordinates for the box.
    grid->scrollToItem(grid->item(row, column));
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    naming->ShowIntroduction(row, column, grid->viewport()->mapTo(&window, cell.center()));
    save(&window, QStringLiteral("naming-introduction"));
    // Hiding the box keeps it out of the later shots of this window.
    naming->HideIntroduction();
  }

  window.SelectPage(static_cast<int>(NavItem::Nickname));
  auto* nicknames = window.findChild<NicknamePage*>(QStringLiteral("nicknamePage"));
  // The nickname list is generated first, then its first entry is selected when there is one, so
  // the shot shows a highlighted row.
  nicknames->Start();
  WaitUntil([&] { return !nicknames->IsRunning(); }, 10000);
  if (auto* list = nicknames->findChild<QTreeWidget*>(QStringLiteral("nicknameList"));
      list && list->topLevelItemCount() > 0)
    list->setCurrentItem(list->topLevelItem(0));
  save(&window, QStringLiteral("nickname-list"));
  window.SelectPage(static_cast<int>(NavItem::Home));
}

// The dream window with the reading of a keyword from the publisher.
void ShootDream(AppContext& context, MainWindow& window, const SaveShot& save) {
  // The dream window gets the context's cloud, HTTP clients and messages, and its external opener
  // is replaced with one that does nothing, so no link leaves the tour.
  DreamWindow dream(context.Cloud(), context.HttpClients(), context.Messages(), &window);
  dream.SetExternalOpener([](const QUrl&) {});
  dream.show();
  auto* tree = dream.findChild<QTreeWidget*>(QStringLiteral("dreamKeywordTree"));
  auto* hint = dream.findChild<QWidget*>(QStringLiteral("dreamHintLabel"));
  save(&dream, QStringLiteral("dream-window-start"));
  // Only a top-level category named exactly 身体 is used; without it, or without children, the
  // helper returns after the start shot alone.
  const QList<QTreeWidgetItem*> body = tree->findItems(QStringLiteral("身体"), Qt::MatchExactly);
  if (body.isEmpty() || body.first()->childCount() == 0) return;
  QTreeWidgetItem* hand = body.first()->child(0);
  dream.LookUpItem(body.first());  // a category only opens
  tree->setCurrentItem(hand);
  // The wait covers both the lookup and the hint label, up to 20 s, before the extra settle for
  // painting.
  dream.LookUpItem(hand);
  WaitUntil([&] { return !dream.IsRunning() && !hint->isVisible(); }, 20000);
  Settle(1500);  // the page paints
  save(&dream, QStringLiteral("dream-window"));
}

// The birth chart's phases: the section of the chart window, the naming
// tab's 按八字补缺 with its note, and the introduction box's line on what a
// name adds.
void ShootChartPhases(MainWindow& window, const SaveShot& save) {
  {
    // A different date from the first chart shot, so this one shows the section of phases.
    BirthChartWindow chart(&window);
    chart.show();
    chart.findChild<QComboBox*>(QStringLiteral("chartYearCombo"))->setCurrentText(QStringLiteral("2020"));
    chart.findChild<QComboBox*>(QStringLiteral("chartMonthCombo"))->setCurrentText(QStringLiteral("9"));
    chart.findChild<QComboBox*>(QStringLiteral("chartDayCombo"))->setCurrentText(QStringLiteral("15"));
    chart.findChild<QComboBox*>(QStringLiteral("chartHourCombo"))->setCurrentText(QStringLiteral("5"));
    save(&chart, QStringLiteral("birth-chart-phases"));
  }
  window.SelectPage(static_cast<int>(NavItem::Naming));
  auto* naming = window.findChild<NamingPage*>(QStringLiteral("namingPage"));
  // choose finds a combo on the naming page by object name and sets its text.
  const auto choose = [naming](const char* list, const QString& text) {
    naming->findChild<QComboBox*>(QString::fromUtf8(list))->setCurrentText(text);
  };
  naming->findChild<QRadioButton*>(QStringLiteral("threeCharsRadio"))->setChecked(true);
  choose("namingCalendarTypeCombo", QStringLiteral("预产期"));
  choose("namingYearCombo", QStringLiteral("2020"));
  choose("namingMonthCombo", QStringLiteral("9"));
  choose("namingDayCombo", QStringLiteral("15"));
  choose("namingHourCombo", QStringLiteral("5"));
  // The fill button is clicked before generating, so the grid saved as naming-chart-fill comes
  // from a generation run after the fill.
  naming->findChild<QPushButton*>(QStringLiteral("chartFillButton"))->click();
  auto* generate = naming->findChild<QPushButton*>(QStringLiteral("generateButton"));
  if (generate->isEnabled()) {
    generate->click();
    WaitUntil([&] { return !naming->IsRunning(); }, 10000);
  }
  save(&window, QStringLiteral("naming-chart-fill"));
  auto* grid = naming->findChild<QTableWidget*>(QStringLiteral("resultsGrid"));
  // The box is opened on row 0, column 1, which needs at least one row.
  if (grid->rowCount() > 0) {
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    naming->ShowIntroduction(0, 1, grid->viewport()->mapTo(&window, cell.center()));
    save(&window, QStringLiteral("naming-introduction-chart"));
    naming->HideIntroduction();
  }
  window.SelectPage(static_cast<int>(NavItem::Home));
}

// The fate cards for the saved surname (three-character girls' names), one
// of them liked; then a draw from a pool with only a few high-scoring names,
// to show the cards that say so.
void ShootFate(MainWindow& window, AppContext& context, const SaveShot& save) {
  // The fallback literal is used only when no surname is saved; the surname is kept as a
  // std::string, as the pools and scoring functions take it.
  const std::string& saved = context.Profile().Saved().surname;
  const std::string surname = saved.empty() ? std::string("\xC1\xD6") : saved;  // 林 when none is saved
  // One surname character plus a two-character given name makes the three-character girls' names
  // of the cards.
  const FateInputs inputs{surname, static_cast<int>(SexCode::Girl),
                          static_cast<int>(NameLengthCode::TwoChars)};
  {
    FateWindow fate(context.Liked(), context.Profile(), context.Pools(), context.Messages(), inputs, &window);
    fate.show();
    WaitUntil([&] { return !fate.IsRunning(); }, 10000);
    // The second card's like button is clicked only when it exists and is visible.
    if (auto* like = fate.findChild<QPushButton*>(QStringLiteral("fateLikeButton2"));
        like && like->isVisible())
      like->click();
    save(&fate, QStringLiteral("fate-cards"));
  }
  {
    // The full pools are held in saved so they can be published back at the end of the block;
    // later steps then see the complete pool again.
    const std::shared_ptr<const NamePools> saved = context.Pools().Snapshot();
    NamePools few = *saved;
    const std::string_view pool = few.Get(GivenNamePool(SexCode::Girl, NameLengthCode::TwoChars));
    // The first five names of the pool that reach 90, and nothing else.
    std::vector<std::string> high;
    // The loop stops at five names and skips empty entries; when fewer than five names score at
    // least kHighScore with the surname, the pool holds only those.
    for (std::string_view name : SplitBarList(pool)) {
      if (high.size() == 5) break;
      if (!name.empty() && ScoreName(surname, name) >= kHighScore) high.emplace_back(name);
    }
    // The reduced list replaces the girls' two-character pool in the copy, and publishing the copy
    // makes the next FateWindow draw from it.
    few.Get(GivenNamePool(SexCode::Girl, NameLengthCode::TwoChars)) = JoinBarList(high);
    context.Pools().Publish(few);
    FateWindow fate(context.Liked(), context.Profile(), context.Pools(), context.Messages(), inputs, &window);
    fate.show();
    WaitUntil([&] { return !fate.IsRunning(); }, 10000);
    save(&fate, QStringLiteral("fate-cards-few"));
    context.Pools().Publish(*saved);
  }
}

// The high-score window over the tab's last generation, ordered by score:
// the list, a name's report and its birth chart; then the list printed to
// `pdf` (scripts/screenshots.sh renders its first page).
void ShootRecommendations(MainWindow& window, AppContext& context, const SaveShot& save, const QString& pdf) {
  // With no earlier generation, eight sample names under the surname 林 are installed; a name that
  // ToGbk cannot convert becomes an empty string.
  if (context.LastGeneration().Current().names.empty()) {
    LastGeneration sample{ToGbk(QStringLiteral("林")).value_or(std::string()), {}, {}};
    for (const char* name : {"若溪", "知夏", "嘉懿", "梓涵", "思远", "明哲", "雨桐", "书瑶"})
      sample.names.push_back(ToGbk(QString::fromUtf8(name)).value_or(std::string()));
    context.LastGeneration().Replace(std::move(sample));
  }
  // The lambda reads the profile each time it is called, so the window sees the birth data stored
  // at that moment.
  const auto birth = [&context] { return BirthTextsOf(context.Profile().Profile().birth); };
  RecommendationsWindow recommendations(context.LastGeneration(), context.Liked(), context.Messages(),
                                        context.Printer(), birth, &window);
  recommendations.show();
  // The window builds its list and looks up sources in the background, so both must finish, up to
  // 10 s, before sorting; the same wait follows the sort click.
  WaitUntil([&] { return !recommendations.IsBuilding() && !recommendations.IsLookingUpSources(); }, 10000);
  recommendations.findChild<QCheckBox*>(QStringLiteral("sortByScoreCheck"))->click();
  WaitUntil([&] { return !recommendations.IsBuilding() && !recommendations.IsLookingUpSources(); }, 10000);
  auto* list = recommendations.findChild<QTreeView*>(QStringLiteral("recommendationList"));
  // Selecting the first row's name column gives the evaluate and birth chart buttons a name to act
  // on.
  list->setCurrentIndex(recommendations.Model()->index(0, RecommendationRow::Name));
  save(&recommendations, QStringLiteral("recommendations-list"));
  recommendations.findChild<QPushButton*>(QStringLiteral("evaluateButton"))->click();
  // Each back click returns to the list, so the birth chart button is reached from the list view.
  save(&recommendations, QStringLiteral("recommendations-details"));
  recommendations.findChild<QPushButton*>(QStringLiteral("backButton"))->click();
  recommendations.findChild<QPushButton*>(QStringLiteral("birthChartButton"))->click();
  save(&recommendations, QStringLiteral("recommendations-birth-chart"));
  recommendations.findChild<QPushButton*>(QStringLiteral("backButton"))->click();

  // The printer writes to the PDF only for this click and is cleared afterwards; the PDF path goes
  // to stdout like the saved PNGs.
  context.Printer().SetOutputFile(pdf);
  recommendations.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
  context.Printer().SetOutputFile(QString());
  std::printf("%s\n", qPrintable(pdf));
}

// The two knowledge pages with an article each, and the surname origin of 李.
void ShootKnowledge(MainWindow& window, const SaveShot& save) {
  window.SelectPage(static_cast<int>(NavItem::ParentingKnowledge));
  auto* parenting = window.findChild<ParentingKnowledgePage*>(QStringLiteral("parentingKnowledgePage"));
  QTreeWidgetItem* care = parenting->Tree()->topLevelItem(3);  // 新生儿护理
  // The fifth article needs at least five children; the category is scrolled to the top so its
  // articles show below it.
  if (care != nullptr && care->childCount() > 4) {
    care->setExpanded(true);
    parenting->Tree()->setCurrentItem(care->child(4));
    parenting->Tree()->scrollToItem(care, QAbstractItemView::PositionAtTop);
    // The article counts as loaded once the pane's hint is gone, with a 15 s limit, and then gets
    // 1.2 s to paint.
    WaitUntil([&] { return !parenting->Pane()->HintShown(); }, 15000);
    Settle(1200);
  }
  save(&window, QStringLiteral("parenting-knowledge-article"));

  window.SelectPage(static_cast<int>(NavItem::NamingKnowledge));
  auto* naming = window.findChild<NamingKnowledgePage*>(QStringLiteral("namingKnowledgePage"));
  // topLevelItem returns null for an index past the end, so without a thirteenth row the page is
  // saved as it stands.
  if (QTreeWidgetItem* row = naming->List()->topLevelItem(12)) {
    naming->List()->setCurrentItem(row);
    WaitUntil([&] { return !naming->Pane()->HintShown(); }, 15000);
    Settle(1200);
  }
  save(&window, QStringLiteral("naming-knowledge-article"));

  window.SelectPage(static_cast<int>(NavItem::Naming));
  auto* surname = window.findChild<QLineEdit*>(QStringLiteral("namingSurnameEdit"));
  // The user's surname is kept and written back at the end, so the temporary 李 does not stay on
  // the naming page.
  const QString saved = surname->text();
  surname->setText(QStringLiteral("李"));
  // The command object is found by type, not by name; its Window() can be null, and then no origin
  // shot is taken and no failure is counted.
  auto* command = window.findChild<SurnameOriginCommand*>();
  window.findChild<QPushButton*>(QStringLiteral("surnameOriginButton"))->click();
  WaitUntil([&] { return !command->IsRunning(); }, 15000);
  Settle(100);
  if (SurnameOriginWindow* origin = command->Window()) {
    bool loaded = false;
    // The connection sets loaded when the page finishes loading; it has the origin window as
    // context and is dropped after the wait of up to 15 s.
    const QMetaObject::Connection watch =
        QObject::connect(origin->View(), &QWebEngineView::loadFinished, origin, [&loaded] { loaded = true; });
    WaitUntil([&] { return loaded; }, 15000);
    QObject::disconnect(watch);
    Settle(1200);
    save(origin, QStringLiteral("surname-origin-window"));
    origin->close();
  }
  surname->setText(saved);
  window.SelectPage(static_cast<int>(NavItem::Home));
}

// The three steps of poetry naming with a well-known poem: the poet and the
// poem found by searching, its characters with a few cleared, and the names
// sorted by score.
void ShootPoetry(MainWindow& window, const SaveShot& save) {
  window.SelectPage(static_cast<int>(NavItem::Poetry));
  auto* poetry = window.findChild<PoetryPage*>(QStringLiteral("poetryPage"));
  // Without the poetry page the helper returns before any poetry shot.
  if (!poetry) return;
  poetry->findChild<QComboBox*>(QStringLiteral("searchFieldCombo"))->setCurrentIndex(0);
  poetry->findChild<QLineEdit*>(QStringLiteral("poemSearchEdit"))->setText(QStringLiteral("孟"));
  poetry->Search();
  auto* poets = poetry->findChild<QTreeWidget*>(QStringLiteral("poetList"));
  // The poet is matched exactly in column 1 of the poet list; selecting it starts the poem search
  // that the next line waits for.
  if (const auto found = poets->findItems(QStringLiteral("孟浩然"), Qt::MatchExactly, 1); !found.isEmpty())
    poets->setCurrentItem(found.first());
  WaitUntil([&] { return !poetry->IsSearchingPoems(); }, 10000);
  auto* poems = poetry->findChild<QTreeWidget*>(QStringLiteral("poemList"));
  // The poem entry is matched by its full text, poet and title joined by a colon.
  if (const auto found = poems->findItems(QStringLiteral("孟浩然:春晓"), Qt::MatchExactly);
      !found.isEmpty()) {
    poems->setCurrentItem(found.first());
    poems->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
  }
  save(&window, QStringLiteral("poetry-poets"));

  // UsePoem fills the character grid; only row 0 is scanned, and each box whose character is one
  // of 不, 觉, 处, 闻 is unchecked.
  poetry->UsePoem();
  auto* grid = poetry->findChild<QTableWidget*>(QStringLiteral("characterGrid"));
  for (int c = 0; c < grid->columnCount(); ++c) {
    QTableWidgetItem* box = grid->item(0, c);
    if (box && QStringLiteral("不觉处闻").contains(box->text())) box->setCheckState(Qt::Unchecked);
  }
  save(&window, QStringLiteral("poetry-characters"));

  // Sorting is switched on before generating, so the list is saved in score order; the third name
  // is selected only when there are more than two.
  poetry->findChild<QCheckBox*>(QStringLiteral("sortByScoreCheck"))->setChecked(true);
  poetry->GenerateNames();
  WaitUntil([&] { return !poetry->IsGenerating(); }, 10000);
  auto* names = poetry->findChild<QTreeWidget*>(QStringLiteral("poemResultsList"));
  if (names->topLevelItemCount() > 2) names->setCurrentItem(names->topLevelItem(2));
  save(&window, QStringLiteral("poetry-names"));
  window.SelectPage(static_cast<int>(NavItem::Home));
}

// The tutorial window playing its first video, a few seconds in.
void ShootTutorialVideo(AppContext& context, MainWindow& window, const SaveShot& save) {
  // Without configured videos there is nothing to play and no shot is taken.
  if (context.Cloud().Config().videos.empty()) return;
  TutorialWindow tutorials(context.Cloud().Config().videos, &window);
  tutorials.resize(900, 560);
  tutorials.show();
  auto* list = tutorials.findChild<QTreeWidget*>(QStringLiteral("videoList"));
  list->setCurrentItem(list->topLevelItem(0));
  // The seven-second settle lets the first video play for a few seconds before the grab.
  Settle(7000);
  save(&tutorials, QStringLiteral("tutorial-window-video"));
}

}  // namespace

// mkpath creates the folder and any missing parents; its result is not checked, and a missing
// folder shows up as failed saves.
int RunScreenshotTour(AppSetup setup, const QString& folder) {
  QDir().mkpath(folder);
  const QDir out(folder);
  int failures = 0;
  // Every shot settles 300 ms first, then grabs the widget; a failed write is counted and reported
  // on stderr, a written path goes to stdout.
  const auto save = [&](QWidget* widget, const QString& name) {
    Settle(300);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(path)) {
      ++failures;
      std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    } else {
      std::printf("%s\n", qPrintable(path));
    }
  };

  // Every question is answered No and nothing is shown, so the tour never
  // blocks.
  testing::ScriptedMessages messages;
  // Desktop output goes to a folder under the temporary directory.
  setup.desktopFolder = QDir::temp().filePath(QStringLiteral("qorvel-tour-desktop"));
  AppContext context(std::move(setup), messages);
  MainWindow window(context);
  // The browser opener is replaced with one that does nothing, so links clicked during the tour
  // open nothing.
  window.SetBrowserOpener([](const QUrl&) {});
  window.Start();
  // Startup may take up to 30 s, then the news page up to 12 s to leave Loading, then 1.5 s to
  // paint.
  WaitUntil([&] { return window.IsStartupFinished(); }, 30000);
  WaitUntil([&] { return window.Home()->CurrentNewsPage() != NewsPage::Loading; }, 12000);
  Settle(1500);  // the news page paints

  // Example data: a saved baby and two liked names.
  window.Home()->SurnameEdit()->setText(QStringLiteral("林"));
  // The month, day, hour and sex combos are set by index, the year by text.
  window.findChild<QComboBox*>(QStringLiteral("yearCombo"))->setCurrentText(QStringLiteral("2025"));
  window.findChild<QComboBox*>(QStringLiteral("monthCombo"))->setCurrentIndex(4);
  window.findChild<QComboBox*>(QStringLiteral("dayCombo"))->setCurrentIndex(17);
  window.findChild<QComboBox*>(QStringLiteral("hourCombo"))->setCurrentIndex(8);
  window.findChild<QComboBox*>(QStringLiteral("sexCombo"))->setCurrentIndex(1);
  // The save button stores the basic information; names that ToGbk cannot convert are skipped, and
  // the result of Like is discarded.
  window.findChild<QPushButton*>(QStringLiteral("saveBasicInfoButton"))->click();
  for (const char* name : {"林若溪", "林知夏"})
    if (auto gbk = ToGbk(QString::fromUtf8(name))) static_cast<void>(context.Liked().Like(*gbk));

  save(&window, QStringLiteral("main-home"));
  const std::pair<NavItem, const char*> pages[] = {
      {NavItem::Naming, "page-naming"},
      {NavItem::Poetry, "page-poetry"},
      {NavItem::Evaluation, "page-evaluation"},
      {NavItem::Nickname, "page-nickname"},
      {NavItem::NamingKnowledge, "page-naming-knowledge"},
      {NavItem::ParentingKnowledge, "page-parenting-knowledge"},
      {NavItem::Tools, "page-tools"},
  };
  // Each navigation page is saved once in its empty state before the helpers fill them.
  for (const auto& [item, name] : pages) {
    window.SelectPage(static_cast<int>(item));
    save(&window, QString::fromUtf8(name));
  }
  window.SelectPage(static_cast<int>(NavItem::Home));
  // The helpers run in this order on the same window and context, after the example profile and
  // liked names are stored.
  ShootEvaluationAndTools(window, save);
  ShootToneAndSourceReport(window, save);
  ShootNamingPages(window, save);
  ShootChartPhases(window, save);
  ShootRecommendations(window, context, save, out.filePath(QStringLiteral("print.pdf")));
  ShootKnowledge(window, save);
  ShootPoetry(window, save);

  // The menu is looked up before the button is clicked, and the grab takes the menu widget itself,
  // not the window.
  auto* menu = window.findChild<QMenu*>(QStringLiteral("mainMenu"));
  window.findChild<QToolButton*>(QStringLiteral("menuButton"))->click();
  Settle(200);
  save(menu, QStringLiteral("main-menu"));
  menu->hide();

  {
    // The first liked name is selected when the list has rows, so the shot shows a selection.
    LikedNamesWindow liked(context.Liked(), context.Profile(), context.Messages(), context.Printer(),
                           &window);
    liked.show();
    if (auto* list = liked.findChild<QTableWidget*>(QStringLiteral("likedNamesList"));
        list && list->rowCount() > 0)
      list->selectRow(0);
    save(&liked, QStringLiteral("liked-names-window"));
  }
  {
    // Three names side by side, and the card of one of them.
    for (const char* name : {"林思远", "林语桐"})
      if (auto gbk = ToGbk(QString::fromUtf8(name))) static_cast<void>(context.Liked().Like(*gbk));
    // The note goes on liked name 0; its result is discarded.
    if (auto gbk = ToGbk(QStringLiteral("奶奶说念起来顺口")))
      static_cast<void>(context.Liked().SetNote(0, *gbk));
    // At most three liked names are taken from the front; the min keeps the range inside the list
    // when fewer than three are liked.
    std::vector<std::string> names(context.Liked().Names().begin(),
                                   context.Liked().Names().begin() + static_cast<long>(std::min<std::size_t>(
                                                                         3, context.Liked().Names().size())));
    std::vector<LikedDetails> details;
    for (const std::string& name : names)
      details.push_back(DetailsForName(context.Liked(), context.Profile().Saved(), name));
    CompareWindow compare(context.Printer(), std::move(details), &window);
    compare.show();
    save(&compare, QStringLiteral("liked-compare"));
    const QString card = out.filePath(QStringLiteral("share-card.png"));
    // The share card is made for the last of those names; with no names, or when the image cannot
    // be written, a failure is counted.
    if (!names.empty() &&
        ShareCardImage(DetailsForName(context.Liked(), context.Profile().Saved(), names.back())).save(card)) {
      std::printf("%s\n", qPrintable(card));
    } else {
      ++failures;
      std::fprintf(stderr, "could not write %s\n", qPrintable(card));
    }
  }
  // The fate cards come after the liked names and saved surname are in place, since FateWindow
  // reads both.
  ShootFate(window, context, save);
  {
    // The skin window gets the scripted messages, so any question it asks is answered without
    // blocking.
    SkinWindow skins(context.Settings(), messages, &window);
    skins.show();
    save(&skins, QStringLiteral("skin-window"));
  }
  {
    // The tutorial window is given 2.5 s before its shot.
    TutorialWindow tutorials(context.Cloud().Config().videos, &window);
    tutorials.show();
    Settle(2500);
    save(&tutorials, QStringLiteral("tutorial-window"));
  }
  ShootDream(context, window, save);
  ShootTutorialVideo(context, window, save);
  {
    // The about window is given 2.5 s to load before its shot.
    AboutWindow about(context.Cloud().Config().aboutAddress, &window);
    about.show();
    Settle(2500);
    save(&about, QStringLiteral("about-window"));
  }
  // The exit code is 0 only when every image and the share card were written.
  return failures == 0 ? 0 : 1;
}

}  // namespace qorvel
