#include "UIZEVOzePersonalPhonebook.h"

#include "BooleanFeatureRef.h"
#include "CActivityIndicator.h"
#include "DataCache.h"
#include "DataModelFeatureServices.h"
#include "ExceptionClasses.h"
#include "OldPhonebook.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "PhonebookDB.h"
#include "SettingIdentifier.h"
#include "SimpleFile.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIEventProcessor.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kPpCannotConvertDialog = 105,
  kPpConvertDialog = 106,
  kPpProgressText = 1692,
};
const char16_t kszPpPathValue[] = u"XFaxPersonalPhonebook2";
const char16_t kszPpFirstRunValue[] = u"XFaxFirstRun";

SettingIdentifier PpAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}
ValueId PpValue(DM::tagValueEnum e) { return ValueId(e); }
}  // namespace

UIZEVOzePersonalPhonebook::UIZEVOzePersonalPhonebook(DataModelFeatureServices* pFeatureServices,
                                                     UIEventProcessor* pEventProcessor, PhonebookDB& roPhonebook)
    : m_pFeatureServices(pFeatureServices), m_pEventProcessor(pEventProcessor), m_roPhonebook(roPhonebook) {}

void UIZEVOzePersonalPhonebook::setPrinter(const CXString& krcsPrinterName, HANDLE hPrinter,
                                           const CXString& krcsPortName) {
  m_csPrinterName = krcsPrinterName;
  m_hPrinter = hPrinter;
  m_csPortName = krcsPortName;
}

CXString UIZEVOzePersonalPhonebook::preferencesKey() const {
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, m_hPrinter) + CXString(u"\\") +
         OrdanUtilities::GetZevOzePreferencesKey();
}

void UIZEVOzePersonalPhonebook::readRememberedPath() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->GetStringFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK}))
      .GetValue(m_csPath, DM::E_UNSUPPORTED_OK);
  CXString csStored = User(CXString(u"PrinterDriver"))
                          .GetUserDataStringFromRegistry(preferencesKey(), CXString(kszPpPathValue), CXString(), false);
  if (csStored.IsEmpty()) {
    // The cache lives in the printer's data: without a handle of the
    // molecule's, one of our own is opened for the read; no printer, no cache.
    Printer oPrinter;
    HANDLE hPrinter = m_hPrinter;
    if (!Printer::IsValidHandle(hPrinter) && !m_csPrinterName.IsEmpty())
      hPrinter = oPrinter.TryToCreateHandle(m_csPrinterName.GetLpcwstr(), nullptr);
    try {
      if (Printer::IsValidHandle(hPrinter)) {
        DataCache oCache(hPrinter, OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(m_csPortName, false),
                         true, 0xFFFFFFFFu, true);
        csStored = oCache.GetCachedStringValue(kszPpPathValue, m_csPath, nullptr);
      }
    } catch (const ExceptionDataCacheFailure& e) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Personal phone book from the data cache: %s",
                  e.GetExceptionMesage().GetLpcwstr());
    }
  }
  if (!csStored.IsEmpty() && m_csPath.IsEmpty()) {
    m_csPath = csStored;
    m_pFeatureServices->GetStringFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK}))
        .SetValue(m_csPath);
  }
}

bool UIZEVOzePersonalPhonebook::readFirstTimeFlag() {
  bool f = false;
  return m_pFeatureServices->GetBooleanFeature(PpAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_FIRSTTIME}))
             .GetValue(f, DM::E_UNSUPPORTED_OK) &&
         f;
}

void UIZEVOzePersonalPhonebook::writeSettings(bool fFirstTime) {
  m_pFeatureServices->GetStringFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK}))
      .SetValue(m_csPath);
  m_pFeatureServices->GetBooleanFeature(PpAt({DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_FIRSTTIME}))
      .SetValue(fFirstTime);
}

void UIZEVOzePersonalPhonebook::storeRemembered(bool fFirstRun) {
  User oUser(CXString(u"PrinterDriver"));
  const CXString kcsKey = preferencesKey();
  oUser.StoreUserDataBooleanInRegistry(kcsKey, CXString(kszPpFirstRunValue), false, fFirstRun, false);
  oUser.StoreUserDataStringInRegistry(kcsKey, CXString(kszPpPathValue), false, m_csPath, false);
}

void UIZEVOzePersonalPhonebook::convert() {
  if (!m_roPhonebook.IsReady()) return;
  m_roPhonebook.SetPhonebook(m_csPath);
  CActivityIndicator oIndicator(m_hwndParent, TextResourceLoader::LoadStringW(kPpProgressText), CXString(), 100, 200, 0,
                                nullptr);
  // A failed conversion keeps the unconverted book.
  if (m_roPhonebook.ConvertPhonebook(true)) m_csPath = m_roPhonebook.GetPhonebook();
}

