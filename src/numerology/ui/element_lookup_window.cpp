#include "numerology/ui/element_lookup_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "numerology/char_tables.h"
#include "numerology/phases.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/palette.h"

namespace qorvel {

ElementLookupWindow::ElementLookupWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("elementLookupWindow"));
  setWindowTitle(QStringLiteral("汉字五行"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 16);
  layout->setSpacing(10);

  auto* lookup = new QHBoxLayout;
  lookup->setSpacing(8);
  lookup->addWidget(new QLabel(QStringLiteral("请输入要查询的字："), this));
  character_ = new QLineEdit(this);
  character_->setObjectName(QStringLiteral("elementCharacterEdit"));
  character_->setMaxLength(8);
  character_->setFixedWidth(72);
  lookup->addWidget(character_);
  lookup->addSpacing(12);
  lookup->addWidget(new QLabel(QStringLiteral("五行属性："), this));
  phase_ = new QLabel(this);
  phase_->setObjectName(QStringLiteral("elementPhaseLabel"));
  phase_->setMinimumWidth(32);
  phase_->setStyleSheet(palette::Themed(u"color:@coral;font-size:15pt;font-weight:600;"));
  lookup->addWidget(phase_);
  lookup->addStretch(1);
  layout->addLayout(lookup);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("elementSeparator"));
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(palette::Themed(u"color:@line;"));
  layout->addWidget(line);

  auto* question = new QLabel(QStringLiteral("什么是五行?"), this);
  question->setProperty("role", "heading");
  layout->addWidget(question);
  auto* answer = new QLabel(
      QStringLiteral(
          "答：五行指水、火、木、金、土。五行学说认为，五行是构成宇宙的基本物质元素，宇宙间各种物质都可以"
          "按照这五种基本物质的属性来归类，五行之间存在着一定的联系。"),
      this);
  answer->setObjectName(QStringLiteral("elementExplanation"));
  answer->setWordWrap(true);
  layout->addWidget(answer);
  layout->addStretch(1);

  connect(character_, &QLineEdit::textChanged, this, &ElementLookupWindow::ShowPhase);
  setMinimumWidth(400);
  resize(420, 200);
}

void ElementLookupWindow::ShowPhase(const QString& text) {
  if (text.isEmpty()) {
    phase_->clear();
    return;
  }
  // A character GBK lacks is in no list either.
  const std::optional<std::string> gbk = ToGbk(text);
  phase_->setText(FromGbk(gbk ? CharElement(*gbk) : std::string(PhaseName(Phase::kNone))));
}

}  // namespace qorvel
