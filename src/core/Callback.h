#pragma once

#include <cstring>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/Component.h"

namespace rollway {

// A bound call of one component's method with no argument and no result. Two callbacks are
// equal when they have the same target object and the same method, so one made anew for an
// unsubscription matches the one made at subscription.
class Callback {
 public:
  Callback() = default;

  template <class T>
  Callback(T* target, void (T::*method)(), std::string_view methodName)
      : target_(target), methodName_(methodName), methodType_(typeid(method)), invoke_(&Invoke<T>) {
    static_assert(sizeof(method) <= sizeof(method_));
    std::memcpy(method_, &method, sizeof(method));
  }

  explicit operator bool() const { return target_ != nullptr; }
  void operator()() const { invoke_(*this); }
  bool operator==(const Callback& other) const {
    return target_ == other.target_ && methodType_ == other.methodType_ &&
           std::memcmp(method_, other.method_, sizeof(method_)) == 0;
  }

  const Component* Target() const { return target_; }
  std::string_view MethodName() const { return methodName_; }

 private:
  using Method = void (Component::*)();

  template <class T>
  static void Invoke(const Callback& self) {
    void (T::*method)();
    std::memcpy(&method, self.method_, sizeof(method));
    (static_cast<T*>(self.target_)->*method)();
  }

  Component* target_ = nullptr;
  std::string_view methodName_;
  std::type_index methodType_ = typeid(void);
  alignas(Method) unsigned char method_[sizeof(Method)] = {};
  void (*invoke_)(const Callback&) = nullptr;
};

}  // namespace rollway

// Callback(this, &Class::Method, "Method") for the enclosing component.
#define ROLLWAY_CALLBACK(method) \
  ::rollway::Callback(this, &std::remove_pointer_t<decltype(this)>::method, #method)
