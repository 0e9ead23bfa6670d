/*
 * Shows the user's or the printer's named papers as rows of a list view, with a count text and the
 * buttons of the active list below it. populateListView reads the papers from NamedPaperServices,
 * filters them and stores a pointer to each paper in its row, from which the selection methods get
 * it back. Button presses arrive as data model events in ProcessNotification, which runs the
 * dialogs and then refills the list. setLocationAndWidth comes before initialize, which creates
 * the controls, and activate then fills them and starts observing. m_fReacting is shared by these
 * paths: while it is false, selection changes and refreshes are ignored.
 */
#include "UINamedPaperSummaryMolecule.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "BooleanFeatureRef.h"
#include "CActivityIndicator.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MouseCursor.h"
#include "NamedPaperItem.h"
#include "NamedPaperServices.h"
#include "NamedPaperSummaryItemList.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UICommittedTransaction.h"
#include "UIButtonMolecule.h"
#include "UIColumn.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEntryDefinitionRecords.h"
#include "UIEventProcessor.h"
#include "UIFeatureObserverData.h"
#include "UINamedPaperDialogs.h"
#include "UIPaperMoleculeSupport.h"
#include "UITextControl.h"
#include "UiCursors.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "UiImageLists.h"
#include "UiListView.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
// The event numbers are cast to DM::EventEnum where they are registered or sent, and the text
// numbers go through NpText. kNpEvValidate is only sent from here, never observed. The list is 150
// high and the buttons start at 155, which leaves a gap of 5 between them.
enum : int {
  kNpEvValidate = 21024,
  kNpEvNew = 21072,
  kNpEvEdit = 21073,
  kNpEvCopy = 21074,
  kNpEvDelete = 21075,
  kNpEvAddToMyList = 21076,
  kNpEvRefresh = DM::EVENT_DRIVER_UI_NAMED_PAPER_REFRESH,
  kNpEvSelect = 21078,
  kNpEvPreferences = 21079,
  kNpEvLoadNamedPaper = DM::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE,
  kNpEvNoJava = 21124,
  kNpEvLoadCatalog = DM::EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE,
  kNpTextNoFilter = 312,
  kNpTextUnsupportedAttributes = 872,
  kNpTextUnsupportedValues = 3134,
  kNpTextLoading = 3265,
  kNpTextCount = 3831,
  kNpListHeight = 150,
  kNpButtonsOffset = 155,
};
// Observed at default priority between activate and deactivate. The two load events are missing
// here because observe registers them at two other priorities.
constexpr int kaiNpDefaultEvents[] = {kNpEvNew,         kNpEvEdit,    kNpEvCopy,   kNpEvDelete,
                                      kNpEvAddToMyList, kNpEvRefresh, kNpEvSelect, kNpEvPreferences};
// Pairs of a column's leaf feature and the boolean preference that shows or hides it. A new column
// needs its preference here and in kaiNpObservedCurrent as well, and ProcessNotification must
// count it among the preferences that mark the columns as changed; otherwise the list is not
// rebuilt when the user switches it.
constexpr int kaiNpColumnPreferences[][2] = {{DM::FEAT_MEDIA_SIZE_OPTION, 580},
                                             {DM::FEAT_MEDIA_TYPE, 581},
                                             {DM::FEAT_MEDIA_COLOR, 582},
                                             {DM::FEAT_MEDIA_HOLE_COUNT, 583},
                                             {DM::FEAT_MEDIA_WEIGHT_OPTION, 584},
                                             {DM::FEAT_MEDIA_SIDES_COATED, 585},
                                             {DM::FEAT_MEDIA_COATING, 586},
                                             {DM::FEAT_MEDIA_TOOTH, 587},
                                             {DM::FEAT_MEDIA_GRAIN, 588},
                                             {DM::FEAT_MEDIA_DESCRIPTION, 589},
                                             {DM::FEAT_MEDIA_INFO, 590}};
// Observed in the current settings: the filter, the column preferences and
// the two list filters.
constexpr int kaiNpObservedCurrent[] = {DM::FEAT_PRIV_UI_NAMED_PAPER_FILTER,
                                        580,
                                        582,
                                        581,
                                        584,
                                        589,
                                        586,
                                        583,
                                        585,
                                        587,
                                        588,
                                        590,
                                        DM::FEAT_NAMED_PAPER_ATTRIBUTE_PREFERENCE,
                                        DM::FEAT_NAMED_PAPER_VALUE_PREFERENCE};

// The address of this function also tells createListView which module holds the row bitmaps, so it
// has to stay in the module that carries those resources.
CXString NpText(int i) { return TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(i)); }


// Row states, which are the rows' pictures as well.
enum : int { kNpRowInJob = 0, kNpRowUnsupportedAttributes = 1, kNpRowUnsupportedValues = 2, kNpRowNormal = 3 };
}  // namespace

// ---- The list view ---------------------------------------------------------------

UINamedPaperListViewControl::~UINamedPaperListViewControl() = default;

// Builds the tip from the row's picture and its cells. The picture index doubles as the row state,
// so the two unsupported states put an explanation and a blank line first. Two cells "Letter" and
// "Bond" then read "Letter;  Bond"; an empty cell still gets its separator.
CXString UINamedPaperListViewControl::createToolTipText(int iRow) {
  CXString cs;
  const int kiImage = getItemImageIndex(iRow);
  if (kiImage == kNpRowUnsupportedAttributes) {
    cs = NpText(kNpTextUnsupportedAttributes);
    cs += u"\n\n";
  } else if (kiImage == kNpRowUnsupportedValues) {
    cs = NpText(kNpTextUnsupportedValues);
    cs += u"\n\n";
  }
  const int kcColumns = getColumnCount();
  for (int i = 0; i < kcColumns; ++i) {
    // The list view writes a terminated string of at most 2047 characters into this buffer and
    // cuts off longer cells. The text is taken through c_str() below so that the zeros behind the
    // terminator do not end up in the tip.
    std::u16string str(2048, u'\0');
    LVITEMW item{};
    item.iSubItem = i;
    item.pszText = str.data();
    item.cchTextMax = 2048;
    SendMessageW(ListViewBase::getWindow(), LVM_GETITEMTEXTW, static_cast<WPARAM>(iRow), reinterpret_cast<LPARAM>(&item));
    if (i > 0) cs += u";  ";
    cs += CXString(str.c_str());
  }
  return cs;
}

// ---- The molecule ----------------------------------------------------------------

UINamedPaperSummaryMolecule::UINamedPaperSummaryMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UINamedPaperSummaryMolecule::doConstruction();
}

