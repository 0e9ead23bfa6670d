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
#include "IConstraintsIntegratorMkII.h"

namespace {

namespace DM = DataModelIds;
using dlmodel::FeatureRow;
using dlmodel::Path;

// The features of one table, then the rules one of the device interface's
// sets adds.
class RulesSource : public dlmodel::TableSource {
 public:
  RulesSource(std::vector<FeatureRow> v, std::function<void(IConstraintsIntegratorMkII&)> fn)
      : TableSource(v), m_vRows(std::move(v)), m_fnRules(std::move(fn)) {}
  // The first values are the defaults, which the rules correct as the model is built.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    // The rules first: they make the run-time values the table names.
    m_fnRules(ro.GetConstraintsIntegrator());
    TableSource::IntegrateSourceData(ro);
    for (const FeatureRow& kr : m_vRows) {
      if (kr.vValues.empty()) continue;
      SettingIdentifier oPath;
      for (const char16_t* psz : kr.vPath) oPath.PushFeature(dlmodel::F(psz));
      ro.GetDefaultSettings().GetOptionFeatureFromContext(oPath).SetValue(dlmodel::V(kr.vPath.back(), kr.vValues[0]),
                                                                          true, false);
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  std::vector<FeatureRow> m_vRows;
  std::function<void(IConstraintsIntegratorMkII&)> m_fnRules;
};

class DeviceInterfaceRulesTest : public biditest::BidiTest {
 protected:
  void SetUp() override {
    BidiTest::SetUp();
    // The universal driver's product code.
    MakeProduct(u"U5D0", u"");
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString(u"FAMPATH=U5D0;PRINTERLANG=pscript;"));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
    CXString csName(u"Bidi Printer"), csPort;
    m_apoInterface = std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                                       m_apoProduct.get(), nullptr, CXString(), CXString(), false);
  }
  void TearDown() override {
    m_apoRulesModel.reset();
    m_apoRules.reset();
    m_apoInterface.reset();
    BidiTest::TearDown();
  }
  void Build(std::vector<FeatureRow> vRows, std::function<void(IConstraintsIntegratorMkII&)> fnRules) {
    m_apoRulesModel.reset();
    m_apoRules = std::make_unique<RulesSource>(std::move(vRows), std::move(fnRules));
    m_apoRulesModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                         nullptr, false, false);
    std::vector<DataSource*> vpo{&m_oSource, m_apoRules.get()};
    m_apoRulesModel->PopulateFromSourceData(vpo, false);
  }
  void Set(std::initializer_list<const char16_t*> il, const char16_t* pszValue) {
    dlmodel::Services(*m_apoRulesModel)
        .GetOptionFeature(Path(il))
        .SetValue(dlmodel::V(*(il.end() - 1), pszValue), true, false);
  }
  std::u16string Get(std::initializer_list<const char16_t*> il) { return dlmodel::OptionOf(*m_apoRulesModel, Path(il)); }

  std::unique_ptr<DeviceInterface> m_apoInterface;
  std::unique_ptr<RulesSource> m_apoRules;
  std::unique_ptr<DataModelManager> m_apoRulesModel;
};

TEST_F(DeviceInterfaceRulesTest, WithoutADuplexUnitEveryJobIsOneSided) {
  Build({{{u"sides"}, {u"two-sided-long-edge", u"one-sided"}},
         {{u"installable-options-actual-col"}, {}},
         {{u"installable-options-actual-col", u"installable-duplex-unit-actual"}, {u"not-installed", u"installed"}}},
        [&](IConstraintsIntegratorMkII& ro) { DeviceInterfaceTestAccess::AddGlinter(*m_apoInterface, ro); });
  EXPECT_EQ(u"one-sided", Get({u"sides"}));
  Set({u"sides"}, u"two-sided-long-edge");
  EXPECT_EQ(u"one-sided", Get({u"sides"}));
}

}  // namespace
