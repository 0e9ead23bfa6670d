#pragma once
// Where message boxes go. The window system is headless: by default a box's
// caption and text go to standard error and it answers its default button
// at once. A front end, or a
// test that records what the code under test shows, sets a presenter, which
// sees every box and gives its answer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTypes.h"

namespace plat {

struct MessageBoxRequest {
  HWND hwndOwner;
  std::u16string strText;
  std::u16string strCaption;
  UINT uType;
  DWORD dwThreadId;  // the thread that asked
  // A message sent into a terminal session (WTSSendMessageW) names it; a
  // box of the process's own desktop has kNoSession.
  static constexpr DWORD kNoSession = 0xFFFFFFFFu;
  DWORD dwSessionId = kNoSession;
};

typedef std::function<int(const MessageBoxRequest&)> MessageBoxPresenter;

// Sets the process's presenter (an empty one restores the headless default)
// and answers the one it replaces.
PLATUI_API MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter fnPresenter);

// The answer of the box's default button (MB_DEFBUTTON1..4 of its button set).
PLATUI_API int DefaultMessageBoxAnswer(UINT uType);

// Hands the box to the presenter (the default answer when none is set).
PLATUI_API int PresentMessageBox(const MessageBoxRequest& kroRequest);

// The boxes shown from its making on, kept instead of shown (each answers
// its default button): a program without a desktop that fails says one line,
// the first box's words when the driver gave its why in one, instead of each
// box and its own words; one that succeeds shows them after its work, as the
// terminal would have. Once Why or Show was called (or it is gone), a box goes
// to the presenter there was before it at once.
class PLATUI_API KeptMessageBoxes {
 public:
  KeptMessageBoxes();
  ~KeptMessageBoxes();
  KeptMessageBoxes(const KeptMessageBoxes&) = delete;
  KeptMessageBoxes& operator=(const KeptMessageBoxes&) = delete;

  // "caption: text" in one line of the first box kept that is no
  // information box (a note given on the way is no why), else empty; the
  // boxes go unshown.
  std::string Why();
  // Whether a box kept so far is no information box: the work failed
  // somewhere the driver said.
  bool AnyFailureSaid() const;
  // The boxes kept are shown.
  void Show();

 private:
  struct State;
  std::vector<MessageBoxRequest> End();
  std::shared_ptr<State> m_spState;
  MessageBoxPresenter m_fnOld;
};

}  // namespace plat
