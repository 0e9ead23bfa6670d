// The filter factory: purposes to filter classes with their fixed arguments,
// the reports of the purposes it cannot serve, the filters' trace text, and
// the secret features that no stored export lets through.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "AllFeaturesAttributeFilter.h"
#include "AttributeFilterCreator.h"
#include "CbrAttributeFilter.h"
#include "CustomAttributeFilter.h"
#include "DataModelVocabulary.h"
#include "DefaultSettingsAttributeFilter.h"
#include "DevModeAttributeFilter.h"
#include "DeviceCapabilitiesAttributeFilter.h"
#include "DeviceDefaultsAttributeFilter.h"
#include "DeviceSettingsAttributeFilter.h"
#include "DriverDefaultsAttributeFilter.h"
#include "DriverVersionAttributeFilter.h"
#include "FaxPrintAttributeFilter.h"
#include "GetJobsAttributeFilter.h"
#include "JtkfAttributeFilter.h"
#include "RecordedReports.h"
#include "SavedSettingsAttributeFilter.h"
#include "SettingIdentifier.h"
#include "SettingsValidationAttributeFilter.h"
#include "StockListAttributeFilter.h"
#include "TestFeaturePolicies.h"
#include "TestIds.h"
#include "UsedBackgroundFormAttributeFilter.h"

using namespace recordedreports;
namespace DM = DataModelIds;
typedef AttributeFilter AF;

namespace {

using ordantest::F;
DM::FeaturesParticipatingInFormatEnum Fpe(int32_t n) {
  return static_cast<DM::FeaturesParticipatingInFormatEnum>(n);
}

constexpr int32_t kSecrets[] = {638, 640, 847, 853, 1019, 1068};

class AttributeFilterCreatorTest : public RecordingTest {
 protected:
  OdqUniquePtr<AttributeFilter> Make(int32_t iPurpose,
                                     DM::IncludeOrExcludeContextsEnum eC = DM::IOECONTEXT_INCLUSIVE,
                                     DM::IncludeOrExcludeFeaturesEnum eF = DM::IOEFE_INCLUSIVE,
                                     DM::DataModelModeEnum eMode = DM::DM_MODE_DOC_AND_DEVICE) {
    AttributeFilterCreator oCreator(m_oPolicies, eMode);
    return oCreator.CreateAttributeFilter(Fpe(iPurpose), eC, eF);
  }
  TestFeaturePolicies m_oPolicies;
};

template <class T>
bool Is(const AttributeFilter& kro) {
  return typeid(kro) == typeid(T);
}

TEST_F(AttributeFilterCreatorTest, EveryPurposeGetsItsFilterClassAndUnspecifiedPolicy) {
  struct Case {
    int32_t iPurpose;
    std::function<bool(const AttributeFilter&)> fnIsClass;
    AF::UnspecifiedAttributePolicyEnumType ePolicy;
  };
  const auto kAny = AF::E_ALLOW_ANY_UNSPECIFIED;
  const auto kParents = AF::E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN;
  const auto kOnly = AF::E_ALLOW_ONLY_SPECIFIED;
  const Case cases[] = {
      {201, Is<AllFeaturesAttributeFilter>, kAny},
      {202, Is<SavedSettingsAttributeFilter>, kParents},
      {203, Is<SavedSettingsAttributeFilter>, kParents},
      {204, Is<SavedSettingsAttributeFilter>, kParents},
      {205, Is<SavedSettingsAttributeFilter>, kParents},
      {206, Is<DefaultSettingsAttributeFilter>, kAny},
      {207, Is<DefaultSettingsAttributeFilter>, kAny},
      {208, Is<DefaultSettingsAttributeFilter>, kAny},
      {209, Is<DefaultSettingsAttributeFilter>, kAny},
      {210, Is<DriverDefaultsAttributeFilter>, kParents},
      {211, Is<DriverDefaultsAttributeFilter>, kParents},
      {212, Is<DriverDefaultsAttributeFilter>, kParents},
      {213, Is<DriverDefaultsAttributeFilter>, kParents},
      {214, Is<DeviceCapabilitiesAttributeFilter>, kParents},
      {215, Is<DeviceDefaultsAttributeFilter>, kParents},
      {216, Is<DevModeAttributeFilter>, kParents},
      {217, Is<JtkfAttributeFilter>, kOnly},
      {218, Is<JtkfAttributeFilter>, kOnly},
      {219, Is<CbrAttributeFilter>, kOnly},
      {220, Is<GetJobsAttributeFilter>, kOnly},
      {221, Is<CustomAttributeFilter>, kOnly},
      {222, Is<AllFeaturesAttributeFilter>, kAny},
      {223, Is<DeviceSettingsAttributeFilter>, kParents},
      {224, Is<StockListAttributeFilter>, kParents},
      {225, Is<StockListAttributeFilter>, kParents},
      {226, Is<SettingsValidationAttributeFilter>, kAny},
      {227, Is<UsedBackgroundFormAttributeFilter>, kOnly},
      {228, Is<FaxPrintAttributeFilter>, kOnly},
      {229, Is<DriverVersionAttributeFilter>, kParents},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iPurpose);
    const auto apo = Make(c.iPurpose, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE);
    ASSERT_TRUE(apo);
    const AttributeFilter& kroFilter = *apo;
    EXPECT_TRUE(c.fnIsClass(kroFilter)) << typeid(kroFilter).name();
    EXPECT_EQ(apo->m_eUnspecifiedAttributePolicy, c.ePolicy);
    if (c.iPurpose != 201 && c.iPurpose != 222) {
      EXPECT_EQ(apo->GetIncludeOrExcludeContexts(), DM::IOECONTEXT_EXCLUSIVE);
      EXPECT_EQ(apo->GetIncludeOrExcludeFeatures(), DM::IOEFE_EXCLUSIVE);
    }
  }
  const auto apoJtkfFile = Make(217);
  EXPECT_EQ(static_cast<const JtkfAttributeFilter&>(*apoJtkfFile).GetParticipatingFeatures(),
            DM::FPE_JTKF_FILE_FEATURES);
  const auto apoVersion = Make(229);
  EXPECT_EQ(static_cast<const DriverVersionAttributeFilter&>(*apoVersion).m_eKindOfDriverData,
            DriverVersionAttributes::KODD_RUNNING_DRIVER);
}

