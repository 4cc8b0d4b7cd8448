/*
 * Shows and edits the BabyProfile held by a BabyProfileStore in one of two layouts: a form of
 * combo boxes (kPanel) or a grid with radio buttons. The constructor builds the controls, fills
 * the lists, shows the stored profile and only then connects signals, so the setup never sends an
 * edit. Each user change rebuilds a whole profile from the controls and hands it to store_.Edit.
 * The store's changed signal then shows it again, and showing_ keeps the control updates of Show
 * from being taken for edits. CheckTypedSurname and SurnameWarning turn a faulty surname into a
 * warning text.
 */
#include "ui_support/baby_profile_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "base/builtin_texts.h"
#include "session/baby_profile_store.h"
#include "settings/basic_info.h"
#include "ui_support/gbk_qt.h"

namespace qorvel {

namespace {

// The surname box holds at most this many characters as typed (blanks too).
constexpr int kSurnameMaxLength = 8;

QComboBox* MakeCombo(QWidget* parent, const QString& name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  return combo;
}

// The range is inclusive and its items start at index 0. For months 1..12, index = value - 1,
// which FromControls and Show rely on.
void AddNumbers(QComboBox* combo, int from, int to) {
  for (int i = from; i <= to; ++i) combo->addItem(QString::number(i));
}

// The date types in the order of BirthDateKind.
QStringList DateKindCaptions() {
  // The position in this list is cast straight to BirthDateKind in FromControls and cast back in
  // Show.
  return {QStringLiteral("公历"), QStringLiteral("农历"), QStringLiteral("预产期"), QStringLiteral("未知")};
}

}  // namespace

QString SurnameWarning(const SurnameCheck& check) {
  // kNone falls through to the empty string, which means no warning.
  switch (check.fault) {
    case SurnameFault::kNone:
      break;
    case SurnameFault::kEmpty:
      return QString::fromStdString(BuiltinTextUtf8(TextRole::NamingEmptySurname));
    case SurnameFault::kUnknownCharacter:
      return QStringLiteral("宝宝姓氏里的“%1”不在字库中，无法计算笔画和评分，请检查是否输入有误。")
          .arg(FromGbk(check.character));
    case SurnameFault::kTooLong:
      return QStringLiteral("宝宝姓氏最多两个字（复姓如“欧阳”算两个字），请检查是否输入有误。");
  }
  return {};
}

BabyProfileForm::BabyProfileForm(BabyProfileStore& store, Style style, QWidget* parent)
    : QWidget(parent), store_(store), style_(style) {
  setObjectName(style == Style::kPanel ? QStringLiteral("homeProfileForm")
                                       : QStringLiteral("namingProfileForm"));
  if (style == Style::kPanel)
    BuildPanel();
  else
    BuildCompact();
  // FillLists runs after either builder has made the controls it uses. The controls the chosen
  // style does not build stay null: sexList_ and lengthList_ in the grid, the radio buttons in the
  // panel.
  FillLists();
  Show(store_.Profile());
  ConnectControls();
  // Every store change, the form's own edits included, is shown again here.
  connect(&store_, &BabyProfileStore::changed, this, [this] { Show(store_.Profile()); });
}

void BabyProfileForm::BuildPanel() {
  auto* form = new QFormLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setHorizontalSpacing(12);
  form->setVerticalSpacing(8);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

  surname_ = new QLineEdit(this);
  surname_->setObjectName(QStringLiteral("surnameEdit"));
  surname_->setPlaceholderText(QStringLiteral("例如：李"));
  form->addRow(QStringLiteral("宝宝姓氏："), surname_);

  calendarType_ = MakeCombo(this, QStringLiteral("calendarTypeCombo"));
  form->addRow(QStringLiteral("日期类型："), calendarType_);

  auto* date = new QHBoxLayout;
  date->setSpacing(4);
  year_ = MakeCombo(this, QStringLiteral("yearCombo"));
  month_ = MakeCombo(this, QStringLiteral("monthCombo"));
  day_ = MakeCombo(this, QStringLiteral("dayCombo"));
  const auto unit = [this](const QString& text) { return new QLabel(text, this); };
  date->addWidget(year_, 3);
  date->addWidget(unit(QStringLiteral("年")));
  date->addWidget(month_, 2);
  date->addWidget(unit(QStringLiteral("月")));
  date->addWidget(day_, 2);
  date->addWidget(unit(QStringLiteral("日")));
  // Adding a layout as the field is what lets AssignAccessibleNames find this row's label through
  // labelForField.
  form->addRow(QStringLiteral("出生日期："), date);

  auto* hour = new QHBoxLayout;
  hour->setSpacing(4);
  hour_ = MakeCombo(this, QStringLiteral("hourCombo"));
  hour->addWidget(hour_, 2);
  hour->addWidget(unit(QStringLiteral("时")));
  hour->addStretch(5);
  form->addRow(QStringLiteral("出生时辰："), hour);

  sexList_ = MakeCombo(this, QStringLiteral("sexCombo"));
  sexList_->addItems({QStringLiteral("男"), QStringLiteral("女")});
  form->addRow(QStringLiteral("宝宝性别："), sexList_);
  lengthList_ = MakeCombo(this, QStringLiteral("nameLengthCombo"));
  lengthList_->addItems({QStringLiteral("单名（一个字）"), QStringLiteral("双名（两个字）")});
  form->addRow(QStringLiteral("单名双名："), lengthList_);
}

void BabyProfileForm::BuildCompact() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  const auto label = [this](const QString& text) { return new QLabel(text, this); };

