/*
 * Shows the input trays as a list with a fill-level icon, name, size, optional colour and type,
 * and draws the cells itself. Construction sizes the area from the tray count and loads the row
 * bitmaps, and initialization then creates the label, the list and its columns. Filling the list
 * records which tray stands behind each row, since restricted trays get none. Column numbers
 * depend on which features are supported, so column creation and row filling must agree. Column
 * widths are stored per printer on commit and read back on initialization.
 */
#include "UITraySummaryMolecule.h"

#include <algorithm>

#include "DataModelFeatureServices.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "GdiExtText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "PlatformResources.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEntryControlData.h"
#include "UIFeatureObserverData.h"
#include "UIImageUtility.h"
#include "UIListViewControl.h"
#include "UIPaperMoleculeSupport.h"
#include "UITableDataUtility.h"
#include "UITextControl.h"
#include "UITraySorter.h"
#include "UiImageLists.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiDesktop.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
// The three kinds are matched against getKind() during initialization; the last value is the
// string resource shown for an unspecified size, colour or type.
enum : int {
  kTsListKind = 19,
  kTsTextKind = 12,
  kTsSummaryKind = 10,
  kTsUnknownText = 3202,
};
// List images and their mask; the row bitmaps.
constexpr WORD kawTsListImages[] = {251, 252, 253, 254, 255, 256, 282, 348};
constexpr WORD kwTsMask = 257;
// Row bitmaps have consecutive resource ids, so image index 3 is resource 344.
constexpr WORD kwTsFirstRowBitmap = 341;

// A stored width: its leading digits, 0 when it has none.
int TsWidth(const CXString& krcs) {
  // "120px" gives 120 and "abc" gives 0. The bound is tested before each digit is added, so the
  // largest result is 999999 and the int cannot overflow.
  int i = 0;
  for (const char16_t* p = krcs.GetLpcwstr(); *p >= u'0' && *p <= u'9' && i < 100000; ++p) i = i * 10 + (*p - u'0');
  return i;
}

// Loads from the module that contains this code, which need not be the executable. The caller owns
// the returned bitmap and must delete it.
HBITMAP TsBitmap(WORD wId) {
  HMODULE hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&TsBitmap));
  return hModule != nullptr ? LoadBitmapW(hModule, MAKEINTRESOURCEW(wId)) : nullptr;
}

// The rows were measured under a header of 17 pixels: a taller header (a
// larger font) makes the list taller by the excess, in place.
constexpr int kiTsHeaderHeight = 17;

// A header of 21 pixels has an excess of 4, so the list grows by 4 at the same position. A header
// of 17 or less changes nothing. Each call adds the excess again, so it belongs right after the
// list is created.
void TsFitHeader(HWND hList) {
  HWND hHeader = hList != nullptr ? reinterpret_cast<HWND>(SendMessageW(hList, LVM_GETHEADER, 0, 0)) : nullptr;
  RECT rcHeader{};
  if (hHeader == nullptr || !GetClientRect(hHeader, &rcHeader)) return;
  const int kiExcess = (rcHeader.bottom - rcHeader.top) - kiTsHeaderHeight;
  RECT rcList{};
  if (kiExcess <= 0 || !GetWindowRect(hList, &rcList)) return;
  SetWindowPos(hList, nullptr, 0, 0, rcList.right - rcList.left, rcList.bottom - rcList.top + kiExcess,
               SWP_NOMOVE | SWP_NOZORDER);
}
}  // namespace

UITraySummaryMolecule::UITraySummaryMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  UITraySummaryMolecule::doConstruction();
}

// The list goes before the row bitmaps because its custom drawing reads them.
UITraySummaryMolecule::~UITraySummaryMolecule() {
  m_apoList.reset();
  m_apoLabel.reset();
  for (HBITMAP h : m_vhRowBitmaps)
    if (h != nullptr) DeleteObject(h);
  if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
}

