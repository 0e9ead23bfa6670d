// Reads a driver-version block from untrusted attribute bytes (the first
// byte chooses an indexed-list state or a raw-list state) and shows it in
// every kind's layout, outside kinds included. Bad bytes fail with an
// exception of the family; a block read must not make a run-time value, its
// copy must show the same, and kind 1 must show as the block's own kind 6.
#include <cstdint>
#include <cstdlib>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DriverVersionAttributes.h"
#include "FuzzSupport.h"
#include "OrdanException.h"
#include "ValueId.h"

namespace {

using DVA = DriverVersionAttributes;

CXString Show(const DVA& kro, int iKind) {
  return kro.GetMultiLineDisplayString(DVA::DSO_DEBUG_OUTPUT, static_cast<DVA::KindOfDriverDataEnum>(iKind));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "UTC0", 1);
  fuzzsupport::MakePlatformRoot("dva", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  if (cbData == 0 || cbData > 1u << 20) return 0;
  const ByteBuffer bufState(pData + 1, static_cast<DWORD>(cbData - 1));
  AttributeBytesIndexedList oList;
  try {
    if (pData[0] % 2 == 0) {
      oList.ImportAttributeBytesIndexedListState(bufState);
    } else {
      oList.ImportFromRawList(AttributeBytesRawList(bufState));
    }
  } catch (const OrdanException&) {
    return 0;
  }
  const DVA oBlock(oList);
  CHECK(oBlock.GetKindOfDriverData() == DVA::KODD_ATTRIBUTE_BYTES_READ_BACK);
  const DVA oCopy(oBlock);
  for (int iKind = 0; iKind <= 7; ++iKind) {
    const CXString csText = Show(oBlock, iKind);
    CHECK(csText.Compare(Show(oCopy, iKind)) == 0);
    CHECK((iKind >= 1 && iKind <= 6) != csText.IsEmpty());
  }
  CHECK(Show(oBlock, 1).Compare(Show(oBlock, 6)) == 0);
  // Outside data never grows the value dictionary.
  CHECK(!ValueId::DoesValueIdExist(DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE));
  return 0;
}
