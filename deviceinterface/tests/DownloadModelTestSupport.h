#pragma once
// Model pieces of the tests of download objects that write into the model:
// paths, values, a data source built from a table of features and options,
// an observer that counts one event.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IObserver.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "ValueId.h"

namespace dlmodel {

inline FeatureId F(const char16_t* psz) { return FeatureId(CXString(psz)); }
inline SettingIdentifier Path(std::initializer_list<const char16_t*> il) {
  SettingIdentifier o;
  for (const char16_t* psz : il) o.PushFeature(F(psz));
  return o;
}
inline ValueId V(const char16_t* pszFeature, const char16_t* pszValue) { return ValueId(F(pszFeature), CXString(pszValue)); }
inline std::vector<ValueId> Values(const char16_t* pszFeature, std::initializer_list<const char16_t*> il) {
  std::vector<ValueId> v;
  for (const char16_t* psz : il) v.push_back(V(pszFeature, psz));
  return v;
}
inline std::u16string Keyword(const ValueId& kro) { return kro.GetValueName().GetLpcwstr(); }
inline std::u16string Keywords(const std::vector<ValueId>& krv) {
  std::u16string str;
  for (const ValueId& kro : krv) str += (str.empty() ? u"" : u" ") + Keyword(kro);
  return str;
}

// One supported feature: its path and, for an option, its values (the
// first also the current value).
struct FeatureRow {
  std::vector<const char16_t*> vPath;
  std::vector<const char16_t*> vValues;
};

class TableSource : public DataSource {
 public:
  explicit TableSource(std::vector<FeatureRow> v) : m_vRows(std::move(v)) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    for (const FeatureRow& kr : m_vRows) {
      SettingIdentifier oParent;
      for (size_t i = 0; i + 1 < kr.vPath.size(); ++i) oParent.PushFeature(F(kr.vPath[i]));
      FeatureIdList oList;
      oList.AddFeature(F(kr.vPath.back()));
      roCaps.AddListOfFeaturesSupportedCapability(oParent, oList, true);
      if (kr.vValues.empty()) continue;
      SettingIdentifier oPath(oParent, F(kr.vPath.back()));
      std::vector<ValueId> v;
      for (const char16_t* psz : kr.vValues) v.push_back(V(kr.vPath.back(), psz));
      roCaps.AddOptionsCapability(oPath, v, false);
    }
  }
  void UpdateCurrentSettings(FeatureServices& ro) override {
    auto& roServices = static_cast<DataModelFeatureServices&>(ro);
    for (const FeatureRow& kr : m_vRows)
      if (kr.vPath.size() == 1 && !kr.vValues.empty())
        roServices.GetOptionFeature(Path({kr.vPath[0]})).SetValue(V(kr.vPath[0], kr.vValues[0]), true, false);
  }

 private:
  std::vector<FeatureRow> m_vRows;
};

// Counts one event of the model.
class EventCounter : public IObserver {
 public:
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (dynamic_cast<const EventNotification*>(&kro) != nullptr) ++m_c;
  }
  int m_c = 0;
};

inline DataModelFeatureServices& Services(DataModelManager& ro) {
  return static_cast<DataModelFeatureServices&>(ro.GetFeatureServices());
}
inline std::u16string OptionOf(DataModelManager& ro, const SettingIdentifier& kroPath) {
  ValueId o(DataModelIds::VAL_UNSPECIFIED);
  Services(ro).GetOptionFeature(kroPath).GetValue(o, DataModelIds::E_UNSUPPORTED_OK);
  return Keyword(o);
}
inline std::u16string OptionsOf(DataModelManager& ro, const SettingIdentifier& kroPath) {
  std::vector<ValueId> v;
  ro.GetCapabilitiesIntegrator().GetSupportedValues(kroPath, v);
  return Keywords(v);
}

}  // namespace dlmodel
