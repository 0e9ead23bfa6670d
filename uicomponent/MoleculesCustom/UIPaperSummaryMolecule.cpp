/*
 * Keeps the paper summary's mismatch setting and info button in step with the requested paper and
 * the input trays. Changes to the observed settings arrive in notification bundles and lead either
 * to a new comparison with the trays or to a refreshed button. The comparison stores its result as
 * a setting, and the message text is later completed from that setting, so the two are linked only
 * through the data model. Messages about the input tray take precedence over the general paper
 * message, both for the button and for its text.
 */
#include "UIPaperSummaryMolecule.h"

#include <string>

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "InterpretedState.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIEditControl.h"
#include "UIOptionCapabilityCache.h"
#include "UIPaperMoleculeSupport.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

using UIPaperMolecules::inTray;

// A tray that does not report a property counts as a match, so an unknown value alone never causes
// a mismatch.
bool PsmMatches(int iTray, int iRequest) { return iTray == DM::VAL_UNSPECIFIED || iTray == iRequest; }
}  // namespace

// Without feature services the cache stays null, which is why each later use tests it first.
UIPaperSummaryMolecule::UIPaperSummaryMolecule(const _UIMoleculeInitStruct& krInit) : UISummaryMolecule(krInit) {
  if (m_pFeatureServices != nullptr)
    m_apoInputTrayMessages = std::make_unique<UIOptionCapabilityCache>(
        UIPaperMolecules::fromTop({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY}), *m_pFeatureServices);
}

UIPaperSummaryMolecule::~UIPaperSummaryMolecule() = default;

// Registering and unregistering share one list, so a setting added here is also released again on
// deactivation.
void UIPaperSummaryMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(DM::SETTINGS_ANY);
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  const SettingIdentifier aoSettings[] = {
      UIPaperMolecules::fromTop({DM::FEAT_PRIV_UI_PAPER_INFO_BUTTON}),
      UIPaperMolecules::inContext(
          koContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}),
      UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}),
      UIPaperMolecules::inContext(koContext,
                                  {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})};
  for (const SettingIdentifier& kro : aoSettings) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koAny, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koAny, kro, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

void UIPaperSummaryMolecule::activate() {
  observe(true);
  UISummaryMolecule::activate();
  // Notifications report only changes, so both results are worked out once here for the state
  // found at activation.
  updateMismatchType();
  updatePaperInfoButton();
}

void UIPaperSummaryMolecule::deactivate() {
  observe(false);
  UISummaryMolecule::deactivate();
}

void UIPaperSummaryMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  // Only bundles are searched for feature changes; a notification of another kind goes straight to
  // the base class.
  if (const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kp == nullptr) continue;
      // Compared by leaf feature alone. Any other feature change in the bundle counts as a paper
      // change and repeats the tray comparison.
      if (static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum()) ==
          DM::FEAT_PRIV_UI_PAPER_INFO_BUTTON)
        updatePaperInfoButton();
      else
        updateMismatchType();
    }
  }
  UISummaryMolecule::ProcessNotification(kroNotification, uiPriority);
}

// The combinations are tested from the largest to the smallest, because a test for size alone
// placed first would also catch size with type. Mind the constant names: the one ending in
// MISMATCH_TYPE_COLOR means type and colour, the one ending in MISMATCH_COLOR colour alone.
int UIPaperSummaryMolecule::mismatchTypeFor(bool fSize, bool fType, bool fColor) {
  if (fSize && fType && fColor) return DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_TYPE_COLOR;
  if (fSize && fType) return DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_TYPE;
  if (fSize && fColor) return DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_COLOR;
  if (fType && fColor) return DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_PRIV_UI_PAPER_MISMATCH_TYPE_COLOR;
  if (fSize) return DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE;
  if (fType) return DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_TYPE;
  return DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_PRIV_UI_PAPER_MISMATCH_COLOR;
}

