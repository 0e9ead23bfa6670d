/*
 * Turns picture bytes into IPicture objects and draws them, and draws bitmaps with one see-through
 * colour. A load takes two steps: a resource or file is first copied into a global memory block,
 * then XLoadPicture puts a stream over that block and decodes it. Decoding tries GDI+ first when
 * the wrapper started, and otherwise uses OLE's own loader. The object keeps one icon that backs
 * the latest GDI+ picture, so it must outlive that picture's use. Both XDrawPicture forms end in
 * XStretchDrawPicture, while the two transparent blits work on plain GDI bitmaps and use none of
 * the object's state.
 */
#include "UIImageUtility.h"

#include <cstring>
#include <utility>

#include "GDIPlusWrapper.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiDib.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPictures.h"
#include "GdiPlus.h"
#include "ISequentialStream.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformArithmetic.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformGlobalMemory.h"
#include "PlatformResources.h"
#include "UiPictures.h"

// GDI+ is started only on Windows 7 or later. On older systems both wrapper pointers stay null,
// and XLoadPicture then goes straight to the OLE loader.
UIImageUtility::UIImageUtility() : m_fWin7OrLater(OperatingSystem::IsOsVersionWin7OrLater()) {
  if (!m_fWin7OrLater) return;
  m_pGdiPlusWrapper = new GDIPlusWrapper();
  // A second pointer to the same wrapper, not a second owner. Only m_pGdiPlusWrapper is deleted,
  // so the two must be moved or cleared together.
  m_gdiPlusWrapperPtr = m_pGdiPlusWrapper;
  X_ASSERT(m_gdiPlusWrapperPtr != 0, u"GDI plus is not correctly initialized.\n");
  X_ASSERT(m_gdiPlusWrapperPtr->GetGDIPlusStartStatus() == Gdiplus::Ok, u"GDI plus is not correctly initialized.\n");
}

UIImageUtility::~UIImageUtility() {
  if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
  delete m_pGdiPlusWrapper;
}

// Takes a non-const source because it empties it. With its pointers null, the source's destructor
// frees nothing, and a later XLoadPicture on it uses the OLE loader.
UIImageUtility::UIImageUtility(UIImageUtility& rOther)
    : m_hIcon(std::exchange(rOther.m_hIcon, nullptr)),
      m_pGdiPlusWrapper(std::exchange(rOther.m_pGdiPlusWrapper, nullptr)),
      m_gdiPlusWrapperPtr(std::exchange(rOther.m_gdiPlusWrapperPtr, nullptr)),
      m_fWin7OrLater(rOther.m_fWin7OrLater) {}

UIImageUtility& UIImageUtility::operator=(UIImageUtility& rOther) {
  // Without this check a self-assignment would delete the wrapper and the icon and then take the
  // dangling pointers back.
  if (this == &rOther) return *this;
  delete m_pGdiPlusWrapper;
  if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
  m_hIcon = std::exchange(rOther.m_hIcon, nullptr);
  m_pGdiPlusWrapper = std::exchange(rOther.m_pGdiPlusWrapper, nullptr);
  m_gdiPlusWrapperPtr = std::exchange(rOther.m_gdiPlusWrapperPtr, nullptr);
  m_fWin7OrLater = rOther.m_fWin7OrLater;
  return *this;
}

// Picks the resource type name and leaves the copying to XLoadPictureFromRes. The caller receives
// the block and must free it or hand it to XLoadPicture with fDeleteOnRelease set.
HGLOBAL UIImageUtility::XLoadPictureFromResInt(HINSTANCE hInstance, ImageType eType, LPCWSTR pszName) {
  LPCWSTR pszType = u"GIFS";
  if (eType == 0 || eType == 100 || eType == 101 || eType == 102) pszType = u"BINARY";
  if (eType == 104) pszType = u"JPEGS";
  return XLoadPictureFromRes(hInstance, pszType, pszName);
}

