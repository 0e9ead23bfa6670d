/*
 * Turns an icon handle or the encoded bytes of a stream into decoded pixels and keeps them in a
 * reference-counted picture that measures and draws itself from those pixels. Both factories clear
 * the caller's pointer, obtain the pixels, build the picture with a count of one and hand it out
 * through QueryInterface. CreateStreamOnHGlobal supplies a stream that OleLoadPicture can read,
 * working on the caller's block in place. A shared atomic counter follows the pictures from
 * constructor to destructor.
 */
#include "UiPictures.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "ISequentialStream.h"
#include "PlatformGlobalMemory.h"

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
const IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

namespace {

// IUnknown's number, a fact of the platform.
const IID kIidPictureUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIidPictureSequentialStream = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};

std::atomic<size_t> g_cPictures{0};

// Rounds to the nearest unit: 48 is half the divisor, so 32 pixels give (81280 + 48) / 96 = 847,
// where plain division would give 846. The product is formed in 64 bits because it outgrows a
// 32-bit int beyond about 845,000 pixels.
LONG PicturePixelsToHimetric(int c) { return static_cast<LONG>((static_cast<long long>(c) * 2540 + 48) / 96); }

class PictureObject final : public IPicture {
 public:
  PictureObject(plat::IconPixels pixels, SHORT sType, HICON hOwnedIcon)
      : m_pixels(std::move(pixels)), m_sType(sType), m_hOwnedIcon(hOwnedIcon) {
    ++g_cPictures;
  }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, kIidPictureUnknown) && !IsEqualGUID(riid, IID_IPicture)) return E_NOINTERFACE;
    // This reference belongs to the caller, who must Release it. A refused interface leaves the
    // null stored above and the count unchanged.
    AddRef();
    *ppv = static_cast<IPicture*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++m_cRef; }
  ULONG Release() override {
    const ULONG c = --m_cRef;
    if (c == 0) delete this;
    return c;
  }
  HRESULT get_Handle(OLE_HANDLE* p) override {
    if (p == nullptr) return E_POINTER;
    *p = static_cast<OLE_HANDLE>(reinterpret_cast<ULONG_PTR>(m_hOwnedIcon));
    return S_OK;
  }
  HRESULT get_Type(SHORT* p) override {
    if (p == nullptr) return E_POINTER;
    *p = m_sType;
    return S_OK;
  }
  HRESULT get_Width(OLE_XSIZE_HIMETRIC* p) override {
    if (p == nullptr) return E_POINTER;
    *p = PicturePixelsToHimetric(m_pixels.cx);
    return S_OK;
  }
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* p) override {
    if (p == nullptr) return E_POINTER;
    *p = PicturePixelsToHimetric(m_pixels.cy);
    return S_OK;
  }
  HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC, OLE_XSIZE_HIMETRIC,
                 OLE_YSIZE_HIMETRIC, const RECT*) override {
    if (hdc == nullptr) return E_INVALIDARG;
    return plat::BlendPixels(hdc, x, y, cx, cy, m_pixels) ? S_OK : E_FAIL;
  }
  HRESULT get_Attributes(DWORD* p) override {
    if (p == nullptr) return E_POINTER;
    // One pixel whose top byte is below 0xFF is enough to make a bitmap transparent; an icon is
    // reported as transparent whatever its pixels hold.
    const bool kfAlpha = std::any_of(m_pixels.vArgb.begin(), m_pixels.vArgb.end(), [](DWORD d) { return (d >> 24) != 0xFF; });
    *p = m_sType == PICTYPE_ICON || kfAlpha ? PICTURE_TRANSPARENT : 0u;
    return S_OK;
  }

 private:
  // Private, so the object can live only on the heap and end through Release. m_hOwnedIcon is null
  // unless the picture was given the icon.
  ~PictureObject() {
    if (m_hOwnedIcon != nullptr) DestroyIcon(m_hOwnedIcon);
    --g_cPictures;
  }
  plat::IconPixels m_pixels;
  SHORT m_sType;
  HICON m_hOwnedIcon;
  std::atomic<ULONG> m_cRef{1};
};

