// The model's state block: written and read back whole, its layout, missing
// and damaged name spaces, the active kind it carries, the choice of one
// settings instance, and the registry forms.
#include <gtest/gtest.h>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawListIterator.h"
#include "AttributeBytesStringValue.h"
#include "DriverVersion.h"
#include "ExceptionClasses.h"
#include "ManagerImportTestSupport.h"
#include "PersistentAttributes.h"
#include "RegistryKey.h"

namespace DM = DataModelIds;

using namespace managerimporttests;
using namespace recordedreports;

namespace {

// Short names for the kinds of defaults. Models fresh from Populated() are expected to have
// kStandard active, while Source() ends with kOverridden active, so the active kind shows whether
// name space 0 was taken from the block.
constexpr Kind kStandard = DefaultSettings::DEFAULT_SETTINGS_STANDARD;
constexpr Kind kOverridden = DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN;
constexpr Kind kSupplemental = DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL;
constexpr Kind kPrinter = DefaultSettings::DEFAULT_SETTINGS_PRINTER;

// One settings instance as the pair the model is asked for. The kind selects something only when
// eSettings is SETTINGS_DEFAULT; in the capabilities and current rows it is filler.
struct InstanceCase {
  const char* kpszName;
  DM::SettingsEnum eSettings;
  Kind eKind;
};
// The row order matters: the missing-name-space test refers to these rows by index, 0 for
// capabilities up to 5 for printer. A row inserted or moved here shifts its uiSkipped values.
const InstanceCase kInstances[] = {
    {"capabilities", DM::SETTINGS_CAPABILITIES, kStandard},
    {"current", DM::SETTINGS_CURRENT, kStandard},
    {"standard", DM::SETTINGS_DEFAULT, kStandard},
    {"overridden", DM::SETTINGS_DEFAULT, kOverridden},
    {"supplemental", DM::SETTINGS_DEFAULT, kSupplemental},
    {"printer", DM::SETTINGS_DEFAULT, kPrinter},
};

// The tests share one pattern: take the state block of Source(), alter it if needed, import it
// into a model populated from another seed, and compare by instance or as a whole. Using different
// seeds lets a comparison tell imported settings from ones the target already had.
class DataModelManagerStateTest : public ManagerImportTest {
 protected:
  // Seed 1 with overridden defaults active, made from the current settings
  // (copies 7, a job name), after which the current copies become 8.
  DataModelManager& Source() {
    DataModelManager& ro = Populated(1);
    Services(ro).GetIntegerFeature(Id(DM::FEAT_COPIES)).SetValue(7);
    Services(ro).GetStringFeature(Id(DM::FEAT_JOB_NAME)).SetValue(CXString(u"alpha"));
    // This has to come between the two copies values. The defaults take 7 and the current settings
    // then move on to 8, so an import that mixed up the two instances would be noticed.
    ro.GetAdvancedDefaultSettingsInterface().MakeCurrentSettingsTheActiveDefaults(DM::FPE_ALL_FEATURES);
    Services(ro).GetIntegerFeature(Id(DM::FEAT_COPIES)).SetValue(8);
    return ro;
  }
  // Fixes the arguments the tests have in common, replace and all features, so that a test varies
  // only the bytes and, where it matters, the declared source of the data.
  static void Import(DataModelManager& ro, const ByteBuffer& kro,
                     AttributeTranslator::SourceOfTranslatorDataEnum eSource = AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION) {
    ro.ImportDataModelState(kro, eSource, AttributeTranslator::E_ACTION_REPLACE, DM::FPE_ALL_FEATURES,
                            DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  }
  // The block with one name space changed: removed (no list) or replaced.
  static ByteBuffer Edited(const ByteBuffer& kroState, LONG lNameSpace, const AttributeBytesRawList* kpoList) {
    // Editing goes through the name space parser instead of patching bytes, so the result is again
    // a well-formed block and a test sees only the effect of the one changed name space.
    AttributeBytesNameSpaces oNameSpaces(kroState, nullptr);
    if (kpoList == nullptr)
      oNameSpaces.DeleteNameSpaceAttributes(AttributeBytesNameSpacesId(lNameSpace));
    else
      oNameSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(lNameSpace), *kpoList);
    ByteBuffer o;
    oNameSpaces.GetAttributeBytesNameSpacesState(o);
    return o;
  }
};

TEST_F(DataModelManagerStateTest, AnExportedStateImportedWithReplaceGivesTheSameModel) {
  DataModelManager& roSource = Source();
  const ByteBuffer kbufState = State(roSource);
  DataModelManager& roTarget = Populated(2);
  // Precondition for the rest: if the two seeds produced equal models, the equality after the
  // import would prove nothing.
  ASSERT_NE(Model(roTarget), Model(roSource));
  Import(roTarget, kbufState);
  // Comparing instance by instance before the whole model makes a failure name the instance that
  // differs.
  for (const InstanceCase& kro : kInstances) {
    SCOPED_TRACE(kro.kpszName);
    EXPECT_EQ(Instance(roTarget, kro.eSettings, kro.eKind), Instance(roSource, kro.eSettings, kro.eKind));
  }
  EXPECT_EQ(roTarget.GetAdvancedDefaultSettingsInterface().GetCurrentDefaultSettings(), kOverridden);
  EXPECT_EQ(Model(roTarget), Model(roSource));
  // Literal values back up the comparison between models, which would also hold if both sides were
  // wrong in the same way. 8 is the later current value, not the 7 kept in the defaults.
  EXPECT_EQ(CurrentInt(roTarget, DM::FEAT_COPIES), 8);
  EXPECT_EQ(CurrentString(roTarget, DM::FEAT_JOB_NAME), u"alpha");
  // The same through persistent attributes.
  DataModelManager& roThird = Populated(3);
  // Here the exporter's result goes straight to the importer, without the byte block in between.
  roThird.ImportDataModelPersistentAttributes(
      roSource.ExportDataModelPersistentAttributes(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE),
      AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, AttributeTranslator::E_ACTION_REPLACE, DM::FPE_ALL_FEATURES,
      DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  EXPECT_EQ(Model(roThird), Model(roSource));
}

TEST_F(DataModelManagerStateTest, TheBlockIsSignedVersionedAndHoldsTheSevenNameSpacesInNumberOrder) {
  const ByteBuffer kbufState = State(Source());
  // The slices below reach offset 16: 4 signature bytes, 8 version bytes and a 4-byte tag. A
  // shorter block would send the iterators past its end, so the test stops here.
  ASSERT_GT(kbufState.size(), 16u);
  EXPECT_EQ(ByteBuffer(kbufState.begin(), kbufState.begin() + 4), ByteBuffer(std::vector<BYTE>{0x41, 0x42, 0x4E, 0x53}.data(), 4));
  DriverVersion oVersion;
  // Parsing also fills oVersion, and the next check compares it with raw bytes 4 to 11. The
  // expected version thus comes from the block itself and needs no update when the driver version
  // changes.
  AttributeBytesNameSpaces oNameSpaces(kbufState, &oVersion);
  EXPECT_EQ(ByteBuffer(kbufState.begin() + 4, kbufState.begin() + 12), oVersion.GetVersionAsByteBuffer());
  // "ABIL", then the records as a raw list, in the order they are stored.
  EXPECT_EQ(ByteBuffer(kbufState.begin() + 12, kbufState.begin() + 16), ByteBuffer(std::vector<BYTE>{0x41, 0x42, 0x49, 0x4C}.data(), 4));
  const AttributeBytesRawList koRecords(ByteBuffer(kbufState.begin() + 16, kbufState.end()));
  std::vector<LONG> vNameSpaces;
  // The loop header has no increment because fetching the next record advances the iterator. The
  // cast is to a reference, so a record whose id is not a name space id throws std::bad_cast and
  // fails the test.
  for (AttributeBytesRawListIterator it = koRecords.GetRawListIterator(); koRecords.IsValidRawListIterator(it);)
    vNameSpaces.push_back(dynamic_cast<const AttributeBytesNameSpacesId&>(
                              koRecords.GetNextAttributeBytesFromRawListIterator(it)->GetAttributeBytesId())
                              .GetNameSpaceId());
  // Comparing the whole vector checks the set, the order and the absence of duplicates at once.
  EXPECT_EQ(vNameSpaces, (std::vector<LONG>{0, 1, 2, 3, 4, 23002, 23004}));
  // Name space 0 holds the active kind under feature 0.
  AttributeBytesRawList oActive;
  oNameSpaces.GetNameSpaceAttributes(AttributeBytesNameSpacesId(0), oActive);
  AttributeBytesIndexedList oIndexed;
  oIndexed.ImportFromRawList(oActive);
  // Exactly one record is expected, so an extra entry beside the active kind fails as well.
  EXPECT_EQ(oIndexed.GetNumberOfAttributeBytes(), 1u);
  EXPECT_EQ(oIndexed.GetIntegerValue(AttributeBytesFeatureId(0)), kOverridden);
}

TEST_F(DataModelManagerStateTest, AMissingNameSpaceIsReportedAndTheOthersAreImported) {
  DataModelManager& roSource = Source();
  const ByteBuffer kbufState = State(roSource);
  // kpszName is the name the report is expected to contain, not a label for the trace.
  struct Case {
    LONG lNameSpace;
    const char16_t* kpszName;
    size_t uiSkipped;  // index into kInstances; 6 for the active kind
  };
  // For example, 23002 holds the current settings, which is row 1 of kInstances, so only that row
  // should keep the target's own values.
  const Case kCases[] = {
      {23004, u"SETTINGS_CAPABILITIES", 0}, {23002, u"SETTINGS_CURRENT", 1},
      {1, u"DEFAULT_SETTINGS_STANDARD", 2},  {4, u"DEFAULT_SETTINGS_PRINTER", 5},
      {0, u"DEFAULT_SETTINGS_ACTIVE", 6},
  };
  for (const Case& kro : kCases) {
    SCOPED_TRACE(kro.lNameSpace);
    DataModelManager& roTarget = Populated(2);
    // A second model from the same seed stands for the target before the import. It supplies the
    // expected value for the instance whose name space was removed.
    DataModelManager& roUntouched = Populated(2);
    // Reports add up across the loop, so they are cleared for each case; otherwise the count of
    // exactly one could include earlier ones.
    ClearReports();
    Import(roTarget, Edited(kbufState, kro.lNameSpace, nullptr));
    EXPECT_EQ(CountReports((u"Did not find the expected name space, " + std::u16string(kro.kpszName) +
                            u". Are you sure that the namespaces object contains the data generated by the "
                            u"corresponding export method?")
                               .c_str()),
              1u);
    // The skipped instance is as it was, every other one as in the block.
    for (size_t i = 0; i < std::size(kInstances); ++i) {
      SCOPED_TRACE(kInstances[i].kpszName);
      // With name space 1 removed, uiSkipped is 2: the standard defaults must match the untouched
      // model and the other five rows the source. With name space 0 removed it is 6, which i never
      // reaches, so all six rows must match the source.
      DataModelManager& roExpected = i == kro.uiSkipped ? roUntouched : roSource;
      EXPECT_EQ(Instance(roTarget, kInstances[i].eSettings, kInstances[i].eKind),
                Instance(roExpected, kInstances[i].eSettings, kInstances[i].eKind));
    }
    // Without name space 0 the target keeps its own active kind, kStandard. In the other cases the
    // block's kOverridden takes effect, even though one instance was skipped.
    EXPECT_EQ(roTarget.GetAdvancedDefaultSettingsInterface().GetCurrentDefaultSettings(),
              kro.uiSkipped == 6 ? kStandard : kOverridden);
  }
}

TEST_F(DataModelManagerStateTest, BytesWithoutTheSignatureThrowBeforeAnythingChanges) {
  DataModelManager& roTarget = Populated(2);
  // Snapshot of the whole model, so that a partial import before the exception would show up as a
  // difference.
  const std::vector<ByteBuffer> kvBefore = Model(roTarget);
  ByteBuffer bufDamaged = State(Source());
  // Only the first byte is changed and the rest of the block stays intact, which ties the
  // exception to the signature.
  bufDamaged[0] = 'X';
  EXPECT_THROW(Import(roTarget, bufDamaged), ExceptionMissingOrBadAttributeBytesFormat);
  EXPECT_EQ(Model(roTarget), kvBefore);
  // Too short to hold a signature: an error of the family all the same.
  for (const ByteBuffer& kro : {ByteBuffer(), ByteBuffer(std::vector<BYTE>{0x41, 0x42}.data(), 2)}) {
    SCOPED_TRACE(kro.size());
    EXPECT_THROW(Import(roTarget, kro), OrdanException);
    EXPECT_EQ(Model(roTarget), kvBefore);
  }
}

TEST_F(DataModelManagerStateTest, AnActiveKindTheDefaultsRefuseLeavesThemAsTheyAre) {
  const ByteBuffer kbufState = State(Source());
  struct Case {
    const char* kpszName;
    // Chooses the type of the stored value. When it is false, lKind is not used.
    bool fInteger;
    LONG lKind;
    const char16_t* kpszReport;
  };
  // 7 and -1 are integers the defaults do not accept as a kind. 0 stands for the active kind
  // itself, which cannot say which kind is to be active. The last case has the wrong value type.
  const Case kCases[] = {
      {"7", true, 7, u"Caller requested"},
      {"-1", true, -1, u"Caller requested"},
      {"active", true, 0, u"It doesn't make sense to call this method with DEFAULT_SETTINGS_ACTIVE!"},
      {"not an integer", false, 0, u"Somehow the active defaults value is not an AttributeBytesIntegerValue!"},
  };
  for (const Case& kro : kCases) {
    SCOPED_TRACE(kro.kpszName);
    AttributeBytesRawList oList;
    // The string branch stores the text "2", so the test also shows that digits in a string are
    // not converted into a kind.
    if (kro.fInteger)
      oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(0), AttributeBytesIntegerValue(kro.lKind, true)));
    else
      oList.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(0), AttributeBytesStringValue(CXString(u"2"))));
    DataModelManager& roTarget = Populated(2);
    ClearReports();
    Import(roTarget, Edited(kbufState, 0, &oList));
    // The import does not throw for a refused kind. It reports it, keeps the target's kStandard
    // and still takes over the other name spaces.
    EXPECT_EQ(roTarget.GetAdvancedDefaultSettingsInterface().GetCurrentDefaultSettings(), kStandard);
    EXPECT_GE(CountReports(kro.kpszReport), 1u);
    // The settings themselves were imported.
    EXPECT_EQ(CurrentInt(roTarget, DM::FEAT_COPIES), 8);
  }
}

