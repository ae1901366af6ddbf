#pragma once

#include <concepts>
#include <memory>

/// Something that handles can refer to. It goes in two steps: it is *gone* from the moment it is
/// removed, and its memory is freed later, once the event that removed it has been handled.
class Trackable {
 public:
  Trackable() = default;
  virtual ~Trackable() { *pLife = Life::Freed; }
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

  bool gone() const { return *pLife != Life::Alive; }

 protected:
  void markGone() { *pLife = Life::Gone; }

 private:
  enum class Life { Alive, Gone, Freed };
  template <class T>
  friend class Handle;

  [[noreturn]] static void failOnDeadHandle();

  std::shared_ptr<Life> pLife = std::make_shared<Life>(Life::Alive);
};

/// A reference that owns nothing and turns false when its object is gone.
///
/// A gone object may still be touched, without effect, until the end of the event that removed it,
/// so a callback can finish its work after removing what it belongs to. Reaching through an empty
/// handle any later stops the program: test the handle wherever its object may go first.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) : pObject(object), pLife(object ? object->pLife : nullptr) {}
  Handle(T& object) : Handle(&object) {}
  template <std::derived_from<T> Derived>
  Handle(const Handle<Derived>& other) : Handle(other.get()) {}

  /// The object, or null when it is gone.
  T* get() const { return pLife && *pLife == Trackable::Life::Alive ? pObject : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

  T* operator->() const {
    if (!pLife || *pLife == Trackable::Life::Freed) Trackable::failOnDeadHandle();
    return pObject;
  }
  T& operator*() const { return *operator->(); }

  /// Removes the display object, if it is still there.
  void remove() const {
    if (T* object = get()) object->remove();
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

 private:
  T* pObject = nullptr;
  std::shared_ptr<const Trackable::Life> pLife;
};
