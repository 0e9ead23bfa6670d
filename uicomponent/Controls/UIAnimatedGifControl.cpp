#include "UIAnimatedGifControl.h"

#include <cstdint>
#include <cstring>

#include "ByteBuffer.h"
#include "Gdi.h"
#include "ISequentialStream.h"
#include "GdiPens.h"
#include "OrdanAssert.h"
#include "PlatformGlobalMemory.h"
#include "PlatformHandles.h"
#include "PlatformResources.h"
#include "PlatformThreadCreation.h"
#include "SimpleFile.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiPictures.h"
#include "UiWindows.h"
#include "UiPainting.h"

namespace {

constexpr char16_t kszDelayMessage[] = u"The delay integer being passed in MUST be 5 or higher";
constexpr char16_t kszFrameMessage[] = u"The frame integer being passed in MUST be 0 or higher";
constexpr UINT kuNoDelay = 0xFFFFFFFFu;
// A header may claim a screen of 65535 x 65535: the surfaces (three of the
// screen's size) are refused beyond what an animation in a dialog needs.
constexpr int kiMaxGifSide = 4096;
constexpr int64_t kiMaxGifScreenPixels = int64_t(1) << 22;

void FillWithColour(HDC hdc, const RECT& krRect, COLORREF cr) {
  HBRUSH hBrush = CreateSolidBrush(cr);
  if (hBrush == nullptr) return;
  FillRect(hdc, &krRect, hBrush);
  DeleteObject(hBrush);
}

}  // namespace

UIAnimatedGifControl::UIAnimatedGifControl()
    : m_crBackground(GetSysColor(COLOR_3DFACE)), m_hStopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

UIAnimatedGifControl::~UIAnimatedGifControl() {
  UnLoad(true);
  if (m_hStopEvent != nullptr) CloseHandle(m_hStopEvent);
  if (m_hWnd != nullptr && m_pfnPreviousWndProc != nullptr) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPreviousWndProc));
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
  }
}

void UIAnimatedGifControl::Initialize(HWND hWnd) {
  X_ASSERT(hWnd);
  m_pfnPreviousWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
  if (m_pfnPreviousWndProc != nullptr) {
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIAnimatedGifControl::WndProc));
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  m_hWnd = hWnd;
}

LRESULT UIAnimatedGifControl::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* pControl = reinterpret_cast<UIAnimatedGifControl*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (pControl == nullptr) return 0;
  if (uMsg == WM_PAINT && pControl->m_fReady && pControl->m_fPlaying) pControl->OnPaint();
  return CallWindowProcW(pControl->m_pfnPreviousWndProc, hWnd, uMsg, wParam, lParam);
}

DWORD UIAnimatedGifControl::FrameWaitMilliseconds(UINT uDelay) {
  // A frame without a delay of its own (-1) stays up as long as a short one.
  if (uDelay == kuNoDelay || uDelay < 5) return 100;
  return static_cast<DWORD>(uDelay) * 10;
}

