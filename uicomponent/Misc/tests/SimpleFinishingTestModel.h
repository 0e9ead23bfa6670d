#pragma once
// A simple-finisher model for the finishing tests: the handler test model's
// facts (offered finishings, installed units) and, as the next data source,
// a simple finishing manager driven as the finishing handler drives it. Its
// rules reach the real constraint engine through a proxy that also keeps
// them, so that a test can count and read them.
#include <functional>
#include <string>
#include <vector>

#include "../../../deviceinterface/tests/FinisherDatabaseTestAccess.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "AttributeBytesListTranslator.h"
#include "ByteBuffer.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "FinisherDatabase.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfValuesRef.h"
#include "MultiValueCondition.h"
#include "OptionValue.h"
#include "SingleValueCondition.h"
#include "SpecialPagesServices.h"
#include "UISimpleFinishingCapabilityManager.h"
#include "ValSet.h"

namespace simplefinishingtest {

namespace DM = DataModelIds;
using handlertest::Num;
using handlertest::Val;

// Forwards everything to the model's interfaces and keeps every rule; with
// m_fForward false the rules are only kept (for counting after start-up).
class RuleKeepingInterfaces : public SourceDataIntegratorInterfaces, public IConstraintsIntegratorMkII {
 public:
  SourceDataIntegratorInterfaces* m_pReal = nullptr;
  bool m_fForward = true;
  std::vector<OdqSharedPtr<ConstraintMkIIDefinition>> m_vRules;

  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    m_vRules.push_back(kshpo);
    if (m_fForward) m_pReal->GetConstraintsIntegrator().AddConstraintMkIIDefinition(kshpo);
  }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpo) override {
    m_pReal->GetConstraintsIntegrator().AddConstraintMkIIDefinitionToBeRemoved(kshpo);
  }
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>& kshpo) override {
    m_pReal->GetConstraintsIntegrator().AddConstraintMsgGenerator(kshpo);
  }

  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return *this; }
  ICapabilitiesIntegrator& GetCapabilitiesIntegrator() override { return m_pReal->GetCapabilitiesIntegrator(); }
  ListOfFeaturesRef GetDefaultSettings() override { return m_pReal->GetDefaultSettings(); }
  void ImportKmsfDocument(const ByteBuffer& kro, bool f, const std::vector<CXString>& krv, const ValueId& kroValue,
                          AttributeTranslator::SourceOfTranslatorDataEnum e1,
                          AttributeTranslator::ImportListOfValuesActionEnum e2) override {
    m_pReal->ImportKmsfDocument(kro, f, krv, kroValue, e1, e2);
  }
  OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum e) override {
    return m_pReal->GetDvcfTranslator(e);
  }
  void ImportCBRs(const ByteBuffer& kro) override { m_pReal->ImportCBRs(kro); }
  void ImportXmlConstraints(const CXString& kro) override { m_pReal->ImportXmlConstraints(kro); }
  void ImportXmlConstraints(const ByteBuffer& kro) override { m_pReal->ImportXmlConstraints(kro); }
  ListOfFeaturesRef GetSupplementalDefaultSettings() override { return m_pReal->GetSupplementalDefaultSettings(); }
  IDefaultSettings& GetAdvancedDefaultSettingsInterface() override { return m_pReal->GetAdvancedDefaultSettingsInterface(); }
  MediaHandler& GetMediaHandler() override { return m_pReal->GetMediaHandler(); }
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override {
    return m_pReal->GetMediaSizeRangeConditionHandler();
  }
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override {
    return m_pReal->GetMediaSizeTypeConditionHandler();
  }
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override { return m_pReal->GetTrayMediaTypeHandler(); }
  UpgradeServices& GetUpgradeServices() override { return m_pReal->GetUpgradeServices(); }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DM::FeaturesParticipatingInFormatEnum e) override {
    return m_pReal->GetAttributeBytesListTranslatorForCapabilities(e);
  }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DM::FeaturesParticipatingInFormatEnum e) override {
    return m_pReal->GetAttributeBytesListTranslatorForActiveDefaults(e);
  }
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId& kro) override {
    return m_pReal->GetTemporarySpecialPagesServicesForDefaultSettings(kro);
  }
};

