#pragma once
// The small printer of the whole-model tests with the features that older
// drivers wrote and their present forms, the job-type fields (delayed print,
// LAN fax) and a few required members: for the tests, the fuzz target and
// the benchmark of imports that the upgrade, job-type and required-feature
// handlers act on. Each option feature offers the values the rules read and
// write.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "../../datamodeldll/tests/SmallPrinterSource.h"

namespace upgradeprinter {

using smallprinter::F;
using smallprinter::V;

class UpgradePrinterSource : public smallprinter::SmallPrinterSource {
 public:
  UpgradePrinterSource() : SmallPrinterSource(1) {}

  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    SmallPrinterSource::IntegrateSourceData(ro);
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    auto Members = [&roCaps](const SettingIdentifier& kroParent, std::initializer_list<int32_t> kFeatures) {
      FeatureIdList oList;
      for (int32_t i : kFeatures) oList.AddFeature(F(i));
      roCaps.AddListOfFeaturesSupportedCapability(kroParent, oList, true);
    };
    auto Options = [&roCaps](const SettingIdentifier& kroSetting, std::initializer_list<int32_t> kValues) {
      std::vector<ValueId> v;
      for (int32_t i : kValues) v.emplace_back(V(i));
      roCaps.AddOptionsCapability(kroSetting, v, false);
    };
    // The job level: delayed print and LAN fax, the older features and
    // their present forms.
    Members(SettingIdentifier(), {9,   37,  39,  40,  41,  47,  48,  54,  115, 117, 143, 150, 153, 202, 219, 332,
                                  477, 673, 691, 697, 706, 751, 803, 827, 840, 857, 951, 952, 980, 1126, 197});
    Members(SettingIdentifier(F(332)), {341, 342, 343, 344, 827});
    Members(SettingIdentifier(F(202)), {63, 203});
    Members(SettingIdentifier(F(202), F(203)), {635});
    Members(SettingIdentifier(F(697)), {699});
    Members(SettingIdentifier(F(951)), {699});
    Members(SettingIdentifier(F(857)), {692});
    Members(SettingIdentifier(F(952)), {692});
    Members(SettingIdentifier(F(210)), {193});
    Members(SettingIdentifier(F(477)), {210});
    Members(SettingIdentifier(F(477), F(210)), {168});
    Members(SettingIdentifier(F(197)), {210, 803});
    Members(SettingIdentifier(F(197), F(210)), {193});
    // Required members: saving names its disposition, a front cover its media.
    FeatureIdList oRequired;
    oRequired.AddFeature(F(63));
    roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(F(202)), oRequired, true);
    FeatureIdList oCoverRequired;
    oCoverRequired.AddFeature(F(210));
    roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(F(197)), oCoverRequired, true);

    Options(SettingIdentifier(F(41)), {8000, 8001});
    Options(SettingIdentifier(F(332), F(344)), {8000, 8001});
    Options(SettingIdentifier(F(332), F(341)), {8230, 8231});
    Options(SettingIdentifier(F(153)), {7090});
    Options(SettingIdentifier(F(9)), {5970, 5971});
    Options(SettingIdentifier(F(115)), {5970, 5971});
    Options(SettingIdentifier(F(143)), {6018, 6019});
    Options(SettingIdentifier(F(673)), {6018, 6019});
    Options(SettingIdentifier(F(47)), {5430, 5431});
    Options(SettingIdentifier(F(706)), {9585, 9587});
    Options(SettingIdentifier(F(48)), {5440, 5441, 5442});
    Options(SettingIdentifier(F(54)), {8390, 8391});
    Options(SettingIdentifier(F(150)), {7060, 7061});
    Options(SettingIdentifier(F(37)), {8070, 8071, 8072});
    Options(SettingIdentifier(F(202), F(63)), {5531, 5532});
    Options(SettingIdentifier(F(202), F(203), F(635)), {8785, 8786});
    Options(SettingIdentifier(F(691)), {9560});
    Options(SettingIdentifier(F(117)), {6000});
    Options(SettingIdentifier(F(840)), {9835, 9836, 9837, 9841, 9842, 9843});
    Options(SettingIdentifier(F(697), F(699)), {9545, 9546});
    Options(SettingIdentifier(F(951), F(699)), {9545, 9546});
    Options(SettingIdentifier(F(857), F(692)), {9565, 9566, 9567, 9568});
    Options(SettingIdentifier(F(952), F(692)), {9565, 9566, 9567, 9568});
    Options(SettingIdentifier(F(1126)), {11218, 11219});
    Options(SettingIdentifier(F(219)), {7260, 7261});
    Options(SettingIdentifier(F(751)), {9685, 9686});
    Options(SettingIdentifier(F(980)), {6430, 6436});
    Options(SettingIdentifier(F(477), F(210), F(168)), {6430, 6436});
    Options(SettingIdentifier(F(803)), {7121, 7122});
    Options(SettingIdentifier(F(210), F(193)), {7121, 7122});
    Options(SettingIdentifier(F(197), F(803)), {7121, 7122});
    Options(SettingIdentifier(F(197), F(210), F(193)), {7121, 7122});
  }
};

}  // namespace upgradeprinter
