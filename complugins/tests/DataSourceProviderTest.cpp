// The model caches of a data-source provider: the info nuggets and the state
// of a printer's model, judged against the printer's device settings and
// tied to its port and model.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <iterator>
#include <string>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytes.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "DataModelIds.h"
#include "DataSourceProvider.h"
#include "DeviceSettingsManager.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "Printer.h"
#include "RecordedReports.h"

namespace {

using recordedreports::CountReports;

// A provider with nothing but its caches.
class CacheOnlyProvider : public DataSourceProvider {
 public:
  void ProvideDataSources(DataSourceVector&) override {}
};

ByteBuffer Bytes(const std::string& krText) {
  return ByteBuffer(reinterpret_cast<const BYTE*>(krText.data()), DWORD(krText.size()));
}

void StoreDeviceSettings(HANDLE hPrinter, const std::string& krText) {
  ByteBuffer buf = Bytes(krText);
  ASSERT_EQ(Printer::SetPrinterDataExMandatoryWrapper(hPrinter, u"PrinterDriverData", u"OdqDeviceSettings", REG_BINARY,
                                                      buf.getLpbyte(), buf.getDword()),
            0u);
}

class DataSourceProviderTest : public devcapstest::DevcapsPrinterTest {
 protected:
  void WriteDeviceSettings(const std::string& krText) { StoreDeviceSettings(m_hPrinter, krText); }
  ByteBuffer Nuggets(DataSourceProvider& ro) {
    ByteBuffer buf = Bytes("stale");
    ro.GetDataModelInfoNuggetsCache(m_hPrinter, buf);
    return buf;
  }
  ByteBuffer State(DataSourceProvider& ro) {
    ByteBuffer buf = Bytes("stale");
    ro.GetDataModelStateCache(m_hPrinter, buf);
    return buf;
  }
};

TEST_F(DataSourceProviderTest, FreshPrinterCannotTellAndReportsTheMissingNuggets) {
  CacheOnlyProvider oProvider;
  EXPECT_EQ(oProvider.IsValidDataModelInfoNuggetsCache(m_hPrinter), -1);
  EXPECT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), -1);
  EXPECT_EQ(CountReports(u"IsValidDataModelInfoNuggetsCache: XModelInfoNuggets cache not found."), 1u);
  EXPECT_TRUE(Nuggets(oProvider).empty());
  EXPECT_TRUE(State(oProvider).empty());
}

// Each case stores both blobs over the device settings "config A" (when
// given), then changes things; the validities and what is still readable.
TEST_F(DataSourceProviderTest, ValidityFollowsTheConfigurationTheBlobsWereStoredUnder) {
  struct Case {
    const char* pszName;
    bool fDeviceSettings;
    std::function<void(HANDLE, DataSourceProvider&)> fnAfter;
    LONG lNuggets;
    LONG lState;
    bool fNuggetsReadable;
    bool fStateReadable;
  };
  const Case kCases[] = {
      {"unchanged configuration", true, nullptr, 1, 1, true, true},
      {"new device settings", true,
       [](HANDLE h, DataSourceProvider&) { StoreDeviceSettings(h, "config B"); }, 0, 0, true, true},
      {"nuggets deleted", true,
       [](HANDLE h, DataSourceProvider& p) { p.DeleteDataModelInfoNuggetsCache(h); }, -1,
       -1, false, true},
      {"state deleted", true,
       [](HANDLE h, DataSourceProvider& p) { p.DeleteDataModelStateCache(h); }, -1, -1,
       true, false},
      {"no device settings when stored", false, nullptr, -1, -1, true, true},
      {"device settings only after storing", false,
       [](HANDLE h, DataSourceProvider&) { StoreDeviceSettings(h, "config A"); }, -1, -1, true, true},
  };
  bool fFirst = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    // Each case on a printer of its own root.
    if (!fFirst) {
      TearDown();
      SetUp();
    }
    fFirst = false;
    {
      if (c.fDeviceSettings) WriteDeviceSettings("config A");
      CacheOnlyProvider oProvider;
      oProvider.SetDataModelInfoNuggetsCache(m_hPrinter, Bytes("nuggets"));
      oProvider.SetDataModelStateCache(m_hPrinter, Bytes("state"));
      if (c.fnAfter) c.fnAfter(m_hPrinter, oProvider);
      recordedreports::ClearReports();
      EXPECT_EQ(oProvider.IsValidDataModelInfoNuggetsCache(m_hPrinter), c.lNuggets);
      EXPECT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), c.lState);
      EXPECT_EQ(CountReports(u"XInstallableOptionsState CRC Mismatch. Old="), c.lNuggets == 0 ? 1u : 0u);
      EXPECT_EQ(Nuggets(oProvider) == Bytes("nuggets"), c.fNuggetsReadable);
      EXPECT_EQ(State(oProvider) == Bytes("state"), c.fStateReadable);
      // Another provider of the same printer finds the same.
      CacheOnlyProvider oOther;
      EXPECT_EQ(oOther.IsValidDataModelStateCache(m_hPrinter), c.lState);
    }
  }
}

