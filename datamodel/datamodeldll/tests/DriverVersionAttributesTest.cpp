// Which features belong to the driver-version blocks of each kind.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "AttributeBytes.h"
#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "BooleanValue.h"
#include "ByteBuffer.h"
#include "BytesValue.h"
#include "CapabilityId.h"
#include "CurrentBuildDriverVersion.h"
#include "DataModelIds.h"
#include "DriverVersion.h"
#include "DriverVersionAttributes.h"
#include "ExceptionClasses.h"
#include "ExecutionContextMessage.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsTestSupport.h"
#include "StringValue.h"
#include "TestIds.h"
#include "UtcTime.h"

using namespace recordedreports;
namespace DM = DataModelIds;
using DVA = DriverVersionAttributes;

namespace {

using ordantest::F;
DVA::KindOfDriverDataEnum K(int k) { return static_cast<DVA::KindOfDriverDataEnum>(k); }

// The table names 46 distinct features, each by the dictionary's own name.
TEST(DriverVersionAttributesTest, TableRowsAreDistinctDictionaryFeatures) {
  ASSERT_EQ(DVA::GetNumberOfDriverVersionAttributeFeatures(), 46u);
  std::set<int32_t> seen;
  for (uint32_t i = 0; i < DVA::GetNumberOfDriverVersionAttributeFeatures(); ++i) {
    const char16_t* pszKeyword = nullptr;
    const int32_t feature = DVA::GetDriverVersionAttributeFeature(i, &pszKeyword);
    SCOPED_TRACE(Narrow(pszKeyword));
    EXPECT_TRUE(seen.insert(feature).second);
    EXPECT_EQ(Str(FeatureId(F(feature)).GetUniqueName()), pszKeyword);
    // Every block of the running driver holds every listed feature.
    EXPECT_TRUE(DVA::IsDriverVersionAttributeFeature(FeatureId(F(feature)), DVA::KODD_RUNNING_DRIVER));
  }
  EXPECT_EQ(DVA::GetDriverVersionAttributeFeature(46, nullptr), 0);
}

TEST(DriverVersionAttributesTest, FeaturesBelongToTheKindsTheTableGives) {
  struct Case {
    const char16_t* keyword;
    std::set<int> kinds;
  };
  const Case cases[] = {
      {u"creator-name-attributes", {1, 2, 3, 4, 5, 6}},
      {u"host-address", {1, 2, 3, 6}},
      {u"kvnd-driver-version-low", {1, 2, 6}},
      {u"printer-name", {1, 2, 4, 5}},
      {u"status-code", {1, 4, 5}},
      {u"applications-all-but", {1, 4}},
      {u"my-jobs", {1, 5}},
      {u"copies", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.keyword));
    const FeatureId feature{CXString(c.keyword)};
    for (int k = 0; k <= 7; ++k)
      EXPECT_EQ(DVA::IsDriverVersionAttributeFeature(feature, K(k)), c.kinds.count(k) == 1) << k;
  }
  // A capability is never one.
  EXPECT_FALSE(DVA::IsDriverVersionAttributeFeature(CapabilityId(DataModelIds::FEAT_PRINTER_NAME, DM::CAPTYPE_SUPPORTED_CHARS),
                                                    DVA::KODD_RUNNING_DRIVER));
}

