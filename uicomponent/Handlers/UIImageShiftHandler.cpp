/*
 * Reacts to bundles of changes in the current settings and brings the image shifts, their
 * specified marks and the image-shift option back into agreement within a context.
 * ProcessNotification sorts a bundle and picks one path: applyImageShiftChange for a changed
 * option, sides or shift, or deriveImageShiftOptions for a large set of shifts that arrives
 * together with sides. The first path uses copyImageShiftValues to carry side 1 over to side 2,
 * while the second works backwards from the four values to an option. Both write through
 * m_pFeatureServices, which the constructor stores and the writing methods cast to
 * DataModelFeatureServices.
 */
#include "UIImageShiftHandler.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "FeatureServices.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Registration and withdrawal both walk this list, so an entry added here is covered by both.
// FEAT_X1_IMAGE_SHIFT is the side 1 partner of FEAT_X_SIDE2_IMAGE_SHIFT.
constexpr int kaiIsRegistered[] = {DM::FEAT_IMAGE_SHIFT_OPTIONS, DM::FEAT_X1_IMAGE_SHIFT,
                                   DM::FEAT_X_SIDE2_IMAGE_SHIFT,      DM::FEAT_Y_SIDE1_IMAGE_SHIFT,
                                   DM::FEAT_Y_SIDE2_IMAGE_SHIFT,      DM::FEAT_SIDES};

// Pushes the feature onto a copy, so the caller's context stays unchanged and can be used again
// for the sibling features.
SettingIdentifier IsIn(const SettingIdentifier& kroContext, int i) {
  SettingIdentifier o(kroContext);
  o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}
// A range test: the four shift ids must stay together in the enumeration, with these two as the
// lowest and the highest.
bool IsShift(int i) { return i >= DM::FEAT_X1_IMAGE_SHIFT && i <= DM::FEAT_Y_SIDE2_IMAGE_SHIFT; }
// An unreadable option or sides counts as unspecified.
int IsOption(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  if (!ro.IsFeatureSupported(kro, true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
}
bool IsRead(DataModelFeatureServices& ro, const SettingIdentifier& kro, Dimension& roValue) {
  return ro.IsFeatureSupported(kro, true) && ro.GetDimensionFeature(kro).GetValue(roValue, DM::E_UNSUPPORTED_OK);
}
// Passes over an unsupported feature and a null result of GetFeature, so callers can name a shift
// without testing it first.
void IsMark(DataModelFeatureServices& ro, const SettingIdentifier& kro, bool fSpecified) {
  if (!ro.IsFeatureSupported(kro, true)) return;
  if (const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro)) kapo->SetIsSpecified(fSpecified, false);
}
// Side 2 of each option per axis: 0 free, -1 mirrored, 1 in tandem.
void IsRule(int iOption, int& riX, int& riY) {
  riX = riY = 0;
  switch (iOption) {
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X: riX = -1; break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_Y: riY = -1; break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_BOTH: riX = riY = -1; break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X_TANDEM_Y: riX = -1; riY = 1; break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_Y_TANDEM_X: riX = 1; riY = -1; break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_X: riX = 1; break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_Y: riY = 1; break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_BOTH: riX = riY = 1; break;
    default: break;
  }
}
// Holds as long as the eight options handled in IsRule lie between these two ids, with INDEPENDENT
// and unspecified outside them.
bool IsMirrorOrTandem(int iOption) { return iOption >= DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X && iOption <= DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_BOTH; }

}  // namespace

// FEAT_ANY as the parent lets a change in whatever context reach the handler. The services are
// held by plain pointer and not owned, so they must still exist when a notification or
// unregisterObservations uses them.
UIImageShiftHandler::UIImageShiftHandler(FeatureServices& roFeatureServices) : m_pFeatureServices(&roFeatureServices) {
  for (int i : kaiIsRegistered)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                         SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)),
                                         DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

UIImageShiftHandler::~UIImageShiftHandler() = default;

// Passes the same instance, identifiers and priority as the constructor, so that the withdrawal
// matches what was registered.
void UIImageShiftHandler::unregisterObservations() {
  for (int i : kaiIsRegistered)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                           SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)),
                                           DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Gathers first and acts after the loop, because the reaction depends on which kinds of change
// came together. For each kind the identifier seen last is the one kept.
void UIImageShiftHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  ++m_iNotifications;
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  SettingIdentifier oOption, oSides, oShift;
  bool fOption = false, fSides = false;
  int iShifts = 0;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr || kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == DM::FEAT_IMAGE_SHIFT_OPTIONS) {
      oOption = kpo->GetSettingIdWithContext();
      fOption = true;
    } else if (kiLeaf == DM::FEAT_SIDES) {
      oSides = kpo->GetSettingIdWithContext();
      fSides = true;
    } else if (IsShift(kiLeaf)) {
      oShift = kpo->GetSettingIdWithContext();
      ++iShifts;
    }
  }
  // A changed option outranks the rest, since it decides how the shifts relate. Sides with more
  // than four shift entries count as a whole set: two contexts with four shifts each give 8 and go
  // to deriveImageShiftOptions, while sides with 4 shifts take the ordinary sides path.
  if (fOption) applyImageShiftChange(oOption);
  else if (fSides && iShifts > 4) deriveImageShiftOptions(*kpoBundle);
  else if (fSides) applyImageShiftChange(oSides);
  else if (iShifts > 0) applyImageShiftChange(oShift);
}

