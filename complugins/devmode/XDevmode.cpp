#define ORDAN_FILE_CATEGORIES DebugMessageCategories::devmode
#include "XDevmode.h"

#include <cstring>
#include <utility>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "CXString.h"
#include "Crc32.h"
#include "Devmode.h"
#include "ExceptionClasses.h"
#include "GlobalCaches.h"
#include "Hash32.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PersistentAttributes.h"
#include "Printer.h"

namespace {

constexpr DWORD kdwXDevmodeCrcRangeSize = XDevmode::kdwOemDevmodeSize - XDevmode::kdwItemCountOffset;  // 5896
// Where the core drivers keep the size of their own private data.
constexpr DWORD kdwXDevmodePsSizeWordOffset = 114;
constexpr DWORD kdwXDevmodeGpdSizeWordOffset = 8;
constexpr DWORD kdwXDevmodeHeaderSize = 12;

WORD XDevmodeReadWord(const BYTE* kpb) { return static_cast<WORD>(kpb[0] | kpb[1] << 8); }

DWORD XDevmodeReadDword(const BYTE* kpb) {
  return static_cast<DWORD>(kpb[0]) | static_cast<DWORD>(kpb[1]) << 8 | static_cast<DWORD>(kpb[2]) << 16 |
         static_cast<DWORD>(kpb[3]) << 24;
}

void XDevmodeWriteWord(BYTE* pb, WORD w) {
  pb[0] = static_cast<BYTE>(w);
  pb[1] = static_cast<BYTE>(w >> 8);
}

void XDevmodeWriteDword(BYTE* pb, DWORD dw) {
  for (int i = 0; i < 4; ++i) pb[i] = static_cast<BYTE>(dw >> (8 * i));
}

// The candidate S bytes behind the public part, when the whole private part
// lies within dmDriverExtra and its size and signature match.
OEMDEV* XDevmodeCandidate(BYTE* pbPrivate, DWORD dwDriverExtra, DWORD dwCoreSize) {
  if (dwCoreSize == 0 || dwCoreSize + kdwXDevmodeHeaderSize >= dwDriverExtra) return nullptr;
  if (dwDriverExtra < dwCoreSize + XDevmode::kdwOemDevmodeSize) return nullptr;
  const BYTE* kpb = pbPrivate + dwCoreSize;
  if (XDevmodeReadDword(kpb) != XDevmode::kdwOemDevmodeSize) return nullptr;
  if (XDevmodeReadDword(kpb + 4) != XDevmode::kdwOemDevmodeSignature) return nullptr;
  return reinterpret_cast<OEMDEV*>(pbPrivate + dwCoreSize);
}

}  // namespace

XDevmode::XDevmode()
    : m_pOemDm(nullptr),
      m_pPublicDevmode(nullptr),
      m_lCachedNameSpaceId(-1),
      m_fDirty(false),
      m_fNeedsParse(false),
      m_fUseGlobalCaching(false),
      m_fItemsMatchOemDm(false) {}

XDevmode::XDevmode(DEVMODEW* pPublicDevmode) : XDevmode() {
  if (pPublicDevmode == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer, u"XDevmode():  Invalid argument, NULL pPublicDevmode.");
  m_fUseGlobalCaching = true;
  Initialize(pPublicDevmode);
}

XDevmode::~XDevmode() = default;

const AttributeBytesIndexedList& XDevmode::GetAttributeBytesIndexedListRef() const {
  return const_cast<XDevmode*>(this)->GetAttributeBytesIndexedListRef();
}

AttributeBytesIndexedList& XDevmode::GetAttributeBytesIndexedListRef() {
  return GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId());
}

void XDevmode::Dump() const {}

const AttributeBytesIndexedList& XDevmode::GetAttributeBytesIndexedListRef(
    AttributeBytesNameSpacesId koNameSpaceId) const {
  return const_cast<XDevmode*>(this)->GetAttributeBytesIndexedListRef(
      AttributeBytesNameSpacesId(koNameSpaceId));
}

