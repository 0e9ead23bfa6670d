#pragma once
// The fill of a builder's rows shared by the value, feature and capability
// dictionaries: the table stands in builder order, so the builder's run goes
// from the first row of its number to the first of the next. A dictionary
// whose one index takes offered rows files each row's key and leaves its
// entry to the key's first use; any other gets every entry made at once.
#include <cstddef>

#include "Dictionary.h"
#include "DictionaryFillFault.h"

template <class TIndex, class TEntry, class BuilderOf, class MakeEntry>
void AddBuilderTableRows(Dictionary<TEntry>& roDictionary, size_t cRows, int nBuilder, BuilderOf builderOf,
                         MakeEntry makeEntry) {
  TIndex* const poIndex = roDictionary.GetNumberOfIndexes() == 1
                              ? dynamic_cast<TIndex*>(roDictionary.GetPrimaryIndex())
                              : nullptr;
  // The first row whose builder is not below n.
  const auto kFirstFrom = [&](int n) {
    size_t iLow = 0, iHigh = cRows;
    while (iLow < iHigh) {
      const size_t iMid = iLow + (iHigh - iLow) / 2;
      if (builderOf(iMid) < n)
        iLow = iMid + 1;
      else
        iHigh = iMid;
    }
    return iLow;
  };
  const size_t kiEnd = kFirstFrom(nBuilder + 1);
  for (size_t i = kFirstFrom(nBuilder); i < kiEnd; ++i) {
    DictionaryFillFault::BeforeRow();
    if (poIndex != nullptr)
      poIndex->OfferRow(i);
    else
      roDictionary.AddEntry(makeEntry(i));
  }
}