TEST(DriverVersionAttributesTest, MembersOfABlockFeatureCountToo) {
  const FeatureId context{CXString(u"context")}, userName{CXString(u"user-name")};
  const SettingIdentifier member(context, userName);
  EXPECT_TRUE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(member, DVA::KODD_CBRS));
  EXPECT_FALSE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(member, DVA::KODD_JTKF));
  EXPECT_FALSE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(SettingIdentifier(), DVA::KODD_CBRS));
  EXPECT_FALSE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(
      SettingIdentifier(DataModelIds::FEAT_CONTEXT, DM::CAPTYPE_SUPPORTED_FEATURES), DVA::KODD_CBRS));
  EXPECT_TRUE(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(
      SettingIdentifier(SettingIdentifier(DataModelIds::FEAT_CONTEXT), DataModelIds::FEAT_USER_NAME, DM::CAPTYPE_SUPPORTED_CHARS), DVA::KODD_CBRS));

  DVA block(DVA::KODD_DVCF_KMSF);
  const DVA copy(block);
  // An empty block: options unspecified, texts and lists empty, nothing optional.
  bool fPresent = true;
  EXPECT_EQ(copy.GetDriverPdl().GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(copy.GetOperationId().GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_TRUE(copy.GetPrinterName().IsEmpty());
  EXPECT_TRUE(copy.GetRequestedAttributes().empty());
  EXPECT_TRUE(copy.GetCbrApplicationsAsStrings().empty());
  EXPECT_EQ(copy.GetJobLimitOpAttr(fPresent), 0);
  EXPECT_FALSE(fPresent);
  fPresent = true;
  EXPECT_FALSE(copy.GetMyJobOpAttr(fPresent));
  EXPECT_FALSE(fPresent);
  fPresent = true;
  copy.GetDriverVersion(fPresent);
  EXPECT_FALSE(fPresent);
  fPresent = true;
  copy.GetDateTimeAtCreation(fPresent);
  EXPECT_FALSE(fPresent);
  block = DVA(DVA::KODD_CBRS);
  EXPECT_EQ(copy.GetKindOfDriverData(), DVA::KODD_DVCF_KMSF);
  EXPECT_EQ(block.GetKindOfDriverData(), DVA::KODD_CBRS);
}

std::u16string Display(const DVA& kro, int kind) {
  return Str(kro.GetMultiLineDisplayString(DVA::DSO_DEBUG_OUTPUT, K(kind)));
}

size_t Count(const std::u16string& text, const std::u16string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Every kind has its header and its number of lines; kind 1 shows as kind 2;
// the text does not depend on the output form.
TEST(DriverVersionAttributesDisplayTest, EachKindHasItsLayout) {
  struct Case {
    int kind;
    const char16_t* header;
    size_t lineEnds;
  } const cases[] = {
      {2, u"AttributeBytes created by:\r\n", 16}, {6, u"AttributeBytes created by:\r\n", 13},
      {3, u"Jtkf created by:\r\n", 5},            {4, u"CBRs created by:\r\n", 14},
      {5, u"Kmsf created by:\r\n", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearReports();
    const DVA block(K(c.kind));
    const std::u16string text = Display(block, c.kind);
    EXPECT_EQ(text.rfind(c.header, 0), 0u) << Narrow(text);
    EXPECT_EQ(Count(text, u"\r\n"), c.lineEnds) << Narrow(text);
    EXPECT_EQ(Display(block, 1), text);
    EXPECT_EQ(Str(block.GetMultiLineDisplayString(DVA::DSO_DISPLAY, K(c.kind))), text);
    // As a context's message, made when read, from the block it shares.
    EXPECT_EQ(Str(DVA::GetMultiLineDisplayMessage(std::make_shared<const DVA>(block), DVA::DSO_DEBUG_OUTPUT,
                                                  K(c.kind))->GetText()),
              text);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
  const DVA running(DVA::KODD_RUNNING_DRIVER);
  EXPECT_EQ(Display(running, 1), Display(running, 2));
  EXPECT_EQ(Display(running, 1).rfind(u"AttributeBytes created by:\r\n", 0), 0u);

  const CXString current = gkoCurrentBuildDriverVersion.GetVersionDisplayString();
  EXPECT_EQ(Display(DVA(DVA::KODD_JTKF), 3),
            u"Jtkf created by:\r\n"
            u"\tDriver Version:\t<Unspecified>\r\n"
            u"\t\t(Note: Importing into driver version " + Str(current) + u") <-- *DIFFERENT*\r\n"
            u"\tAttributes Creator:\t<Unspecified>\t\tVersion:\t\r\n"
            u"\tPDL Creator:\t<Unspecified>\t\tVersion:\t\r\n");

  for (int kind : {0, 7}) {
    SCOPED_TRACE(kind);
    ClearReports();
    EXPECT_EQ(Display(running, kind), u"");
    EXPECT_EQ(CountReports(u"Unrecognized KindOfDriverDataEnumType of "), 1u);
  }
}

TEST(DriverVersionAttributesDisplayTest, RequestedAttributesGiveFeaturesAndCapabilitiesOnly) {
  ClearReports();
  const auto ids = DVA::ProcessRequestedAttributeStringsToGetIds(
      {CXString(u"media-type"), CXString(u"all"), CXString(u"no-such-attribute")}, {});
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0]->GetAttributeIdType(), AttributeId::AIDTE_FEATURE);
  EXPECT_EQ(Str(static_cast<const FeatureId&>(*ids[0]).GetUniqueName()), u"media-type");
  EXPECT_EQ(CountReports(u"Not expecting to encounter 'all' in the list of requested-attributes."), 1u);
  EXPECT_EQ(CountReports(u"Unrecognized attribute, 'no-such-attribute', in requested-attributes"), 1u);

  // A keyword also listed as unsupported gives nothing and no report; a
  // capability's name gives the capability; group names are all refused.
  ClearReports();
  const auto others = DVA::ProcessRequestedAttributeStringsToGetIds(
      {CXString(u"printer-name"), CXString(u"adjust-bw-darkness-mode-supported"), CXString(u"job-template"),
       CXString(u"printer-description")},
      {CXString(u"printer-name")});
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0]->GetAttributeIdType(), AttributeId::AIDTE_CAPABILITY);
  EXPECT_EQ(CountReports(u"Not expecting to encounter '"), 2u);
  EXPECT_EQ(CountReports(u"Failure!"), 2u);
}