bool UIAnimatedGifControl::Load(ByteBuffer* pBuffer) {
  if (pBuffer == nullptr) return false;
  UnLoad(true);
  auto fail = [this] {
    UnLoad(true);
    return false;
  };
  if (pBuffer->empty() || pBuffer->size() > 0x7FFFFFFFu) return fail();
  m_uDataSize = static_cast<UINT>(pBuffer->size());
  m_pData = pBuffer->data();
  if (m_uDataSize < 13 || std::memcmp(m_pData, "GIF", 3) != 0 ||
      (std::memcmp(m_pData + 3, "87a", 3) != 0 && std::memcmp(m_pData + 3, "89a", 3) != 0))
    return fail();
  const int iWidth = m_pData[6] | m_pData[7] << 8;
  const int iHeight = m_pData[8] | m_pData[9] << 8;
  if ((m_pData[10] & 0x80) != 0) m_uGlobalColorTableSize = 3u * (2u << (m_pData[10] & 7));
  if (13u + m_uGlobalColorTableSize > m_uDataSize) return fail();
  if (iWidth <= 0 || iHeight <= 0 || iWidth > kiMaxGifSide || iHeight > kiMaxGifSide ||
      int64_t(iWidth) * iHeight > kiMaxGifScreenPixels)
    return fail();
  m_imageSize = SIZE{iWidth, iHeight};
  ResetDataPointer();
  int cBlocks = 0;
  while (SkipNextGraphicBlock()) ++cBlocks;
  if (cBlocks < 2) return fail();
  ResetDataPointer();
  for (;;) {
    TFrame frame;
    UINT uLength = 0;
    HGLOBAL hFrame = GetNextGraphicBlock(&uLength, &frame.uDelay, &frame.frameSize, &frame.frameOffset,
                                         &frame.uDisposal, &frame.fHasTransparentColor, &frame.fHasAutoTransparency,
                                         &frame.crTransparent);
    if (hFrame == nullptr) break;
    ISequentialStream* pStream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(hFrame, TRUE, &pStream)) || pStream == nullptr) {
      GlobalFree(hFrame);
      continue;
    }
    void* pv = nullptr;
    const HRESULT hr = OleLoadPicture(pStream, static_cast<LONG>(uLength), FALSE, IID_IPicture, &pv);
    pStream->Release();
    if (FAILED(hr) || pv == nullptr) continue;
    frame.pPicture = static_cast<IPicture*>(pv);
    m_vFrames.push_back(frame);
  }
  m_pData = nullptr;
  if (m_vFrames.empty()) return fail();
  if (!PrepareDC(iWidth, iHeight)) return fail();
  return true;
}

bool UIAnimatedGifControl::Load(const CXString& krsFileName) {
  X_ASSERT_AS((!krsFileName.IsEmpty()), "sFileName");
  try {
    SimpleFile oFile(krsFileName, SimpleFile::CEM_AS_STORED);
    if (!oFile.FileExists()) return false;
    ByteBuffer oBuffer;
    oFile.ReadTheFile(oBuffer, 0);
    return !oBuffer.empty() && Load(&oBuffer);
  } catch (const std::exception&) {
    return false;
  }
}

bool UIAnimatedGifControl::Load(HMODULE hModule, LPCWSTR pszResourceName, const CXString& krsResourceType) {
  X_ASSERT_AS((pszResourceName), "pszResourceName");
  X_ASSERT_AS((!krsResourceType.IsEmpty()), "sResourceType");
  if (pszResourceName == nullptr) return false;
  HRSRC hInfo = FindResourceW(hModule, pszResourceName, krsResourceType.GetLpcwstr());
  if (hInfo == nullptr) return false;
  HGLOBAL hRes = LoadResource(hModule, hInfo);
  const DWORD kcb = SizeofResource(hModule, hInfo);
  const void* pv = hRes != nullptr ? LockResource(hRes) : nullptr;
  if (pv == nullptr || kcb == 0) return false;
  HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kcb);
  if (hCopy == nullptr) return false;
  bool fLoaded = false;
  if (void* pCopy = GlobalLock(hCopy)) {
    std::memcpy(pCopy, pv, kcb);
    ByteBuffer oBuffer;
    oBuffer.assign(static_cast<const BYTE*>(pCopy), static_cast<const BYTE*>(pCopy) + kcb);
    GlobalUnlock(hCopy);
    fLoaded = Load(&oBuffer);
  }
  GlobalFree(hCopy);
  return fLoaded;
}

void UIAnimatedGifControl::UnLoad(bool fClearWindow) {
  Stop(fClearWindow);
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  for (TFrame& r : m_vFrames)
    if (r.pPicture != nullptr) r.pPicture->Release();
  m_vFrames.clear();
  DeleteSurfaces();
  m_paintRect = RECT{0, 0, 0, 0};
  m_pData = nullptr;
  m_fReady = false;
  m_fFit = m_fDistortion = m_fCentered = false;
  m_fStopRequested = false;
  m_iCurrentFrame = 0;
  m_uDataSize = m_uReadOffset = m_uGlobalColorTableSize = 0;
  m_crBackground = GetSysColor(COLOR_3DFACE);
}

