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

FeatureId NfF(int i) { return FeatureId(static_cast<DM::tagFeatureEnum>(i)); }
ValueId NfV(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
SettingIdentifier NfPath(int a) { return SettingIdentifier(NfF(a)); }
SettingIdentifier NfPath(int a, int b) { return SettingIdentifier(NfF(a), NfF(b)); }
SettingIdentifier NfPath(int a, int b, int c) { return SettingIdentifier(NfF(a), NfF(b), NfF(c)); }
SettingIdentifier NfPath(int a, int b, int c, int d) {
  return SettingIdentifier(SettingIdentifier(NfF(a), NfF(b), NfF(c)), NfF(d));
}
FeatureIdList NfList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il)
    if (i != 0) o.AddFeature(NfF(i));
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
    {2276, 'I', 1, 99999},     {2305, 'I', 0, 360},       {2306, 'I', 1, 1000},      {2307, 'I', 1, 100},
    {2405, 'I', 1, 100},       {2308, 'I', -1000, 1000},  {2309, 'I', -1000, 1000},  {2310, 'D', -1000, 1000},
    {2311, 'D', -1000, 1000},  {2312, 'I', 1, 1000},      {2314, 'I', 0, 360},       {2398, 'I', -1000, 1000},
    {2399, 'I', -1000, 1000},
};

