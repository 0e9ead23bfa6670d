#pragma once
// The process's GDI objects: bitmaps and device contexts by handle. One lock
// guards the tables and every drawing call, so handles may be shared between
// threads. Handles are never reused.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "GdiTypes.h"

class GdiSurface;

class GdiObjectTable {
 public:
  struct Bitmap {
    std::shared_ptr<GdiSurface> spSurface;
    bool fDibSection = false;
    bool fStock = false;           // never deleted, selectable into any number of contexts
    HDC hdcSelectedInto = nullptr;
  };
  struct DeviceContext {
    bool fMemory = false;          // a memory context holds a selected bitmap
    HBITMAP hbmSelected = nullptr;
    std::shared_ptr<GdiSurface> spSurface;  // what the context draws on
    bool fPrinter = false;                    // a printer context keeps what passes through
    std::vector<std::string> vPassThrough;    // the data of each PASSTHROUGH escape
    // The driver's escapes of a printer context; shared so that a call runs
    // outside the lock while the handler may be replaced.
    std::shared_ptr<const std::function<int(int, int, const char*, int, char*)>> spEscapeHandler;
  };

  static GdiObjectTable& Get();
  std::mutex& Mutex() { return m_mutex; }

  // The callers below hold Mutex().
  HBITMAP AddBitmap(Bitmap bitmap);
  HDC AddDeviceContext(DeviceContext context);
  // Null for no live object of that kind.
  Bitmap* FindBitmap(HGDIOBJ h);
  DeviceContext* FindDeviceContext(HDC hdc);
  void RemoveBitmap(HGDIOBJ h);
  void RemoveDeviceContext(HDC hdc);
  // The 1 x 1 bitmap every memory context starts with.
  HBITMAP StockBitmap() const { return m_hbmStock; }

 private:
  GdiObjectTable();
  ULONG_PTR NextHandle();

  std::mutex m_mutex;
  std::unordered_map<ULONG_PTR, Bitmap> m_mapBitmaps;
  std::unordered_map<ULONG_PTR, DeviceContext> m_mapContexts;
  ULONG_PTR m_uLastHandle = 0x100000;
  HBITMAP m_hbmStock = nullptr;
};