void UIAnimatedGifControl::DeleteSurfaces() {
  struct Surface {
    HDC& hdc;
    HBITMAP& hbm;
    HGDIOBJ& hReplaced;
  };
  Surface aSurfaces[] = {{m_hWorkDC, m_hWorkBitmap, m_hWorkReplaced},
                         {m_hSavedDC, m_hSavedBitmap, m_hSavedReplaced},
                         {m_hCopyDC, m_hCopyBitmap, m_hCopyReplaced}};
  for (Surface& r : aSurfaces) {
    if (r.hdc != nullptr && r.hReplaced != nullptr) SelectObject(r.hdc, r.hReplaced);
    if (r.hbm != nullptr) DeleteObject(r.hbm);
    if (r.hdc != nullptr) DeleteDC(r.hdc);
    r.hdc = nullptr;
    r.hbm = nullptr;
    r.hReplaced = nullptr;
  }
}

bool UIAnimatedGifControl::PrepareDC(int iWidth, int iHeight) {
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  HDC hdc = GetDC(m_hWnd);
  if (hdc == nullptr) return false;
  m_hWorkDC = CreateCompatibleDC(hdc);
  m_hCopyDC = CreateCompatibleDC(hdc);
  m_hWorkBitmap = iWidth > 0 && iHeight > 0 ? CreateCompatibleBitmap(hdc, iWidth, iHeight) : nullptr;
  m_hCopyBitmap = iWidth > 0 && iHeight > 0 ? CreateCompatibleBitmap(hdc, iWidth, iHeight) : nullptr;
  ReleaseDC(m_hWnd, hdc);
  if (m_hWorkDC == nullptr || m_hCopyDC == nullptr || m_hWorkBitmap == nullptr || m_hCopyBitmap == nullptr) {
    DeleteSurfaces();
    return false;
  }
  m_hWorkReplaced = SelectObject(m_hWorkDC, m_hWorkBitmap);
  m_hCopyReplaced = SelectObject(m_hCopyDC, m_hCopyBitmap);
  FillWork(RECT{0, 0, iWidth, iHeight});
  m_fReady = true;
  return true;
}

void UIAnimatedGifControl::FillWork(const RECT& krRect) {
  if (m_hWorkDC != nullptr) FillWithColour(m_hWorkDC, krRect, m_crBackground);
}

void UIAnimatedGifControl::ResetDataPointer() { m_uReadOffset = 13u + m_uGlobalColorTableSize; }

UINT UIAnimatedGifControl::GetSubBlocksLen(UINT uOffset) const {
  // 0 when the sub-blocks run past the data: no block then has a length.
  uint64_t u = 0;
  for (;;) {
    const uint64_t kAt = uint64_t(uOffset) + u;
    if (m_pData == nullptr || kAt >= m_uDataSize) return 0;
    const UINT kn = m_pData[kAt];
    u += 1u + kn;
    if (kn == 0) break;
  }
  if (uint64_t(uOffset) + u > m_uDataSize) return 0;
  return static_cast<UINT>(u);
}

UIAnimatedGifControl::GIFBlockTypes UIAnimatedGifControl::GetNextBlock() const {
  if (m_pData == nullptr || m_uReadOffset >= m_uDataSize) return GIF_BLOCK_UNKNOWN;
  switch (m_pData[m_uReadOffset]) {
    case 0x2C:
      return GIF_BLOCK_IMAGE;
    case 0x3B:
      return GIF_BLOCK_TRAILER;
    case 0x21:
      if (m_uReadOffset + 1 >= m_uDataSize) return GIF_BLOCK_UNKNOWN;
      switch (m_pData[m_uReadOffset + 1]) {
        case 0xFF:
          return GIF_BLOCK_APPLICATION_EXTENSION;
        case 0xFE:
          return GIF_BLOCK_COMMENT_EXTENSION;
        case 0xF9:
          return GIF_BLOCK_GRAPHIC_CONTROL_EXTENSION;
        case 0x01:
          return GIF_BLOCK_PLAIN_TEXT_EXTENSION;
        default:
          return GIF_BLOCK_UNKNOWN;
      }
    default:
      return GIF_BLOCK_UNKNOWN;
  }
}

