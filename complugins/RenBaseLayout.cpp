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

constexpr DM::tagFeatureEnum kSides = DM::FEAT_SIDES;
constexpr DM::tagFeatureEnum kMsOrientation = DM::FEAT_KVND_MS_ORIENTATION;
constexpr DM::tagFeatureEnum kFinishings = DM::FEAT_FINISHINGS;
constexpr DM::tagFeatureEnum kFinishingTemplate = DM::FEAT_FINISHING_TEMPLATE;
constexpr DM::tagFeatureEnum kMediaKey = DM::FEAT_MEDIA_KEY;
constexpr DM::tagFeatureEnum kMediaSize = DM::FEAT_MEDIA_SIZE;
constexpr DM::tagFeatureEnum kMediaSizeOption = DM::FEAT_KVND_MEDIA_SIZE_OPTION;
constexpr DM::tagFeatureEnum kXDimension = DM::FEAT_X_DIMENSION;
constexpr DM::tagFeatureEnum kYDimension = DM::FEAT_Y_DIMENSION;
constexpr DM::tagFeatureEnum kMediaType = DM::FEAT_MEDIA_TYPE;
constexpr DM::tagFeatureEnum kMediaDescription = DM::FEAT_MEDIA_DESCRIPTION;
constexpr DM::tagFeatureEnum kInputTray = DM::FEAT_INPUT_TRAY;
constexpr DM::tagFeatureEnum kCoverFront = DM::FEAT_COVER_FRONT;
constexpr DM::tagFeatureEnum kCoverBack = DM::FEAT_COVER_BACK;
constexpr DM::tagFeatureEnum kPageOverrides = DM::FEAT_PAGE_OVERRIDES;
constexpr DM::tagFeatureEnum kInsertSheet = DM::FEAT_INSERT_SHEET;
constexpr DM::tagFeatureEnum kFinishingsCol = DM::FEAT_FINISHINGS_COL;
constexpr DM::tagFeatureEnum kMediaCol = DM::FEAT_MEDIA_COL;
constexpr DM::tagFeatureEnum kPageLayout = DM::FEAT_KVND_PAGE_LAYOUT;
constexpr DM::tagFeatureEnum kBooklet = DM::FEAT_KVND_BOOKLET;
constexpr DM::tagFeatureEnum kCoverOptions = DM::FEAT_KVND_COVER_OPTIONS;
constexpr DM::tagFeatureEnum kEffectiveCol = DM::FEAT_KVND_EFFECTIVE_COL;
constexpr DM::tagFeatureEnum kPadPrinting = DM::FEAT_PAD_PRINTING;
constexpr DM::tagFeatureEnum kPadPrintingType = DM::FEAT_PAD_PRINTING_TYPE;
constexpr DM::tagFeatureEnum kCoverBackPad = DM::FEAT_COVER_BACK_PAD;
constexpr DM::tagFeatureEnum kHonorOutputSize = DM::FEAT_KVND_HONOR_OUTPUT_SIZE;
constexpr DM::tagFeatureEnum kClientDefaultAttributesCol = DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL;
constexpr DM::tagFeatureEnum kSquareFoldTrimmerActual = DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL;
constexpr DM::tagFeatureEnum kBookletSquareFoldType = DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE;
constexpr DM::tagFeatureEnum kBookletTrimWidth = DM::FEAT_BOOKLET_TRIM_WIDTH;
constexpr DM::tagFeatureEnum kBookletMaking = DM::FEAT_BOOKLET_MAKING;
constexpr DM::tagFeatureEnum kBookletStapleType = DM::FEAT_BOOKLET_STAPLE_TYPE;
constexpr DM::tagFeatureEnum kOutputGlossCol = DM::FEAT_OUTPUT_GLOSS_COL;
constexpr DM::tagFeatureEnum kOutputGlossScope = DM::FEAT_OUTPUT_GLOSS_SCOPE;
constexpr DM::tagFeatureEnum kBindingEdge = DM::FEAT_KVND_FINISHING_BINDING_EDGE;
constexpr DM::tagFeatureEnum kInstalledOptionsCol = DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL;
constexpr DM::tagFeatureEnum kReadingOrientation = DM::FEAT_DOCUMENT_READING_ORIENTATION;
constexpr DM::tagFeatureEnum kTabImageShift = DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT;
constexpr DM::tagFeatureEnum kInstalledFinishingProfiles = DM::FEAT_KVND_INSTALLABLE_FINISHING_PROFILES;
constexpr DM::tagFeatureEnum kPerfectBinding = DM::FEAT_PERFECT_BINDING;
constexpr DM::tagFeatureEnum kPerfectBindTrimControl = DM::FEAT_PERFECT_BIND_TRIM_CONTROL;
constexpr DM::tagFeatureEnum kWrapCoverCol = DM::FEAT_WRAP_COVER_COL;
constexpr DM::tagFeatureEnum kWrapCoverImaging = DM::FEAT_WRAP_COVER_IMAGING;
constexpr DM::tagFeatureEnum kPerfectBindTrimVerticalAdjust = DM::FEAT_PERFECT_BIND_TRIM_VERTICAL_ADJUST;
constexpr DM::tagFeatureEnum kPerfectBindTopSquareAdjust = DM::FEAT_PERFECT_BIND_TOP_SQUARE_ADJUST;
constexpr DM::tagFeatureEnum kPerfectBindFaceEdgeSquareAdjust = DM::FEAT_PERFECT_BIND_FACE_EDGE_SQUARE_ADJUST;
constexpr DM::tagFeatureEnum kPerfectBindBottomSquareAdjust = DM::FEAT_PERFECT_BIND_BOTTOM_SQUARE_ADJUST;
constexpr DM::tagFeatureEnum kColorantSetCol = DM::FEAT_COLORANT_SET_COL;
constexpr DM::tagFeatureEnum kColorantSetName = DM::FEAT_COLORANT_SET_NAME;
constexpr DM::tagFeatureEnum kColorantCol = DM::FEAT_COLORANT_COL;
constexpr DM::tagFeatureEnum kUiColorantName = DM::FEAT_KVND_UI_COLORANT_NAME;
constexpr DM::tagFeatureEnum kEnableTrimTopBottom = DM::FEAT_KVND_ENABLE_BOOKLET_TRIM_TOP_BOTTOM;
constexpr DM::tagFeatureEnum kTrimmingCol = DM::FEAT_TRIMMING_COL;
constexpr DM::tagFeatureEnum kTrimFinalHeight = DM::FEAT_TRIM_FINAL_HEIGHT;
constexpr DM::tagFeatureEnum kTrimPositionOffset = DM::FEAT_TRIM_POSITION_OFFSET;
constexpr DM::tagFeatureEnum kTwoSidedTrimmerActual = DM::FEAT_INSTALLABLE_TWO_SIDED_TRIMMER_ACTUAL;
constexpr DM::tagFeatureEnum kUiBookletTrimHeight = DM::FEAT_KVND_UI_BOOKLET_TRIM_HEIGHT;
constexpr DM::tagFeatureEnum kUiBookletTrimPosition = DM::FEAT_KVND_UI_BOOKLET_TRIM_POSITION;
constexpr DM::tagFeatureEnum kPrintMultipass = DM::FEAT_PRINT_MULTIPASS;

