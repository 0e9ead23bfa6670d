/*
 * Builds the summary text for the paper chosen in one context, in one of two forms. The attribute
 * view adds the key name, tray, size, color, type and weight; the other form is led by dashes and
 * gives either the media's name or its properties, and may end with a line on covers and
 * separators. generateSummary chooses the form from the controller family, the paper catalog and
 * the media key, after reading some device facts once and keeping them in members. The setting
 * paths come from under() and inMediaCol(), which extend a copy of the context. The derived
 * generator at the end substitutes a text for unspecified paper when the result is empty.
 */
#include "UIPaperSummaryGenerator.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEntryControlData.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

}  // namespace

UIPaperSummaryGenerator::UIPaperSummaryGenerator(const UISummaryControlData* pControlData,
                                                 DataModelFeatureServices* pFeatureServices,
                                                 UIDataDrivenStringGenerator* pStringGenerator,
                                                 ListOfFeaturesRef oContext, ProductData* pProductData, int iKind)
    : UISummaryGenerator(pControlData, pFeatureServices, pStringGenerator, oContext, iKind),
      m_oPaperIdentifier(oContext.GetFeatureIdWithContextRef()) {
  // The order matters, as each push goes one level deeper: the result is the path context,
  // effective collection, media collection, size option, which both forms use for the page size.
  for (int32_t i : {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION})
    m_oPaperIdentifier.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  m_pProductData = pProductData;
}

UIPaperSummaryGenerator::~UIPaperSummaryGenerator() = default;

SettingIdentifier UIPaperSummaryGenerator::under(int32_t iFeature) const {
  SettingIdentifier o = m_context.GetFeatureIdWithContextRef();
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
  return o;
}

// Builds a path inside the media collection whether or not the context already ends there. A
// context X gives X / media col / feature, and a context X / media col gives the same path, where
// an unconditional push would name the collection twice.
SettingIdentifier UIPaperSummaryGenerator::inMediaCol(int32_t iFeature) const {
  SettingIdentifier o = m_context.GetFeatureIdWithContextRef();
  if (o.GetLeafFeatureEnum() != DM::FEAT_MEDIA_COL) o.PushFeature(DM::FEAT_MEDIA_COL);
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
  return o;
}

// Appends one line for the paper type, ended by a line break; for tab stock the number of tabs in
// the set follows in parentheses, where the device supports that count.
void UIPaperSummaryGenerator::addPaperType(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix) {
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  const UISummaryItemRecord* kpItem = findItem(keLeaf);
  ValueId oValue;
  if (kpItem != nullptr) {
    const CXString kcsLabel = labelOf(kpItem, keLeaf, true);
    readOption(oSetting, oValue);
    // Leaves before the line break is added, so an unspecified type that is not to be shown adds
    // nothing, not even an empty line.
    if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED && !m_fShowUnspecified) return;
    rcsText += csPrefix + kcsLabel + labelSeparator(kcsLabel) + valueText(kpItem, oValue, true);
  } else {
    X_ASSERT((false), u"SummaryGenerator unable to find feature data for requested feature");
  }
  if (isTabStock(static_cast<int32_t>(oValue.GetValueEnum()))) {
    // generateSummary passes a path three features below the context (effective col, media col,
    // media type). Three steps up lead back to the context, so the count is read from the media
    // collection directly under it, not from the effective one.
    SettingIdentifier oCount = oSetting.GetContextCopy().GetContextCopy().GetContextCopy();
    oCount.PushFeature(DM::FEAT_MEDIA_COL);
    oCount.PushFeature(DM::FEAT_MEDIA_ORDER_COUNT);
    if (m_pFeatureServices->IsFeatureSupported(oCount, true)) {
      CXString csCount;
      addIntegerValue(csCount, oCount);
      rcsText += CXString(u" (") + csCount + u")";
    }
  }
  rcsText += u"\r\n";
}

