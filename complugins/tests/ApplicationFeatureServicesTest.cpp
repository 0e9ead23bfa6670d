// The application feature services over a printer of the spooler stand-in
// whose capability records the tests store, and over a small model for the
// questions only a model answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CapabilitiesManager.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceCapabilityRecordValues.h"
#include "DeviceCapabilityRecords.h"
#include "FeatureId.h"
#include "MSDeviceCapabilities.h"
#include "MediaSizeTestRig.h"
#include "PageSize.h"
#include "PageSizeDictionary.h"
#include "PlatformPath.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "TextResourceLoader.h"
#include "TrayHandler.h"

namespace {

using namespace DevCapsRecords;
namespace DM = DataModelIds;

Dimension Mm(double d) { return Dimension(d, Dimension::UNITS_MMS); }
std::u16string Text(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }

struct Paper {
  WORD wId;
  LONG lWidth;  // tenths of a millimetre
  LONG lLength;
  DWORD dwValue;
  DWORD dwType;
  std::u16string sName;
};

ByteBuffer PaperRecords(const std::vector<Paper>& krvPapers) {
  ByteBuffer oValue(kcbPaperHeader + kcbPaperRecord * DWORD(krvPapers.size()), 0);
  BYTE* pb = oValue.getLpbyte();
  const DWORD cb = oValue.getDword();
  WriteDword(pb, cb, kofsPaperCount, DWORD(krvPapers.size()));
  for (size_t i = 0; i < krvPapers.size(); ++i) {
    const DWORD dwAt = DWORD(kcbPaperHeader + i * kcbPaperRecord);
    WriteWord(pb, cb, dwAt + kofsPaperRecId, krvPapers[i].wId);
    WriteDword(pb, cb, dwAt + kofsPaperRecWidth, DWORD(krvPapers[i].lWidth));
    WriteDword(pb, cb, dwAt + kofsPaperRecLength, DWORD(krvPapers[i].lLength));
    WriteDword(pb, cb, dwAt + kofsPaperRecValue, krvPapers[i].dwValue);
    WriteDword(pb, cb, dwAt + kofsPaperRecUnits, 7491);
    WriteDword(pb, cb, dwAt + kofsPaperRecType, krvPapers[i].dwType);
    devcapstest::QueryPutName(oValue, dwAt + kofsPaperRecName, krvPapers[i].sName);
  }
  return oValue;
}

ByteBuffer BinRecords(const std::vector<std::pair<WORD, DM::tagValueEnum>>& krvBins) {
  ByteBuffer oValue(kcbListHeader + kcbBinRecord * DWORD(krvBins.size()), 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsListCount, DWORD(krvBins.size()));
  for (size_t i = 0; i < krvBins.size(); ++i) {
    BYTE* pbRecord = oValue.getLpbyte() + kcbListHeader + i * kcbBinRecord;
    WriteWord(pbRecord, kcbBinRecord, kofsBinRecId, krvBins[i].first);
    WriteDword(pbRecord, kcbBinRecord, kofsBinRecTray, DWORD(krvBins[i].second));
    WriteNameField(pbRecord + kofsBinRecName, kcchBinName, u"Cache name", 10);
  }
  return oValue;
}

_tag_InputBinRec MappingEntry(WORD wBin, DM::tagValueEnum eTray, const char16_t* pszName) {
  _tag_InputBinRec oEntry{};
  oEntry.wBinId = wBin;
  oEntry.eTrayValue = eTray;
  for (size_t i = 0; i < 23 && pszName[i] != 0; ++i) oEntry.szBinName[i] = pszName[i];
  return oEntry;
}

// A printer whose records the test stores, and services over a plain DEVMODE
// and the printer's bound device capabilities.
class ApplicationFeatureServicesTest : public devcapstest::DevcapsPrinterTest {
 protected:
  void SetUp() override {
    DevcapsPrinterTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string strTexts = m_oRoot.Root() + "/drive_c/texts.tbl";
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c");
    std::ofstream(strTexts) << "ORDAN-RESOURCES\t1\nS\t1311\tCustom size %s\nS\t1859\t%s x %s mm\nS\t1838\t%s x %s in\nS\t2218\tGeneric tray\n";
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(strTexts).c_str()), true));
    m_oDevmode.dmSize = sizeof(DEVMODEW);
    m_apoCaps = Bound();
  }
  void TearDown() override {
    m_apoCaps.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    DevcapsPrinterTest::TearDown();
  }
  std::unique_ptr<ApplicationFeatureServices> Services(ProductStringLoader* pLoader = nullptr) {
    return std::make_unique<ApplicationFeatureServices>(nullptr, pLoader, &m_oDevmode, m_hPrinter, m_apoCaps.get());
  }
  void StoreRecord(LPCWSTR pszName, const ByteBuffer& krValue) { Store(*Bound(), pszName, krValue); }

  DEVMODEW m_oDevmode{};
  std::unique_ptr<MSDeviceCapabilities> m_apoCaps;
  ProductData m_oProduct;
  ProductStringLoader m_oLoader{m_oProduct};
};

