// The layout group of the generation pass: tray, colorant sets, tab image
// shift, gloss, cover-media names, pad size, media description, then the
// effective orientation and what follows from it (reading orientation, sides,
// perfect binding, media size, the physical staple and punch positions, the
// Z-fold rotation) and the trimmer and profile rules. Lengths are tenths of a
// millimetre, rounded with the threshold 0.499999.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "Devmode.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "LayoutFeatureManager.h"
#include "ListOfValuesRef.h"
#include "MediaUtilities.h"
#include "MsFeatureManager.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "RenBase.h"
#include "RenBaseRuleSteps.h"
#include "RenProductGroups.h"
#include "SettingIdentifier.h"
#include "StaplePunchPositionNames.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace renlayout {

namespace DM = DataModelIds;

using namespace renrules;

// Two bits in one mask: the test against zero is true when either of them is set.
constexpr ULONGLONG kPdlPcl = 0x40 | 0x80;
constexpr ULONGLONG kPdlPostScript = 0x200;
constexpr double kdRounding = 0.499999;

// One row ties a media type value to its texts. ConvertMediaTypeToNameValue searches by iValue and
// hands out pszName.
struct CoverMediaName {
  int32_t iValue;
  LPCWSTR pszKeyword;
  LPCWSTR pszName;
};
// The included rows expand through this macro into initializers, each with its own trailing comma.
// The macro exists only around the include, and a change to the fields of CoverMediaName has to be
// made here too.
#define ORDAN_COVER_MEDIA_NAME_ROW(value, keyword, name) {value, keyword, name},
constexpr CoverMediaName kaCoverMediaNames[] = {
#include "RenCoverMediaNames.inc"
};
#undef ORDAN_COVER_MEDIA_NAME_ROW

// The Z-fold half sheet turns each position with the sheet.
struct ZFoldRotation {
  // eValue is the position found in the list, the other two are what it becomes for each effective
  // orientation. The two turns go in opposite directions: two staples on the left move to the
  // bottom for landscape and to the top for portrait.
  DM::tagValueEnum eValue, eLandscape, ePortrait;
};
// The rows are meant for a single turn. Landscape takes TL to BL, and a second run would take that
// BL on to BR. A value without a row, such as the dual staples at top or bottom, stays as it is.
constexpr ZFoldRotation kaZFoldRotations[] = {
    {DM::VAL_FIN_1_STAPLE_TL, DM::VAL_FIN_1_STAPLE_BL, DM::VAL_FIN_1_STAPLE_TR},
    {DM::VAL_FIN_1_STAPLE_BL, DM::VAL_FIN_1_STAPLE_BR, DM::VAL_FIN_1_STAPLE_TL},
    {DM::VAL_FIN_1_STAPLE_TR, DM::VAL_FIN_1_STAPLE_TL, DM::VAL_FIN_1_STAPLE_BR},
    {DM::VAL_FIN_1_STAPLE_BR, DM::VAL_FIN_1_STAPLE_TR, DM::VAL_FIN_1_STAPLE_BL},
    {DM::VAL_FIN_2_STAPLE_L, DM::VAL_FIN_2_STAPLE_B, DM::VAL_FIN_2_STAPLE_T},
    {DM::VAL_FIN_2_STAPLE_R, DM::VAL_FIN_2_STAPLE_T, DM::VAL_FIN_2_STAPLE_B},
    {DM::VAL_FIN_CENTER_STAPLE_L, DM::VAL_FIN_CENTER_STAPLE_B, DM::VAL_FIN_CENTER_STAPLE_T},
    {DM::VAL_FIN_CENTER_STAPLE_R, DM::VAL_FIN_CENTER_STAPLE_T, DM::VAL_FIN_CENTER_STAPLE_B},
    {DM::VAL_FIN_4_STAPLE_L, DM::VAL_FIN_4_STAPLE_B, DM::VAL_FIN_4_STAPLE_T},
    {DM::VAL_FIN_4_STAPLE_R, DM::VAL_FIN_4_STAPLE_T, DM::VAL_FIN_4_STAPLE_B},
    {DM::VAL_FIN_MULTIPLE_STAPLE, DM::VAL_FINISHINGS_47, DM::VAL_FINISHINGS_45},
    {DM::VAL_FINISHINGS_46, DM::VAL_FINISHINGS_45, DM::VAL_FINISHINGS_47},
    {DM::VAL_FINISHINGS_93, DM::VAL_FINISHINGS_96, DM::VAL_FINISHINGS_94},
    {DM::VAL_FINISHINGS_95, DM::VAL_FINISHINGS_94, DM::VAL_FINISHINGS_96},
};

// Reads of a length go through here, so that sizes compared for equality later, as in
// IsLongEdgeOnlySheet, are all rounded in the same way.
LONG TenthsOfMm(const Dimension& kroLength) {
  return kroLength.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(kdRounding);
}