// Ends what doConstruction and createListView set up. The controls go before the image list the
// rows draw from, and a running activity indicator is stopped before it is deleted. Only the
// observer registered in doConstruction is removed here, with the same priority; those of activate
// are removed by deactivate, which therefore has to run first.
UINamedPaperSummaryMolecule::~UINamedPaperSummaryMolecule() {
  m_apoList.reset();
  m_apoCountText.reset();
  if (m_apoActivity) m_apoActivity->StopActivity(true);
  m_apoActivity.reset();
  if (m_hImages != nullptr) ImageList_Destroy(m_hImages);
  if (UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->UnregisterObserver(*this, EventId(static_cast<DM::EventEnum>(kNpEvNoJava)),
                                           DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// Null when there are no feature services or when they are not a DataModelManager, so callers have
// to test the result before they use it.
NamedPaperServices* UINamedPaperSummaryMolecule::papers() const {
  auto* p = dynamic_cast<DataModelManager*>(UIMolecule::m_pFeatureServices);
  return p != nullptr ? &p->GetNamedPaperServices() : nullptr;
}

int UINamedPaperSummaryMolecule::optionValue(int iFeature) const {
  return UIPaperMolecules::optionValue(UIMolecule::m_pFeatureServices, UIPaperMolecules::fromTop({iFeature}));
}

bool UINamedPaperSummaryMolecule::boolValue(int iFeature) const {
  return UIPaperMolecules::booleanValue(UIMolecule::m_pFeatureServices, UIPaperMolecules::fromTop({iFeature}));
}

// Reads before it writes, so that an unchanged number is not set again: with 12 stored and 12
// passed nothing happens. A value that cannot be read counts as different and is written. An
// unsupported feature is left alone.
void UINamedPaperSummaryMolecule::setIntegerIfDifferent(DM::tagFeatureEnum eFeature, int iValue) {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  const SettingIdentifier ko(eFeature);
  if (!UIMolecule::m_pFeatureServices->IsFeatureSupported(ko, true)) return;
  IntegerFeatureRef o = UIMolecule::m_pFeatureServices->GetIntegerFeature(ko);
  int iNow = 0;
  if (!o.GetValue(iNow, DM::E_UNSUPPORTED_OK) || iNow != iValue) o.SetValue(iValue);
}

void UINamedPaperSummaryMolecule::doConstruction() {
  // The children are built only when there are none yet, so the ones that already exist are not
  // created twice.
  if (m_vMolecules.empty() && UIMolecule::m_pMoleculeData != nullptr && UIMolecule::m_pMoleculeData->getContainer() == nullptr) {
    UIColumn oStack;
    for (const auto& krapChild : UIMolecule::m_pMoleculeData->getChildren())
      createMolecule(*krapChild, oStack, UIMolecule::m_pDataUpdater);
  }
  // The height takes in the list and the row of buttons: from their offset of 155 to 170 there are
  // 15 left for the buttons.
  m_size = SIZE{0, 170};
  // Where the definition has several of a kind, the last one counts.
  for (const auto& krap : m_vMolecules) {
    if (auto* p = dynamic_cast<UIButtonMolecule*>(krap.get()); p != nullptr)
      m_pListButton = p;
    else if (auto* pComposite = dynamic_cast<UICompositeMolecule*>(krap.get()); pComposite != nullptr)
      m_pListComposite = pComposite;
  }
  for (SettingIdentifier& ro : m_aoColumns) ro = SettingIdentifier(DM::FEAT_ANY);
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  // Registered from construction to destruction rather than in observe, so this event is answered
  // even while the molecule is not active.
  UIMolecule::m_pFeatureServices->RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(kNpEvNoJava)),
                                       DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // Each new molecule starts unfiltered. What is stored is the displayed "no filter" text, not an
  // empty string; populateListView compares against the same text and turns it into an empty
  // filter, so both places must use the same resource.
  const SettingIdentifier koFilter(DM::FEAT_PRIV_UI_NAMED_PAPER_FILTER);
  if (UIMolecule::m_pFeatureServices->IsFeatureSupported(koFilter, true))
    UIMolecule::m_pFeatureServices->GetStringFeature(koFilter).SetValue(NpText(kNpTextNoFilter));
}

void UINamedPaperSummaryMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UINamedPaperSummaryMolecule dump");
  UICompositeMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_apoList) m_apoList->dump();
  if (m_apoCountText) m_apoCountText->dump();
}

// The list and the count text are plain controls, not child molecules, so the base class does not
// know them and they are moved here by the difference. The old place is read before the base call,
// which may change m_location. From (10, 20) to (15, 50) both move by (5, 30).
void UINamedPaperSummaryMolecule::setLocation(POINT ptLocation) {
  const POINT kptOld = m_location;
  UICompositeMolecule::setLocation(ptLocation);
  const POINT kptDelta{ptLocation.x - kptOld.x, ptLocation.y - kptOld.y};
  if (m_apoList) m_apoList->move(kptDelta, false);
  if (m_apoCountText) m_apoCountText->move(kptDelta, false);
  m_location = ptLocation;
}

// The composite belongs to the user's own list and the single button to any other list, so one of
// them is hidden whenever the other is shown. It runs after each layout and each update of the
// button state, which keeps the buttons in step with the active list.
void UINamedPaperSummaryMolecule::showListChildren() {
  const bool kfUser = optionValue(DM::FEAT_ACTIVE_NAMED_PAPER_LIST) == DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER;
  if (m_pListComposite != nullptr) m_pListComposite->setShow(kfUser);
  if (m_pListButton != nullptr) m_pListButton->setShow(!kfUser);
}

// Both sets of buttons get the same place, since showListChildren shows just one of them. The list
// and the count text are not moved here: they take m_location and m_width when they are created,
// so this has to come before initialize.
void UINamedPaperSummaryMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  m_location = ptLocation;
  m_width = iWidth;
  const POINT kptButtons{ptLocation.x, ptLocation.y + kNpButtonsOffset};
  if (m_pListComposite != nullptr) m_pListComposite->setLocationAndWidth(kptButtons, iWidth);
  if (m_pListButton != nullptr) m_pListButton->setLocationAndWidth(kptButtons, iWidth);
  showListChildren();
}

void UINamedPaperSummaryMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_hFont = hFont;
  m_pTips = pToolTips;
  // The list view takes the base id and the count text the id after it. handleMessage recognizes
  // the list's notifications by the base id, so the two must not be swapped.
  m_iBaseId = UIMolecule::m_pControlIdGenerator != nullptr
                  ? UIMolecule::m_pControlIdGenerator->getBaseControlId(
                        DM::FEAT_NEW_EDIT_NAMED_PAPER_COL, 72, -1, -1)
                  : 0;
  if (UIMolecule::m_pMoleculeData != nullptr) {
    for (const auto& krap : UIMolecule::m_pMoleculeData->getControls()) {
      // The kind decides how pKindRecord is cast: 10 holds the texts for option values, 12 the
      // count text, 19 the list columns. The list may come before the summary record, as creating
      // it does not need those texts; only filling it does, and that happens in activate.
      switch (krap->getKind()) {
        case 10:
          m_pSummaryData = static_cast<const UISummaryRecord*>(krap->record().pKindRecord);
          break;
        case 12: {
          const auto* kpText = static_cast<const UITextRecord*>(krap->record().pKindRecord);
          if (UIMolecule::m_pServices == nullptr || kpText == nullptr) break;
          // The text is 150 wide and starts 160 left of the right edge, which leaves a margin of
          // 10. In a molecule at x = 0 with a width of 400 it covers 240 to 390.
          m_apoCountText = std::make_unique<UITextControl>(
              hwndParent, m_iBaseId + 1, *UIMolecule::m_pServices, hFont, hBoldFont,
              POINT{m_location.x + m_width - 160, m_location.y + kNpButtonsOffset}, SIZE{150, kpText->iHeight}, true,
              kpText->iStyle);
          break;
        }
        case 19:
          m_pColumnData = krap.get();
          createListView();
          break;
        default:
          X_ASSERT((false), u"Unknown control type in UINamedPaperSummaryMolecule");
          break;
      }
    }
  }
  // addOptionFeatureColumnData looks up the text of every specified option value in this record.
  // Without it those cells would stay empty.
  X_ASSERT((m_pSummaryData != nullptr), u"(m_pSummaryData != 0)");
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

// Called by initialize and again when the column preferences have changed, because the set of
// columns is decided only while the list is created. It needs the parent window, the font, the
// base id and m_pColumnData to be set. The new list is empty, so a later call must be followed by
// populateListView.
void UINamedPaperSummaryMolecule::createListView() {
  if (UIMolecule::m_pServices == nullptr || m_pColumnData == nullptr) return;
  m_apoList = std::make_unique<UINamedPaperListViewControl>(m_hwndParent, m_iBaseId, *UIMolecule::m_pServices, m_hFont, m_location,
                                                            SIZE{m_width, kNpListHeight}, true, m_pTips, 0, false);
  if (m_hImages == nullptr) {
    // The pictures are added in the order of the row states: in job 0, unsupported attributes 1,
    // unsupported values 2. Normal rows use 3, which has no picture. The image list is made once
    // and used again when the list view is rebuilt. ImageList_Add copies the bitmaps, so each one
    // can be deleted right away, but the shared mask only after the loop.
    m_hImages = ImageList_Create(16, 16, ILC_MASK, 3, 0);
    // The bitmaps are resources of the module this code is linked into, which need not be the
    // executable, so the module is found by the address of a function in it.
    const auto khInstance = reinterpret_cast<HINSTANCE>(
        plat::GetModuleOfAddress(reinterpret_cast<const void*>(&NpText)));
    HBITMAP hMask = LoadBitmapW(khInstance, MAKEINTRESOURCEW(257));
    for (int iBitmap : {292, 290, 293}) {
      if (HBITMAP h = LoadBitmapW(khInstance, MAKEINTRESOURCEW(iBitmap)); h != nullptr) {
        ImageList_Add(m_hImages, h, hMask);
        DeleteObject(h);
      }
    }
    if (hMask != nullptr) DeleteObject(hMask);
  }
  m_apoList->setImageList(m_hImages, LVSIL_SMALL);
  m_iColumnCount = 0;
  const auto* kpColumns = static_cast<const UIListViewRecord*>(m_pColumnData->record().pKindRecord);
  // The index moves on only when addColumn accepts a column, so the columns stay without gaps. If
  // the second of three records is refused, the third becomes column 1. kMaxColumns bounds the
  // index with which m_aoColumns is written.
  for (int32_t i = 0; kpColumns != nullptr && i < kpColumns->iColumnCount && m_iColumnCount < kMaxColumns; ++i)
    if (addColumn(m_iColumnCount, kpColumns->pColumns[i])) ++m_iColumnCount;
  m_apoList->setEnableTooltips(true);
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  // Properties the printer does not know are not offered in the paper dialogs.
  const int kaiLacking[][2] = {{DM::FEAT_MEDIA_GRAIN, DM::FEAT_PRIV_UI_NAMED_PAPER_GRAIN},
                               {DM::FEAT_MEDIA_TOOTH, DM::FEAT_PRIV_UI_NAMED_PAPER_UNCOATED_FINISH},
                               {DM::FEAT_MEDIA_COLOR, DM::FEAT_PRIV_UI_NAMED_PAPER_COLOR},
                               {DM::FEAT_MEDIA_BACK_COATING, DM::FEAT_PRIV_UI_NAMED_PAPER_COATING},
                               {DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_PRIV_UI_NAMED_PAPER_COATING},
                               {DM::FEAT_MEDIA_DESCRIPTION, DM::FEAT_PRIV_UI_NAMED_PAPER_DESCRIPTION}};
  // A switch is only ever turned off here, never on. Back and front coating share one switch, so
  // it goes off as soon as the printer lacks either of them.
  for (const auto& kai : kaiLacking) {
    if (UIMolecule::m_pFeatureServices->IsFeatureSupported(
            SettingIdentifier(DM::FEAT_MEDIA_COL, static_cast<DM::tagFeatureEnum>(kai[0])), true))
      continue;
    const SettingIdentifier koPrivate(static_cast<DM::tagFeatureEnum>(kai[1]));
    if (UIMolecule::m_pFeatureServices->IsFeatureSupported(koPrivate, true))
      UIMolecule::m_pFeatureServices->GetBooleanFeature(koPrivate).SetValue(false);
  }
}

// The key column, which names the paper, cannot be switched off. A feature that is neither the key
// nor in the table is refused, so a column in the definition also needs an entry there before it
// can appear.
bool UINamedPaperSummaryMolecule::isColumnPreferred(int iFeature) {
  if (iFeature == DM::FEAT_MEDIA_KEY) return true;
  for (const auto& kai : kaiNpColumnPreferences)
    if (kai[0] == iFeature) return boolValue(kai[1]);
  return false;
}