constexpr DM::tagValueEnum kPortrait = DM::VAL_MS_PORTRAIT;
constexpr DM::tagValueEnum kLandscape = DM::VAL_MS_LANDSCAPE;
constexpr DM::tagValueEnum kFalse = DM::VAL_MS_INTERNAL_BOOKLET_OFF;
constexpr DM::tagValueEnum kTrue = DM::VAL_MS_INTERNAL_BOOKLET_ON;
constexpr DM::tagValueEnum kAutomaticTray = DM::VAL_AUTOMATIC_7165;
constexpr DM::tagValueEnum k1Up = DM::VAL_1_UP;
constexpr DM::tagValueEnum kCoverFrontOnly = DM::VAL_COVER_FRONT_ONLY;
constexpr DM::tagValueEnum kCoverBackOnly = DM::VAL_COVER_BACK_ONLY;
constexpr DM::tagValueEnum kCoverBothSame = DM::VAL_COVER_BOTH_SAME;
constexpr DM::tagValueEnum kCoverBothDifferent = DM::VAL_COVER_BOTH_DIFFERENT;
constexpr DM::tagValueEnum kPadsSingleBackCover = DM::VAL_PADS_SINGLE_BACK_COVER;
constexpr DM::tagValueEnum kHonorLastOutputSize = DM::VAL_HONOR_LAST_OUTPUT_SIZE_TRUE;
constexpr DM::tagValueEnum kFullPageFlood = DM::VAL_FULL_PAGE_FLOOD_10173;
constexpr DM::tagValueEnum kReadingPortrait = DM::VAL_PORTRAIT;
constexpr DM::tagValueEnum kReadingLandscape = DM::VAL_LANDSCAPE;
constexpr DM::tagValueEnum kFace = DM::VAL_FACE;
constexpr DM::tagValueEnum kFullBleed = DM::VAL_FULL_BLEED;
constexpr DM::tagValueEnum kWrapCoverNone = DM::VAL_NONE_10320;
constexpr DM::tagValueEnum kNormalColorantSet = DM::VAL_NORMAL_11091;
constexpr DM::tagValueEnum kUiColorantNameNone = DM::VAL_KVND_UI_COLORANT_NAME_NONE;
constexpr DM::tagValueEnum kTrimTopBottom = DM::VAL_KVND_TRIM_TOP_BOTTOM;

