// The birth-chart window driven by its four lists.
#include "calendar/ui/birth_chart_window.h"

#include <QComboBox>
#include <QTest>

#include "base/builtin_texts.h"
#include "ui_support/report_view.h"

using namespace qorvel;

namespace {

struct Chart {
  BirthChartWindow window;
  QComboBox* List(const char* name) const { return window.findChild<QComboBox*>(QString::fromUtf8(name)); }
  void Choose(int year, int month, int day, int hour) {
    List("chartYearCombo")->setCurrentText(QString::number(year));
    List("chartMonthCombo")->setCurrentText(QString::number(month));
    List("chartDayCombo")->setCurrentText(QString::number(day));
    List("chartHourCombo")->setCurrentText(QString::number(hour));
  }
  QStringList Lines() const {
    return window.findChild<ReportView*>(QStringLiteral("birthChartView"))->Lines();
  }
  QString Line(const QString& label) const {
    for (const QString& line : Lines())
      if (line.startsWith(label)) return line.mid(label.size());
    return QStringLiteral("<none>");
  }
};

const QString kHeading = QString::fromStdString(BuiltinTextUtf8(TextRole::BirthChartHeading));

}  // namespace

class BirthChartWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void openingShowsOnlyTheIntroduction() {
    Chart chart;
    QCOMPARE(chart.List("chartYearCombo")->currentText(), QStringLiteral("1960"));
    // Every year of the calendar, 1900 to 2100; the window opens on 1960.
    QCOMPARE(chart.List("chartYearCombo")->count(), 201);
    QCOMPARE(chart.List("chartYearCombo")->itemText(0), QStringLiteral("1900"));
    QCOMPARE(chart.List("chartYearCombo")->itemText(200), QStringLiteral("2100"));
    QCOMPARE(chart.List("chartMonthCombo")->currentText(), QStringLiteral("1"));
    QCOMPARE(chart.List("chartDayCombo")->currentText(), QStringLiteral("1"));
    QCOMPARE(chart.List("chartHourCombo")->currentText(), QStringLiteral("0"));
    QCOMPARE(chart.List("chartHourCombo")->count(), 24);
    QCOMPARE(chart.Lines().size(), 2);
    QCOMPARE(chart.Lines().first(), kHeading);
  }

  void theYearChangesAtTheMomentOfTheSpringBeginning_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("pillars");
    QTest::addColumn<QString>("animal");
    QTest::newRow("16时, before 立春") << 16 << "癸卯年 - 乙丑月 - 戊戌日 - 庚申时"
                                       << "兔";
    QTest::newRow("17时, after 立春") << 17 << "甲辰年 - 丙寅月 - 戊戌日 - 辛酉时"
                                      << "龙";
  }

  void theYearChangesAtTheMomentOfTheSpringBeginning() {
    QFETCH(int, hour);
    QFETCH(QString, pillars);
    QFETCH(QString, animal);
    Chart chart;
    chart.Choose(2024, 2, 4, hour);
    QCOMPARE(chart.Line(QStringLiteral("公历：")), QStringLiteral("2024年2月4日%1时(星期日)").arg(hour));
    QCOMPARE(chart.Line(QStringLiteral("农历：")), QStringLiteral("癸卯年 十二月廿五"));
    QCOMPARE(chart.Line(QStringLiteral("属相：")), animal);
    QCOMPARE(chart.Line(QStringLiteral("四柱：")), pillars);
  }

  void theChartsPhasesFollowTheChart() {
    // 庚子 乙酉 辛酉 辛卯 hold only 金, 木 and 水; the section says it is a
    // custom and follows every change.
    Chart chart;
    chart.Choose(2020, 9, 15, 5);
    QCOMPARE(chart.Line(QStringLiteral("五行分布：")), QStringLiteral("金 5 木 2 水 1 火 0 土 0"));
    QCOMPARE(chart.Line(QStringLiteral("五行所缺：")), QStringLiteral("火、土"));
    QVERIFY(chart.Lines().contains(QStringLiteral("八字五行（传统取名习俗，不是科学）：")));
    QVERIFY(!chart.Lines().filter(QStringLiteral("没有科学依据")).isEmpty());
    // Across 立春 2024 the weakest phase changes from 火 to 水.
    chart.Choose(2024, 2, 4, 16);
    QVERIFY(chart.Line(QStringLiteral("补缺建议：")).contains(QStringLiteral("属火的字")));
    chart.List("chartHourCombo")->setCurrentText(QStringLiteral("17"));
    QVERIFY(chart.Line(QStringLiteral("补缺建议：")).contains(QStringLiteral("属水的字")));
    QCOMPARE(chart.Lines().filter(QStringLiteral("五行分布：")).size(), 1);
  }

  void tenChangesLeaveOneChart() {
    Chart chart;
    for (int hour = 0; hour < 10; ++hour) chart.List("chartHourCombo")->setCurrentIndex(hour + 1);
    QCOMPARE(chart.Lines().count(QStringLiteral("公历：1960年1月1日10时(星期五)")), 1);
    QCOMPARE(chart.Lines().filter(QStringLiteral("公历：")).size(), 1);
    QCOMPARE(chart.Lines().count(kHeading), 1);
  }

  void theDayListOffersOnlyTheDaysOfTheMonth() {
    Chart chart;
    chart.Choose(2024, 1, 31, 8);
    chart.List("chartMonthCombo")->setCurrentText(QStringLiteral("2"));
    QCOMPARE(chart.List("chartDayCombo")->count(), 29);
    QCOMPARE(chart.List("chartDayCombo")->currentText(), QStringLiteral("29"));
    QVERIFY(chart.Line(QStringLiteral("公历：")).startsWith(QStringLiteral("2024年2月29日8时")));
    chart.List("chartYearCombo")->setCurrentText(QStringLiteral("2023"));
    QCOMPARE(chart.List("chartDayCombo")->count(), 28);
    QVERIFY(chart.Line(QStringLiteral("公历：")).startsWith(QStringLiteral("2023年2月28日8时")));
    chart.List("chartMonthCombo")->setCurrentText(QStringLiteral("3"));
    QCOMPARE(chart.List("chartDayCombo")->count(), 31);
    QCOMPARE(chart.List("chartDayCombo")->currentText(), QStringLiteral("28"));
    QCOMPARE(chart.Lines().filter(QStringLiteral("公历：")).size(), 1);
  }
};

QTEST_MAIN(BirthChartWindowTest)
#include "birth_chart_window_test.moc"
