/*
 * Stateless helpers for molecules that list fax recipients: they move the list, fill its rows,
 * open and load phonebooks, and convert stored values. Location, books and entries belong to the
 * caller and come in by reference. The phonebook functions catch exceptions and show them to the
 * user, so a caller learns of a failed load from the false result rather than from an exception. A
 * book must be ready before loadPhonebook will open a path with it.
 */
#include "UIListMoleculeSupport.h"

#include <algorithm>

#include "CActivityIndicator.h"
#include "DataModelFeatureServices.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListViewBase.h"
#include "OptionFeatureRef.h"
#include "OrdanException.h"
#include "PhonebookDB.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControl.h"

namespace {
enum : int {
  kLoadingPhonebookText = 3767,
};
}  // namespace

// The control's move takes a distance, so the offset is computed before the old location is
// overwritten: from (10, 10) to (25, 5) it is (15, -5). With a null list only the location
// changes.
void UIListMoleculeSupport::setPosition(POINT& rptLocation, UIControl* pListView, POINT ptNew) {
  const POINT kptOffset{ptNew.x - rptLocation.x, ptNew.y - rptLocation.y};
  rptLocation = ptNew;
  if (pListView != nullptr) pListView->move(kptOffset, false);
}

void UIListMoleculeSupport::addEditedSettings(SetOfSettingIds& roSet, bool fMailboxColumn) {
  static constexpr int kaiFeatures[] = {DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_ID,
                                        DataModelIds::FEAT_PRIV_UI_FAX_ADD_TO_PERSONAL_PHONEBOOK,
                                        DataModelIds::FEAT_PRIV_UI_FAX_RECIPIENTS_ITEM_COUNT,
                                        DataModelIds::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT,
                                        DataModelIds::FEAT_PRIV_UI_ZEVOZE_RECIPIENT_TYPE,
                                        DataModelIds::FEAT_RECIPIENT_NAME,
                                        DataModelIds::FEAT_DESTINATION_URI,
                                        DataModelIds::FEAT_RECIPIENT_ORGANIZATION,
                                        DataModelIds::FEAT_RECIPIENT_VOICE_PHONE_NUMBER,
                                        DataModelIds::FEAT_RECIPIENT_EMAIL_ADDRESS};
  for (int i : kaiFeatures) roSet.InsertSetting(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(i)));
  if (fMailboxColumn) roSet.InsertSetting(SettingIdentifier(DataModelIds::FEAT_RECIPIENT_MAILBOX_NUMBER));
}

CXString UIListMoleculeSupport::recipientFieldText(const FAX_RECIPIENT& kro, int iFeature) {
  switch (iFeature) {
    case DataModelIds::FEAT_RECIPIENT_NAME:
      return CXString(kro.szName);
    case DataModelIds::FEAT_DESTINATION_URI:
      return CXString(kro.szFaxNumber);
    case DataModelIds::FEAT_RECIPIENT_ORGANIZATION:
      return CXString(kro.szOrganization);
    case DataModelIds::FEAT_RECIPIENT_VOICE_PHONE_NUMBER:
      return CXString(kro.szVoiceNumber);
    case DataModelIds::FEAT_RECIPIENT_EMAIL_ADDRESS:
      return CXString(kro.szEmail);
    // Any feature not named above is treated as the mailbox number. Mailbox 0 means none and gives
    // an empty text; 7 gives 007, and 1234 stays whole because the width is only a minimum.
    default:
      return kro.dwMailbox != 0 ? CXString::FormatString(u"%03d", static_cast<int>(kro.dwMailbox)) : CXString();
  }
}

// Walks the fixed field order and the caller's columns together, so the columns must follow the
// order of kaiFields, though fields may be left out. With the columns name and email address, the
// name fills column 0, three fields are passed over and the address fills column 1. A column out
// of that order matches nothing, and it and those after it stay unfilled.
void UIListMoleculeSupport::fillRecipientRow(ListViewBase& ro, int iRow, const FAX_RECIPIENT& kroRecipient,
                                             const SettingIdentifier* paoColumns, int cColumns) {
  static constexpr int kaiFields[] = {
      DataModelIds::FEAT_RECIPIENT_NAME,          DataModelIds::FEAT_DESTINATION_URI,
      DataModelIds::FEAT_RECIPIENT_ORGANIZATION,  DataModelIds::FEAT_RECIPIENT_VOICE_PHONE_NUMBER,
      DataModelIds::FEAT_RECIPIENT_EMAIL_ADDRESS, DataModelIds::FEAT_RECIPIENT_MAILBOX_NUMBER};
  int iColumn = 0;
  for (int iField : kaiFields) {
    if (iColumn >= cColumns) break;
    if (static_cast<int>(paoColumns[iColumn].GetLeafFeatureEnum()) != iField) continue;
    ro.changeRowData(iRow, iColumn, recipientFieldText(kroRecipient, iField));
    ++iColumn;
  }
}

