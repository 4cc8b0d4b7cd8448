// The progress sink of the long-running selections (name generation, poem
// names, nicknames, fate draws) and the scope that shows it while one runs.
// Cancelling is by std::stop_token: a selection that is asked to stop
// returns what it has accepted so far.
#pragma once

namespace qorvel {

class GenerationProgress {
 public:
  virtual ~GenerationProgress() = default;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void SetShown(bool shown) = 0;
};

// A sink that shows nothing.
class NullProgress final : public GenerationProgress {
 public:
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void SetShown(bool) override {}
};

// Shows the progress for the length of one selection: maximum, position 0
// and shown on entry; position = maximum and hidden on leaving, however the
// selection ends.
class ProgressScope {
 public:
  ProgressScope(GenerationProgress& sink, int maximum) : sink_(sink), maximum_(maximum) {
    sink_.SetMaximum(maximum_);
    sink_.SetPosition(0);
    sink_.SetShown(true);
  }
  ~ProgressScope() {
    sink_.SetPosition(maximum_);
    sink_.SetShown(false);
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  void Set(int position) { sink_.SetPosition(position); }

 private:
  GenerationProgress& sink_;
  int maximum_;
};

}  // namespace qorvel
