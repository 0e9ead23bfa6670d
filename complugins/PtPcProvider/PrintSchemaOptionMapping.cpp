/*
 * Turns a device's list of finishing values into a table that ties each value to an option name,
 * and uses such tables to read and write features in Print Schema documents. A handler needs its
 * table first: capabilities are published from all of its rows, a ticket's option is matched back
 * to one row by name and prefix, and a ticket is written from a single row. The look-ups return
 * pointers into the caller's table, so the table must outlive them unchanged. Failed allocations
 * leave as exceptions, while the helpers at the end turn HRESULTs into text and report them.
 */
#include "PrintSchemaOptionMapping.h"

#include "FilterHResult.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNode.h"
#include "MSDeviceCapabilities.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintTicketXmlDocument.h"
#include "PrivateOptionName.h"
#include "ProductStringLoader.h"
#include "ValueId.h"

namespace PtPcSchema {

// Tests the special values before the names: 0 first, then the two values for no finishing, then
// the names table, then the model's own name. An undefined value yields no row, so after one the
// row index lags behind the entry index. With the entries A, undefined, B the table holds A at 0
// and B at 1.
PrintSchemaOptionMappingTable BuildFinishingOptionTable(const std::vector<_tag_OptionValueName>& kvEntries,
                                                        const ValueNamePair* kpNames, size_t cNames,
                                                        const CXString& krcsNoneDisplayName,
                                                        LPCWSTR pszUnreachableMessage) {
  PrintSchemaOptionMappingTable vTable;
  vTable.reserve(kvEntries.size());
  for (const _tag_OptionValueName& kroEntry : kvEntries) {
    const LONG lValue = static_cast<LONG>(kroEntry.dwValue);
    PrintSchemaOptionMapping oRow;
    if (lValue == 0) {
      X_UNREACHABLE(u"%s", pszUnreachableMessage != nullptr ? pszUnreachableMessage : u"");
      // Carries the previous row's name so that the table keeps one row per entry.
      oRow.csDisplayName = kroEntry.csName;
      oRow.eModelValue = static_cast<DataModelIds::tagValueEnum>(0);
      // The copy stands behind the row it repeats, so MatchRow, which stops at the first hit,
      // answers with the earlier row; a search for model value 0 can still reach this one. With no
      // row before it the name stays empty.
      if (!vTable.empty()) {
        oRow.csPrintSchemaName = vTable.back().csPrintSchemaName;
        oRow.fKeyword = vTable.back().fKeyword;
      }
      vTable.push_back(oRow);
      continue;
    }
    // Both values become one model value, so FindModelRow finds this row under VAL_UNSPECIFIED and
    // not under VAL_FIN_NONE. A list that names both gets two such rows.
    if (lValue == DataModelIds::VAL_UNSPECIFIED || lValue == DataModelIds::VAL_FIN_NONE) {
      oRow.csDisplayName = krcsNoneDisplayName;
      oRow.eModelValue = DataModelIds::VAL_UNSPECIFIED;
      oRow.csPrintSchemaName = u"None";
      oRow.fKeyword = true;
      vTable.push_back(oRow);
      continue;
    }
    oRow.csDisplayName = kroEntry.csName;
    oRow.eModelValue = static_cast<DataModelIds::tagValueEnum>(lValue);
    const ValueNamePair* kpFound = nullptr;
    // The first hit ends the loop, so of two pairs with the same value the earlier one counts.
    // With cNames 0 the array is not read.
    for (size_t n = 0; n < cNames && kpFound == nullptr; ++n)
      if (kpNames[n].first == lValue) kpFound = &kpNames[n];
    if (kpFound != nullptr) {
      oRow.csPrintSchemaName = kpFound->second;
      oRow.fKeyword = true;
    } else {
      // A stored list may name a value this model never defined: that row
      // has no name to publish, and the others still do.
      if (!ValueId::DoesValueIdExist(static_cast<DataModelIds::tagValueEnum>(lValue))) {
        X_UNREACHABLE(u"The device capabilities list the value %ld, which the model does not define; it is left out.",
                      lValue);
        continue;
      }
      oRow.csPrintSchemaName =
          MakePrivateOptionName(ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetValueName());
      // The flag keeps this name apart from a keyword of the same spelling, because
      // OptionMatchesRow compares the prefix as well.
      oRow.fKeyword = false;
    }
    vTable.push_back(oRow);
  }
  return vTable;
}

CComBSTR AllocateString(LPCWSTR psz) {
  CComBSTR bstr;
  // SysAllocString answers null both for a null argument and for lack of memory. Null input leaves
  // here, so a null result below can only mean the latter. An empty text still gives an allocated
  // string of length 0.
  if (psz == nullptr) return bstr;
  BSTR bstrNew = SysAllocString(psz);
  if (bstrNew == nullptr) X_THROW_COM(E_OUTOFMEMORY, u"Unable to allocate a string for a Print Schema document.");
  // Attach takes over the new string without copying it, and the CComBSTR frees it later.
  bstr.Attach(bstrNew);
  return bstr;
}

CComBSTR GetRowPrefix(const PrintSchemaXmlDocument& kroDocument, const PrintSchemaOptionMapping& kroRow) {
  return kroRow.fKeyword ? kroDocument.GetKeywordsNsPrefix() : kroDocument.GetUserKeywordsNsPrefix();
}

bool OptionMatchesRow(const PrintSchemaXmlDocument& kroDocument, LPCWSTR pszLocalName, LPCWSTR pszPrefix,
                      const PrintSchemaOptionMapping& kroRow) {
  if (kroRow.csPrintSchemaName.Compare(pszLocalName != nullptr ? pszLocalName : u"") != 0) return false;
  const CComBSTR bstrPrefix = GetRowPrefix(kroDocument, kroRow);
  // An undeclared name space matches nothing.
  if (bstrPrefix.Length() == 0) return false;
  // The row's prefix is known to be non-empty here, so an option that came without a prefix cannot
  // match.
  return bstrPrefix == (pszPrefix != nullptr ? pszPrefix : u"");
}

const PrintSchemaOptionMapping* MatchRow(const PrintSchemaXmlDocument& kroDocument, LPCWSTR pszLocalName,
                                         LPCWSTR pszPrefix, const PrintSchemaOptionMappingTable& krvTable) {
  for (const PrintSchemaOptionMapping& kroRow : krvTable)
    if (OptionMatchesRow(kroDocument, pszLocalName, pszPrefix, kroRow)) return &kroRow;
  return nullptr;
}

// A run-time name decides alone: lValue is then ignored, and so is the row's name space, since
// just the local name is compared. Without such a name the model value decides, and the first of
// several rows with that value is returned.
const PrintSchemaOptionMapping* FindModelRow(const PrintSchemaOptionMappingTable& krvTable, LONG lValue,
                                             const CXString& krcsRunTimeOption) {
  for (const PrintSchemaOptionMapping& kroRow : krvTable) {
    const bool kfMatch = krcsRunTimeOption.IsEmpty()
                             ? kroRow.eModelValue == lValue
                             : kroRow.csPrintSchemaName.Compare(krcsRunTimeOption.GetLpcwstr()) == 0;
    if (kfMatch) return &kroRow;
  }
  return nullptr;
}

HRESULT FindTicketOption(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeatureName,
                         const PrintSchemaOptionMappingTable& krvTable, const PrintSchemaOptionMapping** ppkoRow) {
  if (ppkoRow == nullptr) return E_POINTER;
  *ppkoRow = nullptr;
  CComBSTR bstrFeature = AllocateString(pszFeatureName);
  CComBSTR bstrOption, bstrPrefix;
  const HRESULT hr = roTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix);
  // Anything but S_OK goes back unchanged with the row still null, so a caller must see S_OK
  // before it uses the row.
  if (hr != S_OK) return hr;
  *ppkoRow = MatchRow(roTicket, bstrOption, bstrPrefix, krvTable);
  return *ppkoRow != nullptr ? S_OK : S_FALSE;
}