TEST_F(ApplicationFeatureServicesTest, LetterAndA4AreAnsweredWithoutTheCachesOrTheFullDictionary) {
  StoreRecord(kszPaperCaps, PaperRecords({{70, 1000, 1500, 0, 25005, u"Seventy"}}));
  struct Case {
    const char* pszWhat;
    PageSize (*pfnAsk)(ApplicationFeatureServices&);
    DM::tagValueEnum eExpected;
  } kaCases[] = {
      {"na-letter by value",
       [](ApplicationFeatureServices& ro) { return ro.GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)); },
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
      {"iso-a4 by value",
       [](ApplicationFeatureServices& ro) { return ro.GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)); },
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
      {"paper id 9", [](ApplicationFeatureServices& ro) { return ro.GetPageSizes(9, false).at(0); },
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
      {"paper id 1", [](ApplicationFeatureServices& ro) { return ro.GetPageSizes(1, false).at(0); },
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
      {"297 x 210 mm",
       [](ApplicationFeatureServices& ro) { return ro.GetPageSizes(Mm(297), Mm(210), true, true).at(0); },
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszWhat);
    auto apoServices = Services();
    EXPECT_EQ(kroCase.pfnAsk(*apoServices).GetValueId().GetValueEnum(), kroCase.eExpected);
    EXPECT_FALSE(apoServices->IsPaperListLoaded());
    EXPECT_TRUE(apoServices->GetPaperList().empty());
    // The full dictionary was never made: its margins are a failed check.
    const size_t nBefore = recordedreports::CountReports(u"m_PageSizeDictionary");
    Dimension o1, o2, o3, o4;
    apoServices->GetDefaultMargins(o1, o2, o3, o4);
    EXPECT_EQ(recordedreports::CountReports(u"m_PageSizeDictionary"), nBefore + 1);
  }
}

