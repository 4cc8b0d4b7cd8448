// The evaluation tab driven by its controls: the details grid, the coloured
// report, the sign picture, the readings and the messages for names that
// cannot be scored.
#include "numerology/ui/evaluation_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>

#include "base/builtin_texts.h"
#include "support/scripted_messages.h"
#include "support/shell_fixture.h"
#include "ui_support/details_grid_view.h"
#include "ui_support/fonts.h"
#include "ui_support/report_view.h"
#include "ui_support/sign_picture.h"

using namespace qorvel;
using qorvel::testing::ScriptedMessages;
using qorvel::testing::ShownMessage;

namespace {

struct Tab {
  ScriptedMessages messages;
  EvaluationPage page{messages, 2024};

  template <typename T>
  T* Find(const char* name) const {
    T* widget = page.findChild<T*>(QString::fromUtf8(name));
    if (!widget) qFatal("no widget %s", name);
    return widget;
  }
  void Type(const QString& surname, const QString& given, int month = 1, int day = 1) {
    Find<QLineEdit>("evaluationSurnameEdit")->setText(surname);
    Find<QLineEdit>("evaluationGivenNameEdit")->setText(given);
    Find<QComboBox>("evaluationMonthCombo")->setCurrentText(QString::number(month));
    Find<QComboBox>("evaluationDayCombo")->setCurrentText(QString::number(day));
  }
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  DetailsGridView* Grid() const { return Find<DetailsGridView>("nameDetailsGrid"); }
  ReportView* Report() const { return Find<ReportView>("evaluationReport"); }
  SignPicture* Picture() const { return Find<SignPicture>("signPicture"); }
  QStringList Row(int r) const {
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells.append(Grid()->CellText(r, c));
    return cells;
  }
};

// The colour and the font of the first character of a report line.
QTextCharFormat LineFormat(const ReportView* report, int line) {
  const QTextBlock block = report->document()->findBlockByNumber(line);
  return block.begin().fragment().charFormat();
}

const QColor kOrange(255, 128, 0), kBlue(0, 0, 255), kGrey(96, 96, 96);

}  // namespace

class EvaluationPageTest : public QObject {
  Q_OBJECT

 private slots:
  void aNameGetsItsGridReportAndSign() {
    Tab tab;
    tab.Type(QStringLiteral("王"), QStringLiteral("梓轩"));
    tab.Click("evaluateButton");
    QCOMPARE(tab.messages.shown.size(), 0);

    QCOMPARE(tab.Row(0), (QStringList{"", "繁体", "拼音", "笔画", "五行"}));
    QCOMPARE(tab.Row(1), (QStringList{"王", "王", "wáng", "4", "土"}));
    QCOMPARE(tab.Row(2), (QStringList{"梓", "梓", "zǐ", "11", "木"}));
    QCOMPARE(tab.Row(3), (QStringList{"轩", "軒", "xuān", "10", "土"}));
    QCOMPARE(tab.Grid()->CellText(1, 5), QStringLiteral("84分"));
    QCOMPARE(tab.Grid()->item(1, 5)->foreground().color(), QColor(255, 0, 0));
    QCOMPARE(tab.Grid()->rowSpan(1, 5), 2);
    QCOMPARE(tab.Grid()->columnSpan(1, 5), 2);
    QCOMPARE(tab.Grid()->columnSpan(0, 5), 2);
    QCOMPARE(tab.Grid()->item(0, 1)->font().pixelSize(), 22);
    QCOMPARE(tab.Grid()->item(2, 0)->font().pixelSize(), 26);

    const ReportView* report = tab.Report();
    const QStringList lines = report->Lines();
    QCOMPARE(lines.value(0), QStringLiteral("五格的解析(5,15,21,25,11)："));
    QVERIFY(lines.value(1).startsWith(QStringLiteral("「王梓轩」姓名天格剖象信息")));
    QCOMPARE(lines.value(2), QStringLiteral("凶吉：吉"));
    const qsizetype talent = lines.indexOf(QStringLiteral("三才的解析(土土木)"));
    QVERIFY(talent > 0);
    QCOMPARE(lines.value(talent + 2), QStringLiteral("凶吉：半吉"));
    const qsizetype sign = lines.indexOf(QStringLiteral("星座解析："));
    QVERIFY(sign > talent);
    QCOMPARE(lines.last(), QStringLiteral("(内容仅供参考,切勿影响正常生活!)"));

    // Each line in the colour the report gives it, all in the report face.
    QCOMPARE(LineFormat(report, 0).foreground().color(), kOrange);
    QCOMPARE(LineFormat(report, 1).foreground().color(), kBlue);
    QCOMPARE(LineFormat(report, 2).foreground().color(), kGrey);
    QCOMPARE(LineFormat(report, static_cast<int>(talent)).foreground().color(), kOrange);
    for (int line : {0, 1, 2, static_cast<int>(sign) + 1}) {
      const QFont font = LineFormat(report, line).font();
      QCOMPARE(font.family(), SerifFontFamily());
      QCOMPARE(font.pointSizeF(), 9.0);
      QVERIFY(!font.bold());
    }
    QVERIFY(tab.Picture()->HasPicture());
  }

