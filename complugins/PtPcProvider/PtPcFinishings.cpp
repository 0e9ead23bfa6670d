/*
 * Carries finishings between the provider's attribute list and the stapling, hole-punch and bind
 * or fold features of the documents. On the way from a ticket, ReadTicketEdit turns an option into
 * a value and a taken flag, and EditProviderFinishings changes one kind's entry in the list and
 * writes the whole list back. On the way to a ticket, WriteFeatureFromFinishings picks that kind's
 * value from the same list and writes the table's option for it. The kinds share one list, so an
 * edit of one must leave the entries of the others alone.
 */
#include "PtPcFinishings.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "ComBstr.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "XDevmode.h"
#include "FinisherDBEntry.h"
#include "FinisherDBPunchEntry.h"
#include "OrdanPtProvider.h"
#include "PrintTicketXmlDocument.h"
#include "Printer.h"
#include "ProductData.h"

namespace DM = DataModelIds;

namespace {

constexpr BYTE kbListOfValues = 0;
constexpr HRESULT khrNotFound = static_cast<HRESULT>(0x80070490);

// One pair of the table below, which is searched in both directions. No name and no value may
// occur twice, or the way back would give a different partner.
struct LandscapeStaple {
  LPCWSTR pszOption;
  LONG lValue;  // the portrait value the landscape position is
};

// A landscape page's corner or edge as the portrait sheet names it.
constexpr LandscapeStaple kaLandscapeStaples[] = {
    {u"StapleTopLeft", DM::VAL_FIN_1_STAPLE_BL},    {u"StapleTopRight", DM::VAL_FIN_1_STAPLE_TL},
    {u"StapleBottomLeft", DM::VAL_FIN_1_STAPLE_BR}, {u"StapleBottomRight", DM::VAL_FIN_1_STAPLE_TR},
    {u"StapleDualLeft", DM::VAL_FIN_2_STAPLE_B},   {u"StapleDualRight", DM::VAL_FIN_2_STAPLE_T},
    {u"StapleDualTop", DM::VAL_FIN_2_STAPLE_L},    {u"StapleDualBottom", DM::VAL_FIN_2_STAPLE_R},
};

}  // namespace

namespace PtPcFinishings {

bool IsOfKind(Kind eKind, LONG lValue) {
  const auto keValue = static_cast<DM::tagValueEnum>(lValue);
  switch (eKind) {
    case Kind::Stapling:
      return FinisherDBEntry::isStaplingValue(keValue);
    case Kind::HolePunch:
      return FinisherDBPunchEntry::isHolePunchValue(keValue);
    case Kind::BindFold:
      return FinisherDBEntry::isBindFoldValue(keValue);
  }
  return false;
}

// A list without a finishings collection and one with an empty collection both give no items, so
// callers cannot tell the two apart.
Items ReadFinishings(const AttributeBytesIndexedList& kroList) {
  AttributeBytesIndexedList oFinishings;
  if (!kroList.GetCollection(AttributeBytesFeatureId(DM::FEAT_FINISHINGS), oFinishings)) return Items();
  return oFinishings.GetListOfValues();
}

// Writes the items as one new collection, numbered from 0 by their position, so an erased item
// leaves no gap in the ids. An item is stored by name only if it has the dynamic value and a name;
// otherwise its number is stored and a name it may carry is dropped.
void WriteFinishings(AttributeBytesIndexedList& roList, const Items& krvItems) {
  AttributeBytesIndexedList oFinishings;
  for (size_t n = 0; n < krvItems.size(); ++n) {
    const AttributeBytesListOfValuesItemId koId(static_cast<LONG>(n));
    if (krvItems[n].first == DM::VAL_FIRST_DYNAMIC_ENUM_VALUE && !krvItems[n].second.IsEmpty())
      oFinishings.SetAttributeBytes(koId, AttributeBytesOptionValue(AttributeBytesNewValueId(krvItems[n].second)));
    else
      oFinishings.SetAttributeBytes(koId, AttributeBytesOptionValue(AttributeBytesValueId(krvItems[n].first)));
  }
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(oFinishings);
  // oRaw is moved into the list value and must not be used after this.
  roList.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_FINISHINGS),
                           AttributeBytesListValue(kbListOfValues, std::move(oRaw)));
}

