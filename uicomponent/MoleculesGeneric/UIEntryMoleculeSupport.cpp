#include "UIEntryMoleculeSupport.h"

#include <string>

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "RangeCapability.h"
#include "SettingIdentifier.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIToolTips.h"
#include "DialogConversion.h"
#include "UIControl.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiWindows.h"

UIFeatureFacts UIEntryMoleculeSupport::readFacts(DataModelFeatureServices* pServices,
                                                 const SettingIdentifier& kroFeature) {
  UIFeatureFacts o;
  if (pServices == nullptr || kroFeature.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) return o;
  try {
    OdqUniquePtr<FeatureRef> apo = pServices->GetFeature(kroFeature);
    if (!apo) return o;
    o.iKind = apo->GetFeatureRefType();
    o.fSpecified = apo->IsSpecified();
    OdqUniquePtr<CapabilitiesNode> apoCaps = apo->GetCapabilities();
    if (!apoCaps) return o;
    o.fKnown = true;
    o.fRequired = apoCaps->IsRequired();
    o.fReadOnly = apoCaps->IsReadOnly() && !apoCaps->IsStateOnlyFeature();
    const InterpretedState& krState = apoCaps->GetInterpretedState();
    o.fDisabled = krState.IsDisabled();
    o.fCleared = krState.IsCleared();
    o.fHidden = krState.IsHidden();
  } catch (const std::exception&) {
    // A feature the model cannot answer for shows as enabled and empty.
  }
  return o;
}

bool UIEntryMoleculeSupport::integerRange(DataModelFeatureServices* pServices, const SettingIdentifier& kroFeature,
                                          int& riLow, int& riHigh) {
  if (pServices == nullptr || kroFeature.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) return false;
  try {
    OdqUniquePtr<RangeCapability> apo = pServices->GetIntegerFeature(kroFeature).GetRangeCapabilities();
    if (!apo || apo->GetNumberOfValues() < 1) return false;
    const RangeOfInteger koRange = apo->GetLargestAndSmallestRangeValues();
    riLow = koRange.GetLowerBound();
    riHigh = koRange.GetUpperBound();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

CXString UIEntryMoleculeSupport::definitionText(UIDataDrivenStringGenerator* pGenerator,
                                                const ListOfFeaturesRef& kroContext, UITextField text,
                                                int32_t iRequest, int32_t iFeature) {
  CXString cs = UIDecodeTextField(text);
  if (iRequest != 0 && pGenerator != nullptr) cs = pGenerator->generateString(kroContext, cs, iRequest, iFeature);
  return cs;
}

void UIEntryMoleculeSupport::addToolTip(UIToolTips* pToolTips, HWND hwndTool, int32_t iStringId) {
  if (pToolTips == nullptr || hwndTool == nullptr || iStringId == 0) return;
  pToolTips->AddToolAndTipMessage(hwndTool, TextResourceLoader::GetInstance(), iStringId);
}

void UIEntryMoleculeSupport::addCheckBoxTip(UIToolTips* pToolTips, UIServices& roServices, UIControl& roCheckBox,
                                            int32_t iStringId, const CXString& krcsText, HFONT hFont) {
  if (pToolTips == nullptr || roServices.getDialogConversion() == nullptr) return;
  const SIZE kBox = roCheckBox.getDimensionInPixels();
  const LONG klMark = roServices.getDialogConversion()->dialogUnitsToPixels(SIZE{10, 8}).cx;
  pToolTips->AddToolTipAndTruncatedLabel(6, roCheckBox.getHwnd(), iStringId, SIZE{kBox.cx - klMark, kBox.cy}, krcsText,
                                         hFont);
}

CXString UIEntryMoleculeSupport::windowText(HWND hwnd) {
  if (hwnd == nullptr) return CXString();
  const int cch = GetWindowTextLengthW(hwnd);
  std::u16string str(static_cast<size_t>(cch > 0 ? cch : 0) + 1, u'\0');
  const int cchRead = GetWindowTextW(hwnd, str.data(), cch + 1);
  str.resize(static_cast<size_t>(cchRead > 0 ? cchRead : 0));
  return CXString(str.c_str());
}

void UIEntryMoleculeSupport::setWindowText(HWND hwnd, const CXString& krcs) {
  if (hwnd != nullptr) SetWindowTextW(hwnd, krcs.GetLpcwstr());
}

bool UIEntryMoleculeSupport::isBlank(const CXString& krcs) {
  for (const WCHAR* p = krcs.GetLpcwstr(); *p != 0; ++p)
    if (*p != u' ' && *p != u'\t') return false;
  return true;
}