// "finishings" values by their keyword.
constexpr DM::tagValueEnum kF5 = DM::VAL_5_6299, kF20 = DM::VAL_20_6254, kF21 = DM::VAL_21_6255, kF22 = DM::VAL_22_6256,
                           kF23 = DM::VAL_23_6257, kF28 = DM::VAL_28_6258, kF29 = DM::VAL_29_6259, kF30 = DM::VAL_30_6260,
                           kF31 = DM::VAL_31_6261, kF32 = DM::VAL_32_6262, kF33 = DM::VAL_33_6263, kF34 = DM::VAL_34_6264,
                           kF35 = DM::VAL_35_6265, kF40 = DM::VAL_40_6291, kF41 = DM::VAL_41, kF42 = DM::VAL_42,
                           kF43 = DM::VAL_43, kF44 = DM::VAL_44, kF45 = DM::VAL_45, kF46 = DM::VAL_46,
                           kF47 = DM::VAL_47, kF90 = DM::VAL_90, kF91 = DM::VAL_91, kF92 = DM::VAL_92,
                           kF93 = DM::VAL_93, kF94 = DM::VAL_94, kF95 = DM::VAL_95, kF96 = DM::VAL_96_6268,
                           kF1008 = DM::VAL_1008, kF1011 = DM::VAL_1011, kF2000 = DM::VAL_2000, kF259 = DM::VAL_259,
                           kF260 = DM::VAL_260, kF263 = DM::VAL_263, kF264 = DM::VAL_264, kF266 = DM::VAL_266;

constexpr ULONGLONG kPdlPcl = 0x40 | 0x80;
constexpr ULONGLONG kPdlPostScript = 0x200;
constexpr double kdRounding = 0.499999;

struct CoverMediaName {
  int32_t iValue;
  LPCWSTR pszKeyword;
  LPCWSTR pszName;
};
#define ORDAN_COVER_MEDIA_NAME_ROW(value, keyword, name) {value, keyword, name},
constexpr CoverMediaName kaCoverMediaNames[] = {
#include "RenCoverMediaNames.inc"
};
#undef ORDAN_COVER_MEDIA_NAME_ROW

// The Z-fold half sheet turns each position with the sheet.
struct ZFoldRotation {
  DM::tagValueEnum eValue, eLandscape, ePortrait;
};
constexpr ZFoldRotation kaZFoldRotations[] = {
    {kF20, kF21, kF22}, {kF21, kF23, kF20}, {kF22, kF20, kF23}, {kF23, kF22, kF21}, {kF28, kF31, kF29},
    {kF30, kF29, kF31}, {kF32, kF35, kF33}, {kF34, kF33, kF35}, {kF40, kF43, kF41}, {kF42, kF41, kF43},
    {kF44, kF47, kF45}, {kF46, kF45, kF47}, {kF93, kF96, kF94}, {kF95, kF94, kF96},
};

LONG TenthsOfMm(const Dimension& kroLength) {
  return kroLength.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(kdRounding);
}

// A specified dimension in tenths of a millimetre; false without a value.
bool DimensionOf(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting, LONG& rlTenths) {
  Dimension oValue;
  if (!rState.pFeatureServices->GetDimensionFeature(kroSetting).GetValue(oValue, DM::E_UNSUPPORTED_OK)) return false;
  rlTenths = TenthsOfMm(oValue);
  return true;
}

void SetDimension(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting, LONG lTenths) {
  rState.pFeatureServices->GetDimensionFeature(kroSetting)
      .SetValue(Dimension(static_cast<double>(lTenths), Dimension::UNITS_TENTHS_OF_MMS));
}

