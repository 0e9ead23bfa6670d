/*
 * Chooses the halftone array and the TRC for a job. ReadJobInputs gathers what the choice depends
 * on into one JobInputs, and GetPclHalftone works from that alone, apart from the printer's test
 * override. A monochrome job takes its array from the settings file, through the process cache, or
 * else from built-in tables picked by controller family, speed and resolution. An empty buffer
 * means "nothing found" throughout, and it leads to the default set at the end. The size travels
 * with the buffer: it goes in as the wanted dimensions and comes back as zero when no array
 * matched.
 */
#include "PclHalftone.h"

#include <utility>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "ByteBuffer.h"
#include "ConfiguredProductCodes.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "DriverCallScope.h"
#include "FeatureId.h"
#include "GlobalCaches.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "RenderingHelper.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

// Used twice: as the question put to the driver, and to trim the PDL value in the trace of
// GetPclHalftone_ForPellorPrint.
constexpr ULONGLONG kullPhCapabilityMask = 0x807C0;
constexpr WORD kwPhApplicationItem = 2;

struct PhRow {
  int iSet;
  int iLanguage;  // 0 PCL 5, 1 PCL XL
  int iChoice;    // 0 normal, 1 high brightness, 2 high contrast
  int cx, cy;
  const char* pszHex;
};

#define ORDAN_PCL_HALFTONE_ROW(set, language, choice, cx, cy, hex) {PclHalftone::set, language, choice, cx, cy, hex},
// The rows come from the include, each expanded by the macro above. PhArrays decodes them in this
// order, and a row and its decoded array are matched by index alone.
constexpr PhRow kaPhRows[] = {
#include "PclHalftoneSets.inc"
};
#undef ORDAN_PCL_HALFTONE_ROW

// Takes 0 to 9 and upper-case A to F only, without a check: 'B' gives 11, while a lower-case
// letter would give a wrong value.
int PhHexDigit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// The decoded arrays, made once per process.
const std::vector<std::vector<BYTE>>& PhArrays() {
  // A function-local static is initialised once even when several threads arrive together, and
  // later calls share the same arrays. If decoding throws, the next call starts it again.
  static const std::vector<std::vector<BYTE>> s_vArrays = [] {
    std::vector<std::vector<BYTE>> v;
    for (const PhRow& kr : kaPhRows) {
      // The dimensions set the length, so a row's text must hold at least two digits per cell: 24
      // by 16 is 384 bytes, read from 768 digits. The digits "2A" give 2 * 16 + 10 = 42.
      std::vector<BYTE> vBytes(static_cast<size_t>(kr.cx) * static_cast<size_t>(kr.cy));
      for (size_t i = 0; i < vBytes.size(); ++i)
        vBytes[i] = static_cast<BYTE>(PhHexDigit(kr.pszHex[2 * i]) * 16 + PhHexDigit(kr.pszHex[2 * i + 1]));
      v.push_back(std::move(vBytes));
    }
    return v;
  }();
  return s_vArrays;
}

// The result is compared with PhRow::iChoice and also indexes kaszPhChoiceNames, so all three must
// keep the same numbering. An unknown or empty keyword counts as normal.
int PhChoiceIndex(const CXString& krcsChoice) {
  if (krcsChoice.Compare(u"ms-hi-contrast") == 0) return 2;
  if (krcsChoice.Compare(u"ms-hi-brightness") == 0) return 1;
  return 0;
}

const char16_t* const kaszPhChoiceNames[] = {u"Normal", u"HiBrightness", u"HiContrast"};

CXString PhKeyword(LONG lValue) {
  // Zero is treated as unset, and a number that ValueId rejects ends the same way, so a stray
  // DEVMODE value gives the unspecified keyword and does not stop the job.
  if (lValue == 0) lValue = DM::VAL_UNSPECIFIED;
  try {
    return ValueId(static_cast<DM::tagValueEnum>(lValue)).GetValueName();
  } catch (const std::exception&) {
    return ValueId(DM::VAL_UNSPECIFIED).GetValueName();
  }
}

}  // namespace

bool PclHalftone::JobInputs::IsFax() const { return csJobType.Compare(u"fax") == 0; }

PclHalftone::PclHalftone() = default;
PclHalftone::~PclHalftone() = default;

