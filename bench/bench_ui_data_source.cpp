// The interface's data source integrating its features into the sample
// model, against a loop that adds the same lists, option values, ranges and
// defaults from a table through the same capabilities integrator. Each
// iteration populates a fresh model of the sample printer (its device
// sources first) and times only the last source's integration, so neither
// side pays for building a model:
//
//   UIDataSourceIntegrateSourceData  UIDataSource::IntegrateSourceData
//   TableLoopIntegration             the table: every capability call one
//                                    integration made (the supported,
//                                    required and user-definable lists of
//                                    each collection, option values, integer
//                                    and dimension ranges, clones, removals),
//                                    recorded once before timing with its
//                                    arguments, and the job defaults of the
//                                    Boolean, integer, option and text
//                                    features it declares, read back
//
// Goal: the interface's source at most 1.5x the table loop.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AttributeBytesListTranslator.h"
#include "BenchEnglishRoot.h"
#include "BooleanFeatureRef.h"
#include "DataModelManager.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValuesSettingsReference.h"
#include "QtsySyntax.h"
#include "RangeOfInteger.h"
#include "Resolution.h"
#include "SharedFeatureIdIndexedSets.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "DevicelessSamplePrinter.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "SpecialPagesServices.h"
#include "StringFeatureRef.h"
#include "UIDataSource.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// Goes through CXString so that a feature can be found by its text name instead of a compiled enum
// value. ReadDefaults needs this because the list it walks gives names, and it calls this inside
// its try block, so a name that throws here skips only that feature.
FeatureId Feat(const char16_t* p) { return FeatureId(CXString(p)); }

// The controller family the interface's source reads first.
class FamilySource : public DataSource {
 public:
  // Works in three steps on one feature: declares it supported, gives it a single option value,
  // then makes that value the default. Populate puts this source ahead of the last one, so the
  // family is already in the model when the timed body starts.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    const FeatureId koFamily = Feat(u"kvnd-printer-controller-family");
    FeatureIdList o;
    o.AddFeature(koFamily);
    // A default-constructed SettingIdentifier stands for the root of the model, so the feature is
    // declared at the top level and not inside a collection. RecordingCapabilities tests for the
    // same root value when it builds member identifiers.
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    const ValueId koFamilyValue(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE);
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(koFamily), {koFamilyValue}, true);
    ro.GetDefaultSettings().GetOptionFeature(koFamily).SetValue(koFamilyValue, true, false);
  }
  // Nothing to do here: the benchmark only populates models, and this source has no settings of
  // its own to refresh.
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// One capability call of an integration, with its arguments, to be made
// again on a model's capabilities integrator.
using CapabilityCall = std::function<void(ICapabilitiesIntegrator&)>;

// Hands every call to the model's integrator and keeps, in order, those that
// add, remove, clone or copy capabilities.
class RecordingCapabilities final : public ICapabilitiesIntegrator {
 public:
  // Keeps a reference to the wrapped integrator and does not own it, so the recorder can be used
  // only while the model being populated is alive.
  explicit RecordingCapabilities(ICapabilitiesIntegrator& ro) : m_ro(ro) {}
  // The order of this vector is the order of the replay. Each entry holds its arguments by value
  // and takes the integrator as a parameter, so it is not tied to the model it was recorded on and
  // can be run against the fresh model of every iteration. Run moves the vector out when recording
  // ends.
  std::vector<CapabilityCall> m_vCalls;
  // These totals only feed the reported counters; the replay does not read them. They count work
  // inside calls and not calls: one AddOptionsCapability with three values adds 3 to m_cOptions
  // but a single entry to m_vCalls.
  size_t m_cLists = 0, m_cListMembers = 0, m_cOptions = 0, m_cRanges = 0;
  // The collections among the members the source declared.
  std::vector<SettingIdentifier> m_vCollections;

