#define ORDAN_FILE_CATEGORIES DebugMessageCategories::devmode
#include "XDevmode.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "CXString.h"
#include "CForms.h"
#include "Crc32.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "GlobalCaches.h"
#include "Hash32.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PageSize.h"
#include "PersistentAttributes.h"
#include "PersistentAttributesLists.h"
#include "Printer.h"
#include "ValueId.h"

namespace {

constexpr DWORD kdwXDevmodeCrcRangeSize = XDevmode::kdwOemDevmodeSize - XDevmode::kdwItemCountOffset;  // 5896

// The CRC of the private part's item range. A job checks the same few
// private parts again and again (every XDevmode made from a DEVMODE checks
// its part), so the last ranges summed are kept with their CRC: comparing
// the bytes costs a small fraction of summing them.
DWORD CrcOfItemRange(const BYTE* kpbRange) {
  constexpr size_t kcKept = 4;
  // The flags and sums lie together, ahead of the bytes: asking which ranges
  // are kept reads the one page the lock is on, and a range's pages are first
  // touched when its bytes are written (a page read before it is written
  // faults twice).
  struct Kept {
    std::mutex oLock;
    bool afUsed[kcKept]{};
    DWORD adwCrc[kcKept]{};
    size_t iNext = 0;
    BYTE aabBytes[kcKept][kdwXDevmodeCrcRangeSize]{};
  };
  // Made before any code runs and never torn down (nothing in it needs it),
  // so it serves static users at every stage; a module unloaded takes it
  // along, where one from the heap would be lost at each unload.
  static constinit Kept s_oKept;
  std::lock_guard<std::mutex> oLock(s_oKept.oLock);
  for (size_t i = 0; i < kcKept; ++i)
    if (s_oKept.afUsed[i] && std::memcmp(s_oKept.aabBytes[i], kpbRange, kdwXDevmodeCrcRangeSize) == 0)
      return s_oKept.adwCrc[i];
  const size_t kiSlot = s_oKept.iNext;
  s_oKept.iNext = (kiSlot + 1) % kcKept;
  s_oKept.adwCrc[kiSlot] = Crc32::GetCrc(kpbRange, kdwXDevmodeCrcRangeSize);
  std::memcpy(s_oKept.aabBytes[kiSlot], kpbRange, kdwXDevmodeCrcRangeSize);
  s_oKept.afUsed[kiSlot] = true;
  return s_oKept.adwCrc[kiSlot];
}

void XDevmodeWriteWord(BYTE* pb, WORD w) {
  pb[0] = static_cast<BYTE>(w);
  pb[1] = static_cast<BYTE>(w >> 8);
}

void XDevmodeWriteDword(BYTE* pb, DWORD dw) {
  for (int i = 0; i < 4; ++i) pb[i] = static_cast<BYTE>(dw >> (8 * i));
}

// Paper ids and fields of the public DEVMODE the normalisation knows by name.
constexpr SHORT ksXDevmodeLargestStandardPaperId = 118;
constexpr SHORT ksXDevmodePaperLetter = 1;
constexpr SHORT ksXDevmodePaperTabloid = 3;
constexpr SHORT ksXDevmodePaperA4 = 9;
constexpr SHORT ksXDevmodePaper11x17 = 17;
constexpr SHORT ksXDevmodePaperUser = 256;

// dmFormName need not be terminated: at most its 32 units count.
CXString XDevmodeFormName(const DEVMODEW* kpDm) {
  int iLength = 0;
  while (iLength < CCHFORMNAME && kpDm->dmFormName[iLength] != 0) ++iLength;
  return CXString(kpDm->dmFormName, iLength);
}

// Zero-filled first, then at most 31 units and the terminating zero.
void XDevmodeWriteFormName(DEVMODEW* pDm, const CXString& krcsName) {
  std::memset(pDm->dmFormName, 0, sizeof(pDm->dmFormName));
  const int iLength = std::min(krcsName.GetLength(), CCHFORMNAME - 1);
  for (int i = 0; i < iLength; ++i) pDm->dmFormName[i] = krcsName.GetLpcwstr()[i];
}

// Tenths of a millimetre, rounded as the model rounds page sides.
SHORT XDevmodeTenthsOfMms(const Dimension& kroSide) {
  return static_cast<SHORT>(kroSide.GetDoubleValue(Dimension::UNITS_TENTHS_OF_MMS, 0, 0.499999));
}

Dimension XDevmodeSide(SHORT sTenthsOfMms) { return Dimension(double(sTenthsOfMms), Dimension::UNITS_TENTHS_OF_MMS); }

// The form-id fallback a device setting turns on for one spreadsheet
// application: a printer's own form id becomes the locale's default paper.
void XDevmodeApplyFormIdFallback(HANDLE hPrinter, DEVMODEW* pDm) {
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oDeviceSettings(oPrinter);
  if (!oDeviceSettings.GetBooleanValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_EXCEL_FORMID_FALLBACK)))
    return;
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"XDevmode:: Entering FormID Fallback Mode Special Feature(FIDFM), the incoming formID is %i",
              int(pDm->dmPaperSize));
  XDevmode oTemporary(pDm);
  CXString csApplication;
  if (oTemporary.GetStringItem(DEVMODE_KEY_APP_NAME, csApplication) && csApplication.Compare(u"excel.exe") == 0) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"++++ (FIDFM) Supported Application Detected");
    CForms oForms(hPrinter, true);
    const CForms::_ODQ_FORM_INFO* kpForm = oForms.GetFormW(static_cast<WORD>(pDm->dmPaperSize));
    if (kpForm != nullptr && kpForm->dwFlags != 0) {
      if (OperatingSystem().IsMetricCountry()) {
        pDm->dmPaperSize = ksXDevmodePaperA4;
        X_DEBUG_MSG(DebugMessageCategories::devmode, u"++++ (FIDFM) Changing outgoing formid to DMPAPER_A4");
      } else {
        pDm->dmPaperSize = ksXDevmodePaperLetter;
        X_DEBUG_MSG(DebugMessageCategories::devmode, u"++++ (FIDFM) Changing outgoing formid to DMPAPER_LETTER");
      }
    }
  }
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"XDevmode:: Exiting FormID Fallback Mode Special Feature(FIDFM), the outgoing formID is %i",
              int(pDm->dmPaperSize));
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

  PersistentAttributesLists::ImportNameSpaceList(kitData->second, koNameSpaceId, *m_apoCachedList);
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
  if (pOemDm != nullptr && OemDevmodeLayout::ReadDword(pOemDm->m_abBytes) == kdwOemDevmodeSize &&
      OemDevmodeLayout::ReadDword(pOemDm->m_abBytes + 4) == kdwOemDevmodeSignature) {
    if (GetStoredCrc() != 0 || OemDevmodeLayout::ReadWord(pOemDm->m_abBytes + kdwItemCountOffset) != 0) {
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

bool XDevmode::InitializeWithSystemDefaultDevmode(HANDLE hPrinter) {
  ByteBuffer bbCopy = Printer::GetRawSystemDefaultDevmode(hPrinter);
  ResetBinding(nullptr, nullptr);
  m_bbDefaultDevmodeIfOwned = std::move(bbCopy);
  X_ASSERT(m_bbDefaultDevmodeIfOwned.size() > 0, u"Failed to retrieve system default devmode.");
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

void XDevmode::ClearOemDevmode(OEMDEV* pOemDm) {
  if (pOemDm == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer, u"Invalid argument, NULL Pointer to Devmode.");
  BYTE* pbPart = pOemDm->m_abBytes;
  std::memset(pbPart, 0, kdwOemDevmodeSize);
  XDevmodeWriteDword(pbPart, kdwOemDevmodeSize);
  XDevmodeWriteDword(pbPart + 4, kdwOemDevmodeSignature);
  XDevmodeWriteDword(pbPart + 8, kdwOemDevmodeVersion);
  XDevmodeWriteDword(pbPart + 12, kdwPropertyBagAreaSize);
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
  return OemDevmodeLayout::FindInDriverExtra(reinterpret_cast<BYTE*>(pPublicDevmode) + pPublicDevmode->dmSize,
                                             pPublicDevmode->dmDriverExtra);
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
  const WORD kwCount = OemDevmodeLayout::ReadWord(kpbPart + kdwItemCountOffset);
  if ((kdwCrc != 0 || kwCount != 0) &&
      kdwCrc != CrcOfItemRange(kpbPart + kdwItemCountOffset)) {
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
        dwOffset + 4 + OemDevmodeLayout::ReadWord(kpbPart + dwOffset + 2) > kdwOemDevmodeSize) {
      X_DEBUG_MSG(
          DebugMessageCategories::devmode,
          u"XDevmode::InitializeMapOnFirstUse(): item %d of %d runs past the private DEVMODE part; the "
          u"items from it on are dropped.",
          static_cast<int>(i), static_cast<int>(kwCount));
      break;
    }
    const WORD kwId = OemDevmodeLayout::ReadWord(kpbPart + dwOffset);
    const WORD kwLength = OemDevmodeLayout::ReadWord(kpbPart + dwOffset + 2);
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

bool XDevmode::StoreItem(WORD wId, const ByteBuffer& krbufData) { return StoreItem(wId, krbufData, nullptr); }

bool XDevmode::StoreItem(WORD wId, const ByteBuffer& krbufData, const DWORD* kpdwKnownHash) {
  // The item's length is a 16-bit field of the private part.
  const bool kfFits = krbufData.size() <= kdwMaxItemDataSize;
  X_ASSERT(kfFits,
           u"XDevmode::StoreItem(): item %d of %u bytes does not fit the private DEVMODE; not stored.",
           static_cast<int>(wId), static_cast<unsigned>(krbufData.size()));
  if (!kfFits) return false;
  // Taken before anything changes: a state that cannot be read throws here.
  const DWORD kdwHash = wId != DEVMODE_KEY_DATAMODEL_DATA ? 0
                        : kpdwKnownHash != nullptr    ? *kpdwKnownHash
                                                      : GetDataModelDataHash(krbufData);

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

bool XDevmode::RemoveItem(WORD wId) {
  InitializeMapOnFirstUse();
  if (m_oItemMap.erase(wId) == 0) return false;
  m_fDirty = true;
  m_fItemsMatchOemDm = false;
  if (wId == DEVMODE_KEY_DATAMODEL_DATA) {
    DropCachedList();
    m_oItemMap.erase(DEVMODE_KEY_DATAMODEL_DATA_HASH);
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
  XDevmodeWriteDword(pbPart + kdwCrcOffset, CrcOfItemRange(pbPart + kdwItemCountOffset));
  m_fDirty = false;
  if (pOemDm == m_pOemDm) m_fItemsMatchOemDm = true;
  return true;
}

bool XDevmode::SetAttributeBytesIndexedList(const AttributeBytesNameSpacesId& kroNameSpaceId,
                                            const AttributeBytesIndexedList& kroList) {
  AttributeBytesRawList oRawList;
  oRawList.ImportFromIndexedList(kroList);
  // The hash of the state's document-property list is that of the list put
  // in (or of none): reading the state back would only decompress it again.
  const DWORD kdwHash = Hash32::GetHash32(kroNameSpaceId == PersistentAttributes::GetDataModelDocPropNameSpaceId()
                                              ? oRawList.GetAttributeBytesRawListState()
                                              : AttributeBytesRawList().GetAttributeBytesRawListState());
  AttributeBytesNameSpaces oNameSpaces;
  oNameSpaces.SetNameSpaceAttributes(kroNameSpaceId, std::move(oRawList));
  const PersistentAttributes koState(oNameSpaces);
  InitializeMapOnFirstUse();
  // The items replaced, put back when the part cannot take the new ones.
  std::vector<std::pair<WORD, OdqSharedPtr<ByteBuffer>>> vReplaced;
  for (const WORD kwId : {WORD(DEVMODE_KEY_DATAMODEL_DATA), WORD(DEVMODE_KEY_DATAMODEL_DATA_HASH)}) {
    const auto kit = m_oItemMap.find(kwId);
    vReplaced.emplace_back(kwId, kit == m_oItemMap.end() ? OdqSharedPtr<ByteBuffer>() : kit->second);
  }
  if (StoreItem(DEVMODE_KEY_DATAMODEL_DATA, koState.GetPersistentAttributesState(), &kdwHash) &&
      GenerateBinary(m_pOemDm))
    return true;
  for (auto& [kwId, spData] : vReplaced) {
    if (spData)
      m_oItemMap[kwId] = std::move(spData);
    else
      m_oItemMap.erase(kwId);
  }
  return false;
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

DWORD XDevmode::GetStoredCrc() const { return OemDevmodeLayout::ReadDword(m_pOemDm->m_abBytes + kdwCrcOffset); }

bool XDevmode::NormalizeAndMakeDevmodePaperSizeSettingsValid(HANDLE hPrinter, DEVMODEW* pDm,
                                                             ApplicationFeatureServicesBase* pServices) {
  if (pDm == nullptr) {
    X_ASSERT(pDm, u"XDevmode::NormalizeAndMakeDevmodePaperSizeSettingsValid(): NULL DEVMODE.");
    return false;
  }
  if (pDm->dmPaperSize > ksXDevmodeLargestStandardPaperId) XDevmodeApplyFormIdFallback(hPrinter, pDm);

  if (pDm->dmPaperSize == ksXDevmodePaperTabloid) pDm->dmPaperSize = ksXDevmodePaper11x17;
  if (pDm->dmPaperWidth > pDm->dmPaperLength) {
    std::swap(pDm->dmPaperWidth, pDm->dmPaperLength);
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"++++NormalizeAndMakeDevmodePaperSizeSettingsValid(): Width was > Length.  Swapped to fix.");
  }
  const bool kfUserSizeWithDimensions = pDm->dmPaperSize == ksXDevmodePaperUser &&
                                        (pDm->dmFields & DM_PAPERLENGTH) != 0 &&
                                        (pDm->dmFields & DM_PAPERWIDTH) != 0;
  const CXString kcsFormName = XDevmodeFormName(pDm);

  ApplicationFeatureServicesBase::PageSizeVector vPageSizes;
  bool fTakeDimensions = true;
  if ((pDm->dmFields & DM_PAPERSIZE) != 0 && !kfUserSizeWithDimensions && pServices != nullptr) {
    vPageSizes = pServices->GetPageSizes(int(pDm->dmPaperSize), false);
    if (vPageSizes.empty() && !kcsFormName.IsEmpty()) vPageSizes = pServices->GetPageSizes(kcsFormName);
    fTakeDimensions = vPageSizes.empty();
  }
  if (fTakeDimensions && (pDm->dmFields & DM_FORMNAME) != 0 && !kfUserSizeWithDimensions && pServices != nullptr)
    vPageSizes = pServices->GetPageSizes(kcsFormName);
  if (vPageSizes.empty()) {
    if ((pDm->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) == 0)
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"XDevmode::NormalizeAndMakeDevmodePaperSizeSettingsValid() Match failed for ID and formname. "
                  u"dmFields bits not set for dims, but trying dims as last resort.");
    if (pServices != nullptr)
      vPageSizes =
          pServices->GetPageSizes(XDevmodeSide(pDm->dmPaperWidth), XDevmodeSide(pDm->dmPaperLength), true, true);
  }

  if (vPageSizes.empty()) {
    if (pServices == nullptr) return false;
    const bool kfInches = pServices->GetDefaultUnits().GetValueEnum() == DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES;
    const PageSize oPageSize = pServices->GetPageSize(
        ValueId(kfInches ? DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER : DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4));
    X_ASSERT(oPageSize.GetMsId() != 0, u"MsId for default paper size is unexpectedly 0.");
    pDm->dmPaperSize = static_cast<SHORT>(oPageSize.GetMsId());
    pDm->dmPaperWidth = XDevmodeTenthsOfMms(oPageSize.GetWidth());
    pDm->dmPaperLength = XDevmodeTenthsOfMms(oPageSize.GetLength());
    XDevmodeWriteFormName(pDm, oPageSize.GetMsFormName().IsEmpty() ? oPageSize.GetDisplayString()
                                                                    : oPageSize.GetMsFormName());
    pDm->dmFields &= ~(DM_FORMNAME | DM_PAPERLENGTH | DM_PAPERWIDTH);
    pDm->dmFields |= DM_PAPERSIZE;
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"++++NormalizeAndMakeDevmodePaperSizeSettingsValid() failed to match...reverting to default paper "
                u"size.");
    return true;
  }

  const PageSize& kroMatch = vPageSizes[0];
  if (kroMatch.GetMsId() == 0) {
    X_ASSERT(vPageSizes[0].GetMsId() != 0,
             u"MsID returned from AppliacationFeatureServices is unexpectely zero! Leaving dmPaperSize unchanged.");
  } else if (kfUserSizeWithDimensions) {
    pDm->dmFields &= ~DM_PAPERSIZE;
  } else {
    pDm->dmPaperSize = static_cast<SHORT>(kroMatch.GetMsId());
    pDm->dmFields |= DM_PAPERSIZE;
  }
  pDm->dmPaperWidth = XDevmodeTenthsOfMms(kroMatch.GetWidth());
  pDm->dmPaperLength = XDevmodeTenthsOfMms(kroMatch.GetLength());
  const DataModelIds::PageSizeTypeEnum keType = kroMatch.GetType();
  const bool kfCustomType =
      keType == DataModelIds::PAGE_SIZE_TYPE_ODQ_CUSTOM || keType == DataModelIds::PAGE_SIZE_TYPE_TRANSIENT;
  if (kfCustomType) pDm->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  if (kfUserSizeWithDimensions || kfCustomType) {
    XDevmodeWriteFormName(pDm, CXString());
    pDm->dmFields &= ~DM_FORMNAME;
  } else {
    XDevmodeWriteFormName(pDm, kroMatch.GetMsFormName().IsEmpty() ? kroMatch.GetDisplayString()
                                                                  : kroMatch.GetMsFormName());
  }
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"++++NormalizeAndMakeDevmodePaperSizeSettingsValid(): Found match and updated as necessary.");
  return true;
}

#undef ORDAN_FILE_CATEGORIES
