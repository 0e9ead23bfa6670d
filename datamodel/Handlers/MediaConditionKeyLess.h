#pragma once
// The order of the media-size condition handlers' registries: by comparison
// first, then by the condition class's own operator< (which ignores the
// comparison), so that conditions differing only in comparison keep sets of
// their own.
#include "OdqSharedPtr.h"

template <class ConditionT>
struct MediaConditionKeyLess {
  bool operator()(const OdqSharedPtr<ConditionT>& krshpoA, const OdqSharedPtr<ConditionT>& krshpoB) const {
    if (krshpoA->GetComparisonEnum() != krshpoB->GetComparisonEnum())
      return krshpoA->GetComparisonEnum() < krshpoB->GetComparisonEnum();
    return *krshpoA < *krshpoB;
  }
};
