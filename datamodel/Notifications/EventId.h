#pragma once
// The name of a model event. EVENT_ANY is the wildcard and the parent of
// every other event; numbers are kept as given, without a range check.
#include <cstddef>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"

struct EventTableRow {
  int32_t nEvent;
  const char16_t* pszName;
};

class HUBMODEL_API EventId {
 public:
  EventId() : m_eEventEnum(DataModelIds::EVENT_ANY) {}
  EventId(DataModelIds::EventEnum eEventEnum) : m_eEventEnum(eEventEnum) {}  // NOLINT: numbers convert
  EventId(const EventId&) = default;
  EventId& operator=(const EventId&) = default;
  ~EventId() = default;

  DataModelIds::EventEnum GetEventEnum() const { return m_eEventEnum; }
  bool operator==(const EventId& kroOther) const { return m_eEventEnum == kroOther.m_eEventEnum; }
  bool operator!=(const EventId& kroOther) const { return m_eEventEnum != kroOther.m_eEventEnum; }
  bool operator<(const EventId& kroOther) const { return m_eEventEnum < kroOther.m_eEventEnum; }
  bool IsWildcard() const { return m_eEventEnum == DataModelIds::EVENT_ANY; }
  bool HasParent() const { return !IsWildcard(); }
  EventId GetParent() const;
  bool IsEqualWithWildcards(const EventId& kroOther) const {
    return m_eEventEnum == kroOther.m_eEventEnum || IsWildcard() || kroOther.IsWildcard();
  }
  bool IsEqualWithWildcardsOnlyOnRight(const EventId& kroOther) const {
    return m_eEventEnum == kroOther.m_eEventEnum || kroOther.IsWildcard();
  }

  // The event's name; "UNKNOWN!" after a report for a number that is no event.
  static CXString GetDebugDisplayString(DataModelIds::EventEnum eEventEnum);
  // "EventId: <name>".
  CXString GetDumpDisplayString() const;
  void Dump() const {}

  // The named events in number order.
  static const EventTableRow* GetEventTableRows();
  static size_t GetEventTableRowCount();

 private:
  DataModelIds::EventEnum m_eEventEnum;
};
