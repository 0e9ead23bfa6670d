#pragma once
// The process's GDI objects: bitmaps, fonts and device contexts by handle. One lock
// guards the tables and every drawing call, so handles may be shared between
// threads. Handles are never reused.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "GdiDcState.h"
#include "GdiTypes.h"

class GdiSurface;
namespace plat {
class GdiPrinterDriver;
}

class GdiObjectTable {
 public:
  struct Bitmap {
    std::shared_ptr<GdiSurface> spSurface;
    bool fDibSection = false;
    bool fStock = false;           // never deleted, selectable into any number of contexts
    bool fMonochrome = false;      // one plane of 1 bit: only black and white
    HDC hdcSelectedInto = nullptr;
  };
  struct Font {
    LOGFONTW lf{};
    bool fStock = false;      // the font every context starts with; never deleted
    unsigned cSelected = 0;   // contexts that hold it
  };
  struct DeviceContext {
    bool fMemory = false;          // a memory context holds a selected bitmap
    HBITMAP hbmSelected = nullptr;
    HFONT hfontSelected = nullptr;  // set by AddDeviceContext when left null
    std::shared_ptr<GdiSurface> spSurface;  // what the context draws on
    bool fPrinter = false;                    // a printer context keeps what passes through
    std::vector<std::string> vPassThrough;    // the data of each PASSTHROUGH escape
    // The driver's escapes of a printer context; shared so that a call runs
    // outside the lock while the handler may be replaced.
    std::shared_ptr<const std::function<int(int, int, const char*, int, char*)>> spEscapeHandler;
    // Mapping, text settings and the path; SaveDC pushes copies (each
    // holding its font as a selection).
    GdiDcState state;
    std::vector<GdiDcState> vSavedStates;
    GdiDeviceCapsValues caps;
    std::vector<GdiPathRecord> vPathRecords;
    // The driver a printer context prints through (GdiPrinting.h), and
    // where its document stands: 0 none, 1 in a document, 2 in a page.
    std::shared_ptr<plat::GdiPrinterDriver> spDriver;
    int iDocState = 0;
    bool fInformation = false;  // CreateICW's: asked, never printed on
  };

  static GdiObjectTable& Get();
  std::mutex& Mutex() { return m_mutex; }

  // The callers below hold Mutex().
  HBITMAP AddBitmap(Bitmap bitmap);
  HDC AddDeviceContext(DeviceContext context);
  HFONT AddFont(const LOGFONTW& krlf);
  // Null for no live object of that kind.
  Bitmap* FindBitmap(HGDIOBJ h);
  Font* FindFont(HGDIOBJ h);
  DeviceContext* FindDeviceContext(HDC hdc);
  void RemoveBitmap(HGDIOBJ h);
  // Also lets go of the context's font.
  void RemoveDeviceContext(HDC hdc);
  void RemoveFont(HGDIOBJ h);
  // The 1 x 1 bitmap every memory context starts with.
  HBITMAP StockBitmap() const { return m_hbmStock; }
  // The font every context starts with (the platform's system font).
  HFONT StockFont() const { return m_hfontStock; }
  // A handle for an object kept outside these tables (pens, brushes).
  ULONG_PTR AllocateHandle() { return NextHandle(); }

 private:
  GdiObjectTable();
  ULONG_PTR NextHandle();

  std::mutex m_mutex;
  std::unordered_map<ULONG_PTR, Bitmap> m_mapBitmaps;
  std::unordered_map<ULONG_PTR, DeviceContext> m_mapContexts;
  std::unordered_map<ULONG_PTR, Font> m_mapFonts;
  ULONG_PTR m_uLastHandle = 0x100000;
  HBITMAP m_hbmStock = nullptr;
  HFONT m_hfontStock = nullptr;
};