PclHalftone::JobInputs PclHalftone::ReadJobInputs(HANDLE hPrinter, ProductData& roProductData, XDevmode& roDevmode,
                                                  MsDevmodeValueMapper& roFeatureManager) {
  JobInputs oInputs;
  oInputs.fMonochrome = RenderingHelper::AsksForMonochrome(roFeatureManager);
  try {
    // A failed query counts as no language at all. The cache key then carries no language part,
    // and the built-in tables are searched as PCL XL after a report.
    oInputs.ullCapability = CallDriverCapability(hPrinter, kullPhCapabilityMask);
  } catch (const std::exception&) {
    oInputs.ullCapability = 0;
  }
  LONG lChoice = roFeatureManager.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_UNI_HALFTONE);
  // An unset choice is made normal here, so that it shares a cache entry with a job that asks for
  // normal outright.
  if (lChoice == DM::VAL_UNSPECIFIED || lChoice == 0) lChoice = DM::VAL_MS_UNI_HALFTONE_NORMAL;
  oInputs.csHalftoneChoice = PhKeyword(lChoice);
  // The number is kept for the trace only; the choice of set and the cache key use the keyword
  // made from it.
  oInputs.lResolution = roFeatureManager.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_RESOLUTION);
  oInputs.csResolution = PhKeyword(oInputs.lResolution);
  oInputs.csJobType =
      PhKeyword(roDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_TYPE)));
  oInputs.csPrintQuality = PhKeyword(
      roDevmode.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_PRINT_QUALITY_LEVEL)));
  AttributeBytesIndexedList oFax;
  // Remains unspecified for a job without the fax collection. The keyword still enters the cache
  // key, also for print jobs.
  LONG lFaxResolution = DM::VAL_UNSPECIFIED;
  if (roDevmode.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_FAX_OUT_COL), oFax))
    lFaxResolution = oFax.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_OUTPUT_QUALITY));
  oInputs.csFaxResolution = PhKeyword(lFaxResolution);
  oInputs.iRatedSpeed = roProductData.GetRatedSpeed();
  oInputs.csProductId = roProductData.GetPrinterProductUniqueId();
  oInputs.lControllerFamily = roProductData.GetControllerFamily(true);
  // An empty path is the signal for GetPclHalftone to use the built-in tables, so whatever a
  // failed lookup left behind is removed.
  if (!roProductData.GetPath(ProductData::PD_HALFTONES, oInputs.csSettingsFile)) oInputs.csSettingsFile.Empty();
  roDevmode.GetStringItem(kwPhApplicationItem, oInputs.csApplication);
  return oInputs;
}

// Joins the inputs that tell one job's halftone from another's; an input that starts to influence
// the result must be added here, or jobs that differ in it would share an entry. PCL 5 wins when
// both language bits are set. A PCL 5 print job at rated speed 40 gives the product id, then
// "_PCL5_ms-normal_print", the three quality and resolution keywords, "_40_" and the application.
CXString PclHalftone::GetPclHalftoneCacheKey(const JobInputs& kroInputs) {
  CXString csKey = kroInputs.csProductId;
  if ((kroInputs.ullCapability & kullPcl5) != 0)
    csKey += u"_PCL5";
  else if ((kroInputs.ullCapability & kullPclXl) != 0)
    csKey += u"_PCL6";
  csKey += u"_";
  csKey += kroInputs.csHalftoneChoice.IsEmpty() ? CXString(u"ms-normal") : kroInputs.csHalftoneChoice;
  csKey += kroInputs.IsFax() ? u"_fax" : u"_print";
  for (const CXString* kpcs : {&kroInputs.csPrintQuality, &kroInputs.csResolution, &kroInputs.csFaxResolution}) {
    csKey += u"_";
    csKey += *kpcs;
  }
  csKey += CXString::FormatString(u"_%d_", kroInputs.iRatedSpeed);
  csKey += kroInputs.csApplication;
  return csKey;
}

// GetPclHalftone adds the same suffix to a key it has already built; the two spellings must agree
// for a lookup with this key to find the entry.
CXString PclHalftone::GetPclTrcCacheKey(const JobInputs& kroInputs) {
  return GetPclHalftoneCacheKey(kroInputs) + CXString(u"_TRC");
}

