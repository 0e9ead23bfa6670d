/*
 * Builds the controls of one page or dialog from its data description and passes the steps of
 * their life on to them. buildMolecules walks the described columns and creates a molecule for
 * each entry through a table from kind to class; no window is needed yet. initializeWindow then
 * runs the pre-launch actions and creates the windows with shared fonts and tool tips, after which
 * showing, activating, validating and committing are loops over the same list. The container owns
 * the molecules, columns, fonts and tool tips; columns and the initial focus refer to molecules by
 * plain pointers. Dialog actions change settings directly through the feature services.
 */
#include "UIMoleculeContainer.h"

#include <algorithm>
#include <iterator>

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

// Only stores what it is given; molecules come with buildMolecules and windows with
// initializeWindow. The services are borrowed and the destructor's body releases none of them, so
// they have to outlive the container. iBaseId is where the numbering of child controls starts.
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

// Takes things down in the reverse order of their use. The columns are destroyed after this body,
// together with the other members, when the molecules they point to are already gone; so a column
// must not follow its pointers while it is being destroyed.
UIMoleculeContainer::~UIMoleculeContainer() {
  // The molecules' windows go before the fonts they use.
  m_vMolecules.clear();
  // Each molecule was handed this pointer in makeMoleculeWindows, so the tool tips may go only
  // once the list is empty.
  m_apoToolTips.reset();
  // Both handles are null when no window was ever made, as makeFonts runs only then.
  if (m_hFont != nullptr) DeleteObject(m_hFont);
  if (m_hBoldFont != nullptr) DeleteObject(m_hBoldFont);
}

// Writes a divider and the state of each molecule to the debug output, in order of creation; it
// changes nothing.
void UIMoleculeContainer::dump() const {
  for (const auto& krap : m_vMolecules) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"-------------");
    krap->dump();
  }
}