TEST_F(ApplicationFeatureServicesTest, OtherPaperIdsFillTheFullDictionaryFromThePaperCache) {
  StoreRecord(kszPaperCaps, PaperRecords({{300, 1000, 1500, 0, 25005, u"Form 300"},
                                          {301, 2100, 2970, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 25001, u"A4 Plain"},
                                          {302, 1000, 1000, 0, 25008, u"Device only"}}));
  auto apoServices = Services();
  // Id 70 is a size of the table, answered once the cache is in.
  EXPECT_FALSE(apoServices->GetPageSizes(70, true).empty());
  EXPECT_TRUE(apoServices->IsPaperListLoaded());
  EXPECT_EQ(apoServices->GetPaperList().size(), 3u);
  const ApplicationFeatureServicesBase::PageSizeVector kv300 = apoServices->GetPageSizes(300, true);
  ASSERT_EQ(kv300.size(), 1u);
  EXPECT_EQ(kv300[0].GetType(), DM::PAGE_SIZE_TYPE_MS_CUSTOM);
  EXPECT_EQ(Text(kv300[0].GetMsFormName()), u"Form 300");
  EXPECT_NEAR(kv300[0].GetWidth().GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetDoubleValue(), 1000, 1);
  // A standard record names its dictionary entry after the form; it keeps its id.
  const ApplicationFeatureServicesBase::PageSizeVector kvNamed = apoServices->GetPageSizes(CXString(u"A4 Plain"));
  ASSERT_EQ(kvNamed.size(), 1u);
  EXPECT_EQ(kvNamed[0].GetValueId().GetValueEnum(), DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  EXPECT_EQ(kvNamed[0].GetMsId(), 9);
  // A size only the device knows is none of the dictionary's.
  EXPECT_TRUE(apoServices->GetPageSizes(302, true).empty());
  EXPECT_TRUE(apoServices->GetPageSizes(0, false).empty());
}

TEST_F(ApplicationFeatureServicesTest, ASizeNothingMatchesBecomesATransientSizeNamedThroughItsFormat) {
  auto apoServices = Services(&m_oLoader);
  const ApplicationFeatureServicesBase::PageSizeVector kv = apoServices->GetPageSizes(Mm(123), Mm(234), true, true);
  ASSERT_EQ(kv.size(), 1u);
  EXPECT_EQ(kv[0].GetType(), DM::PAGE_SIZE_TYPE_TRANSIENT);
  const std::u16string strName = Text(kv[0].GetDisplayString());
  EXPECT_EQ(strName.rfind(u"Custom size ", 0), 0u) << std::string(strName.begin(), strName.end());
  EXPECT_NE(strName.find(u" x "), std::u16string::npos);
  // Its platform id is the name's custom form id.
  EXPECT_GE(kv[0].GetMsId(), 10000);
  EXPECT_TRUE(apoServices->IsCustomMsId(kv[0].GetMsId()));
  // Asked again, the size is found, not made twice.
  EXPECT_EQ(apoServices->GetPageSizes(Mm(234), Mm(123), true, true).size(), 1u);
  EXPECT_TRUE(apoServices->GetPageSizes(Mm(50), Mm(60), false, false).empty());
}

TEST_F(ApplicationFeatureServicesTest, CandidatesAreChosenByTypeWithoutAModel) {
  auto apoServices = Services();
  PageSizeDictionary* pDictionary = apoServices->GetPageSizeDictionary(false);
  const PageSize oLetter = apoServices->GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
  const PageSize oEnvelope(*pDictionary,
                           pDictionary->GetPageSizeEntryRef(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5)));
  const PageSize oMsForm = apoServices->AddNewMsForm(
      Mm(100), Mm(200), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT), false, 300, CXString(u"Form 300"));
  const PageSize oPrivate = apoServices->AddCustomPageSize(Mm(101), Mm(201), CXString(u"Private"), 10500,
                                                           DM::PAGE_SIZE_TYPE_PRIVATE, false);
  ASSERT_EQ(oMsForm.GetType(), DM::PAGE_SIZE_TYPE_MS_STANDARD);
  ASSERT_EQ(oPrivate.GetType(), DM::PAGE_SIZE_TYPE_PRIVATE);
  struct Case {
    const char* pszWhat;
    std::vector<PageSize> vCandidates;
    ValueId oMediaType;
    size_t iExpected;
  } kaCases[] = {
      {"envelope, MS standard, standard: the standard one", {oEnvelope, oMsForm, oLetter}, ValueId(), 2},
      {"MS standard and private: the MS standard one", {oMsForm, oPrivate}, ValueId(), 0},
      {"envelopes only: the first", {oEnvelope, oEnvelope}, ValueId(), 0},
      {"envelope media: the first envelope", {oLetter, oEnvelope}, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), 1},
      {"one candidate wins outright", {oPrivate}, ValueId(), 0},
  };
  for (Case& roCase : kaCases) {
    SCOPED_TRACE(roCase.pszWhat);
    const PageSize oAnswer = apoServices->GetBestMatchPageSize(Mm(1), Mm(1), roCase.oMediaType, false,
                                                               &roCase.vCandidates);
    EXPECT_EQ(oAnswer.GetValueId(), roCase.vCandidates[roCase.iExpected].GetValueId());
  }
}