// A specified dimension in tenths of a millimetre; false without a value.
bool DimensionOf(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting, LONG& rlTenths) {
  Dimension oValue;
  // Without a value rlTenths is left untouched, so callers set it beforehand:
  // ApplyTrayColorantAndTabShiftRules starts from 0 and then treats a missing shift like a shift
  // of zero.
  if (!rState.pFeatureServices->GetDimensionFeature(kroSetting).GetValue(oValue, DM::E_UNSUPPORTED_OK)) return false;
  rlTenths = TenthsOfMm(oValue);
  return true;
}

// The counterpart of DimensionOf: lTenths has to be in tenths of a millimetre already, so 2100
// stands for 210 mm.
void SetDimension(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting, LONG lTenths) {
  rState.pFeatureServices->GetDimensionFeature(kroSetting)
      .SetValue(Dimension(static_cast<double>(lTenths), Dimension::UNITS_TENTHS_OF_MMS));
}

// The colorant rule of one level: a "normal" set of five colorants loses its
// fifth; without a colorant name the multipass print is dropped.
void ApplyColorantRule(RenBase::JtkfPassState& rState, const SettingIdentifier& kroColorantSetCol) {
  if (OptionOf(rState, SettingIdentifier(kroColorantSetCol, DM::FEAT_COLORANT_SET_NAME)) ==
      DM::VAL_COLORANT_SET_NAME_NORMAL) {
    ListOfValuesRef oColorants =
        rState.pFeatureServices->GetListOfValues(SettingIdentifier(kroColorantSetCol, DM::FEAT_COLORANT_COL));
    // Indexes start at 0, so 4 is the fifth colorant. A list of any other length is kept whole,
    // which also makes a second run harmless: after the first one only four are left.
    if (oColorants.GetNumItems() == 5) oColorants.DeleteItem(4u);
  }
  // This part looks at the job's and the pages' colorant names and not at kroColorantSetCol, so it
  // gives the same answer for the job and for each page exception. Multipass stays as soon as a
  // page exception specifies a colorant other than NONE, even when the job itself has none.
  const SettingIdentifier koPageName(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_UI_COLORANT_NAME);
  if (OptionOf(rState, SettingIdentifier(DM::FEAT_UI_COLORANT_NAME)) ==
          DM::VAL_UI_COLORANT_NAME_NONE &&
      (!Specified(rState, koPageName) ||
       OptionOf(rState, koPageName) == DM::VAL_UI_COLORANT_NAME_NONE) &&
      Supported(rState, SettingIdentifier(DM::FEAT_PRINT_MULTIPASS)))
    Unspecify(rState, SettingIdentifier(DM::FEAT_PRINT_MULTIPASS));
}

// Swaps the type's enum value for its name text. A type without a row in the table gives an empty
// name and keeps its value, so an unlisted media is still requested in its own form.
void ConvertCoverMediaType(RenBase::JtkfPassState& rState, const SettingIdentifier& kroMediaType) {
  OptionFeatureRef oType = rState.pFeatureServices->GetOptionFeature(kroMediaType);
  const CXString kcsName = RenBase::ConvertMediaTypeToNameValue(oType.GetValue().GetValueEnum());
  if (!kcsName.IsEmpty()) oType.SetValue(kcsName, true);
}