// Can run again: the earlier bitmaps are deleted before new ones are loaded. The heights follow
// the tray count, so three trays give a total of 55 and a list of 46; the difference of 9 is the
// space the label takes above the list.
void UITraySummaryMolecule::doConstruction() {
  const int kcTrays = trayCount();
  m_width = 0;
  m_size = SIZE{0, 11 * kcTrays + 22};
  m_nListHeight = 11 * kcTrays + 13;
  for (HBITMAP h : m_vhRowBitmaps)
    if (h != nullptr) DeleteObject(h);
  m_vhRowBitmaps.clear();
  // A bitmap that fails to load is still pushed as null, so that the position in the vector stays
  // equal to the image index. Drawing checks for null.
  for (int i = 0; i < kcImages; ++i) m_vhRowBitmaps.push_back(TsBitmap(static_cast<WORD>(kwTsFirstRowBitmap + i)));
  if (m_pFeatureServices != nullptr) m_pTraySorter = std::make_unique<UITraySorter>(*m_pFeatureServices);
}

// Gives 0 without feature services or when the tray collection is unsupported, which leaves just
// the fixed part of the heights.
int UITraySummaryMolecule::trayCount() {
  if (m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(UIPaperMolecules::fromTop({DM::FEAT_INPUT_TRAYS_COL}), true))
    return 0;
  return static_cast<int>(
      m_pFeatureServices->GetListOfValues(UIPaperMolecules::fromTop({DM::FEAT_INPUT_TRAYS_COL}))
          .GetNumItems());
}

int UITraySummaryMolecule::trayOption(int iTray, std::initializer_list<int> ilFeatures) {
  return UIPaperMolecules::optionValue(m_pFeatureServices, UIPaperMolecules::inTray(static_cast<unsigned>(iTray), ilFeatures));
}

// When the context already ends in the media collection, the tray sits directly below it, and
// adding the collection again would name a different path.
SettingIdentifier UITraySummaryMolecule::jobTray() {
  const ListOfFeaturesRef koContext = getContext();
  if (static_cast<int>(koContext.GetFeatureIdWithContextRef().GetLeafFeatureEnum()) == DM::FEAT_MEDIA_COL)
    return UIPaperMolecules::inContext(koContext, {DM::FEAT_INPUT_TRAY});
  return UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY});
}
// Size and type are taken from the effective collection, whereas tray and colour come from the
// media collection itself.
SettingIdentifier UITraySummaryMolecule::jobSize() {
  return UIPaperMolecules::inContext(
      getContext(), {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION});
}
SettingIdentifier UITraySummaryMolecule::jobType() {
  return UIPaperMolecules::inContext(getContext(),
                                     {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE});
}
SettingIdentifier UITraySummaryMolecule::jobColour() {
  return UIPaperMolecules::inContext(getContext(), {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR});
}

void UITraySummaryMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITraySummaryMolecule dump");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  dumpFrame("UITraySummaryMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoList.get()), static_cast<const UIMessageHandler*>(m_apoLabel.get())});
}

// The child controls are moved by the difference, not to a position: going from (10,20) to (15,50)
// shifts both by (5,30). The stored location must therefore be updated after the difference is
// taken.
void UITraySummaryMolecule::setLocation(POINT ptLocation) {
  const int kdx = ptLocation.x - m_location.x, kdy = ptLocation.y - m_location.y;
  if (m_apoList) m_apoList->move(POINT{kdx, kdy}, false);
  if (m_apoLabel) m_apoLabel->move(POINT{kdx, kdy}, false);
  m_location = ptLocation;
}

