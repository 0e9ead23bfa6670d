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
#include "PsSpoolDoubles.h"
#include "RenPs.h"

using psspooldoubles::JpegFilterCoreDriver;
using psspooldoubles::JpegFilterRenPs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kstrRoot = fuzzsupport::MakePlatformRoot("psjpeg", true);
  if (size < 1 || size > 1 << 20) return 0;
  const bool kfBinary = (data[0] & 1) != 0;
  const bool kfProcessPage = (data[0] & 2) != 0;
  const std::string kstrBody(reinterpret_cast<const char*>(data + 1), size - 1);

  JpegFilterRenPs* poPlugin = new JpegFilterRenPs();
  JpegFilterCoreDriver oDriver;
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
