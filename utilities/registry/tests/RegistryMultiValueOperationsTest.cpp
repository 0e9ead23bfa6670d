#include <gtest/gtest.h>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "RegistryDataMap.h"
#include "RegistryKey.h"
#include "RegistryKeyTestSupport.h"
#include "RegistryMultiValueOperations.h"

using namespace regkeytest;

namespace {

constexpr const char16_t* kPath = u"SOFTWARE\\Ordan\\MarrowDebugConfig";

// One setting of each type, bound to variables that hold their defaults.
struct MultiValueSettings {
  bool fFlag = true;
  LONG lLevel = 3;
  LONGLONG llBig = -1;
  CXString csName = CXString(u"default");
  LONG lOther = 9;

  void Bind(RegistryMultiValueOperations& roOps) {
    roOps.AddBooleanValueToOperateOn(CXString(u"Flag"), &fFlag);
    roOps.AddLongValueToOperateOn(CXString(u"Level"), &lLevel);
    roOps.AddLong64ValueToOperateOn(CXString(u"Big"), &llBig);
    roOps.AddStringValueToOperateOn(CXString(u"Name"), &csName);
    roOps.AddLongValueToOperateOn(CXString(u"Other"), &lOther);
  }
};

class RegistryMultiValue : public RegistryKeyTest {
 protected:
  RegistryKey OpenConfiguration(DWORD dwAccess) {
    RegistryKey oRoot(HKeyRegistry::Hkey_Local_Machine);
    return RegistryKey::CreateRegistryKey(oRoot, CXString(kPath), dwAccess, false);
  }
  // The calling order of the debug configuration: store the missing
  // defaults, then read everything in one request.
  static void StoreMissingDefaults(RegistryMultiValueOperations& roOps, RegistryKey& roKey) {
    for (RegistryDataMap* poMap : roOps.m_vpoDataMaps)
      if (!roKey.DoesValueExist(poMap->GetValueName())) poMap->UpdateRegistryValueFromDataReference(roKey);
  }
  static bool Read(RegistryMultiValueOperations& roOps, RegistryKey& roKey) {
    if (!roKey.QueryMultipleValues(roOps.m_vValueEntries, roOps.m_oValueBuffer, true)) return false;
    if (!roOps.m_oValueBuffer.empty())
      for (RegistryDataMap* poMap : roOps.m_vpoDataMaps) poMap->UpdateDataReferenceFromRegistryValue();
    return true;
  }
};

TEST_F(RegistryMultiValue, MissingDefaultsAreStoredThenEverythingIsReadInOneRequest) {
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Level", REG_DWORD, {7, 0, 0, 0});
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Other", REG_DWORD, {8, 0, 0, 0});
  RegistryKey oKey = OpenConfiguration(KEY_ALL_ACCESS);
  MultiValueSettings s;
  RegistryMultiValueOperations oOps;
  s.Bind(oOps);
  ASSERT_EQ(5u, oOps.m_vpoDataMaps.size());
  StoreMissingDefaults(oOps, oKey);
  // Exactly the three missing ones were written, with their types.
  struct Stored {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const Stored stored[] = {
      {u"Flag", REG_BINARY, {1}},
      {u"Level", REG_DWORD, {7, 0, 0, 0}},
      {u"Big", REG_QWORD, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {u"Name", REG_SZ, Utf16Bytes(u"default", true)},
      {u"Other", REG_DWORD, {8, 0, 0, 0}},
  };
  for (const Stored& e : stored) {
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kPath, e.name, &type, &data));
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.data, data);
  }

  // Another process's values arrive with the next read.
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Flag", REG_BINARY, {0});
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Big", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0x10});
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Name", REG_SZ, Utf16Bytes(u"Marrow", true));
  ASSERT_TRUE(Read(oOps, oKey));
  EXPECT_FALSE(s.fFlag);
  EXPECT_EQ(7, s.lLevel);
  EXPECT_EQ(0x1000000000000001LL, s.llBig);
  EXPECT_EQ(u"Marrow", Str(s.csName));
  EXPECT_EQ(8, s.lOther);
  // Each entry's data lies inside the one buffer.
  for (const value_entW& e : oOps.m_vValueEntries) {
    const BYTE* p = reinterpret_cast<const BYTE*>(e.ve_valueptr);
    EXPECT_GE(p, oOps.m_oValueBuffer.data());
    EXPECT_LE(p + e.ve_valuelen, oOps.m_oValueBuffer.data() + oOps.m_oValueBuffer.size());
  }

