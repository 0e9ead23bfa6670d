// How the interface's data source follows the model: capability changes
// adjust its features, ranges and defaults; current-settings changes keep its
// private choices in step with the settings they stand for.
#include <vector>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UIDataSource.h"
#include "UIMiscHandler.h"
#include "UITrayHandler.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

SettingIdentifier NfPath(int a) { return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a))); }
SettingIdentifier NfPath(int a, int b) {
  return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(b)));
}
SettingIdentifier NfPath(int a, int b, int c) {
  return SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(b)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(c)));
}
SettingIdentifier NfPath(int a, int b, int c, int d) {
  return SettingIdentifier(SettingIdentifier(FeatureId(static_cast<DM::tagFeatureEnum>(a)),
                                             FeatureId(static_cast<DM::tagFeatureEnum>(b)),
                                             FeatureId(static_cast<DM::tagFeatureEnum>(c))),
                           FeatureId(static_cast<DM::tagFeatureEnum>(d)));
}
FeatureIdList NfList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il)
    if (i != 0) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  return o;
}

// The value of an option setting, unspecified when it has none.
int NfOption(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  ValueId o;
  ro.GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
  return static_cast<int>(o.GetValueEnum());
}

bool NfSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  return kapo && kapo->IsSpecified();
}
void NfMarkSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  if (kapo && !kapo->IsSpecified()) kapo->SetIsSpecified(true, false);
}

// The ranges every capabilities change adds: integer (I) or dimension in
// hundredths of a millimetre (D).
struct UIDataSourceRange {
  int iFeature;
  char cKind;
  int iLower, iUpper;
};
const UIDataSourceRange kaUIDataSourceRanges[] = {
    {DM::FEAT_PRIV_UI_COPIES, 'I', 1, 99999},
    {DM::FEAT_PRIV_UI_WATERMARK_ANGLE, 'I', 0, 360},
    {DM::FEAT_PRIV_UI_WATERMARK_SCALE, 'I', 1, 1000},
    {DM::FEAT_PRIV_UI_WATERMARK_DENSITY, 'I', 1, 100},
    {DM::FEAT_PRIV_UI_FAX_WATERMARK_DENSITY, 'I', 1, 100},
    {DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI, 'I', -1000, 1000},
    {DM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI, 'I', -1000, 1000},
    {DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL, 'D', -1000, 1000},
    {DM::FEAT_PRIV_UI_WATERMARK_VERTICAL, 'D', -1000, 1000},
    {DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_SCALE, 'I', 1, 1000},
    {DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_ANGLE, 'I', 0, 360},
    {DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI, 'I', -1000, 1000},
    {DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI, 'I', -1000, 1000},
};

// The tab-margin choice of an image shift: none, the half inch in the
// units shown, or custom.
int TabMarginChoice(bool fNone, bool fHalfInch, bool fMillimetres) {
  if (fNone) return DM::VAL_PRIV_UI_TAB_MARGIN_NONE;
  if (fHalfInch)
    return fMillimetres ? DM::VAL_PRIV_UI_TAB_MARGIN_MM : DM::VAL_PRIV_UI_TAB_MARGIN_INCHES;
  return DM::VAL_PRIV_UI_TAB_MARGIN_CUSTOM;
}

}  // namespace

size_t UIDataSource::capabilityRangeCount() { return std::size(kaUIDataSourceRanges); }

