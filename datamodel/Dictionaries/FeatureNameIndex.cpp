#include "FeatureNameIndex.h"

CXString FeatureNameIndex::GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                           bool& rfMoreKeys) const {
  const bool fHasDefaultName = kroEntry.GetXxxDefaultFlagEnum() != DataModelIds::E_DOES_NOT_HAVE_XXX_DEFAULT;
  rfMoreKeys = uKeyNumber == 0 && fHasDefaultName;
  return uKeyNumber == 0 ? kroEntry.GetUniqueFeatureName() : kroEntry.GetUniqueFeatureNameForDefaults();
}
