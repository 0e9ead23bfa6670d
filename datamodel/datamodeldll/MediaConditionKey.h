#pragma once
// What the media-size conditions are ordered by before their own members:
// the setting their feature information names (the job level while the
// condition is not specialized) and the interpreted treatment of
// unspecified values.
#include "ConditionOptions.h"
#include "SettingIdentifier.h"

class SimpleCondition;

class MediaConditionKey {
 public:
  explicit MediaConditionKey(const SimpleCondition& kroCondition);

  bool operator==(const MediaConditionKey& kroOther) const;
  // The setting first (capability type, then components), then the treatment.
  bool operator<(const MediaConditionKey& kroOther) const;

 private:
  SettingIdentifier m_oSetting;
  ConditionOptions::TreatmentOfUnspecifiedEnum m_eTreatment;
};
