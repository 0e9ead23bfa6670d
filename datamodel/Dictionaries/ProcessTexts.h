#pragma once
// The texts of the generated vocabulary tables (keywords and names, one per
// row) as counted strings, each made once per process at its first use. They
// live as long as the process, so every thread's dictionary holds a counted
// copy of one block instead of a copy of the characters; the count is
// atomic, so threads share the blocks.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API ProcessTexts {
 public:
  static const ProcessTexts& FeatureKeywords();
  static const ProcessTexts& FeatureNames();
  static const ProcessTexts& ValueKeywords();
  static const ProcessTexts& CapabilityNames();

  const CXString& operator[](size_t iRow) const {
    if (!m_afMade[iRow].load(std::memory_order_acquire)) Make(iRow);
    return m_aoTexts[iRow].cs;
  }

  // The texts made so far, each counted once.
  size_t MadeForTesting() const {
    std::lock_guard<std::mutex> oLock(m_oLock);
    return m_vuMade.size();
  }

  ProcessTexts(const ProcessTexts&) = delete;
  ProcessTexts& operator=(const ProcessTexts&) = delete;
  ~ProcessTexts();

 private:
  // Text i is pfnText(i), for i below cTexts.
  ProcessTexts(size_t cTexts, LPCWSTR (*pfnText)(size_t iText));
  void Make(size_t iRow) const;

  // Room for one text, made only when asked for: a job asks for a few of
  // thousands, and making (and at exit destroying) every empty one touched
  // all their pages.
  union Slot {
    Slot() {}
    ~Slot() {}
    CXString cs;
  };

  LPCWSTR (*m_pfnText)(size_t iText);
  size_t m_cTexts;
  // Text i is made once, under the lock, before its flag is set.
  std::unique_ptr<Slot[]> m_aoTexts;
  std::unique_ptr<std::atomic<bool>[]> m_afMade;
  // The rows of the texts made, so that the end destroys them without a
  // walk over thousands of flags.
  mutable std::vector<uint32_t> m_vuMade;
  mutable std::mutex m_oLock;
};
