#pragma once
// A process-wide value with an initialised flag under its own lock. Reading a
// value that was never set throws ExceptionAccessPriorToInitialization.
#include <mutex>

#include "ToolbaseExport.h"

class TOOLBASE_API GlobalStatusVariableBase {
 protected:
  [[noreturn]] static void ThrowNotInitialized();
};

template <typename T>
class GlobalStatusVariable : private GlobalStatusVariableBase {
 public:
  GlobalStatusVariable() : m_value(), m_fInitialized(false) {}
  explicit GlobalStatusVariable(T value) : m_value(value), m_fInitialized(true) {}
  GlobalStatusVariable(const GlobalStatusVariable&) = delete;
  GlobalStatusVariable& operator=(const GlobalStatusVariable&) = delete;

  void Set(T value) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_value = value;
    m_fInitialized = true;
  }
  T Get() const {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_fInitialized) return m_value;
    }
    ThrowNotInitialized();
  }
  bool IsInitialized() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fInitialized;
  }
  // Back to "never set" (for tests of a fresh process).
  void Reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_value = T();
    m_fInitialized = false;
  }

 private:
  mutable std::mutex m_lock;
  T m_value;
  bool m_fInitialized;
};
