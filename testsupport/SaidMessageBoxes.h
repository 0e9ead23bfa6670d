#pragma once
// The message boxes a test's process shows, each kept as "caption: text" and
// answered as a box of its kind is answered where no user sees it, or with
// the answer given; the presenter before comes back at End or at the end.
#include <string>
#include <vector>

#include "MessageBoxPresenter.h"

namespace ordantest {

class SaidMessageBoxes {
 public:
  explicit SaidMessageBoxes(int iAnswer = 0)
      : m_fnPrevious(plat::SetMessageBoxPresenter([this, iAnswer](const plat::MessageBoxRequest& kr) {
          vSaid.push_back(kr.strCaption + u": " + kr.strText);
          return iAnswer != 0 ? iAnswer : plat::DefaultMessageBoxAnswer(kr.uType);
        })) {}
  ~SaidMessageBoxes() { End(); }
  SaidMessageBoxes(const SaidMessageBoxes&) = delete;
  SaidMessageBoxes& operator=(const SaidMessageBoxes&) = delete;

  void End() {
    if (m_fEnded) return;
    m_fEnded = true;
    plat::SetMessageBoxPresenter(m_fnPrevious);
  }

  std::vector<std::u16string> vSaid;

 private:
  plat::MessageBoxPresenter m_fnPrevious;
  bool m_fEnded = false;
};

}  // namespace ordantest
