#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/system/trace.h"

namespace fs = std::filesystem;

Files* gFiles = nullptr;

namespace {

bool staysInside(const std::string& name) {
  if (name.starts_with('/') || name.find('\0') != std::string::npos) return false;
  const fs::path normal = fs::path(name).lexically_normal();
  return normal.empty() || *normal.begin() != "..";
}

Outcome refused(const Path& path) { return {path.name + ": not a place that can be written"}; }

Outcome outcomeOf(bool succeeded, const Path& path) {
  if (succeeded) return {};
  return {path.name + ": " + std::strerror(errno)};
}

std::optional<std::string> readAll(int file) {
  std::string bytes;
  char block[1 << 16];
  while (const ssize_t count = ::read(file, block, sizeof block)) {
    if (count < 0 && errno != EINTR) return std::nullopt;
    if (count > 0) bytes.append(block, count);
  }
  return bytes;
}

bool writeAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) bytes.remove_prefix(written);
  }
  return true;
}

void flushFolder(const fs::path& folder) {
  const int file = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (file < 0) return;
  ::fsync(file);
  ::close(file);
}

}  // namespace

/// The files on their way, by their place on the machine, and the thread that writes them.
///
/// An entry stays queued while it is being written, so that reads never fall back on the old
/// file in the meantime; the writer drops it afterwards only if no newer bytes have replaced it.
/// Writes of files, from either thread, are one at a time, so that older bytes never land after
/// newer ones.
struct Files::Writer {
  struct Queued {
    Path path;
    std::string bytes;
    std::uint64_t version;
  };

  mutable std::mutex lock;
  std::condition_variable changed;
  std::map<std::string, Queued> queue;
  std::uint64_t versions = 0;
  std::vector<std::string> failures;
  bool stopping = false;
  std::mutex writing;
  /// A process forked from this one has no writer's thread, and its locks may have been copied
  /// while held: it writes at once and never touches them.
  const pid_t owner = ::getpid();
  std::thread thread;

  void run(const Files& files) {
    for (;;) {
      {
        std::unique_lock held(lock);
        changed.wait(held, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;
      }
      const std::scoped_lock one(writing);
      std::unique_lock held(lock);
      if (queue.empty()) continue;
      const auto [place, job] = *queue.begin();
      held.unlock();
      const Outcome written = files.writeNow(place, job.path, job.bytes);
      held.lock();
      if (!written) failures.push_back(*written.error);
      if (const auto found = queue.find(place);
          found != queue.end() && found->second.version == job.version) {
        queue.erase(found);
      }
      changed.notify_all();
    }
  }

  std::optional<std::string> queued(const std::string& place) const {
    const std::scoped_lock held(lock);
    const auto found = queue.find(place);
    return found == queue.end() ? std::nullopt : std::optional(found->second.bytes);
  }

  /// Traces what went wrong since the last call; on the caller's thread, as tracing wants.
  void reportFailures() {
    std::vector<std::string> lines;
    {
      const std::scoped_lock held(lock);
      lines.swap(failures);
    }
    for (const std::string& line : lines) trace("Cannot save {}", line);
  }
};

Files::Files(DirectoryRoots roots) : pRoots(std::move(roots)), pWriter(std::make_unique<Writer>()) {
  for (const Directory directory : {Directory::Documents, Directory::Temporary}) {
    if (const Outcome made = makeFolder({"", directory}); !made) trace("{}", *made.error);
  }
}

Files::Writer* Files::writer() const {
  return ::getpid() == pWriter->owner ? pWriter.get() : nullptr;
}

Files::~Files() {
  if (!writer()) return;
  if (pWriter->thread.joinable()) {
    {
      const std::scoped_lock held(pWriter->lock);
      pWriter->stopping = true;
    }
    pWriter->changed.notify_all();
    pWriter->thread.join();
  }
  pWriter->reportFailures();
}

void Files::writeLater(const Path& path, std::string bytes) const {
  const auto place = locateWritable(path);
  const Outcome outcome = !place     ? refused(path)
                          : writer() ? Outcome{}
                                     : writeNow(*place, path, bytes);
  if (!outcome) trace("Cannot save {}", *outcome.error);
  if (!place || !writer()) return;
  pWriter->reportFailures();
  {
    const std::scoped_lock held(pWriter->lock);
    pWriter->queue.insert_or_assign(*place,
                                    Writer::Queued{path, std::move(bytes), ++pWriter->versions});
    if (!pWriter->thread.joinable()) pWriter->thread = std::thread([this] { pWriter->run(*this); });
  }
  pWriter->changed.notify_all();
}

void Files::flush() const {
  if (!writer()) return;
  {
    std::unique_lock held(pWriter->lock);
    pWriter->changed.wait(held, [this] { return pWriter->queue.empty(); });
  }
  pWriter->reportFailures();
}

std::optional<std::string> Files::locate(const Path& path) const {
  if (!staysInside(path.name)) return std::nullopt;
  if (path.directory == Directory::Documents) return pRoots.documents + "/" + path.name;
  if (path.directory == Directory::Temporary) return pRoots.temporary + "/" + path.name;
  for (const std::string& root : pRoots.resources) {
    std::string place = root + "/" + path.name;
    if (::access(place.c_str(), F_OK) == 0) return place;
  }
  return std::nullopt;
}

std::optional<std::string> Files::locateWritable(const Path& path) const {
  return path.directory == Directory::Resource ? std::nullopt : locate(path);
}

bool Files::exists(const Path& path) const {
  const auto place = locate(path);
  if (place && writer() && pWriter->queued(*place)) return true;
  std::error_code ignored;
  return place && fs::is_regular_file(*place, ignored);
}

bool Files::canWriteInto(const Path& folder) const {
  const auto place = locateWritable(folder);
  return place && ::access((*place + "/").c_str(), W_OK) == 0;
}

std::optional<std::string> Files::read(const Path& path) const {
  if (const auto place = locate(path); place && writer()) {
    if (auto bytes = pWriter->queued(*place)) return bytes;
  }
  if (!exists(path)) return std::nullopt;
  const int file = ::open(locate(path)->c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  auto bytes = readAll(file);
  ::close(file);
  return bytes;
}

std::vector<std::string> Files::list(const Path& folder) const {
  if (folder.directory != Directory::Resource) flush();
  const auto found = locate(folder);
  if (!found) return {};
  std::vector<std::string> places{*found};
  if (folder.directory == Directory::Resource) {
    for (const std::string& root : pRoots.resources) places.push_back(root + "/" + folder.name);
  }
  std::set<std::string> names;
  for (const std::string& place : places) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(place, ignored)) {
      names.insert(entry.path().filename());
    }
  }
  return {names.begin(), names.end()};
}