void ConvertCoverMediaTypes(RenBase::JtkfPassState& rState) {
  // The cover option decides which sides are converted. BOTH_SAME and BOTH_DIFFERENT pass both
  // tests below, FRONT_ONLY and BACK_ONLY one each, and any other choice leaves the cover media
  // alone.
  const DM::tagValueEnum keCovers = OptionOf(rState, SettingIdentifier(DM::FEAT_COVER_OPTIONS));
  if (keCovers == DM::VAL_COVER_OPTIONS_FRONT_ONLY || keCovers == DM::VAL_COVER_OPTIONS_BOTH_SAME ||
      keCovers == DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT)
    ConvertCoverMediaType(rState,
                          SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
  if (keCovers == DM::VAL_COVER_OPTIONS_BACK_ONLY || keCovers == DM::VAL_COVER_OPTIONS_BOTH_SAME ||
      keCovers == DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT)
    ConvertCoverMediaType(rState,
                          SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
  // Inserts and exceptions are converted item by item whatever the cover option says. Converting
  // changes values and not the number of items, so the count can be taken once; an empty list does
  // nothing.
  for (DM::tagFeatureEnum eList : {DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_EXCEPTION}) {
    const unsigned int kuiItems = rState.pFeatureServices->GetListOfValues(SettingIdentifier(eList)).GetNumItems();
    for (unsigned int i = 0; i < kuiItems; ++i)
      ConvertCoverMediaType(rState, SettingIdentifier(eList, i, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE));
  }
}

// The orientation the device sees the sheet in, and whether the sheet goes
// short edge first.
void DetermineEffectiveOrientation(RenBase::JtkfPassState& rState, bool& rfShortEdgeFeed) {
  // These defaults hold for a PCL job unless the advanced printing features are available: the
  // model's page layout and booklet setting are then ignored, and the orientation is worked out as
  // for a plain 1-up page. Other page languages read the model in any case.
  DM::tagValueEnum ePageLayout = DM::VAL_PAGE_LAYOUT_1_UP;
  bool fBooklet = false;
  MsFeatureManager* poMs = rState.pMsFeatureManager;
  if ((poMs != nullptr && poMs->IsMsFeatureAvailable(DM::FEAT_MS_ADV_PRINTING_FEATURES)) ||
      (rState.ullPdlType & kPdlPcl) == 0) {
    ePageLayout = OptionOf(rState, SettingIdentifier(DM::FEAT_PAGE_LAYOUT));
    if (Supported(rState, SettingIdentifier(DM::FEAT_BOOKLET)))
      fBooklet = BooleanOf(rState, DM::FEAT_BOOKLET);
  }
  // Both lengths stay 0 when there is no feature manager, and the calls below receive them like
  // that.
  LONG lWidth = 0, lHeight = 0;
  if (poMs != nullptr) LayoutFeatureManager::GetJobMediaSize(*rState.pPrivateDevmode, *poMs, lWidth, lHeight);
  // The model's orientation; the DEVMODE's only where the model holds none.
  const SettingIdentifier koOrientation(DM::FEAT_MS_ORIENTATION);
  DM::tagValueEnum keDevmodeOrientation =
      Supported(rState, koOrientation) ? OptionOf(rState, koOrientation) : DM::VAL_UNSPECIFIED;
  const bool kfModelHolds =
      keDevmodeOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT || keDevmodeOrientation == DM::VAL_MS_ORIENTATION_LANDSCAPE;
  // Anything but plain portrait or landscape in the model counts as holding none. In the DEVMODE,
  // 1 is DMORIENT_PORTRAIT; another number, or no DEVMODE at all, is taken as landscape.
  if (!kfModelHolds)
    keDevmodeOrientation = rState.pPublicDevmode != nullptr && rState.pPublicDevmode->dmOrientation == 1
                               ? DM::VAL_MS_ORIENTATION_PORTRAIT
                               : DM::VAL_MS_ORIENTATION_LANDSCAPE;
  // The PostScript path needs an orientation that really came from the model or a DEVMODE. If it
  // is only the landscape fallback, the general calculation with layout, booklet and media size is
  // used instead.
  if ((rState.ullPdlType & kPdlPostScript) != 0 && (kfModelHolds || rState.pPublicDevmode != nullptr))
    rState.eEffectiveOrientation =
        LayoutFeatureManager::GetPostScriptOrientation(keDevmodeOrientation, *rState.pFeatureServices);
  else
    rState.eEffectiveOrientation = MediaUtilities::GetEffectiveOrientation(
        keDevmodeOrientation, ePageLayout,
        fBooklet ? DM::VAL_MS_INTERNAL_BOOKLET_ON : DM::VAL_MS_INTERNAL_BOOKLET_OFF, lWidth, lHeight);
  // Passed back through the parameter and not kept in the state. ApplyReadingOrientation and
  // ApplyZFoldRotation both depend on it.
  rfShortEdgeFeed = LayoutFeatureManager::IsShortEdgeFeedForJob(
      *rState.pProductData, *rState.pPrivateDevmode, lWidth, lHeight, rState.hPrinter, rState.pDeviceCapabilities);
}

// The two rules must keep this order. The first only fills a reading orientation nobody specified;
// the second, for an imaged wrap cover fed short edge first, overwrites it with the opposite. A
// portrait job with such a cover is first given PORTRAIT and ends as LANDSCAPE, and a value
// specified earlier is turned round too.
void ApplyReadingOrientation(RenBase::JtkfPassState& rState, bool fShortEdgeFeed) {
  const bool kfPortrait = rState.eEffectiveOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT;
  const SettingIdentifier koReading(DM::FEAT_DOCUMENT_READING_ORIENTATION);
  if (Supported(rState, koReading) && !Specified(rState, koReading))
    SetOption(rState, koReading, kfPortrait ? DM::VAL_DOCUMENT_READING_ORIENTATION_PORTRAIT : DM::VAL_DOCUMENT_READING_ORIENTATION_LANDSCAPE);
  const SettingIdentifier koWrapCover(DM::FEAT_WRAP_COVER_COL);
  if (Supported(rState, koWrapCover) && Specified(rState, koWrapCover) && fShortEdgeFeed &&
      OptionOf(rState, SettingIdentifier(DM::FEAT_WRAP_COVER_COL, DM::FEAT_WRAP_COVER_IMAGING)) !=
          DM::VAL_WRAP_COVER_IMAGING_NONE)
    SetOption(rState, koReading, kfPortrait ? DM::VAL_DOCUMENT_READING_ORIENTATION_LANDSCAPE : DM::VAL_DOCUMENT_READING_ORIENTATION_PORTRAIT);
}

// The trim control decides which adjustments have a meaning, and the others are taken out of the
// ticket. FACE drops the vertical trim and the top and bottom squares, FULL_BLEED drops the face
// edge square, and any other control keeps all four. Without a specified control nothing changes.
void ApplyPerfectBinding(RenBase::JtkfPassState& rState) {
  const SettingIdentifier koBinding(DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING);
  const SettingIdentifier koControl(koBinding, DM::FEAT_PERFECT_BIND_TRIM_CONTROL);
  if (!Supported(rState, koBinding) || !Specified(rState, koControl)) return;
  const DM::tagValueEnum keControl = OptionOf(rState, koControl);
  if (keControl == DM::VAL_PERFECT_BIND_TRIM_CONTROL_FACE) {
    for (DM::tagFeatureEnum e :
         {DM::FEAT_PERFECT_BIND_TRIM_VERTICAL_ADJUST, DM::FEAT_PERFECT_BIND_TOP_SQUARE_ADJUST,
          DM::FEAT_PERFECT_BIND_BOTTOM_SQUARE_ADJUST})
      Unspecify(rState, SettingIdentifier(koBinding, e));
  } else if (keControl == DM::VAL_PERFECT_BIND_TRIM_CONTROL_FULL_BLEED) {
    Unspecify(rState, SettingIdentifier(koBinding, DM::FEAT_PERFECT_BIND_FACE_EDGE_SQUARE_ADJUST));
  }
}

// The job's media size: the effective size when the output size is honoured
// and given, else the DEVMODE's paper (then also into the media collection
// for a device that takes the client defaults).
void DetermineMediaSize(RenBase::JtkfPassState& rState, LONG& rlWidth, LONG& rlHeight) {
  const SettingIdentifier koEffective(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE);
  // The effective width decides for the whole size: when it has no value, the function goes on to
  // the DEVMODE even though the output size is to be honoured. The caller starts with 0 for both
  // lengths, which is what the height keeps if only the width is given.
  if (OptionOf(rState, SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE)) ==
          DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE &&
      DimensionOf(rState, SettingIdentifier(koEffective, DM::FEAT_X_DIMENSION), rlWidth)) {
    DimensionOf(rState, SettingIdentifier(koEffective, DM::FEAT_Y_DIMENSION), rlHeight);
    return;
  }
  // dmPaperWidth and dmPaperLength are in tenths of a millimetre by definition, so they need no
  // conversion: A4 arrives as 2100 by 2970.
  rlWidth = rState.pPublicDevmode != nullptr ? rState.pPublicDevmode->dmPaperWidth : 0;
  rlHeight = rState.pPublicDevmode != nullptr ? rState.pPublicDevmode->dmPaperLength : 0;
  // The write-back serves only devices with client default attributes. For others the lengths go
  // to the caller alone and the model's media size stays as it was.
  if (!Supported(rState, SettingIdentifier(DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL))) return;
  const SettingIdentifier koMediaSize(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE);
  rState.pFeatureServices->GetFeature(koMediaSize)->SetIsSpecified(true, true);
  SetDimension(rState, SettingIdentifier(koMediaSize, DM::FEAT_X_DIMENSION), rlWidth);
  SetDimension(rState, SettingIdentifier(koMediaSize, DM::FEAT_Y_DIMENSION), rlHeight);
}

// Tenths of a millimetre, so 228.6 by 279.4 mm and 223 by 297 mm, in either order of width and
// height. The match is exact: 2794 by 2286 is accepted, 2790 by 2286 is not.
bool IsLongEdgeOnlySheet(LONG lWidth, LONG lHeight) {
  const auto kIs = [lWidth, lHeight](LONG a, LONG b) { return (lWidth == a && lHeight == b) || (lWidth == b && lHeight == a); };
  return kIs(2286, 2794) || kIs(2230, 2970);
}

// The staple value for the physical position; the value itself when the
// position names none of the rules.
DM::tagValueEnum StapleValueForPosition(const CXString& krcsPosition, DM::tagValueEnum eValue, bool fBindingEdgeGiven,
                                        bool fKeepDual) {
  // Testing two values is enough for the family, since ApplyFinishingPositions passes no others of
  // it. The flag keeps the result in the family the job started with: 263 at BOTTOMDUAL becomes
  // 266, while FIN_2_STAPLE_L becomes FIN_2_STAPLE_B.
  const bool kfHigh = eValue == DM::VAL_FINISHINGS_259 || eValue == DM::VAL_FINISHINGS_263;  // the 259-266 family
  // The only position that depends on the binding edge: without one given the staple is not moved
  // to the bottom left.
  if (krcsPosition.Compare(u"BOTTOMLEFT") == 0)
    return fBindingEdgeGiven ? (kfHigh ? DM::VAL_FINISHINGS_260 : DM::VAL_FIN_1_STAPLE_BL) : eValue;
  if (krcsPosition.Compare(u"TOPLEFT") == 0) return kfHigh ? DM::VAL_FINISHINGS_259 : DM::VAL_FIN_1_STAPLE_TL;
  if (krcsPosition.Compare(u"LEFTDUAL") == 0) return kfHigh ? DM::VAL_FINISHINGS_263 : DM::VAL_FIN_2_STAPLE_L;
  // With fKeepDual the two staples remain on the left although the position says bottom, and
  // TOPDUAL below does the same. 263 then stays 263 instead of turning into 266 or 264.
  if (krcsPosition.Compare(u"BOTTOMDUAL") == 0)
    return fKeepDual ? (kfHigh ? DM::VAL_FINISHINGS_263 : DM::VAL_FIN_2_STAPLE_L) : (kfHigh ? DM::VAL_FINISHINGS_266 : DM::VAL_FIN_2_STAPLE_B);
  if (krcsPosition.Compare(u"TOPDUAL") == 0)
    return fKeepDual ? (kfHigh ? DM::VAL_FINISHINGS_263 : DM::VAL_FIN_2_STAPLE_L) : (kfHigh ? DM::VAL_FINISHINGS_264 : DM::VAL_FIN_2_STAPLE_T);
  // The quad and multi positions have one value each, with no choice by family.
  if (krcsPosition.Compare(u"LEFTQUAD") == 0) return DM::VAL_FIN_4_STAPLE_L;
  if (krcsPosition.Compare(u"BOTTOMQUAD") == 0) return DM::VAL_FIN_4_STAPLE_B;
  if (krcsPosition.Compare(u"TOPQUAD") == 0) return DM::VAL_FIN_4_STAPLE_T;
  if (krcsPosition.Compare(u"LEFTMULTI") == 0) return DM::VAL_FIN_MULTIPLE_STAPLE;
  if (krcsPosition.Compare(u"BOTTOMMULTI") == 0) return DM::VAL_FINISHINGS_47;
  if (krcsPosition.Compare(u"TOPMULTI") == 0) return DM::VAL_FINISHINGS_45;
  return eValue;
}

// The result names only the edge. The number of holes is in the value the position was worked out
// from, and that value stays in the list beside this one.
DM::tagValueEnum PunchValueForPosition(const CXString& krcsPosition) {
  if (krcsPosition.Compare(u"LEFT") == 0) return DM::VAL_FINISHINGS_93;
  if (krcsPosition.Compare(u"TOP") == 0) return DM::VAL_FINISHINGS_94;
  if (krcsPosition.Compare(u"BOTTOM") == 0) return DM::VAL_FINISHINGS_96;
  return DM::VAL_UNSPECIFIED;
}

// Turns staple and punch choices made for the page as read into positions on the physical sheet.
// It needs eEffectiveOrientation and the media size settled beforehand. Products that report a
// finisher type, or that do not support VTKQ, keep their finishings as chosen.
void ApplyFinishingPositions(RenBase::JtkfPassState& rState, LONG lWidth, LONG lHeight) {
  ProductData& roProduct = *rState.pProductData;
  if (roProduct.GetFinisherType() || !roProduct.IsVTKQSupported()) return;
  const DM::tagValueEnum keBindingEdge =
      static_cast<DM::tagValueEnum>(rState.pPrivateDevmode->GetOptionValueFromAttributeBytes(
          AttributeBytesFeatureId(DM::FEAT_FINISHING_BINDING_EDGE)));
  // The model's sides; the platform feature's only where the model leaves them open.
  DM::tagValueEnum keDuplex = OptionOf(rState, SettingIdentifier(DM::FEAT_SIDES));
  if (keDuplex == DM::VAL_UNSPECIFIED && rState.pMsFeatureManager != nullptr)
    keDuplex = static_cast<DM::tagValueEnum>(
        rState.pMsFeatureManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED));
  // Both conditions are needed: the product takes media long edge first only, and the sheet is one
  // of the two listed sizes. On any other sheet a dual staple follows its position.
  const bool kfKeepDual = roProduct.IsMediaLefOnly() && IsLongEdgeOnlySheet(lWidth, lHeight);
  ListOfValuesRef oFinishings =
      rState.pFeatureServices->GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS));
  // The count is taken before the loop because the punch branch appends to this same list. The
  // appended edge values are therefore not visited, and the loop ends after the items that were
  // there at the start.
  const unsigned int kuiItems = oFinishings.GetNumItems();
  for (unsigned int i = 0; i < kuiItems; ++i) {
    OptionFeatureRef oItem = oFinishings.GetOptionFeature(i);
    const DM::tagValueEnum keValue = oItem.GetValue().GetValueEnum();
    // Only the top-left, left and general staple choices are turned into a position. A value that
    // already names another edge or corner, such as FIN_2_STAPLE_T, is passed over.
    if (keValue == DM::VAL_FIN_1_STAPLE_TL || keValue == DM::VAL_FIN_2_STAPLE_L || keValue == DM::VAL_FIN_4_STAPLE ||
        keValue == DM::VAL_FIN_MULTIPLE_STAPLE || keValue == DM::VAL_FINISHINGS_259 || keValue == DM::VAL_FINISHINGS_263) {
      const CXString kcsPosition = GetStaplePositionName(keValue, lWidth, lHeight, rState.eEffectiveOrientation,
                                                         keBindingEdge, keDuplex, false);
      const DM::tagValueEnum keNew =
          StapleValueForPosition(kcsPosition, keValue, keBindingEdge != DM::VAL_UNSPECIFIED, kfKeepDual);
      // A staple is replaced in place, unlike a punch, and only when the position really changes
      // it, so an unaffected item is not written again.
      if (keNew != keValue) oItem.SetValue(ValueId(keNew), true, false);
    } else if (keValue == DM::VAL_FIN_HOLEPUNCH_2HOLE || keValue == DM::VAL_FIN_HOLEPUNCH_3HOLE || keValue == DM::VAL_FIN_HOLEPUNCH_4HOLE ||
               keValue == DM::VAL_FIN_HOLEPUNCH_ON) {
      const CXString kcsPosition =
          GetPunchPositionName(keValue, lWidth, lHeight, rState.eEffectiveOrientation, keBindingEdge, keDuplex);
      // Adds the edge as a further finishing and leaves the hole count where it is: a two-hole
      // punch at TOP ends as FIN_HOLEPUNCH_2HOLE plus FINISHINGS_94.
      oFinishings.CreateOptionFeature().SetValue(ValueId(PunchValueForPosition(kcsPosition)), true, false);
    }
  }
}