HGLOBAL UIImageUtility::XLoadPictureFromRes(HINSTANCE hInstance, LPCWSTR pszType, LPCWSTR pszName) {
  if (pszName == nullptr) return nullptr;
  // A folder part before the name is dropped.
  if (!IS_INTRESOURCE(pszName)) {
    // A resource id packed into the pointer has no characters to read, so only real strings are
    // scanned. The scan stops at the first slash: "skin/logo" becomes "logo", but "a/b/c" becomes
    // "b/c".
    for (LPCWSTR p = pszName; *p != 0; ++p) {
      if (*p == u'/') {
        pszName = p + 1;
        break;
      }
    }
  }
  HRSRC hRes = FindResourceW(hInstance, pszName, pszType);
  HGLOBAL hData = hRes != nullptr ? LoadResource(hInstance, hRes) : nullptr;
  const void* pv = hData != nullptr ? LockResource(hData) : nullptr;
  const DWORD kcb = hRes != nullptr ? SizeofResource(hInstance, hRes) : 0;
  // Each step above passes null or 0 on, so this one test covers a missing resource, a failed load
  // and an empty resource.
  if (pv == nullptr || kcb == 0) return nullptr;
  // Resource memory is read-only and belongs to the module. The bytes are copied because a stream
  // needs a movable block from GlobalAlloc that it may also free.
  HGLOBAL hGlobal = GlobalAlloc(GMEM_MOVEABLE, kcb);
  void* pvCopy = hGlobal != nullptr ? GlobalLock(hGlobal) : nullptr;
  if (pvCopy == nullptr) {
    if (hGlobal != nullptr) GlobalFree(hGlobal);
    return nullptr;
  }
  std::memcpy(pvCopy, pv, kcb);
  GlobalUnlock(hGlobal);
  return hGlobal;
}

HGLOBAL UIImageUtility::XLoadPictureFromFile(CXString csPath) {
  HANDLE hFile = CreateFileW(static_cast<LPCWSTR>(csPath), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return nullptr;
  HGLOBAL hGlobal = nullptr;
  const DWORD kcb = GetFileSize(hFile, nullptr);
  // An empty file is refused here, as a movable block of size 0 cannot be locked. hGlobal then
  // stays null and the rest of the method falls through to the failure return.
  if (kcb != INVALID_FILE_SIZE && kcb != 0) hGlobal = GlobalAlloc(GMEM_MOVEABLE, kcb);
  void* pv = hGlobal != nullptr ? GlobalLock(hGlobal) : nullptr;
  DWORD cbRead = 0;
  // A short read counts as a failure, so no caller gets a block whose tail was never filled.
  const bool kfRead = pv != nullptr && ReadFile(hFile, pv, kcb, &cbRead, nullptr) && cbRead == kcb;
  // Unlocking and closing happen before the result is tested, so success and failure share the
  // same cleanup.
  if (pv != nullptr) GlobalUnlock(hGlobal);
  CloseHandle(hFile);
  if (!kfRead) {
    if (hGlobal != nullptr) GlobalFree(hGlobal);
    return nullptr;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Successfully read the file contents.");
  return hGlobal;
}

IPicture* UIImageUtility::XLoadPicture(HGLOBAL hGlobal, bool fDeleteOnRelease) {
  // Lets a loader's null result be passed straight in. CreateStreamOnHGlobal would otherwise
  // allocate a new, empty block for a null handle.
  if (hGlobal == nullptr) return nullptr;
  ISequentialStream* pStream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(hGlobal, fDeleteOnRelease ? TRUE : FALSE, &pStream)) || pStream == nullptr)
    return nullptr;
  IPicture* pPicture = nullptr;
  if (m_gdiPlusWrapperPtr != nullptr && m_fWin7OrLater && m_gdiPlusWrapperPtr->GetGDIPlusStartStatus() == Gdiplus::Ok) {
    Gdiplus::Bitmap* pBitmap = Gdiplus::Bitmap::FromStream(pStream, TRUE);
    // The icon of the previous GDI+ picture goes before a new one is made, even if the new
    // decoding then fails. Pictures handed out earlier over that icon must no longer be drawn.
    if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    if (pBitmap != nullptr && pBitmap->GetLastStatus() == Gdiplus::Ok &&
        Gdiplus::GdipCreateHICONFromBitmap(pBitmap, &m_hIcon) == Gdiplus::Ok) {
      PICTDESC oDesc{};
      oDesc.cbSizeofstruct = sizeof(PICTDESC);
      oDesc.picType = PICTYPE_ICON;
      oDesc.icon.hicon = m_hIcon;
      // FALSE means the picture does not own the icon. The utility destroys it, and passing TRUE
      // would destroy it twice.
      if (FAILED(OleCreatePictureIndirect(&oDesc, IID_IPicture, FALSE, reinterpret_cast<void**>(&pPicture))))
        pPicture = nullptr;
    }
    // The bitmap must go before the stream is released, because GDI+ may read from the stream for
    // as long as the bitmap lives.
    delete pBitmap;
    if (pPicture != nullptr) {
      pStream->Release();
      return pPicture;
    }
    // The platform's loader reads the block from its start.
    pStream->Release();
    if (FAILED(CreateStreamOnHGlobal(hGlobal, fDeleteOnRelease ? TRUE : FALSE, &pStream)) || pStream == nullptr)
      return nullptr;
  }
  if (FAILED(OleLoadPicture(pStream, static_cast<LONG>(GlobalSize(hGlobal)), FALSE, IID_IPicture,
                            reinterpret_cast<void**>(&pPicture))))
    pPicture = nullptr;
  pStream->Release();
  return pPicture;
}

