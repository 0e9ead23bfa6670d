#include "AnimatedGIFProgressDialog.h"

#include "GdiFonts.h"
#include "OrdanAssert.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"
#include "TextResourceLoader.h"
#include "UiCursors.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiIcons.h"
#include "UiMenus.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

HINSTANCE ProgressDialogModule() {
  return reinterpret_cast<HINSTANCE>(
      plat::GetModuleOfAddress(reinterpret_cast<const void*>(&AnimatedGIFProgressDialog::WndProc)));
}

// Sent by a window manager before a move; the dialog pins itself.
constexpr UINT kuWindowPosChanging = 0x0046;
struct ProgressWindowPos {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x, y, cx, cy;
  UINT flags;
};

// The four-argument form's size: the owner's, or without one the picture's
// plus 10 by 20 pixels.
SIZE OwnerOrPictureSize(HWND hwndOwner, SIZE sizePicture) {
  RECT rcOwner{};
  if (hwndOwner != nullptr && GetWindowRect(hwndOwner, &rcOwner))
    return SIZE{rcOwner.right - rcOwner.left, rcOwner.bottom - rcOwner.top};
  return SIZE{sizePicture.cx + 10, sizePicture.cy + 20};
}

}  // namespace

AnimatedGIFProgressDialog::AnimatedGIFProgressDialog(HWND hwndOwner, const CXString& krcsTitle, WORD wPictureId,
                                                     SIZE sizePicture)
    : AnimatedGIFProgressDialog(hwndOwner, krcsTitle, wPictureId, sizePicture,
                                OwnerOrPictureSize(hwndOwner, sizePicture)) {}

AnimatedGIFProgressDialog::AnimatedGIFProgressDialog(HWND hwndOwner, const CXString& krcsTitle, WORD wPictureId,
                                                     SIZE sizePicture, SIZE sizeDialog)
    : m_sTitle(krcsTitle),
      m_hWaitCursor(nullptr),
      m_hReadyEvent(nullptr),
      m_hwndDialog(nullptr),
      m_hwndOwner(hwndOwner),
      m_wPictureId(wPictureId),
      m_sizePicture(sizePicture),
      m_sizeDialog(sizeDialog),
      m_hwndPicture(nullptr),
      m_bInitialized(false),
      m_bRightToLeft(TextResourceLoader::IsRightToLeftLanguage()),
      m_bStopRequested(false) {
  Start();
}

void AnimatedGIFProgressDialog::Start() {
  m_hWaitCursor = static_cast<HCURSOR>(LoadCursorW(nullptr, IDC_WAIT));
  m_hReadyEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  m_oThread = std::thread([this] {
    DialogBoxParamW(ProgressDialogModule(), MAKEINTRESOURCEW(kiTemplateId), nullptr, &AnimatedGIFProgressDialog::WndProc,
                    reinterpret_cast<LPARAM>(this));
  });
}

AnimatedGIFProgressDialog::~AnimatedGIFProgressDialog() {
  StopActivity();
  if (m_hwndPicture != nullptr && IsWindow(m_hwndPicture)) DestroyWindow(m_hwndPicture);
  if (m_hReadyEvent != nullptr) CloseHandle(m_hReadyEvent);
}

HWND AnimatedGIFProgressDialog::GetDialogWindow() {
  std::lock_guard<std::mutex> oLock(m_oMutex);
  return m_hwndDialog;
}

void AnimatedGIFProgressDialog::StopActivity() {
  if (m_hReadyEvent == nullptr || !m_oThread.joinable()) return;
  WaitForSingleObject(m_hReadyEvent, 500);
  HWND hwndDialog = nullptr;
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_bStopRequested = true;
    hwndDialog = m_hwndDialog;
  }
  if (hwndDialog != nullptr) SendMessageW(hwndDialog, WM_CLOSE, 0, 0);
  if (m_hwndOwner != nullptr) SetForegroundWindow(m_hwndOwner);
  // The thread must end before the members go: after the report the wait
  // goes on (a late dialog ends itself, seeing the stop request).
  bool fEnded = false;
  for (int i = 0; i < 200 && !fEnded; ++i) {
    {
      std::lock_guard<std::mutex> oLock(m_oMutex);
      fEnded = m_hwndDialog == nullptr && m_bInitialized;
    }
    if (!fEnded) Sleep(10);
  }
  X_ASSERT_AS(fEnded, "0", u"AnimatedGIFProgressDialog::StopActivity() timed out");
  m_oThread.join();
  std::lock_guard<std::mutex> oLock(m_oMutex);
  m_hwndDialog = nullptr;
}