// Works on the positions ApplyFinishingPositions has left in the list, so it must run after it,
// and only once for a job. Long edge feed and the QUILLON family need no turn here.
void ApplyZFoldRotation(RenBase::JtkfPassState& rState, bool fShortEdgeFeed) {
  if (!fShortEdgeFeed || rState.eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON) return;
  ListOfValuesRef oFinishings =
      rState.pFeatureServices->GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS));
  const unsigned int kuiItems = oFinishings.GetNumItems();
  // The fold may stand behind the staples in the list, so the whole list is searched before any
  // item is turned.
  bool fZFold = false;
  for (unsigned int i = 0; i < kuiItems; ++i) {
    const DM::tagValueEnum keValue = oFinishings.GetOptionFeature(i).GetValue().GetValueEnum();
    fZFold = fZFold || keValue == DM::VAL_FIN_ZFOLD_HALFSHEET_LB || keValue == DM::VAL_FIN_ZFOLD_HALFSHEET_RB;
  }
  if (!fZFold) return;
  // Every effective orientation other than landscape takes the portrait column.
  const bool kfLandscape = rState.eEffectiveOrientation == DM::VAL_MS_ORIENTATION_LANDSCAPE;
  for (unsigned int i = 0; i < kuiItems; ++i) {
    OptionFeatureRef oItem = oFinishings.GetOptionFeature(i);
    const DM::tagValueEnum keValue = oItem.GetValue().GetValueEnum();
    // None of the values reported here or in the punch check below has a row in kaZFoldRotations,
    // so the table has no turn to offer for them.
    if (keValue == DM::VAL_FIN_2_STAPLE_T || keValue == DM::VAL_FIN_2_STAPLE_B || keValue == DM::VAL_FIN_CENTER_STAPLE_T ||
        keValue == DM::VAL_FIN_CENTER_STAPLE_B || keValue == DM::VAL_FIN_4_STAPLE_T || keValue == DM::VAL_FIN_4_STAPLE_B ||
        keValue == DM::VAL_FINISHINGS_45 || keValue == DM::VAL_FINISHINGS_47)
      X_ASSERT(false,
               u"Staple selection for portrait top or bottom should not be available for selection for Z Fold Half "
               u"Sheet!\nOnly left and right options should be available. Commands for top or bottom should only be "
               u"determined at print time.");
    if (keValue == DM::VAL_FINISHINGS_94 || keValue == DM::VAL_FINISHINGS_96)
      X_ASSERT(false,
               u"Hole punch selection for portrait top or bottom should not be available for selection for Z Fold "
               u"Half Sheet!\nOnly left and right options should be available. Commands for top or bottom should "
               u"only be determined at print time.");
    // keValue was read before the write, so an item is turned by one row only. Two staples on the
    // left of a landscape job become FIN_2_STAPLE_B, and the row search ends there.
    for (const ZFoldRotation& krRotation : kaZFoldRotations) {
      if (krRotation.eValue != keValue) continue;
      oItem.SetValue(ValueId(kfLandscape ? krRotation.eLandscape : krRotation.ePortrait), true, false);
      break;
    }
  }
}

