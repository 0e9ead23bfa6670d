/*
 * Turns the current settings into the lines of a summary text. A control data item names a
 * feature, which is resolved against m_context into a setting identifier; the feature services
 * give its value, and the item together with the string generator gives the words. generateSummary
 * walks the items and hands integers, strings and Booleans to the add operations, which append to
 * the caller's text and leave it as it was when they have nothing to write. m_fShowUnspecified
 * steers several of these forms, so it must be set before the text is built. The read and add
 * operations expect non-null feature services.
 */
#include "UISummaryGenerator.h"

#include "BooleanFeatureRef.h"
#include "DataModelIds.h"
#include "DimensionFeatureRef.h"
#include "ExceptionClasses.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "MediaHandler.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSize.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEntryControlData.h"
#include "UIFeatureObserverData.h"
#include "UISummaryGeneratorHelper.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// A media type listed here makes addFeatureValue strip "..." from its text and look for an order
// count to add in brackets.
constexpr int32_t kSumTabStocks[] = {DM::VAL_MEDIA_TYPE_PRE_CUT_TABS,
                                     DM::VAL_MEDIA_TYPE_ORDERED_STOCK,
                                     DM::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED,
                                     DM::VAL_MEDIA_TYPE_ORDERED_TEXTURED,
                                     DM::VAL_MEDIA_TYPE_CARDSTOCK_PRE_CUT_TABS,
                                     DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS,
                                     DM::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS};
// Sizes that addPageSizeValue writes by the value's own display string instead of asking the media
// handler for a page size.
constexpr int32_t kSumOwnNameSizes[] = {DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_MEDIA_SIZE_OPTION_ALL_PAPER_SIZES, DM::VAL_MEDIA_SIZE_OPTION_SEF_PAPER_ONLY,
                                        DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM};
// Text resource numbers. The last one serves unspecified integers and is also what unspecifiedText
// falls back on without a string generator.
constexpr UINT kSumStapleUnspecifiedText = 1006, kSumStapleText = 487, kSumIntegerUnspecifiedText = 2685;

bool SumIsOneOf(int32_t i, std::initializer_list<int32_t> il) {
  for (int32_t k : il)
    if (k == i) return true;
  return false;
}

// The fold types' own names (C-fold, Z-fold, bi-fold multiple).
CXString SumFoldDisplayString(DataModelFeatureServices& ro, int32_t iValue) {
  // Any value other than the first two gets the bi-fold multiple name, so callers must check the
  // value before they come here.
  return iValue == DM::VAL_UI_FINSHING_FOLD_1000   ? UIDataDrivenStringGenerator::GetCFoldDisplayString(ro)
         : iValue == DM::VAL_UI_FINSHING_FOLD_1001 ? UIDataDrivenStringGenerator::GetZFoldDisplayString(ro)
                                       : UIDataDrivenStringGenerator::GetBiFoldMultipleDisplayString(ro);
}

}  // namespace

// The three pointers are kept as given and not owned. Null control data or null feature services
// make generateSummary and entries return empty results.
UISummaryGenerator::UISummaryGenerator(const UISummaryControlData* pControlData,
                                       DataModelFeatureServices* pFeatureServices,
                                       UIDataDrivenStringGenerator* pStringGenerator,
                                       const ListOfFeaturesRef& kroContext, int iKind)
    : m_pControlData(pControlData),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_context(kroContext),
      m_oAuxiliary(DM::CAPTYPE_NO_MORE_ENUMS),
      m_pRequestProcessor(new UINeedsToExistOrObserveRequestProcessor(pFeatureServices)),
      m_iKind(iKind),
      m_oSummaryFeature(DM::FEAT_ANY) {}

// The request processor is the one object owned here. The class deletes its copy operations, so
// two generators cannot free the same one.
UISummaryGenerator::~UISummaryGenerator() { delete m_pRequestProcessor; }

CXString UISummaryGenerator::labelSeparator(const CXString& krcsLabel) {
  // The length test comes first so that an empty label is never indexed at -1; it gets ": " like a
  // label without a colon.
  const int kcch = krcsLabel.GetLength();
  return CXString(kcch > 0 && krcsLabel[kcch - 1] == u':' ? u" " : u": ");
}

const UISummaryItemRecord* UISummaryGenerator::findItem(DM::tagFeatureEnum eFeature) const {
  // Null control data looks the same to callers as a feature without an item, so they have one
  // case to handle.
  if (m_pControlData == nullptr) return nullptr;
  return m_pControlData->findItemForFeature(m_context, static_cast<int32_t>(eFeature));
}

