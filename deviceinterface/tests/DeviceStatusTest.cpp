// The device-status base: its cache record and how it writes the records
// into a model's current settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BidiTestSupport.h"
#include "BooleanFeatureRef.h"
#include "FeatureIdList.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "StringFeatureRef.h"
#include "devicestatus.h"

namespace {

namespace DM = DataModelIds;
using recordedreports::CountReports;

FeatureId StF(const char16_t* psz) { return FeatureId(CXString(psz)); }
DM::tagValueEnum StV(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(StF(pszFeature), CXString(pszValue)).GetValueEnum();
}
SettingIdentifier StPath(std::initializer_list<const char16_t*> il) {
  SettingIdentifier o(DM::CAPTYPE_NO_MORE_ENUMS);
  for (const char16_t* psz : il) o.PushFeature(StF(psz));
  return o;
}
std::vector<ValueId> StValues(const char16_t* pszFeature, std::initializer_list<const char16_t*> il) {
  std::vector<ValueId> v;
  for (const char16_t* psz : il) v.push_back(ValueId(StF(pszFeature), CXString(psz)));
  return v;
}

// A status source whose Update copies prepared records.
class ScriptedStatus : public DeviceStatus {
 public:
  ScriptedStatus() : DeviceStatus(0) { InitializeLDAPData(); }
  ~ScriptedStatus() override { ShutDownThreads(); }
  bool Update() override { return true; }
  bool GetLDAPServerData() override { return m_fLDAPServerDataValid; }

