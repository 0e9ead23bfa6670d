// The device interface's built-in rules acting in a model of the universal
// driver: a trigger among the defaults, or set after the model is built,
// forces its target.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BidiTestSupport.h"
#include "DataModelManager.h"
#include "DeviceInterface.h"
#include "DeviceInterfaceTestAccess.h"
#include "DownloadModelTestSupport.h"
#include "BooleanFeatureRef.h"
#include "IConstraintsIntegratorMkII.h"

namespace {

namespace DM = DataModelIds;
using dlmodel::FeatureRow;
using dlmodel::Path;

// The features of one table, then the rules one of the device interface's
// sets adds.
class RulesSource : public dlmodel::TableSource {
 public:
  // The base class is initialised first and gets a copy of the rows; only then is the parameter
  // moved into m_vRows. Both need them: the base for the table, this class to write the defaults.
  RulesSource(std::vector<FeatureRow> v, std::function<void(IConstraintsIntegratorMkII&)> fn)
      : TableSource(v), m_vRows(std::move(v)), m_fnRules(std::move(fn)) {}
  // The first values are the defaults, which the rules correct as the model is built.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    // The rules first: they make the run-time values the table names.
    m_fnRules(ro.GetConstraintsIntegrator());
    TableSource::IntegrateSourceData(ro);
    // Text features are rows with an empty value list, so the row loop below passes over them and
    // their defaults have to be written here.
    for (const auto& [kpszFeature, kpszText] : m_vTexts)
      ro.GetDefaultSettings().GetStringFeatureFromContext(Path({kpszFeature})).SetValue(CXString(kpszText));
    // A row without values is a parent collection or a text feature and has no first value to set.
    // For the row sides with two-sided-long-edge and one-sided, the default becomes
    // two-sided-long-edge.
    for (const FeatureRow& kr : m_vRows) {
      if (kr.vValues.empty()) continue;
      SettingIdentifier oPath;
      for (const char16_t* psz : kr.vPath) oPath.PushFeature(dlmodel::F(psz));
      // The value belongs to the innermost feature, hence back(): for media-col/input-tray it is
      // looked up under input-tray, not under media-col.
      ro.GetDefaultSettings().GetOptionFeatureFromContext(oPath).SetValue(dlmodel::V(kr.vPath.back(), kr.vValues[0]),
                                                                          true, false);
    }
    // The empty identifier places the capability at the top level. Support is added before the
    // default, and a new list per round means that each call names just one feature.
    for (const auto& [kpszFeature, kf] : m_vFlags) {
      FeatureIdList oList;
      oList.AddFeature(dlmodel::F(kpszFeature));
      ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oList, true);
      ro.GetDefaultSettings().GetBooleanFeatureFromContext(Path({kpszFeature})).SetValue(kf);
    }
    // Rules that probe the model's capabilities and defaults come last.
    if (m_fnAfterDefaults) m_fnAfterDefaults(ro);
  }
  // Contributes nothing on an update, so the values a test sets are not overwritten from the
  // table.
  void UpdateCurrentSettings(FeatureServices&) override {}
  // A top-level text feature's default.
  std::vector<std::pair<const char16_t*, const char16_t*>> m_vTexts;
  // A top-level flag feature, supported, with its default.
  std::vector<std::pair<const char16_t*, bool>> m_vFlags;
  // May stay empty, in which case it is skipped. m_fnRules is called without such a check, so a
  // test with no early rules still has to pass an empty lambda.
  std::function<void(SourceDataIntegratorInterfaces&)> m_fnAfterDefaults;

 private:
  std::vector<FeatureRow> m_vRows;
  std::function<void(IConstraintsIntegratorMkII&)> m_fnRules;
};

