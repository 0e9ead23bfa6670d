/*
 * Ties one text edit, with an optional label and picture, to one model feature. The constructor
 * scans the control data for the feature and the size, initialize creates the windows, and
 * activate registers for changes and shows the current value. Model changes arrive in
 * ProcessNotification and go to updateEditFromDataModel or updateState; the user's text goes from
 * handleMessage through commitData to updateDataModel. m_featureKind decides in both directions
 * whether the text is handled as a number, as passcode bytes or as a string. m_fWriting keeps a
 * write from starting another one through the notifications it raises.
 */
#include "UIEditMolecule.h"
#include "DataModelIds.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIMoleculePicture.h"

#include "InfoButton.h"

#include <algorithm>

#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PasscodeModelRules.h"
#include "ProductData.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "StringCapability.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIEntryMoleculeSupport.h"
#include "UIEventProcessor.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UiRangeControls.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr DM::EventEnum kEditEventValidate = static_cast<DM::EventEnum>(21024);  // EVENT_DRIVER_UI_VALIDATE
constexpr unsigned int kEditFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
constexpr int kEditMoleculeType = 13;
constexpr int32_t kEditSavePasswordPath[] = {202, 203, 640};  // job-save-disposition / save-info / save-password
// The count must match the number of entries in the path above.
constexpr UIFeaturePathRecord kEditSavePasswordPathRecord = {kEditSavePasswordPath, 3};
// The label is created 8 high, so an edit placed 9 below the molecule's top clears it by one unit.
constexpr int kEditLabelOffset = 9;
constexpr size_t kEditFaceNameRoom = 25;  // the face name's room, terminator included

// The passcode rules the model gives for a passcode (bytes) feature, with
// the defaults of the passcode services.
bool EditPasscodeRule(DataModelFeatureServices* pServices, int32_t iFeature, PasscodeModelRules::RuleEnum eRule,
                      LONG& rlLength, CXString& rcsCharacters) {
  // The length and the digits are filled in before the model is asked. Callers ignore the result
  // and go on with what the two outputs hold, so each path has to set both.
  PasscodeModelRules::KindEnum eKind;
  if (iFeature == DM::FEAT_JOB_PASSWORD || iFeature == DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE) {
    eKind = PasscodeModelRules::KIND_SECURE_PRINT;
    rlLength = 12;
  } else if (iFeature == DM::FEAT_SAVE_PASSWORD || iFeature == DM::FEAT_PRIV_UI_SAVE_PASSCODE) {
    eKind = PasscodeModelRules::KIND_SAVED_JOB;
    rlLength = 20;
  } else {
    X_UNREACHABLE();
    rlLength = 12;
    rcsCharacters = CXString(u"0123456789");
    return false;
  }
  rcsCharacters = CXString(u"0123456789");
  // Without services the defaults stand: a job password, for example, gets 12 characters out of
  // the ten digits.
  if (pServices == nullptr) return false;
  return PasscodeModelRules::GetRule(*pServices, eKind, eRule, rlLength, rcsCharacters);
}

}  // namespace

UIEditMolecule::UIEditMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_featureId(DM::FEAT_ANY) {
  // The qualified call names this class's own version; an override in a derived class could not
  // run here, since that part of the object does not exist yet.
  UIEditMolecule::doConstruction();
  m_pRequestProcessor = std::make_unique<UINeedsToExistOrObserveRequestProcessor>(m_pFeatureServices);
}

// Takes down the windows before the font they draw with. Only the font made in createEdit belongs
// to the molecule; the one passed to initialize is not deleted here.
UIEditMolecule::~UIEditMolecule() {
  deleteInfoButton();
  m_pEditControl.reset();
  m_pLabel.reset();
  m_pImageControl.reset();
  // The face-name font outlives its edit only until here.
  if (m_hEditFont != nullptr) DeleteObject(m_hEditFont);
}

