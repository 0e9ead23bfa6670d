// The copies and collation capability handlers and the job-ticket
// parameter handler.
#include <gtest/gtest.h>

#include <string>

#include "PrintSchemaOptionMapping.h"
#include "PtPcCollate.h"
#include "PtPcHandlerTestSupport.h"
#include "PtPcJobCopiesAllDocuments.h"
#include "PtPcJobOrdanJtkfJobTicket.h"
#include "SpoolerFaultSeam.h"

namespace copiescollatetest {

using namespace ptpchandlertest;
using recordedreports::CountReports;

// CopiesAnswer gets no context pointer, so the test hands it the count through this global, which
// has to be set before the handler runs.
int g_iCopies = 0;

// Answers every query other than the copies one with 0 and never touches the output buffer,
// because the result travels in the return value.
int CopiesAnswer(void*, LPCWSTR, LPCWSTR, WORD fwCapability, LPWSTR, DWORD, const DEVMODEW*) {
  return fwCapability == 18 ? g_iCopies : 0;  // DC_COPIES
}

// Reads the text of the first psf:Value that follows the named property. The closing bracket of
// the Value tag is looked up first because the tag carries a type attribute: from a Value element
// holding 999 it returns "999". A missing property gives "absent", so a comparison fails with a
// readable text.
std::string Value(const std::string& krsXml, const std::string& krsProperty) {
  const size_t kAt = krsXml.find("name=\"psf:" + krsProperty + "\"");
  if (kAt == std::string::npos) return "absent";
  const size_t kStart = krsXml.find('>', krsXml.find("<psf:Value", kAt)) + 1;
  return krsXml.substr(kStart, krsXml.find('<', kStart) - kStart);
}

// A definition with nothing but a data type, so whatever else the tests find in the finished
// definition was put there by the handler.
std::string JtkfDefinition() {
  return "<psf:ParameterDef name=\"vq:JobOrdanJtkfJobTicket\"><psf:Property name=\"psf:DataType\"><psf:Value "
         "xsi:type=\"xsd:QName\">xsd:string</psf:Value></psf:Property></psf:ParameterDef>";
}

std::string JtkfInit() {
  return "<psf:ParameterInit name=\"vq:JobOrdanJtkfJobTicket\"><psf:Value "
         "xsi:type=\"xsd:string\">stale</psf:Value></psf:ParameterInit>";
}

class PtPcCopiesCollateJtkfTest : public PtPcHandlerTest {};

// A failed query (an answer below 1) publishes the DEVMODE's largest count.
TEST_F(PtPcCopiesCollateJtkfTest, TheCopiesDefinitionCarriesTheDevicesLimit) {
  // 999 and 1 are valid answers and are published as they are, 1 being the smallest that counts.
  // Both -1 and 0 fall back to 32767, the top of the signed 16-bit dmCopies, and leave one report.
  const struct {
    int iAnswer;
    const char* pszMax;
    size_t cReports;
  } kCases[] = {{999, "999", 0}, {1, "1", 0}, {-1, "32767", 1}, {0, "32767", 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.iAnswer);
    OrdanPtProvider& roProvider = Provider(u"xps");
    g_iCopies = c.iAnswer;
    // The answer is registered under the provider's printer name, so the provider has to exist
    // first.
    SpoolerSeamSetDriverCapabilitiesAnswer(roProvider.GetPrinterName().GetLpcwstr(), CopiesAnswer, nullptr);
    // Cleared after the set-up, so that the count below covers the handler's own query and nothing
    // earlier.
    recordedreports::ClearReports();
    // The document already holds an empty definition. A single occurrence of the name afterwards
    // shows that it was completed or replaced, not joined by a second one.
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(
        "<psf:ParameterDef name=\"psk:JobCopiesAllDocuments\"/>"));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcJobCopiesAllDocuments(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(CountOf(kstrXml, "JobCopiesAllDocuments"), "1") << kstrXml;
    EXPECT_EQ(Value(kstrXml, "MaxValue"), c.pszMax);
    EXPECT_EQ(Value(kstrXml, "MinValue"), "1");
    EXPECT_EQ(Value(kstrXml, "DefaultValue"), "1");
    EXPECT_EQ(Value(kstrXml, "UnitType"), "copies");
    EXPECT_EQ(CountReports(u"DC_COPIES"), c.cReports);
    EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
  }
}

// Without product strings the feature's name is empty (after a failed
// check) and the options keep the core driver's; a document without the
// feature is reported and left as it was.
TEST_F(PtPcCopiesCollateJtkfTest, CollationRelabelsOnlyTheCoreDriversFeature) {
  OrdanPtProvider& roProvider = Provider(u"xps");
  // The labels Collate and Yes stand for the core driver's own texts, on the feature and on its
  // option.
  const std::string kstrCollate =
      "<psf:Feature name=\"psk:DocumentCollate\"><psf:Property name=\"psk:DisplayName\"><psf:Value "
      "xsi:type=\"xsd:string\">Collate</psf:Value></psf:Property><psf:Option name=\"psk:Collated\"><psf:Property "
      "name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">Yes</psf:Value></psf:Property></psf:Option>"
      "</psf:Feature>";
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
  PrintTicketXmlDocument oTicket(ticket.get());
  {
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(kstrCollate));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    const CXString kcsCollate = PtPcSchema::LoadProductString(roProvider, 3252);
    EXPECT_EQ(PtPcCollate(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    // The label came in with the input feature, so its absence shows that the handler wrote over
    // the feature's name.
    EXPECT_EQ(CountOf(kstrXml, ">Collate<"), "0") << kstrXml;
    // The check on the name's length can fail only if the product string could not be loaded, so
    // the report is expected in that case alone.
    if (kcsCollate.IsEmpty()) {
      EXPECT_EQ(CountReports(u"SysStringLen(bstrDisplayName)"), 1u);
    }
    EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
  }
  {
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(""));
    // Taken before the call, so that the comparison proves the E_FAIL path writes nothing into the
    // document.
    const std::string kstrBefore = filtkittest::Xml(capabilities.get());
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    EXPECT_EQ(PtPcCollate(&roProvider).UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), E_FAIL);
    EXPECT_EQ(filtkittest::Xml(capabilities.get()), kstrBefore);
    EXPECT_EQ(CountReports(u"no DocumentCollate feature"), 1u);
  }
}

