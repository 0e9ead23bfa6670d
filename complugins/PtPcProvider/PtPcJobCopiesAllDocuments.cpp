/*
 * Publishes how many copies of a job the printer accepts, as an integer parameter of the print
 * capabilities. The limit is asked from the driver by printer name, replaced by a fixed ceiling
 * when the answer is unusable, and written as a fresh definition under the document's root.
 */
#include "PtPcJobCopiesAllDocuments.h"

#include "ComBstr.h"
#include "ComPtr.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNode.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "Printer.h"
#include "Spooler.h"

namespace {

constexpr UINT kuCopiesDisplayName = 3659;
constexpr WORD kwCopies = 18;          // DC_COPIES
constexpr INT kiLargestCopies = 32767;  // dmCopies is a signed 16-bit count

}  // namespace

PtPcJobCopiesAllDocuments::PtPcJobCopiesAllDocuments(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcJobCopiesAllDocuments::~PtPcJobCopiesAllDocuments() = default;

HRESULT PtPcJobCopiesAllDocuments::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                           PrintTicketXmlDocument&, DEVMODEW* pDevmode) {
  OrdanPtProvider& roProvider = *GetProvider();
  Printer oPrinter;
  oPrinter.SetPrinterHandle(roProvider.GetPrinterHandle(), false);
  CXString csPrinterName;
  // DeviceCapabilitiesW identifies the device by name, not by handle, so the provider's handle is
  // first turned into a name.
  oPrinter.GetPrinterName(csPrinterName);
  INT iMaxCopies = DeviceCapabilitiesW(csPrinterName.GetLpcwstr(), nullptr, kwCopies, nullptr, pDevmode);
  // A failure code is no copy limit.
  if (iMaxCopies < 1) {
    // Reported before the value is replaced, so the message still shows the driver's own answer,
    // for example -1.
    X_ASSERT(iMaxCopies >= 1, u"DeviceCapabilitiesW(DC_COPIES) failed with %i; publishing %i copies.", iMaxCopies,
             kiLargestCopies);
    iMaxCopies = kiLargestCopies;
  }
  CComBSTR bstrKeywords = roCapabilities.GetKeywordsNsPrefix();
  CComBSTR bstrName = PtPcSchema::AllocateString(u"JobCopiesAllDocuments");
  // An older definition is removed first; otherwise a second call on the same document would leave
  // two of them.
  roCapabilities.DeleteParameterDefNodeIfExists(bstrKeywords, bstrName);
  CComBSTR bstrMandatory = PtPcSchema::AllocateString(u"Unconditional");
  CComBSTR bstrDisplayName =
      PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, kuCopiesDisplayName));
  CComBSTR bstrUnit = PtPcSchema::AllocateString(u"copies");
  CComPtr<IXMLDOMElement> pDefinition;
  // The upper bound is the checked limit: an answer of 999 is published as 999, an answer of -1 as
  // 32767.
  roCapabilities.CreateIntegerParameterDef(bstrKeywords, bstrName, bstrMandatory, bstrDisplayName, 1, 1, iMaxCopies, 1,
                                           bstrUnit, &pDefinition);
  IXMLDOMNode* pRoot = roCapabilities.GetRootNode();
  // Without a root there is nothing to append to, so this ends in an exception instead of a return
  // code.
  if (pRoot == nullptr) X_THROW_COM(E_PENDING, u"OrdanComException: ");
  const HRESULT hr = pRoot->appendChild(pDefinition);
  if (hr < 0) X_THROW_COM(hr, u"OrdanComException: ");
  return hr;
}