// The feature is resolved twice. Under the paper being edited it tells whether the printer
// supports the property and whether the user wants the column; from the top of the model it gives
// the identifier kept in m_aoColumns, with which populateListView reads each paper's value. The
// result false means that no column was inserted and the index is still free.
bool UINamedPaperSummaryMolecule::addColumn(int iIndex, const UIListColumnRecord& krEntry) {
  if (UIMolecule::m_pFeatureServices == nullptr || !m_apoList) return false;
  const SettingIdentifier koUnderPaper =
      makeSettingIdentifierFromReference(UIMolecule::m_pFeatureServices->GetListOfFeatures(
                                             SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL)),
                                         krEntry.feature);
  if (!UIMolecule::m_pFeatureServices->IsFeatureSupported(koUnderPaper, true) ||
      !isColumnPreferred(static_cast<int>(koUnderPaper.GetLeafFeatureEnum())))
    return false;
  m_apoList->insertColumn(iIndex, -1, UIDecodeTextField(krEntry.title), static_cast<unsigned int>(std::max(krEntry.iWidth, 0)));
  m_aoColumns[iIndex] = makeSettingIdentifierFromReference(UIMolecule::m_pFeatureServices->GetFeatures(), krEntry.feature);
  return true;
}

// Rebuilds all rows from the named paper services. A paper has to pass the name filter and the two
// preferences for unsupported papers before it gets a row. At the end the job's paper is selected,
// so an earlier selection is lost. The early returns come before redrawing is switched off, so it
// is always switched on again.
void UINamedPaperSummaryMolecule::populateListView() {
  if (!m_apoList || UIMolecule::m_pFeatureServices == nullptr) return;
  NamedPaperServices* pPapers = papers();
  if (pPapers == nullptr) return;
  MouseCursor oWait(IDC_WAIT, nullptr);
  const HWND khwnd = m_apoList->ListViewBase::getWindow();
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  // Deleting and inserting rows makes the list view send change notifications. With the flag off,
  // handleMessage ignores them; otherwise the dialog would be validated and the counts written
  // again and again over a half-filled list.
  m_fReacting = false;
  m_apoList->deleteAllData();
  CXString csFilter;
  const SettingIdentifier koFilter(DM::FEAT_PRIV_UI_NAMED_PAPER_FILTER);
  if (UIMolecule::m_pFeatureServices->IsFeatureSupported(koFilter, true))
    UIMolecule::m_pFeatureServices->GetStringFeature(koFilter).GetValue(csFilter, DM::E_UNSUPPORTED_OK);
  // Filter and name are both put in upper case, so the search ignores case and matches anywhere in
  // the name: "let" finds "Letterhead" but not "Plain A4".
  m_csFilter = csFilter.Compare(NpText(kNpTextNoFilter).GetLpcwstr()) == 0 ? CXString() : csFilter;
  CXString csUpperFilter = m_csFilter;
  csUpperFilter.MakeUpper();
  ValueId oJobPaper;
  getContext()
      .GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY))
      .GetValue(oJobPaper, DM::E_UNSUPPORTED_OK);
  const int kiJobPaper = static_cast<int>(oJobPaper.GetValueEnum());
  const bool kfShowAttributes = boolValue(DM::FEAT_NAMED_PAPER_ATTRIBUTE_PREFERENCE),
             kfShowValues = boolValue(DM::FEAT_NAMED_PAPER_VALUE_PREFERENCE);
  const ListOfFeaturesRef koModel = UIMolecule::m_pFeatureServices->GetFeatures();
  NamedPaperSummaryItemList oItems;
  oItems.PopulateFromNamedPaperServices(*pPapers);
  int iSelect = -1;
  for (const NamedPaperItem* kpItem : oItems.GetItemList()) {
    const ListOfFeaturesRef koFeatures = pPapers->GetNamedPaperFeatureRef(*kpItem);
    ValueId oKey;
    koFeatures.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY))
        .GetValue(oKey, DM::E_UNSUPPORTED_OK);
    const int kiKey = static_cast<int>(oKey.GetValueEnum());
    // A paper without a key is filtered by the text shown for unspecified values, so the filter
    // works on what the user sees. This string serves the filter only; the cell is filled
    // separately below.
    CXString csKey = kiKey == DM::VAL_UNSPECIFIED && UIMolecule::m_pStringGenerator != nullptr
                         ? UIMolecule::m_pStringGenerator->generateUnspecifiedString(koModel, false, nullptr)
                         : oKey.GetDisplayString();
    if (!csUpperFilter.IsEmpty()) {
      csKey.MakeUpper();
      if (csKey.Find(csUpperFilter.GetLpcwstr()) < 0) continue;
    }
    // The first match wins: use in the job comes before unsupported values, and these before
    // unsupported attributes. The job's paper therefore stays in the list even when it has
    // unsupported values and the preference hides such papers, since the test below looks only at
    // the two unsupported states.
    const int kiState = kpItem->IsUsedInJob()                   ? kNpRowInJob
                        : kpItem->ContainsUnsupportedValues()   ? kNpRowUnsupportedValues
                        : kpItem->ContainsUnsupportedFeatures() ? kNpRowUnsupportedAttributes
                                                                : kNpRowNormal;
    if ((kiState == kNpRowUnsupportedAttributes && !kfShowAttributes) || (kiState == kNpRowUnsupportedValues && !kfShowValues))
      continue;
    // The row carries the paper's pointer as its parameter and the state as its picture.
    // isDataValid, updateButtonState and getSelectedItems cast the parameter back, and
    // createToolTipText reads the picture, so both have to be set for every row.
    const int kiRow = m_apoList->insertRowLparam(reinterpret_cast<LONGLONG>(kpItem), kiState);
    const bool kfNameOnly = kpItem->IsNameOnly();
    for (int i = 0; i < m_iColumnCount; ++i) {
      const int kiLeaf = static_cast<int>(m_aoColumns[i].GetLeafFeatureEnum());
      if (kiLeaf == DM::FEAT_MEDIA_SIZE_OPTION) {
        addPaperSizeColumnData(koFeatures, m_aoColumns[i], kiRow, i, kfNameOnly);
      } else if (kiLeaf == DM::FEAT_MEDIA_INFO) {
        CXString cs;
        koFeatures.GetStringFeatureFromContext(m_aoColumns[i]).GetValue(cs, DM::E_UNSUPPORTED_OK);
        m_apoList->changeRowData(kiRow, i, cs);
      } else {
        // For a paper that is known by name only, the option columns stay blank except the key, so
        // the row still shows its name.
        addOptionFeatureColumnData(koFeatures, m_aoColumns[i], kiRow, i,
                                   kfNameOnly && kiLeaf != DM::FEAT_MEDIA_KEY);
      }
    }
    // An unspecified job paper selects nothing, although papers without a key would compare equal
    // to it. If several rows have the job's key, the last one is selected.
    if (kiKey == kiJobPaper && kiKey != DM::VAL_UNSPECIFIED) iSelect = kiRow;
  }
  // Switched on before the selection is made, so selecting the job's paper is handled like a click
  // by the user and reaches validation and the button state.
  m_fReacting = true;
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  if (iSelect >= 0) {
    m_apoList->selectItem(iSelect);
    m_apoList->listViewEnsureVisible(iSelect, false);
  }
  InvalidateRect(khwnd, nullptr, TRUE);
}

