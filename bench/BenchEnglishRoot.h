#pragma once
// A fresh platform root with the English texts loaded, for the benchmark
// cases that build models: entered at the case's start, left (and the
// threads' text libraries forgotten) when the case ends.
#include <string>

#include "FreshPlatformRoot.h"
#include "TextResourceLoader.h"

namespace bench {

class EnglishRoot {
 public:
  EnglishRoot() = default;
  ~EnglishRoot() {
    if (!m_fEntered) return;
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  EnglishRoot(const EnglishRoot&) = delete;
  EnglishRoot& operator=(const EnglishRoot&) = delete;

  // False when no folder could be made.
  bool Enter(const std::string& krPrefix) {
    m_fEntered = m_oRoot.Enter(krPrefix, u"bencher", false);
    if (m_fEntered) TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    return m_fEntered;
  }

 private:
  ordantest::FreshPlatformRoot m_oRoot;
  bool m_fEntered = false;
};

}  // namespace bench