void UIImageShiftHandler::applyImageShiftChange(const SettingIdentifier& kroSetting) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  const SettingIdentifier koContext = kroSetting.GetContextCopy();
  const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
  if (kiLeaf == DM::FEAT_IMAGE_SHIFT_OPTIONS) {
    const int kiOption = IsOption(*po, kroSetting);
    if (kiOption == DM::VAL_UNSPECIFIED) {
      for (int i : {DM::FEAT_X1_IMAGE_SHIFT, DM::FEAT_X_SIDE2_IMAGE_SHIFT, DM::FEAT_Y_SIDE1_IMAGE_SHIFT,
                    DM::FEAT_Y_SIDE2_IMAGE_SHIFT})
        if (po->IsFeatureSupported(IsIn(koContext, i), true))
          po->GetDimensionFeature(IsIn(koContext, i)).SetValue(Dimension(0.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
      // The marks are cleared in a second pass, after the values have been zeroed, so that the
      // unspecified state is what gets written last.
      for (int i : {DM::FEAT_X1_IMAGE_SHIFT, DM::FEAT_X_SIDE2_IMAGE_SHIFT, DM::FEAT_Y_SIDE1_IMAGE_SHIFT,
                    DM::FEAT_Y_SIDE2_IMAGE_SHIFT})
        IsMark(*po, IsIn(koContext, i), false);
    } else if (kiOption == DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT) {
      IsMark(*po, IsIn(koContext, DM::FEAT_X1_IMAGE_SHIFT), true);
      IsMark(*po, IsIn(koContext, DM::FEAT_Y_SIDE1_IMAGE_SHIFT), true);
      // Sides may be set next to the shifts or at the top level; the second read applies when the
      // context itself gives none. If both are unspecified, side 2 is still marked as specified,
      // because ONE_SIDED alone turns it off.
      int iSides = IsOption(*po, IsIn(koContext, DM::FEAT_SIDES));
      if (iSides == DM::VAL_UNSPECIFIED) iSides = IsOption(*po, SettingIdentifier(DM::FEAT_SIDES));
      IsMark(*po, IsIn(koContext, DM::FEAT_X_SIDE2_IMAGE_SHIFT), iSides != DM::VAL_SIDES_ONE_SIDED);
      IsMark(*po, IsIn(koContext, DM::FEAT_Y_SIDE2_IMAGE_SHIFT), iSides != DM::VAL_SIDES_ONE_SIDED);
    } else if (IsMirrorOrTandem(kiOption)) {
      for (int i : {DM::FEAT_X1_IMAGE_SHIFT, DM::FEAT_X_SIDE2_IMAGE_SHIFT, DM::FEAT_Y_SIDE1_IMAGE_SHIFT,
                    DM::FEAT_Y_SIDE2_IMAGE_SHIFT})
        IsMark(*po, IsIn(koContext, i), true);
      copyImageShiftValues(kiOption, koContext);
    }
  } else if (kiLeaf == DM::FEAT_SIDES) {
    const int kiSides = IsOption(*po, kroSetting);
    const SettingIdentifier koOption = IsIn(koContext, DM::FEAT_IMAGE_SHIFT_OPTIONS);
    // A context whose option is unspecified or unsupported is left alone; otherwise a mere change
    // of sides would switch it to independent shifts.
    if (IsOption(*po, koOption) == DM::VAL_UNSPECIFIED) return;
    // The option is written but the shift values are not: side 2 keeps its number and just its
    // mark follows the sides.
    po->GetOptionFeature(koOption).SetValue(ValueId(DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT), true, false);
    IsMark(*po, IsIn(koContext, DM::FEAT_X_SIDE2_IMAGE_SHIFT), kiSides != DM::VAL_SIDES_ONE_SIDED);
    IsMark(*po, IsIn(koContext, DM::FEAT_Y_SIDE2_IMAGE_SHIFT), kiSides != DM::VAL_SIDES_ONE_SIDED);
  } else if (IsShift(kiLeaf)) {
    // A change on either side leads to a copy from side 1, so side 1 wins. With MIRROR_X, side 1
    // at 5 and side 2 edited to 3, side 2 goes back to -5. Under INDEPENDENT or an unspecified
    // option nothing is copied.
    copyImageShiftValues(IsOption(*po, IsIn(koContext, DM::FEAT_IMAGE_SHIFT_OPTIONS)), koContext);
  }
}

// Handles the two axes separately by the rule IsRule gives for the option. With MIRROR_X_TANDEM_Y,
// which gives -1 and 1, side 1 shifts of 5 across and 3 down make side 2 -5 across and 3 down.
void UIImageShiftHandler::copyImageShiftValues(int iOption, const SettingIdentifier& kroContext) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  int iX = 0, iY = 0;
  IsRule(iOption, iX, iY);
  const auto copy = [po, &kroContext](int iRule, int iFrom, int iTo) {
    Dimension o;
    // A side-1 value that cannot be read leaves side 2 as it is.
    if (iRule == 0 || !IsRead(*po, IsIn(kroContext, iFrom), o) || !po->IsFeatureSupported(IsIn(kroContext, iTo), true)) return;
    if (iRule < 0) o.ReverseSign();
    DimensionFeatureRef oTo = po->GetDimensionFeature(IsIn(kroContext, iTo));
    Dimension oNow;
    // Side 2 is observed as well, so writing it can bring the handler back here. Finding the value
    // already equal ends that exchange.
    if (oTo.GetValue(oNow, DM::E_UNSUPPORTED_OK) && oNow == o) return;
    oTo.SetValue(o);
  };
  copy(iX, DM::FEAT_X1_IMAGE_SHIFT, DM::FEAT_X_SIDE2_IMAGE_SHIFT);
  copy(iY, DM::FEAT_Y_SIDE1_IMAGE_SHIFT, DM::FEAT_Y_SIDE2_IMAGE_SHIFT);
}