// Holds one interface and rebuilds a small model around it for each table of features. The rules
// are added by the interface but act inside the model, so the order in which these objects are
// created and released matters.
class DeviceInterfaceRulesTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    // The universal driver's product code.
    MakeProduct(u"U5D0", u"");
    // The mapping tables are static and keep entries from earlier use. Both are emptied so that
    // the printer name leads to the one entry added next.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString(u"FAMPATH=U5D0;PRINTERLANG=pscript;"));
    // Takes the place of the product made above and finds its data through the mapping, so the
    // entry must be there before this constructor runs.
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
    CXString csName(u"Bidi Printer"), csPort;
    m_apoInterface = std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                                       m_apoProduct.get(), nullptr, CXString(), CXString(), false);
  }
  // Releases in the reverse order of use: the model, which was given a pointer to the rules
  // source, then that source, then the interface whose rules it added, and last what the base
  // fixture owns.
  void TearDown() override {
    m_apoRulesModel.reset();
    m_apoRules.reset();
    m_apoInterface.reset();
    BidiTest::TearDown();
  }
  void Build(std::vector<FeatureRow> vRows, std::function<void(IConstraintsIntegratorMkII&)> fnRules,
             std::vector<std::pair<const char16_t*, const char16_t*>> vTexts = {},
             std::vector<std::pair<const char16_t*, bool>> vFlags = {},
             std::function<void(SourceDataIntegratorInterfaces&)> fnAfterDefaults = {}) {
    // The previous model goes first, because it was populated from the rules source that the next
    // line replaces. This lets one test call Build several times.
    m_apoRulesModel.reset();
    m_apoRules = std::make_unique<RulesSource>(std::move(vRows), std::move(fnRules));
    // The texts, flags and late rules must be in place before PopulateFromSourceData, since
    // IntegrateSourceData reads them while the model is being built.
    m_apoRules->m_vTexts = std::move(vTexts);
    m_apoRules->m_vFlags = std::move(vFlags);
    m_apoRules->m_fnAfterDefaults = std::move(fnAfterDefaults);
    m_apoRulesModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                         nullptr, false, false);
    // The fixture's general source comes first and the table with the rules second. The model gets
    // plain pointers; both objects stay owned by the fixture.
    std::vector<DataSource*> vpo{&m_oSource, m_apoRules.get()};
    m_apoRulesModel->PopulateFromSourceData(vpo, false);
  }
  // Sets a value in the finished model through its feature services, so the rules can react as
  // they would to a later choice. The last name in the list is the feature whose value is meant,
  // so the list must not be empty.
  void Set(std::initializer_list<const char16_t*> il, const char16_t* pszValue) {
    dlmodel::Services(*m_apoRulesModel)
        .GetOptionFeature(Path(il))
        .SetValue(dlmodel::V(*(il.end() - 1), pszValue), true, false);
  }
  // Reads the value back after the rules have acted, which may differ from what Set asked for.
  std::u16string Get(std::initializer_list<const char16_t*> il) { return dlmodel::OptionOf(*m_apoRulesModel, Path(il)); }

  std::unique_ptr<DeviceInterface> m_apoInterface;
  std::unique_ptr<RulesSource> m_apoRules;
  std::unique_ptr<DataModelManager> m_apoRulesModel;
};

TEST_F(DeviceInterfaceRulesTest, WithoutADuplexUnitEveryJobIsOneSided) {
  // Both defaults are the first values: two-sided, and no duplex unit. The rule therefore has to
  // correct the default during the build, before anything is set.
  Build({{{u"sides"}, {u"two-sided-long-edge", u"one-sided"}},
         {{u"installable-options-actual-col"}, {}},
         {{u"installable-options-actual-col", u"installable-duplex-unit-actual"}, {u"not-installed", u"installed"}}},
        [&](IConstraintsIntegratorMkII& ro) { DeviceInterfaceTestAccess::AddGlinter(*m_apoInterface, ro); });
  EXPECT_EQ(u"one-sided", Get({u"sides"}));
  // The second half asks for two-sided again in the finished model and expects the request to be
  // overruled too.
  Set({u"sides"}, u"two-sided-long-edge");
  EXPECT_EQ(u"one-sided", Get({u"sides"}));
}

