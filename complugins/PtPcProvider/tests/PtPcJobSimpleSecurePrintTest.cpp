// The secure-print PIN handler, validation and intent expansion of the
// provider, and the order of the provider's handler list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "CodeModules.h"
#include "PtPcFeatureList.h"
#include "PtPcHandlerTestSupport.h"
#include "PtPcJobSimpleSecurePrint.h"
#include "SettingsSecrets.h"
#include "TestWorkflow.h"
#include "WorkflowObjectWithReusableDataModel.h"

namespace secureprinttest {

using namespace ptpchandlertest;
namespace DM = DataModelIds;
using recordedreports::CountReports;

std::string PinInit(const std::string& krsBase64) {
  return "<psf:ParameterInit name=\"vq:JobSimpleSecurePrint\"><psf:Value xsi:type=\"xsd:string\">" + krsBase64 +
         "</psf:Value></psf:ParameterInit>";
}

std::string FirstChildName(IXMLDOMDocument2* pDocument) {
  const std::string kstrXml = filtkittest::Xml(pDocument);
  const size_t kRoot = kstrXml.find("<psf:Print");
  const size_t kChild = kstrXml.find('<', kstrXml.find('>', kRoot) + 1);
  return kstrXml.substr(kChild, kstrXml.find('>', kChild) - kChild);
}

AttributeBytesIndexedList Settings(bool fJobType, const char16_t* pszStoredOverride) {
  AttributeBytesIndexedList oSettings;
  if (fJobType)
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_TYPE),
                                AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_MS_PS_SEND_ERROR_HANDLER_OFF)));
  if (pszStoredOverride != nullptr)
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD_OVERRIDE),
                                AttributeBytesStringValue(CXString(pszStoredOverride)));
  return oSettings;
}

bool DigitsOnly(HANDLE, LONG lKind, LONG& rlLength, CXString& rcsValidCharacters) {
  if (lKind != 4) return false;  // the secure-print characters only
  rlLength = 0;
  rcsValidCharacters = u"0123456789";
  return true;
}

class PtPcJobSimpleSecurePrintTest : public PtPcHandlerTest {};

TEST_F(PtPcJobSimpleSecurePrintTest, TheDefinitionIsTheRootsFirstChildOnlyWhenTheModelHasAJobType) {
  for (const bool kfJobType : {true, false}) {
    SCOPED_TRACE(kfJobType ? "job type" : "no job type");
    OrdanPtProvider& roProvider = Provider(u"xps");
    CoreDriverDevmode oDm = DevmodeWith(Settings(kfJobType, nullptr));
    BeginCall(roProvider, oDm);
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(
        "<psf:Feature name=\"psk:JobInputBin\"/><psf:ParameterDef name=\"vq:JobSimpleSecurePrint\"/>", "vq"));
    PrintCapabilitiesXmlDocument oCapabilities(capabilities.get());
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(""));
    PrintTicketXmlDocument oTicket(ticket.get());
    PtPcJobSimpleSecurePrint oHandler(&roProvider);
    EXPECT_EQ(oHandler.UpdatePrintCapabilities(oCapabilities, oTicket, nullptr), S_OK);
    const std::string kstrXml = filtkittest::Xml(capabilities.get());
    EXPECT_EQ(CountOf(kstrXml, "JobSimpleSecurePrint"), kfJobType ? "1" : "0") << kstrXml;
    if (kfJobType) {
      EXPECT_EQ(FirstChildName(capabilities.get()), "<psf:ParameterDef name=\"vq:JobSimpleSecurePrint\"");
      EXPECT_NE(kstrXml.find(">512<"), std::string::npos);
      EXPECT_NE(kstrXml.find(">base64<"), std::string::npos);
      EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
    } else {
      EXPECT_EQ(CountReports(u"FEAT_JOB_TYPE is unexpectedly unspecified"), 1u);
    }
  }
}

