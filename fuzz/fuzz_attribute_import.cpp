// Imports untrusted bytes, read as an indexed attribute-bytes list, into a
// small settings instance: the first byte picks the purpose of the filter
// (205, 209, 216, 222), the source and the action. Whatever the list holds,
// the import reports and skips what it cannot land; only exceptions of the
// family may leave, and the settings must still export afterwards. The list
// is imported twice, so that a replacing import also builds list items again
// in the objects the first import left.
#include <cstdint>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "AttributeFilter.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "DefaultSettings.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "FeaturePolicies.h"
#include "FuzzSupport.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OrdanException.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsInstanceId.h"
#include "StringValue.h"

namespace {

namespace DM = DataModelIds;

class FuzzPolicies : public FeaturePolicies {
 public:
  FuzzPolicies() : FeaturePolicies(DM::DM_MODE_DOC_AND_DEVICE) {}
  bool IsRequired(const SettingIdentifier&, bool) const override { return false; }
  bool IsReadOnly(const SettingIdentifier&, bool) const override { return false; }
  bool IsSavedInJtkf(const SettingIdentifier&) const override { return true; }
  bool IsLoadedFromJtkf(const SettingIdentifier&) const override { return true; }
  bool IsPrintedInJtkf(const SettingIdentifier&) const override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  if (cbData < 1) return 0;
  static const DM::FeaturesParticipatingInFormatEnum kaePurposes[] = {
      static_cast<DM::FeaturesParticipatingInFormatEnum>(205), static_cast<DM::FeaturesParticipatingInFormatEnum>(209),
      static_cast<DM::FeaturesParticipatingInFormatEnum>(216), static_cast<DM::FeaturesParticipatingInFormatEnum>(222)};
  const uint8_t bChoice = pData[0];
  const auto ePurpose = kaePurposes[bChoice & 3];
  const auto eSource = (bChoice & 4) ? AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION
                                     : AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION;
  const auto eAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + ((bChoice >> 3) % 3));

  AttributeBytesIndexedList oList;
  try {
    oList = AttributeBytesIndexedList(ByteBuffer(pData + 1, static_cast<DWORD>(cbData - 1)));
  } catch (const OrdanException&) {
    return 0;
  }
  FuzzPolicies oPolicies;
  AttributeFilterCreator oCreator(oPolicies, DM::DM_MODE_DOC_AND_DEVICE);
  FeatureChangeObserverManager oChanges(CXString(u"DataModelFeatureChangeObserverManager"), true);
  EventObserverManager oEvents(CXString(u"DataModelEventObserverManager"), true);
  Settings oSettings(SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), oChanges, oEvents, nullptr, false, false,
                                     &oCreator, nullptr, nullptr, &oPolicies, true, DM::IOECONTEXT_EXCLUSIVE,
                                     DefaultSettings::DEFAULT_SETTINGS_ACTIVE));
  try {
    oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(2)));
    oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(3)));
    oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_FILE_NAME), OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"a"))));
    ListOfValues oItems;
    oItems.AddAttributeValue(OdqUniquePtr<AttributeValue>(new IntegerValue(1)));
    oSettings.SetValue(SettingIdentifier(DataModelIds::FEAT_FORCE_FRONT_SIDE), oItems.Clone());
    // insert-sheet items holding media-col: a list of collections to replace.
    for (unsigned uiItem = 0; uiItem < 2; ++uiItem)
      for (DM::tagFeatureEnum eFeature : {DM::FEAT_COPIES, DM::FEAT_ADJUST_LIGHTNESS})
        oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, uiItem, DM::FEAT_MEDIA_COL, eFeature),
                           OdqUniquePtr<AttributeValue>(new IntegerValue(eFeature + static_cast<int>(uiItem))));
  } catch (const OrdanException&) {
    CHECK(false);
  }
  try {
    AttributeBytesListTranslator oTranslator(
        oCreator.CreateAttributeFilter(ePurpose, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE), oSettings);
    oTranslator.ImportSettings(oList, eSource, eAction);
    oTranslator.ImportSettings(oList, eSource, eAction);
  } catch (const OrdanException&) {
  }
  // What was landed is well formed: the settings export again.
  try {
    AttributeBytesListTranslator oAll(
        oCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE), oSettings);
    oAll.ExportSettings();
  } catch (const OrdanException&) {
  }
  return 0;
}
