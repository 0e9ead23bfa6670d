/*
 * Shows a read-only text that sums up a group of settings, with an optional label, a button at the
 * right end and pictures at the left. The constructor reads the definition, fixes the list of
 * summarised features and picks the text generator by the summary kind; initialize then creates
 * the windows, and activate observes the features and fills the box. Each relevant notification
 * runs updateSummary, which first settles the finishing flags in the model, then writes the
 * generated text and refreshes the pictures. The header feature, when there is one, governs
 * enabling, hiding and clearing of the whole molecule through updateState. Clicks on the button
 * and the pictures go out through the event processor or the model's events.
 */
#include "UISummaryMolecule.h"
#include "EventNotification.h"
#include "OptionFeatureRef.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIImageRequester.h"
#include "UIMoleculePicture.h"
#include "ValueId.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "SettingsInstanceId.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "InfoButton.h"
#include "TextResourceLoader.h"
#include "UIEventProcessor.h"
#include "UIBitmapButtonControlData.h"
#include "UIButtonControlData.h"
#include "UIBitmapButtonControl.h"
#include "UIButtonControl.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIEntryMoleculeSupport.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"
#include "UIServices.h"
#include "UIFeatureSummaryGenerators.h"
#include "UIFinishingSummaryGenerator.h"
#include "UIJobTicketSettingsSummaryGenerator.h"
#include "UIPaperSummaryGenerator.h"
#include "UISummaryGenerator.h"
#include "UITextControl.h"
#include "UiPaint.h"
#include "UiRangeControls.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr unsigned int kSumEventPriority = 26023;     // OBSERVER_PRIORITY_EVENT_DEFAULT
constexpr unsigned int kSumReadOnlyPriority = 26021;  // OBSERVER_PRIORITY_FEATURE_READ_ONLY
constexpr DM::EventEnum kSumEventCopy = static_cast<DM::EventEnum>(21028);     // EVENT_COPY_CONTENTS_TO_CLIPBOARD
constexpr DM::EventEnum kSumEventRefresh = static_cast<DM::EventEnum>(21190);  // EVENT_UI_UPDATE_SUMMERY_EDIT_CONTENTS
constexpr int kSumMoleculeType = 15;
constexpr DWORD kSumStyle = 0x40801800;  // WS_CHILD | WS_BORDER | ES_READONLY | ES_WANTRETURN
constexpr int32_t kSumTrimSelection[] = {209, 1103, 1100};  // finishings-col / trimming-col / trim top-bottom
constexpr int32_t kSumFinishingTemplate[] = {209, 146};      // finishings-col / finishing-template
// The count must match the length of the array beside it, as the record carries nothing else to
// tell where the path ends.
constexpr UIFeaturePathRecord kSumTrimSelectionPath = {kSumTrimSelection, 3};
constexpr UIFeaturePathRecord kSumFinishingTemplatePath = {kSumFinishingTemplate, 2};

}  // namespace

UISummaryMolecule::UISummaryMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_headerFeatureId(DM::FEAT_ANY) {
  // Must be made before doConstruction, which asks it which of the summary's items take part.
  m_pRequestProcessor = std::make_unique<UINeedsToExistOrObserveRequestProcessor>(m_pFeatureServices);
  UISummaryMolecule::doConstruction();
}

UISummaryMolecule::~UISummaryMolecule() {
  deleteInfoButton();
  // The controls are owned here and destroyed with the vector; the data entries are pointers
  // borrowed from the molecule's definition and are merely forgotten.
  m_vImageControls.clear();
  m_vImageControlData.clear();
}

namespace {

// The generators of one group of settings each, by summary kind; null for
// the kinds that have none of their own.
std::unique_ptr<UISummaryGenerator> createGroupGenerator(int iKind, const UISummaryControlData* p,
                                                         DataModelFeatureServices* pServices,
                                                         UIDataDrivenStringGenerator* pStrings,
                                                         const ListOfFeaturesRef& kro) {
  // Null makes createGenerator fall back to the base generator. The kinds 0, 3, 4 and 5 do not get
  // here, since their constructors take other arguments and createGenerator builds them itself.
  switch (iKind) {
    case 6:
      return std::make_unique<UIFinishingSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 7:
      return std::make_unique<UIPSGFinishingSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 8:
      return std::make_unique<UIImageShiftSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 9:
      return std::make_unique<UIImageShiftDlgSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 10:
      return std::make_unique<UISingleValueSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 11:
      return std::make_unique<UIDoubleValueSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 12:
      return std::make_unique<UISavedSettingsSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 13:
      return std::make_unique<UIFormNameSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 14:
      return std::make_unique<UIColorAdjustmentsSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 15:
      return std::make_unique<UIColorCorrectionSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 16:
      return std::make_unique<UIPSGFullColorSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 17:
      return std::make_unique<UIPSGHighlightColorSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 18:
    // The three kinds share one class; createGenerator tells it by setVariant which of them it is.
    case 19:
    case 20:
      return std::make_unique<UICBWMenuSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 21:
      return std::make_unique<UITrappingSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 22:
      return std::make_unique<UITrayMappingSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 24:
      return std::make_unique<UIImageObjectClearSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 25:
      return std::make_unique<UIPBCoverPostionSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 26:
      return std::make_unique<UIPBTrimmingAdjustmentsSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 27:
      return std::make_unique<UIColorEffectsSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    case 28:
      return std::make_unique<UIAdditionalSpotColorSummaryGenerator>(p, pServices, pStrings, kro, iKind);
    default:
      return nullptr;
  }
}

}  // namespace

