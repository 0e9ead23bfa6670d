// The Corvane-family generator (Corvane, Tidrel, J8) and the Pindle
// generator: colour set-up, job attribute comments, the feature blocks of
// the combined request, the Pindle PJL header and PostScript set-up; tables
// of jobs run by Ghostscript over stand-ins of the printer's own dictionaries
// and the Pindle header read by a PJL line reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesRawList.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "PjlLineReader.h"
#include "PjlPostScriptJob.h"
#include "Printer.h"
#include "PsInsertionCodeTestSupport.h"
#include "ScrambleWideText.h"

namespace psgeneratorcorvanetest {

using psinsertioncodetest::Bytes;
using psinsertioncodetest::Code;

constexpr LONG kFax = 7894, kSecure = 7891, kProof = 7899, kNormal = 7890, kSaved = 7900;
constexpr LONG kCorvane = 8434, kTidrel = 11159, kJ8 = 11298, kPindle = 11322;

std::string Narrow(const CXString& krcs) { return krcs.GetAsMultiByte(0).data(); }
std::string Feature(const char16_t* pszFeature, const char16_t* pszOption, const char16_t* pszCode) {
  return Narrow(Code::FormatPpdFeature(pszFeature, pszOption, pszCode));
}
bool Has(const std::string& krstr, const std::string& krstrPart) { return krstr.find(krstrPart) != std::string::npos; }

// Fixture for whole jobs. Tests describe the job through the attribute list, the devmode map and
// the string items of m_oPdev, then call Build, which runs the full generator, and read the text
// of each insertion point with At. The m_l and m_i members force values into the generator that
// would otherwise come from the product or the job. The Pindle fixture below derives from this one
// and reuses all of it.
class PsGeneratorCorvaneTest : public psinsertioncodetest::PsInsertionCodeTest {
 protected:
  void SetUp() override {
    psinsertioncodetest::PsInsertionCodeTest::SetUp();
    CorvaneProduct(true);
  }
  // A Corvane product, with or without its two PDL commands.
  void CorvaneProduct(bool fCommands) {
    // The product's feature string names pdl.xml as the source of its PDL commands. Without that
    // entry the product has neither a job patch nor an epilogue, and no file is written.
    Product(u"H", u"CV01", fCommands ? u"PDL=pdl.xml;" : u"");
    if (!fCommands) return;
    std::string strFolder = recordedreports::Narrow(m_apoProduct->GetPublicDCPFolderPath(true).GetLpcwstr());
    // The conversion below cuts off three characters, so the path must really start with the
    // drive. The assertion ends the helper before a path of another form is turned into a wrong
    // host folder.
    ASSERT_EQ(0u, strFolder.rfind("C:\\", 0)) << strFolder;
    // The product reports a Windows path, but the file has to be created in the test's own
    // directory tree. C:\a\b becomes a/b under drive_c of the test root: the drive prefix is
    // dropped and the backslashes are turned into slashes on the next line.
    strFolder = m_oRoot.Root() + "/drive_c/" + strFolder.substr(3);
    std::replace(strFolder.begin(), strFolder.end(), '\\', '/');
    std::filesystem::create_directories(strFolder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete before a generator can read it. It holds two feature sets, each found by its
    // description and marked for PS.
    std::ofstream(strFolder + "/pdl.xml")
        << "<FeatureSet><Description>corvane-jobpatch-cmd</Description><FeatureItem><Description></Description>"
           "<Instruction>%% corvane job patch\n</Instruction><PDLSet><PDL>PS</PDL></PDLSet></FeatureItem></FeatureSet>"
           "<FeatureSet><Description>corvane-color-portal-epilogue-cmd</Description><FeatureItem><Description>"
           "</Description><Instruction>%% corvane epilogue\n</Instruction><PDLSet><PDL>PS</PDL></PDLSet></FeatureItem>"
           "</FeatureSet>";
  }
  void SecurePrintOnlyDevice() {
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_SECURE_PRINT_ONLY), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEVICE_SECURE_PRINT_ONLY_ENABLED)));
    AttributeBytesRawList oRaw;
    // The settings are built as an indexed list, which is set by feature id, and then converted
    // because the manager is handed a raw list. They are saved for the printer itself, so NewJob
    // does not undo them.
    oRaw.ImportFromIndexedList(oDevice);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  void SeparatorPage(const char16_t* pszFile) {
    DWORD cbNeeded = 0;
    // The first call passes no buffer and only learns the needed size. The second one fills a
    // buffer of that size, which holds the structure and the strings it points to.
    GetPrinterW(m_hPrinter, 2, nullptr, 0, &cbNeeded);
    std::vector<BYTE> vInfo(cbNeeded);
    ASSERT_TRUE(GetPrinterW(m_hPrinter, 2, vInfo.data(), cbNeeded, &cbNeeded));
    auto* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(vInfo.data());
    // The structure keeps a bare pointer to this text, so the string has to live until SetPrinterW
    // has returned. All other fields are written back as they were read.
    std::u16string str(pszFile);
    pInfo->pSepFile = str.data();
    ASSERT_TRUE(SetPrinterW(m_hPrinter, 2, vInfo.data(), 0));
  }
  void Finishings(const std::vector<LONG>& krvValues, LONG lFeature = 144) {
    AttributeBytesRawList oValues;
    // The index becomes the item id, so the list keeps the order of the vector. That order decides
    // the result when two values ask for the same kind of finishing.
    for (size_t i = 0; i < krvValues.size(); ++i)
      oValues.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<DWORD>(i)),
                                               AttributeBytesOptionValue(AttributeBytesValueId(krvValues[i]))));
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oValues));
  }
  // A cover collection with its cover type and, when given, its effective media type.
  void Cover(LONG lFeature, LONG lType, LONG lMediaType) {
    AttributeBytesRawList oCover;
    oCover.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COVER_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(lType))));
    // The media type sits three levels down: the cover holds an effective collection, which holds
    // a media collection, which holds the type. With a media type of 0 the whole branch is missing
    // and not merely empty.
    if (lMediaType != 0) {
      AttributeBytesRawList oMedia;
      oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(lMediaType))));
      AttributeBytesRawList oEffective;
      oEffective.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
      oCover.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective)));
    }
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oCover));
  }
  // The dispatcher's build of the list for the job.
  std::unique_ptr<Code> Build(XPdlInsertionData& roList, const CXString& krcsUser = CXString(u"alice")) {
    // Calling Build again with the same list is a rebuild, as happens for a later page: entries
    // written earlier are still known to the list. With a new list every call acts as the start of
    // a job.
    roList.StartUpdate();
    auto apo = std::make_unique<Code>(m_apoWorkflow.get());
    apo->Initialize(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList, krcsUser, nullptr, false);
    // The overrides are applied after Initialize and before the insertions are generated, so the
    // generator works with the forced values. A value of 0 leaves a field alone. The colour
    // capability uses -1 for that, because there 0 means a printer that cannot print colour.
    if (m_lFamily != 0) apo->m_eControllerFamily = static_cast<DataModelIds::tagValueEnum>(m_lFamily);
    if (m_iColourCapable >= 0) apo->m_fColorCapable = m_iColourCapable != 0;
    if (m_lMediaType != 0) apo->m_eMediaType = static_cast<DataModelIds::tagValueEnum>(m_lMediaType);
    if (m_lMediaColour != 0) apo->m_eMediaColor = static_cast<DataModelIds::tagValueEnum>(m_lMediaColour);
    if (m_lTray != 0) apo->m_eInputTray = static_cast<DataModelIds::tagValueEnum>(m_lTray);
    if (m_lColourEffects != 0) apo->m_eColorEffects = static_cast<DataModelIds::tagValueEnum>(m_lColourEffects);
    EXPECT_TRUE(apo->GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList));
    roList.UpdateDone();
    return apo;
  }
  // What the colour operations alone write for the job.
  std::string ColourCalls(LONG lFeature, bool fCustom) {
    // Produces a reference text by calling the shared colour generators directly, on a fresh list
    // and a fresh Code. The tests then look for that text inside the complete set-up, which shows
    // that a certain group of calls was made without repeating its output here.
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    const auto eFeature = static_cast<DataModelIds::tagFeatureEnum>(lFeature);
    if (fCustom) {
      // The result is searched for as one unbroken string, so these calls must follow the
      // generator's own order: RGB, CMYK, spot, CIE and gray, then the adjustments. A different
      // order here would make the search fail although every item was written.
      for (int iKind : {Code::RgbSource, Code::CmykSource, Code::SpotSource, Code::CieSource, Code::GraySource})
        oCode.GeneratePSStringsForColorManagement(m_oJob, oList, eFeature, iKind, false);
      oCode.GeneratePSStringsForColorAdjustments(m_oJob, oList, eFeature);
    } else {
      // The preset route is a single call, for CMYK only, with the flag that makes it read the
      // default features.
      oCode.GeneratePSStringsForColorManagement(m_oJob, oList, eFeature, Code::CmykSource, true);
    }
    oList.UpdateDone();
    return At(oList, Code::PSINJECT_BEGINSETUP);
  }
  static std::string Setup(XPdlInsertionData& ro) { return At(ro, Code::PSINJECT_BEGINSETUP); }
  void NewJob() {
    // Resets the attribute list and the devmode map, and nothing else. The m_oPdev items, the
    // forced m_l values and the settings stored for the printer survive into the next table row,
    // so a test that varies them has to write them in each row or put the row last.
    m_oJob.m_oList = AttributeBytesIndexedList();
    m_apoDevmode->m_map.clear();
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = 1;
  }

  LONG m_lFamily = 0;
  // Needs its own "not set" value, because 0 is a meaningful choice here, unlike for the members
  // around it.
  int m_iColourCapable = -1;
  LONG m_lMediaType = 0, m_lMediaColour = 0, m_lTray = 0, m_lColourEffects = 0;
};

