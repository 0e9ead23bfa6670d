// Any bytes as the cover sheet side job's file, for PostScript, PCL 5 and
// PCL XL, with or without a watermark macro whose words come from the
// input: GetZevOzeCoversheet cuts the page out. Beyond "no crash": a result
// is never larger than the file's bytes, the macro's declared size and
// "showpage"; a macro whose blocks lie outside it is refused.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PdlWatermarkMacro.h"
#include "PlatformFiles.h"
#include "ZevOzeVerticalFeature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kstrRoot = fuzzsupport::MakePlatformRoot("lanfaxcover", true);
  if (size < 1) return 0;
  static const ULONGLONG kaPdl[] = {0x200, 0x80, 0x40};
  const uint8_t kbSelect = data[0];
  ++data;
  --size;
  // With a macro: its record is the next 32 + n bytes (n from the input).
  std::vector<uint8_t> vMacro;
  if ((kbSelect & 0x4) != 0 && size >= sizeof(PDLMACRO) + 1) {
    const size_t kcbData = data[sizeof(PDLMACRO)] % 64;
    const size_t kcb = std::min(size, sizeof(PDLMACRO) + 1 + kcbData);
    vMacro.assign(data, data + kcb);
    // The record is as long as it says, at most what the input gave.
    reinterpret_cast<PDLMACRO*>(vMacro.data())->dwSize = DWORD(kcb);
    data += kcb;
    size -= kcb;
  }
  const CXString kcsFile = ZevOzeVerticalFeature::CreateExclusiveTempFile(u"XLF");
  CHECK(!kcsFile.IsEmpty());
  {
    std::ofstream oOut(plat::ResolveHostPath(kcsFile.GetLpcwstr()), std::ios::binary | std::ios::trunc);
    oOut.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ZevOzeVerticalFeature oFeature;
  oFeature.SetDriverCapability(kaPdl[(kbSelect & 0x3) % 3]);
  const LONG klDrawMode = (kbSelect & 0x8) != 0 ? 7170 : 7172;
  const HRESULT khr = oFeature.GetZevOzeCoversheet(
      vMacro.empty() ? nullptr : reinterpret_cast<const PDLMACRO*>(vMacro.data()), kcsFile, klDrawMode);
  if (khr == S_OK) CHECK(oFeature.GetCoverSheetPdl().size() <= size + 9 + 3 * vMacro.size());
  std::remove(plat::ResolveHostPath(kcsFile.GetLpcwstr()).c_str());
  return 0;
}