// Works in two steps: it builds the generator for the kind, then sets the options that kind needs.
// It does not return null. Features are not set here; doConstruction passes them in afterwards,
// before the first summary is generated.
std::unique_ptr<UISummaryGenerator> UISummaryMolecule::createGenerator(int iKind, const UISummaryControlData* pControlData,
                                                                       DataModelFeatureServices* pFeatureServices,
                                                                       UIDataDrivenStringGenerator* pStringGenerator,
                                                                       const ListOfFeaturesRef& kroContext,
                                                                       ProductData* pProductData) {
  // Kinds 1, 2, 23 and any unknown kind are the base generator itself.
  const bool kfKnown = (iKind >= 0 && iKind <= 28) && iKind != 1 && iKind != 2 && iKind != 23;
  std::unique_ptr<UISummaryGenerator> apo;
  if (iKind == 0)
    apo = std::make_unique<UIPaperSummaryGenerator>(pControlData, pFeatureServices, pStringGenerator, kroContext,
                                                    pProductData, 0);
  else if (iKind == 3)
    apo = std::make_unique<UISPPaperSummaryGenerator>(pControlData, pFeatureServices, pStringGenerator, kroContext,
                                                      pProductData, 3);
  else if (iKind == 4 || iKind == 5)
    apo = std::make_unique<UIJobTicketSettingsSummaryGenerator>(pControlData, pFeatureServices, pStringGenerator,
                                                                kroContext, iKind);
  else
    apo = createGroupGenerator(iKind, pControlData, pFeatureServices, pStringGenerator, kroContext);
  // A kind without a class of its own, such as 23, or an unknown one, such as 40, gets the base
  // generator with the number 1.
  if (!apo)
    apo = std::make_unique<UISummaryGenerator>(pControlData, pFeatureServices, pStringGenerator, kroContext,
                                               kfKnown ? iKind : 1);
  // Options are set after construction for all kinds alike. A new kind that needs product data, a
  // variant or the hiding of unspecified values needs an entry here as well as in
  // createGroupGenerator.
  switch (iKind) {
    case 0:
    // Kind 22 is built by createGroupGenerator, which has no product data to pass on, so this is
    // where it receives it.
    case 22:
      apo->setProductData(pProductData);
      break;
    case 3:
      apo->setProductData(pProductData);
      // This kind names the one feature to summarise by its full path, the media size inside two
      // nested collections, and leaves out unspecified values.
      apo->setSummaryFeature(SettingIdentifier(FeatureId(DM::FEAT_EFFECTIVE_COL),
                                               FeatureId(DM::FEAT_MEDIA_COL),
                                               FeatureId(DM::FEAT_MEDIA_SIZE_OPTION)));
      apo->setShowUnspecified(false);
      break;
    case 4:
    case 5:
      // Kinds 4 and 5 share a class and differ here: 4 restricts the summary to job ticket
      // settings, 5 does not.
      apo->setOnlyJobTicketSettings(iKind == 4);
      apo->setQuantity(1);
      break;
    case 6:
    case 7:
    case 16:
    case 17:
    case 21:
    case 27:
      apo->setShowUnspecified(false);
      break;
    case 18:
    case 19:
    case 20:
      apo->setVariant(iKind);
      break;
    default:
      break;
  }
  return apo;
}

// Starts from the molecule's own context and goes one collection deeper for each id in the summary
// definition: with two ids A and B the result is base, then A, then B. The order of the ids
// matters, and an empty list gives the base context back. Before doConstruction has met the
// summary definition the base context is all it can return.
ListOfFeaturesRef UISummaryMolecule::getContext() {
  ListOfFeaturesRef oContext = UIMolecule::getContext();
  X_ASSERT(m_pSummaryControlData, u"m_pSummaryControlData");
  if (m_pSummaryControlData == nullptr) return oContext;
  const UISummaryRecord& kr = m_pSummaryControlData->kind();
  for (int32_t i = 0; i < kr.iContextCount && kr.piContext != nullptr; ++i)
    oContext = oContext.GetListOfFeatures(FeatureId(static_cast<DM::tagFeatureEnum>(kr.piContext[i])));
  return oContext;
}