TEST_F(AttributeFilterCreatorTest, TheModesOfThePurposesForTheModelFollowTheModel) {
  struct Case {
    int32_t iForModel, iAll, iDocument, iDevice;
  };
  const Case cases[] = {{205, 202, 203, 204}, {209, 206, 207, 208}, {213, 210, 211, 212}};
  const auto ModeOf = [](const AttributeFilter& kro) {
    if (auto kpo = dynamic_cast<const SavedSettingsAttributeFilter*>(&kro)) return kpo->GetDataModelMode();
    if (auto kpo = dynamic_cast<const DefaultSettingsAttributeFilter*>(&kro)) return kpo->GetDataModelMode();
    return static_cast<const DriverDefaultsAttributeFilter&>(kro).GetDataModelMode();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iForModel);
    EXPECT_EQ(ModeOf(*Make(c.iAll)), DM::DM_MODE_DOC_AND_DEVICE);
    EXPECT_EQ(ModeOf(*Make(c.iDocument)), DM::DM_MODE_DOCUMENT);
    EXPECT_EQ(ModeOf(*Make(c.iDevice)), DM::DM_MODE_DEVICE);
    for (auto eMode : {DM::DM_MODE_DOCUMENT, DM::DM_MODE_DEVICE, DM::DM_MODE_DOC_AND_DEVICE})
      EXPECT_EQ(ModeOf(*Make(c.iForModel, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE, eMode)), eMode);
  }
  // 205 in a device model answers as 204 does, for a feature of every mode.
  const auto apo205 = Make(205, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE, DM::DM_MODE_DEVICE);
  const auto apo204 = Make(204);
  for (int32_t iFeature : {static_cast<int32_t>(DM::FEAT_COPIES), 926 /* a device list */, 485 /* a document feature */, 78}) {
    SCOPED_TRACE(iFeature);
    const SettingIdentifier oId(F(iFeature));
    EXPECT_EQ(apo205->MayParticipateInExport(oId, false), apo204->MayParticipateInExport(oId, false));
    EXPECT_EQ(apo205->MayParticipateInImport(oId, false), apo204->MayParticipateInImport(oId, false));
  }
}