// The colorant rule of one level: a "normal" set of five colorants loses its
// fifth; without a colorant name the multipass print is dropped.
void ApplyColorantRule(RenBase::JtkfPassState& rState, const SettingIdentifier& kroColorantSetCol) {
  if (OptionOf(rState, SettingIdentifier(kroColorantSetCol, kColorantSetName)) == kNormalColorantSet) {
    ListOfValuesRef oColorants = rState.pFeatureServices->GetListOfValues(SettingIdentifier(kroColorantSetCol, kColorantCol));
    if (oColorants.GetNumItems() == 5) oColorants.DeleteItem(4u);
  }
  const SettingIdentifier koPageName(kPageOverrides, kUiColorantName);
  if (OptionOf(rState, SettingIdentifier(kUiColorantName)) == kUiColorantNameNone &&
      (!Specified(rState, koPageName) || OptionOf(rState, koPageName) == kUiColorantNameNone) &&
      Supported(rState, SettingIdentifier(kPrintMultipass)))
    Unspecify(rState, SettingIdentifier(kPrintMultipass));
}

void ConvertCoverMediaType(RenBase::JtkfPassState& rState, const SettingIdentifier& kroMediaType) {
  OptionFeatureRef oType = rState.pFeatureServices->GetOptionFeature(kroMediaType);
  const CXString kcsName = RenBase::ConvertMediaTypeToNameValue(oType.GetValue().GetValueEnum());
  if (!kcsName.IsEmpty()) oType.SetValue(kcsName, true);
}

void ConvertCoverMediaTypes(RenBase::JtkfPassState& rState) {
  const DM::tagValueEnum keCovers = OptionOf(rState, SettingIdentifier(kCoverOptions));
  if (keCovers == kCoverFrontOnly || keCovers == kCoverBothSame || keCovers == kCoverBothDifferent)
    ConvertCoverMediaType(rState, SettingIdentifier(kCoverFront, kMediaCol, kMediaType));
  if (keCovers == kCoverBackOnly || keCovers == kCoverBothSame || keCovers == kCoverBothDifferent)
    ConvertCoverMediaType(rState, SettingIdentifier(kCoverBack, kMediaCol, kMediaType));
  for (DM::tagFeatureEnum eList : {kInsertSheet, kPageOverrides}) {
    const unsigned int kuiItems = rState.pFeatureServices->GetListOfValues(SettingIdentifier(eList)).GetNumItems();
    for (unsigned int i = 0; i < kuiItems; ++i)
      ConvertCoverMediaType(rState, SettingIdentifier(eList, i, kMediaCol, kMediaType));
  }
}

// The orientation the device sees the sheet in, and whether the sheet goes
// short edge first.
void DetermineEffectiveOrientation(RenBase::JtkfPassState& rState, bool& rfShortEdgeFeed) {
  DM::tagValueEnum ePageLayout = k1Up;
  bool fBooklet = false;
  MsFeatureManager* poMs = rState.pMsFeatureManager;
  if ((poMs != nullptr && poMs->IsMsFeatureAvailable(DM::FEAT_KVND_MS_ADV_PRINTING_FEAT)) ||
      (rState.ullPdlType & kPdlPcl) == 0) {
    ePageLayout = OptionOf(rState, SettingIdentifier(kPageLayout));
    if (Supported(rState, SettingIdentifier(kBooklet))) fBooklet = BooleanOf(rState, kBooklet);
  }
  LONG lWidth = 0, lHeight = 0;
  if (poMs != nullptr) LayoutFeatureManager::GetJobMediaSize(*rState.pPrivateDevmode, *poMs, lWidth, lHeight);
  // The model's orientation; the DEVMODE's only where the model holds none.
  const SettingIdentifier koOrientation(kMsOrientation);
  DM::tagValueEnum keDevmodeOrientation =
      Supported(rState, koOrientation) ? OptionOf(rState, koOrientation) : DM::VAL_UNSPECIFIED;
  const bool kfModelHolds = keDevmodeOrientation == kPortrait || keDevmodeOrientation == kLandscape;
  if (!kfModelHolds)
    keDevmodeOrientation =
        rState.pPublicDevmode != nullptr && rState.pPublicDevmode->dmOrientation == 1 ? kPortrait : kLandscape;
  if ((rState.ullPdlType & kPdlPostScript) != 0 && (kfModelHolds || rState.pPublicDevmode != nullptr))
    rState.eEffectiveOrientation =
        LayoutFeatureManager::GetPostScriptOrientation(keDevmodeOrientation, *rState.pFeatureServices);
  else
    rState.eEffectiveOrientation = MediaUtilities::GetEffectiveOrientation(
        keDevmodeOrientation, ePageLayout, fBooklet ? kTrue : kFalse, lWidth, lHeight);
  rfShortEdgeFeed = LayoutFeatureManager::IsShortEdgeFeedForJob(
      *rState.pProductData, *rState.pPrivateDevmode, lWidth, lHeight, rState.hPrinter, rState.pDeviceCapabilities);
}