TEST_F(DataSourceProviderTest, StoringAgainUnderTheNewConfigurationMakesTheBlobCurrent) {
  WriteDeviceSettings("config A");
  CacheOnlyProvider oProvider;
  oProvider.SetDataModelStateCache(m_hPrinter, Bytes("state 1"));
  WriteDeviceSettings("config B");
  EXPECT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), 0);
  oProvider.SetDataModelStateCache(m_hPrinter, Bytes("state 2"));
  EXPECT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), 1);
  EXPECT_EQ(State(oProvider), Bytes("state 2"));
}

// A held validity is read once: a later change of the device settings is not
// seen until something lets go of it. The state is stored under "config A",
// found stale under "config B" and held; each case then writes "config A"
// back and does one thing.
TEST_F(DataSourceProviderTest, AHeldStateValidityIsReadOnceUntilLetGo) {
  using Held = DataSourceProvider::HeldStateValidity;
  const struct {
    const char* pszName;
    std::function<void(HANDLE, DataSourceProvider&, std::optional<Held>&)> fnThen;
    LONG lState;
  } kCases[] = {
      {"nothing", [](HANDLE, DataSourceProvider&, std::optional<Held>&) {}, 0},
      {"an inner hold ends", [](HANDLE, DataSourceProvider& p, std::optional<Held>&) { Held oInner(p); }, 0},
      {"forgotten", [](HANDLE, DataSourceProvider&, std::optional<Held>& o) { o->Forget(); }, 1},
      {"the hold ends", [](HANDLE, DataSourceProvider&, std::optional<Held>& o) { o.reset(); }, 1},
      {"the cache released", [](HANDLE, DataSourceProvider& p, std::optional<Held>&) { p.ReleaseDataCache(); }, 1},
      {"the state stored again",
       [](HANDLE h, DataSourceProvider& p, std::optional<Held>&) { p.SetDataModelStateCache(h, Bytes("state 2")); },
       1},
      {"the nuggets stored",
       [](HANDLE h, DataSourceProvider& p, std::optional<Held>&) { p.SetDataModelInfoNuggetsCache(h, Bytes("n")); },
       1},
      {"the state deleted",
       [](HANDLE h, DataSourceProvider& p, std::optional<Held>&) { p.DeleteDataModelStateCache(h); }, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    WriteDeviceSettings("config A");
    CacheOnlyProvider oProvider;
    oProvider.SetDataModelStateCache(m_hPrinter, Bytes("state"));
    WriteDeviceSettings("config B");
    std::optional<Held> oHeld;
    oHeld.emplace(oProvider);
    EXPECT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), 0);
    WriteDeviceSettings("config A");
    EXPECT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), 0) << "held";
    c.fnThen(m_hPrinter, oProvider, oHeld);
    EXPECT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), c.lState);
    CacheOnlyProvider oOther;
    EXPECT_EQ(oOther.IsValidDataModelStateCache(m_hPrinter), c.lState == 0 ? 1 : c.lState) << "not held";
  }
}

// A blob the cache does not take (an empty one here) leaves no older blob
// to be vouched for by the configuration recorded after it.
TEST_F(DataSourceProviderTest, ABlobNotStoredLeavesNoOlderOneValid) {
  WriteDeviceSettings("config A");
  CacheOnlyProvider oProvider;
  oProvider.SetDataModelInfoNuggetsCache(m_hPrinter, Bytes("nuggets"));
  oProvider.SetDataModelStateCache(m_hPrinter, Bytes("state of A"));
  WriteDeviceSettings("config B");
  recordedreports::ClearReports();
  oProvider.SetDataModelStateCache(m_hPrinter, ByteBuffer());
  EXPECT_EQ(CountReports(u"The data cache did not store XDataModelState; its older value is dropped."), 1u);
  EXPECT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), -1);
  EXPECT_TRUE(State(oProvider).empty());
  EXPECT_EQ(oProvider.IsValidDataModelInfoNuggetsCache(m_hPrinter), 0) << "still from config A";
}

