// Feature policies over real dictionary rows and over features made at run
// time with the policies a case needs (on a thread of their own, whose
// dictionary alone holds them).
#include <gtest/gtest.h>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeaturePolicies.h"
#include "FeatureServices.h"
#include "QtsySyntax.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "TestIds.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::F;

class Policies : public FeaturePolicies {
 public:
  explicit Policies(DM::DataModelModeEnum eMode) : FeaturePolicies(eMode) {}
  bool IsRequired(const SettingIdentifier&, bool) const override { return false; }
  bool IsReadOnly(const SettingIdentifier&, bool) const override { return false; }
  bool IsSavedInJtkf(const SettingIdentifier& kro) const override { return IsExportJtkfCapable(kro); }
  bool IsLoadedFromJtkf(const SettingIdentifier& kro) const override { return IsImportJtkfCapable(kro); }
  bool IsPrintedInJtkf(const SettingIdentifier& kro) const override {
    return IsPrintedJtkfCapable_ThisDoesNotConsiderCapabilities(kro);
  }
  using FeaturePolicies::IsDocumentOnly;
};

struct Spec {
  DM::DataModelModeEnum mode = DM::DM_MODE_DOCUMENT;
  DM::ImmutablePolicyEnum immutable = DM::E_IMMUTABLE_NEVER;
  DM::StatusFlagEnum status = DM::E_NOT_STATUS;
  DM::CodeDrivenFlagEnum codeDriven = DM::E_NOT_CODE_DRIVEN;
  DM::StateOnlyFlagEnum stateOnly = DM::E_NOT_STATE_ONLY;
  DM::StockListParticipateEnum stockList = DM::E_STOCK_LIST_NO_PARTICIPATION;
  DM::CapabilitiesValidationPolicyEnum validation = DM::E_CAPABILITIES_FULLY_VALIDATED;
  DM::SavedSettingsParticipationEnum saved = DM::E_SAVED_SETTINGS_NO_PARTICIPATION;
  DM::DriverDefaultsParticipationEnum driverDefaults = DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION;
  DM::CapabilitySourceEnum source = DM::E_CAPSOURCE_OTHER;
  DM::ParentTypeEnum parentType = DM::E_NOT_A_PARENT;
  int32_t number = DM::FEAT_ANY;
};

DM::tagFeatureEnum Make(const char16_t* name, const Spec& s) {
  return FeatureId::CreateNewFeature(
             CXString(name), AttributeValue::AVTE_OPTION, s.mode, s.source, DM::E_NOT_QTSY_DEFINED,
             DM::E_REQUIRED_MAYBE, s.immutable, s.status, DM::E_Jtkf_NO_PARTICIPATION, s.codeDriven,
             DM::E_DEVMODE_NO_PARTICIPATION, s.saved, DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION,
             s.driverDefaults, s.stockList, s.validation, s.stateOnly, s.parentType,
             DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), QtsySyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS),
             static_cast<DM::tagFeatureEnum>(s.number))
      .GetFeatureEnum();
}

class FeaturePoliciesTest : public RecordingTest {};

TEST_F(FeaturePoliciesTest, WhatIsTransacted) {
  OnNewThread([] {
    const Policies policies(DM::DM_MODE_DOCUMENT);
    Spec status, codeDriven, stateOnly, plain;
    status.status = DM::E_IS_STATUS;
    status.immutable = DM::E_IMMUTABLE_ALWAYS;
    codeDriven.codeDriven = DM::E_IS_CODE_DRIVEN;
    stateOnly.stateOnly = DM::E_IS_STATE_ONLY;
    struct Case {
      const char* name;
      SettingIdentifier id;
      bool transactable;
    };
    const Case cases[] = {
        {"job level", SettingIdentifier(), true},
        {"FEAT_JOB as a leaf", SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DM::FEAT_JOB), true},
        {"plain feature", SettingIdentifier(Make(u"t-plain", plain)), true},
        {"status feature", SettingIdentifier(Make(u"t-status", status)), false},
        {"code-driven feature", SettingIdentifier(Make(u"t-code", codeDriven)), false},
        {"state-only feature", SettingIdentifier(Make(u"t-state", stateOnly)), false},
        {"capability", SettingIdentifier(DataModelIds::FEAT_INPUT_TRAY, DM::CAPTYPE_SUPPORTED_VALUES), false},
        {"job level's capability", SettingIdentifier(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES),
         false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(policies.IsTransactable(c.id), c.transactable);
    }
    // A status feature is never immutable, whatever its policy.
    EXPECT_TRUE(policies.IsStatusFeatureIdWithContext(cases[3].id));
    EXPECT_FALSE(policies.IsImmutable(cases[3].id));
    EXPECT_TRUE(policies.IsStatusFeature(FeatureId(CXString(u"printer-name"))));
  });
}

