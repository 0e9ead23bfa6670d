#pragma once
// One platform DEVMODE seen with this driver family's private part: a fixed
// 5956-byte block behind the core driver's private data, holding byte items
// keyed by 16-bit ids under a CRC-32. Item 1 holds the model's settings as a
// persistent-attributes state. The DEVMODE is not owned (unless fetched as the
// printer's user default); the items are read on first access and written back
// by GenerateBinary.
//
// Private part (little-endian): 0 dwSize 5956, 4 signature "ODM1" (bytes
// 31 4D 44 4F), 8 dwVersion 1, 12 area size 5900, 16 reserved (40 zeros),
// 56 CRC-32 of bytes 60-5955, 60 item count (16 bits), 62 items: id (16),
// length (16), data; zeros behind the last item. CRC 0 with count 0 means
// that there are no items.
//
// A part with a bad size, signature or CRC reads as no items and is not
// written until an item is stored. Nothing is ever written outside the
// 5956 bytes: an item over 65535 bytes or items over the 5894 bytes of the
// item area are refused and reported.
#include <map>
#include <memory>

#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "OdqSharedPtr.h"
#include "OemDevmodeLayout.h"
#include "PlatformTypes.h"

class ApplicationFeatureServicesBase;
class AttributeBytesIndexedList;
class AttributeBytesNameSpacesId;
class CXString;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;
struct _OEMDMPARAM;

// Item ids with names of their own.
constexpr WORD DEVMODE_KEY_DATAMODEL_DATA = 1;
constexpr WORD DEVMODE_KEY_APP_NAME = 2;
constexpr WORD DEVMODE_KEY_ICM_METHOD = 19;
constexpr WORD DEVMODE_KEY_DATAMODEL_DATA_HASH = 23;

class XDevmode : public AttributeBytesReader {
 public:
  static constexpr DWORD kdwOemDevmodeSize = OemDevmodeLayout::kdwSize;
  static constexpr DWORD kdwOemDevmodeSignature = OemDevmodeLayout::kdwSignature;
  static constexpr DWORD kdwOemDevmodeVersion = OemDevmodeLayout::kdwVersion;
  static constexpr DWORD kdwPropertyBagAreaSize = OemDevmodeLayout::kdwPropertyBagAreaSize;
  static constexpr DWORD kdwCrcOffset = 56;
  static constexpr DWORD kdwItemCountOffset = 60;
  static constexpr DWORD kdwFirstItemOffset = 62;
  static constexpr DWORD kdwItemAreaSize = kdwOemDevmodeSize - kdwFirstItemOffset;  // 5894, headers included
  static constexpr DWORD kdwMaxItemDataSize = 0xFFFF;

  // Empty: no DEVMODE, no items, no per-thread caching.
  XDevmode();
  // ExceptionInvalidArgumentNullPointer for null; otherwise initialised as
  // Initialize does, using the calling thread's caches.
  explicit XDevmode(DEVMODEW* pPublicDevmode);
  XDevmode(const XDevmode&) = delete;
  XDevmode& operator=(const XDevmode&) = delete;
  ~XDevmode() override;

  // The document-property name space's list.
  const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const override;
  AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override;
  void Dump() const override;
  // One name space's list from item 1, empty when there is none; valid until
  // item 1 is stored, another name space is read or the object is
  // initialised again. A damaged item 1 throws.
  virtual const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef(
      AttributeBytesNameSpacesId koNameSpaceId) const;
  virtual AttributeBytesIndexedList& GetAttributeBytesIndexedListRef(
      AttributeBytesNameSpacesId koNameSpaceId);

  // True when the DEVMODE has a private part with items to read. A DEVMODE
  // of the full public size has its device and form names cut at
  // character 31.
  bool Initialize(DEVMODEW* pPublicDevmode);
  // Binds the DEVMODE and its private part; a part with a wrong size or
  // signature is not kept.
  bool Initialize_impl(DEVMODEW* pPublicDevmode, OEMDEV* pOemDm);
  // Binds a copy of the printer's user default DEVMODE (owned) and restores
  // the public ICM method saved in item 19.
  bool InitializeWithUserDefaultDevmode(HANDLE hPrinter);
  // The same with a copy of the printer's system (global) default DEVMODE.
  bool InitializeWithSystemDefaultDevmode(HANDLE hPrinter);
  void RestoreSavedIcmMethod();
  // The UI plug-in's build (dlgplug only): a resolution the services do not
  // support, or 200 x 200 dpi on a job that is not a fax, becomes the
  // services' default; without services reported and kept. True.
  bool MakeResolutionValid(ApplicationFeatureServicesBase* poApplicationFeatureServicesBase);

  DEVMODEW* GetPPublicDevmode();
  bool HasPublicDevmode() const { return m_pPublicDevmode != nullptr; }
  // The bound private part, null when there is none: the part that callers
  // of StoreItem hand to GenerateBinary.
  OEMDEV* GetPOemDm() const { return m_pOemDm; }

  // An empty private part, as a new DEVMODE gets it: the header (size,
  // signature, version, area size) and zeros everywhere else. Null throws.
  static void ClearOemDevmode(OEMDEV* pOemDm);

