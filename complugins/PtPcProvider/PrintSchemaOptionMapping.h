#pragma once
// What the feature handlers share when they talk to Print Schema documents:
// the record that maps one option to one model value, the builder of a
// finishing option table from the device's option list, and the few steps
// every handler takes the same way (fresh strings for the documents, one
// pick-one feature per capabilities document, one option per ticket, the
// report of a failed call). Prefixes are always asked of the document at the
// moment of use, never written as constants.
#include <utility>
#include <vector>

#include "CXString.h"
#include "ComBstr.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"

class OrdanPtProvider;
class PrintCapabilitiesXmlDocument;
class PrintSchemaXmlDocument;
class PrintTicketXmlDocument;
class IXMLDOMElement;
class OrdanComException;
struct _tag_OptionValueName;

struct PrintSchemaOptionMapping {
  // The device's own name of the option, or a product string ("None" row).
  CXString csDisplayName;
  // 5001 (the wildcard) for the "None" row.
  DataModelIds::tagValueEnum eModelValue = DataModelIds::VAL_UNSPECIFIED;
  // The option's local name in the document.
  CXString csPrintSchemaName;
  // True: the keywords name space; false: the maker's private one.
  bool fKeyword = false;
};

typedef std::vector<PrintSchemaOptionMapping> PrintSchemaOptionMappingTable;

namespace PtPcSchema {

// A model value and the Print Schema keyword a handler gives it.
typedef std::pair<LONG, LPCWSTR> ValueNamePair;

// The row of each device entry, in the device's order: 5001 and 6250 give
// the "None" row (model value 5001), a value the names table knows its
// keyword, any other the model's name of the value in the private name
// space. An entry of value 0 is reported with the unreachable message and
// repeats the previous row's name and flag with model value 0.
PrintSchemaOptionMappingTable BuildFinishingOptionTable(const std::vector<_tag_OptionValueName>& kvEntries,
                                                        const ValueNamePair* kpNames, size_t cNames,
                                                        const CXString& krcsNoneDisplayName,
                                                        LPCWSTR pszUnreachableMessage);

// A freshly allocated copy for the documents; E_OUTOFMEMORY is thrown as
// OrdanComException. Null stays null.
CComBSTR AllocateString(LPCWSTR psz);
inline CComBSTR AllocateString(const CXString& krcs) { return AllocateString(krcs.GetLpcwstr()); }

// The prefix of the row's name space in this document.
CComBSTR GetRowPrefix(const PrintSchemaXmlDocument& kroDocument, const PrintSchemaOptionMapping& kroRow);

// Exact, case-sensitive: the local name and the prefix of the row's name space.
bool OptionMatchesRow(const PrintSchemaXmlDocument& kroDocument, LPCWSTR pszLocalName, LPCWSTR pszPrefix,
                      const PrintSchemaOptionMapping& kroRow);
// The first row the option matches; null for none.
const PrintSchemaOptionMapping* MatchRow(const PrintSchemaXmlDocument& kroDocument, LPCWSTR pszLocalName,
                                         LPCWSTR pszPrefix, const PrintSchemaOptionMappingTable& krvTable);
// The first row of the model value or, for a value created at run time
// (krcsRunTimeOption not empty), of that option name; null for none.
const PrintSchemaOptionMapping* FindModelRow(const PrintSchemaOptionMappingTable& krvTable, LONG lValue,
                                             const CXString& krcsRunTimeOption);

// The rows of media entries (colours, types), in the entries' order.
template <class MediaEntry>
PrintSchemaOptionMappingTable MediaEntryRows(const std::vector<MediaEntry>& krvEntries) {
  PrintSchemaOptionMappingTable vTable;
  vTable.reserve(krvEntries.size());
  for (const MediaEntry& kroEntry : krvEntries)
    vTable.push_back(
        {kroEntry.m_strDisplayName, kroEntry.m_eValue, kroEntry.m_strMsOptionName, kroEntry.m_bIsMsKeyword});
  return vTable;
}

// What an option carries beyond its name (scored properties), appended
// before the option joins its feature; nRow is the option's row.
class OptionPropertyWriter {
 public:
  virtual ~OptionPropertyWriter() = default;
  virtual void AppendProperties(PrintSchemaXmlDocument& roDocument, IXMLDOMElement* pOption,
                                size_t nRow) const = 0;
};

// The ticket's option of the feature as a row of the table: S_OK with the
// row, S_FALSE (null) when no row matches, 0x80070490 (null) when the ticket
// does not carry the feature; other failures of the look-up as they come.
HRESULT FindTicketOption(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeatureName,
                         const PrintSchemaOptionMappingTable& krvTable, const PrintSchemaOptionMapping** ppkoRow);

// Replaces the capabilities' feature by a pick-one feature with one
// unconstrained option per row, in table order, appended to the root last.
void PublishPickOneFeature(PrintCapabilitiesXmlDocument& roCapabilities, LPCWSTR pszFeatureName,
                           const CXString& krcsDisplayName, const PrintSchemaOptionMappingTable& krvTable,
                           const OptionPropertyWriter* pkoProperties = nullptr);

// Replaces the ticket's feature by one holding the row's option (row nRow
// of the property writer's).
void WriteTicketOption(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeatureName,
                       const PrintSchemaOptionMapping& kroRow,
                       const OptionPropertyWriter* pkoProperties = nullptr, size_t nRow = 0);

// Places the element as the first child of the document's root, where
// parameter definitions and initialisers go. A failed read of the first
// child or insertion is thrown as OrdanComException with its HRESULT.
HRESULT InsertAsFirstChildOfRoot(PrintSchemaXmlDocument& roDocument, IXMLDOMElement* pElement);

// The product string of the id, through a loader asked for anew (an earlier
// one is no longer valid); empty when the library has none.
CXString LoadProductString(OrdanPtProvider& roProvider, UINT uId);

// "<method>: Failed with HRESULT = 0x<hr>\n\nMessage: <system text>".
CXString FormatFailedHresult(LPCWSTR pszMethod, HRESULT hr);
// Reports the failed check of a call whose result the handler checks; the
// handler goes on. Nothing for a success.
void ReportIfFailed(LPCWSTR pszMethod, HRESULT hr);
// The system's text for the code, "Unknown value" when it has none.
CXString GetSystemMessageText(HRESULT hr);

// A handler slot's end for a COM exception: a failure is reported as the
// failed check of its code, with the exception's description; the code is
// the slot's result.
HRESULT ReportComException(const OrdanComException& kroException);

}  // namespace PtPcSchema