  // Queries are passed on and not recorded, because they change nothing that the replay must
  // rebuild. The source still gets true answers in the middle of its integration, since each
  // recorded change is also made on the real model at once.
  OdqSharedPtr<SharedFeatureIdIndexedSets> GetSupportedFeatures(const SettingIdentifier& k, bool f) override {
    return m_ro.GetSupportedFeatures(k, f);
  }
  ListOfFeaturesSettingsReference GetListOfFeaturesSupportingUserDefinedValues(const SettingIdentifier& k) override {
    return m_ro.GetListOfFeaturesSupportingUserDefinedValues(k);
  }
  bool GetIntegerRange(const SettingIdentifier& k, int& a, int& b) override { return m_ro.GetIntegerRange(k, a, b); }
  bool GetDimensionRange(const SettingIdentifier& k, Dimension& a, Dimension& b, bool f) override {
    return m_ro.GetDimensionRange(k, a, b, f);
  }
  bool GetResolutions(const SettingIdentifier& k, std::vector<Resolution>& v, bool f) override {
    return m_ro.GetResolutions(k, v, f);
  }
  bool GetListOfRanges(const SettingIdentifier& k, std::vector<RangeOfInteger>& v, bool f) override {
    return m_ro.GetListOfRanges(k, v, f);
  }
  bool GetSupportedValues(const SettingIdentifier& k, std::vector<ValueId>& v) override {
    return m_ro.GetSupportedValues(k, v);
  }
  ListOfValuesSettingsReference GetSupportedValuesReference(const SettingIdentifier& k, bool* p) override {
    return m_ro.GetSupportedValuesReference(k, p);
  }
  CXString GetSupportedCharacters(const SettingIdentifier& k, bool* p) override { return m_ro.GetSupportedCharacters(k, p); }
  bool GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported(const SettingIdentifier& k, bool* p) override {
    return m_ro.GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported(k, p);
  }
  void GetUnknownFeatures(std::vector<FeatureId>& v) override { m_ro.GetUnknownFeatures(v); }
  void GetAllSupportedContextsForFeature(const FeatureId& k, std::vector<SettingIdentifier>& v) override {
    m_ro.GetAllSupportedContextsForFeature(k, v);
  }
  bool IsRequired(const SettingIdentifier& k, bool f) const override { return m_ro.IsRequired(k, f); }
  bool AreUserDefinedValuesSupportedInContext(const SettingIdentifier& k, const FeatureId& o, bool f) override {
    return m_ro.AreUserDefinedValuesSupportedInContext(k, o, f);
  }
  bool AreUserDefinedValuesSupported(const SettingIdentifier& k, bool f) override {
    return m_ro.AreUserDefinedValuesSupported(k, f);
  }

