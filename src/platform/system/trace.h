#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <utility>

enum class TraceKind {
  Note,
  /// A picture, sound or description that was asked for is missing or broken.
  BadResource,
};

/// The one way out for lines meant for developers: errors that were coped with, states passed.
class Tracer {
 public:
  using Observer = std::function<void(TraceKind, const std::string&)>;

  /// The observer is told every line, printed or not.
  explicit Tracer(Observer observer = {}) : pObserver(std::move(observer)) {}

  /// Whether lines go to the standard error stream. At first they do not.
  void setPrinting(bool printing) { pPrinting = printing; }
  bool printing() const { return pPrinting; }

  void write(TraceKind kind, const std::string& line) const;

 private:
  Observer pObserver;
  bool pPrinting = false;
};

extern Tracer* gTracer;

template <class... Args>
void trace(fmt::format_string<Args...> format, Args&&... args) {
  if (gTracer) gTracer->write(TraceKind::Note, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void traceBadResource(fmt::format_string<Args...> format, Args&&... args) {
  if (!gTracer) return;
  gTracer->write(TraceKind::BadResource, fmt::format(format, std::forward<Args>(args)...));
}
