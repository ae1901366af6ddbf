#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Another program, running beside this one. No shell sees its arguments, and nothing here waits.
class Process final {
 public:
  enum class Output { Discarded, Collected };

  /// Whether a program of that name is on the search path.
  static bool isInstalled(const std::string& program);
  /// The first argument names the program. Null when it cannot be started.
  static std::shared_ptr<Process> start(std::vector<std::string> arguments, Output output);

  Process() = default;
  /// Leaves a program that still runs to itself.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  /// The exit status, or -1 after a signal; none while it runs. The system keeps a record of the
  /// program until this has told of its end.
  std::optional<int> poll();
  void terminate();

  /// What it had printed at the last `poll`.
  const std::string& output() const { return pOutput; }

 private:
  pid_t pId = 0;
  int pPipe = -1;
  std::optional<int> pStatus;
  std::string pOutput;
};
