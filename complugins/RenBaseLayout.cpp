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

constexpr DM::tagFeatureEnum LoF(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }
constexpr DM::tagValueEnum LoV(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

constexpr DM::tagFeatureEnum kSides = LoF(46);
constexpr DM::tagFeatureEnum kFinishings = LoF(144);
constexpr DM::tagFeatureEnum kFinishingTemplate = LoF(146);
constexpr DM::tagFeatureEnum kMediaKey = LoF(163);
constexpr DM::tagFeatureEnum kMediaSize = LoF(164);
constexpr DM::tagFeatureEnum kMediaSizeOption = LoF(168);
constexpr DM::tagFeatureEnum kXDimension = LoF(172);
constexpr DM::tagFeatureEnum kYDimension = LoF(173);
constexpr DM::tagFeatureEnum kMediaType = LoF(175);
constexpr DM::tagFeatureEnum kMediaDescription = LoF(177);
constexpr DM::tagFeatureEnum kInputTray = LoF(193);
constexpr DM::tagFeatureEnum kCoverFront = LoF(197);
constexpr DM::tagFeatureEnum kCoverBack = LoF(198);
constexpr DM::tagFeatureEnum kPageOverrides = LoF(199);
constexpr DM::tagFeatureEnum kInsertSheet = LoF(200);
constexpr DM::tagFeatureEnum kFinishingsCol = LoF(209);
constexpr DM::tagFeatureEnum kMediaCol = LoF(210);
constexpr DM::tagFeatureEnum kPageLayout = LoF(215);
constexpr DM::tagFeatureEnum kBooklet = LoF(216);
constexpr DM::tagFeatureEnum kCoverOptions = LoF(272);
constexpr DM::tagFeatureEnum kEffectiveCol = LoF(477);
constexpr DM::tagFeatureEnum kPadPrinting = LoF(739);
constexpr DM::tagFeatureEnum kPadPrintingType = LoF(740);
constexpr DM::tagFeatureEnum kCoverBackPad = LoF(743);
constexpr DM::tagFeatureEnum kHonorOutputSize = LoF(751);
constexpr DM::tagFeatureEnum kClientDefaultAttributesCol = LoF(753);
constexpr DM::tagFeatureEnum kSquareFoldTrimmerActual = LoF(757);
constexpr DM::tagFeatureEnum kBookletSquareFoldType = LoF(758);
constexpr DM::tagFeatureEnum kBookletTrimWidth = LoF(759);
constexpr DM::tagFeatureEnum kBookletMaking = LoF(769);
constexpr DM::tagFeatureEnum kBookletStapleType = LoF(771);
constexpr DM::tagFeatureEnum kOutputGlossCol = LoF(818);
constexpr DM::tagFeatureEnum kOutputGlossScope = LoF(819);
constexpr DM::tagFeatureEnum kBindingEdge = LoF(840);
constexpr DM::tagFeatureEnum kInstalledOptionsCol = LoF(926);
constexpr DM::tagFeatureEnum kReadingOrientation = LoF(934);
constexpr DM::tagFeatureEnum kTabImageShift = LoF(936);
constexpr DM::tagFeatureEnum kInstalledFinishingProfiles = LoF(979);
constexpr DM::tagFeatureEnum kPerfectBinding = LoF(984);
constexpr DM::tagFeatureEnum kPerfectBindTrimControl = LoF(986);
constexpr DM::tagFeatureEnum kWrapCoverCol = LoF(994);
constexpr DM::tagFeatureEnum kWrapCoverImaging = LoF(995);
constexpr DM::tagFeatureEnum kPerfectBindTrimVerticalAdjust = LoF(1035);
constexpr DM::tagFeatureEnum kPerfectBindTopSquareAdjust = LoF(1036);
constexpr DM::tagFeatureEnum kPerfectBindFaceEdgeSquareAdjust = LoF(1037);
constexpr DM::tagFeatureEnum kPerfectBindBottomSquareAdjust = LoF(1038);
constexpr DM::tagFeatureEnum kColorantSetCol = LoF(1078);
constexpr DM::tagFeatureEnum kColorantSetName = LoF(1080);
constexpr DM::tagFeatureEnum kColorantCol = LoF(1081);
constexpr DM::tagFeatureEnum kUiColorantName = LoF(1085);
constexpr DM::tagFeatureEnum kEnableTrimTopBottom = LoF(1100);
constexpr DM::tagFeatureEnum kTrimmingCol = LoF(1103);
constexpr DM::tagFeatureEnum kTrimFinalHeight = LoF(1104);
constexpr DM::tagFeatureEnum kTrimPositionOffset = LoF(1105);
constexpr DM::tagFeatureEnum kTwoSidedTrimmerActual = LoF(1109);
constexpr DM::tagFeatureEnum kUiBookletTrimHeight = LoF(1117);
constexpr DM::tagFeatureEnum kUiBookletTrimPosition = LoF(1118);
constexpr DM::tagFeatureEnum kPrintMultipass = LoF(1135);

constexpr DM::tagValueEnum kPortrait = LoV(5010);
constexpr DM::tagValueEnum kLandscape = LoV(5011);
constexpr DM::tagValueEnum kFalse = LoV(5110);
constexpr DM::tagValueEnum kTrue = LoV(5111);
constexpr DM::tagValueEnum kAutomaticTray = LoV(7165);
constexpr DM::tagValueEnum k1Up = LoV(7240);
constexpr DM::tagValueEnum kCoverFrontOnly = LoV(7761);
constexpr DM::tagValueEnum kCoverBackOnly = LoV(7762);
constexpr DM::tagValueEnum kCoverBothSame = LoV(7763);
constexpr DM::tagValueEnum kCoverBothDifferent = LoV(7764);
constexpr DM::tagValueEnum kPadsSingleBackCover = LoV(9666);
constexpr DM::tagValueEnum kHonorLastOutputSize = LoV(9685);
constexpr DM::tagValueEnum kFullPageFlood = LoV(10173);
constexpr DM::tagValueEnum kReadingPortrait = LoV(10208);
constexpr DM::tagValueEnum kReadingLandscape = LoV(10209);
constexpr DM::tagValueEnum kFace = LoV(10316);
constexpr DM::tagValueEnum kFullBleed = LoV(10317);
constexpr DM::tagValueEnum kWrapCoverNone = LoV(10320);
constexpr DM::tagValueEnum kNormalColorantSet = LoV(11091);
constexpr DM::tagValueEnum kUiColorantNameNone = LoV(11108);
constexpr DM::tagValueEnum kTrimTopBottom = LoV(11181);

// "finishings" values by their keyword.
constexpr DM::tagValueEnum kF5 = LoV(6299), kF20 = LoV(6254), kF21 = LoV(6255), kF22 = LoV(6256),
                           kF23 = LoV(6257), kF28 = LoV(6258), kF29 = LoV(6259), kF30 = LoV(6260),
                           kF31 = LoV(6261), kF32 = LoV(6262), kF33 = LoV(6263), kF34 = LoV(6264),
                           kF35 = LoV(6265), kF40 = LoV(6291), kF41 = LoV(6292), kF42 = LoV(6293),
                           kF43 = LoV(6294), kF44 = LoV(6295), kF45 = LoV(6296), kF46 = LoV(6297),
                           kF47 = LoV(6298), kF90 = LoV(6270), kF91 = LoV(6271), kF92 = LoV(6272),
                           kF93 = LoV(6266), kF94 = LoV(6267), kF95 = LoV(6269), kF96 = LoV(6268),
                           kF1008 = LoV(6274), kF1011 = LoV(6273), kF2000 = LoV(6285), kF259 = LoV(11257),
                           kF260 = LoV(11258), kF263 = LoV(11260), kF264 = LoV(11259), kF266 = LoV(11261);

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
  if ((poMs != nullptr && poMs->IsMsFeatureAvailable(DM::FEAT_MS_ADV_PRINTING_FEATURES)) ||
      (rState.ullPdlType & kPdlPcl) == 0) {
    ePageLayout = OptionOf(rState, SettingIdentifier(kPageLayout));
    if (Supported(rState, SettingIdentifier(kBooklet))) fBooklet = BooleanOf(rState, kBooklet);
  }
  LONG lWidth = 0, lHeight = 0;
  if (poMs != nullptr) LayoutFeatureManager::GetJobMediaSize(*rState.pPrivateDevmode, *poMs, lWidth, lHeight);
  const DM::tagValueEnum keDevmodeOrientation =
      rState.pPublicDevmode != nullptr && rState.pPublicDevmode->dmOrientation == 1 ? kPortrait : kLandscape;
  if ((rState.ullPdlType & kPdlPostScript) != 0 && rState.pPublicDevmode != nullptr)
    rState.eEffectiveOrientation =
        LayoutFeatureManager::GetPostScriptOrientation(*rState.pPublicDevmode, *rState.pFeatureServices);
  else
    rState.eEffectiveOrientation = MediaUtilities::GetEffectiveOrientation(
        keDevmodeOrientation, ePageLayout, fBooklet ? kTrue : kFalse, lWidth, lHeight);
  rfShortEdgeFeed = LayoutFeatureManager::IsShortEdgeFeedForJob(
      *rState.pProductData, *rState.pPrivateDevmode, lWidth, lHeight, rState.hPrinter, rState.pDeviceCapabilities);
}

