#include "MessageBoxPresenter.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "CodePages.h"

#include "PlatformThreads.h"
#include "UiSystemWords.h"
#include "UiWindows.h"

namespace {

std::mutex gmutexPresenter;

// "mondesk.exe: ", the running program's file name; empty when unknown.
std::u16string ProgramNamePrefix() {
  std::error_code oError;
  const std::string kstrName = std::filesystem::read_symlink("/proc/self/exe", oError).filename().string();
  return oError || kstrName.empty() ? std::u16string() : plat::Utf16Of(kstrName) + u": ";
}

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
  if (!fnPresenter) {
    // No desktop shows the box: its words go to the terminal, so a program
    // run from a shell tells its user what it would have shown, after the
    // program's name as its own lines start.
    const std::u16string kstrLine = ProgramNamePrefix() + kroRequest.strCaption + u": " + kroRequest.strText + u"\n";
    const int kcb = WideCharToMultiByte(CP_UTF8, 0, kstrLine.data(), int(kstrLine.size()), nullptr, 0, nullptr, nullptr);
    if (kcb > 0) {
      std::string str(size_t(kcb), '\0');
      WideCharToMultiByte(CP_UTF8, 0, kstrLine.data(), int(kstrLine.size()), str.data(), kcb, nullptr, nullptr);
      std::fwrite(str.data(), 1, str.size(), stderr);
    }
    return DefaultMessageBoxAnswer(kroRequest.uType);
  }
  return fnPresenter(kroRequest);
}

struct KeptMessageBoxes::State {
  mutable std::mutex mutex;
  bool fEnded = false;
  std::vector<MessageBoxRequest> vBoxes;
};

namespace {
bool IsFailureBox(const MessageBoxRequest& kro) { return (kro.uType & MB_ICONMASK) != MB_ICONINFORMATION; }
}  // namespace

KeptMessageBoxes::KeptMessageBoxes() : m_spState(std::make_shared<State>()) {
  m_fnOld = SetMessageBoxPresenter([spState = m_spState](const MessageBoxRequest& kro) {
    {
      std::lock_guard<std::mutex> oLock(spState->mutex);
      if (!spState->fEnded) {
        spState->vBoxes.push_back(kro);
        return DefaultMessageBoxAnswer(kro.uType);
      }
    }
    return PresentMessageBox(kro);
  });
}

KeptMessageBoxes::~KeptMessageBoxes() { End(); }

std::vector<MessageBoxRequest> KeptMessageBoxes::End() {
  std::vector<MessageBoxRequest> vBoxes;
  {
    std::lock_guard<std::mutex> oLock(m_spState->mutex);
    if (m_spState->fEnded) return vBoxes;
    m_spState->fEnded = true;
    vBoxes.swap(m_spState->vBoxes);
  }
  SetMessageBoxPresenter(std::move(m_fnOld));
  return vBoxes;
}

bool KeptMessageBoxes::AnyFailureSaid() const {
  std::lock_guard<std::mutex> oLock(m_spState->mutex);
  for (const MessageBoxRequest& kro : m_spState->vBoxes)
    if (IsFailureBox(kro)) return true;
  return false;
}

std::string KeptMessageBoxes::Why() {
  const std::vector<MessageBoxRequest> kvBoxes = End();
  for (const MessageBoxRequest& kro : kvBoxes) {
    if (!IsFailureBox(kro)) continue;
    std::string strSaid = Utf8Of(kro.strCaption) + ": ";
    // A box's paragraphs make one line.
    for (const char c : Utf8Of(kro.strText)) {
      if (c != '\r' && c != '\n')
        strSaid += c;
      else if (strSaid.back() != ' ')
        strSaid += ' ';
    }
    while (strSaid.back() == ' ') strSaid.pop_back();
    return strSaid;
  }
  return {};
}

void KeptMessageBoxes::Show() {
  for (const MessageBoxRequest& kro : End()) PresentMessageBox(kro);
}

}  // namespace plat

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  const plat::MessageBoxRequest oRequest{hWnd, lpText != nullptr ? lpText : u"",
                                         lpCaption != nullptr ? lpCaption : uidialogs::SystemWordText(uidialogs::SystemWord::ErrorCaption), uType,
                                         GetCurrentThreadId()};
  return plat::PresentMessageBox(oRequest);
}