void PclHalftone::GetPclHalftoneFromHalftoneSet(ByteBuffer& rbufHalftone, ULONGLONG ullCapability,
                                                const CXString& krcsChoice, int iSet, SIZE& rSize) {
  rbufHalftone.clear();
  const bool kfPcl5 = (ullCapability & kullPcl5) != 0;
  // Only reported: the search goes on with the PCL XL rows.
  if (!kfPcl5 && (ullCapability & kullPclXl) == 0)
    X_ASSERT(false, u"Error: PCL Halftone requested when FEAT_DRIVER_PDL was not PCL5 or XL.");
  const int kiLanguage = kfPcl5 ? 0 : 1;
  const int kiChoice = PhChoiceIndex(krcsChoice);
  // The byte count wanted, one byte per cell: 24 by 16 gives 384. A dimension of zero or less
  // gives 0, which skips the search and ends with no halftone.
  const size_t kcb = rSize.cx > 0 && rSize.cy > 0 ? static_cast<size_t>(rSize.cx) * static_cast<size_t>(rSize.cy) : 0;
  if (iSet != NO_SET && kcb != 0) {
    const std::vector<std::vector<BYTE>>& krvArrays = PhArrays();
    for (size_t i = 0; i < std::size(kaPhRows); ++i) {
      const PhRow& kr = kaPhRows[i];
      if (kr.iSet != iSet || kr.iLanguage != kiLanguage || kr.iChoice != kiChoice) continue;
      // An array shorter than the size asked for would be read past its end, so it counts as not
      // found. From a longer one only the first kcb bytes are taken.
      if (krvArrays[i].size() < kcb) break;
      rbufHalftone = ByteBuffer(krvArrays[i].data(), static_cast<DWORD>(kcb));
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"%s HALFTONE: '%s' custom halftone applied",
                  kfPcl5 ? u"PCL5" : u"XL", kaszPhChoiceNames[kiChoice]);
      break;
    }
  }
  if (rbufHalftone.empty()) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"PCL HALFTONE: *** No custom halftone found, using GDI/printer's default (IsPcl5=%u).",
                kfPcl5 ? 1u : 0u);
    // The size is reset together with the empty buffer, so the caller never holds dimensions
    // without data.
    rSize = SIZE{0, 0};
  }
}

void PclHalftone::GetPclHalftone_ForPellorPrint(ByteBuffer& rbufHalftone, const JobInputs& kroInputs, SIZE& rSize) {
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Getting the Normal/High Brightness/Hi Contrast Setting");
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Getting the PDL so that we can support the different halftones.");
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"PDL = %i",
              static_cast<int>(kroInputs.ullCapability & kullPhCapabilityMask));
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Getting the rendering resolution.");
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Rendering Resolution = %i", static_cast<int>(kroInputs.lResolution));
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Product ID for halftone usage = %s",
              kroInputs.csProductId.GetLpcwstr());
  if (kroInputs.iRatedSpeed == 0)
    X_ASSERT(false, u"PclHalftone::GetPclHalftone_ForPellorPrint(): ProductData::GetRatedSpeed() failed.  Rated speed "
                    u"is needed to select the correct halftone.");
  // The keyword must match exactly. The answer selects both the set and the 24 by 16 size further
  // down, and the two have to agree for the array to be long enough.
  const bool kf1200 = kroInputs.csResolution.Compare(u"1200 x 1200 x 3") == 0;
  int iSet = NO_SET;
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::PCL_HALFTONE_SPEED_TIERS, kroInputs.csProductId)) {
    int iTier = 0;
    // Only the listed speeds have a tier. Any other, such as 60, is reported and leaves no set,
    // which brings the second report below for a model not on the default-screen list.
    switch (kroInputs.iRatedSpeed) {
      case 30: case 32: case 35: case 38: iTier = 1; break;
      case 40: case 45: case 50: case 55: iTier = 2; break;
      case 65: case 75: case 87: case 90: iTier = 3; break;
      default:
        X_ASSERT(false,
                 u"PCL HALFTONE: Error: No halftone has been specified for this speed, so pHalftoneSet is NULL: "
                 u"Product ID=%s, RatedSpeedPPM=%u",
                 kroInputs.csProductId.GetLpcwstr(), static_cast<unsigned>(kroInputs.iRatedSpeed));
        break;
    }
    // At 1200 each tier has its own set, reached by adding to the first, so those enumerators must
    // be consecutive. Speed 45 is tier 2 and gives PELLOR_1200_TIER1 + 1. At other resolutions
    // tiers 1 and 2 share a set: speed 45 gives PELLOR_TIERS_1_2 and speed 75 gives PELLOR_TIER3.
    if (iTier != 0)
      iSet = kf1200 ? PELLOR_1200_TIER1 + (iTier - 1) : (iTier == 3 ? PELLOR_TIER3 : PELLOR_TIERS_1_2);
  }
  // Models on the default-screen list are meant to have no set here, so they are not reported.
  if (iSet == NO_SET &&
      !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::PCL_HALFTONE_DEFAULT_SCREEN, kroInputs.csProductId))
    X_ASSERT(false,
             u"PCL HALFTONE: Error: Need to provide a halftone for this model, so pHalftoneSet is NULL. Product ID=%s, "
             u"RatedSpeedPPM=%u",
             kroInputs.csProductId.GetLpcwstr(), static_cast<unsigned>(kroInputs.iRatedSpeed));
  rbufHalftone.clear();
  // The size is left as the caller passed it; GetPclHalftone has already zeroed it and goes on to
  // the default set.
  if (iSet == NO_SET) return;
  rSize = kf1200 ? SIZE{24, 16} : SIZE{16, 16};
  GetPclHalftoneFromHalftoneSet(rbufHalftone, kroInputs.ullCapability, kroInputs.csHalftoneChoice, iSet, rSize);
}

