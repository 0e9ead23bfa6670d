#include "PrintTicketAttributeBytesReaderWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "Crc32.h"
#include "Devmode.h"
#include "ExceptionClasses.h"
#include "GlobalCaches.h"
#include "OemDevmodeLayout.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "PersistentAttributes.h"
#include "PrintTicketXmlDocument.h"

namespace {

// The property bag inside the private part (offsets from the part's start).
constexpr size_t kcbPart = OemDevmodeLayout::kdwSize;
constexpr size_t kdwCrcOffset = 56;
constexpr size_t kdwEntryCountOffset = 60;
constexpr size_t kdwFirstEntryOffset = 62;
constexpr size_t kcbEntryHeader = 4;
constexpr WORD kwKeyDataModelData = 1;      // the serialised persistent attributes
constexpr WORD kwKeyDataModelDataHash = 23;  // the writer's hash of them
constexpr size_t kcbHashCleared = 4;

constexpr size_t kcbSizeFields = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

constexpr WCHAR kszCorruptBag[] =
    u"XDevmode::GetOemDevmodeUsedSizeInBytes(): Devmode property bag corrupt - size appears larger than devmode.";

void PutWord(BYTE* pb, size_t uiValue) {
  pb[0] = static_cast<BYTE>(uiValue);
  pb[1] = static_cast<BYTE>(uiValue >> 8);
}

void PutDword(BYTE* pb, DWORD dwValue) {
  for (int i = 0; i < 4; ++i) pb[i] = static_cast<BYTE>(dwValue >> (8 * i));
}

DWORD PartCrc(const BYTE* kpbPart) {
  return Crc32::GetCrc(kpbPart + kdwEntryCountOffset, static_cast<DWORD>(kcbPart - kdwEntryCountOffset));
}

struct EntryData {
  size_t uiOffset;
  size_t cbLength;
};

// Entry 1's data as the reader takes it: the first entry of key 1, when its
// data is at most 5400 bytes and lies within the part.
std::optional<EntryData> FindDataModelEntry(const BYTE* kpbPart) {
  const size_t kcEntries = OemDevmodeLayout::ReadWord(kpbPart + kdwEntryCountOffset);
  size_t uiAt = kdwFirstEntryOffset;
  for (size_t i = 0; i < kcEntries; ++i) {
    if (uiAt + kcbEntryHeader > kcbPart) {
      X_DEBUG_MSG(DebugMessageCategories(), kszCorruptBag);
      return std::nullopt;
    }
    const WORD kwKey = OemDevmodeLayout::ReadWord(kpbPart + uiAt);
    const size_t kcbData = OemDevmodeLayout::ReadWord(kpbPart + uiAt + 2);
    const size_t kuiData = uiAt + kcbEntryHeader;
    if (kwKey == kwKeyDataModelData) {
      if (kcbData <= ORDAN_DEVMODE_ATTRIBUTE_BYTES_SIZE && kuiData + kcbData <= kcbPart)
        return EntryData{kuiData, kcbData};
      return std::nullopt;
    }
    uiAt = kuiData + kcbData;
  }
  return std::nullopt;
}

const AttributeBytesNameSpacesId& DocPropNameSpace() { return PersistentAttributes::GetDataModelDocPropNameSpaceId(); }

}  // namespace

PrintTicketAttributeBytesReaderWriter::PrintTicketAttributeBytesReaderWriter() = default;

PrintTicketAttributeBytesReaderWriter::PrintTicketAttributeBytesReaderWriter(PrintTicketXmlDocument* pPrintTicket,
                                                                             bool fBypassCache)
    : m_pPrintTicket(pPrintTicket), m_fBypassCache(fBypassCache) {}

PrintTicketAttributeBytesReaderWriter::~PrintTicketAttributeBytesReaderWriter() = default;

