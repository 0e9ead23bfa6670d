// The common part of a model build: the rules the fallback model, the
// pre-launch generation and the colour probes add, counted per situation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "BidiTestSupport.h"
#include "BooleanFeatureRef.h"
#include "ConstraintMkIIDefinition.h"
#include "DeviceInterface.h"
#include "DeviceInterfaceTestAccess.h"
#include "FeatureId.h"
#include "SettingsInstanceId.h"
#include "RecordedReports.h"
#include "NotificationBundle.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeId.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "OptionFeatureRef.h"
#include "ValueId.h"

namespace {

using capabilitiestests::CapabilitiesTestModel;

// Builds models for made-up products and counts the constraint rules the device interface adds,
// then checks the colour-mode fetch and the import of restriction documents. Rules runs only the
// common part of the build, while Integrated runs the whole of IntegrateSourceData and also
// reports the printer family. Both hand over an integrator that acts as its own constraints
// receiver and counts what arrives. Expected counts are given as differences from a plain TST
// product measured in the same test, so they show what each situation adds or takes away.
int32_t ComTestFeature(const char16_t* psz) { return FeatureId(CXString(psz)).GetFeatureEnum(); }
SettingIdentifier ComTestPath(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }

// Implements both interfaces in one object, so one integrator passed to the build supplies the
// model and also receives the rules.
class CountingIntegrator : public portiontests::PortionTestIntegrator, public IConstraintsIntegratorMkII {
 public:
  using PortionTestIntegrator::PortionTestIntegrator;
  // Returning itself routes the rules added through this interface to the counter below.
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return *this; }
  // Counts calls and does not look at the definition, so a rule added twice counts twice.
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>&) override { ++m_cRules; }
  // Removals are ignored and never lower the counter; the tests compare rules added, not rules
  // left in force.
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>&) override {}
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}
  size_t m_cRules = 0;
};

class DeviceInterfaceCommonTest : public biditest::BidiTest {
 protected:
  // The whole model build through IntegrateSourceData: rules added, and the
  // family the model's defaults then carry.
  size_t Integrated(const std::u16string& krstrCode, const std::u16string& krstrMapData, std::string& rstrFamily) {
    MakeProduct(krstrCode, u"");
    // The maps are static, so entries from an earlier call are dropped before this product is
    // entered. A test calls this helper once for the base and again for each case.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString((u"FAMPATH=" + krstrCode + u";PRINTERLANG=pscript;" + krstrMapData).c_str()));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    // EXPECT is used because an ASSERT cannot return from a function with a non-void result.
    EXPECT_TRUE(m_apoProduct->IsValidated());
    CXString csName(u"Bidi Printer"), csPort;
    DeviceInterface oInterface(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2, m_apoProduct.get(),
                               nullptr, CXString(), CXString(), false);
    // No capabilities document: no translator is asked for (the test integrator would throw).
    oInterface.m_oDevCapInterface.m_oCapabilitiesDocument.clear();
    CapabilitiesTestModel oModel;
    capabilitiestests::Support(oModel.Capabilities(), SettingIdentifier(), {ComTestFeature(u"color-supported")});
    CountingIntegrator oIntegrator(oModel);
    // The monochrome default has to be in place before the build below, since the colour default
    // is one of the things the rules depend on.
    oIntegrator.GetDefaultSettings().GetBooleanFeatureFromContext(ComTestPath(u"color-supported")).SetValue(false);
    oInterface.IntegrateSourceData(oIntegrator);
    // The lookup result is not checked. A product without a family is recognised by the name read
    // afterwards, which the tests expect to be "unspecified".
    ValueId oFamily;
    oIntegrator.GetDefaultSettings()
        .GetOptionFeatureFromContext(ComTestPath(u"kvnd-printer-controller-family"))
        .GetDefaultValue(oFamily, DataModelIds::E_UNSUPPORTED_OK);
    rstrFamily = oFamily.GetValueName().GetAsMultiByte(0).data();
    return oIntegrator.m_cRules;
  }
  // The flags choose what the model offers before the build: fEffects adds the colour choice,
  // fForceColour the stored-job colour, and fColour sets the default of color-supported, which
  // itself is declared in every case.
  size_t Rules(const std::u16string& krstrCode, const std::u16string& krstrModel, const std::u16string& krstrMapData,
               bool fColour, bool fEffects, bool fForceColour, const char16_t* pszSysObjectId = u"") {
    MakeProduct(krstrCode, u"");
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(krstrModel.c_str()), CXString((u"FAMPATH=" + krstrCode + u";PRINTERLANG=pscript;" + krstrMapData).c_str()));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(krstrModel.c_str()),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    EXPECT_TRUE(m_apoProduct->IsValidated());
    CXString csName(u"Bidi Printer"), csPort;
    DeviceInterface oInterface(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2, m_apoProduct.get(),
                               nullptr, CXString(), CXString(), false);
    // Written straight into the detection result, so a case can pose as a given device without one
    // being asked. The default is an empty identifier.
    oInterface.m_oBasicDeviceDetection.m_sSysObjectId = pszSysObjectId;
    CapabilitiesTestModel oModel;
    // The root features are collected first and set as one list, so the optional ones stand beside
    // color-supported.
    std::vector<FeatureId> vRoot{FeatureId(CXString(u"color-supported"))};
    if (fEffects) vRoot.emplace_back(CXString(u"color-effects-type"));
    if (fForceColour) vRoot.emplace_back(CXString(u"job-save-disposition"));
    oModel.Capabilities().SetListOfFeatureValues(
        capabilitiestests::Cap(SettingIdentifier(), DataModelIds::CAPTYPE_SUPPORTED_FEATURES), vRoot);
    // The stored-job colour sits three levels deep: job-save-disposition, then save-info, then
    // force-color-pdl. The root list above names only the first level, so the two below it are
    // declared here, each under its parent's path.
    if (fForceColour) {
      capabilitiestests::Support(oModel.Capabilities(), ComTestPath(u"job-save-disposition"),
                                 {ComTestFeature(u"save-info")});
      capabilitiestests::Support(oModel.Capabilities(),
                                 SettingIdentifier(ComTestPath(u"job-save-disposition"), FeatureId(CXString(u"save-info"))),
                                 {ComTestFeature(u"force-color-pdl")});
    }
    CountingIntegrator oIntegrator(oModel);
    // Set before the common step runs. Only this value separates a colour case from a monochrome
    // one.
    oIntegrator.GetDefaultSettings().GetBooleanFeatureFromContext(ComTestPath(u"color-supported")).SetValue(fColour);
    DeviceInterfaceTestAccess::IntegrateSourceDataCommon(oInterface, oIntegrator);
    return oIntegrator.m_cRules;
  }
};

