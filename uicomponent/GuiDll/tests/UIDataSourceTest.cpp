#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "Application.h"
#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataModelObserverInterfaces.h"
#include "DeferSettingsNotifications.h"
#include "DisableSettingsNotifications.h"
#include "EventId.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "SettingsInstanceId.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "Registry.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "OptionCapability.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIColumn.h"
#include "UIDataDrivenStringGenerator.h"
#include "PlatformProcess.h"
#include "UIDataSource.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIListViewControl.h"
#include "UIMoleculeContainer.h"
#include "UIServices.h"
#include "UIZEVOzeRecipientsMolecule.h"
#include "ListOfValuesRef.h"
#include "UiWindows.h"
#include "UIImageShiftHandler.h"
#include "UIMiscHandler.h"
#include "UITrayHandler.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "UIMultiUnspecifiedHandler.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The short helpers here turn literal names into identifiers, so the tables below can hold plain
// text. A value is looked up under its own feature, so a value name means something only together
// with the feature passed beside it.
FeatureId Feat(const char16_t* p) { return FeatureId(CXString(p)); }
SettingIdentifier At(const char16_t* p) { return SettingIdentifier(Feat(p)); }
ValueId Val(const char16_t* f, const char16_t* v) { return ValueId(Feat(f), CXString(v)); }
std::u16string Str(const CXString& kro) { return kro.GetLpcwstr(); }
// The outermost feature of an "a/b/c" path.
FeatureId FirstOf(const char16_t* p) {
  // Without a slash, find gives npos and substr returns the whole text, so a plain name is its own
  // outermost feature. For example "job-save-disposition/save-info" gives "job-save-disposition",
  // and "pad-printing" gives "pad-printing".
  const std::u16string ks(p);
  return Feat(ks.substr(0, ks.find(u'/')).c_str());
}
// A setting of an "a/b/c" path.
SettingIdentifier Slashed(const char16_t* p) {
  // The features are pushed from the outermost to the innermost, which is the order in which a
  // setting is nested. "media-col/input-tray" becomes two pushes, media-col and then input-tray.
  SettingIdentifier o;
  std::u16string s;
  // The loop has no end condition because the closing zero is handled like a slash: it pushes the
  // last name and only then breaks. Ending the loop at the zero instead would lose the innermost
  // feature, and stepping past it would read beyond the text.
  for (;; ++p) {
    if (*p == u'/' || *p == 0) {
      o.PushFeature(Feat(s.c_str()).GetFeatureEnum());
      s.clear();
      if (*p == 0) break;
    } else {
      s.push_back(*p);
    }
  }
  return o;
}
// For the failure messages.
std::string N(const char16_t* p) {
  // A null pointer yields an empty text. The callers rely on that, because a null setting stands
  // for the job and a null language for no value at all. Characters are narrowed by a plain cast,
  // which keeps the ASCII names used here readable.
  std::string s;
  for (; p != nullptr && *p != 0; ++p) s += static_cast<char>(*p);
  return s;
}

// What the device's sources put before the interface's source: the
// controller family, the covers and whatever a case adds.
struct DeviceFacts {
  // The family is both the one supported value and the default of kvnd-printer-controller-family.
  // A DeviceFacts built from empty braces therefore means this family with no additions, which
  // several tests use as their plain device.
  DM::tagValueEnum eFamily = DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE;
  // These join the fixed job features that DeviceSource lists itself. The name
  // pre-cut-tabs-image-shift has a further effect: finding it here also gives that feature its
  // dimension range.
  std::vector<const char16_t*> vJobFeatures;                 // supported in the job
  // The first name may be a path, and its outermost feature is put into the job as well. An inner
  // collection needs a pair of its own for its parent: job-save-disposition with save-info, then
  // job-save-disposition/save-info with save-password.
  std::vector<std::pair<const char16_t*, const char16_t*>> vNested;  // collection, member
  std::vector<const char16_t*> vMediaUserDefinable;          // of the job's media-col
  // The first entry also becomes the default. An empty list leaves kvnd-job-type out of the job,
  // and the interface's user-name information then goes as well.
  std::vector<const char16_t*> vJobTypes;                    // values of kvnd-job-type
  // Null leaves job-password out of the job; a non-null text adds the feature together with that
  // character set.
  const char16_t* pszPasswordCharacters = nullptr;            // job-password supported with these
  // Null gives the model a default-constructed ProductData; otherwise the text is stored as the
  // product's mapping row. The pointer is borrowed, so a text composed in a test has to stay alive
  // until the model has been constructed.
  const char16_t* pszProductMapData = nullptr;                // the product's map data
  // Null still leaves kvnd-driver-pdl supported in the job, but with neither an option nor a
  // default, so the language has no value.
  const char16_t* pszPdl = nullptr;                           // default of kvnd-driver-pdl
  bool fFaxRecipients = false;                                // the job's fax recipients with name and number
  // Has an effect only together with fFaxRecipients, because the mailbox number is added inside
  // that branch.
  bool fFaxMailbox = false;                                   // ... and with their mailbox number
  // Option settings ("a/b" paths) with their values, the first the default.
  std::vector<std::pair<const char16_t*, std::vector<const char16_t*>>> vOptions;
};
// Takes the family as a number, so a test table can list families such as 8433 or 11322 beside the
// results it expects. The remaining facts keep their defaults and can be filled in on the returned
// object.
DeviceFacts Facts(int32_t iFamily, std::vector<const char16_t*> vJob = {},
                  std::vector<std::pair<const char16_t*, const char16_t*>> vNested = {}) {
  DeviceFacts o;
  o.eFamily = static_cast<DM::tagValueEnum>(iFamily);
  o.vJobFeatures = std::move(vJob);
  o.vNested = std::move(vNested);
  return o;
}

// Plays the part of the sources that come before the interface's own. It supplies capabilities and
// default settings and leaves the current settings alone, so whatever a test later finds changed
// there comes from the defaults, from the interface's source or from the test itself.
class DeviceSource : public DataSource {
 public:
  explicit DeviceSource(DeviceFacts o) : m_o(std::move(o)) {}
  const DeviceFacts& Facts() const { return m_o; }
  // Works from the outside in: first the lists that say which features exist where, then the
  // options and ranges of single settings, then their defaults. A feature with options gets both
  // steps, the supported values and a default taken from among them.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (const char16_t* p : {u"kvnd-printer-controller-family", u"kvnd-cover-options", u"media-col", u"cover-front", u"cover-back",
                              u"kvnd-driver-pdl", u"kvnd-ms-orientation"})
      oJob.AddFeature(Feat(p));
    for (const char16_t* p : m_o.vJobFeatures) oJob.AddFeature(Feat(p));
    // Two pairs that share an outermost feature name it twice here. With the saved-password facts,
    // job-save-disposition is added once for its own pair and once for the pair below it.
    for (const auto& [kpszList, kpszMember] : m_o.vNested) oJob.AddFeature(FirstOf(kpszList));
    if (m_o.fFaxRecipients) oJob.AddFeature(Feat(u"fax-out-col"));
    // The empty SettingIdentifier stands for the job itself, so this list says which features
    // exist at the outermost level. Collections named in it get their members from the calls that
    // follow.
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    // Builds the chain fax-out-col, recipients-col, recipient members one level at a time. The job
    // list above already holds fax-out-col under the same condition; each level has to be listed
    // in its parent for the recipient's name to be reachable.
    if (m_o.fFaxRecipients) {
      FeatureIdList oFax, oRecipient;
      oFax.AddFeature(Feat(u"recipients-col"));
      roCaps.AddListOfFeaturesSupportedCapability(At(u"fax-out-col"), oFax, true);
      for (const char16_t* p : {u"recipient-name", u"destination-uri"}) oRecipient.AddFeature(Feat(p));
      if (m_o.fFaxMailbox) oRecipient.AddFeature(Feat(u"recipient-mailbox-number"));
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(Feat(u"fax-out-col"), Feat(u"recipients-col")),
                                                  oRecipient, true);
    }
    // One call is made per pair, each with a single member, so the lists for one collection have
    // to add up. The pad-printing test depends on it: kvnd-priv-ui-number-of-pads and
    // number-of-sheets-per-pad arrive in separate calls and both are set afterwards.
    for (const auto& [kpszList, kpszMember] : m_o.vNested) {
      FeatureIdList o;
      o.AddFeature(Feat(kpszMember));
      roCaps.AddListOfFeaturesSupportedCapability(Slashed(kpszList), o, true);
    }
    FeatureIdList oMedia;
    for (const char16_t* p : {u"kvnd-media-size-option", u"media-type"}) oMedia.AddFeature(Feat(p));
    // A case may already have given media-col a member of its own, such as input-tray, through
    // vNested. This call adds the size and the type to it.
    roCaps.AddListOfFeaturesSupportedCapability(At(u"media-col"), oMedia, true);
    FeatureIdList oUser;
    for (const char16_t* p : m_o.vMediaUserDefinable) oUser.AddFeature(Feat(p));
    if (!m_o.vMediaUserDefinable.empty())
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(At(u"media-col"), oUser, true);
    // The family gets exactly one supported value, the same one set as its default near the end of
    // the method. The two have to agree, or the default would name a value the device does not
    // offer.
    roCaps.AddOptionsCapability(At(u"kvnd-printer-controller-family"), {ValueId(m_o.eFamily)}, true);
    // The job type is added by a list call of its own rather than with the fixed features, so a
    // device without job types has no such feature at all. The check for an empty list also
    // protects v.front() below.
    if (!m_o.vJobTypes.empty()) {
      FeatureIdList oType;
      oType.AddFeature(Feat(u"kvnd-job-type"));
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oType, true);
      std::vector<ValueId> v;
      for (const char16_t* p : m_o.vJobTypes) v.push_back(Val(u"kvnd-job-type", p));
      roCaps.AddOptionsCapability(At(u"kvnd-job-type"), v, true);
      ro.GetDefaultSettings().GetOptionFeature(Feat(u"kvnd-job-type")).SetValue(v.front(), true, false);
    }
    if (m_o.pszPasswordCharacters != nullptr) {
      FeatureIdList oPassword;
      oPassword.AddFeature(Feat(u"job-password"));
      roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oPassword, true);
      roCaps.AddSupportedCharactersCapability(At(u"job-password"), CXString(m_o.pszPasswordCharacters));
    }
    // Each entry names a setting by path and must carry at least one value, because v.front()
    // becomes the default. The setting itself has to be listed already, through vJobFeatures or
    // vNested; this step adds values and does not make the feature exist.
    for (const auto& [kpszPath, kvValues] : m_o.vOptions) {
      const std::u16string ks(kpszPath);
      const SettingIdentifier koSetting = Slashed(kpszPath);
      // For a path without a slash, rfind returns npos, and adding one wraps to 0, so the whole
      // text is the leaf. "media-col/input-tray" gives input-tray. The values are created under
      // this leaf feature and not under the path.
      const FeatureId koLeaf{CXString(ks.substr(ks.rfind(u'/') + 1).c_str())};
      std::vector<ValueId> v;
      for (const char16_t* p : kvValues) v.emplace_back(koLeaf, CXString(p));
      roCaps.AddOptionsCapability(koSetting, v, true);
      // Defaults are stored in nested lists, so the reference has to be moved down to the list
      // that holds the leaf before the value is set.
      ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
      // Steps down one collection for each slash. For "media-col/input-tray" the first pass finds
      // the slash at 9, descends into media-col and continues at 10; no further slash is found,
      // and the leaf is left for the line after the loop. A path without a slash stays at the
      // outermost list.
      for (size_t n = 0, nSlash; (nSlash = ks.find(u'/', n)) != std::u16string::npos; n = nSlash + 1)
        oDefaults = oDefaults.GetListOfFeatures(FeatureId(CXString(ks.substr(n, nSlash - n).c_str())));
      oDefaults.GetOptionFeature(koLeaf).SetValue(v.front(), true, false);
    }
    // A dimension feature needs limits before a test can give it a length. The range of 0 to 50
    // millimetres covers the lengths set in the tab-margin test: 0, 10 and 12.7.
    if (std::find_if(m_o.vJobFeatures.begin(), m_o.vJobFeatures.end(), [](const char16_t* p) {
          return std::u16string(p) == u"pre-cut-tabs-image-shift";
        }) != m_o.vJobFeatures.end())
      roCaps.AddDimensionRangeCapability(At(u"pre-cut-tabs-image-shift"), Dimension(0.0, Dimension::UNITS_MMS),
                                         Dimension(50.0, Dimension::UNITS_MMS));
    // With a language given, it is both the single option and the default, so the current settings
    // start with it. The orientation rule and the colour-access rows depend on this value being
    // present.
    if (m_o.pszPdl != nullptr) {
      const ValueId koPdl = Val(u"kvnd-driver-pdl", m_o.pszPdl);
      roCaps.AddOptionsCapability(At(u"kvnd-driver-pdl"), {koPdl}, true);
      ro.GetDefaultSettings().GetOptionFeature(Feat(u"kvnd-driver-pdl")).SetValue(koPdl, true, false);
    }
    // Both cover choices are offered and cover-none is the default, so a model starts without a
    // cover and a test can later switch to cover-front-only and watch the rule on inserts.
    roCaps.AddOptionsCapability(At(u"kvnd-cover-options"),
                                {Val(u"kvnd-cover-options", u"cover-none"), Val(u"kvnd-cover-options", u"cover-front-only")},
                                true);
    ro.GetDefaultSettings().GetOptionFeature(Feat(u"kvnd-printer-controller-family")).SetValue(ValueId(m_o.eFamily), true, false);
    ro.GetDefaultSettings().GetOptionFeature(Feat(u"kvnd-cover-options"))
        .SetValue(Val(u"kvnd-cover-options", u"cover-none"), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  DeviceFacts m_o;
};

