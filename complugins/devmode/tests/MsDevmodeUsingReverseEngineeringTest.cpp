/*
 * Pins down how the strategy reads and writes a driver's private print settings at fixed byte
 * positions inside a DEVMODE. A test builds a DEVMODE with a core part of a chosen kind and size,
 * binds a strategy to it for a printer with given capabilities, then sets or gets a feature and
 * inspects the raw words. The strategy works on the caller's memory, so words changed directly are
 * seen by its next read, and its writes show up in the DEVMODE. Size overrides go in before
 * binding, because binding is when the core size is judged and reported. Reports are recorded
 * globally and cleared wherever a count must start from zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreDriverDevmode.h"
#include "MsDevmodeTestPrinters.h"
#include "MsDevmodeUsingReverseEngineering.h"

namespace {

using namespace DataModelIds;
using recordedreports::CountReports;
using recordedreports::MessageOf;

constexpr const char16_t* kUntested = u"has been created with an un-recognized base driver version installed.";
// Ends right before the number, so that a test can append the position it expects: position 136 in
// a 137-byte part continues as "136, exceeds the private devmode size, 137,".
constexpr const char16_t* kOffset = u"could not be read via reverse engineering because the specified offset, ";

class MsDevmodeUsingReverseEngineeringTest : public msdevmodetest::MsDevmodePrinterTest {
 protected:
  // The strategy gets the raw pointer from rDm.Get() and keeps using it, so rDm must outlive the
  // returned object or be replaced through Reinitialize. The capabilities choose the printer, and
  // with it which set of positions applies.
  std::unique_ptr<MsDevmodeUsingReverseEngineering> Make(ULONGLONG ullCaps, CoreDriverDevmode& rDm) {
    return std::make_unique<MsDevmodeUsingReverseEngineering>(Printer(ullCaps), rDm.Get(), 0);
  }
};

// Two conditions must both hold: the recorded size is one known for that driver kind, and the
// DEVMODE really has that many bytes. Known sizes form a list and not a range: 564 and 572 pass
// for GPD while 568 between them fails. 724 is a known PostScript size, yet it fails when the part
// holds 300 bytes, as does 572 when dmDriverExtra says 100.
TEST_F(MsDevmodeUsingReverseEngineeringTest, OnlyKnownSizesThatTheDevmodeHoldsAreSafe) {
  const struct {
    const char* name;
    ULONGLONG caps;
    CoreDriverKind kind;
    WORD core;       // bytes of the core part
    WORD recorded;   // 0: as the part's size
    WORD extra;      // 0: dmDriverExtra as built
    bool safe;
  } cases[] = {
      {"PostScript 724", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724, 0, 0, true},
      {"PostScript 708", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 708, 0, 0, true},
      {"PostScript 716", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 716, 0, 0, false},
      {"GPD 572", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 572, 0, 0, true},
      {"GPD 568", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 568, 0, 0, false},
      {"GPD 560", msdevmodetest::kHpgl2Mono, CoreDriverKind::Gpd, 560, 0, 0, true},
      {"GPD 564", msdevmodetest::kPclXlMono, CoreDriverKind::Gpd, 564, 0, 0, true},
      // A PostScript size at the GPD position means nothing.
      {"PostScript part, GPD driver", msdevmodetest::kPclXlColor, CoreDriverKind::PostScript, 724, 0, 0, false},
      // A recorded size that the DEVMODE does not hold.
      {"PostScript 724 recorded in 300 bytes", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 300, 724, 0,
       false},
      {"GPD 572 recorded, 100 claimed", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 572, 0, 100, false},
      {"no size word", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724, 0, 116, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recordedreports::ClearReports();
    CoreDriverDevmode dm(c.kind, c.core);
    // Both overrides change the DEVMODE alone and must come before Make. Zero in the table means
    // "leave as built", so a row cannot ask for a real zero here.
    if (c.recorded != 0) dm.SetRecordedSize(c.recorded);
    if (c.extra != 0) dm.SetDriverExtra(c.extra);
    auto pStrategy = Make(c.caps, dm);
    EXPECT_EQ(pStrategy->IsBaseDriverSafeForReverseEngineering(), c.safe);
    EXPECT_EQ(CountReports(kUntested), c.safe ? 0u : 1u);
    EXPECT_EQ(CountReports(u"!m_fAssertOnUntestedBaseDriverVersion || m_fIsBaseDriverSafeForReverseEngineering"),
              c.safe ? 0u : 1u);
    // Reads still use the positions, with a warning when not safe.
    recordedreports::ClearReports();
    // The word at 140 takes bytes 140 and 141, hence the demand for more than 142 bytes and for an
    // untouched dmDriverExtra. The GPD rows and the PostScript part under a GPD printer drop out
    // because the feature has no position there. Stored value 2 comes back as id 5171, just as
    // 5170 is stored as 1.
    if (c.kind == CoreDriverKind::PostScript && c.caps == msdevmodetest::kPsColor && c.core > 142 && c.extra == 0) {
      dm.SetCoreWord(140, 2);
      EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_PS_LANGUAGE_LEVEL, true), 5171);
      EXPECT_EQ(CountReports(u"WARNING: Reverse engineering used to access Microsoft Public Devmode."),
                c.safe ? 0u : 1u);
    }
    // Rebinding reports again.
    pStrategy->Reinitialize(dm.Get());
    EXPECT_EQ(CountReports(kUntested), c.safe ? 0u : 1u);
  }
}

// A word needs two bytes, so position p is allowed if p + 2 does not exceed the smaller of the
// recorded size and dmDriverExtra. With 137 bytes the last position is 135, covering bytes 135 and
// 136. Both limits are tried as the smaller one in turn.
TEST_F(MsDevmodeUsingReverseEngineeringTest, NoWordIsReadOrWrittenOutsideTheRecordedSizeOrDriverExtra) {
  // The size word claims 724 bytes; the DEVMODE holds 137 of them.
  CoreDriverDevmode dm(CoreDriverKind::PostScript, 137);
  dm.SetRecordedSize(724);
  auto pStrategy = Make(msdevmodetest::kPsColor, dm);
  const struct {
    tagFeatureEnum feature;
    // Position 136 has its first byte inside the part and its second outside; 140 lies wholly
    // outside. Checking just the start of the word would let the first one through.
    int position;
  } cases[] = {{FEAT_MS_INTERNAL_NUP, 136}, {FEAT_MS_PS_LANGUAGE_LEVEL, 140}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    const std::u16string message = MessageOf([&] { pStrategy->GetMsFeatureValue(c.feature, false); });
    EXPECT_NE(message.find(kOffset + std::u16string(ordantest::Str(std::to_string(c.position).c_str())) +
                           u", exceeds the private devmode size, 137,"),
              std::u16string::npos)
        << ordantest::Narrow(message);
    EXPECT_NE(MessageOf([&] { pStrategy->SetMsFeatureValue(c.feature, 1, false); }).find(u"could not be set via"),
              std::u16string::npos);
  }
  // The size word itself lies inside: a word ending at the last byte is read.
  EXPECT_EQ(pStrategy->GetMsPrivateDmFeatureValue_Helper(134, 0), 0);
  EXPECT_NE(MessageOf([&] { pStrategy->GetMsPrivateDmFeatureValue_Helper(136, 0); }), u"<no exception>");

  // A recorded size below dmDriverExtra bounds the words as well.
  CoreDriverDevmode small(CoreDriverKind::PostScript, 724);
  small.SetRecordedSize(137);
  // The same strategy now gets the opposite mix, 137 recorded and 724 present, and the limit stays
  // at 137.
  pStrategy->Reinitialize(small.Get());
  EXPECT_NE(MessageOf([&] { pStrategy->GetMsPrivateDmFeatureValue_Helper(136, 0); }), u"<no exception>");
  EXPECT_EQ(pStrategy->GetMsPrivateDmFeatureValue_Helper(135, 0), 0);
}

// A foreign feature is refused in one of two ways. Some features are known to the lookup but have
// position -1 for the other driver kind, and fail the bounds check; others have no record at all
// and are reported as unsupported. Callers get an exception either way, for reading and for
// writing.
TEST_F(MsDevmodeUsingReverseEngineeringTest, FeaturesOfTheOtherDriverKindThrow) {
  CoreDriverDevmode gpd(CoreDriverKind::Gpd, 572), ps(CoreDriverKind::PostScript, 724);
  auto pGpd = Make(msdevmodetest::kPclXlColor, gpd);
  auto pPs = Make(msdevmodetest::kPsColor, ps);
  const struct {
    const char* name;
    MsDevmodeUsingReverseEngineering* strategy;
    tagFeatureEnum feature;
    const char16_t* message;
  } cases[] = {
      {"language level, GPD", pGpd.get(), FEAT_MS_PS_LANGUAGE_LEVEL,
       u"The currenet feature could not be read via reverse engineering because the specified offset, -1, exceeds the "
       u"private devmode size, 572, or if it is -1, then a base-driver specific feature was probably read from the "
       u"wrong base driver."},
      {"output format, GPD", pGpd.get(), FEAT_MS_PS_OUTPUT_FORMAT, u"specified offset, -1,"},
      {"TrueType download, GPD", pGpd.get(), FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION, u"specified offset, -1,"},
      {"mirroring, GPD", pGpd.get(), FEAT_MS_PS_MIRRORED_IMAGE,
       u"Feature, '(unrecognized feature)' (27 as an int), is not a supported Public or Microsoft Private Devmode "
       u"feature."},
      {"error handler, GPD", pGpd.get(), FEAT_MS_PS_SEND_ERROR_HANDLER, u"(26 as an int), is not a supported"},
      {"print optimisation, PostScript", pPs.get(), FEAT_MS_UNI_PRINT_OPTIMIZATION,
       u"(30 as an int), is not a supported"},
      {"quality macro, PostScript", pPs.get(), FEAT_MS_INTERNAL_UNI_QUALITY_MACRO, u"(22 as an int), is not a supported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string message = MessageOf([&] { c.strategy->GetMsFeatureValue(c.feature, false); });
    EXPECT_NE(message.find(c.message), std::u16string::npos) << ordantest::Narrow(message);
    EXPECT_NE(MessageOf([&] { c.strategy->SetMsFeatureValue(c.feature, 0, false); }), u"<no exception>");
  }
  // Three of the features have position -1, and each is read once and written once: 3 x 2 = 6. A
  // new row of that sort adds two to this number.
  EXPECT_EQ(CountReports(u"*Throwing* ExceptionMicrosoftPrivateDevmodeOffsetOutOfBounds"), 6u);
}

// One word holds both settings: 6 means booklet, and other values are the N-up choice. Each setter
// must therefore respect the other's state, and switching one off must not erase the other. The
// last argument selects the value form: true for data model ids such as 7242, false for the number
// as stored, here 2.
TEST_F(MsDevmodeUsingReverseEngineeringTest, NupAndBookletShareOneWord) {
  const struct {
    const char* name;
    ULONGLONG caps;
    CoreDriverKind kind;
    WORD core;
    int position;
  } drivers[] = {{"PostScript", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724, 136},
                 {"GPD", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 572, 24}};
  for (const auto& d : drivers) {
    SCOPED_TRACE(d.name);
    CoreDriverDevmode dm(d.kind, d.core);
    auto pStrategy = Make(d.caps, dm);
    pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 7242, true);
    EXPECT_EQ(dm.CoreWord(d.position), 2);
    EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_INTERNAL_BOOKLET, false), 0);
    // Booklet off while N-up is on writes nothing.
    pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_BOOKLET, 0, false);
    EXPECT_EQ(dm.CoreWord(d.position), 2);
    pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_BOOKLET, 5111, true);
    EXPECT_EQ(dm.CoreWord(d.position), 6);
    // While the word is 6, N-up reads as 0 and not as 6, so the booklet marker never leaks out as
    // an N-up choice.
    EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_INTERNAL_NUP, false), 0);
    EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_INTERNAL_BOOKLET, true), 5111);
    // N-up 0 under booklet keeps 6; booklet 0 then clears it.
    pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 0, false);
    EXPECT_EQ(dm.CoreWord(d.position), 6);
    pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_BOOKLET, 0, false);
    EXPECT_EQ(dm.CoreWord(d.position), 0);
    // Other booklet values write nothing.
    pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 3, false);
    pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_BOOKLET, 2, false);
    EXPECT_EQ(dm.CoreWord(d.position), 3);
  }
}

// Positions count bytes and need not be even: the word at 5 shares byte 5 with the word at 4. A
// bit feature must change its own bit and keep the rest, which is why some rows start from a
// filled word: 0x1000 becomes 0x1010 for the negative image, and 0xFFFF becomes 0xFFFD when the
// error handler goes off. Positions also depend on the printer: halftone sits at 58 for colour PCL
// XL but at 56 for monochrome.
TEST_F(MsDevmodeUsingReverseEngineeringTest, BitsAndWordsOfThePrivateFeatures) {
  const struct {
    const char* name;
    ULONGLONG caps;
    CoreDriverKind kind;
    WORD core;
    tagFeatureEnum feature;
    LONG value;      // DEVMODE value written
    int position;
    WORD word;       // the word after writing into 0xFFFF ^ the mask
    WORD startWord;  // the word before writing
  } cases[] = {
      {"page order", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724, FEAT_MS_PAGE_ORDER, 1, 132, 1, 0},
      {"output format", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724, FEAT_MS_PS_OUTPUT_FORMAT, 3, 124,
       3, 0},
      {"TrueType download", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724,
       FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION, 2, 128, 2, 0},
      {"metafile spooling", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724, FEAT_MS_ADV_PRINTING_FEATURES,
       1, 5, 0x0020, 0},
      {"error handler", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724, FEAT_MS_PS_SEND_ERROR_HANDLER, 0, 4,
       0xFFFD, 0xFFFF},
      {"mirroring", msdevmodetest::kPsColor, CoreDriverKind::PostScript, 724, FEAT_MS_PS_MIRRORED_IMAGE, 1, 4, 0x0004,
       0},
      {"negative", msdevmodetest::kPsMono, CoreDriverKind::PostScript, 724, FEAT_MS_PS_NEGATIVE_IMAGE, 1, 4, 0x1010,
       0x1000},
      // Inverted: a clear bit means on.
      {"metafile spooling, GPD", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 572, FEAT_MS_ADV_PRINTING_FEATURES,
       1, 16, 0xFFEF, 0xFFFF},
      {"metafile spooling off, GPD", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 572,
       FEAT_MS_ADV_PRINTING_FEATURES, 0, 16, 0x0010, 0},
      {"print optimisation, GPD", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 572, FEAT_MS_UNI_PRINT_OPTIMIZATION,
       0, 16, 0x0002, 0},
      {"page order, GPD", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 572, FEAT_MS_PAGE_ORDER, 1, 20, 1, 0},
      {"halftone, colour PCL XL", msdevmodetest::kPclXlColor, CoreDriverKind::Gpd, 572, FEAT_MS_UNI_HALFTONE, 2, 58,
       2, 0},
      {"halftone, monochrome PCL XL", msdevmodetest::kPclXlMono, CoreDriverKind::Gpd, 572, FEAT_MS_UNI_HALFTONE, 1, 56,
       1, 0},
      {"graphics mode, HP-GL/2", msdevmodetest::kHpgl2Color, CoreDriverKind::Gpd, 572, FEAT_MS_UNI_GRAPHICS_MODE, 1,
       52, 1, 0},
      {"edge to edge, monochrome HP-GL/2", msdevmodetest::kHpgl2Mono, CoreDriverKind::Gpd, 560,
       FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE, 1, 56, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreDriverDevmode dm(c.kind, c.core);
    // The start word is what makes the untouched bits visible; from zero, a setter that overwrote
    // the whole word would pass for the bits that it sets.
    dm.SetCoreWord(c.position, c.startWord);
    auto pStrategy = Make(c.caps, dm);
    pStrategy->SetMsFeatureValue(c.feature, c.value, false);
    EXPECT_EQ(dm.CoreWord(c.position), c.word);
    // Reading back through the strategy catches an inversion applied on one side only, which the
    // raw word alone would not show.
    EXPECT_EQ(pStrategy->GetMsFeatureValue(c.feature, false), c.value);
  }
}

// The public field has no value for the rotated form, so it is stored as landscape, 2, plus bit
// 0x2 of the private word at 5. Reading combines the two into 3, or id 5012.
TEST_F(MsDevmodeUsingReverseEngineeringTest, RotatedLandscapeIsLandscapePlusABit) {
  CoreDriverDevmode dm(CoreDriverKind::PostScript, 724);
  auto pStrategy = Make(msdevmodetest::kPsColor, dm);
  pStrategy->SetMsFeatureValue(FEAT_MS_ORIENTATION, 5012, true);
  EXPECT_EQ(dm.Get()->dmOrientation, 2);
  EXPECT_NE(dm.CoreWord(5) & 0x2, 0);
  EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_ORIENTATION, false), 3);
  EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_ORIENTATION, true), 5012);
  // Plain landscape has to clear the bit as well. If it stayed set, dmOrientation would be 2 again
  // but the next read would still give the rotated form.
  pStrategy->SetMsFeatureValue(FEAT_MS_ORIENTATION, 2, false);
  EXPECT_EQ(dm.CoreWord(5) & 0x2, 0);
  EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_ORIENTATION, true), 5011);

  // A GPD driver keeps orientation in the public field alone.
  CoreDriverDevmode gpd(CoreDriverKind::Gpd, 572);
  auto pGpd = Make(msdevmodetest::kPclXlColor, gpd);
  pGpd->SetMsFeatureValue(FEAT_MS_ORIENTATION, 5011, true);
  EXPECT_EQ(gpd.Get()->dmOrientation, 2);
  EXPECT_EQ(gpd.CoreWord(5), 0);
}

TEST_F(MsDevmodeUsingReverseEngineeringTest, QualityMacroMarksCustom) {
  CoreDriverDevmode dm(CoreDriverKind::Gpd, 572);
  auto pStrategy = Make(msdevmodetest::kPclXlColor, dm);
  // The macro is a 32-bit number over the words at 28 and 30, low word first, so -1 fills both
  // with 0xFFFF.
  pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_UNI_QUALITY_MACRO, -1, false);
  EXPECT_EQ(dm.CoreWord(28), 0xFFFF);
  EXPECT_EQ(dm.CoreWord(30), 0xFFFF);
  EXPECT_EQ(pStrategy->GetMsFeatureValue(FEAT_MS_INTERNAL_UNI_QUALITY_MACRO, false), -1);
  // A small value must still rewrite the high word. With 0xFFFF left at 30, the stored 2 would
  // read back as 0xFFFF0002, which is -65534.
  pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_UNI_QUALITY_MACRO, 2, false);
  EXPECT_EQ(dm.CoreWord(28), 2);
  EXPECT_EQ(dm.CoreWord(30), 0);
}

// The private mode and the public dmColor must agree, so one set call writes both: 5970 gives word
// 1 and dmColor 2 (colour), the other two ids give word 0 and dmColor 1 (monochrome). The rows
// share one DEVMODE, so the third also proves the way back from colour. dmFields keeps its bits
// throughout.
TEST_F(MsDevmodeUsingReverseEngineeringTest, ColourPrintingModeSetsThePublicColour) {
  CoreDriverDevmode dm(CoreDriverKind::Gpd, 572);
  auto pStrategy = Make(msdevmodetest::kPclXlColor, dm);
  const DWORD dwFields = dm.Get()->dmFields;
  const struct {
    LONG value;
    WORD word;
    SHORT color;
  } cases[] = {{5971, 0, 1}, {5970, 1, 2}, {5972, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    pStrategy->SetMsFeatureValue(FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, c.value, true);
    // This is 56, the word right before the halftone word at 58 on the same kind of printer.
    EXPECT_EQ(dm.CoreWord(48 + 8), c.word);
    EXPECT_EQ(dm.Get()->dmColor, c.color);
    EXPECT_EQ(dm.Get()->dmFields, dwFields);
  }
}

// A missing offset table is accepted silently for the XPS printer but reported for the raster one.
// In both cases the strategy stays usable, and features with a public field are served from there.
TEST_F(MsDevmodeUsingReverseEngineeringTest, DriversWithoutAnOffsetTableUseThePublicFields) {
  CoreDriverDevmode dm(CoreDriverKind::Gpd, 572);
  dm.Get()->dmCopies = 7;
  auto pXps = Make(msdevmodetest::kXpsGpdUiColor, dm);
  EXPECT_EQ(pXps->GetGpdOffsetTable(), nullptr);
  EXPECT_EQ(pXps->GetMsFeatureValue(FEAT_MS_COPIES, false), 7);
  EXPECT_EQ(CountReports(u"No OEM-defined GPD Feature Offset table"), 0u);
  // A GPD-table feature goes to the public helper, which has no field for it.
  EXPECT_EQ(pXps->GetMsFeatureValue(FEAT_MS_UNI_HALFTONE, false), 0);
  EXPECT_EQ(CountReports(u"'(unrecognized feature)' (33 as an int), is not a supported Public"), 1u);

  recordedreports::ClearReports();
  auto pRaster = Make(msdevmodetest::kRasterColor, dm);
  EXPECT_EQ(pRaster->GetGpdOffsetTable(), nullptr);
  EXPECT_EQ(CountReports(u"MsDevmodeUsingReverseEngineering(): No OEM-defined GPD Feature Offset table has been "
                         u"provided for this PDL.  Please add one in MsDevmodeUsingReverseEngineering.cpp!"),
            1u);
  // Available are the features the driver kind has a record for; advanced
  // printing has none on a raster driver, so it cannot be read and is not.
  EXPECT_TRUE(pRaster->IsMsFeatureAvailable(FEAT_MS_COPIES));
  EXPECT_FALSE(pRaster->IsMsFeatureAvailable(FEAT_MS_ADV_PRINTING_FEATURES));
  EXPECT_THROW(pRaster->GetMsFeatureValue(FEAT_MS_ADV_PRINTING_FEATURES, true), OrdanException);
  CoreDriverDevmode oPsDm(CoreDriverKind::PostScript, 724);
  auto pPs = Make(msdevmodetest::kPsColor, oPsDm);
  EXPECT_TRUE(pPs->IsMsFeatureAvailable(FEAT_MS_ADV_PRINTING_FEATURES));
}

// Behind a public part shorter than DEVMODEW the core driver's data would
// overlap the public fields: such a DEVMODE has none, so no write can change
// its dmSize or dmDriverExtra. Every byte is 0xFF, so every size word reads
// as 0xFFFF and every bit is set.
TEST_F(MsDevmodeUsingReverseEngineeringTest, APublicPartShorterThanItsFieldsHasNoPrivateData) {
  // Private data starts dmSize bytes into the DEVMODE, while dmSize itself lies at byte 68 and
  // dmDriverExtra at 70. With a size of 63, the word at 5 would land on 63 + 5 = 68, dmSize
  // itself; with 66, the word at 4 would land on dmDriverExtra. 219 is one byte short of the full
  // 220.
  for (const WORD kwSize : {WORD(63), WORD(66), WORD(219)}) {
    SCOPED_TRACE(kwSize);
    constexpr WORD kwDriverExtra = 220;
    // At least 63 + 220 = 283 bytes, so writing the header fields through the full struct type
    // stays inside the buffer.
    std::vector<BYTE> vBytes(size_t(kwSize) + kwDriverExtra, 0xFF);
    auto* pDm = reinterpret_cast<DEVMODEW*>(vBytes.data());
    pDm->dmSize = kwSize;
    pDm->dmDriverExtra = kwDriverExtra;
    auto pStrategy =
        std::make_unique<MsDevmodeUsingReverseEngineering>(Printer(msdevmodetest::kPsColor), pDm, 0);
    EXPECT_FALSE(pStrategy->IsBaseDriverSafeForReverseEngineering());
    EXPECT_NE(MessageOf([&] { pStrategy->GetMsPrivateDmFeatureValue_Helper(4, 0); }), u"<no exception>");
    // Rotated landscape sets the bit of the word at 5, landscape clears it.
    for (const LONG klOrientation : {3L, 2L}) {
      // Whether the call throws is left open here; what counts is that the two size fields survive
      // it.
      try {
        pStrategy->SetMsFeatureValue(FEAT_MS_ORIENTATION, klOrientation, false);
      } catch (const OrdanException&) {
      }
      EXPECT_EQ(pDm->dmSize, kwSize);
      EXPECT_EQ(pDm->dmDriverExtra, kwDriverExtra);
    }
    // The rule must hold after rebinding too, not just after construction.
    pStrategy->Reinitialize(pDm);
    EXPECT_NE(MessageOf([&] { pStrategy->SetMsFeatureValue(FEAT_MS_ADV_PRINTING_FEATURES, 0, false); }),
              u"<no exception>");
    EXPECT_EQ(pDm->dmSize, kwSize);
    EXPECT_EQ(pDm->dmDriverExtra, kwDriverExtra);
  }
}

// An unknown core size does not block a write. With 716 bytes the word at 140 is in range, so 5170
// is stored as 1, and the one trace of the risk is the report.
TEST_F(MsDevmodeUsingReverseEngineeringTest, WritingUnsafelyWarns) {
  CoreDriverDevmode dm(CoreDriverKind::PostScript, 716);
  auto pStrategy = Make(msdevmodetest::kPsColor, dm);
  recordedreports::ClearReports();
  pStrategy->SetMsFeatureValue(FEAT_MS_PS_LANGUAGE_LEVEL, 5170, true);
  EXPECT_EQ(dm.CoreWord(140), 1);
  EXPECT_EQ(CountReports(u"DANGER: Reverse engineering is being used to WRITE Microsoft Public Devmode."), 1u);
}

}  // namespace