// The trim of a booklet or of pads moves into the trimming collection; a
// top-and-bottom trim leaves no other finishing.
void ApplyTwoSidedTrimming(RenBase::JtkfPassState& rState, const SettingIdentifier& kroPrefix) {
  // Booklet and pads differ only in where the enable switch and the two lengths are read; the
  // target collection is the same. The pads run second, so their lengths replace the booklet's if
  // both ask for the trim.
  const SettingIdentifier koEnable(kroPrefix, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM);
  const SettingIdentifier koTrimming(DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL);
  if (Specified(rState, koEnable) && OptionOf(rState, koEnable) == DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM) {
    rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(koTrimming, DM::FEAT_TRIM_FINAL_HEIGHT))
        .CopyFrom(rState.pFeatureServices->GetDimensionFeature(
            SettingIdentifier(kroPrefix, DM::FEAT_UI_BOOKLET_TRIM_HEIGHT)));
    rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(koTrimming, DM::FEAT_TRIM_POSITION_OFFSET))
        .CopyFrom(rState.pFeatureServices->GetDimensionFeature(
            SettingIdentifier(kroPrefix, DM::FEAT_UI_BOOKLET_TRIM_POSITION)));
  }
  // Wider than the test above: it also holds when the trimming collection itself already asks for
  // top and bottom, in which case no lengths are copied. Unspecifying the list removes the staples
  // and punches placed by the earlier steps as well.
  if (OptionOf(rState, koEnable) == DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM ||
      OptionOf(rState, SettingIdentifier(koTrimming, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM)) ==
          DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM)
    Unspecify(rState, SettingIdentifier(DM::FEAT_FINISHINGS));
}

