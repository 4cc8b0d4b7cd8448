#include "numerology/ui/evaluation_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "appearance/ui/app_style.h"
#include "base/builtin_texts.h"
#include "calendar/chart_phases.h"
#include "numerology/char_tables.h"
#include "numerology/evaluation_report.h"
#include "numerology/zodiac_sign.h"
#include "ui_support/details_grid_view.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"
#include "ui_support/report_view.h"
#include "ui_support/sign_picture.h"

namespace qorvel {
namespace {

// Every year the calendar counts charts for.
constexpr int kFirstYear = kPillarsFirstDay.year;
constexpr int kLastYear = kPillarsLastDay.year;
// A surname and a given name hold one or two characters each.
constexpr int kMaxPartCharacters = 2;

struct ReadingButton {
  ReadingKind kind;
  const char* caption;
  const char* objectName;
};
const ReadingButton kReadingButtons[] = {
    {ReadingKind::kPersonality, "个性解析", "personalityReadingButton"},
    {ReadingKind::kLove, "爱情解析", "loveReadingButton"},
    {ReadingKind::kCareer, "事业解析", "careerReadingButton"},
    {ReadingKind::kStrengths, "优缺点解析", "strengthsReadingButton"},
};

QComboBox* MakeCombo(QWidget* parent, const char* name, int from, int to) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromUtf8(name));
  for (int i = from; i <= to; ++i) combo->addItem(QString::number(i));
  return combo;
}

// A typed name part without blanks: a blank inside a name is a typing slip,
// and the tables know no blank.
QString WithoutBlanks(const QString& text) {
  QString out;
  for (QChar c : text)
    if (!c.isSpace()) out.append(c);
  return out;
}

qsizetype CharacterCount(const QString& text) { return text.toUcs4().size(); }

}  // namespace

EvaluationPage::EvaluationPage(MessageService& messages, int currentYear, QWidget* parent)
    : QFrame(parent), messages_(messages) {
  setObjectName(QStringLiteral("evaluationPage"));
  setAttribute(Qt::WA_StyledBackground);
  ApplyStandardLook(this);
  setStyleSheet(
      styleSheet() +
      palette::Themed(u"QFrame#evaluationPage{background:@card;border:1px solid @line;"
                      "border-radius:14px;}"
                      "QScrollArea#evaluationScroll,QWidget#evaluationContent{background:transparent;}"));

  // In a window smaller than the tab's controls need, the tab scrolls
  // instead of squeezing them.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("evaluationScroll"));
  scroll->setAccessibleName(QStringLiteral("姓名评分"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("evaluationContent"));
  content->setAutoFillBackground(false);
  scroll->setWidget(content);
  outer->addWidget(scroll);

  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(15, 11, 15, 15);
  layout->setSpacing(12);

  // The name and the birth date.
  auto* input = new QGroupBox(QStringLiteral("请输入要评测的姓名："), content);
  input->setObjectName(QStringLiteral("evaluationInputGroup"));
  auto* row = new QHBoxLayout(input);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(6);
  const auto label = [input](const char* text) { return new QLabel(QString::fromUtf8(text), input); };
  surname_ = new QLineEdit(input);
  surname_->setObjectName(QStringLiteral("evaluationSurnameEdit"));
  surname_->setPlaceholderText(QStringLiteral("例如：王"));
  surname_->setMaxLength(8);
  given_ = new QLineEdit(input);
  given_->setObjectName(QStringLiteral("evaluationGivenNameEdit"));
  given_->setPlaceholderText(QStringLiteral("例如：梓轩"));
  given_->setMaxLength(8);
  sex_ = new QComboBox(input);
  sex_->setObjectName(QStringLiteral("evaluationSexCombo"));
  sex_->addItems({QStringLiteral("男"), QStringLiteral("女")});
  year_ = MakeCombo(input, "evaluationYearCombo", kFirstYear, kLastYear);
  year_->setMaxVisibleItems(16);
  year_->setCurrentText(QString::number(currentYear));
  month_ = MakeCombo(input, "evaluationMonthCombo", 1, 12);
  day_ = MakeCombo(input, "evaluationDayCombo", 1, 31);
  // The lists show a date from the start; only a date the user picks is a
  // birth date the report counts the chart's phases for.
  for (QComboBox* combo : {year_, month_, day_}) {
    connect(combo, &QComboBox::activated, this, [this] { dateChosen_ = true; });
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { dateChosen_ = true; });
  }
  auto* evaluate = new QPushButton(QStringLiteral("姓名评分"), input);
  evaluate->setObjectName(QStringLiteral("evaluateButton"));
  evaluate->setProperty("primary", true);
  evaluate->setMinimumHeight(30);
  connect(evaluate, &QPushButton::clicked, this, &EvaluationPage::Evaluate);
  connect(surname_, &QLineEdit::returnPressed, this, &EvaluationPage::Evaluate);
  connect(given_, &QLineEdit::returnPressed, this, &EvaluationPage::Evaluate);

  row->addWidget(label("姓："));
  row->addWidget(surname_, 2);
  row->addSpacing(6);
  row->addWidget(label("名："));
  row->addWidget(given_, 3);
  row->addSpacing(10);
  row->addWidget(label("性别："));
  row->addWidget(sex_, 1);
  row->addSpacing(10);
  row->addWidget(label("出生日期："));
  row->addWidget(year_, 2);
  row->addWidget(label("年"));
  row->addWidget(month_, 1);
  row->addWidget(label("月"));
  row->addWidget(day_, 1);
  row->addWidget(label("日"));
  row->addSpacing(12);
  row->addWidget(evaluate);
  layout->addWidget(input);

  // The grid, the sign and its readings on the left, the report on the right.
  auto* body = new QHBoxLayout;
  body->setSpacing(16);
  auto* left = new QVBoxLayout;
  left->setSpacing(12);
  grid_ = new DetailsGridView(content);
  grid_->setObjectName(QStringLiteral("nameDetailsGrid"));
  left->addWidget(grid_);

  auto* sign = new QGroupBox(QStringLiteral("星座解析"), content);
  sign->setObjectName(QStringLiteral("signGroup"));
  auto* signLayout = new QHBoxLayout(sign);
  signLayout->setContentsMargins(12, 8, 12, 8);
  signLayout->setSpacing(12);
  auto* pictureColumn = new QVBoxLayout;
  pictureColumn->setSpacing(4);
  picture_ = new SignPicture(sign);
  picture_->setObjectName(QStringLiteral("signPicture"));
  picture_->setFixedSize(104, 112);
  pictureColumn->addWidget(picture_, 0, Qt::AlignHCenter);
  pictureColumn->addStretch(1);
  signLayout->addLayout(pictureColumn);
  auto* buttons = new QGridLayout;
  buttons->setSpacing(8);
  int index = 0;
  for (const ReadingButton& b : kReadingButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), sign);
    button->setObjectName(QString::fromUtf8(b.objectName));
    button->setMinimumHeight(30);
    const ReadingKind kind = b.kind;
    connect(button, &QPushButton::clicked, this, [this, kind] { ShowReading(kind); });
    buttons->addWidget(button, index / 2, index % 2);
    ++index;
  }
  auto* hint = new QLabel(QStringLiteral("按所选出生月、日的星座解读性格、爱情、事业和优缺点。"), sign);
  hint->setProperty("role", "muted");
  hint->setWordWrap(true);
  buttons->addWidget(hint, 2, 0, 1, 2);
  buttons->setRowStretch(3, 1);
  signLayout->addLayout(buttons, 1);
  left->addWidget(sign, 1);

  report_ = new ReportView(content);
  report_->setObjectName(QStringLiteral("evaluationReport"));
  report_->setAccessibleName(QStringLiteral("评分报告"));
  report_->setPlaceholderText(
      QStringLiteral("输入姓名后点击“姓名评分”，这里会显示五格、三才、星座和八字五行的解析。"));
  body->addLayout(left, 5);
  body->addWidget(report_, 6);
  layout->addLayout(body, 1);
}

