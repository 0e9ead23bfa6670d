/*
 * Edits one item index in a copy of an identifier and hands that copy over as a replacement, so
 * the identifier passed in stays as it was. The constructor fixes the prefix, the index and the
 * reporting. A call then takes one of two paths, depending on whether there is a prefix, and
 * answers true only when it has filled rapReplacement.
 */
#include "SettingIdWithContextIndexChanger.h"

#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

SettingIdWithContextIndexChanger::SettingIdWithContextIndexChanger(
    const OdqSharedPtr<SettingIdentifier>& kshpoPrefix, unsigned int uiNewIndex, bool fAssertIfNoMatch)
    : m_shpoPrefix(kshpoPrefix), m_uiNewIndex(uiNewIndex), m_fAssertIfNoMatch(fAssertIfNoMatch) {
  // Refused here, before any identifier of a walk is changed.
  SettingIdentifier::ToStoredItemIndex(uiNewIndex);
}

SettingIdWithContextIndexChanger::~SettingIdWithContextIndexChanger() = default;

bool SettingIdWithContextIndexChanger::operator()(const SettingIdentifier& kroSettingId,
                                                  OdqUniquePtr<SettingIdentifier>& rapReplacement) const {
  if (m_shpoPrefix) {
    bool fChanged = false;
    SettingIdentifier oCopy =
        kroSettingId.CreateCopyWithNewIndexIfOneExistsAfterThis(*m_shpoPrefix, m_uiNewIndex, fChanged);
    // Without a match oCopy is an empty identifier, so it must not be handed over.
    if (fChanged) {
      rapReplacement.reset(new SettingIdentifier(std::move(oCopy)));
      return true;
    }
    if (m_fAssertIfNoMatch)
      X_ASSERT((!m_fAssertIfNoMatch),
               u"Didn't find %s at the start of %s or there's no index to change after that",
               m_shpoPrefix->GetDumpDisplayString(), kroSettingId.GetDumpDisplayString());
    return false;
  }
  // ChangeLastListOfValuesItemId edits in place, hence the copy; it is discarded when there is no
  // index.
  OdqUniquePtr<SettingIdentifier> apCopy(new SettingIdentifier(kroSettingId));
  if (apCopy->ChangeLastListOfValuesItemId(ListOfValuesItemId(m_uiNewIndex))) {
    rapReplacement = std::move(apCopy);
    return true;
  }
  if (m_fAssertIfNoMatch)
    X_ASSERT((!m_fAssertIfNoMatch), u"There was no ListOfValuesItemId to change to %ld in %s",
             static_cast<LONG>(m_uiNewIndex), kroSettingId.GetDumpDisplayString());
  return false;
}