// Answers whether rvItems changed, which tells the caller whether to write it back. It handles at
// most one entry per call; further entries of the same kind stay as they are.
bool EditFinishings(Items& rvItems, Kind eKind, bool fValueTaken, LONG lValue, bool fQuillon) {
  if (rvItems.empty()) {
    if (fValueTaken) {
      rvItems.emplace_back(lValue, CXString());
      return true;
    }
    // Nothing is chosen and nothing is stored: for this controller family the list stays empty,
    // for the others it receives an explicit VAL_FIN_NONE.
    if (fQuillon) return false;
    rvItems.emplace_back(DM::VAL_FIN_NONE, CXString());
    return true;
  }
  if (fValueTaken) {
    for (Item& rItem : rvItems) {
      // VAL_FIN_NONE counts as a free place for any kind, since it must not remain beside a real
      // value. Setting a staple turns {VAL_FIN_NONE} into {staple}, and {punch, old staple} into
      // {punch, new staple}.
      if (!IsOfKind(eKind, rItem.first) && rItem.first != DM::VAL_FIN_NONE) continue;
      if (rItem.first == lValue) return false;
      rItem = Item(lValue, CXString());
      return true;
    }
    rvItems.emplace_back(lValue, CXString());
    return true;
  }
  for (auto it = rvItems.begin(); it != rvItems.end(); ++it) {
    if (!IsOfKind(eKind, it->first)) continue;
    rvItems.erase(it);
    // Removing the staple from {staple, punch} leaves {punch}, but from {staple} it leaves
    // {VAL_FIN_NONE}, here whatever the controller family. The return must follow directly,
    // because erase has invalidated the iterator.
    if (rvItems.empty()) rvItems.emplace_back(DM::VAL_FIN_NONE, CXString());
    return true;
  }
  return false;
}

// False means either that the provider has no attribute list or that the edit changed nothing; in
// both cases nothing is written.
bool EditProviderFinishings(OrdanPtProvider& roProvider, Kind eKind, bool fValueTaken, LONG lValue) {
  AttributeBytesIndexedList* poList = roProvider.GetAttributeBytesIndexedListPtr();
  if (poList == nullptr) return false;
  Items vItems = ReadFinishings(*poList);
  const bool kfQuillon = roProvider.GetProductData().GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON;
  if (!EditFinishings(vItems, eKind, fValueTaken, lValue, kfQuillon)) return false;
  WriteFinishings(*poList, vItems);
  return true;
}

// 0 stands for a name that is not in the table, so a caller has to test for it before using the
// result as a value. The comparison is case-sensitive.
LONG LandscapeStapleValue(const CXString& krcsOption) {
  for (const LandscapeStaple& kroRow : kaLandscapeStaples)
    if (krcsOption.Compare(kroRow.pszOption) == 0) return kroRow.lValue;
  return 0;
}

LPCWSTR LandscapeStapleOption(LONG lValue) {
  for (const LandscapeStaple& kroRow : kaLandscapeStaples)
    if (kroRow.lValue == lValue) return kroRow.pszOption;
  return nullptr;
}

bool HasRotationCapability(OrdanPtProvider& roProvider, const PrintSchemaOptionMappingTable& krvTable) {
  std::vector<DM::tagValueEnum> vValues;
  vValues.reserve(krvTable.size());
  for (const PrintSchemaOptionMapping& kroRow : krvTable) vValues.push_back(kroRow.eModelValue);
  bool afFlags[6] = {false, false, false, false, false, false};
  // The call fills six flags together; only the first is the answer here.
  roProvider.GetProductData().DetermineFinishingCapabilities(vValues, afFlags[0], afFlags[1], afFlags[2], afFlags[3],
                                                             afFlags[4], afFlags[5]);
  return afFlags[0];
}

bool IsMobileDriver(OrdanPtProvider& roProvider) {
  Printer oPrinter;
  oPrinter.SetPrinterHandle(roProvider.GetPrinterHandle(), false);
  return oPrinter.IsOrdanRoamlineDriver();
}

// Both strings are emptied first, so after any answer but S_OK they hold nothing from an earlier
// read. Unlike PtPcSchema::FindTicketOption it hands out the raw names, which lets a caller deal
// with an option no table row matches.
HRESULT ReadTicketOption(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeatureName, CXString& rcsLocalName,
                         CXString& rcsPrefix) {
  rcsLocalName.Empty();
  rcsPrefix.Empty();
  CComBSTR bstrFeature = PtPcSchema::AllocateString(pszFeatureName);
  CComBSTR bstrOption, bstrPrefix;
  const HRESULT hr = roTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix);
  if (hr != S_OK) return hr;
  if (bstrOption.m_str != nullptr) rcsLocalName = CXString(bstrOption.m_str, int(bstrOption.Length()));
  if (bstrPrefix.m_str != nullptr) rcsPrefix = CXString(bstrPrefix.m_str, int(bstrPrefix.Length()));
  return S_OK;
}

HRESULT ReadTicketOrientation(PrintTicketXmlDocument& roTicket, LPCWSTR pszMethod, CXString& rcsOrientation) {
  CXString csPrefix;
  const HRESULT hr = ReadTicketOption(roTicket, u"PageOrientation", rcsOrientation, csPrefix);
  // A ticket without an orientation is an ordinary case and is not reported, yet the code is still
  // returned so that the caller can see it.
  if (hr != khrNotFound) PtPcSchema::ReportIfFailed(pszMethod, hr);
  return hr;
}

// An orientation left empty by an unsuccessful read counts as not landscape.
bool IsLandscapeOption(const CXString& krcsOrientation) {
  return krcsOrientation.Compare(u"Landscape") == 0 || krcsOrientation.Compare(u"ReverseLandscape") == 0;
}

