#include "UIColorAdjustmentImageControl.h"

#include "DataModelIds.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "GdiDib.h"
#include "OrdanAssert.h"
#include "PlatformProcess.h"
#include "UiCursors.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

constexpr const WCHAR* kpszPreviewClass = u"UIColorAdjustmentImageControl";

LRESULT PreviewControlProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_PAINT) {
    auto* pThis = reinterpret_cast<UIColorAdjustmentImageControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc != nullptr && pThis != nullptr) pThis->paint(hdc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // With an extra id a click is a command to the page, as a button's is.
  if (uMsg == WM_LBUTTONUP) {
    const auto* kpThis = reinterpret_cast<const UIColorAdjustmentImageControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (kpThis != nullptr && kpThis->getExtraId() != 0 && GetParent(hwnd) != nullptr) {
      SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(kpThis->getExtraId()), BN_CLICKED),
                   reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// The pure corners: every colour unchanged.
const cp_correction_table kPreviewDefaultTable = {{0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0}};
// Every corner its luminance: 0.299 R + 0.587 G + 0.114 B in each channel.
const cp_correction_table kPreviewGreyTable = {{0, 0.299f, 0.299f, 0.299f, 0.587f, 0.587f, 0.587f, 0.114f, 0.114f,
                                                0.114f, 0.701f, 0.701f, 0.701f, 0.413f, 0.413f, 0.413f, 0.886f,
                                                0.886f, 0.886f}};
// The vivid corrections: a little tone lift and purer corners.
const cp_correction_table kPreviewVividTable = {{0.08f, 1, 0, 0.02f, 0, 1, 0.05f, 0, 0.02f, 1, 0, 1, 1, 1, 0, 1, 1, 1,
                                                 0}};
// The press corrections (CMYK-class): duller corners, as ink on paper shows them.
const cp_correction_table kPreviewPressTable = {{-0.05f, 0.9f, 0.12f, 0.12f, 0.15f, 0.8f, 0.3f, 0.12f, 0.2f, 0.75f,
                                                 0.1f, 0.75f, 0.9f, 0.85f, 0.15f, 0.55f, 0.98f, 0.92f, 0.1f}};

}  // namespace

const cp_correction_table& UIColorAdjustmentImageControl::tableFor(int iCorrection) {
  switch (iCorrection) {
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE:
    case DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE:
      return kPreviewGreyTable;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB:    // vivid-rgb
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_COLOR:  // vivid-color
      return kPreviewVividTable;
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SNAP:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_EUROSCALE:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_JAPAN_COLOR:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_COATED:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_UNCOATED_6078:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP_COATED_CMYK:
    case DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL_CMYK:
      return kPreviewPressTable;
    default:
      return kPreviewDefaultTable;
  }
}

UIColorAdjustmentImageControl::UIColorAdjustmentImageControl(HWND hwndParent, int iId, UIServices& roServices,
                                                             HFONT hFont, POINT ptLocation, SIZE sizeControl,
                                                             long lMimicRes, int iScale)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  setScale(iScale);
  HINSTANCE hInstance =
      reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PreviewControlProc)));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = 0x0003;
  wc.lpfnWndProc = &PreviewControlProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = kpszPreviewClass;
  RegisterClassExW(&wc);  // a second registration fails harmlessly
  HWND hwnd = CreateWindowExW(0, kpszPreviewClass, u"", WS_CHILD | WS_VISIBLE, m_ptPixels.x, m_ptPixels.y,
                              m_sizePixels.cx, m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), hInstance, nullptr);
  if (hwnd != nullptr) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  adoptWindow(hwnd, true);
  X_ASSERT((lMimicRes));
  if (lMimicRes != 0) loadMimic(lMimicRes);
  applyAdjustments();
}

