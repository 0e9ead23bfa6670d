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
    Members(SettingIdentifier(), {9,
                                  DataModelIds::FEAT_KVND_PERSONAL_SAVED_AND_PRINT,
                                  DataModelIds::FEAT_KVND_DELAY_PRINT_HOUR,
                                  DataModelIds::FEAT_KVND_DELAY_PRINT_MINUTE,
                                  DataModelIds::FEAT_KVND_DELAY_PRINT_AM_PM,
                                  DataModelIds::FEAT_KVND_BANNER_SHEET,
                                  DataModelIds::FEAT_FEED_ORIENTATION,
                                  DataModelIds::FEAT_KVND_DRAFT_MODE,
                                  DataModelIds::FEAT_COLOR_EFFECTS_TYPE,
                                  DataModelIds::FEAT_TRAPPING,
                                  DataModelIds::FEAT_KVND_COLOR_OUTPUT_CORRECTION,
                                  DataModelIds::FEAT_TONER_SAVER,
                                  DataModelIds::FEAT_JOB_HOLD_UNTIL,
                                  DataModelIds::FEAT_JOB_SAVE_DISPOSITION,
                                  DataModelIds::FEAT_KVND_FIT_FORCE_TO_PAGE,
                                  DataModelIds::FEAT_FAX_OUT_COL,
                                  DataModelIds::FEAT_KVND_EFFECTIVE_COL,
                                  DataModelIds::FEAT_COLOR_ADJUSTMENT_SET,
                                  DataModelIds::FEAT_KVND_COLOR_TRAPPING,
                                  DataModelIds::FEAT_KVND_BLACK_ENHANCEMENT_COL_DEPRECATED,
                                  DataModelIds::FEAT_JOB_SHEETS,
                                  DataModelIds::FEAT_KVND_HONOR_OUTPUT_SIZE,
                                  DataModelIds::FEAT_KVND_INPUT_TRAY_NO_PARENT_DEPRECATED,
                                  DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME,
                                  DataModelIds::FEAT_KVND_FINISHING_BINDING_EDGE,
                                  DataModelIds::FEAT_KVND_EDGE_ENHANCEMENT_COL_DEPRECATED,
                                  DataModelIds::FEAT_BLACK_ENHANCEMENT_COL,
                                  DataModelIds::FEAT_EDGE_ENHANCEMENT_COL,
                                  DataModelIds::FEAT_KVND_FIT_TO_NEW_SIZE,
                                  DataModelIds::FEAT_KVND_ADV_DOC_ENCRYPTION,
                                  DataModelIds::FEAT_COVER_FRONT});
    Members(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL),
            {DataModelIds::FEAT_KVND_ZEVOZE_SEND, DataModelIds::FEAT_KVND_ZEVOZE_DELAY_HOUR,
             DataModelIds::FEAT_KVND_ZEVOZE_DELAY_MINUTE, DataModelIds::FEAT_KVND_ZEVOZE_DELAY_AM_PM,
             DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME});
    Members(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION),
            {DataModelIds::FEAT_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO});
    Members(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO),
            {DataModelIds::FEAT_SAVE_CONTEXT});
    Members(SettingIdentifier(DataModelIds::FEAT_KVND_BLACK_ENHANCEMENT_COL_DEPRECATED),
            {DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL});
    Members(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL),
            {DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL});
    Members(SettingIdentifier(DataModelIds::FEAT_KVND_EDGE_ENHANCEMENT_COL_DEPRECATED),
            {DataModelIds::FEAT_ENHANCEMENT_LEVEL});
    Members(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL),
            {DataModelIds::FEAT_ENHANCEMENT_LEVEL});
    Members(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL), {DataModelIds::FEAT_INPUT_TRAY});
    Members(SettingIdentifier(DataModelIds::FEAT_KVND_EFFECTIVE_COL), {DataModelIds::FEAT_MEDIA_COL});
    Members(SettingIdentifier(DataModelIds::FEAT_KVND_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL),
            {DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION});
    Members(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT),
            {DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_KVND_INPUT_TRAY_NO_PARENT_DEPRECATED});
    Members(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL),
            {DataModelIds::FEAT_INPUT_TRAY});
    // Required members: saving names its disposition, a front cover its media.
    FeatureIdList oRequired;
    oRequired.AddFeature(DataModelIds::FEAT_SAVE_DISPOSITION);
    roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), oRequired, true);
    FeatureIdList oCoverRequired;
    oCoverRequired.AddFeature(DataModelIds::FEAT_MEDIA_COL);
    roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT), oCoverRequired, true);

    Options(SettingIdentifier(DataModelIds::FEAT_KVND_DELAY_PRINT_AM_PM),
            {DataModelIds::VAL_AM, DataModelIds::VAL_PM});
    Options(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_KVND_ZEVOZE_DELAY_AM_PM),
            {DataModelIds::VAL_AM, DataModelIds::VAL_PM});
    Options(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_KVND_ZEVOZE_SEND),
            {DataModelIds::VAL_ZEVOZE_SEND_NOW, DataModelIds::VAL_ZEVOZE_SEND_AT});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_HOLD_UNTIL), {DataModelIds::VAL_INDEFINITE});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_MS_COLOR_MODE),
            {DataModelIds::VAL_COLOR, DataModelIds::VAL_MONOCHROME_GRAYSCALE_5971});
    Options(SettingIdentifier(DataModelIds::FEAT_COLOR_EFFECTS_TYPE),
            {DataModelIds::VAL_COLOR, DataModelIds::VAL_MONOCHROME_GRAYSCALE_5971});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_COLOR_OUTPUT_CORRECTION),
            {DataModelIds::VAL_MONOCHROME_GRAYSCALE_6018, DataModelIds::VAL_AUTOMATIC_6019});
    Options(SettingIdentifier(DataModelIds::FEAT_COLOR_ADJUSTMENT_SET),
            {DataModelIds::VAL_MONOCHROME_GRAYSCALE_6018, DataModelIds::VAL_AUTOMATIC_6019});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_BANNER_SHEET),
            {DataModelIds::VAL_DISABLED_5430, DataModelIds::VAL_ENABLED_5431});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SHEETS),
            {DataModelIds::VAL_NONE_9585, DataModelIds::VAL_JOB_START_SHEET});
    Options(SettingIdentifier(DataModelIds::FEAT_FEED_ORIENTATION),
            {DataModelIds::VAL_LONG_EDGE_FIRST, DataModelIds::VAL_SHORT_EDGE_FIRST,
             DataModelIds::VAL_NORMAL_EDGE_FIRST});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_DRAFT_MODE),
            {DataModelIds::VAL_DISABLED_8390, DataModelIds::VAL_ENABLED_8391});
    Options(SettingIdentifier(DataModelIds::FEAT_TONER_SAVER),
            {DataModelIds::VAL_STANDARD_7060, DataModelIds::VAL_NONE_7061});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_PERSONAL_SAVED_AND_PRINT),
            {DataModelIds::VAL_SAVED_JOB, DataModelIds::VAL_PERSONAL_SAVED_JOB,
             DataModelIds::VAL_SAVED_AND_PRINT});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_DISPOSITION),
            {DataModelIds::VAL_SAVE_ONLY, DataModelIds::VAL_PRINT_SAVE});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO,
                              DataModelIds::FEAT_SAVE_CONTEXT),
            {DataModelIds::VAL_PUBLIC_8785, DataModelIds::VAL_PRIVATE_8786});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_COLOR_TRAPPING), {DataModelIds::VAL_ENABLED_9560});
    Options(SettingIdentifier(DataModelIds::FEAT_TRAPPING), {DataModelIds::VAL_ALL_6000});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_FINISHING_BINDING_EDGE),
            {DataModelIds::VAL_BIND_AUTOMATIC_DEPRECATED, DataModelIds::VAL_BIND_ON_LONG_EDGE_DEPRECATED,
             DataModelIds::VAL_BIND_ON_SHORT_EDGE_DEPRECATED, DataModelIds::VAL_BIND_AUTOMATIC,
             DataModelIds::VAL_BIND_ON_LONG_EDGE, DataModelIds::VAL_BIND_ON_SHORT_EDGE});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_BLACK_ENHANCEMENT_COL_DEPRECATED,
                              DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL),
            {DataModelIds::VAL_STANDARD_9545, DataModelIds::VAL_NONE_9546});
    Options(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL,
                              DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL),
            {DataModelIds::VAL_STANDARD_9545, DataModelIds::VAL_NONE_9546});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_EDGE_ENHANCEMENT_COL_DEPRECATED,
                              DataModelIds::FEAT_ENHANCEMENT_LEVEL),
            {DataModelIds::VAL_NONE_9565, DataModelIds::VAL_LIGHT, DataModelIds::VAL_STANDARD_9567,
             DataModelIds::VAL_HEAVY});
    Options(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL, DataModelIds::FEAT_ENHANCEMENT_LEVEL),
            {DataModelIds::VAL_NONE_9565, DataModelIds::VAL_LIGHT, DataModelIds::VAL_STANDARD_9567,
             DataModelIds::VAL_HEAVY});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_ADV_DOC_ENCRYPTION),
            {DataModelIds::VAL_DOC_ENCRYPTION_ON, DataModelIds::VAL_DOC_ENCRYPTION_OFF});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_FIT_FORCE_TO_PAGE),
            {DataModelIds::VAL_AUTO_SCALE, DataModelIds::VAL_NO_SCALE});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_HONOR_OUTPUT_SIZE),
            {DataModelIds::VAL_HONOR_LAST_OUTPUT_SIZE_TRUE, DataModelIds::VAL_HONOR_LAST_OUTPUT_SIZE_FALSE});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_FIT_TO_NEW_SIZE),
            {DataModelIds::VAL_NA_LETTER_6430, DataModelIds::VAL_ISO_A4_6436});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                              DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION),
            {DataModelIds::VAL_NA_LETTER_6430, DataModelIds::VAL_ISO_A4_6436});
    Options(SettingIdentifier(DataModelIds::FEAT_KVND_INPUT_TRAY_NO_PARENT_DEPRECATED),
            {DataModelIds::VAL_2_7121, DataModelIds::VAL_3_7122});
    Options(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY),
            {DataModelIds::VAL_2_7121, DataModelIds::VAL_3_7122});
    Options(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT,
                              DataModelIds::FEAT_KVND_INPUT_TRAY_NO_PARENT_DEPRECATED),
            {DataModelIds::VAL_2_7121, DataModelIds::VAL_3_7122});
    Options(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL,
                              DataModelIds::FEAT_INPUT_TRAY),
            {DataModelIds::VAL_2_7121, DataModelIds::VAL_3_7122});
  }
};

}  // namespace upgradeprinter
