#pragma once
// The base of tabs, off-tabs, the tree-view tab and pop-up dialogs: it
// creates the molecules of a container descriptor in their columns, gives
// them a window, fonts and tooltips once its window exists, and drives them
// together (show, activate, commit, deactivate, validate). It is also the
// molecules' IDataUpdater. Control ids come from its own generator (fallback
// ids from the base id + 50000).
#include <memory>
#include <vector>

#include "IDataUpdater.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "UIControlIdGenerator.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ProductData;
class SetOfSettingIds;
class SettingIdentifier;
class UIColumn;
class UIContainerData;
class UIDataDrivenStringGenerator;
class UIDialogActionData;
class UIEventProcessor;
class UIMolecule;
class UIMoleculeData;
class UIServices;
class UIToolTips;
struct _UIMoleculeInitStruct;
struct _UIWindowsMessage;

class PANELKIT_API UIMoleculeContainer : public IDataUpdater {
 public:
  // Molecule kinds of the definition records this factory makes; a kind
  // without a name here makes no molecule.
  enum MoleculeKindEnum : int32_t {
    MOLECULE_COMPOSITE = 1,  // stacked children
    MOLECULE_COMPOSITE_COLUMNS = 2,  // children in columns
    MOLECULE_PAPER_SIZE_SETUP = 3,  // the paper size and scaling controls (in columns)
    MOLECULE_BRANCH = 4,
    MOLECULE_COMBO_BOX = 5,
    MOLECULE_LIST_BOX = 6,
    MOLECULE_SPIN = 12,
    MOLECULE_SLIDER = 14,
    MOLECULE_SUMMARY = 15,
    MOLECULE_TEXT = 16,
    MOLECULE_HYPERLINK_TEXT = 17,
    MOLECULE_IMAGE = 18,  // pictures
    MOLECULE_BUTTON = 19,
    MOLECULE_BITMAP_BUTTON = 20,
    MOLECULE_OPTION_BITMAP_BUTTON = 21,  // a bitmap button that toggles its option
    MOLECULE_OPTION_BUTTON = 22,
    MOLECULE_MENU = 23,  // a pop-up menu
    MOLECULE_DIMENSION_SPIN = 24,
    MOLECULE_GROUP_BOX = 25,
    MOLECULE_JOB_NOTES_PREFERENCE = 27,  // job notes mirrored into a text and a none-chosen flag
    MOLECULE_RANGE_OF_INTEGER = 29,
    MOLECULE_MRU_SUMMARY = 30,
    MOLECULE_SHORTCUT_XY_INTEGER = 31,  // the watermark's rotation, scale or position shortcuts
    MOLECULE_TAB = 32,  // tabbed sub-pages
    MOLECULE_PAGE_LAYOUT_V2 = 34,  // pages per sheet and the booklet
    MOLECULE_SAVED_SETTINGS = 35,  // the saved settings in use, and loading another
    MOLECULE_STATUS = 36,  // the device status
    MOLECULE_PELLOR_TRAY_SUMMARY = 37,  // the trays, a click writing the tray's size, type and colour
    MOLECULE_GLINTER_TRAY_SUMMARY = 38,  // the trays, the job's tray marked when its paper differs
    MOLECULE_OK_BUTTON = 39,  // a dialog's OK button, enabled while nothing is invalid
    MOLECULE_CUSTOM_SIZE = 40,  // the custom paper size
    MOLECULE_EDIT = 41,
    MOLECULE_PAPER_MENU = 42,  // the paper menu
    MOLECULE_GLINTER_NO_PUSH_PAPER_MISMATCH = 43,  // paper mismatch against the selected tray
    MOLECULE_EDITABLE_LIST = 44,
    MOLECULE_PAPER_SIZE_MENU = 45,  // the paper size menu
    MOLECULE_PAPER_SUMMARY = 47,  // the paper summary
    MOLECULE_SPECIAL_PAGES_SUMMARY = 48,  // the job's special pages
    MOLECULE_SECURE_PRINT = 49,  // the passcode typed twice
    MOLECULE_BGF_CYCLE_START = 50,  // the background form's cycle start
    MOLECULE_DELAY_PRINT = 51,  // the time of delayed printing
    MOLECULE_DELAY_FAX = 52,  // the time of a fax's sending
    MOLECULE_COPIES_SELECTION = 53,  // where the copies come from, and how many
    MOLECULE_MULTI_FINISHING = 54,  // staple and punch of several finishers
    MOLECULE_PCL_PAPER_TRAYS = 55,  // the PCL paper sources
    MOLECULE_ZEV_OZE_RECIPIENTS = 56,  // the job's LAN fax recipients
    MOLECULE_ZEV_OZE_GROUP_DIALOG_RECIPIENTS = 57,  // the job's LAN fax recipients handed to the group dialog
    MOLECULE_ZEV_OZE_SHORT_RECIPIENTS = 58,  // the job's LAN fax recipients in the recipient dialogs' short list
    MOLECULE_ZEV_OZE_BAD_RECIPIENTS = 59,  // LAN fax recipients whose dial string is too long
    MOLECULE_PHONEBOOK_FAX_RECIPIENTS = 60,  // the phone book's entries for the job's fax recipients
    MOLECULE_ZEV_OZE_USER_PREFERENCES = 61,  // the fax preferences
    MOLECULE_PRINT_WITH_SOURCE_LIST = 62,  // the device's stored jobs to print with
    MOLECULE_PRINT_WITH_SELECTION_LIST = 63,  // the stored jobs that print with this job, in order
    MOLECULE_CUSTOM_COLOR = 64,  // a custom colour in RGB or HSV with its swatch
    MOLECULE_DUPLEX = 65,  // two-sided printing
    MOLECULE_PAPER_SCALE_IMAGE = 67,  // the scaling preview
    MOLECULE_COLOR_ADJUSTMENT_IMAGE = 68,  // the colour adjustments' preview
    MOLECULE_BW_ADJUSTMENT_IMAGE = 69,  // the black-and-white preview
    MOLECULE_BW_SLIDERS = 70,  // the black-and-white sliders
    MOLECULE_FAX_COVER_SHEET_IMAGE = 71,  // the fax cover sheet's preview
    MOLECULE_NAMED_PAPER_SUMMARY = 72,  // the named papers of the active list
    MOLECULE_COLOR_ACCESS_PIN = 73,  // the colour access PIN of PostScript jobs
    MOLECULE_ZEV_OZE_GROUP_RECIPIENTS = 74,  // the members of a phone-book group
    MOLECULE_SAVED_JOB_RADIO_BUTTON = 75,  // the saved job's storage context, where it can be private
    MOLECULE_IMAGE_SHIFT = 76,  // image shift of both sides
    MOLECULE_COLOR_ADJUSTMENTS_SUMMARY = 77,  // the colour adjustments' summary
    MOLECULE_SHARE_SAVED_SETTINGS = 78,  // sharing and unsharing saved settings
    MOLECULE_COLOR_ADJUSTMENTS = 79,  // the basic and advanced colour adjustment groups
    MOLECULE_CUSTOM_COLOR_SLIDER = 81,  // a slider that keeps its initial value while more adjustments are off
    MOLECULE_ACCOUNTING_COMBO_BOX = 82,  // the account type with its prompt-state label
    MOLECULE_ACCOUNTING_EDIT = 83,  // an accounting code
    MOLECULE_FN_ACCOUNTING_EDIT = 84,  // a code of the family and billing accounting types
    MOLECULE_FN_ACCOUNTING_EDITABLE_LIST = 85,  // a list of such codes
    MOLECULE_CUSTOM_ACCOUNTING_PROMPT = 86,  // the custom prompt choices changed
    MOLECULE_MULTI_PASSCODE_MENU = 89,  // the user's stored passcodes as a menu
    MOLECULE_JOB_TYPE = 90,  // the job type
    MOLECULE_WATERMARK = 91,  // the watermark pages' store, preview and placement
    MOLECULE_WEB_LINK = 92,  // a web link with its text
    MOLECULE_TRAY_MAPPING_LIST_VIEW = 93,  // the document printer's tray mappings
    MOLECULE_TRAY_MAPPING_MENU = 94,  // a tray-mapping picker
    MOLECULE_TRAY_MAPPING_COMPOSITE = 95,  // the tray-mapping pickers
    MOLECULE_BLACK_AND_WHITE_SYNC = 96,  // the offer of the driver's grey scale
    MOLECULE_COLOR_CORRECTION_MENU = 97,  // the colour correction as a menu button
    MOLECULE_EMAIL_CONFIRMATION_RECIPIENTS = 100,  // the confirmation sheet's e-mail recipients
    MOLECULE_PHONEBOOK_EMAIL_RECIPIENTS = 101,  // the phone book's entries for the confirmation's e-mail recipients
    MOLECULE_ZEV_OZE_EMAIL_RECIPIENTS = 102,  // the confirmation sheet's e-mail addresses
    MOLECULE_ONE_TOUCH = 103,  // the one-touch presets as large buttons
    MOLECULE_BITMAP_BUTTON_TEXT = 104,  // a large button with picture, title and description
    MOLECULE_SAVED_SETTINGS_EDIT_LIST = 105,  // managing the saved settings
    MOLECULE_ONE_TOUCH_EDIT_PRESETS_LIST = 106,  // managing the one-touch presets
    MOLECULE_CHANGE_ICON_LIST = 107,  // the one-touch icon chooser
    MOLECULE_SAVE_AS_ONE_TOUCH_CHANGE_ICON_IMAGE = 108,  // the picture of the preset's icon
    MOLECULE_PDL_ENCRYPTION_CHECK_BOX = 109,  // page-description encryption, when the service works
    MOLECULE_CHECK_BOX = 201,
    MOLECULE_RADIO_BUTTON = 202,  // radio buttons
    MOLECULE_RADIO_IMAGE = 203,  // radio buttons with pictures
    MOLECULE_RADIO_PUSH_BUTTON = 204,  // push-like radio buttons
    MOLECULE_PICK_ONE_RADIO = 205,  // a pick-one alternative behind its radio button
    MOLECULE_JOB_ACCOUNTING_CODES = 241,  // the job accounting codes by the device's system (41 is the edit molecule's here)
    MOLECULE_PELLOR_PAPER_MISMATCH = 244,  // paper mismatch against every tray (the project's number: 44 is the editable list's)
    MOLECULE_NATURAL_LANGUAGE_LIST = 297,  // the colour-by-words sentence list
    MOLECULE_NATURAL_LANGUAGE_COMPOSITE = 298,  // the colour-by-words component menus
    MOLECULE_DISPLAY_COLOR_CORRECTION_RADIO = 299,  // the colour correction as radio buttons
  };
  // The dialog action that switches the watermark preview off.
  static constexpr int32_t kActionWatermarkPreviewOff = 49;
  // The dialog action that raises the custom colour event for the action's
  // feature, its value the event's parameter (0 before the dialog, 1 after).
  static constexpr int32_t kActionCustomColorEvent = 960;