TEST_F(ApplicationFeatureServicesTest, TypesOfAListAndCustomIds) {
  auto apoServices = Services();
  const ApplicationFeatureServicesBase::PageSizeVector kvEnvelopes =
      apoServices->GetPageSizes(DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE);
  ASSERT_GE(kvEnvelopes.size(), 2u);
  PageSize oOtherEnvelope;
  for (const PageSize& kro : kvEnvelopes)
    if (kro.GetValueId().GetValueEnum() != DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5) oOtherEnvelope = kro;
  PageSizeDictionary* pDictionary = apoServices->GetPageSizeDictionary(false);
  const PageSize oB5(*pDictionary, pDictionary->GetPageSizeEntryRef(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5)));
  const PageSize oLetter = apoServices->GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
  const PageSize oTransient =
      apoServices->AddCustomPageSize(Mm(77), Mm(88), CXString(u"T"), 0, DM::PAGE_SIZE_TYPE_TRANSIENT, false);
  struct Case {
    const char* pszWhat;
    std::vector<PageSize> vList;
    DM::PageSizeTypeEnum eType;
    bool fExpected;
  } kaCases[] = {
      {"B5 envelope first: no envelope", {oLetter, oB5, oOtherEnvelope}, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, false},
      {"another envelope first", {oLetter, oOtherEnvelope, oB5}, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, true},
      {"a group asks every member", {oB5}, DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED, true},
      {"standard", {oB5, oLetter}, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, true},
      {"none of the type", {oLetter}, DM::PAGE_SIZE_TYPE_MS_CUSTOM, false},
      {"any custom", {oLetter, oTransient}, DM::PAGE_SIZE_TYPE_ANY_CUSTOM, true},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszWhat);
    EXPECT_EQ(apoServices->HasPageSizeOfType(kroCase.vList, kroCase.eType), kroCase.fExpected);
  }
  // The group answers its members in order.
  const ApplicationFeatureServicesBase::PageSizeVector kvNamed =
      apoServices->GetPageSizes(DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED);
  ASSERT_FALSE(kvNamed.empty());
  EXPECT_EQ(kvNamed.front().GetType(), DM::PAGE_SIZE_TYPE_ODQ_STANDARD);
  EXPECT_EQ(kvNamed.back().GetType(), DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE);
  // Any custom: one size of each member, added in reverse, comes back in member order.
  const DM::PageSizeTypeEnum kaeCustomOrder[] = {DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, DM::PAGE_SIZE_TYPE_MS_CUSTOM,
                                                 DM::PAGE_SIZE_TYPE_TRANSIENT,
                                                 DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES};
  for (int i = 3; i >= 0; --i)
    apoServices->AddCustomPageSize(Mm(60 + i), Mm(160 + i), CXString::FormatString(u"Custom %d", i), 10600 + i,
                                   kaeCustomOrder[i], false);
  std::vector<DM::PageSizeTypeEnum> vCustomTypes;
  for (const PageSize& kro : apoServices->GetPageSizes(DM::PAGE_SIZE_TYPE_ANY_CUSTOM))
    if (vCustomTypes.empty() || vCustomTypes.back() != kro.GetType()) vCustomTypes.push_back(kro.GetType());
  EXPECT_EQ(vCustomTypes, std::vector<DM::PageSizeTypeEnum>(std::begin(kaeCustomOrder), std::end(kaeCustomOrder)));

  EXPECT_TRUE(apoServices->HasCustomPageSize({}, 9));
  EXPECT_FALSE(apoServices->HasCustomPageSize({oLetter}, 1));
  EXPECT_TRUE(apoServices->HasCustomPageSize({oLetter}, 10000));
  auto apoFresh = Services();
  EXPECT_TRUE(apoFresh->IsCustomMsId(10000));
  EXPECT_FALSE(apoFresh->IsPaperListLoaded());
  EXPECT_FALSE(apoFresh->IsCustomMsId(9));
}

TEST_F(ApplicationFeatureServicesTest, ASizeFlaggedForDeletionComesBackAsATransientOne) {
  auto apoServices = Services();
  PageSizeDictionary* pDictionary = apoServices->GetPageSizeDictionary(false);
  const PageSize oForm = apoServices->AddNewMsForm(Mm(90), Mm(190), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT),
                                                   true, 303, CXString(u"Form 303"));
  const PageSizeDictionaryEntry& kroStored = pDictionary->GetPageSizeEntryRef(oForm.GetValueId());
  PageSizeDictionaryEntry oFlagged(kroStored);
  oFlagged.SetFlagForDeletion(true);
  pDictionary->ReplaceEntry(kroStored, oFlagged);
  EXPECT_FALSE(apoServices->Exists(oForm.GetValueId()));
  EXPECT_TRUE(apoServices->GetPageSizes(303, true).empty());
  const PageSize oAgain = apoServices->GetPageSize(oForm.GetValueId());
  EXPECT_EQ(oAgain.GetType(), DM::PAGE_SIZE_TYPE_TRANSIENT);
  EXPECT_TRUE(apoServices->Exists(oForm.GetValueId()));
  EXPECT_TRUE(apoServices->AnyExist(Mm(190), Mm(90)));
}

