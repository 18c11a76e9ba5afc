#pragma once

#include <dlfcn.h>

namespace rollway {

// A system library opened at run time by its soname rather than linked in, so that it and the
// libraries it pulls in are loaded only when first needed. Never closed: functions bound from it
// stay valid for the life of the process.
class RuntimeLibrary {
 public:
  explicit RuntimeLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

  bool Loaded() const { return handle_ != nullptr; }

  // Points `function` at the library's symbol `name`; false when there is none.
  template <typename Function>
  bool Bind(const char* name, Function& function) const {
    function = handle_ == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(handle_, name));
    return function != nullptr;
  }

 private:
  void* handle_;
};

}  // namespace rollway
