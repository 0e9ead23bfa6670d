#pragma once
// A condition on the input tray whose values are the trays of one kind: the
// tray itself (kind 1) or the tray's media type (kind 0). Specializing
// registers the condition with its handler, which installs and keeps the
// value set.
#include "MultiValueCondition.h"

class TrayMediaTypeHandler;

class HUBMODEL_API TrayTypeCondition : public MultiValueCondition {
 public:
  enum TrayTypeEnum : int32_t { TRAY_TYPE_MEDIA_TYPE = 0, TRAY_TYPE_TRAY = 1 };

  // Starts with an empty value set.
  TrayTypeCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                    int32_t iTrayType, TrayMediaTypeHandler& roHandler, const ConditionOptions& kroOptions);
  ~TrayTypeCondition() override;

  int32_t GetTrayType() const { return m_iTrayType; }
  TrayMediaTypeHandler& GetHandler() const { return *m_poHandler; }
  // The specialized setting; unspecialized, a reported media-col /
  // input-tray.
  OdqSharedPtr<SettingIdentifier> GeInputTrayOptionFeature() const;

  void Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                  bool fIsTrigger) override;
  OdqSharedPtr<IConditionMkII> Clone() const override;
  OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const override;
  bool IsEqual(const IConditionMkII& kroOther) const override;
  void Dump(bool, uint64_t) const override {}

 private:
  TrayTypeCondition(const TrayTypeCondition& kroOther);
  TrayTypeCondition& operator=(const TrayTypeCondition&) = delete;

  int32_t m_iTrayType;
  TrayMediaTypeHandler* m_poHandler;
};