// Finds the text of one cell. An unspecified value gets the generated text for that case. Any
// other value is looked up in the summary record by the column's leaf feature and then by the
// value; if that gives no text, the value's own display string is used. A feature missing from the
// record leaves the cell empty.
void UINamedPaperSummaryMolecule::addOptionFeatureColumnData(const ListOfFeaturesRef& kroItemFeatures,
                                                             const SettingIdentifier& kroColumn, int iRow, int iColumn,
                                                             bool fNameOnly) {
  if (!m_apoList || fNameOnly) return;
  ValueId oValue;
  kroItemFeatures.GetOptionFeatureFromContext(kroColumn).GetValue(oValue, DM::E_UNSUPPORTED_OK);
  const int kiValue = static_cast<int>(oValue.GetValueEnum());
  const ListOfFeaturesRef koModel = UIMolecule::m_pFeatureServices->GetFeatures();
  CXString cs;
  if (kiValue == DM::VAL_UNSPECIFIED) {
    if (UIMolecule::m_pStringGenerator != nullptr) cs = UIMolecule::m_pStringGenerator->generateUnspecifiedString(koModel, false, nullptr);
  } else {
    const int kiLeaf = static_cast<int>(kroColumn.GetLeafFeatureEnum());
    const UISummaryItemRecord* kpData = nullptr;
    // The loop does not stop at a match, so of several items for the same feature the last one
    // counts. In the value texts below it is the first match that counts.
    for (int32_t i = 0; m_pSummaryData != nullptr && i < m_pSummaryData->iItemCount; ++i) {
      const UISummaryItemRecord& kr = m_pSummaryData->pItems[i];
      const SettingIdentifier ko = makeSettingIdentifierFromReference(koModel, kr.feature);
      if (static_cast<int>(ko.GetLeafFeatureEnum()) == kiLeaf) kpData = &kr;
    }
    if (kpData == nullptr) {
      X_ASSERT((false), kroColumn.GetDumpDisplayString().GetLpcwstr());
      return;
    }
    const UISummaryValueTextRecord* kpEntry = nullptr;
    for (int32_t i = 0; i < kpData->iValueTextCount && kpEntry == nullptr; ++i)
      if (kpData->pValueTexts[i].iValue == kiValue) kpEntry = &kpData->pValueTexts[i];
    if (kpEntry != nullptr) {
      cs = UIDecodeTextField(kpEntry->text);
      // With a string request the fixed text is replaced by one the generator makes from the
      // current model. It expects observer data, so the single entry is wrapped in a list of one.
      // An empty result falls through to the display string.
      if (kpEntry->iStringRequest != 0 && UIMolecule::m_pStringGenerator != nullptr) {
        const UIFeatureObserverData oData({UIFeatureObserverData::ValueEntry{kpEntry->iValue, kpEntry->text,
                                                                             kpEntry->iStringRequest}});
        cs = UIMolecule::m_pStringGenerator->generateString(koModel, &oData, static_cast<DM::tagValueEnum>(kiValue));
      }
    }
    if (cs.IsEmpty()) cs = oValue.GetDisplayString();
  }
  m_apoList->changeRowData(iRow, iColumn, cs);
}

// Works like addOptionFeatureColumnData, but takes the text from pageSizeText instead of the
// summary record, so page sizes need no entries there.
void UINamedPaperSummaryMolecule::addPaperSizeColumnData(const ListOfFeaturesRef& kroItemFeatures,
                                                         const SettingIdentifier& kroColumn, int iRow, int iColumn,
                                                         bool fNameOnly) {
  if (!m_apoList || fNameOnly) return;
  ValueId oValue;
  kroItemFeatures.GetOptionFeatureFromContext(kroColumn).GetValue(oValue, DM::E_UNSUPPORTED_OK);
  const int kiValue = static_cast<int>(oValue.GetValueEnum());
  CXString cs;
  if (kiValue == DM::VAL_UNSPECIFIED) {
    if (UIMolecule::m_pStringGenerator != nullptr)
      cs = UIMolecule::m_pStringGenerator->generateUnspecifiedString(UIMolecule::m_pFeatureServices->GetFeatures(), false, nullptr);
  } else {
    cs = UIPaperMolecules::pageSizeText(UIMolecule::m_pFeatureServices, kiValue);
    if (cs.IsEmpty()) cs = oValue.GetDisplayString();
  }
  m_apoList->changeRowData(iRow, iColumn, cs);
}

// Valid means exactly one selected paper without unsupported values. Unsupported attributes alone
// do not stop the user. The double click in handleMessage uses the same test, so it cannot confirm
// a paper that this refuses.
bool UINamedPaperSummaryMolecule::isDataValid() {
  if (!m_apoList || m_apoList->getSelectedItemCount() != 1) return false;
  const auto* kpItem = reinterpret_cast<const NamedPaperItem*>(m_apoList->getItemParamSelection(-1));
  return kpItem != nullptr && !kpItem->ContainsUnsupportedValues();
}

