// The 180-degree rotation rules of the PostScript plug-in's build: which
// pages the driver turns so that sheets come out the right way up.
#include <cmath>
#include <cstdlib>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "CXString.h"
#include "Dimension.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MediaUtilities.h"
#include "MsDevmodeBase.h"
#include "MsFeatureManager.h"
#include "OrdanDebugMsg.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "RenProductGroups.h"
#include "XOemPdev.h"
#include "DeviceCapabilityRecords.h"

namespace DM = DataModelIds;

namespace {

// Long item numbers in the PDEV. A nonzero side job item suppresses the rotation; the orientation
// item is what later pages are compared with; the last two are written by
// IsIntelligentRotate180NeededForPage. Number 52 is also what Handle_STARTPAGE reads as one of its
// stale items.
constexpr LONG kRotItemSideJob = 11;
constexpr LONG kRotItemOrientation = 24;
constexpr LONG kRotItemTwoSided = 52;
constexpr LONG kRotItemFirstPageSef = 58;

constexpr const char16_t* kszRotNupMessage = u"ROTATION: Rotate180 added for N-Up or Booklet normalization.";
constexpr const char16_t* kszRotSefMessage = u"ROTATION: Rotate180 added for SEF Landscape normalization.";

// Families that IsInternalRotate180Needed hands to the Pellor rule. Adding a family here also
// brings it into the envelope group below and so changes its feed direction for envelopes.
bool IsPellorGroup(LONG lFamily) {
  return lFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR || lFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ||
         lFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK || lFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_A1 || lFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI;
}
bool IsEnvelopeGroup(LONG lFamily) { return IsPellorGroup(lFamily) || lFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK; }

LONG RotOption(const AttributeBytesReader& kro, LONG lFeature) {
  return kro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(lFeature), DM::VAL_UNSPECIFIED);
}

// The job's view of the page.
struct RotationJob {
  ULONGLONG ullPdl = 0;
  LONG lOrientation = DM::VAL_MS_ORIENTATION_PORTRAIT;
  LONG lLayout = DM::VAL_UNSPECIFIED;
  bool fBooklet = false;
  // Width and length are in tenths of a millimetre.
  LONG lWidth = 0;
  LONG lLength = 0;
};

// Orientation and page language come from the DEVMODE side, layout and booklet from the job
// attributes. lOrientation is the plain DEVMODE value; the rules fetch GetAdjustedOrientation
// separately where they need that one, and the two must not be swapped.
RotationJob ReadJob(const AttributeBytesReader& kroJob, MsFeatureManager& roDevmode) {
  RotationJob o;
  o.ullPdl = roDevmode.GetStrategy().GetPdlBits();
  o.lOrientation = roDevmode.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_ORIENTATION);
  o.lLayout = RotOption(kroJob, DM::FEAT_PAGE_LAYOUT);
  o.fBooklet = kroJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_BOOKLET));
  LayoutFeatureManager::GetJobPaperSize(kroJob, roDevmode, o.lWidth, o.lLength);
  return o;
}

bool IsPs(ULONGLONG ull) { return (ull & DRVCAP_PDL_POSTSCRIPT) != 0; }
bool IsPclXlOrHpgl(ULONGLONG ull) { return (ull & (DRVCAP_PDL_PCLXL | DRVCAP_PDL_HPGL2)) != 0; }

bool ShortEdgeFeed(ProductData& roProduct, const AttributeBytesReader& kroJob, const RotationJob& kro,
                   HANDLE hPrinter) {
  // An explicit request for short edge first settles it. Any other value, long edge first
  // included, leaves the answer to the paper size and the device.
  if (RotOption(kroJob, DM::FEAT_FEED_ORIENTATION) == DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST) return true;
  return LayoutFeatureManager::IsShortEdgeFeedNeeded(roProduct, kro.lWidth, kro.lLength, hPrinter);
}