PrintTicketAttributeBytesReaderWriter& PrintTicketAttributeBytesReaderWriter::operator=(
    PrintTicketAttributeBytesReaderWriter& roOther) {
  if (this == &roOther) return *this;
  AttributeBytesReaderWriter::operator=(roOther);
  m_pPrintTicket = roOther.m_pPrintTicket;
  m_fBypassCache = roOther.m_fBypassCache;
  m_LastNameSpaceId = roOther.m_LastNameSpaceId;
  m_bufDevmode = roOther.m_bufDevmode;
  m_apoCachedList = std::move(roOther.m_apoCachedList);
  m_apoPersistentAttributes = std::move(roOther.m_apoPersistentAttributes);
  return *this;
}

const AttributeBytesIndexedList& PrintTicketAttributeBytesReaderWriter::GetAttributeBytesIndexedListRef() const {
  return const_cast<PrintTicketAttributeBytesReaderWriter*>(this)->GetAttributeBytesIndexedListRef();
}

AttributeBytesIndexedList& PrintTicketAttributeBytesReaderWriter::GetAttributeBytesIndexedListRef() {
  return GetAttributeBytesIndexedListRef(DocPropNameSpace());
}

void PrintTicketAttributeBytesReaderWriter::Dump() const {}

const AttributeBytesIndexedList& PrintTicketAttributeBytesReaderWriter::GetAttributeBytesIndexedListRef(
    AttributeBytesNameSpacesId oNameSpaceId) const {
  const AttributeBytesNameSpacesId koCopy(oNameSpaceId);
  return const_cast<PrintTicketAttributeBytesReaderWriter*>(this)->GetAttributeBytesIndexedListRef(koCopy);
}

AttributeBytesIndexedList& PrintTicketAttributeBytesReaderWriter::GetAttributeBytesIndexedListRef(
    AttributeBytesNameSpacesId oNameSpaceId) {
  const AttributeBytesNameSpacesId& koNameSpaceId = oNameSpaceId;
  if (!(koNameSpaceId.GetNameSpaceId() == DocPropNameSpace().GetNameSpaceId()))
    ORDAN_CHECK_FAIL_(
        Assert,
        "koNameSpaceId.GetNameSpaceId()==PersistentAttributes::GetDataModelDocPropNameSpaceId().GetNameSpaceId()", true,
        u"This is just a note, not an error.  This method is currently optimized for use with a single AttributeBytes "
        u"namespace. If you need to alternate between more than one, then this method should be enhanced to cache "
        u"each one used individually for better performance.");
  const LONG klNameSpace = koNameSpaceId.GetNameSpaceId();
  X_DEBUG_MSG(DebugMessageCategories(),
              u"PrintTicketAttributeBytesReaderWriter::Old NameSpaceId = %d, New NameSpaceId = %d, Existing Buffer = %s",
              m_LastNameSpaceId, klNameSpace, m_apoCachedList ? u"Present" : u"Absent");
  if (klNameSpace == m_LastNameSpaceId && m_apoCachedList) return *m_apoCachedList;

  X_DEBUG_MSG(DebugMessageCategories(), u"PrintTicketAttributeBytesReaderWriter::Switching name spaces");
  // Emptied in place: a reference handed out earlier stays valid.
  if (m_apoCachedList)
    m_apoCachedList->DeleteAllAttributeBytes();
  else
    m_apoCachedList = std::make_unique<AttributeBytesIndexedList>();
  m_LastNameSpaceId = -1;
  AttributeBytesIndexedList& roList = *m_apoCachedList;

  if (m_bufDevmode.empty() && m_pPrintTicket != nullptr) m_pPrintTicket->GetDevmodeFromPrintTicket(m_bufDevmode);
  if (m_bufDevmode.empty()) return roList;

  const BYTE* kpbPart = LocatePrivatePart(m_bufDevmode);
  if (kpbPart == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"PrintTicketAttributeBytesReaderWriter: the DEVMODE holds no private part of this driver; no "
                u"AttributeBytes read.");
    return roList;
  }
  const DWORD kdwCrc = PartCrc(kpbPart);
  if (OemDevmodeLayout::ReadDword(kpbPart + kdwCrcOffset) != kdwCrc) {
    X_ASSERT(0, u"CRC check failed for OemDevmode property bag. AttributeBytes cannot be read.");
    return roList;
  }
  if (!m_fBypassCache) GlobalCaches::CheckXDevmodeAttributeBytesIndexedListCache(koNameSpaceId, kdwCrc, roList);
  if (roList.IsEmpty() && ReadPersistentAttributes(kpbPart)) {
    try {
      AttributeBytesRawList oRawList;
      m_apoPersistentAttributes->GetAttributeBytesListForNameSpace(koNameSpaceId, oRawList);
      roList.ImportFromRawList(oRawList);
    } catch (const OrdanException& e) {
      // The user's DEVMODE, not ours: damaged settings read as none.
      ORDAN_CHECK_FAIL_(Assert, "0", true, u"The DEVMODE's AttributeBytes cannot be read: %s",
                        OrdanException::GetExceptionDescription(e));
      roList.DeleteAllAttributeBytes();
    }
  }
  if (!roList.IsEmpty()) m_LastNameSpaceId = klNameSpace;
  return roList;
}