// The summary exists when a device connection is set and the effective media type is supported;
// without feature services it does not.
int UITraySummaryMolecule::needsToExist() {
  if (m_pFeatureServices == nullptr) return 0;
  const bool kfConnected =
      UIPaperMolecules::optionValue(m_pFeatureServices,
                                    UIPaperMolecules::fromTop({DM::FEAT_DEVICE_CONNECTION})) !=
      DM::VAL_DEVICE_CONNECTION_NONE;
  return kfConnected && m_pFeatureServices->IsFeatureSupported(
                            UIPaperMolecules::fromTop(
                                {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
                            true)
             ? 1
             : 0;
}

void UITraySummaryMolecule::addEditedSettings(SetOfSettingIds& roSet) {
  roSet.InsertSetting(jobTray());
  roSet.InsertSetting(jobSize());
  roSet.InsertSetting(jobType());
  if (m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(
          UIPaperMolecules::fromTop({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}), true))
    roSet.InsertSetting(jobColour());
}

// An unsupported printer name leaves the string empty, and the empty string is still converted to
// a key. Saving and loading both go through here, so they agree on the key.
static CXString TsPrinterKey(DataModelFeatureServices* p) {
  CXString csName;
  if (p != nullptr && p->IsFeatureSupported(UIPaperMolecules::fromTop({DM::FEAT_KVND_PRINTER_NAME}), true))
    csName = p->GetOptionFeature(UIPaperMolecules::fromTop({DM::FEAT_KVND_PRINTER_NAME}))
                 .GetValue()
                 .GetDisplayString();
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(csName, nullptr);
}

// The value name must stay the same as the one initialize loads from, or saved widths would not be
// found again.
void UITraySummaryMolecule::commitData() {
  if (!m_apoList) return;
  CXString csValue = CXString::FormatString(u"Feature%d", DM::FEAT_INPUT_TRAY);
  UITableDataUtility::SaveColumnData(csValue, m_apoList.get(), TsPrinterKey(m_pFeatureServices));
}

// Uses the sizes and bitmaps prepared by doConstruction. The parent window is remembered even when
// missing data or services end the call early, in which case no controls are created.
void UITraySummaryMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  if (m_pMoleculeData == nullptr || m_pServices == nullptr || m_pFeatureServices == nullptr) return;
  const int kiBase = m_pControlIdGenerator != nullptr
                         ? m_pControlIdGenerator->getBaseControlId(DM::FEAT_INPUT_TRAYS_COL,
                                                                   m_pMoleculeData->getKind(), -1, -1)
                         : 0;
  // The list takes the base id itself and the label the next one; handleMessage recognises the
  // list's notifications by this id.
  m_iListId = kiBase;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    switch (krap->getKind()) {
      case kTsSummaryKind:
        m_pSummaryData = dynamic_cast<const UISummaryControlData*>(krap.get());
        break;
      case kTsTextKind: {
        m_pLabelData = krap.get();
        const auto* kpText = dynamic_cast<const UITextControlData*>(krap.get());
        m_apoLabel = std::make_unique<UITextControl>(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, m_location,
                                                     SIZE{m_width, 8}, true, 0);
        m_pLabel = m_apoLabel.get();
        if (kpText != nullptr) {
          m_apoLabel->boldText(kpText->kind().bBold != 0);
          SetWindowTextW(m_apoLabel->getHwnd(), UIDecodeTextField(kpText->kind().text).GetLpcwstr());
        }
        break;
      }
      case kTsListKind: {
        m_pListData = krap.get();
        m_apoList = std::make_unique<UIListViewControl>(hwndParent, kiBase, *m_pServices, hFont,
                                                        POINT{m_location.x, m_location.y + 9},
                                                        SIZE{m_width, m_nListHeight}, true, pToolTips, LVS_SINGLESEL, false);
        // Done after creation because the header's real height depends on the font.
        TsFitHeader(m_apoList->ListViewBase::getWindow());
        m_hImages = ImageList_Create(16, 16, ILC_MASK, kcImages, 0);
        HBITMAP hMask = TsBitmap(kwTsMask);
        for (WORD w : kawTsListImages) {
          HBITMAP h = TsBitmap(w);
          ImageList_Add(m_hImages, h, hMask);
          // ImageList_Add copies the pixels, so each source bitmap can be deleted at once; the
          // shared mask has to last until the loop ends.
          if (h != nullptr) DeleteObject(h);
        }
        if (hMask != nullptr) DeleteObject(hMask);
        m_apoList->setImageList(m_hImages, 0);
        CXString csValue = CXString::FormatString(u"Feature%d", DM::FEAT_INPUT_TRAY);
        const std::vector<CXString> kvWidths = UITableDataUtility::LoadColumnData(csValue, TsPrinterKey(m_pFeatureServices));
        const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
        int iColumn = 0;
        for (int32_t i = 0; kpList != nullptr && i < kpList->iColumnCount; ++i) {
          const UIListColumnRecord& krColumn = kpList->pColumns[i];
          const SettingIdentifier koFeature = makeSettingIdentifierFromReference(getContext(), krColumn.feature);
          // An unsupported feature uses up no column number, so the columns stay contiguous.
          // Stored widths are looked up by this running number and not by the record's index i.
          if (!m_pFeatureServices->IsFeatureSupported(koFeature, true)) continue;
          int iWidth = -1;
          if (static_cast<size_t>(iColumn) < kvWidths.size()) iWidth = TsWidth(kvWidths[static_cast<size_t>(iColumn)]);
          // A missing, empty or zero stored width is passed as -1, alongside the width from the
          // column record, which is raised to 0 if negative.
          m_apoList->insertColumn(iColumn, iWidth > 0 ? iWidth : -1, UIDecodeTextField(krColumn.title),
                                  static_cast<unsigned int>(std::max(krColumn.iWidth, 0)));
          ++iColumn;
        }
        break;
      }
      default:
        X_ASSERT((false), u"Unknown control type in UITraySummaryMolecule");
        break;
    }
  }
  X_ASSERT((m_pSummaryData != nullptr), u"(m_pSummaryData != 0)");
}