bool InListB(ProductData& roProduct) {
  return RenProductGroups::IsInGroup(RenProductGroups::PG_ROTATION_SEF_LANDSCAPE,
                                     roProduct.GetPrinterProductUniqueId());
}
// The fourth member of list B also runs the per-page rule.
bool IsCodeB4(ProductData& roProduct) {
  const CXString kcsCode = roProduct.GetPrinterProductUniqueId();
  // The test for an empty code keeps a product without an identifier from matching by accident.
  return !kcsCode.IsEmpty() && InListB(roProduct) &&
         kcsCode.Compare(RenProductGroups::GetCode(RenProductGroups::PG_ROTATION_SEF_LANDSCAPE, 3).GetLpcwstr()) == 0;
}

// Subsequent rotation of the job's sizes and orientations; fInvert is the
// Brumet form (inverts in the all-sizes case and compares every entry).
bool ApplySubsequentRotation(bool fResult, ProductData& roProduct, const AttributeBytesReader& kroJob,
                             MsFeatureManager& roDevmode, HANDLE hPrinter, bool fBrumet) {
  // Last step of both the general and the Brumet entry point. It takes the rotation decided so far
  // and returns it unchanged, inverted or, in one case, forced to true.
  if (RotOption(kroJob, DM::FEAT_SUBSEQUENT_ROTATION) != DM::VAL_SUBSEQUENT_ROTATION_ENABLE)
    return fResult;
  LONG lWidth = 0, lLength = 0;
  LayoutFeatureManager::GetJobPaperSize(kroJob, roDevmode, lWidth, lLength);
  const LONG klOrientation = LayoutFeatureManager::GetAdjustedOrientation(kroJob, roDevmode);
  CXString csSizeName;
  const LONG klSizes = kroJob.GetAttributeBytesIndexedListRef().GetOptionValueOrNewId(
      AttributeBytesFeatureId(DM::FEAT_SIZES_TO_ROTATE), csSizeName);
  // Ids above the built-in range stand for sizes known by name; for built-in values the name is
  // dropped.
  if (klSizes <= DM::VAL_LAST_BUILT_IN_ENUM_VALUE) csSizeName.Empty();
  const LONG klOrientations = RotOption(kroJob, DM::FEAT_ORIENTATION);
  // The option names the orientations to turn, and the page's adjusted orientation has to be among
  // them.
  const bool kfOrientation =
      klOrientations == DM::VAL_ORIENTATION_PORTRAIT_AND_LANDSCAPE ||
      (klOrientations == DM::VAL_ORIENTATION_PORTRAIT && klOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT) ||
      (klOrientations == DM::VAL_ORIENTATION_LANDSCAPE && klOrientation == DM::VAL_MS_ORIENTATION_LANDSCAPE);
  if (klSizes == DM::VAL_MEDIA_SIZE_OPTION_ALL_PAPER_SIZES ||
      (klSizes == DM::VAL_MEDIA_SIZE_OPTION_SEF_PAPER_ONLY &&
       LayoutFeatureManager::IsShortEdgeFeedNeeded(roProduct, lWidth, lLength, hPrinter))) {
    // A page already marked for rotation shows the difference: the Brumet form turns true into
    // false, the other form keeps true.
    if (kfOrientation) return fBrumet ? !fResult : true;
    return fResult;
  }
  PageSizeDictionary oDictionary(nullptr, false);
  const PageSizeDictionary::EntryVector kvEntries = oDictionary.GetPageSizeEntryRefs(
      Dimension(lWidth, Dimension::UNITS_TENTHS_OF_MMS), Dimension(lLength, Dimension::UNITS_TENTHS_OF_MMS));
  const bool kfDictionaryValue = klSizes <= DM::VAL_LAST_BUILT_IN_ENUM_VALUE;
  if (!kvEntries.empty() && kfDictionaryValue) {
    bool fMatch = false;
    // The Brumet form accepts a match with any dictionary entry of these dimensions, the other
    // form looks at the first alone. Index 0 is valid because the empty case was excluded above.
    for (size_t i = 0; i < (fBrumet ? kvEntries.size() : 1); ++i)
      fMatch = fMatch || kvEntries[i]->GetValueId().GetValueEnum() == klSizes;
    if (fMatch && kfOrientation) fResult = !fResult;
    return fResult;
  }
  // Reached when the dictionary has no entry for the dimensions or the chosen size is known by
  // name. The medium is then read from the media collection nested in the effective collection; if
  // either is missing, the earlier result stands.
  AttributeBytesIndexedList oEffective, oMedia;
  if (!kroJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_EFFECTIVE_COL),
                                              oEffective) ||
      !oEffective.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMedia))
    return fResult;
  CXString csMediaName;
  bool fFound = false;
  const LONG klMediaSize = oMedia.GetOptionValueOrNewId(
      AttributeBytesFeatureId(DM::FEAT_MEDIA_SIZE_OPTION), csMediaName, &fFound);
  if (klMediaSize <= DM::VAL_LAST_BUILT_IN_ENUM_VALUE) csMediaName.Empty();
  if (fFound && csMediaName.Compare(csSizeName.GetLpcwstr()) == 0 && kfOrientation) fResult = !fResult;
  return fResult;
}

}  // namespace