// Rows that differ in one input show what that input does. On a colour device the colour choice
// alone gives 1, and the stored-job colour raises it to 4; without the colour choice the same
// stored-job colour leaves it at 1.
TEST_F(DeviceInterfaceCommonTest, TheRulesFollowProductDeviceAndColourProbes) {
  // The base: a monochrome product without the colour choice gets the two
  // synchronisation rules (and the document colour-change rule where its
  // product data refuse the change).
  const size_t kcBase = Rules(u"TST", u"Ordan Bidi Test", u"", false, false, false);
  // Either base is accepted because the document colour-change rule depends on the product data.
  // The cases below add to whatever was measured, so they hold for 2 and for 3.
  EXPECT_TRUE(kcBase == 2 || kcBase == 3) << kcBase;
  const struct {
    const char* pszName;
    const char16_t *pszCode, *pszModel, *pszMapData;
    bool fColour, fEffects, fForceColour;
    const char16_t* pszSysObjectId;
    // Signed, because a case can have fewer rules than the base.
    int iDelta;
  } kaCases[] = {
      {"the fallback model's eleven rules", u"U5F0", u"Ordan Bidi Test", u"", false, false, false, u"", 11},
      {"a pre-launch device", u"TST", u"Ordan Bidi Test", u"", false, false, false, u"1.3.6.1.4.1.253.8.62.1.30.2.8.1.1",
       5},
      {"an identifier with .0 appended", u"TST", u"Ordan Bidi Test", u"", false, false, false,
       u"1.3.6.1.4.1.253.8.62.1.30.2.8.1.1.0", 0},
      {"a monochrome device with the colour choice", u"TST", u"Ordan Bidi Test", u"", false, true, false, u"", 3},
      {"a colour device: the halftone rule", u"TST", u"Ordan Bidi Test", u"", true, true, false, u"", 1},
      {"a family_d colour device: no halftone rule", u"TST", u"kvnd-hyl-family_d", u"", true, true, false, u"", 0},
      {"a colour device with the stored-job colour", u"TST", u"Ordan Bidi Test", u"", true, true, true, u"", 4},
      {"colour without the colour choice: no stored-job rules", u"TST", u"Ordan Bidi Test", u"", true, false, true, u"",
       1},
      {"kvnd-quillon: no synchronisation", u"TST", u"Ordan Bidi Test", u"CONTROLLERFAMILY=Q;", false, false, false, u"",
       -2},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // With a base of 2 the fallback model must reach 13 rules and kvnd-quillon 0; with a base of 3
    // they must reach 14 and 1. The unsigned counts are cast to int so that the negative
    // difference adds up correctly.
    EXPECT_EQ(static_cast<int>(kcBase) + c.iDelta,
              static_cast<int>(Rules(c.pszCode, c.pszModel, c.pszMapData, c.fColour, c.fEffects, c.fForceColour,
                                     c.pszSysObjectId)));
  }
}

