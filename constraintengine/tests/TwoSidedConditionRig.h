#pragma once
// Three integer features over the fake host for the conditions that read
// more than one feature (expressions, calculated and feature-relation
// conditions): values, user changes and current priorities are set by the
// test, and what a condition writes is read back from the host.
#include "FeatureKindRig.h"
#include "IntegerValue.h"

namespace twosided {

namespace DM = DataModelIds;

constexpr DM::tagFeatureEnum kF = DM::FEAT_ADJUST_BW_DARKNESS_VALUE;
constexpr DM::tagFeatureEnum kL = DM::FEAT_ADJUST_CONTRAST;
constexpr DM::tagFeatureEnum kR = DM::FEAT_ADJUST_CYAN_RED;
constexpr int kNone = -99999;

class Rig : public kindtest::Rig {
 public:
  Rig() : kindtest::Rig(enginetest::At(kF)) {}
  OdqSharedPtr<FeatureInfo> Info(DM::tagFeatureEnum eFeature) { return Host().GetFeatureInfo(enginetest::At(eFeature), true); }
  // A value the model holds (kNone for none); a user change also marks it changed.
  void Set(DM::tagFeatureEnum eFeature, int iValue, bool fByUser = false) {
    Host().SetValue(enginetest::At(eFeature),
                    iValue == kNone ? OdqSharedPtr<AttributeValue>() : OdqSharedPtr<AttributeValue>(new IntegerValue(iValue)));
    Info(eFeature)->ClearCurrentValueCache();
    if (fByUser) Info(eFeature)->OnCurrentValueChanged();
  }
  // A larger number ranks lower.
  void Rank(DM::tagFeatureEnum eFeature, DWORD dwRank) { Info(eFeature)->GetCurrentFeaturePriority() = FeaturePriority{1, dwRank}; }
  // The model's value (kNone for none).
  int Current(DM::tagFeatureEnum eFeature) {
    const OdqSharedPtr<AttributeValue> shpo = Host().GetCurrentValue(enginetest::At(eFeature));
    return shpo && shpo->IsSpecified() && shpo->GetAttributeValueType() == AttributeValue::AVTE_INTEGER
               ? static_cast<const IntegerValue&>(*shpo).GetValue()
               : kNone;
  }
  // The last integer the constraints wrote to the feature (kNone for none).
  int Written(DM::tagFeatureEnum eFeature) {
    int iLast = kNone;
    for (const auto& kroWrite : Host().GetWrites())
      if (kroWrite.eKind == FakeConstraintHost::WRITE_VALUE && kroWrite.oSetting == enginetest::At(eFeature) &&
          kroWrite.shpoValue && kroWrite.shpoValue->GetAttributeValueType() == AttributeValue::AVTE_INTEGER)
        iLast = static_cast<const IntegerValue&>(*kroWrite.shpoValue).GetValue();
    return iLast;
  }
  // A constraint "trigger context present => target" over the given informations.
  ConstraintMkII* AddOver(const Condition& kroTarget, std::vector<OdqSharedPtr<FeatureInfo>> vInfos,
                          const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    vInfos.insert(vInfos.begin(), Host().GetFeatureInfo(enginetest::At(enginetest::kMediaCol), true));
    vpoConstraints.emplace_back(new ConstraintMkII(&oEngine.Get(), *enginetest::Present(enginetest::kMediaCol).GetICondition(),
                                                   *kroTarget.GetICondition(), kroOptions, CXString(), CXString(),
                                                   CXString(), vInfos));
    return vpoConstraints.back().get();
  }
};

}  // namespace twosided