// Works on the control data alone and creates no window, so feature, kind and size are known
// before initialize. It leaves everything unset when there is no molecule data.
void UIEditMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  int iWidth = 0, iHeight = 0, iImageHeight = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) {
      m_fHasLabel = true;
    } else if (krap->getKind() == 18) {
      m_fHasImage = true;
      m_pImageControlData = krap.get();
      if (const UIImageControlData* kp = UIMoleculePicture::imageData(krap.get())) iImageHeight = kp->kind().iHeight;
    } else if (const auto* pEdit = dynamic_cast<const UIEditControlData*>(krap.get())) {
      iWidth = pEdit->getWidth();
      iHeight = pEdit->getHeight();
      m_featureId = makeSettingIdentifierFromReference(getContext(), pEdit->getFeature());
      const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
      // A kind of 0 tells nothing about the feature, so m_featureKind then keeps its earlier
      // value.
      if (koFacts.iKind != 0) m_featureKind = koFacts.iKind;
    }
  }
  // The width comes from the edit alone, while the height is the taller of edit and picture. An
  // edit 12 high under a label takes 12 + 9 = 21; next to a picture 30 high the molecule is 30
  // high.
  m_size = SIZE{iWidth, std::max(iHeight + (m_fHasLabel ? kEditLabelOffset : 0), iImageHeight)};
}

// A bytes feature counts as masked even before the edit exists, so dump and the log lines of
// updateDataModel can rely on this at any time.
bool UIEditMolecule::isMasked() const {
  return m_featureKind == FEATURE_REF_BYTES_FEATURE || (m_pEditControl && m_pEditControl->isPassword());
}

void UIEditMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIEditMolecule dump");
  const CXString csName = m_pLabel ? UIEntryMoleculeSupport::windowText(m_pLabel->getHwnd()).Left(260) : CXString();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name =       %s", csName.GetLpcwstr());
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature ID = %ld", static_cast<int>(m_featureId.GetLeafFeatureEnum()));
  // A passcode or a masked edit shows the mask, never its text or length.
  const CXString csText = isMasked() ? CXString(UIEditControl::kszMaskedText) : (m_pEditControl ? m_pEditControl->getText() : CXString());
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit String =       %s", csText.GetLpcwstr());
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabel) m_pLabel->dump();
  if (m_pImageControl) m_pImageControl->dump();
  if (m_pEditControl) m_pEditControl->dump();
}

void UIEditMolecule::setLocation(POINT ptLocation) {
  // The controls move by a distance and not to a position, so it has to be worked out before
  // m_location is overwritten. From (10, 20) to (15, 20) each control moves by (5, 0).
  const POINT ptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pEditControl) m_pEditControl->move(ptOffset, false);
  if (m_pLabel) m_pLabel->move(ptOffset, false);
  if (m_pImageControl) m_pImageControl->move(ptOffset, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(ptOffset, false);
}

// A limit of -2 asks for the feature's own limit; any other number is used as given. When the
// feature has no answer either, -2 itself is returned.
int UIEditMolecule::resolveTextLimit(int iLimit) {
  if (iLimit != -2) return iLimit;
  const int32_t kiLeaf = m_featureId.GetLeafFeatureEnum();
  if (m_featureKind == FEATURE_REF_BYTES_FEATURE) {
    LONG l = 0;
    CXString cs;
    // The result is ignored on purpose of the defaults: with no services a save password, for
    // example, still gets 20 from the helper.
    EditPasscodeRule(m_pFeatureServices, kiLeaf, PasscodeModelRules::RULE_MAXIMUM, l, cs);
    return static_cast<int>(l);
  }
  // This must be tested before the general string case below, which would take the limit from the
  // string capability instead.
  if (m_featureKind == FEATURE_REF_STRING_FEATURE && kiLeaf == DM::FEAT_PRIV_UI_NEW_NAME) {
    const bool kfLonger = m_pProductData != nullptr &&
                          ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_NEW_NAME_150_CHARACTERS,
                                                           m_pProductData->GetPrinterProductUniqueId());
    return kfLonger ? 150 : 30;
  }
  if (m_featureKind == FEATURE_REF_STRING_FEATURE && m_pFeatureServices != nullptr) {
    OdqUniquePtr<StringCapability> apo = m_pFeatureServices->GetStringFeature(m_featureId).GetStringCapabilities();
    if (apo) return apo->GetMaxCharacters();
  }
  return iLimit;
}

