#include "UiLayeredWindows.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "DialogInternals.h"
#include "Gdi.h"
#include "GdiSurface.h"
#include "LastError.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

struct LayeredLook {
  COLORREF crKey = 0;
  BYTE bAlpha = 255;
  DWORD dwFlags = 0;
};

struct ShapeTables {
  std::mutex mutex;
  std::map<HWND, LayeredLook> looks;
  std::map<HWND, HRGN> shapes;
};

ShapeTables& LayeredShapeTable() {
  static ShapeTables* s_p = new ShapeTables;
  return *s_p;
}

bool HasLayeredStyle(HWND hwnd) { return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_LAYERED) != 0; }

// The look of a layered window; false when it is not layered or was not
// given one since it became layered.
bool LayeredLookOf(HWND hwnd, LayeredLook& rLook) {
  std::lock_guard<std::mutex> lock(LayeredShapeTable().mutex);
  const auto it = LayeredShapeTable().looks.find(hwnd);
  if (!HasLayeredStyle(hwnd)) {
    if (it != LayeredShapeTable().looks.end()) LayeredShapeTable().looks.erase(it);
    return false;
  }
  if (it == LayeredShapeTable().looks.end()) return false;
  rLook = it->second;
  return true;
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags) {
  if (!IsWindow(hwnd) || !HasLayeredStyle(hwnd) || (dwFlags & ~(LWA_COLORKEY | LWA_ALPHA)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayeredShapeTable().mutex);
  LayeredShapeTable().looks[hwnd] = LayeredLook{crKey, bAlpha, dwFlags};
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags) {
  LayeredLook oLook;
  if (!LayeredLookOf(hwnd, oLook)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pcrKey != nullptr) *pcrKey = oLook.crKey;
  if (pbAlpha != nullptr) *pbAlpha = oLook.bAlpha;
  if (pdwFlags != nullptr) *pdwFlags = oLook.dwFlags;
  return TRUE;
}

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  HRGN hOld = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayeredShapeTable().mutex);
    const auto it = LayeredShapeTable().shapes.find(hWnd);
    if (it != LayeredShapeTable().shapes.end()) {
      hOld = it->second;
      LayeredShapeTable().shapes.erase(it);
    }
    if (hRgn != nullptr) LayeredShapeTable().shapes[hWnd] = hRgn;
  }
  if (hOld != nullptr && hOld != hRgn) DeleteObject(hOld);
  return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn) {
  HRGN hShape = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayeredShapeTable().mutex);
    const auto it = LayeredShapeTable().shapes.find(hWnd);
    if (it != LayeredShapeTable().shapes.end() && IsWindow(hWnd)) hShape = it->second;
  }
  if (hShape == nullptr) return RGN_ERROR;
  return CombineRgn(hRgn, hShape, nullptr, RGN_COPY);
}

bool plat::SaveShapedWindowPng(HWND hwnd, const std::string& krstrPath) {
  std::shared_ptr<GdiSurface> sp = uidialogs::DrawWindowSnapshot(hwnd, true);
  if (!sp) return false;
  LayeredLook oLook;
  const bool kfLayered = LayeredLookOf(hwnd, oLook);
  HRGN hShape = CreateRectRgn(0, 0, 0, 0);
  const bool kfShaped = GetWindowRgn(hwnd, hShape) != RGN_ERROR;
  const int kcx = sp->Width(), kcy = sp->Height();
  std::vector<BYTE> vAlpha(static_cast<size_t>(kcx) * static_cast<size_t>(kcy), 255);
  for (int y = 0; y < kcy; ++y) {
    for (int x = 0; x < kcx; ++x) {
      BYTE& rb = vAlpha[static_cast<size_t>(y) * static_cast<size_t>(kcx) + static_cast<size_t>(x)];
      if (kfShaped && !PtInRegion(hShape, x, y)) {
        rb = 0;
      } else if (kfLayered) {
        if ((oLook.dwFlags & LWA_COLORKEY) != 0 && sp->GetPixel(x, y) == oLook.crKey) rb = 0;
        else if ((oLook.dwFlags & LWA_ALPHA) != 0) rb = oLook.bAlpha;
      }
    }
  }
  DeleteObject(hShape);
  return sp->WritePngWithAlpha(krstrPath.c_str(), vAlpha.data());
}