// Publishes the row count, the number of selected rows and the state of the selected paper as
// private features, and updates the count text. With no row or several rows selected the state is
// "none". Use in the job is not looked at here: a job paper with unsupported values has the in-job
// picture in the list but is published as having unsupported values.
void UINamedPaperSummaryMolecule::updateButtonState() {
  if (!m_apoList || UIMolecule::m_pFeatureServices == nullptr) return;
  const int kcRows = m_apoList->getItemCount(), kcSelected = m_apoList->getSelectedItemCount();
  setIntegerIfDifferent(DM::FEAT_PRIV_UI_NAMED_PAPER_ITEM_COUNT, kcRows);
  setIntegerIfDifferent(DM::FEAT_PRIV_UI_NAMED_PAPER_SELECTION_COUNT, kcSelected);
  int iState = DM::VAL_PRIV_UI_NAMED_PAPER_SELECTED_ITEM_STATE_SELECTED_ITEM_STATE_NONE;
  if (kcSelected == 1) {
    const auto* kpNamedPaperItem = reinterpret_cast<const NamedPaperItem*>(m_apoList->getItemParamSelection(-1));
    X_ASSERT((kpNamedPaperItem));
    if (kpNamedPaperItem != nullptr)
      iState = kpNamedPaperItem->ContainsUnsupportedValues()
                   ? DM::VAL_PRIV_UI_NAMED_PAPER_SELECTED_ITEM_STATE_SELECTED_ITEM_STATE_UNSUPPORTED_VALUES
               : kpNamedPaperItem->ContainsUnsupportedFeatures()
                   ? DM::VAL_PRIV_UI_NAMED_PAPER_SELECTED_ITEM_STATE_SELECTED_ITEM_STATE_UNSUPPORTED_ATTRIBUTES
                   : DM::VAL_PRIV_UI_NAMED_PAPER_SELECTED_ITEM_STATE_SELECTED_ITEM_STATE_NORMAL;
  }
  const SettingIdentifier koState(DM::FEAT_PRIV_UI_NAMED_PAPER_SELECTED_ITEM_STATE);
  if (UIMolecule::m_pFeatureServices->IsFeatureSupported(koState, true))
    UIMolecule::m_pFeatureServices->GetOptionFeature(koState).SetValue(ValueId(static_cast<DM::tagValueEnum>(iState)), true, false);
  if (m_apoCountText) m_apoCountText->setText(CXString::FormatString(NpText(kNpTextCount).GetLpcwstr(), kcRows, kcSelected));
  showListChildren();
}

// Walks all rows and collects the papers of the selected ones in row order. The set holds the
// pointers stored in the rows, so it should be used before the papers are deleted or renewed.
// Without a list, or with nothing selected, it is empty.
SelectedNamedPaperItems UINamedPaperSummaryMolecule::getSelectedItems() {
  SelectedNamedPaperItems o;
  if (!m_apoList) return o;
  const int kcRows = m_apoList->getItemCount();
  for (int i = 0; i < kcRows; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_STATE;
    // LVM_GETITEM reports only the state bits named in this mask; without it every row would look
    // unselected.
    item.stateMask = LVIS_SELECTED;
    item.iItem = i;
    if (!m_apoList->getItem(&item) || (item.state & LVIS_SELECTED) == 0) continue;
    if (item.lParam == 0) {
      X_ASSERT((false), u"Selected item has no data!");
      continue;
    }
    o.AddSelectedItem(reinterpret_cast<NamedPaperItem*>(item.lParam));
  }
  return o;
}

// Takes the list view's notifications out of the stream by its control id. Selection changes lead
// to validation and new button states; the others go to the list view itself. In every case the
// message is passed on to the base class, so the children see it too.
bool UINamedPaperSummaryMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_NOTIFY && m_apoList && krMessage.lParam != 0) {
    const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
    if (static_cast<int>(kpHeader->idFrom) == m_iBaseId) {
      if (kpHeader->code == LVN_ITEMCHANGED) {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
        if (m_fReacting) {
          if (UIMolecule::m_pEventProcessor != nullptr) UIMolecule::m_pEventProcessor->notifyDataModel(static_cast<DM::EventEnum>(kNpEvValidate), nullptr);
          updateButtonState();
        }
      } else if (m_apoList->processWindowsMessage(krMessage.hwnd, krMessage.message, krMessage.wParam, krMessage.lParam) &&
                 m_apoList->isRowDoubleClick() && isDataValid()) {
        // A double click on a valid paper acts like pressing OK: the parent gets the command a
        // click on that button would send.
        SendMessageW(m_hwndParent, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      }
    }
  }
  return UICompositeMolecule::handleMessage(krMessage);
}

// Registers or removes with the same code, so that every registration has a removal with the same
// event or feature and the same priority. Something added here is covered in both directions.
void UINamedPaperSummaryMolecule::observe(bool fRegister) {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  auto Event = [&](int iEvent, DM::ObserverPriorityEnum ePriority) {
    const EventId koEvent(static_cast<DM::EventEnum>(iEvent));
    if (fRegister)
      UIMolecule::m_pFeatureServices->RegisterObserver(*this, koEvent, ePriority);
    else
      UIMolecule::m_pFeatureServices->UnregisterObserver(*this, koEvent, ePriority);
  };
  for (int i : kaiNpDefaultEvents) Event(i, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // Each load event is observed twice. The privileged call switches the activity indicator on and
  // the delayed one switches it off; ProcessNotification tells them apart by the priority it is
  // given.
  for (int i : {kNpEvLoadNamedPaper, kNpEvLoadCatalog}) {
    Event(i, DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
    Event(i, DM::OBSERVER_PRIORITY_EVENT_DELAYED);
  }
  auto Feature = [&](DM::SettingsEnum eSettings, const SettingIdentifier& kro) {
    const SettingsInstanceId koSettings(eSettings);
    if (fRegister)
      UIMolecule::m_pFeatureServices->RegisterObserver(*this, koSettings, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      UIMolecule::m_pFeatureServices->UnregisterObserver(*this, koSettings, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  };
  Feature(DM::SETTINGS_CURRENT, SettingIdentifier(DM::FEAT_ACTIVE_NAMED_PAPER_LIST));
  Feature(DM::SETTINGS_CAPABILITIES, SettingIdentifier(DM::FEAT_ANY, DM::FEAT_NEW_EDIT_NAMED_PAPER_COL));
  for (int i : kaiNpObservedCurrent)
    Feature(DM::SETTINGS_CURRENT, SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)));
}

// The list is filled with the papers already known, so there is something to see before the device
// is queried. The refresh event comes last because this molecule gets it through its own observer:
// sent before observe(true), it would not refill the list.
void UINamedPaperSummaryMolecule::activate() {
  NamedPaperServices* pPapers = papers();
  if (pPapers != nullptr) pPapers->SetPaperLoadedValue(false);
  populateListView();
  updateButtonState();
  observe(true);
  UICompositeMolecule::activate();
  if (pPapers != nullptr && pPapers->DeviceNeedsToBeQueried() && UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(kNpEvRefresh))));
}

void UINamedPaperSummaryMolecule::deactivate() {
  observe(false);
  UICompositeMolecule::deactivate();
}

// Does nothing while m_fReacting is false, that is during a rebuild or an open paper dialog, where
// new rows would take the selection away. The counts and the button state come after the refill
// because they are read from the new rows.
void UINamedPaperSummaryMolecule::refreshList() {
  if (!m_apoList || !m_fReacting) return;
  populateListView();
  if (UIMolecule::m_pEventProcessor != nullptr) UIMolecule::m_pEventProcessor->notifyDataModel(static_cast<DM::EventEnum>(kNpEvValidate), nullptr);
  updateButtonState();
}