  void Prepare(ProductData* pProduct) {
    if (pProduct != nullptr) m_oProductData.CopyFromAnother(*pProduct, false, false);
    m_hPrinter = m_oProductData.GetAssociatedPrinterHandle();  // as Initialize takes it
    m_bBidiSuccessStatus = true;
  }
  std::vector<_AlertInfo>& Alerts() { return m_voAlerts; }
  std::vector<_TrayState>& Trays() { return m_voTrays; }
  _LDAPServerData& Ldap() { return m_oLDAPServerData; }
  void SetLdapValid(bool f) { m_fLDAPServerDataValid = f; }
  void SetToner(int iCyan, int iMagenta, int iYellow, int iBlack) {
    m_iCyanTonerLevel = iCyan;
    m_iMagentaTonerLevel = iMagenta;
    m_iYellowTonerLevel = iYellow;
    m_iBlackTonerLevel = iBlack;
  }
  void SetLocation(const char16_t* psz) { m_sDeviceLocation = CXString(psz); }
  void SetDisk(DM::tagValueEnum e) { m_eSavedJobDiskAvailability = e; }
  void SetQlnkAnswer(const std::string& kstr) { m_oQlnkAnswer.assign(kstr.begin(), kstr.end()); }
  // The model thread's turn after a download that succeeded or failed.
  bool AfterDownload(FeatureServices& ro, bool fSucceeded) {
    m_pFeatureServices = &ro;
    m_fLastUpdateSucceeded = fSucceeded;
    return UpdateDataModelWithBidiInfo();
  }
  void MarkChanged() { m_fStatusChanged = true; }
};

// A printer model with the status collections the base writes.
class StatusModelSource : public DataSource {
 public:
  explicit StatusModelSource(int iTrayItems) : m_iTrayItems(iTrayItems) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oTop;
    for (const char16_t* psz : {u"alert-status-col", u"colorant-housing-col", u"input-trays-col", u"kvnd-device-connection",
                                u"printer-location", u"kvnd-saved-job-disk-avail", u"installable-options-actual-col",
                                u"kvnd-manual-tray-configured"})
      oTop.AddFeature(StF(psz));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oTop, true);
    auto members = [&](const SettingIdentifier& kro, std::initializer_list<const char16_t*> il) {
      FeatureIdList o;
      for (const char16_t* psz : il) o.AddFeature(StF(psz));
      roCaps.AddListOfFeaturesSupportedCapability(kro, o, true);
    };
    members(StPath({u"alert-status-col"}), {u"alert-severity-level", u"alert-text-detailed", u"alert-uri"});
    members(StPath({u"colorant-housing-col"}), {u"colorant", u"colorant-level"});
    members(StPath({u"input-trays-col"}), {u"tray-name", u"tray-level", u"tray-status", u"kvnd-effective-col"});
    members(StPath({u"input-trays-col", u"kvnd-effective-col"}), {u"media-col"});
    members(StPath({u"input-trays-col", u"kvnd-effective-col", u"media-col"}),
            {u"media-type", u"kvnd-media-size-option", u"media-color", u"media-weight-metric"});
    members(StPath({u"installable-options-actual-col"}), {u"installable-input-paper-trays-actual"});
    roCaps.AddOptionsCapability(StPath({u"alert-status-col", u"alert-severity-level"}),
                                StValues(u"alert-severity-level", {u"info", u"warning", u"critical"}), true);
    roCaps.AddOptionsCapability(StPath({u"colorant-housing-col", u"colorant"}),
                                StValues(u"colorant", {u"cyan", u"magenta", u"yellow", u"black"}), true);
    roCaps.AddIntegerRangeCapability(StPath({u"colorant-housing-col", u"colorant-level"}), -3, 100);
    roCaps.AddOptionsCapability(StPath({u"input-trays-col", u"tray-name"}),
                                StValues(u"tray-name", {u"tray-1", u"tray-2", u"tray-3"}), true);
    roCaps.AddIntegerRangeCapability(StPath({u"input-trays-col", u"tray-level"}), -5, 100);
    roCaps.AddOptionsCapability(StPath({u"input-trays-col", u"tray-status"}),
                                StValues(u"tray-status", {u"ready", u"low", u"not-ready"}), true);
    roCaps.AddOptionsCapability(StPath({u"kvnd-device-connection"}),
                                StValues(u"kvnd-device-connection",
                                         {u"device-connection-disconnected", u"device-connection-connected-with-data"}),
                                true);
    roCaps.AddOptionsCapability(StPath({u"installable-options-actual-col", u"installable-input-paper-trays-actual"}),
                                StValues(u"installable-input-paper-trays-actual", {u"3-trays", u"4-trays"}), true);
    roCaps.AddOptionsCapability(StPath({u"kvnd-saved-job-disk-avail"}),
                                StValues(u"kvnd-saved-job-disk-avail",
                                         {u"disk-space-too-low", u"disk-space-warning", u"disk-space-ample"}),
                                true);
  }
  void UpdateCurrentSettings(FeatureServices& ro) override {
    auto& roServices = static_cast<DataModelFeatureServices&>(ro);
    roServices.GetOptionFeature(StPath({u"installable-options-actual-col", u"installable-input-paper-trays-actual"}))
        .SetValue(ValueId(StV(u"installable-input-paper-trays-actual", u"3-trays")), true, false);
    ListOfValuesRef oTrays = roServices.GetListOfValues(StPath({u"input-trays-col"}));
    const char16_t* kapszTrays[] = {u"tray-1", u"tray-2", u"tray-3"};
    for (int i = 0; i < m_iTrayItems; ++i)
      oTrays.CreateListOfFeatures().GetOptionFeature(StF(u"tray-name")).SetValue(ValueId(StV(u"tray-name", kapszTrays[i])),
                                                                                  true, false);
  }

 private:
  int m_iTrayItems;
};