// A template is kept as soon as it matches one of the installed profiles. Without a match only the
// FENNICK family loses it; other families send it on unchanged. An empty profile list counts as no
// match.
void ApplyFinishingProfile(RenBase::JtkfPassState& rState) {
  if (!Supported(rState, SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES))) return;
  const SettingIdentifier koTemplate(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE);
  const DM::tagValueEnum keTemplate = OptionOf(rState, koTemplate);
  ListOfValuesRef oProfiles = rState.pFeatureServices->GetListOfValues(
      SettingIdentifier(DM::FEAT_INSTALLABLE_FINISHING_PROFILES));
  const unsigned int kuiItems = oProfiles.GetNumItems();
  for (unsigned int i = 0; i < kuiItems; ++i)
    if (oProfiles.GetOptionFeature(i).GetValue().GetValueEnum() == keTemplate) return;
  if (rState.eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && keTemplate != DM::VAL_UNSPECIFIED) Unspecify(rState, koTemplate);
}

// One specified setting out of the three is enough to drop the whole finishing list, so the loop
// returns at the first. The booklet-making collection itself is kept, since it carries the trim,
// fold and staple choices.
void ApplySquareFoldTrimmer(RenBase::JtkfPassState& rState) {
  if (!Supported(rState, SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                           DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL)))
    return;
  const SettingIdentifier koBooklet(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING);
  for (DM::tagFeatureEnum e :
       {DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE, DM::FEAT_BOOKLET_STAPLE_TYPE}) {
    if (!Specified(rState, SettingIdentifier(koBooklet, e))) continue;
    Unspecify(rState, SettingIdentifier(DM::FEAT_FINISHINGS));
    return;
  }
}

}  // namespace renlayout