QString EvaluationPage::Caption() const {
  const QString title = window()->windowTitle();
  return title.isEmpty() ? QStringLiteral("姓名评分") : title;
}

int EvaluationPage::Month() const { return month_->currentIndex() < 0 ? 0 : month_->currentText().toInt(); }
int EvaluationPage::Day() const { return day_->currentIndex() < 0 ? 0 : day_->currentText().toInt(); }

bool EvaluationPage::NamePresent() {
  const QString surname = WithoutBlanks(surname_->text());
  const QString given = WithoutBlanks(given_->text());
  if (!surname.isEmpty() && !given.isEmpty()) return true;
  messages_.Information(this, Caption(),
                        QString::fromStdString(BuiltinTextUtf8(TextRole::EvaluationNeedsName)));
  (surname.isEmpty() ? surname_ : given_)->setFocus(Qt::OtherFocusReason);
  return false;
}

std::optional<EvaluationPage::TypedName> EvaluationPage::ReadScorableName() {
  if (!NamePresent()) return std::nullopt;
  const QString surname = WithoutBlanks(surname_->text());
  const QString given = WithoutBlanks(given_->text());
  const auto unknown = [this](const QString& character) {
    messages_.Warning(
        this, Caption(),
        QStringLiteral("“%1”不在本程序的字库里，无法计算笔画和评分。请检查是否输错，或换一个字。")
            .arg(character));
  };
  for (const QString& part : {surname, given}) {
    const QString outside = FirstCharacterOutsideGbk(part);
    if (!outside.isEmpty()) {
      unknown(outside);
      return std::nullopt;
    }
  }
  TypedName name{ToGbk(surname).value_or(""), ToGbk(given).value_or("")};
  for (const std::string& part : {name.surname, name.given}) {
    const std::string_view character = FirstUnknownChar(part);
    if (!character.empty()) {
      unknown(FromGbk(character));
      return std::nullopt;
    }
  }
  if (CharacterCount(surname) > kMaxPartCharacters || CharacterCount(given) > kMaxPartCharacters) {
    messages_.Warning(this, Caption(),
                      QStringLiteral("姓和名各可填一到两个字（复姓如“欧阳”填在“姓”里），请修改后再评分。"));
    return std::nullopt;
  }
  return name;
}

void EvaluationPage::Evaluate() {
  const std::optional<TypedName> name = ReadScorableName();
  if (!name) return;
  grid_->ShowDetails(NameDetailsGrid(name->surname, name->given));
  const int month = Month();
  const int day = Day();
  // The tab has no hour: the chart's phases count the year, month and day,
  // and only of a date the user chose.
  const std::optional<ChartPhases> chart =
      dateChosen_ ? DayChartPhases(year_->currentText().toInt(), month, day) : std::nullopt;
  report_->ShowLines(EvaluationReport(name->surname, name->given, month, day, chart ? &*chart : nullptr));
  ShowSign(month, day);
}

void EvaluationPage::ShowReading(ReadingKind kind) {
  if (!NamePresent()) return;
  const int month = Month();
  const int day = Day();
  report_->ShowLines(CharacterReadingLines(kind, month, day));
  ShowSign(month, day);
}

void EvaluationPage::ShowSign(int month, int day) {
  picture_->ShowPicture(ZodiacPicture(month, day));
  // The picture names its sign; readers of the screen hear it too.
  picture_->setAccessibleName(WithoutBlanks(FromGbk(ZodiacSign(month, day))));
}

}  // namespace qorvel