namespace {
// The file and line passed on are those of this helper, so pszMethod is what tells the callers
// apart. A null exception stands for one not derived from std::exception.
void ShowException(const std::exception* kpe, const char16_t* pszMethod, HWND hwnd) {
  OrdanException::DisplayExceptionMessage(false, false, kpe, CXString(__FILE__), __LINE__, CXString(pszMethod), nullptr,
                                          hwnd, CXString(), CXString());
}
}  // namespace

void UIListMoleculeSupport::initializePhonebooks(DataModelFeatureServices* pServices, PhonebookDB& roPersonal,
                                                 PhonebookDB& roShared, CXString& rcsPrinterName,
                                                 const char16_t* pszMethod, HWND hwndParent) {
  try {
    const SettingIdentifier koPrinterName(DataModelIds::FEAT_KVND_PRINTER_NAME);
    // Without this setting the caller's name is left as it was, and both books are initialized
    // with it.
    if (pServices != nullptr && pServices->IsFeatureSupported(koPrinterName, true))
      rcsPrinterName = pServices->GetOptionFeature(koPrinterName).GetValue().GetDisplayString();
    roPersonal.Initialize(hwndParent, rcsPrinterName, false);
    roShared.Initialize(hwndParent, rcsPrinterName, true);
  } catch (const std::exception& e) {
    ShowException(&e, pszMethod, hwndParent);
  } catch (...) {
    ShowException(nullptr, pszMethod, hwndParent);
  }
}

// True means that the book was opened and its entries read. Each false result leaves rvEntries
// empty, so a caller cannot go on showing the entries of an earlier book.
bool UIListMoleculeSupport::loadPhonebook(DataModelFeatureServices* pServices, const SettingIdentifier& kroPathFeature,
                                          PhonebookDB& roBook, const CXString& krcsFilter,
                                          std::vector<OdqSharedPtr<FAX_RECIPIENT>>& rvEntries,
                                          const char16_t* pszMethod, HWND hwndParent) {
  try {
    CXString csPath;
    if (pServices != nullptr)
      pServices->GetStringFeature(kroPathFeature).GetValue(csPath, DataModelIds::E_UNSUPPORTED_OK);
    rvEntries.clear();
    if (!roBook.IsReady() || csPath.IsEmpty()) return false;
    // A large book takes a while; the indicator runs on a thread of its own
    // and is gone (its destructor) before an exception is shown.
    CActivityIndicator oIndicator(hwndParent, 0, nullptr);
    oIndicator.StartActivity(TextResourceLoader::LoadStringW(kLoadingPhonebookText), CXString(), 100, 200);
    // The same object may still hold the book of an earlier load, so it is closed before the new
    // path is opened.
    roBook.ClosePhonebook();
    bool fLoaded = false;
    if (roBook.OpenPhonebook(csPath, false)) {
      // The filter has to be in place before the entries are read.
      roBook.SetPhonebookFilter(krcsFilter);
      roBook.LoadPhonebook(rvEntries, true);
      fLoaded = true;
    }
    oIndicator.StopActivity(true);
    return fLoaded;
  } catch (const std::exception& e) {
    ShowException(&e, pszMethod, hwndParent);
  } catch (...) {
    ShowException(nullptr, pszMethod, hwndParent);
  }
  // Reached only after an exception; it drops entries that a load broken off midway may have
  // added.
  rvEntries.clear();
  return false;
}

CXString UIListMoleculeSupport::recordString(const ListOfFeaturesRef& kroRecord, int iFeature) {
  SettingIdentifier oField;
  // A path of this single feature is relative to the record, not to the top of the model. The text
  // starts out empty, which is the result when no value is read.
  oField.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
  CXString cs;
  kroRecord.GetStringFeatureFromContext(oField).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}

int UIListMoleculeSupport::recordInteger(const ListOfFeaturesRef& kroRecord, int iFeature) {
  SettingIdentifier oField;
  oField.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
  // Zero is the result when no value is read, so a caller cannot tell a missing field from a
  // stored 0.
  int i = 0;
  kroRecord.GetIntegerFeatureFromContext(oField).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}

// Copies at most cch - 1 characters and ends the field with a zero: with cch 5, Miller becomes
// Mill. The size counts characters, not bytes. A size of 0 must return first, since cch - 1 would
// wrap to a huge number.
void UIListMoleculeSupport::copyToField(WCHAR* pszField, size_t cch, const CXString& krcs) {
  if (cch == 0) return;
  const size_t kcchText = std::min(static_cast<size_t>(std::max(krcs.GetLength(), 0)), cch - 1);
  const LPCWSTR kpsz = krcs.GetLpcwstr();
  for (size_t i = 0; i < kcchText; ++i) pszField[i] = kpsz[i];
  pszField[kcchText] = 0;
}

// Reads the leading digits and stops at the first other character: 120px gives 120, while an empty
// text or -5 gives 0. The bound is tested before each digit, so the largest value that still takes
// one is 99999 and the result is at most 999999, well inside an int.
int UIListMoleculeSupport::storedWidth(const CXString& krcs) {
  int i = 0;
  for (const char16_t* p = krcs.GetLpcwstr(); *p >= u'0' && *p <= u'9' && i < 100000; ++p) i = i * 10 + (*p - u'0');
  return i;
}