bool UIImageUtility::XDrawPicture(HDC hdc, int x, int y, IPicture* pPicture, bool fOffscreen) {
  return XStretchDrawPicture(hdc, x, y, -1, -1, pPicture, fOffscreen);
}

bool UIImageUtility::XDrawPicture(HDC hdc, int x, int y, int cx, int cy, IPicture* pPicture, bool fOffscreen) {
  return XStretchDrawPicture(hdc, x, y, cx, cy, pPicture, fOffscreen);
}

// Shared by both public forms. A transparent picture with fOffscreen set is composed in memory
// first; other cases, and a failed memory bitmap, render directly on the target. The result tells
// whether Render succeeded.
bool UIImageUtility::XStretchDrawPicture(HDC hdc, int x, int y, int cx, int cy, IPicture* pPicture,
                                          bool fOffscreen) {
  if (hdc == nullptr || pPicture == nullptr || pPicture == reinterpret_cast<IPicture*>(-1)) return false;
  OLE_XSIZE_HIMETRIC cxHimetric = 0;
  OLE_YSIZE_HIMETRIC cyHimetric = 0;
  pPicture->get_Width(&cxHimetric);
  pPicture->get_Height(&cyHimetric);
  // OLE gives sizes in hundredths of a millimetre, 2540 to the inch. A width of 1270 at 96 dots
  // per inch gives 48 pixels. Each axis is replaced on its own, so one may be natural and the
  // other fixed.
  if (cx == -1) cx = MulDiv(cxHimetric, GetDeviceCaps(hdc, LOGPIXELSX), 2540);
  if (cy == -1) cy = MulDiv(cyHimetric, GetDeviceCaps(hdc, LOGPIXELSY), 2540);
  const RECT krcBounds{x, y, x + cx, y + cy};
  DWORD dwAttributes = 0;
  if (fOffscreen && cx > 0 && cy > 0 && SUCCEEDED(pPicture->get_Attributes(&dwAttributes)) &&
      (dwAttributes & PICTURE_TRANSPARENT) != 0) {
    // A transparent picture is blended over a copy of what it covers, and
    // the result goes back in one piece (no flicker of half-drawn pixels).
    HDC hdcMemory = CreateCompatibleDC(hdc);
    HBITMAP hbm = hdcMemory != nullptr ? CreateCompatibleBitmap(hdc, cx, cy) : nullptr;
    if (hbm != nullptr) {
      HGDIOBJ hOld = SelectObject(hdcMemory, hbm);
      BitBlt(hdcMemory, 0, 0, cx, cy, hdc, x, y, SRCCOPY);
      const int kiOldMode = SetStretchBltMode(hdcMemory, COLORONCOLOR);
      const RECT krcMemory{0, 0, cx, cy};
      // HIMETRIC's vertical axis points up while the device's points down. Starting at cyHimetric
      // with a negative height keeps the picture upright.
      const HRESULT hr = pPicture->Render(hdcMemory, 0, 0, cx, cy, 0, cyHimetric, cxHimetric, -cyHimetric, &krcMemory);
      if (kiOldMode != 0) SetStretchBltMode(hdcMemory, kiOldMode);
      // After a failed render nothing is copied back, so the target keeps what it showed.
      if (SUCCEEDED(hr)) BitBlt(hdc, x, y, cx, cy, hdcMemory, 0, 0, SRCCOPY);
      // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
      // first.
      SelectObject(hdcMemory, hOld);
      DeleteObject(hbm);
      DeleteDC(hdcMemory);
      return SUCCEEDED(hr);
    }
    if (hdcMemory != nullptr) DeleteDC(hdcMemory);
  }
  const int kiOldMode = SetStretchBltMode(hdc, COLORONCOLOR);
  const HRESULT hr = pPicture->Render(hdc, x, y, cx, cy, 0, cyHimetric, cxHimetric, -cyHimetric, &krcBounds);
  if (kiOldMode != 0) SetStretchBltMode(hdc, kiOldMode);
  return SUCCEEDED(hr);
}