// Sorts the controls of the definition into typed pointers, which are borrowed, and sets up the
// summary itself: the feature list, the generator and the header feature. It creates no windows.
void UISummaryMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  m_fHasLabel = false;
  m_summaryHeight = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const UIControlData* p = krap.get();
    if (const auto* pText = dynamic_cast<const UITextControlData*>(p)) {
      m_pLabelControlData = pText;
      m_fHasLabel = true;
    } else if (p->getKind() == 18) {
      m_fHasImage = true;
    } else if (const auto* pPush = dynamic_cast<const UIButtonControlData*>(p)) {
      m_pButtonControlData = pPush;
      // The number is read at once into either a dialog id or a feature, so handleMessage need not
      // look at the definition again.
      readButtonTarget(pPush->kind().iAction, pPush->kind().parameter);
    } else if (const auto* pBitmap = dynamic_cast<const UIBitmapButtonControlData*>(p)) {
      m_pBitmapButtonControlData = pBitmap;
      readButtonTarget(pBitmap->kind().iAction, pBitmap->kind().parameter);
    } else if (const auto* pSummary = dynamic_cast<const UISummaryControlData*>(p)) {
      // Stored before getContext is called below, because getContext takes the collection path
      // from it.
      m_pSummaryControlData = pSummary;
      const UISummaryRecord& kr = pSummary->kind();
      m_summaryHeight = kr.iHeight;
      const ListOfFeaturesRef koContext = getContext();
      // An item with request 0 is always taken; for any other request the processor decides. An
      // item turned down here is neither summarised nor observed later.
      for (int32_t i = 0; i < kr.iItemCount && kr.pItems != nullptr; ++i) {
        const SettingIdentifier koFeature = makeSettingIdentifierFromReference(koContext, kr.pItems[i].feature);
        // The set observed is decided here once.
        if (kr.pItems[i].iRequest == 0 ||
            m_pRequestProcessor->processSummaryRequest(koFeature, kr.pItems[i].iRequest))
          m_summaryFeatures.push_back(koFeature);
      }
      m_pGenerator =
          createGenerator(kr.iGenerator, pSummary, m_pFeatureServices, m_pStringGenerator, koContext, m_pProductData);
      // The generator gets the same list that activate observes, so a change of any setting in the
      // text also refreshes it.
      m_pGenerator->setFeatures(m_summaryFeatures);
      // Resolved in the summary's context like the items. If its leaf is FEAT_ANY there is no
      // header, and the tests throughout this class then leave state and read-only handling out.
      m_headerFeatureId = makeSettingIdentifierFromReference(koContext, pSummary->getFeature());
    }
  }
  // A label takes 8 and a gap of 1, so a box 40 high makes the molecule 49. initialize moves the
  // box down by the same 9.
  m_size = SIZE{0, m_summaryHeight + (m_fHasLabel ? 9 : 0)};
}

// The action tells what the number means: for 27, 28 and 37 it is the id of a dialog or sheet, for
// other actions a feature reference, with 0 meaning none.
void UISummaryMolecule::readButtonTarget(int iAction, uint64_t uTarget) {
  m_buttonAction = iAction;
  if (iAction == 27 || iAction == 28 || iAction == 37)
    m_buttonDialogId = static_cast<int>(uTarget);
  else if (uTarget != 0)
    // The summary definition comes first: the context is its.
    m_buttonFeatureId = makeSettingIdentifierFromReference(getContext(), static_cast<UIFeatureReference>(uTarget));
}

// Lists what the button and the pictures can open, without opening it: actions 27 and 28 lead to
// dialogs, 37 to a property sheet. Other button actions add nothing, so m_buttonDialogId is read
// just when readButtonTarget has set it.
void UISummaryMolecule::collectReachableTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) {
  if (m_buttonAction == 27 || m_buttonAction == 28) rsiDialogs.insert(m_buttonDialogId);
  else if (m_buttonAction == 37) rsiSheets.insert(m_buttonDialogId);
  collectPictureTargets(rsiDialogs, rsiSheets);
}

void UISummaryMolecule::collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) {
  UIMoleculePicture::collectTargets(getMoleculeData(), rsiDialogs, rsiSheets);
}

void UISummaryMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UISummaryMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Features");
  for (const SettingIdentifier& kro : m_summaryFeatures)
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Summarizing feature %d", static_cast<int>(kro.GetLeafFeatureEnum()));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pEditControl) m_pEditControl->dump();
  if (m_pLabel) m_pLabel->dump();
  for (const auto& krap : m_vImageControls) krap->dump();
}

// Moves the controls by the difference to the old place, so it has to be taken before m_location
// is overwritten. Controls not yet created are skipped; initialize will put them at the stored
// location.
void UISummaryMolecule::setLocation(POINT ptLocation) {
  const POINT ptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pEditControl) m_pEditControl->move(ptOffset, false);
  if (m_pLabel) m_pLabel->move(ptOffset, false);
  if (m_apoButtonControl) m_apoButtonControl->move(ptOffset, false);
  for (const auto& krap : m_vImageControls) krap->move(ptOffset, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(ptOffset, false);
}

// Hook for a subclass with further kinds of control. It returns true when it has dealt with the
// definition; false makes initialize assert. This class knows no further kinds.
bool UISummaryMolecule::initializeOtherControl(const UIControlData*, int, HWND, HFONT, HFONT, UIToolTips*) {
  return false;
}