// The new feature joins the root only at the end, so an exception on the way leaves no half-filled
// feature in the document. The former feature is already gone by then.
void PublishPickOneFeature(PrintCapabilitiesXmlDocument& roCapabilities, LPCWSTR pszFeatureName,
                           const CXString& krcsDisplayName, const PrintSchemaOptionMappingTable& krvTable,
                           const OptionPropertyWriter* pkoProperties) {
  // The document never holds the feature twice.
  roCapabilities.DeleteFeatureNodeIfExists(roCapabilities.GetKeywordsNsPrefix(), pszFeatureName);
  CComBSTR bstrFeature = AllocateString(pszFeatureName);
  CComBSTR bstrDisplayName = AllocateString(krcsDisplayName);
  CComPtr<IXMLDOMElement> pFeature;
  roCapabilities.CreatePickOneFeature(bstrFeature, bstrDisplayName, &pFeature);
  const CComBSTR bstrConstrained = AllocateString(u"None");
  for (size_t n = 0; n < krvTable.size(); ++n) {
    const PrintSchemaOptionMapping& kroRow = krvTable[n];
    CComBSTR bstrOption = AllocateString(kroRow.csPrintSchemaName);
    CComBSTR bstrOptionDisplayName = AllocateString(kroRow.csDisplayName);
    CComBSTR bstrPrefix = GetRowPrefix(roCapabilities, kroRow);
    if (pkoProperties == nullptr) {
      roCapabilities.CreateAndAppendOption(bstrOption, bstrPrefix, bstrOptionDisplayName, bstrConstrained,
                                           pFeature);
      continue;
    }
    CComPtr<IXMLDOMElement> pOption;
    roCapabilities.CreateOption(bstrOption, bstrPrefix, bstrOptionDisplayName, bstrConstrained, &pOption);
    // n is the row's index in the table, so a writer that keeps its own data per row must hold it
    // in the table's order.
    pkoProperties->AppendProperties(roCapabilities, pOption, n);
    roCapabilities.AppendChild(pFeature, pOption);
  }
  roCapabilities.AppendChildToRootNode(pFeature);
}