class GlobalBlockStream final : public ISequentialStream {
 public:
  GlobalBlockStream(HGLOBAL h, bool fDelete) : m_h(h), m_fDelete(fDelete) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, kIidPictureUnknown) && !IsEqualGUID(riid, kIidPictureSequentialStream)) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<ISequentialStream*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++m_cRef; }
  ULONG Release() override {
    const ULONG c = --m_cRef;
    if (c == 0) delete this;
    return c;
  }
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    // The size is asked anew at each call, and a position at or past the end gives n = 0 instead
    // of an unsigned wrap. With 100 bytes, 90 of them read and cb = 32, n is 10 and the answer
    // S_FALSE.
    const size_t kcbAll = GlobalSize(m_h);
    const size_t n = std::min<size_t>(cb, kcbAll > m_at ? kcbAll - m_at : 0);
    if (n != 0) {
      const BYTE* pb = static_cast<const BYTE*>(GlobalLock(m_h));
      // A failed lock returns before the position moves and before pcbRead is written.
      if (pb == nullptr) return E_FAIL;
      std::memcpy(pv, pb + m_at, n);
      GlobalUnlock(m_h);
    }
    m_at += n;
    if (pcbRead != nullptr) *pcbRead = static_cast<ULONG>(n);
    return n == cb ? S_OK : S_FALSE;
  }
  HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }

 private:
  ~GlobalBlockStream() {
    if (m_fDelete && m_h != nullptr) GlobalFree(m_h);
  }
  HGLOBAL m_h;
  bool m_fDelete;
  size_t m_at = 0;
  std::atomic<ULONG> m_cRef{1};
};

}  // namespace

HRESULT OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn, LPVOID* lplpvObj) {
  if (lplpvObj == nullptr) return E_POINTER;
  *lplpvObj = nullptr;
  if (lpPictDesc == nullptr || lpPictDesc->picType != PICTYPE_ICON) return E_INVALIDARG;
  plat::IconPixels pixels;
  if (!plat::GetIconPixels(lpPictDesc->icon.hicon, pixels)) return E_INVALIDARG;
  // From here on the picture owns the icon if fOwn is set; the failures above leave it with the
  // caller.
  PictureObject* p = new PictureObject(std::move(pixels), PICTYPE_ICON, fOwn ? lpPictDesc->icon.hicon : nullptr);
  const HRESULT hr = p->QueryInterface(riid, lplpvObj);
  // Drops the creator's reference. After a successful QueryInterface the caller's reference
  // remains; after a refused riid the count reaches zero and the picture is deleted here, together
  // with an icon it owns.
  p->Release();
  return hr;
}

HRESULT OleLoadPicture(ISequentialStream* lpstream, LONG lSize, BOOL, REFIID riid, LPVOID* lplpvObj) {
  if (lplpvObj == nullptr) return E_POINTER;
  *lplpvObj = nullptr;
  if (lpstream == nullptr || lSize < 0) return E_INVALIDARG;
  std::vector<BYTE> v;
  BYTE ab[65536];
  for (;;) {
    ULONG cbWant = sizeof(ab);
    // A positive lSize caps the total: for 100000 the requests are 65536, 34464 and then 0, which
    // ends the loop.
    if (lSize > 0) cbWant = static_cast<ULONG>(std::min<size_t>(sizeof(ab), size_t(lSize) - v.size()));
    if (cbWant == 0) break;
    ULONG cbRead = 0;
    if (FAILED(lpstream->Read(ab, cbWant, &cbRead))) return E_FAIL;
    v.insert(v.end(), ab, ab + cbRead);
    // A short read marks the end of the stream. The count has to tell, since GlobalBlockStream
    // answers S_FALSE there and FAILED lets that through. Ending before lSize is no error: the
    // decoder gets what arrived.
    if (cbRead < cbWant) break;
  }
  plat::IconPixels pixels;
  if (!plat::DecodePicture(v.data(), v.size(), pixels)) return E_FAIL;
  PictureObject* p = new PictureObject(std::move(pixels), PICTYPE_BITMAP, nullptr);
  const HRESULT hr = p->QueryInterface(riid, lplpvObj);
  p->Release();
  return hr;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, ISequentialStream** ppstm) {
  if (ppstm == nullptr) return E_POINTER;
  *ppstm = nullptr;
  // The stream keeps the handle and makes no copy, so without fDeleteOnRelease the caller must
  // keep the block alive until the stream's last Release.
  if (hGlobal == nullptr) return E_INVALIDARG;
  *ppstm = new GlobalBlockStream(hGlobal, fDeleteOnRelease != FALSE);
  return S_OK;
}

size_t plat::LivePictureCountForTesting() { return g_cPictures.load(); }
