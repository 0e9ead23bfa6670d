#pragma once
// A process-wide value with an initialised flag under its own lock. Reading a
// value that was never set throws ExceptionAccessPriorToInitialization.
//
// A flag or status of at most 32 bits is held with its initialised flag in
// one atomic word instead: storages read theirs several hundred times a job,
// each read a lock taken and given back.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "ToolbaseExport.h"

class TOOLBASE_API GlobalStatusVariableBase {
 protected:
  [[noreturn]] static void ThrowNotInitialized();
};

template <typename T, bool kfOneWord = std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> &&
                                       sizeof(T) <= sizeof(uint32_t)>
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

template <typename T>
class GlobalStatusVariable<T, true> : private GlobalStatusVariableBase {
 public:
  GlobalStatusVariable() : m_uWord(Pack(T(), false)) {}
  explicit GlobalStatusVariable(T value) : m_uWord(Pack(value, true)) {}
  GlobalStatusVariable(const GlobalStatusVariable&) = delete;
  GlobalStatusVariable& operator=(const GlobalStatusVariable&) = delete;

  void Set(T value) { m_uWord.store(Pack(value, true)); }
  T Get() const {
    const uint64_t kuWord = m_uWord.load();
    if ((kuWord & kuInitialized) == 0) ThrowNotInitialized();
    return Unpack(kuWord);
  }
  bool IsInitialized() const { return (m_uWord.load() & kuInitialized) != 0; }
  // Back to "never set" (for tests of a fresh process).
  void Reset() { m_uWord.store(Pack(T(), false)); }

 private:
  static constexpr uint64_t kuInitialized = uint64_t(1) << 32;
  static uint64_t Pack(T value, bool fInitialized) {
    uint32_t uBits = 0;
    std::memcpy(&uBits, &value, sizeof(T));
    return uint64_t(uBits) | (fInitialized ? kuInitialized : 0);
  }
  static T Unpack(uint64_t uWord) {
    const uint32_t kuBits = static_cast<uint32_t>(uWord);
    T value;
    std::memcpy(&value, &kuBits, sizeof(T));
    return value;
  }

  std::atomic<uint64_t> m_uWord;
};