  // The core driver's calls for the private part, the same in every
  // plug-in. OEMDM_SIZE answers the part's size in cbBufSize; OEMDM_DEFAULT
  // clears pOEMDMOut (null throws) and gives pPublicDMIn the locale's
  // default paper and device colour matching. Another mode or no block:
  // last error ERROR_INVALID_PARAMETER and E_FAIL.
  static HRESULT handleSizeOrDefaultOEMDevMode(DWORD dwMode, _OEMDMPARAM* pOemDMParam);
  // OEMDM_CONVERT converts pOEMDMIn into pOEMDMOut; OEMDM_MERGE does the
  // same and stamps the output's header. A missing part is only traced
  // (S_OK); an incoming part inside pPublicDMIn whose size runs past that
  // DEVMODE's dmSize + dmDriverExtra is foreign (a cleared output). Another
  // mode or no block: ERROR_INVALID_PARAMETER and E_FAIL.
  static HRESULT handleOEMDevMode(DWORD dwMode, _OEMDMPARAM* pOemDMParam);
  // A part of this signature is copied (at most its size, the header set
  // again; its CRC is not recomputed); a foreign one leaves a cleared part.
  // False only for a null pointer.
  static bool ConvertOEMDevmode(const OEMDEV* pOemDmIn, OEMDEV* pOemDmOut);
  // Letter for the countries of codes 0-2, 50-59 and 500-599, else A4.
  static bool IsLetterPaperCountry();
  // Paper size, width, length and form name of the locale's default paper;
  // dmFields then names the paper by size only.
  static void SetLocaleDefaultPaper(DEVMODEW* pPublicDevmode);

  static bool IsPublicDevmodeSizeValid(const DEVMODEW* pPublicDevmode);
  // The private part behind a PostScript core driver's (size word at 114)
  // or else a GPD core driver's private data (size word at 8), lying whole
  // within dmDriverExtra; null when there is none. Null input throws.
  static OEMDEV* GetOemDevmodeFromDevmode(DEVMODEW* pPublicDevmode);
  static DWORD GetDevmodeSize(const DEVMODEW* pPublicDevmode);

  // Reads the items once; false when there is no private part or its CRC
  // failed (the map then stays empty). The walk ends at the first item that
  // would run past the private part; of two items with one id the first is
  // kept.
  bool InitializeMapOnFirstUse();
  // Buffers are shared with the thread's cache: never changed in place.
  const ByteBuffer* FindItem(WORD wId);
  bool HasItem(WORD wId);
  // False, and the out-parameter unchanged, when the item is absent. A
  // number item under 4 bytes throws.
  bool GetStringItem(WORD wId, CXString& rcsValue);
  bool GetLongItem(WORD wId, LONG& rlValue);
  // Adds or replaces an item; storing item 1 also stores item 23 and drops
  // the cached list. Data over 65535 bytes is refused (reported, false,
  // nothing changed); so is an item 1 that is not a readable state (throws).
  bool StoreItem(WORD wId, const ByteBuffer& krbufData);
  // Removes an item (item 1 with its item 23 and the cached list); false
  // when there was none.
  bool RemoveItem(WORD wId);
  // Writes the items into the private part when they changed since the last
  // write. Items over the item area are refused: reported, false, and the
  // part left as it was.
  bool GenerateBinary(OEMDEV* pOemDm);
  // Item 1 becomes a state holding this one name space with this list, and
  // the private part is written. False when the part cannot take it: the
  // items and the part stay as they were.
  bool SetAttributeBytesIndexedList(const AttributeBytesNameSpacesId& kroNameSpaceId,
                                    const AttributeBytesIndexedList& kroList);

  // Hash32 of the document-property list's raw state in a state of item 1;
  // 0 for empty data.
  static DWORD GetDataModelDataHash(const ByteBuffer& krbufData);

  // Makes the public paper fields of the given DEVMODE (dmPaperSize,
  // dmPaperWidth, dmPaperLength, dmFormName and their dmFields bits) agree
  // with one page size of the services: by id, then form name, then
  // dimensions, else the locale's default paper. First the spreadsheet
  // form-id fallback of the printer's device settings, Tabloid as 11x17 and
  // a width over the length swapped. True when the fields were written from
  // a page size; false without services (then only those first repairs
  // apply) or for a null DEVMODE. The object's own binding is not used.
  bool NormalizeAndMakeDevmodePaperSizeSettingsValid(HANDLE hPrinter, DEVMODEW* pPublicDevmode,
                                                     ApplicationFeatureServicesBase* pApplicationFeatureServices);
  // The PostScript plug-in's build (XDevmodeWithCachingInPdev.cpp): a new object over the PDEV's DEVMODE
  // whose document-properties list is kept in, and later taken from, PDEV item 22; the caller deletes it.
  static XDevmode* XDevmodeWithCachingInPdev(struct _DEVOBJ* pdevobj, class XOemPdev* poPdev);

 private:
  typedef std::map<WORD, OdqSharedPtr<ByteBuffer>> ItemMapType;

  // Binds the pointers and forgets the items and the cached list.
  void ResetBinding(DEVMODEW* pPublicDevmode, OEMDEV* pOemDm);
  void DropCachedList();
  DWORD GetStoredCrc() const;
  // StoreItem with item 1's hash given by a caller that made the state from
  // its list (null: read from the state).
  bool StoreItem(WORD wId, const ByteBuffer& krbufData, const DWORD* kpdwKnownHash);

  ItemMapType m_oItemMap;
  OEMDEV* m_pOemDm;
  DEVMODEW* m_pPublicDevmode;
  ByteBuffer m_bbDefaultDevmodeIfOwned;
  std::unique_ptr<AttributeBytesIndexedList> m_apoCachedList;
  LONG m_lCachedNameSpaceId;
  bool m_fDirty;
  bool m_fNeedsParse;
  bool m_fUseGlobalCaching;
  // The items are those of m_pOemDm as its CRC names them: only then do the
  // thread's caches, keyed by that CRC, take or give anything.
  bool m_fItemsMatchOemDm;
};
