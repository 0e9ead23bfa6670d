#include "XOemPdev.h"

#include <cstring>

#include "AttributeBytesIndexedList.h"

#include "OrdanAssert.h"
#include "PDLEncryption.h"

XOemPdev::XOemPdev()
    : m_eCurrentInputTray(DataModelIds::VAL_UNSPECIFIED),
      m_eCurrentMediaType(DataModelIds::VAL_UNSPECIFIED),
      m_eControllerFamily(DataModelIds::VAL_UNSPECIFIED),
      m_eRotationState(DataModelIds::VAL_UNSPECIFIED),
      m_fRotationStateBackSide(false),
      m_lCollationCopies(0),
      m_fDriverCollation(false),
      m_eCollationSides(DataModelIds::VAL_SIDES_ONE_SIDED),
      m_eCollationPageLayout(DataModelIds::VAL_PAGE_LAYOUT_1_UP),
      m_lCollationScalingPercentage(100),
      m_eCollationPaperSize(DataModelIds::VAL_UNSPECIFIED),
      m_eCollationMediaType(DataModelIds::VAL_UNSPECIFIED),
      m_hPreviousPaperRecord(INVALID_HANDLE_VALUE),
      m_lPreviousPaperIndex(-1),
      m_lBlankRunCount(0),
      m_lJobPageCount(0),
      m_ullOptions(0),
      m_fDocumentEncryptionDecided(false),
      m_fDocumentEncryptionEnabled(false) {}

XOemPdev::~XOemPdev() = default;

bool XOemPdev::GetStringItem(LONG lId, CXString& rcsValue) const {
  ByteBuffer bufValue;
  if (!GetItem(lId, bufValue)) {
    rcsValue.Empty();
    return false;
  }
  rcsValue = bufValue.getAsStringValue();
  return true;
}

bool XOemPdev::GetLongItem(LONG lId, LONG& rlValue) const {
  rlValue = 0;
  // Read where it lies: the write path asks for numbers at every block.
  auto it = m_mapItems.find(lId);
  if (it == m_mapItems.end() || !it->second) return false;
  const ByteBuffer& bufValue = *it->second;
  // A number shorter than its 4 bytes is taken as missing, so that one bad
  // item costs only itself and not the whole output built from the items.
  const bool kfWhole = bufValue.size() >= sizeof(LONG);
  X_ASSERT(kfWhole,
           u"XOemPdev::GetLongItem(): item %ld holds %u bytes, fewer than a number's 4; it is skipped.",
           static_cast<long>(lId), static_cast<unsigned>(bufValue.size()));
  if (!kfWhole) return false;
  rlValue = bufValue.getAsLongValue();
  return true;
}

bool XOemPdev::HasItem(LONG lId) const {
  auto it = m_mapItems.find(lId);
  return it != m_mapItems.end() && it->second;
}

bool XOemPdev::GetItem(LONG lId, ByteBuffer& rbufValue) const {
  auto it = m_mapItems.find(lId);
  if (it == m_mapItems.end() || !it->second) {
    rbufValue.clear();
    return false;
  }
  rbufValue = *it->second;
  return true;
}

std::optional<OdqSharedPtr<ByteBuffer>> XOemPdev::ShareItem(LONG lId) const {
  auto it = m_mapItems.find(lId);
  if (it == m_mapItems.end() || !it->second) return std::nullopt;
  return it->second;
}

void XOemPdev::SetLongItem(LONG lId, LONG lValue) { SetItem(lId, ByteBuffer::createFromLongValue(lValue)); }

void XOemPdev::SetStringItem(LONG lId, const CXString& krcsValue) {
  ByteBuffer bufValue;
  bufValue.append(krcsValue).appendNullChar();
  SetItem(lId, bufValue);
}

void XOemPdev::SetItem(LONG lId, const ByteBuffer& krbufValue) {
  OdqSharedPtr<ByteBuffer> spValue(new ByteBuffer(krbufValue));
  m_mapItems.insert_or_assign(lId, std::move(spValue));
  if (lId == kJobSettingsItem) SetItem(kDerivedSettingsItem, ByteBuffer());
}

void XOemPdev::ClearItems() { m_mapItems.clear(); }

const AttributeBytesIndexedList* XOemPdev::ParsedDerivedSettings(const ByteBuffer& krbufItem) const {
  if (!m_apoParsedDerivedSettings || krbufItem.getDword() != m_bufParsedDerivedSettings.getDword()) return nullptr;
  const DWORD kcb = krbufItem.getDword();
  if (kcb != 0 && std::memcmp(krbufItem.getLpbyte(), m_bufParsedDerivedSettings.getLpbyte(), kcb) != 0)
    return nullptr;
  return m_apoParsedDerivedSettings.get();
}

void XOemPdev::KeepParsedDerivedSettings(const ByteBuffer& krbufItem, const AttributeBytesIndexedList& kroList) {
  m_apoParsedDerivedSettings = std::make_shared<const AttributeBytesIndexedList>(kroList);
  m_bufParsedDerivedSettings = krbufItem;
}

void XOemPdev::Dump() const {}

PDLEncryption* XOemPdev::PDLEncryption_InitializeState() {
  if (!m_apoPDLEncryptionState) m_apoPDLEncryptionState = std::make_unique<PDLEncryption>();
  return m_apoPDLEncryptionState.get();
}