// Sets up everything a population needs and keeps it alive for one test case. The constructor
// prepares the product and the two sources, and Build runs the population. The remaining methods
// read the finished model. Keeping the two steps apart lets a test look at the source before any
// model data reaches it.
class UIDataSourceModel {
 public:
  // The order follows the references: the loader is built over the product data, the model over
  // the loader and the source over the product data. The platform root is entered first, because
  // the objects created afterwards are meant to work inside it.
  explicit UIDataSourceModel(DeviceFacts o) : m_oDevice(std::move(o)) {
    // A constructor cannot use the ASSERT macros, which return from the enclosing function, so the
    // result is stored and tests ask for it through Entered.
    m_fEntered = m_oRoot.Enter("panelkit", u"tester", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    // The mappings are static members shared by the whole process. Clearing them before the row is
    // added means the product below is looked up among this case's data alone.
    ResetProducts();
    if (m_oDevice.Facts().pszProductMapData != nullptr) {
      ProductData::m_sTransientPath = CXString(u"C:\\UiProduct");
      // The row has to be in place before the ProductData is constructed, and its name must be the
      // same as the model name passed to that constructor.
      ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
          CXString(u"Ordan UI Source Test"), CXString(m_oDevice.Facts().pszProductMapData));
      m_apoProductData = std::make_unique<ProductData>(nullptr, CXString(u"Ordan UI Source Test"),
                                                       ProductData::MT_MODEL_NAME_ONLY, CXString());
    } else {
      m_apoProductData = std::make_unique<ProductData>();
    }
    m_apoLoader = std::make_unique<ProductStringLoader>(*m_apoProductData);
    m_apoModel = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"),
                                                    *m_apoLoader, nullptr, false, false);
    m_apoSource = std::make_unique<UIDataSource>(*m_apoProductData, nullptr);
  }
  // Takes things down against their dependencies. The model goes first, because Build handed it
  // the address of the source; the loader and the source go before the product data they refer to.
  // The static mappings and the thread's text resources are reset after their users are gone, and
  // the root is left last.
  ~UIDataSourceModel() {
    m_apoModel.reset();
    m_apoSource.reset();
    m_apoLoader.reset();
    m_apoProductData.reset();
    ResetProducts();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // The device comes first because the interface's source decides by what is already supported:
  // its image-shift summary, for instance, joins only if the four shifts are there. With the order
  // turned round, those conditions would be tested against a model without the device's features.
  DataModelManager& Build() {
    std::vector<DataSource*> v{&m_oDevice, m_apoSource.get()};
    m_apoModel->PopulateFromSourceData(v, false);
    return *m_apoModel;
  }
  // Asks about a feature of the job itself. For a member of a collection use In, which takes the
  // collection's name and the member separately and handles one level; deeper settings are checked
  // through Slashed.
  bool InJob(const char16_t* p) { return m_apoModel->GetCapabilitiesIntegrator().IsSupported(At(p), true, true); }
  bool In(const char16_t* a, const char16_t* b) {
    return m_apoModel->GetCapabilitiesIntegrator().IsSupported(At(a), Feat(b), true, true);
  }
  // Returns the value names in the order in which the integrator hands them out. The tests compare
  // whole lists, so the order in which values were added matters and not just which ones are
  // present.
  std::vector<std::u16string> Values(const char16_t* p) {
    std::vector<ValueId> v;
    m_apoModel->GetCapabilitiesIntegrator().GetSupportedValues(At(p), v);
    std::vector<std::u16string> vs;
    for (const ValueId& k : v) vs.push_back(Str(k.GetValueName()));
    return vs;
  }
  // An unchecked downcast: it holds as long as the model's feature services really are a
  // DataModelFeatureServices, as they are for the model built here. The derived type is what gives
  // the tests typed access to single features.
  DataModelFeatureServices& Services() { return static_cast<DataModelFeatureServices&>(m_apoModel->GetFeatureServices()); }
  // A feature or a capabilities node that does not exist counts as not disabled. A false result
  // alone therefore does not prove that the control is there and enabled; the tests pair it with a
  // case that returns true for the same feature.
  bool Disabled(const char16_t* p) {
    OdqUniquePtr<FeatureRef> apo = Services().GetFeature(At(p));
    OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
    return apoCaps && apoCaps->GetInterpretedState().IsDisabled();
  }
  ListOfFeaturesRef Defaults() { return m_apoModel->GetDefaultSettings(); }
  UIDataSource& Source() { return *m_apoSource; }
  ProductData& Product() { return *m_apoProductData; }
  ProductStringLoader& Loader() { return *m_apoLoader; }
  bool Entered() const { return m_fEntered; }

 private:
  ordantest::FreshPlatformRoot m_oRoot;
  bool m_fEntered = false;
  // Called on both ends of the fixture's life, so neither the previous test's rows nor this one's
  // reach another product.
  static void ResetProducts() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  DeviceSource m_oDevice;
  std::unique_ptr<ProductData> m_apoProductData;
  std::unique_ptr<ProductStringLoader> m_apoLoader;
  std::unique_ptr<DataModelManager> m_apoModel;
  std::unique_ptr<UIDataSource> m_apoSource;
};

// Maps the letters used by declaredFeatureKinds to attribute kinds. Two are easy to confuse: T is
// a string, while S is bytes. A letter without a case counts as a list of attributes, so a new
// kind of feature needs its own case before the default.
AttributeValue::AttributeValueEnum SyntaxOf(char c) {
  switch (c) {
    case 'B': return AttributeValue::AVTE_BOOLEAN;
    case 'I': return AttributeValue::AVTE_INTEGER;
    case 'O': return AttributeValue::AVTE_OPTION;
    case 'T': return AttributeValue::AVTE_STRING;
    case 'S': return AttributeValue::AVTE_BYTES;
    case 'D': return AttributeValue::AVTE_DIMENSION;
    default: return AttributeValue::AVTE_LISTOFATTRIBUTES;
  }
}

}  // namespace

// Compares the interface's own table of names and kinds with the registered features. A wrong kind
// matters because the typed accessors, such as GetOptionFeature and GetIntegerFeature, are chosen
// by it. An unknown name ends the test at once, since there is no feature whose kind could be
// compared.
TEST(UIDataSourceTables, EveryNamedFeatureHasItsStatedKindAndTheFixedListsTheirSizes) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("panelkit", u"tester", false));
  for (const auto& [kpsz, kc] : UIDataSource::declaredFeatureKinds()) {
    FeatureId o;
    ASSERT_TRUE(FeatureId::FindFeatureId(CXString(kpsz), o)) << N(kpsz);
    EXPECT_EQ(o.GetUniqueSyntax(), SyntaxOf(kc)) << N(kpsz);
  }
  // These sizes pin the fixed lists 'A', 'D' and 'F', so a row that is added or dropped by mistake
  // shows up even if its name and kind are valid. A deliberate change to a list has to change its
  // number here too.
  EXPECT_EQ(UIDataSource::fixedListSize('A'), 99u);
  EXPECT_EQ(UIDataSource::fixedListSize('D'), 167u);
  EXPECT_EQ(UIDataSource::fixedListSize('F'), 49u);
  oRoot.Leave();
}

// Checks three static decisions that need no model. The program's name is compared whole and
// without regard to case: WINWORD is locked and winword2 is not, so a prefix match would fail
// here. An unspecified company is treated like the Ordan one, and of the families listed, 8433 and
// 11159 get the cover and insert rule.
TEST(UIDataSourceDecisions, ApplicationsCompaniesAndFamilies) {
  const struct {
    const char16_t* psz;
    bool fLocked;
  } kaApps[] = {{u"winword", true}, {u"WINWORD", true}, {u"PowerPnt", true}, {u"winword2", false},
                {u"powerpnt2", false}, {u"excel", false}, {u"", false}};
  for (const auto& k : kaApps) EXPECT_EQ(UIDataSource::isOrientationLockedApplication(CXString(k.psz)), k.fLocked);
  const struct {
    DM::tagValueEnum e;
    bool fGreen;
  } kaCompanies[] = {{DM::VAL_PRINTER_COMPANY_NAME_VELMONT, false},
                     {DM::VAL_PRINTER_COMPANY_NAME_VANTREL, false},
                     {DM::VAL_PRINTER_COMPANY_NAME_ORDAN, true},
                     {DM::VAL_UNSPECIFIED, true}};
  for (const auto& k : kaCompanies) EXPECT_EQ(UIDataSource::isGreenInfoCompany(k.e), k.fGreen);
  const struct {
    int32_t i;
    bool fRule;
  } kaFamilies[] = {{8433, true}, {11159, true}, {8430, false}, {8431, false}, {8432, false},
                    {8434, false}, {11298, false}, {11322, false}};
  for (const auto& k : kaFamilies)
    EXPECT_EQ(UIDataSource::familyGetsCoverInsertRule(static_cast<DM::tagValueEnum>(k.i)), k.fRule) << k.i;
}

// Builds one model per case and asks which of the interface's features joined which list. The two
// image-shift cases belong together: with x and y for both sides the summary joins, and with
// x-side2-image-shift left out it does not, so the condition needs the four together.
TEST(UIDataSourceModelTest, TheListsFollowTheModelAndTheFamily) {
  struct Case {
    const char* pszName;
    DeviceFacts oFacts;
    std::vector<std::pair<const char16_t*, const char16_t*>> vPresent;  // list (null: job), member
    std::vector<std::pair<const char16_t*, const char16_t*>> vAbsent;
  };
  // A null list in a row means the job itself. The check below then uses InJob rather than In,
  // which could not build an identifier from a null name.
  const char16_t* const kpszJob = nullptr;
  const std::vector<Case> kaCases = {
      {"plain morvel product",
       Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE),
       {{kpszJob, u"kvnd-priv-ui-import-enabled"},
        {kpszJob, u"kvnd-priv-ui-select-saved-settings-edit-presets"},
        {kpszJob, u"kvnd-ui-pcl-tray-temp-col"},
        {kpszJob, u"kvnd-priv-ui-green-want-to-know-more"},
        {kpszJob, u"kvnd-watermark-col"},
        {kpszJob, u"kvnd-priv-what-cover-type"},
        {u"kvnd-watermark-col", u"media-col"},
        {u"cover-front", u"kvnd-priv-ui-printed-cover"},
        {u"cover-back", u"kvnd-priv-ui-media-selected"}},
       {{kpszJob, u"kvnd-priv-ui-image-shift-summery"},
        {kpszJob, u"kvnd-priv-ui-advanced-paper"},
        {kpszJob, u"kvnd-ui-color-access-ps"},
        {kpszJob, u"kvnd-priv-ui-installable-options-supported"},
        {kpszJob, u"kvnd-priv-ui-tab-margin"},
        {kpszJob, u"kvnd-priv-ui-type-mismatch-resolution"},
        {kpszJob, u"kvnd-ui-save-location"},
        {u"cover-front", u"kvnd-priv-ui-advanced-paper"}}},
      {"quillon family",
       Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON),
       {{kpszJob, u"kvnd-priv-ui-advanced-paper"},
        {kpszJob, u"kvnd-priv-ui-job-notes-offtab-button-state"},
        {u"cover-front", u"kvnd-priv-ui-advanced-paper"},
        {u"cover-back", u"kvnd-priv-ui-advanced-paper"}},
       {}},
      {"all four image shifts, colour access, pre-cut tabs, mismatch policy",
       Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE,
             {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift", u"y-side2-image-shift",
              u"kvnd-color-access", u"pre-cut-tabs-image-shift", u"media-mismatch-property-policy"}),
       // Colour access is offered here, and taken away again for a product
       // that is not a colour one (see the colour reactions' test).
       {{kpszJob, u"kvnd-priv-ui-image-shift-summery"},
        {kpszJob, u"kvnd-priv-ui-tab-margin"},
        {kpszJob, u"kvnd-priv-ui-pre-cut-tabs-margin-shift"},
        {kpszJob, u"kvnd-priv-ui-type-mismatch-resolution"}},
       {}},
      {"one image shift of four missing",
       Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {u"x-side1-image-shift", u"y-side1-image-shift", u"y-side2-image-shift"}),
       {},
       {{kpszJob, u"kvnd-priv-ui-image-shift-summery"}}},
      {"only the hole-punch unit installed",
       Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {},
             {{u"installable-options-actual-col", u"installable-hole-punch-unit-actual"}}),
       {{kpszJob, u"kvnd-priv-ui-installable-options-supported"}},
       {}},
  };
  // Each case gets a fresh model, because a population adds to the lists and the features that
  // joined in one case would hide a failure in the next.
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    UIDataSourceModel oModel(krCase.oFacts);
    ASSERT_TRUE(oModel.Entered());
    oModel.Build();
    for (const auto& [kpszList, kpszMember] : krCase.vPresent)
      EXPECT_TRUE(kpszList ? oModel.In(kpszList, kpszMember) : oModel.InJob(kpszMember)) << N(kpszMember);
    for (const auto& [kpszList, kpszMember] : krCase.vAbsent)
      EXPECT_FALSE(kpszList ? oModel.In(kpszList, kpszMember) : oModel.InJob(kpszMember)) << N(kpszMember);
  }
}

