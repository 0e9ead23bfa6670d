#include "UIMoleculeContainer.h"

#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "UIEventIds.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "OrdanDebugMsg.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "UIColumn.h"
#include "UIDescriptors.h"
#include "UIEditMolecule.h"
#include "UISpinMolecule.h"
#include "UIDimensionSpinMolecule.h"
#include "UISummaryMolecule.h"
#include "UISliderMolecule.h"
#include "UIRangeOfIntegerMolecule.h"
#include "UIEditableListMolecule.h"
#include "UIMRUSummaryMolecule.h"
#include "UIButtonMolecule.h"
#include "UIImageMolecule.h"
#include "UIBitmapButtonMolecule.h"
#include "UIOptionButtonMolecule.h"
#include "UIOptionBitmapButtonMolecule.h"
#include "UIHyperlinkTextMolecule.h"
#include "UIMessageHandler.h"
#include "UIMolecule.h"
#include "UITextMolecule.h"
#include "UIToolTips.h"
#include "UiDesktop.h"
#include "UIComboBoxMolecule.h"
#include "UIListBoxMolecule.h"
#include "UICheckBoxMolecule.h"
#include "UICompositeMolecule.h"
#include "UIRadioBaseMolecule.h"
#include "UIPickOneRadioMolecule.h"
#include "UITabMolecule.h"
#include "UINaturalLanguageListMolecule.h"
#include "UINaturalLanguageCompositeMolecule.h"
#include "UIColorCorrectionMenuMolecule.h"
#include "UIColorAdjustmentImageMolecule.h"
#include "UIColorAdjustmentsMolecule.h"
#include "UIBWAdjustmentImageMolecule.h"
#include "UICustomColorMolecule.h"
#include "UIDisplayColorCorrectionRadioMolecule.h"
#include "UIBlackAndWhiteSyncMolecule.h"
#include "UICustomColorSliderMolecule.h"
#include "UIColorAdjustmentsSummaryMolecule.h"
#include "UIMenuMolecule.h"
#include "UIDuplexMolecule.h"
#include "UIImageShiftMolecule.h"
#include "UIPaperScaleImageMolecule.h"
#include "UIPaperSummaryMolecule.h"
#include "UIPaperMismatchMolecule.h"
#include "UIPCLPaperTraysMolecule.h"
#include "UIBitmapButtonTextMolecule.h"
#include "UIChangeIconMolecules.h"
#include "UIJobNotesPreferenceMolecule.h"
#include "UIMultiPasscodeMenuMolecule.h"
#include "UIOKButtonMolecule.h"
#include "UIOneTouchEditPresetsListMolecule.h"
#include "UIOneTouchMolecule.h"
#include "UIPaperMenuMolecule.h"
#include "UISavedSettingsMolecule.h"
#include "UIShareSavedSettingsMolecule.h"
#include "UIPaperSizeMenuMolecule.h"
#include "UICustomSizeMolecule.h"
#include "UISecurePrintMolecule.h"
#include "UIAccountingComboBoxMolecule.h"
#include "UIAccountingEditMolecule.h"
#include "UIFNAccountingEditMolecule.h"
#include "UIFNAccountingEditableListMolecule.h"
#include "UICustomAccountingPromptMolecule.h"
#include "UIJobAccountingCodesMolecule.h"
#include "UIDelayPrintMolecule.h"
#include "UICopiesSelectionMolecule.h"
#include "UIJobTypeMolecule.h"
#include "UIColorAccessPinMolecule.h"
#include "UIPDLEncryptionCheckBoxMolecule.h"
#include "UIPrintWithSourceListMolecule.h"
#include "UIPrintWithSelectionListMolecule.h"
#include "UIWebLinkMolecule.h"
#include "UIBGFCycleStartMolecule.h"
#include "UIStatusMolecule.h"
#include "UIPageLayoutV2Molecule.h"
#include "UIMultiFinishingMolecule.h"
#include "UIWatermarkMolecule.h"
#include "UINamedPaperSummaryMolecule.h"
#include "UIZEVOzeBadRecipientsMolecule.h"
#include "UIGlinterTraySummaryMolecule.h"
#include "UIPellorTraySummaryMolecule.h"
#include "UIShortcutXYIntegerMolecule.h"
#include "UISpecialPagesSummaryMolecule.h"
#include "UITrayMappingCompositeMolecule.h"
#include "UITrayMappingListViewMolecule.h"
#include "UITrayMappingMenuMolecule.h"
#include "UIPhonebookRecipientsMolecule.h"
#include "UIZEVOzeEmailRecipientsMolecule.h"
#include "UIZEVOzeGroupRecipientsMolecule.h"
#include "UIZEVOzeRecipientsMolecule.h"
#include "UIZEVOzeUserPreferencesMolecule.h"
#include "UIFaxCoverSheetImageMolecule.h"