// Goes through the rows in table order and takes the first match. The empty string means that
// there is no name, and ConvertCoverMediaType relies on it to leave the value alone.
CXString RenBase::ConvertMediaTypeToNameValue(DataModelIds::tagValueEnum eMediaType) {
  for (const renlayout::CoverMediaName& krName : renlayout::kaCoverMediaNames)
    if (krName.iValue == eMediaType) return CXString(krName.pszName);
  return CXString();
}

void RenBase::ApplyTrayColorantAndTabShiftRules(JtkfPassState& rState) {
  using namespace renlayout;
  // GenerateJtkf has already written the PDEV's tray into this feature. For the products of this
  // group an automatic choice is set back to unspecified here, while a tray chosen by name stays.
  const SettingIdentifier koTray(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY);
  if (RenProductGroups::IsInGroup(RenProductGroups::PG_TRAY, rState.csProductCode) &&
      OptionOf(rState, koTray) == DataModelIds::VAL_MEDIA_AUTOMATIC)
    rState.pFeatureServices->GetOptionFeature(koTray).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, true);

  const SettingIdentifier koJobColorants(DataModelIds::FEAT_COLORANT_SET_COL,
                                         DataModelIds::FEAT_COLORANT_COL);
  if (Supported(rState, koJobColorants) && Specified(rState, koJobColorants))
    ApplyColorantRule(rState, SettingIdentifier(DataModelIds::FEAT_COLORANT_SET_COL));
  const SettingIdentifier koPageColorants(DataModelIds::FEAT_PAGE_EXCEPTION,
                                          DataModelIds::FEAT_COLORANT_SET_COL,
                                          DataModelIds::FEAT_COLORANT_COL);
  if (Supported(rState, koPageColorants) && Specified(rState, koPageColorants)) {
    // The test above looks at the page exceptions as a whole, the rule itself needs one item at a
    // time, hence the index in the setting path.
    const unsigned int kuiItems =
        rState.pFeatureServices->GetListOfValues(SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION))
            .GetNumItems();
    for (unsigned int i = 0; i < kuiItems; ++i)
      ApplyColorantRule(rState, SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, i,
                                                  DataModelIds::FEAT_COLORANT_SET_COL));
  }

  // A shift given only for page exceptions is carried over to the job. With 120 on the pages and 0
  // or nothing on the job, the job gets 120; a job shift of 50 stays 50. Both start at 0, because
  // DimensionOf leaves them alone when there is no value.
  LONG lPageShift = 0, lJobShift = 0;
  if (Supported(rState, SettingIdentifier(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT)) &&
      DimensionOf(
          rState,
          SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT),
          lPageShift) &&
      lPageShift != 0) {
    DimensionOf(rState, SettingIdentifier(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT), lJobShift);
    if (lJobShift == 0)
      SetDimension(rState, SettingIdentifier(DataModelIds::FEAT_PRE_CUT_TABS_IMAGE_SHIFT), lPageShift);
  }
}