// Makes one window for each definition it knows. The ids are the base for the text box, +1 label,
// +2 bitmap button, +3 push button and +4 onwards for pictures, and handleMessage finds the sender
// by them. Without services or a definition nothing is created, and the other methods cope with
// the missing controls.
void UISummaryMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  if (m_pServices == nullptr || m_pMoleculeData == nullptr) return;
  if (pToolTips != nullptr) m_pToolTips = pToolTips;
  const int kiBase =
      m_pControlIdGenerator != nullptr
          ? m_pControlIdGenerator->getBaseControlId(m_headerFeatureId.GetLeafFeatureEnum(), kSumMoleculeType, -1, -1)
          : 1000;
  const int y = m_location.y + (m_fHasLabel ? 9 : 0);
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const UIControlData* p = krap.get();
    if (const auto* pSummary = dynamic_cast<const UISummaryControlData*>(p)) {
      const int kiKind = pSummary->kind().iGenerator;
      DWORD dwStyle = kSumStyle | pSummary->kind().uStyle;
      // Kinds 10 and 12 get a single-line box; the others may wrap and scroll over several lines.
      if (kiKind != 10 && kiKind != 12) dwStyle |= ES_MULTILINE;
      // The button sits in the box's right end.
      int iWidth = m_width;
      // doConstruction has already found the button, so the width is right even when the button
      // follows the summary in the definition. In a molecule 200 wide a bitmap of 16 takes 20 with
      // its margin; the box gets 180 and the button starts at 180.
      if (m_pButtonControlData != nullptr)
        iWidth -= static_cast<const UIButtonControlData*>(m_pButtonControlData)->kind().iWidth;
      else if (m_pBitmapButtonControlData != nullptr)
        iWidth -= static_cast<const UIBitmapButtonControlData*>(m_pBitmapButtonControlData)->kind().iBitmapWidth + 4;
      m_pEditControl = std::make_unique<UIEditControl>(hwndParent, kiBase, *m_pServices, hFont, POINT{m_location.x, y},
                                                       SIZE{iWidth, m_summaryHeight}, dwStyle, 0, 256, CXString(),
                                                       false);
      UIEntryMoleculeSupport::addToolTip(pToolTips, m_pEditControl->getHwnd(), p->getToolTipId());
    } else if (const auto* pText = dynamic_cast<const UITextControlData*>(p)) {
      m_pLabel = std::make_unique<UITextControl>(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, m_location,
                                                 SIZE{m_width, 8}, true, 0);
      m_pLabel->boldText(pText->kind().bBold != 0);
      UIEntryMoleculeSupport::setWindowText(
          m_pLabel->getHwnd(), UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), pText->kind().text,
                                                                      pText->kind().iStringRequest, 1));
    } else if (p == m_pButtonControlData) {
      const UIButtonRecord& kr = static_cast<const UIButtonControlData*>(p)->kind();
      auto apo = std::make_unique<UIButtonControl>(hwndParent, kiBase + 3, *m_pServices, hFont,
                                                   POINT{m_location.x + m_width - kr.iWidth, y},
                                                   SIZE{kr.iWidth, m_summaryHeight}, false, false);
      apo->setButtonDisplayName(UIDecodeTextField(kr.name));
      // m_pButton is a plain view of the object that m_apoButtonControl owns on the next line.
      // Both must change together, or handleMessage reads the id of a destroyed button.
      m_pButton = apo.get();
      m_apoButtonControl = std::move(apo);
      UIEntryMoleculeSupport::addToolTip(pToolTips, m_apoButtonControl->getHwnd(), p->getToolTipId());
    } else if (p == m_pBitmapButtonControlData) {
      const UIBitmapButtonRecord& kr = static_cast<const UIBitmapButtonControlData*>(p)->kind();
      auto apo = std::make_unique<UIBitmapButtonControl>(
          hwndParent, kiBase + 2, *m_pServices, hFont, kr.enabledBitmap, kr.disabledBitmap,
          POINT{m_location.x + m_width - kr.iBitmapWidth - 4, y}, SIZE{kr.iBitmapWidth + 4, kr.iBitmapHeight + 4}, true);
      m_pButton = apo.get();
      m_apoButtonControl = std::move(apo);
      // The tool tip's string also becomes the window text. The button shows just a bitmap, and
      // the window text is what screen readers take as its name.
      if (p->getToolTipId() != 0) {
        UIEntryMoleculeSupport::addToolTip(pToolTips, m_apoButtonControl->getHwnd(), p->getToolTipId());
        SetWindowTextW(m_apoButtonControl->getHwnd(), TextResourceLoader::LoadStringW(static_cast<UINT>(p->getToolTipId())));
      }
    } else if (const UIImageControlData* kpImage = UIMoleculePicture::imageData(p)) {
      // Left of the molecule; the summaries' own kinds keep a further gap.
      const UIImageRecord& kr = kpImage->kind();
      // The count before this picture is added numbers it: the first gets +4, the second +5.
      const int kiId = kiBase + 4 + static_cast<int>(m_vImageControls.size());
      // With the molecule at x = 100 and a picture 16 wide the left edge is at 80; request kinds
      // 21 to 26 with an extra offset of 6 put it at 74.
      const int kiGap = kr.iRequestKind >= 21 && kr.iRequestKind <= 26 ? kr.iExtraOffset : 0;
      auto apo = std::make_unique<UIImageControl>(hwndParent, kiId, *m_pServices, hFont,
                                                  POINT{m_location.x - kr.iWidth - 4 - kiGap, m_location.y},
                                                  SIZE{kr.iWidth, kr.iHeight}, true, false, kr.bKeepUnmirrored != 0);
      if (kr.iAction != 0) apo->setCursor(static_cast<CursorType>(kr.iCursor));
      // Both vectors grow together, so one index gives a picture and its definition.
      // updatePictures and handleMessage depend on that pairing.
      m_vImageControlData.push_back(p);
      m_vImageControls.push_back(std::move(apo));
    } else if (p->getKind() == 18) {
      // A picture definition without its record: nothing to show.
    } else if (!initializeOtherControl(p, kiBase, hwndParent, hFont, hBoldFont, pToolTips)) {
      X_ASSERT((false), u"Unknown control type in UISummaryMolecule");
    }
  }
  // Read once when the controls are made; updateState adds the disabled fact, which may change at
  // any time.
  if (m_headerFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_bReadOnly = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_headerFeatureId).fReadOnly;
}