  // Read again into the buffer the first read sized.
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Name", REG_SZ, Utf16Bytes(u"A much longer name than before", true));
  ASSERT_TRUE(Read(oOps, oKey));
  EXPECT_EQ(u"A much longer name than before", Str(s.csName));
}

// A first read of a list of any size gives every value whole, in a buffer
// of the values' size, whose entries point into it: a list of a few bytes,
// of nothing, and of more than a first read's room.
TEST_F(RegistryMultiValue, ListsOfEverySizeArriveWholeInABufferOfTheirSize) {
  struct Case {
    size_t cchText;  // 0: the empty text
    size_t cbBlob;
  } const kCases[] = {{1, 1}, {0, 0}, {100, 200}, {1500, 1200}, {2000, 40}, {3000, 9000}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cchText * 10000 + c.cbBlob);
    const std::u16string kText(c.cchText, u't');
    const std::vector<BYTE> kBlob(c.cbBlob, 0x5A);
    WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Text", REG_SZ, Utf16Bytes(kText, true));
    WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Blob", REG_BINARY, kBlob);
    RegistryKey oKey = OpenConfiguration(KEY_READ);
    CXString csText(u"default");
    RegistryMultiValueOperations oOps;
    oOps.AddStringValueToOperateOn(CXString(u"Text"), &csText);
    std::vector<value_entW>& rvEntries = oOps.m_vValueEntries;
    rvEntries.push_back(value_entW{const_cast<LPWSTR>(u"Blob"), 0, 0, 0});
    ASSERT_TRUE(oKey.QueryMultipleValues(rvEntries, oOps.m_oValueBuffer, true));
    oOps.m_vpoDataMaps.front()->UpdateDataReferenceFromRegistryValue();
    EXPECT_EQ(kText, Str(csText));
    const size_t cbText = (c.cchText + 1) * 2;
    const size_t cbTotal = ((cbText + 7) & ~size_t(7)) + c.cbBlob;
    EXPECT_EQ(cbTotal, oOps.m_oValueBuffer.size());
    ASSERT_EQ(c.cbBlob, rvEntries[1].ve_valuelen);
    const BYTE* pbBlob = reinterpret_cast<const BYTE*>(rvEntries[1].ve_valueptr);
    EXPECT_EQ(kBlob, std::vector<BYTE>(pbBlob, pbBlob + c.cbBlob));
    for (const value_entW& e : rvEntries) {
      const BYTE* p = reinterpret_cast<const BYTE*>(e.ve_valueptr);
      EXPECT_GE(p, oOps.m_oValueBuffer.data());
      EXPECT_LE(p + e.ve_valuelen, oOps.m_oValueBuffer.data() + oOps.m_oValueBuffer.size());
    }
  }
}

TEST_F(RegistryMultiValue, OneMissingValueFailsTheWholeReadQuietly) {
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Flag", REG_BINARY, {0});
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Level", REG_DWORD, {7, 0, 0, 0});
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Big", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Name", REG_SZ, Utf16Bytes(u"x", true));
  RegistryKey oKey = OpenConfiguration(KEY_READ);
  MultiValueSettings s;
  RegistryMultiValueOperations oOps;
  s.Bind(oOps);
  EXPECT_FALSE(Read(oOps, oKey));  // "Other" is missing; no exception although asked to throw
  EXPECT_TRUE(s.fFlag);
  EXPECT_EQ(3, s.lLevel);
  EXPECT_EQ(u"default", Str(s.csName));
  EXPECT_EQ(0, CountOutputLinesContaining(u"Call to RegQueryMultipleValues() failed!"));
}