class DriverVersionAttributesSettingsTest : public settingstests::SettingsTest {};

// A block read from settings: the driver version needs both halves.
TEST_F(DriverVersionAttributesSettingsTest, DriverVersionNeedsBothHalves) {
  LONG lHigh = 0, lLow = 0;
  gkoCurrentBuildDriverVersion.GetLongComponents(lHigh, lLow);
  struct Case {
    const char* name;
    bool high, low;
    LONG lowValue;
    bool present, different;
  } const cases[] = {
      {"neither", false, false, 0, false, true},
      {"high only", true, false, 0, false, true},
      {"low only", false, true, lLow, false, true},
      {"the running build's", true, true, lLow, true, false},
      {"another build's", true, true, lLow + 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings oSettings(Context());
    if (c.high)
      oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_DRIVER_VERSION_HIGH), OdqUniquePtr<AttributeValue>(new IntegerValue(lHigh)));
    if (c.low)
      oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_DRIVER_VERSION_LOW), OdqUniquePtr<AttributeValue>(new IntegerValue(c.lowValue)));
    oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_PRINTER_NAME), OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"Office"))));
    oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_CREATOR_NAME_ATTRIBUTES),
                       OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PS_DRIVER))));
    const DVA block(oSettings, DVA::KODD_ATTRIBUTE_BYTES);
    bool fPresent = !c.present;
    const DriverVersion version = block.GetDriverVersion(fPresent);
    EXPECT_EQ(fPresent, c.present);
    if (c.present) {
      EXPECT_EQ(version, DriverVersion(lHigh, c.lowValue));
    }
    EXPECT_EQ(Str(block.GetPrinterName()), u"Office");
    EXPECT_EQ(block.GetCreatorNameAttributes().GetValueEnum(), 8825);
    EXPECT_EQ(block.GetOperationId().GetValueEnum(), DM::VAL_UNSPECIFIED);
    const std::u16string text = Display(block, 2);
    EXPECT_EQ(Count(text, u"\tDriver Version:\t<Unspecified>\r\n"), size_t(!c.present)) << Narrow(text);
    EXPECT_EQ(Count(text, u") <-- *DIFFERENT*\r\n"), size_t(c.different)) << Narrow(text);
    EXPECT_EQ(Count(text, u"\tPrinter Name:\tOffice\t\tURI:\t\t<Unspecified>\r\n"), 1u) << Narrow(text);
    EXPECT_EQ(Count(text, u"windows-ps-driver"), 1u) << Narrow(text);
  }
}