void PclHalftone::GetPclHalftone_ForPellorFax(ByteBuffer& rbufHalftone, const JobInputs& kroInputs, SIZE& rSize) {
  const CXString& krcsFax = kroInputs.csFaxResolution;
  // The standard set is also what an unrecognised fax resolution ends up with, after the report
  // below.
  int iSet = PELLOR_FAX_STANDARD;
  const char16_t* pszRequired = nullptr;
  const char16_t* pszMessage = nullptr;
  if (krcsFax.Compare(u"standard") == 0) {
    pszRequired = u"200 x 200 x 3";
    pszMessage = u"Error: The job's resolution must be 200x200 when Lan Fax resolution is 'Standard' (100x200)";
  } else if (krcsFax.Compare(u"fine") == 0) {
    iSet = PELLOR_FAX_FINE;
    pszRequired = u"200 x 200 x 3";
    pszMessage = u"Error: The job's resolution must be 200x200 when Lan Fax resolution is 'Fine' (200x200)";
  } else if (krcsFax.Compare(u"super-fine") == 0) {
    iSet = PELLOR_FAX_SUPER_FINE;
    pszRequired = u"600 x 600 x 3";
    pszMessage = u"Error: The job's resolution must be 600x600 when Lan Fax resolution is 'Super Fine' (600x600)";
  } else {
    X_ASSERT(false, u"Error: Unrecognized or unspecified Lan Fax resolution, %s (ValueEnum as integer)",
             krcsFax.GetLpcwstr());
  }
  // A mismatch between fax and job resolution is reported only; the set still follows the fax
  // resolution.
  if (pszRequired != nullptr && kroInputs.csResolution.Compare(pszRequired) != 0) X_ASSERT(false, pszMessage);
  rSize = SIZE{16, 16};
  GetPclHalftoneFromHalftoneSet(rbufHalftone, kroInputs.ullCapability, kroInputs.csHalftoneChoice, iSet, rSize);
}

void PclHalftone::GetPclHalftone(ByteBuffer& rbufHalftone, HANDLE hPrinter, ProductData& roProductData,
                                 XDevmode& roDevmode, MsFeatureManager& roFeatureManager, SIZE& rSize,
                                 ByteBuffer& rbufTrc) {
  GetPclHalftone(rbufHalftone, hPrinter, ReadJobInputs(hPrinter, roProductData, roDevmode, roFeatureManager), rSize,
                 rbufTrc);
}

