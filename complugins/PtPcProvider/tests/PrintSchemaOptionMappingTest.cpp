// The conventions the feature handlers share with Print Schema documents:
// option tables built from the device's finishing options, options
// published in capabilities and read back from tickets by name and name
// space, and the report of a failed call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FiltkitTestSupport.h"
#include "MSDeviceCapabilities.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace optionmappingtest {

using filtkittest::Load;
using filtkittest::Xml;

// The HRESULT form of the Win32 error ERROR_NOT_FOUND (1168, or 0x490). It means the ticket lacks
// the feature, whereas S_FALSE means the feature is there but its option matches no row. The cast
// is needed because the literal is unsigned.
constexpr HRESULT khrFeatureAbsent = static_cast<HRESULT>(0x80070490);
// Only the top left staple has a public name. The other staple value used in these tests is left
// out on purpose, so that it has to fall back to a private name.
const PtPcSchema::ValueNamePair kStapleNames[] = {{DataModelIds::VAL_FIN_1_STAPLE_TL, u"StapleTopLeft"}};

// Builds the device's list with option ids counting up from 1 in the order given; neither values
// nor names are checked, so a test can pass broken entries.
std::vector<_tag_OptionValueName> DeviceOptions(const std::vector<std::pair<DWORD, const char16_t*>>& entries) {
  std::vector<_tag_OptionValueName> v;
  WORD wId = 1;
  for (const auto& [kdwValue, kpszName] : entries) v.push_back({wId++, kdwValue, CXString(kpszName)});
  return v;
}

// Fixes everything but the device's options: the public names, the text shown for the row without
// staples, and the report for a value of 0, which the first test counts.
PrintSchemaOptionMappingTable StapleTable(const std::vector<std::pair<DWORD, const char16_t*>>& entries) {
  return PtPcSchema::BuildFinishingOptionTable(DeviceOptions(entries), kStapleNames, 1, CXString(u"No staple"),
                                               u"Staple value 0 in the device's list.");
}