TEST_F(AttributeFilterCreatorTest, AllFeaturesFiltersAndTheirNoFilteringFlag) {
  const SettingIdentifier oContext(DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT), oCopies(DM::FEAT_COPIES);
  struct Case {
    const char* pszName;
    int32_t iPurpose;
    DM::IncludeOrExcludeContextsEnum eC;
    DM::IncludeOrExcludeFeaturesEnum eF;
    bool fNoFiltering;
    bool fContextFeatureTakesPart;
    const char16_t* kpszReport;
  };
  const Case cases[] = {
      {"201 with 401: no filtering", 201, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE, true, true, nullptr},
      {"201 with 402: context features refused", 201, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE, false,
       false, nullptr},
      {"201 excluding features is reported and includes", 201, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE,
       false, false,
       u"It doesn't make sense to specify a filter that will exclude all features from the operation!"},
      {"222 admits context features even when asked to leave them out", 222, DM::IOECONTEXT_EXCLUSIVE,
       DM::IOEFE_EXCLUSIVE, false, true,
       u"The AttributeFilter for FPE_USER_PREFERENCE_FEATURES is NOT implemented, yet. Returning the "
       u"AllFeaturesAttributeFilter, instead."},
      {"230 is unknown: all features without filtering", 230, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE,
       true, true,
       u"Unrecognized FeaturesParticipatingInFormatEnumType value of 230 (0xe6). You may need to update "
       u"CreateAttributeFilter() with a recently added enum value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    const auto apo = Make(c.iPurpose, c.eC, c.eF);
    EXPECT_TRUE(Is<AllFeaturesAttributeFilter>(*apo));
    EXPECT_EQ(apo->IsNoFiltering(), c.fNoFiltering);
    EXPECT_EQ(apo->GetIncludeOrExcludeFeatures(), DM::IOEFE_INCLUSIVE);
    EXPECT_EQ(apo->m_eUnspecifiedAttributePolicy, AF::E_ALLOW_ANY_UNSPECIFIED);
    EXPECT_EQ(apo->MayParticipateInExport(oContext, true), c.fContextFeatureTakesPart);
    EXPECT_EQ(apo->MayParticipateInImport(oContext, true), c.fContextFeatureTakesPart);
    EXPECT_TRUE(apo->MayParticipateInExport(oCopies, false));
    EXPECT_TRUE(
        apo->MayParticipateInImport(SettingIdentifier(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE), false));
    if (c.kpszReport) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }
  }
}

TEST_F(AttributeFilterCreatorTest, TheTraceTextNamesBothModesThePolicyAndNoFiltering) {
  struct Case {
    int32_t iPurpose;
    DM::IncludeOrExcludeContextsEnum eC;
    DM::IncludeOrExcludeFeaturesEnum eF;
    const char16_t* kpszText;
  };
  const Case cases[] = {
      {201, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE,
       u"Including features ,Including context features, E_ALLOW_ANY_UNSPECIFIED <NO FILTERING!>"},
      {216, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE,
       u"Excluding features ,Excluding context features, "
       u"E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN"},
      {219, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE,
       u"Including features ,Excluding context features, E_ALLOW_ONLY_SPECIFIED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iPurpose);
    EXPECT_EQ(Str(Make(c.iPurpose, c.eC, c.eF)->GetDebugDisplayString()), std::u16string(c.kpszText));
  }
}

// Stored exports: saved settings, defaults, driver defaults, device data in
// the registry, the DEVMODE, job-ticket files and user preferences.
TEST_F(AttributeFilterCreatorTest, NoStoredPurposeLetsASecretFeatureLeaveInAnyMode) {
  const int32_t kStored[] = {202, 203, 204, 205, 206, 207, 208, 209, 210,
                             211, 212, 213, 214, 215, 216, 217, 222, 223};
  for (int32_t iPurpose : kStored) {
    for (auto eC : {DM::IOECONTEXT_INCLUSIVE, DM::IOECONTEXT_EXCLUSIVE}) {
      for (auto eF : {DM::IOEFE_INCLUSIVE, DM::IOEFE_EXCLUSIVE}) {
        const auto apo = Make(iPurpose, eC, eF);
        EXPECT_FALSE(apo->IsNoFiltering()) << iPurpose;
        for (int32_t iSecret : kSecrets) {
          SCOPED_TRACE(testing::Message()
                       << "purpose " << iPurpose << " modes " << eC << "/" << eF << " feature " << iSecret);
          for (const SettingIdentifier& kro :
               {SettingIdentifier(F(iSecret)), SettingIdentifier(DM::FEAT_MEDIA_COL, F(iSecret))}) {
            EXPECT_FALSE(apo->MayParticipateInExport(kro, false));
            EXPECT_FALSE(apo->IsInFixedFeatureList(kro));
          }
        }
      }
    }
  }
  // The printed ticket carries what the printer needs; a secret still comes in.
  const auto apoPrinted = Make(218, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_EXCLUSIVE);
  EXPECT_TRUE(apoPrinted->MayParticipateInExport(SettingIdentifier(DataModelIds::FEAT_JOB_PASSWORD), false));
  EXPECT_TRUE(Make(202, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_EXCLUSIVE)
                  ->MayParticipateInImport(SettingIdentifier(DataModelIds::FEAT_JOB_PASSWORD), false));
}

}  // namespace
