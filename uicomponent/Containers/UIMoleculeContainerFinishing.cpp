// The container's finishing reconciliation: the single staple, punch, fold
// and booklet choices give way to pad printing, trimming and
// multi-finishing as the rules below decide.
#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "UIDescriptors.h"
#include "UIMoleculeContainer.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace finishingreconcile {

namespace DM = DataModelIds;

SettingIdentifier Path(std::initializer_list<int32_t> il) {
  SettingIdentifier o;
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

struct Access {
  DataModelFeatureServices& ro;
  bool Supported(const SettingIdentifier& k) { return ro.IsFeatureSupported(k, true); }
  bool Boolean(int32_t i) {
    const SettingIdentifier k = Path({i});
    bool f = false;
    if (Supported(k)) ro.GetBooleanFeature(k).GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }
  int32_t Option(const SettingIdentifier& k) {
    if (!Supported(k)) return 0;
    ValueId o;
    return ro.GetOptionFeature(k).GetValue(o, DM::E_UNSUPPORTED_OK) ? static_cast<int32_t>(o.GetValueEnum()) : 0;
  }
  bool Specified(const SettingIdentifier& k) { return Supported(k) && ro.GetFeature(k)->IsSpecified(); }
};

// The single choices in the order they are cleared, with what they become
// (0: unspecified; -1: false).
struct ClearedChoice {
  std::initializer_list<int32_t> path;
  int32_t iValue;
};

}  // namespace finishingreconcile

void UIMoleculeContainer::reconcileFinishingSelections(const SettingIdentifier& kroChanged, bool fForceReset,
                                                       bool fMultiRule) {
  namespace fr = finishingreconcile;
  if (m_pFeatureServices == nullptr) return;
  fr::Access o{*m_pFeatureServices};
  const bool fPad = o.Boolean(DM::FEAT_FINISHING_PAD_DIALOG);
  const bool fTrim = o.Boolean(DM::FEAT_FINISHING_TRIMMING_DIALOG);
  const int32_t iTrimValue = o.Option(fr::Path(
      {DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM}));
  int iMulti = 0;
  for (int32_t i : {DM::FEAT_UI_FINSHING_MULTI_STAPLE, DM::FEAT_UI_FINSHING_MULTI_PUNCH,
                    DM::FEAT_UI_FINSHING_MULTI_Z_FOLD})
    iMulti += o.Specified(fr::Path({i})) ? 1 : 0;
  const bool fMulti = iMulti >= 2;
  const int32_t iPadStatus = o.Option(fr::Path({DM::FEAT_PRIV_UI_PAD_PRINT_STATUS}));
  const bool fPadDisabled = fPad && iPadStatus == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED;
  const bool fTrimNotTopBottom = fTrim && iTrimValue != DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM;
  bool fClear = false;
  if (fPadDisabled)
    fClear = true;
  else if (fTrimNotTopBottom || (fForceReset && !fPad && !fTrim))
    fClear = true;
  else if (!fMultiRule && !fMulti)
    fClear = false;
  else if (fMulti)
    fClear = !fPad && iPadStatus == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED;
  else
    fClear = !fPad;
  if (fClear) {
    static const fr::ClearedChoice kaChoices[] = {
        {{317}, 0},
        {{319}, 0},
        {{1152}, 0},
        {{1153}, 0},
        {{955}, 0},
        {{318}, 0},
        {{320}, 0},
        {{321}, 0},
        {{322}, 0},
        {{761}, 0},
        {{323}, 0},
        {{2380}, 0},
        {{DM::FEAT_PRIV_UI_PAD_PRINT_STATUS}, DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED},
        {{410}, 0},
        {{DM::FEAT_UI_FINSHING_MULTI_FLAG}, -1},
        {{146}, 0},
        {{DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM}, 0},
        {{DM::FEAT_JOB, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM}, 0},
    };
    const DataModelIds::tagFeatureEnum eChanged = kroChanged.GetLeafFeatureEnum();
    for (const fr::ClearedChoice& kr : kaChoices) {
      const SettingIdentifier k = fr::Path(kr.path);
      if (!o.Supported(k) || !o.Specified(k) || k.GetLeafFeatureEnum() == eChanged) continue;
      if (kr.iValue < 0)
        m_pFeatureServices->GetBooleanFeature(k).SetValue(false);
      else
        m_pFeatureServices->GetOptionFeature(k).SetValue(
            ValueId(static_cast<DataModelIds::tagValueEnum>(kr.iValue != 0 ? kr.iValue : DataModelIds::VAL_UNSPECIFIED)), true,
            false);
    }
  }
  const SettingIdentifier kNone = fr::Path({DM::FEAT_UI_FINSHING_NONE});
  if ((fPadDisabled || fTrimNotTopBottom) && o.Supported(kNone) && !o.Specified(kNone))
    m_pFeatureServices->GetBooleanFeature(kNone).SetValue(true);
}

bool UIMoleculeContainer::runFinishingAction(const UIDialogActionData& krAction) {
  if (m_pFeatureServices == nullptr) return true;
  const SettingIdentifier oSetting = krAction.getSettingIdentifier(m_oFeaturePath);
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return true;
  m_pFeatureServices->GetOptionFeature(oSetting).SetValue(
      ValueId(static_cast<DataModelIds::tagValueEnum>(krAction.record().iValue)), true, false);
  const int32_t iCode = krAction.record().iCode;
  reconcileFinishingSelections(oSetting, iCode == kActionFinishingForceReset, iCode == kActionFinishingMultiRule);
  return true;
}