// Several conditions decide together. The correction feature needs a colour printer and a set with
// a row of its own; a method other than 5073 writes it as None and drops the adjustments. With
// 5073 the automatic and vivid sets add the CMYK preset, the custom set adds the full group of
// source kinds, and configuration 9508 moves that group to the collection. Monochrome and printer
// panel keep the adjustments but make no source calls.
TEST_F(PsGeneratorCorvaneTest, TheColourSetUpFollowsProductMethodAndAdjustmentSet) {
  struct Case {
    const char* pszName;
    bool fColour;
    LONG lMethod, lSet, lConfiguration;
    const char16_t* pszCorrection;  // option of Color-Correction, null: none
    bool fAdjustments;
    int iColourCalls;  // 0 none, 1 preset CMYK defaults, 2 custom sets of kvnd-job, 3 of the custom configuration
  } const kCases[] = {
      {"not colour capable", false, 5073, 6019, 0, nullptr, false, 0},
      {"method other than ms-device", true, 5001, 6019, 0, u"None", false, 0},
      {"custom colour correction", true, 5073, 6087, 0, nullptr, true, 2},
      {"lcd-rgb has no row", true, 5073, 6016, 0, nullptr, true, 0},
      {"automatic", true, 5073, 6019, 0, u"Automatic", true, 1},
      {"automatic with the custom configuration", true, 5073, 6019, 9508, u"Automatic", true, 3},
      {"vivid", true, 5073, 6015, 0, u"Vivid-Color", true, 1},
      {"monochrome", true, 5073, 6018, 0, u"Black-and-White", true, 0},
      {"printer panel", true, 5073, 6081, 0, u"Use-Printer-Control-Panel-Setting", true, 0},
      // Last: a job the colour check refuses (its settings ask monochrome).
      {"colour not allowed", true, 5073, 6019, 0, u"Black-and-White", true, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_iColourCapable = k.fColour ? 1 : 0;
    // This colour mode makes the colour check refuse the job. Although the set is still the
    // automatic one, the correction must then be Black-and-White and the preset call must
    // disappear.
    if (std::string(k.pszName) == "colour not allowed") m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLOR_MODE] = 5971;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_ICM_METHOD] = k.lMethod;
    Option(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION, k.lSet);
    // A custom correction names its own set.
    if (k.lSet == 6087)
      Option(DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
    if (k.lConfiguration != 0) Option(DataModelIds::FEAT_COLOR_CONFIGURATION, k.lConfiguration);
    // Settings that every colour call turns into items.
    Option(DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE);
    Option(DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_TEXT, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE);
    // The default differs from the job's own CMYK text setting above, so the preset text and the
    // custom text cannot be mistaken for each other when both are searched for in the same set-up.
    Option(DataModelIds::FEAT_DEFAULT_UNDEFINED_SOURCE_CMYK_TEXT, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE);
    Option(DataModelIds::FEAT_PRINT_SETTINGS, DataModelIds::VAL_PRINT_SETTINGS_ALL_COLOR_ADJUSTMENTS);
    Option(DataModelIds::FEAT_RGB_MONOCHROME_GRAYLINE_MAPPING, DataModelIds::VAL_NEUTRAL_GRAY_PURE_BLK);
    // The lightness is stored directly in the job and not in an adjustment set, so it belongs to
    // the general transform and comes out as ODQLightness.
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_LIGHTNESS), AttributeBytesIntegerValue(-20));
    {
      AttributeBytesRawList oRgb;
      // The collection holds sRGB where the job has a different RGB text setting. The calls for
      // the custom configuration therefore give a text of their own, which separates outcome 3
      // from outcome 2.
      oRgb.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_TEXT), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB))));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_CONFIG_COLOR_ADJUSTMENTS_COL), AttributeBytesListValue(1, oRgb));
    }
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    // A null correction means that the feature must be absent altogether, so presence is checked
    // first and the exact option only when one is expected.
    EXPECT_EQ(Has(kstrSetup, "*Color-Correction"), k.pszCorrection != nullptr) << kstrSetup;
    if (k.pszCorrection != nullptr) {
      EXPECT_TRUE(Has(kstrSetup, "%%BeginFeature: *Color-Correction " + Narrow(k.pszCorrection) + "\n")) << kstrSetup;
    }
    EXPECT_EQ(Has(kstrSetup, Feature(u"ODQLightness", u"-20", u"ordan$Transform /Lightness -20 100 div put")),
              k.fAdjustments);
    // The job does not set yellow-blue, yet an item is expected. An adjustment that is absent is
    // written as 0 as soon as the group is written at all.
    EXPECT_EQ(Has(kstrSetup, "*ODQYellowBlue 0\n\tordan$Transform /CastYellow 0 -100 div put"), k.fAdjustments);
    EXPECT_EQ(Has(kstrSetup, "*Print-Settings-on-Page On"), k.fAdjustments);
    const std::string kstrCustom = ColourCalls(2, true), kstrPreset = ColourCalls(2, false),
                      kstrConfiguration =
                          ColourCalls(DataModelIds::FEAT_CUSTOM_CONFIG_COLOR_ADJUSTMENTS_COL, true);
    // An empty string is found in any text, so an empty reference would make the three searches
    // below succeed for no reason. These assertions guard against a change of the settings that
    // leaves one of the references without output.
    ASSERT_FALSE(kstrCustom.empty());
    ASSERT_FALSE(kstrPreset.empty());
    ASSERT_FALSE(kstrConfiguration.empty());
    // The three references exclude each other: each outcome number allows one of them and forbids
    // the other two, and 0 forbids all three.
    EXPECT_EQ(Has(kstrSetup, kstrCustom), k.iColourCalls == 2);
    EXPECT_EQ(Has(kstrSetup, kstrPreset), k.iColourCalls == 1);
    EXPECT_EQ(Has(kstrSetup, kstrConfiguration), k.iColourCalls == 3);
    // Always: grey line, halftones, spot colours, the epilogue.
    EXPECT_TRUE(Has(kstrSetup, Feature(u"sRGBNeutralGray", u"PureBlack", u"ordan$VCDOptions /Grayline /PureBlack put")));
    EXPECT_TRUE(Has(kstrSetup, Feature(u"Manage-Halftones", u"Printer-Manage-Halftones", u"<</HalftoneMode 1>> setuserparams")));
    EXPECT_TRUE(Has(kstrSetup, "*Manage-Spot-Colors Printer-Manage-Spot-Colors"));
    EXPECT_TRUE(Has(kstrSetup, "% corvane epilogue"));
    EXPECT_TRUE(Has(At(oList, Code::PSINJECT_COMMENTS), "% corvane job patch"));
  }
}

