#include "PtPcJobSimpleSecurePrint.h"

#include <string>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesStringValue.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "DataModelIds.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNode.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "PasscodeUtility.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketProvider.h"
#include "PrintTicketXmlDocument.h"
#include "SettingsSecrets.h"
#include "WorkflowObjectWithReusableDataModel.h"

namespace {

constexpr LPCWSTR kpszParameter = u"JobSimpleSecurePrint";
constexpr INT kiMaxLength = 512;

using PtPcSchema::AllocateString;

}  // namespace

PtPcJobSimpleSecurePrint::PtPcJobSimpleSecurePrint(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcJobSimpleSecurePrint::~PtPcJobSimpleSecurePrint() = default;

bool PtPcJobSimpleSecurePrint::IsSimpleSecurePrintSupported() {
  AttributeBytesIndexedList* poList = GetProvider()->GetAttributeBytesIndexedListPtr();
  bool fFound = false;
  if (poList != nullptr)
    poList->GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), &fFound);
  if (fFound) return true;
  X_UNREACHABLE(u"New assertion 5-JAN-18: FEAT_JOB_TYPE is unexpectedly unspecified in PTPC's Devmode.");
  return false;
}

CXString PtPcJobSimpleSecurePrint::EncodePin(const CXString& krcsPin) { return krcsPin.Base64EncodeUnicodeString(); }

bool PtPcJobSimpleSecurePrint::DecodePin(const CXString& krcsBase64, CXString& rcsPin) {
  rcsPin.Empty();
  const ByteBuffer kbufUnits = krcsBase64.Base64DecodeAsBinaryData();
  const size_t kcbUnits = kbufUnits.size();
  if (kcbUnits % 2 != 0) {
    X_ASSERT(false, u"Decoded Base64 data contains an odd number of bytes - it cannot be a valid Unicode string!");
    return false;
  }
  std::u16string strPin;
  strPin.reserve(kcbUnits / 2);
  for (size_t i = 0; i + 1 < kcbUnits; i += 2)
    strPin.push_back(char16_t(kbufUnits.getLpbyte()[i] | (kbufUnits.getLpbyte()[i + 1] << 8)));
  // A terminator encoded with the text is no part of it.
  if (!strPin.empty() && strPin.back() == u'\0') strPin.pop_back();
  rcsPin = CXString(strPin.c_str(), int(strPin.size()));
  return true;
}

HRESULT PtPcJobSimpleSecurePrint::ReadTicketValue(PrintTicketXmlDocument& roPrintTicket, CXString& rcsValue) {
  rcsValue.Empty();
  CComBSTR bstrPrefix = roPrintTicket.GetUserKeywordsNsPrefix();
  CComBSTR bstrName = AllocateString(kpszParameter);
  CComPtr<IXMLDOMNode> pValue;
  HRESULT hr = roPrintTicket.GetParameterInitValueNodeIfExists(bstrPrefix, bstrName, &pValue);
  if (hr < 0) X_THROW_COM(hr, u"OrdanComException: ");
  if (hr == S_FALSE || !pValue) return S_FALSE;
  std::u16string strText;
  hr = pValue->get_text(strText);
  if (hr < 0) X_THROW_COM(hr, u"OrdanComException: ");
  rcsValue = CXString(strText.c_str(), int(strText.size()));
  return S_OK;
}

HRESULT PtPcJobSimpleSecurePrint::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                          PrintTicketXmlDocument&, DEVMODEW*) {
  CComBSTR bstrPrefix = roCapabilities.GetUserKeywordsNsPrefix();
  CComBSTR bstrName = AllocateString(kpszParameter);
  roCapabilities.DeleteParameterDefNodeIfExists(bstrPrefix, bstrName);
  if (!IsSimpleSecurePrintSupported()) return S_OK;
  CComBSTR bstrMandatory = AllocateString(u"Optional");
  CComBSTR bstrDefault = AllocateString(u"");
  CComBSTR bstrUnit = AllocateString(u"base64");
  CComPtr<IXMLDOMElement> pDefinition;
  roCapabilities.CreateStringParameterDef(bstrPrefix, bstrName, bstrMandatory, nullptr, bstrDefault, 0, kiMaxLength,
                                          bstrUnit, &pDefinition);
  return PtPcSchema::InsertAsFirstChildOfRoot(roCapabilities, pDefinition);
}