// Builds the character set in layers, where a later assignment replaces the earlier one as a
// whole. The base is the feature's own set or the one in the control data; with
// EDIT_OPT_CONTROLLER_CHARS the controller family may replace it, and a listed product replaces
// that in turn.
CXString UIEditMolecule::resolveCharacters(DWORD dwOptions) {
  CXString cs;
  if ((dwOptions & EDIT_OPT_ALLOWED_CHARS) != 0) {
    if (m_featureKind == FEATURE_REF_BYTES_FEATURE) {
      LONG l = 0;
      EditPasscodeRule(m_pFeatureServices, m_featureId.GetLeafFeatureEnum(), PasscodeModelRules::RULE_CHARACTERS, l,
                       cs);
    } else if (m_featureKind == FEATURE_REF_STRING_FEATURE) {
      if (m_pFeatureServices != nullptr) {
        OdqUniquePtr<StringCapability> apo =
            m_pFeatureServices->GetStringFeature(m_featureId).GetStringCapabilities();
        if (apo) cs = apo->GetSupportedCharacters();
      }
    } else {
      // Number kinds have no character set to ask for, so control data must not combine this
      // option with them.
      X_UNREACHABLE();
    }
  } else if (m_pEditControlData != nullptr) {
    cs = m_pEditControlData->getCharacters();
  }
  if ((dwOptions & EDIT_OPT_CONTROLLER_CHARS) != 0) {
    if (m_pFeatureServices != nullptr) {
      const SettingIdentifier koFamily{FeatureId(DM::FEAT_PRINTER_CONTROLLER_FAMILY)};
      ValueId oFamily;
      // An unsupported or unset family leaves the set found above unchanged.
      if (m_pFeatureServices->IsFeatureSupported(koFamily, true) &&
          m_pFeatureServices->GetOptionFeature(koFamily).GetValue(oFamily, DM::E_UNSUPPORTED_OK)) {
        const int kiFamily = oFamily.GetValueEnum();
        if (kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) cs = TextResourceLoader::LoadStringW(4613);
        if (kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK || kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_A1 ||
            kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI)
          cs = TextResourceLoader::LoadStringW(4746) + CXString(u"`");
      }
    }
    // Tested last so that it wins: on a listed product with a SORVANE controller, string 4613 is
    // loaded first and then replaced by 4626.
    if (m_pProductData != nullptr &&
        ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_EDIT_CHARACTERS_4626,
                                         m_pProductData->GetPrinterProductUniqueId()))
      cs = TextResourceLoader::LoadStringW(4626);
  }
  return cs;
}

// Resolves limit, characters, style and font first, because the edit takes them all in its
// constructor, and fills in the value last. The caller must have set m_pEditControlData, which is
// dereferenced without a test.
void UIEditMolecule::createEdit(HWND hwndParent, HFONT hFont, int iId) {
  const UIEditControlData& kr = *m_pEditControlData;
  POINT pt = m_location;
  if (m_fHasLabel) pt.y += kEditLabelOffset;
  // A width of -1 in the control data means the width of the molecule.
  const SIZE kSize{kr.getWidth() == -1 ? m_width : kr.getWidth(), kr.getHeight()};
  m_iTextLimit = resolveTextLimit(kr.getTextLimit());
  DWORD dwStyle = kr.getStyle();
  // Without this style a single-line edit takes no more text than fits its visible width, whatever
  // the text limit says.
  if ((dwStyle & ES_MULTILINE) == 0) dwStyle |= ES_AUTOHSCROLL;
  const DWORD kdwOptions = kr.getOptions();
  // A passcode shows masked, also while it is typed: a PIN on the screen is
  // read over the shoulder.
  if ((kdwOptions & EDIT_OPT_MASK_STORED_VALUE) != 0) dwStyle |= ES_PASSWORD;
  m_csCharacters = resolveCharacters(kdwOptions);
  HFONT hEditFont = hFont;
  const CXString kcsFace = kr.getFontFace();
  // Copies the dialog font and changes nothing but its face, so size and weight still match the
  // rest of the page. If the font cannot be read or created, the edit simply uses hFont.
  if (!kcsFace.IsEmpty() && hFont != nullptr) {
    LOGFONTW lf{};
    if (GetObjectW(hFont, static_cast<int>(sizeof lf), &lf) == static_cast<int>(sizeof lf)) {
      const std::u16string kstr(kcsFace.GetLpcwstr());
      // One place is kept for the terminator: a name of 30 characters is cut to 24. The array is
      // zeroed before the copy, so the shorter name ends correctly and nothing of the old face
      // stays behind it.
      const size_t kcch = std::min(kstr.size(), kEditFaceNameRoom - 1);
      std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
      std::copy(kstr.begin(), kstr.begin() + static_cast<std::ptrdiff_t>(kcch), lf.lfFaceName);
      // The molecule owns this font and must keep it as long as the edit, because a window does
      // not copy the font it is given.
      m_hEditFont = CreateFontIndirectW(&lf);
      if (m_hEditFont != nullptr) hEditFont = m_hEditFont;
    }
  }
  // The molecule's base id: the label and the picture follow it.
  const int kiId = iId;
  m_pEditControl = std::make_unique<UIEditControl>(hwndParent, kiId, *m_pServices, hEditFont, pt, kSize, dwStyle,
                                                   kdwOptions, static_cast<UINT>(m_iTextLimit), m_csCharacters,
                                                   (kdwOptions & EDIT_OPT_NO_BORDER) == 0);
  // Set before the first value goes into the edit at the end of this method, so that a passcode is
  // never shown by an edit that does not yet know it is secret.
  m_pEditControl->setSecret(m_featureKind == FEATURE_REF_BYTES_FEATURE);
  m_fCommitOnEveryChange = (kdwOptions & EDIT_OPT_COMMIT_ON_CHANGE) != 0;
  if ((kdwOptions & EDIT_OPT_NUMERIC) != 0) {
    int iLow = 0, iHigh = 0;
    // When the feature has no readable integer range, the edit is left without one.
    if (UIEntryMoleculeSupport::integerRange(m_pFeatureServices, m_featureId, iLow, iHigh))
      m_pEditControl->setRange(iLow, iHigh);
  }
  // Comes last because it does nothing while m_pEditControl is null, and because the edit should
  // have its range before it gets a number.
  updateEditFromDataModel();
}

