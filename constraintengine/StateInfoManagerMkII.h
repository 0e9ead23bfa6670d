#pragma once
// The engine's answers to the model's questions about how constraints
// present a feature, its "unspecified" choice and its options, read from the
// feature informations the host keeps (never creating one). A setting whose
// leaf carries item 0 answers as the setting without it; an unconstrained
// setting is enabled, shown and uncleared, without texts, at priority
// 10000000. Option aliases registered by data sources are kept once each.
#include <map>
#include <set>

#include "IStateInfoManager.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

class FeatureInfo;
class IConstraintEngineMkIIHost;

class HUBMODEL_API StateInfoManagerMkII : public IStateInfoManager {
 public:
  struct AliasRecord {
    SettingIdentifier oSetting;
    ValueId oValue;
    SettingIdentifier oSetting2;
    bool operator<(const AliasRecord& kroOther) const;
  };
  typedef std::map<int32_t, std::set<AliasRecord>> AliasMapType;

  explicit StateInfoManagerMkII(IConstraintEngineMkIIHost* poHost);
  ~StateInfoManagerMkII() override;

  OdqSharedPtr<InterpretedState> GetInterpretedState(const SettingIdentifier& kroSetting) override;
  OdqSharedPtr<InterpretedState> GetUnspecifiedInterpretedState(const SettingIdentifier& kroSetting) override;
  // A feature of another kind than option appends nothing.
  void GetOptionInterpretedStates(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues,
                                  VecStateType& rvoStates, bool fFlag, CXString& rcsInfoText,
                                  CXString& rcsCbrText) override;
  void AddOptionConstrAlias(const SettingIdentifier& kroSetting, const ValueId& kroValue,
                            const SettingIdentifier& kroSetting2, const ValueId& kroValue2) override;

  // Keyed by the second value's number.
  const AliasMapType& GetOptionConstrAliases() const { return m_mapAliases; }

 private:
  OdqSharedPtr<FeatureInfo> FindFeatureInfo(const SettingIdentifier& kroSetting) const;

  IConstraintEngineMkIIHost* m_poHost;
  AliasMapType m_mapAliases;
};
