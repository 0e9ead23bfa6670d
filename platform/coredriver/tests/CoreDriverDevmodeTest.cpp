#include <gtest/gtest.h>

#include <cstring>

#include "CoreDriverDevmode.h"

namespace {

TEST(CoreDriverDevmodeTest, TheCorePartRecordsItsSizeWhereItsDriverKeepsIt) {
  // The word takes two bytes, so at position 114 it needs a part of at least 116: 115 records
  // nothing, 116 records itself. At position 8, a part of 9 is one byte short.
  const struct {
    CoreDriverKind kind;
    WORD core;
    WORD plugin;
    size_t position;
    WORD recorded;  // 0: the part is too short for the word
  } cases[] = {
      {CoreDriverKind::PostScript, 724, 0, 114, 724},  {CoreDriverKind::PostScript, 708, 5956, 114, 708},
      {CoreDriverKind::PostScript, 115, 0, 114, 0},    {CoreDriverKind::PostScript, 116, 0, 114, 116},
      {CoreDriverKind::Gpd, 572, 5956, 8, 572},        {CoreDriverKind::Gpd, 9, 0, 8, 0},
      {CoreDriverKind::Gpd, 0, 0, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.core << " " << c.plugin);
    CoreDriverDevmode dm(c.kind, c.core, c.plugin);
    EXPECT_EQ(CoreDriverDevmode::SizeWordPosition(c.kind), c.position);
    EXPECT_EQ(dm.Get()->dmSize, 220);
    EXPECT_EQ(dm.Get()->dmDriverExtra, c.core + c.plugin);
    EXPECT_EQ(dm.Size(), 220u + c.core + c.plugin);
    EXPECT_EQ(dm.CoreWord(c.position), c.recorded);
    if (c.recorded != 0) {
      // Little-endian, right behind the public part.
      const BYTE* pBytes = reinterpret_cast<const BYTE*>(dm.Get());
      EXPECT_EQ(pBytes[220 + c.position], BYTE(c.recorded & 0xFF));
      EXPECT_EQ(pBytes[220 + c.position + 1], BYTE(c.recorded >> 8));
    }
  }
}

TEST(CoreDriverDevmodeTest, WordsStayInsideTheCorePartAndCopiesAreDeep) {
  CoreDriverDevmode dm(CoreDriverKind::PostScript, 724, 16);
  dm.SetCoreWord(136, 6);
  dm.SetCoreWord(723, 0xFFFF);  // would end past the core part
  EXPECT_EQ(dm.CoreWord(136), 6);
  EXPECT_EQ(dm.CoreWord(723), 0);
  // The first plug-in byte, where a write at 723 would have put its high byte.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(dm.Get())[220 + 724], 0);
  dm.SetRecordedSize(716);
  EXPECT_EQ(dm.CoreWord(114), 716);
  dm.SetDriverExtra(100);
  EXPECT_EQ(dm.Get()->dmDriverExtra, 100);
  dm.SetDriverExtra(60000);
  // 60000 is cut to the 724 + 16 bytes the object was built with.
  EXPECT_EQ(dm.Get()->dmDriverExtra, 740);

  CoreDriverDevmode copy(dm);
  copy.SetCoreWord(136, 1);
  EXPECT_EQ(dm.CoreWord(136), 6);
  CoreDriverDevmode other(CoreDriverKind::Gpd, 560);
  other = copy;
  EXPECT_EQ(other.Size(), copy.Size());
  EXPECT_EQ(std::memcmp(other.Get(), copy.Get(), copy.Size()), 0);
  EXPECT_EQ(std::u16string(dm.Get()->dmFormName), u"A4");
}

}  // namespace
