// The device's restrictions in a whole model, read as the sheets read them:
// the option capability's values with their states, and the current value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/ManagerImportTestSupport.h"
#include "CapabilitiesNode.h"
#include "CbrTestDocuments.h"
#include "InterpretedState.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"

namespace DM = DataModelIds;

namespace cbrmodelstatestest {

namespace cbr = cbrtestdocuments;
using namespace managerimporttests;

// The small printer (sides one-sided and two-sided long-edge, one-sided by
// default) with the device's restrictions document, imported while the
// model integrates as the device interface imports it.
class RestrictedSidesSource : public SmallPrinterSource {
 public:
  RestrictedSidesSource(std::string sCbrs, bool fSidesRequired)
      : SmallPrinterSource(1), m_sCbrs(std::move(sCbrs)), m_fSidesRequired(fSidesRequired) {}
  // The base source describes the printer first. The sides requirement and the restrictions are
  // then handed to the same integrator interfaces, so a single population of the model sees all
  // three.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    SmallPrinterSource::IntegrateSourceData(ro);
    // This flag decides the outcome when both sides values are refused: the cases below expect the
    // current value to stay one-sided with it and to become VAL_UNSPECIFIED without it. The empty
    // SettingIdentifier is the job level.
    if (m_fSidesRequired)
      ro.GetCapabilitiesIntegrator().AddRequiredFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_SIDES), true);
    const std::string ks = cbr::Document(m_sCbrs);
    ByteBuffer oDocument;
    oDocument.assign(ks.begin(), ks.end());
    ro.ImportCBRs(oDocument);
  }

 private:
  std::string m_sCbrs;
  bool m_fSidesRequired;
};

class CbrModelStatesTest : public ManagerImportTest {
 protected:
  // The base class tears down first and the sources go last, because the managers were populated
  // from raw pointers to them.
  void TearDown() override {
    ManagerImportTest::TearDown();
    m_vapoRestricted.clear();
  }
  // Builds a new model for each call. Both vectors hold unique_ptrs, so the returned reference
  // stays valid when later calls make the vectors grow.
  DataModelManager& Restricted(const std::string& ksCbrs, bool fSidesRequired) {
    m_vapoRestricted.push_back(std::make_unique<RestrictedSidesSource>(ksCbrs, fSidesRequired));
    m_vapoManagers.push_back(std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"),
                                                                m_oLoader, nullptr, false, false));
    // A raw, non-owning pointer: m_vapoRestricted keeps the source alive after this local vector
    // is gone.
    std::vector<DataSource*> vpoSources{m_vapoRestricted.back().get()};
    m_vapoManagers.back()->PopulateFromSourceData(vpoSources, true);
    return *m_vapoManagers.back();
  }
  // "value:state" for each value the sheet lists, in order; a restricted
  // value with the restrictions' button is "explained".
  static std::vector<std::string> Offered(DataModelManager& ro) {
    std::vector<std::string> v;
    const OdqUniquePtr<CapabilitiesNode> kapo = ro.GetOptionFeature(Id(DM::FEAT_SIDES)).GetCapabilities();
    // The cast gives null for another kind of capability as well as for none. The list is then
    // empty, and the caller's comparison fails instead of the test crashing.
    const auto* kpo = dynamic_cast<const OptionCapability*>(kapo.get());
    if (kpo == nullptr) return v;
    for (int i = 0; i < kpo->GetNumberOfValues(); ++i) {
      // The reference is used while kapo still owns the capability, and only strings leave the
      // function.
      const OptionWithState& kro = kpo->GetOptionWithState(static_cast<unsigned int>(i));
      const InterpretedState& kroState = kro.GetInterpretedState();
      v.push_back(std::to_string(kro.GetValueId().GetValueEnum()) +
                  (kroState.IsDisabled() ? (kroState.HasCbrBtnMsg() ? ":restricted, explained" : ":restricted")
                                         : ":offered"));
    }
    return v;
  }

  // Owns the sources that Restricted creates, until TearDown.
  std::vector<std::unique_ptr<RestrictedSidesSource>> m_vapoRestricted;
};

TEST_F(CbrModelStatesTest, ADeviceRestrictingEverySidesValueShowsEveryValueRestricted) {
  const std::string ksOne = std::to_string(DM::VAL_SIDES_ONE_SIDED), ksLong = std::to_string(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  // Wraps the listed sides keywords in one restriction whose context is the user "tester".
  const auto kfnUser = [](std::initializer_list<const char*> il) {
    return cbr::Cbr(cbr::Context(cbr::User("tester")), cbr::Restricted(cbr::Keywords("sides-supported", il)));
  };
  // The first two cases differ only in fRequired, which changes the current value but not the
  // listed states. In the third, one-sided is refused, so the current value moves to two-sided
  // long-edge, the one still offered.
  const struct {
    const char* pszWhat;
    std::string sCbrs;
    bool fRequired;
    std::vector<std::string> vExpected;
    DM::tagValueEnum eCurrent;  // no value allowed: the current one stays
  } kaCases[] = {
      {"both refused, sides required", kfnUser({"one-sided", "two-sided-long-edge"}), true,
       {ksOne + ":restricted, explained", ksLong + ":restricted, explained"}, DM::VAL_SIDES_ONE_SIDED},
      {"both refused, sides may stay unset", kfnUser({"one-sided", "two-sided-long-edge"}), false,
       {ksOne + ":restricted, explained", ksLong + ":restricted, explained"}, DM::VAL_UNSPECIFIED},
      {"one refused", kfnUser({"one-sided"}), true, {ksOne + ":restricted, explained", ksLong + ":offered"},
       DM::VAL_SIDES_TWO_SIDED_LONG_EDGE},
  };
  for (const auto& kc : kaCases) {
    SCOPED_TRACE(kc.pszWhat);
    // Each case gets its own manager, so no restriction or current value carries over from the
    // case before.
    DataModelManager& ro = Restricted(kc.sCbrs, kc.fRequired);
    EXPECT_EQ(Offered(ro), kc.vExpected);
    EXPECT_EQ(ro.GetOptionFeature(Id(DM::FEAT_SIDES)).GetValue().GetValueEnum(), kc.eCurrent);
  }
}

}  // namespace cbrmodelstatestest