bool PrintTicketAttributeBytesReaderWriter::ReadPersistentAttributes(const BYTE* kpbPart) {
  const std::optional<EntryData> koEntry = FindDataModelEntry(kpbPart);
  if (!koEntry) return false;
  X_DEBUG_MSG(DebugMessageCategories(),
              u"PrintTicketAttributeBytesReaderWriter::Found DEVMODE_KEY_DATAMODEL_DATA in PrintTicket");
  m_apoPersistentAttributes.reset();
  try {
    const ByteBuffer kbufState(kpbPart + koEntry->uiOffset, static_cast<DWORD>(koEntry->cbLength));
    m_apoPersistentAttributes = std::make_unique<PersistentAttributes>(kbufState, false, nullptr);
  } catch (const OrdanException& e) {
    ORDAN_CHECK_FAIL_(Assert, "0", true, u"The DEVMODE's AttributeBytes cannot be read: %s",
                      OrdanException::GetExceptionDescription(e));
    return false;
  }
  return true;
}

BYTE* PrintTicketAttributeBytesReaderWriter::LocatePrivatePart(ByteBuffer& rbufDevmode) {
  if (rbufDevmode.size() < kcbSizeFields) return nullptr;
  const BYTE* kpb = rbufDevmode.data();
  const size_t kcbClaimed = static_cast<size_t>(OemDevmodeLayout::ReadWord(kpb + offsetof(DEVMODEW, dmSize))) +
                            OemDevmodeLayout::ReadWord(kpb + offsetof(DEVMODEW, dmDriverExtra));
  if (rbufDevmode.size() < kcbClaimed) return nullptr;
  return reinterpret_cast<BYTE*>(GetOemDevmodeFromDevmode(reinterpret_cast<DEVMODEW*>(rbufDevmode.data())));
}

OEMDEV* PrintTicketAttributeBytesReaderWriter::GetOemDevmodeFromDevmode(DEVMODEW* pPublicDevmode) {
  if (pPublicDevmode == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer,
            u"GetOemDevmodeFromDevmode():  Invalid argument, NULL Pointer to Devmode.");
  return OemDevmodeLayout::FindInDriverExtra(reinterpret_cast<BYTE*>(pPublicDevmode) + pPublicDevmode->dmSize,
                                             pPublicDevmode->dmDriverExtra);
}

void PrintTicketAttributeBytesReaderWriter::ClearCachedIndexedList() {
  m_apoPersistentAttributes.reset();
  if (m_apoCachedList) m_apoCachedList->DeleteAllAttributeBytes();
  m_LastNameSpaceId = -1;
}

void PrintTicketAttributeBytesReaderWriter::SetDevmode(ByteBuffer& rbufDevmode) {
  m_bufDevmode = rbufDevmode;
  ClearCachedIndexedList();
}

DEVMODEW* PrintTicketAttributeBytesReaderWriter::GetPublicDevmodePtr() {
  return m_bufDevmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(m_bufDevmode.data());
}