  // The pattern of all the recording methods: copy the arguments into a lambda, keep it, then make
  // the same call on the real model. Without the second half, later queries by the source would
  // not see its own additions and it could take other branches.
  void AddSupportedFeatureCapability(const SettingIdentifier& k, const FeatureId& o, bool f) override {
    keep([k, o, f](ICapabilitiesIntegrator& r) { r.AddSupportedFeatureCapability(k, o, f); });
    m_ro.AddSupportedFeatureCapability(k, o, f);
  }
  // Besides recording the call, this finds which of the declared members are collections, which
  // ReadDefaults later needs to ask whether they are specified. The model's result goes back to
  // the source; the recorded lambda drops it, as the replay has no use for it.
  bool AddListOfFeaturesSupportedCapability(const SettingIdentifier& k, const FeatureIdList& o, bool f) override {
    list(o);
    for (uint32_t i = 0; i < o.GetNumberOfFeatures(); ++i) {
      // A member's identifier depends on where it is declared. For a feature F listed at the root
      // it is SettingIdentifier(F); for the same F listed inside collection k it is
      // SettingIdentifier(k, F). The two are different settings, so the root must not be passed on
      // as if it were a parent.
      const SettingIdentifier koMember = k == SettingIdentifier() ? SettingIdentifier(o.GetFeature(i))
                                                                   : SettingIdentifier(k, o.GetFeature(i));
      // Only members whose syntax is a list of attributes count as collections. The search keeps
      // each one once, in the order first seen, so a collection declared by two calls is checked
      // and later marked only once.
      if (koMember.GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES &&
          std::find(m_vCollections.begin(), m_vCollections.end(), koMember) == m_vCollections.end())
        m_vCollections.push_back(koMember);
    }
    keep([k, o, f](ICapabilitiesIntegrator& r) { r.AddListOfFeaturesSupportedCapability(k, o, f); });
    return m_ro.AddListOfFeaturesSupportedCapability(k, o, f);
  }
  void AddRequiredFeatureCapability(const SettingIdentifier& k, const FeatureId& o, bool f) override {
    keep([k, o, f](ICapabilitiesIntegrator& r) { r.AddRequiredFeatureCapability(k, o, f); });
    m_ro.AddRequiredFeatureCapability(k, o, f);
  }
  // Adds to the list totals like the supported list, but gathers no collections: those are taken
  // only from lists of supported features.
  void AddListOfFeaturesRequiredCapability(const SettingIdentifier& k, const FeatureIdList& o, bool f) override {
    list(o);
    keep([k, o, f](ICapabilitiesIntegrator& r) { r.AddListOfFeaturesRequiredCapability(k, o, f); });
    m_ro.AddListOfFeaturesRequiredCapability(k, o, f);
  }
  void AddFeatureSupportingUserDefinedValuesCapability(const SettingIdentifier& k, const FeatureId& o, bool f) override {
    keep([k, o, f](ICapabilitiesIntegrator& r) { r.AddFeatureSupportingUserDefinedValuesCapability(k, o, f); });
    m_ro.AddFeatureSupportingUserDefinedValuesCapability(k, o, f);
  }
  void AddListOfFeaturesSupportingUserDefinedValuesCapability(const SettingIdentifier& k, const FeatureIdList& o,
                                                              bool f) override {
    list(o);
    keep([k, o, f](ICapabilitiesIntegrator& r) { r.AddListOfFeaturesSupportingUserDefinedValuesCapability(k, o, f); });
    m_ro.AddListOfFeaturesSupportingUserDefinedValuesCapability(k, o, f);
  }
  // A range counts as one entry however wide it is, so 1 to 999 adds the same 1 as 0 to 1.
  void AddIntegerRangeCapability(const SettingIdentifier& k, int a, int b) override {
    ++m_cRanges;
    keep([k, a, b](ICapabilitiesIntegrator& r) { r.AddIntegerRangeCapability(k, a, b); });
    m_ro.AddIntegerRangeCapability(k, a, b);
  }
  void AddDimensionRangeCapability(const SettingIdentifier& k, const Dimension& a, const Dimension& b) override {
    ++m_cRanges;
    keep([k, a, b](ICapabilitiesIntegrator& r) { r.AddDimensionRangeCapability(k, a, b); });
    m_ro.AddDimensionRangeCapability(k, a, b);
  }
  // Recorded for the replay but added to no total, so it shows up in the number of calls and not
  // in the number of entries. The same holds for lists of ranges and supported characters.
  void AddResolutionsCapability(const SettingIdentifier& k, const std::vector<Resolution>& v, bool f) override {
    keep([k, v, f](ICapabilitiesIntegrator& r) { r.AddResolutionsCapability(k, v, f); });
    m_ro.AddResolutionsCapability(k, v, f);
  }
  void AddListOfRangesCapability(const SettingIdentifier& k, const std::vector<RangeOfInteger>& v, bool f) override {
    keep([k, v, f](ICapabilitiesIntegrator& r) { r.AddListOfRangesCapability(k, v, f); });
    m_ro.AddListOfRangesCapability(k, v, f);
  }
  // Counts values and not calls, since the work of this call grows with the length of the list.
  void AddOptionsCapability(const SettingIdentifier& k, const std::vector<ValueId>& v, bool f) override {
    m_cOptions += v.size();
    keep([k, v, f](ICapabilitiesIntegrator& r) { r.AddOptionsCapability(k, v, f); });
    m_ro.AddOptionsCapability(k, v, f);
  }
  void AddSupportedCharactersCapability(const SettingIdentifier& k, const CXString& cs) override {
    keep([k, cs](ICapabilitiesIntegrator& r) { r.AddSupportedCharactersCapability(k, cs); });
    m_ro.AddSupportedCharactersCapability(k, cs);
  }
  void AddIsSupportedCapability(const SettingIdentifier& k, const bool& kf) override {
    // The flag arrives by reference. The recorded call keeps the value it had at this moment, so a
    // caller that changes its variable afterwards does not change the replay.
    const bool f = kf;
    keep([k, f](ICapabilitiesIntegrator& r) { r.AddIsSupportedCapability(k, f); });
    m_ro.AddIsSupportedCapability(k, kf);
  }
  // Removals have to stay in sequence with the additions: replayed ahead of the call that adds the
  // values, a removal would leave them in the model.
  void RemoveOptionsCapability(const SettingIdentifier& k, const std::vector<ValueId>& v) override {
    keep([k, v](ICapabilitiesIntegrator& r) { r.RemoveOptionsCapability(k, v); });
    m_ro.RemoveOptionsCapability(k, v);
  }
  void RemoveResolutionsCapability(const SettingIdentifier& k, const std::vector<Resolution>& v) override {
    keep([k, v](ICapabilitiesIntegrator& r) { r.RemoveResolutionsCapability(k, v); });
    m_ro.RemoveResolutionsCapability(k, v);
  }
  void RemoveListOfRangesCapability(const SettingIdentifier& k, const std::vector<RangeOfInteger>& v) override {
    keep([k, v](ICapabilitiesIntegrator& r) { r.RemoveListOfRangesCapability(k, v); });
    m_ro.RemoveListOfRangesCapability(k, v);
  }
  void RemoveFeatureCapability(const SettingIdentifier& k) override {
    keep([k](ICapabilitiesIntegrator& r) { r.RemoveFeatureCapability(k); });
    m_ro.RemoveFeatureCapability(k);
  }
  // The beginning and the end of a clone are two separate entries. Calls the source makes between
  // them also lie between them in the vector, so the replay makes them inside the same clone.
  void BeginFeatureClone(const SettingIdentifier& k, const SettingIdentifier& o) override {
    keep([k, o](ICapabilitiesIntegrator& r) { r.BeginFeatureClone(k, o); });
    m_ro.BeginFeatureClone(k, o);
  }
  void EndFeatureClone(const SettingIdentifier& k) override {
    keep([k](ICapabilitiesIntegrator& r) { r.EndFeatureClone(k); });
    m_ro.EndFeatureClone(k);
  }
  bool IsFeatureClone(const SettingIdentifier& k, SettingIdentifier& o) override { return m_ro.IsFeatureClone(k, o); }
  // Only the two identifiers are recorded, not the capabilities copied. The replay copies what its
  // own model holds at that point, so it depends on the earlier entries having run and on the same
  // device sources having come first. This applies to the other copy methods too.
  void CopyListOfAttributesCapabilities(const SettingIdentifier& k, const SettingIdentifier& o) override {
    keep([k, o](ICapabilitiesIntegrator& r) { r.CopyListOfAttributesCapabilities(k, o); });
    m_ro.CopyListOfAttributesCapabilities(k, o);
  }
  void CopyOptionCapabilities(const SettingIdentifier& k, const SettingIdentifier& o) override {
    keep([k, o](ICapabilitiesIntegrator& r) { r.CopyOptionCapabilities(k, o); });
    m_ro.CopyOptionCapabilities(k, o);
  }
  void CopyRangeOfIntegerCapabilities(const SettingIdentifier& k, const SettingIdentifier& o) override {
    keep([k, o](ICapabilitiesIntegrator& r) { r.CopyRangeOfIntegerCapabilities(k, o); });
    m_ro.CopyRangeOfIntegerCapabilities(k, o);
  }
  void CopyRangeOfDimensionCapabilities(const SettingIdentifier& k, const SettingIdentifier& o) override {
    keep([k, o](ICapabilitiesIntegrator& r) { r.CopyRangeOfDimensionCapabilities(k, o); });
    m_ro.CopyRangeOfDimensionCapabilities(k, o);
  }
  void CopySupportedCharactersCapabilities(const SettingIdentifier& k, const SettingIdentifier& o) override {
    keep([k, o](ICapabilitiesIntegrator& r) { r.CopySupportedCharactersCapabilities(k, o); });
    m_ro.CopySupportedCharactersCapabilities(k, o);
  }
  void CopyIsSupportedCapabilities(const SettingIdentifier& k, const SettingIdentifier& o) override {
    keep([k, o](ICapabilitiesIntegrator& r) { r.CopyIsSupportedCapabilities(k, o); });
    m_ro.CopyIsSupportedCapabilities(k, o);
  }
  // Definitions of features and values are passed on without an entry, so the replay does not
  // repeat them. Recorded calls use the ids that the recording run obtained.
  FeatureId DefineFeature(const CXString& cs, AttributeValue::AttributeValueEnum e, const QtsySyntax& q,
                          DM::DataModelModeEnum m, bool f) override {
    return m_ro.DefineFeature(cs, e, q, m, f);
  }
  void DefineStateOnlyFeatures(const std::vector<std::pair<CXString, DM::tagFeatureEnum>>& v, DM::DataModelModeEnum m,
                               bool f) override {
    m_ro.DefineStateOnlyFeatures(v, m, f);
  }
  FeatureId DefineStateOnlyFeature(const CXString& cs, DM::tagFeatureEnum e, DM::DataModelModeEnum m, bool f) override {
    return m_ro.DefineStateOnlyFeature(cs, e, m, f);
  }
  FeatureId DefinePrivateFeature(const CXString& cs, DM::tagFeatureEnum e, AttributeValue::AttributeValueEnum s,
                                 DM::DriverDefaultsParticipationEnum a, const QtsySyntax& q, DM::RequiredPolicyEnum b,
                                 DM::ImmutablePolicyEnum c, DM::CodeDrivenFlagEnum d, DM::DevmodeParticipationEnum g,
                                 DM::SavedSettingsParticipationEnum h, DM::DefaultSettingsParticipationEnum i,
                                 DM::StockListParticipateEnum j, DM::CapabilitiesValidationPolicyEnum k,
                                 DM::ParentTypeEnum l, DM::XxxDefaultFlagEnum n, const FeatureIdList& o,
                                 DM::DataModelModeEnum m, const FeatureId* p) override {
    return m_ro.DefinePrivateFeature(cs, e, s, a, q, b, c, d, g, h, i, j, k, l, n, o, m, p);
  }
  ValueId DefinePrivateValue(const FeatureId& o, const CXString& cs, DM::tagValueEnum e, const CXString* p) override {
    return m_ro.DefinePrivateValue(o, cs, e, p);
  }
  ValueId GetOrDefineValue(const FeatureId& o, const CXString& cs, const CXString* p) override {
    return m_ro.GetOrDefineValue(o, cs, p);
  }
  ValueId GetValueIdForStringValue(const FeatureId& o, const CXString& cs) override {
    return m_ro.GetValueIdForStringValue(o, cs);
  }
  // Changes the text shown for a value and not a capability, so it leaves no entry.
  void ChangeAssociatedDisplayString(const ValueId& o, const CXString& cs) override {
    m_ro.ChangeAssociatedDisplayString(o, cs);
  }
  MediaHandler& GetMediaHandlerRef() override { return m_ro.GetMediaHandlerRef(); }
  ListOfFeaturesSettingsReference GetRequiredFeaturesCapability(const SettingIdentifier& k) override {
    return m_ro.GetRequiredFeaturesCapability(k);
  }
  bool IsSupported(const SettingIdentifier& k, const FeatureId& o, bool a, bool b) override {
    return m_ro.IsSupported(k, o, a, b);
  }
  bool IsSupported(const SettingIdentifier& k, bool a, bool b) override { return m_ro.IsSupported(k, a, b); }