// Registers for the copy and refresh events, for value changes and capability changes of each
// summarised feature, and for capability changes of the header. What the observer hears is just
// later changes, so the text and state are brought up to date at the end.
void UISummaryMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, EventId(kSumEventCopy), kSumEventPriority);
  m_pFeatureServices->RegisterObserver(*this, EventId(kSumEventRefresh), kSumEventPriority);
  for (const SettingIdentifier& kro : m_summaryFeatures) {
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kro,
                                         FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), kSumReadOnlyPriority);
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), kro,
                                         FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kSumReadOnlyPriority);
  }
  // The header need not be among the summarised features, so it gets a registration of its own for
  // the changes that updateState depends on.
  if (m_headerFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_headerFeatureId,
                                         FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kSumReadOnlyPriority);
  updateSummary();
  // Runs after updateSummary, so enabling, hiding and clearing are applied to the finished
  // contents.
  updateState();
}

// Mirrors activate call by call with the same instance, change and priority. A registration added
// there needs its counterpart here, or the model keeps notifying this molecule.
void UISummaryMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, EventId(kSumEventCopy), kSumEventPriority);
  m_pFeatureServices->UnregisterObserver(*this, EventId(kSumEventRefresh), kSumEventPriority);
  for (const SettingIdentifier& kro : m_summaryFeatures) {
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kro,
                                           FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), kSumReadOnlyPriority);
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), kro,
                                           FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kSumReadOnlyPriority);
  }
  if (m_headerFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_headerFeatureId,
                                           FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kSumReadOnlyPriority);
}

// A header feature decides alone, even if none of the summarised features is supported. Without a
// header one supported feature is enough, and an empty list gives 0.
int UISummaryMolecule::needsToExist() {
  if (m_pFeatureServices == nullptr) return 0;
  if (m_headerFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    return m_pFeatureServices->IsFeatureSupported(m_headerFeatureId, true) ? 1 : 0;
  for (const SettingIdentifier& kro : m_summaryFeatures)
    if (m_pFeatureServices->IsFeatureSupported(kro, true)) return 1;
  return 0;
}

void UISummaryMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  if (m_pLabel) m_pLabel->setShow(fShow);
  if (m_pEditControl) m_pEditControl->setShow(fShow);
  if (m_apoButtonControl) m_apoButtonControl->setShow(fShow);
  for (const auto& krap : m_vImageControls) krap->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

// The focus goes to the button, the one control here meant for input; without a button nothing
// happens.
void UISummaryMolecule::setFocus() {
  if (m_apoButtonControl) SetFocus(m_apoButtonControl->getHwnd());
}

void UISummaryMolecule::CopyEditContentsToClipboard() {
  // The copy event is observed from activate on, whether or not initialize has made the box, hence
  // the test.
  if (!m_pEditControl) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit Control is not yet created!");
    return;
  }
  // Taken from the window and not from the generator, so the clipboard gets exactly what the box
  // shows at that moment.
  const CXString kcs = UIEntryMoleculeSupport::windowText(m_pEditControl->getHwnd());
  // A blank summary is never copied.
  if (UIEntryMoleculeSupport::isBlank(kcs)) return;
  OrdanUtilities::PutStringOnClipboard(kcs.GetLpcwstr(), nullptr);
}

// Two shapes arrive here: a single event, for copy or refresh, and a bundle of feature changes.
// Anything else asserts and is ignored.
void UISummaryMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* pEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const DM::EventEnum keEvent = pEvent->GetEventId().GetEventEnum();
    if (keEvent == kSumEventCopy) CopyEditContentsToClipboard();
    if (keEvent == kSumEventRefresh) updateSummary();
    return;
  }
  const auto* pBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  X_ASSERT((pBundle != 0));
  if (pBundle == nullptr) return;
  for (NotificationBundleIterator it = pBundle->GetIterator(); it.MoreNotifications();) {
    const auto* pChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    // Entries of a bundle that are not feature changes are passed over; the rest of the bundle is
    // still handled.
    if (pChange == nullptr) continue;
    const DM::SettingsEnum keInstance = pChange->GetSettingsInstanceId().GetSettingsEnum();
    const DM::FeatureChangeEnum keChange = pChange->GetFeatureChangeId().GetFeatureChangeEnum();
    if (keInstance == DM::SETTINGS_CURRENT && keChange == DM::FEAT_CHANGE_VALUE_CHANGED) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      // Runs once for each matching entry, so a bundle with three value changes builds the text
      // three times.
      updateSummary();
    } else if (keInstance == DM::SETTINGS_CAPABILITIES) {
      // Just the leaf is compared, not the path that leads to it. The state follows the header
      // alone, while the text is refreshed for any capability change, since support or constraints
      // of a summarised feature may alter it.
      if (pChange->GetSettingIdWithContext().GetLeafFeatureEnum() == m_headerFeatureId.GetLeafFeatureEnum() &&
          keChange == DM::FEAT_CHANGE_STATE_CHANGED)
        updateState();
      updateSummary();
    }
  }
}

