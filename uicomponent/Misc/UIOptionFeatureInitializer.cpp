/*
 * Sets the flags of a molecule's rows by matching them to the capability's options by value. It
 * works in passes whose order matters: the row for no value, the offered options, then the row for
 * a user-defined value, which may be selected only if no earlier pass selected a row. Rows that no
 * pass reaches keep the flags they came with, so a caller that reuses rows has to reset them
 * first. A separate lookup finds an option by its display text.
 */
#include "UIOptionFeatureInitializer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "DataModelFeatureServices.h"
#include "InterpretedState.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace {

UIOptionEntry* FirstEntryWithValue(UIOptionEntryList& rl, int iValue) {
  for (UIOptionEntry* p : rl)
    if (p != nullptr && p->valueEnum == iValue) return p;
  return nullptr;
}

}  // namespace

void UIOptionFeatureInitializer::initializeOptions(UIOptionEntryList& rl, SettingIdentifier oFeature,
                                                   DataModelFeatureServices& roServices,
                                                   const OptionCapability& kroCapability, int iMoleculeType,
                                                   bool fAddMissingOptions) {
  if (iMoleculeType != 5 && iMoleculeType != 8 && iMoleculeType != 23) {
    X_ASSERT((false), u"Using UIOptionFeatureInitializer with unsupported molecule type");
    return;
  }
  ValueId oCurrent(DataModelIds::VAL_UNSPECIFIED);
  // Selection depends on this result as well as on the value: when it is false no option row is
  // selected, whatever oCurrent holds, and the row for no value is selected instead if the feature
  // is not required.
  const bool kfValueSet =
      roServices.GetOptionFeature(oFeature).GetValue(oCurrent, DataModelIds::E_ASSERT_IF_UNSUPPORTED);
  const int kiCurrent = oCurrent.GetValueEnum();
  bool fAnySelected = false;
  if (!kroCapability.IsRequired()) {
    if (UIOptionEntry* p = FirstEntryWithValue(rl, DataModelIds::VAL_UNSPECIFIED)) {
      p->visible = true;
      // A menu (23) also disables this row when the feature as a whole is disabled; the other
      // types look at the state of the unspecified value alone.
      p->enabled = !kroCapability.GetUnspecifiedInterpretedState().IsDisabled() &&
                   !(iMoleculeType == 23 && kroCapability.GetInterpretedState().IsDisabled());
      p->selected = !kfValueSet;
      fAnySelected = !kfValueSet;
    }
  }
  // The first entry of each value, found once: the entries by value, list
  // order kept among equal values.
  std::vector<std::pair<int, UIOptionEntry*>> vFirst;
  vFirst.reserve(rl.size());
  for (UIOptionEntry* p : rl)
    if (p != nullptr) vFirst.emplace_back(p->valueEnum, p);
  // Compares the values alone. Comparing the pointers too would lose the list order among equal
  // values, and with it which row counts as the first.
  const auto kfnByValue = [](const auto& kroA, const auto& kroB) { return kroA.first < kroB.first; };
  // Rows made in value order need no sort.
  if (!std::is_sorted(vFirst.begin(), vFirst.end(), kfnByValue)) std::stable_sort(vFirst.begin(), vFirst.end(), kfnByValue);
  // Rows appended later go to vAdded, not vFirst, because the binary search needs vFirst to stay
  // sorted.
  const size_t knExisting = vFirst.size();
  std::vector<std::pair<int, UIOptionEntry*>> vAdded;
  // The capability mostly lists its values in the rows' order: the entry
  // after the last one found is tried before a search.
  size_t nNext = 0;
  const auto fnFirst = [&](int iValue) -> UIOptionEntry* {
    // The check of the entry before keeps the shortcut from returning a second row of the same
    // value. With rows 4, 4, 7 and 4 just found, nNext is 1; if 4 is asked for again, entry 0 is 4
    // as well, so the search runs and returns the first row again.
    if (nNext < knExisting && vFirst[nNext].first == iValue && (nNext == 0 || vFirst[nNext - 1].first != iValue))
      return vFirst[nNext++].second;
    const auto kitEnd = vFirst.begin() + static_cast<std::ptrdiff_t>(knExisting);
    const auto kit = std::lower_bound(vFirst.begin(), kitEnd, iValue,
                                      [](const auto& kro, int i) { return kro.first < i; });
    if (kit != kitEnd && kit->first == iValue) {
      nNext = static_cast<size_t>(kit - vFirst.begin()) + 1;
      return kit->second;
    }
    // A value the capability lists twice finds the row added for it earlier, so it gets one row,
    // whose flags come from the later listing.
    for (const auto& kro : vAdded)
      if (kro.first == iValue) return kro.second;
    return nullptr;
  };
  for (int i = 0; i < kroCapability.GetNumberOfValues(); ++i) {
    const OptionWithState& kroOption = kroCapability.GetOptionWithState(static_cast<unsigned int>(i));
    const int kiValue = kroOption.GetValueId().GetValueEnum();
    const bool kfSelected = kfValueSet && kiValue == kiCurrent;
    UIOptionEntry* p = fnFirst(kiValue);
    if (p == nullptr) {
      // This skips the current value too if it has no row. fAnySelected then stays false, and the
      // user-defined row may still be selected below.
      if (!fAddMissingOptions) continue;
      p = new UIOptionEntry;
      p->text = kroOption.GetOptionDisplayString();
      p->valueEnum = kiValue;
      rl.push_back(p);
      vAdded.emplace_back(kiValue, p);
    }
    p->visible = true;
    p->enabled = !kroOption.GetInterpretedState().IsDisabled();
    p->selected = kfSelected;
    if (kfSelected) fAnySelected = true;
  }
  if (kroCapability.SupportsUserDefinedValues()) {
    for (UIOptionEntry* p : rl) {
      // Unlike the option pass, this one treats every row with value 1, not just the first.
      if (p == nullptr || p->valueEnum != 1) continue;
      p->visible = true;
      p->enabled = true;
      p->selected = !fAnySelected && kfValueSet && kiCurrent != DataModelIds::VAL_UNSPECIFIED &&
                    kiCurrent >= DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE;
    }
  }
}

bool UIOptionFeatureInitializer::findOptionByDisplayName(DataModelFeatureServices& roServices,
                                                         const SettingIdentifier& kroFeature, const CXString& krcsText,
                                                         CXString& rcsDisplayText) {
  OdqUniquePtr<const OptionCapability> apo = roServices.GetOptionFeature(kroFeature).GetOptionCapabilities();
  // Here, as when no option matches, rcsDisplayText is left as the caller passed it.
  if (!apo) return false;
  for (int i = 0; i < apo->GetNumberOfValues(); ++i) {
    const CXString& krcs = apo->GetOptionWithState(static_cast<unsigned int>(i)).GetOptionDisplayString();
    if (krcs.CompareNoCase(krcsText) == 0) {
      rcsDisplayText = krcs;
      return true;
    }
  }
  return false;
}