 private:
  // Takes the function by value and moves it in, so the identifiers and vectors it captured are
  // not copied a second time.
  void keep(CapabilityCall f) { m_vCalls.push_back(std::move(f)); }
  // Called by the three methods that take a FeatureIdList. Methods that add a single feature do
  // not come through here and so raise neither total.
  void list(const FeatureIdList& ko) {
    ++m_cLists;
    m_cListMembers += ko.GetNumberOfFeatures();
  }
  ICapabilitiesIntegrator& m_ro;
};

// The model's integration interfaces with the capabilities recorded.
class RecordingInterfaces final : public SourceDataIntegratorInterfaces {
 public:
  // Wraps the capabilities integrator once, at construction, so every later request for it gives
  // the same recorder and all calls land in one vector in the order they were made.
  explicit RecordingInterfaces(SourceDataIntegratorInterfaces& ro) : m_ro(ro), m_oCaps(ro.GetCapabilitiesIntegrator()) {}
  RecordingCapabilities& Caps() { return m_oCaps; }

  // The one accessor that does not hand out the model's own object. This is where the source is
  // led to the recorder without knowing it.
  ICapabilitiesIntegrator& GetCapabilitiesIntegrator() override { return m_oCaps; }
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return m_ro.GetConstraintsIntegrator(); }
  // Defaults are set straight on the model and are not recorded call by call. Run reads their
  // final values back with ReadDefaults once the source has finished.
  ListOfFeaturesRef GetDefaultSettings() override { return m_ro.GetDefaultSettings(); }
  void ImportKmsfDocument(const ByteBuffer& kro, bool f, const std::vector<CXString>& krv, const ValueId& kroOp,
                          AttributeTranslator::SourceOfTranslatorDataEnum e1,
                          AttributeTranslator::ImportListOfValuesActionEnum e2) override {
    m_ro.ImportKmsfDocument(kro, f, krv, kroOp, e1, e2);
  }
  OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum e) override {
    return m_ro.GetDvcfTranslator(e);
  }
  void ImportCBRs(const ByteBuffer& kro) override { m_ro.ImportCBRs(kro); }
  void ImportXmlConstraints(const CXString& kcs) override { m_ro.ImportXmlConstraints(kcs); }
  void ImportXmlConstraints(const ByteBuffer& kro) override { m_ro.ImportXmlConstraints(kro); }
  ListOfFeaturesRef GetSupplementalDefaultSettings() override { return m_ro.GetSupplementalDefaultSettings(); }
  IDefaultSettings& GetAdvancedDefaultSettingsInterface() override { return m_ro.GetAdvancedDefaultSettingsInterface(); }
  MediaHandler& GetMediaHandler() override { return m_ro.GetMediaHandler(); }
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override {
    return m_ro.GetMediaSizeRangeConditionHandler();
  }
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override {
    return m_ro.GetMediaSizeTypeConditionHandler();
  }
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override { return m_ro.GetTrayMediaTypeHandler(); }
  UpgradeServices& GetUpgradeServices() override { return m_ro.GetUpgradeServices(); }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DM::FeaturesParticipatingInFormatEnum e) override {
    return m_ro.GetAttributeBytesListTranslatorForCapabilities(e);
  }
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DM::FeaturesParticipatingInFormatEnum e) override {
    return m_ro.GetAttributeBytesListTranslatorForActiveDefaults(e);
  }
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId& kro) override {
    return m_ro.GetTemporarySpecialPagesServicesForDefaultSettings(kro);
  }

 private:
  SourceDataIntegratorInterfaces& m_ro;
  RecordingCapabilities m_oCaps;
};

