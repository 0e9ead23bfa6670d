#pragma once
// A model for the summary generators' tests: the UI test model with the
// features, collection members and option values a test names, a string
// generator over it, and builders of summary control data (items with
// labels). Settings are addressed by their feature path from the top.
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "../../GuiDll/tests/PanelkitTestModel.h"
#include "../../../testsupport/RecordedReports.h"
#include "DataModelManager.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "StringFeatureRef.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEntryControlData.h"
#include "ValueId.h"

namespace summarytest {

namespace DM = DataModelIds;
using paneltest::F;
using paneltest::V;
using SumPath = std::vector<int32_t>;

// What a test's printer supports: lists (the empty path is the top) with
// their members, option capabilities by path.
struct SummaryFacts {
  std::vector<std::pair<SumPath, SumPath>> vLists;
  std::vector<std::pair<SumPath, std::vector<int32_t>>> vOptions;
  std::function<void(SourceDataIntegratorInterfaces&)> fnMore = nullptr;
};

inline SettingIdentifier At(const SumPath& kv) {
  SettingIdentifier o;
  for (int32_t i : kv) o.PushFeature(F(i));
  return o;
}

class FactsSource : public DataSource {
 public:
  explicit FactsSource(SummaryFacts o) : m_o(std::move(o)) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    for (const auto& [kvList, kvMembers] : m_o.vLists) {
      FeatureIdList o;
      for (int32_t i : kvMembers) o.AddFeature(F(i));
      roCaps.AddListOfFeaturesSupportedCapability(At(kvList), o, true);
    }
    for (const auto& [kvPath, kvValues] : m_o.vOptions) {
      std::vector<ValueId> v;
      for (int32_t i : kvValues) v.push_back(ValueId(V(i)));
      roCaps.AddOptionsCapability(At(kvPath), v, true);
    }
    if (m_o.fnMore) m_o.fnMore(ro);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  SummaryFacts m_o;
};

class Host {
 public:
  explicit Host(SummaryFacts o) : m_oSource(std::move(o)) {
    m_pModel = &m_oFixture.Build({&m_oSource});
    m_apoStrings = std::make_unique<UIDataDrivenStringGenerator>(m_pModel, &m_oFixture.Loader(), &m_oFixture.Product());
  }
  DataModelManager& Model() { return *m_pModel; }
  UIDataDrivenStringGenerator* Strings() { return m_apoStrings.get(); }
  ListOfFeaturesRef Top() { return m_pModel->GetFeatures(); }
  void Option(const SumPath& kv, int32_t iValue) {
    m_pModel->GetOptionFeature(At(kv)).SetValue(ValueId(V(iValue)), true, false);
  }
  void Integer(const SumPath& kv, int i) { m_pModel->GetIntegerFeature(At(kv)).SetValue(i); }
  void String(const SumPath& kv, const char16_t* psz) { m_pModel->GetStringFeature(At(kv)).SetValue(CXString(psz)); }

 private:
  paneltest::UiModelFixture m_oFixture;
  FactsSource m_oSource;
  DataModelManager* m_pModel = nullptr;
  std::unique_ptr<UIDataDrivenStringGenerator> m_apoStrings;
};

// A summary control (kind 10) with its items; the records live as long as it.
class Control {
 public:
  struct Item {
    int32_t iFeature;
    const char16_t* pszLabel = nullptr;  // null: no label
    int32_t iRequest = 0;
  };
  Control(std::initializer_list<Item> il, int iGenerator = 1) {
    for (const Item& kr : il) {
      UISummaryItemRecord o{static_cast<UIFeatureReference>(kr.iFeature), kr.iRequest};
      o.label = kr.pszLabel != nullptr ? reinterpret_cast<UITextField>(kr.pszLabel) : 0;
      m_vItems.push_back(o);
    }
    m_oSummary = UISummaryRecord{40, iGenerator, 0, nullptr, 0, m_vItems.data(), static_cast<int32_t>(m_vItems.size())};
    m_oControl = UIControlRecord{10, static_cast<UIFeatureReference>(1), &m_oSummary};
    m_apoData = std::make_unique<UISummaryControlData>(&m_oControl);
  }
  const UISummaryControlData* Data() const { return m_apoData.get(); }

 private:
  std::vector<UISummaryItemRecord> m_vItems;
  UISummaryRecord m_oSummary{};
  UIControlRecord m_oControl{};
  std::unique_ptr<UISummaryControlData> m_apoData;
};

inline std::u16string Str(const CXString& krcs) {
  return std::u16string(krcs.GetLpcwstr(), static_cast<size_t>(krcs.GetLength()));
}
inline std::u16string Text(UINT uId) { return Str(TextResourceLoader::LoadStringW(uId)); }
inline std::u16string Display(int32_t iValue) { return Str(ValueId(V(iValue)).GetDisplayString()); }

}  // namespace summarytest