// A6 paper on the job or a cover leaves the job one-sided.
TEST_F(DeviceInterfaceRulesTest, AnA6JobIsOneSided) {
  // The duplex unit is installed in both rounds, so a one-sided result can only come from the
  // paper size and not from the missing unit.
  for (const bool kfCover : {false, true}) {
    SCOPED_TRACE(kfCover);
    std::vector<FeatureRow> vRows = {{{u"sides"}, {u"two-sided-long-edge", u"one-sided"}},
                                     {{u"installable-options-actual-col"}, {}},
                                     {{u"installable-options-actual-col", u"installable-duplex-unit-actual"},
                                      {u"installed", u"not-installed"}}};
    const std::vector<const char16_t*> kvParent =
        kfCover ? std::vector<const char16_t*>{u"cover-front", u"kvnd-effective-col", u"media-col"}
                : std::vector<const char16_t*>{u"kvnd-effective-col", u"media-col"};
    // Adds a row without values for each leading part of the path, since a nested feature needs
    // its parents in the table. For the cover these are cover-front, then
    // cover-front/kvnd-effective-col, then that with media-col.
    for (size_t c = 1; c <= kvParent.size(); ++c)
      vRows.push_back({std::vector<const char16_t*>(kvParent.begin(), kvParent.begin() + c), {}});
    std::vector<const char16_t*> vSize = kvParent;
    vSize.push_back(u"kvnd-media-size-option");
    // A4 stands first and is therefore the default, so the model starts with a size that allows
    // two-sided printing.
    vRows.push_back({vSize, {u"iso-a4", u"iso-a6"}});
    Build(vRows, [&](IConstraintsIntegratorMkII& ro) { DeviceInterfaceTestAccess::AddGlinter(*m_apoInterface, ro); });
    // Checked before the change to A6. Without it a model that is one-sided from the start would
    // pass the last check as well.
    EXPECT_EQ(u"two-sided-long-edge", Get({u"sides"})) << "A4 prints two-sided";
    // The path is built by hand because its length depends on the round, and Set takes only an
    // initializer list.
    SettingIdentifier oSize;
    for (const char16_t* psz : vSize) oSize.PushFeature(dlmodel::F(psz));
    dlmodel::Services(*m_apoRulesModel)
        .GetOptionFeature(oSize)
        .SetValue(dlmodel::V(u"kvnd-media-size-option", u"iso-a6"), true, false);
    EXPECT_EQ(u"one-sided", Get({u"sides"}));
  }
}

// Two trays: tray 5 is refused for the job and its covers; three trays
// refuse trays 4 and 5.
TEST_F(DeviceInterfaceRulesTest, TheInstalledTraysBoundTheTraysOfJobsAndCovers) {
  const struct {
    const char16_t* pszTrays;
    const char16_t* pszAsked;
    bool fRefused;
  } kCases[] = {{u"2-trays", u"tray-5", true},
                {u"2-trays", u"tray-4", false},
                {u"3-trays", u"tray-4", true},
                {u"4-trays", u"tray-5", false}};
  // Four cases, for the job and for the cover, make eight separately built models, so no choice
  // carries over from one to the next.
  for (const auto& c : kCases) {
    for (const bool kfCover : {false, true}) {
      const std::u16string kstrTrace = std::u16string(c.pszTrays) + u" " + c.pszAsked + (kfCover ? u" cover" : u" job");
      SCOPED_TRACE(std::string(kstrTrace.begin(), kstrTrace.end()));
      // The case's tray count is put in front to become the default and then appears a second time
      // among the regular values. The unit is thus already set when the tray is chosen.
      Build({{{u"installable-options-actual-col"}, {}},
             {{u"installable-options-actual-col", u"installable-input-paper-trays-actual"},
              {c.pszTrays, u"2-trays", u"3-trays", u"4-trays"}},
             {{u"media-col"}, {}},
             {{u"media-col", u"input-tray"}, {u"tray-1", u"tray-4", u"tray-5"}},
             {{u"cover-front"}, {}},
             {{u"cover-front", u"media-col"}, {}},
             {{u"cover-front", u"media-col", u"input-tray"}, {u"tray-1", u"tray-4", u"tray-5"}}},
            [&](IConstraintsIntegratorMkII& ro) { DeviceInterfaceTestAccess::AddPellor(*m_apoInterface, ro); });
      // A braced list cannot be an operand of the conditional operator, so both paths get names
      // and are chosen between below.
      const std::initializer_list<const char16_t*> kilJob = {u"media-col", u"input-tray"};
      const std::initializer_list<const char16_t*> kilCover = {u"cover-front", u"media-col", u"input-tray"};
      Set(kfCover ? kilCover : kilJob, c.pszAsked);
      // A refused tray only has to be gone; which tray replaces it is left open. With two trays
      // tray-5 must not remain, while tray-4 must be kept exactly as asked.
      EXPECT_EQ(!c.fRefused, Get(kfCover ? kilCover : kilJob) == c.pszAsked);
    }
  }
}