UIMoleculeContainer::UIMoleculeContainer(DataModelFeatureServices* pFeatureServices,
                                         UIDataDrivenStringGenerator* pStringGenerator,
                                         UIEventProcessor* pEventProcessor, UIServices* pServices,
                                         ListOfFeaturesRef oFeaturePath, ProductData* pProductData, int32_t iBaseId)
    : IDataUpdater(pFeatureServices),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_pEventProcessor(pEventProcessor),
      m_pServices(pServices),
      m_oFeaturePath(std::move(oFeaturePath)),
      m_pProductData(pProductData),
      m_oIdGenerator(iBaseId) {}

UIMoleculeContainer::~UIMoleculeContainer() {
  // The molecules' windows go before the fonts they use.
  m_vMolecules.clear();
  m_apoToolTips.reset();
  if (m_hFont != nullptr) DeleteObject(m_hFont);
  if (m_hBoldFont != nullptr) DeleteObject(m_hBoldFont);
}

void UIMoleculeContainer::dump() const {
  for (const auto& krap : m_vMolecules) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"-------------");
    krap->dump();
  }
}

UIMolecule* UIMoleculeContainer::createCustomMolecule(const _UIMoleculeInitStruct&) { return nullptr; }

UIMolecule* UIMoleculeContainer::createMolecule(const UIMoleculeData& krDefinition, UIColumn& roColumn,
                                                IDataUpdater* pUpdater) {
  const _UIMoleculeInitStruct oInit{&krDefinition,      childControlIdGenerator(), m_pEventProcessor, m_pServices, pUpdater,
                                    m_pFeatureServices, m_pStringGenerator, m_pProductData,    m_oFeaturePath, this};
  std::unique_ptr<UIMolecule> apoMolecule(createCustomMolecule(oInit));
  if (!apoMolecule) {
    switch (krDefinition.getKind()) {
      case MOLECULE_TEXT:
        apoMolecule = std::make_unique<UITextMolecule>(oInit);
        break;
      case MOLECULE_HYPERLINK_TEXT:
        apoMolecule = std::make_unique<UIHyperlinkTextMolecule>(oInit);
        break;
      case 5:  // combo box
        apoMolecule = std::make_unique<UIComboBoxMolecule>(oInit);
        break;
      case 6:  // list box
        apoMolecule = std::make_unique<UIListBoxMolecule>(oInit);
        break;
      case 201:  // check box (a number of the project's own)
        apoMolecule = std::make_unique<UICheckBoxMolecule>(oInit);
        break;
      case 41:  // the edit molecule (the project's kind number)
        apoMolecule = std::make_unique<UIEditMolecule>(oInit);
        break;
      case 12:
        apoMolecule = std::make_unique<UISpinMolecule>(oInit);
        break;
      case 24:
        apoMolecule = std::make_unique<UIDimensionSpinMolecule>(oInit);
        break;
      case 1:  // composites: stacked children
      case 2:  // ... or columns
        apoMolecule = std::make_unique<UICompositeMolecule>(oInit);
        break;
      case 4:  // branch
        apoMolecule = std::make_unique<UIBranchMolecule>(oInit);
        break;
      case 25:  // group box
        apoMolecule = std::make_unique<UIGroupBoxMolecule>(oInit);
        break;
      case 202:  // radio buttons (numbers of the project's own)
        apoMolecule = std::make_unique<UIRadioButtonMolecule>(oInit);
        break;
      case 203:  // radio buttons with pictures
        apoMolecule = std::make_unique<UIRadioImageMolecule>(oInit);
        break;
      case 204:  // push-like radio buttons
        apoMolecule = std::make_unique<UIRadioPushButtonMolecule>(oInit);
        break;
      case 205:  // a pick-one alternative behind its radio button
        apoMolecule = std::make_unique<UIPickOneRadioMolecule>(oInit);
        break;
      case 32:  // tabbed sub-pages
        apoMolecule = std::make_unique<UITabMolecule>(oInit);
        break;
      case 15:
        apoMolecule = std::make_unique<UISummaryMolecule>(oInit);
        break;
      case 14:
        apoMolecule = std::make_unique<UISliderMolecule>(oInit);
        break;
      case 29:
        apoMolecule = std::make_unique<UIRangeOfIntegerMolecule>(oInit);
        break;
      case 44:  // the editable list molecule (the project's kind number)
        apoMolecule = std::make_unique<UIEditableListMolecule>(oInit);
        break;
      case 30:
        apoMolecule = std::make_unique<UIMRUSummaryMolecule>(oInit);
        break;
      case 19:  // push button
        apoMolecule = std::make_unique<UIButtonMolecule>(oInit);
        break;
      case 18:  // pictures
        apoMolecule = std::make_unique<UIImageMolecule>(oInit);
        break;
      case 20:  // bitmap button
        apoMolecule = std::make_unique<UIBitmapButtonMolecule>(oInit);
        break;
      case 21:  // a bitmap button that toggles its option
        apoMolecule = std::make_unique<UIOptionBitmapButtonMolecule>(oInit);
        break;
      case 22:  // option button
        apoMolecule = std::make_unique<UIOptionButtonMolecule>(oInit);
        break;
      case 297:  // the colour-by-words sentence list (a number of the project's own)
        apoMolecule = std::make_unique<UINaturalLanguageListMolecule>(oInit);
        break;
      case 298:  // the colour-by-words component menus (a number of the project's own)
        apoMolecule = std::make_unique<UINaturalLanguageCompositeMolecule>(oInit);
        break;
      case 97:  // the colour correction as a menu button
        apoMolecule = std::make_unique<UIColorCorrectionMenuMolecule>(oInit);
        break;
      case 68:  // the colour adjustments' preview
        apoMolecule = std::make_unique<UIColorAdjustmentImageMolecule>(oInit);
        break;
      case 79:  // the basic and advanced colour adjustment groups
        apoMolecule = std::make_unique<UIColorAdjustmentsMolecule>(oInit);
        break;
      case 70:  // the black-and-white sliders
        apoMolecule = std::make_unique<UIBWSlidersMolecule>(oInit);
        break;
      case 69:  // the black-and-white preview
        apoMolecule = std::make_unique<UIBWAdjustmentImageMolecule>(oInit);
        break;
      case 64:  // a custom colour in RGB or HSV with its swatch
        apoMolecule = std::make_unique<UICustomColorMolecule>(oInit);
        break;
      case 299:  // the colour correction as radio buttons (a number of the project's own)
        apoMolecule = std::make_unique<UIDisplayColorCorrectionRadioMolecule>(oInit);
        break;
      case 96:  // the offer of the driver's grey scale
        apoMolecule = std::make_unique<UIBlackAndWhiteSyncMolecule>(oInit);
        break;
      case 81:  // a slider that keeps its initial value while more adjustments are off
        apoMolecule = std::make_unique<UICustomColorSliderMolecule>(oInit);
        break;
      case 77:  // the colour adjustments' summary
        apoMolecule = std::make_unique<UIColorAdjustmentsSummaryMolecule>(oInit);
        break;
      case 23:  // a pop-up menu
        apoMolecule = std::make_unique<UIMenuMolecule>(oInit);
        break;
      case 65:  // two-sided printing
        apoMolecule = std::make_unique<UIDuplexMolecule>(oInit);
        break;
      case 76:  // image shift of both sides
        apoMolecule = std::make_unique<UIImageShiftMolecule>(oInit);
        break;
      case 67:  // the scaling preview
        apoMolecule = std::make_unique<UIPaperScaleImageMolecule>(oInit);
        break;
      case 47:  // the paper summary
        apoMolecule = std::make_unique<UIPaperSummaryMolecule>(oInit);
        break;
      case 43:  // paper mismatch against the selected tray
        apoMolecule = std::make_unique<UIGlinterNoPushPaperMismatchMolecule>(oInit);
        break;
      case 244:  // paper mismatch against every tray (the project's number: 44 is the editable list's)
        apoMolecule = std::make_unique<UIPellorPaperMismatchMolecule>(oInit);
        break;
      case 45:  // the paper size menu
        apoMolecule = std::make_unique<UIPaperSizeMenuMolecule>(oInit);
        break;
      case 42:  // the paper menu
        apoMolecule = std::make_unique<UIPaperMenuMolecule>(oInit);
        break;
      case 3:  // the paper size and scaling controls (in columns)
        apoMolecule = std::make_unique<UIPaperSizeSetupMolecule>(oInit);
        break;
      case 40:  // the custom paper size
        apoMolecule = std::make_unique<UICustomSizeMolecule>(oInit);
        break;
      case 55:  // the PCL paper sources
        apoMolecule = std::make_unique<UIPCLPaperTraysMolecule>(oInit);
        break;
      case 49:  // the passcode typed twice
        apoMolecule = std::make_unique<UISecurePrintMolecule>(oInit);
        break;
      case 89:  // the user's stored passcodes as a menu
        apoMolecule = std::make_unique<UIMultiPasscodeMenuMolecule>(oInit);
        break;
      case 39:  // a dialog's OK button, enabled while nothing is invalid
        apoMolecule = std::make_unique<UIOKButtonMolecule>(oInit);
        break;
      case 78:  // sharing and unsharing saved settings
        apoMolecule = std::make_unique<UIShareSavedSettingsMolecule>(oInit);
        break;
      case 27:  // job notes mirrored into a text and a none-chosen flag
        apoMolecule = std::make_unique<UIJobNotesPreferenceMolecule>(oInit);
        break;
      case 107:  // the one-touch icon chooser
        apoMolecule = std::make_unique<UIChangeIconListMolecule>(oInit);
        break;
      case 108:  // the picture of the preset's icon
        apoMolecule = std::make_unique<UISaveAsOneTouchChangeIconImageMolecule>(oInit);
        break;
      case 105:  // managing the saved settings
      case 106:  // ... or the one-touch presets
        apoMolecule = std::make_unique<UIOneTouchEditPresetsListMolecule>(oInit);
        break;
      case 103:  // the one-touch presets as large buttons
        apoMolecule = std::make_unique<UIOneTouchMolecule>(oInit);
        break;
      case 104:  // a large button with picture, title and description
        apoMolecule = std::make_unique<UIBitmapButtonTextMolecule>(oInit);
        break;
      case 35:  // the saved settings in use, and loading another
        apoMolecule = std::make_unique<UISavedSettingsMolecule>(oInit);
        break;
      case 75:  // the saved job's storage context, where it can be private
        apoMolecule = std::make_unique<UISavedJobRadioButtonMolecule>(oInit);
        break;
      case 82:  // the account type with its prompt-state label
        apoMolecule = std::make_unique<UIAccountingComboBoxMolecule>(oInit);
        break;
      case 83:  // an accounting code
        apoMolecule = std::make_unique<UIAccountingEditMolecule>(oInit);
        break;
      case 84:  // a code of the family and billing accounting types
        apoMolecule = std::make_unique<UIFNAccountingEditMolecule>(oInit);
        break;
      case 85:  // a list of such codes
        apoMolecule = std::make_unique<UIFNAccountingEditableListMolecule>(oInit);
        break;
      case 86:  // the custom prompt choices changed
        apoMolecule = std::make_unique<UICustomAccountingPromptMolecule>(oInit);
        break;
      case 241:  // the job accounting codes by the device's system (41 is the edit molecule's here)
        apoMolecule.reset(UIJobAccountingCodesMolecule::createDerivedClassFromCapabilities(oInit));
        if (!apoMolecule) return nullptr;
        break;
      case 51:  // the time of delayed printing
      case 52:  // ... or of a fax's sending
        apoMolecule = std::make_unique<UIDelayPrintMolecule>(oInit);
        break;
      case 53:  // where the copies come from, and how many
        apoMolecule = std::make_unique<UICopiesSelectionMolecule>(oInit);
        break;
      case 90:  // the job type
        apoMolecule = std::make_unique<UIJobTypeMolecule>(oInit);
        break;
      case 73:  // the colour access PIN of PostScript jobs
        apoMolecule = std::make_unique<UIColorAccessPinMolecule>(oInit);
        break;
      case 109:  // page-description encryption, when the service works
        apoMolecule = std::make_unique<UIPDLEncryptionCheckBoxMolecule>(oInit);
        break;
      case 62:  // the device's stored jobs to print with
        apoMolecule = std::make_unique<UIPrintWithSourceListMolecule>(oInit);
        break;
      case 63:  // the stored jobs that print with this job, in order
        apoMolecule = std::make_unique<UIPrintWithSelectionListMolecule>(oInit);
        break;
      case 92:  // a web link with its text
        apoMolecule = std::make_unique<UIWebLinkMolecule>(oInit);
        break;
      case 50:  // the background form's cycle start
        apoMolecule = std::make_unique<UIBGFCycleStartMolecule>(oInit);
        break;
      case 36:  // the device status
        apoMolecule = std::make_unique<UIStatusMolecule>(oInit);
        break;
      case 31:  // the watermark's rotation, scale or position shortcuts
        apoMolecule = std::make_unique<UIShortcutXYIntegerMolecule>(oInit);
        break;
      case 61:  // the fax preferences
        apoMolecule = std::make_unique<UIZEVOzeUserPreferencesMolecule>(oInit);
        break;
      case 48:  // the job's special pages
        apoMolecule = std::make_unique<UISpecialPagesSummaryMolecule>(oInit);
        break;
      case 95:  // the tray-mapping pickers
        apoMolecule = std::make_unique<UITrayMappingCompositeMolecule>(oInit);
        break;
      case 94:  // a tray-mapping picker
        apoMolecule = std::make_unique<UITrayMappingMenuMolecule>(oInit);
        break;
      case 93:  // the document printer's tray mappings
        apoMolecule = std::make_unique<UITrayMappingListViewMolecule>(oInit);
        break;
      case 37:  // the trays, a click writing the tray's size, type and colour
        apoMolecule = std::make_unique<UIPellorTraySummaryMolecule>(oInit);
        break;
      case 38: {  // the trays, the job's tray marked when its paper differs
        auto apo = std::make_unique<UIGlinterTraySummaryMolecule>(oInit);
        apo->setSelectionEnabled(true);
        apoMolecule = std::move(apo);
        break;
      }
      case 34:  // pages per sheet and the booklet
        apoMolecule = std::make_unique<UIPageLayoutV2Molecule>(oInit);
        break;
      case 54:  // staple and punch of several finishers
        apoMolecule = std::make_unique<UIMultiFinishingMolecule>(oInit);
        break;
      case 91:  // the watermark pages' store, preview and placement
        apoMolecule = std::make_unique<UIWatermarkMolecule>(oInit);
        break;
      case 59:  // LAN fax recipients whose dial string is too long
        apoMolecule = std::make_unique<UIZEVOzeBadRecipientsMolecule>(oInit);
        break;
      case 56:   // the job's LAN fax recipients
      case 57:   // ... handed to the group dialog
      case 58:   // ... in the recipient dialogs' short list
      case 100:  // the confirmation sheet's e-mail recipients
        apoMolecule = std::make_unique<UIZEVOzeRecipientsMolecule>(oInit, krDefinition.getKind());
        break;
      case 60:   // the phone book's entries for the job's fax recipients
      case 101:  // ... for the confirmation's e-mail recipients
        apoMolecule = std::make_unique<UIPhonebookRecipientsMolecule>(oInit, krDefinition.getKind());
        break;
      case 74:  // the members of a phone-book group
        apoMolecule = std::make_unique<UIZEVOzeGroupRecipientsMolecule>(oInit);
        break;
      case 102:  // the confirmation sheet's e-mail addresses
        apoMolecule = std::make_unique<UIZEVOzeEmailRecipientsMolecule>(oInit);
        break;
      case 72:  // the named papers of the active list
        apoMolecule = std::make_unique<UINamedPaperSummaryMolecule>(oInit);
        break;
      case 71:  // the fax cover sheet's preview
        apoMolecule = std::make_unique<UIFaxCoverSheetImageMolecule>(oInit);
        break;
      default:
        // Kinds without a class create nothing, silently.
        return nullptr;
    }
  }
  if (apoMolecule->needsToExist() == 0) return nullptr;
  UIMolecule* p = apoMolecule.get();
  m_vMolecules.push_back(std::move(apoMolecule));
  roColumn.addMolecule(p);
  if (krDefinition.record().bInitialFocus != 0) {
    X_ASSERT(m_pInitialFocus == nullptr,
             u"Attempting to set initial focus to more than one molecule in this container.");
    m_pInitialFocus = p;
  }
  return p;
}