// Takes one finishing choice back when the trim dialog is on while no trim selection is made. Both
// conditions must hold and the feature must be supported. m_pFeatureServices is used without a
// test, as updateFinishingFlags has checked it. fBoolean has to match the feature's type, because
// it picks the kind of reference used.
void UISummaryMolecule::clearTrimConflict(int32_t iFeature, bool fBoolean, bool fTrimDialog, bool fTrimUnspecified) {
  const SettingIdentifier koFeature = makeSettingIdentifier(getContext(), iFeature);
  if (!m_pFeatureServices->IsFeatureSupported(koFeature, true) || !fTrimDialog || !fTrimUnspecified) return;
  if (fBoolean) {
    bool f = false;
    BooleanFeatureRef oBoolean = m_pFeatureServices->GetBooleanFeature(koFeature);
    // Written just when it is true, so a flag already off causes no change in the model.
    if (oBoolean.GetValue(f, DM::E_UNSUPPORTED_OK) && f) oBoolean.SetValue(false);
    return;
  }
  OptionFeatureRef oOption = m_pFeatureServices->GetOptionFeature(koFeature);
  ValueId oValue;
  // An option without a value or already unspecified is left alone.
  if (!oOption.GetValue(oValue, DM::E_UNSUPPORTED_OK) || oValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return;
  // The pad print status has a value of its own for off: ENABLED becomes DISABLED, while the other
  // options, a fold for example, become unspecified.
  const int32_t kiTarget = iFeature == DM::FEAT_PRIV_UI_PAD_PRINT_STATUS
                               ? DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED
                               : DM::VAL_UNSPECIFIED;
  oOption.SetValue(ValueId(static_cast<DM::tagValueEnum>(kiTarget)), true, false);
}

// Takes a choice back once the pad print status is DISABLED; with any other status it does
// nothing. Unlike clearTrimConflict it writes without reading the old value first.
void UISummaryMolecule::clearPadConflict(int32_t iFeature, bool fBoolean, bool fPadDisabled) {
  const SettingIdentifier koFeature = makeSettingIdentifier(getContext(), iFeature);
  if (!fPadDisabled || !m_pFeatureServices->IsFeatureSupported(koFeature, true)) return;
  if (fBoolean)
    m_pFeatureServices->GetBooleanFeature(koFeature).SetValue(false);
  else
    m_pFeatureServices->GetOptionFeature(koFeature).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
}

// Keeps the finishing settings in step with the trim and pad dialogs and tells the model through
// two update flags whether those parts apply. updateSummary calls it before the text is generated,
// so the text already reflects choices taken back here. The clearing is reserved for the molecule
// whose header is the finishing summary; with any other header both flags are written as false
// where supported.
void UISummaryMolecule::updateFinishingFlags() {
  if (m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  // True just when the feature is supported, has a value and that value is true; an unsupported or
  // unset one counts as off.
  const auto kBoolean = [&](const SettingIdentifier& kro) {
    bool f = false;
    return m_pFeatureServices->IsFeatureSupported(kro, true) &&
           m_pFeatureServices->GetBooleanFeature(kro).GetValue(f, DM::E_UNSUPPORTED_OK) && f;
  };
  // An unsupported option reads as unspecified, so callers need no separate support test.
  const auto kOption = [&](const SettingIdentifier& kro) {
    ValueId o;
    if (!m_pFeatureServices->IsFeatureSupported(kro, true)) return static_cast<int32_t>(DM::VAL_UNSPECIFIED);
    m_pFeatureServices->GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
    return static_cast<int32_t>(o.GetValueEnum());
  };
  const auto kSetFlag = [&](int32_t iFeature, bool f) {
    const SettingIdentifier koFlag = makeSettingIdentifier(koContext, iFeature);
    if (m_pFeatureServices->IsFeatureSupported(koFlag, true)) m_pFeatureServices->GetBooleanFeature(koFlag).SetValue(f);
  };
  const bool kfFinishing = m_headerFeatureId.GetLeafFeatureEnum() == DM::FEAT_PRIV_UI_FINISHING_SUMMERY;
  // Read before anything is cleared, so all the decisions of the trim part rest on the same two
  // values.
  const int32_t kiSelection = kOption(makeSettingIdentifierFromPath(koContext, &kSumTrimSelectionPath));
  const bool kfTrimDialog =
      kBoolean(makeSettingIdentifier(koContext, DM::FEAT_FINISHING_TRIMMING_DIALOG));
  // Either condition sets the update flag, but clearing needs the dialog on and the selection
  // unspecified. If just the top-bottom trim is selected, the flag becomes true, kfUnspecified is
  // false, and the calls below change nothing.
  if (kfFinishing && (kfTrimDialog || kiSelection == DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM)) {
    kSetFlag(DM::FEAT_PRIV_UI_TRIMMING_SUMMARY_UPDATE, true);
    const bool kfUnspecified = kiSelection == DM::VAL_UNSPECIFIED;
    for (int32_t i :
         {DM::FEAT_UI_FINSHING_1_STAPLE, DM::FEAT_UI_FINSHING_2_STAPLES,
          DM::FEAT_UI_FINSHING_4_STAPLES, DM::FEAT_UI_FINSHING_CENTER_STAPLE,
          DM::FEAT_UI_FINSHING_BIND, DM::FEAT_UI_FINSHING_2_HOLE_PUNCH,
          DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, DM::FEAT_UI_FINSHING_4_HOLE_PUNCH,
          DM::FEAT_UI_FINSHING_FOLD, DM::FEAT_UI_COIL_PUNCH, DM::FEAT_FINISHING_TEMPLATE})
      clearTrimConflict(i, false, kfTrimDialog, kfUnspecified);
    // Apart from the loops because this status is a boolean and needs fBoolean set.
    clearTrimConflict(DM::FEAT_PRIV_UI_PERFECT_BIND_STATUS, true, kfTrimDialog, kfUnspecified);
    for (int32_t i : {DM::FEAT_UI_FINSHING_BOOKLET, DM::FEAT_PRIV_UI_PAD_PRINT_STATUS})
      clearTrimConflict(i, false, kfTrimDialog, kfUnspecified);
    // This is the template inside the finishings collection; the one in the list above is looked
    // up directly in the context. They are separate settings, so each is cleared by itself.
    const SettingIdentifier koTemplate = makeSettingIdentifierFromPath(koContext, &kSumFinishingTemplatePath);
    if (m_pFeatureServices->IsFeatureSupported(koTemplate, true) && kfTrimDialog && kfUnspecified &&
        kOption(koTemplate) != DM::VAL_UNSPECIFIED)
      m_pFeatureServices->GetOptionFeature(koTemplate).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  } else {
    kSetFlag(DM::FEAT_PRIV_UI_TRIMMING_SUMMARY_UPDATE, false);
  }
  const bool kfPadDialog = kBoolean(makeSettingIdentifier(koContext, DM::FEAT_FINISHING_PAD_DIALOG));
  // Read after the trim part, which may just have turned the pad print status from ENABLED to
  // DISABLED. Read earlier, the old status would steer the pad part.
  const int32_t kiStatus = kOption(makeSettingIdentifier(koContext, DM::FEAT_PRIV_UI_PAD_PRINT_STATUS));
  // Clearing needs DISABLED, so it happens when the pad dialog is on and the status is DISABLED.
  // When the status is ENABLED the flag is set and the choices stay.
  if (kfFinishing && (kfPadDialog || kiStatus == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED)) {
    kSetFlag(DM::FEAT_PRIV_UI_PAD_SUMMARY_UPDATE, true);
    for (int32_t i : {DM::FEAT_UI_FINSHING_1_STAPLE, DM::FEAT_UI_FINSHING_2_STAPLES,
                      DM::FEAT_UI_FINSHING_4_STAPLES, DM::FEAT_UI_FINSHING_CENTER_STAPLE,
                      DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::FEAT_UI_FINSHING_3_HOLE_PUNCH,
                      DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, DM::FEAT_UI_COIL_PUNCH})
      clearPadConflict(i, false, kiStatus == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED);
    clearPadConflict(DM::FEAT_UI_FINSHING_MULTI_FLAG, true,
                     kiStatus == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED);
  } else {
    kSetFlag(DM::FEAT_PRIV_UI_PAD_SUMMARY_UPDATE, false);
  }
}

// Blanks the box, settles the finishing flags, then writes the new text. If the header is cleared
// the box stays blank, but flags and pictures are still brought up to date. Without a header there
// is no cleared state and the text is always written.
void UISummaryMolecule::updateSummary() {
  if (m_pEditControl) UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), CXString());
  const bool kfCleared = m_headerFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY &&
                         UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_headerFeatureId).fCleared;
  // Comes before generateSummary because it may change the very features the text is made from.
  updateFinishingFlags();
  if (!kfCleared && m_pEditControl && m_pGenerator)
    UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), m_pGenerator->generateSummary());
  updatePictures();
}