void PrintTicketAttributeBytesReaderWriter::CommitChangesToPrintTicket() {
  // A list that came from the thread's cache left the settings unparsed.
  if (!m_apoPersistentAttributes && m_apoCachedList && m_LastNameSpaceId != -1) {
    const BYTE* kpbPart = LocatePrivatePart(m_bufDevmode);
    if (kpbPart != nullptr && OemDevmodeLayout::ReadDword(kpbPart + kdwCrcOffset) == PartCrc(kpbPart))
      ReadPersistentAttributes(kpbPart);
  }
  if (!m_apoPersistentAttributes) {
    ORDAN_CHECK_FAIL_(Assert, "m_apoPersistentAttributes.get()", true,
                      u"CommitChangesToPrintTicket() Error: No PersistentAttributes have been read from devmode. "
                      u"Can't update devmode.");
    return;
  }
  if (!(DocPropNameSpace().GetNameSpaceId() == m_LastNameSpaceId) || !m_apoCachedList) {
    ORDAN_CHECK_FAIL_(Assert, "PersistentAttributes::GetDataModelDocPropNameSpaceId()==m_LastNameSpaceId", true,
                      u"CommitChangesToPrintTicket() Error: Can't save specified namespace - this method currently "
                      u"only supports saving the DataModelDocPropNameSpace.");
    return;
  }
  // Built aside, so that a refused commit leaves the settings read as they were.
  AttributeBytesRawList oDocPropList;
  oDocPropList.ImportFromIndexedList(*m_apoCachedList);
  AttributeBytesRawList oDeviceCapabilitiesList;
  m_apoPersistentAttributes->GetAttributeBytesListForNameSpace(PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId(),
                                                               oDeviceCapabilitiesList);
  AttributeBytesNameSpaces oNameSpaces;
  oNameSpaces.SetNameSpaceAttributes(DocPropNameSpace(), oDocPropList);
  oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId(),
                                     oDeviceCapabilitiesList);
  auto apoNew = std::make_unique<PersistentAttributes>(*m_apoPersistentAttributes);
  apoNew->SetAttributeBytesNameSpaces(oNameSpaces);
  const ByteBuffer kbufState = apoNew->GetPersistentAttributesState();
  const DWORD dwSize = kbufState.getDword();
  if (!(dwSize <= ORDAN_DEVMODE_ATTRIBUTE_BYTES_SIZE)) {
    X_ASSERT(dwSize <= ORDAN_DEVMODE_ATTRIBUTE_BYTES_SIZE);
    return;
  }
  const ByteBuffer kbufOldDevmode = m_bufDevmode;
  if (!WritePersistedAttributesToDevmodePropertyBag(kbufState)) return;
  if (m_pPrintTicket != nullptr) {
    HRESULT hr = E_FAIL;
    try {
      hr = m_pPrintTicket->AddOrReplacePageDevmodeSnapshotInPrintTicket(GetPublicDevmodePtr());
    } catch (const OrdanComException& e) {
      hr = e.GetHresult();
    }
    if (FAILED(hr)) {
      // The snapshot is left as it was, so the DEVMODE goes back too.
      ORDAN_CHECK_FAIL_(Assert, "(((HRESULT)(hr)) >= 0)", true,
                        u"CommitChangesToPrintTicket() Error: the DEVMODE snapshot could not be written, 0x%x.", hr);
      m_bufDevmode = kbufOldDevmode;
      return;
    }
  }
  m_apoPersistentAttributes = std::move(apoNew);
}

bool PrintTicketAttributeBytesReaderWriter::WritePersistedAttributesToDevmodePropertyBag(ByteBuffer bufNewData) {
  if (!m_apoPersistentAttributes)
    ORDAN_CHECK_FAIL_(Assert, "m_apoPersistentAttributes.get()", true,
                      u"WritePersistedAttributesToDevmodePropertyBag() Error: No PersistentAttributes have been read "
                      u"from devmode. Can't update devmode.");
  ByteBuffer bufDevmode = m_bufDevmode;
  BYTE* pbPart = LocatePrivatePart(bufDevmode);
  if (pbPart == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "pOemDevmode", true,
                      u"WritePersistedAttributesToDevmodePropertyBag() Error: the DEVMODE holds no private part of "
                      u"this driver. Can't update devmode.");
    return false;
  }
  if (!WriteEntryIntoPart(pbPart, bufNewData)) return false;
  m_bufDevmode = std::move(bufDevmode);
  return true;
}

