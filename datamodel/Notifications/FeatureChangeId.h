#pragma once
// The way a setting changed. FEAT_CHANGE_ANY matches every change and
// FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED every change but
// FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED. A number outside 22001 to 22015
// is reported and kept.
#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"

class HUBMODEL_API FeatureChangeId {
 public:
  FeatureChangeId() : m_eFeatureChangeEnum(DataModelIds::FEAT_CHANGE_ANY) {}
  FeatureChangeId(DataModelIds::FeatureChangeEnum eFeatureChangeEnum);  // NOLINT: numbers convert
  FeatureChangeId(const FeatureChangeId&) = default;
  FeatureChangeId& operator=(const FeatureChangeId&) = default;
  ~FeatureChangeId() = default;

  DataModelIds::FeatureChangeEnum GetFeatureChangeEnum() const { return m_eFeatureChangeEnum; }
  unsigned int GetValueForChecksum() const { return static_cast<unsigned int>(m_eFeatureChangeEnum); }
  bool operator==(const FeatureChangeId& kroOther) const { return m_eFeatureChangeEnum == kroOther.m_eFeatureChangeEnum; }
  bool operator!=(const FeatureChangeId& kroOther) const { return m_eFeatureChangeEnum != kroOther.m_eFeatureChangeEnum; }
  bool operator<(const FeatureChangeId& kroOther) const { return m_eFeatureChangeEnum < kroOther.m_eFeatureChangeEnum; }

  bool IsWildcard() const {
    return m_eFeatureChangeEnum == DataModelIds::FEAT_CHANGE_ANY ||
           m_eFeatureChangeEnum == DataModelIds::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED;
  }
  bool HasParent() const { return !IsWildcard(); }
  FeatureChangeId GetParent() const;
  bool IsEqualWithWildcards(const FeatureChangeId& kroOther) const;
  bool IsEqualWithWildcardsOnlyOnRight(const FeatureChangeId& kroOther) const;

  // The name; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(DataModelIds::FeatureChangeEnum eFeatureChangeEnum);
  // The name, or "FeatureChangeId=<number>" when not verbose.
  CXString GetDumpDisplayString(bool fVerbose) const;
  void Dump() const {}

 private:
  DataModelIds::FeatureChangeEnum m_eFeatureChangeEnum;
};
