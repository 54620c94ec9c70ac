// The bounded queue between the cycle and an output's thread. Putting in
// never waits: when the queue is full, the oldest entry is dropped and
// counted. Taking out waits on a condition variable, never by polling.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace kalmo {

template <typename T>
class BegrenzteWarteschlange {
 public:
  explicit BegrenzteWarteschlange(size_t groesse) : groesse_(groesse ? groesse : 1) {}

  void Hinein(T t) {
    {
      std::lock_guard<std::mutex> l(sperre_);
      if (geschlossen_) return;
      if (eintraege_.size() >= groesse_) {
        eintraege_.pop_front();
        ++verworfen_;
      }
      eintraege_.push_back(std::move(t));
    }
    da_.notify_one();
  }

  // The oldest entry; empty when the time has passed or the queue is closed
  // and empty.
  std::optional<T> Heraus(std::chrono::steady_clock::time_point bis) {
    std::unique_lock<std::mutex> l(sperre_);
    da_.wait_until(l, bis, [this] { return !eintraege_.empty() || geschlossen_; });
    if (eintraege_.empty()) return std::nullopt;
    T t = std::move(eintraege_.front());
    eintraege_.pop_front();
    return t;
  }

  // No entry is taken any more; a waiting Heraus returns what is left.
  void Schliessen() {
    {
      std::lock_guard<std::mutex> l(sperre_);
      geschlossen_ = true;
    }
    da_.notify_all();
  }

  bool Geschlossen() const {
    std::lock_guard<std::mutex> l(sperre_);
    return geschlossen_;
  }

  // The entries dropped since the last call.
  uint64_t VerworfenAbholen() {
    std::lock_guard<std::mutex> l(sperre_);
    uint64_t n = verworfen_;
    verworfen_ = 0;
    return n;
  }

  size_t Anzahl() const {
    std::lock_guard<std::mutex> l(sperre_);
    return eintraege_.size();
  }

 private:
  const size_t groesse_;
  mutable std::mutex sperre_;
  std::condition_variable da_;
  std::deque<T> eintraege_;
  uint64_t verworfen_ = 0;
  bool geschlossen_ = false;
};

}  // namespace kalmo