// The S1 models' punch unit is not installed behind the offset tray or an
// office finisher; other models and other delivery units keep it.
TEST_F(DeviceInterfaceRulesTest, S1ModelsLoseThePunchBehindAnOfficeFinisher) {
  // The first two cases must lose the punch. The third changes only the delivery unit and the
  // fourth only the model family, which shows that the rule needs both conditions.
  const struct {
    const char16_t* pszModel;
    const char16_t* pszDelivery;
    const char16_t* pszPunch;
  } kCases[] = {{u"kvnd-hyl-family_e", u"office-finisher", u"not-installed"},
                {u"kvnd-hyl-family_e_mono", u"offset-catch-tray", u"not-installed"},
                {u"kvnd-hyl-family_e", u"not-installed", u"punch-3-hole-stack"},
                {u"kvnd-hyl-family_m", u"office-finisher", u"punch-3-hole-stack"}};
  for (const auto& c : kCases) {
    const std::u16string kstrTrace = std::u16string(c.pszModel) + u" " + c.pszDelivery;
    SCOPED_TRACE(std::string(kstrTrace.begin(), kstrTrace.end()));
    // Nothing is set after the build: model, delivery unit and punch are all defaults, so the rule
    // has to take effect while the model is built. The model id has no values in the table because
    // its text arrives through the last argument.
    Build({{{u"kvnd-printer-model-id"}, {}},
           {{u"installable-options-actual-col"}, {}},
           {{u"installable-options-actual-col", u"installable-output-delivery-unit-actual"},
            {c.pszDelivery, u"not-installed", u"offset-catch-tray", u"office-finisher"}},
           {{u"installable-options-actual-col", u"installable-hole-punch-unit-actual"},
            {u"punch-3-hole-stack", u"not-installed"}}},
          [&](IConstraintsIntegratorMkII& ro) { DeviceInterfaceTestAccess::AddUniversal(*m_apoInterface, ro); },
          {{u"kvnd-printer-model-id", c.pszModel}});
    EXPECT_EQ(c.pszPunch, Get({u"installable-options-actual-col", u"installable-hole-punch-unit-actual"}));
  }
}

// The DEVMODE colour mode follows the colour choice on every product, at
// any job-ticket level: the choice alone moves the mode, whichever way the
// switch that synchronises application and driver black-and-white stands,
// so the set-up, the ticket and the saved DEVMODE say one colour.
TEST_F(DeviceInterfaceRulesTest, TheColourChoiceAloneDecidesTheColourModeAtAnyTicketLevel) {
  // pszMapData is appended to the mapping entry, and an empty one adds no ticket level. pszSync is
  // the switch and pszChoice the colour, which is also the mode expected at the end.
  const struct {
    const char* pszName;
    const char16_t* pszCode;
    const char16_t* pszMapData;
    const char16_t* pszSync;
    const char16_t* pszChoice;
  } kCases[] = {
      {"no level, switch on, colour", u"U5D0", u"", u"sync-bw-on", u"color"},
      {"no level, switch on, grey", u"U5D0", u"", u"sync-bw-on", u"monochrome-grayscale"},
      {"no level, switch off, grey", u"U5D0", u"", u"sync-bw-off", u"monochrome-grayscale"},
      {"level 0.9, switch on, colour", u"U5D0", u"VTKQ_SUPPORT=0.9;", u"sync-bw-on", u"color"},
      {"level 0.9, switch off, grey", u"U5D0", u"VTKQ_SUPPORT=0.9;", u"sync-bw-off", u"monochrome-grayscale"},
      {"code G at level 1.0, switch on, colour", u"G1C0", u"VTKQ_SUPPORT=1.0;", u"sync-bw-on", u"color"},
      {"code G at level 1.0, switch on, grey", u"G1C0", u"VTKQ_SUPPORT=1.0;", u"sync-bw-on", u"monochrome-grayscale"},
      {"code G at level 1.0, switch off, grey", u"G1C0", u"VTKQ_SUPPORT=1.0;", u"sync-bw-off",
       u"monochrome-grayscale"},
      {"level 1.0, switch off, grey", u"U5D0", u"VTKQ_SUPPORT=1.0;", u"sync-bw-off", u"monochrome-grayscale"},
      {"level 1.0, switch off, colour", u"U5D0", u"VTKQ_SUPPORT=1.0;", u"sync-bw-off", u"color"},
      {"level 1.0, switch on, grey", u"U5D0", u"VTKQ_SUPPORT=1.0;", u"sync-bw-on", u"monochrome-grayscale"},
      {"level 2.0, switch off, grey", u"U5D0", u"VTKQ_SUPPORT=2.0;", u"sync-bw-off", u"monochrome-grayscale"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    MakeProduct(c.pszCode, u"");
    // Entries are appended under the same printer name, so without clearing, the previous case's
    // entry would still stand in front of the new one.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    // For the first case with a level the text becomes
    // "FAMPATH=U5D0;PRINTERLANG=pscript;VTKQ_SUPPORT=0.9;".
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"),
        CXString((std::u16string(u"FAMPATH=") + c.pszCode + u";PRINTERLANG=pscript;" + c.pszMapData).c_str()));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
    CXString csName(u"Bidi Printer"), csPort;
    // Assigning alone would construct the new interface before destroying the old one. The reset
    // keeps the two from existing at the same time.
    m_apoInterface.reset();
    m_apoInterface = std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                                       m_apoProduct.get(), nullptr, CXString(), CXString(), false);
    // The early rules are an empty lambda, as the interface's rules run in the late callback here.
    // By then the colour-supported flag and the defaults they look at have been written.
    Build({{{u"color-effects-type"}, {u"color", u"monochrome-grayscale"}},
           {{u"kvnd-ms-color-mode"}, {u"color", u"monochrome-grayscale"}},
           {{u"kvnd-sync-app-and-driver-black-and-white"}, {u"sync-bw-off", u"sync-bw-on"}}},
          [](IConstraintsIntegratorMkII&) {}, {}, {{u"color-supported", true}},
          [&](SourceDataIntegratorInterfaces& ro) {
            DeviceInterfaceTestAccess::IntegrateSourceDataCommon(*m_apoInterface, ro);
          });
    // The switch is set before the colour, so its position is already in force when the choice
    // changes.
    Set({u"kvnd-sync-app-and-driver-black-and-white"}, c.pszSync);
    // From the other choice to this one, so the change is seen.
    const std::u16string kstrChoice = c.pszChoice;
    // The default is already colour, so choosing colour directly would change nothing. Going to
    // grey first makes the final step a real change in the colour cases.
    Set({u"color-effects-type"}, kstrChoice == u"color" ? u"monochrome-grayscale" : u"color");
    Set({u"color-effects-type"}, c.pszChoice);
    EXPECT_EQ(kstrChoice, Get({u"color-effects-type"}));
    // The test never sets this feature itself, so its value can only have followed the choice. The
    // check before it makes sure that the choice was not altered in return.
    EXPECT_EQ(kstrChoice, Get({u"kvnd-ms-color-mode"}));
  }
}