AttributeBytesIndexedList& XDevmode::GetAttributeBytesIndexedListRef(
    AttributeBytesNameSpacesId koNameSpaceId) {
  const LONG klId = koNameSpaceId.GetNameSpaceId();
  if (m_apoCachedList && klId == m_lCachedNameSpaceId) return *m_apoCachedList;

  X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Switching name spaces");
  // Nothing below may leave a name space recorded for a list it did not fill.
  m_apoCachedList = std::make_unique<AttributeBytesIndexedList>();
  m_lCachedNameSpaceId = -1;
  if (m_pOemDm == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"XDevmode::GetAttributeBytesIndexedListRef(): no private DEVMODE part; the list is empty.");
    return *m_apoCachedList;
  }

  // The items are read (and the private part's CRC checked) before the
  // thread's list cache is asked: a part whose CRC fails must not borrow the
  // list of another part that carried the same CRC.
  InitializeMapOnFirstUse();
  const auto kitData = m_oItemMap.find(DEVMODE_KEY_DATAMODEL_DATA);
  if (kitData == m_oItemMap.end()) {
    X_DEBUG_MSG(
        DebugMessageCategories::devmode,
        u"XDevmode::GetAttributeBytesIndexedListRef(): DEVMODE_KEY_DATAMODEL_DATA was not found. This may "
        u"or may not be an error.");
    return *m_apoCachedList;
  }

  // The CRC at offset 56 names the items only while they are the part's.
  const bool kfCacheable = m_fUseGlobalCaching && m_fItemsMatchOemDm;
  const DWORD kdwCrc = GetStoredCrc();
  if (kfCacheable &&
      GlobalCaches::CheckXDevmodeAttributeBytesIndexedListCache(koNameSpaceId, kdwCrc, *m_apoCachedList)) {
    m_lCachedNameSpaceId = klId;
    return *m_apoCachedList;
  }

  const PersistentAttributes koState(*kitData->second, false, nullptr);
  AttributeBytesRawList oRawList;
  koState.GetAttributeBytesListForNameSpace(koNameSpaceId, oRawList);
  m_apoCachedList->ImportFromRawList(oRawList);
  m_lCachedNameSpaceId = klId;

  if (kfCacheable) {
    const bool kfDeviceCaps = koNameSpaceId == PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId();
    if (!kfDeviceCaps) X_ASSERT(koNameSpaceId == PersistentAttributes::GetDataModelDocPropNameSpaceId());
    GlobalCaches::AddXDevmodeAttributeBytesIndexedListCacheEntry(
        CXString(kfDeviceCaps ? u"XDevmodeDeviceCapsABILCache" : u"XDevmodeDocPropABILCache"), koNameSpaceId,
        kdwCrc, *m_apoCachedList);
  }
  return *m_apoCachedList;
}

bool XDevmode::Initialize(DEVMODEW* pPublicDevmode) {
  if (pPublicDevmode == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return false;
  }
  if (IsPublicDevmodeSizeValid(pPublicDevmode)) {
    pPublicDevmode->dmDeviceName[CCHDEVICENAME - 1] = 0;
    pPublicDevmode->dmFormName[CCHFORMNAME - 1] = 0;
  }
  return Initialize_impl(pPublicDevmode, GetOemDevmodeFromDevmode(pPublicDevmode));
}

bool XDevmode::Initialize_impl(DEVMODEW* pPublicDevmode, OEMDEV* pOemDm) {
  ResetBinding(pPublicDevmode, pOemDm);
  if (pOemDm != nullptr && XDevmodeReadDword(pOemDm->m_abBytes) == kdwOemDevmodeSize &&
      XDevmodeReadDword(pOemDm->m_abBytes + 4) == kdwOemDevmodeSignature) {
    if (GetStoredCrc() != 0 || XDevmodeReadWord(pOemDm->m_abBytes + kdwItemCountOffset) != 0) {
      m_fNeedsParse = true;
      return true;
    }
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"Note: XDevmode::Initialize(): No property bag data was found in devmode %p",
                static_cast<const void*>(pPublicDevmode));
    return false;
  }
  // A part that failed validation is never written to.
  m_pOemDm = nullptr;
  X_DEBUG_MSG(
      DebugMessageCategories::devmode,
      u"XDevmode::Initialize(): Public Devmode too small, OEMDEV signature failed, or is not from a Marrow "
      u"driver.");
  return false;
}

void XDevmode::ResetBinding(DEVMODEW* pPublicDevmode, OEMDEV* pOemDm) {
  m_pPublicDevmode = pPublicDevmode;
  m_pOemDm = pOemDm;
  m_oItemMap.clear();
  m_fDirty = false;
  DropCachedList();
  m_fNeedsParse = false;
  m_fItemsMatchOemDm = false;
}

