#pragma once
// Doubles of the core PostScript driver's helper for the rendering plug-in's
// tests and fuzz targets: the helper's plumbing once, and the spool writer
// that offers every block to the plug-in's JPEG filter first.
#include <string>

#include "LastError.h"
#include "PSJpeg.h"
#include "PrintOemPS.h"
#include "RenPs.h"

namespace psspooldoubles {

// The helper as a stack object: never freed through its counts, answering for
// itself when asked for the PostScript helper if it is to, with no driver
// settings. What a spool write does is the test's.
class PsHelperDouble : public IPrintOemDriverPS {
 public:
  explicit PsHelperDouble(bool fAnswersPostScript = true) : m_fAnswersPostScript(fAnswersPostScript) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = m_fAnswersPostScript && IsEqualGUID(riid, IID_IPrintOemDriverPS) ? this : nullptr;
    return *ppv != nullptr ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT DrvGetDriverSetting(void*, PCSTR, void*, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }

 private:
  bool m_fAnswersPostScript;
};

// The rendering plug-in as the core driver sees it: every block first offered
// to the filter, the rest collected as the spooler's data.
class JpegFilterRenPs : public RenPs {
 public:
  HRESULT WritePrinter(PDEVOBJ, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten) override {
    if (m_poJpeg != nullptr && m_poJpeg->WriteToBufferFile(pBuf, cbBuffer, pcbWritten) >= 0) return S_OK;
    m_strSent.append(static_cast<const char*>(pBuf), cbBuffer);
    if (pcbWritten != nullptr) *pcbWritten = cbBuffer;
    return S_OK;
  }
  PSJpeg* m_poJpeg = nullptr;
  std::string m_strSent;
};

// The core driver: its spool-buffer writes go through the plug-in.
class JpegFilterCoreDriver : public PsHelperDouble {
 public:
  HRESULT DrvWriteSpoolBuf(PDEVOBJ pdevobj, void* pBuffer, DWORD cbSize, DWORD* pdwBytesWritten) override {
    return m_poPlugin->WritePrinter(pdevobj, pBuffer, cbSize, pdwBytesWritten);
  }
  void Write(PDEVOBJ pdevobj, const std::string& krstr) {
    DWORD dw = 0;
    DrvWriteSpoolBuf(pdevobj, const_cast<char*>(krstr.data()), static_cast<DWORD>(krstr.size()), &dw);
  }
  RenPs* m_poPlugin = nullptr;
};

}  // namespace psspooldoubles