// Maps a level to an image index: 10 gives 1, 50 gives 3, 98 gives 4 and 99 gives 5. A tray that
// is not ready shows image 0 whatever its level. Of the negative levels, -3 shares the image of a
// full tray and -5 that of the lowest band; other values, such as -1 or 101, get the unknown
// image.
int UITraySummaryMolecule::levelImageIndex(int iLevel, bool fNotReady) {
  if (fNotReady || iLevel == 0) return 0;
  if (iLevel == -3) return 5;
  if (iLevel == -5) return 1;
  if (iLevel >= 1 && iLevel <= 24) return 1;
  if (iLevel >= 25 && iLevel <= 49) return 2;
  if (iLevel >= 50 && iLevel <= 74) return 3;
  if (iLevel >= 75 && iLevel <= 98) return 4;
  if (iLevel >= 99 && iLevel <= 100) return 5;
  return kiImageUnknown;
}

int UITraySummaryMolecule::getTrayLevelImageIndex(int iTray) {
  // Starting at 0 means that a read which delivers no value ends up with image 0.
  int iLevel = 0;
  m_pFeatureServices
      ->GetIntegerFeature(UIPaperMolecules::inTray(static_cast<unsigned>(iTray), {DM::FEAT_TRAY_LEVEL}))
      .GetValue(iLevel, DM::E_UNSUPPORTED_OK);
  return levelImageIndex(iLevel, trayOption(iTray, {DM::FEAT_TRAY_STATUS}) == DM::VAL_TRAY_STATUS_NOT_READY);
}

// Takes the tray's name value, not its index in the tray collection. The tray counts as restricted
// when the interpreted state of that value carries a message. A value missing from the
// capabilities trips the unreachable check and then counts as unrestricted.
bool UITraySummaryMolecule::isTrayRestricted(int iTrayValue) {
  const SettingIdentifier koTray = UIPaperMolecules::fromTop({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY});
  if (!m_pFeatureServices->IsFeatureSupported(koTray, true)) return false;
  OdqUniquePtr<const OptionCapability> apo = m_pFeatureServices->GetOptionFeature(koTray).GetOptionCapabilities();
  for (int i = 0; apo && i < apo->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = apo->GetOptionWithState(static_cast<unsigned int>(i));
    if (static_cast<int>(kro.GetValueId().GetValueEnum()) == iTrayValue) return kro.GetInterpretedState().HasCbrBtnMsg();
  }
  X_UNREACHABLE();
  return false;
}

