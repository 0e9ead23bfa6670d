// The filters of the purposes: their rules for export and import, the
// exclusive mode's parent rule, capability identifiers given to the
// features-only filters, the fixed lists and sets, and clones.
#include <gtest/gtest.h>

#include <memory>

#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "AllFeaturesAttributeFilter.h"
#include "CbrAttributeFilter.h"
#include "DataModelVocabulary.h"
#include "DefaultSettingsAttributeFilter.h"
#include "DevModeAttributeFilter.h"
#include "DeviceCapabilitiesAttributeFilter.h"
#include "DeviceDefaultsAttributeFilter.h"
#include "DeviceSettingsAttributeFilter.h"
#include "DriverDefaultsAttributeFilter.h"
#include "DriverVersionAttributeFilter.h"
#include "FaxPrintAttributeFilter.h"
#include "JtkfAttributeFilter.h"
#include "RecordedReports.h"
#include "SavedSettingsAttributeFilter.h"
#include "SettingIdentifier.h"
#include "SettingsValidationAttributeFilter.h"
#include "StockListAttributeFilter.h"
#include "TestIds.h"
#include "UsedBackgroundFormAttributeFilter.h"

namespace attributefilterstest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::F;

// Prints in the job ticket whatever is asked.
class PrintingPolicies : public TestFeaturePolicies {
 public:
  // Answers yes for any identifier, so what a filter built on it still refuses is refused by the
  // filter's own rule and not by the policies.
  bool IsPrintedInJtkf(const SettingIdentifier&) const override { return true; }
};

// Holds the policies the filters are built on. Most tests make a filter, ask it about export and
// import by identifier, and compare the answers or the recorded reports.
class AttributeFiltersTest : public RecordingTest {
 protected:
  TestFeaturePolicies m_oPolicies;
};

TEST_F(AttributeFiltersTest, DevModeTakesSaveOnlyFeaturesOutAndLoadOnlyFeaturesIn) {
  // Inclusive in contexts and features, so the answers are the DEVMODE rule itself, neither
  // reversed nor narrowed.
  const DevModeAttributeFilter oFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  struct Case {
    int32_t iFeature;
    bool fExport, fImport;
  };
  // The four rows cover the four combinations: out only, in only, both ways, neither. The rule is
  // therefore two questions, and a change to the export answer must not be carried over to the
  // import.
  const Case cases[] = {{DM::FEAT_CREATOR_NAME_ATTRIBUTES, true, false},
                        {DM::FEAT_UI_DISPLAY_COLOR_ACCESS_PIN, false, true},
                        {DM::FEAT_COPIES, true, true},
                        {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iFeature);
    const SettingIdentifier oId(F(c.iFeature));
    EXPECT_EQ(oFilter.MayParticipateInExport(oId, false), c.fExport);
    EXPECT_EQ(oFilter.MayParticipateInImport(oId, false), c.fImport);
  }
}

TEST_F(AttributeFiltersTest, ExclusiveModeLeavesASelectedSettingOutOnlyWhenEveryListAboveIsSelected) {
  // In exclusive mode an answer of false means the setting is selected, together with all the
  // lists above it; anything else is admitted.
  const SavedSettingsAttributeFilter oFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_EXCLUSIVE,
                                             DM::DM_MODE_DOC_AND_DEVICE);
  struct Case {
    const char* pszName;
    SettingIdentifier oId;
    bool fExpected;
  };
  // Copies is selected in both of its rows. At the top the only list above it is the root, also
  // selected, so it is left out. Inside installable-options the list above isn't selected, so the
  // same copies is admitted. The root has no list above it and is left out by its own selection.
  const Case cases[] = {
      {"a selected top-level feature (the root is selected)", SettingIdentifier(DM::FEAT_COPIES), false},
      {"a selected feature inside an unselected list",
       SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_COPIES), true},
      {"an unselected list", SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), true},
      {"the root list", SettingIdentifier(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The saved-settings answers are the same in both directions for these identifiers.
    EXPECT_EQ(oFilter.MayParticipateInExport(c.oId, true), c.fExpected);
    EXPECT_EQ(oFilter.MayParticipateInImport(c.oId, true), c.fExpected);
  }
}