// Creates the windows in the order of the control data. The edit gets the base id, the label the
// next one and the picture the one after: with no id generator these are 1000, 1001 and 1002. It
// must run before activate, which fills the edit and sets the state of these controls.
void UIEditMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  if (m_pMoleculeData == nullptr || m_pServices == nullptr) return;
  if (pToolTips != nullptr) m_pToolTips = pToolTips;
  const int kiBase = m_pControlIdGenerator != nullptr
                         ? m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), kEditMoleculeType,
                                                                   -1, -1)
                         : 1000;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (const auto* pEdit = dynamic_cast<const UIEditControlData*>(krap.get())) {
      m_pEditControlData = pEdit;
      createEdit(hwndParent, hFont, kiBase);
      if (m_pEditControl) UIEntryMoleculeSupport::addToolTip(pToolTips, m_pEditControl->getHwnd(), pEdit->getToolTipId());
    } else if (const auto* pLabel = dynamic_cast<const UITextControlData*>(krap.get())) {
      m_pLabelControlData = pLabel;
      m_pLabel = std::make_unique<UITextControl>(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, m_location,
                                                 SIZE{m_width, 8}, true, 0);
      m_pLabel->boldText(pLabel->kind().bBold != 0);
      // The label is found again by its id in the parent, so this number must be the one given to
      // the control above.
      SetDlgItemTextW(hwndParent, kiBase + 1,
                      UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), pLabel->kind().text,
                                                             pLabel->kind().iStringRequest,
                                                             m_featureId.GetLeafFeatureEnum()));
    } else if (krap->getKind() == 18) {
      m_pImageControlData = krap.get();
      m_pImageControl.reset(UIMoleculePicture::create(krap.get(), kiBase + 2, hwndParent, *m_pServices, hFont,
                                                      m_location, true, false, pToolTips));
    } else {
      X_ASSERT((false), u"Unknown control type in UIEditMolecule");
    }
  }
  // commitData and updateState both go by this flag, so it has to be read before the molecule is
  // activated.
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_bReadOnly = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fReadOnly;
}

// Gives the model's value in the form in which the edit shows it. An empty result can mean no
// feature, an unsupported one, an unset value or a stored empty text, so a caller that must tell
// them apart has to ask the feature itself. For a bytes feature this is the passcode in clear and
// must not be logged.
CXString UIEditMolecule::getValueAsString() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return CXString();
  if (!m_pFeatureServices->IsFeatureSupported(m_featureId, true)) return CXString();
  // A dimension feature is read through the integer interface here, and updateDataModel writes it
  // the same way.
  if (m_featureKind == FEATURE_REF_INTEGER_FEATURE || m_featureKind == FEATURE_REF_DIMENSION_FEATURE) {
    int i = 0;
    if (!m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(i, DM::E_UNSUPPORTED_OK)) return CXString();
    return Number(i).GetStringValue(0, 0.5, false, true, false);
  }
  if (m_featureKind == FEATURE_REF_BYTES_FEATURE) {
    ByteBuffer buf;
    if (!m_pFeatureServices->GetBytesFeature(m_featureId).GetValue(buf, DM::E_UNSUPPORTED_OK)) return CXString();
    return buf.getAsStringValueFromAnsiBuffer();
  }
  CXString cs;
  if (!m_pFeatureServices->GetStringFeature(m_featureId).GetValue(cs, DM::E_UNSUPPORTED_OK)) return CXString();
  return cs;
}

