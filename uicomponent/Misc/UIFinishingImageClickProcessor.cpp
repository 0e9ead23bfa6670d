/*
 * Steps the simple finishing menu on to its next enabled choice when a click event arrives.
 * ProcessNotification lets only that event through, incrementFinishingSelection finds the current
 * value's position in a fixed table and walks on from there, and the option's capability list
 * decides which entries are skipped. The position ties the steps together: -1, and positions from
 * 9 up, end the walk before it tries an entry and so lead to the reset. The writes come first and
 * the change event is posted last.
 */
#include "UIFinishingImageClickProcessor.h"

#include <iterator>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "UIEventIds.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The last two entries, positions 10 and 11, can be the current value but are not stepped to,
// because the walk stops at kiLastClickable. They are listed so that the look-up finds them
// without the assertion; from either one the next click resets.
constexpr int kaClickOrder[] = {
    DM::VAL_UNSPECIFIED,   DM::VAL_UI_FINSHING_SIMPLE_259,  DM::VAL_UI_FINSHING_SIMPLE_263,          DM::VAL_UI_FINSHING_SIMPLE_20,
    DM::VAL_UI_FINSHING_SIMPLE_28, DM::VAL_UI_FINSHING_SIMPLE_2000, DM::VAL_UI_FINSHING_SIMPLE_2001,         DM::VAL_UI_FINSHING_SIMPLE_90,
    DM::VAL_UI_FINSHING_SIMPLE_91, DM::VAL_UI_FINSHING_SIMPLE_92,   DM::VAL_UI_FINSHING_SIMPLE_HOLEPUNCH_ON, DM::VAL_UI_FINSHING_SIMPLE_254};
constexpr int kiLastClickable = 9;

// Gives null for a null pointer and for services of another type, so each caller tests the result
// before using it.
DataModelFeatureServices* UIClickServices(FeatureServices* p) { return dynamic_cast<DataModelFeatureServices*>(p); }

}  // namespace

UIFinishingImageClickProcessor::UIFinishingImageClickProcessor(FeatureServices& roFeatureServices)
    : m_pFeatureServices(&roFeatureServices) {
  roFeatureServices.RegisterObserver(*this, EventId(DM::EVENT_INCREMENT_FINISHING_SELECTION),
                                     DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

UIFinishingImageClickProcessor::~UIFinishingImageClickProcessor() = default;

void UIFinishingImageClickProcessor::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpo = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpo == nullptr || kpo->GetEventId().GetEventEnum() != DM::EVENT_INCREMENT_FINISHING_SELECTION) return;
  incrementFinishingSelection();
}

void UIFinishingImageClickProcessor::incrementFinishingSelection() {
  DataModelFeatureServices* po = UIClickServices(m_pFeatureServices);
  if (po == nullptr) return;
  const DM::tagValueEnum keCurrent =
      po->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_SIMPLE)).GetValue().GetValueEnum();
  const int kiStart = keCurrent == DM::VAL_UNSPECIFIED ? 0 : getStartingIndexOfFinishingEnum(keCurrent);
  bool fChosen = false;
  // The test i >= 1 catches a start of -1, which makes i 0 and goes straight to the reset. With
  // VAL_UI_FINSHING_SIMPLE_20 current, at position 3, the walk tries 4 to 9 and takes the first
  // enabled entry; it does not wrap round to 1.
  for (int i = kiStart + 1; i >= 1 && i <= kiLastClickable; ++i) {
    const auto keValue = static_cast<DM::tagValueEnum>(kaClickOrder[i]);
    if (!isFinishingValueEnabled(keValue)) continue;
    setOptionValueIfDifferent(DM::FEAT_UI_FINSHING_SIMPLE, keValue);
    fChosen = true;
    break;
  }
  if (!fChosen) {
    for (DM::tagFeatureEnum e :
         {DM::FEAT_UI_FINSHING_SIMPLE, DM::FEAT_UI_FINSHING_Z_FOLD,
          DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, DM::FEAT_UI_FINSHING_HOLE_PUNCH,
          DM::FEAT_UI_FINSHING_FOLD, DM::FEAT_UI_FINSHING_BOOKLET})
      setOptionValueIfDifferent(e, DM::VAL_UNSPECIFIED);
  }
  // Posted after the writes, so the model already holds the new selection when the event is
  // handled.
  po->ProcessEvent(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL)));
}

bool UIFinishingImageClickProcessor::isFinishingValueEnabled(DM::tagValueEnum eValue) {
  DataModelFeatureServices* po = UIClickServices(m_pFeatureServices);
  const SettingIdentifier koSimple(DM::FEAT_UI_FINSHING_SIMPLE);
  if (po == nullptr || !po->IsFeatureSupported(koSimple, true)) return false;
  // The smart pointer owns the node and kpoOptions merely points into it, so kapoNode has to stay
  // in scope for the whole loop.
  const OdqUniquePtr<CapabilitiesNode> kapoNode = po->GetOptionFeature(koSimple).GetCapabilities();
  const auto* kpoOptions = dynamic_cast<const OptionCapability*>(kapoNode.get());
  if (kpoOptions == nullptr) return false;
  for (int i = 0; i < kpoOptions->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kpoOptions->GetOptionWithState(static_cast<unsigned int>(i));
    if (kro.GetValueId().GetValueEnum() == eValue) return !kro.GetInterpretedState().IsDisabled();
  }
  return false;
}

int UIFinishingImageClickProcessor::getStartingIndexOfFinishingEnum(DM::tagValueEnum eValue) {
  const int ki = static_cast<int>(eValue);
  // kvnd-folding, kvnd-z-fold-half-sheet, kvnd-multiple-finishing, kvnd-fin-other
  if ((ki >= DM::VAL_UI_FINSHING_SIMPLE_FOLDING && ki <= DM::VAL_UI_FINSHING_SIMPLE_MULTIPLE_FINISHING) || ki == DM::VAL_UI_FINSHING_SIMPLE_FIN_OTHER) return -1;
  for (size_t n = 0; n < std::size(kaClickOrder); ++n)
    if (kaClickOrder[n] == ki) return static_cast<int>(n);
  // Position 0 makes an unlisted value behave like no selection: the next walk begins at position
  // 1.
  X_ASSERT((false), u"Unexpected Finishing Value %s", ValueId(eValue).GetDisplayString().GetLpcwstr());
  return 0;
}

void UIFinishingImageClickProcessor::setOptionValueIfDifferent(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue) {
  DataModelFeatureServices* po = UIClickServices(m_pFeatureServices);
  if (po == nullptr) return;
  OptionFeatureRef oFeature = po->GetOptionFeature(SettingIdentifier(eFeature));
  if (oFeature.GetValue().GetValueEnum() == eValue) return;
  oFeature.SetValue(ValueId(eValue), true, false);
}