  surname_ = new QLineEdit(this);
  surname_->setObjectName(QStringLiteral("namingSurnameEdit"));
  surname_->setPlaceholderText(QStringLiteral("例如：林"));
  grid->addWidget(label(QStringLiteral("宝宝姓氏")), 0, 0);
  grid->addWidget(surname_, 0, 1, 1, 6);

  boy_ = new QRadioButton(QStringLiteral("男"), this);
  boy_->setObjectName(QStringLiteral("boyRadio"));
  girl_ = new QRadioButton(QStringLiteral("女"), this);
  girl_->setObjectName(QStringLiteral("girlRadio"));
  // The group makes the two radios exclusive; parenting it to the form ties its lifetime to the
  // form.
  auto* sex = new QButtonGroup(this);
  sex->addButton(boy_);
  sex->addButton(girl_);
  grid->addWidget(label(QStringLiteral("宝宝性别")), 1, 0);
  grid->addWidget(boy_, 1, 1, 1, 2);
  grid->addWidget(girl_, 1, 3, 1, 2);

  oneChar_ = new QRadioButton(QStringLiteral("单名（一个字）"), this);
  oneChar_->setObjectName(QStringLiteral("twoCharsRadio"));
  twoChars_ = new QRadioButton(QStringLiteral("双名（两个字）"), this);
  twoChars_->setObjectName(QStringLiteral("threeCharsRadio"));
  auto* length = new QButtonGroup(this);
  length->addButton(oneChar_);
  length->addButton(twoChars_);
  grid->addWidget(label(QStringLiteral("单名双名")), 2, 0);
  grid->addWidget(oneChar_, 2, 1, 1, 3);
  grid->addWidget(twoChars_, 2, 4, 1, 3);

  calendarType_ = MakeCombo(this, QStringLiteral("namingCalendarTypeCombo"));
  hour_ = MakeCombo(this, QStringLiteral("namingHourCombo"));
  grid->addWidget(label(QStringLiteral("宝宝生日")), 3, 0);
  grid->addWidget(calendarType_, 3, 1, 1, 2);
  grid->addWidget(hour_, 3, 3, 1, 2);
  grid->addWidget(label(QStringLiteral("时")), 3, 5);

  year_ = MakeCombo(this, QStringLiteral("namingYearCombo"));
  month_ = MakeCombo(this, QStringLiteral("namingMonthCombo"));
  day_ = MakeCombo(this, QStringLiteral("namingDayCombo"));
  auto* date = new QHBoxLayout;
  date->setSpacing(4);
  date->addWidget(year_, 4);
  date->addWidget(label(QStringLiteral("年")));
  date->addWidget(month_, 3);
  date->addWidget(label(QStringLiteral("月")));
  date->addWidget(day_, 3);
  date->addWidget(label(QStringLiteral("日")));
  grid->addLayout(date, 4, 1, 1, 6);
  // Column 6 takes the spare width, so the fields to its left keep their natural size.
  grid->setColumnStretch(6, 1);
  grid->setRowStretch(5, 1);
}

QWidget* BabyProfileForm::SexControl() const {
  // The grid has no sex combo, so the boy radio stands for the pair.
  return style_ == Style::kPanel ? static_cast<QWidget*>(sexList_) : boy_;
}

void BabyProfileForm::AppendRow(QWidget* widget) {
  if (auto* form = qobject_cast<QFormLayout*>(layout())) {
    form->addRow(QString(), widget);
  } else if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    // New grid rows sit under the fields, in column 1 across six columns.
    grid->addWidget(widget, grid->rowCount(), 1, 1, 6);
  }
}

void BabyProfileForm::FillLists() {
  // The limit counts characters as typed, blanks included.
  surname_->setMaxLength(kSurnameMaxLength);
  calendarType_->addItems(DateKindCaptions());
  AddNumbers(year_, kBirthFirstYear, kBirthLastYear);
  year_->setMaxVisibleItems(16);
  AddNumbers(month_, 1, kMonthCount);
  AddNumbers(day_, 1, kDayCount);
  // Hours are listed as 1..kHourCount, so index = hour - 1.
  AddNumbers(hour_, 1, kHourCount);
}

