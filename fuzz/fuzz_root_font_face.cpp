// A face file an administrator put in the platform root's "fonts" folder:
// the input is the file. The root's fonts are read again as a job's process
// reads them, and a job on printjob's printer prints with each family the
// file holds (a document's own font), at an em height and at a cell height.
// A face that cannot be read gives no metrics (a clear failure) or the
// fallback's; what is measured is bounded by the face's own limits (font
// units of at most 16 bits, at least 16 units to the em), and the set-up's
// faces measure as they did before the file came.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTextPrinter.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPrinting.h"
#include "PlainTextDocument.h"
#include "PlatformRoot.h"
#include "Spooler.h"

namespace {

constexpr char16_t kszText[] = u"Hamburgefonstiv 0123 \u00C4\u00F6\u00DF \u20AC\u4E2D\U0001F600\t";
constexpr int kcchText = int(sizeof kszText / sizeof kszText[0]) - 1;

std::u16string Utf16(const std::string& krs) {
  std::u16string str;
  for (size_t i = 0; i < krs.size();) {
    const unsigned char kb = static_cast<unsigned char>(krs[i]);
    char32_t c = kb;
    int cMore = kb >= 0xF0 ? 3 : kb >= 0xE0 ? 2 : kb >= 0xC0 ? 1 : 0;
    if (cMore) c &= 0x3F >> cMore;
    for (++i; cMore > 0 && i < krs.size(); --cMore, ++i)
      c = c << 6 | (static_cast<unsigned char>(krs[i]) & 0x3F);
    if (c >= 0x10000) {
      str += char16_t(0xD800 + ((c - 0x10000) >> 10));
      str += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      str += char16_t(c);
    }
  }
  return str;
}

LOGFONTW Font(const std::u16string& krstrFace, LONG lHeight) {
  LOGFONTW lf{};
  lf.lfHeight = lHeight;
  lf.lfWeight = FW_NORMAL;
  std::copy_n(krstrFace.begin(), std::min<size_t>(krstrFace.size(), LF_FACESIZE - 1), lf.lfFaceName);
  return lf;
}

// A font unit is at most 1/16 em (an em height) or the whole cell (a cell
// height), and a length at most 65535 units: a unit over for the rounding.
LONG Limit(LONG lHeight) { return lHeight < 0 ? -lHeight * 4096 + 1 : lHeight * 65535 + 1; }
bool Bounded(LONG l, LONG lHeight) { return l >= -Limit(lHeight) && l <= Limit(lHeight); }

// The face's metrics and the text's extent on the printer's context, and the
// text drawn; false when the face gave no metrics.
bool MeasureAndDraw(HDC hdc, const LOGFONTW& krlf, TEXTMETRICW& rtm, SIZE& rsize) {
  const HFONT khfont = CreateFontIndirectW(&krlf);
  CHECK(khfont != nullptr);
  const HGDIOBJ khOld = SelectObject(hdc, khfont);
  const bool kfMetrics = GetTextMetricsW(hdc, &rtm) != FALSE;
  const bool kfExtent = GetTextExtentPoint32W(hdc, kszText, kcchText, &rsize) != FALSE;
  // One face answers both, or neither.
  CHECK(kfMetrics == kfExtent);
  if (kfMetrics) {
    const LONG klEm = krlf.lfHeight;
    CHECK(rtm.tmAscent >= 0 && rtm.tmDescent >= 0 && rtm.tmHeight == rtm.tmAscent + rtm.tmDescent);
    CHECK(Bounded(rtm.tmHeight, klEm) && Bounded(rtm.tmAveCharWidth, klEm) &&
          Bounded(rtm.tmMaxCharWidth, klEm));
    CHECK(Bounded(rtm.tmExternalLeading, klEm) && rtm.tmExternalLeading >= 0);
    // A cell height is the height the text takes.
    if (krlf.lfHeight > 0) CHECK(rtm.tmHeight >= krlf.lfHeight - 1 && rtm.tmHeight <= krlf.lfHeight + 1);
    CHECK(rsize.cy == rtm.tmHeight);
    CHECK(rsize.cx >= -Limit(klEm) * kcchText && rsize.cx <= Limit(klEm) * kcchText);
    std::vector<WORD> vGlyphs(kcchText);
    CHECK(GetGlyphIndicesW(hdc, kszText, kcchText, vGlyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
          DWORD(kcchText));
    CHECK(TextOutW(hdc, 100, 100 + rtm.tmAscent, kszText, kcchText));
  }
  SelectObject(hdc, khOld);
  CHECK(DeleteObject(khfont));
  return kfMetrics;
}

// Courier New's metrics and extent at 12 points: the set-up's face.
std::pair<TEXTMETRICW, SIZE> SetUpFace(HDC hdc) {
  TEXTMETRICW tm{};
  SIZE size{};
  CHECK(MeasureAndDraw(hdc, Font(u"Courier New", -50), tm, size));
  return {tm, size};
}

std::string g_strFace;
std::pair<TEXTMETRICW, SIZE> g_SetUp;

// A job on the printer: the set-up's face, then each family the root's
// fonts hold (a few), each at an em height and a cell height.
void PrintJob(const std::vector<std::string>& krvFamilies, bool fWarm) {
  const HDC khdc = CreateDCW(nullptr, fuzzsupport::kszTextPrinter, nullptr, nullptr);
  CHECK(khdc != nullptr);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Fuzz", nullptr, nullptr, 0};
  const int kiJob = StartDocW(khdc, &oDoc);
  CHECK(kiJob > 0);
  CHECK(StartPage(khdc) > 0);
  const auto kSetUp = SetUpFace(khdc);
  if (fWarm) g_SetUp = kSetUp;
  CHECK(std::memcmp(&kSetUp.first, &g_SetUp.first, sizeof kSetUp.first) == 0);
  CHECK(kSetUp.second.cx == g_SetUp.second.cx && kSetUp.second.cy == g_SetUp.second.cy);
  std::vector<std::u16string> vAsked;
  for (const std::string& krstrFamily : krvFamilies) {
    const std::u16string kstrFamily = Utf16(krstrFamily);
    if (vAsked.size() == 3) break;
    if (std::find(vAsked.begin(), vAsked.end(), kstrFamily) != vAsked.end()) continue;
    vAsked.push_back(kstrFamily);
    for (const LONG klHeight : {LONG(-50), LONG(37)}) {
      TEXTMETRICW tm{};
      SIZE size{};
      MeasureAndDraw(khdc, Font(kstrFamily, klHeight), tm, size);
    }
  }
  CHECK(EndPage(khdc) > 0);
  CHECK(EndDoc(khdc) > 0);
  CHECK(DeleteDC(khdc));
  // What the job drew its text with: numbers a printer can read.
  std::vector<BYTE> vJob;
  CHECK(plat::ReadJobData(DWORD(kiJob), &vJob));
  const std::string kstrJob(vJob.begin(), vJob.end());
  for (const char* pszBad : {"nan", "inf", "NaN", "Inf", "e+"})
    CHECK(kstrJob.find(pszBad) == std::string::npos);
}

}  // namespace

// fontconfig keeps blocks of its configuration unreachable for the life of
// the process (its own loss, not this code's): LeakSanitizer leaves them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The printer and the set-up's faces, made before the first input: what
// lives for the process is not one input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::TextPrinter();
  const std::string kstrFolder = plat::PlatformRoot::Get() + "/fonts";
  std::filesystem::create_directories(kstrFolder);
  g_strFace = kstrFolder + "/face";
  PrintJob(plat::ReadRootFontsAnewForTesting(), true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 18)) return 0;
  // A new file each time: a face of the last input may still be mapped.
  unlink(g_strFace.c_str());
  {
    std::ofstream out(g_strFace, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    CHECK(out.good());
  }
  PrintJob(plat::ReadRootFontsAnewForTesting(), false);
  return 0;
}