TEST_F(RegistryMultiValue, WrongTypesKeepTheirDefaultsAndShortDataRaises) {
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Flag", REG_DWORD, {0, 0, 0, 0});  // a Boolean stored as a number
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Level", REG_DWORD, {7, 0, 0, 0});
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Big", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Name", REG_SZ, {});  // empty data: the empty text
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"Other", REG_DWORD, {1, 2});
  RegistryKey oKey = OpenConfiguration(KEY_READ);
  MultiValueSettings s;
  RegistryMultiValueOperations oOps;
  s.Bind(oOps);
  ASSERT_TRUE(oKey.QueryMultipleValues(oOps.m_vValueEntries, oOps.m_oValueBuffer, true));
  for (size_t i = 0; i + 1 < oOps.m_vpoDataMaps.size(); ++i)
    oOps.m_vpoDataMaps[i]->UpdateDataReferenceFromRegistryValue();
  EXPECT_TRUE(s.fFlag);
  EXPECT_EQ(1, CountOutputLinesContaining(u"(( 3ul ) == rsValueEntry.ve_type)"));
  EXPECT_EQ(1, CountOutputLinesContaining(u"This class expects to be asked to read REG_BINARY (0x3) values! "
                                          u"Instead, the type for Flag is 0x4"));
  EXPECT_EQ(7, s.lLevel);
  EXPECT_EQ(1, s.llBig);
  EXPECT_EQ(u"", Str(s.csName));
  EXPECT_THROW(oOps.m_vpoDataMaps.back()->UpdateDataReferenceFromRegistryValue(),
               ExceptionNotEnoughBytesForDesiredDataType);
  EXPECT_EQ(9, s.lOther);
}

TEST_F(RegistryMultiValue, AStringIsCutAtItsFirstNulWithinItsLength) {
  std::vector<BYTE> vNoTerminator = Utf16Bytes(u"abc", false);
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"A", REG_SZ, vNoTerminator);
  WriteRaw(HKEY_LOCAL_MACHINE, kPath, u"B", REG_SZ, Utf16Bytes(std::u16string(u"x\0y", 3), true));
  RegistryKey oKey = OpenConfiguration(KEY_READ);
  CXString csA, csB;
  RegistryMultiValueOperations oOps;
  oOps.AddStringValueToOperateOn(CXString(u"A"), &csA);
  oOps.AddStringValueToOperateOn(CXString(u"B"), &csB);
  ASSERT_TRUE(Read(oOps, oKey));
  EXPECT_EQ(u"abc", Str(csA));
  EXPECT_EQ(u"x", Str(csB));
}

TEST_F(RegistryMultiValue, NullPointersAndTooManyRequestsAddNothing) {
  RegistryMultiValueOperations oOps;
  oOps.AddBooleanValueToOperateOn(CXString(u"B"), nullptr);
  oOps.AddLongValueToOperateOn(CXString(u"Lng"), nullptr);
  oOps.AddLong64ValueToOperateOn(CXString(u"Q"), nullptr);
  oOps.AddStringValueToOperateOn(CXString(u"S"), nullptr);
  EXPECT_TRUE(oOps.m_vpoDataMaps.empty());
  EXPECT_TRUE(oOps.m_vValueEntries.empty());
  EXPECT_EQ(1, CountOutputLinesContaining(u"A NULL bool pointer is not allowed!"));
  EXPECT_EQ(1, CountOutputLinesContaining(u"A NULL LONGLONG pointer is not allowed!"));

  std::vector<LONG> vValues(RegistryMultiValueOperations::kMaxRequests + 1, 0);
  for (size_t i = 0; i < vValues.size(); ++i) oOps.AddLongValueToOperateOn(CXString(u"V"), &vValues[i]);
  EXPECT_EQ(RegistryMultiValueOperations::kMaxRequests, oOps.m_vpoDataMaps.size());
  // The records never moved: every map still refers to its own.
  EXPECT_EQ(oOps.m_vValueEntries.data(), &oOps.m_vValueEntries.front());
  for (size_t i = 0; i < oOps.m_vValueEntries.size(); ++i)
    EXPECT_EQ(oOps.m_vcsValueNames[i].GetLpcwstr(), oOps.m_vValueEntries[i].ve_valuename);
}

TEST_F(RegistryMultiValue, OtherFailuresAreReportedOrRaisedAsAsked) {
  // A key handle that cannot be queried: reported and false, or raised.
  RegistryKey oRoot(HKeyRegistry::Hkey_Local_Machine);
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, CXString(kPath), KEY_SET_VALUE, false);
  LONG lValue = 0;
  RegistryMultiValueOperations oOps;
  oOps.AddLongValueToOperateOn(CXString(u"Level"), &lValue);
  EXPECT_FALSE(oKey.QueryMultipleValues(oOps.m_vValueEntries, oOps.m_oValueBuffer, false));
  EXPECT_EQ(1, CountOutputLinesContaining(
                   u"Call to RegQueryMultipleValues() failed! Buffer size for the 1 entries"));
  EXPECT_THROW(oKey.QueryMultipleValues(oOps.m_vValueEntries, oOps.m_oValueBuffer, true),
               ExceptionRegistryRequest);
}

}  // namespace