// Writes to the window only when the text differs from the model. Setting the text moves the caret
// to the start, and in a single-line edit it raises EN_UPDATE, which handleMessage may turn into a
// commit.
void UIEditMolecule::updateEditFromDataModel() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || !m_pEditControl || m_pFeatureServices == nullptr) return;
  if (!m_pFeatureServices->IsFeatureSupported(m_featureId, true)) return;
  const HWND kh = m_pEditControl->getHwnd();
  const CXString kcsShown = m_pEditControl->getText();
  if (m_featureKind == FEATURE_REF_INTEGER_FEATURE || m_featureKind == FEATURE_REF_DIMENSION_FEATURE) {
    int iValue = 0;
    const bool kfSpecified = m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(iValue, DM::E_UNSUPPORTED_OK);
    int iError = 0;
    // The comparison is made on the number, so a different spelling of the stored number stays as
    // the user typed it. Blank text is excluded first, so that a stored 0 is still written into an
    // empty edit.
    if (!kcsShown.IsEmpty() && kfSpecified && m_pEditControl->getNumericValue(false, iError) == iValue) return;
    if (kfSpecified)
      m_pEditControl->setEditInt(iValue, true);
    else if (!kcsShown.IsEmpty())
      UIEntryMoleculeSupport::setWindowText(kh, CXString());
    return;
  }
  if (m_featureKind == FEATURE_REF_BYTES_FEATURE) {
    // An unset passcode comes back as an empty text, so this also blanks the edit when the value
    // is taken away.
    const CXString kcs = getValueAsString();
    if (kcs.Compare(kcsShown.GetLpcwstr()) != 0) UIEntryMoleculeSupport::setWindowText(kh, kcs);
    return;
  }
  CXString cs;
  if (m_pFeatureServices->GetStringFeature(m_featureId).GetValue(cs, DM::E_UNSUPPORTED_OK)) {
    if (cs.Compare(kcsShown.GetLpcwstr()) != 0) UIEntryMoleculeSupport::setWindowText(kh, cs);
  } else {
    const CXString kcsUnspecified = m_pEditControlData != nullptr ? m_pEditControlData->getUnspecifiedText() : CXString();
    if (kcsUnspecified.Compare(kcsShown.GetLpcwstr()) != 0) UIEntryMoleculeSupport::setWindowText(kh, kcsUnspecified);
  }
}

// The action number decides how llActionParameter is read: as a feature reference, a dialog, a
// text field or an event. A known action counts as handled even when there is no event processor
// to carry it out; false is returned only when the data holds no picture.
bool UIEditMolecule::onImageClicked(const _UIWindowsMessage& krMessage) {
  const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
  if (kpImage == nullptr) return false;
  const UIImageRecord& kr = kpImage->kind();
  switch (kr.iAction) {
    case 16:
    case 17:
    case 21:
    case 23:
    case 24:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->notifyDataModel(
            static_cast<ButtonAction>(kr.iAction),
            makeSettingIdentifierFromReference(getContext(), static_cast<UIFeatureReference>(kr.llActionParameter)),
            nullptr);
      return true;
    case 27:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->displayDialog(static_cast<DialogId>(kr.llActionParameter), getContext(), krMessage.hwnd);
      return true;
    case 31:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->launchBrowser(UIDecodeTextField(static_cast<UITextField>(kr.llActionParameter)),
                                         krMessage.hwnd);
      return true;
    case 32:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->notifyDataModel(static_cast<DM::EventEnum>(kr.llActionParameter), nullptr);
      return true;
    case 37:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->displayPropertySheet(static_cast<DialogId>(kr.llActionParameter), getContext(),
                                                krMessage.hwnd, nullptr);
      return true;
    default:
      MessageBoxW(krMessage.hwnd, u"User clicked an image!", u"Marrow Driver UI", MB_OK);
      return true;
  }
}

