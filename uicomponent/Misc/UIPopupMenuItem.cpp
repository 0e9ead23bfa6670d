/*
 * Builds pop-up menu entries, sizes them and paints them. An entry's appendToMenu ends in
 * appendEntry, which stores the display text in m_csText and hands the platform either that text
 * or the address of the entry's owner-draw record. Measuring and drawing read the stored text, so
 * they rely on an earlier append, and subclasses change the picture through small virtual hooks
 * for bitmap, size, gap and offset. Submenu entries hold a nested menu and pass lookups down to
 * its items. Memory for the entries goes through a process-wide, lock-guarded cache of freed
 * blocks.
 */
#include "UIPopupMenuItem.h"

#include <cstdlib>
#include <atomic>
#include <new>
#include <thread>

#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "GdiExtText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "InterpretedState.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "SetOfSettingIds.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIImageUtility.h"
#include "UIMenuItemData.h"
#include "UIPopupMenu.h"
#include "UiPaint.h"
#include "UiPopupMenus.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace popupmenuitem {

namespace DM = DataModelIds;

constexpr int kRestrictionBitmap = 304;
constexpr int kMoreText = 472;
constexpr COLORREF kTransparent = 0x008000;

// Looks the module up by the address of this very function, so that bitmaps are loaded from the
// binary this code is linked into, which need not be the process's executable.
HINSTANCE Library() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&Library)));
}

// A horizontal extent in device units, as the context maps it.
int ToDevice(HDC hdc, int cx) {
  // Mapping both ends and subtracting cancels the context's origin, and the absolute value covers
  // a mirrored axis: if 0 maps to 200 and 50 maps to 100, the extent is 100. When the mapping
  // fails, the logical width is returned unchanged.
  POINT apt[2] = {POINT{0, 0}, POINT{cx, 0}};
  if (!LPtoDP(hdc, apt, 2)) return cx;
  return std::abs(apt[1].x - apt[0].x);
}

// Freed item blocks by size (a few item classes), linked through the blocks
// themselves. Never destroyed, so that an item deleted at the process's end
// still finds it. Sanitizer builds go straight to the heap, so that a use
// after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define POPUPMENUITEM_NO_BLOCK_CACHE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define POPUPMENUITEM_NO_BLOCK_CACHE 1
#endif
#endif

// A bin is claimed by the first freed block of a new size and keeps that size for good, even when
// its list runs empty. The bins are read and changed only while busy is held.
struct BlockCache {
  struct Bin {
    // Zero marks an unclaimed bin; no real request matches it, since an object's size is at least
    // 1.
    size_t uSize = 0;
    void* pHead = nullptr;
    size_t uCount = 0;
  };
  // Once eight different sizes have claimed the bins, blocks of a ninth size go to the heap and
  // back.
  static constexpr size_t kBins = 8;
  static constexpr size_t kMaxPerBin = 1024;  // a large menu's worth; more go back to the heap
  // Held for a few instructions only: a spin, cheaper than a mutex's calls.
  std::atomic_flag busy = ATOMIC_FLAG_INIT;
  Bin aBins[kBins];
};