// What one integration of the interface's source did to a model: its
// capability calls as recorded, and the job defaults of the features it
// declares, read back.
struct Table {
  // Replayed from front to back, before any of the defaults below are set.
  std::vector<CapabilityCall> vCalls;
  std::vector<std::pair<FeatureId, bool>> vBooleans;
  std::vector<std::pair<FeatureId, int>> vIntegers;
  std::vector<std::pair<FeatureId, ValueId>> vOptionDefaults;
  std::vector<std::pair<FeatureId, CXString>> vTexts;
  // Collections the source's defaults mark specified.
  std::vector<SettingIdentifier> vSpecifiedCollections;
  size_t cLists = 0, cListMembers = 0, cOptions = 0, cRanges = 0;
  // Adds up the single items, so that the size of the table does not depend on how they were
  // grouped into calls. One list of 10 features, one call with 3 options, one range and two
  // Boolean defaults give 10 + 3 + 1 + 2 = 16. Clones, copies, removals and single-feature
  // additions are not in this sum; they appear only in the count of calls.
  size_t Entries() const {
    return cListMembers + cOptions + cRanges + vBooleans.size() + vIntegers.size() + vOptionDefaults.size() +
           vTexts.size() + vSpecifiedCollections.size();
  }
};

// Must run after the source has integrated and on the same model, as it reads the state left
// behind and not the steps that led there. A default the source set several times therefore
// becomes one row with its last value.
void ReadDefaults(SourceDataIntegratorInterfaces& ro, const std::vector<SettingIdentifier>& krvCollections, Table& o) {
  std::set<std::u16string> setSeen;
  ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
  // Keeps only the collections the model reports as specified. The others need no row, because the
  // replay only ever sets the mark and never clears it.
  for (const SettingIdentifier& kr : krvCollections)
    if (oDefaults.GetListOfFeaturesFromContext(kr).IsSpecified()) o.vSpecifiedCollections.push_back(kr);
  // The try block is the body of the loop, so an exception ends the work on one feature and the
  // loop goes on with the next.
  for (const auto& [kpsz, kc] : UIDataSource::declaredFeatureKinds()) try {
    // A name listed twice is read only the first time, under the kind given there. It is marked as
    // seen before the read, so a name whose first read throws is not tried again.
    if (!setSeen.insert(kpsz).second) continue;
    const FeatureId koFeature = Feat(kpsz);
    // The letter chooses the typed reference to read through: B, I, O and T for Boolean, integer,
    // option and text. Any other letter matches no branch and leaves no row. In each branch a row
    // is added only if the read reports success, so the starting values such as false or 0 never
    // get into the table by themselves.
    if (kc == 'B') {
      bool f = false;
      if (oDefaults.GetBooleanFeature(koFeature).GetDefaultValue(f, DM::E_UNSUPPORTED_OK))
        o.vBooleans.emplace_back(koFeature, f);
    } else if (kc == 'I') {
      int i = 0;
      if (oDefaults.GetIntegerFeature(koFeature).GetDefaultValue(i, DM::E_UNSUPPORTED_OK))
        o.vIntegers.emplace_back(koFeature, i);
    } else if (kc == 'O') {
      ValueId v;
      if (oDefaults.GetOptionFeature(koFeature).GetDefaultValue(v, DM::E_UNSUPPORTED_OK))
        o.vOptionDefaults.emplace_back(koFeature, v);
    } else if (kc == 'T') {
      CXString cs;
      if (oDefaults.GetStringFeature(koFeature).GetDefaultValue(cs, DM::E_UNSUPPORTED_OK))
        o.vTexts.emplace_back(koFeature, cs);
    }
  } catch (...) {
    // A feature without a value capability in the dictionary has no default.
  }
}

