#include "Condition.h"

#include "IConditionMkII.h"
#include "OrdanAssert.h"

Condition::Condition() = default;
Condition::Condition(const IConditionMkII& kroCondition) : m_shpoCondition(kroCondition.Clone()) {}
Condition::Condition(const Condition& kroOther) = default;
Condition::~Condition() = default;

Condition& Condition::operator=(const Condition& kroOther) {
  if (this != &kroOther) m_shpoCondition = kroOther.m_shpoCondition;
  return *this;
}

bool Condition::operator==(const Condition& kroOther) const {
  if (!m_shpoCondition || !kroOther.m_shpoCondition) return !m_shpoCondition && !kroOther.m_shpoCondition;
  return m_shpoCondition->IsEqual(*kroOther.m_shpoCondition);
}

Condition Condition::operator|(const Condition& kroOther) const {
  if (!m_shpoCondition) return kroOther;
  if (!kroOther.m_shpoCondition) return *this;
  // Two conditions join as a complex condition, which is not available yet.
  X_UNREACHABLE(u"Joining two non-empty conditions needs complex conditions.");
  return *this;
}