void ApplyReadingOrientation(RenBase::JtkfPassState& rState, bool fShortEdgeFeed) {
  const bool kfPortrait = rState.eEffectiveOrientation == kPortrait;
  const SettingIdentifier koReading(kReadingOrientation);
  if (Supported(rState, koReading) && !Specified(rState, koReading))
    SetOption(rState, koReading, kfPortrait ? kReadingPortrait : kReadingLandscape);
  const SettingIdentifier koWrapCover(kWrapCoverCol);
  if (Supported(rState, koWrapCover) && Specified(rState, koWrapCover) && fShortEdgeFeed &&
      OptionOf(rState, SettingIdentifier(kWrapCoverCol, kWrapCoverImaging)) != kWrapCoverNone)
    SetOption(rState, koReading, kfPortrait ? kReadingLandscape : kReadingPortrait);
}

void ApplyPerfectBinding(RenBase::JtkfPassState& rState) {
  const SettingIdentifier koBinding(kFinishingsCol, kPerfectBinding);
  const SettingIdentifier koControl(koBinding, kPerfectBindTrimControl);
  if (!Supported(rState, koBinding) || !Specified(rState, koControl)) return;
  const DM::tagValueEnum keControl = OptionOf(rState, koControl);
  if (keControl == kFace) {
    for (DM::tagFeatureEnum e : {kPerfectBindTrimVerticalAdjust, kPerfectBindTopSquareAdjust, kPerfectBindBottomSquareAdjust})
      Unspecify(rState, SettingIdentifier(koBinding, e));
  } else if (keControl == kFullBleed) {
    Unspecify(rState, SettingIdentifier(koBinding, kPerfectBindFaceEdgeSquareAdjust));
  }
}

// The job's media size: the effective size when the output size is honoured
// and given, else the DEVMODE's paper (then also into the media collection
// for a device that takes the client defaults).
void DetermineMediaSize(RenBase::JtkfPassState& rState, LONG& rlWidth, LONG& rlHeight) {
  const SettingIdentifier koEffective(kEffectiveCol, kMediaCol, kMediaSize);
  if (OptionOf(rState, SettingIdentifier(kHonorOutputSize)) == kHonorLastOutputSize &&
      DimensionOf(rState, SettingIdentifier(koEffective, kXDimension), rlWidth)) {
    DimensionOf(rState, SettingIdentifier(koEffective, kYDimension), rlHeight);
    return;
  }
  rlWidth = rState.pPublicDevmode != nullptr ? rState.pPublicDevmode->dmPaperWidth : 0;
  rlHeight = rState.pPublicDevmode != nullptr ? rState.pPublicDevmode->dmPaperLength : 0;
  if (!Supported(rState, SettingIdentifier(kClientDefaultAttributesCol))) return;
  const SettingIdentifier koMediaSize(kMediaCol, kMediaSize);
  rState.pFeatureServices->GetFeature(koMediaSize)->SetIsSpecified(true, true);
  SetDimension(rState, SettingIdentifier(koMediaSize, kXDimension), rlWidth);
  SetDimension(rState, SettingIdentifier(koMediaSize, kYDimension), rlHeight);
}

bool IsLongEdgeOnlySheet(LONG lWidth, LONG lHeight) {
  const auto kIs = [lWidth, lHeight](LONG a, LONG b) { return (lWidth == a && lHeight == b) || (lWidth == b && lHeight == a); };
  return kIs(2286, 2794) || kIs(2230, 2970);
}

