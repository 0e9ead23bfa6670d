// The per-printer cache of merged DEVMODEs: look-ups create nothing, a
// stored hash is replaced, a full cache is pruned to 81 keeping the newest,
// printers keep their own entries, and an entry hits only for the bytes it
// was hashed from, so DEVMODEs that hash alike stay apart.
#include <gtest/gtest.h>

#include "CoreDriverDevmode.h"
#include "DevmodeInMemoryCache.h"
#include "Hash32.h"
#include "OrdanPtProviderTestSupport.h"
#include "RecordedReports.h"
#include "XDevmode.h"

namespace {

ByteBuffer Bytes(std::initializer_list<BYTE> il) { return ByteBuffer(il.begin(), static_cast<DWORD>(il.size())); }

DWORD OneHashForAll(DEVMODEW*) { return 0x5EED; }

class OrdanUiDevmodeCacheTest : public recordedreports::RecordingTest {
 protected:
  void TearDown() override { DevmodeInMemoryCache::SetDevmodeHashForTesting(nullptr); }
  // Each test its own printers: the cache is process-wide.
  static CXString Printer(const char16_t* pszSuffix) {
    return CXString((std::u16string(u"Cache ") + TestName() + pszSuffix).c_str());
  }
  static std::u16string TestName() {
    const std::string kstr = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::u16string(kstr.begin(), kstr.end());
  }
  DevmodeInMemoryCache& m_roCache = *DevmodeInMemoryCache::GetInstance();
};

TEST_F(OrdanUiDevmodeCacheTest, TheSingletonIsOne) {
  EXPECT_EQ(DevmodeInMemoryCache::GetInstance(), &m_roCache);
}

TEST_F(OrdanUiDevmodeCacheTest, ALookUpOfAPrinterThatStoredNothingCreatesNothing) {
  const CXString kcsPrinter = Printer(u" A");
  ByteBuffer buf = Bytes({9});
  EXPECT_FALSE(m_roCache.GetCachedDevmode(kcsPrinter, 7, Bytes({1}), buf));
  EXPECT_EQ(buf, Bytes({9}));
  EXPECT_EQ(m_roCache.GetEntryCount(kcsPrinter), -1);
}

TEST_F(OrdanUiDevmodeCacheTest, AnEntryHitsOnlyForTheBytesItWasHashedFrom) {
  const CXString kcsPrinter = Printer(u" A");
  m_roCache.AddDevmode(kcsPrinter, 7, Bytes({1, 2}), Bytes({10}));
  const struct {
    const char* pszCase;
    DWORD dwHash;
    ByteBuffer bufHashed;
    bool fHit;
  } kaCases[] = {
      {"same hash, same bytes", 7, Bytes({1, 2}), true},
      {"same hash, other bytes", 7, Bytes({1, 3}), false},
      {"same hash, longer bytes", 7, Bytes({1, 2, 0}), false},
      {"other hash, same bytes", 8, Bytes({1, 2}), false},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    ByteBuffer buf;
    EXPECT_EQ(m_roCache.GetCachedDevmode(kcsPrinter, kroCase.dwHash, kroCase.bufHashed, buf), kroCase.fHit);
    EXPECT_EQ(buf, kroCase.fHit ? Bytes({10}) : ByteBuffer());
  }
  // The same hash stored again keeps one entry, with the newer bytes.
  m_roCache.AddDevmode(kcsPrinter, 7, Bytes({1, 3}), Bytes({11}));
  EXPECT_EQ(m_roCache.GetEntryCount(kcsPrinter), 1);
  ByteBuffer buf;
  EXPECT_FALSE(m_roCache.GetCachedDevmode(kcsPrinter, 7, Bytes({1, 2}), buf));
  EXPECT_TRUE(m_roCache.GetCachedDevmode(kcsPrinter, 7, Bytes({1, 3}), buf));
  EXPECT_EQ(buf, Bytes({11}));
}

TEST_F(OrdanUiDevmodeCacheTest, The101stHashPrunesTo81KeepingTheNewest) {
  const CXString kcsPrinter = Printer(u" A");
  for (DWORD dwHash = 1; dwHash <= 100; ++dwHash)
    m_roCache.AddDevmode(kcsPrinter, dwHash, Bytes({BYTE(dwHash)}), Bytes({BYTE(dwHash)}));
  EXPECT_EQ(m_roCache.GetEntryCount(kcsPrinter), 100);
  m_roCache.AddDevmode(kcsPrinter, 101, Bytes({101}), Bytes({101}));
  EXPECT_EQ(m_roCache.GetEntryCount(kcsPrinter), 81);
  EXPECT_TRUE(m_roCache.HoldsHash(kcsPrinter, 101));
  // The oldest unused entries went first.
  EXPECT_FALSE(m_roCache.HoldsHash(kcsPrinter, 1));
  EXPECT_FALSE(m_roCache.HoldsHash(kcsPrinter, 20));
  EXPECT_TRUE(m_roCache.HoldsHash(kcsPrinter, 21));
}

TEST_F(OrdanUiDevmodeCacheTest, ClearingOnePrinterLeavesTheOthers) {
  const CXString kcsFirst = Printer(u" A");
  const CXString kcsSecond = Printer(u" a");  // names compare case-sensitively
  m_roCache.AddDevmode(kcsFirst, 1, Bytes({1}), Bytes({1}));
  m_roCache.AddDevmode(kcsSecond, 1, Bytes({1}), Bytes({2}));
  m_roCache.ClearCache(kcsFirst);
  EXPECT_EQ(recordedreports::CountReports(u"++++Devmode 1st Level In-Memory Cache CLEARED!"), 1u);
  EXPECT_EQ(m_roCache.GetEntryCount(kcsFirst), 0);
  ByteBuffer buf;
  EXPECT_TRUE(m_roCache.GetCachedDevmode(kcsSecond, 1, Bytes({1}), buf));
  EXPECT_EQ(buf, Bytes({2}));
}

TEST_F(OrdanUiDevmodeCacheTest, TheHashCoversThePublicCoreAndHeadOfThePrivatePart) {
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  DEVMODEW* pDm = oDm.Get();
  BYTE* pbPrivate = reinterpret_cast<BYTE*>(XDevmode::GetOemDevmodeFromDevmode(pDm));
  ASSERT_NE(pbPrivate, nullptr);
  pbPrivate[56] = 0x21;  // the seed word
  pbPrivate[57] = 0x43;
  const DWORD kcbHashed = XDevmode::GetDevmodeSize(pDm) - 5844;
  ByteBuffer bufHashed;
  const DWORD kdwHash = DevmodeInMemoryCache::GetDevmodeHash(pDm, &bufHashed);
  EXPECT_EQ(kdwHash, Hash32::AddToHash32(0x4321, reinterpret_cast<const BYTE*>(pDm), kcbHashed));
  ASSERT_EQ(bufHashed.size(), 4 + kcbHashed);
  EXPECT_EQ(bufHashed[0], 0x21);
  EXPECT_EQ(bufHashed[1], 0x43);

  // A byte past the head of the private part changes nothing; one inside does.
  pbPrivate[200] ^= 0xFF;
  EXPECT_EQ(DevmodeInMemoryCache::GetDevmodeHash(pDm, nullptr), kdwHash);
  pDm->dmCopies = 3;
  EXPECT_NE(DevmodeInMemoryCache::GetDevmodeHash(pDm, nullptr), kdwHash);

  // Without this driver's private part, or too small: 0 and no bytes.
  CoreDriverDevmode oPlain(CoreDriverKind::Gpd, 572, WORD(XDevmode::kdwOemDevmodeSize));
  EXPECT_EQ(DevmodeInMemoryCache::GetDevmodeHash(oPlain.Get(), &bufHashed), 0u);
  EXPECT_TRUE(bufHashed.empty());
  EXPECT_EQ(DevmodeInMemoryCache::GetDevmodeHash(nullptr, &bufHashed), 0u);
}

TEST_F(OrdanUiDevmodeCacheTest, TwoDevmodesForcedToOneHashStayApart) {
  DevmodeInMemoryCache::SetDevmodeHashForTesting(&OneHashForAll);
  const CXString kcsPrinter = Printer(u" A");
  CoreDriverDevmode oFirst = ptprovidertest::DevmodeWithPrivatePart();
  CoreDriverDevmode oSecond = ptprovidertest::DevmodeWithPrivatePart();
  oSecond.Get()->dmCopies = 5;
  ByteBuffer bufFirstHashed, bufSecondHashed;
  const DWORD kdwFirst = DevmodeInMemoryCache::GetDevmodeHash(oFirst.Get(), &bufFirstHashed);
  const DWORD kdwSecond = DevmodeInMemoryCache::GetDevmodeHash(oSecond.Get(), &bufSecondHashed);
  ASSERT_EQ(kdwFirst, kdwSecond);
  const ByteBuffer kbufMerged(reinterpret_cast<const BYTE*>(oFirst.Get()), static_cast<DWORD>(oFirst.Size()));
  m_roCache.AddDevmode(kcsPrinter, kdwFirst, bufFirstHashed, kbufMerged);
  ByteBuffer buf;
  EXPECT_FALSE(m_roCache.GetCachedDevmode(kcsPrinter, kdwSecond, bufSecondHashed, buf))
      << "the colliding DEVMODE is merged afresh";
  EXPECT_TRUE(m_roCache.GetCachedDevmode(kcsPrinter, kdwFirst, bufFirstHashed, buf));
  EXPECT_EQ(buf, kbufMerged);
}

// The merge's look-up reads the DEVMODE's own bytes in place: the seed and
// the hashed range must both equal what the entry was hashed from, and the
// kept DEVMODE comes back with the application item read when it was stored.
TEST_F(OrdanUiDevmodeCacheTest, ALookUpInPlaceNeedsTheSeedAndTheRangeItWasHashedFrom) {
  DevmodeInMemoryCache::SetDevmodeHashForTesting(&OneHashForAll);
  const CXString kcsPrinter = Printer(u" A");
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  DWORD dwSeed = 0;
  const BYTE* kpbHashed = nullptr;
  DWORD cbHashed = 0;
  const DWORD kdwHash = DevmodeInMemoryCache::GetDevmodeHashRange(oDm.Get(), &dwSeed, &kpbHashed, &cbHashed);
  ASSERT_NE(cbHashed, 0u);
  ByteBuffer bufHashed;
  EXPECT_EQ(DevmodeInMemoryCache::GetDevmodeHash(oDm.Get(), &bufHashed), kdwHash);
  EXPECT_EQ(bufHashed, DevmodeInMemoryCache::MakeHashedBytes(dwSeed, kpbHashed, cbHashed));
  const ByteBuffer kbufMerged(reinterpret_cast<const BYTE*>(oDm.Get()), static_cast<DWORD>(oDm.Size()));
  m_roCache.AddDevmode(kcsPrinter, kdwHash, bufHashed, kbufMerged);
  std::vector<BYTE> vOther(kpbHashed, kpbHashed + cbHashed);
  vOther.back() ^= 1;
  const struct {
    const char* pszCase;
    DWORD dwSeed;
    const BYTE* kpb;
    DWORD cb;
    bool fHit;
  } kaCases[] = {
      {"same seed, same bytes", dwSeed, kpbHashed, cbHashed, true},
      {"other seed, same bytes", dwSeed ^ 0x100, kpbHashed, cbHashed, false},
      {"same seed, other last byte", dwSeed, vOther.data(), cbHashed, false},
      {"same seed, shorter range", dwSeed, kpbHashed, cbHashed - 1, false},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    const auto kspFound = m_roCache.FindCachedDevmode(kcsPrinter, kdwHash, kroCase.dwSeed, kroCase.kpb, kroCase.cb);
    ASSERT_EQ(kspFound != nullptr, kroCase.fHit);
    if (kspFound != nullptr) {
      EXPECT_EQ(kspFound->m_bufDevmode, kbufMerged);
      XDevmode oRead;
      ByteBuffer bufRead = kbufMerged;
      CXString csApplication;
      const bool kfHas = oRead.Initialize(reinterpret_cast<DEVMODEW*>(bufRead.data())) &&
                         oRead.GetStringItem(2, csApplication);
      EXPECT_EQ(kspFound->m_fHasApplication, kfHas);
      if (kfHas) {
        EXPECT_EQ(kspFound->m_csApplication.Compare(csApplication.GetLpcwstr()), 0);
      }
    }
  }
  EXPECT_EQ(m_roCache.FindCachedDevmode(Printer(u" none"), kdwHash, dwSeed, kpbHashed, cbHashed), nullptr);
}

}  // namespace