TEST_F(PsGeneratorCorvaneTest, AFaxJobHasNoPrintSettingsPageAndTheProductWithoutCommandsNoPatch) {
  // SetUp has already installed the product with its commands. This call replaces it by one
  // without them, which must remove both the patch from the comments section and the epilogue from
  // the set-up.
  CorvaneProduct(false);
  m_iColourCapable = 1;
  m_apoDevmode->m_map[DataModelIds::FEAT_MS_ICM_METHOD] = 5073;
  Option(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
  Option(DataModelIds::FEAT_PRINT_SETTINGS, DataModelIds::VAL_PRINT_SETTINGS_ALL_COLOR_ADJUSTMENTS);
  // Only the job type separates this job from one that gets the print settings page. The colour
  // correction has to stay, so a fax leaves out that one feature and not the colour set-up as a
  // whole.
  Option(DataModelIds::FEAT_JOB_TYPE, kFax);
  XPdlInsertionData oList;
  Build(oList);
  const std::string kstrSetup = Setup(oList);
  EXPECT_TRUE(Has(kstrSetup, "*Color-Correction Automatic"));
  EXPECT_FALSE(Has(kstrSetup, "Print-Settings-on-Page"));
  EXPECT_FALSE(Has(kstrSetup, "epilogue"));
  EXPECT_EQ(At(oList, Code::PSINJECT_COMMENTS).find("job patch"), std::string::npos);
}

// A secure job needs a passcode of sufficient length: with "123" both the job type and the
// password line are missing, with "1234" both are written. A smart proof of one copy is sent as a
// plain print job and becomes a proof only from the second copy on. On a device that takes secure
// jobs only, a normal job turns into a secure one if there is a passcode and otherwise gets no job
// type line.
TEST_F(PsGeneratorCorvaneTest, TheJobTypeLineFollowsPasscodeDeviceAndProof) {
  struct Case {
    const char* pszName;
    LONG lJobType;
    const char16_t* pszPasscode;
    bool fSecureOnly, fSmartProof;
    LONG lCopies;
    const char* pszJobType;  // null: no job type line
    bool fPasscodeLine;
  } const kCases[] = {
      {"secure with a 3-character passcode", kSecure, u"123", false, false, 1, nullptr, false},
      {"secure with a 4-character passcode", kSecure, u"1234", false, false, 1, "OID_VAL_JOB_TYPE_SECURE_PRINT", true},
      {"normal", kNormal, nullptr, false, false, 1, "OID_VAL_JOB_TYPE_PRINT;", false},
      {"fax", kFax, nullptr, false, false, 1, "OID_VAL_JOB_TYPE_FAX_SEND;", false},
      {"one-copy smart proof", kProof, nullptr, false, true, 1, "OID_VAL_JOB_TYPE_PRINT;", false},
      {"two-copy smart proof", kProof, nullptr, false, true, 2, "OID_VAL_JOB_TYPE_PROOF_PRINT;", false},
      // Last: the device keeps its settings.
      {"normal on a secure-only device without passcode", kNormal, nullptr, true, false, 1, nullptr, false},
      {"normal on a secure-only device with passcode", kNormal, u"4711", true, false, 1, "OID_VAL_JOB_TYPE_SECURE_PRINT",
       true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    if (k.fSecureOnly) SecurePrintOnlyDevice();
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    if (k.fSmartProof)
      Option(DataModelIds::FEAT_ADV_SMART_PROOF, DataModelIds::VAL_ADV_SMART_PROOF_ENABLED);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    // The passcode is written in each round, as an empty text when the case has none. NewJob does
    // not clear these items, so the "1234" of one case would otherwise turn up in the next ones.
    m_oPdev.SetStringItem(30, CXString(k.pszPasscode != nullptr ? k.pszPasscode : u""));
    m_oPdev.SetStringItem(31, CXString(u"CORP"));
    m_oPdev.SetStringItem(7, CXString(u"report"));
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. Owner, domain and job name must therefore be the first three lines, in this
    // order.
    EXPECT_EQ(kstrStream.rfind("%%OID_ATT_JOB_OWNER \"alice\"\n%%OID_ATT_JOB_OWNER_DOMAIN \"CORP\"\n"
                               "%%OID_ATT_JOB_NAME \"report\"\n",
                               0),
              0u)
        << kstrStream;
    EXPECT_EQ(Has(kstrStream, "%%OID_ATT_JOB_TYPE"), k.pszJobType != nullptr) << kstrStream;
    if (k.pszJobType != nullptr) {
      EXPECT_TRUE(Has(kstrStream, std::string("%%OID_ATT_JOB_TYPE ") + k.pszJobType));
    }
    // The password line is checked in both directions: a passcode that is refused, or not needed
    // for the job type, must not appear in the stream.
    EXPECT_EQ(Has(kstrStream, "%%OID_ATT_JOB_PASSWORD \""), k.fPasscodeLine);
  }
}

// User, domain, job and save names are free text placed inside PostScript comment lines. A line
// break in a name would end the comment, and the rest would be read as a line of its own, here as
// %%EOF. Each CR or LF becomes one space and each double quote a single quote, so a"b, CR, LF,
// %%EOF gives a'b, two spaces and %%EOF.
TEST_F(PsGeneratorCorvaneTest, JobStringsStayInsideTheirCommentLines) {
  Option(DataModelIds::FEAT_JOB_TYPE, kSaved);
  m_oPdev.SetStringItem(7, CXString(u"a\"b\r\n%%EOF"));
  m_oPdev.SetStringItem(31, CXString(u"D\n%!"));
  SaveName(CXString(u"s\n%%EOF\""));
  XPdlInsertionData oList;
  Build(oList, CXString(u"bob\n%%EOF"));
  const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
  EXPECT_TRUE(Has(kstrStream, "%%OID_ATT_JOB_OWNER \"bob %%EOF\"\n")) << kstrStream;
  EXPECT_TRUE(Has(kstrStream, "%%OID_ATT_JOB_OWNER_DOMAIN \"D %!\"\n")) << kstrStream;
  EXPECT_TRUE(Has(kstrStream, "%%OID_ATT_JOB_NAME \"a'b  %%EOF\"\n")) << kstrStream;
  EXPECT_TRUE(Has(kstrStream, "%%OID_ATT_SAVE_NAME \"s %%EOF'\";\n")) << kstrStream;
  // Every line is one comment whose quotes pair up.
  size_t pos = 0;
  while (pos < kstrStream.size()) {
    const size_t end = kstrStream.find('\n', pos);
    // Besides requiring a final line feed, this keeps the loop finite: npos plus 1 wraps round to
    // 0, and the scan would start again at the beginning.
    ASSERT_NE(end, std::string::npos);
    const std::string kstrLine = kstrStream.substr(pos, end - pos);
    EXPECT_EQ(kstrLine.rfind("%%OID_ATT_", 0), 0u) << kstrLine;
    // An even number of quotes on the line means that no name has closed its own quotation early
    // or left one open.
    EXPECT_EQ(std::count(kstrLine.begin(), kstrLine.end(), '"') % 2, 0) << kstrLine;
    pos = end + 1;
  }
}

// With both covers and no booklet the two are merged into one FIRSTLAST group that carries the
// front cover's values: not imaged, glossy heavyweight. With a booklet only the first page's lines
// may appear. A back cover alone gets the lines of the last page. The start sheet is NONE or FULL
// according to the job, but a separator page set on the printer turns it into USER.
TEST_F(PsGeneratorCorvaneTest, StartSheetQualityAndCovers) {
  struct Case {
    const char* pszName;
    LONG lSheets;  // 0: absent
    bool fSeparatorPage;
    LONG lQuality;
    bool fFront, fBack, fBooklet;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"standard has no row", 9586, false, 5471, false, false, false,
       {"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_NONE;\n"}, {"OID_ATT_FIRST"}},
      {"start sheet", 9587, false, 5470, false, false, false, {"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_FULL;\n"}, {}},
      {"no sheets setting", 0, false, 5474, false, false, false, {}, {"OID_ATT_START_SHEET"}},
      {"both covers", 0, false, 5001, true, true, false,
       {"%%OID_ATT_FIRSTLAST_PAGE_IMAGED FALSE;\r\n", "%%OID_ATT_FIRSTLAST_PAGE_MEDIA_TYPE \"Heavyweight Gloss\";\r\n",
        "%%OID_ATT_FIRSTLAST_PAGE_MEDIA_COLOR \"Unspecified\";\r\n", "%%OID_ATT_FIRSTLAST_PAGE_MEDIA_SIZE \"210 297\";\r\n"},
       {}},
      {"covers with a booklet", 0, false, 5001, true, true, true, {"%%OID_ATT_FIRST_PAGE_IMAGED FALSE;\r\n"},
       {"OID_ATT_FIRSTLAST", "OID_ATT_LAST_PAGE"}},
      {"back cover only", 0, false, 5001, false, true, false, {"%%OID_ATT_LAST_PAGE_IMAGED TRUE;\r\n"}, {}},
      // Last: the printer keeps its separator page.
      {"separator page", 9587, true, 5001, false, false, false, {"%%OID_ATT_START_SHEET OID_VAL_JOB_SHEET_USER;\n"}, {}},
  };
  m_iColourCapable = 1;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    // The sizes are ten times the numbers that are printed: 2100 by 2970 must come out as "210
    // 297" in the media size line of the cover.
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH] = 2100;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH] = 2970;
    if (k.lSheets != 0) Option(DataModelIds::FEAT_JOB_SHEETS, k.lSheets);
    if (k.fSeparatorPage) SeparatorPage(u"C:\\sep.sep");
    Option(DataModelIds::FEAT_PRINT_QUALITY_LEVEL, k.lQuality);
    if (k.fFront)
      Cover(DataModelIds::FEAT_COVER_FRONT, DataModelIds::VAL_COVER_TYPE_PRINT_NONE,
            DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY);
    if (k.fBack) Cover(DataModelIds::FEAT_COVER_BACK, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT, 0);
    if (k.fBooklet) List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(true));
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrAdobe = At(oList, Code::PSINJECT_PSADOBE);
    const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrAdobe, kr)) << kr << "\n" << kstrAdobe;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrAdobe, kr)) << kr << "\n" << kstrAdobe;
    // The print mode is written to another section than the cover and start sheet lines, so it is
    // checked apart from the two lists. A quality without a mode, such as 5001, must leave the
    // line out entirely.
    const char* pszMode = k.lQuality == 5471   ? "OID_VAL_PRINT_MODE_DRAFT;"
                          : k.lQuality == 5470 ? "OID_VAL_PRINT_MODE_STANDARD;"
                          : k.lQuality == 5474 ? "OID_VAL_PRINT_MODE_FAST_COLOR;"
                                               : nullptr;
    EXPECT_EQ(Has(kstrStream, "%%OID_ATT_PRINT_MODE"), pszMode != nullptr);
    if (pszMode != nullptr) {
      EXPECT_TRUE(Has(kstrStream, pszMode)) << kstrStream;
    }
  }
}