// Compares against a list of width and length pairs in tenths of a millimetre. Direction matters:
// 1620 x 2290 matches, 2290 x 1620 does not.
bool LayoutFeatureManager::IsEnvelopeSize(LONG lWidth, LONG lLength) {
  static const LONG kalSizes[][2] = {{1620, 2290}, {2290, 3240}, {984, 1905}, {1048, 2413},
                                     {1100, 2200}, {1760, 2500}, {1200, 2350}};
  // The deviation must stay below 1 mm on both sides: 1629 still matches 1620, 1630 does not.
  for (const auto& kr : kalSizes)
    if (std::labs(lWidth - kr[0]) < 10 && std::labs(lLength - kr[1]) < 10) return true;
  return false;
}

// Decides from paper size and device limits whether a sheet has to travel short edge first.
// Products that feed no other way answer true at once, and envelopes on the envelope families
// answer false before any limit is compared.
bool LayoutFeatureManager::IsShortEdgeFeedNeeded(ProductData& roProduct, LONG lWidth, LONG lLength,
                                                 HANDLE hPrinter) {
  // Without a handle: 297 mm across at most and 140 mm at least; the
  // length in the feed direction is free.
  LONG lMinX = 0, lMinY = 1400, lMaxX = 2970, lMaxY = 0x7FFF;
  if (hPrinter != nullptr) {
    MSDeviceCapabilities oCaps;
    // Replaces one pair of limits with the device's own. If the query fails or leaves the marker
    // value untouched, the defaults stay, so minimum and maximum can come from different sources.
    const auto extent = [&](WORD wCap, LONG& rlX, LONG& rlY) {
      constexpr DWORD kdwNone = 0xFFFFFFFF;
      DWORD dw = kdwNone;
      if (FAILED(oCaps.GetCachedDeviceCapabilities(nullptr, hPrinter, nullptr, wCap, nullptr, nullptr, nullptr,
                                                   kdwNone, &dw)) ||
          dw == kdwNone)
        return;
      // The capability packs two 16-bit extents, x in the low word and y in the high word.
      rlX = static_cast<SHORT>(dw & 0xFFFF);
      rlY = static_cast<SHORT>(dw >> 16);
    };
    extent(DC_MINEXTENT, lMinX, lMinY);
    extent(DC_MAXEXTENT, lMaxX, lMaxY);
  }
  if (roProduct.IsSEFOnlyProduct()) return true;
  if (IsEnvelopeGroup(roProduct.GetControllerFamily(false)) && IsEnvelopeSize(lWidth, lLength)) return false;
  LONG lA = lMaxY, lB = lMinY, lC = lMinX;
  // The smaller maximum is taken as the limit across the feed path, and the minimums are exchanged
  // along with it.
  if (lMaxY > lMaxX) {
    lA = lMaxX;
    lB = lMinX;
    lC = lMinY;
  }
  // With the default limits this reads: length over 2970, or either side under 1400. A4 (2100 x
  // 2970) gives false, A3 (2970 x 4200) true because of its length, and A6 (1050 x 1480) true
  // because of its width.
  return lLength > lA || lWidth < lB || lLength < lC || lWidth < lC;
}