// There are three outcomes. Without S_OK there is no option to act on; S_OK with rfValueTaken true
// gives the value to set; S_OK with false means the feature is to be switched off, either by the
// "None" row or because no row matched. rcsLocalName stays filled even for an unmatched option.
HRESULT ReadTicketEdit(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeatureName,
                       const PrintSchemaOptionMappingTable& krvTable, LPCWSTR pszValueName,
                       LPCWSTR pszFeatureText, CXString& rcsLocalName, bool& rfValueTaken, LONG& rlValue) {
  rfValueTaken = false;
  rlValue = 0;
  CXString csPrefix;
  const HRESULT hr = ReadTicketOption(roTicket, pszFeatureName, rcsLocalName, csPrefix);
  if (hr != S_OK) return hr;
  const PrintSchemaOptionMapping* kpoRow =
      PtPcSchema::MatchRow(roTicket, rcsLocalName.GetLpcwstr(), csPrefix.GetLpcwstr(), krvTable);
  if (kpoRow == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::ptpcdll,
                u"%s value, '%s%s', from the PrintTicket does not match any value known to the "
                u"PrintTicketProvider. %s will be disabled in devmode.",
                pszValueName, csPrefix.GetLpcwstr(), rcsLocalName.GetLpcwstr(), pszFeatureText);
  } else if (kpoRow->eModelValue != DataModelIds::VAL_UNSPECIFIED) {
    rfValueTaken = true;
    rlValue = kpoRow->eModelValue;
  }
  return S_OK;
}

HRESULT PublishFeature(OrdanPtProvider& roProvider, PrintCapabilitiesXmlDocument& roCapabilities,
                       LPCWSTR pszFeatureName, const CXString& krcsDisplayName,
                       const PrintSchemaOptionMappingTable& krvTable) {
  // Deleting comes before the tests, so a feature already in the document also disappears when
  // this driver or an empty table publishes none.
  roCapabilities.DeleteFeatureNodeIfExists(roCapabilities.GetKeywordsNsPrefix(), pszFeatureName);
  if (IsMobileDriver(roProvider) || krvTable.empty()) return S_OK;
  PtPcSchema::PublishPickOneFeature(roCapabilities, pszFeatureName, krcsDisplayName, krvTable);
  return S_OK;
}

// The ticket's feature is removed in every case. It stays absent for a mobile driver, an empty
// table, a missing attribute list or a list without finishings; a list that holds only other kinds
// gives "None" instead.
void WriteFeatureFromFinishings(OrdanPtProvider& roProvider, PrintTicketXmlDocument& roTicket, XDevmode& roXDevmode,
                                LPCWSTR pszFeatureName, Kind eKind, const PrintSchemaOptionMappingTable& krvTable,
                                bool fLandscapeRotation, LPCWSTR pszEmptyTableWarning) {
  roTicket.DeleteFeatureNodeIfExists(roTicket.GetKeywordsNsPrefix(), pszFeatureName);
  if (IsMobileDriver(roProvider)) return;
  if (krvTable.empty()) {
    X_DEBUG_MSG(DebugMessageCategories::ptpcdll, u"%s", pszEmptyTableWarning);
    return;
  }
  AttributeBytesIndexedList* poList = roProvider.GetAttributeBytesIndexedListPtr();
  if (poList == nullptr) return;
  const Items kvItems = ReadFinishings(*poList);
  if (kvItems.empty()) return;
  const PrintSchemaOptionMapping* kpoRemembered = nullptr;
  for (const Item& kroItem : kvItems) {
    if (!IsOfKind(eKind, kroItem.first)) continue;
    const PrintSchemaOptionMapping* kpoFound = nullptr;
    for (const PrintSchemaOptionMapping& kroRow : krvTable) {
      if (LONG(kroRow.eModelValue) == kroItem.first) {
        kpoFound = &kroRow;
        break;
      }
    }
    // The last item with a row wins: of two staples that are both in the table, the second is
    // written. A value without a row is reported only while no earlier item has matched.
    if (kpoFound != nullptr) {
      kpoRemembered = kpoFound;
    } else if (kpoRemembered == nullptr) {
      const bool fFound = false;
      X_ASSERT(fFound, u"%s: the finishings value %i of the Devmode has no option in this model.", pszFeatureName,
               int(kroItem.first));
    }
  }
  PrintSchemaOptionMapping oOption;
  if (kpoRemembered != nullptr) {
    oOption = *kpoRemembered;
    if (fLandscapeRotation) {
      const DEVMODEW* kpDevmode = roXDevmode.GetPPublicDevmode();
      LPCWSTR pszLandscape = LandscapeStapleOption(LONG(oOption.eModelValue));
      // dmOrientation 2 is DMORIENT_LANDSCAPE. A stored VAL_FIN_1_STAPLE_BL is then written as
      // "StapleTopLeft", the corner as seen on the turned page. The new name goes into the copy,
      // so the table keeps its own.
      if (kpDevmode != nullptr && kpDevmode->dmOrientation == 2 && pszLandscape != nullptr) {
        oOption.csPrintSchemaName = pszLandscape;
        oOption.fKeyword = true;
      }
    }
  } else {
    oOption.csPrintSchemaName = u"None";
    oOption.fKeyword = true;
  }
  PtPcSchema::WriteTicketOption(roTicket, pszFeatureName, oOption);
}

}  // namespace PtPcFinishings