namespace {

// The molecule of each kind; the kind goes to the classes that serve several.
using MakeMolecule = std::unique_ptr<UIMolecule> (*)(const _UIMoleculeInitStruct&, int32_t);
// The common case, for a class that needs nothing but the init data. The kind is accepted and
// ignored so that the function fits the MakeMolecule pointer.
template <class T>
std::unique_ptr<UIMolecule> Make(const _UIMoleculeInitStruct& krInit, int32_t) {
  return std::make_unique<T>(krInit);
}
// For a class that serves several kinds and has to be told which one it is, such as the recipient
// lists.
template <class T>
std::unique_ptr<UIMolecule> MakeOfKind(const _UIMoleculeInitStruct& krInit, int32_t iKind) {
  return std::make_unique<T>(krInit, iKind);
}
// The accounting codes' class follows the device's system; none when it has none.
std::unique_ptr<UIMolecule> MakeJobAccountingCodes(const _UIMoleculeInitStruct& krInit, int32_t) {
  return std::unique_ptr<UIMolecule>(UIJobAccountingCodesMolecule::createDerivedClassFromCapabilities(krInit));
}
// The selection is switched on before the molecule is handed out, so it is already set when
// createMolecule asks whether the molecule needs to exist and when its window is made.
std::unique_ptr<UIMolecule> MakeSelectableTraySummary(const _UIMoleculeInitStruct& krInit, int32_t) {
  auto apo = std::make_unique<UIGlinterTraySummaryMolecule>(krInit);
  apo->setSelectionEnabled(true);
  return apo;
}
// One row of the table below: a kind and the function that creates its molecule.
struct MoleculeFactory {
  int32_t iKind;
  MakeMolecule pfnMake;
};
// Searched from the top, and the first row with the kind wins, so a second row for the same kind
// would never be reached. Several kinds may share a class: plain and column composites do, and so
// do delayed print and delayed fax. To add a kind, include its header and add a row, using
// MakeOfKind if the class has to know the kind. The table is built at compile time and holds no
// state.
constexpr MoleculeFactory kaMoleculeFactories[] = {
    {UIMoleculeContainer::MOLECULE_TEXT, &Make<UITextMolecule>},
    {UIMoleculeContainer::MOLECULE_HYPERLINK_TEXT, &Make<UIHyperlinkTextMolecule>},
    {UIMoleculeContainer::MOLECULE_COMBO_BOX, &Make<UIComboBoxMolecule>},
    {UIMoleculeContainer::MOLECULE_LIST_BOX, &Make<UIListBoxMolecule>},
    {UIMoleculeContainer::MOLECULE_CHECK_BOX, &Make<UICheckBoxMolecule>},
    {UIMoleculeContainer::MOLECULE_EDIT, &Make<UIEditMolecule>},
    {UIMoleculeContainer::MOLECULE_SPIN, &Make<UISpinMolecule>},
    {UIMoleculeContainer::MOLECULE_DIMENSION_SPIN, &Make<UIDimensionSpinMolecule>},
    {UIMoleculeContainer::MOLECULE_COMPOSITE, &Make<UICompositeMolecule>},
    {UIMoleculeContainer::MOLECULE_COMPOSITE_COLUMNS, &Make<UICompositeMolecule>},
    {UIMoleculeContainer::MOLECULE_BRANCH, &Make<UIBranchMolecule>},
    {UIMoleculeContainer::MOLECULE_GROUP_BOX, &Make<UIGroupBoxMolecule>},
    {UIMoleculeContainer::MOLECULE_RADIO_BUTTON, &Make<UIRadioButtonMolecule>},
    {UIMoleculeContainer::MOLECULE_RADIO_IMAGE, &Make<UIRadioImageMolecule>},
    {UIMoleculeContainer::MOLECULE_RADIO_PUSH_BUTTON, &Make<UIRadioPushButtonMolecule>},
    {UIMoleculeContainer::MOLECULE_PICK_ONE_RADIO, &Make<UIPickOneRadioMolecule>},
    {UIMoleculeContainer::MOLECULE_TAB, &Make<UITabMolecule>},
    {UIMoleculeContainer::MOLECULE_SUMMARY, &Make<UISummaryMolecule>},
    {UIMoleculeContainer::MOLECULE_SLIDER, &Make<UISliderMolecule>},
    {UIMoleculeContainer::MOLECULE_RANGE_OF_INTEGER, &Make<UIRangeOfIntegerMolecule>},
    {UIMoleculeContainer::MOLECULE_EDITABLE_LIST, &Make<UIEditableListMolecule>},
    {UIMoleculeContainer::MOLECULE_MRU_SUMMARY, &Make<UIMRUSummaryMolecule>},
    {UIMoleculeContainer::MOLECULE_BUTTON, &Make<UIButtonMolecule>},
    {UIMoleculeContainer::MOLECULE_IMAGE, &Make<UIImageMolecule>},
    {UIMoleculeContainer::MOLECULE_BITMAP_BUTTON, &Make<UIBitmapButtonMolecule>},
    {UIMoleculeContainer::MOLECULE_OPTION_BITMAP_BUTTON, &Make<UIOptionBitmapButtonMolecule>},
    {UIMoleculeContainer::MOLECULE_OPTION_BUTTON, &Make<UIOptionButtonMolecule>},
    {UIMoleculeContainer::MOLECULE_NATURAL_LANGUAGE_LIST, &Make<UINaturalLanguageListMolecule>},
    {UIMoleculeContainer::MOLECULE_NATURAL_LANGUAGE_COMPOSITE, &Make<UINaturalLanguageCompositeMolecule>},
    {UIMoleculeContainer::MOLECULE_COLOR_CORRECTION_MENU, &Make<UIColorCorrectionMenuMolecule>},
    {UIMoleculeContainer::MOLECULE_COLOR_ADJUSTMENT_IMAGE, &Make<UIColorAdjustmentImageMolecule>},
    {UIMoleculeContainer::MOLECULE_COLOR_ADJUSTMENTS, &Make<UIColorAdjustmentsMolecule>},
    {UIMoleculeContainer::MOLECULE_BW_SLIDERS, &Make<UIBWSlidersMolecule>},
    {UIMoleculeContainer::MOLECULE_BW_ADJUSTMENT_IMAGE, &Make<UIBWAdjustmentImageMolecule>},
    {UIMoleculeContainer::MOLECULE_CUSTOM_COLOR, &Make<UICustomColorMolecule>},
    {UIMoleculeContainer::MOLECULE_DISPLAY_COLOR_CORRECTION_RADIO, &Make<UIDisplayColorCorrectionRadioMolecule>},
    {UIMoleculeContainer::MOLECULE_BLACK_AND_WHITE_SYNC, &Make<UIBlackAndWhiteSyncMolecule>},
    {UIMoleculeContainer::MOLECULE_CUSTOM_COLOR_SLIDER, &Make<UICustomColorSliderMolecule>},
    {UIMoleculeContainer::MOLECULE_COLOR_ADJUSTMENTS_SUMMARY, &Make<UIColorAdjustmentsSummaryMolecule>},
    {UIMoleculeContainer::MOLECULE_MENU, &Make<UIMenuMolecule>},
    {UIMoleculeContainer::MOLECULE_DUPLEX, &Make<UIDuplexMolecule>},
    {UIMoleculeContainer::MOLECULE_IMAGE_SHIFT, &Make<UIImageShiftMolecule>},
    {UIMoleculeContainer::MOLECULE_PAPER_SCALE_IMAGE, &Make<UIPaperScaleImageMolecule>},
    {UIMoleculeContainer::MOLECULE_PAPER_SUMMARY, &Make<UIPaperSummaryMolecule>},
    {UIMoleculeContainer::MOLECULE_GLINTER_NO_PUSH_PAPER_MISMATCH, &Make<UIGlinterNoPushPaperMismatchMolecule>},
    {UIMoleculeContainer::MOLECULE_PELLOR_PAPER_MISMATCH, &Make<UIPellorPaperMismatchMolecule>},
    {UIMoleculeContainer::MOLECULE_PAPER_SIZE_MENU, &Make<UIPaperSizeMenuMolecule>},
    {UIMoleculeContainer::MOLECULE_PAPER_MENU, &Make<UIPaperMenuMolecule>},
    {UIMoleculeContainer::MOLECULE_PAPER_SIZE_SETUP, &Make<UIPaperSizeSetupMolecule>},
    {UIMoleculeContainer::MOLECULE_CUSTOM_SIZE, &Make<UICustomSizeMolecule>},
    {UIMoleculeContainer::MOLECULE_PCL_PAPER_TRAYS, &Make<UIPCLPaperTraysMolecule>},
    {UIMoleculeContainer::MOLECULE_SECURE_PRINT, &Make<UISecurePrintMolecule>},
    {UIMoleculeContainer::MOLECULE_MULTI_PASSCODE_MENU, &Make<UIMultiPasscodeMenuMolecule>},
    {UIMoleculeContainer::MOLECULE_OK_BUTTON, &Make<UIOKButtonMolecule>},
    {UIMoleculeContainer::MOLECULE_SHARE_SAVED_SETTINGS, &Make<UIShareSavedSettingsMolecule>},
    {UIMoleculeContainer::MOLECULE_JOB_NOTES_PREFERENCE, &Make<UIJobNotesPreferenceMolecule>},
    {UIMoleculeContainer::MOLECULE_CHANGE_ICON_LIST, &Make<UIChangeIconListMolecule>},
    {UIMoleculeContainer::MOLECULE_SAVE_AS_ONE_TOUCH_CHANGE_ICON_IMAGE, &Make<UISaveAsOneTouchChangeIconImageMolecule>},
    {UIMoleculeContainer::MOLECULE_SAVED_SETTINGS_EDIT_LIST, &Make<UIOneTouchEditPresetsListMolecule>},
    {UIMoleculeContainer::MOLECULE_ONE_TOUCH_EDIT_PRESETS_LIST, &Make<UIOneTouchEditPresetsListMolecule>},
    {UIMoleculeContainer::MOLECULE_ONE_TOUCH, &Make<UIOneTouchMolecule>},
    {UIMoleculeContainer::MOLECULE_BITMAP_BUTTON_TEXT, &Make<UIBitmapButtonTextMolecule>},
    {UIMoleculeContainer::MOLECULE_SAVED_SETTINGS, &Make<UISavedSettingsMolecule>},
    {UIMoleculeContainer::MOLECULE_SAVED_JOB_RADIO_BUTTON, &Make<UISavedJobRadioButtonMolecule>},
    {UIMoleculeContainer::MOLECULE_ACCOUNTING_COMBO_BOX, &Make<UIAccountingComboBoxMolecule>},
    {UIMoleculeContainer::MOLECULE_ACCOUNTING_EDIT, &Make<UIAccountingEditMolecule>},
    {UIMoleculeContainer::MOLECULE_FN_ACCOUNTING_EDIT, &Make<UIFNAccountingEditMolecule>},
    {UIMoleculeContainer::MOLECULE_FN_ACCOUNTING_EDITABLE_LIST, &Make<UIFNAccountingEditableListMolecule>},
    {UIMoleculeContainer::MOLECULE_CUSTOM_ACCOUNTING_PROMPT, &Make<UICustomAccountingPromptMolecule>},
    {UIMoleculeContainer::MOLECULE_JOB_ACCOUNTING_CODES, &MakeJobAccountingCodes},
    {UIMoleculeContainer::MOLECULE_DELAY_PRINT, &Make<UIDelayPrintMolecule>},
    {UIMoleculeContainer::MOLECULE_DELAY_FAX, &Make<UIDelayPrintMolecule>},
    {UIMoleculeContainer::MOLECULE_COPIES_SELECTION, &Make<UICopiesSelectionMolecule>},
    {UIMoleculeContainer::MOLECULE_JOB_TYPE, &Make<UIJobTypeMolecule>},
    {UIMoleculeContainer::MOLECULE_COLOR_ACCESS_PIN, &Make<UIColorAccessPinMolecule>},
    {UIMoleculeContainer::MOLECULE_PDL_ENCRYPTION_CHECK_BOX, &Make<UIPDLEncryptionCheckBoxMolecule>},
    {UIMoleculeContainer::MOLECULE_PRINT_WITH_SOURCE_LIST, &Make<UIPrintWithSourceListMolecule>},
    {UIMoleculeContainer::MOLECULE_PRINT_WITH_SELECTION_LIST, &Make<UIPrintWithSelectionListMolecule>},
    {UIMoleculeContainer::MOLECULE_WEB_LINK, &Make<UIWebLinkMolecule>},
    {UIMoleculeContainer::MOLECULE_BGF_CYCLE_START, &Make<UIBGFCycleStartMolecule>},
    {UIMoleculeContainer::MOLECULE_STATUS, &Make<UIStatusMolecule>},
    {UIMoleculeContainer::MOLECULE_SHORTCUT_XY_INTEGER, &Make<UIShortcutXYIntegerMolecule>},
    {UIMoleculeContainer::MOLECULE_ZEV_OZE_USER_PREFERENCES, &Make<UIZEVOzeUserPreferencesMolecule>},
    {UIMoleculeContainer::MOLECULE_SPECIAL_PAGES_SUMMARY, &Make<UISpecialPagesSummaryMolecule>},
    {UIMoleculeContainer::MOLECULE_TRAY_MAPPING_COMPOSITE, &Make<UITrayMappingCompositeMolecule>},
    {UIMoleculeContainer::MOLECULE_TRAY_MAPPING_MENU, &Make<UITrayMappingMenuMolecule>},
    {UIMoleculeContainer::MOLECULE_TRAY_MAPPING_LIST_VIEW, &Make<UITrayMappingListViewMolecule>},
    {UIMoleculeContainer::MOLECULE_PELLOR_TRAY_SUMMARY, &Make<UIPellorTraySummaryMolecule>},
    {UIMoleculeContainer::MOLECULE_GLINTER_TRAY_SUMMARY, &MakeSelectableTraySummary},
    {UIMoleculeContainer::MOLECULE_PAGE_LAYOUT_V2, &Make<UIPageLayoutV2Molecule>},
    {UIMoleculeContainer::MOLECULE_MULTI_FINISHING, &Make<UIMultiFinishingMolecule>},
    {UIMoleculeContainer::MOLECULE_WATERMARK, &Make<UIWatermarkMolecule>},
    {UIMoleculeContainer::MOLECULE_ZEV_OZE_BAD_RECIPIENTS, &Make<UIZEVOzeBadRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_ZEV_OZE_RECIPIENTS, &MakeOfKind<UIZEVOzeRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_ZEV_OZE_GROUP_DIALOG_RECIPIENTS, &MakeOfKind<UIZEVOzeRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_ZEV_OZE_SHORT_RECIPIENTS, &MakeOfKind<UIZEVOzeRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_EMAIL_CONFIRMATION_RECIPIENTS, &MakeOfKind<UIZEVOzeRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_PHONEBOOK_FAX_RECIPIENTS, &MakeOfKind<UIPhonebookRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_PHONEBOOK_EMAIL_RECIPIENTS, &MakeOfKind<UIPhonebookRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_ZEV_OZE_GROUP_RECIPIENTS, &Make<UIZEVOzeGroupRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_ZEV_OZE_EMAIL_RECIPIENTS, &Make<UIZEVOzeEmailRecipientsMolecule>},
    {UIMoleculeContainer::MOLECULE_NAMED_PAPER_SUMMARY, &Make<UINamedPaperSummaryMolecule>},
    {UIMoleculeContainer::MOLECULE_FAX_COVER_SHEET_IMAGE, &Make<UIFaxCoverSheetImageMolecule>},
};

// MakeOfKind hands the container's number straight to these classes, which have constants of their
// own for it. Should the two sets drift apart, a list would be created as the wrong kind; this
// turns that into a build error. A further kind served through MakeOfKind belongs in here too.
static_assert(UIZEVOzeRecipientsMolecule::kiKindJob == UIMoleculeContainer::MOLECULE_ZEV_OZE_RECIPIENTS &&
              UIZEVOzeRecipientsMolecule::kiKindGroup == UIMoleculeContainer::MOLECULE_ZEV_OZE_GROUP_DIALOG_RECIPIENTS &&
              UIZEVOzeRecipientsMolecule::kiKindJobShort == UIMoleculeContainer::MOLECULE_ZEV_OZE_SHORT_RECIPIENTS &&
              UIZEVOzeRecipientsMolecule::kiKindEmail == UIMoleculeContainer::MOLECULE_EMAIL_CONFIRMATION_RECIPIENTS &&
              UIPhonebookRecipientsMolecule::kiKindFax == UIMoleculeContainer::MOLECULE_PHONEBOOK_FAX_RECIPIENTS &&
              UIPhonebookRecipientsMolecule::kiKindEmail == UIMoleculeContainer::MOLECULE_PHONEBOOK_EMAIL_RECIPIENTS,
              "the recipient molecules' kinds are the container's");

}  // namespace