// Chooses a picture in one of three ways by the request kind: 0 looks up the value of the
// picture's own feature, 3 shows the first picture of the record, and any other kind asks the
// image requester. An entry whose image record is not found is skipped.
void UISummaryMolecule::updatePictures() {
  for (size_t i = 0; i < m_vImageControls.size() && i < m_vImageControlData.size(); ++i) {
    const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_vImageControlData[i]);
    if (kpImage == nullptr) continue;
    const UIImageRecord& kr = kpImage->kind();
    UIImageControl& ro = *m_vImageControls[i];
    if (kr.iRequestKind == 0) {
      const SettingIdentifier koFeature =
          makeSettingIdentifierFromReference(getContext(), m_vImageControlData[i]->getFeature());
      // The table from values to images belongs to the summary's item for the same feature.
      // Without such an item the picture keeps what it shows.
      const UISummaryItemRecord* kpItem =
          m_pSummaryControlData != nullptr
              ? m_pSummaryControlData->findItemForFeature(getContext(), koFeature.GetLeafFeatureEnum())
              : nullptr;
      if (kpItem == nullptr || m_pFeatureServices == nullptr) continue;
      // Starting from unspecified lets an unsupported feature pick the image the table gives for
      // that value.
      ValueId oValue(DM::VAL_UNSPECIFIED);
      if (m_pFeatureServices->IsFeatureSupported(koFeature, true))
        m_pFeatureServices->GetOptionFeature(koFeature).GetValue(oValue, DM::E_UNSUPPORTED_OK);
      long long llImage = 0;
      // The first entry with the value wins; if none matches, 0 goes to show as the image.
      for (int32_t j = 0; kpItem->pValueImages != nullptr && j < kpItem->iValueImageCount; ++j)
        if (kpItem->pValueImages[j].iValue == oValue.GetValueEnum()) {
          llImage = kpItem->pValueImages[j].image;
          break;
        }
      UIMoleculePicture::show(ro, kr, llImage);
    } else if (kr.iRequestKind == 3) {
      UIMoleculePicture::showFirst(ro, kr);
    } else {
      const LONGLONG kll = UIImageRequester().getImage(kpImage, m_pFeatureServices, getContext(), m_pProductData);
      // Zero from the requester leaves the present picture in place, unlike the value lookup
      // above, which passes its 0 on.
      if (kll != 0) UIMoleculePicture::show(ro, kr, kll);
    }
  }
}

