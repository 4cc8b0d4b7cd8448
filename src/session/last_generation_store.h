// The last generation of the naming tab: its surname and its given names,
// read by the high-score list. The names are empty until a generation ran
// and while one runs.
#pragma once

#include <QObject>
#include <string>
#include <vector>

namespace qorvel {

struct LastGeneration {
  std::string surname;             // GBK, as typed when it was accepted
  std::vector<std::string> names;  // GBK given names in the generator's order
  std::string emptyReason;         // GBK: why it found nothing, when it did not
};

class LastGenerationStore : public QObject {
  Q_OBJECT

 public:
  explicit LastGenerationStore(QObject* parent = nullptr) : QObject(parent) {}

  const LastGeneration& Current() const { return last_; }
  // A generation for `surname` starts: the names of the one before go.
  void Start(std::string surname);
  // The generation finished with these names (or none, and why).
  void Finish(std::vector<std::string> names, std::string emptyReason);
  // The whole record at once (the tests and the scripted tours).
  void Replace(LastGeneration last);

 signals:
  void changed();

 private:
  LastGeneration last_;
};

}  // namespace qorvel