// Asked before the table, so a molecule returned from here takes the place of the one the table
// would make; null, as here, leaves the choice to the table. The caller puts the result into a
// unique_ptr, so it must come from new and be owned by nobody else.
UIMolecule* UIMoleculeContainer::createCustomMolecule(const _UIMoleculeInitStruct&) { return nullptr; }

// Makes one molecule, keeps it and places it in the column. The result is null when the kind has
// no class or the molecule says it isn't needed, and in both cases neither the list, the column
// nor the initial focus is touched. A pointer that is returned stays the container's and must not
// be deleted.
UIMolecule* UIMoleculeContainer::createMolecule(const UIMoleculeData& krDefinition, UIColumn& roColumn,
                                                IDataUpdater* pUpdater) {
  // The struct lives only for this call, so a molecule has to take out what it needs and not hold
  // on to the struct itself. It carries the address of the definition, which must therefore last
  // as long as a molecule still uses it. The id generator is the container's own, so all its
  // molecules draw from one sequence.
  const _UIMoleculeInitStruct oInit{&krDefinition,      childControlIdGenerator(), m_pEventProcessor, m_pServices, pUpdater,
                                    m_pFeatureServices, m_pStringGenerator, m_pProductData,    m_oFeaturePath, this};
  std::unique_ptr<UIMolecule> apoMolecule(createCustomMolecule(oInit));
  if (!apoMolecule) {
    const int32_t kiKind = krDefinition.getKind();
    const auto* kpEnd = std::end(kaMoleculeFactories);
    // A plain linear search, which puts no demand on the order of the rows.
    const auto* kp = std::find_if(std::begin(kaMoleculeFactories), kpEnd,
                                  [kiKind](const MoleculeFactory& kr) { return kr.iKind == kiKind; });
    // The function found may still answer null, as the one for accounting codes does when the
    // device has no such system, so the check that follows covers both cases.
    if (kp != kpEnd) apoMolecule = kp->pfnMake(oInit, kiKind);
    // Kinds without a class create nothing, silently.
    if (!apoMolecule) return nullptr;
  }
  // Asked of the finished object, since the answer may depend on what its constructor read. An
  // unneeded molecule is destroyed on return, before anything points to it.
  if (apoMolecule->needsToExist() == 0) return nullptr;
  // Taken before the move, which leaves apoMolecule empty. The address stays good when the vector
  // grows, because only the owning pointers are moved and not the molecules.
  UIMolecule* p = apoMolecule.get();
  m_vMolecules.push_back(std::move(apoMolecule));
  roColumn.addMolecule(p);
  // One molecule at most should ask for the initial focus. The assignment stands outside the
  // assertion, so if execution goes on past it, the molecule created last gets the focus.
  if (krDefinition.record().bInitialFocus != 0) {
    X_ASSERT(m_pInitialFocus == nullptr,
             u"Attempting to set initial focus to more than one molecule in this container.");
    m_pInitialFocus = p;
  }
  return p;
}