void UIDataSource::processCapabilitiesChange(const FeatureChangeNotification& kro) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) {
    X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
    return;
  }
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const int kiLeaf = static_cast<int>(kro.GetSettingIdWithContext().GetLeafFeatureEnum());
  const auto inS = [&roCaps](int i) {
    return roCaps.IsSupported(SettingIdentifier(), FeatureId(static_cast<DM::tagFeatureEnum>(i)), true, true);
  };
  const auto supported = [&roCaps](const SettingIdentifier& k) { return roCaps.IsSupported(k, true, true); };
  const auto remove = [&roCaps](int i) { roCaps.RemoveFeatureCapability(NfPath(i)); };
  // 1: fax as a job type brings the fax features.
  if (kiLeaf == DM::FEAT_JOB_TYPE) {
    std::vector<ValueId> v;
    roCaps.GetSupportedValues(NfPath(DM::FEAT_JOB_TYPE), v);
    for (const ValueId& k : v)
      if (k.GetValueEnum() == DM::VAL_JOB_TYPE_FAX) {
        addZEVOzeUIFeatures();
        break;
      }
  }
  // 2: the disc colour features need the custom colour correction.
  if (kiLeaf == DM::FEAT_DISPLAY_COLOR_CORRECTION) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Capabilities value change for FEAT_DISPLAY_COLOR_CORRECTION");
    std::vector<ValueId> v;
    roCaps.GetSupportedValues(NfPath(DM::FEAT_DISPLAY_COLOR_CORRECTION), v);
    bool fCustom = false;
    for (const ValueId& k : v) fCustom = fCustom || k.GetValueEnum() == DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION;
    if (!fCustom) {
      remove(DM::FEAT_PRIV_UI_DISC_COLOR_SUMMARY);
      remove(DM::FEAT_PRIV_UI_DISC_COLOR_OPTIONS);
    }
  }
  // 3.
  if (inS(DM::FEAT_PAGE_INSERT)) remove(DM::FEAT_PRIV_UI_USES_JTKF);
  if (!inS(DM::FEAT_JOB_TYPE)) remove(DM::FEAT_PRIV_UI_USER_NAME_INFO);
  const bool kfPaperCatalog =
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_PAPER_CATALOG, m_pProductData->GetPrinterProductUniqueId());
  const int kiCatalog = kfPaperCatalog ? DM::FEAT_PRIV_UI_PAPER_CATALOG : 0;
  // 4: perfect binding brings its reference edge and the wrap cover's paper.
  if (kiLeaf == DM::FEAT_PERFECT_BIND_REFERENCE_EDGE &&
      supported(
          NfPath(DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_REFERENCE_EDGE))) {
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), NfList({DM::FEAT_PRIV_UI_PB_REF_EDGE}), true);
    roCaps.AddOptionsCapability(
        NfPath(DM::FEAT_PRIV_UI_PB_REF_EDGE),
        {ValueId(DM::VAL_PRIV_UI_PB_REF_EDGE_PORT_LEFT), ValueId(DM::VAL_PRIV_UI_PB_REF_EDGE_PORT_RIGHT),
         ValueId(DM::VAL_PRIV_UI_PB_REF_EDGE_LAND_TOP), ValueId(DM::VAL_PRIV_UI_PB_REF_EDGE_LAND_BOTTOM)},
        false);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), NfList({DM::FEAT_PRIV_UI_PERFECT_BIND_STATUS}), true);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), NfList({DM::FEAT_PRIV_UI_PB_PAPERSIZE_OPTIONS}), true);
    roCaps.ChangeAssociatedDisplayString(ValueId(DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM),
                                         TextResourceLoader::LoadStringW(830));
    const bool kfQuillon = m_pProductData->GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON;
    roCaps.AddListOfFeaturesSupportedCapability(
        NfPath(DM::FEAT_WRAP_COVER_COL), NfList({DM::FEAT_PRIV_UI_PAD_PAGES_SUMMARY_STATE, kiCatalog, DM::FEAT_PRIV_UI_NAMED_PAPER, DM::FEAT_PRIV_UI_MEDIA_SELECTED, DM::FEAT_PRIV_UI_ORDERED_STOCK, DM::FEAT_PRIV_UI_CUSTOM_EFFECTIVE_SIZE_EDIT, DM::FEAT_PRIV_UI_CUSTOM_SIZE_NEW, DM::FEAT_PRIV_UI_IS_CUSTOM_EFFECTIVE_SIZE, kfQuillon ? DM::FEAT_PRIV_UI_ADVANCED_PAPER : 0, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS}),
        true);
    Dimension oLeast, oMost;
    if (roCaps.GetDimensionRange(
            NfPath(DM::FEAT_WRAP_COVER_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION),
            oLeast, oMost, true))
      roCaps.AddDimensionRangeCapability(
          NfPath(DM::FEAT_WRAP_COVER_COL, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH), oLeast, oMost);
    ListOfFeaturesRef oWrap =
        m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings().GetListOfFeatures(
            FeatureId(DM::FEAT_WRAP_COVER_COL));
    oWrap.GetDimensionFeature(FeatureId(DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH))
        .SetValue(Dimension(257000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
    oWrap.GetDimensionFeature(FeatureId(DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH))
        .SetValue(Dimension(364000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
    oWrap.GetOptionFeature(FeatureId(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
        .SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), true, false);
  }
  // 5: changes of what is supported.
  if (kro.GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
    const auto copyHoleCount = [this, &supported](int iCollection) {
      if (!supported(NfPath(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_HOLE_COUNT))) return;
      int iHoles = 0;
      if (!m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
               .GetListOfFeatures(FeatureId(DM::FEAT_MEDIA_COL))
               .GetIntegerFeature(FeatureId(DM::FEAT_MEDIA_HOLE_COUNT))
               .GetDefaultValue(iHoles, DM::E_UNSUPPORTED_OK))
        return;
      m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings()
          .GetListOfFeatures(FeatureId(static_cast<DM::tagFeatureEnum>(iCollection)))
          .GetListOfFeatures(FeatureId(DM::FEAT_MEDIA_COL))
          .GetIntegerFeature(FeatureId(DM::FEAT_MEDIA_HOLE_COUNT))
          .SetValue(iHoles);
    };
    if (kiLeaf == DM::FEAT_SAVE_INFO) {
      if (!inS(DM::FEAT_JOB_SAVE_DISPOSITION) ||
          !supported(NfPath(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO)))
        remove(DM::FEAT_UI_SAVE_NAME);
    } else if (kiLeaf == DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION) {
      // Handled by step 7 for every entry.
    } else if (kiLeaf == DM::FEAT_NEW_EDIT_NAMED_PAPER_COL &&
               supported(NfPath(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL))) {
      roCaps.AddListOfFeaturesSupportedCapability(NfPath(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL), NfList({DM::FEAT_PRIV_UI_CUSTOM_EFFECTIVE_SIZE_EDIT, DM::FEAT_PRIV_UI_CUSTOM_SIZE_NEW, DM::FEAT_PRIV_UI_IS_CUSTOM_EFFECTIVE_SIZE, DM::FEAT_PRIV_UI_ORDERED_STOCK, kiCatalog, DM::FEAT_PRIV_UI_MEDIA_SELECTED, DM::FEAT_PRIV_UI_NAMED_PAPER}), true);
      roCaps.AddListOfFeaturesRequiredCapability(NfPath(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL), NfList({DM::FEAT_PRIV_UI_IS_CUSTOM_EFFECTIVE_SIZE}), true);
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(NfPath(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL), NfList({DM::FEAT_PRIV_UI_ORDERED_STOCK}), true);
      copyHoleCount(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
    } else if (kiLeaf == DM::FEAT_PCL_PAPER_SOURCE_COL && supported(NfPath(DM::FEAT_PCL_PAPER_SOURCE_COL))) {
      roCaps.AddListOfFeaturesSupportedCapability(NfPath(DM::FEAT_PCL_PAPER_SOURCE_COL), NfList({DM::FEAT_PRIV_UI_ORDERED_STOCK}), true);
      roCaps.AddListOfFeaturesSupportedCapability(NfPath(DM::FEAT_UI_PCL_TRAY_TEMP_COL), NfList({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA, DM::FEAT_PAPER_SOURCE_NUMBER, DM::FEAT_PRIV_UI_ORDERED_STOCK, kiCatalog, DM::FEAT_PRIV_UI_MEDIA_SELECTED, DM::FEAT_PRIV_UI_NAMED_PAPER}), true);
      roCaps.CopyListOfAttributesCapabilities(NfPath(DM::FEAT_PCL_PAPER_SOURCE_COL, DM::FEAT_MEDIA_COL),
                                              NfPath(DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_MEDIA_COL));
      m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
          .GetListOfFeatures(FeatureId(DM::FEAT_UI_PCL_TRAY_TEMP_COL))
          .GetListOfFeatures(FeatureId(DM::FEAT_MEDIA_COL))
          .GetOptionFeature(FeatureId(DM::FEAT_MEDIA_COATING))
          .SetValue(ValueId(DM::VAL_MEDIA_FRONT_COATING_GLOSSY), true, false);
      copyHoleCount(DM::FEAT_UI_PCL_TRAY_TEMP_COL);
    }
  }
  // 6, 7.
  if (!inS(DM::FEAT_FORM_SAVE)) remove(DM::FEAT_UI_FORM_SAVE_NAME);
  if (!supported(NfPath(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                        DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION))) {
    remove(DM::FEAT_PRIV_UI_ACCOUNTING_CODES_BUTTON);
    remove(DM::FEAT_PRIV_UI_JOB_ACCOUNTING_STATE);
  }
  // 8, 9: the colour set-up features follow trapping and highlight colour.
  m_bHighlightColorSupported = inS(DM::FEAT_HIGHLIGHT_COLORANT_MISMATCH);
  if (inS(DM::FEAT_TRAPPING)) {
    remove(DM::FEAT_PRIV_UI_HIGHLIGHTCOLOR_SETUP_ENABLED);
    remove(DM::FEAT_PRIV_UI_HIGHLIGHT_COLOR_SUMMERY);
  } else if (m_bHighlightColorSupported) {
    remove(DM::FEAT_PRIV_UI_FULLCOLOR_ENABLED);
    remove(DM::FEAT_PRIV_UI_COLOR_SUMMERY);
  } else {
    for (int i :
         {DM::FEAT_PRIV_UI_HIGHLIGHTCOLOR_SETUP_ENABLED, DM::FEAT_PRIV_UI_COLOR_SUMMERY,
          DM::FEAT_PRIV_UI_HIGHLIGHT_COLOR_SUMMERY, DM::FEAT_PRIV_UI_FULLCOLOR_ENABLED})
      remove(i);
  }
  // 10: colour products and the languages of colour access.
  const bool kfColor = m_pProductData->GetInfo(CXString(u"COLORCAPABLE")).Compare(u"Color") == 0;
  ValueId oLanguage;
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetOptionFeature(FeatureId(DM::FEAT_DRIVER_PDL))
      .GetDefaultValue(oLanguage, DM::E_UNSUPPORTED_OK);
  const int kiLanguage = static_cast<int>(oLanguage.GetValueEnum());
  if (!kfColor || kiLanguage != DM::VAL_DRIVER_PDL_PS) {
    remove(DM::FEAT_PRIV_UI_COLOR_ACCESS_SETUP);
    remove(DM::FEAT_UI_COLOR_ACCESS_PS);
  }
  if (!kfColor) {
    remove(DM::FEAT_PRIV_UI_DISC_COLOR_SUMMARY);
    remove(DM::FEAT_PRIV_UI_DISC_COLOR_OPTIONS);
    if (!inS(DM::FEAT_ADJUST_LIGHTNESS) && !inS(DM::FEAT_ADJUST_BW_DARKNESS_VALUE))
      remove(DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW);
    remove(DM::FEAT_UI_COLOR_ACCESS_PCL);
  } else {
    const bool kfSummaryProduct = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_COLOR_SUMMARY_REMOVED,
                                                                   m_pProductData->GetPrinterProductUniqueId());
    if (kfSummaryProduct || (!inS(DM::FEAT_COLOR_OUTPUT_CORRECTION) &&
                             m_pProductData->GetControllerFamily(true) != DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)) {
      remove(DM::FEAT_PRIV_UI_DISC_COLOR_SUMMARY);
      remove(DM::FEAT_PRIV_UI_DISC_COLOR_OPTIONS);
    }
    if (kiLanguage != DM::VAL_DRIVER_PDL_PCL5) remove(DM::FEAT_UI_COLOR_ACCESS_PCL);
  }
  // 11.
  if (!inS(DM::FEAT_COLOR_ACCESS))
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetBooleanFeature(FeatureId(DM::FEAT_PRIV_UI_COLOR_ACCESS_SUPPORTED))
        .SetValue(false);
  // 12.
  for (const UIDataSourceRange& k : kaUIDataSourceRanges) {
    if (k.cKind == 'I')
      roCaps.AddIntegerRangeCapability(NfPath(k.iFeature), k.iLower, k.iUpper);
    else
      roCaps.AddDimensionRangeCapability(NfPath(k.iFeature),
                                         Dimension(static_cast<double>(k.iLower), Dimension::UNITS_HUNDREDTHS_OF_MMS),
                                         Dimension(static_cast<double>(k.iUpper), Dimension::UNITS_HUNDREDTHS_OF_MMS));
  }
  // 13: the offered trays, once.
  if (m_pTrayHandler && !m_bCapabilitiesInitialized) {
    m_pTrayHandler->setSourceDataIntegratorInterfaces(m_pSourceDataIntegratorInterfaces);
    m_pTrayHandler->updateUITrayCapabilities(true);
  }
  // 14.
  if (kiLeaf == DM::FEAT_PAPER_SOURCE_NUMBER)
    roCaps.CopyOptionCapabilities(NfPath(DM::FEAT_PAPER_SOURCE_NUMBER),
                                  NfPath(DM::FEAT_PRIV_UI_PAPER_SOURCE_NUMBER));
  m_bCapabilitiesInitialized = true;
}

void UIDataSource::processCurrentSettingsChange(const FeatureChangeNotification& kro) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr) {
    // Before the current settings are handed over there is nothing to read;
    // the priming waits for them (its flag stays false).
    if (!m_bCurrentHandlersInitialized) X_ASSERT((m_pFeatureServices));
    return;
  }
  DataModelFeatureServices& ro = *poServices;
  const int kiLeaf = static_cast<int>(kro.GetSettingIdWithContext().GetLeafFeatureEnum());
  // 1: an unset colour output fill is on.
  if (kiLeaf == DM::FEAT_UI_COLOR_OUTPUT_FILL &&
      ro.IsFeatureSupported(NfPath(DM::FEAT_UI_COLOR_OUTPUT_FILL), true)) {
    ValueId oFill;
    if (!ro.GetOptionFeature(NfPath(DM::FEAT_UI_COLOR_OUTPUT_FILL)).GetValue(oFill, DM::E_UNSUPPORTED_OK) ||
        oFill.GetValueEnum() == DM::VAL_UNSPECIFIED)
      ro.GetOptionFeature(NfPath(DM::FEAT_UI_COLOR_OUTPUT_FILL))
          .SetValue(ValueId(DM::VAL_UI_COLOR_OUTPUT_FILL_ON), true, false);
  }
  // 2: a transparency separator needs its media collection and colour.
  if (kiLeaf == DM::FEAT_TRANSPARENCY_SEPARATOR &&
      NfOption(ro, NfPath(DM::FEAT_SEPARATOR_COL, DM::FEAT_TRANSPARENCY_SEPARATOR)) !=
          DM::VAL_UNSPECIFIED) {
    NfMarkSpecified(ro, NfPath(DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL));
    if (m_pSourceDataIntegratorInterfaces != nullptr &&
        m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(
            NfPath(DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR), true, true))
      NfMarkSpecified(ro, NfPath(DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR));
  }
  // 3: kvnd-quillon remaps document trays itself.
  if (kiLeaf == DM::FEAT_PRINTER_CONTROLLER_FAMILY &&
      NfOption(ro, NfPath(DM::FEAT_PRINTER_CONTROLLER_FAMILY)) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON &&
      m_pSourceDataIntegratorInterfaces != nullptr)
    m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().RemoveFeatureCapability(NfPath(DM::FEAT_PRIV_UI_DOCUMENT_TRAY_REMAPPING));
  // 4: a chosen paper type on a chosen tray ends the forced advanced paper.
  if (kiLeaf == DM::FEAT_MEDIA_TYPE &&
      ro.IsFeatureSupported(NfPath(DM::FEAT_PRIV_UI_ADVANCED_PAPER_STATE), true) &&
      NfOption(ro, NfPath(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY)) != DM::VAL_MEDIA_AUTOMATIC &&
      NfSpecified(ro, NfPath(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE)))
    ro.GetOptionFeature(NfPath(DM::FEAT_PRIV_UI_ADVANCED_PAPER_STATE))
        .SetValue(ValueId(DM::VAL_PRIV_UI_ADVANCED_PAPER_STATE_APS_NO_FORCE_NONE), true, false);
  // 5: the page overrides' tab margin follows their image shift.
  if (ro.IsFeatureSupported(
          NfPath(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_PRIV_UI_TAB_MARGIN), true) &&
      NfSpecified(ro, NfPath(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT))) {
    Dimension oShift;
    ro.GetDimensionFeature(NfPath(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT))
        .GetValue(oShift, DM::E_UNSUPPORTED_OK);
    const int kiThousandths = oShift.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999);
    ro.GetOptionFeature(NfPath(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_PRIV_UI_TAB_MARGIN))
        .SetValue(ValueId(static_cast<DM::tagValueEnum>(TabMarginChoice(
                      kiThousandths == 0, kiThousandths == 12700,
                      NfOption(ro, NfPath(DM::FEAT_PAGE_EXCEPTION, DM::FEAT_IMAGE_SHIFT_UNITS)) ==
                          DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS))),
                  true, false);
  }
  // 6: the job's tab margin follows its image shift, read in the units shown.
  if (kiLeaf == DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT &&
      (ro.IsFeatureSupported(NfPath(DM::FEAT_PRIV_UI_TAB_MARGIN), true) ||
       ro.IsFeatureSupported(NfPath(DM::FEAT_PRIV_UI_PRE_CUT_TABS_MARGIN_SHIFT), true))) {
    const int kiUnits = NfOption(ro, NfPath(DM::FEAT_IMAGE_SHIFT_UNITS));
    if (kiUnits == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS || kiUnits == DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES) {
      Dimension oShift;
      ro.GetDimensionFeature(NfPath(DM::FEAT_PRE_CUT_TABS_IMAGE_SHIFT)).GetValue(oShift, DM::E_UNSUPPORTED_OK);
      // In whole tenths of the units shown.
      const int ki = oShift.GetValue(kiUnits == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS ? Dimension::UNITS_TENTHS_OF_MMS : Dimension::UNITS_TENTHS_OF_INCHES)
                         .GetIntValue(0.499999);
      ro.GetOptionFeature(NfPath(DM::FEAT_PRIV_UI_TAB_MARGIN))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(
                        TabMarginChoice(ki == 0, ki == 5 || ki == 127, ki == 127))),
                    true, false);
    }
    // Other units give no fresh reading: the choice stays as it is.
  }
  // 7, 8: the handlers are primed once.
  if (!m_bCurrentHandlersInitialized) {
    if (m_pTrayHandler) {
      if (m_pSourceDataIntegratorInterfaces != nullptr) {
        ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
        if (roCaps.GetMediaHandlerRef().IsTrayMappingEnabled()) m_pTrayHandler->updateUITrayCapabilities(true);
        m_pTrayHandler->initializeForContext(ro.GetFeatures(), &ro);
        for (int iCover : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK})
          if (roCaps.IsSupported(NfPath(iCover, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), true, true))
            m_pTrayHandler->initializeForContext(ro.GetListOfFeatures(NfPath(iCover)), &ro);
        m_pTrayHandler->initializeForContext(ro.GetListOfFeatures(NfPath(DM::FEAT_SEPARATOR_COL)), &ro);
        m_pTrayHandler->initializeForContext(ro.GetListOfFeatures(NfPath(DM::FEAT_WRAP_COVER_COL)), &ro);
        if (m_pProductData->GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK &&
            m_pProductData->IsVTKQSupported())
          m_pTrayHandler->initializeForContext(ro.GetListOfFeatures(NfPath(DM::FEAT_SEPARATOR_SHEETS)), &ro);
      }
    }
    if (m_pMiscHandler) m_pMiscHandler->initialize(ro.GetFeatures(), &ro);
    m_bCurrentHandlersInitialized = true;
  }
}