// Shared base rule for N-up and booklet pages, used by the Pellor, production and Brumet rules;
// the Tarvos and Fennick rule has its own table. It keeps no state, so it can be asked repeatedly.
bool LayoutFeatureManager::IsNupOrBookletRotate180Needed(ProductData& roProduct, const AttributeBytesReader& kroJob,
                                                         MsFeatureManager& roDevmode) {
  const RotationJob kJob = ReadJob(kroJob, roDevmode);
  const LONG klD = kJob.lOrientation;
  bool fResult = false;
  if (!IsPs(kJob.ullPdl)) {
    // Outside PostScript landscape pages are affected: 2-up in every case, 6-up when its effective
    // orientation on this paper is no longer landscape.
    fResult = klD == DM::VAL_MS_ORIENTATION_LANDSCAPE &&
              (kJob.lLayout == DM::VAL_PAGE_LAYOUT_2_UP ||
               (kJob.lLayout == DM::VAL_PAGE_LAYOUT_6_UP &&
                MediaUtilities::GetEffectiveOrientation(DM::VAL_MS_ORIENTATION_LANDSCAPE, DM::VAL_PAGE_LAYOUT_6_UP,
                                                        DM::VAL_MS_INTERNAL_BOOKLET_OFF, kJob.lWidth,
                                                        kJob.lLength) != DM::VAL_MS_ORIENTATION_LANDSCAPE));
  } else {
    // PostScript is the other way round: portrait 2-up and 6-up are turned, and landscape only
    // with the mirrored image option.
    fResult =
        (klD == DM::VAL_MS_ORIENTATION_PORTRAIT && (kJob.lLayout == DM::VAL_PAGE_LAYOUT_2_UP || kJob.lLayout == DM::VAL_PAGE_LAYOUT_6_UP)) ||
        (klD == DM::VAL_MS_ORIENTATION_LANDSCAPE &&
         roDevmode.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_PS_MIRRORED_IMAGE) == DM::VAL_MS_PS_MIRRORED_IMAGE_ON);
  }
  // A landscape booklet can raise the result to true but does not clear it. PCL XL and HPGL2 take
  // part only where VTKQ is supported.
  if (kJob.fBooklet && klD == DM::VAL_MS_ORIENTATION_LANDSCAPE &&
      (IsPs(kJob.ullPdl) || (IsPclXlOrHpgl(kJob.ullPdl) && roProduct.IsVTKQSupported())))
    fResult = true;
  return fResult;
}

// Entry point that picks the rule by controller family and then applies the subsequent rotation.
// Fax, side jobs and the EPS and archive output formats leave with false before any rule runs, so
// those calls do not touch the page memory either.
bool LayoutFeatureManager::IsInternalRotate180Needed(ProductData& roProduct, const AttributeBytesReader& kroJob,
                                                     MsFeatureManager& roDevmode, XOemPdev& roPdev, HANDLE hPrinter,
                                                     bool fNextPage) {
  if (RotOption(kroJob, DM::FEAT_JOB_TYPE) == DM::VAL_JOB_TYPE_FAX) return false;
  LONG lSideJob = 0;
  // An item that is not present counts as no side job.
  if (roPdev.GetLongItem(kRotItemSideJob, lSideJob) && lSideJob != 0) return false;
  if (IsPs(roDevmode.GetStrategy().GetPdlBits())) {
    const LONG klOutput = roDevmode.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_PS_OUTPUT_FORMAT);
    if (klOutput == DM::VAL_MS_PS_OUTPUT_FORMAT_EPS || klOutput == DM::VAL_MS_PS_OUTPUT_FORMAT_ARCHIVE) return false;
  }
  const LONG klFamily = roProduct.GetControllerFamily(false);
  bool fResult = false;
  // fNextPage matters to the Pellor rule alone. A Fennick with VTKQ support falls through to the
  // production rule.
  if (IsPellorGroup(klFamily))
    fResult = IsInternalRotate180NeededForPellor(roProduct, kroJob, roDevmode, roPdev, hPrinter, fNextPage);
  else if (klFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS ||
           (klFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && !roProduct.IsVTKQSupported()))
    fResult = IsInternalRotate180NeededForTarvosOrFennick(roProduct, kroJob, roDevmode, roPdev, hPrinter);
  else
    fResult = IsInternalRotate180NeededForProduction(roProduct, kroJob, roDevmode, roPdev, hPrinter);
  return ApplySubsequentRotation(fResult, roProduct, kroJob, roDevmode, hPrinter, false);
}