  UIMoleculeContainer(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                      UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
                      ProductData* pProductData, int32_t iBaseId);
  virtual ~UIMoleculeContainer();
  UIMoleculeContainer(const UIMoleculeContainer&) = delete;
  UIMoleculeContainer& operator=(const UIMoleculeContainer&) = delete;

  virtual void dump() const;
  // The molecule for the descriptor (null when none is made or it is not
  // wanted), appended to the column.
  virtual UIMolecule* createMolecule(const UIMoleculeData& krDefinition, UIColumn& roColumn, IDataUpdater* pUpdater);
  // A derived container's own molecule for a descriptor; none by default.
  virtual UIMolecule* createCustomMolecule(const _UIMoleculeInitStruct& krInit);
  // When the number is the container's own: adopts the message's window,
  // runs the pre-launch actions, makes tooltips, fonts and the molecules'
  // windows, and answers true.
  virtual bool initializeWindow(const _UIWindowsMessage& krMessage, int32_t iContainerNumber);
  virtual void show();
  // Whether some molecule is shown.
  virtual bool isVisible();
  virtual void activate();
  virtual void commit();
  virtual void deactivate();
  // False when a molecule holds invalid data.
  virtual bool validate();
  // Runs the container's dialog actions; false when one fails.
  virtual bool processDialogActions();
  // The molecules' settings and the extra features, wildcards left out.
  virtual void collectSettings(SetOfSettingIds& roSettings);
  virtual int32_t getId() const;
  virtual void handleLostFocus();
  // Clears the single finishing choices that conflict with what was just
  // set (never the changed setting's own feature, never an unsupported one).
  void reconcileFinishingSelections(const SettingIdentifier& kroChanged, bool fForceReset, bool fMultiRule);
  // The finishing dialog actions: the setting takes the action's value, then
  // the choices are reconciled with the flags of the action's kind.
  static constexpr int32_t kActionFinishingForceReset = 901;
  static constexpr int32_t kActionFinishingMultiRule = 902;
  static constexpr int32_t kActionFinishingPadOrTrim = 903;
  static bool isFinishingAction(int32_t iCode) { return iCode >= kActionFinishingForceReset && iCode <= kActionFinishingPadOrTrim; }
  // The generator the molecules made here draw their ids from: the
  // container's own; a composite molecule's children take their page's.
  virtual UIControlIdGenerator* childControlIdGenerator();