// Holds the spin flag for one scope, so that an early return or break still releases it. The
// acquire here pairs with the release in the destructor, which lets the next holder see the list
// links the last one wrote. It is not recursive: taking it twice on one thread would spin forever.
class BlockCacheLock {
 public:
  explicit BlockCacheLock(BlockCache& ro) : m_ro(ro) {
    while (m_ro.busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  ~BlockCacheLock() { m_ro.busy.clear(std::memory_order_release); }
  BlockCacheLock(const BlockCacheLock&) = delete;
  BlockCacheLock& operator=(const BlockCacheLock&) = delete;

 private:
  BlockCache& m_ro;
};

BlockCache& Blocks() {
  // A function-local static is initialised once even when several threads arrive together. Only
  // the pointer is static, so no destructor of the cache runs at exit.
  static BlockCache* s_p = new BlockCache;
  return *s_p;
}

}  // namespace popupmenuitem

// Pops the most recently freed block of exactly this size: after A and then B are freed, the next
// two requests get B and then A. With no such block the request falls through to the global heap,
// outside the lock, and that call throws when memory runs out.
void* UIPopupMenuItem::operator new(size_t uSize) {
#ifndef POPUPMENUITEM_NO_BLOCK_CACHE
  popupmenuitem::BlockCache& ro = popupmenuitem::Blocks();
  {
    popupmenuitem::BlockCacheLock lock(ro);
    for (auto& rBin : ro.aBins) {
      if (rBin.uSize != uSize) continue;
      // No two bins share a size, so an empty match ends the search.
      if (rBin.pHead == nullptr) break;
      void* p = rBin.pHead;
      // A free block's first bytes hold the pointer to the next free block. It must be read before
      // the block is handed out, as the constructor then overwrites it.
      rBin.pHead = *static_cast<void**>(p);
      --rBin.uCount;
      return p;
    }
  }
#endif
  return ::operator new(uSize);
}

// The virtual destructor makes uSize the size of the object's real class, even when it is deleted
// through a base pointer, so a block lands in the bin that operator new will search for that
// class.
void UIPopupMenuItem::operator delete(void* p, size_t uSize) noexcept {
  if (p == nullptr) return;
#ifndef POPUPMENUITEM_NO_BLOCK_CACHE
  popupmenuitem::BlockCache& ro = popupmenuitem::Blocks();
  {
    popupmenuitem::BlockCacheLock lock(ro);
    for (auto& rBin : ro.aBins) {
      // Bins are claimed from the front and never given up, so a size already known is met before
      // the first unclaimed bin and cannot get a second one.
      if (rBin.uSize == 0) rBin.uSize = uSize;
      if (rBin.uSize != uSize) continue;
      // With 1024 blocks already listed, the next one leaves the loop and is freed to the heap
      // below, after the lock is released.
      if (rBin.uCount >= popupmenuitem::BlockCache::kMaxPerBin) break;
      *static_cast<void**>(p) = rBin.pHead;
      rBin.pHead = p;
      ++rBin.uCount;
      return;
    }
  }
#endif
  ::operator delete(p);
}

// Delegates with a placeholder id of -1 and then asks the generator for the real one. Without a
// generator the id stays -1.
UIPopupMenuItem::UIPopupMenuItem(HMENU hMenu, const UIMenuItemBaseData* pData, HFONT hFont, UINT uState,
                                 UIControlIdGenerator* pIdGenerator, int iMenu,
                                 DataModelFeatureServices* pFeatureServices,
                                 UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath)
    : UIPopupMenuItem(hMenu, pData, hFont, uState, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                      kroPath, -1) {
  // The generator is given the address of m_oPath, so the call has to wait until the members have
  // been initialised.
  if (m_pIdGenerator != nullptr) m_iId = m_pIdGenerator->getMenuItemId(m_iMenu, m_pData, &m_oPath);
}

// Takes the id as given and does not call the generator. Subclasses that create their own data
// need this, because that data does not exist yet while the base is being constructed. The menu,
// font, services and generators are kept as plain handles and pointers, and the item never frees
// them.
UIPopupMenuItem::UIPopupMenuItem(HMENU hMenu, const UIMenuItemBaseData* pData, HFONT hFont, UINT uState,
                                 UIControlIdGenerator* pIdGenerator, int iMenu,
                                 DataModelFeatureServices* pFeatureServices,
                                 UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath, int iId)
    : m_hMenu(hMenu),
      m_pData(pData),
      m_hFont(hFont),
      m_iId(iId),
      m_iMenu(iMenu),
      m_uState(uState),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_pIdGenerator(pIdGenerator),
      m_oPath(kroPath) {}

UIPopupMenuItem::~UIPopupMenuItem() = default;

// An answer set through setAutomationMode wins. While the member is -1 the model is asked on each
// call and the answer is not stored; without feature services the result is false.
bool UIPopupMenuItem::isAutomationMode() const {
  if (m_iAutomationMode != -1) return m_iAutomationMode == 1;
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(
                                              SettingIdentifier(DM::FEAT_PRIV_UI_AUTOMATION_MODE), true);
}

// The record's length and pointer are taken from m_csText, so the text has to be assigned first,
// and the record must be refreshed whenever m_csText changes or pszText may point at old
// characters.
void UIPopupMenuItem::updateText() {
  m_csText = getDisplayString();
  m_oOwnerDraw.dwSignature = kOwnerDrawSignature;
  m_oOwnerDraw.cchText = static_cast<uint32_t>(m_csText.GetLength());
  m_oOwnerDraw.pszText = m_csText.GetLpcwstr();
  m_oOwnerDraw.pItem = this;
  m_fOwnerDrawn = true;
}

// In the owner-drawn case the platform keeps the record's address as the entry's item data and
// passes it back in measure and draw requests, where pItem leads to this object. The item must
// therefore outlive the menu entry. With MF_POPUP among the flags, uIdOrMenu is a submenu handle
// instead of a command id.
bool UIPopupMenuItem::appendEntry(UINT uPlainFlags, UINT uOwnerDrawFlags, UINT_PTR uIdOrMenu) {
  if (isAutomationMode()) {
    m_csText = getDisplayString();
    // With the flag cleared, getOwnerDrawData returns null, which tells callers that the platform
    // draws this entry.
    m_fOwnerDrawn = false;
    return AppendMenuW(m_hMenu, uPlainFlags, uIdOrMenu, m_csText.GetLpcwstr()) != FALSE;
  }
  updateText();
  return AppendMenuW(m_hMenu, uOwnerDrawFlags | MF_OWNERDRAW, uIdOrMenu, reinterpret_cast<LPCWSTR>(&m_oOwnerDraw)) !=
         FALSE;
}

// A nonzero string request id sends the item to the generator, provided there is one; otherwise
// the data's own text is used. Without a generator any percent tokens stay in the text, and
// without data the result is empty.
CXString UIPopupMenuItem::getDisplayString() {
  if (m_pData == nullptr) return CXString();
  CXString cs = m_pData->getStringRequestId() != 0 && m_pStringGenerator != nullptr
                    ? m_pStringGenerator->generateString(m_oPath, m_pData)
                    : m_pData->getDisplayText();
  // Most texts hold no token: they need not go through the generator's copies.
  if (m_pStringGenerator == nullptr || cs.Find(u'%') < 0) return cs;
  return m_pStringGenerator->replaceTokens(u'%', cs);
}

// Header entries share one id, so a search for it through a submenu stops at the first header
// found.
UIPopupMenuItem* UIPopupMenuItem::findItem(int iId) { return iId == m_iId ? this : nullptr; }

const UIMenuItemBaseData* UIPopupMenuItem::getMenuItemData(int iId) { return iId == m_iId ? m_pData : nullptr; }

// Adds up text, check mark column, image and gap. With a one-to-one mapping, a text of 80, a check
// mark of 15, an image of 16 and a gap of 5 give 116. If the context or the font is unavailable,
// the text and the check mark column count as 0 and only image and gap remain.
int UIPopupMenuItem::measureItem(HWND hwnd) {
  int cxText = 0;
  HDC hdc = GetDC(hwnd);
  if (hdc != nullptr) {
    HGDIOBJ hOld = m_hFont != nullptr ? SelectObject(hdc, m_hFont) : nullptr;
    if (hOld != nullptr) {
      SIZE size{};
      GetTextExtentPoint32W(hdc, m_csText.GetLpcwstr(), static_cast<int>(m_csText.GetLength()), &size);
      // In a right-to-left language as in any other the sum goes through
      // the context's mapping (its extents' ratio, absolute).
      cxText = popupmenuitem::ToDevice(hdc, size.cx + GetSystemMetrics(SM_CXMENUCHECK));
      // The old font goes back before the context is released, so the context does not keep hold
      // of m_hFont.
      SelectObject(hdc, hOld);
    }
    ReleaseDC(hwnd, hdc);
  }
  return cxText + getImageSize().cx + getImageGap();
}

// The indent is the check mark column plus a third of a digit's width, measured in the font
// currently selected, so the item's font must be selected first. A column of 15 and a digit 7 wide
// give 15 + 2 = 17; without a draw request it is just 15.
int UIPopupMenuItem::getTextIndent(const tagDRAWITEMSTRUCT* kpItem) {
  SIZE size{};
  if (kpItem != nullptr) GetTextExtentPoint32W(kpItem->hDC, u"0", 1, &size);
  return GetSystemMetrics(SM_CXMENUCHECK) + size.cx / 3;
}

// These four defaults describe an entry with no picture. A subclass that returns a bitmap must
// also return its size, since measureItem reserves the width from getImageSize and drawItem passes
// it on with the bitmap.
int UIPopupMenuItem::getImageGap() { return 0; }
int UIPopupMenuItem::getImageOffset(const tagDRAWITEMSTRUCT*) { return 0; }
HBITMAP UIPopupMenuItem::getBitmap(const tagDRAWITEMSTRUCT*) { return nullptr; }
SIZE UIPopupMenuItem::getImageSize() { return SIZE{0, 0}; }

void UIPopupMenuItem::drawItem(HWND, const tagDRAWITEMSTRUCT* kpItem) {
  if (kpItem == nullptr) return;
  const DRAWITEMSTRUCT* lpdis = kpItem;
  X_ASSERT(( lpdis->CtlType == 1 ));
  // Owner-draw requests also exist for buttons, lists and other controls, whose fields mean other
  // things, so anything but a menu request is left alone.
  if (lpdis->CtlType != ODT_MENU) return;
  const DRAWITEMSTRUCT& kr = *kpItem;
  HDC hdc = kr.hDC;
  const COLORREF kcrOldText = GetTextColor(hdc);
  const COLORREF kcrOldBk = GetBkColor(hdc);
  HGDIOBJ hOldFont = m_hFont != nullptr ? SelectObject(hdc, m_hFont) : nullptr;
  // Nothing in the context has changed at this point, so there is nothing to restore.
  if (hOldFont == nullptr) return;
  // A request that reports only a focus change paints nothing; the font is still put back at the
  // end.
  if ((kr.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
    const bool kfDisabled = (kr.itemState & ODS_DISABLED) != 0;
    const bool kfSelected = (kr.itemState & ODS_SELECTED) != 0;
    COLORREF crMark = 0;
    // Disabled is tested before selected, so a row that is both gets grey text and keeps the
    // context's background colour. Its selection is shown by the frame drawn further down.
    if (kfDisabled) {
      SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
      crMark = GetSysColor(COLOR_GRAYTEXT);
    } else if (kfSelected) {
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
      crMark = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
      SetTextColor(hdc, GetSysColor(COLOR_MENUTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_MENU));
      crMark = GetSysColor(COLOR_MENUTEXT);
    }
    const RECT& krc = kr.rcItem;
    // The text starts after offset, indent and gap. With an indent of 17 a plain entry starts at
    // left + 17, while an entry with an image, whose offset is itself one indent and whose gap is
    // 5, starts at left + 17 + 17 + 5 = left + 39.
    const int kx = krc.left + getImageOffset(kpItem) + getTextIndent(kpItem) + getImageGap();
    // ETO_OPAQUE fills the whole row with the background colour before the text is drawn. This
    // wipes the previous mark, image and frame, so those have to be drawn afterwards.
    ExtTextOutW(hdc, kx, krc.top, ETO_OPAQUE, &krc, m_csText.GetLpcwstr(), static_cast<UINT>(m_csText.GetLength()),
                nullptr);
    const int h = krc.bottom - krc.top;
    // The check mark follows the item's stored state, not the itemState of the request.
    if ((m_uState & kStateChecked) != 0) {
      HPEN hPen = CreatePen(PS_SOLID, 1, crMark);
      HGDIOBJ hOldPen = SelectObject(hdc, hPen);
      // Three strokes, each one unit lower than the last, make the mark three units thick.
      for (int i = 0; i < 3; ++i) {
        if (!TextResourceLoader::IsRightToLeftLanguage()) {
          // For a row 20 high, a = 9, s = 4, t = 3 and k = 6. The first stroke starts at (3, 9)
          // from the row's corner, goes down to (6, 12) and then up to (12, 6). All lengths scale
          // with the row height.
          const int a = h / 2 - 1, s = a / 2, t = s - 1, k = a - a / 3;
          const int x0 = krc.left + 3, y0 = krc.top + h / 2 - 1 + i;
          MoveToEx(hdc, x0, y0, nullptr);
          LineTo(hdc, x0 + t, y0 + (s - 1));
          LineTo(hdc, x0 + t + k, y0 + (s - 1) - k);
        } else {
          // For a row 20 high, m = 3 and q = 5. The first stroke starts at (0, 6) from the row's
          // corner, goes to (5, 11) and ends at (10, 8).
          const int m = (h / 2 - 1) / 2 - 1, q = h / 4;
          const int x0 = krc.left - m + 3, y0 = krc.top + (h / 2 - m) - 1 + i;
          MoveToEx(hdc, x0, y0, nullptr);
          LineTo(hdc, x0 + q, y0 + q);
          LineTo(hdc, x0 + 2 * q, y0 + q - m);
        }
      }
      // A pen must not be deleted while it is selected, so the old one goes back first.
      SelectObject(hdc, hOldPen);
      DeleteObject(hPen);
    }
    // The bitmap still belongs to the item and is not freed here. The row height is passed for
    // both of the last two sizes, so the picture follows the height of the row.
    if (HBITMAP hbm = getBitmap(kpItem)) {
      const SIZE ksize = getImageSize();
      UIImageUtility().TransStretchBlt(hbm, hdc, krc.left + getImageOffset(kpItem), krc.top, ksize.cx, ksize.cy, h, h);
    }
    if (kfSelected && kfDisabled) FrameRect(hdc, &krc, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, kcrOldText);
    SetBkColor(hdc, kcrOldBk);
  }
  // The context belongs to the caller, so it gets its own font back.
  SelectObject(hdc, hOldFont);
}

// Prints the text stored by the last append or updateText, so an entry that has had neither shows
// an empty string.
void UIPopupMenuItem::dumpLines(const char16_t* pszHeading) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"%s", pszHeading);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Menu Id = %d", m_iId);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Display String = %s", m_csText.GetLpcwstr());
}