// Starts from the N-up rule, lets the per-page rule replace it for plain 1-up pages, and then
// inverts for envelopes or for landscape pages fed short edge first. List B decides which of these
// steps run: products outside it return after the envelope step, products on it go on to the
// landscape step.
bool LayoutFeatureManager::IsInternalRotate180NeededForPellor(ProductData& roProduct, const AttributeBytesReader& kroJob,
                                                              MsFeatureManager& roDevmode, XOemPdev& roPdev,
                                                              HANDLE hPrinter, bool fNextPage) {
  const RotationJob kJob = ReadJob(kroJob, roDevmode);
  const bool kfEnvelope = IsEnvelopeSize(kJob.lWidth, kJob.lLength);
  const LONG klO = GetAdjustedOrientation(kroJob, roDevmode);
  const LONG klFeed = RotOption(kroJob, DM::FEAT_FEED_ORIENTATION);
  const bool kfSef = ShortEdgeFeed(roProduct, kroJob, kJob, hPrinter);
  bool fResult = IsNupOrBookletRotate180Needed(roProduct, kroJob, roDevmode);
  if (fResult) X_DEBUG_MSG(DebugMessageCategories::tracemsg, kszRotNupMessage);
  // Without intelligent rotation the N-up and booklet decision is final.
  if (RotOption(kroJob, DM::FEAT_INTELLIGENT_ROTATION) != DM::VAL_INTELLIGENT_ROTATION_ENABLE)
    return fResult;
  const bool kfListB = InListB(roProduct);
  const bool kfB4 = IsCodeB4(roProduct);
  // Members of list B skip the per-page rule, except the fourth one.
  if (!kfListB || kfB4) {
    if (kJob.lLayout == DM::VAL_PAGE_LAYOUT_1_UP && !kJob.fBooklet)
      fResult = IsIntelligentRotate180NeededForPage(kfSef, kroJob, roDevmode, roPdev);
    if (!kfListB) {
      // The page counter still shows the current page when the question is about the next one. A
      // count of 1 with fNextPage therefore means page 2, the first page that may be inverted.
      const ULONG kulMinimumPage = fNextPage ? 1 : 2;
      // Envelopes fed short edge first are inverted from page 2 on, except for the excluded
      // product group and the Darevi family.
      const bool kfInvert = kfSef && static_cast<ULONG>(roPdev.m_lJobPageCount) >= kulMinimumPage &&
                            !RenProductGroups::IsInGroup(RenProductGroups::PG_ROTATION_NO_ENVELOPE_SEF,
                                                         roProduct.GetPrinterProductUniqueId()) &&
                            roProduct.GetControllerFamily(false) != DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI && kfEnvelope;
      return kfInvert ? !fResult : fResult;
    }
  }
  // From here on the product is on list B, and only landscape pages fed short edge first change.
  if (!(kfSef && klO == DM::VAL_MS_ORIENTATION_LANDSCAPE)) return fResult;
  // The fourth product decides by page side when the short edge feed follows from the paper and
  // was not requested. It reads what the per-page rule above may just have written, so that call
  // has to stay ahead of this block.
  if (kfB4 && !kJob.fBooklet && !kfEnvelope && klFeed != DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, kszRotSefMessage);
    LONG lItem58 = 1;
    if (!roPdev.GetLongItem(kRotItemFirstPageSef, lItem58)) lItem58 = 1;
    // The value is inverted once more on return. With item 58 at 0 and the back side state set,
    // false is stored and true returned; in the other cases the answer is false. A missing item 58
    // counts as 1.
    fResult = !(lItem58 == 0 && roPdev.m_fRotationStateBackSide);
  }
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, kszRotSefMessage);
  return !fResult;
}

