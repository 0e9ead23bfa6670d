// Custom paper sizes as the user's registry data gives them: any names and
// any 32-bit sides. Each record is a name length and name, width and length
// in thousandths of a millimetre (little-endian), a units byte and a flag
// that saves the size in the registry instead of adding it directly. Every
// input builds a dictionary, which reads the saved sizes back. Checks: the
// dimension key does not depend on the orientation, a size added is found
// by value and dimensions with its width the lesser side, and the texts of
// any size are made.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FeatureId.h"
#include "FuzzSupport.h"
#include "PageSizeDictionary.h"
#include "PageSizeDimensionIndex.h"
#include "User.h"
#include "ValueId.h"

namespace {

// Each new name makes a run-time value and the process-wide counter has a
// few thousand: past the cap only names already known are used.
int gnValuesMade = 0;
constexpr int kMaxValuesMade = 3000;

bool MayUse(const CXString& krcsName) {
  const FeatureId oFeature(DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION);
  if (ValueId::DoesValueIdExist(oFeature, PageSizeDictionary::CreateCustomSizeValueString(krcsName))) return true;
  if (gnValuesMade >= kMaxValuesMade) return false;
  ++gnValuesMade;
  return true;
}

int32_t Int32(fuzzsupport::Input& in) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(in.Byte()) << (8 * i);
  return static_cast<int32_t>(u);
}

Dimension Thousandths(int32_t i) { return Dimension(static_cast<double>(i), Dimension::UNITS_THOUSANDTHS_OF_MMS); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kRoot = fuzzsupport::MakePlatformRoot("custom-page-sizes", false);
  if (size > 2048) return 0;
  fuzzsupport::Input in{data, size};
  User oUser(CXString(u"PrinterDriver"));
  struct Record {
    CXString csName;
    int32_t iWidth, iLength;
    DataModelIds::tagValueEnum eUnits;
    bool fSave;
    bool fUse;
  };
  Record aRecords[8];
  int cRecords = 0;
  while (!in.Empty() && cRecords < 8) {
    Record& r = aRecords[cRecords++];
    const size_t cName = in.Byte() % 24;
    std::u16string s;
    for (size_t i = 0; i < cName; ++i) {
      const uint8_t b = in.Byte();
      s.push_back(static_cast<char16_t>(b == 0 || b == '\\' ? u'_' : b));
    }
    r.csName = CXString(s.c_str(), static_cast<int>(s.size()));
    r.iWidth = Int32(in);
    r.iLength = Int32(in);
    const uint8_t bFlags = in.Byte();
    r.eUnits = (bFlags & 3) == 0 ? DataModelIds::VAL_DRV_UNITS_MILLIMETERS
               : (bFlags & 3) == 1 ? DataModelIds::VAL_DRV_UNITS_INCHES
                                   : static_cast<DataModelIds::tagValueEnum>(7000 + (bFlags >> 2));
    r.fSave = (bFlags & 0x80) != 0;
    r.fUse = MayUse(r.csName);

    const Dimension oWidth = Thousandths(r.iWidth), oLength = Thousandths(r.iLength);
    CHECK(PageSizeDimensionIndex::GetDimensionKey(oWidth, oLength) ==
          PageSizeDimensionIndex::GetDimensionKey(oLength, oWidth));
    CHECK(!PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(oWidth, oLength, ValueId(r.eUnits), false).IsEmpty());
    if (r.fUse && r.fSave && !r.csName.IsEmpty()) {
      const CXString csKey = CXString(u"Ordan Custom Paper Sizes\\") + r.csName;
      oUser.StoreUserDataLongInRegistry(csKey, CXString(u"WidthInThousandthsOfAMillimeter"), false, r.iWidth, false);
      oUser.StoreUserDataLongInRegistry(csKey, CXString(u"LengthInThousandthsOfAMillimeter"), false, r.iLength, false);
      oUser.StoreUserDataBytesInRegistry(csKey, CXString(u"IsMetricUnits"), false,
                                         ByteBuffer::createFromBoolValue((bFlags & 0x40) != 0), false);
    }
  }
  PageSizeDictionary oDictionary(nullptr, false);
  for (int i = 0; i < cRecords; ++i) {
    const Record& r = aRecords[i];
    if (!r.fUse) continue;
    const Dimension oWidth = Thousandths(r.iWidth), oLength = Thousandths(r.iLength);
    oDictionary.AddCustomSize(r.csName, oWidth, oLength, r.eUnits, PageSizeDictionary::GetCustomSizeMsId(r.csName));
    const ValueId oValue = ValueId::GetValueIdForStringValue(
        FeatureId(DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION), PageSizeDictionary::CreateCustomSizeValueString(r.csName));
    CHECK(oDictionary.Exists(oValue));
    const PageSizeDictionaryEntry& kroEntry = oDictionary.GetPageSizeEntryRef(oValue);
    CHECK(kroEntry.GetValueId().GetValueEnum() == oValue.GetValueEnum());
    CHECK(!(kroEntry.GetLength() < kroEntry.GetWidth()));
    CHECK(oDictionary.AnyExist(kroEntry.GetWidth(), kroEntry.GetLength()));
  }
  // The next input starts without this one's saved sizes.
  for (int i = 0; i < cRecords; ++i)
    if (aRecords[i].fUse && aRecords[i].fSave && !aRecords[i].csName.IsEmpty())
      oUser.DeleteUserKeyInRegistry(CXString(u"Ordan Custom Paper Sizes\\") + aRecords[i].csName, false);
  return 0;
}
