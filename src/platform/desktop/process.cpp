/*
 * Starts other programs and follows them without blocking. `start` makes a pipe if the output is
 * wanted and hands its write end to `spawn`; after that, `poll` both fetches the exit status and
 * empties the pipe, so the owner has to keep calling it.
 */
#include "platform/desktop/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

namespace {

/// `output` is a descriptor, or -1 for nowhere.
std::optional<pid_t> spawn(std::vector<std::string>& arguments, int output) {
  std::vector<char*> list;
  // The list points into the strings of `arguments`, which must stay unchanged until the program
  // is started.
  for (std::string& argument : arguments) list.push_back(argument.data());
  list.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output < 0) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    // The copy made here does not inherit close-on-exec, so the program keeps its output while the
    // pipe's own descriptors close.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  }
  // A browser outlives the app, and must not keep its sound device or its camera open.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  pid_t id = 0;
  const int error = posix_spawnp(&id, list.front(), &actions, nullptr, list.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error ? std::nullopt : std::optional(id);
}

}  // namespace

bool Process::isInstalled(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    folder += '/';
    folder += program;
    if (::access(folder.c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::shared_ptr<Process> Process::start(std::vector<std::string> arguments, Output output) {
  auto process = std::make_shared<Process>();
  int ends[2] = {-1, -1};
  if (output == Output::Collected) {
    if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
    // Stored before the program starts, so that the destructor closes it if the start fails.
    process->pPipe = ends[0];
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  }
  const auto id = spawn(arguments, ends[1]);
  if (ends[1] >= 0) ::close(ends[1]);
  if (!id) return nullptr;
  process->pId = *id;
  return process;
}

Process::~Process() {
  if (pPipe >= 0) ::close(pPipe);
}

std::optional<int> Process::poll() {
  // Once the end has been told, the system may give the same id to another program, so it must not
  // be asked for again.
  if (pStatus) return pStatus;
  int status = 0;
  // Asking before reading matters: if the program has ended, all it wrote is already in the pipe,
  // and the loop below collects it. The other way round, its last words could be missed.
  if (const pid_t ended = ::waitpid(pId, &status, WNOHANG); ended != 0) {
    pStatus = ended == pId && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  char block[4096];
  for (ssize_t count; pPipe >= 0 && (count = ::read(pPipe, block, sizeof block)) > 0;) {
    pOutput.append(block, count);
  }
  return pStatus;
}

void Process::terminate() {
  // Polling first keeps the signal from an id that is no longer this program's. The end still has
  // to be fetched by a later `poll`.
  if (!poll()) ::kill(pId, SIGTERM);
}