// Fills the list column by column, so two columns with A, B and C give the order A, B, C, which
// all later loops follow. A column is kept even when none of its molecules was created, so the
// columns still match the description by position. A second call would add to the list, not
// replace it.
void UIMoleculeContainer::buildMolecules(const UIContainerData& krData) {
  for (const auto& krapColumn : krData.getColumns()) {
    auto apoColumn = std::make_unique<UIColumn>();
    // The result can be dropped, as the molecule has already been stored. This container is passed
    // as the updater too.
    for (const auto& krapMolecule : krapColumn->getMolecules()) createMolecule(*krapMolecule, *apoColumn, this);
    m_vColumns.push_back(std::move(apoColumn));
  }
}

// Creates the regular and the bold font shared by all molecules. A second call does nothing once
// the regular font exists, so the handles already given to windows stay good; they are released in
// the destructor.
void UIMoleculeContainer::makeFonts() {
  if (m_hFont != nullptr) return;
  // The page font, 8 points at 96 dots per inch; fontconfig finds its match.
  LOGFONTW lf{};
  // A negative height asks for the height of the characters without the internal leading: 8 · 96 /
  // 72 = 10.67, rounded to 11.
  lf.lfHeight = -11;
  lf.lfWeight = 400;
  const char16_t kszFace[] = u"Microsoft Sans Serif";
  // The end of the array lies behind its terminating zero, so that is copied as well: 20 letters
  // and the zero, 21 of the 32 places in lfFaceName.
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  m_hFont = CreateFontIndirectW(&lf);
  // Only the weight changes from 400, normal, to 700, bold; height and face carry over, so the two
  // fonts match.
  lf.lfWeight = 700;
  m_hBoldFont = CreateFontIndirectW(&lf);
}