bool UIEditMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  // A picture with action 0 is decoration, so its clicks go on to the normal handling below.
  if (const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
      kpImage != nullptr && kpImage->kind().iAction != 0 &&
      UIMoleculePicture::isClick(krMessage.message, krMessage.wParam, m_pImageControl.get()))
    return onImageClicked(krMessage);
  // The edit sees the message before the molecule reacts to it, and its answer is kept for the
  // last line of this method.
  const bool kfEdit = m_pEditControl && m_pEditControl->handleMessage(krMessage);
  // For WM_COMMAND the low word of wParam is the control's id and the high word the notification
  // code, so messages from other controls of the parent pass by.
  if (m_pEditControl && krMessage.message == WM_COMMAND && LOWORD(krMessage.wParam) == m_pEditControl->getId()) {
    switch (HIWORD(krMessage.wParam)) {
      case EN_SETFOCUS:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got a SETFOCUS message");
        return true;
      case EN_KILLFOCUS:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got a KILLFOCUS message");
        // Leaving the edit is the normal moment for a commit; EN_UPDATE commits only with
        // EDIT_OPT_COMMIT_ON_CHANGE.
        commitData();
        return true;
      case EN_UPDATE:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got an UPDATE message");
        if (m_fCommitOnEveryChange) commitData();
        // Sent after the commit, so that whoever checks the page finds the new value in the model.
        // It goes out on each change of the text, also when nothing was committed.
        if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(kEditEventValidate, nullptr);
        return true;
      case EN_ERRSPACE:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got an ERRSPACE message");
        return true;
      case EN_MAXTEXT:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got a MAXTEXT message");
        return true;
      default:
        handleControlMessage(krMessage, m_pEditControl.get());
        return true;
    }
  }
  // The single | is needed: || would skip handleControlMessage whenever the edit had already
  // handled the message.
  return kfEdit | handleControlMessage(krMessage, m_pEditControl.get());
}

// Returns false when the text may not be accepted, and changes nothing. A molecule that is hidden
// or has no edit passes, because the user could not correct it.
bool UIEditMolecule::validateData() {
  if (!m_fVisible || !m_pEditControl) return true;
  const DWORD kdwOptions = m_pEditControlData != nullptr ? m_pEditControlData->getOptions() : 0;
  const CXString kcsText = m_pEditControl->getText();
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  // A negative m_iRequired leaves the choice to the control data; otherwise it overrides the
  // option. With m_iRequired at 0, a blank text passes even if EDIT_OPT_REQUIRED is set.
  const bool kfRequired = m_iRequired < 0 ? (kdwOptions & EDIT_OPT_REQUIRED) != 0 : m_iRequired == 1;
  if (kfRequired && !koFacts.fDisabled && UIEntryMoleculeSupport::isBlank(kcsText))
    return false;
  // This holds for empty text too: with the option set, an edit that is not required still fails
  // at length 0, just as "123" fails at length 3.
  if ((kdwOptions & EDIT_OPT_FOUR_CHARACTERS) != 0 && kcsText.GetLength() != 4) return false;
  // The whole text is compared with the resource strings; the second one is forbidden only for the
  // new-name feature.
  if ((kdwOptions & EDIT_OPT_FORBIDDEN_TEXTS) != 0) {
    if (kcsText.Compare(TextResourceLoader::LoadStringW(4887).GetLpcwstr()) == 0) return false;
    if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_PRIV_UI_NEW_NAME &&
        kcsText.Compare(TextResourceLoader::LoadStringW(1785).GetLpcwstr()) == 0)
      return false;
  }
  return true;
}

// Writes the text to the model unless the feature is read-only or disabled. The facts are read
// afresh, because the state may have changed since the last updateState.
void UIEditMolecule::commitData() {
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  if (m_bReadOnly || koFacts.fDisabled) return;
  updateDataModel();
  // A molecule that has no edit of its own (the colour access PIN's) works
  // on what was typed here once it is told.
  const int kiEvent = m_pEditControlData != nullptr ? m_pEditControlData->getCommitEvent() : 0;
  // The event follows the write, so the receiver finds the new value. While m_fWriting is set,
  // this call came from inside a running write, which has stored nothing yet of its own accord;
  // the outer commit sends the event instead.
  if (kiEvent != 0 && m_pEventProcessor != nullptr && m_pEditControl && !m_fWriting)
    m_pEventProcessor->notifyDataModel(static_cast<DM::EventEnum>(kiEvent), nullptr);
}