void BabyProfileForm::ConnectControls() {
  connect(surname_, &QLineEdit::textChanged, this, &BabyProfileForm::OnControlChanged);
  // The null check skips the combos that the grid style does not build.
  for (QComboBox* list : {calendarType_, year_, month_, day_, hour_, sexList_, lengthList_}) {
    if (list) connect(list, &QComboBox::currentIndexChanged, this, &BabyProfileForm::OnControlChanged);
  }
  for (QRadioButton* radio : {boy_, girl_, oneChar_, twoChars_}) {
    if (radio)
      connect(radio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OnControlChanged();
      });
  }
}

void BabyProfileForm::OnControlChanged() {
  // Without this guard, every control Show sets would send the profile back to the store halfway
  // through being shown.
  if (!showing_) store_.Edit(FromControls());
}

BabyProfile BabyProfileForm::FromControls() const {
  // The profile starts from the stored one, so a surname that cannot be converted to GBK keeps its
  // stored value.
  BabyProfile p = store_.Profile();
  if (const std::optional<std::string> surname = ToGbk(surname_->text())) p.surname = *surname;
  // An empty combo's index -1 maps to the first date kind.
  p.birth.kind = static_cast<BirthDateKind>(std::max(calendarType_->currentIndex(), 0));
  // An empty year text converts to 0.
  p.birth.year = year_->currentText().toInt();
  p.birth.month = month_->currentIndex() + 1;
  p.birth.day = day_->currentIndex() + 1;
  // When no hour is selected, the hour is stored as unknown.
  if (hour_->currentIndex() < 0)
    p.birth.hour.reset();
  else
    p.birth.hour = hour_->currentIndex() + 1;
  const bool girl = style_ == Style::kPanel ? sexList_->currentIndex() == 1 : girl_->isChecked();
  p.sex = girl ? SexCode::Girl : SexCode::Boy;
  const bool two = style_ == Style::kPanel ? lengthList_->currentIndex() == 1 : twoChars_->isChecked();
  p.length = two ? NameLengthCode::TwoChars : NameLengthCode::OneChar;
  return p;
}

void BabyProfileForm::Show(const BabyProfile& p) {
  showing_ = true;
  // A box holding what the profile cannot keep is left as typed until the
  // surname changes elsewhere.
  const std::optional<std::string> typed = ToGbk(surname_->text());
  // GBK text is replaced only when it differs from the profile, so an edit's own echo leaves the
  // box and its cursor alone. Text outside GBK never reaches the profile: if "李" was stored and
  // shown, the echo finds shownSurname_ unchanged and the box keeps what was typed.
  if (typed ? *typed != p.surname : p.surname != shownSurname_) surname_->setText(FromGbk(p.surname));
  shownSurname_ = p.surname;
  calendarType_->setCurrentIndex(static_cast<int>(p.birth.kind));
  // A year of 0 leaves the year combo as it was. A year missing from the list is appended so it
  // can be selected.
  if (p.birth.year > 0) {
    const QString year = QString::number(p.birth.year);
    if (year_->findText(year) < 0) year_->addItem(year);
    year_->setCurrentText(year);
  }
  // Out-of-range values are clamped for display: month 0 shows as 1 and month 13 as 12.
  month_->setCurrentIndex(std::clamp(p.birth.month, 1, kMonthCount) - 1);
  day_->setCurrentIndex(std::clamp(p.birth.day, 1, kDayCount) - 1);
  // An unknown hour clears the selection (index -1).
  hour_->setCurrentIndex(p.birth.hour ? std::clamp(*p.birth.hour, 1, kHourCount) - 1 : -1);
  const bool girl = p.sex == SexCode::Girl;
  const bool two = p.length == NameLengthCode::TwoChars;
  if (style_ == Style::kPanel) {
    sexList_->setCurrentIndex(girl ? 1 : 0);
    lengthList_->setCurrentIndex(two ? 1 : 0);
  } else {
    (girl ? girl_ : boy_)->setChecked(true);
    (two ? twoChars_ : oneChar_)->setChecked(true);
  }
  showing_ = false;
}

BabyProfileForm::Checked BabyProfileForm::CheckTypedSurname() {
  Checked result;
  const QString typed = surname_->text();
  // A refusal carries only the warning; result.surname keeps its default.
  const auto refuse = [&](const QString& warning) {
    result.warning = warning;
    return result;
  };
  const std::optional<std::string> gbk = ToGbk(typed);
  // The blank check comes before the GBK check, so an all-blank box gets the empty-surname
  // warning.
  if (typed.trimmed().isEmpty())
    return refuse(QString::fromStdString(BuiltinTextUtf8(TextRole::NamingEmptySurname)));
  if (!gbk)
    return refuse(
        QStringLiteral("宝宝姓氏里的“%1”无法使用，请换一个写法。").arg(FirstCharacterOutsideGbk(typed)));
  const SurnameCheck check = CheckSurname(*gbk);
  // The surname from CheckSurname is passed on even when a warning comes with it.
  result.surname = check.surname;
  result.warning = SurnameWarning(check);
  return result;
}

}  // namespace qorvel
