// The PostScript margins of LayoutFeatureManager: the model's margins data
// file and the device's custom-size margins.
#include <cmath>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "CXString.h"
#include "DeviceSettingsManager.h"
#include "Forms.h"
#include "LayoutFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformProfile.h"
#include "Printer.h"
#include "ProductData.h"

namespace {

constexpr LONG kLfmEnvelopeB5 = 34;

// The section is first read with the buffer the platform's readers use; a
// longer one is read again with a larger buffer, up to this many characters.
constexpr DWORD kcchFirstSectionBuffer = 4096;
constexpr DWORD kcchLargestSectionBuffer = 1u << 20;

bool IsSeparator(WCHAR wc) {
  return wc == u' ' || wc == u'\t' || wc == u'x' || wc == u'=' || wc == u'{' || wc == u'}';
}

// One decimal number ("12", "-3.5", ".25"), kept at single precision and
// rounded to a whole number that fits 32 bits.
bool ParseNumber(const WCHAR* pBegin, const WCHAR* pEnd, LONG& rlValue) {
  const WCHAR* p = pBegin;
  bool fNegative = false;
  if (p < pEnd && (*p == u'+' || *p == u'-')) fNegative = *p++ == u'-';
  double dValue = 0;
  bool fDigits = false;
  for (; p < pEnd && *p >= u'0' && *p <= u'9'; ++p) {
    dValue = dValue * 10 + (*p - u'0');
    fDigits = true;
  }
  if (p < pEnd && *p == u'.') {
    double dScale = 0.1;
    for (++p; p < pEnd && *p >= u'0' && *p <= u'9'; ++p, dScale /= 10) {
      dValue += (*p - u'0') * dScale;
      fDigits = true;
    }
  }
  if (!fDigits || p != pEnd) return false;
  const double kdRounded = std::round(static_cast<double>(static_cast<float>(fNegative ? -dValue : dValue)));
  if (!(kdRounded >= -2147483648.0 && kdRounded <= 2147483647.0)) return false;
  rlValue = static_cast<LONG>(kdRounded);
  return true;
}

// The numbers of a line up to the sixth; stops at the first token that is
// no number.
int ParseLine(const WCHAR* pLine, const WCHAR* pEnd, LONG (&rlValues)[6]) {
  int iCount = 0;
  const WCHAR* p = pLine;
  while (iCount < 6) {
    while (p < pEnd && IsSeparator(*p)) ++p;
    if (p == pEnd) break;
    const WCHAR* pToken = p;
    while (p < pEnd && !IsSeparator(*p)) ++p;
    if (!ParseNumber(pToken, p, rlValues[iCount])) break;
    ++iCount;
  }
  return iCount;
}

LONG WholeMillimetres(LONG lThousandths) { return static_cast<LONG>(std::round(lThousandths / 1000.0)); }

LONG MarginSum(const LayoutFeatureManager::PostScriptMarginsEntry& kro) {
  return static_cast<LONG>(static_cast<LONGLONG>(kro.lLeft) + kro.lTop + kro.lRight + kro.lBottom);
}

}  // namespace

std::vector<LayoutFeatureManager::PostScriptMarginsEntry> LayoutFeatureManager::ReadPostScriptMargins(
    const CXString& krcsFilePath) {
  std::vector<PostScriptMarginsEntry> vEntries;
  if (krcsFilePath.IsEmpty()) return vEntries;
  std::vector<WCHAR> vBuffer;
  DWORD cch = 0;
  for (DWORD cchBuffer = kcchFirstSectionBuffer;; cchBuffer *= 2) {
    vBuffer.assign(cchBuffer, u'\0');
    cch = GetPrivateProfileSectionW(u"PostScript", vBuffer.data(), cchBuffer, krcsFilePath.GetLpcwstr());
    // A list that does not fit answers two less than the buffer.
    if (cch + 2 < cchBuffer) break;
    if (cchBuffer >= kcchLargestSectionBuffer) {
      X_ASSERT(false,
               u"LayoutFeatureManager::ReadPostScriptMargins(): the PostScript section of %s is cut at %u "
               u"characters; its last line is not read.",
               krcsFilePath, cchBuffer);
      break;
    }
  }
  if (cch == 0) {
    X_DEBUG_MSG(
        DebugMessageCategories::devmode,
        u"LayoutFeatureManager::ReadPostScriptMargins(): Note: No optional PostScript margins data was found "
        u"in %s for this model.",
        krcsFilePath);
    return vEntries;
  }
  const WCHAR* const kpLimit = vBuffer.data() + cch;
  const bool kfCut = cch + 2 >= vBuffer.size();
  for (const WCHAR* pEntry = vBuffer.data(); pEntry < kpLimit && *pEntry != u'\0';) {
    const WCHAR* pEnd = pEntry;
    while (pEnd < kpLimit && *pEnd != u'\0') ++pEnd;
    // The last line of a cut section may be incomplete: it is not read.
    if (kfCut && pEnd >= kpLimit) break;
    LONG alValues[6] = {};
    const int iCount = ParseLine(pEntry, pEnd, alValues);
    if (iCount != 6) {
      const CXString kcsLine(pEntry, static_cast<int>(pEnd - pEntry));
      // clang-format off
      X_ASSERT(iCount==6,
               u"LayoutFeatureManager::ReadPostScriptMargins(): Error parsing '%s' from %s. Format must be exactly: "
               u"'11x22=33 44 55 66' and is case-sensitive. Values may be int or decimal.",
               kcsLine, krcsFilePath);
      // clang-format on
    } else {
      vEntries.push_back({alValues[0], alValues[1], alValues[2], alValues[3], alValues[4], alValues[5]});
    }
    pEntry = pEnd + 1;
  }
  return vEntries;
}

