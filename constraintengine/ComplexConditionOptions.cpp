/*
 * Keeps an optional preference behind a shared pointer, where null means that none was given;
 * reading replaces null with a default, while comparison and the dump text still tell the two
 * apart.
 */
#include "ComplexConditionOptions.h"

#include "OrdanAssert.h"

ComplexConditionOptions::ComplexConditionOptions() = default;
ComplexConditionOptions::ComplexConditionOptions(ChangePreferenceEnum ePreference)
    : m_shpePreference(new ChangePreferenceEnum(ePreference)) {}
ComplexConditionOptions::ComplexConditionOptions(const ComplexConditionOptions& kroOther) = default;
ComplexConditionOptions::~ComplexConditionOptions() = default;

ComplexConditionOptions& ComplexConditionOptions::operator=(const ComplexConditionOptions& kroOther) {
  if (this != &kroOther) m_shpePreference = kroOther.m_shpePreference;
  return *this;
}

ComplexConditionOptions::ChangePreferenceEnum ComplexConditionOptions::GetChangePreferenceEnum() const {
  return m_shpePreference ? *m_shpePreference : CHANGE_LOWEST_PRIORITY;
}

void ComplexConditionOptions::SetChangePreferenceEnum(ChangePreferenceEnum ePreference) {
  // Allocates instead of writing through the pointer, because copies made earlier point at the
  // same value and would change with it.
  m_shpePreference = OdqSharedPtr<ChangePreferenceEnum>(new ChangePreferenceEnum(ePreference));
}

bool ComplexConditionOptions::operator==(const ComplexConditionOptions& kroOther) const {
  if (this == &kroOther) return true;
  // Returns here whenever a side is null, so the dereferences below meet two set pointers.
  if (!m_shpePreference || !kroOther.m_shpePreference) return !m_shpePreference && !kroOther.m_shpePreference;
  return *m_shpePreference == *kroOther.m_shpePreference;
}

CXString ComplexConditionOptions::GetDumpDisplayString(bool fShowDefaults) const {
  CXString csText;
  if (!m_shpePreference && !fShowDefaults) return csText;
  csText += u"Complex Condition Options: ";
  switch (GetChangePreferenceEnum()) {
    case CHANGE_LOWEST_PRIORITY:
      csText += u"CHANGE_LOWEST_PRIORITY";
      break;
    case CHANGE_ALL:
      csText += u"CHANGE_ALL";
      break;
    default:
      X_UNREACHABLE();
  }
  // An unset preference with fShowDefaults gives "Complex Condition Options:
  // CHANGE_LOWEST_PRIORITY (Implicit)"; an explicit one lacks the suffix.
  if (!m_shpePreference) csText += u" (Implicit)";
  return csText;
}
