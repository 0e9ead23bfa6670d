/*
 * Checks how spooler forms and a stored paper record end up as page sizes of a data model, and how
 * model sizes travel back to the spooler as forms. A test prepares forms or cache bytes, binds a
 * capabilities object to the fixture's printer, runs a step through the TA accessor and then asks
 * the model's MediaHandler for ids, form names and custom sizes. Forms belong to the printer and
 * outlast one capabilities object or model, so loops that reuse the printer must tell their own
 * forms from earlier ones. Forms are measured in thousandths of a millimetre, cached papers in
 * tenths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../datamodel/Handlers/tests/SupportedPaths.h"
#include "ByteBuffer.h"
#include "CForms.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceCapabilityRecords.h"
#include "Dimension.h"
#include "Forms.h"
#include "MSDeviceCapabilities.h"
#include "MediaHandler.h"
#include "PageSize.h"
#include "SettingIdentifier.h"
#include "TestText.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace {

using namespace DevCapsRecords;
using TA = MSDeviceCapabilitiesTestAccess;
using devcapstest::DevcapsModel;
using ordantest::Str;
namespace DM = DataModelIds;

// Lets the tables below hold size values as plain numbers, such as 6434, next to named
// enumerators.
DM::tagValueEnum Value(int32_t i) { return static_cast<DM::tagValueEnum>(i); }

class MSDeviceCapabilitiesFormsTest : public devcapstest::DevcapsPrinterTest {
 protected:
  void SetUp() override {
    DevcapsPrinterTest::SetUp();
    // English texts are loaded after the base set-up, because form names such as "Letter" are
    // compared as literal text further down.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    TextResourceLoader::ForgetThreadsForTesting();
    DevcapsPrinterTest::TearDown();
  }

  // A form of the spooler stand-in; its paper id is its place in the list.
  WORD AddForm(const std::u16string& krstrName, LONG cx, LONG cy, DWORD dwFlags) {
    // FORM_INFO_1W takes a non-const name pointer, so the text is copied into a local that lives
    // until AddFormW returns.
    std::u16string strName = krstrName;
    FORM_INFO_1W oForm{};
    oForm.Flags = dwFlags;
    oForm.pName = strName.data();
    oForm.Size = {cx, cy};
    // The imageable area equals the whole sheet, so a form differs from another just by name, size
    // and flags.
    oForm.ImageableArea = {0, 0, cx, cy};
    EXPECT_TRUE(AddFormW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oForm)));
    // The count after adding serves as the new form's id, which holds as long as the spooler
    // appends at the end. The EXPECT_EQ checks on 48, 49, 50 and 52 below confirm it where the
    // exact id matters.
    return FormCount();
  }
  // Builds a new CForms for each call, so the count includes forms added since the previous one.
  WORD FormCount() { return CForms(m_hPrinter, true).GetNumForms(); }
  // Landscape forms, never matched, up to the given count.
  void FillUpTo(WORD wCount) {
    // The start value is read once and grows with the list, so exactly the missing forms are added
    // and a list that is long enough stays as it is. Names stay distinct through two letters: w =
    // 14 gives "Filler Oa", w = 50 gives "Filler Yb". The width 300000 + w exceeds the height
    // 200000, which makes them landscape, and differs from filler to filler.
    for (WORD w = FormCount(); w < wCount; ++w)
      AddForm(u"Filler " + std::u16string(1, char16_t(u'A' + w % 26)) + char16_t(u'a' + w / 26), 300000 + w, 200000,
              FORM_PRINTER);
  }

  // The size option the collected sizes join.
  static void SupportSizeOption(DevcapsModel& roModel) {
    mediasizetests::SupportPath(roModel, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION));
  }
  static std::vector<ValueId> SupportedSizes(DevcapsModel& roModel) {
    std::vector<ValueId> v;
    // Reads the values the size option offers. A size can be known to the MediaHandler and still
    // be absent here, so the tests check both places.
    roModel.GetCapabilitiesRef().GetSupportedValues(
        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION), v);
    return v;
  }
  static bool Has(const std::vector<ValueId>& krv, const ValueId& kro) {
    return std::find(krv.begin(), krv.end(), kro) != krv.end();
  }
};

// One forms database, populated once; each row is one model size afterwards.
TEST_F(MSDeviceCapabilitiesFormsTest, FormsTieOrBecomeModelSizes) {
  // After the ten built-in forms (Letter 1 ... Executive 3 ...).
  const WORD wUser = AddForm(u"Postcard 100 x 150", 100000, 150000, FORM_USER);
  // 254000 wide by 177800 high is 10 x 7 inches at 25400 per inch. The width is the longer side,
  // so size 6467 must stay untied in the table below.
  AddForm(u"Wide 7 x 10", 254000, 177800, FORM_PRINTER);  // landscape
  // Envelope and sheet have identical dimensions, 152400 x 228600 or 6 x 9 inches, so the name is
  // what can decide which of the model's two equal sizes each form ties.
  const WORD wEnvelope = AddForm(u"6 x 9 Envelope", 152400, 228600, FORM_PRINTER);
  const WORD wSheet = AddForm(u"6 x 9 Sheet", 152400, 228600, FORM_PRINTER);
  // Pads the list so that the next forms land on chosen ids: with 47 forms present, "Five by
  // Seven" becomes 48. The later FillUpTo(51) adds a single filler as number 51, which puts "Four
  // by Six" on 52.
  FillUpTo(47);
  EXPECT_EQ(AddForm(u"Five by Seven", 127000, 177800, FORM_PRINTER), 48);
  EXPECT_EQ(AddForm(u"Three by Five", 76200, 127000, FORM_PRINTER), 49);
  EXPECT_EQ(AddForm(u"Four and a Half by Six", 114300, 152400, FORM_PRINTER), 50);
  FillUpTo(51);
  EXPECT_EQ(AddForm(u"Four by Six", 101600, 152400, FORM_PRINTER), 52);

  // The forms are in place before the object is bound and the model populated. A form added after
  // a population is taken up through the reload flag, which the last test of this file covers.
  auto apoCaps = Bound();
  DevcapsModel oModel;
  SupportSizeOption(oModel);
  TA::PopulateDataModelWithFormsDatabase(*apoCaps, oModel.GetCapabilitiesIntegrator());
  MediaHandler& roMedia = oModel.GetMediaHandlerRef();

  const struct {
    const char* pszCase;
    // An expected id of 0 with an empty name means the form left no trace on that size. The row
    // for paper id 3 expects 7 instead: that size has an id, but not the form's place in the list,
    // and it carries no form name.
    int32_t iValue;
    int iExpectedId;
    const char16_t* pszExpectedForm;
  } kaCases[] = {
      {"a built-in form names a size of its id", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 1, u"Letter"},
      {"paper id 3 is never tied", 6434, 7, u""},
      {"a landscape form is ignored", 6467, 0, u""},
      {"an envelope form ties the envelope of two equal sizes", 6496, wEnvelope, u"6 x 9 Envelope"},
      {"a sheet form ties the standard one of them", 6466, wSheet, u"6 x 9 Sheet"},
      {"reserved id 48", 6459, 0, u""},
      {"reserved id 49", 6462, 0, u""},
      {"id 50 is tied", 6464, 50, u"Four and a Half by Six"},
      {"reserved id 52", 6463, 0, u""},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    // Looks the size up by its value and not by its dimensions, since 6496 and 6466 would both
    // answer to 6 x 9 inches.
    const PageSize oPageSize = roMedia.GetPageSize(ValueId(Value(kroCase.iValue)));
    EXPECT_EQ(oPageSize.GetMsId(), kroCase.iExpectedId);
    EXPECT_EQ(Str(oPageSize.GetMsFormName()), kroCase.pszExpectedForm);
  }

  // The user form became a platform custom size in the system's default
  // units, offered by the size option.
  const std::vector<PageSize> vUser = roMedia.GetPageSizes(Dimension(100.0, Dimension::UNITS_MMS),
                                                           Dimension(150.0, Dimension::UNITS_MMS), false, false);
  // Exactly one match is required before vUser[0] is read. The form's 100000 x 150000 thousandths
  // are the 100.0 x 150.0 mm asked for here.
  ASSERT_EQ(vUser.size(), 1u);
  EXPECT_EQ(vUser[0].GetType(), DM::PAGE_SIZE_TYPE_MS_CUSTOM);
  EXPECT_EQ(vUser[0].GetDisplayUnits().GetValueEnum(), DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT);
  EXPECT_EQ(vUser[0].GetMsId(), wUser);
  EXPECT_EQ(Str(vUser[0].GetMsFormName()), u"Postcard 100 x 150");
  const std::vector<ValueId> vSupported = SupportedSizes(oModel);
  EXPECT_TRUE(Has(vSupported, vUser[0].GetValueId()));
  // One supported value in total: tying a form to a size the model already has does not add that
  // size to the option. Just the new custom size joined.
  EXPECT_EQ(vSupported.size(), 1u);

  // A size with an id and a form name keeps both.
  TA::PopulateDataModelWithFormsDatabase(*apoCaps, oModel.GetCapabilitiesIntegrator());
  EXPECT_EQ(roMedia.GetPageSize(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_6X9_ENVELOPE)).GetMsId(), wEnvelope);
  EXPECT_EQ(Str(roMedia.GetPageSize(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_6X9_ENVELOPE)).GetMsFormName()), u"6 x 9 Envelope");
}

TEST_F(MSDeviceCapabilitiesFormsTest, OnlyTheSpoolerAddsTheModelsSizesYetBothStoreTheBit) {
  const struct {
    bool fSpooler;
    bool fExpectAdded;
  } kaCases[] = {{false, false}, {true, true}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.fSpooler);
    // The process kind is set before binding, so the whole life of the capabilities object falls
    // under the kind being tested.
    plat::SetProcessKind(kroCase.fSpooler ? plat::ProcessKind::Spooler : plat::ProcessKind::Application);
    auto apoCaps = Bound();
    // Clears what an earlier pass stored, so the record read back below comes from this pass.
    apoCaps->DeleteCaches();
    // Counted anew for each row, directly before the integration, so forms left on the printer by
    // an earlier row do not count as added.
    const WORD wBefore = FormCount();
    DevcapsModel oModel;
    apoCaps->IntegrateSourceData(oModel);
    // Bit 0x200 must be set in memory in both kinds of process, even where no form was added.
    // After the flush it must also be in the first DWORD of the stored forms record.
    EXPECT_NE(TA::InitializationState(*apoCaps) & 0x200, 0u);
    apoCaps->FlushCacheSettings();
    const std::unique_ptr<ByteBuffer> apoStored = apoCaps->GetCache(kszFormsDatabase, false);
    ASSERT_NE(apoStored, nullptr);
    EXPECT_NE(ReadDword(apoStored->getLpbyte(), apoStored->getDword(), 0) & 0x200, 0u);

    // Constructed after the integration, so it lists the forms as they stand now and not as they
    // were when wBefore was taken.
    CForms oForms(m_hPrinter, true);
    EXPECT_EQ(oForms.GetNumForms() > wBefore, kroCase.fExpectAdded);
    if (!kroCase.fExpectAdded) continue;
    // A standard size of the model as a printer form, in thousandths of a
    // millimetre; a size the database had is not added again.
    const PageSize oStatement = oModel.GetMediaHandlerRef().GetPageSize(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_INVOICE));
    // The form is looked up under the display text of the model's size, which is the name the
    // integration gave it.
    const CForms::_ODQ_FORM_INFO* kpoForm = oForms.GetFormW(oStatement.GetDisplayString().GetLpcwstr());
    ASSERT_NE(kpoForm, nullptr);
    EXPECT_EQ(kpoForm->dwFlags, DWORD(FORM_PRINTER));
    // 139700 x 215900 is 5.5 x 8.5 inches, as 5.5 * 25400 = 139700. The imageable area reaches the
    // same right and bottom edges, so the form is added without margins.
    EXPECT_EQ(kpoForm->Size.cx, 139700);
    EXPECT_EQ(kpoForm->Size.cy, 215900);
    EXPECT_EQ(kpoForm->ImageableArea.right, 139700);
    EXPECT_EQ(kpoForm->ImageableArea.bottom, 215900);
    ASSERT_NE(oForms.GetFormW(u"Letter"), nullptr);
    // Letter keeps the FORM_BUILTIN flag. Had the model's Letter been added over it, the flag
    // would read FORM_PRINTER.
    EXPECT_EQ(oForms.GetFormW(u"Letter")->dwFlags, DWORD(FORM_BUILTIN));
  }
}

TEST_F(MSDeviceCapabilitiesFormsTest, ThePaperCacheTiesStandardSizesAndAddsPlatformCustomOnes) {
  auto apoCaps = Bound();
  DevcapsModel oModel;
  SupportSizeOption(oModel);
  // Without a stored paper record the step reports false, so a caller can tell that nothing was
  // applied.
  EXPECT_FALSE(TA::ApplyPaperCacheToModel(*apoCaps, oModel.GetCapabilitiesIntegrator()));

  // Two rows should take effect: 120 ties a standard size and 10001 becomes a custom one. The
  // other four each break one condition: paper id 3, a custom type on standard value 6463, a
  // standard type on 11401, and value 6000, which the model does not know.
  const struct {
    WORD wId;
    DWORD dwValue;
    DWORD dwType;
    LONG lWidth, lLength;  // tenths of a millimetre
    const char16_t* pszName;
  } kaRecords[] = {
      {120, 6459, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 1270, 1778, u"Cached 5 x 7"},
      {3, 6462, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 762, 1270, u"Cached Id 3"},
      {121, 6463, DM::PAGE_SIZE_TYPE_MS_CUSTOM, 1016, 1524, u"Not A Standard Type"},
      {10001, 11400, DM::PAGE_SIZE_TYPE_MS_CUSTOM, 1000, 2000, u"Cached Custom"},
      {122, 11401, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 1100, 2100, u"Not Custom"},
      {123, 6000, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, 2159, 2794, u"Unknown Value"},
  };
  // The record is a header followed by fixed-size entries, here six of them. The count in the
  // header has to match the number of entries written after it.
  ByteBuffer oPapers(kcbPaperHeader + kcbPaperRecord * DWORD(std::size(kaRecords)), 0);
  WriteDword(oPapers.getLpbyte(), oPapers.getDword(), kofsPaperCount, DWORD(std::size(kaRecords)));
  for (size_t i = 0; i < std::size(kaRecords); ++i) {
    // Offsets in the writes below are relative to the entry, and the entry's size is passed as the
    // limit, so pb must move by a whole kcbPaperRecord per row.
    BYTE* pb = oPapers.getLpbyte() + kcbPaperHeader + i * kcbPaperRecord;
    WriteWord(pb, kcbPaperRecord, kofsPaperRecId, kaRecords[i].wId);
    WriteDword(pb, kcbPaperRecord, kofsPaperRecWidth, DWORD(kaRecords[i].lWidth));
    WriteDword(pb, kcbPaperRecord, kofsPaperRecLength, DWORD(kaRecords[i].lLength));
    WriteDword(pb, kcbPaperRecord, kofsPaperRecValue, kaRecords[i].dwValue);
    WriteDword(pb, kcbPaperRecord, kofsPaperRecType, kaRecords[i].dwType);
    const std::u16string strName = kaRecords[i].pszName;
    WriteNameField(pb + kofsPaperRecName, kcchPaperName, strName.c_str(), DWORD(strName.size()));
  }
  Store(*apoCaps, kszPaperCaps, oPapers);
  // The result is true although four of the entries are skipped: it tells that a record was
  // applied, not that each entry was.
  EXPECT_TRUE(TA::ApplyPaperCacheToModel(*apoCaps, oModel.GetCapabilitiesIntegrator()));

  MediaHandler& roMedia = oModel.GetMediaHandlerRef();
  const struct {
    int32_t iValue;
    int iExpectedId;
    // 6459 is tied here by id 120, while form id 48 could not tie it in the forms test. The
    // refusal there concerns the form's id, not the size.
    const char16_t* pszExpectedForm;
  } kaExpected[] = {{6459, 120, u"Cached 5 x 7"}, {6462, 0, u""}, {6463, 0, u""}};
  for (const auto& kro : kaExpected) {
    SCOPED_TRACE(kro.iValue);
    const PageSize oPageSize = roMedia.GetPageSize(ValueId(Value(kro.iValue)));
    EXPECT_EQ(oPageSize.GetMsId(), kro.iExpectedId);
    EXPECT_EQ(Str(oPageSize.GetMsFormName()), kro.pszExpectedForm);
  }
  // A value the model does not know names no other size.
  for (int iId : {122, 123}) EXPECT_TRUE(roMedia.GetPageSizes(iId, true).empty()) << iId;
  // The cached 1000 x 2000 tenths are 100.0 x 200.0 mm. The neighbouring 1100 x 2100 entry has the
  // standard type, so a search for 110 x 210 mm must come back empty.
  const std::vector<PageSize> vCustom = roMedia.GetPageSizes(Dimension(100.0, Dimension::UNITS_MMS),
                                                             Dimension(200.0, Dimension::UNITS_MMS), false, false);
  ASSERT_EQ(vCustom.size(), 1u);
  EXPECT_EQ(vCustom[0].GetType(), DM::PAGE_SIZE_TYPE_MS_CUSTOM);
  EXPECT_EQ(vCustom[0].GetDisplayUnits().GetValueEnum(), DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT);
  EXPECT_EQ(vCustom[0].GetMsId(), 10001);
  EXPECT_EQ(Str(vCustom[0].GetMsFormName()), u"Cached Custom");
  EXPECT_TRUE(roMedia.GetPageSizes(Dimension(110.0, Dimension::UNITS_MMS), Dimension(210.0, Dimension::UNITS_MMS),
                                   false, false)
                  .empty());
  const std::vector<ValueId> vSupported = SupportedSizes(oModel);
  ASSERT_EQ(vSupported.size(), 1u);
  EXPECT_EQ(vSupported[0], vCustom[0].GetValueId());
}

TEST_F(MSDeviceCapabilitiesFormsTest, TheReloadFlagEnumeratesTheFormsAgainUnlessSeededWithType2) {
  const struct {
    DWORD dwSeededType;
    bool fExpectReloaded;
  } kaCases[] = {{0, true}, {1, true}, {2, false}};
  int iForm = 0;
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.dwSeededType);
    auto apoCaps = Bound();
    // Seeded before the first population, so both populations of a row run under the same workflow
    // type.
    TA::SetSeededWorkflowType(*apoCaps, kroCase.dwSeededType);
    DevcapsModel oModel;
    TA::PopulateDataModelWithFormsDatabase(*apoCaps, oModel.GetCapabilitiesIntegrator());
    // Rows share one printer and its forms, so each row needs its own width: 90000, 91000 and
    // 92000. With one shared width, the type 2 row would find the form of an earlier row. The
    // increment happens here, so the names start with the letter B.
    const LONG lWidth = 90000 + 1000 * iForm++;
    AddForm(u"Late User Form " + std::u16string(1, char16_t(u'A' + iForm)), lWidth, 190000, FORM_USER);
    // Set after the form is added and before the second population, which is the one meant to pick
    // the form up.
    apoCaps->SetReloadFormsDatabase(true);
    TA::PopulateDataModelWithFormsDatabase(*apoCaps, oModel.GetCapabilitiesIntegrator());
    // The flag is consumed by a reload. With type 2 it stays set and the late form stays unseen,
    // so the two checks together show that the enumeration was skipped.
    EXPECT_EQ(TA::IsReloadFormsDatabase(*apoCaps), !kroCase.fExpectReloaded);
    const bool fSeen = !oModel.GetMediaHandlerRef()
                            .GetPageSizes(Dimension(double(lWidth), Dimension::UNITS_THOUSANDTHS_OF_MMS),
                                          Dimension(190.0, Dimension::UNITS_MMS), false, false)
                            .empty();
    EXPECT_EQ(fSeen, kroCase.fExpectReloaded);
  }
}

}  // namespace
