#pragma once
// The reads the image choosers share: option values, booleans and support,
// at the top of the model or under a molecule's context, by feature number.
// Private to the image requester's sources.
#include <initializer_list>

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace imagereads {

inline SettingIdentifier Top(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DataModelIds::tagFeatureEnum>(i));
  return o;
}
inline SettingIdentifier Under(const ListOfFeaturesRef& kroContext, std::initializer_list<int> il) {
  SettingIdentifier o(kroContext.GetFeatureIdWithContextRef());
  for (int i : il) o.PushFeature(static_cast<DataModelIds::tagFeatureEnum>(i));
  return o;
}
// The option's value number; 5001 when unset.
inline int Opt(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
inline bool Supported(DataModelFeatureServices& ro, const SettingIdentifier& kro) { return ro.IsFeatureSupported(kro, true); }
// The boolean's value; pfRead tells whether it could be read.
inline bool Bool(DataModelFeatureServices& ro, const SettingIdentifier& kro, bool* pfRead = nullptr) {
  bool f = false;
  const bool kfRead = ro.GetBooleanFeature(kro).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  if (pfRead != nullptr) *pfRead = kfRead;
  return kfRead && f;
}
// The value numbers of a list of option values, in order.
template <class Visit>
void ForEachListValue(DataModelFeatureServices& ro, const SettingIdentifier& kro, Visit visit) {
  const ListOfValuesRef koList = ro.GetListOfValues(kro);
  const unsigned int kuiCount = koList.GetNumItems();
  for (unsigned int i = 0; i < kuiCount; ++i) visit(static_cast<int>(koList.GetOptionFeature(i).GetValue().GetValueEnum()));
}

}  // namespace imagereads
