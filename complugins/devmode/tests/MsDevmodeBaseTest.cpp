/*
 * Checks MsDevmodeBase through a small subclass that answers its virtual calls from a list and
 * from the public DEVMODE fields. The tests make a printer from capability bits, build one or more
 * probes over a DEVMODE and look at the feature rows, value tables, translations, defaults or
 * fields that result. Probes of one test mostly share the fixture's DEVMODE, so what one writes
 * the others read. Recorded reports add up until they are cleared, so the place of a clear or a
 * count among the calls matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CoreDriverDevmode.h"
#include "MsDevmodeBase.h"
#include "MsDevmodeTestPrinters.h"

namespace {

using namespace DataModelIds;
using msdevmodetest::MsDevmodePrinterTest;
using recordedreports::CountReports;
using recordedreports::MessageOf;

// The base with a strategy that answers availability from a list and reads
// and writes public fields only.
class MsDevmodeProbe : public MsDevmodeBase {
 public:
  MsDevmodeProbe(HANDLE hPrinter, DEVMODEW* pDm, std::set<int> unavailable = {})
      : MsDevmodeBase(hPrinter, pDm), m_unavailable(std::move(unavailable)) {
    // Pruning asks IsMsFeatureAvailable, a virtual call that reaches this class only after the
    // base constructor has ended. It also needs m_unavailable, which is filled by the time this
    // body runs.
    ValidateVectorOfFeaturesBeforeAddingToDataModel();
  }
  // Goes through m_pDm at each call, so the probe follows a later Reinitialize. With a null
  // DEVMODE the helper throws.
  LONG GetMsFeatureValue(tagFeatureEnum eFeature, bool fAsValueEnum) override {
    return GetPublicDmFeatureValue_Helper(m_pDm, eFeature, fAsValueEnum);
  }
  void SetMsFeatureValue(tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) override {
    SetPublicDmFeatureValue_Helper(m_pDm, eFeature, lValue, fIsValueEnum);
  }
  bool IsMsFeatureAvailable(tagFeatureEnum eFeature) override { return m_unavailable.count(eFeature) == 0; }
  // Keeps the vector's order, so a comparison with an expected list checks the order of the rows
  // as well as which ones are there.
  std::vector<int> Rows() const {
    std::vector<int> rows;
    for (const MsFeatureRow& krRow : GetVectorOfFeatures()) rows.push_back(krRow.iTableRow);
    return rows;
  }

 private:
  std::set<int> m_unavailable;
};

class MsDevmodeBaseTest : public MsDevmodePrinterTest {
 protected:
  // One PostScript DEVMODE serves the PCL, HP-GL/2 and XPS printers too, because the probe touches
  // public fields only and the driver is told by the printer's capabilities. The test framework
  // builds a new fixture for each test, so changes do not carry over to the next one.
  CoreDriverDevmode m_dm{CoreDriverKind::PostScript, 724};
};

// The lists are complete: a new table row whose masks fit one of these drivers must be added to
// that driver's list, at its place in the order.
TEST_F(MsDevmodeBaseTest, TheVectorHoldsTheRowsWhoseMasksFitTheDriver) {
  const struct {
    const char* name;
    ULONGLONG caps;
    std::vector<int> rows;
  } cases[] = {
      // Colour PCL XL: not row 32 (HP-GL/2 only), no PostScript rows.
      {"colour PCL XL", msdevmodetest::kPclXlColor,
       {0, 1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27, 28, 29, 33, 34, 35, 36}},
      // Monochrome PostScript: no ICM rows, the monochrome colour row.
      {"monochrome PostScript", msdevmodetest::kPsMono,
       {0, 1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 25, 26, 27, 28, 29}},
      {"colour HP-GL/2", msdevmodetest::kHpgl2Color,
       {0, 1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27, 28, 29, 32, 33, 34, 35, 36}},
      {"colour XPS over the GPD interface", msdevmodetest::kXpsGpdUiColor,
       {1, 7, 17, 18, 19, 21, 23, 24, 25, 26, 27, 28, 29}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MsDevmodeProbe probe(Printer(c.caps), m_dm.Get());
    EXPECT_EQ(probe.Rows(), c.rows);
  }
}

TEST_F(MsDevmodeBaseTest, ValueTablesFollowTheDriver) {
  const struct {
    const char* name;
    ULONGLONG caps;
    int orientation, sides, resolution;  // table numbers; 0: none
  } cases[] = {
      {"PostScript", msdevmodetest::kPsColor, 5, 7, 17},
      {"PCL XL", msdevmodetest::kPclXlColor, 6, 8, 19},
      {"HP-GL/2", msdevmodetest::kHpgl2Mono, 6, 8, 18},
      {"XPS over the GPD interface", msdevmodetest::kXpsGpdUiColor, 6, 8, 20},
      {"XPS over the PostScript interface", msdevmodetest::kXpsPsUiColor, 5, 7, 17},
      {"raster", msdevmodetest::kRasterColor, 0, 8, 0},
      {"XPS on the GPD core driver", DRVCAP_BASE_UNIDRV | DRVCAP_PDL_XPS | DRVCAP_COLOR, 6, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the probe is built, since the report counted below is made during
    // construction.
    recordedreports::ClearReports();
    MsDevmodeProbe probe(Printer(c.caps), m_dm.Get());
    // Null means either that the feature has no row or that its row has no table. The resolution
    // check further down therefore looks for the row itself.
    auto table = [&](tagFeatureEnum eFeature) -> const MsDmValueRow* {
      for (const MsFeatureRow& krRow : probe.GetVectorOfFeatures())
        if (krRow.eFeature == eFeature) return krRow.pValueTable;
      return nullptr;
    };
    EXPECT_EQ(table(FEAT_MS_ORIENTATION), MsDevmodeTables::GetValueTable(c.orientation));
    EXPECT_EQ(table(FEAT_MS_INTERNAL_SIDES_IMAGED), MsDevmodeTables::GetValueTable(c.sides));
    EXPECT_EQ(table(FEAT_MS_RESOLUTION), MsDevmodeTables::GetValueTable(c.resolution));
    // The raster printer, with resolution 0, must give one report; PCL XL, with table 19, none.
    EXPECT_EQ(CountReports(u"MsDevmodeBase(): No value data table has been provided for this PDL."),
              c.resolution == 0 ? 1u : 0u);
    // An option feature without its table cannot pass for an integer one:
    // resolution is then no platform feature of the driver at all.
    bool fResolutionRow = false;
    for (const MsFeatureRow& krRow : probe.GetVectorOfFeatures())
      fResolutionRow = fResolutionRow || krRow.eFeature == FEAT_MS_RESOLUTION;
    EXPECT_EQ(fResolutionRow, c.resolution != 0);
    // Integer features have no table, option features one.
    for (const MsFeatureRow& krRow : probe.GetVectorOfFeatures()) {
      // The paper features are tested as a range, which relies on the enum keeping the internal
      // paper size, its length and whatever lies between them together. An option feature placed
      // between them would be taken for an integer one here.
      const bool fInteger = krRow.eFeature == FEAT_MS_SCALE || krRow.eFeature == FEAT_MS_COPIES ||
                            krRow.eFeature == FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE ||
                            (krRow.eFeature >= FEAT_MS_INTERNAL_PAPER_SIZE &&
                             krRow.eFeature <= FEAT_MS_INTERNAL_PAPER_LENGTH) ||
                            krRow.eFeature == FEAT_MS_INTERNAL_MEDIA_TYPE;
      // Resolution was settled above. For the raster printer this loop also shows that there is no
      // orientation row: its null table would make it count as an integer feature.
      if (krRow.eFeature != FEAT_MS_RESOLUTION) {
        EXPECT_EQ(krRow.pValueTable == nullptr, fInteger) << krRow.iTableRow;
      }
    }
  }
}

// Availability is the one difference between the two probes of a case, so the rows missing from
// the second are those that pruning took out. An unavailable feature need not remove anything, as
// the XPS case shows.
TEST_F(MsDevmodeBaseTest, FeaturesTheStrategyCannotSetArePruned) {
  const struct {
    const char* name;
    ULONGLONG caps;
    std::set<int> unavailable;
    std::set<int> removed;  // features
    // The expected counts match the features removed: four reports for PCL XL, two for PostScript,
    // none for XPS. The negative image has a message of its own and is counted apart.
    size_t emfReports, monoReports;
  } cases[] = {
      {"metafile spooling off, PCL XL", msdevmodetest::kPclXlColor, {FEAT_MS_ADV_PRINTING_FEATURES},
       {FEAT_MS_PAGE_ORDER, FEAT_MS_ADV_PRINTING_FEATURES, FEAT_MS_INTERNAL_NUP, FEAT_MS_INTERNAL_BOOKLET}, 4, 0},
      {"metafile spooling off, PostScript", msdevmodetest::kPsColor, {FEAT_MS_ADV_PRINTING_FEATURES},
       {FEAT_MS_PAGE_ORDER, FEAT_MS_ADV_PRINTING_FEATURES}, 2, 0},
      {"metafile spooling off, XPS", msdevmodetest::kXpsGpdUiColor, {FEAT_MS_ADV_PRINTING_FEATURES}, {}, 0, 0},
      {"negative image off, monochrome PostScript", msdevmodetest::kPsMono, {FEAT_MS_PS_NEGATIVE_IMAGE},
       {FEAT_MS_PS_NEGATIVE_IMAGE}, 0, 1},
      {"everything available", msdevmodetest::kPsMono, {}, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recordedreports::ClearReports();
    // Both probes use one printer handle, so their capabilities are equal. The reports of both
    // constructors are counted together, and the probe with everything available adds none, as the
    // last case proves.
    HANDLE h = Printer(c.caps);
    MsDevmodeProbe all(h, m_dm.Get());
    MsDevmodeProbe pruned(h, m_dm.Get(), c.unavailable);
    std::vector<int> expected;
    // Taken from the unpruned vector in its own order, so pruning must also leave the remaining
    // rows in sequence.
    for (const MsFeatureRow& krRow : all.GetVectorOfFeatures())
      if (c.removed.count(krRow.eFeature) == 0) expected.push_back(krRow.iTableRow);
    EXPECT_EQ(pruned.Rows(), expected);
    EXPECT_EQ(CountReports(u"is currently not settable, omitting from vector of features."), c.emfReports);
    EXPECT_EQ(CountReports(u"Monochrome only feature, 'FEAT_MS_PS_NEGATIVE_IMAGE' (28 as an int)"), c.monoReports);
  }
}

// Three kinds of value are translated: the number stored in the DEVMODE, the model's value number
// and the core driver's keyword. The closing bool of the keyword helpers says which of the two
// numbers is meant, true for the value number.
TEST_F(MsDevmodeBaseTest, ValuesTranslateBetweenDevmodeModelAndCoreDriver) {
  MsDevmodeProbe ps(Printer(msdevmodetest::kPsColor), m_dm.Get());
  MsDevmodeProbe pclxl(Printer(msdevmodetest::kPclXlColor), m_dm.Get());

  // Shared DEVMODE values read as the earlier row.
  EXPECT_EQ(pclxl.GetValueEnumFromMsDmValue_Helper(FEAT_MS_COLOR_MODE, 1), 5971);
  // The probe reads this same DEVMODE, so the field set here is what the next call translates.
  m_dm.Get()->dmColor = 1;
  EXPECT_EQ(pclxl.GetMsFeatureValue(FEAT_MS_COLOR_MODE, true), 5971);
  EXPECT_EQ(pclxl.GetValueEnumFromMsDmValue_Helper(FEAT_MS_INTERNAL_NUP, 0), 7240);

  // Keywords ignore ASCII case, in both directions the first row wins.
  const struct {
    const char* keyword;
    // The dm column is the answer with false as last argument, the value column the one with true:
    // "duplextumble" gives 3 and 5422.
    LONG dm, value;
  } keywords[] = {{"None", 1, 5420}, {"none", 1, 5420}, {"NONE", 1, 5420}, {"duplextumble", 3, 5422}};
  for (const auto& k : keywords) {
    SCOPED_TRACE(k.keyword);
    EXPECT_EQ(ps.GetFeatureValueFromIPrintCoreHelperValue_Helper(FEAT_MS_INTERNAL_SIDES_IMAGED, k.keyword, false), k.dm);
    EXPECT_EQ(ps.GetFeatureValueFromIPrintCoreHelperValue_Helper(FEAT_MS_INTERNAL_SIDES_IMAGED, k.keyword, true),
              k.value);
  }
  // The keyword depends on the driver's table: PostScript answers in its own words here, while the
  // PCL XL probe below gives "VERTICAL" for a DEVMODE value of 2.
  EXPECT_STREQ(ps.GetIPrintCoreHelperValueFromFeatureValue_Helper(FEAT_MS_INTERNAL_SIDES_IMAGED, 5421, true),
               "DuplexNoTumble");
  EXPECT_STREQ(pclxl.GetIPrintCoreHelperValueFromFeatureValue_Helper(FEAT_MS_INTERNAL_SIDES_IMAGED, 2, false),
               "VERTICAL");
  EXPECT_STREQ(pclxl.GetIPrintCoreHelperValueFromFeatureValue_Helper(FEAT_MS_INTERNAL_BOOKLET, 0, false), "1");
  // A resolution is one number with dmPrintQuality in the high 16 bits and dmYResolution in the
  // low ones: 600 * 65536 + 1200 = 39322800.
  EXPECT_EQ(ps.GetMsDmValueFromValueEnum_Helper(FEAT_MS_RESOLUTION, 5024), 39322800);
  // Integer features pass through.
  EXPECT_EQ(ps.GetMsDmValueFromValueEnum_Helper(FEAT_MS_COPIES, 7), 7);
  EXPECT_EQ(ps.GetValueEnumFromMsDmValue_Helper(FEAT_MS_COPIES, 7), 7);

  // An unknown DEVMODE value gives the default and a debug line.
  recordedreports::ClearReports();
  // 9 has no row in the ICM method table, so the answer is 5073, the same default that the test of
  // the defaults expects for this feature.
  EXPECT_EQ(ps.GetValueEnumFromMsDmValue_Helper(FEAT_MS_ICM_METHOD, 9), 5073);
  EXPECT_EQ(CountReports(u"GetValueEnumFromMsDmValue_Helper() failed for Feature: FEAT_MS_ICM_METHOD, Value: 9"), 1u);
  // Falling back to the default must not be reported as a failure.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  const struct {
    const char* name;
    // The calls are stored and run later by MessageOf. They capture the probes by reference, which
    // works because the probes live in the same scope as this array.
    std::function<void()> call;
    // Searched for as a part of the whole message, so it must be spelled exactly as the code under
    // test writes it.
    const char16_t* message;
  } failures[] = {
      {"value number without a row",
       [&] { ps.GetMsDmValueFromValueEnum_Helper(FEAT_MS_ICM_METHOD, 1234); },
       u"GetMsDmValueValueFromValueEnum_Helper() failed for Feature: FEAT_MS_ICM_METHOD, Value: 1234 (as int)"},
      {"unknown keyword",
       [&] { ps.GetFeatureValueFromIPrintCoreHelperValue_Helper(FEAT_MS_INTERNAL_SIDES_IMAGED, "Sideways", true); },
       u"GetFeatureValueFromIPrintCoreHelperValue_Helper() failed for FEAT_MS_INTERNAL_SIDES_IMAGED, Sideways"},
      {"keyword of a feature without keywords",
       [&] { ps.GetFeatureValueFromIPrintCoreHelperValue_Helper(FEAT_MS_COLLATION, "Collated", true); },
       u"GetFeatureValueFromIPrintCoreHelperValue_Helper() failed for FEAT_MS_COLLATION, Collated"},
      {"null keyword",
       [&] { ps.GetFeatureValueFromIPrintCoreHelperValue_Helper(FEAT_MS_INTERNAL_SIDES_IMAGED, nullptr, true); },
       u"pValue passed to GetFeatureValueFromIPrintCoreHelperValue_Helper() is NULL"},
      {"value without keyword",
       [&] { ps.GetIPrintCoreHelperValueFromFeatureValue_Helper(FEAT_MS_TRUE_TYPE_OPTION, 5053, true); },
       u"GetIPrintCoreHelperValueFromFeatureValue() failed for Feature: FEAT_MS_TRUE_TYPE_OPTION, Value: 5053 (as int)"},
      {"feature outside the vector",
       [&] { pclxl.GetDmValueTable_Helper(FEAT_MS_PS_LANGUAGE_LEVEL); },
       u"Feature, '(unrecognized feature)' (25 as an int), is not a supported Public or Microsoft Private Devmode "
       u"feature."},
      {"default of an integer feature",
       [&] {
         bool fFound = false;
         ps.GetMsOptionFeatureDefaultValueAsValueEnum(FEAT_MS_COPIES, fFound);
       },
       u"Feature, 'FEAT_MS_COPIES' (5 as an int), is an integer feature, not an option feature."},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    // The streamed text is evaluated only when the check fails, and then runs the call a second
    // time, so the calls must be repeatable.
    EXPECT_NE(MessageOf(f.call).find(f.message), std::u16string::npos) << ordantest::Narrow(MessageOf(f.call));
  }
}

// A feature that is not in the driver's vector gives 0 and not found without throwing, unlike the
// integer feature in the failure table above, which throws.
TEST_F(MsDevmodeBaseTest, DefaultsAreTheFirstRowsOfTheValueTables) {
  MsDevmodeProbe ps(Printer(msdevmodetest::kPsColor), m_dm.Get());
  const struct {
    tagFeatureEnum feature;
    LONG dm, value;
    bool found;
  } cases[] = {
      {FEAT_MS_PS_LANGUAGE_LEVEL, 3, 5172, true},
      {FEAT_MS_ICM_METHOD, 4, 5073, true},
      {FEAT_MS_RESOLUTION, 39322200, 5023, true},
      {FEAT_MS_ADV_PRINTING_FEATURES, 0, 5150, true},
      {FEAT_MS_UNI_HALFTONE, 0, 0, false},  // not a feature of this driver
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feature);
    // Starts as the opposite of the expected answer, so a call that does not set the flag fails
    // the check. It is turned round again before the second call for the same reason.
    bool fFound = !c.found;
    EXPECT_EQ(ps.GetMsOptionFeatureDefaultValueAsDmValue(c.feature, fFound), c.dm);
    EXPECT_EQ(fFound, c.found);
    fFound = !c.found;
    EXPECT_EQ(ps.GetMsOptionFeatureDefaultValueAsValueEnum(c.feature, fFound), c.value);
    EXPECT_EQ(fFound, c.found);
  }
}

TEST_F(MsDevmodeBaseTest, PublicFieldsAreReadAndWrittenWithTheirBits) {
  MsDevmodeProbe ps(Printer(msdevmodetest::kPsColor), m_dm.Get());
  MsDevmodeProbe pclxl(Printer(msdevmodetest::kPclXlColor), m_dm.Get());
  DEVMODEW* pDm = m_dm.Get();
  // Starting from no bits shows exactly which ones a write adds.
  pDm->dmFields = 0;

  // One value number fills two fields and sets both their bits: 5024 stands for 39322800, which
  // splits into 600 and 1200. The reads afterwards put the two halves together again.
  ps.SetMsFeatureValue(FEAT_MS_RESOLUTION, 5024, true);
  EXPECT_EQ(pDm->dmPrintQuality, 600);
  EXPECT_EQ(pDm->dmYResolution, 1200);
  EXPECT_EQ(pDm->dmFields, DWORD(DM_PRINTQUALITY | DM_YRESOLUTION));
  EXPECT_EQ(ps.GetMsFeatureValue(FEAT_MS_RESOLUTION, false), 39322800);
  EXPECT_EQ(ps.GetMsFeatureValue(FEAT_MS_RESOLUTION, true), 5024);

  const struct {
    tagFeatureEnum feature;
    LONG value;
    // Compared for equality with the whole of dmFields, which is cleared in each round, so a write
    // that sets a second bit fails as well.
    DWORD bit;
  } cases[] = {
      {FEAT_MS_ORIENTATION, 2, DM_ORIENTATION},
      {FEAT_MS_SCALE, 50, DM_SCALE},
      {FEAT_MS_COPIES, 3, DM_COPIES},
      {FEAT_MS_COLLATION, 0, DM_COLLATE},
      {FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE, 261, DM_DEFAULTSOURCE},
      {FEAT_MS_COLOR_MODE, 1, DM_COLOR},
      {FEAT_MS_INTERNAL_SIDES_IMAGED, 3, DM_DUPLEX},
      {FEAT_MS_TRUE_TYPE_OPTION, 2, DM_TTOPTION},
      {FEAT_MS_ICM_METHOD, 3, DM_ICMMETHOD},
      {FEAT_MS_ICM_INTENT, 4, DM_ICMINTENT},
      {FEAT_MS_INTERNAL_MEDIA_TYPE, 257, DM_MEDIATYPE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feature);
    pDm->dmFields = 0;
    ps.SetMsFeatureValue(c.feature, c.value, false);
    EXPECT_EQ(pDm->dmFields, c.bit);
    EXPECT_EQ(ps.GetMsFeatureValue(c.feature, false), c.value);
  }
  // Written with the low 16 bits, read back signed.
  ps.SetMsFeatureValue(FEAT_MS_COPIES, 0x1FFFF, false);
  // The low 16 bits of 0x1FFFF are 0xFFFF, which is -1 in the signed field. This value stays in
  // the DEVMODE and is expected again at the end of the test.
  EXPECT_EQ(pDm->dmCopies, -1);

  // PCL XL leaves scaling to the printer: nothing written.
  pDm->dmScale = 100;
  // A bit that has nothing to do with scaling is set beforehand, so the check sees both a scale
  // bit wrongly added and an existing bit wrongly lost.
  pDm->dmFields = DM_COPIES;
  pclxl.SetMsFeatureValue(FEAT_MS_SCALE, 50, false);
  EXPECT_EQ(pDm->dmScale, 100);
  EXPECT_EQ(pDm->dmFields, DWORD(DM_COPIES));

  // Paper and features without a public field are reported, nothing written.
  recordedreports::ClearReports();
  // A copy of the whole public structure is compared bytewise, so a stray write to any field,
  // dmFields included, is noticed.
  const DEVMODEW before = *pDm;
  ps.SetMsFeatureValue(FEAT_MS_INTERNAL_PAPER_SIZE, 1, false);
  ps.SetMsFeatureValue(FEAT_MS_INTERNAL_NUP, 1, false);
  EXPECT_EQ(std::memcmp(&before, pDm, sizeof(before)), 0);
  EXPECT_EQ(CountReports(u"Feature, 'FEAT_MS_INTERNAL_PAPER_SIZE' (12 as an int), could not be set because it is not "
                         u"a supported Public or Microsoft Private Devmode feature in this scenario."),
            1u);
  EXPECT_EQ(CountReports(u"'FEAT_MS_INTERNAL_NUP' (19 as an int), could not be set"), 1u);
  // Paper size can be read through this helper although it cannot be set. N-up has no public
  // field, so reading it gives 0 and a report.
  EXPECT_EQ(ps.GetMsFeatureValue(FEAT_MS_INTERNAL_PAPER_SIZE, false), pDm->dmPaperSize);
  EXPECT_EQ(ps.GetMsFeatureValue(FEAT_MS_INTERNAL_NUP, false), 0);
  EXPECT_EQ(CountReports(u"Feature, 'FEAT_MS_INTERNAL_NUP' (19 as an int), is not a supported Public or Microsoft "
                         u"Private Devmode feature."),
            1u);
  // Starts true, so the false below must come from the helper.
  bool fFound = true;
  EXPECT_EQ(ps.GetPublicDmFeatureValue_Helper(pDm, FEAT_MS_INTERNAL_NUP, false, &fFound), 0);
  EXPECT_FALSE(fFound);
  // The -1 is the copy count written above. Since a stored value may be negative or 0, the flag
  // and not the value tells whether the feature has a field.
  EXPECT_EQ(ps.GetPublicDmFeatureValue_Helper(pDm, FEAT_MS_COPIES, false, &fFound), -1);
  EXPECT_TRUE(fFound);
}

TEST_F(MsDevmodeBaseTest, AnEmptyDevmodeIsReportedAndNamesAreCutAtCharacter31) {
  HANDLE h = Printer(msdevmodetest::kPsColor);
  DEVMODEW* pDm = m_dm.Get();
  // Fills all 32 characters and leaves no terminator. The constructor then cuts the names in the
  // caller's own DEVMODE: character 31 becomes 0 and character 30 is kept.
  for (WCHAR& c : pDm->dmDeviceName) c = u'D';
  for (WCHAR& c : pDm->dmFormName) c = u'F';
  MsDevmodeProbe probe(h, pDm);
  EXPECT_EQ(pDm->dmDeviceName[31], 0);
  EXPECT_EQ(pDm->dmDeviceName[30], u'D');
  EXPECT_EQ(pDm->dmFormName[31], 0);
  // Cutting the names is not reported as a failure.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Construction with a null DEVMODE is allowed and makes two reports; the exception comes with
  // the first read of a feature.
  MsDevmodeProbe none(h, nullptr);
  EXPECT_EQ(CountReports(u"pDm && pDm->dmSize"), 1u);
  EXPECT_EQ(CountReports(u"has been created with an invalid or uninitialized devmode"), 1u);
  EXPECT_EQ(MessageOf([&] { none.GetMsFeatureValue(FEAT_MS_COPIES, false); }),
            u"pDm passed to GetPublicDmFeatureValue_Helper() is NULL");
  // Binding a usable DEVMODE brings the same probe back to work, without building a new one.
  none.Reinitialize(pDm);
  EXPECT_EQ(none.GetMsFeatureValue(FEAT_MS_COPIES, false), 1);
  // A DEVMODE of its own, so the fixture's keeps its size. The pointer is valid here, and dmSize 0
  // alone makes it count as uninitialized.
  CoreDriverDevmode empty(CoreDriverKind::PostScript, 724);
  empty.Get()->dmSize = 0;
  none.Reinitialize(empty.Get());
  // The wording differs from the constructor's report, so the earlier one does not add to this
  // count.
  EXPECT_EQ(CountReports(u"has been reinitialized with an invalid or uninitialized devmode"), 1u);
}

}  // namespace
