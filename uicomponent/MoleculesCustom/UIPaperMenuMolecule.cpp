/*
 * Runs the paper menu as one element of a panel: it creates the pop-up and its surrounding
 * controls from control data, and turns a chosen entry into option writes. initialize goes through
 * the controls in list order, and the summary has to come before the menu because the menu
 * receives the summary pointer when it is constructed. The molecule owns the tray builder while
 * the menu's entries point into its data, so the menu is deleted before its builder. A chosen tray
 * is written as a medium, after a dialog for some products; other entries go on to the base class.
 * Between activate and deactivate the molecule also listens for removal events.
 */
#include "UIPaperMenuMolecule.h"

#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "IDataUpdater.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SetOfSettingIds.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEntryControlData.h"
#include "UIEventProcessor.h"
#include "UIMenuControlData.h"
#include "UIMenuItemData.h"
#include "UIPaperMenu.h"
#include "UIPaperMoleculeSupport.h"
#include "UITextControl.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace papermenumolecule {

namespace DM = DataModelIds;
using UIPaperMolecules::inContext;
using UIPaperMolecules::optionValue;

constexpr int kMoleculeKind = 42;
constexpr int kPunchUnknownDialog = 239, kPrePunchedDialog = 238;
// Sent as an event number by ProcessNotification, which casts it to the event enum.
constexpr int kCustomSizeDelete = 21033;

// Lists the settings whose choice counts as picking paper. In a job context processUserSelection
// then also sets the advanced paper state.
bool IsPaperLeaf(int i) { return i == DM::FEAT_MEDIA_SIZE_OPTION || i == DM::FEAT_MEDIA_COLOR || i == DM::FEAT_MEDIA_TYPE || i == DM::FEAT_INPUT_TRAY || i == DM::FEAT_PRIV_UI_TRAY; }

// A temporary menu that owns its builder (made first, so the menu can be given it).
struct TemporaryBuilder {
  std::unique_ptr<UIPaperTrayItemBuilder> apoBuilder;
};

// The order of the bases matters. The builder base is constructed before the menu and destroyed
// after it, so the pointer is valid in the menu's constructor and the tray data outlive the
// entries that refer to them.
class TemporaryPaperMenu final : private TemporaryBuilder, public UIPaperMenu {
 public:
  // The menu gets no owner window, no fonts and the anchor 0,0.
  TemporaryPaperMenu(std::unique_ptr<UIPaperTrayItemBuilder> apoBuilder, std::vector<const UIMenuSectionData*> vpSections,
                     UIControlIdGenerator* pIds, DataModelFeatureServices* pServices,
                     UIDataDrivenStringGenerator* pStrings, const ListOfFeaturesRef& kroContext,
                     const UISummaryControlData* kpSummary)
      : TemporaryBuilder{std::move(apoBuilder)},
        UIPaperMenu(TemporaryBuilder::apoBuilder.get(), nullptr, std::move(vpSections), nullptr, nullptr, POINT{0, 0},
                    pIds, pServices, pStrings, kroContext, 0, 0, kpSummary) {}
};

}  // namespace papermenumolecule

UIPaperMenuMolecule::UIPaperMenuMolecule(const _UIMoleculeInitStruct& krInit) : UIMenuMolecule(krInit) {}

UIPaperMenuMolecule::~UIPaperMenuMolecule() {
  // The menu's entries refer to the builder's data: the menu goes first.
  delete m_pPopupMenu;
  // Cleared so that later teardown does not meet a dangling pointer.
  m_pPopupMenu = nullptr;
  m_apoTrayItemBuilder.reset();
}

// Moves the menu down past the controls above it. From y = 10 a button gives 23, and a button with
// a label gives 32; a label without a button changes nothing.
POINT UIPaperMenuMolecule::menuLocation() const {
  POINT pt = m_location;
  if (m_fHasButton) {
    pt.y += 13;
    if (m_fHasLabel) pt.y += 9;
  }
  return pt;
}

void UIPaperMenuMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  using namespace papermenumolecule;
  m_hWndParent = hwndParent;
  m_hFont = hFont;
  m_hBoldFont = hBoldFont;
  m_pToolTips = pToolTips;
  // Child controls get fixed offsets from this base: 1 for the label, 2 for the image, 3 for the
  // menu button. Without an id generator the base is 1680.
  const int kiBase =
      m_pControlIdGenerator != nullptr
          ? m_pControlIdGenerator->getBaseControlId(DM::FEAT_MEDIA_SIZE_OPTION, kMoleculeKind, -1, -1)
          : 1680;
  const UISummaryControlData* pSummaryData = nullptr;
  if (m_pMoleculeData != nullptr) {
    for (const auto& krap : m_pMoleculeData->getControls()) {
      switch (krap->getKind()) {
        case 10:
          pSummaryData = dynamic_cast<const UISummaryControlData*>(krap.get());
          m_pSummaryData = pSummaryData;
          break;
        case 11: {
          // The menu below is given m_pSummaryData as it stands now; a summary listed later would
          // not reach it.
          X_ASSERT((pSummaryData), u"Assumption: summary data will be listed before menu data");
          const auto* kpMenu = dynamic_cast<const UIMenuControlData*>(krap.get());
          if (kpMenu == nullptr) break;
          m_pMenuControlData = kpMenu;
          // A menu from an earlier control or call is replaced. It has to go before the builder is
          // reassigned, since that assignment frees the tray data its entries point to.
          delete m_pPopupMenu;
          m_pPopupMenu = nullptr;
          m_apoTrayItemBuilder = std::make_unique<UIPaperTrayItemBuilder>(m_pFeatureServices, getContext());
          m_pPopupMenu = new UIPaperMenu(m_apoTrayItemBuilder.get(), hwndParent, kpMenu->getSections(), hFont, hBoldFont,
                                         menuLocation(), m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator,
                                         getContext(), 0, 0, m_pSummaryData);
          break;
        }
        case 12: {
          // The label takes the services by reference, so without them it is left out.
          if (m_pServices == nullptr) break;
          const auto* kpText = static_cast<const UITextRecord*>(krap->record().pKindRecord);
          delete m_pLabel;
          auto* pLabel = new UITextControl(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, m_location,
                                           SIZE{m_width, 8}, true, kpText != nullptr ? kpText->iStyle : 0);
          m_pLabel = pLabel;
          // The text is set through the control id, so this has to follow the creation of the
          // label with the same id.
          if (kpText != nullptr)
            SetDlgItemTextW(hwndParent, kiBase + 1, static_cast<LPCWSTR>(UIDecodeTextField(kpText->text)));
          break;
        }
        case 14:
          createMenuButton(krap.get(), kiBase + 3, hwndParent, hFont, pToolTips);
          break;
        case 18:
          createImageControl(krap.get(), kiBase + 2, hwndParent, hFont, pToolTips);
          break;
        default:
          X_ASSERT((false), u"Unknown control type in UIMenuMolecule");
          break;
      }
    }
  }
  // Read-only is worked out only for a concrete, supported menu feature; otherwise m_bReadOnly
  // keeps its previous value.
  if (m_pFeatureServices != nullptr && m_menuFeatureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY &&
      m_pFeatureServices->IsFeatureSupported(m_menuFeatureId, true))
    m_bReadOnly = isReadOnlyFeature(m_menuFeatureId, true);
}

// The base class is activated first, then the molecule registers for removal events, which
// ProcessNotification handles.
void UIPaperMenuMolecule::activate() {
  UIMenuMolecule::activate();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_REMOVE),
                                         DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// Takes back the registration made in activate. Event and priority are the same in both, so change
// them together.
void UIPaperMenuMolecule::deactivate() {
  UIMenuMolecule::deactivate();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_REMOVE),
                                           DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// Makes a separate menu with a builder of its own, leaving the molecule's pop-up and tray data
// untouched. Tray data of its entries are freed with the returned menu, so they must not be used
// after it. Without menu control data the result is null.
std::unique_ptr<UIPopupMenu> UIPaperMenuMolecule::createTemporaryMenu() {
  if (m_pMenuControlData == nullptr) return nullptr;
  // The summary descriptor as the controls list it (before initialize).
  const UISummaryControlData* kpSummary = m_pSummaryData;
  // The search ends at the first control that really is a summary; one of kind 10 that fails the
  // cast leaves the pointer null and the loop goes on.
  if (kpSummary == nullptr && m_pMoleculeData != nullptr)
    for (const auto& krap : m_pMoleculeData->getControls())
      if (krap->getKind() == 10 && (kpSummary = dynamic_cast<const UISummaryControlData*>(krap.get())) != nullptr) break;
  const ListOfFeaturesRef koContext = getContext();
  return std::make_unique<papermenumolecule::TemporaryPaperMenu>(
      std::make_unique<UIPaperTrayItemBuilder>(m_pFeatureServices, koContext), m_pMenuControlData->getSections(),
      m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, koContext, kpSummary);
}

// Adds this context's type, size and advanced paper state to the targets of the base class, and
// colour only where it is supported. Without feature services the base class targets are all there
// is.
void UIPaperMenuMolecule::collectReachableTargets(SetOfSettingIds& ro) {
  using UIPaperMolecules::inContext;
  UIMenuMolecule::collectReachableTargets(ro);
  if (m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  if (m_pFeatureServices->IsFeatureSupported(
          UIPaperMolecules::fromTop({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}), true))
    ro.InsertSetting(inContext(koContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}));
  ro.InsertSetting(
      inContext(koContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}));
  ro.InsertSetting(inContext(
      koContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}));
  ro.InsertSetting(inContext(koContext, {DM::FEAT_PRIV_UI_ADVANCED_PAPER_STATE}));
}

void UIPaperMenuMolecule::writeOption(const SettingIdentifier& kroSetting, int iValue) {
  // Without a data updater the write is dropped silently.
  if (m_pDataUpdater == nullptr) return;
  m_pDataUpdater->updateOptionValue(kroSetting, static_cast<DataModelIds::tagValueEnum>(iValue));
}

