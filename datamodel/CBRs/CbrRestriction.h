#pragma once
// One feature a context-based restriction (CBR) restricts: the values it
// names, an optional rollback value and whether the named values are the
// forbidden ones or the only permitted ones. Asked pass after pass for one
// condition each, it answers more than one pass only for colour (two further
// colour features asked to be monochrome) and the input tray (separator
// sheets and the private UI tray feature in its contexts). Immutable after
// construction, except that an all-but restriction appends "unspecified" to
// the shared value list it was given.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"

class AttributeValue;
class CbrConstraintServices;
class Condition;
class ConditionOptions;
class DataModelObserverInterfaces;
class ValueId;

class HUBMODEL_API CbrRestriction {
 public:
  // Shares the value list (never copies it) and takes over the rollback
  // value, leaving the holder empty. With fRestrictionValuesNotAllowed false
  // "unspecified" is appended to the shared list.
  CbrRestriction(const FeatureId& kroFeatureId, OdqSharedPtr<std::vector<ValueId>>& rshpvRestrictedValues,
                 OdqUniquePtr<AttributeValue>& rapoRollbackValue, bool fRestrictionValuesNotAllowed);
  ~CbrRestriction();
  CbrRestriction(const CbrRestriction&) = delete;
  CbrRestriction& operator=(const CbrRestriction&) = delete;

  bool AreRestrictionValuesNotAllowed() const { return m_fRestrictionValuesNotAllowed; }
  const FeatureId& GetFeatureId() const { return m_oFeatureId; }
  const OdqSharedPtr<std::vector<ValueId>>& GetRestrictedValues() const { return m_shpvRestrictedValues; }
  const AttributeValue* GetRollbackValue() const { return m_apoRollbackValue.get(); }

  // Same feature, flag and rollback (both absent or equal), and the same
  // values taken as sets.
  bool IsEqual(const CbrRestriction& kroOther) const;
  // Feature, then flag (false first), then rollback (present first), then
  // the value sets lexicographically; a strict weak order matching IsEqual.
  bool LessThan(const CbrRestriction& kroOther) const;

  // Adds this pass's condition to the target (the first one assigned, later
  // ones joined) and answers true when no further pass is needed. The
  // default comparison is EQUAL_TO for the IF part of the constraint and
  // NOT_EQUAL_TO for the THEN part. Posts the sides, proof-print and colour
  // events through the observer interfaces. The services and the last
  // parameter are not used.
  bool PopulateConstraintCondition(CbrConstraintServices& roCbrConstraintServices,
                                   DataModelObserverInterfaces& roDataModelObserverInterfaces, uint32_t uiPassIndex,
                                   OdqSharedPtr<Condition>& rshpTarget, DataModelIds::tagComparisonEnum eDefaultComparison,
                                   bool fUnused);

  // "<feature> == a, b [rollback=...]" (" != " for an all-but list); built-in
  // values are nameless, values made at run time show their keyword.
  CXString GetDumpDisplayString() const;

 private:
  friend class CbrRestrictionTest;

  // A new list of the private UI tray values of the restricted trays; a
  // rollback tray becomes the preferred value of the options (its first
  // private value).
  void ConvertRestrictedTraysAndRollbackToPrivateUiValues(OdqSharedPtr<std::vector<ValueId>>& rshpvOut,
                                                          ConditionOptions& roOptions) const;
  // Empties the output, then appends each tray's private UI values in order;
  // a tray the table lacks is reported and left out.
  static void ConvertTrayValuesToPrivateUiTrayValues(const std::vector<ValueId>& krvTrayValues,
                                                     std::vector<ValueId>& rvPrivateUiValues);

  FeatureId m_oFeatureId;
  OdqSharedPtr<std::vector<ValueId>> m_shpvRestrictedValues;
  OdqUniquePtr<AttributeValue> m_apoRollbackValue;
  bool m_fRestrictionValuesNotAllowed;
};
