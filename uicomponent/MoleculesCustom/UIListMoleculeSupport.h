#pragma once
// The operations the list molecules share (the LAN fax recipient lists,
// the shared saved settings, the special pages and the tray mapping): one
// body each, called from the classes' own overrides. Each class keeps its
// list view and whether its mailbox column is shown.
#include <vector>

#include "OdqSharedPtr.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class CXString;
class DataModelFeatureServices;
class ListOfFeaturesRef;
class ListViewBase;
class PhonebookDB;
class SetOfSettingIds;
class SettingIdentifier;
class UIControl;
struct FAX_RECIPIENT;

class PANELKIT_API UIListMoleculeSupport {
 public:
  // Stores the new position (dialog units) and moves the list view, when
  // there is one, by the difference.
  static void setPosition(POINT& rptLocation, UIControl* pListView, POINT ptNew);
  // The scratch recipient's fields and the list's counts, which the
  // recipient dialogs and the page's buttons change.
  static void addEditedSettings(SetOfSettingIds& roSet, bool fMailboxColumn);
  // A recipient's field by its feature (name, fax number, organization,
  // voice number, e-mail, mailbox number as "%03d", empty for 0).
  static CXString recipientFieldText(const FAX_RECIPIENT& kro, int iFeature);
  // Fills row iRow: each field in that order takes the next column when that
  // column's leaf feature is the field's; a column out of order stays empty.
  static void fillRecipientRow(ListViewBase& ro, int iRow, const FAX_RECIPIENT& kroRecipient,
                               const SettingIdentifier* paoColumns, int cColumns);

  // Reads the printer's name (feature 255) and makes the personal and the
  // shared phone book for it ready; an exception is shown as the named
  // method's.
  static void initializePhonebooks(DataModelFeatureServices* pServices, PhonebookDB& roPersonal, PhonebookDB& roShared,
                                   CXString& rcsPrinterName, const char16_t* pszMethod, HWND hwndParent);
  // Opens the book at the path the string feature holds and reads its
  // entries (groups too) through the filter. False, with no entries, when
  // the book is not ready, the path is empty or the book does not open; an
  // exception is shown as the named method's.
  static bool loadPhonebook(DataModelFeatureServices* pServices, const SettingIdentifier& kroPathFeature,
                            PhonebookDB& roBook, const CXString& krcsFilter,
                            std::vector<OdqSharedPtr<FAX_RECIPIENT>>& rvEntries, const char16_t* pszMethod,
                            HWND hwndParent);

  // A record's string or integer field by its feature; empty or 0 while
  // the field is unsupported.
  static CXString recordString(const ListOfFeaturesRef& kroRecord, int iFeature);
  static int recordInteger(const ListOfFeaturesRef& kroRecord, int iFeature);
  // The text cut to a field of cch characters, which keeps room for the
  // terminating zero.
  static void copyToField(WCHAR* pszField, size_t cch, const CXString& krcs);
  // A stored column width: its leading digits, 0 when it has none.
  static int storedWidth(const CXString& krcs);

  UIListMoleculeSupport() = delete;
};