// Tool tips and fonts have to exist before the loop, which hands them to each molecule. On a
// repeated call both are kept, and the tool tips still belong to the first parent window.
void UIMoleculeContainer::makeMoleculeWindows(HWND hwndParent) {
  if (!m_apoToolTips) m_apoToolTips = std::make_unique<UIToolTips>(hwndParent);
  makeFonts();
  // Asked once for the whole run, so all molecules of a page agree even if the theme changes
  // meanwhile.
  const bool fTheme = IsThemeActive() != FALSE;
  for (const auto& krap : m_vMolecules) {
    // Theme and tool tips are set before initialize, so they are in place while the molecule sets
    // up its window.
    krap->setThemeEnabled(fTheme);
    krap->setToolTips(m_apoToolTips.get());
    krap->initialize(hwndParent, m_hFont, m_hBoldFont, m_apoToolTips.get());
  }
}

// Carries out one action from the dialog's description. Finishing actions are handed on whole and
// are the only ones that can answer false here; a code that isn't known, or missing feature
// services, counts as done and gives true, so it never holds up the dialog.
bool UIMoleculeContainer::runAction(const UIDialogActionData& krAction) {
  if (isFinishingAction(krAction.record().iCode)) return runFinishingAction(krAction);
  if (krAction.record().iCode == kActionCustomColorEvent) {
    if (m_pFeatureServices == nullptr) return true;
    // A local copy, because the event takes the address of a changeable int while the action is
    // const. It is gone after this block, so the pointer is good only during the ProcessEvent
    // call.
    int iParameter = krAction.record().iValue;
    m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(
        EventId(DataModelIds::EVENT_UPDATE_ORDAN_CUSTOM_COLOR), krAction.getSettingIdentifier(m_oFeaturePath), &iParameter));
    return true;
  }
  // Only the watermark preview action gets past this line, and only with services to act on.
  if (krAction.record().iCode != kActionWatermarkPreviewOff || m_pFeatureServices == nullptr) return true;
  // The action names its setting relative to the container's feature path, so the same description
  // can serve under different paths.
  const SettingIdentifier oSetting = krAction.getSettingIdentifier(m_oFeaturePath);
  // Support is checked before the feature is fetched, so a device without the setting is passed
  // over quietly. The value comes from the action's data: 0 switches the feature off and any other
  // number switches it on.
  if (m_pFeatureServices->IsFeatureSupported(oSetting, true))
    m_pFeatureServices->GetBooleanFeature(oSetting).SetValue(krAction.record().iValue != 0);
  return true;
}