// Works out one option per distinct context in the bundle. Several entries usually share a
// context, so vDone remembers those already handled and the later entries are skipped.
void UIImageShiftHandler::deriveImageShiftOptions(const NotificationBundle& kroBundle) {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  std::vector<SettingIdentifier> vDone;
  const Dimension koZero(0.0, Dimension::UNITS_THOUSANDTHS_OF_MMS);
  for (NotificationBundleIterator it = kroBundle.GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier koContext = kpo->GetSettingIdWithContext().GetContextCopy();
    bool fDone = false;
    for (const SettingIdentifier& k : vDone) fDone = fDone || k == koContext;
    if (fDone) continue;
    // Remains unspecified when the side 1 shift across cannot be read; that one read decides
    // whether the values are compared at all.
    int iOption = DM::VAL_UNSPECIFIED;
    Dimension oX1, oY1, oX2, oY2;
    if (IsRead(*po, IsIn(koContext, DM::FEAT_X1_IMAGE_SHIFT), oX1)) {
      IsRead(*po, IsIn(koContext, DM::FEAT_Y_SIDE1_IMAGE_SHIFT), oY1);
      IsRead(*po, IsIn(koContext, DM::FEAT_X_SIDE2_IMAGE_SHIFT), oX2);
      IsRead(*po, IsIn(koContext, DM::FEAT_Y_SIDE2_IMAGE_SHIFT), oY2);
      const int kiSides = IsOption(*po, IsIn(koContext, DM::FEAT_SIDES));
      Dimension oMinusX1(oX1), oMinusY1(oY1);
      oMinusX1.ReverseSign();
      oMinusY1.ReverseSign();
      // Zero equals its own negative, so without the tests against koZero an axis with 0 on both
      // sides would count as tandem and mirrored at once.
      const bool kfXt = oX1 == oX2 && oX1 != koZero, kfXm = oX2 == oMinusX1 && oX1 != koZero;
      const bool kfYt = oY1 == oY2 && oY1 != koZero, kfYm = oY2 == oMinusY1 && oY1 != koZero;
      // Without two-sided output there is no relation to find. Otherwise the across axis picks the
      // branch and the down axis refines it: side 1 at 4 and 2 with side 2 at -4 and 2 gives
      // MIRROR_X_TANDEM_Y. With side 2 at 1 and 7 neither axis matches and the result is
      // INDEPENDENT.
      if (kiSides == DM::VAL_SIDES_ONE_SIDED || kiSides == DM::VAL_UNSPECIFIED) iOption = DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT;
      else if (oX1 == koZero && oY1 == koZero && oX2 == koZero && oY2 == koZero) iOption = DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT;
      else if (kfXt) iOption = kfYt ? DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_BOTH : kfYm ? DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_Y_TANDEM_X : DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_X;
      else if (kfXm) iOption = kfYt ? DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X_TANDEM_Y : kfYm ? DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_BOTH : DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X;
      else iOption = kfYt ? DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_Y : kfYm ? DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_Y : DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT;
    }
    const SettingIdentifier koOption = IsIn(koContext, DM::FEAT_IMAGE_SHIFT_OPTIONS);
    if (po->IsFeatureSupported(koOption, true))
      po->GetOptionFeature(koOption).SetValue(ValueId(static_cast<DM::tagValueEnum>(iOption)), true, false);
    vDone.push_back(koContext);
  }
}
