#pragma once
// Rewrites one item index in each identifier it is applied to: the index
// right after the prefix when one is given, else the index nearest the leaf.
// Identifiers with nothing to change are left out (reported when asked).
// An index that would alias once kept in 16 bits is refused at construction.
#include <cstdint>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingIdWithContextOperator.h"

class HUBMODEL_API SettingIdWithContextIndexChanger : public SettingIdWithContextOperator {
 public:
  SettingIdWithContextIndexChanger(const OdqSharedPtr<SettingIdentifier>& kshpoPrefix,
                                   unsigned int uiNewIndex, bool fAssertIfNoMatch);
  ~SettingIdWithContextIndexChanger() override;

  using SettingIdWithContextOperator::operator();
  bool operator()(const SettingIdentifier& kroSettingId,
                  OdqUniquePtr<SettingIdentifier>& rapReplacement) const override;

 private:
  OdqSharedPtr<SettingIdentifier> m_shpoPrefix;
  uint32_t m_uiNewIndex;
  bool m_fAssertIfNoMatch;
};
