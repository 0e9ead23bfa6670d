// The display names the handlers take from the English text library: a
// completed capabilities document shows each feature and option with the
// text a user reads, never an empty name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceCapabilityListRecords.h"
#include "PlatformProcess.h"
#include "PtPcPageHandlerTestSupport.h"
#include "Spooler.h"
#include "TextResourceLoader.h"

namespace displaynamestest {

using handlertest::PrinterSetup;

class PtPcDisplayNamesTest : public handlertest::PtPcHandlerTest {
 protected:
  // The executable path and the threads' text libraries outlive a test object, so both are put
  // back before the base class tears down; otherwise the next test would start with this one's
  // settings.
  void TearDown() override {
    plat::SetExecutablePathForTesting(nullptr);
    TextResourceLoader::ForgetThreadsForTesting();
    handlertest::PtPcHandlerTest::TearDown();
  }
  // The capabilities the provider completes for the printer, over the core
  // driver's collation and resolution features.
  std::string Completed(const PrinterSetup& kroSetup) {
    // The provider has to be bound before the library is switched, since binding picks a library
    // itself and would undo an earlier choice.
    Provider(kroSetup);
    // The bind took the printer's own library, which the test printer has
    // not installed: the thread reads the English library built beside the
    // tests.
    TextResourceLoader::ForgetThreadsForTesting();
    EXPECT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    // The list is empty, so the user's default DEVMODE carries no settings of its own into the
    // capabilities.
    CoreDriverDevmode oUserDefault = DevmodeWithList(AttributeBytesIndexedList());
    // Level 9 is the per-user default DEVMODE. The structure only points at the DEVMODE, so
    // oUserDefault must stay alive until SetPrinterW has returned.
    PRINTER_INFO_9W oInfo9{oUserDefault.Get()};
    EXPECT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
    // The names given here, such as Collation, Yes and Dots, differ from the texts the tests
    // expect, such as Collate, Collated and Resolution. A handler that left the core driver's name
    // in place would therefore be noticed.
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(
        "<psf:Feature name=\"psk:DocumentCollate\">" + Named("Collation") +
            "<psf:Option name=\"psk:Collated\">" + Named("Yes") +
            "</psf:Option><psf:Option name=\"psk:Uncollated\">" + Named("No") +
            "</psf:Option></psf:Feature><psf:Feature name=\"psk:PageResolution\">" + Named("Dots") +
            "<psf:Option>" + Named("600 x 600") + Integer("ResolutionX", 600) + Integer("ResolutionY", 600) +
            "</psf:Option></psf:Feature>",
        "vq"));
    // Goes through the provider, not through single handlers, so the names are checked in the
    // document as all of them leave it. No ticket is passed.
    EXPECT_EQ(m_poProvider->CompletePrintCapabilities(nullptr, capabilities.get()), S_OK);
    EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
    return filtkittest::Xml(capabilities.get());
  }
  // Builds a scored property, the form in which the resolution option states its two dimensions.
  static std::string Integer(const std::string& krName, int iValue) {
    return "<psf:ScoredProperty name=\"psk:" + krName + "\"><psf:Value xsi:type=\"xsd:integer\">" +
           std::to_string(iValue) + "</psf:Value></psf:ScoredProperty>";
  }
  // The markup has to match the head that DisplayNameOf searches for, down to the type attribute.
  static std::string Named(const std::string& krText) {
    return "<psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">" + krText +
           "</psf:Value></psf:Property>";
  }
};

// The display name of the element named so: its first DisplayName.
std::string DisplayNameOf(const std::string& krXml, const std::string& krName) {
  // The closing quote is part of the search, so a name such as psk:Device cannot match a longer
  // one that begins the same way.
  const size_t kAt = krXml.find("name=\"" + krName + "\"");
  // Both failure texts are in angle brackets and equal no expected name, so a failed comparison
  // says whether the element or its display name was missing.
  if (kAt == std::string::npos) return std::string("<no ") + krName + ">";
  const std::string kHead = "name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">";
  // The search runs forward from the element's name. A feature's own display name must therefore
  // come before those of its options for the right one to be returned.
  const size_t kText = krXml.find(kHead, kAt);
  if (kText == std::string::npos) return std::string("<no display name>");
  const size_t kStart = kText + kHead.size();
  return krXml.substr(kStart, krXml.find('<', kStart) - kStart);
}

// A qualified element name and the English text its display name should show.
struct Expected {
  const char* pszName;
  const char* pszText;
};

// Checks the listed names, then the whole document for display names with a self-closed Value,
// which is how an empty text is written. The second check also covers elements that are not in the
// list.
void ExpectTexts(const std::string& krXml, const std::vector<Expected>& kvExpected) {
  for (const Expected& kro : kvExpected)
    EXPECT_EQ(DisplayNameOf(krXml, kro.pszName), kro.pszText) << kro.pszName;
  EXPECT_EQ(handlertest::Occurrences(krXml, "name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\"/>"),
            0u)
      << krXml;
}