CXString UISummaryGenerator::itemLabel(const UISummaryItemRecord* pItem, DM::tagFeatureEnum eFeature, bool fFallback) {
  // A null item gives an empty label, which the fallback below can still replace with the
  // feature's keyword.
  CXString cs = pItem != nullptr ? UIDecodeTextField(pItem->label) : CXString();
  if (cs.IsEmpty() && fFallback) cs = FeatureId(eFeature).GetUniqueName();
  return cs;
}

CXString UISummaryGenerator::itemValueText(UIDataDrivenStringGenerator* pStringGenerator,
                                           const ListOfFeaturesRef& kroContext, const UISummaryItemRecord* pItem,
                                           const ValueId& kroValue, bool fFallback) {
  // Stays empty when the item or the generator is null, so that these cases reach the display
  // string fallback in the same way as a generator that finds no text.
  CXString cs;
  // The item's own texts of its values make its feature-observer data.
  if (pItem != nullptr && pStringGenerator != nullptr) {
    std::vector<UIFeatureObserverData::ValueEntry> v;
    // The pointer test in the condition covers an item that has a count but no array.
    for (int32_t i = 0; i < pItem->iValueTextCount && pItem->pValueTexts != nullptr; ++i)
      v.push_back(UIFeatureObserverData::ValueEntry{pItem->pValueTexts[i].iValue, pItem->pValueTexts[i].text,
                                                    pItem->pValueTexts[i].iStringRequest});
    // The observer data is a local object built anew for each call; the generator gets its address
    // for the duration of generateString. An item without value texts still passes data, with an
    // empty list.
    const UIFeatureObserverData koData(std::move(v));
    cs = pStringGenerator->generateString(kroContext, &koData, kroValue.GetValueEnum());
  }
  if (cs.IsEmpty() && fFallback) cs = kroValue.GetDisplayString();
  return cs;
}

CXString UISummaryGenerator::labelOf(const UISummaryItemRecord* pItem, DM::tagFeatureEnum eFeature,
                                     bool fFallback) const {
  return itemLabel(pItem, eFeature, fFallback);
}

CXString UISummaryGenerator::valueText(const UISummaryItemRecord* pItem, const ValueId& kroValue,
                                       bool fFallback) const {
  return itemValueText(m_pStringGenerator, m_context, pItem, kroValue, fFallback);
}

const UISummaryItemRecord* UISummaryGenerator::requestedItem(DM::tagFeatureEnum eFeature) {
  // A null result has two meanings: the item is missing, which is reported, or its request refuses
  // the line, which is silent. Callers add nothing in both cases.
  const UISummaryItemRecord* kpItem = findItem(eFeature);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"SummaryGenerator unable to find feature data for requested feature");
    return nullptr;
  }
  return passesRequest(kpItem) ? kpItem : nullptr;
}

bool UISummaryGenerator::passesRequest(const UISummaryItemRecord* pItem) {
  // Request 0 means no condition. Any other request is put to the processor for the item's own
  // feature reference under m_context, not for the setting that the caller of an add operation
  // passed.
  if (pItem == nullptr || pItem->iRequest == 0) return true;
  return m_pRequestProcessor->processSummaryRequest(makeSettingIdentifierFromReference(m_context, pItem->feature),
                                                    pItem->iRequest);
}

MediaHandler* UISummaryGenerator::mediaHandler() const {
  // The media handler is reached through a second interface of the services object. The cast gives
  // null for null services and for services without that interface, so callers must test the
  // result.
  auto* p = dynamic_cast<SourceDataIntegratorInterfaces*>(m_pFeatureServices);
  return p != nullptr ? &p->GetMediaHandler() : nullptr;
}

bool UISummaryGenerator::isTabStock(int32_t iValue) {
  for (int32_t i : kSumTabStocks)
    if (i == iValue) return true;
  return false;
}

CXString UISummaryGenerator::pageSizeName(DataModelFeatureServices* pFeatureServices, const ValueId& kroValue) {
  CXString cs;
  // Services that are null or lack the interface skip this step, and an empty page size name is
  // treated alike: both end at the value's display string.
  if (auto* p = dynamic_cast<SourceDataIntegratorInterfaces*>(pFeatureServices))
    cs = p->GetMediaHandler().GetPageSize(kroValue).GetDisplayString();
  if (cs.IsEmpty()) cs = kroValue.GetDisplayString();
  return cs;
}