TEST_F(DataModelManagerStateTest, TheCapabilitiesAreAlwaysReadAsCurrentVersionData) {
  DataModelManager& roSource = Source();
  const ByteBuffer kbufState = State(roSource);
  // The source argument is the only thing that differs between the two passes. Only the
  // capabilities are compared, so the test says nothing about how the other instances are read
  // from possibly older data.
  for (auto eSource : {AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                       AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION}) {
    SCOPED_TRACE(eSource);
    DataModelManager& roTarget = Populated(2);
    Import(roTarget, kbufState, eSource);
    EXPECT_EQ(Instance(roTarget, DM::SETTINGS_CAPABILITIES), Instance(roSource, DM::SETTINGS_CAPABILITIES));
  }
}

TEST_F(DataModelManagerStateTest, OneInstanceIsChosenByItsTwoEnumerationsAndOthersAreRefused) {
  DataModelManager& ro = Source();
  // The kind of defaults counts only for SETTINGS_DEFAULT.
  struct Chosen {
    DM::SettingsEnum eSettings;
    Kind eKind;
    DM::SettingsEnum eSame;
    Kind eSameKind;
  };
  // The first two rows pass a kind that contradicts the settings value on purpose, to show that it
  // is ignored. The active kind resolves to kOverridden because Source() made those defaults
  // active.
  const Chosen kChosen[] = {
      {DM::SETTINGS_SUPPLEMENTAL_DEFAULT, kPrinter, DM::SETTINGS_DEFAULT, kSupplemental},
      {DM::SETTINGS_PRINTER_DEFAULT, kSupplemental, DM::SETTINGS_DEFAULT, kPrinter},
      {DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_ACTIVE, DM::SETTINGS_DEFAULT, kOverridden},
      {DM::SETTINGS_CURRENT, kPrinter, DM::SETTINGS_CURRENT, kStandard},
  };
  for (const Chosen& kro : kChosen) {
    SCOPED_TRACE(kro.eSettings);
    EXPECT_EQ(Instance(ro, kro.eSettings, kro.eKind), Instance(ro, kro.eSame, kro.eSameKind));
  }
  // If the supplemental and printer defaults were equal, the first two rows above would pass even
  // when the wrong kind was used.
  ASSERT_NE(Instance(ro, DM::SETTINGS_DEFAULT, kSupplemental), Instance(ro, DM::SETTINGS_DEFAULT, kPrinter));

  struct Refused {
    DM::SettingsEnum eSettings;
    // Kept as a plain integer because 5 and -1 are not recognized kinds; the cast happens only at
    // the call.
    int32_t iKind;
    const char16_t* kpszMessage;
  };
  // Two sorts of refusal are covered: values that are not recognized, and settings values that are
  // known but not accepted. The former print the number in decimal and as 32-bit hex, so -1
  // appears as 0xffffffff and 23001 as 0x59d9.
  const Refused kRefused[] = {
      {DM::SETTINGS_DEFAULT, 5,
       u"Unrecognized DefaultSettingsType value of 5 (0x5). You may need to update CreateAttributeBytesListTranslator() "
       u"with a recently added enum value."},
      {DM::SETTINGS_DEFAULT, -1,
       u"Unrecognized DefaultSettingsType value of -1 (0xffffffff). You may need to update "
       u"CreateAttributeBytesListTranslator() with a recently added enum value."},
      {DM::SETTINGS_CBRS, 1, u"This method does not accept a SettingsEnum value of SETTINGS_CBRS."},
      {DM::SETTINGS_TEMP, 1, u"This method does not accept a SettingsEnum value of SETTINGS_TEMP."},
      {DM::SETTINGS_ANY, 1,
       u"Unrecognized SettingsEnum value of 23001 (0x59d9). You may need to update CreateAttributeBytesListTranslator() "
       u"with a recently added enum value."},
  };
  for (const Refused& kro : kRefused) {
    SCOPED_TRACE(kro.eSettings);
    EXPECT_THROW(ro.CreateAttributeBytesListTranslator(kro.eSettings, static_cast<Kind>(kro.iKind), DM::FPE_ALL_FEATURES,
                                                        DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE),
                 ExceptionIndexOutOfBounds);
    // The call is made a second time because EXPECT_THROW checks only the exception type; this one
    // checks the text.
    EXPECT_EQ(MessageOf([&] {
                ro.CreateAttributeBytesListTranslator(kro.eSettings, static_cast<Kind>(kro.iKind),
                                                      DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                      DM::IOEFE_INCLUSIVE);
              }),
              kro.kpszMessage);
  }
}