void UIMoleculeContainer::buildMolecules(const UIContainerData& krData) {
  for (const auto& krapColumn : krData.getColumns()) {
    auto apoColumn = std::make_unique<UIColumn>();
    for (const auto& krapMolecule : krapColumn->getMolecules()) createMolecule(*krapMolecule, *apoColumn, this);
    m_vColumns.push_back(std::move(apoColumn));
  }
}

void UIMoleculeContainer::makeFonts() {
  if (m_hFont != nullptr) return;
  // The page font, 8 points at 96 dots per inch; fontconfig finds its match.
  LOGFONTW lf{};
  lf.lfHeight = -11;
  lf.lfWeight = 400;
  const char16_t kszFace[] = u"Microsoft Sans Serif";
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  m_hFont = CreateFontIndirectW(&lf);
  lf.lfWeight = 700;
  m_hBoldFont = CreateFontIndirectW(&lf);
}

void UIMoleculeContainer::makeMoleculeWindows(HWND hwndParent) {
  if (!m_apoToolTips) m_apoToolTips = std::make_unique<UIToolTips>(hwndParent);
  makeFonts();
  const bool fTheme = IsThemeActive() != FALSE;
  for (const auto& krap : m_vMolecules) {
    krap->setThemeEnabled(fTheme);
    krap->setToolTips(m_apoToolTips.get());
    krap->initialize(hwndParent, m_hFont, m_hBoldFont, m_apoToolTips.get());
  }
}

