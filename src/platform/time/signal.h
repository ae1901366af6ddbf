#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/time/job.h"

template <class Signature>
class Signal;

/// A list of listeners, joined with `Scope::listen`.
///
/// Listeners may return `bool` to say that they consumed the event. They all run even so.
/// One added during an emission waits for the next; one cancelled during it does not run.
template <class Result, class... Args>
class Signal<Result(Args...)> {
 public:
  using Listener = std::function<Result(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { clear(); }

  /// Runs the listeners in the order they joined. True when one of them consumed the event.
  bool emit(Args... args) {
    dropCancelled();
    bool consumed = false;
    for (const auto& slot : std::vector(pSlots)) {
      if (!slot->live()) continue;
      if constexpr (std::is_void_v<Result>) {
        slot->callback(args...);
      } else {
        consumed |= slot->callback(args...);
      }
    }
    return consumed;
  }

  /// Cancels every listener, whoever added it.
  void clear() {
    for (const auto& slot : pSlots) slot->cancel();
  }

  int listenerCount() const { return static_cast<int>(std::ranges::count_if(pSlots, &Job::live)); }

 private:
  friend class Scope;

  std::shared_ptr<Job> connect(Listener listener) {
    dropCancelled();
    return pSlots.emplace_back(std::make_shared<CallbackJob<Listener>>(std::move(listener)));
  }

  void dropCancelled() {
    std::erase_if(pSlots, [](const auto& slot) { return !slot->live(); });
  }

  std::vector<std::shared_ptr<CallbackJob<Listener>>> pSlots;
};
