#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/path.h"

/// How an operation ended: true, or false with the reason.
struct Outcome {
  std::optional<std::string> error;

  explicit operator bool() const { return !error; }
};

/// Where the app's directories lie on the machine.
struct DirectoryRoots {
  /// Searched in order, so an earlier one can stand in for files of a later one.
  std::vector<std::string> resources;
  std::string documents;
  std::string temporary;
};

/// All access to files. A name that would lead out of its directory names nothing, and the
/// resource directory cannot be changed.
class Files {
 public:
  explicit Files(DirectoryRoots roots);
  /// Waits for the files that are on their way.
  ~Files();

  /// The file's place on the machine, for libraries and programs that open it themselves.
  std::optional<std::string> locate(const Path& path) const;

  /// Whether there is a plain file of that name.
  bool exists(const Path& path) const;
  /// Whether the folder exists and takes new files.
  bool canWriteInto(const Path& folder) const;
  /// None unless all of it could be read.
  std::optional<std::string> read(const Path& path) const;
  /// The names in a folder, sorted.
  std::vector<std::string> list(const Path& folder) const;

  /// Replaces the file whole or not at all, even if the power fails. Its folder must exist.
  [[nodiscard]] Outcome write(const Path& path, std::string_view bytes) const;
  /// Writes as `write` does, on a thread of its own, and returns at once: for what is saved in
  /// the middle of play, where a disk that is slow to sync would hold up a frame. Until the file
  /// is written, this object reads it as it will be, and a later write of the same file replaces
  /// what has not gone yet. A failure is traced on the next call or when flushing.
  void writeLater(const Path& path, std::string bytes) const;
  /// Returns once every file that is on its way has been written or has failed.
  void flush() const;
  [[nodiscard]] Outcome makeFolder(const Path& folder) const;
  /// Replaces `to` if it exists.
  [[nodiscard]] Outcome rename(const Path& from, const Path& to) const;
  Outcome remove(const Path& path) const;

  /// Moves a damaged file out of the way, to "damaged-<its name, without dots>-<number>" in its
  /// folder, where nothing reads or overwrites it. Gives where it lies now; none when it could
  /// not be moved, which is traced.
  std::optional<Path> setAside(const Path& path) const;
  /// Keeps a copy of the file in the same way, for one that is to be written anew without a part
  /// of it that could not be read.
  std::optional<Path> setAsideACopy(const Path& path) const;

  /// Removes what a write or a download that was cut short by a kill left behind in the
  /// documents directory, at any depth: drafts that never took their file's name. Only the
  /// names that those give their drafts are touched. Gives how many there were.
  int removeLeftoverDrafts() const;

  /// Asks backup programs to pass over the file, since it can be fetched again.
  Outcome excludeFromBackup(const Path& path) const;

 private:
  std::optional<std::string> locateWritable(const Path& path) const;
  /// The name that `setAside` would give the file now.
  Path asideName(const Path& path) const;
  Outcome writeNow(const std::string& place, const Path& path, std::string_view bytes) const;

  struct Writer;
  /// Null in a process forked from the one that made this.
  Writer* writer() const;
  DirectoryRoots pRoots;
  std::unique_ptr<Writer> pWriter;
};

extern Files* gFiles;
