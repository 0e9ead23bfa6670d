// The orientation handler: one "PageOrientation" in capabilities and
// tickets, and the ticket's orientation in dmOrientation only for a driver
// rendering through the XPS render module with the PostScript interface.
#include <gtest/gtest.h>

#include <string>

#include "PtPcPageHandlerTestSupport.h"
#include "PtPcPageOrientation.h"
#include "XDevmode.h"

namespace orientationtest {

using handlertest::FeatureOption;
using handlertest::Occurrences;
using handlertest::PrinterSetup;

// The literal is larger than a signed 32-bit value can hold, so it is cast to compare equal to the
// signed HRESULT the handler returns.
constexpr HRESULT khrNotFound = static_cast<HRESULT>(0x80070490);

// The base driver's capability value is the only printer setting these tests vary. It decides
// whether a ticket's orientation reaches the DEVMODE.
class PtPcPageOrientationTest : public handlertest::PtPcHandlerTest {
 protected:
  OrdanPtProvider& OrientationProvider(ULONGLONG ullBaseCaps) {
    PrinterSetup oSetup;
    oSetup.ullBaseCaps = ullBaseCaps;
    return Provider(oSetup);
  }
};

// Only the value 4 lets the handler write dmOrientation. The reverse forms fold into the plain
// ones, since the field knows just portrait (1) and landscape (2): ReverseLandscape gives 2,
// ReversePortrait gives 1. With 1 or 2 as capabilities the call succeeds and writes nothing.
TEST_F(PtPcPageOrientationTest, OnlyAnXpsRenderedPostScriptInterfaceDriverTakesTheTicketsOrientation) {
  const struct {
    const char* pszCase;
    ULONGLONG ullBaseCaps;
    std::string strBody;
    HRESULT hr;
    SHORT sOrientation;
  } kCases[] = {
      {"Landscape", 4, FeatureOption("PageOrientation", "psk:Landscape"), S_OK, 2},
      {"ReverseLandscape", 4, FeatureOption("PageOrientation", "psk:ReverseLandscape"), S_OK, 2},
      {"ReversePortrait", 4, FeatureOption("PageOrientation", "psk:ReversePortrait"), S_OK, 1},
      {"Portrait", 4, FeatureOption("PageOrientation", "psk:Portrait"), S_OK, 1},
      {"no PageOrientation", 4, "", khrNotFound, 9},
      {"the GPD render module", 1, FeatureOption("PageOrientation", "psk:ReversePortrait"), S_OK, 9},
      {"the PostScript driver", 2, FeatureOption("PageOrientation", "psk:Landscape"), S_OK, 9},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = OrientationProvider(c.ullBaseCaps);
    // Checks the setup first: with another capability value the orientation expected below would
    // mean nothing.
    ASSERT_EQ(roProvider.GetBaseDriverCapabilities(), c.ullBaseCaps);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strBody));
    PrintTicketXmlDocument oTicket(ticket.get());
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    // Neither portrait nor landscape, so a 9 afterwards proves that the field was not written.
    oDm.Get()->dmOrientation = 9;
    const DWORD kdwFields = oDm.Get()->dmFields;
    EXPECT_EQ(PtPcPageOrientation(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get()), c.hr);
    EXPECT_EQ(oDm.Get()->dmOrientation, c.sOrientation);
    // The field mask stays the same even in the cases that change dmOrientation.
    EXPECT_EQ(oDm.Get()->dmFields, kdwFields);
  }
}

TEST_F(PtPcPageOrientationTest, ADocumentKeepsOneOrientation) {
  OrdanPtProvider& roProvider = OrientationProvider(4);
  // The same doubled feature goes into both documents. Each is cleaned by its own call: the
  // capabilities by UpdatePrintCapabilities, the ticket by ConvertDevmodeToPrintTicket.
  const std::string kstrTwice =
      FeatureOption("PageOrientation", "psk:Portrait") + FeatureOption("PageOrientation", "psk:Landscape");
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(kstrTwice));
  PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(kstrTwice));
  PrintTicketXmlDocument oTicket(ticket.get());
  PtPcPageOrientation oHandler(&roProvider);
  EXPECT_EQ(oHandler.UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  XDevmode oXDevmode(oDm.Get());
  EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
  for (IXMLDOMDocument2* pDocument : {capabilities.get(), ticket.get()}) {
    const std::string kstrXml = filtkittest::Xml(pDocument);
    EXPECT_EQ(Occurrences(kstrXml, "name=\"psk:PageOrientation\""), 1u) << kstrXml;
    // Portrait comes first in the input, so this tells keeping the last feature from keeping the
    // first.
    EXPECT_EQ(Occurrences(kstrXml, "psk:Landscape"), 1u) << "the later one stays";
    EXPECT_VALID_PRINT_SCHEMA(pDocument);
  }
  // One feature stays as it is.
  EXPECT_EQ(oHandler.UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
  // A second run on the cleaned document must not remove the remaining feature.
  EXPECT_EQ(Occurrences(filtkittest::Xml(capabilities.get()), "name=\"psk:PageOrientation\""), 1u);
}

}  // namespace orientationtest
