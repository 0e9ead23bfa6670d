// Any bytes as the core PostScript driver's buffered page output through the
// plug-in's JPEG filter. The first byte picks the protocol (bit 0 binary) and
// whether the page is processed before the end (bit 1); the rest is written
// once bracketed as an image and once plain (markers it holds included),
// then the document ends. Beyond "no crash": nothing stays in the buffer at
// the end, and the output stays within a bound of what was written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "LastError.h"
#include "PSJpeg.h"
#include "RenPs.h"

namespace {

class FuzzJpegRenPs : public RenPs {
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

class FuzzJpegCoreDriver : public IPrintOemDriverPS {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = IsEqualGUID(riid, IID_IPrintOemDriverPS) ? this : nullptr;
    return *ppv != nullptr ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT DrvGetDriverSetting(void*, PCSTR, void*, DWORD, PDWORD, PDWORD) override { return E_NOTIMPL; }
  HRESULT DrvWriteSpoolBuf(PDEVOBJ pdevobj, void* pBuffer, DWORD cbSize, DWORD* pdwBytesWritten) override {
    return m_poPlugin->WritePrinter(pdevobj, pBuffer, cbSize, pdwBytesWritten);
  }
  RenPs* m_poPlugin = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kstrRoot = fuzzsupport::MakePlatformRoot("psjpeg", true);
  if (size < 1 || size > 1 << 20) return 0;
  const bool kfBinary = (data[0] & 1) != 0;
  const bool kfProcessPage = (data[0] & 2) != 0;
  const std::string kstrBody(reinterpret_cast<const char*>(data + 1), size - 1);

  FuzzJpegRenPs* poPlugin = new FuzzJpegRenPs();
  FuzzJpegCoreDriver oDriver;
  oDriver.m_poPlugin = poPlugin;
  poPlugin->PublishDriverInterface(&oDriver);
  DEVOBJ oDevobj{};
  SURFOBJ oSurface{};
  oSurface.iBitmapFormat = 6;
  {
    PSJpeg oJpeg;
    poPlugin->m_poJpeg = &oJpeg;
    oJpeg.SetUp(poPlugin, true, kfBinary, 11032);
    oJpeg.PrepareForDocument();
    CHECK(oJpeg.HasBufferFile());
    DWORD dw = 0;
    oJpeg.ProcessGraphicsCall(&oDevobj, &oSurface, true);
    if (!kstrBody.empty()) oDriver.DrvWriteSpoolBuf(&oDevobj, const_cast<char*>(kstrBody.data()), DWORD(kstrBody.size()), &dw);
    oJpeg.ProcessGraphicsCall(&oDevobj, &oSurface, false);
    if (kfProcessPage) oJpeg.ProcessAndSendBufferedPageData(&oDevobj, false);
    oJpeg.SetBuffering(true);
    if (!kstrBody.empty()) oDriver.DrvWriteSpoolBuf(&oDevobj, const_cast<char*>(kstrBody.data()), DWORD(kstrBody.size()), &dw);
    oJpeg.ProcessAndSendBufferedPageData(&oDevobj, true);
    // Everything went on: the buffer is empty at the end.
    const size_t kcbSent = poPlugin->m_strSent.size();
    oJpeg.ProcessAndSendBufferedPageData(&oDevobj, true);
    CHECK(poPlugin->m_strSent.size() == kcbSent);
    // Nothing is sent twice: at most the procset once more and each
    // replaced image's JPEG text, which is smaller than its source.
    const size_t kcbWritten = 2 * kstrBody.size() + 2 * PSJpeg::kiMarkerLength;
    CHECK(kcbSent <= 2 * (kcbWritten + PSJpeg::JpegProcSetText().size()) + 64);
    oJpeg.EndDocument();
    poPlugin->m_poJpeg = nullptr;
  }
  poPlugin->Release();
  return 0;
}