// Runs the dialogs for a new, edited or copied paper. The numbers 53 and 336 stand for editing,
// and only then are the selected papers replaced after OK; with the others the originals stay. The
// caller's selection is passed to the dialog by address and has to live until this returns.
void UINamedPaperSummaryMolecule::displayNewEditDialog(const SelectedNamedPaperItems& kroItems, int iDialog, bool fNew) {
  NamedPaperServices* pPapers = papers();
  if (pPapers == nullptr || UIMolecule::m_pEventProcessor == nullptr) return;
  m_fReacting = false;
  // Null for a new paper, and also when nothing is selected. With several papers selected the
  // first one supplies the values.
  const NamedPaperItem* kpTemplate = kroItems.AreAnySelected() && !fNew ? &kroItems.GetFirstSelectedItem() : nullptr;
  pPapers->InitializeNewEditNamedPaper(kpTemplate);
  UINamedPaperDialogParameters oParameters;
  oParameters.pSelectedPaper = kpTemplate;
  oParameters.pSelection = &kroItems;
  oParameters.fEdit = iDialog == 53 || iDialog == 336;
  // The papers being edited, by entry and name: the save may refill the
  // list, which moves its selection (to the job's paper) and renews its items.
  std::vector<std::pair<SettingIdentifier, ValueId>> voEdited;
  if (oParameters.fEdit)
    for (kroItems.ResetIndex(); kroItems.HasMoreSelectedItems();) {
      const NamedPaperItem& kro = kroItems.GetNextSelectedItem();
      voEdited.emplace_back(kro.GetFeatureIdWithContext(), kro.GetName());
    }
  const bool kfOk = UIMolecule::m_pEventProcessor->displayCustomDialog(
      iDialog,
      UIMolecule::m_pFeatureServices->GetListOfFeatures(
          SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL)),
      m_hwndParent, &oParameters);
  // Has to be set before refreshList below, which would otherwise return at once and leave the old
  // rows in place.
  m_fReacting = true;
  if (kfOk) {
    // The entries as they stand after the dialog (its replace question may
    // have deleted a paper before them); the save appends behind them.
    std::vector<SettingIdentifier> voReplaced;
    for (const auto& [kroEntry, kroName] : voEdited) {
      // The entry alone is not enough, because entries move up when one before them is deleted. If
      // the paper edited at entry 3 now stands at 2, entry 3 is empty or holds another name, and
      // the search by name finds the right one. A paper that is gone altogether is left out.
      const NamedPaperItem* kp = pPapers->FindUserDefinedPaperAt(kroEntry);
      if (kp == nullptr || !(kp->GetName() == kroName)) kp = pPapers->FindUserDefinedPaper(kroName);
      if (kp != nullptr) voReplaced.push_back(kp->GetFeatureIdWithContext());
    }
    // If the user kept the name, old and new paper are called the same from here on. That is why
    // the search by name is finished before the save, and only entries are used after it.
    pPapers->SaveNewEditNamedPaper(nullptr);
    // The edited paper replaces the one it was made from, and only that one.
    SelectedNamedPaperItems oReplaced;
    for (const SettingIdentifier& kro : voReplaced)
      if (NamedPaperItem* p = pPapers->FindUserDefinedPaperAt(kro); p != nullptr) oReplaced.AddSelectedItem(p);
    if (oReplaced.AreAnySelected()) pPapers->DeleteItems(oReplaced);
    refreshList();
  }
  // Empties the paper being edited.
  UIMolecule::m_pFeatureServices->BeginMassSet();
  // Done after Cancel as well as after OK, so values from this dialog do not turn up in the next
  // one.
  OdqUniquePtr<FeatureRef> apoEdit = UIMolecule::m_pFeatureServices->GetFeatures().GetFeatureFromContext(
      SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL));
  if (apoEdit) {
    apoEdit->SetIsSpecified(true, false);
    apoEdit->SetIsSpecified(false, false);
  }
  UIMolecule::m_pFeatureServices->EndMassSet();
}

// Editing accepts several selected papers: the first fills the dialog, and all of them are
// replaced by the saved one. Which dialog is used depends on whether the paper catalog is
// supported. The transaction object spans the dialog and the save.
void UINamedPaperSummaryMolecule::processEditEvent() {
  const SelectedNamedPaperItems koSelection = getSelectedItems();
  const NamedPaperItem* kpNamedPaperItem = koSelection.AreAnySelected() ? &koSelection.GetFirstSelectedItem() : nullptr;
  X_ASSERT((kpNamedPaperItem));
  if (kpNamedPaperItem == nullptr) return;
  UICommittedTransaction oTransaction(UIMolecule::m_pFeatureServices);
  displayNewEditDialog(koSelection,
                       UIMolecule::m_pFeatureServices->IsFeatureSupported(
                           SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true)
                           ? 336
                           : 53,
                       false);
}

// Works in two steps: first the user is asked about each paper whose name is already in the own
// list, then everything is deleted and copied at once. No paper is deleted while the selection is
// still being walked. With three papers selected, one new, one confirmed and one declined, two are
// copied and one is deleted.
void UINamedPaperSummaryMolecule::processAddToMyListEvent() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit named paper Add to My List button");
  NamedPaperServices* pPapers = papers();
  if (pPapers == nullptr) return;
  SelectedNamedPaperItems oSelection = getSelectedItems(), oDelete, oCopy;
  {
    UICommittedTransaction oTransaction(UIMolecule::m_pFeatureServices);
    for (oSelection.ResetIndex(); oSelection.HasMoreSelectedItems();) {
      NamedPaperItem& ro = oSelection.GetNextSelectedItem();
      NamedPaperItem* pNamesake = pPapers->FindUserDefinedPaper(ro.GetName());
      if (pNamesake == nullptr) {
        oCopy.AddSelectedItem(&ro);
        continue;
      }
      const SettingIdentifier koNewName(DM::FEAT_PRIV_UI_NEW_NAME);
      if (UIMolecule::m_pFeatureServices->IsFeatureSupported(koNewName, true))
        UIMolecule::m_pFeatureServices->GetStringFeature(koNewName).SetValue(ro.GetName().GetDisplayString());
      if (UIMolecule::m_pEventProcessor != nullptr && UIMolecule::m_pEventProcessor->displayDialog(230, UIMolecule::m_pFeatureServices->GetFeatures(), m_hwndParent)) {
        oDelete.AddSelectedItem(pNamesake);
        oCopy.AddSelectedItem(&ro);
      }
    }
  }
  UICommittedTransaction oTransaction(UIMolecule::m_pFeatureServices);
  // The old papers go first, so a confirmed paper does not stand beside its namesake of the same
  // name.
  if (oDelete.AreAnySelected()) pPapers->DeleteItems(oDelete);
  pPapers->CopyPrinterPapersToUserList(oCopy);
}