// The interleave lines depend on transparencies: with media type 6800 they are missing, with 6801
// they are written even when the job names no separator, then as NONE and without a colour. For
// the delayed job only the beginning of the line is compared, not the start time itself.
TEST_F(PsGeneratorCorvaneTest, DelayedStartSavedJobAndInterleave) {
  struct Case {
    const char* pszName;
    LONG lJobType, lMediaType, lSeparator;
    std::vector<std::string> vStream, vAdobe, vAbsent;
  } const kCases[] = {
      {"delayed", 7893, 6800, 0, {"%%OID_ATT_JOB_PRINT_AFTER \""}, {}, {"OID_ATT_INTERLEAVE"}},
      {"saved", kSaved, 6800, 0, {"%%OID_ATT_SAVE_NAME \"box\";\n"}, {}, {"OID_ATT_INTERLEAVE"}},
      {"transparency without separator kind", kNormal, 6801, 0, {}, {"%%OID_ATT_INTERLEAVE OID_VAL_INTERLEAVE_NONE\n"},
       {"INTERLEAVE_COLOR"}},
      {"blank separators", kNormal, 6801, 8140, {},
       {"%%OID_ATT_INTERLEAVE OID_VAL_INTERLEAVE_BLANK\n%%OID_ATT_INTERLEAVE_COLOR \"Yellow\"\n"}, {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    m_lMediaType = k.lMediaType;
    if (k.lJobType == kSaved) SaveName(CXString(u"box"));
    if (k.lSeparator != 0) {
      // The colour of the separator sheets is not stored beside the separator kind but in a media
      // collection inside the separator collection. The expected "Yellow" shows that the generator
      // goes down to it.
      AttributeBytesRawList oMedia;
      oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MEDIA_COLOR_YELLOW))));
      AttributeBytesRawList oSeparators;
      oSeparators.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_TRANSPARENCY_SEPARATOR), AttributeBytesOptionValue(AttributeBytesValueId(k.lSeparator))));
      oSeparators.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SEPARATOR_COL), AttributeBytesListValue(1, oSeparators));
    }
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
    const std::string kstrAdobe = At(oList, Code::PSINJECT_PSADOBE);
    for (const std::string& kr : k.vStream) EXPECT_TRUE(Has(kstrStream, kr)) << kr << "\n" << kstrStream;
    for (const std::string& kr : k.vAdobe) EXPECT_TRUE(Has(kstrAdobe, kr)) << kr << "\n" << kstrAdobe;
    // The two sections are joined for this check, so a forbidden line is caught no matter which of
    // them it was written to.
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrStream + kstrAdobe, kr)) << kr;
  }
  m_lMediaType = 0;
}

