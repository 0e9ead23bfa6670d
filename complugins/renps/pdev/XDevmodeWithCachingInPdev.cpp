// The PostScript plug-in's settings record of a rendering PDEV: the job's
// document-properties list is parsed from the private DEVMODE part once and
// kept in PDEV item 22 for every later record of the same document, its
// parsed list kept beside it for the pages after the first.
#include <memory>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "PersistentAttributes.h"
#include "PrintOemPS.h"
#include "XDevmode.h"
#include "XOemPdev.h"

namespace {

constexpr LONG kCachedSettingsItem = 22;
constexpr LONG kBookletModeItem = 8;
constexpr LONG kSmartTwoUpItem = 32;

LONG ItemAsLong(const XOemPdev& kroPdev, LONG lId) {
  LONG lValue = 0;
  kroPdev.GetLongItem(lId, lValue);
  return lValue;
}

}  // namespace

XDevmode* XDevmode::XDevmodeWithCachingInPdev(_DEVOBJ* pdevobj, XOemPdev* poPdev) {
  if (pdevobj == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer,
            u"XDevmodeWithCachingInPdev():  Invalid argument, NULL pdevobj.");
  if (poPdev == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer,
            u"XDevmodeWithCachingInPdev():  Invalid argument, NULL pXOemPdev.");
  auto apoXdm = std::make_unique<XDevmode>(pdevobj->pPublicDM);
  XDevmode& oXdm = *apoXdm;
  ByteBuffer oCached;
  const AttributeBytesNameSpacesId koDocProps = PersistentAttributes::GetDataModelDocPropNameSpaceId();
  if (poPdev->GetItem(kCachedSettingsItem, oCached) && !oCached.empty()) {
    X_ASSERT_AS(
        !oXdm.m_apoCachedList.get(), "!oXdm.m_apoIndexedAttributes.get()",
        u"XDevmodeWithCachingInPdev: An AttributeBytesindexList was unexpectedly found in a new instance of "
        u"XDevmode.  This should only be created on first use.");
    // A copy shares the parsed records, as the thread's list cache's copies do.
    if (const AttributeBytesIndexedList* kpoParsed = poPdev->ParsedDerivedSettings(oCached)) {
      oXdm.m_apoCachedList = std::make_unique<AttributeBytesIndexedList>(*kpoParsed);
    } else {
      oXdm.m_apoCachedList = std::make_unique<AttributeBytesIndexedList>(oCached);
      poPdev->KeepParsedDerivedSettings(oCached, *oXdm.m_apoCachedList);
    }
    oXdm.m_lCachedNameSpaceId = koDocProps.GetNameSpaceId();
  } else {
    ByteBuffer oState;
    oXdm.GetAttributeBytesIndexedListRef(koDocProps).GetAttributeBytesIndexedListState(oState);
    poPdev->SetItem(kCachedSettingsItem, oState);
  }
  return apoXdm.release();
}

LONG XOemPdev::GetItem8AsLong() const { return ItemAsLong(*this, kBookletModeItem); }

LONG XOemPdev::GetItem32AsLong() const { return ItemAsLong(*this, kSmartTwoUpItem); }