// The rows that join only under a condition each land in their own setting:
// a row in the wrong setting or under another row's condition shows here.
TEST(UIDataSourceModelTest, TheConditionalRowsJoinTheirOwnSettingsOnlyUnderTheirConditions) {
  using Member = std::pair<const char16_t*, const char16_t*>;  // "a/b" setting (null: job), member
  // Unlike the test above, a setting here may be a path with slashes, and the product's map data
  // can be given. That makes it possible to tell the product's own family apart from the default
  // family in the settings.
  struct Case {
    const char* pszName;
    DeviceFacts oFacts;
    // Kept beside the facts and not inside them, because the facts lambda below does not take it;
    // it is copied into them just before the model is built.
    const char16_t* pszMap;  // the product's map data, or none
    std::vector<Member> vPresent;
    std::vector<Member> vAbsent;
    std::vector<Member> vClones;  // clone, its master ("a/b/c")
  };
  const char16_t* const kpszJob = nullptr;
  // These collections are part of every case, so the interface has somewhere to put its rows. If
  // page-overrides were not supported, a row expected to be absent there would pass for the wrong
  // reason.
  const std::vector<const char16_t*> kvCollections = {u"page-overrides", u"insert-sheet", u"separator-sheets",
                                                      u"wrap-cover-col"};
  const std::vector<Member> kvBackPad = {{u"pad-printing", u"cover-back-pad"}};
  // Wraps the free Facts helper and adds the shared collections and the back pad to whatever a
  // case needs. The case's own nested pairs come first and the back pad is appended after them.
  const auto facts = [&](int32_t iFamily, std::vector<const char16_t*> vMore = {},
                         std::vector<Member> vNested = {}) {
    std::vector<const char16_t*> vJob = kvCollections;
    vJob.insert(vJob.end(), vMore.begin(), vMore.end());
    vNested.insert(vNested.end(), kvBackPad.begin(), kvBackPad.end());
    return Facts(iFamily, vJob, vNested);
  };
  // Two things are needed for the two clones: a nested save-password inside the saved job's
  // information, and the character set that makes job-password supported. Without the first there
  // would be no master for the saved-job passcode.
  DeviceFacts oPasswords =
      facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {},
            {{u"job-save-disposition", u"save-info"}, {u"job-save-disposition/save-info", u"save-password"}});
  oPasswords.pszPasswordCharacters = u"0123456789";
  // Most conditions appear in a pair of cases, one where the row joins and one where it stays out.
  // For separators the product's map data decides: family F with VTKQ support gets the summary
  // although the default family is another, and family F without it does not, although the default
  // family is kvnd-fennick.
  const std::vector<Case> kaCases = {
      {"plain product",
       facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE),
       nullptr,
       {{u"pad-printing/cover-back-pad", u"kvnd-priv-ui-media-selected"},
        {u"page-overrides", u"kvnd-priv-ui-tray"},
        {u"page-overrides", u"kvnd-priv-ui-default-output-gloss"},
        {u"insert-sheet", u"kvnd-priv-ui-is-custom-effective-size"},
        {u"wrap-cover-col", u"kvnd-priv-ui-wrap-cover-summary-state"}},
       {{u"page-overrides", u"kvnd-priv-ui-pre-cut-tabs-margin-shift"},
        {u"page-overrides", u"kvnd-priv-ui-advanced-paper"},
        {u"insert-sheet", u"kvnd-priv-ui-advanced-paper"},
        {u"pad-printing/cover-back-pad", u"kvnd-priv-ui-advanced-paper"},
        {u"pad-printing/cover-back-pad", u"kvnd-priv-ui-paper-catalog"},
        {kpszJob, u"kvnd-priv-ui-paper-catalog"},
        {u"cover-front", u"kvnd-priv-ui-paper-catalog"},
        {u"separator-sheets", u"kvnd-priv-ui-separators-summary-state"},
        {kpszJob, u"kvnd-ui-save-location"}},
       {}},
      {"quillon family",
       facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON),
       nullptr,
       {{u"page-overrides", u"kvnd-priv-ui-advanced-paper"},
        {u"insert-sheet", u"kvnd-priv-ui-advanced-paper"},
        {u"pad-printing/cover-back-pad", u"kvnd-priv-ui-advanced-paper"}},
       {{u"pad-printing/cover-back-pad", u"kvnd-priv-ui-paper-catalog"}},
       {}},
      {"pre-cut tabs",
       facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {u"pre-cut-tabs-image-shift"}),
       nullptr,
       {{u"page-overrides", u"kvnd-priv-ui-pre-cut-tabs-margin-shift"},
        {kpszJob, u"kvnd-priv-ui-tab-margin"}},
       {{u"insert-sheet", u"kvnd-priv-ui-pre-cut-tabs-margin-shift"}},
       {}},
      {"a product with the paper catalogue",
       facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE),
       u"FAMPATH=C1P0;CONTROLLERFAMILY=W;",
       {{kpszJob, u"kvnd-priv-ui-paper-catalog"},
        {u"cover-front", u"kvnd-priv-ui-paper-catalog"},
        {u"cover-back", u"kvnd-priv-ui-paper-catalog"},
        {u"pad-printing/cover-back-pad", u"kvnd-priv-ui-paper-catalog"}},
       {{u"page-overrides", u"kvnd-priv-ui-paper-catalog"}},
       {}},
      // The product's own family counts, not the default one.
      {"a fennick product with VTKQ, another default family",
       facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE),
       u"FAMPATH=F0F0;CONTROLLERFAMILY=F;VTKQ_SUPPORT=1;",
       {{u"separator-sheets", u"kvnd-priv-ui-separators-summary-state"},
        {u"separator-sheets", u"kvnd-media-size-custom-units"}},
       {},
       {}},
      {"a fennick product without VTKQ",
       facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK),
       u"FAMPATH=F0F0;CONTROLLERFAMILY=F;",
       {},
       {{u"separator-sheets", u"kvnd-priv-ui-separators-summary-state"}},
       {}},
      {"a saved job with a mailbox",
       facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {},
             {{u"job-save-disposition", u"save-info"},
              {u"job-save-disposition/save-info", u"save-location-mailbox-number"}}),
       nullptr,
       {{kpszJob, u"kvnd-ui-save-location"}},
       {},
       {}},
      {"job and saved-job passwords",
       oPasswords,
       nullptr,
       {},
       {},
       {{u"kvnd-priv-ui-secure-print-passcode", u"job-password"},
        {u"kvnd-priv-ui-save-passcode", u"job-save-disposition/save-info/save-password"}}},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    // The table is constant, so the map data is set on a copy of the case's facts.
    DeviceFacts oFacts = krCase.oFacts;
    oFacts.pszProductMapData = krCase.pszMap;
    UIDataSourceModel oModel(oFacts);
    ASSERT_TRUE(oModel.Entered());
    ICapabilitiesIntegrator& ro = oModel.Build().GetCapabilitiesIntegrator();
    // Sends a null setting to the job check and parses the others as paths. It is used for the
    // present and the absent rows alike, so both sides of a condition are asked in the same way.
    const auto in = [&ro](const char16_t* pszSetting, const char16_t* pszMember) {
      return pszSetting == nullptr ? ro.IsSupported(At(pszMember), true, true)
                                   : ro.IsSupported(Slashed(pszSetting), Feat(pszMember), true, true);
    };
    for (const auto& [kpszSetting, kpszMember] : krCase.vPresent)
      EXPECT_TRUE(in(kpszSetting, kpszMember)) << N(kpszSetting) << " " << N(kpszMember);
    for (const auto& [kpszSetting, kpszMember] : krCase.vAbsent)
      EXPECT_FALSE(in(kpszSetting, kpszMember)) << N(kpszSetting) << " " << N(kpszMember);
    // Both passcodes are checked in each case and not just where a clone is expected. A case that
    // lists no clones thereby proves that neither feature was cloned without its password.
    for (const char16_t* pszClone : {u"kvnd-priv-ui-secure-print-passcode", u"kvnd-priv-ui-save-passcode"}) {
      const auto kit =
          std::find_if(krCase.vClones.begin(), krCase.vClones.end(),
                       [pszClone](const Member& k) { return std::u16string(k.first) == pszClone; });
      // Filled by IsFeatureClone when the feature is a clone. It is compared as a full setting,
      // because the saved-job passcode must follow the password inside save-info and not a feature
      // of the same kind elsewhere.
      SettingIdentifier oMaster;
      const bool kfClone = ro.IsFeatureClone(At(pszClone), oMaster);
      EXPECT_EQ(kfClone, kit != krCase.vClones.end()) << N(pszClone);
      // The iterator may be read only if the case expects this clone. If the check above has
      // failed because of an unexpected clone, this condition keeps the test from reading past the
      // end of the list.
      if (kfClone && kit != krCase.vClones.end()) {
        EXPECT_TRUE(oMaster == Slashed(kit->second)) << N(pszClone);
      }
    }
  }
}

TEST(UIDataSourceModelTest, InstalledOptionsDefaultToTrueOnlyWhenTheyJoin) {
  // Both directions are needed: the default must be true with the hole-punch unit and must not be
  // true without it. The result of GetDefaultValue and the value it delivers are joined by &&, so
  // having no default and having a default of false count alike as not true.
  for (bool fHolePunch : {false, true}) {
    DeviceFacts o;
    if (fHolePunch) o.vNested = {{u"installable-options-actual-col", u"installable-hole-punch-unit-actual"}};
    UIDataSourceModel oModel(o);
    oModel.Build();
    bool f = false;
    EXPECT_EQ(oModel.Defaults().GetBooleanFeature(Feat(u"kvnd-priv-ui-installable-options-supported"))
                  .GetDefaultValue(f, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK) && f,
              fHolePunch);
  }
}