// On a fixed tray the media colour and type are written as Unspecified even though the job has a
// colour; on the automatic tray the same colour 6753 comes out as Yellow. The custom type is
// numbered as value minus 10649, so 10656 is type 7. One copy gives no NumCopies, three copies do.
// The copies override drops NumCopies even for five copies and writes Collate false although the
// job asks for collation.
TEST_F(PsGeneratorCorvaneTest, TheCombinedRequestCarriesEveryBlock) {
  struct Case {
    const char* pszName;
    LONG lTray, lMediaType, lMediaColour;
    bool fOverride;
    LONG lCopies, lCollation;
    std::vector<LONG> vFinishings;
    LONG lTrapping;
    std::vector<std::string> vPresent, vAbsent;
    const char* pszFeedEdge;
  } const kCases[] = {
      {"fixed tray", 7154, 6800, 6753, false, 1, 5410, {}, 0,
       {"\n\t%%BeginFeature: *MediaColor Unspecified\n\t/MediaColor (Unspecified)\n",
        "\n\t%%BeginFeature: *MediaType Unspecified\n\t/MediaType (Unspecified)\n",
        "\n\t%%BeginFeature: *OdqInputSlot Tray_2\n\t/ManualFeed false /MediaPosition 2\n",
        "\n\t%%BeginFeature: *Stapling None\n\t/Staple 0\n", "\n\t%%BeginFeature: *Punching Off\n\t%% Punch Off\n",
        "\n\t%%BeginFeature: *Collate true\n\t/Collate true\n", "\n\t%%BeginFeature: *job-offset none\n\t/Jog 0\n"},
       {"NumCopies", "*Fold", "*Booklet"}, nullptr},
      {"custom media type 7 on the automatic tray", 7165, 10656, 6753, false, 3, 5411, {6279}, 6002,
       {Narrow(Code::FormatPpdFeature(
            u"MediaType", u"custom-media-type-7",
            Code::FormatPpdFeature(u"MediaType", u"custom-media-type-7",
                                   u"      (<<) cvx exec /MediaType (custom-media-type-7) (>>) cvx exec setpagedevice"))),
        "\n\t%%BeginFeature: *MediaColor Yellow\n\t/MediaColor (Yellow)\n",
        "\n\t%%BeginNonPPDFeature: *NumCopies 3\n\t/NumCopies 3\n", "/Collate false",
        "*Color-Trapping OFF", "*Black-Trapping ON", "*Fold C Fold"},
       {}, "%%OID_ATT_FEED_EDGE OID_VAL_FEED_EDGE_SHORT_TRAILING;\n"},
      {"a stationery colour has no row", 7165, 6830, 5001, false, 1, 5410, {6280}, 6000,
       {"/MediaType (System-Default)", "*Color-Trapping ON", "*Fold Z Fold"}, {},
       "%%OID_ATT_FEED_EDGE OID_VAL_FEED_EDGE_SHORT_LEADING;\n"},
      {"the copies override", 7165, 6800, 5001, true, 5, 5410, {6273}, 0,
       {"\n\t%%BeginFeature: *Collate false\n\t/Collate false\n", "*Fold Z Fold (Halfsheet)"}, {"NumCopies"}, nullptr},
      {"staples and punches in list order", 7165, 6800, 5001, false, 1, 5410, {6254, 6258, 6270, 6272}, 0,
       {"*Stapling Dual-Landscape", "*Punching 4-Hole"}, {"Single-Portrait", "2-Hole"}, nullptr},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_lTray = k.lTray;
    m_lMediaType = k.lMediaType;
    m_lMediaColour = k.lMediaColour;
    // Assigned in every round because NewJob leaves this member alone; the override of one case
    // would otherwise also apply to the cases after it.
    m_oPdev.m_fCollatedCopiesOverride = k.fOverride;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLLATION] = k.lCollation;
    // If several values ask for the same kind of finishing, the later one wins. From {6254, 6258,
    // 6270, 6272} the request keeps the dual staple and the 4-hole punch and drops the single
    // staple and the 2-hole punch.
    if (!k.vFinishings.empty()) Finishings(k.vFinishings);
    if (k.lTrapping != 0) Option(DataModelIds::FEAT_TRAPPING, k.lTrapping);
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    // The combined request starts with this text. The checks look only from here to the end of the
    // set-up, so text that the colour features wrote before it can neither satisfy nor break them.
    const size_t portal = kstrSetup.find("\nmark { <<\n%% Printers without Color Portal");
    ASSERT_NE(portal, std::string::npos) << kstrSetup;
    const std::string kstrPortal = kstrSetup.substr(portal);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrPortal, kr)) << kr << "\n" << kstrPortal;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrPortal, kr)) << kr;
    const std::string kstrAdobe = At(oList, Code::PSINJECT_PSADOBE);
    // Only some folds ask for a feed edge: the C fold gives the short trailing edge and the Z fold
    // the short leading one, while the half-sheet Z fold and the staples give no line.
    EXPECT_EQ(Has(kstrAdobe, "OID_ATT_FEED_EDGE"), k.pszFeedEdge != nullptr) << kstrAdobe;
    if (k.pszFeedEdge != nullptr) {
      EXPECT_TRUE(Has(kstrAdobe, k.pszFeedEdge));
    }
    // The page-level item: once after page 1, page settings only.
    const PdlInsertion* pPage = nullptr;
    // The page-level request is recognised by its feature id of -1. Its absence is fatal for the
    // test, because the pointer is used right after the loop.
    for (const PdlInsertion& kr : oList.m_lstItems)
      if (kr.iFeatUniqueId == -1) pPage = &kr;
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->eMode, PdlInsertion::PDLMODE_ONCE_AFTER_PAGE1);
    EXPECT_EQ(Bytes(pPage->bbData).rfind("%% *Page-Level Media Commands Start\nmark {\n<<", 0), 0u);
    // Collation belongs to the job as a whole. If the page-level request carried it too, a page
    // whose media changed would set it a second time in the middle of the job.
    EXPECT_FALSE(Has(Bytes(pPage->bbData), "Collate"));
  }
}

