/*
 * Exercises the printer capability caches: raw byte values are built by hand, stored under a cache
 * name, loaded through ValidateCache and then read back, recomputed, saved or deleted. Tests go
 * through the public methods where they can, and through TA where they must set or see the records
 * held in memory, the changed-group word and the checksums. Two checksums per group, current and
 * saved, decide whether a save writes. The order bind, store, validate matters throughout, because
 * ValidateCache is what brings a stored value into memory. Platform state, such as process kind,
 * time and installed printers, comes from the test double.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ByteBuffer.h"
#include "CForms.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceCapabilityRecords.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "MSDeviceCapabilities.h"
#include "NotificationBundle.h"
#include "PageSize.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PrintDriver.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TestText.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

using namespace DevCapsRecords;
using TA = MSDeviceCapabilitiesTestAccess;
using devcapstest::AddDevcapsPrinter;
using devcapstest::AddSpoolerForm;
using devcapstest::DevcapsModel;

// Adds no state of its own; m_hPrinter comes from the base. GoogleTest builds a new fixture per
// test, but not per round of a loop inside a test, so the table-driven tests below have to rebind,
// delete caches or reset the double themselves.
class MSDeviceCapabilitiesTest : public devcapstest::DevcapsPrinterTest {};

// A list value of the given record size and count, each record's leading
// 16-bit id its index + 1.
ByteBuffer ListValue(DWORD cbHeader, DWORD cbRecord, DWORD dwCount, DWORD dwStoredCount) {
  // dwCount sizes the buffer while dwStoredCount is just the number written in the header, so a
  // value can claim more or fewer records than it holds. A call with 2 and 1000 gives two real
  // records under a header that says 1000.
  ByteBuffer oValue(cbHeader + cbRecord * dwCount, 0);
  // The paper header keeps its count at another offset than the plain list header. The layout is
  // told apart by the header size alone, so this works as long as the two sizes differ.
  WriteDword(oValue.getLpbyte(), oValue.getDword(), cbHeader == kcbPaperHeader ? kofsPaperCount : kofsListCount,
             dwStoredCount);
  for (DWORD i = 0; i < dwCount; ++i) WriteWord(oValue.getLpbyte(), oValue.getDword(), cbHeader + i * cbRecord, WORD(i + 1));
  return oValue;
}

// The two checksums are what a verifying load compares with the current forms and custom sizes.
// Pass the results of ComputeFormsDatabaseCrc and ComputeCustomPaperSizesCrc for a cache that
// counts as fresh, or arbitrary numbers where the load does not verify.
ByteBuffer PaperValue(DWORD dwFormsCrc, DWORD dwCustomCrc, DWORD dwCount = 1) {
  ByteBuffer oValue = ListValue(kcbPaperHeader, kcbPaperRecord, dwCount, dwCount);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsPaperFormsCrc, dwFormsCrc);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsPaperCustomCrc, dwCustomCrc);
  return oValue;
}

// ---------------------------------------------------------------------------
// The data-source face

TEST_F(MSDeviceCapabilitiesTest, ComputesNothingBeforeIntegrationYetWatchesItsSettings) {
  MSDeviceCapabilities oCaps;
  // Pending and changed groups are separate words: a new instance already reports pending groups,
  // yet the changed word stays 0 until an integrator is there to compute from.
  EXPECT_EQ(oCaps.GetPendingUpdateGroups(), 0x6800u);
  DevcapsModel oModel;
  oCaps.RegisterForCurrentSettingsChanges(oModel);
  EXPECT_EQ(oCaps.GetChangedGroups(), 0u);
  // Registration works without an integrator: all 17 settings are watched even though nothing
  // could be computed. ASSERT stops here on a wrong count, since the tally below would mean
  // little.
  ASSERT_EQ(oModel.vSettingRegistrations.size(), 17u);
  size_t nCurrent = 0;
  for (const auto& kro : oModel.vSettingRegistrations) {
    EXPECT_EQ(kro.iChange, DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
    EXPECT_EQ(kro.uiPriority, unsigned(DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY));
    // The bool adds 0 or 1, so this counts the registrations made on the current settings
    // instance; 5 of the 17 are, and the remaining 12 name another instance.
    nCurrent += kro.iInstance == DataModelIds::SETTINGS_CURRENT;
  }
  EXPECT_EQ(nCurrent, 5u);

  // Once integrated, the pending groups are computed first.
  TA::SetIntegrator(oCaps, static_cast<SourceDataIntegratorInterfaces*>(&oModel));
  oCaps.RegisterForCurrentSettingsChanges(oModel);
  // The same call that left the word at 0 above now marks three groups, so computing the pending
  // groups is part of registering and depends on the integrator being set.
  EXPECT_EQ(oCaps.GetChangedGroups(), DWORD(GROUP_PAPERS | GROUP_INPUT_BINS | GROUP_RESOLUTIONS));
}

// Either source of a staple answer, the model's feature or a stored value, is enough to leave the
// group out. The two expected masks differ in a single bit: 0x3991FF - 0x3891FF = 0x10000.
TEST_F(MSDeviceCapabilitiesTest, CurrentSettingsAddTheStapleGroupOnlyWithoutAnyStapleAnswer) {
  const struct {
    bool fFeatureSupported;
    bool fStoredStaple;
    DWORD dwExpected;
  } kaCases[] = {{false, false, 0x3991FF}, {true, false, 0x3891FF}, {false, true, 0x3891FF}, {true, true, 0x3891FF}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(testing::Message() << kroCase.fFeatureSupported << kroCase.fStoredStaple);
    devcapstest::ResetDouble();
    auto apoCaps = Bound();
    // Deleting comes before the optional Store below; the other way round the staple value would
    // be gone and the third and fourth rows would lose their stored answer.
    apoCaps->DeleteCaches();
    if (kroCase.fStoredStaple) Store(*apoCaps, kszStaple, ByteBuffer(kcbStaple, 0));
    DevcapsModel oModel;
    if (kroCase.fFeatureSupported) {
      oModel.GetCapabilitiesRef().AddSupportedFeatureCapability(SettingIdentifier(),
                                                                FeatureId(DM::FEAT_DEVICE_STAPLE), true);
    }
    // Set by hand because this test calls UpdateCurrentSettings directly and never goes through
    // IntegrateSourceData.
    TA::SetIntegrator(*apoCaps, static_cast<SourceDataIntegratorInterfaces*>(&oModel));
    apoCaps->UpdateCurrentSettings(oModel);
    EXPECT_EQ(apoCaps->GetChangedGroups(), kroCase.dwExpected);
    // The checks below use fixed indexes, so the order of the event registrations is part of what
    // is tested, and the ASSERT keeps index 3 within the vector.
    ASSERT_EQ(oModel.vEventRegistrations.size(), 4u);
    EXPECT_EQ(oModel.vEventRegistrations[0].iEvent, 21041);
    EXPECT_EQ(oModel.vEventRegistrations[3].iEvent, DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL);
    EXPECT_EQ(oModel.vEventRegistrations[0].uiPriority, unsigned(DataModelIds::OBSERVER_PRIORITY_EVENT_DEFAULT));
  }
}

// The way integration took shows in the model's Letter: the paper cache names
// it after its record, the forms database after the platform's form.
TEST_F(MSDeviceCapabilitiesTest, IntegrationTakesThePaperCacheInsteadOfTheFormsWhenItMay) {
  // The first row is the one where everything fits and the paper cache wins in the spooler. The
  // later rows change the process, the stored state, the forms checksum, the seeded type or the
  // record count, which shows that each of the last three is enough by itself to fall back to the
  // forms.
  const struct {
    const char* pszCase;
    bool fSpooler;
    DWORD dwStoredFormsState;  // 0: none stored
    DWORD dwSeededType;
    bool fFormsChanged;        // since the paper cache was written
    DWORD dwCachedPapers;      // 0: a paper cache without records
    bool fExpectFormsAdded;
    const char16_t* pszExpectedLetterForm;
  } kaCases[] = {
      {"stored 0x200, seeded 1, paper cache loads", true, 0x200, 1, false, 1, false, u"Cached Letter"},
      {"outside the spooler nothing is added", false, 0, 1, false, 1, false, u"Cached Letter"},
      {"in the spooler without 0x200 forms are added", true, 0, 1, false, 1, true, u"Letter"},
      {"forms changed", true, 0x200, 1, true, 1, false, u"Letter"},
      {"seeded 2", true, 0x200, 2, false, 1, false, u"Letter"},
      {"paper cache does not apply", true, 0x200, 1, false, 0, false, u"Letter"},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    devcapstest::ResetDouble();
    // The process kind is chosen after the reset and before Bound, so the instance is created and
    // integrated in the same kind of process.
    plat::SetProcessKind(kroCase.fSpooler ? plat::ProcessKind::Spooler : plat::ProcessKind::Application);
    auto apoCaps = Bound();
    apoCaps->DeleteCaches();
    // Zero stands for no stored value at all, not for a stored zero; the two rows with 0 therefore
    // start with the forms database value missing after DeleteCaches.
    if (kroCase.dwStoredFormsState != 0) {
      ByteBuffer oState(4, 0);
      WriteDword(oState.getLpbyte(), 4, 0, kroCase.dwStoredFormsState);
      Store(*apoCaps, kszFormsDatabase, oState);
    }
    // A new CForms is built here and again after integration, so the two counts reflect the
    // printer's forms at those moments and not a list read earlier.
    const DWORD dwFormsBefore = CForms(m_hPrinter, true).GetNumForms();
    const DWORD dwFormsCrc = apoCaps->ComputeFormsDatabaseCrc();
    // Inverting the checksum guarantees a mismatch whatever its value, so the forms look changed
    // without a form being added. That keeps the form count usable for the check on added forms.
    ByteBuffer oPapers = PaperValue(kroCase.fFormsChanged ? ~dwFormsCrc : dwFormsCrc,
                                    apoCaps->ComputeCustomPaperSizesCrc(), kroCase.dwCachedPapers);
    // With a count of 0 the value is just a header and has no record to fill; writing at
    // kcbPaperHeader would then run past the end of the buffer.
    if (kroCase.dwCachedPapers != 0) {
      BYTE* pbRecord = oPapers.getLpbyte() + kcbPaperHeader;
      WriteWord(pbRecord, kcbPaperRecord, kofsPaperRecId, 1);
      WriteDword(pbRecord, kcbPaperRecord, kofsPaperRecValue, DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
      WriteDword(pbRecord, kcbPaperRecord, kofsPaperRecType, DataModelIds::PAGE_SIZE_TYPE_ODQ_STANDARD);
      // The platform's own form is called Letter, so a different name in the cached record is what
      // makes the two sources distinguishable in the model.
      const std::u16string strName = u"Cached Letter";
      WriteNameField(pbRecord + kofsPaperRecName, kcchPaperName, strName.c_str(), DWORD(strName.size()));
    }
    Store(*apoCaps, kszPaperCaps, oPapers);
    TA::SetSeededWorkflowType(*apoCaps, kroCase.dwSeededType);
    DevcapsModel oModel;
    apoCaps->IntegrateSourceData(oModel);
    EXPECT_EQ(CForms(m_hPrinter, true).GetNumForms() > dwFormsBefore, kroCase.fExpectFormsAdded);
    const PageSize oLetter = oModel.GetMediaHandlerRef().GetPageSize(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
    EXPECT_EQ(ordantest::Str(oLetter.GetMsFormName()), kroCase.pszExpectedLetterForm);
    // Bit 0x200 is set after integration in all rows, including those that added no forms and had
    // no stored state. It therefore cannot be read as proof that forms were added.
    EXPECT_NE(TA::InitializationState(*apoCaps) & 0x200, 0u);
  }
}

TEST_F(MSDeviceCapabilitiesTest, IntegrationStopsWhenTheDriverIsNotReady) {
  auto apoCaps = Bound(AddDevcapsPrinter(u"Half Installed", u"LPT2:", u"Model A", INSTALLSTATE_PHASE1_STARTED));
  DevcapsModel oModel;
  apoCaps->IntegrateSourceData(oModel);
  const PageSize oLetter = oModel.GetMediaHandlerRef().GetPageSize(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
  // An empty form name shows that neither source reached the model: the paper cache and the forms
  // database would each have given Letter a name, as the previous test shows.
  EXPECT_TRUE(oLetter.GetMsFormName().IsEmpty());
  EXPECT_EQ(recordedreports::CountReports(u"Unable to validate all caches because the driver isn't ready!"), 1u);
}

TEST_F(MSDeviceCapabilitiesTest, OnlyChangedContentMarksItsGroup) {
  for (const DWORD dwGroup : {DWORD(GROUP_PAPERS), DWORD(GROUP_INPUT_BINS), DWORD(0x4), DWORD(GROUP_STAPLE),
                              DWORD(GROUP_RESOLUTIONS)}) {
    SCOPED_TRACE(dwGroup);
    MSDeviceCapabilities oCaps;
    // The scalar capabilities share one record, so storing it under the single bit 0x4 marks the
    // whole GROUP_SCALAR_CAPS mask. The other groups mark just their own bit.
    const DWORD dwMarked = (dwGroup & GROUP_SCALAR_CAPS) ? DWORD(GROUP_SCALAR_CAPS) : dwGroup;
    ByteBuffer oRecord(kcbDevCaps, 0x11);
    TA::Store(oCaps, dwGroup, oRecord);
    EXPECT_EQ(oCaps.GetChangedGroups(), dwMarked);
    // Paper values begin with the forms checksum, which moves their content checksum to offset 4;
    // the other records have it at offset 0.
    const DWORD dwChecksumOffset = dwGroup == GROUP_PAPERS ? 4 : 0;
    const ByteBuffer* kpoStored = TA::Record(oCaps, dwGroup);
    ASSERT_NE(kpoStored, nullptr);
    EXPECT_EQ(ReadDword(kpoStored->getLpbyte(), kpoStored->getDword(), dwChecksumOffset), TA::CurrentCrc(oCaps, dwGroup));

    TA::SetChangedGroups(oCaps, 0);
    TA::Store(oCaps, dwGroup, oRecord);  // same content, whatever its checksum field held
    EXPECT_EQ(oCaps.GetChangedGroups(), 0u);
    // Byte 20 lies behind the checksum field in both layouts (bytes 0 to 3, or 4 to 7 for papers),
    // so this is a change of content. Altering a checksum byte would not mark the group.
    oRecord.getLpbyte()[20] = 0x12;
    TA::Store(oCaps, dwGroup, oRecord);
    EXPECT_EQ(oCaps.GetChangedGroups(), dwMarked);
  }
}

// ---------------------------------------------------------------------------
// The stored caches

TEST_F(MSDeviceCapabilitiesTest, CapsFlagsOfAnotherSizeReadAsZero) {
  // The size has to match exactly. The 8-byte value holds 0x2000 in its first four bytes and still
  // reads as 0, so a longer value is not cut down to its first DWORD.
  for (const DWORD cbFlags : {4u, 8u, 3u}) {
    SCOPED_TRACE(cbFlags);
    auto apoCaps = Bound();
    ByteBuffer oFlags(cbFlags, 0);
    WriteDword(oFlags.getLpbyte(), cbFlags, 0, 0x2000);
    Store(*apoCaps, kszCapsFlags, oFlags);
    EXPECT_EQ(apoCaps->GetStoredCapsFlags(), cbFlags == 4 ? 0x2000u : 0u);
  }
}

TEST_F(MSDeviceCapabilitiesTest, AValueIsValidFromItsMinimalSize) {
  // Each row pairs a cache name with one capability index that is answered from it, and the
  // smallest size that still loads. For bins, 8 bytes load as an empty list while 7 fail.
  const struct {
    LPCWSTR pszName;
    WORD wIndex;
    DWORD cbMinimum;
  } kaCases[] = {{kszPaperCaps, DC_PAPERS, 16},        {kszDevCaps, DC_COPIES, 48},
                 {kszResolutions, DC_ENUMRESOLUTIONS, 12}, {kszBinCaps, DC_BINS, 8},
                 {kszStaple, DC_STAPLE, 8},            {kszMediaColor, ODQ_DC_MEDIACOLORDATA, 8},
                 {kszMediaReady, DC_MEDIAREADY, 8},    {kszDependentFilesCaps, DC_FILEDEPENDENCIES, 8}};
  for (const auto& kroCase : kaCases) {
    for (const DWORD cbValue : {kroCase.cbMinimum, kroCase.cbMinimum - 1}) {
      SCOPED_TRACE(testing::Message() << ordantest::Narrow(kroCase.pszName) << " " << cbValue);
      // A new instance per size keeps the record loaded at the minimum from answering for the
      // value that is one byte short.
      auto apoCaps = Bound();
      ByteBuffer oValue(cbValue, 0);
      WriteDword(oValue.getLpbyte(), cbValue, 0, 0x1111);  // for papers: the forms checksum
      WriteDword(oValue.getLpbyte(), cbValue, 8, 0x2222);
      Store(*apoCaps, kroCase.pszName, oValue);
      AdvanceSeconds(3);
      EXPECT_EQ(apoCaps->ValidateCache(kroCase.wIndex, MSDeviceCapabilities::LoadOnly),
                cbValue == kroCase.cbMinimum ? S_OK : E_FAIL);
    }
  }
}

TEST_F(MSDeviceCapabilitiesTest, APaperCacheTurnsStaleByModeThrottleAndSeed) {
  auto apoCaps = Bound();
  const DWORD dwCustomCrc = apoCaps->ComputeCustomPaperSizesCrc();
  // Both checksums match at this point, so the form added next is the sole reason for the cache to
  // be stale.
  Store(*apoCaps, kszPaperCaps, PaperValue(apoCaps->ComputeFormsDatabaseCrc(), dwCustomCrc));
  AddSpoolerForm(m_hPrinter, u"Devcaps Form");  // the forms changed after the paper cache was written
  // Mode 0 never looks at the forms.
  EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadOnly), S_OK);
  // False although a form was just added: the flag tells what the last verification found, and
  // mode 0 does not verify.
  EXPECT_FALSE(apoCaps->IsFormsChanged());
  AdvanceSeconds(5);
  EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadOnly), S_OK);
  // Mode 1 only once the throttle expired.
  EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadAndVerify), S_OK);
  // The two steps bracket the throttle. After 2 seconds the stale cache still passes in mode 1;
  // after 2 + 3 = 5 seconds the forms are compared and the call fails.
  AdvanceSeconds(2);
  EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadAndVerify), S_OK);
  AdvanceSeconds(3);
  EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadAndVerify), E_FAIL);
  // The failed verification sets the flag. The mode 2 call right after it still succeeds, so a
  // known change does not fail that mode until the seeded type is 1.
  EXPECT_TRUE(apoCaps->IsFormsChanged());
  // Mode 2 verifies on every call once seeded with type 1, and only then.
  EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadVerifyAndKeep), S_OK);
  TA::SetSeededWorkflowType(*apoCaps, 1);
  // No time passes between these calls, so three failures in a row show that mode 2 ignores the
  // throttle once seeded, and that one failure does not make the next call accept the stale value.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadVerifyAndKeep), E_FAIL);
  }
  AdvanceSeconds(5);  // so that the rewritten cache is read again
  // The forms checksum is computed anew while dwCustomCrc from the start is still right, as no
  // custom size has changed yet. A matching load also clears the changed flag.
  Store(*apoCaps, kszPaperCaps, PaperValue(apoCaps->ComputeFormsDatabaseCrc(), dwCustomCrc));
  EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadVerifyAndKeep), S_OK);
  EXPECT_FALSE(apoCaps->IsFormsChanged());
  // A new custom size makes it stale as well.
  User(CXString(u"PrinterDriver"))
      .StoreUserDataLongInRegistry(CXString(u"Ordan Custom Paper Sizes\\Devcaps Size"),
                                   CXString(u"WidthInThousandthsOfAMillimeter"), false, 100000, false);
  // The forms checksum still agrees with the value stored above, so this failure comes from the
  // custom sizes alone.
  EXPECT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadVerifyAndKeep), E_FAIL);
}

TEST_F(MSDeviceCapabilitiesTest, CommonCachesValidateTogether) {
  const struct {
    LPCWSTR pszName;
    DWORD cbValue;
  } kaValues[] = {{kszPaperCaps, 16},  {kszBinCaps, 8},     {kszMediaCaps, 8},   {kszMediaColor, 8},
                  {kszMediaReady, 8},  {kszResolutions, 12}, {kszDevCaps, 48},    {kszStaple, 8},
                  {kszDependentFilesCaps, 8}};
  // Round -1 leaves nothing out and must succeed; the nine rounds after it each drop one value and
  // must fail. The index is signed for that first round, hence the cast of std::size.
  for (int iMissing = -1; iMissing < int(std::size(kaValues)); ++iMissing) {
    SCOPED_TRACE(iMissing);
    auto apoCaps = Bound();
    // Removes what the previous round stored; otherwise the value skipped in this round would
    // still be there from the one before.
    apoCaps->DeleteCaches();
    for (int i = 0; i < int(std::size(kaValues)); ++i) {
      if (i == iMissing) continue;
      ByteBuffer oValue(kaValues[i].cbValue, 0);
      WriteDword(oValue.getLpbyte(), oValue.getDword(), 0, 0x1111);
      WriteDword(oValue.getLpbyte(), oValue.getDword(), 8, 0x2222);
      Store(*apoCaps, kaValues[i].pszName, oValue);
    }
    EXPECT_EQ(apoCaps->ValidateCache(ODQ_DC_VALIDATE_COMMON_CACHES, MSDeviceCapabilities::LoadOnly),
              iMissing < 0 ? S_OK : E_FAIL);
  }
}

TEST_F(MSDeviceCapabilitiesTest, AnInstanceNotYetCompleteCannotValidate) {
  const HANDLE hPrinter = AddDevcapsPrinter(u"Half Installed", u"LPT2:", u"Model A", INSTALLSTATE_PHASE1_STARTED);
  auto apoCaps = Bound(hPrinter);
  // E_NOTIMPL marks an instance whose binding is incomplete, as opposed to E_FAIL for a cache that
  // is missing or too short.
  EXPECT_EQ(apoCaps->ValidateCache(DC_BINS, MSDeviceCapabilities::LoadOnly), E_NOTIMPL);
  // A later call completes the binding once the driver is installed far enough.
  PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_PHASE1_DONE);
  // The same instance is used again without a new Bound, so ValidateCache itself must retry the
  // binding.
  EXPECT_EQ(apoCaps->ValidateCache(ODQ_DC_BIND_FOLD_OPTIONS_DATA, MSDeviceCapabilities::LoadOnly), S_OK);
}

TEST_F(MSDeviceCapabilitiesTest, ValidationIsTimedWhileMeasuring) {
  DebugMessageConfiguration& roConfig = GetDebugMessageManager().GetDebugMessageConfiguration();
  const bool kfMeasuring = roConfig.IsPerformanceMeasurementEnabled();
  roConfig.SetPerformanceMeasurementEnabled(true);
  auto apoCaps = Bound();
  PerformanceScopes& roSet = GetUtilsDllPerformanceScopes();
  // The scope list is shared by the whole process and may already hold entries, so the search
  // below starts at this index and looks only at what the call added.
  const size_t cBefore = roSet.m_vpScopeEntries.size();
  apoCaps->ValidateCache(DC_BINS, MSDeviceCapabilities::LoadOnly);
  // Restored before the first ASSERT, which would leave the function on failure and keep measuring
  // switched on for later tests.
  roConfig.SetPerformanceMeasurementEnabled(kfMeasuring);
  ASSERT_GT(roSet.m_vpScopeEntries.size(), cBefore);
  bool fTimed = false;
  for (size_t i = cBefore; i < roSet.m_vpScopeEntries.size(); ++i) {
    const PerformanceScopeDataType& kroRecord = *roSet.m_vpScopeEntries[i];
    if (kroRecord.m_strFunctionName.find(u"MSDeviceCapabilities::ValidateCache") != std::u16string::npos) {
      // Having an entry is not enough: the scope must also have ended, which means the timing was
      // closed when the call returned.
      fTimed = kroRecord.m_fScopeEnded;
    }
  }
  EXPECT_TRUE(fTimed);
}

TEST_F(MSDeviceCapabilitiesTest, DeletingNeedsWritingToBeAllowed) {
  auto apoCaps = Bound();
  Store(*apoCaps, kszBinCaps, ListValue(kcbListHeader, kcbBinRecord, 1, 1));
  Store(*apoCaps, kszFormsDatabase, ByteBuffer(4, 0));
  ASSERT_EQ(apoCaps->ValidateCache(DC_BINS, MSDeviceCapabilities::LoadOnly), S_OK);
  apoCaps->SetReadOnly(true);
  apoCaps->DeleteCaches();
  // In read-only mode the delete leaves both sides alone, the record in memory and the stored
  // value, so they stay in step.
  EXPECT_NE(TA::Record(*apoCaps, GROUP_INPUT_BINS), nullptr);
  EXPECT_TRUE(apoCaps->GetCache(kszBinCaps, false) != nullptr);
  // Read-only is still set here; force-write overrides it, and the same call then clears memory
  // and store, the forms database value included.
  apoCaps->SetForceWrite(true);
  apoCaps->DeleteCaches();
  EXPECT_EQ(TA::Record(*apoCaps, GROUP_INPUT_BINS), nullptr);
  EXPECT_TRUE(apoCaps->GetCache(kszBinCaps, false) == nullptr);
  EXPECT_TRUE(apoCaps->GetCache(kszFormsDatabase, false) == nullptr);
}

TEST_F(MSDeviceCapabilitiesTest, SavingWritesOnlyChangedContentAndThenFlushes) {
  auto apoCaps = Bound();
  Store(*apoCaps, kszPaperCaps, PaperValue(0x1111, 0x2222));
  ASSERT_EQ(apoCaps->ValidateCache(DC_PAPERS, MSDeviceCapabilities::LoadOnly), S_OK);
  // Marked, but the checksums agree: nothing written, nothing flushed.
  TA::SetChangedGroups(*apoCaps, GROUP_PAPERS);
  EXPECT_TRUE(apoCaps->SaveModifiedCaches());
  // A save that writes nothing also leaves the mark in place, so the papers bit is still set when
  // the bins are saved below.
  EXPECT_EQ(apoCaps->GetChangedGroups(), DWORD(GROUP_PAPERS));
  EXPECT_EQ(apoCaps->GetStoredCapsFlags(), 0u);
  EXPECT_TRUE(apoCaps->GetCache(kszFormsDatabase, false) == nullptr);

  // New content is written, its group recorded and the word cleared.
  ByteBuffer oBins = ListValue(kcbListHeader, kcbBinRecord, 2, 2);
  TA::Store(*apoCaps, GROUP_INPUT_BINS, oBins);
  EXPECT_TRUE(apoCaps->SaveModifiedCaches());
  EXPECT_EQ(apoCaps->GetChangedGroups(), 0u);
  // Both bits are recorded although just the bins were new: the flags take over the whole changed
  // word, including the papers mark left from the first save.
  EXPECT_EQ(apoCaps->GetStoredCapsFlags(), DWORD(GROUP_PAPERS | GROUP_INPUT_BINS));
  EXPECT_EQ(TA::SavedCrc(*apoCaps, GROUP_INPUT_BINS), TA::CurrentCrc(*apoCaps, GROUP_INPUT_BINS));
  const std::unique_ptr<ByteBuffer> apoStored = apoCaps->GetCache(kszBinCaps, false);
  ASSERT_TRUE(apoStored != nullptr);
  EXPECT_EQ(*apoStored, *TA::Record(*apoCaps, GROUP_INPUT_BINS));

  // A frozen store takes nothing.
  apoCaps->SetReadOnly(true);
  // Offset 10 is behind the bin record's checksum in bytes 0 to 3, so the content differs and the
  // group really has something to save.
  oBins.getLpbyte()[10] = 7;
  TA::Store(*apoCaps, GROUP_INPUT_BINS, oBins);
  // Saving into a frozen store reports success too, so the return value does not tell whether
  // anything was written; the comparison below does.
  EXPECT_TRUE(apoCaps->SaveModifiedCaches());
  EXPECT_NE(*apoCaps->GetCache(kszBinCaps, false), *TA::Record(*apoCaps, GROUP_INPUT_BINS));
}

TEST_F(MSDeviceCapabilitiesTest, AReleasedRecordTakesItsStoredValueAway) {
  // Two ways to lose a record: recomputing from a model that has nothing for the group, or storing
  // an empty buffer. Both must end with a null record and a marked group.
  enum class Release { ByTheModel, ByAnEmptyRecord };
  const struct {
    const char* pszCase;
    LPCWSTR pszName;
    WORD wIndex;
    DWORD dwGroup;
    ByteBuffer oValue;
    Release eRelease;
    bool fByNotification;  // else by a save
  } kaCases[] = {
      {"papers, no effective collection", kszPaperCaps, DC_PAPERS, GROUP_PAPERS, PaperValue(0x1111, 0x2222),
       Release::ByTheModel, false},
      {"media types, no media-type", kszMediaCaps, DC_MEDIATYPES, GROUP_MEDIA_TYPES,
       ListValue(kcbListHeader, kcbNamedIdRecord, 2, 2), Release::ByTheModel, false},
      {"bins, written at once", kszBinCaps, DC_BINS, GROUP_INPUT_BINS, ListValue(kcbListHeader, kcbBinRecord, 2, 2),
       Release::ByAnEmptyRecord, true},
  };
  for (const auto& kroCase : kaCases) {
    for (const bool kfReadOnly : {false, true}) {
      SCOPED_TRACE(testing::Message() << kroCase.pszCase << (kfReadOnly ? ", read-only" : ""));
      auto apoCaps = Bound();
      ByteBuffer oValue = kroCase.oValue;
      // A recognizable checksum is planted in the stored value. Loading takes it over as the saved
      // checksum, so the later checks can tell an untouched 0x5151 from one that was reset to 0.
      WriteDword(oValue.getLpbyte(), oValue.getDword(), kroCase.dwGroup == GROUP_PAPERS ? kofsPaperChecksum : 0,
                 0x5151);
      Store(*apoCaps, kroCase.pszName, oValue);
      ASSERT_EQ(apoCaps->ValidateCache(kroCase.wIndex, MSDeviceCapabilities::LoadOnly), S_OK);
      ASSERT_EQ(TA::SavedCrc(*apoCaps, kroCase.dwGroup), 0x5151u);
      DevcapsModel oModel;
      TA::SetIntegrator(*apoCaps, static_cast<SourceDataIntegratorInterfaces*>(&oModel));
      apoCaps->SetReadOnly(kfReadOnly);

      if (kroCase.eRelease == Release::ByTheModel) {
        apoCaps->UpdateCapabilities(kroCase.dwGroup);
      } else {
        TA::Store(*apoCaps, kroCase.dwGroup, ByteBuffer());
      }
      ASSERT_EQ(TA::Record(*apoCaps, kroCase.dwGroup), nullptr);
      ASSERT_NE(apoCaps->GetChangedGroups() & kroCase.dwGroup, 0u);
      if (kroCase.fByNotification) {
        NotificationBundle oBundle;
        // The notification concerns the staple feature, not the bins, yet the released bins value
        // must go: handling it saves whatever groups are marked.
        const SettingIdentifier koStaple(DM::FEAT_DEVICE_STAPLE);
        oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), koStaple,
                                                          FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED)));
        apoCaps->ProcessNotification(oBundle, DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY);
      } else {
        EXPECT_TRUE(apoCaps->SaveModifiedCaches());
      }

      if (kfReadOnly) {
        // A frozen store keeps the value, and the pair still describes it.
        EXPECT_TRUE(apoCaps->GetCache(kroCase.pszName, false) != nullptr);
        EXPECT_EQ(TA::SavedCrc(*apoCaps, kroCase.dwGroup), 0x5151u);
        continue;
      }
      // No one answers from the stale value any more.
      EXPECT_TRUE(apoCaps->GetCache(kroCase.pszName, false) == nullptr);
      EXPECT_EQ(TA::CurrentCrc(*apoCaps, kroCase.dwGroup), 0u);
      // The saved checksum has to fall to 0 together with the value. A save skips a group whose
      // two checksums agree, so one left over from the removed value could make recomputed content
      // look already stored.
      EXPECT_EQ(TA::SavedCrc(*apoCaps, kroCase.dwGroup), 0u);
      // A second instance has no record in memory and depends on the store, which shows what
      // another user of the printer would find.
      auto apoReader = Bound();
      EXPECT_EQ(apoReader->ValidateCache(kroCase.wIndex, MSDeviceCapabilities::LoadOnly), E_FAIL);

      // The same content computed again is written again.
      TA::Store(*apoCaps, kroCase.dwGroup, kroCase.oValue);
      EXPECT_TRUE(apoCaps->SaveModifiedCaches());
      const std::unique_ptr<ByteBuffer> apoStored = apoCaps->GetCache(kroCase.pszName, false);
      ASSERT_TRUE(apoStored != nullptr);
      EXPECT_EQ(*apoStored, *TA::Record(*apoCaps, kroCase.dwGroup));
    }
  }
}

// ---------------------------------------------------------------------------
// Readers trust no count and no name

TEST_F(MSDeviceCapabilitiesTest, ReadersTakeOnlyTheRecordsTheBytesHold) {
  const struct {
    DWORD dwStoredCount;
    DWORD dwHeld;
    size_t nExpected;
  } kaCases[] = {{2, 2, 2}, {1000, 2, 2}, {0xFFFFFFFF, 3, 3}, {1, 3, 1}, {0, 2, 0}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.dwStoredCount);
    auto apoCaps = Bound();
    ByteBuffer oOptions = ListValue(kcbListHeader, kcbOptionRecord, kroCase.dwHeld, kroCase.dwStoredCount);
    oOptions.appendByte(0x41);  // a part record is not a record
    Store(*apoCaps, kszStaplingOptions, oOptions);
    std::vector<_tag_OptionValueName> vOptions;
    // An empty result is reported as E_FAIL, so a claimed count of 0 fails even though two whole
    // records follow the header.
    EXPECT_EQ(apoCaps->GetStaplingOptionsCachedDeviceCapabilitiesVector(m_hPrinter, vOptions),
              kroCase.nExpected != 0 ? S_OK : E_FAIL);
    EXPECT_EQ(vOptions.size(), kroCase.nExpected);

    ByteBuffer oBins = ListValue(kcbListHeader, kcbBinRecord, kroCase.dwHeld, kroCase.dwStoredCount);
    Store(*apoCaps, kszBinCaps, oBins);
    std::vector<_tag_InputBinRec> vBins;
    apoCaps->GetInputBinDataCachedDeviceCapabilitiesVector(m_hPrinter, vBins);
    EXPECT_EQ(vBins.size(), kroCase.nExpected);
  }
}

TEST_F(MSDeviceCapabilitiesTest, NamesAreCutToTheirFieldAndTerminated) {
  auto apoCaps = Bound();
  ByteBuffer oMedia = ListValue(kcbListHeader, kcbNamedIdRecord, 1, 1);
  ByteBuffer oBins = ListValue(kcbListHeader, kcbBinRecord, 1, 1);
  // Name fields filled to the last unit, no terminator.
  for (DWORD i = 0; i < kcchListName; ++i) WriteWord(oMedia.getLpbyte(), oMedia.getDword(), 8 + 4 + 2 * i, u'M');
  for (DWORD i = 0; i < kcchBinName; ++i) WriteWord(oBins.getLpbyte(), oBins.getDword(), 8 + 8 + 2 * i, u'B');
  Store(*apoCaps, kszMediaCaps, oMedia);
  Store(*apoCaps, kszBinCaps, oBins);
  std::vector<_tag_MediaIdName> vMedia;
  ASSERT_EQ(apoCaps->GetMediaTypeCachedDeviceCapabilitiesVector(m_hPrinter, vMedia), S_OK);
  ASSERT_EQ(vMedia.size(), 1u);
  EXPECT_EQ(vMedia[0].wId, 1);
  // The field is full, so its last unit gives way to the terminator: 63 units remain for a media
  // type and 23 for a bin.
  EXPECT_EQ(vMedia[0].csName.GetLength(), 63);
  std::vector<_tag_InputBinRec> vBins;
  apoCaps->GetInputBinDataCachedDeviceCapabilitiesVector(m_hPrinter, vBins);
  ASSERT_EQ(vBins.size(), 1u);
  EXPECT_EQ(std::u16string(vBins[0].szBinName), std::u16string(23, u'B'));
  std::vector<CXString> vNames;
  apoCaps->GetInputBinNamesCachedDeviceCapabilitiesVector(m_hPrinter, vNames);
  ASSERT_EQ(vNames.size(), 1u);
  EXPECT_EQ(vNames[0].GetLength(), 23);
}

TEST_F(MSDeviceCapabilitiesTest, ConvertersReportMissingAndShortLists) {
  MSDeviceCapabilities oCaps;
  // Starts with two entries so that the empty vector afterwards proves that the output is cleared
  // on failure as well, and old entries cannot pass for a result.
  std::vector<_tag_OptionValueName> vOptions(2);
  EXPECT_EQ(oCaps.GetBindFoldOptionsCachedDeviceCapabilitiesVectorFromMemory(vOptions), E_FAIL);
  EXPECT_TRUE(vOptions.empty());
  EXPECT_EQ(recordedreports::CountReports(u"m_apobbCachedBindFoldOptionsData.get()"), 1u);
  std::vector<_tag_MediaIdName> vMedia;
  EXPECT_EQ(oCaps.GetMediaColorCachedDeviceCapabilitiesVectorFromMemory(vMedia), E_FAIL);
  EXPECT_EQ(recordedreports::CountReports(u"In-mem MSDeviceCapabilities cache not found for media Color"), 1u);
}

TEST_F(MSDeviceCapabilitiesTest, ReadersOfAnUnboundHandleFail) {
  MSDeviceCapabilities oCaps;
  std::vector<_tag_MediaIdName> vMedia;
  EXPECT_EQ(oCaps.GetMediaTypeCachedDeviceCapabilitiesVector(INVALID_HANDLE_VALUE, vMedia), E_FAIL);
  // The name lookup needs no bound printer. Comparing with a string_view compares the characters,
  // not the pointers, and an index without a cache name of its own yields OTHER.
  EXPECT_EQ(oCaps.GetCacheNameForCapability(ODQ_DC_BINVALUEENUMPAIRS), std::u16string_view(u"OTHER"));
  EXPECT_EQ(oCaps.GetCacheNameForCapability(DC_MEDIATYPES), std::u16string_view(u"XMediaCaps"));
  EXPECT_FALSE(oCaps.DoesCacheExistForCapability(DC_FIELDS));
}

}  // namespace