// Decides from job options and paper alone, without page memory. A base result from intelligent
// rotation is inverted for certain combinations of layout, feed and language.
bool LayoutFeatureManager::IsInternalRotate180NeededForTarvosOrFennick(ProductData& roProduct,
                                                                       const AttributeBytesReader& kroJob,
                                                                       MsFeatureManager& roDevmode, XOemPdev&,
                                                                       HANDLE hPrinter) {
  const RotationJob kJob = ReadJob(kroJob, roDevmode);
  const bool kfSef = ShortEdgeFeed(roProduct, kroJob, kJob, hPrinter);
  const LONG klO = GetAdjustedOrientation(kroJob, roDevmode);
  const bool kfNup = kJob.lLayout == DM::VAL_PAGE_LAYOUT_2_UP || kJob.lLayout == DM::VAL_PAGE_LAYOUT_6_UP;
  const bool kfFennick = roProduct.GetControllerFamily(false) == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK;
  // Base case: a landscape page, by adjusted orientation, that is fed short edge first.
  const bool kfResult =
      RotOption(kroJob, DM::FEAT_INTELLIGENT_ROTATION) == DM::VAL_INTELLIGENT_ROTATION_ENABLE && kfSef &&
      klO == DM::VAL_MS_ORIENTATION_LANDSCAPE;
  const LONG klD = kJob.lOrientation;
  // A landscape booklet is turned as on every other family, so that its
  // pages stand upright on the sheet, page 1 below the fold.
  if (kJob.fBooklet && klD == DM::VAL_MS_ORIENTATION_LANDSCAPE && IsPs(kJob.ullPdl)) return true;
  // These cases use the DEVMODE orientation. For portrait N-up fed short edge first, Fennick is
  // inverted in PostScript and Tarvos in PCL XL or HPGL2; fed long edge first, PostScript is
  // inverted on both. Landscape N-up is inverted in PCL XL and HPGL2 whatever the feed.
  bool fInvert = false;
  if (klD == DM::VAL_MS_ORIENTATION_PORTRAIT && kfNup && kfSef && IsPs(kJob.ullPdl) && kfFennick)
    fInvert = true;
  else if (klD == DM::VAL_MS_ORIENTATION_PORTRAIT && kfNup && kfSef && IsPclXlOrHpgl(kJob.ullPdl) && !kfFennick)
    fInvert = true;
  else if (klD == DM::VAL_MS_ORIENTATION_PORTRAIT && kfNup && !kfSef && IsPs(kJob.ullPdl))
    fInvert = true;
  else if (klD == DM::VAL_MS_ORIENTATION_LANDSCAPE && kfNup && IsPclXlOrHpgl(kJob.ullPdl))
    fInvert = true;
  // Inverting can also cancel a turn: a landscape 2-up page in PCL XL, fed short edge first with
  // intelligent rotation on, has a base of true and ends as false.
  return fInvert ? !kfResult : kfResult;
}

// Plain combination of the two shared rules: N-up and booklet pages keep the base rule, and 1-up
// pages take the per-page answer when intelligent rotation is on.
bool LayoutFeatureManager::IsInternalRotate180NeededForProduction(ProductData& roProduct,
                                                                  const AttributeBytesReader& kroJob,
                                                                  MsFeatureManager& roDevmode, XOemPdev& roPdev,
                                                                  HANDLE hPrinter) {
  const RotationJob kJob = ReadJob(kroJob, roDevmode);
  const bool kfSef = ShortEdgeFeed(roProduct, kroJob, kJob, hPrinter);
  const bool kfResult = IsNupOrBookletRotate180Needed(roProduct, kroJob, roDevmode);
  if (kfResult) X_DEBUG_MSG(DebugMessageCategories::tracemsg, kszRotNupMessage);
  // The per-page answer replaces the base result, even one that was true because of a mirrored
  // image.
  if (RotOption(kroJob, DM::FEAT_INTELLIGENT_ROTATION) == DM::VAL_INTELLIGENT_ROTATION_ENABLE &&
      kJob.lLayout == DM::VAL_PAGE_LAYOUT_1_UP && !kJob.fBooklet)
    return IsIntelligentRotate180NeededForPage(kfSef, kroJob, roDevmode, roPdev);
  return kfResult;
}

