// Any bytes as a user's watermark INI file: the look-up walks the
// watermarks from an id the input chooses, each found id is asked for its
// kind and loaded as a bitmap and as a text watermark. Beyond "no crash":
// the look-up always runs, names fit their buffer, every next id lies
// after the one asked and below "NextID", kinds are 1 or 2, a loaded scale
// reads 1..1000 and a loaded name has at most 255 characters.
//
// Input: two bytes choose the first id (the last values give 65537 and
// ids below 1), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "CBmpWaterMark.h"
#include "CTxtWaterMark.h"
#include "CXString.h"
#include "FuzzSupport.h"
#include "PlatformPath.h"
#include "WatermarkIniApi.h"

namespace {

constexpr const char16_t* kszWatermarkIni = u"C:\\Users\\fuzz\\Ordan\\OdqWmV5.ini";

struct WatermarkIniFuzzState {
  WatermarkIniFuzzState() {
    root = fuzzsupport::MakePlatformRoot("watermark-ini", false);
    hostPath = plat::ToHostPath(kszWatermarkIni);
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
  }
  std::string root, hostPath;
};

WatermarkIniFuzzState& WatermarkIniState() {
  static WatermarkIniFuzzState* s_po = new WatermarkIniFuzzState;
  return *s_po;
}

void LoadBoth(int iId) {
  const CXString kcsPath(kszWatermarkIni);
  CBmpWaterMark oBitmap;
  oBitmap.SetIniPath(kcsPath);
  oBitmap.Restore(iId, true);
  const int kiScale = oBitmap.GetScale();
  CHECK(kiScale >= 1 && kiScale <= 1000);
  CHECK(oBitmap.GetName().GetLength() <= 255);
  CTxtWaterMark oText(iId, kcsPath, nullptr, true);
  CHECK(oText.GetName().GetLength() <= 255);
  CHECK(oText.GetText().GetLength() <= 255);
  const LOGFONTW klf = oText.GetLogFont();
  bool fTerminated = false;
  for (WCHAR ch : klf.lfFaceName) fTerminated = fTerminated || ch == 0;
  CHECK(fTerminated);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WatermarkIniFuzzState& s = WatermarkIniState();
  fuzzsupport::Input in{data, size};
  const uint32_t kuChoice = in.Word();
  int iId = static_cast<int>(kuChoice);
  if (kuChoice == 0xFFFF) iId = 65537;
  else if (kuChoice >= 0xFFF0) iId = -static_cast<int>(kuChoice - 0xFFF0);
  std::filesystem::remove(s.hostPath);
  std::ofstream(s.hostPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(in.p), static_cast<std::streamsize>(in.n));

  WCHAR szName[257];
  std::u16string sPath(kszWatermarkIni);
  for (int iStep = 0; iStep < 8; ++iStep) {
    int iNext = 12345;
    CHECK(xWmFindWatermark(sPath.data(), iId, szName, 256, &iNext) == 1);
    size_t cch = 0;
    while (cch < 257 && szName[cch] != 0) ++cch;
    CHECK(cch <= 256);
    const XWMTYPE_ENUM keType = xWmGetType(sPath.data(), iId);
    CHECK(iId < 1 ? keType == XWMTYPE_INVALID : (keType == XWMTYPE_BITMAP || keType == XWMTYPE_TEXT));
    LoadBoth(iId);
    if (iNext == -2) break;
    CHECK(iNext > iId && iNext < 65536);
    iId = iNext;
  }
  // A look-up that cannot run leaves its outputs cleared.
  int iNext = 7;
  CHECK(xWmFindWatermark(sPath.data(), 1, szName, 255, &iNext) == 0 && iNext == -2 && szName[0] == 0);
  return 0;
}