const LayoutFeatureManager::PostScriptMarginsEntry* LayoutFeatureManager::FindPostScriptMarginsEntry(
    const std::vector<PostScriptMarginsEntry>& krvEntries, LONG lPaperSize, LONG lPaperWidth,
    LONG lPaperLength) {
  const LONG klWidthMm = WholeMillimetres(lPaperWidth);
  const LONG klLengthMm = WholeMillimetres(lPaperLength);
  // 176 x 250 mm is both ISO B5 and envelope B5, whose margins differ.
  const bool kfB5 = klWidthMm == 176 && klLengthMm == 250;
  const PostScriptMarginsEntry* pFound = nullptr;
  for (const PostScriptMarginsEntry& kroEntry : krvEntries) {
    if (WholeMillimetres(kroEntry.lPaperWidth) != klWidthMm ||
        WholeMillimetres(kroEntry.lPaperLength) != klLengthMm)
      continue;
    if (!kfB5) return &kroEntry;
    if (pFound == nullptr || (lPaperSize == kLfmEnvelopeB5 ? MarginSum(kroEntry) > MarginSum(*pFound)
                                                           : MarginSum(kroEntry) < MarginSum(*pFound)))
      pFound = &kroEntry;
  }
  return pFound;
}

void LayoutFeatureManager::GetPostScriptMarginsForPaperSize(ProductData& roProductData, HANDLE hPrinter,
                                                            LONG lPaperSize, const RECTL& krcPaper,
                                                            RECTL& rrcMargins, Dimension::UnitsEnum eUnit) {
  CXString csPath;
  if (!roProductData.GetPath(ProductData::PD_MARGINS, csPath)) csPath.Empty();
  const std::vector<PostScriptMarginsEntry> kvEntries = ReadPostScriptMargins(csPath);
  const PostScriptMarginsEntry* kpEntry =
      FindPostScriptMarginsEntry(kvEntries, lPaperSize, krcPaper.right, krcPaper.bottom);
  if (kpEntry == nullptr) {
    GetDeviceCustomSizeMargins(hPrinter, rrcMargins, eUnit);
    return;
  }
  constexpr Dimension::UnitsEnum keFrom = Dimension::UNITS_THOUSANDTHS_OF_MMS;
  rrcMargins.left = ToUnit(kpEntry->lLeft, keFrom, eUnit);
  rrcMargins.top = ToUnit(kpEntry->lTop, keFrom, eUnit);
  rrcMargins.right = ToUnit(kpEntry->lRight, keFrom, eUnit);
  rrcMargins.bottom = ToUnit(kpEntry->lBottom, keFrom, eUnit);
}

void LayoutFeatureManager::GetPostScriptMarginsForPaperSize(ProductData& roProductData, HANDLE hPrinter,
                                                            LONG lPaperSize, const RECTL& krcPaper,
                                                            RECTL& rrcMargins) {
  GetPostScriptMarginsForPaperSize(roProductData, hPrinter, lPaperSize, krcPaper, rrcMargins,
                                   Dimension::UNITS_THOUSANDTHS_OF_MMS);
}

void LayoutFeatureManager::GetImageableArea(ProductData& roProductData, HANDLE hPrinter, LONG lPaperSize,
                                            const RECTL& krcPaper, RECTL& rrcArea) {
  RECTL rcMargins{0, 0, 0, 0};
  GetPostScriptMarginsForPaperSize(roProductData, hPrinter, lPaperSize, krcPaper, rcMargins);
  const RECTL krcArea{krcPaper.left + rcMargins.left, krcPaper.top + rcMargins.top, krcPaper.right - rcMargins.right,
                      krcPaper.bottom - rcMargins.bottom};
  rrcArea = krcArea;
}

void LayoutFeatureManager::GetDeviceCustomSizeMargins(HANDLE hPrinter, RECTL& rrcMargins,
                                                      Dimension::UnitsEnum eUnit) {
  rrcMargins = RECTL{0, 0, 0, 0};
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) return;
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oSettings(oPrinter);
  const auto margin = [&](LONG lFeature) {
    bool fFound = false;
    const LONG klValue =
        oSettings.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(lFeature), &fFound);
    return fFound ? ToUnit(klValue, Dimension::UNITS_HUNDREDTHS_OF_POINTS, eUnit) : 0;
  };
  rrcMargins.left = margin(DataModelIds::FEAT_DEV_CUSTOM_SIZE_MARGIN_LEFT);
  rrcMargins.top = margin(DataModelIds::FEAT_DEV_CUSTOM_SIZE_MARGIN_TOP);
  rrcMargins.right = margin(DataModelIds::FEAT_DEV_CUSTOM_SIZE_MARGIN_RIGHT);
  rrcMargins.bottom = margin(DataModelIds::FEAT_DEV_CUSTOM_SIZE_MARGIN_BOTTOM);
}