TEST_F(ApplicationFeatureServicesTest, AMappedTrayWinsUnlessTheMappingIsIgnored) {
  auto apoServices = Services();
  ApplicationFeatureServicesBase::InputBinVector vMapping = {
      MappingEntry(260, DM::VAL_MEDIA_TRAY_3, u"Big tray"), MappingEntry(3, DM::VAL_MEDIA_TRAY_3, u"Tray 3")};
  ASSERT_TRUE(apoServices->PersistMappedTrayInformation(CXString(u"PCL6"), vMapping));
  // Saving had the bin caches rebuilt: they are stored afterwards.
  StoreRecord(kszBinCaps, BinRecords({{258, DM::VAL_MEDIA_TRAY_3}, {259, DM::VAL_MEDIA_TRAY_1}}));
  auto apoFresh = Services();
  EXPECT_EQ(apoFresh->GetMsTrayId(ValueId(DM::VAL_MEDIA_TRAY_3), false), 260u);
  EXPECT_EQ(apoFresh->GetMsTrayId(ValueId(DM::VAL_MEDIA_TRAY_3), true), 258u);
  EXPECT_EQ(apoFresh->GetMsTrayId(ValueId(DM::VAL_MEDIA_BYPASS_TRAY), false), 0u);
  struct Case {
    unsigned int uiBin;
    DM::tagValueEnum eValueId;
    DM::tagValueEnum eEnum;
    bool fSupported;
  } kaCases[] = {
      {15, DM::VAL_MEDIA_AUTOMATIC, DM::VAL_UNSPECIFIED, true},
      {260, DM::VAL_MEDIA_TRAY_3, DM::VAL_MEDIA_TRAY_3, true},
      {259, DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_1, true},
      {400, DM::VAL_MEDIA_AUTOMATIC, DM::VAL_UNSPECIFIED, false},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.uiBin);
    EXPECT_EQ(apoFresh->GetTrayValueId(kroCase.uiBin).GetValueEnum(), kroCase.eValueId);
    EXPECT_EQ(apoFresh->GetTrayEnum(kroCase.uiBin), kroCase.eEnum);
    EXPECT_EQ(apoFresh->IsTraySupported(kroCase.uiBin), kroCase.fSupported);
  }
  EXPECT_TRUE(apoFresh->IsTraySupported(ValueId(DM::VAL_MEDIA_AUTOMATIC)));
  EXPECT_TRUE(apoFresh->IsTrayMappingEnabled());
  EXPECT_EQ(Text(apoFresh->GetMappingDriverEmulation()), u"PCL6");
  EXPECT_EQ(Text(apoFresh->GetMappingEntriesDebug(3)), u"\"Tray 3\" (3) is mapped to \"tray-3\"");
  EXPECT_EQ(Text(apoFresh->GetMappingEntriesDebug(4)), u"Unmapped (4)");
  EXPECT_EQ(Text(apoFresh->GetTrayName(260u)), u"Big tray");

  // Clearing drops the tray map alone; the next query builds it again.
  apoFresh->ClearTrayMappings(false);
  EXPECT_FALSE(apoFresh->GetTrayHandler(false)->IsTrayListBuilt());
  ApplicationFeatureServicesBase::InputBinVector vReported;
  apoFresh->GetMappedTrays(vReported);
  ASSERT_EQ(vReported.size(), 2u);
  EXPECT_EQ(vReported[0].wBinId, 260);
  EXPECT_EQ(apoFresh->GetMsTrayId(ValueId(DM::VAL_MEDIA_TRAY_3), true), 258u);
}

TEST_F(ApplicationFeatureServicesTest, APrinterWithoutTraysStillHasAutomaticSelection) {
  auto apoServices = Services();
  EXPECT_TRUE(apoServices->IsTraySupported(15u));
  EXPECT_TRUE(apoServices->IsTraySupported(ValueId(DM::VAL_MEDIA_AUTOMATIC)));
  EXPECT_FALSE(apoServices->IsTrayMappingEnabled());
  EXPECT_TRUE(apoServices->GetMappingDriverEmulation().IsEmpty());
  EXPECT_EQ(apoServices->GetTrayValueId(15).GetValueEnum(), DM::VAL_MEDIA_AUTOMATIC);
  EXPECT_EQ(apoServices->GetTrayEnum(15), DM::VAL_UNSPECIFIED);
  EXPECT_FALSE(apoServices->IsTrayMediaType(ValueId(DM::VAL_MEDIA_TRAY_3)));
}

