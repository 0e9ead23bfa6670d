// The colour-management handler on a bound provider: what a colour or
// monochrome printer offers, and dmICMMethod and dmICMIntent between tickets
// and DEVMODEs.
#include <gtest/gtest.h>

#include <string>

#include "PtPcFeatureList.h"
#include "PtPcPageHandlerTestSupport.h"
#include "PtPcPageColorFeatures.h"
#include "PtPcPageInputBin.h"
#include "PtPcPageMediaColor.h"
#include "PtPcPageMediaSize.h"
#include "PtPcPageMediaType.h"
#include "PtPcPageOrientation.h"
#include "PtPcPageOutputQuality.h"
#include "PtPcPageResolution.h"
#include "XDevmode.h"

namespace colorfeaturestest {

using handlertest::FeatureOption;
using handlertest::Occurrences;
using handlertest::OptionOf;
using handlertest::PrinterSetup;

// The product's map data, which Provider turns into a ProductData. It settles what the printer can
// do; the driver's own "xColor" setting is a separate input, and one test below sets the two
// against each other.
const char16_t kColorProduct[] = u"COLORCAPABLE=color;";
const char16_t kMonochromeProduct[] = u"COLORCAPABLE=monochrome;";

class PtPcPageColorFeaturesTest : public handlertest::PtPcHandlerTest {
 protected:
  // A colour or monochrome printer of the PDL; "tindale01.dll" among the
  // driver's files with a colour driver gives the colour system.
  OrdanPtProvider& ColorProvider(bool fColorPrinter, const char16_t* pszPdl = u"postscript",
                                 const char16_t* pszDriverColor = u"color", bool fColorSystem = true) {
    // Provider releases the provider of an earlier call before it binds a new printer, so a
    // reference returned by one ColorProvider call must not be used after the next. A loop that
    // builds a printer per case therefore takes the reference afresh in each round.
    PrinterSetup oSetup;
    oSetup.pszPdl = pszPdl;
    oSetup.pszDriverColor = pszDriverColor;
    oSetup.strProductMapData = fColorPrinter ? kColorProduct : kMonochromeProduct;
    if (fColorSystem) oSetup.vExtraDriverFiles = {u"C:\\D\\tindale01.dll"};
    return Provider(oSetup);
  }
};

TEST_F(PtPcPageColorFeaturesTest, CapabilitiesOfferColourManagementOnlyOnAColourPrinter) {
  const struct {
    const char* pszCase;
    bool fColorPrinter;
    const char16_t* pszPdl;
    bool fColorSystem;
    bool fConnector;
    // The capabilities start with one of each of the three features, so a 0 means the handler took
    // the core driver's feature out, and a 1 that no second one was added beside it. cManagement
    // serves for both PageColorManagement and PageICMRenderingIntent. The System option needs a
    // colour printer, PostScript and the colour system together: the XPS and PDF rows have the
    // file and still expect 0.
    size_t cManagement, cSystem, cOutputColor;
  } kCases[] = {
      {"monochrome printer", false, u"postscript", true, false, 0, 0, 1},
      {"monochrome printer in the connector service", false, u"postscript", true, true, 0, 0, 0},
      {"colour PostScript with the colour system", true, u"postscript", true, false, 1, 1, 1},
      {"colour PostScript without the colour system", true, u"postscript", false, false, 1, 0, 1},
      {"colour XPS with the colour system", true, u"xps", true, false, 1, 0, 1},
      {"colour PDF with the colour system", true, u"pdf", true, false, 1, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    // Set in every case, before the provider is built, because the path outlives an iteration:
    // without the nullptr the colour cases would still run as the connector service after the
    // second row.
    plat::SetExecutablePathForTesting(c.fConnector ? u"C:\\Windows\\System32\\printconnectorsvc.exe"
                                                   : nullptr);
    OrdanPtProvider& roProvider = ColorProvider(c.fColorPrinter, c.pszPdl, u"color", c.fColorSystem);
    // The core driver's own features go first.
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(
        filtkittest::Capabilities(FeatureOption("PageColorManagement", "psk:None") +
                                  FeatureOption("PageICMRenderingIntent", "psk:Photographs") +
                                  FeatureOption("PageOutputColor", "psk:Monochrome")));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcPageColorFeatures(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr),
              S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageColorManagement\""), c.cManagement) << kstrXml;
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageICMRenderingIntent\""), c.cManagement);
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:System\""), c.cSystem);
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageOutputColor\""), c.cOutputColor);
    if (c.cManagement != 0) {
      EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:Device\""), 1u);
      EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:Driver\""), 0u) << "never offered";
      for (const char* pszIntent :
           {"AbsoluteColorimetric", "RelativeColorimetric", "Photographs", "BusinessGraphics"})
        EXPECT_EQ(Occurrences(kstrXml, std::string("name=\"psk:") + pszIntent + "\""), 1u) << pszIntent;
      // find gives npos, the largest size_t, for a missing name, so a missing BusinessGraphics
      // would satisfy this comparison. The loop above has counted all four intents already; what
      // this line adds is their order.
      EXPECT_LT(kstrXml.find("psk:AbsoluteColorimetric"), kstrXml.find("psk:BusinessGraphics"));
    }
    EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
  }
}