  void theReportGivesTheTonesAndTheSource() {
    // 云深 is in no pool: its verse is found by a scan of the corpus.
    Tab tab;
    tab.Type(QStringLiteral("王"), QStringLiteral("云深"));
    tab.Click("evaluateButton");
    const QStringList lines = tab.Report()->Lines();
    const qsizetype tones = lines.indexOf(QStringLiteral("声调搭配(2-2-1)："));
    QVERIFY2(tones > 0, qPrintable(lines.join(u'\n')));
    QVERIFY(lines.value(tones + 1).contains(QStringLiteral("起伏")));
    const qsizetype source = lines.indexOf(QStringLiteral("名字出处："));
    QCOMPARE(source, tones + 3);
    QCOMPARE(lines.value(source + 1), QStringLiteral("「云深黑水遥」杜甫《归梦》"));
    QCOMPARE(LineFormat(tab.Report(), static_cast<int>(source)).foreground().color(), kOrange);
    QCOMPARE(LineFormat(tab.Report(), static_cast<int>(source) + 1).foreground().color(), kGrey);
  }

  void aShorterNameLeavesNoCellOfTheLongerOne() {
    Tab tab;
    tab.Type(QStringLiteral("王"), QStringLiteral("梓轩"));
    tab.Click("evaluateButton");
    tab.Type(QStringLiteral("李"), QStringLiteral("明"));
    tab.Click("evaluateButton");
    QCOMPARE(tab.Row(2), (QStringList{"明", "明", "míng", "8", "水"}));
    QCOMPARE(tab.Row(3), (QStringList{"", "", "", "", ""}));
    QCOMPARE(tab.Grid()->CellText(1, 5), QStringLiteral("86分"));
    QCOMPARE(tab.Report()->Lines().value(0), QStringLiteral("五格的解析(8,15,9,15,2)："));
  }