HRESULT PtPcJobSimpleSecurePrint::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW*) {
  AttributeBytesIndexedList* poList = GetProvider()->GetAttributeBytesIndexedListPtr();
  if (poList == nullptr) return S_OK;
  // A ticket without the PIN clears the one the DEVMODE had.
  poList->DeleteAttributesBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE));
  if (!IsSimpleSecurePrintSupported()) return S_OK;
  CXString csBase64;
  if (ReadTicketValue(roPrintTicket, csBase64) != S_OK) return S_OK;
  // The parameter's declared maximum holds on input too: a longer PIN is
  // not taken, and the ticket's other settings still are.
  if (csBase64.GetLength() > kiMaxLength) {
    X_ASSERT(false, u"PtPcJobSimpleSecurePrint::ConvertPrintTicketToDevmode(): the PrintTicket's PIN of %d "
                    u"characters is longer than the %d its parameter allows; not taken.",
             int(csBase64.GetLength()), int(kiMaxLength));
    return E_INVALIDARG;
  }
  CXString csPin;
  if (!DecodePin(csBase64, csPin)) return S_OK;
  poList->SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE),
                            AttributeBytesStringValue(settingssecrets::ProtectSecretText(csPin)));
  return S_OK;
}

HRESULT PtPcJobSimpleSecurePrint::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode&) {
  CComBSTR bstrPrefix = roPrintTicket.GetUserKeywordsNsPrefix();
  CComBSTR bstrName = AllocateString(kpszParameter);
  roPrintTicket.DeleteParameterInitNodeIfExists(bstrPrefix, bstrName);
  if (!IsSimpleSecurePrintSupported()) return S_OK;
  AttributeBytesIndexedList* poList = GetProvider()->GetAttributeBytesIndexedListPtr();
  if (poList == nullptr) return S_OK;
  bool fFound = false;
  const CXString kcsStored =
      poList->GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE), &fFound);
  if (!fFound || kcsStored.IsEmpty()) return S_OK;
  CXString csPin;
  if (!settingssecrets::UnprotectSecretText(kcsStored, csPin)) {
    X_ASSERT(false, u"PtPcJobSimpleSecurePrint::ConvertDevmodeToPrintTicket(): the job PIN of the Devmode cannot be "
                    u"read by this user; the PrintTicket carries none.");
    return S_OK;
  }
  if (csPin.IsEmpty()) return S_OK;
  CComBSTR bstrValue = AllocateString(EncodePin(csPin));
  CComPtr<IXMLDOMElement> pInitialiser;
  roPrintTicket.CreateStringParameterInit(bstrPrefix, bstrName, bstrValue, &pInitialiser);
  return PtPcSchema::InsertAsFirstChildOfRoot(roPrintTicket, pInitialiser);
}

HRESULT PtPcJobSimpleSecurePrint::ValidatePrintTicket(PrintTicketXmlDocument& roPrintTicket) {
  CXString csBase64;
  if (ReadTicketValue(roPrintTicket, csBase64) != S_OK) return S_PT_NO_CONFLICT;
  CXString csPin;
  bool fValid = DecodePin(csBase64, csPin);
  if (fValid) {
    OrdanPtProvider& roProvider = *GetProvider();
    PasscodeUtility oRules(nullptr, roProvider.GetWorkflowWrapperPtr(), roProvider.GetPrinterHandle());
    fValid = oRules.IsValidPasscode(DataModelIds::FEAT_JOB_PASSWORD, csPin);
  }
  if (fValid) return S_PT_NO_CONFLICT;
  CComBSTR bstrPrefix = roPrintTicket.GetUserKeywordsNsPrefix();
  CComBSTR bstrName = AllocateString(kpszParameter);
  roPrintTicket.DeleteParameterInitNodeIfExists(bstrPrefix, bstrName);
  return S_PT_CONFLICT_RESOLVED;
}