// An XPS printer in the connector service: the job features, finishing
// among them.
TEST_F(PtPcDisplayNamesTest, TheJobAndFinishingFeaturesCarryTheLibrarysTexts) {
  // Hole punch is offered only inside this service, so the path has to be in place before
  // Completed binds the provider.
  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\printconnectorsvc.exe");
  PrinterSetup oSetup;
  // These records play the device's part. They supply option texts such as "Top left" or "2
  // holes", while the feature names expected below, such as Staple and Hole Punch, occur in none
  // of them and so have to come from the library.
  oSetup.vCaches = {
      {DevCapsRecords::kszStaplingOptions, handlertest::OptionRecord({{6250, u"Off"}, {6254, u"Top left"}})},
      {DevCapsRecords::kszHolePunchOptions, handlertest::OptionRecord({{6250, u"Off"}, {6270, u"2 holes"}})},
      {DevCapsRecords::kszPrintQualityLevel, handlertest::OptionRecord({{5471, u"Standard Quality"}})},
      {DevCapsRecords::kszResolutions, handlertest::ResolutionRecord({{600, 600, u"600 dpi"}})},
      {DevCapsRecords::kszMediaCaps, handlertest::NamedRecord({{5001, u"Auto"}, {1, u"Plain Paper"}})},
      {DevCapsRecords::kszMediaColor, handlertest::NamedRecord({{6751, u"White"}})},
      {DevCapsRecords::kszBinCaps,
       handlertest::BinRecord({{15, 7165, u"Automatically Select"}, {257, 7153, u"Tray 1"}})}};
  const std::string kstrXml = Completed(oSetup);
  ExpectTexts(kstrXml, {{"psk:JobCopiesAllDocuments", "Copies"},
                        {"psk:DocumentCollate", "Collate"},
                        {"psk:Collated", "Collated"},
                        {"psk:Uncollated", "Uncollated"},
                        {"psk:JobDuplexAllDocumentsContiguously", "Two-Sided Printing"},
                        {"psk:OneSided", "One-Sided"},
                        {"psk:TwoSidedLongEdge", "Two-Sided, Flip on Long Edge"},
                        {"psk:TwoSidedShortEdge", "Two-Sided, Flip on Short Edge"},
                        {"psk:PageOutputQuality", "Print Quality"},
                        {"psk:PageMediaSize", "Paper Size"},
                        {"psk:PageResolution", "Resolution"},
                        {"psk:PageMediaType", "Paper"},
                        {"psk:PageMediaColor", "Paper"},
                        {"psk:PageInputBin", "Paper Source"},
                        {"psk:JobStapleAllDocuments", "Staple"},
                        {"psk:JobNUpAllDocumentsContiguously", "Pages per Sheet"},
                        {"psk:JobHolePunch", "Hole Punch"}});
  // The brackets on both sides make each text match a whole value. Without them "6 Pages per
  // Sheet" would also be found inside "16 Pages per Sheet" and hide a missing option.
  for (const char* pszText : {">None<", ">1 Page per Sheet<", ">2 Pages per Sheet<", ">4 Pages per Sheet<",
                              ">6 Pages per Sheet<", ">9 Pages per Sheet<", ">16 Pages per Sheet<"})
    EXPECT_NE(kstrXml.find(pszText), std::string::npos) << pszText;
}

// A colour PostScript printer with the colour system: colour management and
// rendering intents.
TEST_F(PtPcDisplayNamesTest, TheColourFeaturesCarryTheLibrarysTexts) {
  // The whole set-up has to be filled in before Completed, which binds the provider to it.
  PrinterSetup oSetup;
  oSetup.pszPdl = u"postscript";
  oSetup.pszDriverColor = u"color";
  oSetup.strProductMapData = u"COLORCAPABLE=color;";
  oSetup.vExtraDriverFiles = {u"C:\\D\\tindale01.dll"};
  const std::string kstrXml = Completed(oSetup);
  ExpectTexts(kstrXml, {{"psk:PageColorManagement", "Color Management"},
                        {"psk:PageICMRenderingIntent", "Rendering Intent"},
                        {"psk:AbsoluteColorimetric", "Absolute Colorimetric"},
                        {"psk:RelativeColorimetric", "Relative Colorimetric"},
                        {"psk:Photographs", "Photographs"},
                        {"psk:BusinessGraphics", "Business Graphics"},
                        {"psk:Device", "Printer"},
                        {"psk:System", "System"}});
}

}  // namespace displaynamestest
