#include "UiIcons.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "Gdi.h"
#include "GdiPictures.h"
#include "UiDialogs.h"
#include "ISequentialStream.h"
#include "PlatformPath.h"
#include "PlatformHandles.h"
#include "PlatformResources.h"

namespace {

struct IconRecord {
  plat::IconPixels pixels;
  bool fShared = false;
};

struct IconTable {
  std::mutex lock;
  std::map<ULONG_PTR, IconRecord> icons;
  // Shared loads: module, type, name key -> handle.
  std::map<std::tuple<const void*, UINT, std::u16string>, HANDLE> shared;
  ULONG_PTR uLast = 0x7A0000;
};

IconTable& IconsTable() {
  static IconTable* p = new IconTable();  // outlives every static user
  return *p;
}

// A read-only stream over bytes the caller keeps.
class IconBytesStream final : public ISequentialStream {
 public:
  IconBytesStream(const void* pv, size_t cb) : m_pb(static_cast<const BYTE*>(pv)), m_cb(cb) {}
  HRESULT QueryInterface(REFIID, void** ppv) override {
    if (ppv != nullptr) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    const size_t n = std::min<size_t>(cb, m_cb - m_at);
    if (n != 0) std::memcpy(pv, m_pb + m_at, n);
    m_at += n;
    if (pcbRead != nullptr) *pcbRead = static_cast<ULONG>(n);
    return n == cb ? S_OK : S_FALSE;
  }
  HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }

 private:
  const BYTE* m_pb;
  size_t m_cb;
  size_t m_at = 0;
};

bool IconPixelsOfBitmap(Gdiplus::Bitmap& rBitmap, plat::IconPixels& rPixels) {
  if (rBitmap.GetLastStatus() != Gdiplus::Ok || rBitmap.GetWidth() == 0 || rBitmap.GetHeight() == 0) return false;
  const bool kfAlpha = rBitmap.GetPixelFormat() == Gdiplus::PixelFormat32bppARGB;
  Gdiplus::BitmapData data{};
  const Gdiplus::Rect rc{0, 0, static_cast<INT>(rBitmap.GetWidth()), static_cast<INT>(rBitmap.GetHeight())};
  if (rBitmap.LockBits(&rc, Gdiplus::ImageLockModeRead,
                       kfAlpha ? Gdiplus::PixelFormat32bppARGB : Gdiplus::PixelFormat24bppRGB, &data) != Gdiplus::Ok)
    return false;
  rPixels.cx = static_cast<int>(data.Width);
  rPixels.cy = static_cast<int>(data.Height);
  rPixels.vArgb.resize(size_t(rPixels.cx) * size_t(rPixels.cy));
  for (int y = 0; y < rPixels.cy; ++y) {
    const BYTE* pRow = static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    DWORD* pArgb = rPixels.vArgb.data() + size_t(y) * size_t(rPixels.cx);
    // With alpha a row is the pixels as they are.
    if (kfAlpha) {
      std::memcpy(pArgb, pRow, size_t(rPixels.cx) * 4);
      continue;
    }
    for (int x = 0; x < rPixels.cx; ++x) {
      const BYTE* p = pRow + 3 * x;  // blue, green, red
      pArgb[x] = 0xFF000000u | DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0];
    }
  }
  rBitmap.UnlockBits(&data);
  return true;
}

plat::IconPixels IconStretched(const plat::IconPixels& krSource, int cx, int cy) {
  if ((cx == 0 || cx == krSource.cx) && (cy == 0 || cy == krSource.cy)) return krSource;
  plat::IconPixels o;
  o.cx = cx == 0 ? krSource.cx : cx;
  o.cy = cy == 0 ? krSource.cy : cy;
  o.vArgb.resize(size_t(o.cx) * size_t(o.cy));
  for (int y = 0; y < o.cy; ++y)
    for (int x = 0; x < o.cx; ++x)
      o.vArgb[size_t(y) * size_t(o.cx) + size_t(x)] =
          krSource.vArgb[size_t(y * krSource.cy / o.cy) * size_t(krSource.cx) + size_t(x * krSource.cx / o.cx)];
  return o;
}

HICON AddIconRecord(plat::IconPixels pixels, bool fShared) {
  IconTable& t = IconsTable();
  std::lock_guard<std::mutex> g(t.lock);
  t.uLast += 4;
  t.icons[t.uLast] = IconRecord{std::move(pixels), fShared};
  return reinterpret_cast<HICON>(t.uLast);
}

