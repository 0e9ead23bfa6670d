/*
 * Adds upgrade, job-type and required-feature test settings on top of what the small printer
 * already declares. The integrator calls one override, which runs the base declarations and then
 * writes its own into the same capabilities object through two local helpers, one for the members
 * of a parent and one for the option values of a setting. A setting is named by its path from the
 * job level down, so a nested feature is first listed as a member of its parent and later given
 * values under the same path. The class keeps no data of its own; what it declares lives in the
 * integrator.
 */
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

// Can stand wherever a SmallPrinterSource is accepted, and differs from one only in the extra
// declarations of its override. A test that needs another old feature gets it by extending the
// member lists and, for an option feature, the value lists too.
class UpgradePrinterSource : public smallprinter::SmallPrinterSource {
 public:
  UpgradePrinterSource() : SmallPrinterSource(1) {}

  // Declares the model in three steps: which members each collection holds, which of them are
  // required, and which values the option features offer. The hour, minute and hold-until-time
  // features are listed as members only, because they take no option list here.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    // The base runs first, so the declarations below extend the small printer. Without this call a
    // test would see only the features named here, with none of the small printer's own.
    SmallPrinterSource::IntegrateSourceData(ro);
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    // Lists features under one parent; an empty SettingIdentifier stands for the job level. The
    // list takes int32_t so that enumerators and a plain number such as the 9 below can share one
    // braced list. Each call concerns just the parent it names: the same feature under another
    // parent needs a call of its own.
    auto Members = [&roCaps](const SettingIdentifier& kroParent, std::initializer_list<int32_t> kFeatures) {
      FeatureIdList oList;
      for (int32_t i : kFeatures) oList.AddFeature(F(i));
      roCaps.AddListOfFeaturesSupportedCapability(kroParent, oList, true);
    };
    // Gives one setting its option values, in the order written. The path must be the full one:
    // FEAT_SAVE_CONTEXT, for example, is reached through FEAT_JOB_SAVE_DISPOSITION and
    // FEAT_SAVE_INFO, and values given to a shorter path would belong to a different setting.
    auto Options = [&roCaps](const SettingIdentifier& kroSetting, std::initializer_list<int32_t> kValues) {
      std::vector<ValueId> v;
      for (int32_t i : kValues) v.emplace_back(V(i));
      roCaps.AddOptionsCapability(kroSetting, v, false);
    };
    // The job level: delayed print and LAN fax, the older features and
    // their present forms.
    Members(SettingIdentifier(), {9,
                                  DataModelIds::FEAT_PERSONAL_SAVED_AND_PRINT,
                                  DataModelIds::FEAT_DELAY_PRINT_HOUR,
                                  DataModelIds::FEAT_DELAY_PRINT_MINUTE,
                                  DataModelIds::FEAT_DELAY_PRINT_AM_PM,
                                  DataModelIds::FEAT_BANNER_SHEET,
                                  DataModelIds::FEAT_FEED_ORIENTATION,
                                  DataModelIds::FEAT_DRAFT_MODE,
                                  DataModelIds::FEAT_COLOR_EFFECTS_TYPE,
                                  DataModelIds::FEAT_TRAPPING,
                                  DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION,
                                  DataModelIds::FEAT_TONER_SAVER,
                                  DataModelIds::FEAT_JOB_HOLD_UNTIL,
                                  DataModelIds::FEAT_JOB_SAVE_DISPOSITION,
                                  DataModelIds::FEAT_FIT_FORCE_TO_PAGE,
                                  DataModelIds::FEAT_FAX_OUT_COL,
                                  DataModelIds::FEAT_EFFECTIVE_COL,
                                  DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION,
                                  DataModelIds::FEAT_COLOR_TRAPPING,
                                  DataModelIds::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED,
                                  DataModelIds::FEAT_JOB_SHEETS,
                                  DataModelIds::FEAT_HONOR_OUTPUT_SIZE,
                                  DataModelIds::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED,
                                  DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME,
                                  DataModelIds::FEAT_FINISHING_BINDING_EDGE,
                                  DataModelIds::FEAT_EDGE_ENHANCEMENT_COL_DEPRECATED,
                                  DataModelIds::FEAT_BLACK_ENHANCEMENT_COL,
                                  DataModelIds::FEAT_EDGE_ENHANCEMENT_COL,
                                  DataModelIds::FEAT_FIT_TO_NEW_SIZE,
                                  DataModelIds::FEAT_ADV_DOC_ENCRYPTION,
                                  DataModelIds::FEAT_COVER_FRONT});
    // The fax collection has its own delay fields next to its own FEAT_JOB_HOLD_UNTIL_TIME. That
    // feature is also in the job-level list, so the model holds two separate settings with the
    // same feature id, and a rule has to look at the parent to tell a fax delay from a print
    // delay.
    Members(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL),
            {DataModelIds::FEAT_ZEVOZE_SEND, DataModelIds::FEAT_ZEVOZE_DELAY_HOUR,
             DataModelIds::FEAT_ZEVOZE_DELAY_MINUTE, DataModelIds::FEAT_ZEVOZE_DELAY_AM_PM,
             DataModelIds::FEAT_JOB_HOLD_UNTIL_TIME});
    Members(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION),
            {DataModelIds::FEAT_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO});
    // The save context sits two levels below the job-level member, so the chain is declared one
    // link at a time: FEAT_SAVE_INFO in the call above, FEAT_SAVE_CONTEXT here.
    Members(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO),
            {DataModelIds::FEAT_SAVE_CONTEXT});
    // The deprecated collection and its present form hold the same level feature, and the edge
    // enhancement pair below is built alike. Only the parent differs, so moving a level from old
    // to new changes its path and not its feature id.
    Members(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED),
            {DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL});
    Members(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL),
            {DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL});
    Members(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL_DEPRECATED),
            {DataModelIds::FEAT_ENHANCEMENT_LEVEL});
    Members(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL),
            {DataModelIds::FEAT_ENHANCEMENT_LEVEL});
    // FEAT_MEDIA_COL is not in the job-level list above; this call only says what it holds. The
    // same collection appears again under FEAT_EFFECTIVE_COL and FEAT_COVER_FRONT, each time with
    // a member list of its own: a tray here and in the cover, a size in the effective collection.
    Members(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL), {DataModelIds::FEAT_INPUT_TRAY});
    Members(SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL), {DataModelIds::FEAT_MEDIA_COL});
    Members(SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL),
            {DataModelIds::FEAT_MEDIA_SIZE_OPTION});
    // The cover accepts its tray in both forms: directly, through the deprecated feature, or
    // inside its media collection. Both must be members, otherwise a test could not start from the
    // old form and end in the new one.
    Members(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT),
            {DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED});
    Members(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL),
            {DataModelIds::FEAT_INPUT_TRAY});
    // Required members: saving names its disposition, a front cover its media.
    FeatureIdList oRequired;
    // Of the two members of FEAT_JOB_SAVE_DISPOSITION only this one is required; FEAT_SAVE_INFO
    // stays optional. A job that carries just the save info is therefore incomplete by this model.
    oRequired.AddFeature(DataModelIds::FEAT_SAVE_DISPOSITION);
    roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION), oRequired, true);
    FeatureIdList oCoverRequired;
    // The requirement names the media collection and not the deprecated tray beside it. A cover
    // that has only the old tray setting thus still lacks its required member.
    oCoverRequired.AddFeature(DataModelIds::FEAT_MEDIA_COL);
    roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT), oCoverRequired, true);

    Options(SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_AM_PM),
            {DataModelIds::VAL_DELAY_PRINT_AM_PM_AM, DataModelIds::VAL_DELAY_PRINT_AM_PM_PM});
    // The fax delay uses the same AM and PM value ids as the print delay above, although the two
    // features differ, so a half of the day can be compared or carried over without translation.
    Options(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_DELAY_AM_PM),
            {DataModelIds::VAL_DELAY_PRINT_AM_PM_AM, DataModelIds::VAL_DELAY_PRINT_AM_PM_PM});
    Options(SettingIdentifier(DataModelIds::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_SEND),
            {DataModelIds::VAL_ZEVOZE_SEND_NOW, DataModelIds::VAL_ZEVOZE_SEND_AT});
    // The only named hold value offered; a hold until a given time goes through the separate
    // FEAT_JOB_HOLD_UNTIL_TIME.
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_HOLD_UNTIL), {DataModelIds::VAL_JOB_HOLD_UNTIL_INDEFINITE});
    Options(SettingIdentifier(DataModelIds::FEAT_MS_COLOR_MODE),
            {DataModelIds::VAL_MS_COLOR_MODE_COLOR, DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE});
    // Offers the same two value ids as FEAT_MS_COLOR_MODE, so a value valid for one feature is
    // valid for the other.
    Options(SettingIdentifier(DataModelIds::FEAT_COLOR_EFFECTS_TYPE),
            {DataModelIds::VAL_MS_COLOR_MODE_COLOR, DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE});
    Options(SettingIdentifier(DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION),
            {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC});
    // Repeats the value list of FEAT_COLOR_OUTPUT_CORRECTION exactly. If one list changes alone, a
    // value carried from one feature to the other may no longer be on offer.
    Options(SettingIdentifier(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION),
            {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC});
    Options(SettingIdentifier(DataModelIds::FEAT_BANNER_SHEET),
            {DataModelIds::VAL_BANNER_SHEET_DISABLED, DataModelIds::VAL_BANNER_SHEET_ENABLED});
    // Unlike the colour pairs above, FEAT_BANNER_SHEET and FEAT_JOB_SHEETS have differently named
    // values, so going from one to the other means mapping the value as well as the feature.
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SHEETS),
            {DataModelIds::VAL_JOB_SHEETS_NONE, DataModelIds::VAL_JOB_SHEETS_START_SHEET});
    Options(SettingIdentifier(DataModelIds::FEAT_FEED_ORIENTATION),
            {DataModelIds::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST, DataModelIds::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST,
             DataModelIds::VAL_FEED_ORIENTATION_NORMAL_EDGE_FIRST});
    Options(SettingIdentifier(DataModelIds::FEAT_DRAFT_MODE),
            {DataModelIds::VAL_DRAFT_MODE_DISABLED, DataModelIds::VAL_DRAFT_MODE_ENABLED});
    Options(SettingIdentifier(DataModelIds::FEAT_TONER_SAVER),
            {DataModelIds::VAL_TONER_SAVER_STANDARD, DataModelIds::VAL_TONER_SAVER_NONE});
    // Three choices in one flat feature, whereas the save disposition below has two and keeps
    // public or private in a separate context setting.
    Options(SettingIdentifier(DataModelIds::FEAT_PERSONAL_SAVED_AND_PRINT),
            {DataModelIds::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_JOB, DataModelIds::VAL_PERSONAL_SAVED_AND_PRINT_JOB,
             DataModelIds::VAL_PERSONAL_SAVED_AND_PRINT_SAVED_AND_PRINT});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_DISPOSITION),
            {DataModelIds::VAL_SAVE_DISPOSITION_ONLY, DataModelIds::VAL_SAVE_DISPOSITION_PRINT_SAVE});
    Options(SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO,
                              DataModelIds::FEAT_SAVE_CONTEXT),
            {DataModelIds::VAL_SAVE_CONTEXT_PUBLIC, DataModelIds::VAL_SAVE_CONTEXT_PRIVATE});
    // This feature and FEAT_TRAPPING offer one value each, so any other value is outside their
    // option lists.
    Options(SettingIdentifier(DataModelIds::FEAT_COLOR_TRAPPING), {DataModelIds::VAL_COLOR_TRAPPING_ENABLED});
    Options(SettingIdentifier(DataModelIds::FEAT_TRAPPING), {DataModelIds::VAL_TRAPPING_ALL});
    // Old and present forms are values of one feature here, not two features. Both sets are
    // offered, automatic, long edge and short edge in each, so a job can hold a deprecated value
    // before an upgrade and its counterpart afterwards under the same setting.
    Options(SettingIdentifier(DataModelIds::FEAT_FINISHING_BINDING_EDGE),
            {DataModelIds::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC_DEPRECATED, DataModelIds::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE_DEPRECATED,
             DataModelIds::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE_DEPRECATED, DataModelIds::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC,
             DataModelIds::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE, DataModelIds::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE});
    Options(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL_DEPRECATED,
                              DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL),
            {DataModelIds::VAL_BLACK_ENHANCEMENT_LEVEL_STANDARD, DataModelIds::VAL_BLACK_ENHANCEMENT_LEVEL_NONE});
    // Same two values as under the deprecated parent; a level of NONE or STANDARD can move across
    // unchanged.
    Options(SettingIdentifier(DataModelIds::FEAT_BLACK_ENHANCEMENT_COL,
                              DataModelIds::FEAT_BLACK_ENHANCEMENT_LEVEL),
            {DataModelIds::VAL_BLACK_ENHANCEMENT_LEVEL_STANDARD, DataModelIds::VAL_BLACK_ENHANCEMENT_LEVEL_NONE});
    Options(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL_DEPRECATED,
                              DataModelIds::FEAT_ENHANCEMENT_LEVEL),
            {DataModelIds::VAL_ENHANCEMENT_LEVEL_NONE, DataModelIds::VAL_ENHANCEMENT_LEVEL_LIGHT, DataModelIds::VAL_ENHANCEMENT_LEVEL_STANDARD,
             DataModelIds::VAL_ENHANCEMENT_LEVEL_HEAVY});
    // All four levels match the deprecated collection's, in the same order. Dropping one here
    // would leave an old job with a level that the present form does not offer.
    Options(SettingIdentifier(DataModelIds::FEAT_EDGE_ENHANCEMENT_COL, DataModelIds::FEAT_ENHANCEMENT_LEVEL),
            {DataModelIds::VAL_ENHANCEMENT_LEVEL_NONE, DataModelIds::VAL_ENHANCEMENT_LEVEL_LIGHT, DataModelIds::VAL_ENHANCEMENT_LEVEL_STANDARD,
             DataModelIds::VAL_ENHANCEMENT_LEVEL_HEAVY});
    Options(SettingIdentifier(DataModelIds::FEAT_ADV_DOC_ENCRYPTION),
            {DataModelIds::VAL_ADV_DOC_ENCRYPTION_ON, DataModelIds::VAL_ADV_DOC_ENCRYPTION_OFF});
    Options(SettingIdentifier(DataModelIds::FEAT_FIT_FORCE_TO_PAGE),
            {DataModelIds::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE, DataModelIds::VAL_FIT_FORCE_TO_PAGE_NO_SCALE});
    Options(SettingIdentifier(DataModelIds::FEAT_HONOR_OUTPUT_SIZE),
            {DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE, DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE});
    // Both sizes are offered again below for the size three levels deep in FEAT_EFFECTIVE_COL, so
    // Letter or A4 can be expressed in either place.
    Options(SettingIdentifier(DataModelIds::FEAT_FIT_TO_NEW_SIZE),
            {DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4});
    Options(SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                              DataModelIds::FEAT_MEDIA_SIZE_OPTION),
            {DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4});
    // The tray appears at four paths: the deprecated and the nested form, each at the job level
    // and in the front cover. All four offer the same two media values, so a tray chosen at one
    // path is also valid at the others.
    Options(SettingIdentifier(DataModelIds::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED),
            {DataModelIds::VAL_MEDIA_2, DataModelIds::VAL_MEDIA_3});
    Options(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY),
            {DataModelIds::VAL_MEDIA_2, DataModelIds::VAL_MEDIA_3});
    Options(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT,
                              DataModelIds::FEAT_INPUT_TRAY_NO_PARENT_DEPRECATED),
            {DataModelIds::VAL_MEDIA_2, DataModelIds::VAL_MEDIA_3});
    // The longest of the tray paths: cover, media collection, tray. It is the nested counterpart
    // of the cover's direct tray setting just above.
    Options(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL,
                              DataModelIds::FEAT_INPUT_TRAY),
            {DataModelIds::VAL_MEDIA_2, DataModelIds::VAL_MEDIA_3});
  }
};

}  // namespace upgradeprinter