void UIPaperSummaryMolecule::updateMismatchType() {
  DataModelFeatureServices* p = m_pFeatureServices;
  // Tray contents are compared only while the device is connected with data; in any other state
  // the stored mismatch value is left as it was.
  if (p == nullptr ||
      UIPaperMolecules::optionValue(p, UIPaperMolecules::fromTop({DM::FEAT_DEVICE_CONNECTION})) !=
          DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA)
    return;
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  const int kiSize = UIPaperMolecules::effectiveSize(p, koContext);
  const int kiType = UIPaperMolecules::effectiveType(p, koContext);
  const int kiColor = UIPaperMolecules::paperColour(p, koContext);
  // These requests name no particular paper, so the property is left out of the comparison and any
  // tray satisfies it.
  const bool kfAnySize = kiSize == DM::VAL_UNSPECIFIED || kiSize == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
  const bool kfAnyType = kiType == DM::VAL_UNSPECIFIED || kiType == DM::VAL_MEDIA_TYPE_SYSTEM_DEFAULT ||
                         kiType == DM::VAL_MEDIA_TYPE_USE_READY;
  const bool kfAnyColor = kiColor == DM::VAL_UNSPECIFIED || kiColor == DM::VAL_MEDIA_COLOR_SYSTEM_DEFAULT ||
                          kiColor == DM::VAL_MEDIA_COLOR_USE_READY;
  unsigned uiTrays = 0;
  const SettingIdentifier koTrays = UIPaperMolecules::fromTop({DM::FEAT_INPUT_TRAYS_COL});
  if (p->IsFeatureSupported(koTrays, true)) uiTrays = p->GetListOfValues(koTrays).GetNumItems();
  int iMismatch = DM::VAL_UNSPECIFIED;
  bool fMatched = false;
  for (unsigned ui = 0; ui < uiTrays && !fMatched; ++ui) {
    // All three properties must match in the same tray: the right size in one tray and the right
    // colour in another is still a mismatch. Size and type come from the tray's effective
    // collection, colour from its plain media collection.
    fMatched = (kfAnySize || PsmMatches(UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION})), kiSize)) &&
               (kfAnyType || PsmMatches(UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})), kiType)) &&
               (kfAnyColor || PsmMatches(UIPaperMolecules::optionValue(p, inTray(ui, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR})), kiColor));
  }
  // The flags say which properties were requested, not which one failed. With a size and a colour
  // set, no type, and trays that differ only in colour, the result is still the size and colour
  // mismatch.
  if (!fMatched)
    iMismatch = mismatchTypeFor(kiSize != DM::VAL_UNSPECIFIED, kiType != DM::VAL_UNSPECIFIED,
                                kiColor != DM::VAL_UNSPECIFIED);
  const SettingIdentifier koMismatch =
      UIPaperMolecules::inContext(koContext, {DM::FEAT_PRIV_UI_PAPER_MISMATCH_TYPE});
  // Written only when it differs, which spares needless change notifications. After a match
  // iMismatch is still VAL_UNSPECIFIED, so this also clears an earlier mismatch.
  if (p->IsFeatureSupported(koMismatch, true) && UIPaperMolecules::optionValue(p, koMismatch) != iMismatch)
    p->GetOptionFeature(koMismatch).SetValue(ValueId(static_cast<DM::tagValueEnum>(iMismatch)), true, false);
}

void UIPaperSummaryMolecule::updatePaperInfoButton() {
  if (!m_pEditControl || m_pFeatureServices == nullptr) return;
  if (m_apoInputTrayMessages && m_apoInputTrayMessages->getOptionCapability() != nullptr) {
    const InterpretedState& kroState = m_apoInputTrayMessages->getOptionCapability()->GetInterpretedState();
    // A message on the input tray or on one of its options claims the button, and the return keeps
    // the general paper state below from replacing it.
    if (kroState.HasCbrBtnMsg() || m_apoInputTrayMessages->hasAnyOptionRestrictionMessage()) {
      updateInfoButton(m_apoInputTrayMessages->getFeatureId(), kroState, m_pEditControl.get());
      return;
    }
  }
  const SettingIdentifier koInfo = UIPaperMolecules::fromTop({DM::FEAT_PRIV_UI_PAPER_INFO_BUTTON});
  if (!m_pFeatureServices->IsFeatureSupported(koInfo, true)) return;
  // The feature and its capabilities are held in locals so that they outlive the use of the state
  // taken from them.
  const OdqUniquePtr<FeatureRef> kapo = m_pFeatureServices->GetFeature(koInfo);
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
  if (kapoCaps) updateInfoButton(koInfo, kapoCaps->GetInterpretedState(), m_pEditControl.get());
}

