#pragma once
// What the three finishing handlers (staple, hole punch, bind) share: the
// model's "finishings" list as items in order, the one edit each handler
// makes to it for a ticket's option (of its own kind of value), and the
// landscape mapping of staple positions. "3" (6250) is no finishing and of
// no kind. Items created at run time keep their keyword.
#include <utility>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"
#include "PrintSchemaOptionMapping.h"

class AttributeBytesIndexedList;
class OrdanPtProvider;
class PrintCapabilitiesXmlDocument;
class PrintTicketXmlDocument;
class XDevmode;

namespace PtPcFinishings {

enum class Kind { Stapling, HolePunch, BindFold };

// One item of "finishings": its value and, for a run-time value, keyword.
typedef std::pair<LONG, CXString> Item;
typedef std::vector<Item> Items;

bool IsOfKind(Kind eKind, LONG lValue);

// The list's "finishings" items in order; none when it holds no list.
Items ReadFinishings(const AttributeBytesIndexedList& kroList);
void WriteFinishings(AttributeBytesIndexedList& roList, const Items& krvItems);

// The edit of a ticket's option: fValueTaken with lValue for an option of
// the kind, false for "None" or an option no row names. True when the
// items changed. An empty list becomes [v] or ["3"], except on the
// kvnd-quillon family, where it takes only a value.
bool EditFinishings(Items& rvItems, Kind eKind, bool fValueTaken, LONG lValue, bool fQuillon);

// Reads, edits and writes back the provider's "finishings"; true when it
// changed.
bool EditProviderFinishings(OrdanPtProvider& roProvider, Kind eKind, bool fValueTaken, LONG lValue);

// The model value of a staple option of a landscape ticket; 0 for a name
// the landscape table does not hold.
LONG LandscapeStapleValue(const CXString& krcsOption);
// The ticket option of a model value in a landscape DEVMODE; null for a
// value the table does not hold.
LPCWSTR LandscapeStapleOption(LONG lValue);

// The first result of the product's finishing capabilities over the
// table's model values: whether positions rotate for landscape.
bool HasRotationCapability(OrdanPtProvider& roProvider, const PrintSchemaOptionMappingTable& krvTable);

// True when the provider's printer is the mobile driver, which carries no
// finishing feature.
bool IsMobileDriver(OrdanPtProvider& roProvider);

// The option of the ticket's feature, local name and prefix: S_OK, or the
// look-up's code (0x80070490 when the ticket does not carry the feature).
HRESULT ReadTicketOption(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeatureName, CXString& rcsLocalName,
                         CXString& rcsPrefix);

// The ticket's "PageOrientation" option: S_OK with its name, or the
// look-up's code; a failure other than not-found is reported for pszMethod.
HRESULT ReadTicketOrientation(PrintTicketXmlDocument& roTicket, LPCWSTR pszMethod, CXString& rcsOrientation);
bool IsLandscapeOption(const CXString& krcsOrientation);

// The ticket's option of the feature as the edit's input: S_OK with the
// option's local name and, for a row of a model value, fValueTaken with the
// value (false for "None" and for an option no row names, the latter
// reported as "<pszValueName> value, '<prefix><name>', ... <pszFeatureText>
// will be disabled in devmode."); otherwise the look-up's code, as
// ReadTicketOption gives it.
HRESULT ReadTicketEdit(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeatureName,
                       const PrintSchemaOptionMappingTable& krvTable, LPCWSTR pszValueName,
                       LPCWSTR pszFeatureText, CXString& rcsLocalName, bool& rfValueTaken, LONG& rlValue);

// The capabilities' feature replaced by the table's options; none for the
// mobile driver or an empty table (S_OK then).
HRESULT PublishFeature(OrdanPtProvider& roProvider, PrintCapabilitiesXmlDocument& roCapabilities,
                       LPCWSTR pszFeatureName, const CXString& krcsDisplayName,
                       const PrintSchemaOptionMappingTable& krvTable);

// The ticket's feature written from "finishings": the row of the last item
// of the kind that a row names, "None" when the list has items but none
// named, nothing for an empty list, an empty table (after the warning) or
// the mobile driver. fLandscapeRotation renames a staple row for a
// landscape DEVMODE.
void WriteFeatureFromFinishings(OrdanPtProvider& roProvider, PrintTicketXmlDocument& roTicket, XDevmode& roXDevmode,
                                LPCWSTR pszFeatureName, Kind eKind, const PrintSchemaOptionMappingTable& krvTable,
                                bool fLandscapeRotation, LPCWSTR pszEmptyTableWarning);

}  // namespace PtPcFinishings