  void scoresOfTypedNames_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("score");
    QTest::newRow("traditional form scores as its simplified one") << "王"
                                                                   << "梓軒"
                                                                   << "84分";
    QTest::newRow("two-character surname") << "欧阳"
                                           << "明"
                                           << "69分";
    QTest::newRow("blanks typed around and inside") << " 张 "
                                                    << "伟 "
                                                    << "84分";
  }

  void scoresOfTypedNames() {
    QFETCH(QString, surname);
    QFETCH(QString, given);
    QFETCH(QString, score);
    Tab tab;
    tab.Type(surname, given);
    tab.Click("evaluateButton");
    QCOMPARE(tab.messages.shown.size(), 0);
    QCOMPARE(tab.Grid()->CellText(1, 5), score);
  }

  void namesThatCannotBeScoredGiveAMessageAndNoScore_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("named");  // what the message must contain
    const QString needsName = QString::fromStdString(BuiltinTextUtf8(TextRole::EvaluationNeedsName));
    QTest::newRow("no given name") << "王"
                                   << "" << needsName;
    QTest::newRow("no surname") << "  "
                                << "梓轩" << needsName;
    QTest::newRow("Latin letter") << "王"
                                  << "梓x"
                                  << "“x”";
    QTest::newRow("component form") << "王"
                                    << "氵"
                                    << "“氵”";
    QTest::newRow("character outside GBK") << "王"
                                           << "梓😀"
                                           << "“😀”";
    QTest::newRow("three-character given name") << "王"
                                                << "梓轩明"
                                                << "两个字";
  }

  void namesThatCannotBeScoredGiveAMessageAndNoScore() {
    QFETCH(QString, surname);
    QFETCH(QString, given);
    QFETCH(QString, named);
    Tab tab;
    tab.Type(surname, given);
    tab.Click("evaluateButton");
    QCOMPARE(tab.messages.shown.size(), 1);
    QVERIFY2(tab.messages.Last()->text.contains(named), qPrintable(tab.messages.Last()->text));
    QCOMPARE(tab.Grid()->CellText(1, 5), QString());
    QCOMPARE(tab.Grid()->CellText(1, 0), QString());
    QVERIFY(tab.Report()->Lines().isEmpty());
    QVERIFY(!tab.Picture()->HasPicture());
  }

  void readingsByBirthSign_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("picture");
    QTest::newRow("personality of 狮子座")
        << "personalityReadingButton" << 7 << 23 << "狮  子  座个性的解析：" << true;
    QTest::newRow("career has no kind word")
        << "careerReadingButton" << 7 << 23 << "狮  子  座的解析：" << true;
    QTest::newRow("strengths") << "strengthsReadingButton" << 1 << 19 << "摩  羯  座优缺点的解析：" << true;
    QTest::newRow("love, next day another sign")
        << "loveReadingButton" << 1 << 20 << "水  瓶  座爱情的解析：" << true;
    QTest::newRow("a day November lacks") << "loveReadingButton" << 11 << 31 << "爱情的解析：" << false;
  }

  void readingsByBirthSign() {
    QFETCH(QString, button);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, heading);
    QFETCH(bool, picture);
    Tab tab;
    tab.Type(QStringLiteral("王"), QStringLiteral("梓轩"));
    tab.Click("evaluateButton");  // a reading replaces the report
    tab.Type(QStringLiteral("王"), QStringLiteral("梓轩"), month, day);
    tab.Click(button.toUtf8().constData());
    const QStringList lines = tab.Report()->Lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], heading);
    QCOMPARE(LineFormat(tab.Report(), 0).foreground().color(), kOrange);
    QCOMPARE(LineFormat(tab.Report(), 1).foreground().color(), kGrey);
    if (picture) {
      QVERIFY(lines[1].length() > 20);
    } else {
      QCOMPARE(lines[1], QStringLiteral("日期有错误"));
    }
    QCOMPARE(tab.Picture()->HasPicture(), picture);
  }

  void aReadingWithoutANameOnlyTellsTheUser() {
    Tab tab;
    tab.Type(QStringLiteral("王"), QStringLiteral("梓轩"));
    tab.Click("evaluateButton");
    const QStringList before = tab.Report()->Lines();
    tab.Find<QLineEdit>("evaluationGivenNameEdit")->clear();
    tab.Click("personalityReadingButton");
    QCOMPARE(tab.messages.Count(ShownMessage::Kind::Information), 1);
    QCOMPARE(tab.Report()->Lines(), before);
    QVERIFY(tab.Picture()->HasPicture());
  }

  void theReportCountsTheBirthDatesPhases() {
    // 2020-09-15 without an hour: 庚子 乙酉 辛酉 hold no 火 and no 土.
    Tab tab;
    tab.Find<QComboBox>("evaluationYearCombo")->setCurrentText(QStringLiteral("2020"));
    tab.Type(QStringLiteral("王"), QStringLiteral("炎"), 9, 15);
    tab.Click("evaluateButton");
    const QStringList lines = tab.Report()->Lines();
    const qsizetype heading = lines.indexOf(QStringLiteral("八字五行（传统取名习俗，不是科学）："));
    QVERIFY(heading > lines.indexOf(QStringLiteral("星座解析：")));
    QCOMPARE(LineFormat(tab.Report(), static_cast<int>(heading)).foreground().color(), kOrange);
    QCOMPARE(lines.value(heading + 1), QStringLiteral("五行分布：金 4 木 1 水 1 火 0 土 0"));
    QVERIFY(lines.contains(QStringLiteral("名字补缺：八字缺火、土，此名补火")));
    QCOMPARE(lines.last(), QStringLiteral("(内容仅供参考,切勿影响正常生活!)"));
  }

  void theDefaultDateCountsNoChart() {
    // The lists show this year's 1 January from the start: that is no birth
    // date, so the report has no chart section until the user picks one.
    Tab tab;
    tab.Type(QStringLiteral("王"), QStringLiteral("炎"));
    tab.Click("evaluateButton");
    QVERIFY(tab.Report()->Lines().filter(QStringLiteral("八字五行")).isEmpty());
    QComboBox* day = tab.Find<QComboBox>("evaluationDayCombo");
    day->setCurrentIndex(14);
    emit day->activated(14);
    tab.Click("evaluateButton");
    QVERIFY(!tab.Report()->Lines().filter(QStringLiteral("八字五行")).isEmpty());
  }

  void aOneCharacterNameIsNotToldItsOuterGridsHealth() {
    Tab tab;
    tab.Type(QStringLiteral("李"), QStringLiteral("明"));
    tab.Click("evaluateButton");
    const QStringList lines = tab.Report()->Lines();
    const qsizetype outer = lines.indexOf(QRegularExpression(QStringLiteral("「李明」姓名外格.*")));
    QVERIFY(outer > 0);
    QVERIFY(lines.value(outer + 1).startsWith(QStringLiteral("说明：单姓单名的外格按公式恒为2")));
    QVERIFY(lines.filter(QStringLiteral("夭折")).isEmpty());
  }

  void anInvalidDateSaysSoInTheReport() {
    Tab tab;
    tab.Type(QStringLiteral("王"), QStringLiteral("梓轩"), 2, 30);
    tab.Click("evaluateButton");
    const QStringList lines = tab.Report()->Lines();
    QCOMPARE(lines.value(lines.indexOf(QStringLiteral("星座解析：")) + 1), QStringLiteral("日期有错误"));
    QVERIFY(!tab.Picture()->HasPicture());
    // No date, no chart.
    QVERIFY(lines.filter(QStringLiteral("五行分布")).isEmpty());
  }

  void inTheMainWindowTheTabTitlesItsMessagesWithTheCaption() {
    qorvel::testing::ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = f.Make();
    w.Start();
    QTRY_VERIFY(w.IsStartupFinished());
    w.SelectPage(static_cast<int>(NavItem::Evaluation));
    auto* page = w.findChild<EvaluationPage*>(QStringLiteral("evaluationPage"));
    QVERIFY(page && page->isVisible());
    page->findChild<QPushButton*>(QStringLiteral("evaluateButton"))->click();
    QCOMPARE(f.messages.Count(ShownMessage::Kind::Information), 1);
    QCOMPARE(f.messages.Last()->title, w.Caption());
  }
};

QTEST_MAIN(EvaluationPageTest)
#include "evaluation_page_test.moc"