Outcome Files::write(const Path& path, std::string_view bytes) const {
  const auto place = locateWritable(path);
  if (!place) return refused(path);
  if (!writer()) return writeNow(*place, path, bytes);
  const std::scoped_lock one(pWriter->writing);
  {
    // These bytes are newer than any on their way to the same file.
    const std::scoped_lock held(pWriter->lock);
    pWriter->queue.erase(*place);
  }
  pWriter->changed.notify_all();
  return writeNow(*place, path, bytes);
}

Outcome Files::writeNow(const std::string& place, const Path& path, std::string_view bytes) const {
  // The draft's name shares nothing with the file's, so that one left behind by a kill is never
  // taken for the real thing.
  const fs::path folder = fs::path(place).parent_path();
  std::string draft = folder / ".draft-XXXXXX";
  const int file = ::mkostemp(draft.data(), O_CLOEXEC);
  if (file < 0) return outcomeOf(false, path);
  const bool written = writeAll(file, bytes) && ::fsync(file) == 0;
  Outcome outcome = outcomeOf(written && ::rename(draft.c_str(), place.c_str()) == 0, path);
  ::close(file);
  if (outcome) {
    flushFolder(folder);
  } else {
    ::unlink(draft.c_str());
  }
  return outcome;
}

Outcome Files::makeFolder(const Path& folder) const {
  const auto place = locateWritable(folder);
  if (!place) return refused(folder);
  std::error_code error;
  fs::create_directories(*place, error);
  return error ? Outcome{*place + ": " + error.message()} : Outcome{};
}

Outcome Files::rename(const Path& from, const Path& to) const {
  flush();
  const auto source = locateWritable(from);
  const auto target = locateWritable(to);
  if (!source || !target) return refused(source ? to : from);
  return outcomeOf(::rename(source->c_str(), target->c_str()) == 0, from);
}

Outcome Files::remove(const Path& path) const {
  flush();
  const auto place = locateWritable(path);
  return place ? outcomeOf(::unlink(place->c_str()) == 0, path) : refused(path);
}

Path Files::asideName(const Path& path) const {
  std::string name = path.name.substr(path.folder().name.size());
  std::ranges::replace(name, '.', '-');
  for (int number = 1;; ++number) {
    Path aside = path.folder() + fmt::format("damaged-{}-{}", name, number);
    if (!exists(aside)) return aside;
  }
}

std::optional<Path> Files::setAside(const Path& path) const {
  const Path aside = asideName(path);
  trace("{} is damaged; setting it aside as {}", path.name, aside.name);
  if (const Outcome moved = rename(path, aside); !moved) {
    trace("Cannot set it aside: {}", *moved.error);
    return std::nullopt;
  }
  return aside;
}

std::optional<Path> Files::setAsideACopy(const Path& path) const {
  const Path aside = asideName(path);
  trace("{} is partly damaged; keeping a copy of it as {}", path.name, aside.name);
  const auto bytes = read(path);
  const Outcome copied = bytes ? write(aside, *bytes) : Outcome{path.name + ": cannot be read"};
  if (!copied) {
    trace("Cannot keep a copy: {}", *copied.error);
    return std::nullopt;
  }
  return aside;
}

namespace {

/// Whether `mkostemp` could have made the name from one of the patterns that drafts are made from.
bool isDraftName(std::string_view name) {
  constexpr std::size_t kRandomPart = 6;
  for (const std::string_view prefix : {".draft-", ".download-"}) {
    if (name.size() == prefix.size() + kRandomPart && name.starts_with(prefix) &&
        std::ranges::all_of(name.substr(prefix.size()),
                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      return true;
  }
  return false;
}

}  // namespace

int Files::removeLeftoverDrafts() const {
  // This process's own drafts are not left over.
  flush();
  std::error_code error;
  std::vector<fs::path> drafts;
  for (fs::recursive_directory_iterator entry(pRoots.documents, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_regular_file(error) && !entry->is_symlink(error) &&
        isDraftName(entry->path().filename().string()))
      drafts.push_back(entry->path());
  }
  int removed = 0;
  for (const fs::path& draft : drafts) removed += fs::remove(draft, error);
  if (!drafts.empty())
    trace("Removed {} of {} drafts left behind by an interrupted save", removed, drafts.size());
  return removed;
}

Outcome Files::excludeFromBackup(const Path& path) const {
  const auto place = locateWritable(path);
  if (!place) return refused(path);
  constexpr std::string_view kNo = "false";
  return outcomeOf(
      ::setxattr(place->c_str(), "user.xdg.robots.backup", kNo.data(), kNo.size(), 0) == 0, path);
}