// The same families are tried with code TST and with the universal code U5D0. Families T and D
// change nothing for TST, while for U5D0 the family's share comes on top of a fixed 6.
TEST_F(DeviceInterfaceCommonTest, TheFamilyDecidesTheFamilySetAndTheUniversalCodeAddsItsOwnInAnyFamily) {
  std::string strFamily;
  // The base is a product with neither the universal code nor a family. The call also fills
  // strFamily, which is checked next.
  const size_t kcBase = Integrated(u"TST", u"", strFamily);
  EXPECT_EQ("unspecified", strFamily);
  const struct {
    const char16_t *pszCode, *pszMapData;
    const char* pszFamily;
    // Written as a sum so that each share stays visible: U5D0 with family T gives 4 + 2 + 3 = 9
    // above the base, with family Q 4 + 2 - 2 = 4.
    int iDelta;
  } kaCases[] = {
      {u"TST", u"CONTROLLERFAMILY=T;", "kvnd-tarvos", 0},  // the Glinter rules are the universal driver's only
      {u"TST", u"CONTROLLERFAMILY=D;", "kvnd-darevi", 0},
      // Universal: 4 of its own, 2 for the printer installed for it, and the family's set.
      {u"U5D0", u"CONTROLLERFAMILY=T;", "kvnd-tarvos", 4 + 2 + 3},
      {u"U5D0", u"CONTROLLERFAMILY=P;", "kvnd-pellor", 4 + 2 + 2},
      {u"U5D0", u"CONTROLLERFAMILY=Q;", "kvnd-quillon", 4 + 2 - 2},  // no colour-mode synchronisation either
      {u"U5D0", u"CONTROLLERFAMILY=D;", "kvnd-darevi", 4 + 2},
      {u"U5D0", u"", "unspecified", 4 + 2},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(CXString(c.pszCode).GetAsMultiByte(0).data()) + " " + c.pszFamily);
    // This call also overwrites strFamily, so the family check has to follow it.
    EXPECT_EQ(static_cast<int>(kcBase) + c.iDelta, static_cast<int>(Integrated(c.pszCode, c.pszMapData, strFamily)));
    EXPECT_EQ(c.pszFamily, strFamily);
  }
}

// The fetch starts only with check state 0 and a flag other than disabled. The flag then picks the
// mode: enabled updates once in the background, enabled once updates directly. State 1 prevents
// the start even with the flag enabled.
TEST_F(DeviceInterfaceCommonTest, TheBidiFlagDecidesHowTheColourModeNamesAreFetched) {
  // An address that refuses at once, should anything ask it.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.90", 9);
  // The rows that expect no start list UPDATE_ONCE, the same mode as the enabled-once row. The
  // mode alone therefore cannot prove a start; fStarted, checked through the port, does.
  const struct {
    int iState;
    DeviceInterface::_BidiFlag eFlag;
    bool fStarted;
    ThreadedBidi::_TerminationMode eMode;
  } kaCases[] = {
      {0, DeviceInterface::BIDI_ENABLED, true, ThreadedBidi::UPDATE_ONCE_IN_BACKGROUND},
      {0, DeviceInterface::BIDI_ENABLED_ONCE, true, ThreadedBidi::UPDATE_ONCE},
      {0, DeviceInterface::BIDI_DISABLED, false, ThreadedBidi::UPDATE_ONCE},
      {1, DeviceInterface::BIDI_ENABLED, false, ThreadedBidi::UPDATE_ONCE},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::to_string(c.iState) + " " + std::to_string(static_cast<int>(c.eFlag)));
    MakeProduct(u"TST", u"PRINTERLANG=pscript;");
    CXString csName(u"Bidi Printer"), csPort;
    // Constructed with the flag disabled. The flag and the check state under test are set further
    // down, just before the build, so they apply to the build and not to construction.
    DeviceInterface oInterface(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2, m_apoProduct.get(),
                               nullptr, CXString(), CXString(), false);
    oInterface.m_oDevCapInterface.m_oCapabilitiesDocument.clear();
    // As a detection would have left it.
    oInterface.m_sPort = CXString(u"192.0.2.90");
    oInterface.m_eBidiFlag = c.eFlag;
    oInterface.m_iDeviceModelCheckState = c.iState;
    CapabilitiesTestModel oModel;
    capabilitiestests::Support(oModel.Capabilities(), SettingIdentifier(), {ComTestFeature(u"color-supported")});
    CountingIntegrator oIntegrator(oModel);
    oIntegrator.GetDefaultSettings().GetBooleanFeatureFromContext(ComTestPath(u"color-supported")).SetValue(false);
    oInterface.IntegrateSourceData(oIntegrator);
    // The port held by the fetch object tells whether it was started: the address set above if so,
    // otherwise empty.
    EXPECT_EQ(c.fStarted ? u"192.0.2.90" : u"", std::u16string(StartOf::Port(oInterface.m_oTarvosVCDs).GetLpcwstr()));
    EXPECT_EQ(static_cast<int>(c.eMode), StartOf::Mode(oInterface.m_oTarvosVCDs));
  }
}

