// XDevmode over any DEVMODE bytes: the private part is located, its items
// and name-space lists read, an item stored (its id, length and fill taken
// from the first bytes of the device name) and the part written back.
// Beyond "no crash": a located part lies inside the DEVMODE; objects with and
// without the thread's caches see the same items; nothing outside the
// private part changes but the two name ends; a written part carries a
// correct CRC and reads back with the stored item.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DevmodeFuzzInput.h"
#include "FuzzSupport.h"
#include "OrdanException.h"
#include "PersistentAttributes.h"
#include "XDevmode.h"

namespace {

constexpr WORD kawKnownIds[] = {1, 2, 4, 6, 11, 12, 14, 15, 16, 19, 20, 22, 23, 24, 25, 26};

using fuzzsupport::ReadWord;

bool SameItem(XDevmode& a, XDevmode& b, WORD wId) {
  const ByteBuffer* pa = a.FindItem(wId);
  const ByteBuffer* pb = b.FindItem(wId);
  if (pa == nullptr || pb == nullptr) return pa == pb;
  return *pa == *pb;
}

void ReadItems(XDevmode& x) {
  for (WORD wId : kawKnownIds) {
    CXString csText;
    x.GetStringItem(wId, csText);
    try {
      LONG lValue = 0;
      x.GetLongItem(wId, lValue);
    } catch (const OrdanException&) {  // a number item under 4 bytes
    }
  }
}

void ReadLists(XDevmode& x, LONG lOtherNameSpace) {
  const AttributeBytesNameSpacesId kaIds[] = {PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                              PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId(),
                                              AttributeBytesNameSpacesId(lOtherNameSpace)};
  for (const AttributeBytesNameSpacesId& krId : kaIds) {
    try {
      x.GetAttributeBytesIndexedListRef(krId).GetNumberOfAttributeBytes();
    } catch (const OrdanException&) {  // a damaged item 1
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes = fuzzsupport::DevmodeBytes(data, size);
  const WORD wStoreId = bytes[0];
  const size_t cbStore = ReadWord(&bytes[2]) % 6100;
  const uint8_t bFill = bytes[4];
  const LONG lOtherNameSpace = static_cast<LONG>(ReadWord(&bytes[6]));

  DEVMODEW* pDevmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  XDevmode cached(pDevmode);  // cuts the names, so the copy is taken after it
  const std::vector<uint8_t> before = bytes;
  XDevmode plain;
  plain.Initialize(pDevmode);
  OEMDEV* pOemDm = cached.GetPOemDm();
  CHECK(plain.GetPOemDm() == pOemDm);
  size_t cbAt = 0;
  if (pOemDm != nullptr) {
    cbAt = size_t(pOemDm->m_abBytes - bytes.data());
    CHECK(cbAt >= pDevmode->dmSize && cbAt + sizeof(OEMDEV) <= bytes.size());
  }

  for (WORD wId : kawKnownIds) CHECK(SameItem(cached, plain, wId));
  for (size_t i = 0; i + 1 < size && i < 64; i += 2) CHECK(SameItem(cached, plain, ReadWord(data + i)));
  ReadItems(cached);
  ReadLists(cached, lOtherNameSpace);
  ReadLists(plain, lOtherNameSpace);
  CHECK(cached.GenerateBinary(pOemDm));  // nothing changed
  CHECK(bytes == before);

  // On a copy: the saved ICM method restored, then the document list set
  // as it was read; both write the part, and the list reads back.
  if (pOemDm != nullptr) {
    std::vector<uint8_t> copy = bytes;
    DEVMODEW* pCopy = reinterpret_cast<DEVMODEW*>(copy.data());
    XDevmode other;
    other.Initialize_impl(pCopy, reinterpret_cast<OEMDEV*>(copy.data() + cbAt));
    try {
      other.RestoreSavedIcmMethod();
      CHECK(!other.HasItem(DEVMODE_KEY_ICM_METHOD));
      const AttributeBytesIndexedList kList = other.GetAttributeBytesIndexedListRef();
      other.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), kList);
      ByteBuffer a, b;
      kList.GetAttributeBytesIndexedListState(a);
      other.GetAttributeBytesIndexedListRef().GetAttributeBytesIndexedListState(b);
      CHECK(a == b);
    } catch (const OrdanException&) {  // a short item 19, a damaged item 1
    }
    CHECK(std::memcmp(copy.data() + sizeof(DEVMODEW), bytes.data() + sizeof(DEVMODEW),
                      cbAt - sizeof(DEVMODEW)) == 0);
  }

  // Item 1 stored again as it was read (a state that cannot be read throws).
  bool fChanged = false;
  if (const ByteBuffer* kpState = cached.FindItem(DEVMODE_KEY_DATAMODEL_DATA)) {
    const ByteBuffer kState = *kpState;
    try {
      CHECK(cached.StoreItem(DEVMODE_KEY_DATAMODEL_DATA, kState));
      fChanged = true;
    } catch (const OrdanException&) {
    }
  }
  const ByteBuffer kStored(cbStore, bFill);
  bool fStored = false;
  try {
    fStored = cached.StoreItem(wStoreId, kStored);
  } catch (const OrdanException&) {  // item 1 that is not a state
  }
  fChanged = fChanged || fStored;
  // Unchanged items are not written, whatever the part holds.
  const bool kfWritten = cached.GenerateBinary(pOemDm) && fChanged;

  // Only the private part may have changed.
  if (pOemDm == nullptr) {
    CHECK(bytes == before);
    return 0;
  }
  CHECK(std::memcmp(bytes.data(), before.data(), cbAt) == 0);
  CHECK(
      std::equal(bytes.begin() + cbAt + sizeof(OEMDEV), bytes.end(), before.begin() + cbAt + sizeof(OEMDEV)));
  if (!kfWritten) {
    CHECK(bytes == before);
    return 0;
  }
  const uint8_t* pPart = pOemDm->m_abBytes;
  CHECK(std::memcmp(pPart, before.data() + cbAt, 56) == 0);  // header untouched
  const uint32_t dwCrc =
      uint32_t(pPart[56]) | uint32_t(pPart[57]) << 8 | uint32_t(pPart[58]) << 16 | uint32_t(pPart[59]) << 24;
  CHECK(dwCrc == fuzzsupport::ModelCrc32(pPart + 60, 5896));
  // Read again where it lies: a part that covers the other core driver's
  // size word may have changed where the DEVMODE points.
  XDevmode reread;
  reread.Initialize_impl(pDevmode, pOemDm);
  CHECK(reread.GetPOemDm() == pOemDm);
  const ByteBuffer* kpBack = reread.FindItem(wStoreId);
  CHECK(!fStored || (kpBack != nullptr && *kpBack == kStored));
  for (WORD wId : kawKnownIds) CHECK(SameItem(cached, reread, wId));
  ReadLists(reread, lOtherNameSpace);
  return 0;
}