void UIPopupMenuItem::dump() { dumpLines(u"UIPopupMenuItem"); }

// ---- action, toggle and dynamic action items ----

bool UIPopupMenuActionItem::appendToMenu() {
  // The state bits are platform menu flags and can be combined directly: 11 is MF_GRAYED (1),
  // MF_DISABLED (2) and MF_CHECKED (8). The cast through UINT keeps a negative id from being
  // sign-extended on 64-bit builds, so -1 is passed as 0xFFFFFFFF.
  return appendEntry(m_uState | MF_STRING, m_uState, static_cast<UINT_PTR>(static_cast<UINT>(m_iId)));
}

bool UIPopupMenuToggleItem::appendToMenu() {
  return appendEntry(m_uState | MF_STRING, m_uState, static_cast<UINT_PTR>(static_cast<UINT>(m_iId)));
}

// The base is built with null data and id -1, because m_apoOwnData is created only after the base
// is complete. The body then supplies the data and the id.
UIPopupMenuDynamicActionItem::UIPopupMenuDynamicActionItem(
    HMENU hMenu, const SettingIdentifier& kroFeature, const CXString& krcsText, HFONT hFont, UINT uState,
    UIControlIdGenerator* pIdGenerator, int iMenu, DataModelFeatureServices* pFeatureServices,
    UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath, int iActionParameter)
    : UIPopupMenuActionItem(hMenu, nullptr, hFont, uState, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                            kroPath, -1),
      m_apoOwnData(std::make_unique<UIDynamicMenuItemData>(1, 5001, krcsText, kroFeature, 71, iActionParameter, 0,
                                                           true)) {
  // m_pData must be set before the generator is called, as the id is requested for that data. It
  // points into m_apoOwnData, so the two have to stay in step.
  m_pData = m_apoOwnData.get();
  if (m_pIdGenerator != nullptr) m_iId = m_pIdGenerator->getMenuItemId(m_iMenu, m_pData, &m_oPath);
}

