// Untrusted bytes as a persistent-attributes state: the header, the
// compressed-buffer footer (all three versions), the cabinet or zlib data
// behind it and the name-spaces state inside. A state that is accepted is
// walked whole and written back; accepted or not, the process-wide cabinet
// file registry is left empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "AttributeBytes.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "CabFileObjectManager.h"
#include "DriverVersion.h"
#include "OrdanException.h"
#include "PersistentAttributes.h"

namespace {

void WalkNameSpaces(const AttributeBytesNameSpaces& nameSpaces) {
  for (DWORD i = 0; i < nameSpaces.GetNumberOfNameSpaces(); ++i) {
    AttributeBytesRawList list;
    nameSpaces.GetNameSpaceByIndex(i, list);
    AttributeBytesRawListIterator it = list.GetRawListIterator();
    while (list.IsValidRawListIterator(it)) {
      OdqSharedPtr<AttributeBytes> record = list.GetNextAttributeBytesFromRawListIterator(it);
      (void)record->GetAttributeBytesState();
    }
  }
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteBuffer state(data, static_cast<DWORD>(size));
  try {
    DriverVersion version;
    PersistentAttributes attributes(state, false, &version);
    // An accepted state is kept as it came and reads back without failing.
    Check(attributes.GetPersistentAttributesState() == state);
    const AttributeBytesNameSpaces nameSpaces = attributes.GetAttributeBytesNameSpaces();
    WalkNameSpaces(nameSpaces);
    PersistentAttributes rewritten(nameSpaces);
    PersistentAttributes again(rewritten.GetPersistentAttributesState(), false, nullptr);
    ByteBuffer a;
    ByteBuffer b;
    nameSpaces.GetAttributeBytesNameSpacesState(a);
    again.GetAttributeBytesNameSpaces().GetAttributeBytesNameSpacesState(b);
    Check(a == b);
  } catch (const OrdanException&) {
  }
  try {
    PersistentAttributes trusted(state, true, nullptr);
    WalkNameSpaces(trusted.GetAttributeBytesNameSpaces());
  } catch (const OrdanException&) {
  }
  Check(CabFileObjectManager::GetEntryCount() == 0 && CabFileObjectManager::GetInstanceCount() == 0);
  return 0;
}