// The universal driver's fallback product forces its targets only while the
// fallback model is selected; any other model keeps its choices.
TEST_F(DeviceInterfaceRulesTest, TheFallbackRulesActOnlyForTheFallbackModel) {
  const struct {
    const char16_t* pszModel;
    bool fForced;
  } kCases[] = {{u"kvnd-hyl-fallback-vtkq", true}, {u"kvnd-hyl-family_e", false}};
  // Product and table are the same in both rounds; only the model id differs, so a difference in
  // the results comes from the selected model.
  for (const auto& c : kCases) {
    const std::u16string kstrModel = c.pszModel;
    SCOPED_TRACE(std::string(kstrModel.begin(), kstrModel.end()));
    MakeProduct(u"U5F0", u"");
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString(u"FAMPATH=U5F0;PRINTERLANG=pscript;"));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
    CXString csName(u"Bidi Printer"), csPort;
    m_apoInterface.reset();
    m_apoInterface = std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                                       m_apoProduct.get(), nullptr, CXString(), CXString(), false);
    // The first values are the opposite of what the fallback forces: two-sided, collated and
    // tray-1. A target left alone can therefore be told from a forced one.
    Build({{{u"kvnd-printer-model-id"}, {}},
           {{u"sides"}, {u"two-sided-long-edge", u"one-sided"}},
           {{u"sheet-collate"}, {u"collated", u"uncollated"}},
           {{u"media-col"}, {}},
           {{u"media-col", u"input-tray"}, {u"tray-1", u"automatic"}}},
          [](IConstraintsIntegratorMkII&) {}, {{u"kvnd-printer-model-id", c.pszModel}}, {{u"color-supported", false}},
          [&](SourceDataIntegratorInterfaces& ro) {
            // Runs after the model id has been written as a default, so the rules find the
            // selected model when they are added.
            DeviceInterfaceTestAccess::IntegrateSourceDataCommon(*m_apoInterface, ro);
          });
    // In the fallback round all three targets must have moved off their defaults without any
    // choice being made: to one-sided, uncollated and the automatic tray.
    EXPECT_EQ(c.fForced ? u"one-sided" : u"two-sided-long-edge", Get({u"sides"}));
    EXPECT_EQ(c.fForced ? u"uncollated" : u"collated", Get({u"sheet-collate"}));
    EXPECT_EQ(c.fForced ? u"automatic" : u"tray-1", Get({u"media-col", u"input-tray"}));
    // A later choice is corrected the same way.
    Set({u"sides"}, u"two-sided-long-edge");
    // For the other model this request equals the value already held, and the check confirms that
    // it stays. For the fallback it is a real change that has to be taken back.
    EXPECT_EQ(c.fForced ? u"one-sided" : u"two-sided-long-edge", Get({u"sides"}));
  }
}

}  // namespace