// The document members: context children, lists, the password's presence
// (never the password) and the requested attributes with the unsupported
// ones left out.
TEST_F(DriverVersionAttributesSettingsTest, DocumentMembersAndTheirLayouts) {
  auto Option = [](int32_t n) { return OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(static_cast<DM::tagValueEnum>(n)))); };
  auto Strings = [](std::initializer_list<const char16_t*> texts) {
    OdqUniquePtr<AttributeValue> ap(new ListOfValues());
    for (const char16_t* psz : texts)
      static_cast<ListOfValues&>(*ap).AddAttributeValue(OdqUniquePtr<AttributeValue>(new StringValue(CXString(psz))));
    return ap;
  };
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_CONTEXT, DataModelIds::FEAT_USER_NAME), OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"pat"))));
  oSettings.SetListOfOptions(SettingIdentifier(DataModelIds::FEAT_CONTEXT, DataModelIds::FEAT_APPLICATIONS),
                             {ValueId(DM::VAL_APPLICATIONS_EXPLORER), ValueId(DM::VAL_APPLICATIONS_PRINTUI)});
  oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_OPERATION_ID), Option(DM::VAL_OPERATION_CANCEL_JOB));
  oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_JOB_PASSWORD), OdqUniquePtr<AttributeValue>(new BytesValue(ByteBuffer(reinterpret_cast<const BYTE*>("secret"), 6))));
  oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_JOB_PASSWORD_ENCRYPTION),
                     Option(DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_NONE));
  oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_MY_JOBS), OdqUniquePtr<AttributeValue>(new BooleanValue(false)));
  oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_LIMIT), OdqUniquePtr<AttributeValue>(new IntegerValue(20)));
  oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_REQUESTED_ATTRIBUTES), Strings({u"media-type", u"printer-name", u"all"}));
  oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_UNSUPPORTED_REQUESTED_ATTRIBUTES), Strings({u"printer-name"}));
  ClearReports();
  const DVA block(oSettings, DVA::KODD_DVCF_KMSF);
  EXPECT_EQ(CountReports(u"Not expecting to encounter 'all'"), 1u);
  EXPECT_EQ(Str(block.GetUserNameW()), u"pat");
  ASSERT_EQ(block.GetCbrApplicationsAsStrings().size(), 2u);
  EXPECT_EQ(block.GetCbrApplicationsAsStrings()[1].GetValueEnum(), 8837);
  EXPECT_EQ(block.GetOperationId().GetValueEnum(), 8749);
  bool fPresent = false;
  EXPECT_TRUE(block.GetJobPasswordSupplied(fPresent));
  EXPECT_TRUE(fPresent);
  EXPECT_FALSE(block.GetMyJobOpAttr(fPresent));
  EXPECT_TRUE(fPresent);
  EXPECT_EQ(block.GetJobLimitOpAttr(fPresent), 20);
  ASSERT_EQ(block.GetRequestedAttributesAsStrings().size(), 3u);
  ASSERT_EQ(block.GetRequestedAttributes().size(), 1u);
  EXPECT_EQ(Str(static_cast<const FeatureId&>(*block.GetRequestedAttributes()[0]).GetUniqueName()), u"media-type");

  const std::u16string kmsf = Display(block, 5);
  EXPECT_EQ(Count(kmsf, u"\tJob Password:\t<Specified> Encryption: "), 1u) << Narrow(kmsf);
  EXPECT_EQ(Count(kmsf, u"secret"), 0u);
  EXPECT_EQ(Count(kmsf, u"\tJob Limit:\t\t20\t\tMy Jobs:\t\tFalse\tWhich Jobs: <Unspecified>\r\n"), 1u) << Narrow(kmsf);
  EXPECT_EQ(Count(kmsf, u"Requested Attributes (1 items)):\t\r\n\t\tmedia-type ["), 1u) << Narrow(kmsf);
  EXPECT_EQ(Count(kmsf, u"Unsupported Attributes (1 items)):\t\r\n\t\tprinter-name\r\n"), 1u) << Narrow(kmsf);
  const std::u16string cbrs = Display(block, 4);
  EXPECT_EQ(Count(cbrs, u"\tContext:\r\n\t\tUser Name|Domain:\t\tpat @ \r\n\t\tApplications (2 apps):\t"), 1u)
      << Narrow(cbrs);
  EXPECT_EQ(Count(cbrs, u"\t\tApplications-All-But:\tNone\r\n"), 1u) << Narrow(cbrs);
  // The members of a document block do not show in a job ticket's layout.
  EXPECT_EQ(Count(Display(block, 3), u"Operation ID"), 0u);
}