TEST(UIDataSourceModelTest, OptionValuesAndTheInsertChoices) {
  // Compares complete value lists, since the order of the values is part of what the interface's
  // source promises its controls. The last lines check that one of the two insert choices, After
  // Page(s), is also stored as the default.
  UIDataSourceModel oModel({});
  oModel.Build();
  EXPECT_EQ(oModel.Values(u"kvnd-priv-ui-color-type"),
            (std::vector<std::u16string>{u"kvnd-priv-ui-color-type-srgb", u"kvnd-priv-ui-color-type-hsv"}));
  EXPECT_EQ(oModel.Values(u"kvnd-ui-color-output-fill"), (std::vector<std::u16string>{u"On", u"Off"}));
  // Where the sheets' OK and Apply learn whether the DEVMODE took the settings.
  EXPECT_TRUE(oModel.InJob(u"kvnd-ui-ok-or-apply-result"));
  EXPECT_EQ(oModel.Values(u"kvnd-ui-ok-or-apply-result"),
            (std::vector<std::u16string>{u"kvnd-ui-ok-or-apply-accepted",
                                         u"kvnd-ui-ok-or-apply-rejected-too-much-devmode-data"}));
  EXPECT_EQ(oModel.Values(u"kvnd-priv-ui-special-pages-insert-options"),
            (std::vector<std::u16string>{u"After Page(s)", u"Before Page 1"}));
  const std::vector<std::u16string> kvOrientation = oModel.Values(u"kvnd-priv-ui-watermark-orientation");
  // The index below is size minus two in an unsigned type, so a list with fewer than two values
  // would wrap to a huge index. The assertion stops the test before that happens. Just the last
  // two values are compared, which leaves room for others in front of them.
  ASSERT_GE(kvOrientation.size(), 2u);
  EXPECT_EQ(kvOrientation[kvOrientation.size() - 2], u"ms-portrait");
  EXPECT_EQ(kvOrientation.back(), u"ms-landscape");
  // Without pre-cut tabs the tab margin gets no values and no range.
  EXPECT_TRUE(oModel.Values(u"kvnd-priv-ui-tab-margin").empty());
  ValueId oInsert;
  ASSERT_TRUE(oModel.Defaults().GetOptionFeature(Feat(u"kvnd-priv-ui-special-pages-insert-options"))
                  .GetDefaultValue(oInsert, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(Str(oInsert.GetValueName()), u"After Page(s)");
}

TEST(UIDataSourceModelTest, DefaultsOfTheFirstAndSecondGroups) {
  // With a job type, so that the user-name information stays.
  DeviceFacts oFacts;
  // Without a job type the interface's source takes the user-name information away again, and the
  // text checked further down would have nothing to come from.
  oFacts.vJobTypes = {u"normal-print"};
  UIDataSourceModel oModel(oFacts);
  oModel.Build();
  ListOfFeaturesRef oDefaults = oModel.Defaults();
  const struct {
    const char16_t* psz;
    int i;
  } kaIntegers[] = {{u"kvnd-priv-ui-watermark-angle", 45},  {u"kvnd-priv-ui-watermark-scale", 100},
                    {u"kvnd-priv-ui-watermark-density", 25}, {u"kvnd-priv-ui-copies", 1},
                    {u"kvnd-priv-range-low", 1},            {u"kvnd-priv-ui-named-paper-item-count", 0}};
  for (const auto& k : kaIntegers) {
    // Starts at a value that occurs in none of the rows. If the call left the variable alone, the
    // comparison would fail, even for the row that expects 0.
    int i = -7;
    EXPECT_TRUE(oDefaults.GetIntegerFeature(Feat(k.psz)).GetDefaultValue(i, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(i, k.i) << N(k.psz);
  }
  const struct {
    const char16_t* pszFeature;
    const char16_t* pszValue;
  } kaOptions[] = {{u"kvnd-ui-color-output-fill", u"On"},
                   {u"kvnd-priv-ui-watermark-orientation", u"ms-portrait"},
                   {u"kvnd-priv-ui-secure-print-branch", u"numeric"},
                   {u"kvnd-priv-ui-save-job-name-char-branch", u"select-chars-support"},
                   {u"kvnd-priv-what-cover-type", u"kvnd-priv-ui-3-or-4-cover-types"}};
  for (const auto& k : kaOptions) {
    ValueId o;
    EXPECT_TRUE(oDefaults.GetOptionFeature(Feat(k.pszFeature)).GetDefaultValue(o, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(Str(o.GetValueName()), k.pszValue);
  }
  CXString cs;
  EXPECT_TRUE(oDefaults.GetStringFeature(Feat(u"kvnd-priv-ui-user-name-info")).GetDefaultValue(cs, DM::E_UNSUPPORTED_OK));
  // The expected text is composed from the account the test runs under, so the check does not
  // depend on a fixed name.
  EXPECT_EQ(Str(cs), u"Current user: " + Str(User::GetUserNameW()));
  // Starts as true so that the false found afterwards must have been written by GetDefaultValue.
  bool f = true;
  EXPECT_TRUE(oDefaults.GetBooleanFeature(Feat(u"kvnd-finishing-pad-dialog")).GetDefaultValue(f, DM::E_UNSUPPORTED_OK));
  EXPECT_FALSE(f);
  // The colour-access texts take no PIN that nobody chose.
  EXPECT_FALSE(oDefaults.GetStringFeature(Feat(u"kvnd-ui-color-access-ps")).GetDefaultValue(cs, DM::E_UNSUPPORTED_OK) &&
               !cs.IsEmpty());
}

TEST(UIDataSourceModelTest, TheColourAccessPlaceholderComesFromTheMachineKeyWhenItIsFourDigits) {
  // Of the stored rows, only 4711 is read back as it was stored. The others each break the rule in
  // one way: 47a1 has a letter, 471 is one digit short and 47111 one digit too long. The first row
  // covers a key that was not written at all.
  const struct {
    const char16_t* pszStored;  // null: no value
    const char16_t* pszRead;
  } kaCases[] = {{nullptr, u""}, {u"4711", u"4711"}, {u"47a1", u""}, {u"471", u""}, {u"47111", u""}};
  for (const auto& k : kaCases) {
    // A fresh root per case keeps the value stored by one row out of the next. The row without a
    // stored value would otherwise depend on its place in the table.
    ordantest::FreshPlatformRoot oRoot;
    ASSERT_TRUE(oRoot.Enter("panelkit", u"tester", true));
    if (k.pszStored != nullptr) {
      HKEY h = nullptr;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\PrinterDriver\\V5.0\\SettingsApi", 0, nullptr, 0,
                                KEY_WRITE, nullptr, &h, nullptr),
                ERROR_SUCCESS);
      const std::u16string s(k.pszStored);
      // The length is counted in bytes and includes the closing zero, as a REG_SZ value requires.
      // For 4711 that is (4 + 1) * 2 = 10 bytes; passing the number of characters would store a
      // shortened text.
      RegSetValueExW(h, u"ColorAccessPlaceholder", 0, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()),
                     static_cast<DWORD>((s.size() + 1) * sizeof(char16_t)));
      RegCloseKey(h);
    }
    EXPECT_EQ(Str(UIDataSource::readColorAccessPlaceholder()), k.pszRead);
    oRoot.Leave();
  }
}

// Inside the two word-processing programs the orientation follows the
// program's own page set-up: its control is disabled while the language has
// a value; the program's name is compared whole, case ignored.
TEST(UIDataSourceModelTest, TheOrientationIsDisabledOnlyInsideTheTwoProgramsNamedWhole) {
  // Two conditions are tested apart from each other. WINWORD2.EXE and notepad.exe have a language
  // but the wrong name; the last row has the right name but no language. None of these three
  // disables the orientation, so both conditions must hold together.
  const struct {
    const char16_t* pszProgram;
    const char16_t* pszPdl;  // none: the language has no value
    bool fDisabled;
  } kaCases[] = {
      {u"C:\\Program Files\\Office\\WINWORD.EXE", u"pdl-ps", true},
      {u"C:\\Program Files\\Office\\powerpnt.exe", u"pdl-pcl5", true},
      {u"C:\\Program Files\\Office\\WINWORD2.EXE", u"pdl-ps", false},
      {u"C:\\Windows\\notepad.exe", u"pdl-ps", false},
      {u"C:\\Program Files\\Office\\WINWORD.EXE", nullptr, false},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(N(k.pszProgram) + " " + N(k.pszPdl));
    // Has to be set before the model is created and built, because the rule asks for the running
    // program's name while the model is populated.
    plat::SetExecutablePathForTesting(k.pszProgram);
    DeviceFacts o;
    o.pszPdl = k.pszPdl;
    UIDataSourceModel oModel(o);
    ASSERT_TRUE(oModel.Entered());
    oModel.Build();
    // Taken back right after the population and before the expectation, so later models in this
    // process see the real program again. The disabled state was settled during the build and can
    // still be read.
    plat::SetExecutablePathForTesting(nullptr);
    EXPECT_EQ(oModel.Disabled(u"kvnd-ms-orientation"), k.fDisabled);
  }
}

TEST(UIDataSourceModelTest, InsertsBeforeThePageDisableTheRangeAndCoversExcludeThemForTwoFamilies) {
  // Follows two rules in one run. Choosing Before Page 1 disables the page range in each family
  // listed, since a range means nothing there. Adding a front cover then pushes that choice away,
  // but just for families 8433 and 11159; in 11322 and 8434 it stays.
  const struct {
    int32_t iFamily;
    bool fCoverRule;
  } kaCases[] = {{8433, true}, {11159, true}, {11322, false}, {8434, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iFamily);
    DeviceFacts o;
    o.eFamily = static_cast<DM::tagValueEnum>(k.iFamily);
    UIDataSourceModel oModel(o);
    oModel.Build();
    DataModelFeatureServices& ro = oModel.Services();
    EXPECT_FALSE(oModel.Disabled(u"kvnd-priv-ui-inserts-range-string"));
    const FeatureId koInsert = Feat(u"kvnd-priv-ui-special-pages-insert-options");
    // The choice is found by its text within the insert feature. The same identifier is kept for
    // the comparison at the end.
    const ValueId koBefore = ValueId::GetValueIdForStringValue(koInsert, CXString(u"Before Page 1"));
    ro.GetOptionFeature(SettingIdentifier(koInsert)).SetValue(koBefore, true, false);
    EXPECT_TRUE(oModel.Disabled(u"kvnd-priv-ui-inserts-range-string"));
    // This is the step that sets off the second rule. It must come after the insert choice: with
    // the cover set first, a value the rule excludes would be chosen under it, which is a
    // different case.
    ro.GetOptionFeature(At(u"kvnd-cover-options")).SetValue(Val(u"kvnd-cover-options", u"cover-front-only"), true, false);
    const ValueId koNow = ro.GetOptionFeature(SettingIdentifier(koInsert)).GetValue();
    // Equality means the choice survived the cover. For 8433 the rule applies, so the two must
    // differ; for 11322 it does not, so they must be the same.
    EXPECT_EQ(koNow == koBefore, !k.fCoverRule);
  }
}

TEST(UIDataSourceModelTest, CurrentSettingsUpdatesMakeTheTwoHandlersAndDestructionWithoutOneIsClean) {
  {
    // This model is never built. It shows that the handlers do not exist before the current
    // settings have been set up, and leaving the block runs the source's destructor with neither
    // of them present.
    UIDataSourceModel oModel({});
    EXPECT_EQ(oModel.Source().getImageShiftHandler(), nullptr);
    EXPECT_EQ(oModel.Source().getMultiUnspecifiedHandler(), nullptr);
  }
  UIDataSourceModel oModel({});
  oModel.Build();
  // Build is what brings the handlers into being, including the multi-unspecified handler's
  // registration as an observer. Both are asserted first, because the next line calls through one
  // of them.
  ASSERT_NE(oModel.Source().getImageShiftHandler(), nullptr);
  ASSERT_NE(oModel.Source().getMultiUnspecifiedHandler(), nullptr);
  EXPECT_TRUE(oModel.Source().getMultiUnspecifiedHandler()->isRegistered());
  EXPECT_FALSE(oModel.Source().isPageOverridesSupported());
}

namespace {
// Makes a setting from feature numbers instead of names, for one feature or for a member inside a
// collection. Plain integers are accepted, so a test can write 2107 as readily as a named
// constant; a number is not checked before the cast.
SettingIdentifier N2(int a) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(a)); }
SettingIdentifier N2(int a, int b) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(a), static_cast<DM::tagFeatureEnum>(b)); }
DeviceFacts FaxFacts(std::vector<const char16_t*> vTypes) {
  DeviceFacts o;
  o.vJobTypes = std::move(vTypes);
  return o;
}
}  // namespace

