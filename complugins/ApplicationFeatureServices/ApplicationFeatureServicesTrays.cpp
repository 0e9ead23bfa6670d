// The tray operations of the application feature services: the user's
// mapping entries win over the tray map built from the bin cache.
#include <algorithm>

#include "ApplicationFeatureServices.h"
#include "CXString.h"
#include "FeatureId.h"
#include "MSDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "ProductStringLoader.h"
#include "TrayHandler.h"

namespace DM = DataModelIds;

namespace {

// This bin bypasses both lists in GetTrayValueId and in IsTraySupported, so a user's entry for 15
// changes neither answer. GetTrayEnum has no such case and looks 15 up like any other bin.
constexpr unsigned int kuiAfsAutomaticBin = 15;  // DMBIN_FORMSOURCE

// The handler, its lists read; null after the failed check when there is none.
TrayHandler* AfsLoadedTrays(TrayHandler* pTrayHandler) {
  if (pTrayHandler == nullptr) {
    X_ASSERT(pTrayHandler);
    return nullptr;
  }
  // A built tray list is answered as it stands; the handler guards its own
  // re-entry while it builds one.
  if (!pTrayHandler->IsTrayListBuilt()) pTrayHandler->LoadTraysOnce();
  return pTrayHandler;
}

// The user's entry for a bin, or null. With two entries for one bin the earlier in the vector
// wins.
const _tag_InputBinRec* AfsMappingOfBin(TrayHandler& roTrays, unsigned int uiMsTrayId) {
  const std::vector<_tag_InputBinRec>& krvEntries = roTrays.GetMappingEntries();
  const auto it = std::find_if(krvEntries.begin(), krvEntries.end(),
                               [uiMsTrayId](const _tag_InputBinRec& kro) { return kro.wBinId == uiMsTrayId; });
  // The result points into the handler's own vector, so it must not be kept across a change of the
  // entries, such as the assignment in PersistMappedTrayInformation.
  return it != krvEntries.end() ? &*it : nullptr;
}

// The same search from the other side. Several bins may be mapped to one tray; the first in vector
// order answers, which need not be the lowest bin id.
const _tag_InputBinRec* AfsMappingOfTray(TrayHandler& roTrays, DM::tagValueEnum eTray) {
  const std::vector<_tag_InputBinRec>& krvEntries = roTrays.GetMappingEntries();
  const auto it = std::find_if(krvEntries.begin(), krvEntries.end(),
                               [eTray](const _tag_InputBinRec& kro) { return kro.eTrayValue == eTray; });
  return it != krvEntries.end() ? &*it : nullptr;
}

// The first tray-map entry (ascending bin id) of the value.
const TrayHandler::TrayMap::value_type* AfsMapEntryOfTray(const TrayHandler& kroTrays, const ValueId& kroTray) {
  // The map is keyed by bin id, so a search by value has to walk it. If bins 3 and 7 both carry
  // the value, the entry of 3 is returned.
  for (const auto& kroEntry : kroTrays.GetTrayMap())
    if (kroEntry.second.first == kroTray) return &kroEntry;
  return nullptr;
}

}  // namespace

// Makes the handler on first use and keeps it. With fRecreate a new one takes its place, and
// pointers returned by earlier calls are then dangling.
TrayHandler* ApplicationFeatureServices::GetTrayHandler(bool fRecreate) {
  if (!m_apoTrayHandler || fRecreate) {
    // The devmode reader is taken first: taking it may reload the page sizes.
    AttributeBytesReader* pReader = GetDevmodeReader(false);
    // The new handler is complete before the old one is destroyed, so a constructor that throws
    // leaves the old one in place.
    m_apoTrayHandler =
        std::make_unique<TrayHandler>(m_pProductStringLoader, GetMSDeviceCapabilities(), m_hPrinter, pReader);
  }
  return m_apoTrayHandler.get();
}

// Looks in the user's entries first, then in the tray map. If the user mapped a tray to bin 260
// and the map holds it at 257, the answer is 260, or 257 with fIgnoreMapping.
unsigned int ApplicationFeatureServices::GetMsTrayId(const ValueId& kroTray, bool fIgnoreMapping) {
  TrayHandler* pTrays = AfsLoadedTrays(GetTrayHandler(false));
  if (pTrays == nullptr) return 0;
  if (!fIgnoreMapping) {
    // Entries are matched by the enum value alone, while the map search below compares whole
    // ValueId objects.
    if (const _tag_InputBinRec* kpEntry = AfsMappingOfTray(*pTrays, kroTray.GetValueEnum())) return kpEntry->wBinId;
  }
  const auto* kpMapEntry = AfsMapEntryOfTray(*pTrays, kroTray);
  // 0 stands for "no bin" here, the same answer as without a handler.
  return kpMapEntry != nullptr ? kpMapEntry->first : 0;
}

