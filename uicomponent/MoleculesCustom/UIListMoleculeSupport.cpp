#include "UIListMoleculeSupport.h"

#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "UIControl.h"

namespace {
enum : int {
  kLmsRecipientId = 2316,
  kLmsAddToPhonebook = 2108,
  kLmsItemCount = 2101,
  kLmsSelectionCount = 2102,
  kLmsRecipientType = 2317,
  kLmsName = 379,
  kLmsNumber = 380,
  kLmsOrganization = 381,
  kLmsVoice = 382,
  kLmsEmail = 383,
  kLmsMailbox = 384,
};
}  // namespace

void UIListMoleculeSupport::setPosition(POINT& rptLocation, UIControl* pListView, POINT ptNew) {
  const POINT kptOffset{ptNew.x - rptLocation.x, ptNew.y - rptLocation.y};
  rptLocation = ptNew;
  if (pListView != nullptr) pListView->move(kptOffset, false);
}

void UIListMoleculeSupport::addEditedSettings(SetOfSettingIds& roSet, bool fMailboxColumn) {
  static constexpr int kaiFeatures[] = {kLmsRecipientId, kLmsAddToPhonebook, kLmsItemCount, kLmsSelectionCount,
                                        kLmsRecipientType, kLmsName, kLmsNumber, kLmsOrganization, kLmsVoice,
                                        kLmsEmail};
  for (int i : kaiFeatures) roSet.InsertSetting(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(i)));
  if (fMailboxColumn) roSet.InsertSetting(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(kLmsMailbox)));
}