// The automatic bin is answered without reading the trays, unless the
// caller's state has their read delete the bin caches: that read still runs.
TEST_F(ApplicationFeatureServicesTest, TheAutomaticBinReadsNoTraysUnlessTheReadDeletesTheCaches) {
  const ByteBuffer koBins = BinRecords({{259, DM::VAL_MEDIA_TRAY_1}});
  const struct {
    INT iCallerState;
    bool fRead;
  } kaCases[] = {{0, false}, {2, false}, {10500, true}, {10501, true}, {3, true}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.iCallerState);
    StoreRecord(kszBinCaps, koBins);
    m_apoCaps->SetCallerState(kroCase.iCallerState);
    auto apoServices = Services();
    EXPECT_EQ(apoServices->GetTrayValueId(15).GetValueEnum(), DM::VAL_MEDIA_AUTOMATIC);
    EXPECT_EQ(apoServices->GetTrayHandler(false)->IsTrayListBuilt(), kroCase.fRead);
    if (!kroCase.fRead) {
      const std::unique_ptr<ByteBuffer> kapoKept = Bound()->GetCache(kszBinCaps, false);
      ASSERT_NE(kapoKept, nullptr);
      EXPECT_EQ(*kapoKept, koBins);
      // Another bin reads them.
      EXPECT_EQ(apoServices->GetTrayValueId(259).GetValueEnum(), DM::VAL_MEDIA_TRAY_1);
      EXPECT_TRUE(apoServices->GetTrayHandler(false)->IsTrayListBuilt());
    }
  }
}

TEST_F(ApplicationFeatureServicesTest, TheDefaultResolutionComesFromTheCacheElse600) {
  struct Case {
    const char* pszWhat;
    std::vector<devcapstest::QueryResolution> vStored;  // empty: nothing stored
    int iExpected;
  } kaCases[] = {
      {"no cache", {}, 600},
      {"kind 1 then kind 0", {{1, 600}, {0, 1200}}, 1200},
      {"no default record", {{1, 300}}, 600},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszWhat);
    Bound()->DeleteCaches();
    if (!kroCase.vStored.empty())
      StoreRecord(kszResolutions, devcapstest::QueryResolutions(kroCase.vStored, false));
    auto apoServices = Services();
    const Resolution oDefault = apoServices->GetDefaultResolution();
    EXPECT_EQ(oDefault.GetCrossFeedValue(), kroCase.iExpected);
    EXPECT_EQ(oDefault.GetFeedValue(), kroCase.iExpected);
    EXPECT_EQ(apoServices->IsResolutionListLoaded(), !kroCase.vStored.empty());
    EXPECT_EQ(apoServices->IsResolutionSupported(Resolution(1200, 1200, 3)), kroCase.iExpected == 1200);
    EXPECT_FALSE(apoServices->GetResolutionFlag(Resolution(1200, 1200, 3)));
  }
}

TEST_F(ApplicationFeatureServicesTest, TheSwitchesReachTheDeviceCapabilities) {
  auto apoServices = Services();
  m_apoCaps->SetReadOnly(false);
  EXPECT_FALSE(apoServices->SetDeviceCapabilitiesReadOnly(true));
  EXPECT_TRUE(apoServices->SetDeviceCapabilitiesReadOnly(false));
  EXPECT_FALSE(apoServices->SetDeviceCapabilitiesForceWrite(true));
  EXPECT_TRUE(m_apoCaps->IsForceWrite());
  EXPECT_TRUE(apoServices->SetDeviceCapabilitiesForceWrite(false));
  apoServices->SetFormsChanged(false);
  EXPECT_FALSE(m_apoCaps->IsFormsChanged());
  apoServices->SetFormsChanged(true);
  EXPECT_TRUE(m_apoCaps->IsFormsChanged());
  EXPECT_EQ(apoServices->GetMSDeviceCapabilities(), m_apoCaps.get());

  // Given none, the services make their own device capabilities for the tray handler.
  ApplicationFeatureServices oBare(nullptr, INVALID_HANDLE_VALUE);
  ASSERT_NE(oBare.GetMSDeviceCapabilities(), nullptr);
  oBare.SetDeviceCapabilitiesReadOnly(true);
  EXPECT_TRUE(oBare.SetDeviceCapabilitiesReadOnly(false));
  DWORD dwResult = 0;
  EXPECT_EQ(oBare.DeviceCapabilities(1, nullptr, &dwResult), E_FAIL);
  EXPECT_EQ(apoServices->DeviceCapabilities(1, nullptr, nullptr), E_FAIL);
}