// Defined here because the header only forward-declares the data class, and unique_ptr needs the
// complete type to delete it.
UIPopupMenuDynamicActionItem::~UIPopupMenuDynamicActionItem() = default;

// The caller's text is shown as it was given: no string generator is asked, and a percent sign in
// it is not treated as a token.
CXString UIPopupMenuDynamicActionItem::getDisplayString() { return m_apoOwnData->getDisplayText(); }

const UIMenuItemBaseData* UIPopupMenuDynamicActionItem::getMenuItemData(int iId) {
  return iId == m_iId ? m_apoOwnData.get() : nullptr;
}

bool UIPopupMenuDynamicActionItem::appendToMenu() {
  return appendEntry(m_uState | MF_STRING, m_uState, static_cast<UINT_PTR>(static_cast<UINT>(m_iId)));
}

void UIPopupMenuDynamicActionItem::dump() { dumpLines(u"UIPopupMenuDynamicActionItem"); }

// ---- header ----

UIPopupMenuHeaderItem::UIPopupMenuHeaderItem(HMENU hMenu, std::unique_ptr<UIMenuItemHeaderData> apoData,
                                             HFONT hHeaderFont, UIControlIdGenerator* pIdGenerator, int iMenu,
                                             DataModelFeatureServices* pFeatureServices,
                                             UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath)
    : UIPopupMenuItem(hMenu, apoData.get(), hHeaderFont, 0, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                      kroPath, kHeaderId),
      m_apoOwnData(std::move(apoData)) {}