// The staple value for the physical position; the value itself when the
// position names none of the rules.
DM::tagValueEnum StapleValueForPosition(const CXString& krcsPosition, DM::tagValueEnum eValue, bool fBindingEdgeGiven,
                                        bool fKeepDual) {
  const bool kfHigh = eValue == kF259 || eValue == kF263;  // the 259-266 family
  if (krcsPosition.Compare(u"BOTTOMLEFT") == 0) return fBindingEdgeGiven ? (kfHigh ? kF260 : kF21) : eValue;
  if (krcsPosition.Compare(u"TOPLEFT") == 0) return kfHigh ? kF259 : kF20;
  if (krcsPosition.Compare(u"LEFTDUAL") == 0) return kfHigh ? kF263 : kF28;
  if (krcsPosition.Compare(u"BOTTOMDUAL") == 0) return fKeepDual ? (kfHigh ? kF263 : kF28) : (kfHigh ? kF266 : kF31);
  if (krcsPosition.Compare(u"TOPDUAL") == 0) return fKeepDual ? (kfHigh ? kF263 : kF28) : (kfHigh ? kF264 : kF29);
  if (krcsPosition.Compare(u"LEFTQUAD") == 0) return kF40;
  if (krcsPosition.Compare(u"BOTTOMQUAD") == 0) return kF43;
  if (krcsPosition.Compare(u"TOPQUAD") == 0) return kF41;
  if (krcsPosition.Compare(u"LEFTMULTI") == 0) return kF44;
  if (krcsPosition.Compare(u"BOTTOMMULTI") == 0) return kF47;
  if (krcsPosition.Compare(u"TOPMULTI") == 0) return kF45;
  return eValue;
}

DM::tagValueEnum PunchValueForPosition(const CXString& krcsPosition) {
  if (krcsPosition.Compare(u"LEFT") == 0) return kF93;
  if (krcsPosition.Compare(u"TOP") == 0) return kF94;
  if (krcsPosition.Compare(u"BOTTOM") == 0) return kF96;
  return DM::VAL_UNSPECIFIED;
}

void ApplyFinishingPositions(RenBase::JtkfPassState& rState, LONG lWidth, LONG lHeight) {
  ProductData& roProduct = *rState.pProductData;
  if (roProduct.GetFinisherType() || !roProduct.IsVTKQSupported()) return;
  const DM::tagValueEnum keBindingEdge =
      static_cast<DM::tagValueEnum>(rState.pPrivateDevmode->GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kBindingEdge)));
  // The model's sides; the platform feature's only where the model leaves them open.
  DM::tagValueEnum keDuplex = OptionOf(rState, SettingIdentifier(kSides));
  if (keDuplex == DM::VAL_UNSPECIFIED && rState.pMsFeatureManager != nullptr)
    keDuplex = static_cast<DM::tagValueEnum>(
        rState.pMsFeatureManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED));
  const bool kfKeepDual = roProduct.IsMediaLefOnly() && IsLongEdgeOnlySheet(lWidth, lHeight);
  ListOfValuesRef oFinishings = rState.pFeatureServices->GetListOfValues(SettingIdentifier(kFinishings));
  const unsigned int kuiItems = oFinishings.GetNumItems();
  for (unsigned int i = 0; i < kuiItems; ++i) {
    OptionFeatureRef oItem = oFinishings.GetOptionFeature(i);
    const DM::tagValueEnum keValue = oItem.GetValue().GetValueEnum();
    if (keValue == kF20 || keValue == kF28 || keValue == kF2000 || keValue == kF44 || keValue == kF259 ||
        keValue == kF263) {
      const CXString kcsPosition = GetStaplePositionName(keValue, lWidth, lHeight, rState.eEffectiveOrientation,
                                                         keBindingEdge, keDuplex, false);
      const DM::tagValueEnum keNew =
          StapleValueForPosition(kcsPosition, keValue, keBindingEdge != DM::VAL_UNSPECIFIED, kfKeepDual);
      if (keNew != keValue) oItem.SetValue(ValueId(keNew), true, false);
    } else if (keValue == kF90 || keValue == kF91 || keValue == kF92 || keValue == kF5) {
      const CXString kcsPosition =
          GetPunchPositionName(keValue, lWidth, lHeight, rState.eEffectiveOrientation, keBindingEdge, keDuplex);
      oFinishings.CreateOptionFeature().SetValue(ValueId(PunchValueForPosition(kcsPosition)), true, false);
    }
  }
}