ValueId ApplicationFeatureServices::GetTrayValueId(unsigned int uiMsTrayId) {
  TrayHandler* pTrays = GetTrayHandler(false);
  // The automatic bin is automatic whatever the trays are: they are read for
  // it only when the read changes what is stored, as it always did.
  if (pTrays != nullptr && uiMsTrayId == kuiAfsAutomaticBin && !pTrays->LoadDeletesCaches())
    return ValueId(DM::VAL_MEDIA_AUTOMATIC);
  // A null handler also comes this way, since the test above lets it through without a report; the
  // failed check is raised in AfsLoadedTrays.
  pTrays = AfsLoadedTrays(pTrays);
  if (pTrays == nullptr) return ValueId(DM::VAL_UNSPECIFIED);
  // Asked again after the load and ahead of the mapping search, so both paths give bin 15 the same
  // answer.
  if (uiMsTrayId == kuiAfsAutomaticBin) return ValueId(DM::VAL_MEDIA_AUTOMATIC);
  if (const _tag_InputBinRec* kpEntry = AfsMappingOfBin(*pTrays, uiMsTrayId)) return ValueId(kpEntry->eTrayValue);
  const auto it = pTrays->GetTrayMap().find(uiMsTrayId);
  // A bin found in neither list counts as automatic, so this result cannot tell an unknown bin
  // from the automatic one. IsTraySupported can, and so can GetTrayEnum, which gives
  // VAL_UNSPECIFIED for it.
  return it != pTrays->GetTrayMap().end() ? it->second.first : ValueId(DM::VAL_MEDIA_AUTOMATIC);
}

DM::tagValueEnum ApplicationFeatureServices::GetTrayEnum(unsigned int uiMsTrayId) {
  TrayHandler* pTrays = AfsLoadedTrays(GetTrayHandler(false));
  if (pTrays == nullptr) return DM::VAL_UNSPECIFIED;
  if (const _tag_InputBinRec* kpEntry = AfsMappingOfBin(*pTrays, uiMsTrayId)) return kpEntry->eTrayValue;
  const auto it = pTrays->GetTrayMap().find(uiMsTrayId);
  return it != pTrays->GetTrayMap().end() ? it->second.first.GetValueEnum() : DM::VAL_UNSPECIFIED;
}

DM::tagValueEnum ApplicationFeatureServices::GetTrayMediaType(const ValueId& kroTray) {
  TrayHandler* pTrays = AfsLoadedTrays(GetTrayHandler(false));
  return pTrays != nullptr ? pTrays->GetTrayMediaType(kroTray) : DM::VAL_UNSPECIFIED;
}

// True when the tray value's keyword is also a value of the media type feature. The tray lists
// play no part in this, so they are not loaded; the handler only has to exist.
bool ApplicationFeatureServices::IsTrayMediaType(const ValueId& kroTray) {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return false;
  }
  const DM::tagValueEnum eTray = kroTray.GetValueEnum();
  // Checked first, so that the keyword below is asked only of a value that exists.
  if (!ValueId::DoesValueIdExist(eTray)) return false;
  return ValueId::DoesValueIdExist(FeatureId(DM::FEAT_MEDIA_TYPE), ValueId(eTray).GetAsQtsyString());
}

CXString ApplicationFeatureServices::GetTrayName(unsigned int uiMsTrayId) {
  TrayHandler* pTrays = AfsLoadedTrays(GetTrayHandler(false));
  // An empty name is the answer without a handler.
  return pTrays != nullptr ? pTrays->GetTrayName(uiMsTrayId) : CXString();
}

CXString ApplicationFeatureServices::GetTrayName(const ValueId& kroTray, bool fIgnoreMapping) {
  TrayHandler* pTrays = AfsLoadedTrays(GetTrayHandler(false));
  return pTrays != nullptr ? pTrays->GetTrayName(kroTray, fIgnoreMapping) : CXString();
}

bool ApplicationFeatureServices::IsTraySupported(unsigned int uiMsTrayId) {
  TrayHandler* pTrays = AfsLoadedTrays(GetTrayHandler(false));
  if (pTrays == nullptr) return false;
  // Placed after the handler check: without a handler not even the automatic bin is supported.
  if (uiMsTrayId == kuiAfsAutomaticBin) return true;
  return AfsMappingOfBin(*pTrays, uiMsTrayId) != nullptr || pTrays->GetTrayMap().count(uiMsTrayId) != 0;
}