// Separate entry point beside IsInternalRotate180Needed, with its own fax test. It adds the
// perfect binding case and ends with the Brumet form of the subsequent rotation.
bool LayoutFeatureManager::IsInternalRotate180NeededForBrumetDevices(ProductData& roProduct,
                                                                     const AttributeBytesReader& kroJob,
                                                                     MsFeatureManager& roDevmode, XOemPdev& roPdev,
                                                                     HANDLE hPrinter) {
  if (RotOption(kroJob, DM::FEAT_JOB_TYPE) == DM::VAL_JOB_TYPE_FAX) return false;
  const RotationJob kJob = ReadJob(kroJob, roDevmode);
  const bool kfSef = ShortEdgeFeed(roProduct, kroJob, kJob, hPrinter);
  bool fResult = IsNupOrBookletRotate180Needed(roProduct, kroJob, roDevmode);
  if (fResult) X_DEBUG_MSG(DebugMessageCategories::tracemsg, kszRotNupMessage);
  if (RotOption(kroJob, DM::FEAT_INTELLIGENT_ROTATION) == DM::VAL_INTELLIGENT_ROTATION_ENABLE) {
    AttributeBytesIndexedList oFinishings, oBinding;
    bool fEdgeFound = false;
    LONG lEdge = DM::VAL_UNSPECIFIED;
    // The reference edge sits in the perfect binding collection inside the finishings. If either
    // collection is missing, fEdgeFound stays false.
    if (kroJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_FINISHINGS_COL),
                                               oFinishings) &&
        oFinishings.GetCollection(AttributeBytesFeatureId(DM::FEAT_PERFECT_BINDING), oBinding))
      lEdge =
          oBinding.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_PERFECT_BIND_REFERENCE_EDGE), &fEdgeFound);
    // A reference edge that is present takes the place of the per-page rule, even when it does not
    // cause a turn; the page memory is then not updated.
    if (fEdgeFound) {
      // Page 1 is left as it is; landscape pages after it are inverted when the book is bound at
      // the right.
      if (lEdge == DM::VAL_PERFECT_BIND_REFERENCE_EDGE_RIGHT && GetAdjustedOrientation(kroJob, roDevmode) == DM::VAL_MS_ORIENTATION_LANDSCAPE &&
          roPdev.m_lJobPageCount > 1)
        fResult = !fResult;
    } else if (kJob.lLayout == DM::VAL_PAGE_LAYOUT_1_UP && !kJob.fBooklet) {
      fResult = IsIntelligentRotate180NeededForPage(kfSef, kroJob, roDevmode, roPdev);
    }
  }
  return ApplySubsequentRotation(fResult, roProduct, kroJob, roDevmode, hPrinter, true);
}