// The sides decide how often the marker item is repeated: with 5420 it comes on every n-up sheet,
// with 5421 on every sheet side. The J8 case does not turn on the image assist threshold and so
// must have no marker, whatever its sides are. All three families must still write the same job
// owner line.
TEST_F(PsGeneratorCorvaneTest, TheThirdMarkerFollowsTheSidesAndTheFamiliesShareTheGenerator) {
  struct Case {
    LONG lFamily, lSides;
    bool fMarkers;
    int iMode;  // 0: no marker item
  } const kCases[] = {{kCorvane, 5420, true, PdlInsertion::PDLMODE_EVERY_NUP_SHEET},
                      {kTidrel, 5421, true, PdlInsertion::PDLMODE_EVERY_SHEET_SIDE},
                      {kJ8, 5422, false, 0}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lFamily);
    NewJob();
    // Only the family inside the generator is changed; the product stays the Corvane one from
    // SetUp. What differs between the cases is therefore due to the family, the sides and the
    // threshold.
    m_lFamily = k.lFamily;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    if (k.fMarkers)
      Option(DataModelIds::FEAT_IMAGE_ASSIST_THRESHOLD,
             DataModelIds::VAL_IMAGE_ASSIST_THRESHOLD_25);
    XPdlInsertionData oList;
    Build(oList);
    const PdlInsertion* pMarker = nullptr;
    for (const PdlInsertion& kr : oList.m_lstItems)
      if (kr.iFeatUniqueId == -2000) pMarker = &kr;
    EXPECT_EQ(pMarker != nullptr, k.iMode != 0);
    if (pMarker != nullptr) {
      EXPECT_EQ(pMarker->eMode, k.iMode);
    }
    EXPECT_TRUE(Has(At(oList, Code::PSINJECT_BEGINSTREAM), "%%OID_ATT_JOB_OWNER \"alice\"\n"));
    // The set-up part of the markers and the repeated item belong together: both are there when
    // the threshold is set, and both are missing when it is not.
    EXPECT_EQ(Has(Setup(oList), "22FF6EC5-5697-44b4-AF01-DB0998E7B5EC"), k.fMarkers);
  }
}

// The stand-ins of the printer's dictionaries and of its page device: each
// page-device request prints the finishing and media keys it carries.
constexpr const char* kPrinterStandIns =
    "/featurebegin{count /fb_count exch def countdictstack /fb_cds exch def}bind def\n"
    "/featurecleanup{stopped {(FEATURE REFUSED) =} if count fb_count sub {pop} repeat "
    "countdictstack fb_cds sub {end} repeat}bind def\n"
    "userdict /ordan$VirtualColorDevice 8 dict put userdict /ordan$Transform 8 dict put\n"
    "userdict /ordan$VCDOptions 4 dict put userdict /ordan$DeviceRenderingInfo 4 dict put\n"
    "/currentpagedevice {//currentpagedevice dup length 4 add dict copy dup /PostRenderingEnhanceDetails 4 dict put "
    "dup /DeviceRenderingInfo 4 dict put} bind def\n"
    "/setpagedevice {userdict /refusestaples known {dup /Staple known {dup /Staple get 0 ne {stop} if} if} if\n"
    "[/Staple /Punch /Fold /Booklet /MediaType /MediaColor /Collate /Jog /NumCopies /Duplex "
    "/MediaPosition /OutputType] {2 copy known {(KEY ) print dup =only ( ) print 2 copy get ==} {} ifelse pop} forall "
    "//setpagedevice} bind def\n";

TEST_F(PsGeneratorCorvaneTest, GhostscriptRunsTheSetUpOfCorvaneJobs) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  struct Case {
    const char* pszName;
    LONG lTray, lMediaType;
    std::vector<LONG> vFinishings;
    LONG lCopies;
    bool fMarkers, fRefuseStaples;
    std::vector<std::string> vPrinted;
  } const kCases[] = {
      {"plain paper from tray 2, stapled", 7154, 6800, {6254}, 2, true, false,
       {"KEY Staple 3", "KEY MediaType (Unspecified)", "KEY NumCopies 2", "KEY MediaPosition 2", "KEY Jog 0"}},
      {"custom media type, booklet", 7165, 10656, {6277}, 1, false, false,
       {"KEY Booklet true", "KEY MediaType (custom-media-type-7)", "KEY Collate true"}},
      {"C fold and punching", 7165, 6801, {6279, 6271}, 1, false, false,
       {"KEY Fold 3", "KEY Punch 4", "KEY MediaType (Transparency)"}},
      // A printer without a stapler refuses the whole request, then only the staple.
      {"a printer that refuses staples", 7155, 6800, {6254}, 1, false, true,
       {"setpagedevice failed, retrying one value at a time.", "KEY MediaPosition 3", "FEATURE REFUSED"}},
  };
  m_iColourCapable = 1;
  // The process id keeps test programs that run at the same time out of each other's folder. The
  // file name inside is reused, so each case overwrites the job before it.
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("ps-corvane-" + std::to_string(getpid()));
  std::filesystem::create_directories(kDir);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_lTray = k.lTray;
    m_lMediaType = k.lMediaType;
    // The colour set-up is written in full only for this method, as the colour table above shows.
    // Without it the interpreter would run much less of the generated code.
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_ICM_METHOD] = 5073;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = 5421;
    Option(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
    Option(DataModelIds::FEAT_RGB_MONOCHROME_GRAYLINE_MAPPING, DataModelIds::VAL_RGB_MONOCHROME_GRAYLINE_MAPPING_AUTOMATIC);
    if (k.fMarkers)
      Option(DataModelIds::FEAT_IMAGE_ASSIST_THRESHOLD,
             DataModelIds::VAL_IMAGE_ASSIST_THRESHOLD_25);
    Finishings(k.vFinishings);
    Finishings({6360}, DataModelIds::FEAT_JOB_OFFSET);
    XPdlInsertionData oList;
    // The user name carries parentheses and a line break followed by %%EOF. If it got out of its
    // comment line, the interpreter would run a part of it as a program.
    Build(oList, CXString(u"a) pop (b\n%%EOF"));
    // Reading a section uses up the items it delivers, so the order of these calls matters and not
    // only the order of the text. The elements of a braced list are evaluated from left to right,
    // which the operands of a chain of plus signs are not bound to be.
    std::string strJob = ordantest::InOrder(
        {At(oList, Code::PSINJECT_BEGINSTREAM), "%!PS-Adobe-3.0\n", At(oList, Code::PSINJECT_PSADOBE),
         At(oList, Code::PSINJECT_COMMENTS), "%%EndComments\n%%BeginProlog\n", kPrinterStandIns,
         (k.fRefuseStaples ? "userdict /refusestaples true put\n" : ""), "%%EndProlog\n%%BeginSetup\n",
         Setup(oList), At(oList, PDLINSERT_ANYSETUP), "%%EndSetup\n%%Page: 1 1\n",
         At(oList, Code::PSINJECT_BEGINPAGESETUP, 1), "showpage\n%%Page: 2 2\n"});
    // Page 1 uses the page-level request up; the list rebuilt for page 2
    // (a page whose settings changed) writes it there.
    EXPECT_FALSE(Has(strJob, "*Page-Level Media Commands Start")) << "no page-level request on page 1";
    // The same list is passed again, so this is a rebuild and not a second job. The page-level
    // request, which is due once after page 1, then shows up when the set-up of page 2 is read.
    Build(oList, CXString(u"a) pop (b\n%%EOF"));
    strJob += At(oList, Code::PSINJECT_BEGINPAGESETUP, 2) + "(SETUP DONE) =\nshowpage\n%%EOF\n";
    EXPECT_TRUE(Has(strJob, "*Page-Level Media Commands Start")) << "the page-level request on page 2";
    const std::filesystem::path kInput = kDir / "job.ps";
    // Binary mode writes the job byte for byte, and the temporary stream has closed the file
    // before Ghostscript is started on it.
    std::ofstream(kInput, std::ios::binary) << strJob;
    std::string strOut;
    EXPECT_EQ(ordantest::RunProgram(pjlpostscriptjob::kGhostscript,
                                    {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage", kInput.string()},
                                    &strOut),
              0)
        << strOut;
    // The exit status alone is not enough: the feature frame catches errors and lets the job go
    // on. The output is therefore searched for an error message as well as for the refusal text,
    // which may appear only in the case that provokes it.
    EXPECT_FALSE(Has(strOut, "Error")) << strOut;
    EXPECT_EQ(Has(strOut, "retrying one value at a time"), k.fRefuseStaples) << strOut;
    EXPECT_EQ(Has(strOut, "FEATURE REFUSED"), k.fRefuseStaples) << strOut;
    // This text is printed by the last page's code, so it proves that the interpreter got through
    // the whole set-up and both page set-ups.
    EXPECT_TRUE(Has(strOut, "SETUP DONE\n")) << strOut;
    // The line end is part of the search, so that a value must match to its last digit:
    // MediaPosition 2 is not satisfied by 20.
    for (const std::string& kr : k.vPrinted) EXPECT_TRUE(Has(strOut, kr + "\n")) << kr << "\n" << strOut;
  }
  std::filesystem::remove_all(kDir);
}

