#include "PersistentAttributesLists.h"

#include <mutex>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "PersistentAttributes.h"

namespace {

// A job has a few states at once (the application's DEVMODE, the job's, the
// print-time model's).
constexpr size_t kcKeptLists = 4;

// The bytes are kept as a copy: the caller's buffer may change, or go with
// the thread whose pool holds its count.
struct KeptList {
  LONG lNameSpaceId = -1;
  bool fUsed = false;
  ByteBuffer oState;
  AttributeBytesIndexedList oList;
};

struct KeptLists {
  std::mutex oLock;
  KeptList aoLists[kcKeptLists];
  size_t iNext = 0;
};

KeptLists& TheKeptLists() {
  static KeptLists s_oKept;
  return s_oKept;
}

bool FindKept(KeptLists& roKept, LONG lNameSpaceId, const OdqSharedPtr<ByteBuffer>& krspState,
              AttributeBytesIndexedList& roList) {
  std::lock_guard<std::mutex> oLock(roKept.oLock);
  for (const KeptList& kroKept : roKept.aoLists) {
    if (!kroKept.fUsed || kroKept.lNameSpaceId != lNameSpaceId || kroKept.oState != *krspState) continue;
    roList = kroKept.oList;
    return true;
  }
  return false;
}

}  // namespace

namespace PersistentAttributesLists {

void ImportNameSpaceList(const OdqSharedPtr<ByteBuffer>& krspState, const AttributeBytesNameSpacesId& kroNameSpaceId,
                         AttributeBytesIndexedList& roList) {
  KeptLists& roKept = TheKeptLists();
  const LONG klId = kroNameSpaceId.GetNameSpaceId();
  if (FindKept(roKept, klId, krspState, roList)) return;
  {
    // Either throws before roList changes; the import takes all or nothing.
    const PersistentAttributes koState(*krspState, false, nullptr);
    AttributeBytesRawList oRawList;
    koState.GetAttributeBytesListForNameSpace(kroNameSpaceId, oRawList);
    roList.ImportFromRawList(oRawList);
  }
  std::lock_guard<std::mutex> oLock(roKept.oLock);
  KeptList& roSlot = roKept.aoLists[roKept.iNext];
  roKept.iNext = (roKept.iNext + 1) % kcKeptLists;
  roSlot.lNameSpaceId = klId;
  roSlot.fUsed = true;
  roSlot.oState = *krspState;
  roSlot.oList = roList;
}

}  // namespace PersistentAttributesLists
