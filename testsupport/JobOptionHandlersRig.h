#pragma once
// A model with the job option handlers attached: a device source that
// supports what they watch (trays and feeds, offsets and subsets, staples,
// eco features, image shifts, accounting, the fax confirmation, hold times,
// booklet trims, exception pages and inserts), the handlers as data sources
// and the observers the UI data source would start. Without handlers the
// same device source alone builds the model, for comparisons.
#include <memory>
#include <vector>

#include "DataModelManager.h"
#include "DataSource.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIBookletTrimWidthCapabilitiesHandler.h"
#include "UIBookletTwoSidedTrimCapabilitiesHandler.h"
#include "UIDelayHandler.h"
#include "UIExceptionsAndInsertsDataSource.h"
#include "UIGreenFeaturesHandler.h"
#include "UIImageShiftHandler.h"
#include "UIJobAccountingPromptHandler.h"
#include "UIMultiUnspecifiedHandler.h"
#include "UIOffsetHandler.h"
#include "UIPadPrintingHandler.h"
#include "UIStaplePositionHandler.h"
#include "UITrayHandler.h"
#include "UIZEVOzeConfirmationSheetHandler.h"
#include "ValueId.h"

namespace joboptionrig {

namespace DM = DataModelIds;

inline SettingIdentifier RigPath(std::initializer_list<const char16_t*> il) {
  SettingIdentifier o;
  for (const char16_t* p : il) o.PushFeature(FeatureId(CXString(p)));
  return o;
}

class RigDevice : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const auto supported = [&roCaps](std::initializer_list<const char16_t*> ilParent, std::initializer_list<const char16_t*> il) {
      FeatureIdList o;
      for (const char16_t* p : il) o.AddFeature(FeatureId(CXString(p)));
      roCaps.AddListOfFeaturesSupportedCapability(RigPath(ilParent), o, true);
    };
    const auto options = [&ro, &roCaps](std::initializer_list<const char16_t*> ilPath, std::vector<int> vi) {
      std::vector<ValueId> v;
      for (int i : vi) v.emplace_back(static_cast<DM::tagValueEnum>(i));
      roCaps.AddOptionsCapability(RigPath(ilPath), v, true);
      ro.GetDefaultSettings().GetOptionFeatureFromContext(RigPath(ilPath)).SetValue(v.front(), true, false);
    };
    supported({}, {u"media-col", u"kvnd-priv-ui-tray", u"cover-front", u"cover-back", u"kvnd-separator-col", u"job-offset",
                   u"pages-per-subset", u"sides", u"job-sheets", u"kvnd-page-layout", u"kvnd-job-type", u"toner-saver",
                   u"kvnd-image-shift-options", u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift",
                   u"y-side2-image-shift", u"job-accounting-required", u"kvnd-dev-accounting-prompt-option", u"fax-out-col",
                   u"job-hold-until-time", u"finishings-col", u"kvnd-effective-col", u"page-overrides", u"insert-sheet",
                   u"trapping", u"kvnd-ms-orientation", u"kvnd-ui-finshing-simple-staple", u"kvnd-staple-position"});
    supported({u"media-col"}, {u"input-tray", u"tray-feed"});
    for (const char16_t* p : {u"cover-front", u"cover-back", u"kvnd-separator-col"}) {
      supported({p}, {u"media-col", u"kvnd-priv-ui-tray"});
      supported({p, u"media-col"}, {u"input-tray"});
      options({p, u"media-col", u"input-tray"},
              {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_2, DM::VAL_MEDIA_BYPASS_TRAY});
    }
    options({u"media-col", u"input-tray"}, {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_2,
                                            DM::VAL_MEDIA_TRAY_3, DM::VAL_MEDIA_BYPASS_TRAY});
    options({u"media-col", u"tray-feed"}, {DM::VAL_TRAY_FEED_STACK, DM::VAL_TRAY_FEED_MANUAL});
    options({u"job-sheets"}, {DM::VAL_JOB_SHEETS_STANDARD, DM::VAL_JOB_SHEETS_NONE});
    options({u"sides"}, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE});
    options({u"kvnd-page-layout"}, {DM::VAL_PAGE_LAYOUT_1_UP, DM::VAL_PAGE_LAYOUT_2_UP});
    options({u"kvnd-job-type"}, {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_PROOF_PRINT});
    options({u"kvnd-image-shift-options"},
            {DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT, DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X, DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_BOTH,
             DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_BOTH});
    options({u"kvnd-ms-orientation"}, {DM::VAL_MS_ORIENTATION_PORTRAIT, DM::VAL_MS_ORIENTATION_LANDSCAPE});
    options({u"kvnd-ui-finshing-simple-staple"}, {DM::VAL_UI_FINSHING_SIMPLE_STAPLE_20, DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2002});
    std::vector<ValueId> vOffset;
    for (int i : {6360, 6361, 6362, 6363}) vOffset.emplace_back(static_cast<DM::tagValueEnum>(i));
    roCaps.AddOptionsCapability(RigPath({u"job-offset"}), vOffset, true);
    roCaps.AddIntegerRangeCapability(RigPath({u"pages-per-subset"}), 1, 999);
    for (const char16_t* p : {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift", u"y-side2-image-shift"})
      roCaps.AddDimensionRangeCapability(RigPath({p}), Dimension(-100.0, Dimension::UNITS_MMS), Dimension(100.0, Dimension::UNITS_MMS));
    supported({u"fax-out-col"}, {u"confirmation-sheet", u"notification-email-confirmation", u"job-hold-until-time"});
    options({u"fax-out-col", u"confirmation-sheet"},
            {DM::VAL_CONFIRMATION_SHEET_NEVER, DM::VAL_CONFIRMATION_SHEET_AFTER_ALL_RECIPIENTS, DM::VAL_CONFIRMATION_SHEET_EMAIL_CONFIRMATION});
    supported({u"finishings-col"}, {u"booklet-making", u"trimming-col"});
    supported({u"finishings-col", u"booklet-making"}, {u"booklet-trim-width"});
    supported({u"finishings-col", u"trimming-col"}, {u"trim-final-height"});
    supported({u"kvnd-effective-col"}, {u"media-col"});
    supported({u"kvnd-effective-col", u"media-col"}, {u"media-size", u"kvnd-media-size-option", u"media-type"});
    supported({u"kvnd-effective-col", u"media-col", u"media-size"}, {u"x-dimension", u"y-dimension"});
    options({u"kvnd-effective-col", u"media-col", u"kvnd-media-size-option"},
            {DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER});
    supported({u"page-overrides"}, {u"sides", u"media-col"});
    supported({u"page-overrides", u"media-col"}, {u"input-tray"});
    supported({u"insert-sheet"}, {u"media-col"});
    supported({u"insert-sheet", u"media-col"}, {u"input-tray"});
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The handlers a UI manager would make, the tray handler and observers of
// the UI data source included.
class RigHandlers {
 public:
  explicit RigHandlers(ProductData& roProduct)
      : m_oTray(&roProduct), m_oExceptions(roProduct) {}
  std::vector<DataSource*> Sources() {
    return {&m_oOffset, &m_oPad, &m_oGreen, &m_oAccounting, &m_oFax, &m_oDelay, &m_oWidth, &m_oHeight, &m_oExceptions};
  }
  // After the model is populated: what the UI data source starts.
  void Start(DataModelManager& ro) {
    m_oTray.setSourceDataIntegratorInterfaces(&ro);
    m_oTray.initializeForContext(ro.GetFeatures(), &ro);
    for (const char16_t* p : {u"cover-front", u"cover-back", u"kvnd-separator-col"})
      m_oTray.initializeForContext(ro.GetListOfFeatures(RigPath({p})), &ro);
    m_apoShift = std::make_unique<UIImageShiftHandler>(ro);
    m_apoUnspecified = std::make_unique<UIMultiUnspecifiedHandler>(ro);
    m_apoUnspecified->registerForUiFeatures();
    m_oStaple.registerObservers(&ro);
  }

 private:
  UITrayHandler m_oTray;
  UIOffsetHandler m_oOffset;
  UIPadPrintingHandler m_oPad;
  UIGreenFeaturesHandler m_oGreen;
  UIJobAccountingPromptHandler m_oAccounting;
  UIZEVOzeConfirmationSheetHandler m_oFax;
  UIDelayHandler m_oDelay;
  UIBookletTrimWidthCapabilitiesHandler m_oWidth;
  UIBookletTwoSidedTrimCapabilitiesHandler m_oHeight;
  UIExceptionsAndInsertsDataSource m_oExceptions;
  UIStaplePositionHandler m_oStaple;
  std::unique_ptr<UIImageShiftHandler> m_apoShift;
  std::unique_ptr<UIMultiUnspecifiedHandler> m_apoUnspecified;
};

}  // namespace joboptionrig
