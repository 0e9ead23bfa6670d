/*
 * Gives a data source an integrator whose working answers lead into one CapabilitiesTestModel, so
 * that what the source writes can be read back from that model afterwards. The capabilities, the
 * standard and advanced defaults and the upgrade services come from the model's members; the other
 * calls end in Unused, which throws std::logic_error and so fails a test whose source reaches for
 * more than expected. CapabilityList and SupportedFeatures do the reading back and need just the
 * same model, not the integrator.
 */
#pragma once
// The model as the data sources see it while they integrate, for the tests
// of single data sources: the capabilities and the standard defaults of a
// capabilities test model. What these tests do not need throws.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "FeatureRefComponents.h"
#include "ListOfFeaturesRef.h"
#include "ListOfFeaturesSettingsReference.h"
#include "SourceDataIntegratorInterfaces.h"

namespace portiontests {

class PortionTestIntegrator : public SourceDataIntegratorInterfaces {
 public:
  // Keeps a reference and owns nothing, so the model must outlive the integrator.
  explicit PortionTestIntegrator(capabilitiestests::CapabilitiesTestModel& roModel) : m_roModel(roModel) {}

  ICapabilitiesIntegrator& GetCapabilitiesIntegrator() override { return m_roModel.m_oCapabilities; }
  // Built anew on each call over the model's own members. The empty SettingIdentifier makes the
  // job level the context, so paths given to the result start at the root.
  ListOfFeaturesRef GetDefaultSettings() override {
    return ListOfFeaturesRef(FeatureRefComponents(m_roModel, m_roModel.m_oStandard, m_roModel.m_oCapabilities,
                                                  m_roModel.m_oCapabilities, m_roModel.m_oDefaults),
                             SettingIdentifier());
  }

  void ImportKmsfDocument(const ByteBuffer&, bool, const std::vector<CXString>&, const ValueId&,
                          AttributeTranslator::SourceOfTranslatorDataEnum,
                          AttributeTranslator::ImportListOfValuesActionEnum) override {
    Unused();
  }
  OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum) override { Unused(); }
  void ImportCBRs(const ByteBuffer&) override { Unused(); }
  void ImportXmlConstraints(const CXString&) override { Unused(); }
  void ImportXmlConstraints(const ByteBuffer&) override { Unused(); }
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { Unused(); }
  ListOfFeaturesRef GetSupplementalDefaultSettings() override { Unused(); }
  // The same m_oDefaults that GetDefaultSettings passes on, so both ways in work on one object.
  IDefaultSettings& GetAdvancedDefaultSettingsInterface() override { return m_roModel.m_oDefaults; }
  MediaHandler& GetMediaHandler() override { Unused(); }
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override { Unused(); }
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override { Unused(); }
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override { Unused(); }
  UpgradeServices& GetUpgradeServices() override { return m_roModel.m_oUpgradeServices; }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DataModelIds::FeaturesParticipatingInFormatEnum) override {
    Unused();
  }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DataModelIds::FeaturesParticipatingInFormatEnum) override {
    Unused();
  }
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId&) override {
    Unused();
  }

 private:
  // Being noreturn, it lets the overrides that must return a reference or a pointer do without a
  // return statement.
  [[noreturn]] static void Unused() { throw std::logic_error("not reached by the data source under test"); }

  capabilitiestests::CapabilitiesTestModel& m_roModel;
};

// The features of one list capability of a context (supported, required,
// ...), in ascending order; none when nothing was written there.
inline std::vector<int32_t> CapabilityList(capabilitiestests::CapabilitiesTestModel& roModel,
                                           const SettingIdentifier& kroContext,
                                           DataModelIds::CapabilityTypeEnum eType) {
  // Starts as nonexistent, and the list is read just when the call reports SSET_SPECIFIED; in any
  // other state vFeatures stays empty and so does the result.
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  std::vector<FeatureId> vFeatures;
  ListOfFeaturesSettingsReference oList =
      roModel.Capabilities().GetListOfFeatureValues(capabilitiestests::Cap(kroContext, eType), eState);
  if (eState == Settings::SSET_SPECIFIED) oList.GetVectorOfFeatures(vFeatures);
  std::vector<int32_t> vNumbers;
  for (const FeatureId& kroFeature : vFeatures) vNumbers.push_back(kroFeature.GetFeatureEnum());
  // Makes the result independent of the order in the stored list. Duplicates are kept: 7, 3, 7 in
  // vFeatures come back as 3, 7, 7.
  std::sort(vNumbers.begin(), vNumbers.end());
  return vNumbers;
}

inline std::vector<int32_t> SupportedFeatures(capabilitiestests::CapabilitiesTestModel& roModel,
                                              const SettingIdentifier& kroContext) {
  return CapabilityList(roModel, kroContext, DataModelIds::CAPTYPE_SUPPORTED_FEATURES);
}

}  // namespace portiontests
