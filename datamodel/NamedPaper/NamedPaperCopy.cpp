// The copy of one paper's settings from one collection of the current
// settings to another (the job, a list entry, the edit area): feature by
// feature, only what the destination supports, unoffered colours and types
// replaced by the source's defaults, name-only papers by their name alone.
#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "NamedPaperItem.h"
#include "NamedPaperMediaValues.h"
#include "NamedPaperServices.h"
#include "NamedPaperVocabulary.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "StringFeatureRef.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace NPV = NamedPaperVocabulary;
namespace NPM = NamedPaperMediaValues;

namespace {

// A copy that fails half-way still ends its mass set (the failure, not the
// held notifications, is what goes on).
class NamedPaperCopyMassSet {
 public:
  explicit NamedPaperCopyMassSet(DataModelFeatureServices& ro) : m_ro(ro) { m_ro.BeginMassSet(); }
  ~NamedPaperCopyMassSet() {
    if (m_fEnded) return;
    try {
      m_ro.EndMassSet();
    } catch (...) {
    }
  }
  NamedPaperCopyMassSet(const NamedPaperCopyMassSet&) = delete;
  NamedPaperCopyMassSet& operator=(const NamedPaperCopyMassSet&) = delete;
  void End() {
    m_fEnded = true;
    m_ro.EndMassSet();
  }

 private:
  DataModelFeatureServices& m_ro;
  bool m_fEnded = false;
};

bool PathIncludesFeature(const SettingIdentifier& kroPath, DM::tagFeatureEnum eFeature) {
  for (const auto& krPair : kroPath.GetFeatIndexPairs())
    if (krPair.first == eFeature) return true;
  return false;
}

// One side of the copy: the collection and the paths below it.
struct NamedPaperCopySide {
  const SettingIdentifier& kroRoot;
  SettingIdentifier Member(DM::tagFeatureEnum eFeature) const { return SettingIdentifier(kroRoot, eFeature); }
  SettingIdentifier InMediaCol(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(kroRoot, NPV::kMediaCol, eFeature);
  }
  SettingIdentifier InMediaSize(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(SettingIdentifier(kroRoot, NPV::kMediaCol, NPV::kMediaSize), eFeature);
  }
  SettingIdentifier EffectiveMediaCol() const { return SettingIdentifier(kroRoot, NPV::kEffectiveCol, NPV::kMediaCol); }
  SettingIdentifier InEffectiveMediaCol(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(EffectiveMediaCol(), eFeature);
  }
  SettingIdentifier InEffectiveMediaSize(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(SettingIdentifier(EffectiveMediaCol(), NPV::kMediaSize), eFeature);
  }
  bool EndsIn(DM::tagFeatureEnum eFeature) const { return !kroRoot.IsFeatJob() && kroRoot.GetLeafFeatureEnum() == eFeature; }
};

}  // namespace

bool NamedPaperMediaValues::ReadStoredInteger(const Settings& kroSettings, const SettingIdentifier& kroSetting,
                                              int& riValue) {
  int32_t iValue = 0;
  const Settings::SettingsStateEnum keState = kroSettings.GetIntegerValue(kroSetting, iValue);
  riValue = keState == Settings::SSET_NONEXISTENT ? 0 : iValue;
  return keState == Settings::SSET_SPECIFIED;
}

