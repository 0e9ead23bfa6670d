#pragma once
// What the media type and media name handler tests read back: the values a
// setting offers, and the order in which changes happen.
#include <cstdint>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "FeatureChangeNotification.h"
#include "IObserver.h"

namespace mediasynctests {

// The supported values, in the order the capabilities hold them.
inline std::vector<int32_t> OfferedValues(capabilitiestests::CapabilitiesTestModel& roModel,
                                          const SettingIdentifier& kroSetting) {
  std::vector<ValueId> vValues;
  roModel.m_oCapabilities.GetSupportedValues(kroSetting, vValues);
  std::vector<int32_t> vNumbers;
  for (const ValueId& kro : vValues) vNumbers.push_back(kro.GetValueEnum());
  return vNumbers;
}

// The leaf features of the single changes it hears (an immediate
// registration), as they happen.
class LeafRecorder : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    if (const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&kroNotification))
      vLeaves.push_back(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
  }
  std::vector<int32_t> vLeaves;
};

}  // namespace mediasynctests