// Runs the same steps with and without fax among the job types, so each feature is seen both to
// join and to stay out. The control case still has two job types, which shows that the value fax
// counts and not how many types there are.
TEST(UIDataSourceFaxTest, FaxAsAJobTypeAddsTheFaxFeaturesOnce) {
  // Pins the number of rows in the table of fax rules; it has to be changed along with that table.
  EXPECT_EQ(UIDataSource::zevozeRuleTableSize(), 75u);
  for (bool fFax : {false, true}) {
    SCOPED_TRACE(fFax);
    UIDataSourceModel oModel(FaxFacts(fFax ? std::vector<const char16_t*>{u"normal-print", u"fax"}
                                           : std::vector<const char16_t*>{u"normal-print", u"secure-print"}));
    DataModelManager& ro = oModel.Build();
    EXPECT_EQ(oModel.Source().areZEVOzeUIFeaturesAdded(), fFax);
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    EXPECT_EQ(roCaps.IsSupported(N2(DM::FEAT_PRIV_UI_FAX_BUTTON_DETAILS), true, true), fFax);
    EXPECT_EQ(roCaps.IsSupported(N2(DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_RECIPIENT_MAILBOX_NUMBER),
                                 true, true),
              fFax);
    // Without the LDAP status there is no LDAP information button.
    EXPECT_FALSE(roCaps.IsSupported(N2(DM::FEAT_PRIV_UI_FAX_OPEN_LDAP_INFORMATION), true, true));
    // Without fax the features below do not exist, so their values and defaults are looked at in
    // the fax case alone.
    if (!fFax) continue;
    std::vector<ValueId> v;
    roCaps.GetSupportedValues(N2(DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION), v);
    // Stops the test before v[2] is read from a shorter list.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].GetValueEnum(), 10437);
    EXPECT_EQ(v[2].GetValueEnum(), 10439);
    ListOfFeaturesRef oDefaults = oModel.Defaults();
    int i = 7;
    EXPECT_TRUE(oDefaults.GetIntegerFeature(FeatureId(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT))
                    .GetDefaultValue(i, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(i, 0);
    ListOfFeaturesRef oRecipient =
        oDefaults.GetListOfFeatures(FeatureId(DM::FEAT_PRIV_UI_RECIPIENT_COL));
    EXPECT_TRUE(oRecipient.GetIntegerFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID))
                    .GetDefaultValue(i, DM::E_UNSUPPORTED_OK));
    // A new recipient has no identity yet, which is shown as -1. The item count, by contrast,
    // starts at 0, because it is a real number of entries.
    EXPECT_EQ(i, -1);
    ValueId o;
    EXPECT_TRUE(oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT))
                    .GetDefaultValue(o, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(o.GetValueEnum(), 10463);
    // A second call writes nothing.
    oDefaults.GetIntegerFeature(FeatureId(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT)).SetValue(5);
    // The count has just been moved from its default of 0 to 5. Had this call set the fax features
    // up again, it would have returned to 0; finding 5 shows that the flag set during the build
    // makes the call return early.
    oModel.Source().addZEVOzeUIFeatures();
    EXPECT_TRUE(oDefaults.GetIntegerFeature(FeatureId(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT))
                    .GetDefaultValue(i, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(i, 5);
  }
}

// The edited recipient starts as a personal entry, in the built model too;
// both recipient collections offer the four types.
TEST(UIDataSourceFaxTest, TheEditedRecipientIsAPersonalEntry) {
  UIDataSourceModel oModel(FaxFacts({u"normal-print", u"fax"}));
  // Keeps the built model by reference for its integrator. The recipient's type is read through
  // the feature services and so from the current settings, while the offered types below come from
  // the capabilities.
  DataModelManager& ro = oModel.Build();
  ValueId o;
  EXPECT_TRUE(oModel.Services()
                  .GetOptionFeature(
                      N2(DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE))
                  .GetValue(o, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(o.GetValueEnum(), 10444);
  // Two collections carry a recipient type, and each needs its four values in the same order,
  // 10443 to 10446. Checking one of them alone would let the other fall out of step.
  for (int iCollection : {2107, 2418}) {
    SCOPED_TRACE(iCollection);
    std::vector<ValueId> v;
    ro.GetCapabilitiesIntegrator().GetSupportedValues(
        N2(iCollection, DM::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE), v);
    std::vector<int32_t> vi;
    for (const ValueId& kr : v) vi.push_back(kr.GetValueEnum());
    EXPECT_EQ(vi, (std::vector<int32_t>{10443, 10444, 10445, 10446}));
  }
}

// The three rows separate two kinds of rule. With 3 entries and 1 selected, the four buttons are
// enabled. With 2 selected, details and properties (2093, 2094) are disabled because they work on
// a single recipient, while save and remove (2383, 2098) stay enabled because they accept several.
// With nothing selected the four are disabled.
TEST(UIDataSourceFaxTest, RecipientCountsEnableTheirButtons) {
  UIDataSourceModel oModel(FaxFacts({u"normal-print", u"fax"}));
  oModel.Build();
  DataModelFeatureServices& ro = oModel.Services();
  const struct {
    int iItems, iSelected;
    bool f2093, f2094, f2383, f2098;  // disabled
  } kaCases[] = {{0, 0, true, true, true, true}, {3, 1, false, false, false, false}, {3, 2, true, true, false, false}};
  for (const auto& k : kaCases) {
    // Packs both counts into one number for the failure message: 3 items with 2 selected appear as
    // 32.
    SCOPED_TRACE(k.iItems * 10 + k.iSelected);
    ro.GetIntegerFeature(N2(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT)).SetValue(k.iItems);
    ro.GetIntegerFeature(N2(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT)).SetValue(k.iSelected);
    const auto disabled = [&ro](int i) {
      OdqUniquePtr<FeatureRef> apo = ro.GetFeature(N2(i));
      OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
      return apoCaps && apoCaps->GetInterpretedState().IsDisabled();
    };
    EXPECT_EQ(disabled(DM::FEAT_PRIV_UI_FAX_BUTTON_DETAILS), k.f2093);
    EXPECT_EQ(disabled(DM::FEAT_PRIV_UI_FAX_BUTTON_PROPERTIES), k.f2094);
    EXPECT_EQ(disabled(DM::FEAT_PRIV_UI_FAX_BUTTON_SAVE), k.f2383);
    EXPECT_EQ(disabled(DM::FEAT_PRIV_UI_FAX_BUTTON_REMOVE_RECIPIENTS), k.f2098);
  }
}

// Without a shared phone book's path the shared book is no choice for the
// recipients' source (the value is disabled); with a path it is, and the
// personal book always is.
TEST(UIDataSourceFaxTest, AnEmptySharedBookPathDisablesTheSharedBookAsTheSource) {
  const struct {
    const char16_t* pszSharedPath;
    bool fSharedDisabled;
  } kaCases[] = {{u"", true}, {u"C:\\Books\\shared.qbk2", false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fSharedDisabled);
    // The phone books' own features come from the device's side here.
    DeviceFacts oFacts = FaxFacts({u"normal-print", u"fax"});
    // The option feature must be supported before its values can have a state, and the interface's
    // source does not bring these two features along here. The assertion after the build confirms
    // that they arrived.
    oFacts.vJobFeatures = {u"kvnd-priv-ui-zevoze-shared-phonebook", u"kvnd-priv-ui-zevoze-phonebook-options"};
    oFacts.vOptions = {{u"kvnd-priv-ui-zevoze-phonebook-options",
                        {u"kvnd-priv-ui-phonebook-personal", u"kvnd-priv-ui-phonebook-shared"}}};
    UIDataSourceModel oModel(oFacts);
    oModel.Build();
    DataModelFeatureServices& ro = oModel.Services();
    ASSERT_TRUE(ro.IsFeatureSupported(N2(DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS), true));
    ro.GetStringFeature(N2(DM::FEAT_PRIV_UI_ZEVOZE_SHARED_PHONEBOOK))
        .SetValue(CXString(k.pszSharedPath));
    // The rule disables one value of the option and not the whole feature, so the state is read
    // value by value. Asking whether the feature itself is disabled would miss it.
    const OdqUniquePtr<const OptionCapability> kapo =
        ro.GetOptionFeature(N2(DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS)).GetOptionCapabilities();
    ASSERT_TRUE(kapo);
    std::vector<std::pair<int, bool>> vStates;
    for (int i = 0; i < kapo->GetNumberOfValues(); ++i) {
      const OptionWithState& kro = kapo->GetOptionWithState(static_cast<unsigned int>(i));
      vStates.emplace_back(static_cast<int>(kro.GetValueId().GetValueEnum()), kro.GetInterpretedState().IsDisabled());
    }
    // The pairs stand in the order given to vOptions, with the personal book first. Its state is
    // expected to be false in both cases, so a rule that hit the wrong value would show here.
    EXPECT_EQ(vStates, (std::vector<std::pair<int, bool>>{{10429, false}, {10430, k.fSharedDisabled}}));
  }
}

// The fax page's recipient list writes the counts its buttons' rules read.
const int32_t kaiFaxName[] = {332, 377, 379};
// The two paths share their first two steps, 332 and 377, and differ in the last, 379 for the name
// and 380 for the number. The array above and this one become the two columns of the list.
const int32_t kaiFaxNumber[] = {332, 377, 380};
// Each record pairs an array with its length. The length has to follow the array by hand, and the
// records refer to each other by address, which is why they are constants at namespace scope and
// not locals of the test.
const UIFeaturePathRecord kaFaxPaths[] = {{kaiFaxName, 3}, {kaiFaxNumber, 3}};
// The column record stores its feature and its heading as opaque reference types, so the path
// record and the literal are passed through casts. The first column shows the name and the second
// the fax number.
const UIListColumnRecord kaFaxColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaFaxPaths[0]), reinterpret_cast<UITextField>(u"Name"), 50},
    {reinterpret_cast<UIFeatureReference>(&kaFaxPaths[1]), reinterpret_cast<UITextField>(u"Fax"), 50}};
const UIListViewRecord kFaxList{kaFaxColumns, 2};
// Ties the list to feature 377, the step at which both column paths have reached the recipients
// and go on to a single member.
const UIControlRecord kaFaxControls[] = {{19, 377, &kFaxList}};
const UIMoleculeRecord kFaxRecipients{56, 0, 0, 0, 0, 0, 0, kaFaxControls, 1, nullptr, 0, nullptr};

// Goes the whole way from a selection in the list to the state of a button: the molecule counts
// what is selected, writes the counts into the settings, and the rules read them there. The
// earlier test of the buttons sets the counts itself and so leaves out the molecule.
TEST(UIDataSourceFaxTest, TheRecipientListsSelectionEnablesTheButtonsThroughTheRules) {
  DeviceFacts oFacts = FaxFacts({u"normal-print", u"fax"});
  oFacts.fFaxRecipients = true;
  UIDataSourceModel oModel(oFacts);
  oModel.Build();
  ASSERT_TRUE(oModel.Source().areZEVOzeUIFeaturesAdded());
  DataModelFeatureServices& roServices = oModel.Services();
  // The three recipients are created in the settings before the molecule exists, so the list finds
  // them when it is activated. Only their names are set.
  const ListOfValuesRef koRecipients =
      oModel.Services().GetListOfValues(N2(DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL));
  for (const char16_t* p : {u"Ann", u"Bob", u"Cyd"})
    koRecipients.CreateListOfFeatures().GetStringFeature(Feat(u"recipient-name")).SetValue(CXString(p));
  // The string generator, the event processor and the services are declared outside the inner
  // block, because the container works with their addresses and must be gone before they are.
  UIDataDrivenStringGenerator oStrings(&roServices, &oModel.Loader(), &oModel.Product());
  UIEventProcessor oEvents(nullptr, &roServices, &oModel.Product(), &oStrings);
  UIServices oServices;
  {
    UIMoleculeContainer oContainer(&roServices, &oStrings, &oEvents, &oServices, roServices.GetFeatures(),
                                   &oModel.Product(), 0);
    UIColumn oColumn;
    UIMoleculeData oData(&kFaxRecipients);
    // The record's type decides which class is created. The cast checks that it is the recipients
    // molecule, and a null result ends the test before the pointer is used.
    auto* p = dynamic_cast<UIZEVOzeRecipientsMolecule*>(oContainer.createMolecule(oData, oColumn, &oContainer));
    ASSERT_NE(p, nullptr);
    // A plain window to hold the molecule's controls. It has no visible style, so nothing is shown
    // while the test runs.
    const HWND khwnd = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    // The order is place, initialise, activate: the controls are created in initialize with the
    // place and width they were given, and the list is checked only after activate.
    p->setLocationAndWidth(POINT{0, 0}, 200);
    p->initialize(khwnd, nullptr, nullptr, nullptr);
    p->activate();
    ASSERT_NE(p->getListView(), nullptr);
    ASSERT_EQ(p->getListView()->getItemCount(), 3);
    const struct {
      std::vector<int> viSelect;
      bool fDetails, fSave;  // 2093 and 2383 disabled
    } kaCases[] = {{{}, true, true}, {{1}, false, false}, {{0, 2}, true, false}};
    for (const auto& k : kaCases) {
      SCOPED_TRACE(k.viSelect.size());
      // The molecule is used again for each row, so the selection left by the previous one has to
      // go first. Without this, the last row would have three entries selected, 1 from the row
      // before and 0 and 2 of its own.
      p->getListView()->clearSelection();
      for (int i : k.viSelect) p->getListView()->selectItem(i);
      // The list's own notices reach the molecule through its page.
      p->UpdateRecipientCounts();
      // Read back from the settings and not from the list, because the settings are what the rules
      // look at. The item count stays 3 in each row while the selection count is 0, 1 or 2.
      int iItems = 0, iSelected = 0;
      oModel.Services()
          .GetIntegerFeature(N2(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT))
          .GetValue(iItems, DM::E_UNSUPPORTED_OK);
      oModel.Services()
          .GetIntegerFeature(N2(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT))
          .GetValue(iSelected, DM::E_UNSUPPORTED_OK);
      EXPECT_EQ(iItems, 3);
      EXPECT_EQ(iSelected, static_cast<int>(k.viSelect.size()));
      // The lambda asks the built model for the button's interpreted state, the result after the
      // rules have run. A feature that does not exist would give false.
      const auto disabled = [&oModel](int i) {
        OdqUniquePtr<FeatureRef> apo = oModel.Services().GetFeature(N2(i));
        OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
        return apoCaps && apoCaps->GetInterpretedState().IsDisabled();
      };
      EXPECT_EQ(disabled(DM::FEAT_PRIV_UI_FAX_BUTTON_DETAILS), k.fDetails);
      EXPECT_EQ(disabled(DM::FEAT_PRIV_UI_FAX_BUTTON_SAVE), k.fSave);
    }
    // The molecule lets go of its controls before their parent window is destroyed; in the other
    // order it would be left with handles to windows that no longer exist.
    p->deactivate();
    DestroyWindow(khwnd);
  }
}

TEST(UIDataSourceFaxTest, WithoutTheIntegrationInterfacesTheSetUpIsSkippedAndItsFlagStaysFalse) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("panelkit", u"tester", false));
  {
    // The source is used alone, with no model and no population, so it has no integration
    // interfaces. The flag has to stay false: if it turned true, a later call with the interfaces
    // in place would take the set-up for done and skip it.
    ProductData oProduct;
    UIDataSource oSource(oProduct, nullptr);
    oSource.addZEVOzeUIFeatures();
    EXPECT_FALSE(oSource.areZEVOzeUIFeaturesAdded());
  }
  oRoot.Leave();
}