void UIEditMolecule::updateDataModel() {
  if (!m_pEditControl || m_pDataUpdater == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_fWriting)
    return;
  // Writing back a parsed number changes the text, which notifies again.
  m_fWriting = true;
  const DWORD kdwOptions = m_pEditControlData != nullptr ? m_pEditControlData->getOptions() : 0;
  const bool kfIfChanged = (kdwOptions & EDIT_OPT_WRITE_IF_CHANGED) != 0;
  const int kiLeaf = m_featureId.GetLeafFeatureEnum();
  const CXString kcsText = m_pEditControl->getText();
  // Log lines below must use this text and not kcsText, which may hold a passcode.
  const CXString kcsLogged = isMasked() ? CXString(UIEditControl::kszMaskedText) : kcsText;
  if (m_featureKind == FEATURE_REF_INTEGER_FEATURE || m_featureKind == FEATURE_REF_DIMENSION_FEATURE) {
    // Compared as text: "05" over a stored 5 differs and is written again. An unset feature reads
    // as an empty text, so a blank edit leaves it alone.
    if (kfIfChanged && kcsText.Compare(getValueAsString().GetLpcwstr()) == 0) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature %d remains unchanged with value of %s", kiLeaf,
                  kcsLogged.GetLpcwstr());
    } else {
      int iError = 0;
      const int kiValue = m_pEditControl->getNumericValue(true, iError);
      m_pDataUpdater->updateIntegerValue(m_featureId, kiValue);
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %s", kiLeaf, kcsLogged.GetLpcwstr());
      // Blank text means "no value" here, but the updater has just stored a number for it. The
      // feature is therefore put to 0 and then marked unspecified, in this order, so that it ends
      // without a value. Without EDIT_OPT_WRITE_IF_CHANGED the parsed number stays.
      if (kfIfChanged && UIEntryMoleculeSupport::isBlank(kcsText) && m_pFeatureServices != nullptr) {
        IntegerFeatureRef oInteger = m_pFeatureServices->GetIntegerFeature(m_featureId);
        oInteger.SetValue(0);
        oInteger.SetIsSpecified(false, false);
      }
    }
  } else if (m_featureKind == FEATURE_REF_BYTES_FEATURE) {
    ByteBuffer buf;
    buf.appendAscii(kcsText);
    ByteBuffer bufStored;
    const bool kfStored = m_pFeatureServices != nullptr &&
                          m_pFeatureServices->GetBytesFeature(m_featureId).GetValue(bufStored, DM::E_UNSUPPORTED_OK);
    // An unset feature is never taken as unchanged, even if its buffer equals the typed one. An
    // empty edit over an unset passcode is thus written and then marked unspecified again below.
    if (kfIfChanged && kfStored && bufStored == buf) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature %d remains unchanged with value of %s", kiLeaf,
                  kcsLogged.GetLpcwstr());
    } else {
      m_pDataUpdater->updateBytesValue(m_featureId, buf);
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %s", kiLeaf, kcsLogged.GetLpcwstr());
      // An empty passcode is kept as no passcode at all, not as one of length zero.
      if (buf.empty() && m_pFeatureServices != nullptr)
        m_pFeatureServices->GetBytesFeature(m_featureId).SetIsSpecified(false, false);
    }
  } else {
    // An unset string whose edit still shows what stands for no value is
    // left unset: leaving the page is no change of the user's.
    CXString csStored;
    const bool kfStored = m_pFeatureServices != nullptr &&
                          m_pFeatureServices->GetStringFeature(m_featureId).GetValue(csStored, DM::E_UNSUPPORTED_OK);
    const CXString kcsUnspecified = m_pEditControlData != nullptr ? m_pEditControlData->getUnspecifiedText() : CXString();
    // EDIT_OPT_WRITE_IF_CHANGED plays no part for strings: once the feature has a value, each
    // commit writes the text, changed or not.
    if (kfStored || kcsText.Compare(kcsUnspecified.GetLpcwstr()) != 0) {
      m_pDataUpdater->updateStringValue(m_featureId, kcsText, true);
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %s", kiLeaf, kcsLogged.GetLpcwstr());
    }
  }
  // The branches above all run down to this line. A return added between them would leave the flag
  // set, and later calls would then give up at the first test.
  m_fWriting = false;
}