CXString UISummaryGenerator::unspecifiedText() const {
  return m_pStringGenerator != nullptr ? m_pStringGenerator->generateUnspecifiedString(m_context, false, nullptr)
                                       : TextResourceLoader::LoadStringW(kSumIntegerUnspecifiedText);
}

bool UISummaryGenerator::readOption(const SettingIdentifier& kroSetting, ValueId& roValue) const {
  // A definition that puts another kind of feature where a form reads an
  // option is misuse: reported, and the setting counts as unspecified, so
  // that the sheet stays usable.
  try {
    // The bool tells whether a value was read, but most callers here ignore it and test roValue
    // instead.
    return m_pFeatureServices->GetOptionFeature(kroSetting).GetValue(roValue, DM::E_ASSERT_IF_UNSUPPORTED);
  } catch (const ExceptionFeatureIsOfADifferentType&) {
    X_ASSERT((false), u"Summary item %d is not an option feature", static_cast<int>(kroSetting.GetLeafFeatureEnum()));
    // Clears whatever the caller had in roValue, so that those who look at the value alone also
    // see no setting. Exceptions of other types pass through to the caller.
    roValue = ValueId();
    return false;
  }
}

std::vector<UISummaryGenerator::SummaryEntry> UISummaryGenerator::entries() {
  std::vector<SummaryEntry> v;
  if (m_pControlData == nullptr || m_pFeatureServices == nullptr) return v;
  const UISummaryRecord& krKind = m_pControlData->kind();
  for (int32_t i = 0; i < krKind.iItemCount && krKind.pItems != nullptr; ++i) {
    SettingIdentifier oSetting = makeSettingIdentifierFromReference(m_context, krKind.pItems[i].feature);
    OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(oSetting);
    // Same filter as in generateSummary: a feature that cannot be fetched or is not supported is
    // dropped without a report.
    if (!apo || !m_pFeatureServices->IsFeatureSupported(oSetting, true)) continue;
    // The feature object is released at the end of this pass, so its type is noted now. The
    // identifier is moved into the entry last, after its final use; pItem points into the control
    // data, which must outlive the entries.
    const int kiType = static_cast<int>(apo->GetFeatureRefType());
    v.push_back(SummaryEntry{&krKind.pItems[i], std::move(oSetting), kiType});
  }
  return v;
}

SettingIdentifier UISummaryGenerator::underContext(int32_t iFeature) const {
  SettingIdentifier o = m_context.GetFeatureIdWithContextRef();
  o.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
  return o;
}

int32_t UISummaryGenerator::optionValue(const SettingIdentifier& kroSetting) const {
  ValueId o;
  // Support is tested before the read because GetValue is called with E_ASSERT_IF_UNSUPPORTED.
  // Without support the default ValueId is returned.
  if (m_pFeatureServices->IsFeatureSupported(kroSetting, true)) readOption(kroSetting, o);
  return static_cast<int32_t>(o.GetValueEnum());
}

bool UISummaryGenerator::isSupported(const SettingIdentifier& kroSetting) const {
  return m_pFeatureServices->IsFeatureSupported(kroSetting, true);
}

bool UISummaryGenerator::isDimensionSpecified(const SettingIdentifier& kroSetting) const {
  // The order matters: the dimension feature is fetched only once the setting is known to be
  // supported.
  return m_pFeatureServices->IsFeatureSupported(kroSetting, true) &&
         m_pFeatureServices->GetDimensionFeature(kroSetting).IsSpecified();
}

CXString UISummaryGenerator::optionLine(const SettingIdentifier& kroSetting, int32_t iValue) const {
  const UISummaryItemRecord* kpItem = findItem(kroSetting.GetLeafFeatureEnum());
  // Unlike the add operations, this does not report a missing item. The value comes from the
  // caller and is not read from the model, so a line can be made for a value other than the
  // current one.
  if (kpItem == nullptr) return CXString();
  const CXString kcsLabel = labelOf(kpItem, kroSetting.GetLeafFeatureEnum(), false);
  return kcsLabel + labelSeparator(kcsLabel) + valueText(kpItem, ValueId(static_cast<DM::tagValueEnum>(iValue)), false) +
         u"\r\n";
}

CXString UISummaryGenerator::unspecifiedRequestText() const {
  // Without a generator this gives an empty text, whereas unspecifiedText falls back on a resource
  // string.
  if (m_pStringGenerator == nullptr) return CXString();
  return m_pStringGenerator->generateString(m_context, TextResourceLoader::LoadStringW(4244), 1, 1);
}