TEST_F(FeaturePoliciesTest, OnlyTheParentsOwnModeCounts) {
  OnNewThread([] {
    Spec device, both, maybe;
    device.mode = DM::DM_MODE_DEVICE;
    both.mode = DM::DM_MODE_DOC_AND_DEVICE;
    maybe.mode = DM::DM_MODE_DOC_AND_DEVICE;
    maybe.immutable = DM::E_IMMUTABLE_MAYBE;
    const DM::tagFeatureEnum eDevice = Make(u"m-device", device), eBoth = Make(u"m-both", both),
                             eMaybe = Make(u"m-maybe", maybe);
    const Policies documentModel(DM::DM_MODE_DOCUMENT), deviceModel(DM::DM_MODE_DEVICE);
    const SettingIdentifier underDevice(eDevice, eMaybe), underBoth(eDevice, eBoth, eMaybe), top(eMaybe);
    EXPECT_TRUE(documentModel.IsDeviceOnly(underDevice));
    EXPECT_TRUE(documentModel.IsImmutable(underDevice));
    EXPECT_FALSE(deviceModel.IsImmutable(underDevice));
    EXPECT_TRUE(documentModel.IsLoadedFromDeviceSettings(underDevice));
    EXPECT_FALSE(documentModel.IsDeviceOnly(underBoth));
    EXPECT_FALSE(documentModel.IsImmutable(underBoth));
    EXPECT_FALSE(documentModel.IsDeviceOnly(top));
    EXPECT_FALSE(documentModel.IsDocumentOnly(top));
    EXPECT_FALSE(documentModel.IsImmutable(top));
    EXPECT_TRUE(deviceModel.AreConstraintsInvolvingFeatureAllowed(top));
    // A top-level feature of both modes follows FEAT_JOB's own mode (document).
    EXPECT_FALSE(documentModel.IsSavedInDeviceSettings(top));
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  });
}