TEST_F(PtPcPageColorFeaturesTest, ATicketsColourManagementBecomesTheIcmMethod) {
  const struct {
    const char* pszCase;
    std::string strBody;
    // A missing feature, an unknown option and a private option all end at 4, the value of Device,
    // so 4 is the fallback as well as a match. The private row names None but must not be read as
    // "psk:None", which would give 1; it is the one row that leaves a report.
    DWORD dwMethod;
    size_t cReports;
  } kCases[] = {
      {"no PageColorManagement", "", 4, 0},
      {"None", FeatureOption("PageColorManagement", "psk:None"), 1, 0},
      {"Device", FeatureOption("PageColorManagement", "psk:Device"), 4, 0},
      {"Driver, never offered", FeatureOption("PageColorManagement", "psk:Driver"), 3, 0},
      {"System", FeatureOption("PageColorManagement", "psk:System"), 2, 0},
      {"an unknown option", FeatureOption("PageColorManagement", "psk:Other"), 4, 0},
      {"a private option", FeatureOption("PageColorManagement", "vq:None"), 4, 1},
  };
  OrdanPtProvider& roProvider = ColorProvider(true);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(
        c.strBody + FeatureOption("PageICMRenderingIntent", "psk:AbsoluteColorimetric"), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    // No row expects 9, so a row passes only if the handler wrote the method. The intent's 2 works
    // the other way round: the ticket asks for AbsoluteColorimetric, which pairs with 4 in the
    // DEVMODE-to-ticket table, and a handler that carried it over would change the 2.
    oDm.Get()->dmICMMethod = 9;
    oDm.Get()->dmICMIntent = 2;
    const DWORD kdwFields = oDm.Get()->dmFields;
    EXPECT_EQ(PtPcPageColorFeatures(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
    EXPECT_EQ(oDm.Get()->dmICMMethod, c.dwMethod);
    EXPECT_EQ(oDm.Get()->dmICMIntent, 2u) << "the rendering intent does not reach the DEVMODE";
    EXPECT_EQ(oDm.Get()->dmFields, kdwFields);
    // Reports are counted by the text of the checked condition, so rewording that condition in the
    // handler breaks the last row even when the behaviour stays the same.
    EXPECT_EQ(recordedreports::CountReports(
                  u"bstrPageColorManagementOptionNamespacePrefix == roPt.GetKeywordsNsPrefix()"),
              c.cReports);
  }
}

TEST_F(PtPcPageColorFeaturesTest, AMonochromePrinterLeavesTheDevmodeAndWritesNoColourFeature) {
  // The driver's colour is still "color" and tindale01.dll is still among its files, so the
  // product's map data alone makes this printer monochrome.
  OrdanPtProvider& roProvider = ColorProvider(false);
  XmlRef<IXMLDOMDocument2> ticket =
      filtkittest::Load(filtkittest::Ticket(FeatureOption("PageColorManagement", "psk:None") +
                                            FeatureOption("PageICMRenderingIntent", "psk:Photographs")));
  PrintTicketXmlDocument oTicket(ticket.get());
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  oDm.Get()->dmICMMethod = 2;
  EXPECT_EQ(PtPcPageColorFeatures(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
  EXPECT_EQ(oDm.Get()->dmICMMethod, 2u);
  XDevmode oXDevmode(oDm.Get());
  // The ticket was loaded with both features, so the zero counts below mean that the handler
  // removes them and does not merely refrain from adding its own.
  EXPECT_EQ(PtPcPageColorFeatures(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
  const std::string kstrXml = filtkittest::Xml(ticket.get());
  EXPECT_EQ(Occurrences(kstrXml, "PageColorManagement"), 0u) << kstrXml;
  EXPECT_EQ(Occurrences(kstrXml, "PageICMRenderingIntent"), 0u);
}

TEST_F(PtPcPageColorFeaturesTest, ADevmodesIcmFieldsBecomeBothFeaturesForAColourDriver) {
  const struct {
    // Values outside the known ones fall back: 0/0 and 77/99 both give Device and Photographs, the
    // same as 4/2.
    DWORD dwMethod, dwIntent;
    const char* pszManagement;
    const char* pszIntent;
  } kCases[] = {
      {0, 0, "psk:Device", "psk:Photographs"},          {1, 4, "psk:None", "psk:AbsoluteColorimetric"},
      {2, 3, "psk:System", "psk:RelativeColorimetric"}, {3, 1, "psk:Driver", "psk:BusinessGraphics"},
      {4, 2, "psk:Device", "psk:Photographs"},          {77, 99, "psk:Device", "psk:Photographs"},
  };
  OrdanPtProvider& roProvider = ColorProvider(true);
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.dwMethod) + "/" + std::to_string(c.dwIntent));
    // An option for each feature is already in the ticket, so a count of 1 below shows that the
    // handler replaces a feature. In the 1/4 row System gives way to None and Photographs to
    // AbsoluteColorimetric.
    XmlRef<IXMLDOMDocument2> ticket =
        filtkittest::Load(filtkittest::Ticket(FeatureOption("PageColorManagement", "psk:System") +
                                              FeatureOption("PageICMRenderingIntent", "psk:Photographs")));
    PrintTicketXmlDocument oTicket(ticket.get());
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    oDm.Get()->dmICMMethod = c.dwMethod;
    oDm.Get()->dmICMIntent = c.dwIntent;
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(PtPcPageColorFeatures(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    const std::string kstrXml = filtkittest::Xml(ticket.get());
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageColorManagement\""), 1u) << kstrXml;
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageICMRenderingIntent\""), 1u);
    EXPECT_EQ(OptionOf(kstrXml, "PageColorManagement"), c.pszManagement);
    EXPECT_EQ(OptionOf(kstrXml, "PageICMRenderingIntent"), c.pszIntent);
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
  }
}

// The printer's colour is the product's; the driver's colour setting
// decides the ticket only.
TEST_F(PtPcPageColorFeaturesTest, AMonochromeDriverOfAColourPrinterWritesNoFeatureButStillOffersThem) {
  // Product colour, driver monochrome, no colour system. The two calls answer from different
  // sources: ConvertDevmodeToPrintTicket goes by the driver's setting and writes nothing, while
  // UpdatePrintCapabilities goes by the product and adds the feature to an empty document.
  OrdanPtProvider& roProvider = ColorProvider(true, u"postscript", u"monochrome", false);
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  XDevmode oXDevmode(oDm.Get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  EXPECT_EQ(PtPcPageColorFeatures(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
  EXPECT_EQ(Occurrences(filtkittest::Xml(ticket.get()), "PageColorManagement"), 0u);
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(""));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  EXPECT_EQ(PtPcPageColorFeatures(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr),
            S_OK);
  EXPECT_EQ(Occurrences(filtkittest::Xml(capabilities.get()), "name=\"psk:PageColorManagement\""), 1u);
}

// Positions 6 to 12 run in this order right before the paper size (13), so
// that the media handlers see what the tray handler wrote.
TEST_F(PtPcPageColorFeaturesTest,
       BindingPlacesColourTraysOrientationResolutionQualityAndMediaBeforeThePaperSize) {
  OrdanPtProvider& roProvider = ColorProvider(true);
  const PtPcFeatureList& kroList = roProvider.GetFeatureHandlers();
  // The size of the list stands for "not found": nColor + 7 is then not below the size, and the
  // ASSERT_LT ends the test before a GetAt past the end. When the handler is found, the same check
  // makes sure of its seven followers: from position 6 the last one read is 13.
  size_t nColor = kroList.GetSize();
  for (size_t n = 0; n < kroList.GetSize(); ++n)
    if (dynamic_cast<PtPcPageColorFeatures*>(kroList.GetAt(n)) != nullptr) nColor = n;
  ASSERT_LT(nColor + 7, kroList.GetSize());
  // Positions are counted from the colour handler, so handlers added ahead of it shift the whole
  // run and pass, while one inserted between two of these fails.
  EXPECT_NE(dynamic_cast<PtPcPageInputBin*>(kroList.GetAt(nColor + 1)), nullptr);
  EXPECT_NE(dynamic_cast<PtPcPageOrientation*>(kroList.GetAt(nColor + 2)), nullptr);
  EXPECT_NE(dynamic_cast<PtPcPageResolution*>(kroList.GetAt(nColor + 3)), nullptr);
  EXPECT_NE(dynamic_cast<PtPcPageOutputQuality*>(kroList.GetAt(nColor + 4)), nullptr);
  EXPECT_NE(dynamic_cast<PtPcPageMediaType*>(kroList.GetAt(nColor + 5)), nullptr);
  EXPECT_NE(dynamic_cast<PtPcPageMediaColor*>(kroList.GetAt(nColor + 6)), nullptr);
  EXPECT_NE(dynamic_cast<PtPcPageMediaSize*>(kroList.GetAt(nColor + 7)), nullptr);
}

}  // namespace colorfeaturestest
