// The display names the handlers take from the English text library: a
// completed capabilities document shows each feature and option with the
// text a user reads, never an empty name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformProcess.h"
#include "PtPcHandlerTestSupport.h"
#include "Spooler.h"
#include "TextResourceLoader.h"

namespace displaynamestest {

using namespace ptpchandlertest;

class PtPcDisplayNamesTest : public PtPcHandlerTest {
 protected:
  void TearDown() override {
    plat::SetExecutablePathForTesting(nullptr);
    TextResourceLoader::ForgetThreadsForTesting();
    PtPcHandlerTest::TearDown();
  }
};

TEST_F(PtPcDisplayNamesTest, CompletedCapabilitiesCarryTheTextsOfTheLibrary) {
  // The connector service is offered hole punch too.
  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\printconnectorsvc.exe");
  OrdanPtProvider& roProvider =
      Provider(u"xps", {{DevCapsRecords::kszStaplingOptions, {{6250, u"Off"}, {6254, u"Top left"}}},
                        {DevCapsRecords::kszHolePunchOptions, {{6250, u"Off"}, {6270, u"2 holes"}}},
                        {DevCapsRecords::kszPrintQualityLevel, {{5471, u"Standard Quality"}}}});
  // The bind took the printer's own library, which the test printer has not
  // installed: the thread reads the English library built beside the tests.
  TextResourceLoader::ForgetThreadsForTesting();
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  CoreDriverDevmode oUserDefault = DevmodeWith(AttributeBytesIndexedList());
  PRINTER_INFO_9W oInfo9{oUserDefault.Get()};
  ASSERT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(
      "<psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Collated\"/>"
      "<psf:Option name=\"psk:Uncollated\"/></psf:Feature>"
      "<psf:Feature name=\"psk:PageResolution\"><psf:Option name=\"vq:Option1\"/></psf:Feature>",
      "vq"));
  EXPECT_EQ(m_poProvider->CompletePrintCapabilities(nullptr, capabilities.get()), S_OK);
  const std::string kstrXml = filtkittest::Xml(capabilities.get());
  (void)roProvider;
  // The display name of the element named so: its first DisplayName.
  auto DisplayNameOf = [&kstrXml](const std::string& krName) {
    const size_t kAt = kstrXml.find("name=\"" + krName + "\"");
    if (kAt == std::string::npos) return std::string("<no ") + krName + ">";
    const std::string kHead = "name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">";
    const size_t kText = kstrXml.find(kHead, kAt);
    if (kText == std::string::npos) return std::string("<no display name>");
    const size_t kStart = kText + kHead.size();
    return kstrXml.substr(kStart, kstrXml.find('<', kStart) - kStart);
  };
  const struct {
    const char* pszName;
    const char* pszText;
  } kCases[] = {
      {"psk:JobCopiesAllDocuments", "Copies"},
      {"psk:JobDuplexAllDocumentsContiguously", "Two-Sided Printing"},
      {"psk:OneSided", "One-Sided"},
      {"psk:TwoSidedLongEdge", "Two-Sided, Flip on Long Edge"},
      {"psk:TwoSidedShortEdge", "Two-Sided, Flip on Short Edge"},
      {"psk:PageOutputQuality", "Print Quality"},
      {"psk:PageMediaSize", "Paper Size"},
      {"psk:JobStapleAllDocuments", "Staple"},
      {"psk:JobNUpAllDocumentsContiguously", "Pages per Sheet"},
      {"psk:JobHolePunch", "Hole Punch"},
  };
  for (const auto& c : kCases) EXPECT_EQ(DisplayNameOf(c.pszName), c.pszText) << c.pszName;
  for (const char* pszText : {">None<", ">1 Page per Sheet<", ">2 Pages per Sheet<", ">4 Pages per Sheet<",
                              ">6 Pages per Sheet<", ">9 Pages per Sheet<", ">16 Pages per Sheet<"})
    EXPECT_NE(kstrXml.find(pszText), std::string::npos) << pszText;
  EXPECT_EQ(CountOf(kstrXml, "name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\"/>"), "0");
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
}

}  // namespace displaynamestest
