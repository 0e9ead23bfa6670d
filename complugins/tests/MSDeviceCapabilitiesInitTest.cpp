/*
 * Checks how a capabilities object is initialised and which record groups it refreshes when the
 * data model changes. Binding to a printer gathers state bits and a checksum seed from port and
 * model, and checksums of records stored later build on that seed. Model changes reach the object
 * as notification bundles or single events; ProcessNotification runs the update steps they call
 * for, and the tests read the outcome from the changed and pending group masks, the records or the
 * stored cache. An integrator has to be set before a notification is processed, and the finishing
 * steps need the feature services as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ByteBuffer.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceCapabilityRecords.h"
#include "Dimension.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "MSDeviceCapabilities.h"
#include "NotificationBundle.h"
#include "OperatingSystem.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "Spooler.h"
#include "User.h"

namespace {

using namespace DevCapsRecords;
using devcapstest::AddDevcapsPrinter;
using devcapstest::DevcapsModel;
using InitTA = MSDeviceCapabilitiesTestAccess;

class MSDeviceCapabilitiesInitTest : public devcapstest::DevcapsPrinterTest {};

// Lets a row name a feature by number, such as 300, where no enumerator is used.
DataModelIds::tagFeatureEnum InitFeature(int32_t iFeature) { return static_cast<DataModelIds::tagFeatureEnum>(iFeature); }

// A second handle on the printer of that name.
HANDLE OpenAgain(const char16_t* pszName) {
  // OpenPrinterW takes a non-const name, hence the local copy. A failed open gives null, which
  // Initialize would refuse by throwing.
  std::u16string strName = pszName;
  HANDLE hPrinter = nullptr;
  return OpenPrinterW(strName.data(), &hPrinter, nullptr) ? hPrinter : nullptr;
}

// Both entry points must refuse both values by throwing. Two handles through two calls make four
// refusals, so at least four reports have to be on record.
TEST_F(MSDeviceCapabilitiesInitTest, ANullOrAllOnesHandleIsRefused) {
  MSDeviceCapabilities oCaps;
  for (HANDLE hBad : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
    EXPECT_THROW(oCaps.Initialize(hBad, 2, false), ExceptionInvalidPrinterHandle);
    EXPECT_THROW(oCaps.InitializeWithSeeding(hBad, 1), ExceptionInvalidPrinterHandle);
  }
  EXPECT_GE(recordedreports::CountReports(u"MSDeviceCapabilities::Initialize(): Printer handle is invalid!"), 4u);
}

TEST_F(MSDeviceCapabilitiesInitTest, TheSameHandleTwiceInitialisesOnce) {
  auto apoCaps = Bound();
  const DWORD dwSeed = InitTA::CrcSeed(*apoCaps);
  // 0x5EF covers bits 0 to 3, 5 to 8 and 10, and the comparison needs all nine of them set. Bits
  // 0x10 and 0x200 are left out of the mask, so this check makes no demand on them.
  EXPECT_EQ(InitTA::InitializationState(*apoCaps) & 0x5EF, 0x5EFu);
  // Changing the model makes a second gathering visible, because the model is part of the seed. An
  // unchanged seed after the next call proves that the early exit was taken.
  devcapstest::SetCurrentModel(m_hPrinter, u"Model B");
  apoCaps->Initialize(m_hPrinter, 2, false);  // nothing is gathered again
  EXPECT_EQ(InitTA::CrcSeed(*apoCaps), dwSeed);
  // The handle value decides, not the printer: this one opens the same printer by name, yet the
  // state is gathered again and the seed now reflects Model B.
  apoCaps->Initialize(OpenAgain(u"Devcaps Printer"), 2, false);  // another handle starts over
  EXPECT_NE(InitTA::CrcSeed(*apoCaps), dwSeed);
}

// The printer's name must not enter the seed: the last row has a name of its own but the port and
// model of row 0, so both its seed and its checksum equal those of row 0. A change of port or
// model alone gives a different one.
TEST_F(MSDeviceCapabilitiesInitTest, PortAndModelSeedEveryChecksumWrittenAfter) {
  const struct {
    const char16_t* pszName;
    const char16_t* pszPort;
    const char16_t* pszModel;
    int iSameAs;  // the row whose seed this one shares, -1 none
  } kaCases[] = {{u"Devcaps Printer", u"LPT1:", u"Model A", -1},
                 {u"Second Port", u"LPT2:", u"Model A", -1},
                 {u"Second Model", u"LPT1:", u"Model B", -1},
                 {u"Same Port And Model", u"LPT1:", u"Model A", 0}};
  // Every row stores these same bytes, so a difference between two checksums can come from nothing
  // but the seed.
  const ByteBuffer kRecord(kcbStaple, 0x5A);
  std::vector<DWORD> vSeeds, vChecksums;
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(kroCase.pszName));
    // The first row uses the fixture's printer, and later rows add one of their own. Row 0 must
    // therefore describe the port and model the fixture sets up, or the match expected in the last
    // row fails.
    const HANDLE hPrinter = vSeeds.empty() ? m_hPrinter
                                           : AddDevcapsPrinter(kroCase.pszName, kroCase.pszPort, kroCase.pszModel,
                                                               INSTALLSTATE_COMPLETED);
    ASSERT_NE(hPrinter, nullptr);
    auto apoCaps = Bound(hPrinter);
    InitTA::Store(*apoCaps, GROUP_STAPLE, kRecord);
    vSeeds.push_back(InitTA::CrcSeed(*apoCaps));
    vChecksums.push_back(InitTA::CurrentCrc(*apoCaps, GROUP_STAPLE));
    EXPECT_NE(vSeeds.back(), kdwFixedBaseSeed);
    // Compares the newest row with the earlier ones; i + 1 < size() leaves out the newest itself.
    // In the last row, i = 0 must match and i = 1 and 2 must differ. An iSameAs of -1 equals no
    // index, so those rows expect differences throughout.
    for (size_t i = 0; i + 1 < vSeeds.size(); ++i) {
      const bool fSame = int(i) == kroCase.iSameAs;
      EXPECT_EQ(vSeeds[i] == vSeeds.back(), fSame) << "row " << i;
      EXPECT_EQ(vChecksums[i] == vChecksums.back(), fSame) << "row " << i;
    }
  }
}

TEST_F(MSDeviceCapabilitiesInitTest, AnInstallationStateBelowFourNeverCompletes) {
  const struct {
    unsigned short usState;
    bool fComplete;
  } kaCases[] = {{INSTALLSTATE_NONE, false},         {INSTALLSTATE_PHASE1_STARTED, false},
                 {INSTALLSTATE_PHASE1_DONE, true},   {INSTALLSTATE_PHASE2A_DONE, true},
                 {INSTALLSTATE_COMPLETED, true}};
  int iPrinter = 0;
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.usState);
    // A new name per row, "State A" to "State E", gives each installation state a printer of its
    // own.
    const std::u16string strName = u"State " + std::u16string(1, char16_t(u'A' + iPrinter++));
    auto apoCaps = Bound(AddDevcapsPrinter(strName.c_str(), u"LPT1:", u"Model A", kroCase.usState));
    // Asked twice, because the answer must not change merely through having been asked before.
    for (int iCall = 0; iCall < 2; ++iCall) EXPECT_EQ(apoCaps->FinalizeInitialization(false), kroCase.fComplete);
    // With true the call succeeds whatever the installation state. It does not record completion,
    // though: for the two incomplete rows the 0xC0 bits must still be clear afterwards.
    EXPECT_TRUE(apoCaps->FinalizeInitialization(true));
    EXPECT_EQ((InitTA::InitializationState(*apoCaps) & 0xC0) != 0, kroCase.fComplete);
  }
}

TEST_F(MSDeviceCapabilitiesInitTest, InTheSpoolerTheCustomPaperChecksumIsTheSeed) {
  // A custom paper size has to exist first. It gives the application's checksum something to
  // cover, so that it differs from the bare seed.
  User(CXString(u"PrinterDriver"))
      .StoreUserDataLongInRegistry(CXString(u"Ordan Custom Paper Sizes\\Devcaps Size"),
                                   CXString(u"WidthInThousandthsOfAMillimeter"), false, 100000, false);
  for (const bool fSpooler : {false, true}) {
    SCOPED_TRACE(fSpooler);
    plat::SetProcessKind(fSpooler ? plat::ProcessKind::Spooler : plat::ProcessKind::Application);
    auto apoCaps = Bound();
    // In the spooler the stored size must leave no mark on the checksum, although the same
    // registry entry is present in both passes.
    EXPECT_EQ(apoCaps->ComputeCustomPaperSizesCrc() == InitTA::CrcSeed(*apoCaps), fSpooler);
  }
}

TEST_F(MSDeviceCapabilitiesInitTest, TheFormsChecksumFollowsTheSpoolersForms) {
  auto apoCaps = Bound();
  // With a null argument the answer falls back to the seed, and the call is reported once under
  // the text "pEF".
  EXPECT_EQ(apoCaps->GetFormsDBCRC(nullptr), InitTA::CrcSeed(*apoCaps));
  EXPECT_EQ(recordedreports::CountReports(u"pEF"), 1u);
  const DWORD dwBefore = apoCaps->ComputeFormsDatabaseCrc();
  // Computing twice without a change must give the same value. Otherwise the difference found
  // after adding a form would prove nothing.
  EXPECT_EQ(apoCaps->ComputeFormsDatabaseCrc(), dwBefore);
  devcapstest::AddSpoolerForm(m_hPrinter, u"Devcaps Form");
  const DWORD dwAfter = apoCaps->ComputeFormsDatabaseCrc();
  EXPECT_NE(dwAfter, dwBefore);
  // The same forms under another seed give another checksum.
  auto apoOther = Bound(AddDevcapsPrinter(u"Other Model", u"LPT1:", u"Model B", INSTALLSTATE_COMPLETED));
  EXPECT_NE(apoOther->ComputeFormsDatabaseCrc(), dwAfter);
}

TEST_F(MSDeviceCapabilitiesInitTest, TheCoreDriverHearsItsDefaultOnlyInModeTwoOrForPrivateIndexes) {
  const struct {
    DWORD dwMode;
    WORD wIndex;
    DWORD dwExpected;
  } kaCases[] = {{2, 0xFFF0, 0x4DC01}, {0, 0xFFF0, 0x4DC01}, {2, DC_BINS, 0x4DC01}, {0, DC_BINS, 0}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(testing::Message() << kroCase.dwMode << " " << kroCase.wIndex);
    // Created directly and initialised here, because the mode is what varies between rows.
    auto apoCaps = std::make_unique<MSDeviceCapabilities>();
    apoCaps->Initialize(m_hPrinter, kroCase.dwMode, false);
    EXPECT_EQ(apoCaps->ReturnValueAppropriateToBaseDriver(kroCase.wIndex), kroCase.dwExpected);
  }
  // The stand-in's driver has no PostScript: the one answer of 0 is reported.
  EXPECT_EQ(recordedreports::CountReports(u"NON-PS Marrow drivers will not work correctly"), 1u);
}

TEST_F(MSDeviceCapabilitiesInitTest, FeatureChangesMarkTheirGroups) {
  // The rows hold references to these ids, so the ids are named locals that outlive the table.
  // Temporaries written inside the rows would be easy to leave dangling.
  const SettingsInstanceId koCurrent(DataModelIds::SETTINGS_CURRENT);
  const SettingsInstanceId koCapabilities(DataModelIds::SETTINGS_CAPABILITIES);
  const SettingsInstanceId koDefault(DataModelIds::SETTINGS_DEFAULT);
  const FeatureChangeId koValue(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
  const FeatureChangeId koSupported(DataModelIds::FEAT_CHANGE_SUPPORTED_CHANGED);
  const struct {
    const char* pszCase;
    const SettingsInstanceId& kroInstance;
    const FeatureChangeId& kroChange;
    SettingIdentifier oSetting;
    // The exact mask is compared, so a step that runs without need fails a row as surely as a
    // missing one. A capabilities value change of feature 300 touches the nine lowest bits, 0x1FF,
    // while the same change in the current settings touches none. For finishings the current
    // settings mark 0xE00000 and the capabilities 0x600000, which lacks bit 0x800000.
    DWORD dwExpected;
    // Rows that leave this out get true; two finishing rows set it to false and expect an empty
    // mask.
    bool fCurrentSettings = true;  // the model's current settings are known
  } kaCases[] = {
      {"capabilities value, feature 300", koCapabilities, koValue, SettingIdentifier(InitFeature(300)), 0x1FF},
      {"current value, feature 300", koCurrent, koValue, SettingIdentifier(InitFeature(300)), 0},
      {"default value, feature 52", koDefault, koValue, SettingIdentifier(DataModelIds::FEAT_PRINT_QUALITY_LEVEL), 0},
      {"current finishings", koCurrent, koValue, SettingIdentifier(DataModelIds::FEAT_FINISHINGS), 0xE00000},
      {"capabilities finishings", koCapabilities, koValue, SettingIdentifier(DataModelIds::FEAT_FINISHINGS), 0x600000},
      // The finishing steps read the current settings and wait for them.
      {"current finishings, no current settings", koCurrent, koValue, SettingIdentifier(DataModelIds::FEAT_FINISHINGS), 0, false},
      {"capabilities finishings, no current settings", koCapabilities, koValue, SettingIdentifier(DataModelIds::FEAT_FINISHINGS),
       0, false},
      // 0x8 is one bit of the scalar group: its step runs.
      {"current duplex unit", koCurrent, koValue, SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DataModelIds::FEAT_INSTALLABLE_DUPLEX_UNIT_ACTUAL),
       GROUP_SCALAR_CAPS},
      {"capabilities media size, nested", koCapabilities, koValue,
       SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE_OPTION), GROUP_PAPERS},
      {"capabilities printer resolution", koCapabilities, koValue, SettingIdentifier(DataModelIds::FEAT_PRINTER_RESOLUTION),
       GROUP_RESOLUTIONS},
      {"sheet-collate support unchanged", koCapabilities, koSupported, SettingIdentifier(DataModelIds::FEAT_SHEET_COLLATE), 0},
      {"supported change of feature 300", koCapabilities, koSupported, SettingIdentifier(InitFeature(300)), 0},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    devcapstest::ResetDouble();
    // Not bound to a printer: the notification needs the integrator set below, and for finishings
    // the feature services too.
    MSDeviceCapabilities oCaps;
    DevcapsModel oModel;
    InitTA::SetIntegrator(oCaps, static_cast<SourceDataIntegratorInterfaces*>(&oModel));
    if (kroCase.fCurrentSettings) InitTA::SetFeatureServices(oCaps, &oModel);
    NotificationBundle oBundle;
    oBundle.AddNotification(FeatureChangeNotification(kroCase.kroInstance, kroCase.oSetting, kroCase.kroChange));
    oCaps.ProcessNotification(oBundle, DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY);
    // A fresh instance holds no records: every step run changes its group.
    EXPECT_EQ(oCaps.GetChangedGroups(), kroCase.dwExpected);
  }
}

TEST_F(MSDeviceCapabilitiesInitTest, SupportChangesCountOnlyWhenTheSupportMoved) {
  const struct {
    int32_t iFeature;
    DWORD dwExpected;
    // Work still outstanding after the notification. Both rows leave 0x2800 pending, and feature
    // 45 leaves bit 0x4000 in addition, since 0x6800 = 0x2800 + 0x4000.
    DWORD dwPendingAfter;
  } kaCases[] = {{45, GROUP_SCALAR_CAPS, 0x6800}, {201, GROUP_INPUT_BINS, 0x2800}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.iFeature);
    devcapstest::ResetDouble();
    MSDeviceCapabilities oCaps;
    DevcapsModel oModel;
    InitTA::SetIntegrator(oCaps, static_cast<SourceDataIntegratorInterfaces*>(&oModel));
    // The model has to support the feature before the notification arrives. The notification just
    // says that support may have changed, and the object compares that with what it knew.
    oModel.GetCapabilitiesRef().AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(InitFeature(kroCase.iFeature)),
                                                              true);
    NotificationBundle oBundle;
    oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                                      SettingIdentifier(InitFeature(kroCase.iFeature)),
                                                      FeatureChangeId(DataModelIds::FEAT_CHANGE_SUPPORTED_CHANGED)));
    oCaps.ProcessNotification(oBundle, DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY);
    EXPECT_EQ(oCaps.GetChangedGroups(), kroCase.dwExpected);
    EXPECT_EQ(oCaps.GetPendingUpdateGroups(), kroCase.dwPendingAfter);
    // The same support again moves nothing.
    InitTA::SetChangedGroups(oCaps, 0);
    oCaps.ProcessNotification(oBundle, DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY);
    EXPECT_EQ(oCaps.GetChangedGroups(), 0u);
  }
}

TEST_F(MSDeviceCapabilitiesInitTest, PaperSizeTextsTakeTheirUnitsDecimals) {
  // The last row passes units of 0, for which the text follows the system's choice. Its expected
  // text is picked by the same query, so the test holds under either regional setting.
  const bool fEnglish = OperatingSystem().UseEnglishPaperSizes();
  const struct {
    double dWidthMm, dLengthMm;
    int32_t iUnits;
    const char16_t* pszExpected;
  } kaCases[] = {
      {210, 297, 7491, u"210.0 x 297.0 mm"},
      {215.9, 279.4, 7492, u"8.50 x 11.00 inches"},
      {100.04, 150.06, 7491, u"100.0 x 150.1 mm"},
      {215.9, 279.4, 0, fEnglish ? u"8.50 x 11.00 inches" : u"215.9 x 279.4 mm"},
  };
  MSDeviceCapabilities oCaps;
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(kroCase.pszExpected));
    const CXString csText =
        oCaps.FormatPaperSizeText(Dimension(kroCase.dWidthMm, Dimension::UNITS_MMS),
                                  Dimension(kroCase.dLengthMm, Dimension::UNITS_MMS),
                                  static_cast<DataModelIds::tagValueEnum>(kroCase.iUnits));
    EXPECT_EQ(std::u16string(csText.GetLpcwstr()), std::u16string(kroCase.pszExpected));
  }
}

TEST_F(MSDeviceCapabilitiesInitTest, ModelEventsTakeTheMediaReadyOnce) {
  const struct {
    const char* pszCase;
    int32_t iFirst;
    int32_t iSecond;
    // Counts over both events. An ordinary first event refreshes the list and a second one does
    // not, which gives 1; event 21041 refreshes it again, which gives 2. The event for fully
    // initialised settings refreshes nothing here, as the settings are already connected.
    int nExpectedUpdates;
  } kaCases[] = {
      {"any event, twice", DataModelIds::EVENT_DRIVER_UI_MAIN_OK, DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL, 1},
      {"update complete takes them again", DataModelIds::EVENT_DRIVER_UI_MAIN_OK, 21041, 2},
      {"settings initialised while connected", DataModelIds::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED,
       DataModelIds::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED, 0},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    MSDeviceCapabilities oCaps;
    DevcapsModel oModel;
    InitTA::SetIntegrator(oCaps, static_cast<SourceDataIntegratorInterfaces*>(&oModel));
    // Connects the current settings before the first event; the last row depends on that to expect
    // 0.
    oCaps.UpdateCurrentSettings(oModel);
    // Before each event the media-ready slot holds a record of a size no
    // step writes, so that a run of the step shows as another record there.
    const ByteBuffer kMarker(kcbListHeader + 7, 0x5A);
    int nUpdates = 0;
    for (int32_t iEvent : {kroCase.iFirst, kroCase.iSecond}) {
      // Stored again before the second event, so that a refresh caused by the first is not counted
      // twice.
      InitTA::Store(oCaps, GROUP_MEDIA_READY, kMarker);
      oCaps.ProcessNotification(EventNotification(EventId(static_cast<DataModelIds::EventEnum>(iEvent))),
                                DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT);
      const ByteBuffer* kpRecord = InitTA::Record(oCaps, GROUP_MEDIA_READY);
      // Just the sizes are compared, so a missing record or one of another length counts as a
      // refresh. The marker's odd length is what makes this enough.
      if (kpRecord == nullptr || kpRecord->getDword() != kMarker.getDword()) ++nUpdates;
    }
    EXPECT_EQ(nUpdates, kroCase.nExpectedUpdates);
  }
}

TEST_F(MSDeviceCapabilitiesInitTest, AChangedScalarRecordIsWrittenAtOnceWhenWritingIsAllowed) {
  for (const bool fReadOnly : {false, true}) {
    SCOPED_TRACE(fReadOnly);
    devcapstest::ResetDouble();
    auto apoCaps = Bound();
    // Removes stored records first, so a record found afterwards was written by this notification.
    apoCaps->DeleteCaches();
    apoCaps->SetReadOnly(fReadOnly);
    DevcapsModel oModel;
    InitTA::SetIntegrator(*apoCaps, static_cast<SourceDataIntegratorInterfaces*>(&oModel));
    NotificationBundle oBundle;
    oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                                      SettingIdentifier(InitFeature(300)),
                                                      FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED)));
    // The write has to happen within this call, as no flush follows it.
    apoCaps->ProcessNotification(oBundle, DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY);
    const std::unique_ptr<ByteBuffer> apoStored = apoCaps->GetCache(kszDevCaps, false);
    // Read-only mode blocks the write but not the update: the record is still built in memory, and
    // its checksum then differs from the saved one.
    EXPECT_EQ(apoStored != nullptr, !fReadOnly);
    if (apoStored) {
      // What was stored must be the in-memory record byte for byte, not an earlier state of it.
      EXPECT_EQ(*apoStored, *InitTA::Record(*apoCaps, GROUP_SCALAR_CAPS));
    }
    EXPECT_EQ(InitTA::SavedCrc(*apoCaps, GROUP_SCALAR_CAPS) == InitTA::CurrentCrc(*apoCaps, GROUP_SCALAR_CAPS),
              !fReadOnly);
    // Written without the flush: the stored group word is untouched.
    EXPECT_EQ(apoCaps->GetStoredCapsFlags(), 0u);
  }
}

}  // namespace
