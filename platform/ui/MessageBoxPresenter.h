#pragma once
// Where message boxes go. The window system is headless: by default a box's
// caption and text go to standard error and it answers its default button
// at once. A front end, or a
// test that records what the code under test shows, sets a presenter, which
// sees every box and gives its answer.
#include <functional>
#include <string>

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

}  // namespace plat