// Each device option gives one row, duplicates included. 6250 and 5001 both become "None" with the
// value 5001 and the display name "No staple", whatever the device called them. A value with a
// public name gets a keyword row, one without gets a private row, and the device's own display
// name is kept for both.
TEST(PrintSchemaOptionMappingTest, TheDevicesOptionsBecomeRowsInTheirOrder) {
  recordedreports::ClearReports();
  const PrintSchemaOptionMappingTable vTable =
      StapleTable({{6250, u"Off"}, {5001, u"Nothing"}, {DataModelIds::VAL_FIN_1_STAPLE_TL, u"Top left"},
                   {DataModelIds::VAL_FIN_1_STAPLE_BL, u"Dual left"}, {0, u"Broken"}});
  // The model's name "21" is no XML name: the private option is "_21".
  ASSERT_EQ(std::u16string(ValueId(DataModelIds::VAL_FIN_1_STAPLE_BL).GetValueName().GetLpcwstr()), u"21");
  const CXString csPrivateName(u"_21");
  const struct {
    const char16_t* pszDisplayName;
    LONG lValue;
    std::u16string strName;
    bool fKeyword;
  } kRows[] = {{u"No staple", 5001, u"None", true},
               {u"No staple", 5001, u"None", true},
               {u"Top left", DataModelIds::VAL_FIN_1_STAPLE_TL, u"StapleTopLeft", true},
               {u"Dual left", DataModelIds::VAL_FIN_1_STAPLE_BL, csPrivateName.GetLpcwstr(), false},
               // The previous row's name and name space, with the value 0.
               {u"Broken", 0, csPrivateName.GetLpcwstr(), false}};
  // Fatal, because the loop below uses the table's size to index kRows.
  ASSERT_EQ(vTable.size(), std::size(kRows));
  for (size_t n = 0; n < vTable.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(std::u16string(vTable[n].csDisplayName.GetLpcwstr()), kRows[n].pszDisplayName);
    EXPECT_EQ(LONG(vTable[n].eModelValue), kRows[n].lValue);
    EXPECT_EQ(std::u16string(vTable[n].csPrintSchemaName.GetLpcwstr()), kRows[n].strName);
    EXPECT_EQ(vTable[n].fKeyword, kRows[n].fKeyword);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Staple value 0 in the device's list."), 1u);
  // An empty list stays empty: no "None" row is added on its own.
  EXPECT_TRUE(StapleTable({}).empty());
}

// Published options come back from a ticket only under the name space
// their row names; a ticket without the feature is not found.
TEST(PrintSchemaOptionMappingTest, TicketOptionsMatchByNameAndNameSpace) {
  // The rows are 0 for "None", 1 for "StapleTopLeft" and 2 for the private name; the iRow column
  // below refers to these positions.
  const PrintSchemaOptionMappingTable vTable =
      StapleTable({{6250, u"Off"}, {DataModelIds::VAL_FIN_1_STAPLE_TL, u"Top left"},
                   {DataModelIds::VAL_FIN_1_STAPLE_BL, u"Dual left"}});
  const std::string strPrivate = filtkittest::Utf8(std::u16string(vTable[2].csPrintSchemaName.GetLpcwstr()));

  XmlRef<IXMLDOMDocument2> capabilities = Load(filtkittest::Capabilities("", "vq"));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  // The second pass publishes into the same document and must find the feature already there.
  for (int pass = 0; pass < 2; ++pass)
    PtPcSchema::PublishPickOneFeature(oCapabilities, u"JobStapleAllDocuments", CXString(u"Staple"), vTable);
  const std::string strCapabilities = Xml(capabilities.get());
  // First and last position agree when the name occurs once, but also when it is missing. The
  // search for the published options that follows rules out the second case.
  EXPECT_EQ(strCapabilities.find("psk:JobStapleAllDocuments"), strCapabilities.rfind("psk:JobStapleAllDocuments"))
      << "published twice, held once";
  for (const std::string& krOption : {std::string("name=\"psk:None\""), std::string("name=\"psk:StapleTopLeft\""),
                                      "name=\"vq:" + strPrivate + "\"", std::string("constrained=\"psk:None\"")})
    EXPECT_NE(strCapabilities.find(krOption), std::string::npos) << krOption;
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());

  // Name and name space both have to match: "StapleTopLeft" is refused under vq and the private
  // name under psk. Case counts as well, so "stapletopleft" matches nothing. The empty string
  // stands for a ticket without the feature.
  const struct {
    std::string strOption;
    HRESULT hr;
    int iRow;
  } kCases[] = {{"psk:StapleTopLeft", S_OK, 1},
                {"vq:StapleTopLeft", S_FALSE, -1},
                {"vq:" + strPrivate, S_OK, 2},
                {"psk:" + strPrivate, S_FALSE, -1},
                {"psk:stapletopleft", S_FALSE, -1},
                {"psk:None", S_OK, 0},
                {"", khrFeatureAbsent, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.strOption);
    const std::string body = c.strOption.empty() ? std::string()
                                                 : "<psf:Feature name=\"psk:JobStapleAllDocuments\"><psf:Option name=\"" +
                                                       c.strOption + "\"/></psf:Feature>";
    XmlRef<IXMLDOMDocument2> ticket = Load(filtkittest::Ticket(body, "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    // A marker that is neither null nor a row and is never dereferenced. It shows that a failed
    // search sets the pointer to null instead of leaving it untouched.
    const PrintSchemaOptionMapping* kpoRow = reinterpret_cast<const PrintSchemaOptionMapping*>(1);
    EXPECT_EQ(PtPcSchema::FindTicketOption(oTicket, u"JobStapleAllDocuments", vTable, &kpoRow), c.hr);
    // Compared by address: the result points into vTable itself, so the table has to outlive it
    // and must not be resized in the meantime.
    EXPECT_EQ(kpoRow, c.iRow < 0 ? nullptr : &vTable[size_t(c.iRow)]);
  }
}

// A row written into a ticket is read back as the same row, also when its
// name lives in the private name space; writing again keeps one feature.
TEST(PrintSchemaOptionMappingTest, AWrittenOptionReadsBackAsItsRow) {
  const PrintSchemaOptionMappingTable vTable =
      StapleTable({{DataModelIds::VAL_FIN_1_STAPLE_TL, u"Top left"}, {DataModelIds::VAL_FIN_1_STAPLE_BL, u"Dual"}});
  // Taken by reference, since the address of the row is compared below and a copy would never
  // match.
  for (const PrintSchemaOptionMapping& kroRow : vTable) {
    SCOPED_TRACE(filtkittest::Utf8(std::u16string(kroRow.csPrintSchemaName.GetLpcwstr())));
    // The ticket already holds the feature with "None", so the write has to replace an option and
    // not merely add a feature.
    XmlRef<IXMLDOMDocument2> ticket = Load(filtkittest::Ticket(
        "<psf:Feature name=\"psk:JobStapleAllDocuments\"><psf:Option name=\"psk:None\"/></psf:Feature>", "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    PtPcSchema::WriteTicketOption(oTicket, u"JobStapleAllDocuments", kroRow);
    PtPcSchema::WriteTicketOption(oTicket, u"JobStapleAllDocuments", kroRow);
    const std::string strTicket = Xml(ticket.get());
    EXPECT_EQ(strTicket.find("JobStapleAllDocuments"), strTicket.rfind("JobStapleAllDocuments"));
    const PrintSchemaOptionMapping* kpoRow = nullptr;
    EXPECT_EQ(PtPcSchema::FindTicketOption(oTicket, u"JobStapleAllDocuments", vTable, &kpoRow), S_OK);
    EXPECT_EQ(kpoRow, &kroRow);
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
  }
}

TEST(PrintSchemaOptionMappingTest, AFailedCallIsReportedWithTheMethodCodeAndSystemText) {
  const std::u16string strMessage =
      PtPcSchema::FormatFailedHresult(u"PtPcStaple::ConvertPrintTicketToDevmode", E_FAIL).GetLpcwstr();
  const std::u16string strHead = u"PtPcStaple::ConvertPrintTicketToDevmode: Failed with HRESULT = 0x80004005\n\nMessage: ";
  ASSERT_EQ(strMessage.substr(0, strHead.size()), strHead);
  // The tail is compared with the system's own message for the code, not with fixed words, because
  // that text can differ by system and language.
  EXPECT_EQ(strMessage.substr(strHead.size()), std::u16string(PtPcSchema::GetSystemMessageText(E_FAIL).GetLpcwstr()));
  EXPECT_GT(strMessage.size(), strHead.size());
  recordedreports::ClearReports();
  // S_FALSE is a success code despite its name, so of these four only E_FAIL and E_OUTOFMEMORY are
  // reported, which gives the 2 below.
  for (HRESULT hr : {S_OK, S_FALSE, E_FAIL, E_OUTOFMEMORY})
    PtPcSchema::ReportIfFailed(u"PtPcStaple::ConvertPrintTicketToDevmode", hr);
  EXPECT_EQ(recordedreports::CountReports(u"PtPcStaple::ConvertPrintTicketToDevmode: Failed with HRESULT"), 2u);
  // A null text stays a null string instead of becoming an empty one, so the difference remains
  // visible to whoever receives it.
  EXPECT_EQ(PtPcSchema::AllocateString(static_cast<LPCWSTR>(nullptr)).m_str, nullptr);
  EXPECT_EQ(PtPcSchema::AllocateString(u"Staple"), CComBSTR(u"Staple"));
}

}  // namespace optionmappingtest