INT_PTR AnimatedGIFProgressDialog::WndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    auto* pThis = reinterpret_cast<AnimatedGIFProgressDialog*>(lParam);
    if (pThis != nullptr && pThis->m_bRightToLeft) {
      SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) ^ static_cast<LONG>(WS_EX_LAYOUTRTL));
      InvalidateRect(hwnd, nullptr, TRUE);
    }
  }
  auto* pThis = reinterpret_cast<AnimatedGIFProgressDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return pThis != nullptr ? pThis->WndProcHandler(hwnd, uMsg, wParam, lParam) : 0;
}

int AnimatedGIFProgressDialog::WndProcHandler(HWND hwnd, UINT uMsg, WPARAM, LPARAM lParam) {
  switch (uMsg) {
    case WM_CLOSE: {
      std::lock_guard<std::mutex> oLock(m_oMutex);
      m_hwndDialog = nullptr;
      EndDialog(hwnd, 0);
      return 1;
    }
    case WM_SETCURSOR:
      SetCursor(m_hWaitCursor);
      return 1;
    case kuWindowPosChanging:
      if (m_bInitialized && lParam != 0) reinterpret_cast<ProgressWindowPos*>(lParam)->flags |= SWP_NOMOVE;
      return 0;
    case WM_INITDIALOG:
      InitDialog(hwnd);
      return 0;
    default:
      return 0;
  }
}

void AnimatedGIFProgressDialog::InitDialog(HWND hwnd) {
  SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_sTitle.GetLpcwstr()));
  // The owner, else the desktop's work area, is the reference.
  RECT rcReference{};
  if (m_hwndOwner == nullptr || !GetWindowRect(m_hwndOwner, &rcReference))
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcReference, 0);
  SIZE sizeChar{0, 0};
  if (HDC hdc = GetDC(hwnd)) {
    if (GetTextExtentPoint32W(hdc, u"O", 1, &sizeChar)) {
      m_sizeDialog.cx += sizeChar.cx;
      m_sizeDialog.cy += sizeChar.cy + GetSystemMetrics(SM_CYMENUSIZE);
    } else {
      sizeChar = SIZE{0, 0};
    }
    ReleaseDC(hwnd, hdc);
  }
  const int kcxReference = rcReference.right - rcReference.left, kcyReference = rcReference.bottom - rcReference.top;
  const int kx = m_sizeDialog.cx < kcxReference ? rcReference.left + (kcxReference - m_sizeDialog.cx) / 2 : rcReference.left;
  const int ky = m_sizeDialog.cy < kcyReference ? rcReference.top + (kcyReference - m_sizeDialog.cy) / 2 : rcReference.top;
  MoveWindow(hwnd, kx, ky, m_sizeDialog.cx, m_sizeDialog.cy, TRUE);
  RECT rcDialog{};
  GetWindowRect(hwnd, &rcDialog);
  const int kcxDialog = rcDialog.right - rcDialog.left, kcyDialog = rcDialog.bottom - rcDialog.top;
  const int kiMenu = sizeChar.cy != 0 ? GetSystemMetrics(SM_CYMENUSIZE) : 0;
  m_hwndPicture = CreateWindowExW(0, u"STATIC", u"", 0x5000000D, (kcxDialog - m_sizePicture.cx) / 2,
                                  (kcyDialog - m_sizePicture.cy - sizeChar.cy - kiMenu) / 2, m_sizePicture.cx,
                                  m_sizePicture.cy, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kiPictureId)),
                                  nullptr, nullptr);
  if (m_hwndPicture != nullptr) {
    m_oAnimation.Initialize(m_hwndPicture);
    if (m_oAnimation.Load(ProgressDialogModule(), MAKEINTRESOURCEW(m_wPictureId), CXString(u"BINARY"))) {
      m_oAnimation.SetCentered(true);
      m_oAnimation.Draw();
    }
  }
  bool fStop = false;
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_hwndDialog = hwnd;
    m_bInitialized = true;
    fStop = m_bStopRequested;
    if (fStop) m_hwndDialog = nullptr;
  }
  SetEvent(m_hReadyEvent);
  // StopActivity gave up before the dialog came up: it ends at once.
  if (fStop) EndDialog(hwnd, 0);
}