void RenBase::ApplyGlossRule(JtkfPassState& rState) {
  using namespace renlayout;
  // Fills in a default only: the full-page flood is set when the scope is neither given a value
  // nor marked as specified, and just for colour products of the FENNICK family.
  const SettingIdentifier koScope(DataModelIds::FEAT_OUTPUT_GLOSS_COL, DataModelIds::FEAT_OUTPUT_GLOSS_SCOPE);
  if (rState.eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && rState.pProductData->IsColorCapable() &&
      OptionOf(rState, koScope) == DM::VAL_UNSPECIFIED && !Specified(rState, koScope))
    SetOption(rState, koScope, DataModelIds::VAL_OUTPUT_GLOSS_SCOPE_FULL_PAGE_FLOOD);
}

void RenBase::ApplyCoverPadAndMediaDescriptionRules(JtkfPassState& rState) {
  using namespace renlayout;
  // The export changes the syntax attribute for this same group, so names written here and the
  // attribute in the ticket belong together.
  if (RenProductGroups::IsInGroup(RenProductGroups::PG_COVER_MEDIA, rState.csProductCode))
    ConvertCoverMediaTypes(rState);

  const SettingIdentifier koPad(DataModelIds::FEAT_PAD_PRINTING);
  // A single back cover without a size option of its own takes the effective media size, so that
  // the cover matches the sheets of the pad. Its size collection is marked as specified before the
  // two dimensions are copied into it.
  if (Supported(rState, koPad) &&
      OptionOf(rState, SettingIdentifier(koPad, DataModelIds::FEAT_PAD_PRINTING_TYPE)) ==
          DataModelIds::VAL_PAD_PRINTING_TYPE_PADS_SINGLE_BACK_COVER &&
      OptionOf(rState, SettingIdentifier(DataModelIds::FEAT_PAD_PRINTING, DataModelIds::FEAT_COVER_BACK_PAD,
                                         DataModelIds::FEAT_MEDIA_COL,
                                         DataModelIds::FEAT_MEDIA_SIZE_OPTION)) == DM::VAL_UNSPECIFIED) {
    const SettingIdentifier koPadSize(DataModelIds::FEAT_PAD_PRINTING, DataModelIds::FEAT_COVER_BACK_PAD,
                                      DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE);
    const SettingIdentifier koEffective(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                        DataModelIds::FEAT_MEDIA_SIZE);
    rState.pFeatureServices->GetFeature(koPadSize)->SetIsSpecified(true, true);
    for (DM::tagFeatureEnum e : {DataModelIds::FEAT_X_DIMENSION, DataModelIds::FEAT_Y_DIMENSION})
      rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(koPadSize, e))
          .CopyFrom(rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(koEffective, e)));
  }

  const SettingIdentifier koDescription(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_DESCRIPTION);
  // The media key stands in for a missing description by its name text, not its enum value. A
  // description that is already specified wins, and without a key the description stays open.
  if (!RenProductGroups::IsInGroup(RenProductGroups::PG_MEDIA_DESCRIPTION_EXCEPTION, rState.csProductCode) &&
      !Specified(rState, koDescription)) {
    const ValueId koKey =
        rState.pFeatureServices
            ->GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_KEY))
            .GetValue();
    if (koKey.GetValueEnum() != DM::VAL_UNSPECIFIED)
      rState.pFeatureServices->GetOptionFeature(koDescription).SetValue(koKey.GetValueName(), true);
  }
}

// The order carries the result. The orientation and feed direction come first, since the reading
// orientation, positions and Z-fold use them; the media size precedes the positions, and the
// Z-fold turns what the positions wrote. The trimmer rules follow because they may drop the whole
// finishing list, which would otherwise still be worked on.
void RenBase::ApplyOrientationAndFinishingRules(JtkfPassState& rState) {
  using namespace renlayout;
  bool fShortEdgeFeed = false;
  DetermineEffectiveOrientation(rState, fShortEdgeFeed);
  ApplyReadingOrientation(rState, fShortEdgeFeed);
  ApplyPerfectBinding(rState);
  LONG lWidth = 0, lHeight = 0;
  DetermineMediaSize(rState, lWidth, lHeight);
  ApplyFinishingPositions(rState, lWidth, lHeight);
  ApplyZFoldRotation(rState, fShortEdgeFeed);
  if (Supported(rState, SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                          DataModelIds::FEAT_INSTALLABLE_TWO_SIDED_TRIMMER_ACTUAL))) {
    ApplyBookletTwoSidedTrimming(rState);
    ApplyPadTwoSidedTrimming(rState);
  }
  ApplyFinishingProfile(rState);
  ApplySquareFoldTrimmer(rState);
}

// Names the booklet-making collection as the source of the switch and lengths; the shared rule
// does the rest.
void RenBase::ApplyBookletTwoSidedTrimming(JtkfPassState& rState) {
  renlayout::ApplyTwoSidedTrimming(
      rState, SettingIdentifier(DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_BOOKLET_MAKING));
}

// The same rule with the pad settings as the source. It is called after the booklet one, under the
// same test for an installed two-sided trimmer.
void RenBase::ApplyPadTwoSidedTrimming(JtkfPassState& rState) {
  renlayout::ApplyTwoSidedTrimming(rState, SettingIdentifier(DataModelIds::FEAT_PAD_PRINTING));
}
