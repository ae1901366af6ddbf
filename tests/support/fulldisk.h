#pragma once

#include <sys/resource.h>

#include <csignal>

/// While it lives, no file can grow beyond a few bytes, as on a full disk.
class FullDisk final {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &pLimit);
    const rlimit small{16, pLimit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &pLimit);
    std::signal(SIGXFSZ, pHandler);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit pLimit{};
  void (*pHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};