// The PIN of a ticket reaches the DEVMODE protected, and a ticket made from
// that DEVMODE carries the same Base64 text again.
TEST_F(PtPcJobSimpleSecurePrintTest, APinRoundTripsThroughADevmodeWithoutTravellingInTheClear) {
  OrdanPtProvider& roProvider = Provider(u"xps");
  const CXString kcsPin(u"4711x");
  const std::string kstrBase64 = filtkittest::Utf8(std::u16string(kcsPin.Base64EncodeUnicodeString().GetLpcwstr()));
  CoreDriverDevmode oDm = DevmodeWith(Settings(true, nullptr));
  AttributeBytesIndexedList& roList = BeginCall(roProvider, oDm);
  recordedreports::ClearReports();
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(PinInit(kstrBase64), "vq"));
  PrintTicketXmlDocument oTicket(ticket.get());
  PtPcJobSimpleSecurePrint oHandler(&roProvider);
  EXPECT_EQ(oHandler.ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
  bool fFound = false;
  const CXString kcsStored =
      roList.GetStringValue(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD_OVERRIDE), &fFound);
  ASSERT_TRUE(fFound);
  EXPECT_NE(kcsStored.Compare(kcsPin.GetLpcwstr()), 0) << "kept protected";
  CXString csBack;
  ASSERT_TRUE(settingssecrets::UnprotectSecretText(kcsStored, csBack));
  EXPECT_EQ(recordedreports::Str(csBack), u"4711x");
  roProvider.UpdateDevmodeFromDataModelAttributeBytesIndexedList(oDm.Get());
  const std::u16string kstrPin = u"4711x";
  const BYTE* kpbDevmode = reinterpret_cast<const BYTE*>(oDm.Get());
  const std::string kstrBytes(reinterpret_cast<const char*>(kpbDevmode), oDm.Get()->dmSize + oDm.Get()->dmDriverExtra);
  EXPECT_EQ(kstrBytes.find(std::string(reinterpret_cast<const char*>(kstrPin.data()), kstrPin.size() * 2)),
            std::string::npos);
  EXPECT_EQ(kstrBytes.find(kstrBase64), std::string::npos);
  EXPECT_EQ(CountReports(u"4711x"), 0u);

  // Back into a new ticket, first under its root, in the peers' form.
  BeginCall(roProvider, oDm);
  XmlRef<IXMLDOMDocument2> made = filtkittest::Load(filtkittest::Ticket(
      "<psf:Feature name=\"psk:JobInputBin\"><psf:Option name=\"psk:AutoSelect\"/></psf:Feature>" +
          PinInit("c3RhbGU="),
      "vq"));
  PrintTicketXmlDocument oMade(made.get());
  XDevmode oXDevmode(oDm.Get());
  EXPECT_EQ(oHandler.ConvertDevmodeToPrintTicket(oMade, oXDevmode), S_OK);
  const std::string kstrMade = filtkittest::Xml(made.get());
  EXPECT_EQ(CountOf(kstrMade, "JobSimpleSecurePrint"), "1") << kstrMade;
  EXPECT_EQ(CountOf(kstrMade, ">" + kstrBase64 + "<"), "1") << kstrMade;
  EXPECT_EQ(FirstChildName(made.get()), "<psf:ParameterInit name=\"vq:JobSimpleSecurePrint\"");
  EXPECT_VALID_PRINT_SCHEMA(made.get());
}

TEST_F(PtPcJobSimpleSecurePrintTest, TheOverrideIsClearedAndOnlyATextPinIsStored) {
  const CXString kcsProtected = settingssecrets::ProtectSecretText(CXString(u"9999"));
  const struct {
    const char* pszCase;
    bool fJobType;
    std::string strTicket;
    const char16_t* pszStored;  // null: no override afterwards
    const char16_t* pszReport;
  } kCases[] = {
      {"no job type", false, PinInit("MQAyAA=="), nullptr, u"FEAT_JOB_TYPE is unexpectedly unspecified"},
      {"no initialiser", true, "", nullptr, nullptr},
      {"odd byte count", true, PinInit("MQAy"), nullptr, u"odd number of bytes"},
      {"the PIN 12", true, PinInit("MQAyAA=="), u"12", nullptr},
      {"an empty PIN", true, PinInit(""), u"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps");
    CoreDriverDevmode oDm = DevmodeWith(Settings(c.fJobType, kcsProtected.GetLpcwstr()));
    AttributeBytesIndexedList& roList = BeginCall(roProvider, oDm);
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strTicket, "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    EXPECT_EQ(PtPcJobSimpleSecurePrint(&roProvider).ConvertPrintTicketToDevmode(oTicket, oDm.Get()), S_OK);
    bool fFound = false;
    const CXString kcsStored =
        roList.GetStringValue(AttributeBytesFeatureId(DM::FEAT_JOB_PASSWORD_OVERRIDE), &fFound);
    EXPECT_EQ(fFound, c.pszStored != nullptr);
    if (c.pszStored != nullptr) {
      CXString csPin;
      EXPECT_TRUE(settingssecrets::UnprotectSecretText(kcsStored, csPin));
      EXPECT_EQ(recordedreports::Str(csPin), c.pszStored);
    }
    if (c.pszReport != nullptr) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
    }
  }
}

TEST_F(PtPcJobSimpleSecurePrintTest, AnEmptyOrUnreadableOverrideWritesNoInitialiser) {
  const struct {
    const char* pszCase;
    CXString csStored;
  } kCases[] = {
      {"empty", CXString(u"")},
      {"not this user's form", CXString(u"MTIzNA==")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    OrdanPtProvider& roProvider = Provider(u"xps");
    CoreDriverDevmode oDm = DevmodeWith(Settings(true, c.csStored.GetLpcwstr()));
    BeginCall(roProvider, oDm);
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(PinInit("c3RhbGU="), "vq"));
    PrintTicketXmlDocument oTicket(ticket.get());
    XDevmode oXDevmode(oDm.Get());
    EXPECT_EQ(PtPcJobSimpleSecurePrint(&roProvider).ConvertDevmodeToPrintTicket(oTicket, oXDevmode), S_OK);
    EXPECT_EQ(CountOf(filtkittest::Xml(ticket.get()), "JobSimpleSecurePrint"), "0");
  }
}