bool XDevmode::InitializeWithUserDefaultDevmode(HANDLE hPrinter) {
  ByteBuffer bbCopy = Printer::GetRawUserDefaultDevmode(hPrinter);
  // The binding may point into the copy being replaced.
  ResetBinding(nullptr, nullptr);
  m_bbDefaultDevmodeIfOwned = std::move(bbCopy);
  X_ASSERT(m_bbDefaultDevmodeIfOwned.size() > 0, u"Failed to retrieve user default devmode.");
  const bool kfResult = Initialize(m_bbDefaultDevmodeIfOwned.empty()
                                       ? nullptr
                                       : reinterpret_cast<DEVMODEW*>(m_bbDefaultDevmodeIfOwned.data()));
  RestoreSavedIcmMethod();
  return kfResult;
}

void XDevmode::RestoreSavedIcmMethod() {
  LONG lIcmMethod = 0;
  if (!GetLongItem(DEVMODE_KEY_ICM_METHOD, lIcmMethod)) return;
  DEVMODEW* pPublicDevmode = GetPPublicDevmode();
  if (pPublicDevmode == nullptr) return;
  pPublicDevmode->dmICMMethod = static_cast<DWORD>(lIcmMethod);
  m_oItemMap.erase(DEVMODE_KEY_ICM_METHOD);
  m_fDirty = true;
  m_fItemsMatchOemDm = false;
  GenerateBinary(m_pOemDm);
}

DEVMODEW* XDevmode::GetPPublicDevmode() {
  X_ASSERT(
      m_pPublicDevmode,
      u"GetPPublicDevmode():  m_pPublicDevmode is NULL. This is probably a coding error such as failure to "
      u"initialize this XDevmode instance before trying to use it.");
  return m_pPublicDevmode;
}

bool XDevmode::IsPublicDevmodeSizeValid(const DEVMODEW* pPublicDevmode) {
  return pPublicDevmode->dmSize >= sizeof(DEVMODEW);
}

OEMDEV* XDevmode::GetOemDevmodeFromDevmode(DEVMODEW* pPublicDevmode) {
  if (pPublicDevmode == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer,
            u"GetOemDevmodeFromDevmode():  Invalid argument, NULL Pointer to Devmode.");
  if (!IsPublicDevmodeSizeValid(pPublicDevmode)) {
    X_ASSERT(
        IsPublicDevmodeSizeValid(pPublicDevmode),
        u"GetOemDevmodeFromDevmode():  Invalid argument: Devmode size, %u, is less than sizeof(DEVMODE).",
        static_cast<unsigned>(pPublicDevmode->dmSize));
    return nullptr;
  }
  BYTE* pbPrivate = reinterpret_cast<BYTE*>(pPublicDevmode) + pPublicDevmode->dmSize;
  const DWORD kdwDriverExtra = pPublicDevmode->dmDriverExtra;
  if (kdwDriverExtra > kdwXDevmodePsSizeWordOffset + 2) {
    const DWORD kdwPsSize = XDevmodeReadWord(pbPrivate + kdwXDevmodePsSizeWordOffset);
    if (OEMDEV* pOemDm = XDevmodeCandidate(pbPrivate, kdwDriverExtra, kdwPsSize)) return pOemDm;
  }
  if (kdwDriverExtra > kdwXDevmodeGpdSizeWordOffset + 2) {
    const DWORD kdwGpdSize = XDevmodeReadWord(pbPrivate + kdwXDevmodeGpdSizeWordOffset);
    return XDevmodeCandidate(pbPrivate, kdwDriverExtra, kdwGpdSize);
  }
  return nullptr;
}

DWORD XDevmode::GetDevmodeSize(const DEVMODEW* pPublicDevmode) {
  if (pPublicDevmode == nullptr) {
    X_ASSERT(pPublicDevmode, u"XDevmode::GetDevmodeSize(): Error: NULL pointer to devmode");
    return 0;
  }
  if (pPublicDevmode->dmSize == 0) {
    X_ASSERT(pPublicDevmode->dmSize,
             u"XDevmode::GetDevmodeSize(): Error: dmSize is zero. Uninitialized buffer?");
    return 0;
  }
  return static_cast<DWORD>(pPublicDevmode->dmSize) + pPublicDevmode->dmDriverExtra;
}