CXString UISummaryGenerator::amountText(const SettingIdentifier& kroSetting) const {
  return UISummaryGeneratorHelper(m_pControlData, m_pFeatureServices, m_pStringGenerator, m_context)
      .generateImageShiftString(kroSetting);
}

CXString UISummaryGenerator::generateSummary() {
  CXString csText;
  if (m_pControlData == nullptr || m_pFeatureServices == nullptr) return csText;
  const UISummaryRecord& krKind = m_pControlData->kind();
  for (int32_t i = 0; i < krKind.iItemCount && krKind.pItems != nullptr; ++i) {
    const SettingIdentifier koSetting = makeSettingIdentifierFromReference(m_context, krKind.pItems[i].feature);
    OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(koSetting);
    // Support is settled here for all types, before any value is read.
    if (!apo || !m_pFeatureServices->IsFeatureSupported(koSetting, true)) continue;
    switch (apo->GetFeatureRefType()) {
      case FEATURE_REF_OPTION_FEATURE: {
        ValueId oValue;
        // Options are written directly, not through addFeatureAndValue: neither the item's request
        // nor m_fShowUnspecified is consulted, and there are no fallbacks. An option whose label
        // and value texts are both empty therefore gives the line ": ".
        readOption(koSetting, oValue);
        // The texts come from the item found by leaf feature and context, not straight from
        // pItems[i].
        const UISummaryItemRecord* kpItem = findItem(koSetting.GetLeafFeatureEnum());
        if (kpItem == nullptr) break;
        const CXString kcsLabel = labelOf(kpItem, koSetting.GetLeafFeatureEnum(), false);
        csText += kcsLabel + labelSeparator(kcsLabel) + valueText(kpItem, oValue, false) + u"\r\n";
        break;
      }
      case FEATURE_REF_INTEGER_FEATURE:
        // This path does check the item's request and m_fShowUnspecified, unlike the option case
        // above.
        addIntegerFeatureAndValue(csText, koSetting);
        break;
      case FEATURE_REF_STRING_FEATURE:
        addStringValue(csText, koSetting);
        break;
      case FEATURE_REF_BOOLEAN_FEATURE:
        addBooleanFeature(csText, koSetting, CXString());
        break;
      // Other feature types, such as dimensions, have no form in the generic summary and add
      // nothing.
      default:
        break;
    }
  }
  return csText;
}

void UISummaryGenerator::addFeatureValue(CXString& rcsText, SettingIdentifier oSetting, bool fUnspecifiedWithLabel,
                                         CXString csPrefix) {
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  const UISummaryItemRecord* kpItem = findItem(keLeaf);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"SummaryGenerator unable to find feature data for requested feature");
    return;
  }
  ValueId oValue;
  readOption(oSetting, oValue);
  const int32_t kiValue = static_cast<int32_t>(oValue.GetValueEnum());
  // The two "use ready" values are treated like an unspecified one: without fUnspecifiedWithLabel
  // they add nothing. With it addFeatureAndValue decides, and since that tests m_fShowUnspecified
  // for VAL_UNSPECIFIED alone, a "use ready" value is written even while the flag is cleared.
  if (kiValue == DM::VAL_UNSPECIFIED || kiValue == DM::VAL_MEDIA_COLOR_USE_READY ||
      kiValue == DM::VAL_MEDIA_TYPE_USE_READY) {
    if (fUnspecifiedWithLabel) addFeatureAndValue(rcsText, oSetting, csPrefix);
    return;
  }
  CXString csValue;
  // These three folds take their names from the string generator class and bypass the item's own
  // value texts; other folds go through valueText below.
  if (keLeaf == DM::FEAT_UI_FINSHING_FOLD && m_pFeatureServices != nullptr &&
      SumIsOneOf(kiValue, {DM::VAL_UI_FINSHING_FOLD_1000, DM::VAL_UI_FINSHING_FOLD_1001, DM::VAL_UI_FINSHING_FOLD_BIFOLD_MULTI_STAPLE})) {
    csValue = SumFoldDisplayString(*m_pFeatureServices, kiValue);
  } else if (keLeaf == DM::FEAT_UI_FINSHING_SIMPLE_STAPLE && kiValue == DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2002) {
    ValueId oPosition;
    // The position is read by its feature alone, without the context of oSetting. It chooses
    // between two fixed texts, and the return skips the tab stock step.
    readOption(SettingIdentifier(DM::FEAT_STAPLE_POSITION), oPosition);
    rcsText += csPrefix +
               TextResourceLoader::LoadStringW(oPosition.GetValueEnum() == DM::VAL_UNSPECIFIED ? kSumStapleUnspecifiedText
                                                                                              : kSumStapleText) +
               u"\r\n";
    return;
  } else {
    csValue = valueText(kpItem, oValue, true);
  }
  if (isTabStock(kiValue)) {
    // Removes the dots before the count is added: "Tabs..." with a count of 5 becomes "Tabs (5)".
    csValue.Replace(u"...", u"");
    // The count's setting is derived from the media type's: the context is taken three times, then
    // the two features are pushed. This depends on how deep oSetting is nested, so a caller with
    // another nesting would address another setting.
    SettingIdentifier oCount = oSetting.GetContextCopy().GetContextCopy().GetContextCopy();
    oCount.PushFeature(DM::FEAT_MEDIA_COL);
    oCount.PushFeature(DM::FEAT_MEDIA_ORDER_COUNT);
    if (m_pFeatureServices->IsFeatureSupported(oCount, true)) {
      CXString csCount;
      // addIntegerValue writes no line end, which lets the number stand inside the brackets.
      addIntegerValue(csCount, oCount);
      csValue += CXString(u" (") + csCount + u")";
    }
  }
  rcsText += csPrefix + csValue + u"\r\n";
}