// The manager as the finishing handler drives it: declared and constrained
// while the model integrates, attached once the current settings exist.
class SimpleFinishingSource : public DataSource {
 public:
  explicit SimpleFinishingSource(ProductData* pProduct) : m_oManager(pProduct) {}
  UISimpleFinishingCapabilityManager m_oManager;
  RuleKeepingInterfaces m_oInterfaces;
  // A finisher document read before the product's own: its units win.
  std::string m_sFinisherDocument;
  bool m_fAttach = true;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    m_oInterfaces.m_pReal = &ro;
    m_oManager.addSupportedFinishingUIFeatures(m_oInterfaces);
    if (!m_sFinisherDocument.empty()) {
      const ByteBuffer koDocument(reinterpret_cast<const BYTE*>(m_sFinisherDocument.data()),
                                  static_cast<DWORD>(m_sFinisherDocument.size()));
      FinisherDatabaseTestAccess::ParseandBuildFinisherDBEntries(*m_oManager.getFinisherDatabase(), koDocument);
    }
    m_oManager.addFinishingConstraints(m_oInterfaces);
  }
  void UpdateCurrentSettings(FeatureServices& ro) override {
    if (m_fAttach) m_oManager.initializeCurrentSettings(ro);
  }
};

// What a product offers and has installed.
struct SfmFacts {
  std::vector<const char16_t*> vFinishings;
  std::vector<const char16_t*> vOutputUnits = {u"not-installed"};  // the first is installed
  std::vector<const char16_t*> vPunchUnits;                       // the first is installed
  const char16_t* pszTriFold = nullptr;                           // none: no tri-fold option
  const char16_t* pszBookletModule = nullptr;
  bool fStaplePosition = false;
  bool fPadPrinting = false;
  std::function<void(SourceDataIntegratorInterfaces&)> fnMore;
};

inline void AddFacts(SourceDataIntegratorInterfaces& ro, const SfmFacts& kro) {
  using handlertest::Options;
  using handlertest::Supported;
  Supported(ro, u"", {u"finishings", u"installable-options-actual-col"});
  std::vector<ValueId> v;
  for (const char16_t* p : kro.vFinishings) v.push_back(Val(u"finishings", p));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(handlertest::Path(u"finishings"), v, true);
  const auto kUnit = [&ro](const char16_t* pszMember, const std::vector<const char16_t*>& krv) {
    if (krv.empty()) return;
    const std::u16string ks = std::u16string(u"installable-options-actual-col/") + pszMember;
    Supported(ro, u"installable-options-actual-col", {pszMember});
    std::vector<ValueId> vUnits;
    for (const char16_t* p : krv) vUnits.push_back(Val(pszMember, p));
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(handlertest::Path(ks), vUnits, true);
    ro.GetDefaultSettings().GetOptionFeatureFromContext(handlertest::Path(ks)).SetValue(vUnits.front(), true, false);
  };
  kUnit(u"installable-output-delivery-unit-actual", kro.vOutputUnits);
  kUnit(u"installable-hole-punch-unit-actual", kro.vPunchUnits);
  if (kro.pszTriFold != nullptr) kUnit(u"installable-tri-fold-actual", {kro.pszTriFold, u"installed", u"not-installed"});
  if (kro.pszBookletModule != nullptr)
    kUnit(u"installable-booklet-module-actual", {kro.pszBookletModule, u"installed", u"not-installed"});
  if (kro.fStaplePosition)
    Options(ro, u"kvnd-staple-position", {u"kvnd-staple-position-front", u"kvnd-staple-position-rear"});
  if (kro.fStaplePosition) Supported(ro, u"", {u"kvnd-staple-position"});
  if (kro.fPadPrinting) Supported(ro, u"", {u"pad-printing"});
  if (kro.fnMore) kro.fnMore(ro);
}

// The keywords of an option capability's values, in order ("" for unspecified).
inline std::vector<std::u16string> OfferedKeywords(SourceDataIntegratorInterfaces& ro, DM::tagFeatureEnum eFeature) {
  std::vector<ValueId> v;
  ro.GetCapabilitiesIntegrator().GetSupportedValues(SettingIdentifier(eFeature), v);
  std::vector<std::u16string> vs;
  for (const ValueId& kro : v)
    vs.emplace_back(kro.GetValueEnum() == DM::VAL_UNSPECIFIED ? u"" : kro.GetValueName().GetLpcwstr());
  return vs;
}

