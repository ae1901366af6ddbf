#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

/// While it lives, nothing can be made in the folders, as on a read-only disk.
///
/// Taking away the permission to write stops most users. The superuser ignores permissions, but
/// not a read-only mount: for it, each folder is bound onto itself read-only, among mounts of the
/// process's own that no other process sees.
class ReadOnlyFolders final {
 public:
  /// Gives the process mounts of its own, if it may. Only while the process has a single thread:
  /// a thread started before would go on seeing, and writing into, the shared ones.
  static void separateMounts() {
    if (separated().empty()) return;
    std::error_code ignored;
    const auto threads =
        std::distance(std::filesystem::directory_iterator("/proc/self/task", ignored),
                      std::filesystem::directory_iterator());
    if (threads != 1) {
      separated() = "other threads were running when this process could have had mounts of its own";
    } else if (::unshare(CLONE_NEWNS) != 0) {
      separated() =
          std::string("this process may not have mounts of its own: ") + std::strerror(errno);
    } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      // Mounts that are still shared would pass what follows on to the rest of the machine.
      separated() =
          std::string("the mounts of this process cannot be made private: ") + std::strerror(errno);
    } else {
      separated().clear();
    }
  }

  explicit ReadOnlyFolders(std::vector<std::filesystem::path> folders)
      : pFolders(std::move(folders)) {
    namespace fs = std::filesystem;
    constexpr auto kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const fs::path& folder : pFolders) {
      std::error_code failed;
      pPermissions.push_back(fs::status(folder, failed).permissions());
      fs::permissions(folder, kWrite, fs::perm_options::remove, failed);
    }
    if (takesNothing()) return;
    if (!separated().empty()) {
      pFailure = "this user may write into any folder, and " + separated();
      return;
    }
    for (const fs::path& folder : pFolders) {
      if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        pFailure = "cannot bind " + folder.string() + ": " + std::strerror(errno);
        return;
      }
      pMounted.push_back(folder);
      if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
          0) {
        pFailure = "cannot make " + folder.string() + " read-only: " + std::strerror(errno);
        return;
      }
    }
    if (!takesNothing()) pFailure = "a read-only mount still takes files";
  }

  ~ReadOnlyFolders() {
    for (const std::filesystem::path& folder : pMounted) ::umount2(folder.c_str(), MNT_DETACH);
    for (std::size_t i = 0; i < pFolders.size(); ++i) {
      std::error_code ignored;
      std::filesystem::permissions(pFolders[i], pPermissions[i], ignored);
    }
  }

  ReadOnlyFolders(const ReadOnlyFolders&) = delete;
  ReadOnlyFolders& operator=(const ReadOnlyFolders&) = delete;

  /// Empty when the folders take nothing; otherwise why they still do.
  const std::string& failure() const { return pFailure; }

 private:
  /// Empty once the process has mounts of its own; otherwise why not.
  static std::string& separated() {
    static std::string why = "this process was never given mounts of its own";
    return why;
  }

  /// Whether every folder refuses a new file for want of the right to write.
  bool takesNothing() const {
    for (const std::filesystem::path& folder : pFolders) {
      const std::string probe = folder / ".probe";
      const int file = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (file < 0 && (errno == EACCES || errno == EROFS)) continue;
      if (file >= 0) {
        ::close(file);
        ::unlink(probe.c_str());
      }
      return false;
    }
    return true;
  }

  std::vector<std::filesystem::path> pFolders;
  std::vector<std::filesystem::perms> pPermissions;
  std::vector<std::filesystem::path> pMounted;
  std::string pFailure;
};