TEST_F(PtPcCopiesCollateJtkfTest, OnlyAnXpsDriverPublishesTheJobTicketParameterAndDropsStaleCopies) {
  for (const char16_t* pszPdl : {u"xps", u"postscript"}) {
    SCOPED_TRACE(recordedreports::Narrow(std::u16string(pszPdl)));
    // The first letter is enough to tell the two languages in the loop apart.
    const bool kfXps = pszPdl[0] == u'x';
    OrdanPtProvider& roProvider = Provider(pszPdl);
    PtPcJobOrdanJtkfJobTicket oHandler(&roProvider);
    // The old definition stands behind a feature on purpose: the position check below would prove
    // nothing if it were already the first child.
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(
        "<psf:Feature name=\"psk:JobInputBin\"/>" + JtkfDefinition(), "vq"));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(JtkfInit(), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    const std::string kstrCapabilitiesBefore = filtkittest::Xml(capabilities.get());
    const std::string kstrTicketBefore = filtkittest::Xml(ticket.get());
    EXPECT_EQ(oHandler.UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    if (kfXps) {
      EXPECT_EQ(CountOf(kstrXml, "JobOrdanJtkfJobTicket"), "1");
      // Skips to the end of the root element's start tag and takes the next opening bracket, which
      // is where the first child begins. The definition has to start exactly there, ahead of
      // JobInputBin.
      const size_t kFirst = kstrXml.find('<', kstrXml.find('>', kstrXml.find("<psf:PrintCapabilities")) + 1);
      EXPECT_EQ(kstrXml.find("<psf:ParameterDef name=\"vq:JobOrdanJtkfJobTicket\""), kFirst) << kstrXml;
      // JtkfDefinition holds no such number, so finding it shows that the handler filled in the
      // definition.
      EXPECT_NE(kstrXml.find(">3500000<"), std::string::npos);
      EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
    } else {
      // For PostScript even the definition already present stays, byte for byte.
      EXPECT_EQ(kstrXml, kstrCapabilitiesBefore);
    }
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    // The ticket came with one parameter holding "stale". The XPS driver removes it and writes
    // none in its place, while the PostScript driver leaves it alone.
    EXPECT_EQ(CountOf(filtkittest::Xml(ticket.get()), "JobOrdanJtkfJobTicket"), kfXps ? "0" : "1");
    if (!kfXps) {
      EXPECT_EQ(filtkittest::Xml(ticket.get()), kstrTicketBefore);
    }
    // A ticket's job ticket never reaches the DEVMODE.
    EXPECT_EQ(oHandler.ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
  }
}

}  // namespace copiescollatetest
