#pragma once
// The value through which code builds conditions: a shared, possibly empty,
// condition object. Copies share the object.
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class IConditionMkII;

class HUBMODEL_API Condition {
 public:
  // An empty condition.
  Condition();
  // Holds a clone of the given condition.
  explicit Condition(const IConditionMkII& kroCondition);
  Condition(const Condition& kroOther);
  ~Condition();

  Condition& operator=(const Condition& kroOther);
  // Two empty conditions are equal, an empty and a non-empty one are not;
  // otherwise the objects' IsEqual.
  bool operator==(const Condition& kroOther) const;
  // With one side empty, shares the other's object.
  Condition operator|(const Condition& kroOther) const;

  const OdqSharedPtr<IConditionMkII>& GetICondition() const { return m_shpoCondition; }
  void Dump(bool, uint64_t) const {}

 private:
  OdqSharedPtr<IConditionMkII> m_shpoCondition;
};
