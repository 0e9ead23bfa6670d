// A stored device-capability list naming a value the model never defined:
// the provider's calls leave that row out and publish and convert the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "PtPcPageHandlerTestSupport.h"
#include "RecordedReports.h"
#include "TicketProviderPrinter.h"

namespace unknowndevicevaluestest {

using namespace handlertest;
using recordedreports::CountReports;

class PtPcUnknownDeviceValuesTest : public PtPcHandlerTest {};

TEST_F(PtPcUnknownDeviceValuesTest, AnUndefinedValueInAStoredListIsLeftOutAndEveryCallStillAnswers) {
  using namespace DevCapsRecords;
  struct Case {
    const char* pszCase;
    LPCWSTR pszList;
    ByteBuffer bufList;
    const char* pszFeature;
  };
  const Case kCases[] = {
      {"a media colour 7777", kszMediaColor,
       NamedRecord({{6751, u"White"}, {7777, u"Mystery Colour"}, {6752, u"Pink"}}), "PageMediaColor"},
      {"a tray 99999", kszBinCaps,
       BinRecord({{15, ticketprinter::kdwAutomaticTray, u"Automatically Select"},
                  {300, 99999, u"Mystery Tray"},
                  {257, ticketprinter::kdwTray1, u"Tray 1"}}),
       "PageInputBin"},
      {"a staple 99999", kszStaplingOptions,
       OptionRecord({{ticketprinter::klStapleTopLeft, u"Top left"},
                     {99999, u"Mystery Staple"},
                     {ticketprinter::klStapleTopRight, u"Top right"}}),
       "JobStapleAllDocuments"},
      {"a quality level 99999", kszPrintQualityLevel,
       OptionRecord({{ticketprinter::klStandardQuality, u"Standard Quality"},
                     {99999, u"Mystery Quality"},
                     {ticketprinter::klHighQuality, u"Best Quality"}}),
       "PageOutputQuality"},
  };
  for (const char16_t* kpszPdl : {u"xps", u"postscript"}) {
    for (const Case& kro : kCases) {
      SCOPED_TRACE(std::string(kro.pszCase) + (kpszPdl[0] == u'x' ? ", XPS" : ", PostScript"));
      PrinterSetup oSetup;
      oSetup.pszPdl = kpszPdl;
      oSetup.pszDriverColor = u"color";
      oSetup.ullBaseCaps = 4;
      oSetup.strProductMapData = u"COLORCAPABLE=color;";
      for (auto& [kpszName, bufValue] : ticketprinter::DeviceLists())
        oSetup.vCaches.push_back({kpszName, std::u16string(kpszName) == kro.pszList ? kro.bufList : bufValue});
      Provider(oSetup);
      // A DEVMODE with the model's settings, the user's default too.
      AttributeBytesIndexedList oSettings;
      oSettings.SetAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS),
          AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MARGINS_NONE)));
      CoreDriverDevmode oDm = DevmodeWithList(oSettings);
      PRINTER_INFO_9W oInfo9{oDm.Get()};
      ASSERT_TRUE(SetPrinterW(m_hPrinter, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
      recordedreports::ClearReports();

      XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket("", "vq"));
      EXPECT_EQ(m_poProvider->ConvertDevModeToPrintTicket(ULONG(oDm.Size()), oDm.Get(), 0, nullptr, ticket.get()),
                S_OK);
      EXPECT_VALID_PRINT_SCHEMA(ticket.get());

      XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities("", "vq"));
      EXPECT_EQ(m_poProvider->CompletePrintCapabilities(nullptr, capabilities.get()), S_OK);
      const std::string kstrXml = filtkittest::Xml(capabilities.get());
      // The feature is published with its two defined rows, not the third.
      for (const char* pszFeature : {"PageMediaColor", "PageInputBin", "JobStapleAllDocuments", "PageOutputQuality"})
        EXPECT_NE(kstrXml.find("name=\"psk:" + std::string(pszFeature) + "\""), std::string::npos) << pszFeature;
      EXPECT_EQ(kstrXml.find("Mystery"), std::string::npos) << kstrXml;
      EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
      EXPECT_GE(CountReports(u"which the model does not define; it is left out."), 1u);
    }
  }
}

}  // namespace unknowndevicevaluestest
