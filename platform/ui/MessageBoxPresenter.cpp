#include "MessageBoxPresenter.h"

#include <mutex>

#include "PlatformThreads.h"
#include "UiWindows.h"

namespace {

std::mutex gmutexPresenter;

plat::MessageBoxPresenter& Presenter() {
  static plat::MessageBoxPresenter* s_pfn = new plat::MessageBoxPresenter;
  return *s_pfn;
}

}  // namespace

namespace plat {

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter fnPresenter) {
  std::lock_guard<std::mutex> lock(gmutexPresenter);
  MessageBoxPresenter fnOld = std::move(Presenter());
  Presenter() = std::move(fnPresenter);
  return fnOld;
}

int DefaultMessageBoxAnswer(UINT uType) {
  static const int kaaButtons[][3] = {
      {IDOK, 0, 0},                        // MB_OK
      {IDOK, IDCANCEL, 0},                 // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},        // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},             // MB_YESNOCANCEL
      {IDYES, IDNO, 0},                    // MB_YESNO
      {IDRETRY, IDCANCEL, 0},              // MB_RETRYCANCEL
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE},  // MB_CANCELTRYCONTINUE
  };
  const UINT uSet = uType & MB_TYPEMASK;
  if (uSet >= sizeof(kaaButtons) / sizeof(kaaButtons[0])) return IDOK;
  const UINT uDefault = (uType & MB_DEFMASK) >> 8;
  // A default beyond the set's buttons falls back to the first, as the platform does.
  if (uDefault < 3 && kaaButtons[uSet][uDefault] != 0) return kaaButtons[uSet][uDefault];
  return kaaButtons[uSet][0];
}

int PresentMessageBox(const MessageBoxRequest& kroRequest) {
  MessageBoxPresenter fnPresenter;
  {
    std::lock_guard<std::mutex> lock(gmutexPresenter);
    fnPresenter = Presenter();
  }
  if (!fnPresenter) return DefaultMessageBoxAnswer(kroRequest.uType);
  return fnPresenter(kroRequest);
}

}  // namespace plat

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  const plat::MessageBoxRequest oRequest{hWnd, lpText != nullptr ? lpText : u"",
                                         lpCaption != nullptr ? lpCaption : u"Error", uType,
                                         GetCurrentThreadId()};
  return plat::PresentMessageBox(oRequest);
}