// Answers false, and changes nothing, when the message is meant for a container with another
// number; true means the windows were made.
bool UIMoleculeContainer::initializeWindow(const _UIWindowsMessage& krMessage, int32_t iContainerNumber) {
  if (iContainerNumber != m_iNumber) return false;
  m_hwnd = krMessage.hwnd;
  // These actions run before the windows are made, so molecules that read a setting during
  // initialize see the changed value. Their results are not looked at: a failed action doesn't
  // stop the window. A container without data has no such actions.
  if (m_pContainerData != nullptr)
    for (const auto& krap : m_pContainerData->getPreLaunchActions()) runAction(*krap);
  // Needs the molecules from buildMolecules; with an empty list it would make only the tool tips
  // and the fonts.
  makeMoleculeWindows(m_hwnd);
  dump();
  return true;
}

// Asks for every molecule to be shown. Whether one really is shown is for the molecule to say,
// which isVisible relies on.
void UIMoleculeContainer::show() {
  for (const auto& krap : m_vMolecules) krap->setShow(true);
}

// True as soon as one molecule is shown; a container without molecules is not visible.
bool UIMoleculeContainer::isVisible() {
  for (const auto& krap : m_vMolecules)
    if (krap->isShown()) return true;
  return false;
}

// The focus is set after the whole loop, so the chosen molecule is active by then and the
// activation of a later one can't take the focus away again. Without a chosen molecule the focus
// is left where it is.
void UIMoleculeContainer::activate() {
  for (const auto& krap : m_vMolecules) krap->activate();
  if (m_pInitialFocus != nullptr) m_pInitialFocus->setFocus();
}