TEST_F(FeaturePoliciesTest, DeviceSettingsDriverDefaultsAndSavedSettings) {
  OnNewThread([] {
    const Policies policies(DM::DM_MODE_DOCUMENT);
    Spec device, bothSaved;
    device.mode = DM::DM_MODE_DEVICE;
    device.source = DM::E_CAPSOURCE_DEVICE;
    bothSaved.mode = DM::DM_MODE_DOC_AND_DEVICE;
    bothSaved.saved = DM::E_SAVED_SETTINGS_SAVE_AND_LOAD;
    bothSaved.driverDefaults = DM::E_DRIVER_DEFAULTS_FULL_PARTICIPATION;
    const SettingIdentifier publicDevice(Make(u"d-public", device));
    device.number = 2480;
    const SettingIdentifier privateDevice(Make(u"d-private", device));
    EXPECT_TRUE(policies.IsSavedInDeviceSettings(publicDevice));
    EXPECT_TRUE(policies.IsLoadedFromDeviceSettings(publicDevice));
    EXPECT_TRUE(policies.IsSavedInDeviceCapabilties(publicDevice));
    EXPECT_TRUE(policies.IsSavedInDeviceDefaults(publicDevice));
    EXPECT_FALSE(policies.IsSavedInDeviceSettings(privateDevice));
    EXPECT_FALSE(policies.IsLoadedFromDeviceSettings(privateDevice));
    EXPECT_FALSE(policies.IsSavedInDeviceSettings(SettingIdentifier(DataModelIds::FEAT_PRIV_UI_PRINTER_NAME)));  // built in, device mode

    const SettingIdentifier both(Make(u"d-both", bothSaved));
    EXPECT_FALSE(policies.IsAffectedByDriverDefaults(both, DM::DM_MODE_DEVICE));
    EXPECT_TRUE(policies.IsAffectedByDriverDefaults(both, DM::DM_MODE_DOC_AND_DEVICE));
    EXPECT_TRUE(policies.IsSavedInSavedSettings(both, DM::DM_MODE_DEVICE));
    EXPECT_TRUE(policies.IsLoadedFromSavedSettings(both, DM::DM_MODE_DEVICE));

    // A driver-version attribute of attribute bytes ("kvnd-driver-pdl", save
    // only) is saved in device settings under a document-mode root, but
    // never loaded from them.
    const SettingIdentifier driverPdl(DataModelIds::FEAT_DRIVER_PDL);
    EXPECT_TRUE(policies.IsSavedInDeviceSettings(driverPdl));
    EXPECT_FALSE(policies.IsLoadedFromDeviceSettings(driverPdl));
    EXPECT_TRUE(policies.IsSavedInSavedSettings(driverPdl, DM::DM_MODE_DOCUMENT));
    EXPECT_FALSE(policies.IsLoadedFromSavedSettings(driverPdl, DM::DM_MODE_DOCUMENT));
    EXPECT_FALSE(policies.IsSavedInDeviceCapabilties(driverPdl));
    EXPECT_TRUE(policies.IsSavedInDefaultSettings(driverPdl, DM::DM_MODE_DEVICE));
    EXPECT_FALSE(policies.IsLoadedFromDefaultSettings(driverPdl, DM::DM_MODE_DOC_AND_DEVICE));
    EXPECT_FALSE(policies.IsSavedInDefaultSettings(both, DM::DM_MODE_DOC_AND_DEVICE));
    EXPECT_TRUE(policies.IsSavedInDevMode(driverPdl));
    EXPECT_FALSE(policies.IsLoadedFromDevMode(driverPdl));
    // "copies": document mode, saved and loaded both ways.
    EXPECT_TRUE(policies.IsLoadedFromDefaultSettings(SettingIdentifier(DataModelIds::FEAT_COPIES), DM::DM_MODE_DOCUMENT));
    EXPECT_FALSE(policies.IsLoadedFromDefaultSettings(SettingIdentifier(DataModelIds::FEAT_COPIES), DM::DM_MODE_DEVICE));
    EXPECT_TRUE(policies.IsLoadedFromDevMode(SettingIdentifier(DataModelIds::FEAT_COPIES)));
  });
}