AttributeBytes Record(LONG feature, const AttributeBytesValue& value) {
  return AttributeBytes(AttributeBytesFeatureId(feature), value);
}

// Attribute bytes come from any application: unknown numbers stay
// unspecified and an unknown creator keyword stays text.
TEST(DriverVersionAttributesTest, ReadBackFromAttributeBytesKeepsUnknownCreatorsAsText) {
  AttributeBytesIndexedList list;
  list.AddAttributeBytes(Record(DM::FEAT_DRIVER_PDL, AttributeBytesOptionValue(AttributeBytesValueId(
                                                              DataModelIds::VAL_DRIVER_PDL_PCLXL))));
  list.AddAttributeBytes(
      Record(DM::FEAT_INBOX, AttributeBytesOptionValue(AttributeBytesValueId(999999))));
  list.AddAttributeBytes(
      Record(DM::FEAT_CREATOR_NAME_ATTRIBUTES,
             AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(u"windows-ps-driver")))));
  list.AddAttributeBytes(Record(DM::FEAT_CREATOR_NAME_PDL, AttributeBytesOptionValue(AttributeBytesNewValueId(
                                                               CXString(u"another-driver")))));
  list.AddAttributeBytes(
      Record(DM::FEAT_PRINTER_MODEL_ID, AttributeBytesStringValue(CXString(u"M-42"))));
  list.AddAttributeBytes(Record(DM::FEAT_DEVICE_PRINTRATEPPM, AttributeBytesIntegerValue(55)));
  list.AddAttributeBytes(Record(DM::FEAT_DRIVER_VERSION_HIGH, AttributeBytesIntegerValue(0x00050001)));
  list.AddAttributeBytes(Record(DM::FEAT_DRIVER_VERSION_LOW, AttributeBytesIntegerValue(0x00020003)));
  list.AddAttributeBytes(
      Record(DM::FEAT_PRINTER_NAME, AttributeBytesStringValue(CXString(u"not read back"))));

  const DVA block(list);
  EXPECT_EQ(block.GetKindOfDriverData(), DVA::KODD_ATTRIBUTE_BYTES_READ_BACK);
  EXPECT_EQ(block.GetDriverPdl().GetValueEnum(), 7360);
  EXPECT_EQ(block.GetDriverInBox().GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(block.GetCreatorNameAttributes().GetValueEnum(), 8825);
  EXPECT_TRUE(block.GetCreatorNameAttributesKeyword().IsEmpty());
  EXPECT_EQ(block.GetCreatorNamePdl().GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(Str(block.GetCreatorNamePdlKeyword()), u"another-driver");
  EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(DataModelIds::FEAT_CREATOR_NAME_PDL), CXString(u"another-driver")));
  EXPECT_EQ(Str(block.GetPrinterModelId()), u"M-42");
  EXPECT_TRUE(block.GetPrinterName().IsEmpty());
  bool fPresent = false;
  EXPECT_EQ(block.GetDevCapabilityPrintRatePpm(fPresent), 55);
  EXPECT_TRUE(fPresent);
  block.GetPrinterModelVersion(fPresent);
  EXPECT_FALSE(fPresent);
  EXPECT_EQ(block.GetDriverVersion(fPresent), DriverVersion(0x00050001, 0x00020003));
  EXPECT_TRUE(fPresent);

  const DVA copy(block);
  const std::u16string text = Display(copy, 1);
  EXPECT_EQ(Count(text, u"\tPDL Creator:\tanother-driver\t\tVersion:\t\r\n"), 1u) << Narrow(text);
  EXPECT_EQ(Count(text, u"\tPrint Rate:\t55\tModel Version:\t0 <Unspecified>\r\n"), 1u) << Narrow(text);
  EXPECT_EQ(Count(text, u"\tIn-Box:\t\t<Unspecified>\r\n"), 1u) << Narrow(text);
  EXPECT_EQ(Count(text, u"Printer Name"), 0u);
}

