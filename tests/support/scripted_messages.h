// A message service for window tests: it records every message and answers
// questions from a queue the test fills in advance. A question nobody
// expected is recorded and answered No, and the test sees it in `unexpected`.
#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "ui_support/message_service.h"

namespace qorvel::testing {

struct ShownMessage {
  enum class Kind { Information, Warning, Error, Question };
  Kind kind;
  QString title;
  QString text;
};

class ScriptedMessages final : public MessageService {
 public:
  void AnswerNext(bool yes) { answers_.push_back(yes); }

  void Information(QWidget*, const QString& title, const QString& text) override {
    shown.append({ShownMessage::Kind::Information, title, text});
  }
  void Warning(QWidget*, const QString& title, const QString& text) override {
    shown.append({ShownMessage::Kind::Warning, title, text});
  }
  void Error(QWidget*, const QString& title, const QString& text) override {
    shown.append({ShownMessage::Kind::Error, title, text});
  }
  bool Question(QWidget*, const QString& title, const QString& text) override {
    shown.append({ShownMessage::Kind::Question, title, text});
    if (answers_.empty()) {
      ++unexpected;
      return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
  }

  int Count(ShownMessage::Kind kind) const {
    int n = 0;
    for (const auto& m : shown) n += m.kind == kind ? 1 : 0;
    return n;
  }
  const ShownMessage* Last() const { return shown.isEmpty() ? nullptr : &shown.last(); }
  bool AllAnswersUsed() const { return answers_.empty(); }

  QList<ShownMessage> shown;
  int unexpected = 0;

 private:
  std::deque<bool> answers_;
};

}  // namespace qorvel::testing