TEST_F(AttributeFiltersTest, ContextFeaturesAreTakenOutOfTheSelectionUnderExclusiveContexts) {
  const SettingIdentifier oContext(DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT);
  // The context feature is in no DEVMODE (62), in no saved settings (82).
  for (auto eF : {DM::IOEFE_INCLUSIVE, DM::IOEFE_EXCLUSIVE}) {
    SCOPED_TRACE(eF);
    const DevModeAttributeFilter oExcluding(m_oPolicies, DM::IOECONTEXT_EXCLUSIVE, eF);
    // The feature isn't in the DEVMODE selection to begin with, so inclusive mode refuses it and
    // exclusive mode, which admits what isn't selected, takes it.
    EXPECT_EQ(oExcluding.MayParticipateInImport(oContext, true), eF == DM::IOEFE_EXCLUSIVE);
    // This filter has no features mode to reverse its answer, so exclusive contexts refuse the
    // feature in both rounds.
    const AllFeaturesAttributeFilter oAll(m_oPolicies, DM::IOECONTEXT_EXCLUSIVE, false);
    EXPECT_FALSE(oAll.MayParticipateInImport(oContext, true));
  }
  // The device-capabilities rule selects it (a device feature); exclusive
  // contexts take it out of the selection in either mode.
  struct Case {
    DM::IncludeOrExcludeContextsEnum eC;
    DM::IncludeOrExcludeFeaturesEnum eF;
    bool fExpected;
  };
  // Contexts are handled first and the features mode afterwards. With exclusive contexts the
  // feature drops out of the selection: inclusive gives false, exclusive true. With inclusive
  // contexts it stays selected and the two answers swap. Done in the other order, the second row
  // would give false.
  const Case cases[] = {{DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE, false},
                        {DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE, true},
                        {DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE, true},
                        {DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_EXCLUSIVE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.eC << "/" << c.eF);
    const DeviceCapabilitiesAttributeFilter oFilter(m_oPolicies, c.eC, c.eF);
    EXPECT_EQ(oFilter.MayParticipateInImport(oContext, true), c.fExpected);
  }
}

TEST_F(AttributeFiltersTest, AFilterThatAdmitsEveryExportAnswersYesToEveryIdentifier) {
  // Exporters skip the identifiers, and the question, when the filter says
  // it admits every export; the all-features filter does unless it keeps
  // secrets out or context features under the exclusive contexts mode.
  const SettingIdentifier kaoIds[] = {SettingIdentifier(),
                                      SettingIdentifier(DM::FEAT_COPIES),
                                      SettingIdentifier(DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT),
                                      SettingIdentifier(DM::FEAT_JOB_PASSWORD),
                                      SettingIdentifier(DM::FEAT_FORMS_COL, 3u, DM::FEAT_FORM_NAME),
                                      SettingIdentifier(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE)};
  struct Case {
    DM::IncludeOrExcludeContextsEnum eContexts;
    bool fNoFiltering, fKeepsSecretsOut, fAdmitsEveryExport;
  };
  // The first two rows show that the no-filtering flag doesn't take the promise away, and the
  // fourth that it doesn't bring it about under exclusive contexts. Either restriction alone is
  // enough to end it.
  const Case cases[] = {{DM::IOECONTEXT_INCLUSIVE, false, false, true},
                        {DM::IOECONTEXT_INCLUSIVE, true, false, true},
                        {DM::IOECONTEXT_EXCLUSIVE, false, false, false},
                        {DM::IOECONTEXT_EXCLUSIVE, true, false, false},
                        {DM::IOECONTEXT_INCLUSIVE, false, true, false},
                        {DM::IOECONTEXT_EXCLUSIVE, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.eContexts << "/" << c.fNoFiltering << "/" << c.fKeepsSecretsOut);
    const AllFeaturesAttributeFilter oFilter(m_oPolicies, c.eContexts, c.fNoFiltering, c.fKeepsSecretsOut);
    // Exporters act on this answer without asking further, so a wrong true would let out what the
    // filter refuses.
    EXPECT_EQ(oFilter.AdmitsEveryExport(), c.fAdmitsEveryExport);
    bool fEveryAnswerYes = true;
    // Six identifiers, each as a leaf and as a list, make up to twelve questions; after the first
    // refusal the result stays false and the filter isn't asked again.
    for (const SettingIdentifier& kroId : kaoIds)
      for (bool fIsList : {false, true}) fEveryAnswerYes = fEveryAnswerYes && oFilter.MayParticipateInExport(kroId, fIsList);
    // Each configuration that does not admit all has an identifier it refuses.
    EXPECT_EQ(fEveryAnswerYes, c.fAdmitsEveryExport);
  }
  // A purpose with a rule of its own can't make the promise, even with both modes inclusive.
  EXPECT_FALSE(DevModeAttributeFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE).AdmitsEveryExport());
}