// What a block read back makes of a list: every kind's text, or the failure
// it meets (its kind and words).
template <class Read>
std::u16string Outcome(Read&& fnRead) {
  try {
    const DVA block = fnRead();
    std::u16string text;
    for (int kind = 1; kind <= 6; ++kind) text += Display(block, kind);
    return text;
  } catch (const OrdanException& e) {
    return u"failed: " + Str(CXString(typeid(e).name())) + u": " + Str(e.GetExceptionMesage());
  }
}

// Read back from the list's own records, a block is what the whole list
// indexed gives, and a list the index refuses (a record read twice, one that
// does not read) is refused the same, whichever records the block reads.
TEST(DriverVersionAttributesTest, ReadBackFromAListIsTheWholeListIndexed) {
  const AttributeBytes kPdl = Record(DM::FEAT_DRIVER_PDL, AttributeBytesOptionValue(AttributeBytesValueId(
                                                               DataModelIds::VAL_DRIVER_PDL_PCLXL)));
  const AttributeBytes kHigh = Record(DM::FEAT_DRIVER_VERSION_HIGH, AttributeBytesIntegerValue(0x00050001));
  const AttributeBytes kLow = Record(DM::FEAT_DRIVER_VERSION_LOW, AttributeBytesIntegerValue(0x00020003));
  const AttributeBytes kModel = Record(DM::FEAT_PRINTER_MODEL_ID, AttributeBytesStringValue(CXString(u"M-42")));
  const AttributeBytes kCopies = Record(DM::FEAT_COPIES, AttributeBytesIntegerValue(3));
  const AttributeBytes kName = Record(DM::FEAT_PRINTER_NAME, AttributeBytesStringValue(CXString(u"not read back")));
  const AttributeBytes kCapability(AttributeBytesCapabilityId(DM::FEAT_COPIES, 1), AttributeBytesIntegerValue(9));
  const AttributeBytes kOtherCapability(AttributeBytesCapabilityId(DM::FEAT_COPIES, 2), AttributeBytesIntegerValue(9));
  const AttributeBytes kNew(AttributeBytesNewFeatureId(CXString(u"x-new")), AttributeBytesIntegerValue(1));
  const AttributeBytes kCopiesAgain = Record(DM::FEAT_COPIES, AttributeBytesIntegerValue(4));
  const AttributeBytes kHighAgain = Record(DM::FEAT_DRIVER_VERSION_HIGH, AttributeBytesIntegerValue(7));
  // Records of the shapes a raw list reads as numbers: of a feature the
  // block does not read, of a value, of a list item.
  const AttributeBytes kSwitch = Record(DM::FEAT_SIDES, AttributeBytesBooleanValue(true));
  const AttributeBytes kChoice = Record(DM::FEAT_INBOX, AttributeBytesOptionValue(AttributeBytesFeatureId(DM::FEAT_COPIES)));
  AttributeBytesRawList nested;
  nested.AddAttributeBytes(kCopies);
  const AttributeBytes kList = Record(DM::FEAT_MEDIA_COL, AttributeBytesListValue(1, nested));
  const AttributeBytes kValue(AttributeBytesValueId(5), AttributeBytesIntegerValue(1));
  const AttributeBytes kItem(AttributeBytesListOfValuesItemId(0), AttributeBytesOptionValue(AttributeBytesValueId(3)));
  struct Case {
    const char* name;
    std::vector<const AttributeBytes*> records;
    bool fRefused;
  } const cases[] = {
      {"the block's features among others", {&kCopies, &kPdl, &kCapability, &kHigh, &kName, &kLow, &kModel, &kNew}, false},
      {"none of the block's", {&kCopies, &kCapability, &kName}, false},
      {"an empty list", {}, false},
      {"another feature twice", {&kPdl, &kCopies, &kHigh, &kCopiesAgain, &kLow}, true},
      {"one of the block's twice", {&kHigh, &kCopies, &kHighAgain}, true},
      {"a capability twice", {&kCapability, &kOtherCapability, &kPdl, &kCapability}, true},
      {"a feature by name twice", {&kNew, &kPdl, &kNew}, true},
      {"a name twice before a feature twice", {&kNew, &kCopies, &kNew, &kCopiesAgain}, true},
      {"a feature twice before a name twice", {&kNew, &kCopies, &kCopiesAgain, &kNew}, true},
      {"records read as numbers among the block's",
       {&kList, &kValue, &kPdl, &kSwitch, &kItem, &kHigh, &kChoice, &kLow, &kModel},
       false},
      {"a choice twice", {&kChoice, &kHigh, &kChoice}, true},
      {"a list twice", {&kList, &kLow, &kList}, true},
      {"a value's record twice", {&kValue, &kLow, &kValue}, true},
  };
  for (const Case& c : cases) {
    AttributeBytesRawList raw;
    for (const AttributeBytes* kpo : c.records) raw.AddAttributeBytes(*kpo);
    const std::u16string whole = Outcome([&] {
      AttributeBytesIndexedList indexed;
      indexed.ImportFromOtherList(raw);
      return DVA(indexed);
    });
    EXPECT_EQ(whole.rfind(u"failed: ", 0) == 0, c.fRefused) << c.name << ": " << Narrow(whole);
    EXPECT_EQ(Outcome([&] { return DVA::ReadBackFrom(raw); }), whole) << c.name;
    if (c.fRefused) continue;
    AttributeBytesIndexedList indexed;
    indexed.ImportFromOtherList(raw);
    EXPECT_EQ(Outcome([&] { return DVA::ReadBackFrom(indexed); }), whole) << c.name << ", from an index";
  }
  // A record that does not read, after a feature held twice: the reading
  // fails first, as the index reads every record before judging them.
  AttributeBytesRawList twice;
  for (const AttributeBytes* kpo : {&kCopies, &kCopiesAgain}) twice.AddAttributeBytes(*kpo);
  ByteBuffer state = twice.GetAttributeBytesRawListState();
  state.push_back(0x7F);
  AttributeBytesRawList broken;
  broken.ImportAttributeBytesRawListState(state);
  const std::u16string whole = Outcome([&] {
    AttributeBytesIndexedList indexed;
    indexed.ImportFromOtherList(broken);
    return DVA(indexed);
  });
  ASSERT_EQ(whole.rfind(u"failed: ", 0), 0u) << Narrow(whole);
  EXPECT_EQ(Outcome([&] { return DVA::ReadBackFrom(broken); }), whole);
}

}  // namespace