void NamedPaperServices::CopyNamedPaperSettings(const SettingIdentifier& kroSource,
                                                const SettingIdentifier& kroDestination) {
  DataModelFeatureServices& roFeatureServices = m_oFeatureRefComponents.GetDataModelFeatureServicesRef();
  const NamedPaperCopySide S{kroSource};
  const NamedPaperCopySide D{kroDestination};
  auto Supported = [&](const SettingIdentifier& kro) { return roFeatureServices.IsFeatureSupported(kro, true); };
  auto Option = [&](const SettingIdentifier& kro) { return roFeatureServices.GetOptionFeature(kro).GetValue(); };
  auto OptionDefault = [&](const SettingIdentifier& kro) {
    return roFeatureServices.GetOptionFeature(kro).GetDefaultValue();
  };
  auto SetOption = [&](const SettingIdentifier& kro, const ValueId& kroValue) {
    roFeatureServices.GetOptionFeature(kro).SetValue(kroValue, true, false);
  };
  auto Unspecify = [&](const SettingIdentifier& kro) {
    roFeatureServices.GetOptionFeature(kro).SetIsSpecified(false, false);
  };
  const bool kfRunTimeValuesKept = Supported(SettingIdentifier(NPV::kPrivUiNamedPaper));
  // A value the destination does not offer falls back (a name made at run
  // time stays where the named-paper interface is on).
  auto Validated = [&](const ValueId& kroValue, const SettingIdentifier& kroTarget, const ValueId& kroFallback) {
    if (kfRunTimeValuesKept && kroValue.GetValueEnum() > NPM::kLastBuiltInValue) return kroValue;
    if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return kroFallback;
    const OdqUniquePtr<const OptionCapability> kapoCapability =
        roFeatureServices.GetOptionFeature(kroTarget).GetOptionCapabilities();
    if (kapoCapability)
      for (int i = 0; i < kapoCapability->GetNumberOfValues(); ++i)
        if (kapoCapability->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId() == kroValue) return kroValue;
    return kroFallback;
  };

  NamedPaperCopyMassSet oMassSet(roFeatureServices);

  // The source's values.
  const ValueId koName = Option(S.EndsIn(NPV::kMediaColDatabase) ? S.InMediaCol(NPV::kMediaKey)
                                                                  : S.Member(NPV::kMediaOrMediaKeyName));
  const ValueId koColor = Option(S.InMediaCol(NPV::kMediaColor));
  const ValueId koColorDefault = OptionDefault(S.InMediaCol(NPV::kMediaColor));
  int iOrderCount = 0;
  const bool kfOrderCountRead =
      NPM::ReadStoredInteger(GetSettings(), S.InMediaCol(NPV::kMediaOrderCount), iOrderCount) && iOrderCount != 0;
  const ValueId koHoleCount = Option(S.InMediaCol(NPV::kMediaHoleCount));
  int iWeight = 0;
  const bool kfWeightRead = Supported(SettingIdentifier(NPV::kMediaCol, NPV::kMediaWeightMetric)) &&
                            NPM::ReadStoredInteger(GetSettings(), S.InMediaCol(NPV::kMediaWeightMetric), iWeight);
  const ValueId koFrontCoating = Option(S.InMediaCol(NPV::kMediaFrontCoating));
  const ValueId koBackCoating = Option(S.InMediaCol(NPV::kMediaBackCoating));
  const ValueId koSidesCoated = Option(S.InMediaCol(NPV::kMediaSidesCoated));
  const bool kfCoated = koSidesCoated.GetValueEnum() != DM::VAL_UNSPECIFIED &&
                        koSidesCoated.GetValueEnum() != NPM::kUncoated;
  const ValueId koCoating = kfCoated ? Option(S.InMediaCol(NPV::kMediaCoating)) : ValueId(DM::VAL_UNSPECIFIED);
  const ValueId koGrain = Option(S.InMediaCol(NPV::kMediaGrain));
  const ValueId koTooth = Option(S.InMediaCol(NPV::kMediaTooth));
  CXString csText;
  if (Supported(SettingIdentifier(NPV::kMediaInfo))) {
    const SettingIdentifier koTextSource = PathIncludesFeature(kroSource, NPV::kNewEditNamedPaperCol)
                                               ? SettingIdentifier(NPV::kNewEditNamedPaperCol, NPV::kMediaInfoPriv)
                                               : S.InMediaCol(NPV::kMediaInfo);
    roFeatureServices.GetStringFeature(koTextSource).GetValue(csText, DM::E_UNSUPPORTED_OK);
  }
  const ValueId koDescription = Option(S.InMediaCol(NPV::kMediaDescription));
  const ValueId koPrePrinted = Option(S.InMediaCol(NPV::kMediaPrePrinted));
  ValueId oType = Option(S.InMediaCol(NPV::kMediaType));
  const ValueId koTypeDefault = OptionDefault(S.InMediaCol(NPV::kMediaType));
  const ValueId koRecycled = Option(S.InMediaCol(NPV::kMediaRecycled));
  // A recycled paper takes the destination's default type.
  if (koRecycled.GetValueEnum() != DM::VAL_UNSPECIFIED) oType = ValueId(DM::VAL_UNSPECIFIED);
  Dimension oWidth, oHeight;
  // A paper without a size has none: no default size is made up for it.
  const bool kfWidthRead = GetSettings().GetDimensionValue(S.InMediaSize(NPV::kXDimension), oWidth) ==
                           Settings::SSET_SPECIFIED;
  const bool kfHeightRead = GetSettings().GetDimensionValue(S.InMediaSize(NPV::kYDimension), oHeight) ==
                            Settings::SSET_SPECIFIED;
  bool fNameOnly = false;
  if (!roFeatureServices.GetBooleanFeature(S.Member(NPV::kUseMediaByName)).GetValue(fNameOnly, DM::E_UNSUPPORTED_OK))
    fNameOnly = NamedPaperItem(GetSettings(), kroSource).IsNameOnly();
  const ValueId koSizeOption = Option(S.InEffectiveMediaCol(NPV::kMediaSizeOption));
  const ValueId koEffectiveType = Option(S.InEffectiveMediaCol(NPV::kMediaType));

  if (Supported(D.Member(NPV::kUseMediaByName)))
    roFeatureServices.GetBooleanFeature(D.Member(NPV::kUseMediaByName)).SetValue(fNameOnly);
  if (Supported(D.InMediaCol(NPV::kMediaInfo)))
    roFeatureServices.GetStringFeature(D.InMediaCol(NPV::kMediaInfo)).SetValue(csText);
  const SettingIdentifier koEditText(NPV::kNewEditNamedPaperCol, NPV::kMediaInfoPriv);
  if (Supported(koEditText)) roFeatureServices.GetStringFeature(koEditText).SetValue(csText);

  if (fNameOnly) {
    if (Supported(D.Member(NPV::kMedia)))
      SetOption(D.Member(NPV::kMedia), koName);
    else if (Supported(D.InMediaCol(NPV::kMediaKey)))
      SetOption(D.InMediaCol(NPV::kMediaKey), koName);
  } else {
    // The job level is always there; a collection below it is marked.
    if (!kroDestination.IsFeatJob())
      roFeatureServices.GetListOfFeatures(kroDestination).SetIsSpecified(true, false);
    if (Supported(D.InMediaCol(NPV::kMediaKey))) SetOption(D.InMediaCol(NPV::kMediaKey), koName);
    if (Supported(D.Member(NPV::kMediaOrMediaKeyName))) SetOption(D.Member(NPV::kMediaOrMediaKeyName), koName);
    if (Supported(D.InMediaCol(NPV::kMediaColor)))
      SetOption(D.InMediaCol(NPV::kMediaColor), Validated(koColor, D.InMediaCol(NPV::kMediaColor), koColorDefault));
    if (Supported(D.InMediaCol(NPV::kMediaOrderCount)) && iOrderCount != 0) {
      IntegerFeatureRef oOrderCount = roFeatureServices.GetIntegerFeature(D.InMediaCol(NPV::kMediaOrderCount));
      if (kfOrderCountRead)
        oOrderCount.SetValue(iOrderCount);
      else
        oOrderCount.SetIsSpecified(false, false);
    }
    if (Supported(D.InMediaCol(NPV::kMediaHoleCount))) SetOption(D.InMediaCol(NPV::kMediaHoleCount), koHoleCount);
    if (Supported(D.InMediaCol(NPV::kMediaWeightMetric))) {
      IntegerFeatureRef oWeight = roFeatureServices.GetIntegerFeature(D.InMediaCol(NPV::kMediaWeightMetric));
      if (kfWeightRead)
        oWeight.SetValue(iWeight);
      else
        oWeight.SetIsSpecified(false, false);
    }
    if (Supported(D.InMediaCol(NPV::kMediaSidesCoated))) {
      SetOption(D.InMediaCol(NPV::kMediaSidesCoated), koSidesCoated);
      SetOption(D.InMediaCol(NPV::kMediaFrontCoating), koFrontCoating);
      SetOption(D.InMediaCol(NPV::kMediaBackCoating), koBackCoating);
      SetOption(D.InMediaCol(NPV::kMediaCoating), koCoating);
    }
    if (Supported(D.InMediaCol(NPV::kMediaGrain))) SetOption(D.InMediaCol(NPV::kMediaGrain), koGrain);
    if (Supported(D.InMediaCol(NPV::kMediaTooth))) SetOption(D.InMediaCol(NPV::kMediaTooth), koTooth);
    if (Supported(D.InMediaCol(NPV::kMediaDescription)))
      SetOption(D.InMediaCol(NPV::kMediaDescription), koDescription);
    if (Supported(D.InMediaCol(NPV::kMediaRecycled)) && koRecycled.GetValueEnum() != NPM::kRecycledNone)
      SetOption(D.InMediaCol(NPV::kMediaRecycled), koRecycled);
    if (Supported(D.InMediaCol(NPV::kMediaPrePrinted)) && koPrePrinted.GetValueEnum() != NPM::kPrePrintedBlank)
      SetOption(D.InMediaCol(NPV::kMediaPrePrinted), koPrePrinted);
    if (Supported(D.InMediaCol(NPV::kMediaType)))
      SetOption(D.InMediaCol(NPV::kMediaType), Validated(oType, D.InMediaCol(NPV::kMediaType), koTypeDefault));
    const bool kfSizeSupported = Supported(D.InMediaCol(NPV::kMediaSize));
    const struct {
      bool fRead;
      const Dimension& kroLength;
      DM::tagFeatureEnum eFeature;
    } kaSides[] = {{kfWidthRead, oWidth, NPV::kXDimension}, {kfHeightRead, oHeight, NPV::kYDimension}};
    for (const auto& kr : kaSides) {
      if (kfSizeSupported && kr.fRead) {
        roFeatureServices.GetDimensionFeature(D.InMediaSize(kr.eFeature)).SetValue(kr.kroLength);
        roFeatureServices.GetDimensionFeature(D.InEffectiveMediaSize(kr.eFeature)).SetValue(kr.kroLength);
      } else if (Supported(D.InMediaCol(NPV::kMediaSizeOption))) {
        Unspecify(D.InMediaCol(NPV::kMediaSizeOption));
      }
    }
    if (Supported(D.InEffectiveMediaCol(NPV::kMediaType))) {
      // An ordered stock of the printer's own making stays an ordered stock.
      const bool kfOrdered =
          koEffectiveType.GetValueEnum() > NPM::kLastBuiltInValue && kfOrderCountRead;
      SetOption(D.InEffectiveMediaCol(NPV::kMediaType),
                kfOrdered ? ValueId(NPM::kOrderedStock)
                          : Validated(koEffectiveType, D.InEffectiveMediaCol(NPV::kMediaType), koTypeDefault));
    }
    if (!D.EndsIn(NPV::kPclTrayTempCol) && koSizeOption.GetValueEnum() != DM::VAL_UNSPECIFIED &&
        Supported(D.InEffectiveMediaCol(NPV::kMediaSizeOption)))
      SetOption(D.InEffectiveMediaCol(NPV::kMediaSizeOption), koSizeOption);
  }

  // From which list a paper in a job or a collection came.
  if (S.EndsIn(NPV::kMediaColDatabase) && !D.EndsIn(NPV::kMediaColDatabase) &&
      Supported(D.Member(NPV::kNamedPaperListOrigin)))
    SetOption(D.Member(NPV::kNamedPaperListOrigin),
              ValueId(PathIncludesFeature(kroSource, NPV::kUserPaperCol) ? NPV::kNamedPaperUser
                                                                          : NPV::kNamedPaperPrinter));

  ListOfFeaturesRef oEffective = roFeatureServices.GetListOfFeatures(D.EffectiveMediaCol());
  oEffective.SetIsSpecified(false, false);
  if (!fNameOnly) {
    oEffective.SetIsSpecified(true, false);
    const SettingIdentifier koEffectiveSize(D.EffectiveMediaCol(), NPV::kMediaSize);
    if ((kfWidthRead || kfHeightRead) && !GetSettings().IsSpecified(koEffectiveSize))
      roFeatureServices.GetListOfFeatures(koEffectiveSize).SetIsSpecified(true, false);
  }

  oMassSet.End();
}