bool UIMoleculeContainer::runAction(const UIDialogActionData& krAction) {
  if (isFinishingAction(krAction.record().iCode)) return runFinishingAction(krAction);
  if (krAction.record().iCode == kActionCustomColorEvent) {
    if (m_pFeatureServices == nullptr) return true;
    int iParameter = krAction.record().iValue;
    m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(
        EventId(DataModelIds::EVENT_UPDATE_ORDAN_CUSTOM_COLOR), krAction.getSettingIdentifier(m_oFeaturePath), &iParameter));
    return true;
  }
  if (krAction.record().iCode != kActionWatermarkPreviewOff || m_pFeatureServices == nullptr) return true;
  const SettingIdentifier oSetting = krAction.getSettingIdentifier(m_oFeaturePath);
  if (m_pFeatureServices->IsFeatureSupported(oSetting, true))
    m_pFeatureServices->GetBooleanFeature(oSetting).SetValue(krAction.record().iValue != 0);
  return true;
}

bool UIMoleculeContainer::initializeWindow(const _UIWindowsMessage& krMessage, int32_t iContainerNumber) {
  if (iContainerNumber != m_iNumber) return false;
  m_hwnd = krMessage.hwnd;
  if (m_pContainerData != nullptr)
    for (const auto& krap : m_pContainerData->getPreLaunchActions()) runAction(*krap);
  makeMoleculeWindows(m_hwnd);
  dump();
  return true;
}