namespace {

// Records what a source registers and withdraws, in order.
class RecordingObserverInterfaces : public DataModelObserverInterfaces {
 public:
  // One line of the log. Events and features share it, so an event leaves the instance at 0 and
  // the path empty and uses the change field for its number. fRegister is false for a withdrawal.
  struct Entry {
    bool fRegister;
    int32_t iInstance;  // 0 for an event
    std::u16string strPath;
    int32_t iChange;    // 0: any change; the event number for an event
    unsigned int uiPriority;
  };
  // Holds the calls in the order they were made. The test compares whole sequences and empties it
  // between phases.
  std::vector<Entry> m_v;

  static std::u16string PathOf(const SettingIdentifier& kro) {
    if (kro.IsFeatJob()) return u"kvnd-job";
    std::u16string s;
    for (const auto& krPair : kro.GetFeatIndexPairs()) {
      if (!s.empty()) s += u"/";
      s += krPair.first == DM::FEAT_ANY ? std::u16string(u"*") : Str(FeatureId(krPair.first).GetUniqueName());
    }
    return s;
  }
  // The overloads for settings end here, so registering and withdrawing are recorded in the same
  // form and differ just in the first field.
  void Feature(bool f, const SettingsInstanceId& kroI, const SettingIdentifier& kroS, int32_t iChange, unsigned int ui) {
    m_v.push_back({f, kroI.GetSettingsEnum(), PathOf(kroS), iChange, ui});
  }
  void RegisterObserver(IObserver&, const EventId& kro, unsigned int ui) override {
    m_v.push_back({true, 0, u"", kro.GetEventEnum(), ui});
  }
  void RegisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s, const FeatureChangeId& c,
                        unsigned int ui) override {
    Feature(true, i, s, c.GetFeatureChangeEnum(), ui);
  }
  // An overload without a change kind records 0, which the expected rows use for an observer of
  // any change, as for kvnd-driver-pdl.
  void RegisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s, unsigned int ui) override {
    Feature(true, i, s, 0, ui);
  }
  // The interface also has overloads that take a temporary setting. They are recorded like the
  // others, so the log does not depend on which one the source happened to call. The parameter is
  // only read; nothing is moved out of it.
  void RegisterObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, const FeatureChangeId& c,
                        unsigned int ui) override {
    Feature(true, i, s, c.GetFeatureChangeEnum(), ui);
  }
  void RegisterObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, unsigned int ui) override {
    Feature(true, i, s, 0, ui);
  }
  void UnregisterObserver(IObserver&, const EventId& kro, unsigned int ui) override {
    m_v.push_back({false, 0, u"", kro.GetEventEnum(), ui});
  }
  void UnregisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s, const FeatureChangeId& c,
                          unsigned int ui) override {
    Feature(false, i, s, c.GetFeatureChangeEnum(), ui);
  }
  void UnregisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s, unsigned int ui) override {
    Feature(false, i, s, 0, ui);
  }
  void UnregisterObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, const FeatureChangeId& c,
                          unsigned int ui) override {
    Feature(false, i, s, c.GetFeatureChangeEnum(), ui);
  }
  void UnregisterObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, unsigned int ui) override {
    Feature(false, i, s, 0, ui);
  }
  // From here on the overrides record nothing. They exist so that the class can be instantiated,
  // and a call to one of them leaves no trace in the log.
  void ProcessEvent(const EventNotification&) override {}
  void RegisterUpgradeObserver(IObserver&, const SettingsInstanceId&, const SettingIdentifier&, unsigned int) override {}
  void RegisterUpgradeObserver(IObserver&, const SettingsInstanceId&, SettingIdentifier&&, unsigned int) override {}
  void UnregisterUpgradeObserver(IObserver&, const SettingsInstanceId&, const SettingIdentifier&, unsigned int) override {}
  void UnregisterUpgradeObserver(IObserver&, const SettingsInstanceId&, SettingIdentifier&&, unsigned int) override {}
  void RegisterForUpgradeEvent(IObserver&, unsigned int) override {}
  void UnregisterForUpgradeEvent(IObserver&, unsigned int) override {}
  void RegisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void UnregisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void BeginMassSet() override {}
  void EndMassSet() override {}
  // Hands back an empty pointer, so no notifications are held up while the recorder is in use.
  OdqUniquePtr<DeferSettingsNotifications> GetDeferSettingsNotificationsAutoPtr(DM::SettingsEnum) override {
    return OdqUniquePtr<DeferSettingsNotifications>();
  }
  OdqUniquePtr<DisableSettingsNotifications> GetDisableSettingsNotificationsAutoPtr(DM::SettingsEnum) override {
    return OdqUniquePtr<DisableSettingsNotifications>();
  }
  void DumpFeaturesObserverManager() const override {}
  void DumpEventsObserverManager() const override {}
};

}  // namespace

TEST(UIDataSourceRegistrations, IntegrationCurrentSettingsAndTheEndOfPopulationInOrder) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("panelkit", u"tester", false));
  {
    // The source lives in this inner block, so it is destroyed before the platform root is left.
    ProductData oProduct;
    UIDataSource oSource(oProduct, nullptr);
    RecordingObserverInterfaces oRecorder;
    // Short names keep the expected rows on one line each. C marks an observer of the capabilities
    // and S one of the current settings.
    constexpr int32_t C = DM::SETTINGS_CAPABILITIES, S = DM::SETTINGS_CURRENT;
    constexpr int32_t kValue = DM::FEAT_CHANGE_VALUE_CHANGED, kSupported = DM::FEAT_CHANGE_SUPPORTED_CHANGED;
    constexpr unsigned int D = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT, Y = DM::OBSERVER_PRIORITY_FEATURE_SYNC,
                           E = DM::OBSERVER_PRIORITY_EVENT_DEFAULT;
    using R = RecordingObserverInterfaces::Entry;
    // What the source watches while the capabilities are being put together, and so nothing from
    // the current settings. The last three rows are the restriction events, with their own default
    // priority.
    const std::vector<R> kvIntegration = {
        {true, C, u"kvnd-job", DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, D},
        {true, C, u"kvnd-job-type", kValue, D},
        {true, C, u"paper-source-number", kValue, D},
        {true, C, u"job-save-disposition/save-info", kSupported, D},
        {true, C, u"installable-options-actual-col/kvnd-dev-job-accounting-system-selection", kSupported, D},
        {true, C, u"kvnd-new-edit-named-paper-col", kSupported, D},
        {true, C, u"pcl-paper-source-col", kSupported, D},
        {true, C, u"kvnd-color-output-correction", kSupported, D},
        {true, C, u"kvnd-ui-color-output-fill", kSupported, D},
        {true, C, u"color-adjustment-set", kValue, D},
        {true, C, u"finishings-col/perfect-binding/perfect-bind-reference-edge", kSupported, D},
        {true, 0, u"", 21128, E},
        {true, 0, u"", 21157, E},
        {true, 0, u"", 21158, E}};
    // Four observers of the capabilities are withdrawn first, and eight new ones are added. The
    // colour output fill shows the change of phase: its capability observer goes and one for any
    // change of its current value comes. Rows with the sync priority Y differ from the default
    // ones, so the priority is compared as well.
    const std::vector<R> kvCurrent = {
        {false, C, u"kvnd-job", DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, D},
        {false, C, u"paper-source-number", kValue, D},
        {false, C, u"kvnd-color-output-correction", kSupported, D},
        {false, C, u"kvnd-ui-color-output-fill", kSupported, D},
        {true, S, u"kvnd-ui-color-output-fill", 0, D},
        {true, S, u"*/media-col/input-tray", kValue, Y},
        {true, S, u"kvnd-effective-col/media-col/media-type", kValue, Y},
        {true, S, u"kvnd-printer-controller-family", 0, D},
        {true, S, u"kvnd-driver-pdl", 0, D},
        {true, S, u"pre-cut-tabs-image-shift", kValue, Y},
        {true, C, u"finishings-col/perfect-binding/perfect-bind-reference-edge", kSupported, D},
        {true, S, u"kvnd-separator-col/kvnd-transparency-separator", kValue, Y}};
    // Two of these were added for the current settings alone and last for the population only. The
    // third, color-adjustment-set, was registered in the integration phase and has been kept until
    // now. From here on a change of the media type or the tab shift no longer reaches the source
    // by itself.
    const std::vector<R> kvEnd = {{false, S, u"kvnd-effective-col/media-col/media-type", kValue, Y},
                                  {false, S, u"pre-cut-tabs-image-shift", kValue, Y},
                                  {false, C, u"color-adjustment-set", kValue, D}};
    // The sizes are asserted first, so the loop cannot run past the recorded entries. Emptying the
    // log at the end lets the next phase be compared by itself, starting at index 0.
    const auto expect = [&oRecorder](const std::vector<R>& krv) {
      ASSERT_EQ(oRecorder.m_v.size(), krv.size());
      for (size_t i = 0; i < krv.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(oRecorder.m_v[i].fRegister, krv[i].fRegister);
        EXPECT_EQ(oRecorder.m_v[i].iInstance, krv[i].iInstance);
        EXPECT_EQ(oRecorder.m_v[i].strPath, krv[i].strPath);
        EXPECT_EQ(oRecorder.m_v[i].iChange, krv[i].iChange);
        EXPECT_EQ(oRecorder.m_v[i].uiPriority, krv[i].uiPriority);
      }
      oRecorder.m_v.clear();
    };
    // The three calls are made in the order a population makes them, because the later ones
    // withdraw what the earlier ones registered.
    oSource.RegisterForIntegrateSourceDataChanges(oRecorder);
    expect(kvIntegration);
    oSource.RegisterForCurrentSettingsChanges(oRecorder);
    expect(kvCurrent);
    oSource.UnregisterForCurrentSettingsChanges(oRecorder);
    expect(kvEnd);
  }
  oRoot.Leave();
}

// Checks three kinds of effect of the fax job type: controls that become disabled, a tray choice
// that is cleared, and a feature that is hidden. The normal job type comes first in the loop, so
// the same features are seen unaffected before fax is chosen.
TEST(UIDataSourceFaxTest, AFaxJobDisablesItsControlsAndHidesTheMailboxNumberWhenFaxHasNone) {
  DeviceFacts o = FaxFacts({u"normal-print", u"fax"});
  o.vJobFeatures = {u"kvnd-priv-ui-tray"};
  UIDataSourceModel oModel(o);
  oModel.Build();
  DataModelFeatureServices& ro = oModel.Services();
  // Hidden and disabled are separate states, and the flag picks which one is asked. A feature
  // without capabilities gives false, which is why the fax pass, expecting true, is the one that
  // proves the feature exists.
  const auto state = [&ro](const SettingIdentifier& kro, bool fHidden) {
    OdqUniquePtr<FeatureRef> apo = ro.GetFeature(kro);
    OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
    if (!apoCaps) return false;
    return fHidden ? apoCaps->GetInterpretedState().IsHidden() : apoCaps->GetInterpretedState().IsDisabled();
  };
  for (bool fFax : {false, true}) {
    SCOPED_TRACE(fFax);
    ro.GetOptionFeature(At(u"kvnd-job-type")).SetValue(Val(u"kvnd-job-type", fFax ? u"fax" : u"normal-print"), true, false);
    EXPECT_EQ(state(N2(DM::FEAT_PRIV_UI_CUSTOM_SIZE_NEW), false), fFax);  // custom size: disabled
    EXPECT_EQ(state(N2(DM::FEAT_PRIV_UI_SPECIAL_PAGES_STATE), false),
              fFax);  // special pages state: disabled (and cleared)
    EXPECT_EQ(state(N2(DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_RECIPIENT_MAILBOX_NUMBER), true),
              fFax);  // the edited recipient's mailbox number: hidden
    if (fFax) {
      // The job goes by fax, so a tray chosen earlier has no meaning. The rule takes the value
      // back to unspecified and does not merely disable the control.
      ValueId oTray;
      ro.GetOptionFeature(At(u"kvnd-priv-ui-tray")).GetValue(oTray, DM::E_UNSUPPORTED_OK);
      EXPECT_EQ(oTray.GetValueEnum(), DM::VAL_UNSPECIFIED);
    }
  }
}

TEST(UIDataSourceFaxTest, TheEditedMailboxNumberStaysShownWhenTheJobsRecipientsHaveOne) {
  for (bool fMailbox : {false, true}) {
    SCOPED_TRACE(fMailbox);
    DeviceFacts o = FaxFacts({u"normal-print", u"fax"});
    // Both cases have the job's fax recipients, and just the mailbox number differs. The result
    // therefore depends on that one member and not on whether the job has recipients at all.
    o.fFaxRecipients = true;
    o.fFaxMailbox = fMailbox;
    UIDataSourceModel oModel(o);
    oModel.Build();
    DataModelFeatureServices& ro = oModel.Services();
    ro.GetOptionFeature(At(u"kvnd-job-type")).SetValue(Val(u"kvnd-job-type", u"fax"), true, false);
    OdqUniquePtr<FeatureRef> apo =
        ro.GetFeature(N2(DM::FEAT_PRIV_UI_RECIPIENT_COL, DM::FEAT_RECIPIENT_MAILBOX_NUMBER));
    OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
    ASSERT_TRUE(apoCaps);
    // The 76th rule only hides it when the job's recipients have no mailbox.
    EXPECT_EQ(apoCaps->GetInterpretedState().IsHidden(), !fMailbox);
  }
}