void ApplyReadingOrientationAndSides(RenBase::JtkfPassState& rState, bool fShortEdgeFeed) {
  const bool kfPortrait = rState.eEffectiveOrientation == kPortrait;
  const SettingIdentifier koReading(kReadingOrientation);
  if (Supported(rState, koReading) && !Specified(rState, koReading))
    SetOption(rState, koReading, kfPortrait ? kReadingPortrait : kReadingLandscape);
  const SettingIdentifier koWrapCover(kWrapCoverCol);
  if (Supported(rState, koWrapCover) && Specified(rState, koWrapCover) && fShortEdgeFeed &&
      OptionOf(rState, SettingIdentifier(kWrapCoverCol, kWrapCoverImaging)) != kWrapCoverNone)
    SetOption(rState, koReading, kfPortrait ? kReadingLandscape : kReadingPortrait);

  if (rState.pMsFeatureManager == nullptr) return;
  const LONG klDuplex = rState.pMsFeatureManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED);
  const DM::tagValueEnum keSides = OptionOf(rState, SettingIdentifier(kSides));
  if (klDuplex != 0 && klDuplex != keSides && keSides != DM::VAL_UNSPECIFIED)
    SetOption(rState, SettingIdentifier(kSides), static_cast<DM::tagValueEnum>(klDuplex));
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
  const DM::tagValueEnum keDuplex =
      rState.pMsFeatureManager != nullptr
          ? static_cast<DM::tagValueEnum>(
                rState.pMsFeatureManager->GetMsOptionFeatureCurrentValue(DM::FEAT_MS_INTERNAL_SIDES_IMAGED))
          : DM::VAL_UNSPECIFIED;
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
  ApplyReadingOrientationAndSides(rState, fShortEdgeFeed);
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