int UIAnimatedGifControl::GetNextBlockLen() const {
  const uint64_t kAt = m_uReadOffset;
  auto withSubBlocks = [&](uint64_t uHead) -> int {
    if (kAt + uHead >= m_uDataSize) return 0;
    const UINT kS = GetSubBlocksLen(static_cast<UINT>(kAt + uHead));
    if (kS == 0 || kS > 2147483647u) return 0;
    const uint64_t kLen = uHead + kS;
    return kLen > 2147483647u ? 0 : static_cast<int>(kLen);
  };
  switch (GetNextBlock()) {
    case GIF_BLOCK_TRAILER:
      return 1;
    case GIF_BLOCK_IMAGE: {
      if (kAt + 10 > m_uDataSize) return 0;
      const BYTE kbPacked = m_pData[kAt + 9];
      const uint64_t kLocal = (kbPacked & 0x80) != 0 ? 3u * (2u << (kbPacked & 7)) : 0;
      return withSubBlocks(10 + kLocal + 1);
    }
    case GIF_BLOCK_GRAPHIC_CONTROL_EXTENSION:
      return kAt + 8 > m_uDataSize ? 0 : 8;
    case GIF_BLOCK_COMMENT_EXTENSION:
      return withSubBlocks(2);
    case GIF_BLOCK_APPLICATION_EXTENSION:
      return withSubBlocks(14);
    case GIF_BLOCK_PLAIN_TEXT_EXTENSION:
      return withSubBlocks(15);
    default:
      return -1;
  }
}

bool UIAnimatedGifControl::SkipNextBlock() {
  const int kLen = GetNextBlockLen();
  if (kLen < 1 || uint64_t(m_uReadOffset) + UINT(kLen) > m_uDataSize) return false;
  m_uReadOffset += static_cast<UINT>(kLen);
  return true;
}

bool UIAnimatedGifControl::SkipNextGraphicBlock() {
  if (m_pData == nullptr) return false;
  GIFBlockTypes eKind = GetNextBlock();
  if (eKind != GIF_BLOCK_GRAPHIC_CONTROL_EXTENSION) {
    while (eKind == GIF_BLOCK_APPLICATION_EXTENSION || eKind == GIF_BLOCK_COMMENT_EXTENSION) {
      if (!SkipNextBlock()) return false;
      eKind = GetNextBlock();
    }
    if (eKind == GIF_BLOCK_UNKNOWN || eKind == GIF_BLOCK_TRAILER) return false;
  }
  if (GetNextBlockLen() < 1) return false;
  if (eKind == GIF_BLOCK_GRAPHIC_CONTROL_EXTENSION) {
    if (!SkipNextBlock()) return false;
    for (;;) {
      eKind = GetNextBlock();
      if (eKind == GIF_BLOCK_IMAGE || eKind == GIF_BLOCK_PLAIN_TEXT_EXTENSION) break;
      if (eKind == GIF_BLOCK_UNKNOWN || eKind == GIF_BLOCK_TRAILER) return false;
      if (!SkipNextBlock()) return false;
    }
  }
  return SkipNextBlock();
}