// For the save password the observer is registered on the setting found by its path, while reads
// and writes still use m_featureId. activate and deactivate both ask here, so that they name the
// same setting.
SettingIdentifier UIEditMolecule::observedFeature() const {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_SAVE_PASSWORD)
    return makeSettingIdentifierFromPath(const_cast<UIEditMolecule*>(this)->getContext(), &kEditSavePasswordPathRecord);
  return m_featureId;
}

void UIEditMolecule::activate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  // Registered before the first read, so that a change from then on is notified.
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), observedFeature(),
                                       kEditFeaturePriority);
  updateEditFromDataModel();
  updateState();
}

// Must use the same setting and priority as activate, or the observer would stay registered after
// the molecule has gone.
void UIEditMolecule::deactivate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), observedFeature(),
                                         kEditFeaturePriority);
}

void UIEditMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // A changed value touches the text alone; any other reported change refreshes the whole state.
  forEachFeatureChange(kroNotification, [this](bool fValueChanged) { fValueChanged ? updateEditFromDataModel() : updateState(); });
}

// Brings label, edit and picture in line with the feature's read-only, disabled, cleared and
// hidden facts. With no feature it leaves the controls as they are.
void UIEditMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  const bool kfEnabled = !m_bReadOnly && !koFacts.fDisabled;
  if (m_pLabel) {
    m_pLabel->setEnable(kfEnabled);
    updateInfoButtonFromModel(m_featureId, m_pLabel.get());
  }
  if (m_pEditControl) {
    // The edit is blanked only when it is disabled and the feature is marked cleared; a merely
    // disabled one keeps showing its value. The model keeps the value meanwhile, and it is read
    // back here once the edit is enabled again.
    if (kfEnabled || !koFacts.fCleared) {
      m_pEditControl->setCleared(false);
      updateEditFromDataModel();
    } else {
      m_pEditControl->setCleared(true);
      // If this raises EN_UPDATE, the blank text still does not reach the model: commitData
      // returns under the same read-only and disabled conditions that led here.
      UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), CXString());
    }
    m_pEditControl->setEnable(kfEnabled);
  }
  UIMoleculePicture::enable(m_pImageControl.get(), kfEnabled);
  // Calls showControls and not setShow, which would overwrite m_fVisible and lose what the owner
  // asked for once the feature is no longer hidden.
  showControls(!koFacts.fHidden && m_fVisible);
  // The state counts in validateData, where a disabled edit is not required, so the page has to be
  // checked again.
  if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(kEditEventValidate, nullptr);
}

// Returns 2 when there is no feature to decide by, 0 when the feature is missing or unsupported,
// and 1 when the molecule is needed. For existence code 10 the request processor has the last
// word, but only for a supported feature.
int UIEditMolecule::needsToExist() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return 2;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(m_featureId, true)) return 0;
  if (m_pMoleculeData != nullptr && m_pMoleculeData->record().bExistence == 10)
    return m_pRequestProcessor->processRequest(m_featureId, 10) ? 1 : 0;
  return 1;
}

void UIEditMolecule::setShow(bool fShow) {
  // Kept for later calls: updateState combines it with the feature's hidden state, and
  // validateData lets a hidden molecule pass.
  m_fVisible = fShow;
  m_bShown = fShow;
  showControls(fShow);
}

void UIEditMolecule::showControls(bool fShow) {
  if (m_pLabel) m_pLabel->setShow(fShow);
  if (m_pImageControl) m_pImageControl->setShow(fShow);
  if (m_pEditControl) m_pEditControl->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

void UIEditMolecule::setFocus() {
  if (!m_pEditControl) return;
  SetFocus(m_pEditControl->getHwnd());
  // Selects the whole text, so that the first key typed replaces it.
  SendMessageW(m_pEditControl->getHwnd(), EM_SETSEL, 0, -1);
}

void UIEditMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) roFeatures.InsertSetting(m_featureId);
}

// The picture's parameters are collected as dialogs; the second set is left untouched.
void UIEditMolecule::collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>&) {
  UIMoleculePicture::collectParametersAsDialogs(getMoleculeData(), rsiDialogs);
}