// m_pData points at the object released here. The constructor can pass apoData.get() to the base
// and then move apoData into the member because bases are initialised before members.
UIPopupMenuHeaderItem::~UIPopupMenuHeaderItem() = default;

bool UIPopupMenuHeaderItem::appendToMenu() {
  // All headers use the same id, so a command id cannot tell one header from another.
  return appendEntry(m_uState | MF_STRING, 0, static_cast<UINT_PTR>(kHeaderId));
}

// Paints text only. The context's colours are used as they arrive, and no check mark, image or
// selection frame is drawn.
void UIPopupMenuHeaderItem::drawItem(HWND, const tagDRAWITEMSTRUCT* kpItem) {
  if (kpItem == nullptr) return;
  const DRAWITEMSTRUCT* lpdis = kpItem;
  X_ASSERT(( lpdis->CtlType == 1 ));
  if (lpdis->CtlType != ODT_MENU) return;
  const DRAWITEMSTRUCT& kr = *kpItem;
  HGDIOBJ hOldFont = m_hFont != nullptr ? SelectObject(kr.hDC, m_hFont) : nullptr;
  if (hOldFont == nullptr) return;
  if ((kr.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
    ExtTextOutW(kr.hDC, kr.rcItem.left + getTextIndent(kpItem) + getImageGap(), kr.rcItem.top, ETO_OPAQUE, &kr.rcItem,
                m_csText.GetLpcwstr(), static_cast<UINT>(m_csText.GetLength()), nullptr);
  SelectObject(kr.hDC, hOldFont);
}

// ---- value items ----

UIPopupMenuValueItem::~UIPopupMenuValueItem() {
  // The bitmap is loaded for this item alone, so the item has to free it. The pointer is still
  // null if no restriction was ever drawn.
  if (m_hRestrictionBitmap != nullptr) DeleteObject(m_hRestrictionBitmap);
}

bool UIPopupMenuValueItem::appendToMenu() {
  const UINT_PTR kuId = static_cast<UINT_PTR>(static_cast<UINT>(m_iId));
  if (!appendEntry(m_uState | MF_STRING, m_uState, kuId)) return false;
  // The item draws its own marks.
  if (m_fOwnerDrawn) SetMenuItemBitmaps(m_hMenu, static_cast<UINT>(m_iId), MF_BYCOMMAND, nullptr, nullptr);
  return true;
}

// Asks the model afresh on each call, so the answer follows changes in the settings. It is used by
// both getBitmap and getImageSize, which makes it part of each measure and draw.
bool UIPopupMenuValueItem::hasRestriction() {
  // This goes through the virtual lookup, so an item that owns its data is asked about that data.
  const UIMenuItemBaseData* kpData = getMenuItemData(m_iId);
  if (kpData == nullptr || m_pFeatureServices == nullptr) return false;
  const SettingIdentifier koFeature = kpData->getFeatureSetting(m_oPath);
  if (!m_pFeatureServices->IsFeatureSupported(koFeature, true)) return false;
  // Only an option's values carry restrictions; an entry of another
  // feature (an action's Boolean, say) has none, and must not be asked.
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(koFeature);
  // The type test is what makes the static_cast below valid.
  if (!apoFeature || apoFeature->GetFeatureRefType() != FEATURE_REF_OPTION_FEATURE) return false;
  OdqUniquePtr<const OptionCapability> apo =
      static_cast<const OptionFeatureRef&>(*apoFeature).GetOptionCapabilities();
  if (!apo) return false;
  for (int i = 0; i < apo->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = apo->GetOptionWithState(static_cast<unsigned int>(i));
    // The first value whose number equals the item's decides the result. With values 2, 5 and 7
    // and an item for 5, the second pass returns and 7 is never looked at. If none matches, there
    // is no restriction.
    if (kro.GetValueId().GetValueEnum() == kpData->getValue()) return kro.GetInterpretedState().HasCbrBtnMsg();
  }
  return false;
}

HBITMAP UIPopupMenuValueItem::getBitmap(const tagDRAWITEMSTRUCT*) {
  // Tested before the cached bitmap, so the mark disappears once the restriction does, although
  // the bitmap stays loaded. A failed load leaves the handle null and is tried again on the next
  // call.
  if (!hasRestriction()) return nullptr;
  if (m_hRestrictionBitmap == nullptr)
    m_hRestrictionBitmap = LoadBitmapW(popupmenuitem::Library(), MAKEINTRESOURCEW(popupmenuitem::kRestrictionBitmap));
  return m_hRestrictionBitmap;
}

SIZE UIPopupMenuValueItem::getImageSize() { return hasRestriction() ? SIZE{16, 16} : SIZE{0, 0}; }

UIPopupMenuValueItemWithImage::UIPopupMenuValueItemWithImage(HMENU hMenu, const UIMenuItemBaseData* pData,
                                                             HFONT hFont, UINT uState,
                                                             UIControlIdGenerator* pIdGenerator, int iMenu,
                                                             DataModelFeatureServices* pFeatureServices,
                                                             UIDataDrivenStringGenerator* pStringGenerator,
                                                             const ListOfFeaturesRef& kroPath, int iImage)
    : UIPopupMenuValueItem(hMenu, pData, hFont, uState, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                           kroPath) {
  // A resource id has 16 bits, so only the low half of the number is used. If the load fails the
  // handle stays null and the item has no picture, but its gap and offset still apply.
  if (iImage != 0) m_hImage = LoadBitmapW(popupmenuitem::Library(), MAKEINTRESOURCEW(iImage & 0xFFFF));
}

UIPopupMenuValueItemWithImage::~UIPopupMenuValueItemWithImage() {
  // This is separate from the restriction bitmap, which the base class destructor frees.
  if (m_hImage != nullptr) DeleteObject(m_hImage);
}

// Both picture hooks are overridden, so this entry shows its own image and not the restriction
// mark.
SIZE UIPopupMenuValueItemWithImage::getImageSize() { return m_hImage != nullptr ? SIZE{16, 16} : SIZE{0, 0}; }

UIPopupMenuDynamicValueItem::UIPopupMenuDynamicValueItem(HMENU hMenu, const SettingIdentifier& kroFeature,
                                                         const CXString& krcsText, HFONT hFont, UINT uState,
                                                         UIControlIdGenerator* pIdGenerator, int iMenu,
                                                         DataModelFeatureServices* pFeatureServices,
                                                         UIDataDrivenStringGenerator* pStringGenerator,
                                                         const ListOfFeaturesRef& kroPath, int iValue, bool fMarksCurrent,
                                                         int iActionCode, int iActionParameter)
    : UIPopupMenuValueItem(hMenu, nullptr, hFont, uState, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                           kroPath, -1),
      m_apoOwnData(std::make_unique<UIDynamicMenuItemData>(0, iValue, krcsText, kroFeature, iActionCode,
                                                           iActionParameter, 0, fMarksCurrent)) {
  // The base was given null data and id -1, so the item is completed here: first the data, then
  // the id that is generated from it.
  m_pData = m_apoOwnData.get();
  if (m_pIdGenerator != nullptr) m_iId = m_pIdGenerator->getMenuItemId(m_iMenu, m_pData, &m_oPath);
}

UIPopupMenuDynamicValueItem::~UIPopupMenuDynamicValueItem() = default;

CXString UIPopupMenuDynamicValueItem::getDisplayString() { return m_apoOwnData->getDisplayText(); }

const UIMenuItemBaseData* UIPopupMenuDynamicValueItem::getMenuItemData(int iId) {
  return iId == m_iId ? m_apoOwnData.get() : nullptr;
}

// Appends directly, without the base class's step that clears the entry's check mark bitmaps.
bool UIPopupMenuDynamicValueItem::appendToMenu() {
  return appendEntry(m_uState | MF_STRING, m_uState, static_cast<UINT_PTR>(static_cast<UINT>(m_iId)));
}

void UIPopupMenuDynamicValueItem::dump() { dumpLines(u"UIPopupMenuItem"); }

// ---- submenus ----

UIPopupMenuSubMenuItem::UIPopupMenuSubMenuItem(HMENU hMenu, const UIMenuItemData* pData, HFONT hFont,
                                               HFONT hHeaderFont, UINT uState, HWND hwndOwner,
                                               UIControlIdGenerator* pIdGenerator, int iMenu,
                                               DataModelFeatureServices* pFeatureServices,
                                               UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath)
    : UIPopupMenuItem(hMenu, pData, hFont, uState, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                      kroPath),
      m_pItemData(pData),
      m_hwndOwner(hwndOwner),
      m_hHeaderFont(hHeaderFont) {}

// Destroys the nested menu object along with the item; UIPopupMenu has to be a complete type here.
UIPopupMenuSubMenuItem::~UIPopupMenuSubMenuItem() = default;

// Tests the entry itself and then searches the nested items depth first, returning the first
// match. Before the entry is appended there is no submenu, so only its own id can match.
UIPopupMenuItem* UIPopupMenuSubMenuItem::findItem(int iId) {
  if (iId == m_iId) return this;
  if (!m_apoSubMenu) return nullptr;
  for (const auto& krap : m_apoSubMenu->getItems())
    if (UIPopupMenuItem* p = krap->findItem(iId)) return p;
  return nullptr;
}

// Unlike findItem, this does not test the entry's own id: only the data of nested items is
// returned.
const UIMenuItemBaseData* UIPopupMenuSubMenuItem::getMenuItemData(int iId) {
  if (!m_apoSubMenu) return nullptr;
  for (const auto& krap : m_apoSubMenu->getItems())
    if (const UIMenuItemBaseData* kp = krap->getMenuItemData(iId)) return kp;
  return nullptr;
}

// The pointers keep the order of the sections and still belong to the menu data. An item without
// data gives an empty list.
std::vector<const UIMenuSectionData*> UIPopupMenuSubMenuItem::subMenuSections() const {
  std::vector<const UIMenuSectionData*> vpSections;
  if (m_pItemData != nullptr)
    for (size_t i = 0; i < m_pItemData->getSectionCount(); ++i) vpSections.push_back(m_pItemData->getSection(i));
  return vpSections;
}

bool UIPopupMenuSubMenuItem::appendSubMenu(std::unique_ptr<UIPopupMenu> apoSubMenu, UINT uPlainFlags,
                                           UINT uOwnerDrawFlags) {
  m_apoSubMenu = std::move(apoSubMenu);
  if (!m_apoSubMenu) return false;
  // The menu handle is read straight after this call, so initialising has to come first. If no
  // handle results, the entry is not appended, but the submenu object stays with the item.
  m_apoSubMenu->initialize();
  if (m_apoSubMenu->getMenuHandle() == nullptr) return false;
  // The platform receives the submenu's handle in place of an id, so m_iId serves only lookups
  // within these classes.
  return appendEntry(uPlainFlags, uOwnerDrawFlags, reinterpret_cast<UINT_PTR>(m_apoSubMenu->getMenuHandle()));
}

bool UIPopupMenuSubMenuItem::appendToMenu() {
  // Both flag sets need MF_POPUP; without it the platform would take the handle for a command id.
  return appendSubMenu(std::make_unique<UIPopupMenu>(m_hwndOwner, subMenuSections(), m_hFont, m_hHeaderFont, POINT{0, 0},
                                                     m_pIdGenerator, m_pFeatureServices, m_pStringGenerator, m_oPath,
                                                     m_iMenu),
                       m_uState | MF_POPUP | MF_STRING, m_uState | MF_POPUP);
}

void UIPopupMenuSubMenuItem::dump() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Submenu: %s", m_csText.GetLpcwstr());
  if (m_apoSubMenu) m_apoSubMenu->dump();
}

void UIPopupMenuSubMenuItem::collectObservedSettings(SetOfSettingIds& roSettings, std::set<int>& rsiDialogs,
                                                     std::set<int>& rsiPropertySheets) {
  // Adds nothing until the entry has been appended, since the submenu is created only then.
  if (m_apoSubMenu) m_apoSubMenu->collectObservedSettings(roSettings, rsiDialogs, rsiPropertySheets);
}

// ---- More ----

UIPopupMenuMoreItem::UIPopupMenuMoreItem(HMENU hMenu, HFONT hFont, UIControlIdGenerator* pIdGenerator, int iMenu,
                                         DataModelFeatureServices* pFeatureServices,
                                         UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath)
    : UIPopupMenuItem(hMenu, nullptr, hFont, 0, pIdGenerator, iMenu, pFeatureServices, pStringGenerator,
                      kroPath, -1),
      m_hSubMenu(CreatePopupMenu()),
      m_csMoreText(TextResourceLoader::LoadStringW(popupmenuitem::kMoreText)) {
  // There is no menu data to derive an id from, so the generator gets the menu number alone.
  if (m_pIdGenerator != nullptr) m_iId = m_pIdGenerator->getMenuItemId(m_iMenu);
}

UIPopupMenuMoreItem::~UIPopupMenuMoreItem() {
  // Destroying a menu also destroys the submenus attached to it, so an appended handle must not be
  // destroyed again here. One that was never attached has no other owner and would leak.
  if (!m_fAppended && m_hSubMenu != nullptr) DestroyMenu(m_hSubMenu);
}

bool UIPopupMenuMoreItem::appendToMenu() {
  if (m_hSubMenu == nullptr) return false;
  // The result is stored because the destructor uses it to decide who owns the submenu; after a
  // failed append the item still does.
  m_fAppended = appendEntry(MF_POPUP | MF_STRING, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hSubMenu));
  return m_fAppended;
}

void UIPopupMenuMoreItem::dump() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"More menu item");
  dumpLines(u"UIPopupMenuItem");
}