void UISummaryGenerator::addSpecifiedFeatureValue(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix) {
  // With false, unspecified and "use ready" values add nothing, whatever m_fShowUnspecified says.
  addFeatureValue(rcsText, std::move(oSetting), false, std::move(csPrefix));
}

void UISummaryGenerator::addFeatureAndValue(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix) {
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  // The request is checked before the value is read, so a refused line costs no read.
  const UISummaryItemRecord* kpItem = requestedItem(keLeaf);
  if (kpItem == nullptr) return;
  const CXString kcsLabel = labelOf(kpItem, keLeaf, true);
  ValueId oValue;
  readOption(oSetting, oValue);
  // When the flag is set, the wording of an unspecified value comes from valueText like that of
  // any other value, not from unspecifiedText.
  if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED && !m_fShowUnspecified) return;
  rcsText += csPrefix + kcsLabel + labelSeparator(kcsLabel) + valueText(kpItem, oValue, true) + u"\r\n";
}

void UISummaryGenerator::addIntegerFeatureAndValue(CXString& rcsText, SettingIdentifier oSetting) {
  // Tested first, so that an unsupported setting returns quietly and does not reach the missing
  // item report in requestedItem.
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return;
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  const UISummaryItemRecord* kpItem = requestedItem(keLeaf);
  if (kpItem == nullptr) return;
  const CXString kcsLabel = labelOf(kpItem, keLeaf, true);
  int i = 0;
  // With the label "Copies" and the value 12 this adds "Copies: 12" and a line end. An unspecified
  // integer gets text 2685 in place of the number, or no line when the flag is cleared.
  if (m_pFeatureServices->GetIntegerFeature(oSetting).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED))
    rcsText += kcsLabel + labelSeparator(kcsLabel) + CXString::FormatString(u"%d\r\n", i);
  else if (m_fShowUnspecified)
    rcsText += kcsLabel + labelSeparator(kcsLabel) + TextResourceLoader::LoadStringW(kSumIntegerUnspecifiedText) +
               u"\r\n";
}

void UISummaryGenerator::addIntegerValue(CXString& rcsText, SettingIdentifier oSetting) {
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return;
  // The item supplies no text here, but it must exist: a feature outside the control data is
  // reported and adds nothing.
  if (findItem(oSetting.GetLeafFeatureEnum()) == nullptr) {
    X_ASSERT((false), u"SummaryGenerator unable to find feature data for requested feature");
    return;
  }
  int i = 0;
  // An unspecified integer adds nothing, even while m_fShowUnspecified is set.
  if (m_pFeatureServices->GetIntegerFeature(oSetting).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED))
    rcsText += CXString::FormatString(u"%d", i);
}

void UISummaryGenerator::addBooleanFeature(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix) {
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return;
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  const UISummaryItemRecord* kpItem = findItem(keLeaf);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"SummaryGenerator unable to find feature data for requested feature");
    return;
  }
  const CXString kcsLabel = labelOf(kpItem, keLeaf, true);
  bool f = false;
  // Both conditions are needed: GetValue says that there is a value, f says that it is on. Off and
  // unspecified look the same in the summary, and m_fShowUnspecified plays no part.
  if (m_pFeatureServices->GetBooleanFeature(oSetting).GetValue(f, DM::E_ASSERT_IF_UNSUPPORTED) && f)
    rcsText += csPrefix + kcsLabel + u"\r\n";
}