// Kept out of line so that instruction counts can name it.
[[gnu::noinline]] void Replay(SourceDataIntegratorInterfaces& ro, const Table& kro) {
  // Runs in a fixed order: all capability calls as recorded, then the defaults by kind, then the
  // marks on collections. The capabilities come first so that a feature has its values and ranges
  // in place before a default is set on it. The table is only read, so the same one serves every
  // iteration.
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  for (const CapabilityCall& kf : kro.vCalls) kf(roCaps);
  ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
  for (const auto& [ko, kf] : kro.vBooleans) oDefaults.GetBooleanFeature(ko).SetValue(kf);
  for (const auto& [ko, ki] : kro.vIntegers) oDefaults.GetIntegerFeature(ko).SetValue(ki);
  for (const auto& [ko, kv] : kro.vOptionDefaults) oDefaults.GetOptionFeature(ko).SetValue(kv, true, false);
  for (const auto& [ko, kcs] : kro.vTexts) oDefaults.GetStringFeature(ko).SetValue(kcs);
  // Comes last, after the individual values, and restores the mark that ReadDefaults found on each
  // of these collections.
  for (const SettingIdentifier& kr : kro.vSpecifiedCollections)
    oDefaults.GetListOfFeaturesFromContext(kr).SetIsSpecified(true, false);
}

