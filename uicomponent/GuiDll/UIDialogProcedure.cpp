/*
 * Routes window messages to registered handlers. Each procedure first recovers its manager from
 * storage tied to the window, user data for pages and dialogs and a window property for the frame,
 * and answers 0 while that storage is empty. Pages and the frame then share Offer, which guards
 * every handler call and yields the stored result. DialogProcedure runs its own loop inside one
 * try block, because its result must be converted to the dialog return convention.
 */
#include "UIDialogProcedure.h"

#include <exception>
#include <new>

#include "ExecutionContextStack.h"
#include "OrdanException.h"
#include "PropertySheets.h"
#include "TextResourceLoader.h"
#include "UIMessageHandler.h"
#include "UIMessageManager.h"
#include "UiDialogs.h"

#ifndef WM_CTLCOLORSTATIC
#define WM_CTLCOLORSTATIC 0x0138
#endif

namespace {

constexpr char16_t kszSource[] = u"uicomponent\\GuiDll\\UIDialogProcedure";

// A null kpException stands for a thrown object that is not a std::exception.
void ShowCaught(const std::exception* kpException, const char16_t* pszMethod, int iLine, HWND hwnd) {
  ExecutionContextStack oStack;
  OrdanException::DisplayExceptionMessage(false, false, kpException, CXString(kszSource), iLine, CXString(pszMethod),
                                          &oStack, hwnd, CXString(), CXString());
}

// Offers the message to each handler in order; a throwing handler ends the
// offer (the ones after it are not asked). False when none consumed it.
bool Offer(const std::vector<UIMessageHandler*>& krvHandlers, const _UIWindowsMessage& krMessage,
           const char16_t* pszMethod, int iLine) {
  // A copy: a handler may register or unregister others while it runs.
  const std::vector<UIMessageHandler*> vHandlers(krvHandlers);
  for (UIMessageHandler* p : vHandlers) {
    try {
      if (p->handleMessage(krMessage)) return true;
    } catch (const std::bad_alloc& kr) {
      ShowCaught(&kr, pszMethod, iLine, krMessage.hwnd);
      // Wipes any result the handler stored before it threw; returning true then makes the calling
      // procedure answer this 0.
      krMessage.result = 0;
      return true;
    } catch (const std::exception& kr) {
      ShowCaught(&kr, pszMethod, iLine, krMessage.hwnd);
      krMessage.result = 0;
      return true;
    } catch (...) {
      ShowCaught(nullptr, pszMethod, iLine, krMessage.hwnd);
      krMessage.result = 0;
      return true;
    }
  }
  return false;
}

}  // namespace

INT_PTR CPSUIDialogProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG && lParam != 0) {
    auto* pPage = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    auto** ppCell = reinterpret_cast<UIMessageManager**>(pPage->lParam);
    if (ppCell != nullptr) {
      // Must precede the store below: a template value of 0xFFFF empties the cell, so the window
      // keeps a null manager.
      if (reinterpret_cast<ULONG_PTR>(pPage->pszTemplate) == 0xFFFF) *ppCell = nullptr;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(*ppCell));
    }
  }
  auto* pManager = reinterpret_cast<UIMessageManager*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (pManager == nullptr) return 0;
  const _UIWindowsMessage oMessage =
      MakeUIWindowsMessage(_UIWindowsMessage::KIND_PRIMARY, hwnd, uMsg, wParam, lParam);
  return Offer(pManager->primaryHandlers(), oMessage, u"CPSUIDialogProcedure", __LINE__) ? oMessage.result : 0;
}

INT_PTR DialogProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  try {
    if (uMsg == WM_INITDIALOG) {
      const DWORD dwExStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
      // Stored before the lookup below, so WM_INITDIALOG itself already reaches the handlers;
      // messages arriving earlier find null and answer 0.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
      // The bit is flipped, not set: a window already created with WS_EX_LAYOUTRTL loses it.
      if (TextResourceLoader::IsRightToLeftLanguage())
        SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(dwExStyle ^ WS_EX_LAYOUTRTL));
    }
    auto* pParams = reinterpret_cast<UIDialogProcedureParams*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (pParams == nullptr || pParams->pMessageManager == nullptr) return 0;
    const _UIWindowsMessage oMessage =
        MakeUIWindowsMessage(_UIWindowsMessage::KIND_DIALOG, hwnd, uMsg, wParam, lParam);
    // Copied for the same reason as in Offer.
    const std::vector<UIMessageHandler*> vHandlers(pParams->pMessageManager->dialogHandlers());
    LONG_PTR r = 0;
    for (UIMessageHandler* p : vHandlers)
      if (p->handleMessage(oMessage)) {
        r = oMessage.result;
        break;
      }
    // A consumed message with result 0 ends like an unconsumed one, so the dialog manager does its
    // default processing.
    if (r == 0) return 0;
    // The system reads the brush from the return value itself; the 1 returned below would be taken
    // for a brush handle.
    if (uMsg == WM_CTLCOLORSTATIC) return r;
    // A result of 5 is stored here and 1 returned, so the message's sender receives 5.
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, r);
    return 1;
  } catch (const std::bad_alloc& kr) {
    ShowCaught(&kr, u"DialogProcedure", __LINE__, hwnd);
  } catch (const std::exception& kr) {
    ShowCaught(&kr, u"DialogProcedure", __LINE__, hwnd);
  } catch (...) {
    ShowCaught(nullptr, u"DialogProcedure", __LINE__, hwnd);
  }
  return 0;
}

LRESULT OffTabDialogProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* pManager = reinterpret_cast<UIMessageManager*>(GetPropW(hwnd, u"Off Tab"));
  if (pManager == nullptr) return 0;
  const _UIWindowsMessage oMessage =
      MakeUIWindowsMessage(_UIWindowsMessage::KIND_SECONDARY, hwnd, uMsg, wParam, lParam);
  // An answer of 0 does not tell whether a handler consumed the message.
  return Offer(pManager->secondaryHandlers(), oMessage, u"OffTabDialogProcedure", __LINE__) ? oMessage.result : 0;
}
