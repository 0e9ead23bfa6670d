#include "IConditionMkII.h"

#include "Condition.h"

IConditionMkII::IConditionMkII(DerivedClassEnum eDerivedClass)
    : m_eDerivedClass(eDerivedClass), m_poEngine(nullptr), m_eEvaluationOverride(CEO_NONE) {}

IConditionMkII::IConditionMkII(const IConditionMkII& kroOther)
    : m_eDerivedClass(kroOther.m_eDerivedClass), m_poEngine(nullptr), m_eEvaluationOverride(CEO_NONE) {}

IConditionMkII& IConditionMkII::operator=(const IConditionMkII& kroOther) {
  m_eDerivedClass = kroOther.m_eDerivedClass;
  return *this;
}

IConditionMkII::~IConditionMkII() = default;

void IConditionMkII::Initialize(ConstraintEngineMkII* poEngine, DataModelIds::ObserverPriorityEnum) {
  m_poEngine = poEngine;
}

Condition IConditionMkII::operator|(const Condition& kroOther) const { return Condition(*this) | kroOther; }

bool IConditionMkII::HigherNaturalPriorityThan(const IConditionMkII& kroOther) const {
  return kroOther.GetLowestNaturalPriority() < GetLowestNaturalPriority();
}

bool IConditionMkII::HigherPriorityThan(const IConditionMkII& kroOther) const {
  return kroOther.GetLowestPriority() < GetLowestPriority();
}