TEST_F(AttributeFiltersTest, CapabilityIdentifiersAreReportedByFeatureOnlyFiltersAndJudgedByTheOthers) {
  const SettingIdentifier oCapability(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE);
  const char16_t* const kpszReport =
      u"This filter is only compatible with Features. The incoming SettingIdWithContext is not a "
      u"FeatureIdWithContext.";
  for (auto eF : {DM::IOEFE_INCLUSIVE, DM::IOEFE_EXCLUSIVE}) {
    SCOPED_TRACE(eF);
    const bool fInclusive = eF == DM::IOEFE_INCLUSIVE;
    // Ten filters that share one treatment of a capability identifier: they report it and then
    // answer by the mode alone, true for inclusive and false for exclusive. A filter with another
    // answer belongs outside this array.
    std::unique_ptr<AttributeFilter> featureOnly[] = {
        std::make_unique<DevModeAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF),
        std::make_unique<SavedSettingsAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF,
                                                       DM::DM_MODE_DEVICE),
        std::make_unique<DefaultSettingsAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF,
                                                         DM::DM_MODE_DEVICE),
        std::make_unique<DriverDefaultsAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF,
                                                        DM::DM_MODE_DEVICE),
        std::make_unique<DeviceDefaultsAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF),
        std::make_unique<DeviceSettingsAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF),
        std::make_unique<FaxPrintAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF),
        std::make_unique<StockListAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF,
                                                   DM::E_STOCK_LIST_USER_ONLY),
        std::make_unique<UsedBackgroundFormAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF),
        std::make_unique<JtkfAttributeFilter>(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF,
                                              DM::FPE_JTKF_FILE_FEATURES),
    };
    for (const auto& apo : featureOnly) {
      // Through a reference to the base class, typeid gives the class of the object itself, so the
      // trace names the filter that failed.
      const AttributeFilter& kroFilter = *apo;
      SCOPED_TRACE(typeid(kroFilter).name());
      // Cleared for each filter, since the counts below are per filter.
      ClearReports();
      EXPECT_EQ(apo->MayParticipateInExport(oCapability, false), fInclusive);
      EXPECT_EQ(apo->MayParticipateInImport(oCapability, false), fInclusive);
      // One report for the export question and one for the import question.
      EXPECT_EQ(CountReports(kpszReport), 2u);
      // Only one of the two names the import method, so a report tells which direction was asked.
      EXPECT_EQ(CountReports(u"MayParticipateInImport"), 1u);
    }
    ClearReports();
    // Reports like the filters above but refuses in both modes, so the mode doesn't decide here.
    const SettingsValidationAttributeFilter oValidation(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF);
    EXPECT_FALSE(oValidation.MayParticipateInExport(oCapability, false));
    EXPECT_FALSE(oValidation.MayParticipateInImport(oCapability, false));
    EXPECT_EQ(CountReports(kpszReport), 2u);
    // Judged by their rule, without a report: copies is a device-sourced
    // feature, of no restrictions and no driver-version block.
    ClearReports();
    // These three have a rule that also covers capabilities. The device-capabilities rule selects
    // copies, so its answer follows the mode. The other two don't select it, so theirs is the
    // reverse: false for inclusive and true for exclusive.
    const DeviceCapabilitiesAttributeFilter oDevCap(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF);
    const CbrAttributeFilter oCbr(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF);
    const DriverVersionAttributeFilter oVersion(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, eF,
                                                DriverVersionAttributes::KODD_RUNNING_DRIVER);
    EXPECT_EQ(oDevCap.MayParticipateInImport(oCapability, false), fInclusive);
    EXPECT_EQ(oCbr.MayParticipateInImport(oCapability, false), !fInclusive);
    EXPECT_EQ(oVersion.MayParticipateInImport(oCapability, false), !fInclusive);
    // Counted after all three have been asked, so a report from any one of them fails the test.
    EXPECT_EQ(CountReports(kpszReport), 0u);
  }
}

TEST_F(AttributeFiltersTest, SetsAndRulesOfTheFixedFilters) {
  // The selection depends on the position in the path: the form name of item 0 is taken, that of
  // item 1 is not, though the leaf feature is the same. The root is taken as well.
  const UsedBackgroundFormAttributeFilter oForms(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  EXPECT_TRUE(
      oForms.MayParticipateInExport(SettingIdentifier(DM::FEAT_FORMS_COL, 0u, DM::FEAT_FORM_NAME), false));
  EXPECT_FALSE(
      oForms.MayParticipateInExport(SettingIdentifier(DM::FEAT_FORMS_COL, 1u, DM::FEAT_FORM_NAME), false));
  EXPECT_TRUE(oForms.MayParticipateInImport(SettingIdentifier(), true));

  const SettingIdentifier oCopies(DM::FEAT_COPIES);
  // Built on the ordinary policies, which don't print copies in the job ticket. The same question
  // to the filter on PrintingPolicies gives yes, so the policies make the difference.
  const FaxPrintAttributeFilter oNotPrinted(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  EXPECT_FALSE(oNotPrinted.MayParticipateInExport(oCopies, false));
  PrintingPolicies oPrinting;
  const FaxPrintAttributeFilter oPrinted(oPrinting, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  EXPECT_TRUE(oPrinted.MayParticipateInExport(oCopies, false));
  EXPECT_TRUE(oPrinted.MayParticipateInImport(
      SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DM::FEAT_COPIES), false));
  // Refused although these policies say yes to everything, so being printed isn't enough and the
  // filter has a condition of its own.
  EXPECT_FALSE(
      oPrinted.MayParticipateInImport(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), true));

  const SettingsValidationAttributeFilter oValidation(m_oPolicies, DM::IOECONTEXT_INCLUSIVE,
                                                      DM::IOEFE_INCLUSIVE);
  // Nearly the reverse of the saved settings used in the translator test: here administrator-name
  // is taken and copies is not.
  EXPECT_TRUE(oValidation.MayParticipateInImport(SettingIdentifier(DM::FEAT_ADMINISTRATOR_NAME), false));
  EXPECT_FALSE(oValidation.MayParticipateInImport(oCopies, false));
  // Both questions about managed parents get no from the validation filter, while the forms filter
  // below says yes to the first for the same media-col. The answer belongs to the filter and not
  // to the feature.
  EXPECT_FALSE(oValidation.IsManagedParentToUnspecifyIfNotFound(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL)));
  EXPECT_FALSE(oValidation.IsManagedParentToResetToDefaults(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL)));
  EXPECT_TRUE(oForms.IsManagedParentToUnspecifyIfNotFound(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL)));
}