HBITMAP IconBitmapOfPixels(const plat::IconPixels& krPixels) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = krPixels.cx;
  bmi.bmiHeader.biHeight = -krPixels.cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pvBits = nullptr;
  HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  if (hbm == nullptr || pvBits == nullptr) return hbm;
  // Blended over white where the picture is not opaque.
  DWORD* pdw = static_cast<DWORD*>(pvBits);
  for (size_t i = 0; i < krPixels.vArgb.size(); ++i) {
    const DWORD s = krPixels.vArgb[i];
    const DWORD a = s >> 24;
    auto mix = [&](int shift) { return ((s >> shift & 0xFFu) * a + 0xFFu * (255u - a)) / 255u; };
    pdw[i] = mix(16) << 16 | mix(8) << 8 | mix(0);
  }
  return hbm;
}

}  // namespace

bool plat::DecodePicture(const void* pv, size_t cb, IconPixels& rPixels) {
  if (pv == nullptr || cb == 0) return false;
  IconBytesStream oStream(pv, cb);
  std::unique_ptr<Gdiplus::Bitmap> sp(Gdiplus::Bitmap::FromStream(&oStream));
  return sp && IconPixelsOfBitmap(*sp, rPixels);
}

bool plat::GetIconPixels(HICON hIcon, IconPixels& rPixels) {
  IconTable& t = IconsTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.icons.find(reinterpret_cast<ULONG_PTR>(hIcon));
  if (it == t.icons.end()) return false;
  rPixels = it->second.pixels;
  return true;
}

HICON plat::CreateIconFromPixels(const IconPixels& krPixels) {
  if (krPixels.cx <= 0 || krPixels.cy <= 0 || krPixels.vArgb.size() != size_t(krPixels.cx) * size_t(krPixels.cy))
    return nullptr;
  return AddIconRecord(krPixels, false);
}

size_t plat::LiveIconCountForTesting() {
  IconTable& t = IconsTable();
  std::lock_guard<std::mutex> g(t.lock);
  return size_t(std::count_if(t.icons.begin(), t.icons.end(), [](const auto& kr) { return !kr.second.fShared; }));
}

bool plat::BlendPixels(HDC hdc, int x, int y, int cx, int cy, const IconPixels& krPixels) {
  if (hdc == nullptr || cx <= 0 || cy <= 0 || krPixels.cx <= 0 || krPixels.cy <= 0) return false;
  // The destination goes through a 32-bit work bitmap: copied in, blended,
  // copied back.
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = -cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pvBits = nullptr;
  HBITMAP hbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  HDC hdcWork = CreateCompatibleDC(hdc);
  if (hbm == nullptr || hdcWork == nullptr || pvBits == nullptr) {
    if (hdcWork != nullptr) DeleteDC(hdcWork);
    if (hbm != nullptr) DeleteObject(hbm);
    return false;
  }
  HGDIOBJ hOld = SelectObject(hdcWork, hbm);
  BitBlt(hdcWork, 0, 0, cx, cy, hdc, x, y, SRCCOPY);
  DWORD* pdw = static_cast<DWORD*>(pvBits);
  // The source column of each destination column, worked out once.
  std::vector<size_t> vColumn(static_cast<size_t>(cx));
  for (int i = 0; i < cx; ++i) vColumn[size_t(i)] = size_t(i * krPixels.cx / cx);
  for (int j = 0; j < cy; ++j) {
    const DWORD* kpSourceRow = krPixels.vArgb.data() + size_t(j * krPixels.cy / cy) * size_t(krPixels.cx);
    DWORD* pRow = pdw + size_t(j) * size_t(cx);
    for (int i = 0; i < cx; ++i) {
      const DWORD s = kpSourceRow[vColumn[size_t(i)]];
      const DWORD a = s >> 24;
      DWORD& d = pRow[i];
      // Opaque and clear pixels need no arithmetic: the mix gives the same.
      if (a == 0xFFu) {
        d = s & 0xFFFFFFu;
        continue;
      }
      if (a == 0) {
        d &= 0xFFFFFFu;
        continue;
      }
      auto mix = [&](int shift) { return ((s >> shift & 0xFFu) * a + (d >> shift & 0xFFu) * (255u - a)) / 255u; };
      d = mix(16) << 16 | mix(8) << 8 | mix(0);
    }
  }
  BitBlt(hdc, x, y, cx, cy, hdcWork, 0, 0, SRCCOPY);
  SelectObject(hdcWork, hOld);
  DeleteDC(hdcWork);
  DeleteObject(hbm);
  return true;
}