bool XDevmode::InitializeMapOnFirstUse() {
  if (m_pOemDm == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"Note: XDevmode::InitializeMapOnFirstUse(): OEMDEV is NULL.");
    m_fNeedsParse = false;
    return false;
  }
  if (!m_fNeedsParse) return true;
  m_fNeedsParse = false;

  const BYTE* kpbPart = m_pOemDm->m_abBytes;
  const DWORD kdwCrc = GetStoredCrc();
  const WORD kwCount = XDevmodeReadWord(kpbPart + kdwItemCountOffset);
  if ((kdwCrc != 0 || kwCount != 0) &&
      kdwCrc != Crc32::GetCrc(kpbPart + kdwItemCountOffset, kdwXDevmodeCrcRangeSize)) {
    X_DEBUG_MSG(
        DebugMessageCategories::devmode,
        u"XDevmode::InitializeMapOnFirstUse(): the CRC of the private DEVMODE part failed; its items are "
        u"dropped (a printer upgraded from an older driver can cause this).");
    return false;
  }

  if (m_fUseGlobalCaching) {
    if (const XDevmodePropertyBag* kpBag = GlobalCaches::CheckXDevmodePropertyBagCache(kdwCrc)) {
      for (const OdqSharedPtr<XDevmodeProperty>& krspItem : *kpBag)
        m_oItemMap.emplace(krspItem->first, krspItem->second);
      m_fItemsMatchOemDm = true;
      return true;
    }
  }

  XDevmodePropertyBag oBag;
  DWORD dwOffset = kdwFirstItemOffset;
  for (WORD i = 0; i < kwCount; ++i) {
    if (dwOffset + 4 > kdwOemDevmodeSize ||
        dwOffset + 4 + XDevmodeReadWord(kpbPart + dwOffset + 2) > kdwOemDevmodeSize) {
      X_DEBUG_MSG(
          DebugMessageCategories::devmode,
          u"XDevmode::InitializeMapOnFirstUse(): item %d of %d runs past the private DEVMODE part; the "
          u"items from it on are dropped.",
          static_cast<int>(i), static_cast<int>(kwCount));
      break;
    }
    const WORD kwId = XDevmodeReadWord(kpbPart + dwOffset);
    const WORD kwLength = XDevmodeReadWord(kpbPart + dwOffset + 2);
    OdqSharedPtr<ByteBuffer> spData = OdqSharedPtr<ByteBuffer>::Make(kpbPart + dwOffset + 4, DWORD(kwLength));
    m_oItemMap.emplace(kwId, spData);
    if (m_fUseGlobalCaching) oBag.push_back(OdqSharedPtr<XDevmodeProperty>::Make(kwId, std::move(spData)));
    dwOffset += 4 + kwLength;
  }
  if (m_fUseGlobalCaching) GlobalCaches::AddXDevmodePropertyBagCacheEntry(kdwCrc, oBag);
  m_fItemsMatchOemDm = true;
  return true;
}

const ByteBuffer* XDevmode::FindItem(WORD wId) {
  InitializeMapOnFirstUse();
  const auto kit = m_oItemMap.find(wId);
  return kit == m_oItemMap.end() ? nullptr : kit->second.get();
}

bool XDevmode::HasItem(WORD wId) { return FindItem(wId) != nullptr; }

bool XDevmode::GetStringItem(WORD wId, CXString& rcsValue) {
  const ByteBuffer* kpbufItem = FindItem(wId);
  if (kpbufItem == nullptr) return false;
  rcsValue = kpbufItem->getAsStringValue();
  return true;
}

bool XDevmode::GetLongItem(WORD wId, LONG& rlValue) {
  const ByteBuffer* kpbufItem = FindItem(wId);
  if (kpbufItem == nullptr) return false;
  rlValue = kpbufItem->getAsLongValue();
  return true;
}