void UIMoleculeContainer::show() {
  for (const auto& krap : m_vMolecules) krap->setShow(true);
}

bool UIMoleculeContainer::isVisible() {
  for (const auto& krap : m_vMolecules)
    if (krap->isShown()) return true;
  return false;
}

void UIMoleculeContainer::activate() {
  for (const auto& krap : m_vMolecules) krap->activate();
  if (m_pInitialFocus != nullptr) m_pInitialFocus->setFocus();
}

void UIMoleculeContainer::commit() {
  for (const auto& krap : m_vMolecules) krap->commitData();
}

void UIMoleculeContainer::deactivate() {
  for (const auto& krap : m_vMolecules) krap->deactivate();
}

bool UIMoleculeContainer::validate() {
  for (const auto& krap : m_vMolecules)
    if (!krap->validateData()) return false;
  return true;
}

bool UIMoleculeContainer::processDialogActions() {
  if (m_pContainerData == nullptr) return true;
  bool fAll = true;
  for (const auto& krap : m_pContainerData->getDialogActions()) fAll = runAction(*krap) && fAll;
  return fAll;
}

void UIMoleculeContainer::collectSettings(SetOfSettingIds& roSettings) {
  SetOfSettingIds oCollected;
  for (const auto& krap : m_vMolecules) krap->collectReachableTargets(oCollected);
  if (m_pContainerData != nullptr)
    for (const auto& krap : m_pContainerData->getExtraFeatures())
      oCollected.InsertSetting(makeSettingIdentifierFromReference(m_oFeaturePath, krap->getFeature()));
  for (const SettingIdentifier& kro : oCollected)
    if (!kro.ContainsWildcards()) roSettings.InsertSetting(kro);
}

int32_t UIMoleculeContainer::getId() const { return m_iNumber; }

void UIMoleculeContainer::handleLostFocus() {}

UIControlIdGenerator* UIMoleculeContainer::childControlIdGenerator() { return &m_oIdGenerator; }