void UIImageUtility::TransBlt(HBITMAP hbm, HDC hdc, int x, int y, int cx, int cy) {
  HDC hdcSource = CreateCompatibleDC(hdc);
  HDC hdcMask = CreateCompatibleDC(hdc);
  HBITMAP hbmMask = cx > 0 && cy > 0 ? CreateBitmap(cx, cy, 1, 1, nullptr) : nullptr;
  if (hdcSource != nullptr && hdcMask != nullptr && hbmMask != nullptr) {
    HGDIOBJ hOldSource = SelectObject(hdcSource, hbm);
    HGDIOBJ hOldMask = SelectObject(hdcMask, hbmMask);
    // Copying colour to monochrome turns pixels of the source's background colour into 1 and the
    // others into 0. This sets which pixels the mask marks as transparent.
    SetBkColor(hdcSource, kcrTransparent);
    BitBlt(hdcMask, 0, 0, cx, cy, hdcSource, 0, 0, SRCCOPY);
    // Copying the mask back to colour paints 1 bits in the background colour and 0 bits in the
    // text colour. White keeps the target under AND and black clears it.
    SetBkColor(hdc, RGB(255, 255, 255));
    SetTextColor(hdc, RGB(0, 0, 0));
    // For a target pixel D and a source pixel S, the first step gives D^S. Where S is transparent
    // the mask keeps D^S and the last XOR restores D; elsewhere the mask gives 0 and the last XOR
    // leaves S.
    BitBlt(hdc, x, y, cx, cy, hdcSource, 0, 0, SRCINVERT);
    BitBlt(hdc, x, y, cx, cy, hdcMask, 0, 0, SRCAND);
    BitBlt(hdc, x, y, cx, cy, hdcSource, 0, 0, SRCINVERT);
    SelectObject(hdcMask, hOldMask);
    SelectObject(hdcSource, hOldSource);
  }
  if (hbmMask != nullptr) DeleteObject(hbmMask);
  if (hdcMask != nullptr) DeleteDC(hdcMask);
  if (hdcSource != nullptr) DeleteDC(hdcSource);
}

void UIImageUtility::TransStretchBlt(HBITMAP hbm, HDC hdc, int x, int y, int cxSource, int cySource, int cxDest,
                                     int cyDest) {
  HBITMAP hbmMask = cxSource > 0 && cySource > 0 ? CreateBitmap(cxSource, cySource, 1, 1, nullptr) : nullptr;
  HDC hdcSource = CreateCompatibleDC(hdc);
  HDC hdcMask = CreateCompatibleDC(hdc);
  if (hbmMask != nullptr && hdcSource != nullptr && hdcMask != nullptr) {
    const int kiOldSourceMode = SetStretchBltMode(hdcSource, COLORONCOLOR);
    const int kiOldMaskMode = SetStretchBltMode(hdcMask, COLORONCOLOR);
    SetBkColor(hdc, RGB(255, 255, 255));
    SetTextColor(hdc, RGB(0, 0, 0));
    HGDIOBJ hOldSource = SelectObject(hdcSource, hbm);
    HGDIOBJ hOldMask = SelectObject(hdcMask, hbmMask);
    SetBkColor(hdcSource, kcrTransparent);
    // The mask is made at source size, before any stretching, so the colour comparison sees the
    // bitmap's exact pixels. The three stretches below use the same rectangles, which keeps mask
    // and picture aligned.
    BitBlt(hdcMask, 0, 0, cxSource, cySource, hdcSource, 0, 0, SRCCOPY);
    StretchBlt(hdc, x, y, cxDest, cyDest, hdcSource, 0, 0, cxSource, cySource, SRCINVERT);
    StretchBlt(hdc, x, y, cxDest, cyDest, hdcMask, 0, 0, cxSource, cySource, SRCAND);
    StretchBlt(hdc, x, y, cxDest, cyDest, hdcSource, 0, 0, cxSource, cySource, SRCINVERT);
    SetStretchBltMode(hdcSource, kiOldSourceMode);
    SetStretchBltMode(hdcMask, kiOldMaskMode);
    SelectObject(hdcMask, hOldMask);
    SelectObject(hdcSource, hOldSource);
  }
  if (hdcMask != nullptr) DeleteDC(hdcMask);
  if (hdcSource != nullptr) DeleteDC(hdcSource);
  if (hbmMask != nullptr) DeleteObject(hbmMask);
}