TEST_F(AttributeFiltersTest, ConstructorChecksReportAndGoOn) {
  // A purpose that this filter doesn't serve. The constructor reports it, puts the job-ticket
  // printing purpose in its place and completes, so the object can be used.
  const JtkfAttributeFilter oJtkf(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE,
                                  DM::FPE_DEVMODE_FEATURES);
  EXPECT_EQ(oJtkf.GetParticipatingFeatures(), DM::FPE_JTKF_PRINT_FEATURES);
  EXPECT_EQ(CountReports(
                u"The specified feature filter enum value FPE_DEVMODE_FEATURES (216, 0xd8) is not valid for "
                u"JtkfAttributeFilter. Replacing it with DataModelIds::FPE_JTKF_PRINT_FEATURES."),
            1u);
  // Asked of the filter after the replacement: with the printing purpose secrets are not kept out.
  EXPECT_FALSE(oJtkf.KeepsSecretsOut());
  ClearReports();
  // 187 is outside the enumeration and gets there only by the cast. The object isn't asked
  // anything; the report made while it is constructed is what the test is about.
  const StockListAttributeFilter oStock(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE,
                                        static_cast<DM::StockListParticipateEnum>(187));
  EXPECT_EQ(CountReports(u"StockListParticipateEnumType value of 187 is out of range!"), 1u);
}

TEST_F(AttributeFiltersTest, FixedFeatureListsAnswerForTheLeafAndSurviveInClones) {
  const SettingIdentifier oRoot, oApplicationCol(DataModelIds::FEAT_APPLICATION_COL), oEffectiveCol(DataModelIds::FEAT_EFFECTIVE_COL), oRecipientPref(DataModelIds::FEAT_RECIPIENT_NAME_PREFERENCE);
  // Held by pointer, unlike the two filters after it, so that it can be destroyed before its clone
  // is asked.
  auto apoDefaults = std::make_unique<DefaultSettingsAttributeFilter>(
      m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE, DM::DM_MODE_DOCUMENT);
  const SavedSettingsAttributeFilter oSaved(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE,
                                            DM::DM_MODE_DOCUMENT);
  const DevModeAttributeFilter oDevMode(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  const OdqUniquePtr<AttributeFilter> apoClone = apoDefaults->Clone();
  // With the original gone, the clone can answer below only from what it holds itself.
  apoDefaults.reset();
  struct Case {
    const SettingIdentifier* kpoId;
    bool fDefaults, fSaved, fDevMode;
  };
  // Three different lists: the defaults have application-col and effective-col, the saved settings
  // only the first of these, and the DEVMODE filter neither but the recipient preference. The
  // root, which has no feature of its own, is in none of them.
  const Case cases[] = {{&oRoot, false, false, false},
                        {&oApplicationCol, true, true, false},
                        {&oEffectiveCol, true, false, false},
                        {&oRecipientPref, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpoId->GetLeafFeatureEnum());
    EXPECT_EQ(apoClone->IsInFixedFeatureList(*c.kpoId), c.fDefaults);
    EXPECT_EQ(oSaved.IsInFixedFeatureList(*c.kpoId), c.fSaved);
    EXPECT_EQ(oDevMode.IsInFixedFeatureList(*c.kpoId), c.fDevMode);
  }
  // The mode given to the original's constructor must be copied along with the list. The cast
  // relies on Clone returning the same class as the original.
  EXPECT_EQ(static_cast<const DefaultSettingsAttributeFilter&>(*apoClone).GetDataModelMode(),
            DM::DM_MODE_DOCUMENT);
}

}  // namespace

}  // namespace attributefilterstest