// Has every molecule write its data. Nothing is checked here, so a caller that wants only valid
// data written has to call validate first and heed its answer.
void UIMoleculeContainer::commit() {
  for (const auto& krap : m_vMolecules) krap->commitData();
}

// The counterpart of activate; it commits nothing by itself.
void UIMoleculeContainer::deactivate() {
  for (const auto& krap : m_vMolecules) krap->deactivate();
}

// Stops at the first molecule that refuses, so the ones after it are not asked and a user meets
// one problem at a time. An empty container is valid.
bool UIMoleculeContainer::validate() {
  for (const auto& krap : m_vMolecules)
    if (!krap->validateData()) return false;
  return true;
}

// Runs all dialog actions, in the order of the description, and tells whether every one succeeded.
// Without container data there is nothing to run, which counts as success.
bool UIMoleculeContainer::processDialogActions() {
  if (m_pContainerData == nullptr) return true;
  bool fAll = true;
  // The call stands left of && so that it is always made; with fAll first, one failure would skip
  // all later actions. Results of true, false, true run all three and give false.
  for (const auto& krap : m_pContainerData->getDialogActions()) fAll = runAction(*krap) && fAll;
  return fAll;
}

// Adds to roSettings the settings this container can reach: those of its molecules and the extra
// features named in its data. What the caller's set already holds stays, so one set can be passed
// through several containers.
void UIMoleculeContainer::collectSettings(SetOfSettingIds& roSettings) {
  // Collected apart first, so that the wildcard filter below sees only what this container found
  // and leaves the caller's own entries alone.
  SetOfSettingIds oCollected;
  for (const auto& krap : m_vMolecules) krap->collectReachableTargets(oCollected);
  if (m_pContainerData != nullptr)
    for (const auto& krap : m_pContainerData->getExtraFeatures())
      oCollected.InsertSetting(makeSettingIdentifierFromReference(m_oFeaturePath, krap->getFeature()));
  // An identifier with wildcards stands for a group of settings and not for one, so it is left out
  // and only concrete settings are passed on.
  for (const SettingIdentifier& kro : oCollected)
    if (!kro.ContainsWildcards()) roSettings.InsertSetting(kro);
}

// The same number that initializeWindow compares with the one it is given.
int32_t UIMoleculeContainer::getId() const { return m_iNumber; }

// Does nothing at this level: losing the focus neither validates nor commits.
void UIMoleculeContainer::handleLostFocus() {}

// Hands out the container's own generator, not a copy, so that ids drawn through it continue one
// sequence. The pointer is good as long as the container lives.
UIControlIdGenerator* UIMoleculeContainer::childControlIdGenerator() { return &m_oIdGenerator; }