TEST_F(FeaturePoliciesTest, StockListsAskAncestorsOnlyForAnyIfParent) {
  OnNewThread([] {
    const Policies policies(DM::DM_MODE_DOCUMENT);
    Spec printerOnly, anyIfParent, anyIfParentOrPrinter, any, none;
    printerOnly.stockList = DM::E_STOCK_LIST_PRINTER_ONLY;
    anyIfParent.stockList = DM::E_STOCK_LIST_ANY_IF_PARENT;
    anyIfParentOrPrinter.stockList = DM::E_STOCK_LIST_ANY_IF_PARENT_OR_PRINTER;
    any.stockList = DM::E_STOCK_LIST_ANY;
    const DM::tagFeatureEnum ePrinter = Make(u"s-printer", printerOnly),
                             eIfParent = Make(u"s-if-parent", anyIfParent),
                             eOrPrinter = Make(u"s-or-printer", anyIfParentOrPrinter),
                             eAny = Make(u"s-any", any), eNone = Make(u"s-none", none);
    const auto kUser = DM::E_STOCK_LIST_USER_ONLY, kPrinter = DM::E_STOCK_LIST_PRINTER_ONLY;
    struct Case {
      const char* name;
      SettingIdentifier id;
      bool user, printer;
    };
    const Case cases[] = {
        {"job level", SettingIdentifier(), true, true},
        {"if parent under printer only", SettingIdentifier(ePrinter, eIfParent), false, true},
        {"if parent under any further up", SettingIdentifier(eAny, ePrinter, eIfParent), true, true},
        {"if parent at the top", SettingIdentifier(eIfParent), false, false},
        {"or printer alone", SettingIdentifier(eOrPrinter), false, true},
        {"printer only", SettingIdentifier(ePrinter), false, true},
        {"no participation under any", SettingIdentifier(eAny, eNone), false, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(policies.IsParticipatingInStockList(c.id, kUser), c.user);
      EXPECT_EQ(policies.IsParticipatingInStockList(c.id, kPrinter), c.printer);
    }
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    // Wrong kinds are reported and change no answer.
    EXPECT_TRUE(policies.IsParticipatingInStockList(SettingIdentifier(eAny), DM::E_STOCK_LIST_ANY));
    EXPECT_EQ(CountReports(u"Not expecting the caller to pass in a StockListParticipateEnumType value of 184 "
                           u"(E_STOCK_LIST_ANY)!"),
              1u);
    EXPECT_EQ(CountReports(u"is out of range!"), 0u);
    EXPECT_TRUE(policies.IsParticipatingInStockList(SettingIdentifier(eAny),
                                                    static_cast<DM::StockListParticipateEnum>(190)));
    EXPECT_EQ(CountReports(u"StockListParticipateEnumType value of 190 is out of range!"), 1u);
    EXPECT_EQ(CountReports(u"Failure!"), 2u);
    EXPECT_FALSE(policies.IsParticipatingInStockList(SettingIdentifier(eNone), DM::E_STOCK_LIST_ANY));
    EXPECT_EQ(CountReports(u"Failure!"), 2u);
  });
}

TEST_F(FeaturePoliciesTest, ValidationParentsAndRestrictions) {
  OnNewThread([] {
    const Policies policies(DM::DM_MODE_DOCUMENT);
    struct Case {
      DM::CapabilitiesValidationPolicyEnum policy;
      bool denied, support, values, supportInEffectiveCol, valuesInEffectiveCol;
    };
    const Case cases[] = {
        {DM::E_CAPABILITIES_NOT_VALIDATED, false, false, false, false, false},
        {DM::E_CAPABILITIES_FULLY_VALIDATED, true, true, true, true, true},
        {DM::E_CAPABILITIES_FULLY_VALIDATED_IF_IN_EFFECTIVE_COL, true, false, false, true, true},
        {DM::E_CAPABILITIES_ONLY_CHILDREN_VALIDATED, true, false, true, false, true},
        {DM::E_CAPABILITIES_ALL_BUT_VALUE_VALIDATED, true, true, false, true, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.policy);
      Spec s;
      s.validation = c.policy;
      const DM::tagFeatureEnum e = Make(CXString::FormatString(u"v-%d", c.policy).GetLpcwstr(), s);
      const SettingIdentifier plain(e), inEffectiveCol(DataModelIds::FEAT_EFFECTIVE_COL, e);
      EXPECT_EQ(policies.IsAllValidationDenied(plain), c.denied);
      EXPECT_EQ(policies.IsSupportForFeatureValidated(plain), c.support);
      EXPECT_EQ(policies.AreValuesForFeatureValidated(plain), c.values);
      EXPECT_EQ(policies.IsSupportForFeatureValidated(inEffectiveCol), c.supportInEffectiveCol);
      EXPECT_EQ(policies.AreValuesForFeatureValidated(inEffectiveCol), c.valuesInEffectiveCol);
    }
    EXPECT_TRUE(policies.IsManagedParent(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL)));
    EXPECT_TRUE(policies.IsContextParent(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL)));
    EXPECT_TRUE(policies.IsContextParent(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT)));
    EXPECT_FALSE(policies.IsManagedParent(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT)));
    EXPECT_FALSE(policies.IsContextParent(SettingIdentifier(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT)));  // a Qtsy context
    EXPECT_TRUE(policies.IsQtsySetting(FeatureId::GetFeatureIdRef(DataModelIds::FEAT_INPUT_TRAY)));
    EXPECT_FALSE(policies.IsQtsySetting(FeatureId::GetFeatureIdRef(DataModelIds::FEAT_DRIVER_PDL)));

    // Context-based restrictions: anything below "context-based-restrictions",
    // only "web-link-user-restrictions" itself, and the CBR block's attributes.
    struct Cbr {
      const char* name;
      SettingIdentifier id;
      bool saved;
    };
    const Cbr cbrs[] = {
        {"restrictions", SettingIdentifier(DataModelIds::FEAT_CONTEXT_BASED_RESTRICTIONS), true},
        {"deep below them", SettingIdentifier(DataModelIds::FEAT_CONTEXT_BASED_RESTRICTIONS, 2u, DataModelIds::FEAT_CONTEXT, DataModelIds::FEAT_USER_NAME), true},
        {"web-link restrictions", SettingIdentifier(DataModelIds::FEAT_WEB_LINK_USER_RESTRICTIONS), true},
        {"below web-link restrictions", SettingIdentifier(DataModelIds::FEAT_WEB_LINK_USER_RESTRICTIONS, DataModelIds::FEAT_COPIES), false},
        {"user-name anywhere", SettingIdentifier(DataModelIds::FEAT_WEB_LINK_USER_RESTRICTIONS, DataModelIds::FEAT_USER_NAME), true},
        {"status-code", SettingIdentifier(DataModelIds::FEAT_STATUS_CODE), true},
        {"status-code's capability", SettingIdentifier(DataModelIds::FEAT_STATUS_CODE, DM::CAPTYPE_SUPPORTED_VALUES), false},
        {"copies", SettingIdentifier(DataModelIds::FEAT_COPIES), false},
    };
    for (const Cbr& c : cbrs) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(policies.IsSavedInCbrs(c.id), c.saved);
      EXPECT_EQ(policies.IsLoadedFromCbrs(c.id), c.saved);
    }
    EXPECT_FALSE(policies.IsUnknownFeature(SettingIdentifier(DataModelIds::FEAT_COPIES)));
    // "copies" takes part in print, export and import of the job ticket.
    EXPECT_TRUE(policies.IsSavedInJtkf(SettingIdentifier(DataModelIds::FEAT_COPIES)));
    EXPECT_TRUE(policies.IsLoadedFromJtkf(SettingIdentifier(DataModelIds::FEAT_COPIES)));
    EXPECT_TRUE(policies.IsPrintedInJtkf(SettingIdentifier(DataModelIds::FEAT_COPIES)));
    EXPECT_FALSE(policies.IsPrintedInJtkf(SettingIdentifier(DataModelIds::FEAT_DRIVER_PDL)));
  });
}

