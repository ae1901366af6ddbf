#pragma once

#include <string>
#include <string_view>
#include <utility>

enum class Directory {
  /// What ships with the app. Read-only.
  Resource,
  /// What the user makes. Kept between runs.
  Documents,
  /// May be emptied between runs.
  Temporary,
};

/// A file, or the prefix of some files, inside one of the app's directories.
/// A plain text converts to a path in the resource directory.
struct Path {
  Path() = default;
  Path(std::string name, Directory directory = Directory::Resource)
      : name(std::move(name)), directory(directory) {}
  Path(const char* name) : name(name) {}

  /// Appends to the name as it stands; a folder's name ends with its own "/".
  Path operator+(std::string_view tail) const { return {name + std::string(tail), directory}; }

  /// The name up to and including its last "/".
  Path folder() const { return {name.substr(0, name.rfind('/') + 1), directory}; }

  bool operator==(const Path&) const = default;

  std::string name;
  Directory directory = Directory::Resource;
};

inline Path inDocuments(std::string name) { return {std::move(name), Directory::Documents}; }
inline Path inTemporary(std::string name) { return {std::move(name), Directory::Temporary}; }