// The copies become pads times sheets, 3 * 4 = 12, if pad printing is enabled and both numbers are
// given. In the other rows one of the three conditions fails and the copies keep the 2 they were
// given at the start.
TEST(UIDataSourceRulesModel, PadPrintingSetsTheCopiesOnlyWhenEnabledWithBothNumbers) {
  const struct {
    bool fEnabled;
    int iPads, iSheets;  // 0: left unspecified
    int iCopies;
  } kaCases[] = {{true, 3, 4, 12}, {false, 3, 4, 2}, {true, 0, 4, 2}, {true, 3, 0, 2}};
  for (const auto& k : kaCases) {
    // Spells the row out as one number: 3 pads, 4 sheets and enabled appear as 341.
    SCOPED_TRACE(k.iPads * 100 + k.iSheets * 10 + (k.fEnabled ? 1 : 0));
    DeviceFacts o = Facts(
        DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {u"copies"},
        {{u"pad-printing", u"kvnd-priv-ui-number-of-pads"}, {u"pad-printing", u"number-of-sheets-per-pad"}});
    o.vJobFeatures.push_back(u"kvnd-priv-ui-pad-print-status");
    o.vOptions = {{u"kvnd-priv-ui-pad-print-status", {u"kvnd-priv-ui-pad-print-disabled", u"kvnd-priv-ui-pad-print-enabled"}}};
    UIDataSourceModel oModel(o);
    oModel.Build();
    DataModelFeatureServices& ro = oModel.Services();
    // A starting value that differs from the product of 12 and from 1, so an untouched count can
    // be told apart from one that was computed or reset.
    ro.GetIntegerFeature(At(u"copies")).SetValue(2);
    if (k.iPads != 0)
      ro.GetIntegerFeature(SettingIdentifier(Feat(u"pad-printing"), Feat(u"kvnd-priv-ui-number-of-pads"))).SetValue(k.iPads);
    if (k.iSheets != 0)
      ro.GetIntegerFeature(SettingIdentifier(Feat(u"pad-printing"), Feat(u"number-of-sheets-per-pad"))).SetValue(k.iSheets);
    // The status is set last, when the two numbers are already in place. Enabling it is then the
    // change that brings the conditions together.
    ro.GetOptionFeature(At(u"kvnd-priv-ui-pad-print-status"))
        .SetValue(Val(u"kvnd-priv-ui-pad-print-status",
                      k.fEnabled ? u"kvnd-priv-ui-pad-print-enabled" : u"kvnd-priv-ui-pad-print-disabled"),
                  true, false);
    // Read after the rules have run. In the row with 0 pads the number was left unspecified, so it
    // is not multiplied in as a zero and the copies stay at 2.
    int iCopies = 0;
    ro.GetIntegerFeature(At(u"copies")).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iCopies, k.iCopies);
  }
}

TEST(UIDataSourceModelTest, AnUnspecifiedColourOutputFillBecomesOnAndAValueStays) {
  UIDataSourceModel oModel({});
  oModel.Build();
  DataModelFeatureServices& ro = oModel.Services();
  // The element type is written out because a literal and a null pointer have no common type the
  // compiler could deduce. Off comes first, so when the second pass clears the value, the On found
  // afterwards cannot be left over from before.
  for (const char16_t* psz : std::initializer_list<const char16_t*>{u"Off", nullptr}) {
    OptionFeatureRef oFill = ro.GetOptionFeature(At(u"kvnd-ui-color-output-fill"));
    if (psz != nullptr)
      oFill.SetValue(Val(u"kvnd-ui-color-output-fill", psz), true, false);
    else
      oFill.SetIsSpecified(false, false);
    ValueId o;
    EXPECT_TRUE(oFill.GetValue(o, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(Str(o.GetValueName()), psz != nullptr ? psz : u"On");
  }
}

namespace {
// Reads an option's current value as a number, so the branch tests can compare it with the numbers
// in their tables. The result of GetValue is not looked at; a feature without a value shows up as
// a number that no row expects.
int OptionNumber(DataModelFeatureServices& ro, int iFeature) {
  ValueId o;
  ro.GetOptionFeature(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iFeature))).GetValue(o, DM::E_UNSUPPORTED_OK);
  return static_cast<int>(o.GetValueEnum());
}
}  // namespace

// Digits alone choose the numeric branch, 9787. The set with A to F as well goes beyond digits and
// chooses 9788.
TEST(UIDataSourceCurrentSettings, TheJobPasswordCharactersChooseTheSecurePrintBranch) {
  const struct {
    const char16_t* pszCharacters;  // null: no job-password
    int iBranch;
  } kaCases[] = {{u"0123456789", 9787}, {u"", 9788}, {u"0123456789ABCDEF", 9788}, {nullptr, 9787}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszCharacters != nullptr ? N(k.pszCharacters) : std::string("none"));
    DeviceFacts o;
    o.pszPasswordCharacters = k.pszCharacters;
    UIDataSourceModel oModel(o);
    oModel.Build();
    // Without job-password the branch keeps its default, numeric.
    EXPECT_EQ(OptionNumber(oModel.Services(), DM::FEAT_PRIV_UI_SECURE_PRINT_BRANCH), k.iBranch);
  }
}

// The two branches are set from the family when the current settings are made up. Family 8432 is
// the one in the table with save-name branch 11139, and each family has an image branch of its
// own: 10601, 10600 and 10596.
TEST(UIDataSourceCurrentSettings, TheFamilySetsTheSaveNameAndImageOptionsBranches) {
  const struct {
    int32_t iFamily;
    int iSaveNameBranch, iImageBranch;
  } kaCases[] = {{8432, 11139, 10601}, {8433, 11140, 10600}, {8434, 11140, 10596}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iFamily);
    UIDataSourceModel oModel(Facts(k.iFamily));
    oModel.Build();
    // Compares whether 11139 was chosen rather than the number itself, so the other two families
    // only have to differ from it.
    EXPECT_EQ(OptionNumber(oModel.Services(), DM::FEAT_PRIV_UI_SAVE_JOB_NAME_CHAR_BRANCH) == 11139,
              k.iSaveNameBranch == 11139);
    EXPECT_EQ(OptionNumber(oModel.Services(), DM::FEAT_PRIV_UI_IMAGE_OPTIONS_BRANCH), k.iImageBranch);
  }
}

TEST(UIDataSourceCurrentSettings, OnlyTheJobNameOptionalProductsNeedNoSecurePrintJobName) {
  // J1N0 and J2N0 are the fixture's row; the comparison is exact.
  const struct {
    const char16_t* pszProduct;
    bool fOptional;
  } kaCases[] = {{u"J1N0", true}, {u"J2N0", true}, {u"j1n0", false}, {u"X0X0", false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(N(k.pszProduct));
    DeviceFacts o;
    // Composed in a local that outlives the model, since the facts keep no more than a pointer to
    // its characters.
    const std::u16string ksMap = u"FAMPATH=" + std::u16string(k.pszProduct) + u";CONTROLLERFAMILY=W;";
    o.pszProductMapData = ksMap.c_str();
    UIDataSourceModel oModel(o);
    oModel.Build();
    // Confirms that the code from the map data really reached the product. Without this, the rows
    // that expect false would also pass if the map data had not been read at all.
    ASSERT_EQ(Str(oModel.Product().GetPrinterProductUniqueId()), k.pszProduct);
    EXPECT_EQ(OptionNumber(oModel.Services(), DM::FEAT_PRIV_UI_SECURE_PRINT_JOB_NAME_BRANCH) == 11113,
              k.fOptional);
  }
}

// Calls the static decision directly, so combinations can be tested that would need a device and a
// product each. In family 8432 the colour flags decide: both set gives 10603, highlight alone
// 10602 and neither 10601. In family 8433 with language 7364, mono gives 10633 and colour 10634.
TEST(UIDataSourceCurrentSettings, TheImageOptionsBranchFollowsFamilyLanguageColourAndProduct) {
  // Product codes of the fixture's rows: A1C0 colour adjustment under
  // PostScript and PCL, A3C0 under PCL only, L1C0 the low-end PCL list.
  const struct {
    int iFamily, iLanguage;
    bool fMono, fHighlight;
    const char16_t* pszProduct;
    int iBranch;
  } kaCases[] = {
      {8432, 7363, true, true, u"A1C0", 10603},   {8432, 7361, false, true, u"X0X0", 10602},
      {8432, 7364, false, false, u"X0X0", 10601}, {8433, 7363, true, false, u"A1C0", 10597},
      {8430, 7363, true, false, u"X0X0", 10597},  {8431, 7363, false, false, u"A1C0", 11064},
      {8433, 7363, false, false, u"A3C0", 10599}, {8434, 7363, false, false, u"A1C0", 10595},
      {8433, 7364, true, false, u"X0X0", 10633},  {8433, 7364, false, false, u"A1C0", 10634},
      {11322, 7361, true, false, u"A1C0", 10598}, {11322, 7361, false, false, u"A3C0", 11066},
      {11159, 5001, false, false, u"L1C0", 11328}, {11298, 7361, false, false, u"X0X0", 10600},
      {8434, 7361, false, false, u"A1C0", 10596}, {8430, 7361, false, false, u"L1C0", 10596},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.iFamily << " " << k.iLanguage << " " << N(k.pszProduct));
    EXPECT_EQ(UIDataSource::imageOptionsBranch(k.iFamily, k.iLanguage, k.fMono, k.fHighlight, CXString(k.pszProduct)),
              k.iBranch);
  }
}

// The list for exceptions starts with the ten entries used for inserts and goes on to twenty-one,
// so the comparison with std::equal stays inside the longer list. Feature 2087 occurs twice in it,
// once at the very end; the count and the last entry are checked to keep it that way.
TEST(UIDataSourceCurrentSettings, SpecialPagesDoNotCopyTheInterfacesSizeTrayAndColourFeatures) {
  const std::vector<int> kvInserts = UIDataSource::specialPageCopyExclusions(false);
  const std::vector<int> kvExceptions = UIDataSource::specialPageCopyExclusions(true);
  EXPECT_EQ(kvInserts.size(), 10u);
  ASSERT_EQ(kvExceptions.size(), 21u);
  EXPECT_TRUE(std::equal(kvInserts.begin(), kvInserts.end(), kvExceptions.begin()));
  EXPECT_EQ(std::count(kvExceptions.begin(), kvExceptions.end(), 2087), 2);
  EXPECT_EQ(kvExceptions.back(), 2087);
}

// Each colour text needs a colour product and its own language: PostScript gives the first text,
// PCL 5 the second, and a monochrome product neither.
TEST(UIDataSourceCapabilities, ColourAccessFollowsTheColourProductAndTheDefaultLanguage) {
  const struct {
    const char16_t* pszMapData;
    const char16_t* pszPdl;
    bool fPs, fPcl, fDiscColour;
  } kaCases[] = {
      {u"COLORCAPABLE=Monochrome;", u"pdl-pcl5", false, false, false},
      {u"COLORCAPABLE=Monochrome;", u"pdl-ps", false, false, false},
      {u"COLORCAPABLE=Color;", u"pdl-ps", true, false, false},
      {u"COLORCAPABLE=Color;", u"pdl-pcl5", false, true, false},
      // The comparison is exact.
      {u"COLORCAPABLE=color;", u"pdl-ps", false, false, false},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(N(k.pszMapData) + N(k.pszPdl));
    // The device supports kvnd-color-access in each row. The texts are therefore offered at first,
    // and where they are absent it is the product or the language that took them away.
    DeviceFacts o = Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {u"kvnd-color-access"});
    o.pszProductMapData = k.pszMapData;
    o.pszPdl = k.pszPdl;
    UIDataSourceModel oModel(o);
    oModel.Build();
    EXPECT_EQ(oModel.InJob(u"kvnd-ui-color-access-ps"), k.fPs);
    EXPECT_EQ(oModel.InJob(u"kvnd-ui-color-access-pcl"), k.fPcl);
    EXPECT_EQ(oModel.InJob(u"kvnd-priv-ui-disc-color-summary"), k.fDiscColour);
  }
}