// ---- the Pindle family ----

class PsGeneratorPindleTest : public PsGeneratorCorvaneTest {
 protected:
  void SetUp() override {
    // The base fixture has to run first, because the next lines replace the Corvane product and
    // family it sets up. String item 46 is the host name and long item 16 the job id of the PJL
    // header. NewJob does not touch them, so they hold for all cases of a test.
    PsGeneratorCorvaneTest::SetUp();
    Product(u"H", u"PN01");
    m_lFamily = kPindle;
    m_oPdev.SetStringItem(46, CXString(u"HOST1"));
    m_oPdev.SetLongItem(16, 42);
  }
  // The whole job as the printer receives it, page 1.
  static std::string Job(XPdlInsertionData& roList) {
    // The sections are read in the order in which the printer receives them, from the PJL header
    // to the closing PJL behind %%EOF. As above, the reads use up items, so the braced list with
    // its fixed evaluation order matters here too.
    return ordantest::InOrder({At(roList, PDLINSERT_AFTERLISTUPDATE), At(roList, Code::PSINJECT_BEGINSTREAM), "%!PS-Adobe-3.0\n", At(roList, Code::PSINJECT_COMMENTS), "%%EndComments\n%%BeginProlog\n", kPrinterStandIns, "%%EndProlog\n%%BeginSetup\n", Setup(roList), At(roList, PDLINSERT_ANYSETUP), "%%EndSetup\n%%Page: 1 1\n", At(roList, Code::PSINJECT_BEGINPAGESETUP, 1), "(SETUP DONE) =\nshowpage\n%%EOF\n", At(roList, Code::PSINJECT_ENDSTREAM)});
  }
};

// The colour model needs both a colour printer and a colour set: the monochrome set gives BLACK
// and GRAYSCALE although the printer is capable. Toner saver becomes ECONOMODE only on the
// black-and-white product, and the colour case with the same setting must not have it. Without a
// layout the header says NUP = 1. A job name of 50 characters must arrive uncut in both the name
// and the display message.
TEST_F(PsGeneratorPindleTest, TheHeaderNamesUserHostJobAndColourModel) {
  struct Case {
    const char* pszName;
    LONG lLayout;
    const char16_t* pszJobName;
    bool fColour;
    LONG lSet, lTonerSaver;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"9-up colour", 7244, u"short", true, 6019, 7060,
       {"@PJL COMMENT \"NUP = 9\"\n", "@PJL SET LCOLORMODEL=CMYK\n@PJL SET RENDERMODE=COLOR\n"}, {"ECONOMODE"}},
      {"no layout, monochrome set", 0, u"short", true, 6018, 0,
       {"@PJL COMMENT \"NUP = 1\"\n", "@PJL SET LCOLORMODEL=BLACK\n@PJL SET RENDERMODE=GRAYSCALE\n"}, {}},
      {"toner saver on a black-and-white product", 0, u"12345678901234567890123456789012345678901234567890", false,
       6019, 7060,
       {"@PJL SET ECONOMODE = ON\n",
        "@PJL SET JOBNAME=\"12345678901234567890123456789012345678901234567890\"\n",
        "@PJL RDYMSG DISPLAY=\"12345678901234567890123456789012345678901234567890\"\n"},
       {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_iColourCapable = k.fColour ? 1 : 0;
    if (k.lLayout != 0) Option(DataModelIds::FEAT_PAGE_LAYOUT, k.lLayout);
    Option(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION, k.lSet);
    if (k.lTonerSaver != 0) Option(DataModelIds::FEAT_TONER_SAVER, k.lTonerSaver);
    m_oPdev.SetStringItem(7, CXString(k.pszJobName));
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
    EXPECT_EQ(kstrStream.rfind("\033%-12345X@PJL JOB\n@PJL SET STRINGCODESET=UTF8\n@PJL SET USERNAME=\"alice\"\n", 0), 0u)
        << kstrStream;
    EXPECT_TRUE(Has(kstrStream, "@PJL LJOBINFO USERID=\"alice\" HOSTID=\"HOST1\"\n@PJL SET LHOSTID = \"HOST1\"\n"
                                "@PJL SET LHOSTJOBID=\"42\"\n"));
    // The header has to end with the language switch, directly followed by the protocol bytes and
    // the PostScript. In the literal the hexadecimal escape stops before the M, which is not a
    // hexadecimal digit, so the last two bytes are 0x01 and M.
    const std::string kstrSwitch = "@PJL SET PAGEPROTECT=OFF\n@PJL ENTER LANGUAGE = Postscript \n\x01M";
    // Checked first because the subtraction below is unsigned: with a shorter text it would wrap
    // round to a huge offset, and substr would throw.
    ASSERT_GE(kstrStream.size(), kstrSwitch.size());
    EXPECT_EQ(kstrStream.substr(kstrStream.size() - kstrSwitch.size()), kstrSwitch);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrStream, kr)) << kr << "\n" << kstrStream;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrStream, kr)) << kr;
    EXPECT_EQ(At(oList, Code::PSINJECT_ENDSTREAM), "\033%-12345X@PJL EOJ\n\033%-12345X");
  }
}