// The tab-margin choice of an image shift: none, the half inch in the
// units shown, or custom.
int TabMarginChoice(bool fNone, bool fHalfInch, bool fMillimetres) {
  if (fNone) return 10450;
  if (fHalfInch) return fMillimetres ? 10452 : 10451;
  return 10453;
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
  const auto inS = [&roCaps](int i) { return roCaps.IsSupported(SettingIdentifier(), NfF(i), true, true); };
  const auto supported = [&roCaps](const SettingIdentifier& k) { return roCaps.IsSupported(k, true, true); };
  const auto remove = [&roCaps](int i) { roCaps.RemoveFeatureCapability(NfPath(i)); };
  // 1: fax as a job type brings the fax features.
  if (kiLeaf == 36) {
    std::vector<ValueId> v;
    roCaps.GetSupportedValues(NfPath(36), v);
    for (const ValueId& k : v)
      if (k.GetValueEnum() == DM::VAL_FAX_7894) {
        addZEVOzeUIFeatures();
        break;
      }
  }
  // 2: the disc colour features need the custom colour correction.
  if (kiLeaf == 673) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Capabilities value change for FEAT_DISPLAY_COLOR_CORRECTION");
    std::vector<ValueId> v;
    roCaps.GetSupportedValues(NfPath(673), v);
    bool fCustom = false;
    for (const ValueId& k : v) fCustom = fCustom || k.GetValueEnum() == DM::VAL_KVND_CUSTOM_COLOR_CORRECTION;
    if (!fCustom) {
      remove(2224);
      remove(2330);
    }
  }
  // 3.
  if (inS(200)) remove(2084);
  if (!inS(36)) remove(2068);
  const bool kfPaperCatalog =
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_PAPER_CATALOG, m_pProductData->GetPrinterProductUniqueId());
  const int kiCatalog = kfPaperCatalog ? 2465 : 0;
  // 4: perfect binding brings its reference edge and the wrap cover's paper.
  if (kiLeaf == 987 && supported(NfPath(209, 984, 987))) {
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), NfList({2380}), true);
    roCaps.AddOptionsCapability(NfPath(2380), {NfV(10574), NfV(10575), NfV(10576), NfV(10577)}, false);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), NfList({2379}), true);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), NfList({2381}), true);
    roCaps.ChangeAssociatedDisplayString(NfV(10322), TextResourceLoader::LoadStringW(830));
    const bool kfQuillon = m_pProductData->GetControllerFamily(true) == DM::VAL_KVND_QUILLON;
    roCaps.AddListOfFeaturesSupportedCapability(
        NfPath(994), NfList({2254, kiCatalog, 2214, 2452, 2196, 2053, 2118, 2051, kfQuillon ? 2132 : 0, 435, 434, 436}),
        true);
    Dimension oLeast, oMost;
    if (roCaps.GetDimensionRange(NfPath(994, 210, 164, 172), oLeast, oMost, true))
      roCaps.AddDimensionRangeCapability(NfPath(994, 434), oLeast, oMost);
    ListOfFeaturesRef oWrap = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings().GetListOfFeatures(NfF(994));
    oWrap.GetDimensionFeature(NfF(434)).SetValue(Dimension(257000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
    oWrap.GetDimensionFeature(NfF(435)).SetValue(Dimension(364000.0, Dimension::UNITS_THOUSANDTHS_OF_MMS));
    oWrap.GetOptionFeature(NfF(436)).SetValue(NfV(7492), true, false);
  }
  // 5: changes of what is supported.
  if (kro.GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
    const auto copyHoleCount = [this, &supported](int iCollection) {
      if (!supported(NfPath(210, 178))) return;
      int iHoles = 0;
      if (!m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
               .GetListOfFeatures(NfF(210))
               .GetIntegerFeature(NfF(178))
               .GetDefaultValue(iHoles, DM::E_UNSUPPORTED_OK))
        return;
      m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings()
          .GetListOfFeatures(NfF(iCollection))
          .GetListOfFeatures(NfF(210))
          .GetIntegerFeature(NfF(178))
          .SetValue(iHoles);
    };
    if (kiLeaf == 203) {
      if (!inS(202) || !supported(NfPath(202, 203))) remove(467);
    } else if (kiLeaf == 239) {
      // Handled by step 7 for every entry.
    } else if (kiLeaf == 597 && supported(NfPath(597))) {
      roCaps.AddListOfFeaturesSupportedCapability(NfPath(597), NfList({2053, 2118, 2051, 2196, kiCatalog, 2452, 2214}), true);
      roCaps.AddListOfFeaturesRequiredCapability(NfPath(597), NfList({2051}), true);
      roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(NfPath(597), NfList({2196}), true);
      copyHoleCount(597);
    } else if (kiLeaf == 201 && supported(NfPath(201))) {
      roCaps.AddListOfFeaturesSupportedCapability(NfPath(201), NfList({2196}), true);
      roCaps.AddListOfFeaturesSupportedCapability(NfPath(816), NfList({210, 162, 191, 2196, kiCatalog, 2452, 2214}), true);
      roCaps.CopyListOfAttributesCapabilities(NfPath(201, 210), NfPath(816, 210));
      m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
          .GetListOfFeatures(NfF(816))
          .GetListOfFeatures(NfF(210))
          .GetOptionFeature(NfF(444))
          .SetValue(NfV(6931), true, false);
      copyHoleCount(816);
    }
  }
  // 6, 7.
  if (!inS(204)) remove(541);
  if (!supported(NfPath(926, 239))) {
    remove(2384);
    remove(2360);
  }
  // 8, 9: the colour set-up features follow trapping and highlight colour.
  m_bHighlightColorSupported = inS(104);
  if (inS(117)) {
    remove(2172);
    remove(2130);
  } else if (m_bHighlightColorSupported) {
    remove(2171);
    remove(2129);
  } else {
    for (int i : {2172, 2129, 2130, 2171}) remove(i);
  }
  // 10: colour products and the languages of colour access.
  const bool kfColor = m_pProductData->GetInfo(CXString(u"COLORCAPABLE")).Compare(u"Color") == 0;
  ValueId oLanguage;
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetOptionFeature(NfF(231)).GetDefaultValue(oLanguage,
                                                                                                      DM::E_UNSUPPORTED_OK);
  const int kiLanguage = static_cast<int>(oLanguage.GetValueEnum());
  if (!kfColor || kiLanguage != 7363) {
    remove(2066);
    remove(576);
  }
  if (!kfColor) {
    remove(2224);
    remove(2330);
    if (!inS(120) && !inS(152)) remove(1150);
    remove(577);
  } else {
    const bool kfSummaryProduct = ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_COLOR_SUMMARY_REMOVED,
                                                                   m_pProductData->GetPrinterProductUniqueId());
    if (kfSummaryProduct ||
        (!inS(143) && m_pProductData->GetControllerFamily(true) != DM::VAL_KVND_QUILLON)) {
      remove(2224);
      remove(2330);
    }
    if (kiLanguage != 7361) remove(577);
  }
  // 11.
  if (!inS(55)) m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetBooleanFeature(NfF(2218)).SetValue(false);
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
  if (kiLeaf == 191) roCaps.CopyOptionCapabilities(NfPath(191), NfPath(2069));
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
  if (kiLeaf == 1172 && ro.IsFeatureSupported(NfPath(1172), true)) {
    ValueId oFill;
    if (!ro.GetOptionFeature(NfPath(1172)).GetValue(oFill, DM::E_UNSUPPORTED_OK) ||
        oFill.GetValueEnum() == DM::VAL_UNSPECIFIED)
      ro.GetOptionFeature(NfPath(1172)).SetValue(NfV(11320), true, false);
  }
  // 2: a transparency separator needs its media collection and colour.
  if (kiLeaf == 419 && NfOption(ro, NfPath(420, 419)) != DM::VAL_UNSPECIFIED) {
    NfMarkSpecified(ro, NfPath(420, 210));
    if (m_pSourceDataIntegratorInterfaces != nullptr &&
        m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(NfPath(420, 210, 174), true, true))
      NfMarkSpecified(ro, NfPath(420, 210, 174));
  }
  // 3: kvnd-quillon remaps document trays itself.
  if (kiLeaf == 285 && NfOption(ro, NfPath(285)) == 8432 && m_pSourceDataIntegratorInterfaces != nullptr)
    m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().RemoveFeatureCapability(NfPath(2363));
  // 4: a chosen paper type on a chosen tray ends the forced advanced paper.
  if (kiLeaf == 175 && ro.IsFeatureSupported(NfPath(2086), true) && NfOption(ro, NfPath(210, 193)) != 7165 &&
      NfSpecified(ro, NfPath(477, 210, 175)))
    ro.GetOptionFeature(NfPath(2086)).SetValue(NfV(10404), true, false);
  // 5: the page overrides' tab margin follows their image shift.
  if (ro.IsFeatureSupported(NfPath(804, 2184), true) && NfSpecified(ro, NfPath(199, 936))) {
    Dimension oShift;
    ro.GetDimensionFeature(NfPath(199, 936)).GetValue(oShift, DM::E_UNSUPPORTED_OK);
    const int kiThousandths = oShift.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999);
    ro.GetOptionFeature(NfPath(804, 2184))
        .SetValue(NfV(TabMarginChoice(kiThousandths == 0, kiThousandths == 12700, NfOption(ro, NfPath(199, 432)) == 7491)),
                  true, false);
  }
  // 6: the job's tab margin follows its image shift, read in the units shown.
  if (kiLeaf == 936 && (ro.IsFeatureSupported(NfPath(2184), true) || ro.IsFeatureSupported(NfPath(2361), true))) {
    const int kiUnits = NfOption(ro, NfPath(432));
    if (kiUnits == 7491 || kiUnits == 7492) {
      Dimension oShift;
      ro.GetDimensionFeature(NfPath(936)).GetValue(oShift, DM::E_UNSUPPORTED_OK);
      // In whole tenths of the units shown.
      const int ki = oShift.GetValue(kiUnits == 7491 ? Dimension::UNITS_TENTHS_OF_MMS : Dimension::UNITS_TENTHS_OF_INCHES)
                         .GetIntValue(0.499999);
      ro.GetOptionFeature(NfPath(2184)).SetValue(NfV(TabMarginChoice(ki == 0, ki == 5 || ki == 127, ki == 127)), true,
                                                 false);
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
        for (int iCover : {197, 198})
          if (roCaps.IsSupported(NfPath(iCover, 210, 193), true, true))
            m_pTrayHandler->initializeForContext(ro.GetListOfFeatures(NfPath(iCover)), &ro);
        m_pTrayHandler->initializeForContext(ro.GetListOfFeatures(NfPath(420)), &ro);
        m_pTrayHandler->initializeForContext(ro.GetListOfFeatures(NfPath(994)), &ro);
        if (m_pProductData->GetControllerFamily(true) == DM::VAL_KVND_FENNICK &&
            m_pProductData->IsVTKQSupported())
          m_pTrayHandler->initializeForContext(ro.GetListOfFeatures(NfPath(208)), &ro);
      }
    }
    if (m_pMiscHandler) m_pMiscHandler->initialize(ro.GetFeatures(), &ro);
    m_bCurrentHandlersInitialized = true;
  }
}