// Prefers the text that the summary data defines for this feature. The value's own display string
// is used when there is no matching item or no string generator, or when the generated text is
// empty.
CXString UITraySummaryMolecule::getValueDisplayString(const SettingIdentifier& kroSetting, int iValue) {
  const ValueId koValue(static_cast<DM::tagValueEnum>(iValue));
  const UISummaryItemRecord* kp =
      m_pSummaryData != nullptr
          ? m_pSummaryData->findItemForFeature(getContext(), static_cast<int32_t>(kroSetting.GetLeafFeatureEnum()))
          : nullptr;
  if (kp == nullptr || m_pStringGenerator == nullptr) return koValue.GetDisplayString();
  std::vector<UIFeatureObserverData::ValueEntry> v;
  for (int32_t i = 0; i < kp->iValueTextCount && kp->pValueTexts != nullptr; ++i)
    v.push_back(UIFeatureObserverData::ValueEntry{kp->pValueTexts[i].iValue, kp->pValueTexts[i].text,
                                                  kp->pValueTexts[i].iStringRequest});
  const UIFeatureObserverData koData(std::move(v));
  CXString cs = m_pStringGenerator->generateString(getContext(), &koData, koValue.GetValueEnum());
  return cs.IsEmpty() ? koValue.GetDisplayString() : cs;
}

void UITraySummaryMolecule::populateTrayList() {
  // Cleared before the early returns so that no row keeps pointing at a tray from an earlier fill.
  m_viRowTrays.clear();
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  m_apoList->deleteAllData();
  if (!m_pTraySorter) return;
  const bool kfColour = m_pFeatureServices->IsFeatureSupported(jobColour(), true);
  const CXString kcsUnknown = TextResourceLoader::LoadStringW(kTsUnknownText);
  for (int32_t iTray : m_pTraySorter->getSortedTrayList(true)) {
    const int kiName = trayOption(iTray, {DM::FEAT_TRAY_NAME});
    // A skipped tray takes no row, so row numbers and tray indices can drift apart; m_viRowTrays,
    // extended once per inserted row, links them again.
    if (isTrayRestricted(kiName)) continue;
    const int kiRow = m_apoList->insertRow(getTrayLevelImageIndex(iTray));
    m_viRowTrays.push_back(iTray);
    m_apoList->changeRowData(kiRow, 0, getValueDisplayString(jobTray(), kiName));
    const int kiSize =
        trayOption(iTray, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION});
    m_apoList->changeRowData(kiRow, 1,
                             kiSize == DM::VAL_UNSPECIFIED
                                 ? kcsUnknown
                                 : UIPaperMolecules::pageSizeText(m_pFeatureServices, kiSize));
    // Type is column 2 without colour and column 3 with it, matching the columns that initialize
    // inserts when it skips an unsupported feature.
    int iTypeColumn = 2;
    if (kfColour) {
      const int kiColour = trayOption(iTray, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR});
      m_apoList->changeRowData(
          kiRow, 2,
          kiColour == DM::VAL_UNSPECIFIED ? kcsUnknown : getValueDisplayString(jobColour(), kiColour));
      iTypeColumn = 3;
    }
    const int kiType =
        trayOption(iTray, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE});
    m_apoList->changeRowData(
        kiRow, iTypeColumn,
        kiType == DM::VAL_UNSPECIFIED ? kcsUnknown : getValueDisplayString(jobType(), kiType));
  }
}

// A negative row just clears the selection. The list view reports a selection made from code as
// well, so this can lead back into handleMessage.
void UITraySummaryMolecule::selectRow(int iRow) {
  if (!m_apoList) return;
  m_apoList->clearSelection();
  if (iRow >= 0) m_apoList->selectItem(iRow);
}

// Unregistering needs the same fColour as registering, or the colour observer would be left
// behind. The alert status is watched along with the job settings.
void UITraySummaryMolecule::observe(bool fRegister, bool fColour) {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  std::vector<SettingIdentifier> v = {jobTray(), jobSize(), jobType()};
  if (fColour) v.push_back(jobColour());
  v.push_back(UIPaperMolecules::fromTop({DM::FEAT_ALERT_STATUS_COL}));
  for (const SettingIdentifier& ko : v) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

bool UITraySummaryMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_NOTIFY && krMessage.lParam != 0 && m_apoList) {
    auto* pHeader = reinterpret_cast<NMHDR*>(krMessage.lParam);
    if (static_cast<int>(pHeader->idFrom) == m_iListId && pHeader->hwndFrom == m_apoList->ListViewBase::getWindow()) {
      if (pHeader->code == LVN_ITEMCHANGED) {
        const auto* kp = reinterpret_cast<const NMLISTVIEW*>(krMessage.lParam);
        // Moving the selection raises one notification for the row losing it and another for the
        // row gaining it; testing the new state reacts to the gain alone.
        if ((kp->uChanged & LVIF_STATE) != 0 && (kp->uNewState & LVIS_SELECTED) != 0) {
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
          onTraySelected();
        }
      } else if (pHeader->code == NM_CUSTOMDRAW) {
        // The drawing stages work through the value returned to the list view, so the result is
        // written into the message although it arrives as const. Returning true keeps the base
        // class from handling it further.
        const_cast<_UIWindowsMessage&>(krMessage).result = processCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(pHeader));
        return true;
      }
    }
  }
  return UIMolecule::handleControlMessage(krMessage, nullptr);
}