TEST_F(DataModelManagerStateTest, TheStateAndOneInstanceTravelThroughRegistryValues) {
  RegistryKey oRoot(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5);
  // Starts as a failure value and is printed if no key comes back, so the assertion shows the
  // status of the call.
  LONG lStatus = -1;
  std::unique_ptr<RegistryKey> apoKey =
      RegistryKey::CreateRegistryKey(oRoot, CXString(u"ModelStateTest"), KEY_ALL_ACCESS, lStatus, false);
  ASSERT_TRUE(apoKey) << lStatus;
  DataModelManager& roSource = Source();
  roSource.ExportDataModelState(*apoKey, CXString(u"State"), DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                DM::IOEFE_INCLUSIVE);
  DataModelManager& roTarget = Populated(2);
  // This overload takes no source argument, unlike the one for bytes.
  roTarget.ImportDataModelState(*apoKey, CXString(u"State"), AttributeTranslator::E_ACTION_REPLACE,
                                DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  EXPECT_EQ(Model(roTarget), Model(roSource));

  // A value that is not there imports nothing.
  DataModelManager& roOther = Populated(2);
  const std::vector<ByteBuffer> kvBefore = Model(roOther);
  ClearReports();
  // For the whole state a missing value is reported and the model stays unchanged, even with
  // replace. The import of a single instance further down behaves differently.
  roOther.ImportDataModelState(*apoKey, CXString(u"Missing"), AttributeTranslator::E_ACTION_REPLACE,
                               DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  EXPECT_EQ(CountReports(u"Retrieved an empty block of data or the value didn't exist!"), 1u);
  EXPECT_EQ(Model(roOther), kvBefore);

  // One instance: written, read back; a missing value imports an empty list.
  {
    OdqUniquePtr<AttributeBytesListTranslator> apo = roSource.CreateAttributeBytesListTranslator(
        DM::SETTINGS_CURRENT, kStandard, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    roSource.ExportAttributeBytesRawListToRegistryKey(*apoKey, CXString(u"Current"), *apo);
  }
  // This translator belongs to roOther's current settings and serves all three imports below, each
  // of which acts on what the previous one left.
  OdqUniquePtr<AttributeBytesListTranslator> apoOther = roOther.CreateAttributeBytesListTranslator(
      DM::SETTINGS_CURRENT, kStandard, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  roOther.ImportAttributeBytesRawListFromRegistryKey(*apoKey, CXString(u"Current"), *apoOther,
                                                     AttributeTranslator::E_ACTION_REPLACE);
  EXPECT_EQ(CurrentInt(roOther, DM::FEAT_COPIES), 8);
  // Replacing with an empty list clears the instance: the 8 imported just before is gone and
  // copies reads -1.
  roOther.ImportAttributeBytesRawListFromRegistryKey(*apoKey, CXString(u"Missing"), *apoOther,
                                                     AttributeTranslator::E_ACTION_REPLACE);
  EXPECT_EQ(CurrentInt(roOther, DM::FEAT_COPIES), -1);
  EXPECT_EQ(CurrentString(roOther, DM::FEAT_JOB_NAME), u"<none>");
  // Only a value that is there but empty is reported.
  EXPECT_EQ(CountReports(u"Retrieved an empty block of data!"), 0u);
  // Reports were last cleared before the whole-state import, so the count has to go from 0 to 1
  // through this value alone. The earlier report for a missing state value has a longer wording
  // and does not contain this text.
  apoKey->SetBytesValue(CXString(u"Empty"), ByteBuffer());
  roOther.ImportAttributeBytesRawListFromRegistryKey(*apoKey, CXString(u"Empty"), *apoOther,
                                                     AttributeTranslator::E_ACTION_REPLACE);
  EXPECT_EQ(CountReports(u"Retrieved an empty block of data!"), 1u);
}

}  // namespace
