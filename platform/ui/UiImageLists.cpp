#include "UiImageLists.h"

#include "Gdi.h"
#include "GdiDib.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

struct ImageListRecord {
  int cx;
  int cy;
  std::vector<plat::IconPixels> vImages;
};

struct ImageListTable {
  std::mutex lock;
  std::map<ULONG_PTR, ImageListRecord> lists;
  ULONG_PTR uLast = 0x7B0000;
};

ImageListTable& ImageListsTable() {
  static ImageListTable* p = new ImageListTable();
  return *p;
}

// The bitmap's pixels, top row first, as 0x00RRGGBB; false for no bitmap.
bool BitmapPixels(HBITMAP hbm, plat::IconPixels& r) {
  BITMAP bm{};
  if (hbm == nullptr || GetObjectW(hbm, sizeof(bm), &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = bm.bmWidth;
  bmi.bmiHeader.biHeight = -bm.bmHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  r.cx = bm.bmWidth;
  r.cy = bm.bmHeight;
  r.vArgb.assign(size_t(r.cx) * size_t(r.cy), 0);
  // A memory context: there is no screen context to read through.
  HDC hdc = CreateCompatibleDC(nullptr);
  const int kiRows = GetDIBits(hdc, hbm, 0, static_cast<UINT>(r.cy), r.vArgb.data(), &bmi, DIB_RGB_COLORS);
  DeleteDC(hdc);
  return kiRows > 0;
}

}  // namespace

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  plat::IconPixels oImage, oMask;
  if (!BitmapPixels(hbmImage, oImage)) return -1;
  const bool kfMask = BitmapPixels(hbmMask, oMask);
  for (int y = 0; y < oImage.cy; ++y)
    for (int x = 0; x < oImage.cx; ++x) {
      DWORD& rdw = oImage.vArgb[size_t(y) * size_t(oImage.cx) + size_t(x)];
      const bool kfClear = kfMask && (oMask.vArgb[size_t(y * oMask.cy / oImage.cy) * size_t(oMask.cx) +
                                                  size_t(x * oMask.cx / oImage.cx)] & 0xFFFFFFu) == 0xFFFFFFu;
      rdw = kfClear ? 0u : (rdw & 0xFFFFFFu) | 0xFF000000u;
    }
  ImageListTable& t = ImageListsTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.lists.find(reinterpret_cast<ULONG_PTR>(himl));
  if (it == t.lists.end()) return -1;
  ImageListRecord& r = it->second;
  plat::IconPixels o;
  o.cx = r.cx;
  o.cy = r.cy;
  o.vArgb.resize(size_t(o.cx) * size_t(o.cy));
  for (int y = 0; y < o.cy; ++y)
    for (int x = 0; x < o.cx; ++x)
      o.vArgb[size_t(y) * size_t(o.cx) + size_t(x)] =
          oImage.vArgb[size_t(y * oImage.cy / o.cy) * size_t(oImage.cx) + size_t(x * oImage.cx / o.cx)];
  r.vImages.push_back(std::move(o));
  return static_cast<int>(r.vImages.size()) - 1;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ImageListTable& t = ImageListsTable();
  std::lock_guard<std::mutex> g(t.lock);
  t.uLast += 4;
  t.lists[t.uLast] = ImageListRecord{cx, cy, {}};
  return reinterpret_cast<HIMAGELIST>(t.uLast);
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  ImageListTable& t = ImageListsTable();
  std::lock_guard<std::mutex> g(t.lock);
  return t.lists.erase(reinterpret_cast<ULONG_PTR>(himl)) != 0 ? TRUE : FALSE;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
  plat::IconPixels pixels;
  if (!plat::GetIconPixels(hicon, pixels)) return -1;
  ImageListTable& t = ImageListsTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.lists.find(reinterpret_cast<ULONG_PTR>(himl));
  if (it == t.lists.end()) return -1;
  ImageListRecord& r = it->second;
  plat::IconPixels o;
  o.cx = r.cx;
  o.cy = r.cy;
  o.vArgb.resize(size_t(o.cx) * size_t(o.cy));
  for (int y = 0; y < o.cy; ++y)
    for (int x = 0; x < o.cx; ++x)
      o.vArgb[size_t(y) * size_t(o.cx) + size_t(x)] =
          pixels.vArgb[size_t(y * pixels.cy / o.cy) * size_t(pixels.cx) + size_t(x * pixels.cx / o.cx)];
  if (i == -1) {
    r.vImages.push_back(std::move(o));
    return static_cast<int>(r.vImages.size()) - 1;
  }
  if (i < 0 || size_t(i) >= r.vImages.size()) return -1;
  r.vImages[size_t(i)] = std::move(o);
  return i;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  ImageListTable& t = ImageListsTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.lists.find(reinterpret_cast<ULONG_PTR>(himl));
  return it == t.lists.end() ? 0 : static_cast<int>(it->second.vImages.size());
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  ImageListTable& t = ImageListsTable();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.lists.find(reinterpret_cast<ULONG_PTR>(himl));
  if (it == t.lists.end() || cx == nullptr || cy == nullptr) return FALSE;
  *cx = it->second.cx;
  *cy = it->second.cy;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT) {
  plat::IconPixels pixels;
  {
    ImageListTable& t = ImageListsTable();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.lists.find(reinterpret_cast<ULONG_PTR>(himl));
    if (it == t.lists.end() || i < 0 || size_t(i) >= it->second.vImages.size()) return FALSE;
    pixels = it->second.vImages[size_t(i)];
  }
  return plat::BlendPixels(hdcDst, x, y, pixels.cx, pixels.cy, pixels) ? TRUE : FALSE;
}

size_t plat::LiveImageListCountForTesting() {
  ImageListTable& t = ImageListsTable();
  std::lock_guard<std::mutex> g(t.lock);
  return t.lists.size();
}