TEST_F(PsGeneratorPindleTest, MissingHostAndJobIdAreReportedAndOnlyTheirLinesChange) {
  recordedreports::ClearReports();
  // Removes the host name and job id that SetUp stored. Only the job name is put back, so the two
  // missing values are the only difference from a normal job.
  m_oPdev.ClearItems();
  m_oPdev.SetStringItem(7, CXString(u"r"));
  XPdlInsertionData oList;
  Build(oList);
  const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
  // The two missing values are handled differently: the host lines stay and carry an empty name,
  // while the line with the job id is left out. Each gap is reported exactly once, and the job is
  // still built.
  EXPECT_TRUE(Has(kstrStream, "@PJL LJOBINFO USERID=\"alice\" HOSTID=\"\"\n@PJL SET LHOSTID = \"\"\n"));
  EXPECT_FALSE(Has(kstrStream, "LHOSTJOBID"));
  EXPECT_EQ(recordedreports::CountReports(u"Unexpectedly failed to get computer name for the PJL header."), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"Unexpectedly failed to get the Job Id for the PJL header."), 1u);
}

// Trays are written as media positions that do not follow the tray number: tray 4 is position 8
// and the bypass position 4. The automatic tray and unspecified media still write their feature,
// but with no code inside. A media type without a row, here 6831, falls back to the class
// use-ready.
TEST_F(PsGeneratorPindleTest, TheSetUpRequestsTrayMediaResolutionAndCopies) {
  struct Case {
    const char* pszName;
    LONG lTray, lMediaType, lResolution, lCopies;
    bool fColourEffects;
    std::vector<std::string> vPresent;
  } const kCases[] = {
      {"tray 4", 7156, 6800, 5023, 1, true,
       {Feature(u"InputSlot", u"Tray_4", u"<< /ManualFeed false /MediaPosition 8 >> setpagedevice"),
        Feature(u"MediaType", u"Unspecified", u""), "*Resolution DPI_600_X_600", "*NumCopies 1\n1 /languagelevel",
        "*ODColorMode Color"}},
      {"bypass without manual feed", 7151, 6822, 5025, 3, false,
       {Feature(u"InputSlot", u"Bypass", u"<< /ManualFeed false /MediaPosition 4 >> setpagedevice"),
        "*Resolution DPI_1200_X_1200", "*NumCopies 3\n3 /languagelevel", "*ODColorMode Black"}},
      {"automatic tray, media without row", 7165, 6830 + 1, 5026, 1, false,
       {Feature(u"InputSlot", u"Auto_Select", u""),
        Feature(u"MediaType", u"Automatically Select", u"<< /MediaType (use-ready) >> setpagedevice")}},
      {"manual tray, card stock", 9163, 6822, 5026, 1, false,
       {Feature(u"InputSlot", u"Manual", u"<< /ManualFeed true >> setpagedevice"),
        Feature(u"MediaType", u"Unspecified", u"")}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_lTray = k.lTray;
    m_lMediaType = k.lMediaType;
    // Only this forced value selects the colour mode: 5970 must give Color and 5971 Black.
    m_lColourEffects = k.fColourEffects ? 5970 : 5971;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_RESOLUTION] = k.lResolution;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = k.lCopies;
    XPdlInsertionData oList;
    Build(oList);
    // Page settings are queued for any set-up section, so they may come out in either read.
    // Joining both texts makes the checks independent of which one delivers them.
    const std::string kstrAll = ordantest::InOrder({Setup(oList), At(oList, PDLINSERT_ANYSETUP)});
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrAll, kr)) << kr << "\n" << kstrAll;
    // The page settings are keyed for rebuilds on later pages.
    for (LONG lFeature : {193L, 175L, 10L, 12L}) {
      // Both the id and the insertion point have to match on the same item. A setting queued
      // without its key, or fixed to the job set-up, could not be renewed when a later page
      // changes it.
      const bool fFound = std::any_of(oList.m_lstItems.begin(), oList.m_lstItems.end(), [&](const PdlInsertion& kr) {
        return kr.iFeatUniqueId == lFeature && kr.dwInsertionPoint == PDLINSERT_ANYSETUP;
      });
      EXPECT_TRUE(fFound) << lFeature;
    }
  }
}

TEST_F(PsGeneratorPindleTest, GhostscriptRunsThePindleSetUpAndThePjlReaderReadsTheHeader) {
  // A missing Ghostscript does not end the test here. The PJL check needs no other program and
  // still runs for each case; the missing interpreter is reported only at the end.
  const bool fGhostscript = ordantest::ProgramExists(pjlpostscriptjob::kGhostscript);
  struct Case {
    const char* pszName;
    const char16_t* pszUser;
    const char16_t* pszJobName;
    LONG lTray, lSides;
    std::vector<std::string> vPrinted;
  } const kCases[] = {
      {"tray 2 duplex", u"alice", u"report", 7154, 5421, {"KEY MediaPosition 1", "KEY Duplex true", "KEY NumCopies 1"}},
      {"names with quotes and line feeds", u"a\"b\n@PJL EOJ", u"x\r\n\"%%EOF", 7165, 5420, {"KEY Duplex false"}},
  };
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("ps-pindle-" + std::to_string(getpid()));
  std::filesystem::create_directories(kDir);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_lTray = k.lTray;
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = k.lSides;
    m_oPdev.SetStringItem(7, CXString(k.pszJobName));
    XPdlInsertionData oList;
    Build(oList, CXString(k.pszUser));
    const std::string kstrJob = Job(oList);
    // The reader returns a text, and an empty one means that it has nothing to object to. Anything
    // else shows up in the failure message together with the job.
    EXPECT_EQ(pjllinereader::CheckFramedJob(kstrJob, "@PJL ENTER LANGUAGE = Postscript \n"), "") << kstrJob;
    if (!fGhostscript) continue;
    // The PostScript after the language switch and the protocol bytes.
    const std::string kstrStart = "@PJL ENTER LANGUAGE = Postscript \n\x01M";
    const size_t start = kstrJob.find(kstrStart);
    ASSERT_NE(start, std::string::npos);
    // The job ends with the escape sequence, the EOJ line and the escape sequence once more. That
    // last one is nine characters long and starts at size minus 9, so a backward search from size
    // minus 10 skips it and finds the one before EOJ, where the PostScript ends.
    const size_t end = kstrJob.rfind(pjllinereader::kUel, kstrJob.size() - 10);
    const std::filesystem::path kInput = kDir / "job.ps";
    // Only the bytes between the language switch and the closing escape sequence are handed over,
    // since Ghostscript would take the PJL lines for PostScript.
    std::ofstream(kInput, std::ios::binary) << kstrJob.substr(start + kstrStart.size(), end - start - kstrStart.size());
    std::string strOut;
    EXPECT_EQ(ordantest::RunProgram(pjlpostscriptjob::kGhostscript,
                                    {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage", kInput.string()},
                                    &strOut),
              0)
        << strOut;
    EXPECT_FALSE(Has(strOut, "Error")) << strOut;
    // No case here provokes a refusal, so every feature block has to run. The frame would
    // otherwise hide a failing block behind a job that still ends normally.
    EXPECT_FALSE(Has(strOut, "FEATURE REFUSED")) << strOut;
    EXPECT_TRUE(Has(strOut, "SETUP DONE\n")) << strOut;
    for (const std::string& kr : k.vPrinted) EXPECT_TRUE(Has(strOut, kr + "\n")) << kr << "\n" << strOut;
  }
  std::filesystem::remove_all(kDir);
  if (!fGhostscript) ORDAN_PEER_MISSING("Ghostscript");
}

}  // namespace psgeneratorcorvanetest