void WriteTicketOption(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeatureName,
                       const PrintSchemaOptionMapping& kroRow, const OptionPropertyWriter* pkoProperties,
                       size_t nRow) {
  // The old feature goes before the new pair is made, so a failure thrown below leaves the ticket
  // without the feature.
  roTicket.DeleteFeatureNodeIfExists(roTicket.GetKeywordsNsPrefix(), pszFeatureName);
  CComBSTR bstrFeature = AllocateString(pszFeatureName);
  CComBSTR bstrOption = AllocateString(kroRow.csPrintSchemaName);
  CComPtr<IXMLDOMElement> pFeature, pOption;
  const HRESULT hr = roTicket.CreateFeatureOptionPair(true, bstrFeature, kroRow.fKeyword, bstrOption, &pFeature, &pOption);
  if (hr < 0) X_THROW_COM(hr, u"%s", FormatFailedHresult(u"PtPcSchema::WriteTicketOption", hr).GetLpcwstr());
  if (pkoProperties != nullptr) pkoProperties->AppendProperties(roTicket, pOption, nRow);
  roTicket.AppendChildToRootNode(pFeature);
}

HRESULT InsertAsFirstChildOfRoot(PrintSchemaXmlDocument& roDocument, IXMLDOMElement* pElement) {
  IXMLDOMNode* pRoot = roDocument.GetRootNode();
  if (pRoot == nullptr) X_THROW_COM(E_PENDING, u"OrdanComException: ");
  XmlRef<IXMLDOMNode> pFirstChild;
  HRESULT hr = pRoot->get_firstChild(pFirstChild);
  // MSXML answers S_FALSE, which is not negative, for a root without children, so that case passes
  // this test with a null first child.
  if (hr < 0) X_THROW_COM(hr, u"OrdanComException: ");
  // A root without children takes the element as its only child.
  hr = pRoot->insertBefore(pElement, pFirstChild.get());
  if (hr < 0) X_THROW_COM(hr, u"OrdanComException: ");
  return hr;
}

CXString LoadProductString(OrdanPtProvider& roProvider, UINT uId) {
  return roProvider.GetProductStringLoader().LoadStringW(uId);
}

CXString GetSystemMessageText(HRESULT hr) { return GetSystemTextForCode(hr, u"Unknown value"); }

CXString FormatFailedHresult(LPCWSTR pszMethod, HRESULT hr) {
  CXString csMessage;
  // The cast lets %x print the code in its usual form: E_FAIL appears as 0x80004005. A null method
  // name leaves nothing before the colon.
  csMessage.Format(u"%s: Failed with HRESULT = 0x%x\n\nMessage: %s", pszMethod != nullptr ? pszMethod : u"",
                   static_cast<unsigned>(hr), GetSystemMessageText(hr).GetLpcwstr());
  return csMessage;
}

void ReportIfFailed(LPCWSTR pszMethod, HRESULT hr) {
  // Success codes other than S_OK, such as S_FALSE with its value 1, also pass without a report.
  if (hr >= 0) return;
  X_ASSERT(false, u"%s", FormatFailedHresult(pszMethod, hr).GetLpcwstr());
}

HRESULT ReportComException(const OrdanComException& kroException) {
  X_ASSERT(((HRESULT)(kroException.GetHresult())) >= 0, u"%s",
           OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
  return kroException.GetHresult();
}

}  // namespace PtPcSchema
