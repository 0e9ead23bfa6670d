// The copy of one paper's settings from one collection of the current
// settings to another (the job, a list entry, the edit area): feature by
// feature, only what the destination supports, unoffered colours and types
// replaced by the source's defaults, name-only papers by their name alone.
#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "NamedPaperItem.h"
#include "NamedPaperMediaValues.h"
#include "NamedPaperServices.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "StringFeatureRef.h"
#include "ValueId.h"

namespace DM = DataModelIds;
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
    return SettingIdentifier(kroRoot, DM::FEAT_MEDIA_COL, eFeature);
  }
  SettingIdentifier InMediaSize(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(SettingIdentifier(kroRoot, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE), eFeature);
  }
  SettingIdentifier EffectiveMediaCol() const {
    return SettingIdentifier(kroRoot, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
  }
  SettingIdentifier InEffectiveMediaCol(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(EffectiveMediaCol(), eFeature);
  }
  SettingIdentifier InEffectiveMediaSize(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(SettingIdentifier(EffectiveMediaCol(), DM::FEAT_MEDIA_SIZE), eFeature);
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
  const bool kfRunTimeValuesKept = Supported(SettingIdentifier(DM::FEAT_PRIV_UI_NAMED_PAPER));
  // A value the destination does not offer falls back (a name made at run
  // time stays where the named-paper interface is on).
  auto Validated = [&](const ValueId& kroValue, const SettingIdentifier& kroTarget,
                       const ValueId& kroFallback) {
    if (kfRunTimeValuesKept && kroValue.GetValueEnum() > DM::VAL_LAST_BUILT_IN_ENUM_VALUE) return kroValue;
    if (kroValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return kroFallback;
    const OdqUniquePtr<const OptionCapability> kapoCapability =
        roFeatureServices.GetOptionFeature(kroTarget).GetOptionCapabilities();
    if (kapoCapability)
      for (int i = 0; i < kapoCapability->GetNumberOfValues(); ++i)
        if (kapoCapability->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId() == kroValue)
          return kroValue;
    return kroFallback;
  };

  NamedPaperCopyMassSet oMassSet(roFeatureServices);

  // The source's values.
  const ValueId koName =
      Option(S.EndsIn(DM::FEAT_MEDIA_COL_DATABASE) ? S.InMediaCol(DM::FEAT_MEDIA_KEY)
                                                   : S.Member(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME));
  const ValueId koColor = Option(S.InMediaCol(DM::FEAT_MEDIA_COLOR));
  const ValueId koColorDefault = OptionDefault(S.InMediaCol(DM::FEAT_MEDIA_COLOR));
  int iOrderCount = 0;
  const bool kfOrderCountRead =
      NPM::ReadStoredInteger(GetSettings(), S.InMediaCol(DM::FEAT_MEDIA_ORDER_COUNT), iOrderCount) &&
      iOrderCount != 0;
  const ValueId koHoleCount = Option(S.InMediaCol(DM::FEAT_MEDIA_HOLE_COUNT));
  int iWeight = 0;
  const bool kfWeightRead =
      Supported(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC)) &&
      NPM::ReadStoredInteger(GetSettings(), S.InMediaCol(DM::FEAT_MEDIA_WEIGHT_METRIC), iWeight);
  const ValueId koFrontCoating = Option(S.InMediaCol(DM::FEAT_MEDIA_FRONT_COATING));
  const ValueId koBackCoating = Option(S.InMediaCol(DM::FEAT_MEDIA_BACK_COATING));
  const ValueId koSidesCoated = Option(S.InMediaCol(DM::FEAT_MEDIA_SIDES_COATED));
  const bool kfCoated =
      koSidesCoated.GetValueEnum() != DM::VAL_UNSPECIFIED && koSidesCoated.GetValueEnum() != DM::VAL_MEDIA_SIDES_COATED_UNCOATED;
  const ValueId koCoating =
      kfCoated ? Option(S.InMediaCol(DM::FEAT_MEDIA_COATING)) : ValueId(DM::VAL_UNSPECIFIED);
  const ValueId koGrain = Option(S.InMediaCol(DM::FEAT_MEDIA_GRAIN));
  const ValueId koTooth = Option(S.InMediaCol(DM::FEAT_MEDIA_TOOTH));
  CXString csText;
  if (Supported(SettingIdentifier(DM::FEAT_MEDIA_INFO))) {
    const SettingIdentifier koTextSource =
        PathIncludesFeature(kroSource, DM::FEAT_NEW_EDIT_NAMED_PAPER_COL)
            ? SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL, DM::FEAT_MEDIA_INFO_PRIV)
            : S.InMediaCol(DM::FEAT_MEDIA_INFO);
    roFeatureServices.GetStringFeature(koTextSource).GetValue(csText, DM::E_UNSUPPORTED_OK);
  }
  const ValueId koDescription = Option(S.InMediaCol(DM::FEAT_MEDIA_DESCRIPTION));
  const ValueId koPrePrinted = Option(S.InMediaCol(DM::FEAT_MEDIA_PRE_PRINTED));
  ValueId oType = Option(S.InMediaCol(DM::FEAT_MEDIA_TYPE));
  const ValueId koTypeDefault = OptionDefault(S.InMediaCol(DM::FEAT_MEDIA_TYPE));
  const ValueId koRecycled = Option(S.InMediaCol(DM::FEAT_MEDIA_RECYCLED));
  // A recycled paper takes the destination's default type.
  if (koRecycled.GetValueEnum() != DM::VAL_UNSPECIFIED) oType = ValueId(DM::VAL_UNSPECIFIED);
  Dimension oWidth, oHeight;
  // A paper without a size has none: no default size is made up for it.
  const bool kfWidthRead = GetSettings().GetDimensionValue(S.InMediaSize(DM::FEAT_X_DIMENSION), oWidth) ==
                           Settings::SSET_SPECIFIED;
  const bool kfHeightRead = GetSettings().GetDimensionValue(S.InMediaSize(DM::FEAT_Y_DIMENSION), oHeight) ==
                            Settings::SSET_SPECIFIED;
  bool fNameOnly = false;
  if (!roFeatureServices.GetBooleanFeature(S.Member(DM::FEAT_USE_MEDIA_BY_NAME))
           .GetValue(fNameOnly, DM::E_UNSUPPORTED_OK))
    fNameOnly = NamedPaperItem(GetSettings(), kroSource).IsNameOnly();
  const ValueId koSizeOption = Option(S.InEffectiveMediaCol(DM::FEAT_MEDIA_SIZE_OPTION));
  const ValueId koEffectiveType = Option(S.InEffectiveMediaCol(DM::FEAT_MEDIA_TYPE));

  if (Supported(D.Member(DM::FEAT_USE_MEDIA_BY_NAME)))
    roFeatureServices.GetBooleanFeature(D.Member(DM::FEAT_USE_MEDIA_BY_NAME)).SetValue(fNameOnly);
  if (Supported(D.InMediaCol(DM::FEAT_MEDIA_INFO)))
    roFeatureServices.GetStringFeature(D.InMediaCol(DM::FEAT_MEDIA_INFO)).SetValue(csText);
  const SettingIdentifier koEditText(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL, DM::FEAT_MEDIA_INFO_PRIV);
  if (Supported(koEditText)) roFeatureServices.GetStringFeature(koEditText).SetValue(csText);

  if (fNameOnly) {
    if (Supported(D.Member(DM::FEAT_MEDIA)))
      SetOption(D.Member(DM::FEAT_MEDIA), koName);
    else if (Supported(D.InMediaCol(DM::FEAT_MEDIA_KEY)))
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_KEY), koName);
  } else {
    // The job level is always there; a collection below it is marked.
    if (!kroDestination.IsFeatJob())
      roFeatureServices.GetListOfFeatures(kroDestination).SetIsSpecified(true, false);
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_KEY))) SetOption(D.InMediaCol(DM::FEAT_MEDIA_KEY), koName);
    if (Supported(D.Member(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME)))
      SetOption(D.Member(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), koName);
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_COLOR)))
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_COLOR),
                Validated(koColor, D.InMediaCol(DM::FEAT_MEDIA_COLOR), koColorDefault));
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_ORDER_COUNT)) && iOrderCount != 0) {
      IntegerFeatureRef oOrderCount =
          roFeatureServices.GetIntegerFeature(D.InMediaCol(DM::FEAT_MEDIA_ORDER_COUNT));
      if (kfOrderCountRead)
        oOrderCount.SetValue(iOrderCount);
      else
        oOrderCount.SetIsSpecified(false, false);
    }
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_HOLE_COUNT)))
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_HOLE_COUNT), koHoleCount);
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_WEIGHT_METRIC))) {
      IntegerFeatureRef oWeight =
          roFeatureServices.GetIntegerFeature(D.InMediaCol(DM::FEAT_MEDIA_WEIGHT_METRIC));
      if (kfWeightRead)
        oWeight.SetValue(iWeight);
      else
        oWeight.SetIsSpecified(false, false);
    }
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_SIDES_COATED))) {
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_SIDES_COATED), koSidesCoated);
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_FRONT_COATING), koFrontCoating);
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_BACK_COATING), koBackCoating);
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_COATING), koCoating);
    }
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_GRAIN))) SetOption(D.InMediaCol(DM::FEAT_MEDIA_GRAIN), koGrain);
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_TOOTH))) SetOption(D.InMediaCol(DM::FEAT_MEDIA_TOOTH), koTooth);
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_DESCRIPTION)))
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_DESCRIPTION), koDescription);
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_RECYCLED)) && koRecycled.GetValueEnum() != DM::VAL_MEDIA_RECYCLED_NONE)
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_RECYCLED), koRecycled);
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_PRE_PRINTED)) && koPrePrinted.GetValueEnum() != DM::VAL_MEDIA_PRE_PRINTED_BLANK)
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_PRE_PRINTED), koPrePrinted);
    if (Supported(D.InMediaCol(DM::FEAT_MEDIA_TYPE)))
      SetOption(D.InMediaCol(DM::FEAT_MEDIA_TYPE),
                Validated(oType, D.InMediaCol(DM::FEAT_MEDIA_TYPE), koTypeDefault));
    const bool kfSizeSupported = Supported(D.InMediaCol(DM::FEAT_MEDIA_SIZE));
    const struct {
      bool fRead;
      const Dimension& kroLength;
      DM::tagFeatureEnum eFeature;
    } kaSides[] = {{kfWidthRead, oWidth, DM::FEAT_X_DIMENSION},
                   {kfHeightRead, oHeight, DM::FEAT_Y_DIMENSION}};
    for (const auto& kr : kaSides) {
      if (kfSizeSupported && kr.fRead) {
        roFeatureServices.GetDimensionFeature(D.InMediaSize(kr.eFeature)).SetValue(kr.kroLength);
        roFeatureServices.GetDimensionFeature(D.InEffectiveMediaSize(kr.eFeature)).SetValue(kr.kroLength);
      } else if (Supported(D.InMediaCol(DM::FEAT_MEDIA_SIZE_OPTION))) {
        Unspecify(D.InMediaCol(DM::FEAT_MEDIA_SIZE_OPTION));
      }
    }
    if (Supported(D.InEffectiveMediaCol(DM::FEAT_MEDIA_TYPE))) {
      // An ordered stock of the printer's own making stays an ordered stock.
      const bool kfOrdered =
          koEffectiveType.GetValueEnum() > DM::VAL_LAST_BUILT_IN_ENUM_VALUE && kfOrderCountRead;
      SetOption(D.InEffectiveMediaCol(DM::FEAT_MEDIA_TYPE),
                kfOrdered
                    ? ValueId(DM::VAL_MEDIA_TYPE_ORDERED_STOCK)
                    : Validated(koEffectiveType, D.InEffectiveMediaCol(DM::FEAT_MEDIA_TYPE), koTypeDefault));
    }
    if (!D.EndsIn(DM::FEAT_UI_PCL_TRAY_TEMP_COL) && koSizeOption.GetValueEnum() != DM::VAL_UNSPECIFIED &&
        Supported(D.InEffectiveMediaCol(DM::FEAT_MEDIA_SIZE_OPTION)))
      SetOption(D.InEffectiveMediaCol(DM::FEAT_MEDIA_SIZE_OPTION), koSizeOption);
  }

  // From which list a paper in a job or a collection came.
  if (S.EndsIn(DM::FEAT_MEDIA_COL_DATABASE) && !D.EndsIn(DM::FEAT_MEDIA_COL_DATABASE) &&
      Supported(D.Member(DM::FEAT_NAMED_PAPER_LIST_ORIGIN)))
    SetOption(
        D.Member(DM::FEAT_NAMED_PAPER_LIST_ORIGIN),
        ValueId(PathIncludesFeature(kroSource, DM::FEAT_USER_PAPER_COL) ? DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER
                                                                             : DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER));

  ListOfFeaturesRef oEffective = roFeatureServices.GetListOfFeatures(D.EffectiveMediaCol());
  oEffective.SetIsSpecified(false, false);
  if (!fNameOnly) {
    oEffective.SetIsSpecified(true, false);
    const SettingIdentifier koEffectiveSize(D.EffectiveMediaCol(), DM::FEAT_MEDIA_SIZE);
    if ((kfWidthRead || kfHeightRead) && !GetSettings().IsSpecified(koEffectiveSize))
      roFeatureServices.GetListOfFeatures(koEffectiveSize).SetIsSpecified(true, false);
  }

  oMassSet.End();
}