// Puts the first selected paper into the settings this molecule was opened for, which its context
// tells. The fit setting is changed only when that context is the job itself, not some part of it.
void UINamedPaperSummaryMolecule::processSelectEvent() {
  NamedPaperServices* pPapers = papers();
  if (pPapers == nullptr || !m_apoList) return;
  const SettingIdentifier koContext = getContext().GetFeatureIdWithContextRef();
  const SelectedNamedPaperItems koSelection = getSelectedItems();
  if (koSelection.AreAnySelected()) pPapers->UseInJob(koSelection.GetFirstSelectedItem(), koContext);
  if (koContext == UIMolecule::m_pFeatureServices->GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB))
                       .GetFeatureIdWithContextRef()) {
    const SettingIdentifier koFit(DM::FEAT_FIT_FORCE_TO_PAGE);
    if (UIMolecule::m_pFeatureServices->IsFeatureSupported(koFit, true))
      UIMolecule::m_pFeatureServices->GetOptionFeature(koFit).SetValue(ValueId(DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE), true,
                                                                       false);
  }
}

// Gets two sorts of notification. An event is one user action or device step and is handled in the
// switch; a bundle carries any number of feature changes and is walked to its end. Where a paper
// dialog has two numbers, the first is for printers with a paper catalog.
void UINamedPaperSummaryMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (UIMolecule::m_pFeatureServices == nullptr) return;
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification); kpEvent != nullptr) {
    const bool kfCatalog = UIMolecule::m_pFeatureServices->IsFeatureSupported(
        SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true);
    const int kiEvent = static_cast<int>(kpEvent->GetEventId().GetEventEnum());
    // New and copy work from a single paper, so with several rows selected they get an empty set
    // rather than the first paper.
    auto OneSelected = [&]() {
      return m_apoList && m_apoList->getSelectedItemCount() == 1 ? getSelectedItems() : SelectedNamedPaperItems();
    };
    switch (kiEvent) {
      case kNpEvNew: {
        UICommittedTransaction oTransaction(UIMolecule::m_pFeatureServices);
        displayNewEditDialog(OneSelected(), kfCatalog ? 335 : 52, true);
        break;
      }
      case kNpEvEdit:
        processEditEvent();
        break;
      case kNpEvCopy: {
        UICommittedTransaction oTransaction(UIMolecule::m_pFeatureServices);
        displayNewEditDialog(OneSelected(), kfCatalog ? 337 : 54, false);
        break;
      }
      case kNpEvDelete: {
        UICommittedTransaction oTransaction(UIMolecule::m_pFeatureServices);
        if (NamedPaperServices* pPapers = papers(); pPapers != nullptr) pPapers->DeleteItems(getSelectedItems());
        if (m_apoList && m_apoList->getItemCount() == 0) updateButtonState();
        refreshList();
        break;
      }
      case kNpEvAddToMyList:
        processAddToMyListEvent();
        break;
      case kNpEvRefresh:
        refreshList();
        break;
      case kNpEvSelect:
        processSelectEvent();
        break;
      case kNpEvPreferences: {
        const bool kfOk = UIMolecule::m_pEventProcessor != nullptr &&
                          UIMolecule::m_pEventProcessor->displayDialog(51, UIMolecule::m_pFeatureServices->GetFeatures(),
                                                           UIMolecule::m_pContainer != nullptr ? UIMolecule::m_pContainer->getWindow() : m_hwndParent);
        // Columns cannot be changed in place here, so the list view is thrown away and created
        // again. The flag was set by the feature notifications that came while the dialog was
        // open. It is cleared after Cancel too, so an old change does not cause a rebuild the next
        // time.
        if (kfOk && m_fColumnsChanged) {
          m_apoList.reset();
          createListView();
          populateListView();
          updateButtonState();
        }
        m_fColumnsChanged = false;
        break;
      }
      case kNpEvLoadNamedPaper:
      case kNpEvLoadCatalog:
        // The indicator is created at the first privileged call and deleted when the load is over.
        // A delayed call without an indicator does nothing.
        if (uiPriority == DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED) {
          if (!m_apoActivity) m_apoActivity = std::make_unique<CActivityIndicator>(m_hwndParent, 0, nullptr);
          m_apoActivity->StartActivity(NpText(kNpTextLoading), CXString(), 100, 200);
        } else if (m_apoActivity) {
          m_apoActivity->StopActivity(true);
          m_apoActivity.reset();
        }
        break;
      case kNpEvNoJava:
        if (UIMolecule::m_pEventProcessor != nullptr)
          UIMolecule::m_pEventProcessor->displayDialog(235, UIMolecule::m_pFeatureServices->GetFeatures(),
                                           UIMolecule::m_pContainer != nullptr ? UIMolecule::m_pContainer->getWindow() : m_hwndParent);
        break;
      default:
        break;
    }
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const DM::SettingsEnum keSettings = kp->GetSettingsInstanceId().GetSettingsEnum();
    const int kiLeaf = static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (keSettings == DM::SETTINGS_CURRENT) {
      // Another list or filter concerns only the rows, which are refilled at once. A changed
      // preference is just noted, because several may change in one dialog and the list is rebuilt
      // once after it closes.
      if (kiLeaf == DM::FEAT_ACTIVE_NAMED_PAPER_LIST ||
          kiLeaf == DM::FEAT_PRIV_UI_NAMED_PAPER_FILTER)
        refreshList();
      else if ((kiLeaf >= DM::FEAT_NAMED_PAPER_SIZE_PREFERENCE &&
                kiLeaf <= DM::FEAT_NAMED_PAPER_COMMENT_PREFERENCE) ||
               kiLeaf == DM::FEAT_NAMED_PAPER_ATTRIBUTE_PREFERENCE ||
               kiLeaf == DM::FEAT_NAMED_PAPER_VALUE_PREFERENCE)
        m_fColumnsChanged = true;
    } else if (keSettings == DM::SETTINGS_CAPABILITIES && kiLeaf == DM::FEAT_NEW_EDIT_NAMED_PAPER_COL) {
      refreshList();
    }
  }
}