namespace {

// The whole file through the platform's files (at most 64 MB).
bool ReadPictureFile(LPCWSTR pszPath, std::vector<char>& rvBytes) {
  HANDLE h = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD kcb = GetFileSize(h, nullptr);
  bool f = kcb != INVALID_FILE_SIZE && kcb <= (64u << 20);
  if (f) {
    rvBytes.resize(kcb);
    DWORD cbRead = 0;
    f = kcb == 0 || (ReadFile(h, rvBytes.data(), kcb, &cbRead, nullptr) && cbRead == kcb);
  }
  CloseHandle(h);
  return f;
}

HANDLE LoadImageFromFile(LPCWSTR pszPath, UINT type, int cx, int cy) {
  if (pszPath == nullptr || IS_INTRESOURCE(pszPath)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<char> vBytes;
  if (!ReadPictureFile(pszPath, vBytes)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  plat::IconPixels pixels;
  if (!plat::DecodePicture(vBytes.data(), vBytes.size(), pixels)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  pixels = IconStretched(pixels, std::max(cx, 0), std::max(cy, 0));
  return type == IMAGE_ICON ? static_cast<HANDLE>(AddIconRecord(std::move(pixels), false))
                            : static_cast<HANDLE>(IconBitmapOfPixels(pixels));
}

}  // namespace

HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (type != IMAGE_ICON && type != IMAGE_BITMAP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((fuLoad & LR_LOADFROMFILE) != 0) return LoadImageFromFile(name, type, cx, cy);
  const UINT kuResType = type == IMAGE_ICON ? RT_GROUP_ICON_ID : RT_BITMAP_ID;
  std::u16string strKey = IS_INTRESOURCE(name) ? u"#" + [&] {
    const std::string d = std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return std::u16string(d.begin(), d.end());
  }()
                                              : std::u16string(name);
  strKey += u"/" + std::u16string(1, char16_t(cx & 0xFFFF)) + std::u16string(1, char16_t(cy & 0xFFFF));
  const auto kKey = std::make_tuple(static_cast<const void*>(hInst), type, strKey);
  if ((fuLoad & LR_SHARED) != 0) {
    IconTable& t = IconsTable();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.shared.find(kKey);
    if (it != t.shared.end()) return it->second;
  }
  HRSRC hRes = FindResourceW(hInst, name, MAKEINTRESOURCEW(kuResType));
  HGLOBAL hData = hRes != nullptr ? LoadResource(hInst, hRes) : nullptr;
  const void* pv = hData != nullptr ? LockResource(hData) : nullptr;
  if (pv == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  plat::IconPixels pixels;
  if (!plat::DecodePicture(pv, SizeofResource(hInst, hRes), pixels)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  pixels = IconStretched(pixels, std::max(cx, 0), std::max(cy, 0));
  HANDLE h = type == IMAGE_ICON ? static_cast<HANDLE>(AddIconRecord(std::move(pixels), (fuLoad & LR_SHARED) != 0))
                                : static_cast<HANDLE>(IconBitmapOfPixels(pixels));
  if (h != nullptr && (fuLoad & LR_SHARED) != 0) {
    IconTable& t = IconsTable();
    std::lock_guard<std::mutex> g(t.lock);
    t.shared.emplace(kKey, h);
  }
  return h;
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  return static_cast<HICON>(LoadImageW(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_SHARED));
}

BOOL DestroyIcon(HICON hIcon) {
  IconTable& t = IconsTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.icons.find(reinterpret_cast<ULONG_PTR>(hIcon));
  if (it == t.icons.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!it->second.fShared) t.icons.erase(it);
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH, UINT) {
  plat::IconPixels pixels;
  if (!plat::GetIconPixels(hIcon, pixels)) return FALSE;
  return plat::BlendPixels(hdc, x, y, cx == 0 ? pixels.cx : cx, cy == 0 ? pixels.cy : cy, pixels) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) { return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL); }

Gdiplus::Status Gdiplus::GdipCreateHICONFromBitmap(Bitmap* pBitmap, HICON* phIcon) {
  if (pBitmap == nullptr || phIcon == nullptr) return InvalidParameter;
  plat::IconPixels pixels;
  if (!IconPixelsOfBitmap(*pBitmap, pixels)) return GenericError;
  *phIcon = AddIconRecord(std::move(pixels), false);
  return Ok;
}