bool XDevmode::StoreItem(WORD wId, const ByteBuffer& krbufData) {
  // The item's length is a 16-bit field of the private part.
  const bool kfFits = krbufData.size() <= kdwMaxItemDataSize;
  X_ASSERT(kfFits,
           u"XDevmode::StoreItem(): item %d of %u bytes does not fit the private DEVMODE; not stored.",
           static_cast<int>(wId), static_cast<unsigned>(krbufData.size()));
  if (!kfFits) return false;
  // Taken before anything changes: a state that cannot be read throws here.
  const DWORD kdwHash = wId == DEVMODE_KEY_DATAMODEL_DATA ? GetDataModelDataHash(krbufData) : 0;

  InitializeMapOnFirstUse();
  OdqSharedPtr<ByteBuffer> spData = OdqSharedPtr<ByteBuffer>::Make(krbufData);
  const auto kit = m_oItemMap.find(wId);
  if (kit == m_oItemMap.end()) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"    Adding Item: %d", static_cast<int>(wId));
    m_oItemMap.emplace(wId, std::move(spData));
  } else {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"    Updating Item: %d", static_cast<int>(wId));
    kit->second = std::move(spData);
  }
  m_fDirty = true;
  m_fItemsMatchOemDm = false;
  if (wId == DEVMODE_KEY_DATAMODEL_DATA) {
    DropCachedList();
    StoreItem(DEVMODE_KEY_DATAMODEL_DATA_HASH, ByteBuffer::createFromLongValue(static_cast<LONG>(kdwHash)));
  }
  return true;
}

bool XDevmode::GenerateBinary(OEMDEV* pOemDm) {
  if (!m_fDirty) return true;
  if (pOemDm == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"DEVMODE pointer is NULL in call to XDevmode.GenerateBinary");
    return false;
  }
  size_t cbItems = 0;
  for (const auto& krItem : m_oItemMap) cbItems += 4 + krItem.second->size();
  const bool kfFits = cbItems <= kdwItemAreaSize;
  X_ASSERT(
      kfFits,
      u"XDevmode::GenerateBinary(): %u items of %u bytes do not fit the %u bytes of the private DEVMODE; "
      u"nothing written.",
      static_cast<unsigned>(m_oItemMap.size()), static_cast<unsigned>(cbItems),
      static_cast<unsigned>(kdwItemAreaSize));
  if (!kfFits) return false;

  BYTE* pbPart = pOemDm->m_abBytes;
  std::memset(pbPart + kdwCrcOffset, 0, kdwPropertyBagAreaSize);
  XDevmodeWriteWord(pbPart + kdwItemCountOffset, static_cast<WORD>(m_oItemMap.size()));
  DWORD dwOffset = kdwFirstItemOffset;
  for (const auto& krItem : m_oItemMap) {
    const ByteBuffer& krbufData = *krItem.second;
    XDevmodeWriteWord(pbPart + dwOffset, krItem.first);
    XDevmodeWriteWord(pbPart + dwOffset + 2, static_cast<WORD>(krbufData.size()));
    if (!krbufData.empty()) std::memcpy(pbPart + dwOffset + 4, krbufData.data(), krbufData.size());
    dwOffset += 4 + static_cast<DWORD>(krbufData.size());
  }
  XDevmodeWriteDword(pbPart + kdwCrcOffset,
                     Crc32::GetCrc(pbPart + kdwItemCountOffset, kdwXDevmodeCrcRangeSize));
  m_fDirty = false;
  if (pOemDm == m_pOemDm) m_fItemsMatchOemDm = true;
  return true;
}

void XDevmode::SetAttributeBytesIndexedList(const AttributeBytesNameSpacesId& kroNameSpaceId,
                                            const AttributeBytesIndexedList& kroList) {
  AttributeBytesRawList oRawList;
  oRawList.ImportFromIndexedList(kroList);
  AttributeBytesNameSpaces oNameSpaces;
  oNameSpaces.SetNameSpaceAttributes(kroNameSpaceId, std::move(oRawList));
  const PersistentAttributes koState(oNameSpaces);
  if (StoreItem(DEVMODE_KEY_DATAMODEL_DATA, koState.GetPersistentAttributesState())) GenerateBinary(m_pOemDm);
}

DWORD XDevmode::GetDataModelDataHash(const ByteBuffer& krbufData) {
  if (krbufData.empty()) return 0;
  const PersistentAttributes koState(krbufData, false, nullptr);
  AttributeBytesRawList oRawList;
  koState.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oRawList);
  return Hash32::GetHash32(oRawList.GetAttributeBytesRawListState());
}

void XDevmode::DropCachedList() {
  m_apoCachedList.reset();
  m_lCachedNameSpaceId = -1;
}

DWORD XDevmode::GetStoredCrc() const { return XDevmodeReadDword(m_pOemDm->m_abBytes + kdwCrcOffset); }

#undef ORDAN_FILE_CATEGORIES