// Carries out the action of a clicked picture. 27 and 37 open the dialog or sheet named in the
// definition, 30 and 75 go through the calculating calls of the event processor, and 13 raises a
// model event. handleMessage filters out action 0, so it does not reach the default branch from
// there.
void UISummaryMolecule::processImageClick(HWND hwndOwner, const UIControlData* kpPicture) {
  const UIImageControlData* kpImage = UIMoleculePicture::imageData(kpPicture);
  if (kpImage == nullptr) return;
  const UIImageRecord& kr = kpImage->kind();
  // Converted for all actions, but meaningful just for those that open a dialog or sheet; the
  // event of action 13 does not use it.
  const auto keTarget = static_cast<DialogId>(kr.llActionParameter);
  switch (kr.iAction) {
    case 13:
      // The event carries its own number as data, packed into a pointer. It is a number and not an
      // address, so an observer must not follow it.
      if (m_pFeatureServices != nullptr)
        m_pFeatureServices->ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21130)),
                                                           reinterpret_cast<void*>(static_cast<intptr_t>(21130))));
      break;
    case 27:
      if (m_pEventProcessor != nullptr) m_pEventProcessor->displayDialog(keTarget, getContext(), hwndOwner);
      break;
    case 30:
      if (m_pEventProcessor != nullptr) m_pEventProcessor->calculateAndDisplayDialog(keTarget, getContext(), hwndOwner);
      break;
    case 37:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->displayPropertySheet(keTarget, getContext(), hwndOwner, nullptr);
      break;
    case 75:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->calculateAndDisplayPropertySheet(keTarget, getContext(), hwndOwner);
      break;
    default:
      X_ASSERT((false), u"UISummaryMolecule::processImageClick() - attempt to process unknown action");
      break;
  }
}

// Applies the header's facts to every control. Read-only or disabled greys them, hidden takes them
// off the screen. Without a header it returns at once and the controls stay as they are.
void UISummaryMolecule::updateState() {
  if (m_headerFeatureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_headerFeatureId);
  const bool kfEnabled = !m_bReadOnly && !koFacts.fDisabled;
  if (m_pLabel) {
    m_pLabel->setEnable(kfEnabled);
    updateInfoButtonFromModel(m_headerFeatureId, m_pLabel.get());
  }
  if (m_apoButtonControl) {
    m_apoButtonControl->setEnable(kfEnabled);
    m_apoButtonControl->setShow(!koFacts.fHidden);
  }
  if (m_pEditControl) {
    // Just blanks the box. When the header is no longer cleared the text is not restored here;
    // ProcessNotification calls updateSummary right after this method for that.
    if (koFacts.fCleared) UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), CXString());
    m_pEditControl->setEnable(kfEnabled);
    m_pEditControl->setShow(!koFacts.fHidden);
  }
  for (const auto& krap : m_vImageControls) {
    UIMoleculePicture::enable(krap.get(), kfEnabled);
    krap->setShow(!koFacts.fHidden);
  }
  if (m_pLabel) m_pLabel->setShow(!koFacts.fHidden);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(!koFacts.fHidden);
}

// Tries the button first, then the pictures, then the text box, and leaves the rest to
// handleControlMessage. The button and picture branches return at once, so one click is not
// handled twice.
bool UISummaryMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && m_pButton != nullptr && LOWORD(krMessage.wParam) == m_pButton->getId() &&
      HIWORD(krMessage.wParam) == BN_CLICKED) {
    if (m_pEventProcessor != nullptr) {
      // Action 12 hands the model the feature from readButtonTarget, 27 opens the dialog with the
      // stored id. The click counts as handled even when there is no event processor.
      if (m_buttonAction == 12)
        m_pEventProcessor->notifyDataModel(static_cast<ButtonAction>(12), m_buttonFeatureId, krMessage.hwnd);
      else if (m_buttonAction == 27)
        m_pEventProcessor->displayDialog(m_buttonDialogId, getContext(), krMessage.hwnd);
    }
    return true;
  }
  // The codes 0 and 1 are a static control's click and double click, so both start a picture's
  // action.
  if (krMessage.message == WM_COMMAND && (HIWORD(krMessage.wParam) == 0 || HIWORD(krMessage.wParam) == 1)) {
    for (size_t i = 0; i < m_vImageControls.size() && i < m_vImageControlData.size(); ++i) {
      const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_vImageControlData[i]);
      // A picture with action 0 is decoration: its click is not claimed and goes on to the
      // handling below.
      if (m_vImageControls[i]->getId() == LOWORD(krMessage.wParam) && kpImage != nullptr && kpImage->kind().iAction != 0) {
        processImageClick(krMessage.hwnd, m_vImageControlData[i]);
        return true;
      }
    }
  }
  bool fHandled = false;
  if (krMessage.message == WM_COMMAND && m_pEditControl) {
    const int kiCode = HIWORD(krMessage.wParam);
    // Notifications of an edit start well above 1, so this keeps out the codes 0 and 1 of menus
    // and accelerators that happen to carry the same id.
    if (kiCode >= 2 && LOWORD(krMessage.wParam) == m_pEditControl->getId()) {
      fHandled = true;
      // lParam is the edit's own window. It is repainted with its background after a scroll, so no
      // remains of the old lines stay on screen.
      if (kiCode == EN_VSCROLL) InvalidateRect(reinterpret_cast<HWND>(krMessage.lParam), nullptr, TRUE);
    }
  }
  // handleControlMessage stands first so that it runs even when the message is already marked as
  // handled; swapping the two would skip it for the edit's notifications.
  if (handleControlMessage(krMessage, m_pEditControl.get()) || fHandled) return true;
  // The button's control gets its chance last, with messages that the text box did not take;
  // without a button the message is reported as not handled.
  return m_apoButtonControl && handleControlMessage(krMessage, m_apoButtonControl.get());
}
