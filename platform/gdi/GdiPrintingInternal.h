#pragma once
// The printer-driver binding of printer contexts, for the context calls of
// Gdi.cpp. Both run outside the GDI lock.
#include "GdiTypes.h"

// Asks the registered opener for the new context's driver; false (with the
// last error) when the opener refuses the context.
bool GdiOpenPrinterDriver(HDC hdc, LPCWSTR pszDriver, LPCWSTR pszDevice, const void* pdm, bool fInformationContext);
// Before a context goes: an open document is aborted, the driver hears
// DeleteDC and is let go. False (ERROR_INVALID_HANDLE) for no context.
bool GdiReleasePrinterDriver(HDC hdc);

#include <optional>
#include <string>
#include <utility>

#include "GdiPrinting.h"
#include "ThreadOwned.h"

// The text a printer's driver is handed, in a buffer the thread keeps for
// its next text: every line a job prints comes twice (its glyphs checked,
// then drawn), and each time made and freed its string. A text handed while
// another is out (a driver drawing through another context) has its own.
class GdiPrinterTextBuffer {
 public:
  GdiPrinterTextBuffer() {
    if (s_cOut++ != 0) {
      m_pText = &m_oOwn.emplace();
      return;
    }
    m_pText = &Kept();
    std::u16string strKept = std::move(m_pText->strText);
    *m_pText = plat::GdiPrinterText{};
    strKept.clear();
    m_pText->strText = std::move(strKept);
  }
  ~GdiPrinterTextBuffer() { --s_cOut; }
  GdiPrinterTextBuffer(const GdiPrinterTextBuffer&) = delete;
  GdiPrinterTextBuffer& operator=(const GdiPrinterTextBuffer&) = delete;
  plat::GdiPrinterText& Text() { return *m_pText; }

 private:
  static plat::GdiPrinterText& Kept() {
    thread_local plat::ThreadOwned<plat::GdiPrinterText> s_oKept;
    return *s_oKept;
  }
  static inline thread_local int s_cOut = 0;
  std::optional<plat::GdiPrinterText> m_oOwn;
  plat::GdiPrinterText* m_pText = nullptr;
};