HGLOBAL UIAnimatedGifControl::GetNextGraphicBlock(UINT* puLength, UINT* puDelay, SIZE* pFrameSize, SIZE* pFrameOffset,
                                                  UINT* puDisposal, bool* pfHasTransparentColor,
                                                  bool* pfHasAutoTransparency, COLORREF* pcrTransparent) {
  if (puDisposal != nullptr) *puDisposal = 0;
  if (m_pData == nullptr) return nullptr;
  const UINT kuSaved = m_uReadOffset;
  auto fail = [&]() -> HGLOBAL {
    m_uReadOffset = kuSaved;
    return nullptr;
  };
  GIFBlockTypes eKind = GetNextBlock();
  while (eKind == GIF_BLOCK_APPLICATION_EXTENSION || eKind == GIF_BLOCK_COMMENT_EXTENSION) {
    if (!SkipNextBlock()) return fail();
    eKind = GetNextBlock();
  }
  if (eKind == GIF_BLOCK_UNKNOWN || eKind == GIF_BLOCK_TRAILER) return fail();
  const UINT kuStart = m_uReadOffset;
  UINT uDelay = kuNoDelay;
  bool fTransparent = false;
  COLORREF crTransparent = 0;
  UINT uDisposal = 0;
  if (eKind == GIF_BLOCK_GRAPHIC_CONTROL_EXTENSION) {
    if (GetNextBlockLen() < 8) return fail();
    const BYTE* p = m_pData + m_uReadOffset;
    uDelay = UINT(p[4] | p[5] << 8);
    fTransparent = (p[3] & 1) != 0;
    uDisposal = (p[3] >> 2) & 7u;
    // The GIF gives a palette index, not a colour: the index stands in.
    crTransparent = fTransparent ? COLORREF(p[6]) : 0;
    if (!SkipNextBlock()) return fail();
    for (;;) {
      eKind = GetNextBlock();
      if (eKind == GIF_BLOCK_IMAGE || eKind == GIF_BLOCK_PLAIN_TEXT_EXTENSION) break;
      if (eKind == GIF_BLOCK_UNKNOWN || eKind == GIF_BLOCK_TRAILER) return fail();
      if (!SkipNextBlock()) return fail();
    }
  }
  SIZE frameSize{0, 0};
  SIZE frameOffset{0, 0};
  if (eKind == GIF_BLOCK_IMAGE) {
    if (uint64_t(m_uReadOffset) + 10 > m_uDataSize) return fail();
    const BYTE* p = m_pData + m_uReadOffset;
    frameOffset = SIZE{p[1] | p[2] << 8, p[3] | p[4] << 8};
    frameSize = SIZE{p[5] | p[6] << 8, p[7] | p[8] << 8};
  }
  if (!SkipNextBlock()) return fail();
  const UINT kuSpan = m_uReadOffset - kuStart;
  const UINT kuHead = 13u + m_uGlobalColorTableSize;
  const SIZE_T kcb = SIZE_T(kuHead) + kuSpan + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, kcb);
  if (h == nullptr) return fail();
  BYTE* pOut = static_cast<BYTE*>(GlobalLock(h));
  if (pOut == nullptr) {
    GlobalFree(h);
    return fail();
  }
  std::memcpy(pOut, m_pData, kuHead);
  std::memcpy(pOut + kuHead, m_pData + kuStart, kuSpan);
  pOut[kcb - 1] = 0x3B;
  GlobalUnlock(h);
  if (puLength != nullptr) *puLength = static_cast<UINT>(kcb);
  if (puDelay != nullptr) *puDelay = uDelay;
  if (pFrameSize != nullptr) *pFrameSize = frameSize;
  if (pFrameOffset != nullptr) *pFrameOffset = frameOffset;
  if (puDisposal != nullptr) *puDisposal = uDisposal;
  if (pfHasTransparentColor != nullptr) *pfHasTransparentColor = fTransparent;
  if (pfHasAutoTransparency != nullptr) *pfHasAutoTransparency = fTransparent;
  if (pcrTransparent != nullptr) *pcrTransparent = crTransparent;
  return h;
}

bool UIAnimatedGifControl::Draw() {
  if (!m_fReady || m_hThread != nullptr) return false;
  m_fStopRequested = false;
  // The platform starts threads running; the handle is kept here and closed
  // only by Stop, after the thread has ended.
  m_fPlaying = true;
  m_hThread = CreateThread(nullptr, 0, &UIAnimatedGifControl::_ThreadAnimation, this, 0, nullptr);
  if (m_hThread == nullptr) m_fPlaying = false;
  return m_hThread != nullptr;
}

DWORD UIAnimatedGifControl::_ThreadAnimation(LPVOID pParam) {
  X_ASSERT(pParam);
  auto* pControl = static_cast<UIAnimatedGifControl*>(pParam);
  if (pControl == nullptr) return 0;
  pControl->m_fPlaying = true;
  pControl->ThreadAnimation();
  pControl->m_fPlaying = false;
  return 0;
}