// A target or trigger condition of one feature: its leaf, comparison and the
// number of its single value (0 for a set or a compound).
struct ConditionView {
  int iFeature = 0;
  int iComparison = 0;
  int iValue = 0;
};
inline ConditionView View(const IConditionMkII& kro) {
  ConditionView o;
  if (const auto* kpo = dynamic_cast<const SimpleCondition*>(&kro)) {
    o.iFeature = static_cast<int>(kpo->GetConstrainableFeature().GetFeatureId().GetFeatureEnum());
    o.iComparison = static_cast<int>(kpo->GetComparisonEnum());
  }
  if (const auto* kpo = dynamic_cast<const SingleValueCondition*>(&kro)) {
    const auto* kpoValue = dynamic_cast<const OptionValue*>(kpo->GetValueToCompare().get());
    if (kpoValue != nullptr) o.iValue = static_cast<int>(kpoValue->GetValueIdValue().GetValueEnum());
  }
  return o;
}

// Rules whose target is "feature comparison value" (value 0: any).
inline size_t CountTargets(const std::vector<OdqSharedPtr<ConstraintMkIIDefinition>>& krv, DM::tagFeatureEnum eFeature,
                           DM::tagComparisonEnum eComparison, int iValue = 0) {
  size_t c = 0;
  for (const auto& kro : krv) {
    const ConditionView koView = View(kro->GetTargetCondition());
    if (koView.iFeature == static_cast<int>(eFeature) && koView.iComparison == static_cast<int>(eComparison) &&
        (iValue == 0 || koView.iValue == iValue))
      ++c;
  }
  return c;
}

// Rules whose trigger is a single condition on the feature (a leaf number).
inline size_t CountTriggeredBy(const std::vector<OdqSharedPtr<ConstraintMkIIDefinition>>& krv,
                               DM::tagFeatureEnum eTrigger) {
  size_t c = 0;
  for (const auto& kro : krv)
    if (View(kro->GetTriggerCondition()).iFeature == static_cast<int>(eTrigger)) ++c;
  return c;
}

// The current "finishings" items by keyword.
inline std::vector<std::u16string> FinishingsList(DataModelManager& ro) {
  std::vector<std::u16string> v;
  const ListOfValuesRef koList = ro.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS));
  for (unsigned int ui = 0; ui < koList.GetNumItems(); ++ui) {
    const ValueId koValue = koList.GetOptionFeature(ui).GetValue();
    v.emplace_back(koValue.GetValueEnum() == DM::VAL_UNSPECIFIED ? u"" : koValue.GetValueName().GetLpcwstr());
  }
  return v;
}

// Units of the tests' finisher document: "hvf" does everything, the others
// what their names say.
inline const char kSimpleFinisherDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<finisher-capabilities>
  <installable-output-delivery-unit-actual><name>hvf</name>
    <finishings><value>3</value><value>20</value><value>28</value><value>2000</value><value>44</value><value>259</value>
    <value>263</value><value>1000</value><value>1001</value><value>1003</value><value>1004</value><value>1005</value>
    <value>1012</value><value>1008</value><value>1011</value><value>110</value><value>111</value><value>113</value>
    <value>254</value></finishings></installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual><name>office-finisher</name>
    <finishings><value>3</value><value>20</value></finishings></installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual><name>hvf-bm</name>
    <finishings><value>3</value><value>1000</value><value>110</value></finishings></installable-output-delivery-unit-actual>
  <installable-hole-punch-unit-actual><name>punch-2-hole-stack</name>
    <finishings><value>5</value></finishings></installable-hole-punch-unit-actual>
  <installable-hole-punch-unit-actual><name>punch-3-hole-stack</name>
    <finishings></finishings></installable-hole-punch-unit-actual>
  <installable-hole-punch-unit-actual><name>punch-4-hole-stack</name>
    <finishings><value>92</value></finishings></installable-hole-punch-unit-actual>
  <installable-hole-punch-unit-actual><name>punch-2-3-4-hole-stack</name>
    <finishings><value>90</value><value>91</value><value>92</value><value>5</value></finishings></installable-hole-punch-unit-actual>
</finisher-capabilities>
)";

}  // namespace simplefinishingtest