  // Fields read by the tab manager and layout.
  const UIContainerData* getContainerData() const { return m_pContainerData; }
  int32_t getNumber() const { return m_iNumber; }
  HWND getWindow() const { return m_hwnd; }
  int32_t getWidth() const { return m_iWidth; }
  int32_t getHeight() const { return m_iHeight; }
  // The layout's size of the container when it sizes it to its content.
  void setContainerSize(int32_t iWidth, int32_t iHeight) {
    m_iWidth = iWidth;
    m_iHeight = iHeight;
  }
  int32_t getLayoutOffset1() const { return m_iLayoutOffset1; }
  int32_t getLayoutOffset2() const { return m_iLayoutOffset2; }
  const std::vector<std::unique_ptr<UIColumn>>& getColumns() const { return m_vColumns; }
  const std::vector<std::unique_ptr<UIMolecule>>& getMolecules() const { return m_vMolecules; }
  UIControlIdGenerator& getControlIdGenerator() { return m_oIdGenerator; }
  UIToolTips* getToolTips() const { return m_apoToolTips.get(); }
  // The molecule whose descriptor asks for the focus when the container is
  // activated (the later of two).
  UIMolecule* getInitialFocusMolecule() const { return m_pInitialFocus; }
  HFONT getFont() const { return m_hFont; }

 protected:
  // Columns and molecules of the descriptor (the tab and off-tab build step).
  void buildMolecules(const UIContainerData& krData);
  void makeFonts();
  void makeMoleculeWindows(HWND hwndParent);
  bool runAction(const UIDialogActionData& krAction);
  bool runFinishingAction(const UIDialogActionData& krAction);

  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  UIEventProcessor* m_pEventProcessor;
  UIServices* m_pServices;
  ListOfFeaturesRef m_oFeaturePath;
  ProductData* m_pProductData;
  UIControlIdGenerator m_oIdGenerator;
  const UIContainerData* m_pContainerData = nullptr;
  int32_t m_iNumber = 0;
  HWND m_hwnd = nullptr;
  int32_t m_iWidth = 0;
  int32_t m_iHeight = 0;
  int32_t m_iLayoutOffset1 = 0;
  int32_t m_iLayoutOffset2 = 0;
  std::vector<std::unique_ptr<UIColumn>> m_vColumns;
  std::vector<std::unique_ptr<UIMolecule>> m_vMolecules;
  std::unique_ptr<UIToolTips> m_apoToolTips;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  UIMolecule* m_pInitialFocus = nullptr;
};