void PclHalftone::GetPclHalftone(ByteBuffer& rbufHalftone, HANDLE hPrinter, const JobInputs& kroInputs, SIZE& rSize,
                                 ByteBuffer& rbufTrc) {
  // Outputs are cleared first because several paths below add nothing, among them every job that
  // is not monochrome, and the default at the end depends on finding the buffer empty.
  rbufHalftone.clear();
  rbufTrc.clear();
  rSize = SIZE{0, 0};
  if (kroInputs.fMonochrome) {
    if (!kroInputs.csSettingsFile.IsEmpty()) {
      const CXString kcsKey = GetPclHalftoneCacheKey(kroInputs);
      const CXString kcsTrcKey = kcsKey + CXString(u"_TRC");
      PCLHalftone oEntry;
      if (GlobalCaches::CheckPCLHalftonesCache(kcsKey, oEntry)) {
        // The size is stored beside the array, since the bytes alone do not tell their width and
        // height.
        rSize = oEntry.first;
        rbufHalftone = std::move(oEntry.second);
        X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"GetPclHalftone: Found the halftone in the cache for %s.",
                    kcsKey.GetLpcwstr());
        PCLHalftone oTrc;
        if (GlobalCaches::CheckPCLHalftonesCache(kcsTrcKey, oTrc)) {
          rbufTrc = std::move(oTrc.second);
          X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"GetPclHalftone: Found the TRC in the cache for %s.",
                      kcsTrcKey.GetLpcwstr());
        }
      } else {
        GetPclHalftoneFromFile(rbufHalftone, kroInputs.csSettingsFile, kroInputs, rSize, rbufTrc);
        // Both results are handed to the cache even when the file gave nothing. This happens
        // before the test override and the default are applied, so neither of them gets into the
        // cache.
        GlobalCaches::AddPCLHalftonesCacheEntry(kcsKey, PCLHalftone(rSize, rbufHalftone));
        // The size here only fills the pair; a hit on the TRC entry takes the bytes and ignores
        // it.
        GlobalCaches::AddPCLHalftonesCacheEntry(kcsTrcKey, PCLHalftone(SIZE{16, 16}, rbufTrc));
        X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"GetPclHalftone: Didn't find the halftone in the cache for %s.",
                    kcsKey.GetLpcwstr());
      }
    } else {
      switch (kroInputs.lControllerFamily) {
        case DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:
          if (kroInputs.IsFax())
            GetPclHalftone_ForPellorFax(rbufHalftone, kroInputs, rSize);
          else
            GetPclHalftone_ForPellorPrint(rbufHalftone, kroInputs, rSize);
          break;
        case DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON:
          // One set serves print and fax at every speed, with 12 * 8 = 96 bytes per array.
          rSize = SIZE{12, 8};
          GetPclHalftoneFromHalftoneSet(rbufHalftone, kroInputs.ullCapability, kroInputs.csHalftoneChoice, QUILLON,
                                        rSize);
          break;
        // These families are known but have no set of their own; the empty buffer takes them to
        // the default without a report.
        case DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS:
        case DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK:
        case DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:
        case DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:
        case DM::VAL_PRINTER_CONTROLLER_FAMILY_A1:
        case DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
          break;
        default:
          X_ASSERT(false,
                   u"PclHalftone::GetPclHalftone(): This controller family (%d) is unrecognized.  Please update the "
                   u"switch statement to handle it.",
                   static_cast<int>(kroInputs.lControllerFamily));
          break;
      }
    }
  }
  // Comes after the normal choice so that it can replace it, and before the default so that a
  // halftone it supplies is kept. Without a printer handle it is skipped.
  if (hPrinter != nullptr) HandleTestPclHalftoneAndTRCOverride(hPrinter, rbufHalftone, rSize, rbufTrc);
  if (rbufHalftone.empty()) {
    // The default arrays are larger and differ by language: 128 * 128 = 16384 bytes for PCL 5 and
    // 256 * 256 = 65536 otherwise. The normal choice is passed whatever the job asked for. If no
    // row fits, the size returns to zero and the caller gets an empty buffer.
    rSize = (kroInputs.ullCapability & kullPcl5) != 0 ? SIZE{128, 128} : SIZE{256, 256};
    GetPclHalftoneFromHalftoneSet(rbufHalftone, kroInputs.ullCapability, CXString(u"ms-normal"), DEFAULT, rSize);
  }
}