TEST_F(FeaturePoliciesTest, UnrecognizedImmutablePolicyIsReportedAndMutable) {
  OnNewThread([] {
    Spec odd;
    odd.immutable = static_cast<DM::ImmutablePolicyEnum>(14);
    const Policies policies(DM::DM_MODE_DOCUMENT);
    ClearReports();
    EXPECT_FALSE(policies.IsImmutable(SettingIdentifier(Make(u"i-odd", odd))));
    EXPECT_EQ(CountReports(u"Unrecognized ImmutablePolicyEnumType of 14 (0xe)."), 1u);
  });
}

TEST_F(FeaturePoliciesTest, FeatureServicesNameTheirEnumerations) {
  struct Case {
    CXString name;
    const char16_t* expected;
  };
  const Case cases[] = {
      {FeatureServices::GetDebugDisplayStringForFilterMeaning(DM::IOEFE_EXCLUSIVE), u"IOEFE_EXCLUSIVE"},
      {FeatureServices::GetDebugDisplayStringForContextFilter(DM::IOECONTEXT_INCLUSIVE),
       u"IOECONTEXT_INCLUSIVE"},
      {FeatureServices::GetDebugDisplayStringForQtsyDefinedFlagEnum(DM::E_NOT_QTSY_DEFINED),
       u"E_NOT_QTSY_DEFINED"},
      {FeatureServices::GetDebugDisplayStringForParticipatingFeatures(DM::FPE_ALL_FEATURES),
       u"FPE_ALL_FEATURES"},
      {FeatureServices::GetDebugDisplayStringForParticipatingFeatures(DM::FPE_JTKF_PRINT_FEATURES),
       u"FPE_JTKF_PRINT_FEATURES"},
      {FeatureServices::GetDebugDisplayStringForParticipatingFeatures(DM::FPE_DRIVER_VERSION_FEATURES),
       u"FPE_DRIVER_VERSION_FEATURES"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.name), c.expected);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(Str(FeatureServices::GetDebugDisplayStringForParticipatingFeatures(
                static_cast<DM::FeaturesParticipatingInFormatEnum>(230))),
            u"UNKNOWN!");
  EXPECT_EQ(
      CountReports(
          u"Unrecognized FeaturesParticipatingInFormatEnumType value of 230 (0xe6). You may need to update "
          u"GetDebugDisplayStringForParticipatingFeatures() with a recently added enum value."),
      1u);
  EXPECT_EQ(Str(FeatureServices::GetDebugDisplayStringForContextFilter(
                static_cast<DM::IncludeOrExcludeContextsEnum>(0))),
            u"UNKNOWN!");
  EXPECT_EQ(CountReports(u"Unrecognized IncludeOrExcludeContextsEnumType value of 0 (0x0)."), 1u);
}

}  // namespace