bool PrintTicketAttributeBytesReaderWriter::WriteEntryIntoPart(BYTE* pbPart, const ByteBuffer& krbufNewData) {
  const size_t kcbNew = krbufNewData.size();
  const size_t kcEntries = OemDevmodeLayout::ReadWord(pbPart + kdwEntryCountOffset);
  bool fWritten = false;
  size_t uiAt = kdwFirstEntryOffset;
  for (size_t i = 0; i < kcEntries; ++i) {
    if (uiAt + kcbEntryHeader > kcbPart) {
      X_DEBUG_MSG(DebugMessageCategories(), kszCorruptBag);
      break;
    }
    const WORD kwKey = OemDevmodeLayout::ReadWord(pbPart + uiAt);
    const size_t kcbOld = OemDevmodeLayout::ReadWord(pbPart + uiAt + 2);
    const size_t kuiData = uiAt + kcbEntryHeader;
    if (kwKey == kwKeyDataModelData && kcbOld <= ORDAN_DEVMODE_ATTRIBUTE_BYTES_SIZE && kuiData + kcbOld <= kcbPart) {
      // The new data must fit the part, and a longer entry may push only the
      // bag's zero padding out of it.
      const size_t kcbGrowth = kcbNew > kcbOld ? kcbNew - kcbOld : 0;
      const bool fFits = kcbNew <= ORDAN_DEVMODE_ATTRIBUTE_BYTES_SIZE && kuiData + kcbNew <= kcbPart &&
                         std::all_of(pbPart + kcbPart - kcbGrowth, pbPart + kcbPart, [](BYTE b) { return b == 0; });
      if (!fFits) {
        ORDAN_CHECK_FAIL_(Assert, "uiDataOffset + dwNewSize <= OEMDEV_SIZE", true,
                          u"WritePersistedAttributesToDevmodePropertyBag() Error: %u bytes of new AttributeBytes do "
                          u"not fit the devmode property bag at offset %u. Devmode not updated.",
                          static_cast<DWORD>(kcbNew), static_cast<DWORD>(kuiData));
        return false;
      }
      const size_t kcbTail = kcbPart - kuiData - kcbOld;
      const size_t kcbRoom = kcbPart - kuiData - kcbNew;
      std::memmove(pbPart + kuiData + kcbNew, pbPart + kuiData + kcbOld, std::min(kcbTail, kcbRoom));
      if (kcbNew < kcbOld) std::memset(pbPart + kcbPart - (kcbOld - kcbNew), 0, kcbOld - kcbNew);
      if (kcbNew > 0) std::memcpy(pbPart + kuiData, krbufNewData.data(), kcbNew);
      PutWord(pbPart + uiAt + 2, kcbNew);
      fWritten = true;
      uiAt = kuiData + kcbNew;
      continue;
    }
    if (kwKey == kwKeyDataModelDataHash && kuiData < kcbPart)
      std::memset(pbPart + kuiData, 0, std::min({kcbHashCleared, kcbOld, kcbPart - kuiData}));
    uiAt = kuiData + kcbOld;
  }
  if (!fWritten) {
    ORDAN_CHECK_FAIL_(Assert, "fFoundDataModelEntry", true,
                      u"WritePersistedAttributesToDevmodePropertyBag() Error: the devmode property bag has no "
                      u"DEVMODE_KEY_DATAMODEL_DATA entry to hold the AttributeBytes. Devmode not updated.");
    return false;
  }
  PutDword(pbPart + kdwCrcOffset, PartCrc(pbPart));
  return true;
}