bool ApplicationFeatureServices::IsTraySupported(const ValueId& kroTray) {
  TrayHandler* pTrays = AfsLoadedTrays(GetTrayHandler(false));
  if (pTrays == nullptr) return false;
  if (kroTray.GetValueEnum() == DM::VAL_MEDIA_AUTOMATIC) return true;
  // Either list is enough: a tray the user mapped counts as supported even when the bin cache does
  // not know it.
  return AfsMappingOfTray(*pTrays, kroTray.GetValueEnum()) != nullptr || AfsMapEntryOfTray(*pTrays, kroTray) != nullptr;
}

// Names the entry with the product's string for the tray value, or with an empty name when there
// is no string loader, then goes on to the overload that takes a name.
void ApplicationFeatureServices::SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId) {
  const CXString csName = m_pProductStringLoader != nullptr
                              ? m_pProductStringLoader->GetStringForValue(kroTray.GetValueEnum())
                              : CXString();
  SetMsTrayId(kroTray, uiMsTrayId, csName);
}

void ApplicationFeatureServices::SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId,
                                             const CXString& krcsName) {
  // Unlike the lookups above, the setters hand the change to the handler without having the tray
  // list loaded first.
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return;
  }
  pTrays->SetMsTrayId(kroTray, uiMsTrayId, krcsName);
}

void ApplicationFeatureServices::SetMsTrayId(DM::tagValueEnum eTray, unsigned int uiMsTrayId,
                                             const CXString& krcsName) {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return;
  }
  pTrays->SetMsTrayId(eTray, uiMsTrayId, krcsName);
}

void ApplicationFeatureServices::ClearTrayMappings(bool fRecreate) {
  // With fRecreate the handler is replaced first, so the clearing is done on the new one.
  TrayHandler* pTrays = GetTrayHandler(fRecreate);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return;
  }
  pTrays->ClearTrayMap();
}

void ApplicationFeatureServices::UpdateTraysWithMediaTypes() {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return;
  }
  pTrays->UpdateTraysWithMediaTypes();
}

bool ApplicationFeatureServices::IsTrayMappingEnabled() {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return false;
  }
  // Only the user's entries decide the answer, so they are read by themselves and no tray list is
  // built for it.
  pTrays->LoadTrayMappings();
  return !pTrays->GetMappingEntries().empty();
}

void ApplicationFeatureServices::GetMappedTrays(InputBinVector& rvMappedTrays) {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return;
  }
  // The caller gets a copy and may edit it freely; PersistMappedTrayInformation brings it back.
  // Without a handler the caller's vector keeps its former content.
  rvMappedTrays = pTrays->GetMappingEntries();
}

bool ApplicationFeatureServices::PersistMappedTrayInformation(const CXString& krcsDriverEmulation) {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return false;
  }
  // Saves the entries the handler holds at this moment; the overload below puts the caller's in
  // their place first.
  return pTrays->SaveTrayMappings(krcsDriverEmulation);
}

bool ApplicationFeatureServices::PersistMappedTrayInformation(const CXString& krcsDriverEmulation,
                                                              InputBinVector& rvMappedTrays) {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return false;
  }
  // The entries are replaced before the save and stay replaced when it returns false, so later
  // lookups already follow the new mapping.
  pTrays->GetMappingEntries() = rvMappedTrays;
  // The handler keeps the name it saved under.
  return pTrays->SaveTrayMappings(krcsDriverEmulation);
}

CXString ApplicationFeatureServices::GetMappingDriverEmulation() {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return CXString();
  }
  // The name is given only while there are entries it can belong to; an empty mapping answers with
  // an empty string.
  return pTrays->GetMappingEntries().empty() ? CXString() : pTrays->GetMappingDriverEmulation();
}

CXString ApplicationFeatureServices::GetMappingEntriesDebug(unsigned int uiMsTrayId) {
  TrayHandler* pTrays = GetTrayHandler(false);
  if (pTrays == nullptr) {
    X_ASSERT(pTrays);
    return CXString(u"No mapping debug entries");
  }
  const _tag_InputBinRec* kpEntry = AfsMappingOfBin(*pTrays, uiMsTrayId);
  // The cast matches the %d of the format: bin 260 without an entry gives "Unmapped (260)".
  if (kpEntry == nullptr) return CXString::FormatString(u"Unmapped (%d)", int(uiMsTrayId));
  // An entry may hold a value that has no ValueId; its keyword is then left empty and the text
  // ends in mapped to "".
  const CXString csKeyword =
      ValueId::DoesValueIdExist(kpEntry->eTrayValue) ? ValueId(kpEntry->eTrayValue).GetAsQtsyString() : CXString();
  // The temporary string made from szBinName lives until the end of this full expression, so its
  // character pointer is valid throughout the formatting.
  return CXString::FormatString(u"\"%s\" (%d) is mapped to \"%s\"", CXString(kpEntry->szBinName).GetLpcwstr(),
                                int(uiMsTrayId), csKeyword.GetLpcwstr());
}