void UIAnimatedGifControl::ThreadAnimation() {
  DisposeCurrentFrame();
  while (!m_fStopRequested) {
    UINT uDelay = kuNoDelay;
    bool fHasPicture = false;
    {
      std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
      if (m_iCurrentFrame >= 0 && size_t(m_iCurrentFrame) < m_vFrames.size()) {
        fHasPicture = m_vFrames[size_t(m_iCurrentFrame)].pPicture != nullptr;
        uDelay = m_vFrames[size_t(m_iCurrentFrame)].uDelay;
      }
    }
    if (fHasPicture) {
      if (RenderCurrentFrame() && m_hWnd != nullptr) InvalidateRect(m_hWnd, nullptr, FALSE);
      if (m_fStopRequested) break;
      WaitForSingleObject(m_hStopEvent, FrameWaitMilliseconds(uDelay));
      if (m_fStopRequested) break;
      DisposeCurrentFrame();
    }
    AdvanceFrame();
  }
}

bool UIAnimatedGifControl::RenderCurrentFrame() {
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  if (m_hWorkDC == nullptr || m_iCurrentFrame < 0 || size_t(m_iCurrentFrame) >= m_vFrames.size()) return false;
  const TFrame& krFrame = m_vFrames[size_t(m_iCurrentFrame)];
  if (krFrame.pPicture == nullptr) return false;
  if (krFrame.uDisposal == 3 && m_hSavedDC == nullptr) {
    m_hSavedDC = CreateCompatibleDC(m_hWorkDC);
    m_hSavedBitmap = m_hSavedDC != nullptr && krFrame.frameSize.cx > 0 && krFrame.frameSize.cy > 0
                         ? CreateCompatibleBitmap(m_hWorkDC, krFrame.frameSize.cx, krFrame.frameSize.cy)
                         : nullptr;
    if (m_hSavedBitmap != nullptr) {
      m_hSavedReplaced = SelectObject(m_hSavedDC, m_hSavedBitmap);
      BitBlt(m_hSavedDC, 0, 0, krFrame.frameSize.cx, krFrame.frameSize.cy, m_hWorkDC, krFrame.frameOffset.cx,
             krFrame.frameOffset.cy, SRCCOPY);
    } else if (m_hSavedDC != nullptr) {
      DeleteDC(m_hSavedDC);
      m_hSavedDC = nullptr;
    }
  }
  OLE_XSIZE_HIMETRIC cxHimetric = 0;
  OLE_YSIZE_HIMETRIC cyHimetric = 0;
  krFrame.pPicture->get_Width(&cxHimetric);
  krFrame.pPicture->get_Height(&cyHimetric);
  return SUCCEEDED(krFrame.pPicture->Render(m_hWorkDC, krFrame.frameOffset.cx, krFrame.frameOffset.cy,
                                            krFrame.frameSize.cx, krFrame.frameSize.cy, 0, cyHimetric, cxHimetric,
                                            -cyHimetric, nullptr));
}

void UIAnimatedGifControl::DisposeCurrentFrame() {
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  if (m_iCurrentFrame < 0 || size_t(m_iCurrentFrame) >= m_vFrames.size()) return;
  const TFrame& krFrame = m_vFrames[size_t(m_iCurrentFrame)];
  if (krFrame.uDisposal == 2) {
    FillWork(RECT{krFrame.frameOffset.cx, krFrame.frameOffset.cy, krFrame.frameOffset.cx + krFrame.frameSize.cx,
                  krFrame.frameOffset.cy + krFrame.frameSize.cy});
  } else if (krFrame.uDisposal == 3 && m_hSavedDC != nullptr) {
    if (m_hWorkDC != nullptr)
      BitBlt(m_hWorkDC, krFrame.frameOffset.cx, krFrame.frameOffset.cy, krFrame.frameSize.cx, krFrame.frameSize.cy,
             m_hSavedDC, 0, 0, SRCCOPY);
    if (m_hSavedReplaced != nullptr) SelectObject(m_hSavedDC, m_hSavedReplaced);
    if (m_hSavedBitmap != nullptr) DeleteObject(m_hSavedBitmap);
    DeleteDC(m_hSavedDC);
    m_hSavedDC = nullptr;
    m_hSavedBitmap = nullptr;
    m_hSavedReplaced = nullptr;
  }
}

void UIAnimatedGifControl::AdvanceFrame() {
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  ++m_iCurrentFrame;
  if (size_t(m_iCurrentFrame) >= m_vFrames.size()) {
    m_iCurrentFrame = 0;
    FillWork(RECT{0, 0, m_imageSize.cx, m_imageSize.cy});
  }
}