void UIZEVOzePersonalPhonebook::resolveFirstUse() {
  if (m_pFeatureServices == nullptr) return;
  bool fFirstTime = readFirstTimeFlag();
  if (!m_csPath.IsEmpty() && SimpleFile::DoesFileExist(m_csPath)) {
    writeSettings(fFirstTime);
    return;
  }
  OldPhonebook oOld;
  try {
    fFirstTime = User(CXString(u"PrinterDriver"))
                     .GetUserDataBooleanFromRegistry(preferencesKey(), CXString(kszPpFirstRunValue), fFirstTime, false);
    m_csPath = oOld.GetNewPhonebook();
    if (SimpleFile::DoesFileExist(m_csPath)) {
      storeRemembered(false);
      writeSettings(false);
      return;
    }
    if (oOld.FoundQMDPhonebookFile() || oOld.FoundOldQBKPhonebookFile()) {
      m_csPath = oOld.FoundQMDPhonebookFile() ? oOld.GetQMDPhonebook() : oOld.GetOldQBKPhonebook();
      convert();
    } else if (oOld.FoundOldPhonebookFile()) {
      bool fCannotConvert = false;
      const CXString kcsOldFile = oOld.GetOldPhonebookFile();
      if (m_roPhonebook.IsReady() && !kcsOldFile.IsEmpty()) {
        if (m_roPhonebook.OpenPhonebook(kcsOldFile, false))
          fCannotConvert = m_roPhonebook.IsPhonebookUnicode() || m_roPhonebook.isPhonebookReadOnly();
        m_roPhonebook.ClosePhonebook();
      }
      m_pFeatureServices->GetOptionFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION}))
          .SetValue(PpValue(DM::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK), true, false);
      m_pFeatureServices->GetStringFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_NEW_PHONEBOOK_LOCATION}))
          .SetValue(oOld.GetNewPhonebook());
      m_pFeatureServices->GetStringFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_LOCATION}))
          .SetValue(kcsOldFile);
      m_pFeatureServices->GetStringFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_MOVED_PHONEBOOK_LOCATION}))
          .SetValue(oOld.GetOldPhonebookInNewLocation());
      m_pFeatureServices->GetOptionFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT}))
          .SetValue(PpValue(fCannotConvert ? DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_NO_CONVERSION
                                           : DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT),
                    true, false);
      const bool kfConfirmed =
          m_pEventProcessor != nullptr &&
          m_pEventProcessor->displayDialog(fCannotConvert ? kPpCannotConvertDialog : kPpConvertDialog,
                                           m_pFeatureServices->GetFeatures(), m_hwndParent);
      if (kfConfirmed) {
        const int kiChoice = static_cast<int>(
            m_pFeatureServices->GetOptionFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION}))
                .GetValue()
                .GetValueEnum());
        if (kiChoice == DM::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_USE_OLD_PHONEBOOK)
          m_csPath = kcsOldFile;
        else if (kiChoice == DM::VAL_PRIV_UI_ZEVOZE_OLD_PHONEBOOK_OPTION_PHONEBOOK_MOVE_OLD_PHONEBOOK)
          m_csPath = oOld.MoveOldFileToNewLocation();
        else
          m_csPath = oOld.GetNewPhonebook();
        if (static_cast<int>(
                m_pFeatureServices->GetOptionFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT}))
                    .GetValue()
                    .GetValueEnum()) == DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_FORMAT_USE_NEW_FORMAT)
          convert();
      }
    } else if (m_roPhonebook.IsReady() && !SimpleFile::DoesFileExist(m_csPath)) {
      m_roPhonebook.CreatePhonebook(m_csPath, true);
      m_roPhonebook.ClosePhonebook();
    }
    storeRemembered(false);
    fFirstTime = false;
  } catch (const ExceptionDataCacheFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Personal phone book: %s", e.GetExceptionMesage().GetLpcwstr());
    m_csPath = oOld.GetNewPhonebook();
  }
  writeSettings(fFirstTime);
}

void UIZEVOzePersonalPhonebook::followPathChange() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->GetStringFeature(PpAt({DM::FEAT_PRIV_UI_ZEVOZE_PERSONAL_PHONEBOOK}))
      .GetValue(m_csPath, DM::E_UNSUPPORTED_OK);
  const bool kfFirstTime = readFirstTimeFlag();
  try {
    storeRemembered(kfFirstTime);
  } catch (const ExceptionDataCacheFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Personal phone book not stored: %s",
                e.GetExceptionMesage().GetLpcwstr());
  }
}
