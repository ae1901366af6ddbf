#pragma once

#include <utility>

/// Owns a process-wide service, and points its global at it for as long as it lives.
template <class T>
class Service {
 public:
  template <class... Args>
  explicit Service(T*& global, Args&&... args)
      : pValue(std::forward<Args>(args)...), pGlobal(global) {
    pGlobal = &pValue;
  }
  ~Service() { pGlobal = nullptr; }
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  T* operator->() { return &pValue; }

 private:
  T pValue;
  T*& pGlobal;
};