TEST(UIDataSourceCapabilities, TheJobTypeKeepsTheUserNameAndTheRangesAreAdded) {
  for (bool fJobType : {false, true}) {
    SCOPED_TRACE(fJobType);
    DeviceFacts o;
    if (fJobType) o.vJobTypes = {u"normal-print"};
    UIDataSourceModel oModel(o);
    oModel.Build();
    // The user-name information stays in the job only if there is a job type, even though that
    // type is just normal-print.
    EXPECT_EQ(oModel.InJob(u"kvnd-priv-ui-user-name-info"), fJobType);
    EXPECT_TRUE(oModel.Source().areCapabilitiesInitialized());
  }
  EXPECT_EQ(UIDataSource::capabilityRangeCount(), 13u);
  UIDataSourceModel oModel({});
  DataModelManager& ro = oModel.Build();
  // Both limits start at 0, which neither range has, so the values found must have been delivered
  // by the call. The second range shows that a lower limit may be negative.
  int iLower = 0, iUpper = 0;
  ASSERT_TRUE(ro.GetCapabilitiesIntegrator().GetIntegerRange(At(u"kvnd-priv-ui-copies"), iLower, iUpper));
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 99999);
  ASSERT_TRUE(ro.GetCapabilitiesIntegrator().GetIntegerRange(At(u"kvnd-priv-ui-watermark-horizontal-milli"), iLower, iUpper));
  EXPECT_EQ(iLower, -1000);
  EXPECT_EQ(iUpper, 1000);
}

TEST(UIDataSourceCapabilities, TheHandlersArePrimedOnceAndTheMiscHandlerFollowsTheJob) {
  UIDataSourceModel oModel({});
  oModel.Build();
  DataModelFeatureServices& ro = oModel.Services();
  // The first current-settings change primes the handlers.
  ro.GetOptionFeature(At(u"kvnd-ui-color-output-fill")).SetValue(Val(u"kvnd-ui-color-output-fill", u"Off"), true, false);
  EXPECT_TRUE(oModel.Source().areCurrentHandlersInitialized());
  EXPECT_TRUE(oModel.Source().getMiscHandler().isInitialized());
  EXPECT_FALSE(oModel.Source().getMiscHandler().isPrintedCoverMappingOn());
}

TEST(UIDataSourceCapabilities, TheOfferedTraysFollowTheModelsInputTrays) {
  DeviceFacts o = Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {}, {{u"media-col", u"input-tray"}});
  // The device's input trays, with tray-1 as the default. The interface offers a tray of its own
  // for three of them; automatic is no place to take paper from, so it adds none.
  o.vOptions = {{u"media-col/input-tray", {u"tray-1", u"tray-2", u"bypass-tray", u"automatic"}}};
  UIDataSourceModel oModel(o);
  oModel.Build();
  // Primed once, from the model's input trays: automatic offers nothing.
  EXPECT_EQ(oModel.Source().getTrayHandler().getOfferedUITrays(),
            (std::vector<DM::tagValueEnum>{DM::VAL_PRIV_UI_TRAY_1, DM::VAL_PRIV_UI_TRAY_2,
                                           DM::VAL_PRIV_UI_TRAY_BYPASS}));
  EXPECT_EQ(oModel.Values(u"kvnd-priv-ui-tray"),
            (std::vector<std::u16string>{u"kvnd-priv-ui-tray-1", u"kvnd-priv-ui-tray-2", u"kvnd-priv-ui-bypass"}));
}

// Input tray 7151 shows what the mapping depends on. Fed by hand it gives 5001; otherwise the
// family and the product decide: 10424 for 8434, 10427 for 8433, and in 8431 it is 10425 for
// product T1B0 but 10424 for another one.
TEST(UIDataSourceCapabilities, InputTraysAndInterfaceTraysMapBothWays) {
  const struct {
    int iFamily;
    const char16_t* pszProduct;
    int iInput;
    bool fManual;
    int iUI;
  } kaCases[] = {
      {8434, u"X0X0", 7153, false, 10406}, {8434, u"X0X0", 7161, true, 10423}, {8434, u"X0X0", 7151, true, 5001},
      {8434, u"X0X0", 7151, false, 10424}, {8433, u"X0X0", 7151, false, 10427}, {8431, u"T1B0", 7151, false, 10425},
      {8431, u"X0X0", 7151, false, 10424}, {8434, u"X0X0", 9163, false, 11323}, {8434, u"X0X0", 11007, false, 10593},
      {8434, u"X0X0", 7165, false, 5001},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.iFamily << " " << k.iInput << " " << k.fManual);
    // The map data names the family by a letter, so the numbers of the table are translated: 8433
    // to F, 8431 to P and the remaining one to W.
    const char16_t* pszFamily = k.iFamily == 8433 ? u"F" : k.iFamily == 8431 ? u"P" : u"W";
    DeviceFacts o;
    const std::u16string ksMap = u"FAMPATH=" + std::u16string(k.pszProduct) + u";CONTROLLERFAMILY=" + pszFamily + u";";
    o.pszProductMapData = ksMap.c_str();
    UIDataSourceModel oModel(o);
    // The handler is used without Build. The family and the product that steer the mapping come
    // from the product data given to the source.
    UITrayHandler& ro = oModel.Source().getTrayHandler();
    EXPECT_EQ(static_cast<int>(ro.getUITrayForInputTray(static_cast<DM::tagValueEnum>(k.iInput), k.fManual)), k.iUI);
    // A row that ends in 5001 has no interface tray to go back from, so the reverse is checked for
    // the others. There 10424, 10425 and 10427 lead back to the same input tray, 7151, which is
    // why the reverse needs neither family nor product.
    if (k.iUI != 5001 && k.iInput != 7165) {
      EXPECT_EQ(static_cast<int>(UITrayHandler::getInputTrayForUITray(static_cast<DM::tagValueEnum>(k.iUI))), k.iInput);
    }
  }
  EXPECT_EQ(static_cast<int>(UITrayHandler::getInputTrayForUITray(DM::VAL_PRIV_UI_TRAY_4_BYPASS)), 7151);
}

// The current-settings reactions to the transparency separator, the
// controller family and the paper type, handed over as the model would.
TEST(UIDataSourceCurrentSettings, SeparatorFamilyAndPaperTypeReactions) {
  // Hands the change to the source directly. The observer of the effective media type is withdrawn
  // when the population ends, so a change made afterwards would not arrive on its own.
  const auto changed = [](UIDataSourceModel& ro, const char16_t* pszPath) {
    ro.Source().ProcessNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), Slashed(pszPath),
                                                              FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)),
                                    0);
  };
  // Sets an option by its path. The value belongs to the last feature of the path, so the name
  // after the last slash is cut out for it, while the path as a whole says where to set it.
  const auto option = [](DataModelFeatureServices& ro, const char16_t* pszPath, const char16_t* pszValue) {
    const SettingIdentifier ko = Slashed(pszPath);
    const std::u16string ks(pszPath);
    ro.GetOptionFeature(ko).SetValue(ValueId(Feat(ks.substr(ks.rfind(u'/') + 1).c_str()), CXString(pszValue)), true,
                                     false);
  };
  {
    SCOPED_TRACE("a printed transparency separator specifies its media and colour");
    DeviceFacts o = Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {},
                          {{u"kvnd-separator-col", u"kvnd-transparency-separator"},
                           {u"kvnd-separator-col", u"media-col"},
                           {u"kvnd-separator-col/media-col", u"media-color"}});
    o.vOptions = {{u"kvnd-separator-col/kvnd-transparency-separator",
                   {u"transparency-separator-blank", u"transparency-separator-printed"}},
                  {u"kvnd-separator-col/media-col/media-color", {u"white", u"black"}}};
    UIDataSourceModel oModel(o);
    oModel.Build();
    DataModelFeatureServices& ro = oModel.Services();
    ASSERT_TRUE(ro.IsFeatureSupported(Slashed(u"kvnd-separator-col/media-col/media-color"), true));
    // The media starts out unspecified, so finding it specified at the end is the work of the
    // reaction and not of a default.
    ro.GetFeature(Slashed(u"kvnd-separator-col/media-col"))->SetIsSpecified(false, false);
    option(ro, u"kvnd-separator-col/kvnd-transparency-separator", u"transparency-separator-printed");
    changed(oModel, u"kvnd-separator-col/kvnd-transparency-separator");
    EXPECT_TRUE(ro.GetFeature(Slashed(u"kvnd-separator-col/media-col"))->IsSpecified());
    EXPECT_TRUE(ro.GetFeature(Slashed(u"kvnd-separator-col/media-col/media-color"))->IsSpecified());
  }
  for (int iFamily : {8432, 8434}) {
    SCOPED_TRACE(iFamily);
    // The device's own feature, which the interface does not declare.
    UIDataSourceModel oModel(Facts(iFamily, {u"kvnd-priv-ui-document-tray-remapping"}));
    oModel.Build();
    // kvnd-quillon remaps its document trays itself: gone once the current
    // settings carry the family, and after any later change of it.
    EXPECT_EQ(oModel.InJob(u"kvnd-priv-ui-document-tray-remapping"), iFamily != 8432);
    changed(oModel, u"kvnd-printer-controller-family");
    EXPECT_EQ(oModel.InJob(u"kvnd-priv-ui-document-tray-remapping"), iFamily != 8432);
  }
  // Only a tray that was picked together with a specified paper type leaves the normal state. The
  // second row changes the tray and the third the type, each leaving the other as it was, so both
  // conditions are shown to be needed.
  const struct {
    const char16_t* pszTray;
    bool fTypeSpecified;
    const char16_t* pszState;
  } kaPaper[] = {{u"tray-1", true, u"kvnd-priv-ui-aps-no-force-none"},
                 {u"automatic", true, u"kvnd-priv-ui-aps-normal"},
                 {u"tray-1", false, u"kvnd-priv-ui-aps-normal"}};
  for (const auto& k : kaPaper) {
    SCOPED_TRACE(N(k.pszTray) + (k.fTypeSpecified ? " typed" : " untyped"));
    DeviceFacts o = Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {},
                          {{u"media-col", u"input-tray"},
                           {u"kvnd-effective-col", u"media-col"},
                           {u"kvnd-effective-col/media-col", u"media-type"}});
    o.vOptions = {{u"media-col/input-tray", {u"tray-1", u"automatic"}},
                  {u"kvnd-effective-col/media-col/media-type", {u"stationery", u"transparency"}}};
    UIDataSourceModel oModel(o);
    oModel.Build();
    DataModelFeatureServices& ro = oModel.Services();
    ASSERT_TRUE(ro.IsFeatureSupported(At(u"kvnd-priv-ui-advanced-paper-state"), true));
    // Puts the state at normal before the notification. The first row then has to show a change,
    // and the other two show that nothing moved.
    option(ro, u"kvnd-priv-ui-advanced-paper-state", u"kvnd-priv-ui-aps-normal");
    option(ro, u"media-col/input-tray", k.pszTray);
    OdqUniquePtr<FeatureRef> apoType = ro.GetFeature(Slashed(u"kvnd-effective-col/media-col/media-type"));
    ASSERT_TRUE(apoType);
    if (k.fTypeSpecified)
      apoType->SetIsSpecified(true, false);
    else
      apoType->SetIsSpecified(false, false);
    // Sent after the tray, the type and the starting state are in place, because the reaction
    // reads them at this moment.
    changed(oModel, u"kvnd-effective-col/media-col/media-type");
    ValueId oState;
    ro.GetOptionFeature(At(u"kvnd-priv-ui-advanced-paper-state")).GetValue(oState, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(Str(oState.GetValueName()), k.pszState);
  }
}

TEST(UIDataSourceCurrentSettings, TheJobsTabMarginFollowsItsImageShiftInTheUnitsShown) {
  const struct {
    const char16_t* pszUnits;
    double dMillimetres;
    const char16_t* pszMargin;
  } kaCases[] = {
      {u"drv-units-inches", 12.7, u"kvnd-priv-ui-tab-margin-inches"},
      {u"drv-units-millimeters", 12.7, u"kvnd-priv-ui-tab-margin-mm"},
      {u"drv-units-millimeters", 0.0, u"kvnd-priv-ui-tab-margin-none"},
      {u"drv-units-inches", 10.0, u"kvnd-priv-ui-tab-margin-custom"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(N(k.pszUnits) + " " + std::to_string(k.dMillimetres));
    DeviceFacts o = Facts(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, {u"pre-cut-tabs-image-shift", u"kvnd-image-shift-units"});
    // A single value is offered, so it is also the default and the units are settled before the
    // shift is set.
    o.vOptions = {{u"kvnd-image-shift-units", {k.pszUnits}}};
    UIDataSourceModel oModel(o);
    oModel.Build();
    DataModelFeatureServices& ro = oModel.Services();
    // The length is given in millimetres in each row, whatever units are shown, and lies within
    // the range of 0 to 50 that the device source sets.
    ro.GetDimensionFeature(At(u"pre-cut-tabs-image-shift")).SetValue(Dimension(k.dMillimetres, Dimension::UNITS_MMS));
    // The data source follows the image shift while the model populates;
    // the change is handed to it as the model would then.
    oModel.Source().ProcessNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                                  At(u"pre-cut-tabs-image-shift"),
                                                                  FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)),
                                        0);
    ValueId oMargin;
    ro.GetOptionFeature(At(u"kvnd-priv-ui-tab-margin")).GetValue(oMargin, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(Str(oMargin.GetValueName()), k.pszMargin);
  }
}
