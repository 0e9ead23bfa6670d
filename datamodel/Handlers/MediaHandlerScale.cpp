// The automatic scale that fits the application's page onto the output paper.
#include <algorithm>

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "IntegerFeatureRef.h"
#include "MediaHandler.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "PlatformArithmetic.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

int ScaleThousandths(const Dimension& kro) {
  return kro.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999);
}

// The size option of the effective or the application collection.
DM::tagValueEnum ScaleSizeOption(DataModelFeatureServices& roCurrent, DM::tagFeatureEnum eCollection) {
  return roCurrent
      .GetOptionFeature(SettingIdentifier(eCollection, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION))
      .GetValue()
      .GetValueEnum();
}

bool NamesNoPaper(DM::tagValueEnum eSize) {
  return eSize == DM::VAL_UNSPECIFIED || eSize == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
}

}  // namespace

int MediaHandler::CalculateAutoScale() const {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return 100;
  const PageSizeDictionary* pPageSizeDictionary =
      m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(pPageSizeDictionary);
  DataModelFeatureServices* poCurrent = GetCurrentSettings();
  if (pPageSizeDictionary == nullptr || poCurrent == nullptr) return 100;
  const ValueId koEffective(ScaleSizeOption(*poCurrent, DM::FEAT_EFFECTIVE_COL));
  const ValueId koApplication(ScaleSizeOption(*poCurrent, DM::FEAT_APPLICATION_COL));
  if (NamesNoPaper(koEffective.GetValueEnum()) || koApplication.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
    return 100;

  // A size the dictionary does not hold (unspecified too) is measured as Letter.
  const PageSizeDictionaryEntry& kroEffective = pPageSizeDictionary->GetPageSizeEntryRef(koEffective);
  const int iEffectiveWidth = ScaleThousandths(kroEffective.GetWidth());
  const int iEffectiveLength = ScaleThousandths(kroEffective.GetLength());
  // The reports name the conditions as written here.
  // clang-format off
  X_ASSERT(( iEffectiveWidth != 0 ));
  X_ASSERT(( iEffectiveLength != 0 ));
  // clang-format on
  const PageSizeDictionaryEntry& kroApplication = pPageSizeDictionary->GetPageSizeEntryRef(koApplication);
  const int iApplicationWidth = ScaleThousandths(kroApplication.GetWidth());
  const int iApplicationLength = ScaleThousandths(kroApplication.GetLength());
  return std::min(MulDiv(iEffectiveWidth, 100, iApplicationWidth),
                  MulDiv(iEffectiveLength, 100, iApplicationLength));
}

void MediaHandler::UpdateScaleToValue(const SettingIdentifier&) const {
  DataModelFeatureServices* poCurrent = GetCurrentSettings();
  if (poCurrent == nullptr) return;
  if (poCurrent->GetOptionFeature(SettingIdentifier(DM::FEAT_FIT_FORCE_TO_PAGE))
          .GetValue()
          .GetValueEnum() != DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE)
    return;
  if (NamesNoPaper(ScaleSizeOption(*poCurrent, DM::FEAT_EFFECTIVE_COL)) ||
      NamesNoPaper(ScaleSizeOption(*poCurrent, DM::FEAT_APPLICATION_COL)))
    return;
  // A side of zero gives no scale: 0 or -1 would be taken for a percentage.
  const int iScale = CalculateAutoScale();
  if (iScale <= 0) return;
  poCurrent->GetIntegerFeature(SettingIdentifier(DM::FEAT_SCALING_FIT_TO)).SetValue(iScale);
}
