#pragma once
// One list met by a walk that finds or creates a setting's lists: the id of
// its attribute, and whether this walk created it outside every unspecified
// list (created and reportable).
#include "AttributeId.h"
#include "OdqSharedPtr.h"

struct ParentListEntry {
  ParentListEntry() : m_fCreatedAndReportable(false) {}
  ParentListEntry(const OdqSharedPtr<AttributeId>& krshpaidId, bool fCreatedAndReportable)
      : m_shpaidAttributeId(krshpaidId), m_fCreatedAndReportable(fCreatedAndReportable) {}

  OdqSharedPtr<AttributeId> m_shpaidAttributeId;
  bool m_fCreatedAndReportable;
};