void UISummaryGenerator::addStringValue(CXString& rcsText, SettingIdentifier oSetting) {
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return;
  CXString cs;
  // No item is looked up, so there is no label and no report. A string that is specified but empty
  // still adds its line end.
  if (m_pFeatureServices->GetStringFeature(oSetting).GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED))
    rcsText += cs + u"\r\n";
}

void UISummaryGenerator::addPageSizeValue(CXString& rcsText, SettingIdentifier oSetting, bool fUnspecifiedWithLabel,
                                          CXString csPrefix) {
  ValueId oValue;
  readOption(oSetting, oValue);
  const int32_t kiValue = static_cast<int32_t>(oValue.GetValueEnum());
  // No item is needed for this form; the name comes from the value or the media handler.
  if (kiValue != DM::VAL_UNSPECIFIED) {
    bool fOwnName = false;
    for (int32_t i : kSumOwnNameSizes) fOwnName = fOwnName || i == kiValue;
    rcsText += csPrefix + (fOwnName ? oValue.GetDisplayString() : pageSizeName(oValue)) + u"\r\n";
    return;
  }
  if (!m_fShowUnspecified) return;
  // The labelled form reads the setting again and writes the whole line itself, so nothing may be
  // appended before it is called.
  if (fUnspecifiedWithLabel)
    addPageSizeFeatureAndValue(rcsText, std::move(oSetting), std::move(csPrefix));
  else
    rcsText += csPrefix + unspecifiedText() + u"\r\n";  // a line like every other
}

void UISummaryGenerator::addPageSizeFeatureAndValue(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix) {
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  const UISummaryItemRecord* kpItem = findItem(keLeaf);
  // A missing item is not reported in this form. The label is then empty and the line begins with
  // the prefix and ": ".
  const CXString kcsLabel = kpItem != nullptr ? labelOf(kpItem, keLeaf, true) : CXString();
  ValueId oValue;
  readOption(oSetting, oValue);
  if (oValue.GetValueEnum() != DM::VAL_UNSPECIFIED) {
    // Mixed sizes is the one value taken by its display string here; the others in
    // kSumOwnNameSizes go through pageSizeName.
    const CXString kcsName =
        oValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES ? oValue.GetDisplayString() : pageSizeName(oValue);
    rcsText += csPrefix + kcsLabel + labelSeparator(kcsLabel) + kcsName + u"\r\n";
  } else if (m_fShowUnspecified) {
    rcsText += csPrefix + kcsLabel + labelSeparator(kcsLabel) + unspecifiedText() + u"\r\n";
  }
}

void UISummaryGenerator::addFeatureAndValueText(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix) {
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  const UISummaryItemRecord* kpItem = findItem(keLeaf);
  // The item may be null from here on: the label stays empty, and valueText falls back on the
  // value's display string.
  const CXString kcsLabel = kpItem != nullptr ? labelOf(kpItem, keLeaf, true) : CXString();
  ValueId oValue;
  readOption(oSetting, oValue);
  if (oValue.GetValueEnum() != DM::VAL_UNSPECIFIED)
    rcsText += csPrefix + kcsLabel + labelSeparator(kcsLabel) + valueText(kpItem, oValue, true);
  else if (m_fShowUnspecified)
    rcsText += csPrefix + kcsLabel + labelSeparator(kcsLabel) + unspecifiedText();
}

void UISummaryGenerator::addFinishingFeature(CXString& rcsText, SettingIdentifier oSetting, CXString csPrefix) {
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  // The item is needed for its request and its value texts; its label is not written, so the line
  // holds the prefix and the value.
  const UISummaryItemRecord* kpItem = requestedItem(keLeaf);
  if (kpItem == nullptr) return;
  ValueId oValue;
  readOption(oSetting, oValue);
  if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED && !m_fShowUnspecified) return;
  const CXString kcsValue =
      keLeaf == DM::FEAT_UI_FINSHING_FOLD && oValue.GetValueEnum() == DM::VAL_UI_FINSHING_FOLD_BIFOLD_MULTI_STAPLE
          ? SumFoldDisplayString(*m_pFeatureServices, DM::VAL_UI_FINSHING_FOLD_BIFOLD_MULTI_STAPLE)
          : valueText(kpItem, oValue, true);
  rcsText += csPrefix + kcsValue + u"\r\n";
}