class DeviceStatusTest : public biditest::BidiTest {
 protected:
  std::unique_ptr<DataModelManager> ModelWith(StatusModelSource& roSource, ScriptedStatus& roStatus) {
    auto apo = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> vpo{&m_oSource, &roSource, &roStatus};
    apo->PopulateFromSourceData(vpo, false);
    return apo;
  }
  static DataModelFeatureServices& Services(DataModelManager& ro) {
    return static_cast<DataModelFeatureServices&>(ro.GetFeatureServices());
  }
  static std::u16string Keyword(const OptionFeatureRef& kro) {
    ValueId o(DM::VAL_UNSPECIFIED);
    kro.GetValue(o, DM::E_UNSUPPORTED_OK);
    return o.GetValueName().GetLpcwstr();
  }
  static int Int(const IntegerFeatureRef& kro) {
    int i = -7;
    kro.GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
  static std::vector<std::u16string> TrayNames(DataModelFeatureServices& ro) {
    std::vector<std::u16string> v;
    ListOfValuesRef o = ro.GetListOfValues(StPath({u"input-trays-col"}));
    for (unsigned int i = 0; i < o.GetNumItems(); ++i)
      v.push_back(Keyword(o.GetListOfFeatures(i).GetOptionFeature(StF(u"tray-name"))));
    return v;
  }
  static DeviceStatus::_TrayState Tray(const char16_t* pszTray) {
    DeviceStatus::_TrayState o;
    o.eTrayID = StV(u"tray-name", pszTray);
    o.eMediaSize = DM::VAL_UNSPECIFIED;
    o.eTrayStatus = StV(u"tray-status", u"ready");
    o.iLevel = 40;
    return o;
  }
};

TEST_F(DeviceStatusTest, AnSnmpCacheRoundTripsAlertsTraysAndLdapData) {
  ScriptedStatus oWriter;
  oWriter.Prepare(m_apoProduct.get());
  oWriter.Alerts().push_back({StV(u"alert-severity-level", u"critical"), CXString(u"Jam in tray 2"), CXString(u"blank")});
  DeviceStatus::_TrayState oTray = Tray(u"tray-2");
  oTray.sMediaTypeName = CXString(u"Heavy");
  oTray.iMediaWeight = 120;
  oTray.iMediaWidth = 85000;
  oTray.iDimensionUnit = 1;
  oWriter.Trays().push_back(oTray);
  oWriter.SetToner(10, 20, 30, 40);
  oWriter.SetLdapValid(true);
  oWriter.Ldap().iPrimaryPort = 636;
  oWriter.Ldap().sAttribLoginName = CXString(u"uid");
  oWriter.Ldap().sDirRoot = CXString(u"dc=example");
  oWriter.SetLocation(u"Second floor");
  ByteBuffer buf;
  ASSERT_TRUE(oWriter.ProvideCacheDataBytes(buf));

  ScriptedStatus oReader;
  oReader.Prepare(m_apoProduct.get());
  ASSERT_TRUE(oReader.UnpackCachedDataBytes(buf));
  ASSERT_EQ(1u, oReader.GetAlerts().size());
  EXPECT_EQ(std::u16string(u"Jam in tray 2"), oReader.GetAlerts()[0].sDetailedText.GetLpcwstr());
  EXPECT_EQ(std::u16string(u"blank"), oReader.GetAlerts()[0].sUri.GetLpcwstr());
  ASSERT_EQ(1u, oReader.GetTrays().size());
  EXPECT_EQ(std::u16string(u"Heavy"), oReader.GetTrays()[0].sMediaTypeName.GetLpcwstr());
  EXPECT_EQ(120, oReader.GetTrays()[0].iMediaWeight);
  EXPECT_EQ(85000, oReader.GetTrays()[0].iMediaWidth);
  EXPECT_EQ(DM::VAL_UNSPECIFIED, oReader.GetTrays()[0].eMediaSize);
  EXPECT_EQ(10, oReader.GetCyanTonerLevel());
  EXPECT_EQ(40, oReader.GetBlackTonerLevel());
  EXPECT_EQ(636, oReader.GetLDAPData().iPrimaryPort);
  EXPECT_EQ(std::u16string(u"uid"), oReader.GetLDAPData().sAttribLoginName.GetLpcwstr());
  EXPECT_EQ(std::u16string(u"dc=example"), oReader.GetLDAPData().sDirRoot.GetLpcwstr());
  EXPECT_FALSE(oReader.IsLDAPServerDataValid());  // reading never sets the flag
  EXPECT_EQ(std::u16string(u"Second floor"), oReader.GetDeviceLocation().GetLpcwstr());
}

// Hand-made records: the element layout as the cache stores it.
class CacheBytes {
 public:
  CacheBytes& Number(int i) {
    ByteBuffer::createFromLongValue(i).persistToByteStream(m_buf);
    return *this;
  }
  CacheBytes& String(const char16_t* psz) {
    ByteBuffer().append(CXString(psz)).persistToByteStream(m_buf);
    return *this;
  }
  CacheBytes& Numbers(int iCount, int iValue) {
    for (int i = 0; i < iCount; ++i) Number(iValue);
    return *this;
  }
  ByteBuffer m_buf;
};

TEST_F(DeviceStatusTest, CachedRecordsAreReadByTypeAndLengthChecked) {
  MakeProduct(u"TST1", u"");  // no data service
  // Eleven numbers and the location: empty lists, LDAP data unchanged.
  CacheBytes oEmpty;
  oEmpty.Number(2).Number(0).Numbers(7, 5).Number(0).Number(0).String(u"Hall");
  // The first LDAP string twice: the second copy is kept.
  CacheBytes oLdap;
  oLdap.Number(2).Number(0).Numbers(7, 5).Number(0).Number(1).Numbers(5, 636).String(u"first").String(u"second");
  for (int i = 0; i < 15; ++i) oLdap.String(u"x");
  oLdap.String(u"Room");
  CacheBytes oQlnk;
  oQlnk.Number(1).String(u"<a/>");
  CacheBytes oUnknown;
  oUnknown.Number(7).Number(0);
  CacheBytes oShort;  // two alerts announced, one given
  oShort.Number(2).Number(2).Number(StV(u"alert-severity-level", u"info")).String(u"a").String(u"b");
  const struct {
    const char* pszName;
    ByteBuffer buf;
    bool fRead;
    std::u16string strLocation, strLogin;
    size_t cReports;
  } kaCases[] = {
      {"empty records", oEmpty.m_buf, true, u"Hall", u"", 0},
      {"doubled login attribute", oLdap.m_buf, true, u"Room", u"second", 0},
      {"a data-service record without data-service support", oQlnk.m_buf, false, u"Old", u"", 0},
      {"an unknown type", oUnknown.m_buf, false, u"Old", u"", 1},
      {"a record that ends early", oShort.m_buf, false, u"Old", u"", 0},
      {"nothing", ByteBuffer(), false, u"Old", u"", 0},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    recordedreports::ClearReports();
    ScriptedStatus o;
    o.Prepare(m_apoProduct.get());
    o.SetLocation(u"Old");
    o.Alerts().push_back({StV(u"alert-severity-level", u"info"), CXString(u"kept"), CXString()});
    ByteBuffer buf = c.buf;
    EXPECT_EQ(c.fRead, o.UnpackCachedDataBytes(buf));
    EXPECT_EQ(c.strLocation, o.GetDeviceLocation().GetLpcwstr());
    EXPECT_EQ(c.strLogin, o.GetLDAPData().sAttribLoginName.GetLpcwstr());
    EXPECT_EQ(c.fRead ? 0u : 1u, o.GetAlerts().size());
    EXPECT_EQ(c.cReports, CountReports(u"Unknown supported type of cached device status data"));
  }
}

TEST_F(DeviceStatusTest, DataServiceAnswersAreCachedWholeOrNotAtAll) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  const struct {
    size_t cb;
    bool fCached;
  } kaCases[] = {{10, true}, {65535, true}, {65536, false}, {70000, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.cb);
    recordedreports::ClearReports();
    ScriptedStatus o;
    o.Prepare(m_apoProduct.get());
    o.SetQlnkAnswer(std::string(c.cb, 'a'));
    ByteBuffer buf;
    EXPECT_EQ(c.fCached, o.ProvideCacheDataBytes(buf));
    EXPECT_EQ(c.fCached ? 2 + 4 + 2 + c.cb : 0u, buf.size());
    EXPECT_EQ(c.fCached ? 0u : 1u, CountReports(u"cannot persist"));
    if (!c.fCached) continue;
    ScriptedStatus oReader;
    oReader.Prepare(m_apoProduct.get());
    ASSERT_TRUE(oReader.UnpackCachedDataBytes(buf));
    EXPECT_EQ(c.cb, oReader.GetQlnkAnswer().size());
  }
}