TEST_F(ApplicationFeatureServicesTest, ResettingTheDeviceCapabilitiesStoresNoFlushedGroups) {
  const BYTE kabFlags[4] = {0xFF, 0x01, 0x00, 0x00};
  StoreRecord(kszCapsFlags, ByteBuffer(kabFlags, 4));
  StoreRecord(kszResolutions, devcapstest::QueryResolutions({{0, 600}}, false));
  ASSERT_EQ(Bound()->GetStoredCapsFlags(), 0x1FFu);
  auto apoServices = Services();
  apoServices->ResetDeviceCapabilities();
  const std::unique_ptr<ByteBuffer> apoFlags = Bound()->GetCache(kszCapsFlags, false);
  ASSERT_NE(apoFlags, nullptr);
  ASSERT_EQ(apoFlags->getDword(), 4u);
  for (DWORD i = 0; i < 4; ++i) EXPECT_EQ(apoFlags->getLpbyte()[i], 0) << i;
  EXPECT_EQ(Bound()->GetCache(kszResolutions, false), nullptr);
}

TEST_F(ApplicationFeatureServicesTest, ResettingTheDeviceCapabilitiesForgetsThePrinterAndItsSeed) {
  using TA = MSDeviceCapabilitiesTestAccess;
  const DWORD dwBoundSeed = TA::CrcSeed(*m_apoCaps);
  ASSERT_NE(dwBoundSeed, kdwFixedBaseSeed);
  // As after the model's page sizes went into the forms database.
  TA::SetInitializationState(*m_apoCaps, TA::InitializationState(*m_apoCaps) | 0x200);
  const DWORD dwBefore = TA::InitializationState(*m_apoCaps);
  auto apoServices = Services();
  apoServices->ResetDeviceCapabilities();
  EXPECT_EQ(m_apoCaps->GetPrinterHandle(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(TA::CrcSeed(*m_apoCaps), kdwFixedBaseSeed);
  const DWORD dwAfter = TA::InitializationState(*m_apoCaps);
  struct Bit {
    DWORD dwBit;
    bool fCleared;
  };
  const Bit kaBits[] = {{0x1, false},  {0x2, true},    {0x4, false},   {0x8, true},   {0x20, false},
                        {0x40, false}, {0x80, false},  {0x100, true},  {0x200, true}, {0x400, false}};
  for (const Bit& kroBit : kaBits) {
    SCOPED_TRACE(kroBit.dwBit);
    ASSERT_NE(dwBefore & kroBit.dwBit, 0u);
    EXPECT_EQ(dwAfter & kroBit.dwBit, kroBit.fCleared ? 0u : kroBit.dwBit);
  }
  // Bound again, the printer's port and model give the same seed.
  m_apoCaps->Initialize(m_hPrinter, 2, false);
  EXPECT_EQ(m_apoCaps->GetPrinterHandle(), m_hPrinter);
  EXPECT_EQ(TA::CrcSeed(*m_apoCaps), dwBoundSeed);
}

TEST_F(ApplicationFeatureServicesTest, TheDeviceCapabilitiesTakeACopyOfTheProductData) {
  struct Case {
    const char* pszWhat;
    HANDLE hProductPrinter;  // the printer the product data is over
    bool fHandleBorrowed;
  };
  const Case kaCases[] = {{"product data over the printer", m_hPrinter, true},
                          {"product data over no printer", nullptr, false}};
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszWhat);
    ProductData oProduct(kroCase.hProductPrinter, CXString(u"Model A"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(oProduct.IsInitialized());
    std::unique_ptr<MSDeviceCapabilities> apoCaps = Bound();
    ASSERT_FALSE(apoCaps->GetProductData().IsInitialized());
    const HANDLE hBefore = apoCaps->GetProductData().GetAssociatedPrinterHandle();
    ApplicationFeatureServices oServices(nullptr, nullptr, &m_oDevmode, m_hPrinter, apoCaps.get());
    oServices.SetDeviceCapabilitiesProductData(oProduct);
    EXPECT_TRUE(apoCaps->GetProductData().IsInitialized());
    EXPECT_EQ(apoCaps->GetProductData().GetAssociatedPrinterHandle(),
              kroCase.fHandleBorrowed ? m_hPrinter : hBefore);
  }
  // Services without device capabilities have nothing to give it to.
  ApplicationFeatureServices oBare(nullptr, INVALID_HANDLE_VALUE);
  oBare.SetDeviceCapabilitiesProductData(ProductData());
}

TEST_F(ApplicationFeatureServicesTest, ResetCachesDropsThePageSizesAndUnbindsTheModel) {
  StoreRecord(kszPaperCaps, PaperRecords({{300, 1000, 1500, 0, 25005, u"Form 300"}}));
  auto apoServices = Services();
  ASSERT_EQ(apoServices->GetPageSizes(300, true).size(), 1u);
  capabilitiestests::CapabilitiesTestModel oModel;
  EXPECT_EQ(apoServices->SetDatamodelServices(&oModel, nullptr, nullptr, &oModel), apoServices->GetTrayHandler(false));
  apoServices->ResetCaches();
  EXPECT_FALSE(apoServices->IsPaperListLoaded());
  EXPECT_EQ(apoServices->GetCapabilitiesManager(), nullptr);
  // Without a model the cache is read again.
  EXPECT_EQ(apoServices->GetPageSizes(300, true).size(), 1u);
  EXPECT_TRUE(apoServices->IsPaperListLoaded());
}

// ---------------------------------------------------------------------------
// With a model

class ApplicationFeatureServicesModelTest : public recordedreports::RecordingTest {};

TEST_F(ApplicationFeatureServicesModelTest, ByUnitsTheUnitsHomeSizeWinsEvenWhenNotACandidate) {
  const SettingIdentifier koUnits(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS);
  struct Case {
    DM::tagValueEnum eUnits;
    DM::tagValueEnum eExpected;
  } kaCases[] = {
      {DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4},
      {DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.eUnits);
    mediasizetests::MediaSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    r.SupportPath(koUnits);
    r.m_oModel.m_oCapabilities.AddOptionsCapability(
        koUnits, {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)}, false);
    r.m_oIntegrator.GetDefaultSettings().GetOptionFeatureFromContext(koUnits).SetValue(ValueId(kroCase.eUnits), true,
                                                                                       false);
    ApplicationFeatureServices oServices(nullptr, nullptr, nullptr, INVALID_HANDLE_VALUE, nullptr);
    oServices.SetDatamodelServices(&r.m_oModel, &r.m_oModel.m_oCapabilities, &r.m_oIntegrator, &r.m_oModel);
    PageSizeDictionary* pDictionary = oServices.GetPageSizeDictionary(false);
    std::vector<PageSize> vCandidates = {
        PageSize(*pDictionary, pDictionary->GetPageSizeEntryRef(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5))),
        oServices.AddNewMsForm(Mm(100), Mm(200), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), false, 301,
                               CXString(u"F"))};
    EXPECT_EQ(oServices.GetBestMatchPageSize(Mm(1), Mm(1), ValueId(), true, &vCandidates).GetValueId().GetValueEnum(),
              kroCase.eExpected);
  }
}