// Deals with a chosen entry in a fixed order: first the accompanying writes, then either the base
// class for ordinary entries or the tray path for loaded media. Without an entry or feature
// services everything is left to the base class.
void UIPaperMenuMolecule::processUserSelection(HWND hwndOwner, const UIMenuItemBaseData* kpItem) {
  using namespace papermenumolecule;
  if (kpItem == nullptr || m_pFeatureServices == nullptr) {
    UIMenuMolecule::processUserSelection(hwndOwner, kpItem);
    return;
  }
  const ListOfFeaturesRef koContext = getContext();
  const int kiLeaf = static_cast<int>(kpItem->getFeatureSetting(koContext).GetLeafFeatureEnum());
  const auto* kpTray = kpItem->getKind() == 10 ? dynamic_cast<const UIMenuItemPaperTrayData*>(kpItem) : nullptr;
  // Only a job context gets this write, and it goes to the top-level setting, ahead of the choice
  // itself.
  if (koContext.GetFeatureIdWithContextRef().IsFeatJob() && (IsPaperLeaf(kiLeaf) || kpTray != nullptr))
    writeOption(UIPaperMolecules::fromTop({DM::FEAT_PRIV_UI_ADVANCED_PAPER_STATE}),
                DM::VAL_PRIV_UI_ADVANCED_PAPER_STATE_APS_NORMAL);
  // The value of such an entry is also written as the media type, in addition to the handling
  // further down.
  if (kiLeaf == DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU)
    writeOption(inContext(koContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
                kpItem->getValue());
  if (kpTray == nullptr) {
    UIMenuMolecule::processUserSelection(hwndOwner, kpItem);
    return;
  }
  const CXString kcsProduct = m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
  // The dialog comes up only if three things hold: the product is listed for this check, the
  // tray's type is pre-punched and the device feature is supported. Otherwise the writes follow at
  // once.
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::PAPER_MENU_PRE_PUNCHED_CHECK, kcsProduct) &&
      kpTray->m_iType == DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED &&
      m_pFeatureServices->IsFeatureSupported(
          UIPaperMolecules::fromTop({DM::FEAT_DEVICE_CLIPS_PUNCHED_MEDIA}), true)) {
    const int kiPunch = optionValue(m_pFeatureServices,
                                    UIPaperMolecules::fromTop({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                               DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL}));
    // An unknown punch unit leads to dialog 239; any other reading, including none installed,
    // leads to 238.
    const int kiDialog = kiPunch == DM::VAL_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL_PUNCH_UNKNOWN ? kPunchUnknownDialog : kPrePunchedDialog;
    // A missing event processor counts like a refusal: the method returns before any of the tray's
    // values are written.
    if (m_pEventProcessor == nullptr || !m_pEventProcessor->displayConditionalDialog(kiDialog, koContext, hwndOwner))
      return;
  }
  // The choice sets the medium and not the tray: size, type and perhaps colour are written, while
  // the tray name and weight in the data are not.
  writeOption(inContext(koContext,
                        {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}),
              kpTray->m_iSize);
  writeOption(inContext(koContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
              kpTray->m_iType);
  // The fit-to-new-size setting is given the same size, so it follows the chosen medium.
  writeOption(inContext(koContext, {DM::FEAT_FIT_TO_NEW_SIZE}), kpTray->m_iSize);
  // Where colour is unsupported the entry holds only VAL_UNSPECIFIED, and this test keeps that
  // from being written.
  if (m_pFeatureServices->IsFeatureSupported(inContext(koContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}),
                                             true))
    writeOption(inContext(koContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}), kpTray->m_iColour);
}

void UIPaperMenuMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  using UIPaperMolecules::inContext;
  const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  // Only removal events addressed to this molecule are handled. The sender may have passed the
  // pointer as either base class, and the address can differ between them, so both are compared.
  if (kp != nullptr && m_pFeatureServices != nullptr &&
      kp->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_REMOVE &&
      (kp->GetParam() == static_cast<UIMolecule*>(this) || kp->GetParam() == static_cast<UIMenuMolecule*>(this))) {
    const ListOfFeaturesRef koContext = getContext();
    const SettingIdentifier& koSetting = kp->GetFeatureIdWithContext();
    // A removal matters here for the effective size and for the application size; for other
    // settings only the base class acts.
    if (koSetting == inContext(koContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                           DM::FEAT_MEDIA_SIZE_OPTION}) ||
        koSetting == inContext(koContext, {DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                           DM::FEAT_MEDIA_SIZE_OPTION})) {
      // The transaction reference is taken before the event is sent and closed after it, so the
      // handling of the event falls in between.
      OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
      m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(
          EventId(static_cast<DataModelIds::EventEnum>(papermenumolecule::kCustomSizeDelete)), koSetting, nullptr));
      if (apoTransaction) apoTransaction->Close(true);
    }
  }
  // The base class gets every notification, including the removal events handled above.
  UIMenuMolecule::ProcessNotification(kroNotification, uiPriority);
}