TEST_F(PtPcJobSimpleSecurePrintTest, ValidationRemovesAPinTheRulesRefuse) {
  OrdanPtProvider& roProvider = Provider(u"xps");
  auto* poWorkflow = static_cast<TestWorkflow*>(roProvider.GetWorkflowWrapperPtr()->GetWorkflowPtr());
  poWorkflow->m_pfnPasscodeRule = &DigitsOnly;
  const struct {
    const char* pszCase;
    std::string strBody;
    HRESULT hrExpected;
    bool fKept;
  } kCases[] = {
      {"digits", PinInit(filtkittest::Utf8(std::u16string(CXString(u"1234").Base64EncodeUnicodeString().GetLpcwstr()))),
       S_PT_NO_CONFLICT, true},
      {"a letter", PinInit(filtkittest::Utf8(std::u16string(CXString(u"12a4").Base64EncodeUnicodeString().GetLpcwstr()))),
       S_PT_CONFLICT_RESOLVED, false},
      {"no text", PinInit("MQAy"), S_PT_CONFLICT_RESOLVED, false},
      {"no initialiser", "<psf:Feature name=\"psk:JobInputBin\"><psf:Option name=\"psk:AutoSelect\"/></psf:Feature>",
       S_PT_NO_CONFLICT, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszCase);
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(c.strBody, "vq"));
    const std::string kstrBefore = filtkittest::Xml(ticket.get());
    EXPECT_EQ(m_poProvider->ValidatePrintTicket(ticket.get()), c.hrExpected);
    const std::string kstrAfter = filtkittest::Xml(ticket.get());
    EXPECT_EQ(CountOf(kstrAfter, "JobSimpleSecurePrint"), c.fKept ? "1" : "0");
    if (c.hrExpected == S_PT_NO_CONFLICT) {
      EXPECT_EQ(kstrAfter, kstrBefore);
    }
    EXPECT_EQ(CountReports(u"12a4"), 0u);
    EXPECT_VALID_PRINT_SCHEMA(ticket.get());
  }
  poWorkflow->m_pfnPasscodeRule = nullptr;
  EXPECT_EQ(m_poProvider->ValidatePrintTicket(nullptr), E_INVALIDARG);
}

TEST_F(PtPcJobSimpleSecurePrintTest, IntentExpansionSucceedsAndChangesNothing) {
  Provider(u"xps");
  XmlRef<IXMLDOMDocument2> ticket = filtkittest::Load(filtkittest::Ticket(
      "<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:Draft\"/></psf:Feature>" +
          PinInit("MQAyAA=="),
      "vq"));
  const std::string kstrBefore = filtkittest::Xml(ticket.get());
  EXPECT_EQ(m_poProvider->ExpandIntentOptions(ticket.get()), S_OK);
  EXPECT_EQ(filtkittest::Xml(ticket.get()), kstrBefore);
  EXPECT_EQ(m_poProvider->ExpandIntentOptions(nullptr), E_INVALIDARG);
}

// --- The handler list.

std::vector<std::string> HandlerNames(const PtPcFeatureList& kroList) {
  std::vector<std::string> v;
  for (size_t n = 0; n < kroList.GetSize(); ++n) {
    const auto& krHandler = *kroList.GetAt(n);
    std::string strName = typeid(krHandler).name();
    // The mangled name's length prefix.
    while (!strName.empty() && strName[0] >= '0' && strName[0] <= '9') strName.erase(0, 1);
    v.push_back(strName);
  }
  return v;
}

// Sixteen handlers in their fixed order; hole punch and binding follow only in
// the connector service.
TEST_F(PtPcJobSimpleSecurePrintTest, TheHandlersStandInTheirOrderAndFinishingTwoMoreInTheConnectorService) {
  const std::vector<std::string> kvOrder = {
      "PtPcJobSimpleSecurePrint", "PtPcJobCopiesAllDocuments", "PtPcCollate",
      "PtPcJobDuplexAllDocumentsContiguously", "PtPcJobOrdanJtkfJobTicket", "PtPcPageColorFeatures",
      "PtPcPageInputBin", "PtPcPageOrientation", "PtPcPageResolution", "PtPcPageOutputQuality", "PtPcPageMediaType",
      "PtPcPageMediaColor", "PtPcPageMediaSize", "PcPageImageableSize", "PtPcStaple",
      "PtPcJobNUpAllDocumentsContiguously"};
  const std::vector<std::string> kvElsewhere = HandlerNames(Provider(u"xps").GetFeatureHandlers());
  EXPECT_EQ(kvElsewhere, kvOrder);

  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\PrintConnectorSvc.exe");
  std::vector<std::string> vConnector = HandlerNames(Provider(u"xps").GetFeatureHandlers());
  ASSERT_EQ(vConnector.size(), kvElsewhere.size() + 2);
  EXPECT_EQ(vConnector[vConnector.size() - 2], "PtPcJobHolePunch");
  EXPECT_EQ(vConnector.back(), "PtPcJobBindAllDocuments");
  vConnector.resize(kvElsewhere.size());
  EXPECT_EQ(vConnector, kvElsewhere);
}

}  // namespace secureprinttest
