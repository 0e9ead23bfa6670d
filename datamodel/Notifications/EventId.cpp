#include "EventId.h"

#include <algorithm>

#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace DM = DataModelIds;

namespace {

const EventTableRow kaoEventTableRows[] = {
#define ORDAN_EVENT_ROW(number, name) {number, name},
#include "EventTable.inc"
#undef ORDAN_EVENT_ROW
};

}  // namespace

const EventTableRow* EventId::GetEventTableRows() { return kaoEventTableRows; }
size_t EventId::GetEventTableRowCount() { return sizeof(kaoEventTableRows) / sizeof(kaoEventTableRows[0]); }

EventId EventId::GetParent() const {
  X_ASSERT(m_eEventEnum != DataModelIds::EVENT_ANY);
  return EventId(DM::EVENT_ANY);
}

CXString EventId::GetDebugDisplayString(DM::EventEnum eEventEnum) {
  const EventTableRow* kpEnd = kaoEventTableRows + GetEventTableRowCount();
  const EventTableRow* kp = std::lower_bound(kaoEventTableRows, kpEnd, static_cast<int32_t>(eEventEnum),
                                             [](const EventTableRow& ko, int32_t n) { return ko.nEvent < n; });
  if (kp != kpEnd && kp->nEvent == eEventEnum) return CXString(kp->pszName);
  X_UNREACHABLE(u"Unrecognized DataModelIds::EventEnum of %ld (0x%lx). You may need to update GetDebugDisplayString() "
                u"with a recently added event enum value.",
                static_cast<LONG>(eEventEnum), static_cast<DWORD>(eEventEnum));
  return CXString(u"UNKNOWN!");
}

CXString EventId::GetDumpDisplayString() const {
  return OrdanUtilities::SafeFormatString(u"EventId: %s", GetDebugDisplayString(m_eEventEnum).GetLpcwstr());
}
