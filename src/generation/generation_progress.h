// The progress sink of the long-running selections (name generation, poem
// names, fate draws), and their cancellation.
#pragma once

#include <atomic>

namespace qorvel {

class GenerationProgress {
 public:
  virtual ~GenerationProgress() = default;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void SetShown(bool shown) = 0;
  // Checked between candidates: a selection that is asked to stop returns
  // what it has accepted so far.
  virtual bool StopRequested() const { return false; }
};

// A sink that shows nothing; a stop flag may be attached.
class NullProgress : public GenerationProgress {
 public:
  explicit NullProgress(const std::atomic<bool>* stop = nullptr) : stop_(stop) {}
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void SetShown(bool) override {}
  bool StopRequested() const override { return stop_ && stop_->load(std::memory_order_relaxed); }

 private:
  const std::atomic<bool>* stop_;
};

}  // namespace qorvel