void ApplyZFoldRotation(RenBase::JtkfPassState& rState, bool fShortEdgeFeed) {
  if (!fShortEdgeFeed || rState.eControllerFamily == DM::VAL_KVND_QUILLON) return;
  ListOfValuesRef oFinishings = rState.pFeatureServices->GetListOfValues(SettingIdentifier(kFinishings));
  const unsigned int kuiItems = oFinishings.GetNumItems();
  bool fZFold = false;
  for (unsigned int i = 0; i < kuiItems; ++i) {
    const DM::tagValueEnum keValue = oFinishings.GetOptionFeature(i).GetValue().GetValueEnum();
    fZFold = fZFold || keValue == kF1011 || keValue == kF1008;
  }
  if (!fZFold) return;
  const bool kfLandscape = rState.eEffectiveOrientation == kLandscape;
  for (unsigned int i = 0; i < kuiItems; ++i) {
    OptionFeatureRef oItem = oFinishings.GetOptionFeature(i);
    const DM::tagValueEnum keValue = oItem.GetValue().GetValueEnum();
    if (keValue == kF29 || keValue == kF31 || keValue == kF33 || keValue == kF35 || keValue == kF41 ||
        keValue == kF43 || keValue == kF45 || keValue == kF47)
      X_ASSERT(false,
               u"Staple selection for portrait top or bottom should not be available for selection for Z Fold Half "
               u"Sheet!\nOnly left and right options should be available. Commands for top or bottom should only be "
               u"determined at print time.");
    if (keValue == kF94 || keValue == kF96)
      X_ASSERT(false,
               u"Hole punch selection for portrait top or bottom should not be available for selection for Z Fold "
               u"Half Sheet!\nOnly left and right options should be available. Commands for top or bottom should "
               u"only be determined at print time.");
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
  const SettingIdentifier koEnable(kroPrefix, kEnableTrimTopBottom);
  const SettingIdentifier koTrimming(kFinishingsCol, kTrimmingCol);
  if (Specified(rState, koEnable) && OptionOf(rState, koEnable) == kTrimTopBottom) {
    rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(koTrimming, kTrimFinalHeight))
        .CopyFrom(rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(kroPrefix, kUiBookletTrimHeight)));
    rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(koTrimming, kTrimPositionOffset))
        .CopyFrom(rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(kroPrefix, kUiBookletTrimPosition)));
  }
  if (OptionOf(rState, koEnable) == kTrimTopBottom ||
      OptionOf(rState, SettingIdentifier(koTrimming, kEnableTrimTopBottom)) == kTrimTopBottom)
    Unspecify(rState, SettingIdentifier(kFinishings));
}

void ApplyFinishingProfile(RenBase::JtkfPassState& rState) {
  if (!Supported(rState, SettingIdentifier(kInstalledFinishingProfiles))) return;
  const SettingIdentifier koTemplate(kFinishingsCol, kFinishingTemplate);
  const DM::tagValueEnum keTemplate = OptionOf(rState, koTemplate);
  ListOfValuesRef oProfiles = rState.pFeatureServices->GetListOfValues(SettingIdentifier(kInstalledFinishingProfiles));
  const unsigned int kuiItems = oProfiles.GetNumItems();
  for (unsigned int i = 0; i < kuiItems; ++i)
    if (oProfiles.GetOptionFeature(i).GetValue().GetValueEnum() == keTemplate) return;
  if (rState.eControllerFamily == DM::VAL_KVND_FENNICK && keTemplate != DM::VAL_UNSPECIFIED) Unspecify(rState, koTemplate);
}

void ApplySquareFoldTrimmer(RenBase::JtkfPassState& rState) {
  if (!Supported(rState, SettingIdentifier(kInstalledOptionsCol, kSquareFoldTrimmerActual))) return;
  const SettingIdentifier koBooklet(kFinishingsCol, kBookletMaking);
  for (DM::tagFeatureEnum e : {kBookletTrimWidth, kBookletSquareFoldType, kBookletStapleType}) {
    if (!Specified(rState, SettingIdentifier(koBooklet, e))) continue;
    Unspecify(rState, SettingIdentifier(kFinishings));
    return;
  }
}

}  // namespace renlayout

CXString RenBase::ConvertMediaTypeToNameValue(DataModelIds::tagValueEnum eMediaType) {
  for (const renlayout::CoverMediaName& krName : renlayout::kaCoverMediaNames)
    if (krName.iValue == eMediaType) return CXString(krName.pszName);
  return CXString();
}