TEST_F(ApplicationFeatureServicesModelTest, ANewSizeJoinsTheSupportedSizesOfTheModel) {
  mediasizetests::MediaSizeRig r;
  ASSERT_TRUE(r.RootEntered());
  const SettingIdentifier koSizes(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  r.SupportPath(koSizes);
  r.m_oModel.m_oCapabilities.AddOptionsCapability(koSizes, {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)}, false);
  ApplicationFeatureServices oServices(nullptr, nullptr, nullptr, INVALID_HANDLE_VALUE, nullptr);
  // The media handler first binds the data-model feature services alone;
  // the rest is bound only once the model is integrated.
  oServices.SetDatamodelServices(nullptr, nullptr, nullptr, &r.m_oModel);
  EXPECT_EQ(oServices.GetCapabilitiesManager(), &r.m_oModel.m_oCapabilities);

  const ApplicationFeatureServicesBase::PageSizeVector kv = oServices.GetPageSizes(Mm(111), Mm(222), true, true);
  ASSERT_EQ(kv.size(), 1u);
  EXPECT_EQ(kv[0].GetType(), DM::PAGE_SIZE_TYPE_TRANSIENT);
  std::vector<ValueId> vSupported;
  r.m_oModel.m_oCapabilities.GetSupportedValues(koSizes, vSupported);
  EXPECT_NE(std::find(vSupported.begin(), vSupported.end(), kv[0].GetValueId()), vSupported.end());
  // Only supported sizes are answered: A5-like sides outside the list make a new one.
  const ApplicationFeatureServicesBase::PageSizeVector kvA4 = oServices.GetPageSizes(Mm(210), Mm(297), true, false);
  ASSERT_EQ(kvA4.size(), 1u);  // Letter and A4 are answered without the support filter
  EXPECT_EQ(kvA4[0].GetValueId().GetValueEnum(), DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
  EXPECT_TRUE(oServices.GetPageSizes(Mm(148), Mm(210), true, false).empty());
  // Resolutions come from the model's capabilities.
  EXPECT_FALSE(oServices.IsResolutionSupported(Resolution(600, 600, 3)));
}

}  // namespace