void UIAnimatedGifControl::Stop(bool fClearWindow) {
  m_fPlaying = false;
  m_fStopRequested = true;
  if (m_hStopEvent != nullptr) SetEvent(m_hStopEvent);
  if (m_hThread != nullptr) {
    // The surfaces go only after the thread has ended: a thread still
    // drawing after the 5 s would draw into freed surfaces.
    if (WaitForSingleObject(m_hThread, 5000) != WAIT_OBJECT_0) WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  m_fPlaying = false;
  if (m_hStopEvent != nullptr) ResetEvent(m_hStopEvent);
  m_fStopRequested = false;
  if (fClearWindow && m_hWnd != nullptr) {
    HDC hdc = GetDC(m_hWnd);
    if (hdc != nullptr) {
      RECT rc{0, 0, 0, 0};
      GetClientRect(m_hWnd, &rc);
      FillWithColour(hdc, rc, m_crBackground);
      ReleaseDC(m_hWnd, hdc);
    }
  }
}

void UIAnimatedGifControl::OnPaint() {
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  if (m_hWorkDC == nullptr || m_hWnd == nullptr) return;
  HDC hdc = GetDC(m_hWnd);
  if (hdc == nullptr) return;
  const int w = m_imageSize.cx;
  const int h = m_imageSize.cy;
  if (m_iCurrentFrame >= 0 && size_t(m_iCurrentFrame) < m_vFrames.size()) {
    const TFrame& krFrame = m_vFrames[size_t(m_iCurrentFrame)];
    if (krFrame.fHasTransparentColor && !krFrame.fHasAutoTransparency && m_hCopyDC != nullptr) {
      BitBlt(m_hCopyDC, 0, 0, w, h, m_hWorkDC, 0, 0, SRCCOPY);
      FillWork(RECT{0, 0, w, h});
      TransparentBlt(m_hWorkDC, 0, 0, w, h, m_hCopyDC, 0, 0, w, h, krFrame.crTransparent);
    }
  }
  RECT rcWindow{0, 0, 0, 0};
  GetClientRect(m_hWnd, &rcWindow);
  const int W = rcWindow.right - rcWindow.left;
  const int H = rcWindow.bottom - rcWindow.top;
  const int kcxPaint = m_paintRect.right - m_paintRect.left;
  const int kcyPaint = m_paintRect.bottom - m_paintRect.top;
  if (m_fFit && w > 0 && h > 0) {
    const float kfx = float(W) / float(w);
    const float kfy = float(H) / float(h);
    int cx = W;
    int cy = H;
    if (kfx < kfy) cy = static_cast<int>(float(h) * kfx);
    else cx = static_cast<int>(float(w) * kfy);
    const int x = m_fCentered ? (W - cx) / 2 : 0;
    const int y = m_fCentered ? (H - cy) / 2 : 0;
    StretchBlt(hdc, x, y, cx, cy, m_hWorkDC, 0, 0, w, h, SRCCOPY);
  } else if (m_fDistortion && kcxPaint > 0 && kcyPaint > 0) {
    int x = (W - kcxPaint) / 2;
    int y = (H - kcyPaint) / 2;
    if (!m_fCentered || x < 0 || y < 0) x = y = 0;
    StretchBlt(hdc, x, y, kcxPaint, kcyPaint, m_hWorkDC, 0, 0, w, h, SRCCOPY);
  } else if (m_fCentered && (W - w) / 2 >= 0 && (H - h) / 2 >= 0) {
    BitBlt(hdc, (W - w) / 2, (H - h) / 2, w, h, m_hWorkDC, 0, 0, SRCCOPY);
  } else if (kcxPaint > 0) {
    BitBlt(hdc, m_paintRect.left, m_paintRect.top, kcxPaint, kcyPaint, m_hWorkDC, 0, 0, SRCCOPY);
  } else {
    BitBlt(hdc, 0, 0, w, h, m_hWorkDC, 0, 0, SRCCOPY);
  }
  ReleaseDC(m_hWnd, hdc);
}

void UIAnimatedGifControl::PaintImage() {
  if (m_fReady && m_fPlaying) OnPaint();
}

void UIAnimatedGifControl::SetBkColor(COLORREF cr) {
  if (!m_fReady) return;
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  m_crBackground = cr;
  FillWork(RECT{0, 0, m_imageSize.cx, m_imageSize.cy});
}

bool UIAnimatedGifControl::SetPaintRect(const RECT* pRect) {
  if (pRect == nullptr) return false;
  m_paintRect = *pRect;
  return true;
}

bool UIAnimatedGifControl::GetPaintRect(RECT* pRect) const {
  if (pRect == nullptr) return false;
  *pRect = m_paintRect;
  return true;
}

void UIAnimatedGifControl::SetAllFramesDelay(int iDelay) {
  if (!m_fReady) return;
  X_ASSERT((iDelay > 4), kszDelayMessage);
  if (iDelay <= 4) return;
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  for (TFrame& r : m_vFrames) r.uDelay = static_cast<UINT>(iDelay);
}

void UIAnimatedGifControl::SetFrameDelay(int iFrame, int iDelay) {
  if (!m_fReady) return;
  X_ASSERT((iFrame > -1), kszFrameMessage);
  if (iFrame < 0) return;
  X_ASSERT((iDelay > 4), kszDelayMessage);
  if (iDelay <= 4) return;
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  if (size_t(iFrame) < m_vFrames.size()) m_vFrames[size_t(iFrame)].uDelay = static_cast<UINT>(iDelay);
}

int UIAnimatedGifControl::GetFrameDelay(int iFrame) const {
  if (!m_fReady) return -1;
  X_ASSERT((iFrame > -1), kszFrameMessage);
  if (iFrame < 0 || size_t(iFrame) >= m_vFrames.size()) return -1;
  return static_cast<int>(m_vFrames[size_t(iFrame)].uDelay);
}

bool UIAnimatedGifControl::GetHasTransparentFrame() const {
  if (!m_fReady) return false;
  for (const TFrame& kr : m_vFrames)
    if (kr.fHasTransparentColor) return true;
  return false;
}

bool UIAnimatedGifControl::GetHasAutoTransparentFrame() const {
  if (!m_fReady) return false;
  for (const TFrame& kr : m_vFrames)
    if (kr.fHasAutoTransparency) return true;
  return false;
}

bool UIAnimatedGifControl::GetHasTransparentColor(int iFrame) const {
  if (!m_fReady) return false;
  X_ASSERT((iFrame > -1), kszFrameMessage);
  return iFrame >= 0 && size_t(iFrame) < m_vFrames.size() && m_vFrames[size_t(iFrame)].fHasTransparentColor;
}

bool UIAnimatedGifControl::GetHasAutoTransparentColor(int iFrame) const {
  if (!m_fReady) return false;
  X_ASSERT((iFrame > -1), kszFrameMessage);
  return iFrame >= 0 && size_t(iFrame) < m_vFrames.size() && m_vFrames[size_t(iFrame)].fHasAutoTransparency;
}

COLORREF UIAnimatedGifControl::GetTransparentColor(int iFrame) const {
  if (!m_fReady) return 0;
  X_ASSERT((iFrame > -1), kszFrameMessage);
  if (iFrame < 0 || size_t(iFrame) >= m_vFrames.size()) return 0;
  return m_vFrames[size_t(iFrame)].crTransparent;
}

void UIAnimatedGifControl::SetAllTransparentColor(COLORREF cr) {
  if (!m_fReady) return;
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  for (TFrame& r : m_vFrames) {
    r.crTransparent = cr;
    r.fHasTransparentColor = true;
    r.fHasAutoTransparency = false;
  }
}

void UIAnimatedGifControl::SetTransparentColor(int iFrame, COLORREF cr) {
  if (!m_fReady) return;
  X_ASSERT((iFrame > -1), kszFrameMessage);
  if (iFrame < 0 || size_t(iFrame) >= m_vFrames.size()) return;
  std::lock_guard<std::recursive_mutex> g(m_surfaceLock);
  TFrame& r = m_vFrames[size_t(iFrame)];
  r.crTransparent = cr;
  r.fHasTransparentColor = true;
  r.fHasAutoTransparency = false;
}
