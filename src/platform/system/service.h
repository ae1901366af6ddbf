#pragma once

#include <memory>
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

/// Owns a service chosen as the app starts, such as one of the implementations of an interface.
template <class T>
class ServicePointer {
 public:
  ServicePointer(T*& global, std::unique_ptr<T> value) : pValue(std::move(value)), pGlobal(global) {
    pGlobal = pValue.get();
  }
  ~ServicePointer() { pGlobal = nullptr; }
  ServicePointer(const ServicePointer&) = delete;
  ServicePointer& operator=(const ServicePointer&) = delete;

 private:
  std::unique_ptr<T> pValue;
  T*& pGlobal;
};