CXString UIPaperSummaryGenerator::generateSummary() {
  CXString csText;
  if (m_pFeatureServices == nullptr) return csText;
  const CXString kcsDash(u"-");
  // These facts are read on the first call and kept for the life of the object, so a later change
  // to them is not noticed. Everything after this block is read anew on each call.
  if (!m_fFactsRead) {
    SettingIdentifier oColor = m_context.GetFeatureIdWithContextRef(), oWeight = m_context.GetFeatureIdWithContextRef();
    oColor.PushFeature(DM::FEAT_MEDIA_COL).PushFeature(DM::FEAT_MEDIA_COLOR);
    oWeight.PushFeature(DM::FEAT_MEDIA_COL).PushFeature(DM::FEAT_MEDIA_WEIGHT_METRIC);
    m_fMediaColorSupported = m_pFeatureServices->IsFeatureSupported(oColor, true);
    m_fMediaWeightSupported = m_pFeatureServices->IsFeatureSupported(oWeight, true);
    ValueId oFamily;
    const SettingIdentifier koFamily(DM::FEAT_PRINTER_CONTROLLER_FAMILY);
    if (m_pFeatureServices->IsFeatureSupported(koFamily, true)) readOption(koFamily, oFamily);
    m_eControllerFamily = oFamily.GetValueEnum();
    m_fInsertSheetsSupported =
        m_pFeatureServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_PAGE_INSERT), true);
    m_fFactsRead = true;
  }
  ValueId oKeyName;
  bool fByName = false;
  if (m_pFeatureServices->IsFeatureSupported(under(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), true)) {
    readOption(under(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), oKeyName);
    if (m_pFeatureServices->IsFeatureSupported(under(DM::FEAT_USE_MEDIA_BY_NAME), true))
      m_pFeatureServices->GetBooleanFeature(under(DM::FEAT_USE_MEDIA_BY_NAME)).GetValue(fByName, DM::E_ASSERT_IF_UNSUPPORTED);
  }
  const int32_t kiKey = static_cast<int32_t>(oKeyName.GetValueEnum());
  // Paper counts as loose when its key is the post-fuser inserter or unspecified, or when it is
  // chosen by name.
  const bool kfLoosePaper = kiKey == DM::VAL_MEDIA_POST_FUSER_INSERTER || kiKey == DM::VAL_UNSPECIFIED || fByName;
  const bool kfCatalog =
      m_pFeatureServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true);
  // The Quillon family takes the attribute view whatever the key. Other families need both the
  // catalog and a key that is not loose: with the catalog and the inserter key, kfLoosePaper is
  // true and the dash form below is used.
  const bool kfAttributeView = m_eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON || (kfCatalog && !kfLoosePaper);
  // A tray the job does not name keeps a value but is not specified (the
  // printer's default tray, as the paper menu checks it): no tray line.
  const auto kTray = [&]() {
    ValueId o;
    if (!m_pFeatureServices->IsFeatureSupported(under(DM::FEAT_PRIV_UI_TRAY), true) ||
        !readOption(under(DM::FEAT_PRIV_UI_TRAY), o))
      return DM::VAL_UNSPECIFIED;
    return o.GetValueEnum();
  };
  if (kfAttributeView) {
    if (kiKey != DM::VAL_UNSPECIFIED) addFeatureAndValue(csText, under(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), CXString());
    if (kTray() != DM::VAL_UNSPECIFIED) addFeatureValue(csText, under(DM::FEAT_PRIV_UI_TRAY), true, kcsDash);
    // fByName can be true here only for the Quillon family, since it makes the paper loose and so
    // closes the catalog's way into this view. The size, color, type and weight are then left out.
    if (!fByName) {
      ValueId oTicket;
      const SettingIdentifier koTicket(DM::FEAT_SEND_ORDAN_JOB_TICKET);
      if (m_pFeatureServices->IsFeatureSupported(koTicket, true)) readOption(koTicket, oTicket);
      addPageSizeFeatureAndValue(csText, m_oPaperIdentifier, CXString());
      // With the job ticket switched off, the page size is the only one of these attributes that
      // is still written.
      if (oTicket.GetValueEnum() != DataModelIds::VAL_SEND_ORDAN_JOB_TICKET_OFF) {
        if (m_fMediaColorSupported) addFeatureAndValue(csText, inMediaCol(DM::FEAT_MEDIA_COLOR), CXString());
        SettingIdentifier oType = under(DM::FEAT_EFFECTIVE_COL);
        oType.PushFeature(DM::FEAT_MEDIA_COL).PushFeature(DM::FEAT_MEDIA_TYPE);
        addPaperType(csText, oType, CXString());
        if (m_fMediaWeightSupported) addFeatureAndValueText(csText, inMediaCol(DM::FEAT_MEDIA_WEIGHT_OPTION), CXString());
      }
    }
    // The attribute view ends here and never gets the line on covers and separators.
    return csText;
  }
  ValueId oMedia;
  if (m_pFeatureServices->IsFeatureSupported(under(DM::FEAT_MEDIA), true)) readOption(under(DM::FEAT_MEDIA), oMedia);
  // Without a specified media, the paper is described by its properties. If a tray is specified,
  // the tray and size are enough; otherwise size, color (where supported) and type are written.
  if (oMedia.GetValueEnum() == DM::VAL_UNSPECIFIED) {
    SettingIdentifier oType = under(DM::FEAT_EFFECTIVE_COL);
    oType.PushFeature(DM::FEAT_MEDIA_COL).PushFeature(DM::FEAT_MEDIA_TYPE);
    if (kTray() == DM::VAL_UNSPECIFIED) {
      addPageSizeValue(csText, m_oPaperIdentifier, true, kcsDash);
      if (m_fMediaColorSupported) addFeatureValue(csText, inMediaCol(DM::FEAT_MEDIA_COLOR), true, kcsDash);
      addFeatureValue(csText, oType, true, kcsDash);
    } else {
      addFeatureValue(csText, under(DM::FEAT_PRIV_UI_TRAY), true, kcsDash);
      addPageSizeValue(csText, m_oPaperIdentifier, true, kcsDash);
    }
  } else {
    csText += kcsDash;
    const CXString kcsName = UIDataDrivenStringGenerator::finisherSpecificStringOf(m_pStringGenerator, oMedia.GetValueEnum());
    // Building the text can change the job here: if the media has no name and there is a catalog,
    // the media setting is written to the model as the post-fuser inserter. It is then read back
    // so that the name added below belongs to the value now held.
    if (kcsName.IsEmpty() && kfCatalog) {
      m_pFeatureServices->GetOptionFeature(under(DM::FEAT_MEDIA)).SetValue(ValueId(DM::VAL_MEDIA_POST_FUSER_INSERTER), true, false);
      readOption(under(DM::FEAT_MEDIA), oMedia);
    }
    csText += UIDataDrivenStringGenerator::finisherSpecificStringOf(m_pStringGenerator, oMedia.GetValueEnum());
  }
  if (!addsCoverAndSeparatorLine()) return csText;
  bool fCovers = false;
  const SettingIdentifier koCovers(DM::FEAT_COVER_OPTIONS);
  // Cover options are consulted only on devices without page inserts; elsewhere fCovers stays
  // false.
  if (!m_fInsertSheetsSupported && m_pFeatureServices->IsFeatureSupported(koCovers, true)) {
    ValueId o;
    readOption(koCovers, o);
    fCovers = o.GetValueEnum() != DataModelIds::VAL_COVER_OPTIONS_NONE;
  }
  bool fSeparators = false;
  SettingIdentifier oTransparency = under(DM::FEAT_SEPARATOR_COL), oGlinter = under(DM::FEAT_SEPARATOR_COL);
  oTransparency.PushFeature(DM::FEAT_TRANSPARENCY_SEPARATOR);
  oGlinter.PushFeature(DM::FEAT_GLINTER_SEPARATOR);
  // The glinter separator is asked about only where the transparency separator is unsupported. One
  // that is supported but unspecified does not lead on to the glinter check.
  if (m_pFeatureServices->IsFeatureSupported(oTransparency, true)) {
    ValueId o, oJobType;
    readOption(oTransparency, o);
    // This path starts at the effective collection, not at m_context, so it reads the job's own
    // paper type. Transparency separators count only if that type is transparency.
    SettingIdentifier oJob(DM::FEAT_EFFECTIVE_COL);
    oJob.PushFeature(DM::FEAT_MEDIA_COL).PushFeature(DM::FEAT_MEDIA_TYPE);
    if (m_pFeatureServices->IsFeatureSupported(oJob, true)) readOption(oJob, oJobType);
    fSeparators = o.GetValueEnum() != DM::VAL_UNSPECIFIED && oJobType.GetValueEnum() == DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY;
  } else if (m_pFeatureServices->IsFeatureSupported(oGlinter, true)) {
    ValueId o;
    readOption(oGlinter, o);
    fSeparators = o.GetValueEnum() != DM::VAL_UNSPECIFIED;
  }
  // Covers and separators share one line: 810 is used for both together, 2934 for covers alone and
  // 1625 for separators alone. With neither, nothing is added.
  if (fCovers)
    csText += kcsDash + TextResourceLoader::LoadStringW(fSeparators ? 810 : 2934);
  else if (fSeparators)
    csText += kcsDash + TextResourceLoader::LoadStringW(1625);
  return csText;
}

CXString UISPPaperSummaryGenerator::generateSummary() {
  CXString cs = UIPaperSummaryGenerator::generateSummary();
  // The text can be empty when there are no feature services or when the attribute view had
  // nothing to write. Without a string generator it stays empty.
  if (cs.IsEmpty() && m_pStringGenerator != nullptr) cs = m_pStringGenerator->generateUnspecifiedString(m_context, false, nullptr);
  return cs;
}
