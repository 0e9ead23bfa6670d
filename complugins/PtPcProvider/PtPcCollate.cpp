/*
 * Puts product strings in place of the display names of an existing collate feature and its two
 * options, while the option names stay as they are. The feature node is looked up first, since the
 * later replacements all work on it. The ticket and the DEVMODE play no part.
 */
#include "PtPcCollate.h"

#include "ComBstr.h"
#include "ComPtr.h"
#include "IXMLDOMNode.h"
#include "OrdanAssert.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"

namespace {

constexpr UINT kuCollateDisplayName = 3252;
constexpr UINT kuCollatedDisplayName = 1161;
constexpr UINT kuUncollatedDisplayName = 4332;

}  // namespace

PtPcCollate::PtPcCollate(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcCollate::~PtPcCollate() = default;

HRESULT PtPcCollate::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities, PrintTicketXmlDocument&,
                                             DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  CComBSTR bstrKeywords = roCapabilities.GetKeywordsNsPrefix();
  CComPtr<IXMLDOMNode> pFeature;
  // Sound form: a document without the core driver's feature is reported
  // and left alone; the handlers after this one still complete it.
  if (roCapabilities.GetFeatureNodeIfExists(bstrKeywords, u"DocumentCollate", &pFeature) != S_OK || !pFeature) {
    X_ASSERT(false, u"PtPcCollate::UpdatePrintCapabilities(): the PrintCapabilities hold no DocumentCollate feature.");
    return E_FAIL;
  }
  CComBSTR bstrDisplayName =
      PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, kuCollateDisplayName));
  // An empty label is reported only; the replacement below still takes place, whereas an option
  // with an empty string is skipped.
  X_ASSERT(SysStringLen(bstrDisplayName));
  roCapabilities.ReplaceDisplayNamePropertyValue(pFeature, bstrDisplayName);
  HRESULT hr = S_OK;
  const struct {
    LPCWSTR pszOption;
    UINT uDisplayName;
  } kaOptions[] = {{u"Collated", kuCollatedDisplayName}, {u"Uncollated", kuUncollatedDisplayName}};
  for (const auto& kroOption : kaOptions) {
    const CXString kcsDisplayName = PtPcSchema::LoadProductString(roProvider, kroOption.uDisplayName);
    // A missing string keeps the core driver's name.
    if (kcsDisplayName.IsEmpty()) continue;
    CComBSTR bstrOption = PtPcSchema::AllocateString(kroOption.pszOption);
    CComBSTR bstrOptionDisplayName = PtPcSchema::AllocateString(kcsDisplayName);
    // Each pass overwrites hr: if "Collated" fails and "Uncollated" then succeeds, the method
    // answers the success. PtPcFeatureList does not look at this result, so a caller that needs
    // every failure cannot rely on it.
    hr = roCapabilities.ReplaceOptionDisplayNamePropertyValue(pFeature, bstrKeywords, bstrOption,
                                                              bstrOptionDisplayName);
  }
  return hr;
}