// Compares a page with what was remembered from page 1 and from the page evaluated last, and
// updates that memory on the way out. It depends on being called in page order from page 1,
// because page 1 sets the feed and binding edge that later pages are measured against.
bool LayoutFeatureManager::IsIntelligentRotate180NeededForPage(bool fShortEdgeFeed, const AttributeBytesReader& kroJob,
                                                               MsFeatureManager& roDevmode, XOemPdev& roPdev) {
  XOemPdev::RotationMemory& roMemory = roPdev.m_oRotation;
  const ULONG kulPage = static_cast<ULONG>(roPdev.m_lJobPageCount);
  const LONG klDuplex = roDevmode.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED);
  LONG lFeed = RotOption(kroJob, DM::FEAT_FEED_ORIENTATION);
  // After this lFeed is one of two values: a request for short or long edge first is kept,
  // anything else is derived from the feed the caller worked out.
  if (lFeed != DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST && lFeed != DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST)
    lFeed = fShortEdgeFeed ? DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST : DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST;
  const LONG klO = GetAdjustedOrientation(kroJob, roDevmode);
  LONG lItem24 = DM::VAL_UNSPECIFIED;
  // Without a stored orientation the comparison value is VAL_UNSPECIFIED.
  if (!roPdev.GetLongItem(kRotItemOrientation, lItem24)) lItem24 = DM::VAL_UNSPECIFIED;
  LONG lWidth = 0, lLength = 0;
  GetJobPaperSize(kroJob, roDevmode, lWidth, lLength);
  const bool kfTwoSided = klDuplex == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE || klDuplex == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE;

  // Page 1 fixes the reference for the job and is itself not turned.
  if (kulPage == 1) {
    roMemory.eFirstPageFeed = static_cast<DM::tagValueEnum>(lFeed);
    LONG lEdge = RotOption(kroJob, DM::FEAT_FINISHING_BINDING_EDGE);
    if (lEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC || lEdge == DM::VAL_UNSPECIFIED) {
      // An automatic binding edge follows the feed for one-sided jobs. Two-sided jobs bind on the
      // long edge only when fed long edge first and duplexed on the long edge; the other
      // combinations bind on the short edge.
      if (klDuplex == DM::VAL_SIDES_ONE_SIDED)
        lEdge = fShortEdgeFeed ? DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE : DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE;
      else if (kfTwoSided)
        lEdge = fShortEdgeFeed ? DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE
                               : (klDuplex == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE ? DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE
                                                                          : DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE);
      else
        lEdge = DM::VAL_UNSPECIFIED;
    }
    roMemory.eBindingEdge = static_cast<DM::tagValueEnum>(lEdge);
    roPdev.SetLongItem(kRotItemTwoSided, 1);
    roPdev.SetLongItem(kRotItemFirstPageSef, fShortEdgeFeed ? 1 : 0);
  }
  bool fResult = false;
  if (kulPage >= 2) {
    if (kfTwoSided) {
      // The side is switched once per page number, so a second question about the same page finds
      // it unchanged.
      if (kulPage != roMemory.ulLastEvaluatedPage) {
        // A page can share the sheet only if size, feed, tray and media type equal those of the
        // page before; otherwise it starts a new sheet on the front. Starting from false, an
        // unchanged run gives page 2 true (back), page 3 false and page 4 true.
        const bool kfSame = lWidth == roMemory.lLastWidth && lLength == roMemory.lLastLength &&
                            lFeed == roMemory.eLastFeed && roPdev.m_eCurrentInputTray == roMemory.ePreviousTray &&
                            roMemory.eCurrentMediaType == roMemory.ePreviousMediaType;
        roPdev.m_fRotationStateBackSide = kfSame ? !roPdev.m_fRotationStateBackSide : false;
      }
      roPdev.SetLongItem(kRotItemTwoSided, 1);
    } else {
      roPdev.SetLongItem(kRotItemTwoSided, 0);
    }
    const bool kfToggle = roPdev.m_fRotationStateBackSide;
    // Same feed as page 1: only a page whose orientation differs from the stored one can be
    // turned. Short edge duplex turns it, one-sided jobs turn it when bound on the short edge, and
    // long edge duplex keeps false.
    if (lFeed == roMemory.eFirstPageFeed) {
      if (klO == lItem24)
        fResult = false;
      else if (klDuplex == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)
        fResult = true;
      else if (klDuplex == DM::VAL_SIDES_ONE_SIDED)
        fResult = roMemory.eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE;
    } else if (klDuplex == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE) {
      // The feed differs from page 1 and the job is duplexed on the short edge: backs are turned
      // when fed long edge first, fronts when fed short edge first.
      fResult = lFeed == DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST ? kfToggle
                                                 : (lFeed == DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST ? !kfToggle : false);
    } else if (klDuplex == DM::VAL_SIDES_ONE_SIDED && roMemory.eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE) {
      fResult = false;
    } else if (lFeed == DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST) {
      // Fed long edge first, unlike page 1: backs are turned if the orientation differs from the
      // stored one, fronts if it is the same. The short edge case below is the exact opposite.
      fResult = klO != lItem24 ? kfToggle : !kfToggle;
    } else {
      fResult = klO == lItem24 ? kfToggle : !kfToggle;
    }
  }
  // The memory is updated last, since the tests above need the values of the previous page. This
  // also happens on page 1, which gives page 2 something to compare with.
  roMemory.eLastFeed = static_cast<DM::tagValueEnum>(lFeed);
  roMemory.ulLastEvaluatedPage = kulPage;
  roMemory.lLastWidth = lWidth;
  roMemory.lLastLength = lLength;
  roMemory.ePreviousTray = roPdev.m_eCurrentInputTray;
  roMemory.ePreviousMediaType = roMemory.eCurrentMediaType;
  return fResult;
}