UIColorAdjustmentImageControl::~UIColorAdjustmentImageControl() {
  freeSentences();
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

bool UIColorAdjustmentImageControl::loadMimic(long lMimicRes) {
  HINSTANCE hInstance =
      reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PreviewControlProc)));
  HBITMAP m_hMimicBmp = LoadBitmapW(hInstance, MAKEINTRESOURCEW(static_cast<WORD>(lMimicRes)));
  X_ASSERT((m_hMimicBmp));
  if (m_hMimicBmp == nullptr) return false;
  HDC hDC = CreateCompatibleDC(nullptr);
  X_ASSERT((hDC));
  bool fLoaded = false;
  if (hDC != nullptr) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (GetDIBits(hDC, m_hMimicBmp, 0, 0, nullptr, &bmi, DIB_RGB_COLORS) != 0 && bmi.bmiHeader.biWidth > 0) {
      const int kiWidth = bmi.bmiHeader.biWidth;
      const int kiHeight = bmi.bmiHeader.biHeight < 0 ? -bmi.bmiHeader.biHeight : bmi.bmiHeader.biHeight;
      bmi.bmiHeader.biBitCount = 24;
      bmi.bmiHeader.biCompression = BI_RGB;
      bmi.bmiHeader.biHeight = kiHeight;
      const size_t kcbStride = (static_cast<size_t>(kiWidth) * 3 + 3) & ~static_cast<size_t>(3);
      std::vector<unsigned char> v(kcbStride * static_cast<size_t>(kiHeight));
      if (GetDIBits(hDC, m_hMimicBmp, 0, static_cast<UINT>(kiHeight), v.data(), &bmi, DIB_RGB_COLORS) == kiHeight) {
        m_vSource.swap(v);
        m_vOutput = m_vSource;
        m_iWidth = kiWidth;
        m_iHeight = kiHeight;
        m_lMimicRes = lMimicRes;
        fLoaded = true;
      }
    }
    DeleteDC(hDC);
  }
  DeleteObject(m_hMimicBmp);
  return fLoaded;
}

void UIColorAdjustmentImageControl::setMimicId(long lMimicRes, bool fRedraw) {
  if (!loadMimic(lMimicRes)) return;
  if (fRedraw) applyAdjustments();
}

void UIColorAdjustmentImageControl::setAdjustmentType(int iCorrection, bool fRedraw) {
  m_iCorrection = iCorrection;
  if (fRedraw) applyAdjustments();
}

void UIColorAdjustmentImageControl::freeSentences() {
  if (m_ppszSentences != nullptr) {
    for (int i = 0; i < m_iSentenceCount; ++i) delete[] m_ppszSentences[i];
    delete[] m_ppszSentences;
  }
  m_ppszSentences = nullptr;
  m_iSentenceCount = 0;
}

void UIColorAdjustmentImageControl::setAdjustmentList(char** ppszSentences, int iCount, bool fRedraw) {
  freeSentences();
  m_ppszSentences = ppszSentences;
  m_iSentenceCount = ppszSentences != nullptr ? iCount : 0;
  if (fRedraw) applyAdjustments();
}

void UIColorAdjustmentImageControl::setAllAdjustments(const UIColorAdjustments& kro) {
  m_iCorrection = kro.iCorrection;
  const double kdScale = m_iScale;
  m_fLightness = static_cast<float>(kro.iLightness / kdScale);
  m_fSaturation = static_cast<float>(kro.iSaturation / kdScale);
  m_fContrast = static_cast<float>(kro.iContrast / kdScale);
  m_fCyanRed = static_cast<float>(-kro.iCyanRed / kdScale);
  m_fMagentaGreen = static_cast<float>(-kro.iMagentaGreen / kdScale);
  m_fYellowBlue = static_cast<float>(-kro.iYellowBlue / kdScale);
  applyAdjustments();
}

void UIColorAdjustmentImageControl::applyAdjustments() {
  if (m_vSource.empty() || m_vOutput.size() != m_vSource.size()) return;
  const size_t kcbStride = (static_cast<size_t>(m_iWidth) * 3 + 3) & ~static_cast<size_t>(3);
  const unsigned char* source[3] = {&m_vSource[2], &m_vSource[1], &m_vSource[0]};
  unsigned char* destination[3] = {&m_vOutput[2], &m_vOutput[1], &m_vOutput[0]};
  const cp_adjust_params koParams = {{m_fLightness, m_fSaturation, m_fContrast, m_fCyanRed, m_fMagentaGreen, m_fYellowBlue}};
  cp_adjust_image(source, destination, static_cast<long>(m_iWidth) * m_iHeight, m_iWidth,
                  static_cast<long>(kcbStride - static_cast<size_t>(m_iWidth) * 3), &tableFor(m_iCorrection), &koParams,
                  m_ppszSentences);
  if (m_hwnd != nullptr) InvalidateRect(m_hwnd, nullptr, FALSE);
}

void UIColorAdjustmentImageControl::paint(HDC hdc) {
  if (m_vOutput.empty()) return;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = m_iWidth;
  bmi.bmiHeader.biHeight = m_iHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  RECT rc{};
  GetClientRect(m_hwnd, &rc);
  StretchDIBits(hdc, 0, 0, rc.right - rc.left, rc.bottom - rc.top, 0, 0, m_iWidth, m_iHeight, m_vOutput.data(), &bmi,
                DIB_RGB_COLORS, SRCCOPY);
}