// The cache is tied to the printer's model when it is made: a provider keeps
// the one it made until it releases it.
TEST_F(DataSourceProviderTest, ACacheStaysWithTheModelItWasMadeForUntilReleased) {
  WriteDeviceSettings("config A");
  CacheOnlyProvider oProvider;
  oProvider.SetDataModelInfoNuggetsCache(m_hPrinter, Bytes("nuggets of A"));
  devcapstest::SetCurrentModel(m_hPrinter, u"Model B");
  EXPECT_EQ(Nuggets(oProvider), Bytes("nuggets of A"));
  EXPECT_EQ(oProvider.IsValidDataModelInfoNuggetsCache(m_hPrinter), 1);
  CacheOnlyProvider oFresh;
  EXPECT_TRUE(Nuggets(oFresh).empty());
  oProvider.ReleaseDataCache();
  EXPECT_TRUE(Nuggets(oProvider).empty());
  EXPECT_EQ(oProvider.IsValidDataModelInfoNuggetsCache(m_hPrinter), -1);
  // Back on model A the stored values are found again.
  devcapstest::SetCurrentModel(m_hPrinter, u"Model A");
  oProvider.ReleaseDataCache();
  EXPECT_EQ(Nuggets(oProvider), Bytes("nuggets of A"));
}

}  // namespace

namespace {

namespace DM = DataModelIds;

// Device settings as the printer's sheets store them: the bidirectional
// communication, the installed finisher, the device's stapling, in the
// order given.
struct StoredSettings {
  LONG lBidi;
  LONG lFinisher;
  LONG lStaple;
  bool fReversed;
};

void StoreSettings(HANDLE hPrinter, const StoredSettings& kr) {
  AttributeBytesIndexedList oInstalled;
  oInstalled.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL),
                               AttributeBytesOptionValue(AttributeBytesValueId(kr.lFinisher)));
  AttributeBytesRawList oMembers;
  oMembers.ImportFromIndexedList(oInstalled);
  const AttributeBytes koRecords[] = {
      AttributeBytes(AttributeBytesFeatureId(DM::FEAT_DEVICE_BIDI_COMMUNICATION),
                     AttributeBytesOptionValue(AttributeBytesValueId(kr.lBidi))),
      AttributeBytes(AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), AttributeBytesListValue(1, oMembers)),
      AttributeBytes(AttributeBytesFeatureId(DM::FEAT_DEVICE_STAPLE),
                     AttributeBytesOptionValue(AttributeBytesValueId(kr.lStaple)))};
  AttributeBytesRawList oList;
  for (size_t i = 0; i < std::size(koRecords); ++i) oList.AddAttributeBytes(koRecords[kr.fReversed ? 2 - i : i]);
  Printer oPrinter(hPrinter);
  DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oList);
}

}  // namespace

// The printer's installed options (and the stapling they give the device)
// are taken by every model from the stored settings: changing them, or
// storing the same settings in another order, outdates no stored state; a
// change of any other device setting does.
TEST_F(DataSourceProviderTest, TheInstalledOptionsAndTheSettingsOrderOutdateNoState) {
  const StoredSettings koFirst{DM::VAL_DEVICE_BIDI_COMMUNICATION_AUTO,
                               DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER,
                               DM::VAL_DEVICE_STAPLE_STAPLING_CAPABLE, false};
  const struct {
    const char* pszWhat;
    StoredSettings oThen;
    LONG lState;
  } kaCases[] = {
      {"the same", koFirst, 1},
      {"the finisher taken away",
       {koFirst.lBidi, DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_NOT_INSTALLED,
        DM::VAL_DEVICE_STAPLE_NOT_STAPLING_CAPABLE, false},
       1},
      {"in another order", {koFirst.lBidi, koFirst.lFinisher, koFirst.lStaple, true}, 1},
      {"bidirectional communication off",
       {DM::VAL_DEVICE_BIDI_COMMUNICATION_OFF, koFirst.lFinisher, koFirst.lStaple, false},
       0},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszWhat);
    StoreSettings(m_hPrinter, koFirst);
    CacheOnlyProvider oProvider;
    oProvider.SetDataModelStateCache(m_hPrinter, Bytes("state"));
    ASSERT_EQ(oProvider.IsValidDataModelStateCache(m_hPrinter), 1);
    StoreSettings(m_hPrinter, kr.oThen);
    EXPECT_EQ(CacheOnlyProvider().IsValidDataModelStateCache(m_hPrinter), kr.lState);
  }
}