TEST_F(DeviceStatusTest, TheModelTakesAlertsTonerAndLocation) {
  StatusModelSource oSource(0);
  ScriptedStatus oStatus;
  std::unique_ptr<DataModelManager> apoModel = ModelWith(oSource, oStatus);
  DataModelFeatureServices& ro = Services(*apoModel);
  oStatus.Prepare(m_apoProduct.get());
  oStatus.Alerts().push_back({StV(u"alert-severity-level", u"warning"), CXString(u"Toner low"), CXString(u"u1")});
  oStatus.Alerts().push_back({StV(u"alert-severity-level", u"critical"), CXString(u"Jam"), CXString(u"u2")});
  oStatus.SetToner(-1, 20, -1, 70);
  oStatus.SetLocation(u"Lab");
  ASSERT_TRUE(oStatus.AfterDownload(ro, true));
  ListOfValuesRef oAlerts = ro.GetListOfValues(StPath({u"alert-status-col"}));
  ASSERT_EQ(2u, oAlerts.GetNumItems());
  EXPECT_EQ(u"critical", Keyword(oAlerts.GetListOfFeatures(1).GetOptionFeature(StF(u"alert-severity-level"))));
  ListOfValuesRef oToner = ro.GetListOfValues(StPath({u"colorant-housing-col"}));
  ASSERT_EQ(2u, oToner.GetNumItems());
  EXPECT_EQ(u"magenta", Keyword(oToner.GetListOfFeatures(0).GetOptionFeature(StF(u"colorant"))));
  EXPECT_EQ(70, Int(oToner.GetListOfFeatures(1).GetIntegerFeature(StF(u"colorant-level"))));
  EXPECT_EQ(u"device-connection-connected-with-data", Keyword(ro.GetOptionFeature(StPath({u"kvnd-device-connection"}))));
  CXString csLocation;
  ro.GetFeatures().GetStringFeature(StF(u"printer-location")).GetValue(csLocation, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(std::u16string(u"Lab"), csLocation.GetLpcwstr());

  // No alerts empty the list; a filled toner list is not rewritten.
  oStatus.Alerts().clear();
  oStatus.SetToner(5, 5, 5, 5);
  oStatus.MarkChanged();
  ASSERT_TRUE(oStatus.AfterDownload(ro, true));
  EXPECT_EQ(0u, ro.GetListOfValues(StPath({u"alert-status-col"})).GetNumItems());
  EXPECT_EQ(2u, ro.GetListOfValues(StPath({u"colorant-housing-col"})).GetNumItems());

  // A failed download shows the disconnection, the next success writes all again.
  ASSERT_TRUE(oStatus.AfterDownload(ro, false));
  EXPECT_EQ(u"device-connection-disconnected", Keyword(ro.GetOptionFeature(StPath({u"kvnd-device-connection"}))));
  oStatus.Alerts().push_back({StV(u"alert-severity-level", u"info"), CXString(u"Ready"), CXString()});
  ASSERT_TRUE(oStatus.AfterDownload(ro, true));
  EXPECT_EQ(u"device-connection-connected-with-data", Keyword(ro.GetOptionFeature(StPath({u"kvnd-device-connection"}))));
  EXPECT_EQ(1u, ro.GetListOfValues(StPath({u"alert-status-col"})).GetNumItems());
  // Unchanged records write nothing.
  oStatus.Alerts().clear();
  ASSERT_TRUE(oStatus.AfterDownload(ro, true));
  EXPECT_EQ(1u, ro.GetListOfValues(StPath({u"alert-status-col"})).GetNumItems());
}

TEST_F(DeviceStatusTest, TrayItemsFollowTheDeviceTrays) {
  const struct {
    const char* pszName;
    const char16_t* pszProduct;
    int iItems;
    std::vector<const char16_t*> vTrays;
    std::vector<std::u16string> vNames;
    std::u16string strTrayCount;
    bool fManual;
  } kaCases[] = {
      {"no items: one per device tray", u"TST1", 0, {u"tray-2", u"tray-1"}, {u"tray-2", u"tray-1"}, u"3-trays", false},
      {"the unreported tray is lost", u"TST1", 3, {u"tray-1", u"tray-3"}, {u"tray-1", u"tray-3"}, u"3-trays", false},
      {"tray 2 on the coded product", u"t2f0", 3, {u"tray-1", u"tray-2"}, {u"tray-1", u"tray-2"}, u"4-trays", true},
      {"equal counts keep the items", u"T2F0", 2, {u"tray-1", u"tray-2"}, {u"tray-1", u"tray-2"}, u"3-trays", false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    MakeProduct(c.pszProduct, u"");
    StatusModelSource oSource(c.iItems);
    ScriptedStatus oStatus;
    std::unique_ptr<DataModelManager> apoModel = ModelWith(oSource, oStatus);
    DataModelFeatureServices& ro = Services(*apoModel);
    oStatus.Prepare(m_apoProduct.get());
    for (const char16_t* psz : c.vTrays) oStatus.Trays().push_back(Tray(psz));
    oStatus.Trays()[0].iMediaWeight = 90;
    ASSERT_TRUE(oStatus.AfterDownload(ro, true));
    EXPECT_EQ(c.vNames, TrayNames(ro));
    EXPECT_EQ(c.strTrayCount,
              Keyword(ro.GetOptionFeature(StPath({u"installable-options-actual-col", u"installable-input-paper-trays-actual"}))));
    bool fManual = false;
    ro.GetFeatures().GetBooleanFeature(StF(u"kvnd-manual-tray-configured")).GetValue(fManual, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(c.fManual, fManual);
    ListOfFeaturesRef oFirst = ro.GetListOfValues(StPath({u"input-trays-col"})).GetListOfFeatures(0);
    EXPECT_EQ(40, Int(oFirst.GetIntegerFeature(StF(u"tray-level"))));
    EXPECT_EQ(u"ready", Keyword(oFirst.GetOptionFeature(StF(u"tray-status"))));
    ListOfFeaturesRef oMedia = oFirst.GetListOfFeaturesFromContext(StPath({u"kvnd-effective-col", u"media-col"}));
    EXPECT_EQ(90, Int(oMedia.GetIntegerFeature(StF(u"media-weight-metric"))));
    ListOfFeaturesRef oSecond = ro.GetListOfValues(StPath({u"input-trays-col"})).GetListOfFeatures(1);
    int iWeight = -7;
    oSecond.GetListOfFeaturesFromContext(StPath({u"kvnd-effective-col", u"media-col"}))
        .GetIntegerFeature(StF(u"media-weight-metric"))
        .GetValue(iWeight, DM::E_UNSUPPORTED_OK);
    EXPECT_NE(90, iWeight);  // weight 0 leaves the setting
  }
}

// The data service's own answer without an operation (or with one that
// tailors nothing) says nothing of what it answers: imported as the status
// imports it, it changes no capability or setting and is reported.
TEST_F(DeviceStatusTest, ADataServiceAnswerWithoutATailoredOperationChangesNoCapability) {
  MakeProduct(u"TST1", u"Qlnk_SUPPORT=1;");
  const std::string kstrBody =
      "<printer-location syntax=\"text\">Cellar</printer-location>"
      "<copies-supported syntax=\"rangeOfInteger\"><lower-bound syntax=\"integer\">1</lower-bound>"
      "<upper-bound syntax=\"integer\">5</upper-bound></copies-supported>";
  for (const char* kpszOperation : {static_cast<const char*>(nullptr), "8", "9"}) {
    SCOPED_TRACE(kpszOperation != nullptr ? kpszOperation : "none");
    StatusModelSource oSource(0);
    ScriptedStatus oStatus;
    std::unique_ptr<DataModelManager> apoModel = ModelWith(oSource, oStatus);
    DataModelFeatureServices& ro = Services(*apoModel);
    oStatus.Prepare(m_apoProduct.get());
    ro.GetFeatures().GetStringFeature(StF(u"printer-location")).SetValue(CXString(u"Lab"));
    const std::string kstrOperation =
        kpszOperation != nullptr ? std::string("<operation-id syntax=\"integer\">") + kpszOperation + "</operation-id>"
                                 : std::string();
    oStatus.SetQlnkAnswer("<?xml version=\"1.0\"?><GetPrinterElementsResponse>" + kstrOperation + kstrBody +
                          "</GetPrinterElementsResponse>");
    oStatus.MarkChanged();
    const std::initializer_list<const char16_t*> kFeatures = {u"printer-location", u"input-trays-col",
                                                             u"installable-options-actual-col"};
    for (const char16_t* psz : kFeatures)
      ASSERT_TRUE(ro.IsFeatureSupported(StPath({psz}), false)) << recordedreports::Narrow(std::u16string(psz));
    recordedreports::ClearReports();
    ASSERT_TRUE(oStatus.AfterDownload(ro, true));
    for (const char16_t* psz : kFeatures)
      EXPECT_TRUE(ro.IsFeatureSupported(StPath({psz}), false)) << recordedreports::Narrow(std::u16string(psz));
    CXString csLocation;
    ro.GetFeatures().GetStringFeature(StF(u"printer-location")).GetValue(csLocation, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(std::u16string(u"Lab"), csLocation.GetLpcwstr());
    EXPECT_GE(CountReports(kpszOperation == nullptr ? u"no operation specified for this KMSF document"
                           : std::string(kpszOperation) == "8" ? u"The operation is VAL_OPERATION_CANCEL_JOB"
                                                                : u"Unrecognized operation of"),
              1u);
  }
}

}  // namespace