// The last source of the population: runs the timed body with the model's
// integration interfaces, after the device's sources put their features in.
class TimedSource : public DataSource {
 public:
  explicit TimedSource(std::function<void(SourceDataIntegratorInterfaces&)> f) : m_f(std::move(f)) {}
  // Control comes here from inside PopulateFromSourceData, so the body runs halfway through a
  // population. The interfaces it receives belong to that model and must not be kept beyond it.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override { m_f(ro); }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  std::function<void(SourceDataIntegratorInterfaces&)> m_f;
};

// Builds everything anew on each call and destroys it on return, so no iteration sees capabilities
// left by an earlier one. Only the string loader is shared between the models.
void Populate(ProductStringLoader& roLoader, DataSource& roLast) {
  DevicelessSamplePrinter oDevice;
  DevicelessDocumentPrinter oDocument;
  FamilySource oFamily;
  DataModelManager oModel(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), roLoader, nullptr, false, false);
  // Holds plain pointers to locals and to the caller's source, which all outlive the call below.
  // The order matters: the device, document and family features have to be present before roLast
  // integrates.
  std::vector<DataSource*> v{&oDevice, &oDocument, &oFamily, &roLast};
  oModel.PopulateFromSourceData(v, false);
}

// Both benchmarks share this function and differ only in the branch taken while the clock runs.
// The table is recorded even when the interface itself is timed, so the two have the same
// preparation and report the same counters.
void Run(benchmark::State& state, bool fInterface) {
  bench::EnglishRoot oRoot;
  // Leaves before the timed loop is reached, so a failed setup is reported as an error and not as
  // a measurement.
  if (!oRoot.Enter("bench-uids")) {
    state.SkipWithError("no platform root");
    return;
  }
  // Declared after the platform root and outside the loop, so both objects serve the recording and
  // all iterations and are destroyed before the root is.
  ProductData oProduct;
  ProductStringLoader oLoader(oProduct);
  // The table: what the interface's first integration into a fresh model
  // did. The recording lives as long as the source that keeps it.
  Table oTable;
  {
    UIDataSource oFirst(oProduct, nullptr);
    std::unique_ptr<RecordingInterfaces> apoRecording;
    // Captures by reference, which holds because the body runs during the Populate call at the end
    // of this block and not after it.
    TimedSource oRecord([&](SourceDataIntegratorInterfaces& ro) {
      // The recorder can only be made here, since the interfaces it wraps exist only once the
      // model has begun to populate.
      apoRecording = std::make_unique<RecordingInterfaces>(ro);
      oFirst.IntegrateSourceData(*apoRecording);
      RecordingCapabilities& roCaps = apoRecording->Caps();
      // Moving the calls out empties only that vector. The totals and the collections are separate
      // members, so they can still be read below.
      oTable.vCalls = std::move(roCaps.m_vCalls);
      oTable.cLists = roCaps.m_cLists;
      oTable.cListMembers = roCaps.m_cListMembers;
      oTable.cOptions = roCaps.m_cOptions;
      oTable.cRanges = roCaps.m_cRanges;
      // Passes the model's own interfaces and not the recorder, as nothing done while reading back
      // belongs in the table.
      ReadDefaults(ro, roCaps.m_vCollections, oTable);
    });
    Populate(oLoader, oRecord);
  }
  state.counters["table_entries"] = static_cast<double>(oTable.Entries());
  state.counters["table_calls"] = static_cast<double>(oTable.vCalls.size());
  state.counters["table_lists"] = static_cast<double>(oTable.cLists);
  state.counters["table_specified_collections"] = static_cast<double>(oTable.vSpecifiedCollections.size());
  // Each iteration integrates into a freshly populated model, as a sheet's
  // model is populated once; only the integration is timed.
  for (auto _ : state) {
    // The clock runs when an iteration starts, so it is stopped here, started and stopped again
    // around the integration, and started once more at the end. These calls have to alternate,
    // because the library expects a running timer when it pauses and a stopped one when it
    // resumes.
    state.PauseTiming();
    {
      // A new source for each iteration, so nothing one has cached can shorten the next. It is
      // built in the table run as well, where it goes unused, which keeps the untimed work of both
      // alike.
      UIDataSource oInterface(oProduct, nullptr);
      TimedSource oTimed([&](SourceDataIntegratorInterfaces& ro) {
        state.ResumeTiming();
        if (fInterface)
          oInterface.IntegrateSourceData(ro);
        else
          Replay(ro, oTable);
        // Stops the clock before control returns to the population, so neither the rest of that
        // nor the destruction of the model is measured.
        state.PauseTiming();
      });
      Populate(oLoader, oTimed);
    }
    // Stands outside the inner block, so the sources are already destroyed when the clock starts
    // again for the library's own end of the iteration.
    state.ResumeTiming();
  }
}

void BM_UIDataSourceIntegrateSourceData(benchmark::State& state) { Run(state, true); }
void BM_TableLoopIntegration(benchmark::State& state) { Run(state, false); }

}  // namespace

// Each iteration populates a model untimed: a fixed count keeps a run short.
BENCHMARK(BM_UIDataSourceIntegrateSourceData)->Unit(benchmark::kMicrosecond)->Iterations(200);
// Has the same count and time unit as the interface's benchmark, so the two results can be divided
// directly. With 200 iterations and the one recording, a run populates 201 models.
BENCHMARK(BM_TableLoopIntegration)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_MAIN();