bool UIPaperSummaryMolecule::hasRestrictionMessage(const InterpretedState& kroState) {
  return kroState.HasCbrBtnMsg() || (m_apoInputTrayMessages && m_apoInputTrayMessages->hasAnyOptionRestrictionMessage());
}

CXString UIPaperSummaryMolecule::getInfoButtonMessage(InfoButton* pButton) {
  CXString cs;
  if (m_apoInputTrayMessages) m_apoInputTrayMessages->getRestrictionMessage(cs, true);
  // The fallback names UIMolecule directly and so bypasses any version in the summary base class.
  return cs.IsEmpty() ? UIMolecule::getInfoButtonMessage(pButton) : cs;
}

// Inserts the names of the requested paper in front of the mark text, which itself stays in the
// message. If the mark were "X", the message "Load X now" with a size and colour mismatch would
// split into "Load " and "X now" and become "Load Letter, Blue X now".
CXString UIPaperSummaryMolecule::adjustInfoButtonMessage(const CXString& krcsText) {
  const CXString kcsMark = TextResourceLoader::LoadStringW(kuMismatchMarkText);
  const std::u16string kstr(static_cast<LPCWSTR>(krcsText));
  // An empty mark must be ruled out first, because find reports an empty string at position 0 and
  // the names would then be put in front of every message.
  const size_t kn = kcsMark.IsEmpty() ? std::u16string::npos : kstr.find(static_cast<LPCWSTR>(kcsMark));
  if (kn == std::u16string::npos) return krcsText;
  DataModelFeatureServices* p = m_pFeatureServices;
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  const std::u16string kstrHead = kstr.substr(0, kn), kstrTail = kstr.substr(kn);
  auto text = [](const CXString& krcs) { return std::u16string(static_cast<LPCWSTR>(krcs)); };
  const std::u16string kstrSize = text(UIPaperMolecules::pageSizeText(
      p, UIPaperMolecules::optionValue(
             p, UIPaperMolecules::inContext(koContext, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                        DM::FEAT_MEDIA_SIZE_OPTION}))));
  // An unspecified value gives an empty string instead of the display text of VAL_UNSPECIFIED.
  auto valueText = [&](std::initializer_list<int> il) {
    const int kiValue = UIPaperMolecules::optionValue(p, UIPaperMolecules::inContext(koContext, il));
    return kiValue == DM::VAL_UNSPECIFIED
               ? std::u16string()
               : text(ValueId(static_cast<DM::tagValueEnum>(kiValue)).GetDisplayString());
  };
  const std::u16string kstrType = valueText({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}), kstrColor = valueText({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR});
  std::u16string strInserted;
  // Reads the value stored by updateMismatchType, so the text is only as current as the last
  // comparison. With no mismatch stored, the default case returns the message unchanged, mark
  // included.
  switch (UIPaperMolecules::optionValue(
      p, UIPaperMolecules::inContext(koContext, {DM::FEAT_PRIV_UI_PAPER_MISMATCH_TYPE}))) {
    case DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE: strInserted = kstrSize; break;
    case DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_TYPE: strInserted = kstrType; break;
    case DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_PRIV_UI_PAPER_MISMATCH_COLOR: strInserted = kstrColor; break;
    case DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_TYPE: strInserted = kstrSize + u", " + kstrType; break;
    case DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_COLOR: strInserted = kstrSize + u", " + kstrColor; break;
    case DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_PRIV_UI_PAPER_MISMATCH_TYPE_COLOR: strInserted = kstrType + u", " + kstrColor; break;
    case DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_TYPE_COLOR: strInserted = kstrSize + u", " + kstrType + u", " + kstrColor; break;
    default: return krcsText;
  }
  return CXString((kstrHead + strInserted + u" " + kstrTail).c_str());
}

bool UIPaperSummaryMolecule::processImageClick() {
  if (UIPaperMolecules::optionValue(m_pFeatureServices,
                                    UIPaperMolecules::fromTop({DM::FEAT_JOB_TYPE})) == DM::VAL_JOB_TYPE_FAX)
    return false;
  // The generic summary has no picture action of its own yet.
  return false;
}