// Records the restriction documents the model is given.
class CbrRecordingIntegrator : public CountingIntegrator {
 public:
  using CountingIntegrator::CountingIntegrator;
  // Keeps each document as text in order of arrival, so the vector's size is the number of
  // imports.
  void ImportCBRs(const ByteBuffer& krbuf) override { m_vDocuments.push_back(biditest::Text(krbuf)); }
  std::vector<std::string> m_vDocuments;
};

// The import is triggered by the change notification for kvnd-cbr-user-restricted, handled at
// delayed priority after the build. One pass has a cached document and expects exactly that text
// once; the other has an empty cache and expects no import.
TEST_F(DeviceInterfaceCommonTest, TheRestrictionsReachTheModelOnceTheirDefaultIsKnown) {
  const struct {
    const char* pszName;
    std::string strCached;
    size_t cImports;
  } kaCases[] = {{"a cached document", "<cbrs version=\"1\"/>", 1}, {"none", "", 0}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    MakeProduct(u"TST", u"PRINTERLANG=pscript;");
    CXString csName(u"Bidi Printer"), csPort;
    DeviceInterface oInterface(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2, m_apoProduct.get(),
                               nullptr, CXString(), CXString(), false);
    oInterface.m_oDevCapInterface.m_oCapabilitiesDocument.clear();
    CapabilitiesTestModel oModel;
    capabilitiestests::Support(oModel.Capabilities(), SettingIdentifier(), {ComTestFeature(u"color-supported")});
    CbrRecordingIntegrator oIntegrator(oModel);
    oIntegrator.GetDefaultSettings().GetBooleanFeatureFromContext(ComTestPath(u"color-supported")).SetValue(false);
    // The build has to come first, because this is the only place where the interface is given the
    // integrator. The import during the notification is recorded in that same object, so it must
    // still exist then.
    oInterface.IntegrateSourceData(oIntegrator);
    // The restrictions object as it stands after its own start.
    oInterface.m_bContextBasedRestrictionsInitialized = true;
    // An empty strCached leaves the cache empty, which is the case without an import.
    oInterface.m_oContextBasedRestrictions.m_oCachedCbrs.assign(c.strCached.begin(), c.strCached.end());
    // The bundle carries a single change: a new value for the user restriction setting in the
    // default settings.
    NotificationBundle oBundle;
    oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DataModelIds::SETTINGS_DEFAULT),
                                                      ComTestPath(u"kvnd-cbr-user-restricted"),
                                                      FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED)));
    // Reports from construction and the build are dropped, so the count of one below belongs to
    // this notification alone.
    recordedreports::ClearReports();
    oInterface.ProcessNotification(oBundle, DataModelIds::OBSERVER_PRIORITY_DELAYED);
    // A wrong count ends the test here, so element 0 is read only when it exists.
    ASSERT_EQ(c.cImports, oIntegrator.m_vDocuments.size());
    if (c.cImports == 1) {
      EXPECT_EQ(c.strCached, oIntegrator.m_vDocuments[0]);
    }
    // No observer interfaces were handed over: the unregistration is reported and skipped.
    EXPECT_EQ(1u, recordedreports::CountReports(u"0 != m_poDataModelObserverInterfaces"));
  }
}

}  // namespace
