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
    Members(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL), {341, 342, 343, 344, 827});
    Members(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), {63, 203});
    Members(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO), {635});
    Members(SettingIdentifier(DataModelIds::FEAT_KVND_BLACK_ENHANCEMENT_COL_DEPRECATED), {699});
    Members(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL), {699});
    Members(SettingIdentifier(DataModelIds::FEAT_KVND_EDGE_ENHANCEMENT_COL_DEPRECATED), {692});
    Members(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL), {692});
    Members(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL), {193});
    Members(SettingIdentifier(DataModelIds::FEAT_KVND_EFFECTIVE_COL), {210});
    Members(SettingIdentifier(DataModelIds::FEAT_KVND_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL), {168});
    Members(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT), {210, 803});
    Members(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL), {193});
    // Required members: saving names its disposition, a front cover its media.
    FeatureIdList oRequired;
    oRequired.AddFeature(DataModelIds::FEAT_SAVE_DISPOSITION);
    roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), oRequired, true);
    FeatureIdList oCoverRequired;
    oCoverRequired.AddFeature(DataModelIds::FEAT_MEDIA_COL);
    roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT), oCoverRequired, true);

    Options(SettingIdentifier(DataModelIds::FEAT_KVND_DELAY_PRINT_AM_PM), {8000, 8001});
    Options(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_KVND_ZEVOZE_DELAY_AM_PM), {8000, 8001});
    Options(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_KVND_ZEVOZE_SEND), {8230, 8231});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_HOLD_UNTIL), {7090});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_MS_COLOR_MODE), {5970, 5971});
    Options(SettingIdentifier(DataModelIds::FEAT_COLOR_EFFECTS_TYPE), {5970, 5971});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_COLOR_OUTPUT_CORRECTION), {6018, 6019});
    Options(SettingIdentifier(DataModelIds::FEAT_COLOR_ADJUSTMENT_SET), {6018, 6019});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_BANNER_SHEET), {5430, 5431});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SHEETS), {9585, 9587});
    Options(SettingIdentifier(DataModelIds::FEAT_FEED_ORIENTATION), {5440, 5441, 5442});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_DRAFT_MODE), {8390, 8391});
    Options(SettingIdentifier(DataModelIds::FEAT_TONER_SAVER), {7060, 7061});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_PERSONAL_SAVED_AND_PRINT), {8070, 8071, 8072});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_DISPOSITION), {5531, 5532});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO, DataModelIds::FEAT_SAVE_CONTEXT), {8785, 8786});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_COLOR_TRAPPING), {9560});
    Options(SettingIdentifier(DataModelIds::FEAT_TRAPPING), {6000});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_FINISHING_BINDING_EDGE), {9835, 9836, 9837, 9841, 9842, 9843});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_BLACK_ENHANCEMENT_COL_DEPRECATED, DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL), {9545, 9546});
    Options(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL, DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL), {9545, 9546});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_EDGE_ENHANCEMENT_COL_DEPRECATED, DataModelIds::FEAT_ENHANCEMENT_LEVEL), {9565, 9566, 9567, 9568});
    Options(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL, DataModelIds::FEAT_ENHANCEMENT_LEVEL), {9565, 9566, 9567, 9568});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_ADV_DOC_ENCRYPTION), {11218, 11219});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_FIT_FORCE_TO_PAGE), {7260, 7261});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_HONOR_OUTPUT_SIZE), {9685, 9686});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_FIT_TO_NEW_SIZE), {6430, 6436});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION), {6430, 6436});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_INPUT_TRAY_NO_PARENT_DEPRECATED), {7121, 7122});
    Options(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY), {7121, 7122});
    Options(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_KVND_INPUT_TRAY_NO_PARENT_DEPRECATED), {7121, 7122});
    Options(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY), {7121, 7122});
  }
};

}  // namespace upgradeprinter