void RenBase::ApplyTrayColorantAndTabShiftRules(JtkfPassState& rState) {
  using namespace renlayout;
  const SettingIdentifier koTray(kMediaCol, kInputTray);
  if (RenProductGroups::IsInGroup(RenProductGroups::PG_TRAY, rState.csProductCode) &&
      OptionOf(rState, koTray) == kAutomaticTray)
    rState.pFeatureServices->GetOptionFeature(koTray).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, true);

  const SettingIdentifier koJobColorants(kColorantSetCol, kColorantCol);
  if (Supported(rState, koJobColorants) && Specified(rState, koJobColorants))
    ApplyColorantRule(rState, SettingIdentifier(kColorantSetCol));
  const SettingIdentifier koPageColorants(kPageOverrides, kColorantSetCol, kColorantCol);
  if (Supported(rState, koPageColorants) && Specified(rState, koPageColorants)) {
    const unsigned int kuiItems = rState.pFeatureServices->GetListOfValues(SettingIdentifier(kPageOverrides)).GetNumItems();
    for (unsigned int i = 0; i < kuiItems; ++i)
      ApplyColorantRule(rState, SettingIdentifier(kPageOverrides, i, kColorantSetCol));
  }

  LONG lPageShift = 0, lJobShift = 0;
  if (Supported(rState, SettingIdentifier(kTabImageShift)) &&
      DimensionOf(rState, SettingIdentifier(kPageOverrides, kTabImageShift), lPageShift) && lPageShift != 0) {
    DimensionOf(rState, SettingIdentifier(kTabImageShift), lJobShift);
    if (lJobShift == 0) SetDimension(rState, SettingIdentifier(kTabImageShift), lPageShift);
  }
}

void RenBase::ApplyGlossRule(JtkfPassState& rState) {
  using namespace renlayout;
  const SettingIdentifier koScope(kOutputGlossCol, kOutputGlossScope);
  if (rState.eControllerFamily == DM::VAL_KVND_FENNICK && rState.pProductData->IsColorCapable() &&
      OptionOf(rState, koScope) == DM::VAL_UNSPECIFIED && !Specified(rState, koScope))
    SetOption(rState, koScope, kFullPageFlood);
}

void RenBase::ApplyCoverPadAndMediaDescriptionRules(JtkfPassState& rState) {
  using namespace renlayout;
  if (RenProductGroups::IsInGroup(RenProductGroups::PG_COVER_MEDIA, rState.csProductCode))
    ConvertCoverMediaTypes(rState);

  const SettingIdentifier koPad(kPadPrinting);
  if (Supported(rState, koPad) && OptionOf(rState, SettingIdentifier(koPad, kPadPrintingType)) == kPadsSingleBackCover &&
      OptionOf(rState, SettingIdentifier(kPadPrinting, kCoverBackPad, kMediaCol, kMediaSizeOption)) == DM::VAL_UNSPECIFIED) {
    const SettingIdentifier koPadSize(kPadPrinting, kCoverBackPad, kMediaCol, kMediaSize);
    const SettingIdentifier koEffective(kEffectiveCol, kMediaCol, kMediaSize);
    rState.pFeatureServices->GetFeature(koPadSize)->SetIsSpecified(true, true);
    for (DM::tagFeatureEnum e : {kXDimension, kYDimension})
      rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(koPadSize, e))
          .CopyFrom(rState.pFeatureServices->GetDimensionFeature(SettingIdentifier(koEffective, e)));
  }

  const SettingIdentifier koDescription(kMediaCol, kMediaDescription);
  if (!RenProductGroups::IsInGroup(RenProductGroups::PG_MEDIA_DESCRIPTION_EXCEPTION, rState.csProductCode) &&
      !Specified(rState, koDescription)) {
    const ValueId koKey = rState.pFeatureServices->GetOptionFeature(SettingIdentifier(kMediaCol, kMediaKey)).GetValue();
    if (koKey.GetValueEnum() != DM::VAL_UNSPECIFIED)
      rState.pFeatureServices->GetOptionFeature(koDescription).SetValue(koKey.GetValueName(), true);
  }
}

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
  if (Supported(rState, SettingIdentifier(kInstalledOptionsCol, kTwoSidedTrimmerActual))) {
    ApplyBookletTwoSidedTrimming(rState);
    ApplyPadTwoSidedTrimming(rState);
  }
  ApplyFinishingProfile(rState);
  ApplySquareFoldTrimmer(rState);
}

void RenBase::ApplyBookletTwoSidedTrimming(JtkfPassState& rState) {
  renlayout::ApplyTwoSidedTrimming(rState, SettingIdentifier(renlayout::kFinishingsCol, renlayout::kBookletMaking));
}

void RenBase::ApplyPadTwoSidedTrimming(JtkfPassState& rState) {
  renlayout::ApplyTwoSidedTrimming(rState, SettingIdentifier(renlayout::kPadPrinting));
}