// Asks for item and then subitem notifications, and paints at the subitem stage, one cell per
// call. Any other stage is left to the list view.
LRESULT UITraySummaryMolecule::processCustomDraw(NMLVCUSTOMDRAW* pDraw) {
  NMCUSTOMDRAW& r = pDraw->nmcd;
  if (r.dwDrawStage == CDDS_PREPAINT)
    return r.uItemState == 0 && pDraw->dwItemType == 0 && r.dwItemSpec == 0 ? CDRF_DODEFAULT : CDRF_NOTIFYITEMDRAW;
  if (r.dwDrawStage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
  if (r.dwDrawStage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return CDRF_DODEFAULT;
  const int kiRow = static_cast<int>(r.dwItemSpec), kiColumn = pDraw->iSubItem;
  HDC hdc = r.hdc;
  // The device context is shared with the control's further painting, so both colours are put back
  // before returning.
  const COLORREF kcrText = GetTextColor(hdc), kcrBack = GetBkColor(hdc);
  int iImage = m_apoList->getItemImageIndex(kiRow);
  // The selected row has two looks: system highlight colours when m_bSelectionMatches is set,
  // otherwise black on a marked background with the mismatch image in place of the level image.
  if (kiRow == m_apoList->getSelection(-1)) {
    if (m_bSelectionMatches) {
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    } else {
      SetTextColor(hdc, RGB(0, 0, 0));
      // COLORREF stores blue, green, red from the high byte down, so this is red 255, green 255,
      // blue 128: a light yellow.
      SetBkColor(hdc, 0x80FFFF);
      iImage = kiImageMismatch;
    }
  } else {
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  }
  SIZE sizeZero{};
  GetTextExtentPoint32W(hdc, u"0", 1, &sizeZero);
  // The width of a "0" serves as the left margin. With a 6 pixel digit, text starts at 6, or at 20
  // in column 0, just clear of the icon that covers pixels 3 to 17.
  int iOffset = sizeZero.cx;
  if (kiColumn == 0) iOffset += 14;
  CXString csText;
  m_apoList->getRowData(kiRow, kiColumn, csText, 1024);
  RECT rcCell{};
  m_apoList->getCellRect(kiRow, kiColumn, &rcCell, false);
  // ETO_OPAQUE fills the whole cell with the background colour, so no separate erase is needed.
  // The icon has to be drawn after this, or the fill would cover it.
  ExtTextOutW(hdc, rcCell.left + iOffset, rcCell.top + 2, ETO_OPAQUE | ETO_CLIPPED, &rcCell, csText.GetLpcwstr(),
              static_cast<UINT>(csText.GetLength()), nullptr);
  // The icon belongs to the first column. An index outside the loaded bitmaps, or one whose bitmap
  // failed to load, leaves the cell with its text alone.
  if (kiColumn == 0 && iImage >= 0 && static_cast<size_t>(iImage) < m_vhRowBitmaps.size() &&
      m_vhRowBitmaps[static_cast<size_t>(iImage)] != nullptr) {
    UIImageUtility oImages;
    oImages.TransBlt(m_vhRowBitmaps[static_cast<size_t>(iImage)], hdc, rcCell.left + 3, rcCell.top + 1, 14, 14);
  }
  SetTextColor(hdc, kcrText);
  SetBkColor(hdc, kcrBack);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View Custom Draw: Cell (%d,%d) string %s\n", kiRow, kiColumn,
              csText.GetLpcwstr());
  // Tells the list view not to draw the cell itself, which would paint over this one.
  return CDRF_SKIPDEFAULT;
}
