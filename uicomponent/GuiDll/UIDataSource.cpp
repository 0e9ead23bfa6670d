/*
 * Feeds the data model the user interface's own features with their values, defaults, constraints
 * and observations. Most of this stands in static tables: UIStepWalk runs the capability rows
 * against the integrator, and Observe runs the observation rows. IntegrateSourceData stores the
 * integrator that event handling uses later; UpdateCurrentSettings then sets the branch features
 * from the live settings. ProcessNotification turns restriction events into constraints and passes
 * feature changes on by settings instance. Keywords are resolved once per thread and found again
 * by their address, so the tables must stay static.
 */
#include "UIDataSource.h"

#include <initializer_list>
#include <string>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Application.h"
#include "BooleanFeatureRef.h"
#include "CXString.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConfiguredProductCodes.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataModelObserverInterfaces.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "Dimension.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfFeaturesSettingsReference.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "OptionFeatureRef.h"
#include "PasscodeModelRules.h"
#include "ProductData.h"
#include "Registry.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "SpecialPagesServices.h"
#include "StringFeatureRef.h"
#include "TestAutomationSupport.h"
#include "TextResourceLoader.h"
#include "ThreadOwned.h"
#include "UIImageShiftHandler.h"
#include "UIMiscHandler.h"
#include "UIMultiUnspecifiedHandler.h"
#include "UITrayHandler.h"
#include "User.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// One feature the integration names, with the kind of its value: B Boolean,
// I integer, O option, T text, S octet string, D dimension, C collection.
struct UIDataSourceKeyword {
  // Has to be a literal: Feat keeps its result under this pointer, so the text must not be built
  // at run time.
  const char16_t* pszKeyword;
  // The capability rows pass on the keyword alone, so this letter shows up in what
  // declaredFeatureKinds reports and nowhere else in the integration.
  char cKind;
};

// The integration's capability calls and defaults as rows of tables walked
// by one loop, in the order the model gets them: one row a call, each under
// a condition taken from the model or the product.
enum UIStepOp : char {
  // The three list operations share one member scheme: the fixed list first, then the row's own
  // members, as Resolve and UIStepWalk::members put them together.
  kStepSupported,           // the members are supported in the setting
  kStepRequired,            // ... required
  kStepUserDefined,         // ... accept user-defined values
  kStepOptions,             // the members are the feature's values
  kStepOptionDefault,       // the first member is the feature's default
  kStepBooleanDefault,      // fFlag is the feature's default
  kStepClone,               // the setting clones the one the members name
  kStepMarginShiftRange,    // the setting ranges from 0 to 15 mm
  kStepUserDefinedLessOne,  // the setting takes the user-definable features of the
                            // first member's setting but the second member
};
// A new condition needs its case in UIStepWalk::ask, because a value without one falls through to
// true there. It must also stand before kIfCount, which sizes the array of remembered answers.
enum UIWhen : char {
  kIfAlways,
  kIfQuillon,         // the integrated controller family is quillon
  kIfPaperCatalog,    // the product lists the paper catalogue
  kIfPreCutTabs,      // "pre-cut-tabs-image-shift" supported
  kIfImageShift,      // all four image shifts supported
  kIfColorAccess,     // "kvnd-color-access" supported
  kIfInstallable,     // one of the installable options (its default is set true)
  kIfGreenInfo,       // a company that shows the green information
  kIfAutomation,      // test automation on when the driver starts
  kIfSaveLocation,    // the saved job has a location or a mailbox
  kIfMismatchPolicy,  // "media-mismatch-property-policy" supported
  kIfJobPassword,     // "job-password" supported
  kIfSavePassword,    // the saved job's password supported
  kIfFennickVtkq,     // the product's own family is fennick and it supports VTKQ
  kIfCount
};
// Both constructors are implicit, so a row can mix bare keywords with pairs of condition and
// keyword. The page-overrides row does so: two bare members join on any device, and the
// advanced-paper member needs the quillon family.
struct UIStepMember {
  // A bare keyword is always a member.
  constexpr UIStepMember(const char16_t* psz) : eWhen(kIfAlways), pszKeyword(psz) {}
  constexpr UIStepMember(UIWhen e, const char16_t* psz) : eWhen(e), pszKeyword(psz) {}
  UIWhen eWhen;
  const char16_t* pszKeyword;
};
// Describes one call to the integrator or to the default settings. What the members mean depends
// on eOp: features to add, values of the setting, the path of a clone's master, or a source
// setting and the feature left out of it. An initializer_list only points at its elements, so a
// row is used in place in its static table, which keeps those elements alive.
struct UIStep {
  UIStepOp eOp;
  // The setting, outermost first; none is the job itself.
  const char16_t* apszPath[3];
  // Members after the fixed list, each added under its condition.
  std::initializer_list<UIStepMember> ilMembers;
  // Decides about the whole row, while a member's own condition decides about that member. A row
  // whose condition fails makes no call; a row whose conditional members all fail still makes its
  // call, with the members that are left.
  UIWhen eWhen = kIfAlways;
  // Also handed on as the last argument of the three list operations. The clone, margin range,
  // option default and kStepUserDefinedLessOne rows do not read it.
  bool fFlag = false;  // merge (options); the value (Boolean defaults)
  // The list and its length belong together. The rows take the length from std::size, so a list
  // can grow without another edit here.
  const UIDataSourceKeyword* paFixed = nullptr;
  size_t cFixed = 0;
};

// Job features that the first row of kaFeatureListSteps makes supported, together with that row's
// conditional members. Some keywords stand in list D as well, such as kvnd-envelope-warning and
// kvnd-priv-ui-select-saved-settings-rename, so removing one here does not by itself take the
// feature out of the model.
const UIDataSourceKeyword kaListA[] = {
    {u"kvnd-priv-ui-import-enabled", 'B'}, {u"kvnd-do-not-show-again-envelope-warning", 'B'},
    {u"kvnd-envelope-warning", 'B'}, {u"kvnd-user-settings", 'B'}, {u"kvnd-save-job-popup-launched", 'B'},
    {u"kvnd-manual-tray-configured", 'B'}, {u"kvnd-priv-ui-finishings_trimming_menu_selection", 'B'},
    {u"kvnd-finishing-trimming-dialog", 'B'}, {u"kvnd-finishing-pad-dialog", 'B'},
    {u"kvnd-priv-ui-booklet-finishing-not-allow", 'B'}, {u"kvnd-priv-ui-media-selected", 'B'},
    {u"kvnd-priv-ui-ok-button", 'B'},
    {u"kvnd-priv-ui-select-restore-factory-defaults", 'I'}, {u"kvnd-priv-ui-select-saved-settings-rename", 'I'},
    {u"kvnd-priv-ui-select-saved-settings-delete", 'I'}, {u"kvnd-priv-ui-select-saved-settings-saveas", 'I'},
    {u"kvnd-priv-ui-select-saved-shared-settings-delete", 'I'}, {u"kvnd-priv-ui-select-saved-settings-share", 'I'},
    {u"kvnd-priv-ui-saved-settings-button-share", 'I'}, {u"kvnd-priv-ui-saved-settings-button-unshare", 'I'},
    {u"kvnd-priv-ui-select-pages-to-print", 'I'}, {u"kvnd-priv-ui-select-save-cur-settings-as-def", 'I'},
    {u"kvnd-priv-ui-select-export-jtkf", 'I'}, {u"kvnd-priv-ui-select-import-jtkf", 'I'},
    {u"kvnd-priv-ui-select-adv-help", 'I'}, {u"kvnd-priv-ui-select-snmp_community_name", 'I'},
    {u"kvnd-priv-ui-special-pages-state", 'I'}, {u"kvnd-priv-ui-special-pages-button-covers", 'I'},
    {u"kvnd-priv-ui-special-pages-button-inserts", 'I'}, {u"kvnd-priv-ui-special-pages-button-exceptions", 'I'},
    {u"kvnd-priv-ui-special-pages-button-edit", 'I'}, {u"kvnd-priv-ui-special-pages-button-delete", 'I'},
    {u"kvnd-priv-ui-special-pages-button-delete-all", 'I'}, {u"kvnd-priv-ui-special-pages-button-undo", 'I'},
    {u"kvnd-priv-ui-special-pages-button-move-up", 'I'}, {u"kvnd-priv-ui-special-pages-button-move-down", 'I'},
    {u"kvnd-priv-ui-named-paper-button-edit", 'I'}, {u"kvnd-priv-ui-named-paper-button-delete", 'I'},
    {u"kvnd-priv-ui-named-paper-button-add", 'I'}, {u"kvnd-priv-ui-named-paper-button-copy", 'I'},
    {u"kvnd-priv-ui-named-paper-button-add-to-my-list", 'I'}, {u"kvnd-priv-ui-named-paper-button-refresh", 'I'},
    {u"kvnd-priv-ui-custom-size-new", 'I'}, {u"kvnd-priv-ui-booklet-options", 'I'},
    {u"kvnd-priv-ui-custom-app-size-edit", 'I'}, {u"kvnd-priv-ui-custom-effective-size-edit", 'I'},
    {u"kvnd-priv-ui-button", 'I'}, {u"kvnd-priv-ui-static-text", 'I'}, {u"kvnd-priv-ui-link-lines-image", 'I'},
    {u"kvnd-priv-ui-link-image", 'I'}, {u"kvnd-priv-ui-color-access-setup", 'I'},
    {u"kvnd-priv-ui-transparency-separators", 'I'}, {u"kvnd-priv-ui-paper-mismatch-with-bidi", 'I'},
    {u"kvnd-priv-ui-paper-mismatch-no-bidi", 'I'}, {u"kvnd-priv-ui-select-adv-copies", 'I'},
    {u"kvnd-priv-print-with-button-add", 'I'}, {u"kvnd-priv-print-with-button-delete", 'I'},
    {u"kvnd-priv-print-with-button-move-up", 'I'}, {u"kvnd-priv-print-with-button-move-down", 'I'},
    {u"kvnd-priv-paper-summary", 'I'}, {u"kvnd-priv-ui-page-layout-state", 'I'},
    {u"kvnd-priv-ui-special-page-widget", 'I'}, {u"kvnd-priv-ui-finishing-summery", 'I'},
    {u"kvnd-priv-ui-color-summery", 'I'}, {u"kvnd-priv-ui-highlight-color-summery", 'I'},
    {u"kvnd-priv-ui-trimming-finishing-summary", 'I'}, {u"kvnd-priv-ui-paper-info-button", 'I'},
    {u"kvnd-priv-ui-named-paper", 'I'}, {u"kvnd-priv-ui-finishing-summary", 'I'},
    {u"kvnd-priv-ui-disc-color-summary", 'I'}, {u"kvnd-priv-ui-disc-color-options", 'I'},
    {u"kvnd-priv-ui-cie-more-color-adjustments", 'I'}, {u"kvnd-priv-ui-rgb-more-color-adjustments", 'I'},
    {u"kvnd-priv-ui-cmyk-more-color-adjustments", 'I'}, {u"kvnd-priv-ui-spot-more-color-adjustments", 'I'},
    {u"kvnd-priv-ui-gray-more-color-adjustments", 'I'}, {u"kvnd-priv-ui-passcode-edit-delete-state", 'I'},
    {u"kvnd-priv-ui-180-degrees-rotation", 'I'}, {u"kvnd-priv-ui-job-accounting-state", 'I'},
    {u"kvnd-priv-ui-accounting-codes-button", 'I'}, {u"kvnd-priv-ui-document-tray-remapping", 'I'},
    {u"kvnd-priv-ui-booklet-adjustments-button", 'I'}, {u"kvnd-priv-ui-booklet-adjustments-dlg-ok-button", 'I'},
    {u"kvnd-priv-ui-booklet-creation-dlg-ok-button", 'I'}, {u"kvnd-priv-ui-trimming-dlg-ok-button", 'I'},
    {u"kvnd-priv-ui-fullcolor-setup-enabled", 'I'}, {u"kvnd-priv-ui-highlightcolor-setup-enabled", 'I'},
    {u"kvnd-priv-ui-pad-pages-summary-state", 'I'}, {u"kvnd-priv-ui-dfafinisher-button-add-profile", 'I'},
    {u"kvnd-priv-ui-dfafinisher-button-edit-profile", 'I'}, {u"kvnd-priv-ui-dfafinisher-button-remove-profile", 'I'},
    {u"kvnd-priv-ui-web_link", 'I'}, {u"kvnd-priv-ui-pad-finishing-summary", 'I'},
    {u"kvnd-priv-ui-additional-spot-colorant-dlg-ok-button", 'I'},
    {u"kvnd-priv-ui-select-saved-settings-edit-presets", 'I'},
    {u"kvnd-priv-ui-select-share-preset", 'O'}, {u"kvnd-ui-booklet-fold-selected", 'O'},
    {u"kvnd-ui-saved-watermark-setting", 'O'}, {u"kvnd-ui-installable-fax-passcode", 'O'},
};
const UIDataSourceKeyword kaListD[] = {
    {u"kvnd-priv-ui-one-touch-activated", 'B'}, {u"kvnd-priv-ui-shared-saved-setting", 'B'},
    {u"kvnd-priv-ui-special-pages-edit-enabled", 'B'}, {u"kvnd-priv-ui-special-pages-undo-enabled", 'B'},
    {u"kvnd-priv-ui-booklet", 'B'}, {u"kvnd-priv-ui-special-pages-move-up-enabled", 'B'},
    {u"kvnd-priv-ui-special-pages-move-down-enabled", 'B'}, {u"kvnd-priv-ui-special-pages-is-multi-edit", 'B'},
    {u"kvnd-priv-ui-special-pages-are-inserts-same-type", 'B'}, {u"kvnd-priv-ui-ok-to-close", 'B'},
    {u"kvnd-priv-ui-do-not-show-again", 'B'}, {u"kvnd-priv-ui-use-ordan-black-and-white", 'B'},
    {u"kvnd-priv-ui-page-layout-enforced-setting", 'B'}, {u"kvnd-priv-ui-is-custom-app-szie", 'B'},
    {u"kvnd-priv-ui-is-custom-effective-size", 'B'}, {u"kvnd-priv-ui-ok-to-enable-confirm-passcode", 'B'},
    {u"kvnd-priv-ui-is-multiple-finishing", 'B'}, {u"kvnd-priv-ui-finishing-menu-1-staple", 'B'},
    {u"kvnd-priv-ui-finishing-menu-2-staples", 'B'}, {u"kvnd-priv-ui-finishing-menu-4-staples", 'B'},
    {u"kvnd-priv-ui-finishing-menu-center-staple", 'B'}, {u"kvnd-priv-ui-finishing-menu-2-punch", 'B'},
    {u"kvnd-priv-ui-finishing-menu-3-punch", 'B'}, {u"kvnd-priv-ui-finishing-menu-4-punch", 'B'},
    {u"kvnd-priv-ui-finishing-menu-fold", 'B'}, {u"kvnd-priv-ui-finishing-menu-coil-punch", 'B'},
    {u"kvnd-enable-subset", 'B'}, {u"kvnd-ui-xml-pre-config-one-sided", 'B'}, {u"kvnd-priv-ui-uses-jtkf", 'B'},
    {u"kvnd-priv-ui-sync-covers", 'B'}, {u"kvnd-print-with-show-mru", 'B'}, {u"kvnd-priv-print-with-move-up", 'B'},
    {u"kvnd-priv-print-with-move-down", 'B'}, {u"kvnd-priv-ui-named-paper-grain", 'B'},
    {u"kvnd-priv-ui-named-paper-uncoated-finish", 'B'}, {u"kvnd-priv-ui-named-paper-color", 'B'},
    {u"kvnd-priv-ui-named-paper-coating", 'B'}, {u"kvnd-priv-ui-named-paper-description", 'B'},
    {u"kvnd-priv-ui-duplex-one-sided-and-disabled", 'B'}, {u"kvnd-color-mimic-show-preview", 'B'},
    {u"kvnd-priv-range-enabled", 'B'}, {u"kvnd-priv-ui-pages-saved-state", 'B'},
    {u"kvnd-priv-ui-default-output-gloss", 'B'}, {u"kvnd-priv-ui-color-access-supported", 'B'},
    {u"kvnd-priv-ui-save-job", 'B'}, {u"kvnd-priv-ui-wm", 'B'},
    {u"kvnd-priv-ui-do-not-show-again-PadPrint_warning", 'B'}, {u"kvnd-do-not-show-again-envelope-warning", 'B'},
    {u"kvnd-envelope-warning", 'B'}, {u"kvnd-priv-booklet-creation-open", 'B'},
    {u"kvnd-priv-ui-auto-select-booklet-size", 'B'}, {u"kvnd-priv-ui-import-jt-ignore-job-name", 'B'},
    {u"kvnd-priv-ui-import-jt-ignore-sender-name", 'B'}, {u"kvnd-priv-ui-import-jt-ignore-recipient-name", 'B'},
    {u"kvnd-priv-ui-import-jt-ignore-banner-message", 'B'}, {u"kvnd-priv-ui-import-jt-ignore-start-message", 'B'},
    {u"kvnd-priv-ui-trapping-width-fast-printer-def", 'B'}, {u"kvnd-priv-ui-trapping-width-slow-printer-def", 'B'},
    {u"kvnd-priv-ui-select-saved-settings-rename", 'I'}, {u"kvnd-priv-ui-select-saved-settings-delete", 'I'},
    {u"kvnd-priv-ui-select-saved-settings-share", 'I'}, {u"kvnd-priv-ui-saved-settings-selection-count", 'I'},
    {u"kvnd-priv-ui-saved-settings-count", 'I'}, {u"kvnd-priv-ui-special-pages-item-count", 'I'},
    {u"kvnd-priv-ui-special-pages-insert-item-count", 'I'},
    {u"kvnd-priv-ui-special-pages-exception-item-count", 'I'}, {u"kvnd-priv-ui-special-pages-selection-count", 'I'},
    {u"kvnd-priv-ui-named-paper-item-count", 'I'}, {u"kvnd-priv-ui-named-paper-selection-count", 'I'},
    {u"kvnd-priv-ui-custom-color-menu-state", 'I'}, {u"kvnd-priv-print-with-selected-job-count", 'I'},
    {u"kvnd-priv-print-with-selected-source-count", 'I'}, {u"kvnd-priv-range-low", 'I'},
    {u"kvnd-priv-range-high", 'I'}, {u"kvnd-priv-ui-watermark-edit-angle", 'I'},
    {u"kvnd-priv-ui-watermark-edit-scale", 'I'}, {u"kvnd-priv-ui-watermark-scale-density", 'I'},
    {u"kvnd-priv-ui-watermark-angle", 'I'}, {u"kvnd-priv-ui-watermark-density", 'I'},
    {u"kvnd-priv-ui-fax-watermark-density", 'I'}, {u"kvnd-priv-ui-watermark-scale", 'I'},
    {u"kvnd-priv-ui-watermark-horizontal-milli", 'I'}, {u"kvnd-priv-ui-watermark-vertical-milli", 'I'},
    {u"kvnd-priv-ui-zevoze-watermark-horizontal-milli", 'I'}, {u"kvnd-priv-ui-zevoze-watermark-vertical-milli", 'I'},
    {u"kvnd-priv-ui-zevoze-watermark-scale", 'I'}, {u"kvnd-priv-ui-zevoze-watermark-angle", 'I'},
    {u"kvnd-priv-ui-zevoze-watermark-edit-angle", 'I'}, {u"kvnd-priv-ui-zevoze-watermark-edit-scale", 'I'},
    {u"kvnd-priv-ui-copies", 'I'}, {u"kvnd-priv-ui-pad-pages-summary-state", 'I'},
    {u"kvnd-ui-color-output-fill", 'O'}, {u"kvnd-priv-ui-select-share-preset", 'O'},
    {u"kvnd-priv-ui-previous-share-preset", 'O'}, {u"kvnd-priv-ui-saved-settings-status", 'O'},
    {u"kvnd-priv-ui-special-pages-insert-options", 'O'}, {u"kvnd-priv-ui-named-paper-selected-item-state", 'O'},
    {u"kvnd-priv-ui-passcode-branch", 'O'}, {u"kvnd-priv-ui-passcode-management-type", 'O'},
    {u"kvnd-priv-ui-paper-source-number", 'O'}, {u"kvnd-priv-ui-advanced-paper-state", 'O'},
    {u"kvnd-priv-ui-tray", 'O'}, {u"kvnd-print-with-jobs", 'O'}, {u"kvnd-ui-save-name", 'O'},
    {u"kvnd-ui-form-save-name", 'O'}, {u"kvnd-priv-ui-ordered-stock", 'O'},
    {u"kvnd-priv-ui-image-options-branch", 'O'}, {u"kvnd-priv-ui-page-layout", 'O'},
    {u"kvnd-priv-ui-color-type", 'O'}, {u"kvnd-priv-ui-watermark-type-options", 'O'},
    {u"kvnd-priv-ui-watermark-timestamp-options", 'O'}, {u"kvnd-priv-ui-watermark-color-options", 'O'},
    {u"kvnd-priv-ui-zevoze-watermark-type-options", 'O'}, {u"kvnd-priv-ui-watermark-orientation", 'O'},
    {u"kvnd-priv-ui-job-name", 'O'}, {u"kvnd-priv-ui-sender-name", 'O'}, {u"kvnd-priv-ui-recipient-name", 'O'},
    {u"kvnd-priv-ui-paper-mismatch-type", 'O'}, {u"kvnd-ui-select-booklet-size", 'O'},
    {u"kvnd-priv-ui-select-booklet-layout", 'O'}, {u"kvnd-priv-ui-secure-print-branch", 'O'},
    {u"kvnd-priv-ui-secure-print-job-name-branch", 'O'}, {u"kvnd-priv-ui-secure-print-job-notes", 'O'},
    {u"kvnd-priv-ui-save-job-name-char-branch", 'O'}, {u"kvnd-priv-ui-one-staple-two-sided", 'O'},
    {u"kvnd-priv-ui-fax-job-type", 'O'}, {u"kvnd-priv-ui-job-type-disable", 'O'},
    {u"kvnd-priv-ui-bidi-refresh-rate-combo", 'O'}, {u"kvnd-priv-ui-draft-watermak", 'O'},
    {u"kvnd-priv-ui-new-name", 'T'}, {u"kvnd-priv-ui-new-description", 'T'},
    {u"kvnd-priv-ui-new-watermark-name", 'T'}, {u"kvnd-priv-ui-temp-string", 'T'},
    {u"kvnd-priv-ui-inserts-range-string", 'T'}, {u"kvnd-priv-ui-exceptions-range-string", 'T'},
    {u"kvnd-priv-ui-named-paper-filter", 'T'}, {u"kvnd-priv-ui-passcode-required-msg", 'T'},
    {u"kvnd-priv-ui-random-passcode", 'T'}, {u"kvnd-priv-ui-friendly-name", 'T'},
    {u"kvnd-priv-ui-selected-passcode-display", 'T'}, {u"kvnd-priv-ui-image-shift-summary", 'T'},
    {u"kvnd-priv-ui-user-name-info", 'T'}, {u"kvnd-priv-ui-saved-setting-string", 'T'},
    {u"kvnd-priv-print-with-filter", 'T'}, {u"kvnd-priv-ui-watermark-button-font", 'T'},
    {u"kvnd-priv-ui-watermark-button-color", 'T'}, {u"kvnd-priv-ui-fax-watermark-button-color", 'T'},
    {u"kvnd-priv-ui-watermark-name", 'T'}, {u"kvnd-priv-ui-zevoze-watermark-name", 'T'},
    {u"kvnd-priv-ui-watermark-text", 'T'}, {u"kvnd-priv-ui-watermark-edit-choosefile", 'T'},
    {u"kvnd-priv-ui-watermark-scale-text", 'T'}, {u"kvnd-priv-ui-watermark-preview", 'T'},
    {u"kvnd-priv-ui-zevoze-watermark-font", 'T'}, {u"kvnd-priv-ui-zevoze-watermark-text", 'T'},
    {u"kvnd-priv-ui-zevoze-timestamp-text", 'T'}, {u"kvnd-priv-ui-zevoze-watermark-papersize-options", 'T'},
    {u"kvnd-priv-ui-watermark-papersize-options", 'T'}, {u"kvnd-priv-ui-zevoze-watermark-edit-choosefile", 'T'},
    {u"kvnd-priv-ui-zevoze-watermark-scale-text", 'T'}, {u"kvnd-priv-ui-import-job-ticket-file-name", 'T'},
    {u"kvnd-priv-ui-secure-print-passcode", 'S'}, {u"kvnd-priv-ui-save-passcode", 'S'},
    {u"kvnd-priv-print-with-passcode", 'S'},
    {u"kvnd-priv-ui-watermark-horizontal", 'D'}, {u"kvnd-priv-ui-watermark-vertical", 'D'},
    {u"kvnd-ui-pcl-tray-temp-col", 'C'},
};
// Job features that are required as well as supported. Each of them also stands in list A or list
// D, and the row for this list comes after both, so a feature is already supported when it is
// required. An entry added here should get its place in one of those lists too.
const UIDataSourceKeyword kaListF[] = {
    {u"kvnd-priv-ui-special-pages-edit-enabled", 'B'}, {u"kvnd-priv-ui-special-pages-undo-enabled", 'B'},
    {u"kvnd-priv-ui-booklet", 'B'}, {u"kvnd-priv-ui-special-pages-move-up-enabled", 'B'},
    {u"kvnd-priv-ui-special-pages-move-down-enabled", 'B'}, {u"kvnd-priv-ui-do-not-show-again", 'B'},
    {u"kvnd-priv-ui-use-ordan-black-and-white", 'B'}, {u"kvnd-priv-ui-named-paper-grain", 'B'},
    {u"kvnd-priv-ui-named-paper-uncoated-finish", 'B'}, {u"kvnd-priv-ui-named-paper-color", 'B'},
    {u"kvnd-priv-ui-named-paper-coating", 'B'}, {u"kvnd-priv-ui-named-paper-description", 'B'},
    {u"kvnd-priv-ui-duplex-one-sided-and-disabled", 'B'}, {u"kvnd-print-with-show-mru", 'B'},
    {u"kvnd-priv-booklet-creation-open", 'B'}, {u"kvnd-priv-ui-auto-select-booklet-size", 'B'},
    {u"kvnd-priv-ui-shared-saved-setting", 'B'}, {u"kvnd-priv-ui-import-jt-ignore-job-name", 'B'},
    {u"kvnd-priv-ui-import-jt-ignore-sender-name", 'B'}, {u"kvnd-priv-ui-import-jt-ignore-recipient-name", 'B'},
    {u"kvnd-priv-ui-import-jt-ignore-banner-message", 'B'}, {u"kvnd-priv-ui-import-jt-ignore-start-message", 'B'},
    {u"kvnd-color-mimic-show-preview", 'B'}, {u"kvnd-priv-ui-is-custom-effective-size", 'B'},
    {u"kvnd-priv-ui-import-enabled", 'B'},
    {u"kvnd-priv-ui-select-pages-to-print", 'I'}, {u"kvnd-priv-ui-select-save-cur-settings-as-def", 'I'},
    {u"kvnd-priv-ui-select-restore-factory-defaults", 'I'}, {u"kvnd-priv-ui-select-export-jtkf", 'I'},
    {u"kvnd-priv-ui-select-import-jtkf", 'I'}, {u"kvnd-priv-ui-select-adv-help", 'I'},
    {u"kvnd-priv-ui-special-pages-item-count", 'I'}, {u"kvnd-priv-ui-special-pages-selection-count", 'I'},
    {u"kvnd-priv-ui-named-paper-item-count", 'I'}, {u"kvnd-priv-ui-named-paper-selection-count", 'I'},
    {u"kvnd-priv-ui-select-adv-copies", 'I'}, {u"kvnd-priv-ui-saved-settings-selection-count", 'I'},
    {u"kvnd-priv-ui-saved-settings-count", 'I'},
    {u"kvnd-priv-ui-special-pages-insert-options", 'O'}, {u"kvnd-priv-ui-named-paper-selected-item-state", 'O'},
    {u"kvnd-priv-ui-advanced-paper-state", 'O'}, {u"kvnd-print-with-jobs", 'O'},
    {u"kvnd-ui-select-booklet-size", 'O'}, {u"kvnd-priv-ui-select-booklet-layout", 'O'},
    {u"kvnd-priv-ui-saved-settings-status", 'O'}, {u"kvnd-priv-ui-passcode-branch", 'O'},
    {u"kvnd-priv-ui-passcode-management-type", 'O'}, {u"kvnd-priv-ui-image-options-branch", 'O'},
    {u"kvnd-priv-ui-import-job-ticket-file-name", 'T'},
};

// The option values, the tab margin's range beside its values.
const UIStep kaOptionValueSteps[] = {
    {kStepOptions,
     {u"kvnd-priv-ui-named-paper-selected-item-state"},
     {u"kvnd-priv-ui-selected-item-state-none", u"kvnd-priv-ui-selected-item-state-normal",
      u"kvnd-priv-ui-selected-item-state-unsupported-values",
      u"kvnd-priv-ui-selected-item-state-unsupported-attributes"},
     kIfAlways,
     false},
    {kStepOptions,
     {u"kvnd-ui-installable-fax-passcode"},
     {u"kvnd-ui-fax-passcode-enable", u"kvnd-ui-fax-passcode-disable"},
     kIfAlways,
     false},
    {kStepOptions,
     {u"kvnd-priv-ui-printed-cover"},
     {u"kvnd-priv-ui-printed-cover-none", u"kvnd-priv-ui-printed-cover-on"},
     kIfAlways,
     false},
    {kStepOptions,
     {u"kvnd-priv-ui-advanced-paper-state"},
     {u"kvnd-priv-ui-aps-normal", u"kvnd-priv-ui-aps-no-force-tray", u"kvnd-priv-ui-aps-no-force-none",
      u"kvnd-priv-ui-aps-force-none"},
     kIfAlways,
     false},
    {kStepOptions,
     {u"kvnd-priv-ui-color-type"},
     {u"kvnd-priv-ui-color-type-srgb", u"kvnd-priv-ui-color-type-hsv"},
     kIfAlways,
     false},
    {kStepOptions,
     {u"kvnd-priv-ui-paper-mismatch-type"},
     {u"kvnd-priv-ui-paper-mismatch-size", u"kvnd-priv-ui-paper-mismatch-type",
      u"kvnd-priv-ui-paper-mismatch-color", u"kvnd-priv-ui-paper-mismatch-size-type",
      u"kvnd-priv-ui-paper-mismatch-size-color", u"kvnd-priv-ui-paper-mismatch-type-color",
      u"kvnd-priv-ui-paper-mismatch-size-type-color"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-print-with-jobs"},
     {u"print-with-personal-and-shared", u"print-with-shared", u"print-with-personal"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-passcode-branch"},
     {u"kvnd-priv-ui-passcode-basic-mode", u"kvnd-priv-ui-passcode-multi-mode"},
     kIfAlways,
     true},
    {kStepOptions, {u"kvnd-ui-booklet-fold-selected"}, {u"fold-off", u"fold-on"}, kIfAlways, true},
    {kStepOptions, {u"kvnd-ui-saved-watermark-setting"}, {u"draft-on", u"draft-off"}, kIfAlways, true},
    {kStepOptions,
     {u"kvnd-priv-ui-image-options-branch"},
     {u"kvnd-priv-ui-image-options-office-color-ps", u"kvnd-priv-ui-image-options-office-color-pcl",
      u"kvnd-priv-ui-image-options-fennick-color-ps", u"kvnd-priv-ui-image-options-fennick-color-pcl",
      u"kvnd-priv-ui-image-options-office-mono-ps", u"kvnd-priv-ui-image-options-office-mono-pcl",
      u"kvnd-priv-ui-image-options-office-mono-xps", u"kvnd-priv-ui-image-options-office-color-xps",
      u"kvnd-priv-ui-image-options-production-color",
      u"kvnd-priv-ui-image-options-production-highlight-color", u"kvnd-priv-ui-image-options-production-mono",
      u"kvnd-priv-ui-image-options-cbr-color-restricted",
      u"kvnd-priv-ui-image-options-fennick-color-adjustment-ps",
      u"kvnd-priv-ui-image-options-fennick-color-adjustment-pcl",
      u"kvnd-priv-ui-image-options-darevi-color-adjustment-pcl"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-passcode-management-type"},
     {u"kvnd-priv-ui-replace-passcode", u"kvnd-priv-ui-manage-multiple-passcodes"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-saved-settings-status"},
     {u"kvnd-priv-ui-saved-settings-shared", u"kvnd-priv-ui-saved-settings-unshared"},
     kIfAlways,
     false},
    {kStepOptions,
     {u"kvnd-priv-ui-watermark-type-options"},
     {u"kvnd-priv-ui-watermark-type-text", u"kvnd-priv-ui-watermark-type-timestamp",
      u"kvnd-priv-ui-watermark-type-picture"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-watermark-timestamp-options"},
     {u"kvnd-priv-ui-watermark-datetime", u"kvnd-priv-ui-watermark-date", u"kvnd-priv-ui-watermark-time",
      u"kvnd-priv-ui-watermark-weekday-datetime", u"kvnd-priv-ui-watermark-weekday-date",
      u"kvnd-priv-ui-watermark-weekday-datetime-timezone", u"kvnd-priv-ui-watermark-datetime-timezone",
      u"kvnd-priv-ui-watermark-time-timezone"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-watermark-color-options"},
     {u"kvnd-priv-ui-watermark-color", u"kvnd-priv-ui-watermark-blackandwhite"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-zevoze-watermark-type-options"},
     {u"kvnd-priv-ui-zevoze-watermark-type-text", u"kvnd-priv-ui-zevoze-watermark-type-picture"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-watermark-orientation"},
     {u"ms-portrait", u"ms-landscape"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-tab-margin"},
     {u"kvnd-priv-ui-tab-margin-none", u"kvnd-priv-ui-tab-margin-inches", u"kvnd-priv-ui-tab-margin-mm",
      u"kvnd-priv-ui-tab-margin-custom"},
     kIfPreCutTabs,
     true},
    {kStepMarginShiftRange, {u"kvnd-priv-ui-pre-cut-tabs-margin-shift"}, {}, kIfPreCutTabs},
    {kStepOptions,
     {u"kvnd-priv-ui-save-job-name-char-branch"},
     {u"all-chars-support", u"select-chars-support"},
     kIfAlways,
     true},
    {kStepOptions, {u"kvnd-priv-ui-secure-print-branch"}, {u"numeric", u"alpha-numeric"}, kIfAlways, true},
    {kStepOptions,
     {u"kvnd-priv-ui-secure-print-job-name-branch"},
     {u"required", u"not-required"},
     kIfAlways,
     true},
    {kStepOptions, {u"kvnd-priv-ui-one-staple-two-sided"}, {u"on", u"off"}, kIfAlways, true},
    {kStepOptions, {u"kvnd-ui-color-output-fill"}, {u"On", u"Off"}, kIfAlways, true},
    {kStepOptions, {u"kvnd-priv-ui-draft-watermak"}, {u"on", u"off"}, kIfAlways, true},
    {kStepOptions, {u"kvnd-priv-ui-fax-job-type"}, {u"fax-on", u"fax-off"}, kIfAlways, true},
    {kStepOptions, {u"kvnd-priv-ui-job-type-disable"}, {u"on", u"off"}, kIfAlways, true},
    {kStepOptions, {u"kvnd-priv-ui-secure-print-job-notes"}, {u"required", u"not-required"}, kIfAlways, true},
    // List L.
    {kStepSupported, {}, {u"kvnd-ui-save-location"}, kIfSaveLocation, true},
    {kStepUserDefined, {}, {u"kvnd-ui-save-location"}, kIfSaveLocation, true},
    {kStepOptions,
     {u"kvnd-priv-ui-bidi-refresh-rate-combo"},
     {u"kvnd-priv-ui-refresh-30-seconds", u"kvnd-priv-ui-refresh-1-minute", u"kvnd-priv-ui-refresh-5-minutes",
      u"kvnd-priv-ui-refresh-custom"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-ui-select-booklet-size"},
     {u"kvnd-ui-auto-booklet-size", u"kvnd-ui-manual-booklet-size"},
     kIfAlways,
     true},
    {kStepOptions,
     {u"kvnd-priv-ui-select-booklet-layout"},
     {u"kvnd-priv-ui-imposed-by-driver", u"kvnd-priv-ui-pre-imposed-by-app"},
     kIfAlways,
     true},
    {kStepOptions, {u"kvnd-priv-ui-select-share-preset"}, {u"on", u"off"}, kIfAlways, true},
    {kStepOptions, {u"kvnd-priv-ui-previous-share-preset"}, {u"on", u"off"}, kIfAlways, true},
};

// Supported members of the back pad cover, the covers and the separator
// sheets beyond the conditional ones.
const UIDataSourceKeyword kaListE[] = {
    {u"kvnd-priv-ui-pad-pages-summary-state", 'I'}, {u"kvnd-priv-ui-media-selected", 'B'},
    {u"kvnd-priv-ui-named-paper", 'I'}, {u"kvnd-priv-ui-ordered-stock", 'O'},
    {u"kvnd-priv-ui-custom-effective-size-edit", 'I'}, {u"kvnd-priv-ui-is-custom-effective-size", 'B'},
    {u"kvnd-priv-ui-custom-size-new", 'I'}, {u"kvnd-media-size-custom-length", 'D'},
    {u"kvnd-media-size-custom-width", 'D'}, {u"kvnd-media-size-custom-units", 'O'},
};
// Used by two rows, for the front cover and for the back cover, so an entry added here reaches
// both. The paper catalogue and advanced paper members come from the rows themselves. Rows further
// down make kvnd-priv-ui-is-custom-effective-size required and open kvnd-priv-ui-ordered-stock to
// user-defined values in each cover, and both of these features come from this list.
const UIDataSourceKeyword kaListJ[] = {
    {u"kvnd-priv-ui-special-pages-cover-state", 'I'}, {u"kvnd-priv-ui-tray", 'O'},
    {u"kvnd-priv-ui-printed-cover", 'O'}, {u"kvnd-priv-ui-custom-size-new", 'I'},
    {u"kvnd-priv-ui-custom-effective-size-edit", 'I'}, {u"kvnd-priv-ui-is-custom-effective-size", 'B'},
    {u"kvnd-priv-ui-ordered-stock", 'O'}, {u"kvnd-priv-ui-named-paper", 'I'},
    {u"kvnd-priv-ui-media-selected", 'B'},
};
// Joins separator-sheets under kIfFennickVtkq, in kaLaterSteps and so after the constraints have
// been added. The row behind it requires kvnd-priv-ui-is-custom-effective-size under the same
// condition, which this list has made supported just before.
const UIDataSourceKeyword kaListP[] = {
    {u"kvnd-priv-ui-separators-summary-state", 'I'}, {u"kvnd-priv-ui-tray", 'O'},
    {u"kvnd-priv-ui-custom-effective-size-edit", 'I'}, {u"kvnd-priv-ui-is-custom-effective-size", 'B'},
    {u"kvnd-priv-ui-custom-size-new", 'I'}, {u"kvnd-media-size-custom-length", 'D'},
    {u"kvnd-media-size-custom-width", 'D'}, {u"kvnd-media-size-custom-units", 'O'},
};
// Job features that accept user-defined values.
const UIDataSourceKeyword kaListI[] = {
    {u"kvnd-ui-image-overlay-name", 'O'}, {u"kvnd-ui-save-name", 'O'},       {u"kvnd-priv-ui-job-name", 'O'},
    {u"kvnd-priv-ui-sender-name", 'O'},   {u"kvnd-priv-ui-recipient-name", 'O'}, {u"kvnd-priv-ui-ordered-stock", 'O'},
    {u"kvnd-ui-form-save-name", 'O'},
};
// The features that join only under a condition, with their kinds.
const UIDataSourceKeyword kaConditional[] = {
    {u"kvnd-priv-ui-image-shift-summery", 'I'},
    {u"kvnd-priv-ui-advanced-paper", 'I'},
    {u"kvnd-priv-ui-job-notes-offtab-button-state", 'I'},
    {u"kvnd-priv-ui-paper-catalog", 'I'},
    {u"kvnd-ui-color-access-ps", 'T'},
    {u"kvnd-ui-color-access-pcl", 'T'},
    {u"kvnd-priv-ui-installable-options-supported", 'B'},
    {u"kvnd-priv-ui-green-want-to-know-more", 'I'},
    {u"kvnd-priv-ui-automation-mode", 'B'},
    {u"kvnd-priv-ui-tab-margin", 'O'},
    {u"kvnd-priv-ui-pre-cut-tabs-margin-shift", 'D'},
    {u"kvnd-priv-ui-pb-trim-adjustment-state", 'B'},
    {u"kvnd-priv-ui-default-output-gloss", 'B'},
    {u"kvnd-ui-save-location", 'O'},
    {u"kvnd-priv-ui-type-mismatch-resolution", 'O'},
    {u"kvnd-priv-what-cover-type", 'O'},
    {u"kvnd-priv-ui-wrap-cover-summary-state", 'I'},
    {u"kvnd-watermark-col", 'C'},
    {u"kvnd-priv-ui-cie-more-color-adjustments", 'I'},
    {u"kvnd-priv-ui-gray-more-color-adjustments", 'I'},
    {u"kvnd-priv-ui-spot-more-color-adjustments", 'I'},
    {u"kvnd-priv-ui-cmyk-more-color-adjustments", 'I'},
    {u"kvnd-priv-ui-rgb-more-color-adjustments", 'I'},
};

// Booleans that addFirstDefaults sets to false. FeaturesOf keeps the resolved features under the
// table's address, so the table may change in length but must stay a static array. The table of
// true defaults is applied after this one, so a keyword put into both would end up true.
const char16_t* const kaBooleanFalse[] = {
    u"kvnd-priv-ui-special-pages-edit-enabled", u"kvnd-priv-ui-special-pages-undo-enabled", u"kvnd-priv-ui-booklet",
    u"kvnd-priv-ui-special-pages-move-up-enabled", u"kvnd-priv-ui-special-pages-move-down-enabled",
    u"kvnd-priv-ui-special-pages-is-multi-edit", u"kvnd-priv-ui-do-not-show-again",
    u"kvnd-priv-ui-page-layout-enforced-setting", u"kvnd-priv-ui-is-custom-app-szie",
    u"kvnd-priv-ui-is-custom-effective-size", u"kvnd-enable-subset", u"kvnd-ui-xml-pre-config-one-sided",
    u"kvnd-priv-ui-uses-jtkf", u"kvnd-priv-ui-shared-saved-setting", u"kvnd-priv-ui-import-enabled",
    u"kvnd-priv-ui-sync-covers", u"kvnd-priv-print-with-move-up", u"kvnd-priv-print-with-move-down",
    u"kvnd-priv-ui-duplex-one-sided-and-disabled", u"kvnd-priv-range-enabled", u"kvnd-priv-ui-media-selected",
    u"kvnd-priv-ui-import-jt-ignore-job-name", u"kvnd-priv-ui-import-jt-ignore-sender-name",
    u"kvnd-priv-ui-import-jt-ignore-recipient-name", u"kvnd-priv-ui-import-jt-ignore-banner-message",
    u"kvnd-priv-ui-import-jt-ignore-start-message", u"kvnd-print-with-show-mru", u"kvnd-priv-ui-save-job",
    u"kvnd-priv-ui-do-not-show-again-PadPrint_warning", u"kvnd-do-not-show-again-envelope-warning",
    u"kvnd-envelope-warning", u"kvnd-priv-booklet-creation-open", u"kvnd-priv-ui-auto-select-booklet-size",
    u"kvnd-priv-ui-default-output-gloss", u"kvnd-user-settings", u"kvnd-save-job-popup-launched",
    u"kvnd-manual-tray-configured",
};
// Booleans that start as true. kvnd-priv-ui-installable-options-supported is not among them:
// UIStepWalk::ask sets its default to true, and only where an installable option is supported.
const char16_t* const kaBooleanTrue[] = {
    u"kvnd-priv-ui-special-pages-are-inserts-same-type", u"kvnd-priv-ui-ok-to-close",
    u"kvnd-priv-ui-use-ordan-black-and-white", u"kvnd-color-mimic-show-preview", u"kvnd-priv-ui-named-paper-grain",
    u"kvnd-priv-ui-named-paper-uncoated-finish", u"kvnd-priv-ui-named-paper-color", u"kvnd-priv-ui-named-paper-coating",
    u"kvnd-priv-ui-named-paper-description", u"kvnd-priv-ui-one-touch-activated",
    u"kvnd-priv-ui-trapping-width-fast-printer-def", u"kvnd-priv-ui-trapping-width-slow-printer-def",
    u"kvnd-priv-ui-pb-trim-adjustment-state", u"kvnd-priv-ui-color-access-supported", u"kvnd-priv-ui-wm",
    u"kvnd-priv-ui-ok-button",
};
// Integers that start at 0. Those with another start value stand in kaIntegerDefaults together
// with it. The two tables share no keyword, so it makes no difference which of them is applied
// first.
const char16_t* const kaIntegerZero[] = {
    u"kvnd-priv-ui-special-pages-selection-count", u"kvnd-priv-ui-special-pages-item-count",
    u"kvnd-priv-ui-special-pages-insert-item-count", u"kvnd-priv-ui-special-pages-exception-item-count",
    u"kvnd-priv-ui-named-paper-selection-count", u"kvnd-priv-ui-named-paper-item-count",
    u"kvnd-priv-print-with-selected-job-count", u"kvnd-priv-print-with-selected-source-count",
    u"kvnd-priv-ui-watermark-horizontal-milli", u"kvnd-priv-ui-watermark-vertical-milli",
    u"kvnd-priv-ui-zevoze-watermark-horizontal-milli", u"kvnd-priv-ui-zevoze-watermark-vertical-milli",
    u"kvnd-priv-ui-saved-settings-selection-count", u"kvnd-priv-ui-saved-settings-count",
};
// Text features that start as a default-constructed CXString. The image-shift summary, the user
// line and the two colour-access texts are left out, because addFirstDefaults gives them texts of
// their own, the last two only where the registry holds a usable placeholder.
const char16_t* const kaTextEmpty[] = {
    u"kvnd-priv-ui-passcode-required-msg", u"kvnd-priv-ui-random-passcode", u"kvnd-priv-ui-inserts-range-string",
    u"kvnd-priv-ui-exceptions-range-string", u"kvnd-priv-ui-watermark-button-font",
    u"kvnd-priv-ui-watermark-button-color", u"kvnd-priv-ui-fax-watermark-button-color", u"kvnd-priv-ui-watermark-name",
    u"kvnd-priv-ui-zevoze-watermark-name", u"kvnd-priv-ui-watermark-text", u"kvnd-priv-ui-watermark-edit-choosefile",
    u"kvnd-priv-ui-watermark-scale-text", u"kvnd-priv-ui-watermark-preview", u"kvnd-priv-ui-zevoze-watermark-font",
    u"kvnd-priv-ui-zevoze-watermark-text", u"kvnd-priv-ui-zevoze-timestamp-text",
    u"kvnd-priv-ui-zevoze-watermark-edit-choosefile", u"kvnd-priv-ui-zevoze-watermark-scale-text",
    u"kvnd-priv-ui-import-job-ticket-file-name",
};
// Option defaults of the first group (feature, value keyword).
const std::pair<const char16_t*, const char16_t*> kaOptionDefaultsBeforeWatermark[] = {
    {u"kvnd-ui-color-output-fill", u"On"},
    {u"kvnd-priv-ui-previous-share-preset", u"off"},
    {u"kvnd-priv-ui-select-share-preset", u"off"},
    {u"kvnd-priv-ui-named-paper-selected-item-state", u"kvnd-priv-ui-selected-item-state-none"},
    {u"kvnd-priv-ui-advanced-paper-state", u"kvnd-priv-ui-aps-normal"},
    {u"kvnd-print-with-jobs", u"print-with-personal-and-shared"},
    {u"kvnd-priv-ui-watermark-type-options", u"kvnd-priv-ui-watermark-type-text"},
    {u"kvnd-priv-ui-watermark-timestamp-options", u"kvnd-priv-ui-watermark-datetime"},
    {u"kvnd-priv-ui-watermark-color-options", u"kvnd-priv-ui-watermark-color"},
    {u"kvnd-priv-ui-zevoze-watermark-type-options", u"kvnd-priv-ui-zevoze-watermark-type-text"},
    {u"kvnd-priv-ui-watermark-orientation", u"ms-portrait"},
    {u"kvnd-ui-select-booklet-size", u"kvnd-ui-auto-booklet-size"},
    {u"kvnd-priv-ui-select-booklet-layout", u"kvnd-priv-ui-imposed-by-driver"},
    {u"kvnd-priv-ui-saved-settings-status", u"kvnd-priv-ui-saved-settings-unshared"},
};
// The second group, applied once the watermark collection and its media are marked as specified.
// As in the first group, each value is one that kaOptionValueSteps gives to its feature, and
// IntegrateSourceData runs that table before these defaults.
const std::pair<const char16_t*, const char16_t*> kaOptionDefaultsAfterWatermark[] = {
    {u"kvnd-priv-ui-passcode-branch", u"kvnd-priv-ui-passcode-basic-mode"},
    {u"kvnd-priv-ui-passcode-management-type", u"kvnd-priv-ui-replace-passcode"},
    {u"kvnd-priv-ui-bidi-refresh-rate-combo", u"kvnd-priv-ui-refresh-30-seconds"},
    {u"kvnd-ui-installable-fax-passcode", u"kvnd-ui-fax-passcode-disable"},
};
// Integers with a start value other than 0. The low and the high end of the range both start at 1.
// The watermark angles and scales start at 45 and 100 in the stored features and in their edit
// counterparts alike, so a change to one needs the same change in the other if the two are to
// start out equal.
const std::pair<const char16_t*, int> kaIntegerDefaults[] = {
    {u"kvnd-priv-range-low", 1},
    {u"kvnd-priv-range-high", 1},
    {u"kvnd-priv-ui-watermark-edit-angle", 45},
    {u"kvnd-priv-ui-watermark-edit-scale", 100},
    {u"kvnd-priv-ui-watermark-scale-density", 25},
    {u"kvnd-priv-ui-watermark-angle", 45},
    {u"kvnd-priv-ui-watermark-density", 25},
    {u"kvnd-priv-ui-fax-watermark-density", 25},
    {u"kvnd-priv-ui-watermark-scale", 100},
    {u"kvnd-priv-ui-zevoze-watermark-scale", 100},
    {u"kvnd-priv-ui-zevoze-watermark-angle", 45},
    {u"kvnd-priv-ui-select_saveas_onetouch_change_icon_image", 12139},
    {u"kvnd-priv-ui-select_saveas_onetouch_change_icon", 12139},
    {u"kvnd-priv-ui-zevoze-watermark-edit-angle", 45},
    {u"kvnd-priv-ui-zevoze-watermark-edit-scale", 100},
    {u"kvnd-priv-ui-copies", 1},
};
// The feature lists, in the order they are added.
const UIStep kaFeatureListSteps[] = {
    // List A.
    {kStepSupported,
     {},
     {{kIfImageShift, u"kvnd-priv-ui-image-shift-summery"},
      {kIfQuillon, u"kvnd-priv-ui-advanced-paper"},
      {kIfQuillon, u"kvnd-priv-ui-job-notes-offtab-button-state"},
      {kIfPaperCatalog, u"kvnd-priv-ui-paper-catalog"}},
     kIfAlways,
     true,
     kaListA,
     std::size(kaListA)},
    // Lists B and C.
    {kStepSupported,
     {u"kvnd-custom-config-color-adjustments-col"},
     {u"kvnd-priv-ui-cie-more-color-adjustments"},
     kIfAlways,
     true},
    {kStepSupported,
     {u"kvnd-custom-config-color-adjustments-col"},
     {u"kvnd-priv-ui-gray-more-color-adjustments"},
     kIfAlways,
     true},
    {kStepSupported,
     {u"kvnd-custom-config-color-adjustments-col"},
     {u"kvnd-priv-ui-spot-more-color-adjustments"},
     kIfAlways,
     true},
    {kStepSupported,
     {u"kvnd-custom-config-color-adjustments-col"},
     {u"kvnd-priv-ui-cmyk-more-color-adjustments"},
     kIfAlways,
     true},
    {kStepSupported,
     {u"kvnd-custom-config-color-adjustments-col"},
     {u"kvnd-priv-ui-rgb-more-color-adjustments"},
     kIfAlways,
     true},
    {kStepSupported, {}, {u"kvnd-watermark-col"}, kIfAlways, true},
    {kStepSupported, {u"kvnd-watermark-col"}, {u"media-col"}, kIfAlways, true},
    // List D.
    {kStepSupported,
     {},
     {{kIfColorAccess, u"kvnd-ui-color-access-ps"},
      {kIfColorAccess, u"kvnd-ui-color-access-pcl"},
      {kIfInstallable, u"kvnd-priv-ui-installable-options-supported"},
      {kIfGreenInfo, u"kvnd-priv-ui-green-want-to-know-more"},
      {kIfAutomation, u"kvnd-priv-ui-automation-mode"}},
     kIfAlways,
     true,
     kaListD,
     std::size(kaListD)},
    // List E.
    {kStepSupported,
     {u"pad-printing", u"cover-back-pad"},
     {{kIfQuillon, u"kvnd-priv-ui-advanced-paper"}, {kIfPaperCatalog, u"kvnd-priv-ui-paper-catalog"}},
     kIfAlways,
     true,
     kaListE,
     std::size(kaListE)},
    {kStepRequired,
     {u"pad-printing", u"cover-back-pad"},
     {u"kvnd-priv-ui-is-custom-effective-size"},
     kIfAlways,
     true},
    // List F.
    {kStepRequired, {}, {}, kIfAlways, true, kaListF, std::size(kaListF)},
    // List G: empty without pre-cut tabs.
    {kStepSupported,
     {},
     {{kIfPreCutTabs, u"kvnd-priv-ui-tab-margin"},
      {kIfPreCutTabs, u"kvnd-priv-ui-pre-cut-tabs-margin-shift"}},
     kIfAlways,
     true},
    // List H: the watermark's media takes the job's user-definable members but
    // the size option, which it requires instead.
    {kStepRequired, {u"kvnd-watermark-col"}, {u"media-col"}, kIfAlways, true},
    {kStepUserDefinedLessOne,
     {u"kvnd-watermark-col", u"media-col"},
     {u"media-col", u"kvnd-media-size-option"}},
    {kStepRequired, {u"kvnd-watermark-col", u"media-col"}, {u"kvnd-media-size-option"}, kIfAlways, true},
    // List I.
    {kStepUserDefined, {}, {}, kIfAlways, true, kaListI, std::size(kaListI)},
    // List J.
    {kStepSupported,
     {u"cover-front"},
     {{kIfPaperCatalog, u"kvnd-priv-ui-paper-catalog"}, {kIfQuillon, u"kvnd-priv-ui-advanced-paper"}},
     kIfAlways,
     true,
     kaListJ,
     std::size(kaListJ)},
    {kStepSupported,
     {u"cover-back"},
     {{kIfPaperCatalog, u"kvnd-priv-ui-paper-catalog"}, {kIfQuillon, u"kvnd-priv-ui-advanced-paper"}},
     kIfAlways,
     true,
     kaListJ,
     std::size(kaListJ)},
    {kStepRequired, {u"cover-front"}, {u"kvnd-priv-ui-is-custom-effective-size"}, kIfAlways, true},
    {kStepRequired, {u"cover-back"}, {u"kvnd-priv-ui-is-custom-effective-size"}, kIfAlways, true},
    {kStepSupported, {}, {u"kvnd-priv-ui-pb-trim-adjustment-state"}, kIfAlways, true},
    {kStepUserDefined, {u"cover-front"}, {u"kvnd-priv-ui-ordered-stock"}, kIfAlways, true},
    {kStepUserDefined, {u"cover-back"}, {u"kvnd-priv-ui-ordered-stock"}, kIfAlways, true},
    // List K.
    {kStepSupported,
     {u"page-overrides"},
     {u"kvnd-priv-ui-tray",
      u"kvnd-priv-ui-is-custom-effective-size",
      {kIfQuillon, u"kvnd-priv-ui-advanced-paper"}},
     kIfAlways,
     true},
    {kStepSupported,
     {u"insert-sheet"},
     {u"kvnd-priv-ui-tray",
      u"kvnd-priv-ui-is-custom-effective-size",
      {kIfQuillon, u"kvnd-priv-ui-advanced-paper"}},
     kIfAlways,
     true},
    {kStepSupported, {u"page-overrides"}, {u"kvnd-priv-ui-default-output-gloss"}, kIfAlways, true},
    {kStepSupported, {u"page-overrides"}, {u"kvnd-priv-ui-pre-cut-tabs-margin-shift"}, kIfPreCutTabs, true},
    {kStepMarginShiftRange,
     {u"page-overrides", u"kvnd-priv-ui-pre-cut-tabs-margin-shift"},
     {},
     kIfPreCutTabs},
    {kStepSupported, {u"kvnd-separator-col"}, {u"kvnd-priv-ui-tray"}, kIfAlways, true},
};

// What follows the rules: the second defaults, the paper mismatch
// resolution, the tab margin, the clones, the cover-type question, the wrap
// cover, the separator sheets and the sheets' OK-or-Apply result.
const UIStep kaLaterSteps[] = {
    {kStepOptionDefault, {u"kvnd-priv-ui-secure-print-branch"}, {u"numeric"}},
    {kStepOptionDefault, {u"kvnd-priv-ui-secure-print-job-name-branch"}, {u"required"}},
    {kStepOptionDefault, {u"kvnd-priv-ui-secure-print-job-notes"}, {u"required"}},
    {kStepOptionDefault, {u"kvnd-priv-ui-one-staple-two-sided"}, {u"off"}},
    {kStepOptionDefault, {u"kvnd-priv-ui-draft-watermak"}, {u"off"}},
    {kStepOptionDefault, {u"kvnd-priv-ui-fax-job-type"}, {u"fax-off"}},
    {kStepOptionDefault, {u"kvnd-ui-saved-watermark-setting"}, {u"draft-off"}},
    {kStepOptionDefault, {u"kvnd-priv-ui-save-job-name-char-branch"}, {u"select-chars-support"}},
    {kStepOptionDefault, {u"kvnd-priv-ui-job-type-disable"}, {u"off"}},
    // Paper type mismatch resolution.
    {kStepSupported, {}, {u"kvnd-priv-ui-type-mismatch-resolution"}, kIfMismatchPolicy, true},
    {kStepRequired, {}, {u"kvnd-priv-ui-type-mismatch-resolution"}, kIfMismatchPolicy, true},
    {kStepOptions,
     {u"kvnd-priv-ui-type-mismatch-resolution"},
     {u"kvnd-priv-ui-paper-mismatch-prompt", u"kvnd-priv-ui-paper-mismatch-ignore"},
     kIfMismatchPolicy,
     false},
    {kStepOptionDefault,
     {u"kvnd-priv-ui-type-mismatch-resolution"},
     {u"kvnd-priv-ui-paper-mismatch-prompt"},
     kIfMismatchPolicy},
    {kStepOptionDefault, {u"kvnd-priv-ui-tab-margin"}, {u"kvnd-priv-ui-tab-margin-none"}, kIfPreCutTabs},
    {kStepBooleanDefault, {u"kvnd-priv-ui-trimming-summary-update"}, {}, kIfAlways, false},
    {kStepBooleanDefault, {u"kvnd-priv-ui-finishings_trimming_menu_selection"}, {}, kIfAlways, false},
    {kStepBooleanDefault, {u"kvnd-finishing-trimming-dialog"}, {}, kIfAlways, false},
    {kStepBooleanDefault, {u"kvnd-priv-ui-pad-summary-update"}, {}, kIfAlways, false},
    {kStepBooleanDefault, {u"kvnd-finishing-pad-dialog"}, {}, kIfAlways, false},
    {kStepClone, {u"kvnd-priv-ui-secure-print-passcode"}, {u"job-password"}, kIfJobPassword},
    {kStepClone,
     {u"kvnd-priv-ui-save-passcode"},
     {u"job-save-disposition", u"save-info", u"save-password"},
     kIfSavePassword},
    // The cover-type question, the wrap cover and the separator sheets.
    {kStepSupported, {}, {u"kvnd-priv-what-cover-type"}, kIfAlways, true},
    {kStepOptions,
     {u"kvnd-priv-what-cover-type"},
     {u"kvnd-priv-ui-2-cover-types", u"kvnd-priv-ui-3-or-4-cover-types"},
     kIfAlways,
     false},
    {kStepOptionDefault, {u"kvnd-priv-what-cover-type"}, {u"kvnd-priv-ui-3-or-4-cover-types"}},
    {kStepSupported,
     {u"wrap-cover-col"},
     {u"kvnd-priv-ui-wrap-cover-summary-state", u"kvnd-priv-ui-tray"},
     kIfAlways,
     true},
    {kStepSupported, {u"separator-sheets"}, {}, kIfFennickVtkq, true, kaListP, std::size(kaListP)},
    {kStepRequired, {u"separator-sheets"}, {u"kvnd-priv-ui-is-custom-effective-size"}, kIfFennickVtkq, true},
    // Where the sheets' OK and Apply are told whether the DEVMODE took the
    // settings: without it a refused write would close the sheet as accepted.
    {kStepSupported, {}, {u"kvnd-ui-ok-or-apply-result"}, kIfAlways, true},
    {kStepOptions,
     {u"kvnd-ui-ok-or-apply-result"},
     {u"kvnd-ui-ok-or-apply-accepted", u"kvnd-ui-ok-or-apply-rejected-too-much-devmode-data"},
     kIfAlways,
     false},
};

// Resource texts of the two insert choices and of the user line.
constexpr ULONGLONG kullInsertBeforeText = 1565, kullInsertAfterText = 2399, kullUserNameText = 704;
// The registry value that readColorAccessPlaceholder looks for. It counts only as a string of
// exactly four digits.
constexpr char16_t kszPlaceholderValue[] = u"ColorAccessPlaceholder";
// Opened under HKEY_LOCAL_MACHINE, so the placeholder belongs to the machine and not to a user.
constexpr char16_t kszSettingsApiKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\SettingsApi";

// Every keyword here is a literal or an entry of this file's static tables,
// so its address names it for the life of the process: each thread resolves
// a keyword through the dictionaries once.
FeatureId Feat(const char16_t* psz) {
  // The map is per thread, so the look-up needs no lock. Two literals with the same text may have
  // different addresses; each then gets an entry of its own with the same feature, at the price of
  // one more dictionary look-up. A pointer into a reused buffer would instead find the feature of
  // the text that stood there before.
  thread_local plat::ThreadOwned<std::unordered_map<const char16_t*, FeatureId>> tlsoFeatures;
  auto& tlsmapFeatures = *tlsoFeatures;
  const auto it = tlsmapFeatures.find(psz);
  if (it != tlsmapFeatures.end()) return it->second;
  return tlsmapFeatures.emplace(psz, FeatureId(CXString(psz))).first->second;
}
// Hashes the two addresses and not the texts. Multiplying the first one makes the order count: a
// plain exclusive-or would give a pair and its swapped form the same hash.
struct UIDataSourceValueKeyHash {
  size_t operator()(const std::pair<const char16_t*, const char16_t*>& kr) const {
    return std::hash<const void*>()(kr.first) * 31u ^ std::hash<const void*>()(kr.second);
  }
};
ValueId Val(const char16_t* pszFeature, const char16_t* pszValue) {
  // The key is the pair, because a value keyword has a meaning only under its feature. The text
  // "on" is a value of kvnd-priv-ui-one-staple-two-sided and also of kvnd-priv-ui-draft-watermak,
  // and each needs a ValueId of its own.
  thread_local plat::ThreadOwned<
      std::unordered_map<std::pair<const char16_t*, const char16_t*>, ValueId, UIDataSourceValueKeyHash>>
      tlsoValues;
  auto& tlsmapValues = *tlsoValues;
  const std::pair<const char16_t*, const char16_t*> kKey(pszFeature, pszValue);
  const auto it = tlsmapValues.find(kKey);
  if (it != tlsmapValues.end()) return it->second;
  return tlsmapValues.emplace(kKey, ValueId(Feat(pszFeature), CXString(pszValue))).first->second;
}
// The outermost feature comes first; the overloads below go one and two levels deeper.
SettingIdentifier Path(const char16_t* a) { return SettingIdentifier(Feat(a)); }
SettingIdentifier Path(const char16_t* a, const char16_t* b) { return SettingIdentifier(Feat(a), Feat(b)); }
SettingIdentifier Path(const char16_t* a, const char16_t* b, const char16_t* c) {
  return SettingIdentifier(Feat(a), Feat(b), Feat(c));
}
// The job itself.
SettingIdentifier Job() { return SettingIdentifier(); }

// Uses the same two flags for each question, so the conditions of the step tables and the
// page-overrides test in addFeatureLists judge support alike.
bool Supported(ICapabilitiesIntegrator& ro, const SettingIdentifier& kro) {
  return ro.IsSupported(kro, true, true);
}

// The default tables resolved once per thread into their features and
// values, in their order.
const std::vector<FeatureId>& FeaturesOf(const char16_t* const* pa, size_t c) {
  // The table's address alone is the key, so the length counts only on a thread's first call; a
  // later call with the same table and another length would get the first list back. References to
  // the elements of an unordered_map survive a rehash, so a returned list stays valid while other
  // tables are added.
  thread_local plat::ThreadOwned<std::unordered_map<const void*, std::vector<FeatureId>>> tlsoFeatureTables;
  auto& tlsmapTables = *tlsoFeatureTables;
  auto it = tlsmapTables.find(pa);
  if (it != tlsmapTables.end()) return it->second;
  std::vector<FeatureId> v;
  v.reserve(c);
  for (size_t n = 0; n < c; ++n) v.push_back(Feat(pa[n]));
  return tlsmapTables.emplace(pa, std::move(v)).first->second;
}
const std::vector<std::pair<FeatureId, ValueId>>& OptionDefaultsOf(
    const std::pair<const char16_t*, const char16_t*>* pa, size_t c) {
  // Cached like the feature tables. Val resolves each value under the feature in the same row,
  // since the same keyword under another feature is another value.
  thread_local plat::ThreadOwned<std::unordered_map<const void*, std::vector<std::pair<FeatureId, ValueId>>>>
      tlsoOptionTables;
  auto& tlsmapTables = *tlsoOptionTables;
  auto it = tlsmapTables.find(pa);
  if (it != tlsmapTables.end()) return it->second;
  std::vector<std::pair<FeatureId, ValueId>> v;
  v.reserve(c);
  for (size_t n = 0; n < c; ++n) v.emplace_back(Feat(pa[n].first), Val(pa[n].first, pa[n].second));
  return tlsmapTables.emplace(pa, std::move(v)).first->second;
}
const std::vector<std::pair<FeatureId, int>>& IntegerDefaultsOf(const std::pair<const char16_t*, int>* pa,
                                                                size_t c) {
  // Only the feature needs resolving. The number is copied beside it, so that addFirstDefaults can
  // walk one list of finished pairs.
  thread_local plat::ThreadOwned<std::unordered_map<const void*, std::vector<std::pair<FeatureId, int>>>>
      tlsoIntegerTables;
  auto& tlsmapTables = *tlsoIntegerTables;
  auto it = tlsmapTables.find(pa);
  if (it != tlsmapTables.end()) return it->second;
  std::vector<std::pair<FeatureId, int>> v;
  v.reserve(c);
  for (size_t n = 0; n < c; ++n) v.emplace_back(Feat(pa[n].first), pa[n].second);
  return tlsmapTables.emplace(pa, std::move(v)).first->second;
}

// A row's keywords resolved once per thread, kept beside its table in the
// table's order: walking them reads one contiguous block instead of a
// dictionary look-up per keyword.
struct UIResolvedStep {
  // Where the call applies; the job itself if the row names no path.
  SettingIdentifier oPath;
  FeatureId oFeature;        // the setting's first feature; the member left out (kStepUserDefinedLessOne)
  SettingIdentifier oOther;  // the master (kStepClone); the source (kStepUserDefinedLessOne)
  // The fixed list with the leading members that always join (a list checks
  // each new member against those it holds, so building one of a hundred
  // and more costs far more than copying it).
  FeatureIdList oBase;
  // How many of the row's leading members oBase already holds. UIStepWalk::members begins its walk
  // of the row right behind them.
  size_t cAlways = 0;
  std::vector<ValueId> vValues;  // the members' values (kStepOptions, kStepOptionDefault)
};

// The first empty slot ends the path, so a row has to fill its slots from the front. With slot 0
// empty the other two are not looked at, and the result is the job.
SettingIdentifier StepPath(const char16_t* const (&kapsz)[3]) {
  if (kapsz[0] == nullptr) return Job();
  if (kapsz[1] == nullptr) return Path(kapsz[0]);
  if (kapsz[2] == nullptr) return Path(kapsz[0], kapsz[1]);
  return Path(kapsz[0], kapsz[1], kapsz[2]);
}

// Turns the keywords of one row into ids and leaves its conditions open. The result is kept for
// the thread and serves later integrations too, in which other conditions may hold, so nothing
// that depends on the integrator or on the product may be worked out here.
UIResolvedStep Resolve(const UIStep& kr) {
  UIResolvedStep o;
  o.oPath = StepPath(kr.apszPath);
  // Set for any row with a path, although step() needs it only for the two kinds of default.
  // kStepUserDefinedLessOne replaces it below with the member to leave out.
  if (kr.apszPath[0] != nullptr) o.oFeature = Feat(kr.apszPath[0]);
  switch (kr.eOp) {
    case kStepSupported:
    case kStepRequired:
    case kStepUserDefined:
      // The fixed list goes in ahead of the row's own members, so the order is the same whether or
      // not conditional members join later.
      for (size_t n = 0; n < kr.cFixed; ++n) o.oBase.AddFeature(Feat(kr.paFixed[n].pszKeyword));
      for (const UIStepMember& k : kr.ilMembers) {
        // Stops at the first conditional member. An unconditional one behind it is not lost:
        // UIStepWalk::members meets it later and adds it, but has to copy the list for that. Rows
        // therefore do best with their bare keywords in front. The page-overrides row has two of
        // them before its quillon member, so both go into oBase and cAlways becomes 2.
        if (k.eWhen != kIfAlways) break;
        o.oBase.AddFeature(Feat(k.pszKeyword));
        ++o.cAlways;
      }
      break;
    case kStepOptions:
    case kStepOptionDefault:
      // The values are looked up under the first feature of the path, so an option row has to name
      // a path of just that one feature.
      for (const UIStepMember& k : kr.ilMembers) o.vValues.push_back(Val(kr.apszPath[0], k.pszKeyword));
      break;
    case kStepClone: {
      // A clone row lists its master's path as members, outermost first. For
      // kvnd-priv-ui-save-passcode they are job-save-disposition, save-info and save-password,
      // which together form a path of three levels. The array has room for three, so a clone row
      // may not have more members than that.
      const char16_t* apszMaster[3] = {};
      size_t n = 0;
      for (const UIStepMember& k : kr.ilMembers) apszMaster[n++] = k.pszKeyword;
      o.oOther = StepPath(apszMaster);
      break;
    }
    case kStepUserDefinedLessOne:
      // Both members are read without a check of their number, so such a row must have them in
      // this order: the source setting, then the feature to leave out. In the watermark row they
      // are media-col and kvnd-media-size-option.
      o.oOther = Path(kr.ilMembers.begin()[0].pszKeyword);
      o.oFeature = Feat(kr.ilMembers.begin()[1].pszKeyword);
      break;
    // Neither of these reads members; the path and feature set at the top are enough.
    case kStepBooleanDefault:
    case kStepMarginShiftRange:
      break;
  }
  return o;
}

// Kept under the table's address and in row order, because UIStepWalk::run pairs row n with
// resolved row n. A table is resolved as a whole, so even the keywords of rows whose condition
// will not hold are looked up on the thread's first walk.
const std::vector<UIResolvedStep>& Resolved(const UIStep* pa, size_t c) {
  thread_local plat::ThreadOwned<std::unordered_map<const UIStep*, std::vector<UIResolvedStep>>> tlsoSteps;
  auto& tlsmapTables = *tlsoSteps;
  auto it = tlsmapTables.find(pa);
  if (it != tlsmapTables.end()) return it->second;
  std::vector<UIResolvedStep> v;
  v.reserve(c);
  for (size_t n = 0; n < c; ++n) v.push_back(Resolve(pa[n]));
  return tlsmapTables.emplace(pa, std::move(v)).first->second;
}

// One walk of a table of steps in one integration; each condition is asked
// once, when a row first needs it.
class UIStepWalk {
 public:
  // eFamily is the integrated default that IntegrateSourceData has read, and kIfQuillon compares
  // it. The capabilities integrator and the product are held by reference, so a walk must not
  // outlive them; the callers here use it as a temporary within one statement.
  UIStepWalk(SourceDataIntegratorInterfaces& ro, ProductData& roProduct, DM::tagValueEnum eFamily)
      : m_roCaps(ro.GetCapabilitiesIntegrator()),
        m_oDefaults(ro.GetDefaultSettings()),
        m_roProduct(roProduct),
        m_eFamily(eFamily) {}

  void run(const UIStep* pa, size_t c) {
    // Rows run in table order, and the tables rely on it. The type mismatch resolution, for
    // example, is first supported, then required, then given its values and only then its default,
    // which is one of those values.
    const std::vector<UIResolvedStep>& kv = Resolved(pa, c);
    for (size_t n = 0; n < c; ++n)
      if (holds(pa[n].eWhen)) step(pa[n], kv[n]);
  }

 private:
  void step(const UIStep& kr, const UIResolvedStep& kro) {
    // Declared here so that the reference returned by members() stays valid through the integrator
    // call. It is filled only when a conditional member joins or when kStepUserDefinedLessOne
    // builds its own list.
    FeatureIdList oScratch;
    switch (kr.eOp) {
      case kStepSupported:
        m_roCaps.AddListOfFeaturesSupportedCapability(kro.oPath, members(kr, kro, oScratch), kr.fFlag);
        break;
      case kStepRequired:
        m_roCaps.AddListOfFeaturesRequiredCapability(kro.oPath, members(kr, kro, oScratch), kr.fFlag);
        break;
      case kStepUserDefined:
        m_roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(kro.oPath, members(kr, kro, oScratch),
                                                                        kr.fFlag);
        break;
      case kStepOptions:
        m_roCaps.AddOptionsCapability(kro.oPath, kro.vValues, kr.fFlag);
        break;
      case kStepOptionDefault:
        // front() needs at least one value, so an option default row must name one. Any further
        // members would be ignored.
        m_oDefaults.GetOptionFeature(kro.oFeature).SetValue(kro.vValues.front(), true, false);
        break;
      case kStepBooleanDefault:
        // The value is the row's flag, so a row that leaves the flag out sets the default to
        // false.
        m_oDefaults.GetBooleanFeature(kro.oFeature).SetValue(kr.fFlag);
        break;
      case kStepClone:
        // Both clone rows stand under a condition that asks whether their master is supported, so
        // no clone is begun of a passcode setting the device does not have.
        m_roCaps.BeginFeatureClone(kro.oPath, kro.oOther);
        break;
      case kStepMarginShiftRange:
        // 1500 hundredths of a millimetre are the 15 mm at the upper end. The same range goes to
        // the job's own margin shift and to the one inside page-overrides.
        m_roCaps.AddDimensionRangeCapability(kro.oPath, Dimension(0.0, Dimension::UNITS_HUNDREDTHS_OF_MMS),
                                             Dimension(1500.0, Dimension::UNITS_HUNDREDTHS_OF_MMS));
        break;
      case kStepUserDefinedLessOne: {
        // Read from the integrator in each walk and not in Resolve, because the answer depends on
        // what the integrator holds at this moment. If media-col has three user-definable features
        // and one is the size option, the watermark's media takes over the other two. If the size
        // option is the only one, the call is made with an empty list.
        std::vector<FeatureId> vUserDefinable;
        m_roCaps.GetListOfFeaturesSupportingUserDefinedValues(kro.oOther).GetVectorOfFeatures(vUserDefinable);
        for (const FeatureId& k : vUserDefinable)
          if (k != kro.oFeature) oScratch.AddFeature(k);
        m_roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(kro.oPath, oScratch, false);
        break;
      }
    }
  }

  // The row's base list, or a copy of it in roScratch once a conditional
  // member joins.
  const FeatureIdList& members(const UIStep& kr, const UIResolvedStep& kro, FeatureIdList& roScratch) {
    // The base list is copied when the first further member joins, and after that the copy is only
    // extended. On a quillon device the page-overrides row yields a copy with three features; for
    // another family it yields a reference to oBase with two, and nothing is copied.
    bool fCopied = false;
    // Starts behind the members that Resolve has already put into oBase, so none of them is handed
    // to AddFeature a second time.
    for (auto it = kr.ilMembers.begin() + kro.cAlways; it != kr.ilMembers.end(); ++it) {
      if (!holds(it->eWhen)) continue;
      if (!fCopied) roScratch = kro.oBase;
      fCopied = true;
      roScratch.AddFeature(Feat(it->pszKeyword));
    }
    return fCopied ? roScratch : kro.oBase;
  }

  bool holds(UIWhen e) {
    // The unconditional case needs neither the array nor ask().
    if (e == kIfAlways) return true;
    // A plain no is stored as -1, since 0 stands for a question not yet asked; with 0 for no, a
    // failed condition would be asked again by each row that names it. An answer then stays as it
    // is for the rest of the walk, even if a later row changes what it was based on. Each new walk
    // starts without answers.
    signed char& ri = m_aiKnown[e];
    if (ri == 0) ri = ask(e) ? 1 : -1;
    return ri > 0;
  }

  bool ask(UIWhen e) {
    switch (e) {
      case kIfQuillon:
        return m_eFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON;
      case kIfPaperCatalog:
        return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_PAPER_CATALOG,
                                                m_roProduct.GetPrinterProductUniqueId());
      case kIfPreCutTabs:
        return Supported(m_roCaps, Path(u"pre-cut-tabs-image-shift"));
      // Stops at the first of the four shifts that is not supported. With only the side-1 shifts
      // available, the third question already gives no, and the image-shift summary does not join
      // list A.
      case kIfImageShift:
        for (const char16_t* p :
             {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift", u"y-side2-image-shift"})
          if (!Supported(m_roCaps, Path(p))) return false;
        return true;
      case kIfColorAccess:
        return Supported(m_roCaps, Path(u"kvnd-color-access"));
      // This question has a side effect: the first supported option also sets the feature's
      // default to true. Only the list D row uses the condition and holds() asks it once in a
      // walk, so the default is written while list D is being added. addFirstDefaults runs later
      // and has no entry for this feature, so the value stays.
      case kIfInstallable:
        for (const char16_t* p :
             {u"installable-output-delivery-unit-actual", u"installable-enhanced-image-quality-actual",
              u"installable-print-engine-actual", u"installable-inserter-unit-actual",
              u"installable-productivity-pack-actual", u"installable-hole-punch-unit-actual"})
          if (Supported(m_roCaps, Path(u"installable-options-actual-col", p))) {
            m_oDefaults.GetBooleanFeature(Feat(u"kvnd-priv-ui-installable-options-supported")).SetValue(true);
            return true;
          }
        return false;
      case kIfGreenInfo:
        return UIDataSource::isGreenInfoCompany(m_roProduct.GetCompanyName());
      case kIfAutomation:
        return TestAutomationSupport::IsTestAutomationEnabledWhenInitializingDriver();
      // Either way is enough: user-defined values for the save location, or a supported mailbox
      // number. Two rows of kaOptionValueSteps then make kvnd-ui-save-location supported and open
      // to user-defined values.
      case kIfSaveLocation: {
        const SettingIdentifier koSaveInfo = Path(u"job-save-disposition", u"save-info");
        return m_roCaps.AreUserDefinedValuesSupportedInContext(koSaveInfo, Feat(u"save-location"), true) ||
               m_roCaps.IsSupported(koSaveInfo, Feat(u"save-location-mailbox-number"), true, true);
      }
      case kIfMismatchPolicy:
        return Supported(m_roCaps, Path(u"media-mismatch-property-policy"));
      case kIfJobPassword:
        return Supported(m_roCaps, Path(u"job-password"));
      case kIfSavePassword:
        return Supported(m_roCaps, Path(u"job-save-disposition", u"save-info", u"save-password"));
      // Asks the product for its family instead of using m_eFamily, so the answer can differ from
      // the integrated default that kIfQuillon compares. Both parts have to hold.
      case kIfFennickVtkq:
        return m_roProduct.GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && m_roProduct.IsVTKQSupported();
      // holds() has already answered kIfAlways, and kIfCount is no condition. With both named and
      // no default label, a compiler that warns about unhandled enumerators can point out a new
      // condition without a case.
      case kIfAlways:
      case kIfCount:
        break;
    }
    return true;
  }

  ICapabilitiesIntegrator& m_roCaps;
  // The model's default settings, written by the two kinds of default row and by the
  // kIfInstallable question.
  ListOfFeaturesRef m_oDefaults;
  ProductData& m_roProduct;
  DM::tagValueEnum m_eFamily;
  signed char m_aiKnown[kIfCount] = {};  // 0 not asked yet, 1 holds, -1 does not
};

// The device's restriction events.
constexpr int kiColorRestricted = 21128, kiSidesRestricted = 21157, kiProofPrintRestricted = 21158;

// One observation the source starts or ends: a feature change of a setting
// (none: the job; kszAnyFeature: any feature at that place) in the
// capabilities or the current settings, of one kind (0: any change), or an
// event; with its priority.
constexpr char16_t kszAnyFeature[] = u"*";
// A row that ends an observation repeats the instance, path, change and priority of the row that
// began it, and Observe passes them all on. A change to one of the two rows therefore has to be
// made in its partner as well.
struct UIObservation {
  // true begins the observation, false ends it.
  bool fRegister;
  DM::SettingsEnum eInstance;  // kEvent for an event
  // Filled from the front, as in UIStep; an empty path means the job, and an event row leaves it
  // empty.
  const char16_t* apszPath[3];
  // 0 selects the registration calls that take no change id, so it cannot stand for a particular
  // kind of change.
  int iChange;  // the event for an event
  unsigned int uiPriority;
};
// SETTINGS_ANY serves as the mark of an event row under the name kEvent. A row with it goes down
// the event branch of Observe, so this table format cannot express a feature change observed in
// any instance.
constexpr DM::SettingsEnum kCaps = DM::SETTINGS_CAPABILITIES, kCurrent = DM::SETTINGS_CURRENT,
                           kEvent = DM::SETTINGS_ANY;
constexpr int kiValue = DM::FEAT_CHANGE_VALUE_CHANGED, kiSupported = DM::FEAT_CHANGE_SUPPORTED_CHANGED;
// The capability rows all use kuiDefault. Among the rows on the current settings, those with
// kuiSync watch for changed values, while those with kuiDefault name no particular change.
constexpr unsigned int kuiDefault = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT,
                       kuiSync = DM::OBSERVER_PRIORITY_FEATURE_SYNC;

// At integration: eleven capability changes and the three restriction events.
const UIObservation kaIntegrationObservations[] = {
    {true, kCaps, {}, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, kuiDefault},
    {true, kCaps, {u"kvnd-job-type"}, kiValue, kuiDefault},
    {true, kCaps, {u"paper-source-number"}, kiValue, kuiDefault},
    {true, kCaps, {u"job-save-disposition", u"save-info"}, kiSupported, kuiDefault},
    {true,
     kCaps,
     {u"installable-options-actual-col", u"kvnd-dev-job-accounting-system-selection"},
     kiSupported,
     kuiDefault},
    {true, kCaps, {u"kvnd-new-edit-named-paper-col"}, kiSupported, kuiDefault},
    {true, kCaps, {u"pcl-paper-source-col"}, kiSupported, kuiDefault},
    {true, kCaps, {u"kvnd-color-output-correction"}, kiSupported, kuiDefault},
    {true, kCaps, {u"kvnd-ui-color-output-fill"}, kiSupported, kuiDefault},
    {true, kCaps, {u"color-adjustment-set"}, kiValue, kuiDefault},
    {true,
     kCaps,
     {u"finishings-col", u"perfect-binding", u"perfect-bind-reference-edge"},
     kiSupported,
     kuiDefault},
    {true, kEvent, {}, kiColorRestricted, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
    {true, kEvent, {}, kiSidesRestricted, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
    {true, kEvent, {}, kiProofPrintRestricted, DM::OBSERVER_PRIORITY_EVENT_DEFAULT},
};
// Once the current settings exist: four capability observations end, the
// current settings' begin.
const UIObservation kaCurrentSettingsObservations[] = {
    {false, kCaps, {}, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, kuiDefault},
    {false, kCaps, {u"paper-source-number"}, kiValue, kuiDefault},
    {false, kCaps, {u"kvnd-color-output-correction"}, kiSupported, kuiDefault},
    {false, kCaps, {u"kvnd-ui-color-output-fill"}, kiSupported, kuiDefault},
    {true, kCurrent, {u"kvnd-ui-color-output-fill"}, 0, kuiDefault},
    {true, kCurrent, {kszAnyFeature, u"media-col", u"input-tray"}, kiValue, kuiSync},
    {true, kCurrent, {u"kvnd-effective-col", u"media-col", u"media-type"}, kiValue, kuiSync},
    {true, kCurrent, {u"kvnd-printer-controller-family"}, 0, kuiDefault},
    {true, kCurrent, {u"kvnd-driver-pdl"}, 0, kuiDefault},
    {true, kCurrent, {u"pre-cut-tabs-image-shift"}, kiValue, kuiSync},
    {true,
     kCaps,
     {u"finishings-col", u"perfect-binding", u"perfect-bind-reference-edge"},
     kiSupported,
     kuiDefault},
    {true, kCurrent, {u"kvnd-separator-col", u"kvnd-transparency-separator"}, kiValue, kuiSync},
};
// At the end of population.
const UIObservation kaEndOfPopulationObservations[] = {
    {false, kCurrent, {u"kvnd-effective-col", u"media-col", u"media-type"}, kiValue, kuiSync},
    {false, kCurrent, {u"pre-cut-tabs-image-shift"}, kiValue, kuiSync},
    {false, kCaps, {u"color-adjustment-set"}, kiValue, kuiDefault},
};

// Works like StepPath with one more case, the wildcard. It is recognised by its address, so a row
// must use kszAnyFeature itself; a separate literal with the same text may have another address
// and would go to Feat as a keyword. The row with the wildcard, media-col and input-tray thus
// watches the input tray of the media-col inside any feature.
SettingIdentifier ObservedPath(const char16_t* const (&kapsz)[3]) {
  const auto F = [](const char16_t* psz) {
    return psz == kszAnyFeature ? FeatureId(DM::FEAT_ANY) : Feat(psz);
  };
  if (kapsz[0] == nullptr) return Job();
  if (kapsz[1] == nullptr) return SettingIdentifier(F(kapsz[0]));
  if (kapsz[2] == nullptr) return SettingIdentifier(F(kapsz[0]), F(kapsz[1]));
  return SettingIdentifier(F(kapsz[0]), F(kapsz[1]), F(kapsz[2]));
}

void Observe(DataModelObserverInterfaces& ro, IObserver& roObserver, const UIObservation* pa, size_t c) {
  // The order of the rows is the order of the calls: in kaCurrentSettingsObservations the four
  // capability observations have ended before the first one on the current settings begins.
  for (const UIObservation* p = pa; p != pa + c; ++p) {
    if (p->eInstance == kEvent) {
      // An event belongs to no settings instance and no setting, so the row's path is not read.
      const EventId koEvent(static_cast<DM::EventEnum>(p->iChange));
      if (p->fRegister)
        ro.RegisterObserver(roObserver, koEvent, p->uiPriority);
      else
        ro.UnregisterObserver(roObserver, koEvent, p->uiPriority);
      continue;
    }
    // From here on the row is a feature change. Registering and unregistering take the same
    // arguments, and the branches differ only in whether a change id goes with them.
    const SettingsInstanceId koInstance(p->eInstance);
    if (p->iChange == 0) {
      if (p->fRegister)
        ro.RegisterObserver(roObserver, koInstance, ObservedPath(p->apszPath), p->uiPriority);
      else
        ro.UnregisterObserver(roObserver, koInstance, ObservedPath(p->apszPath), p->uiPriority);
      continue;
    }
    const FeatureChangeId koChange(static_cast<DM::FeatureChangeEnum>(p->iChange));
    if (p->fRegister)
      ro.RegisterObserver(roObserver, koInstance, ObservedPath(p->apszPath), koChange, p->uiPriority);
    else
      ro.UnregisterObserver(roObserver, koInstance, ObservedPath(p->apszPath), koChange, p->uiPriority);
  }
}

}  // namespace

// Only the tray and miscellaneous handlers are made here. The image-shift and multi-unspecified
// handlers need the feature services and follow in UpdateCurrentSettings. The product data is kept
// by address and has to outlive this object, since integration and updates read it.
UIDataSource::UIDataSource(ProductData& roProductData, HANDLE hPrinter)
    : m_pProductData(&roProductData),
      m_pClientContext(hPrinter),
      m_pTrayHandler(std::make_unique<UITrayHandler>(&roProductData)),
      m_pMiscHandler(std::make_unique<UIMiscHandler>()) {}

UIDataSource::~UIDataSource() {
  // The explicit resets settle the order in which the handlers go, whatever the order of their
  // declarations. The last two are null if no update ever ran, and resetting a null smart pointer
  // does nothing.
  m_pTrayHandler.reset();
  m_pMiscHandler.reset();
  m_pMultiUnspecifiedHandler.reset();
  m_pImageShiftHandler.reset();
}

// Yields one entry for each table row, so a feature in several lists comes back several times:
// kvnd-priv-ui-named-paper appears from lists A, E and J. The letters of such a feature have to
// agree. kaConditional adds the features that the step tables name directly, so a new conditional
// member needs an entry there to be reported.
std::vector<std::pair<const char16_t*, char>> UIDataSource::declaredFeatureKinds() {
  std::vector<std::pair<const char16_t*, char>> v;
  const auto add = [&v](const UIDataSourceKeyword* p, size_t n) {
    for (size_t i = 0; i < n; ++i) v.emplace_back(p[i].pszKeyword, p[i].cKind);
  };
  add(kaListA, std::size(kaListA));
  add(kaListD, std::size(kaListD));
  add(kaListE, std::size(kaListE));
  add(kaListF, std::size(kaListF));
  add(kaListI, std::size(kaListI));
  add(kaListJ, std::size(kaListJ));
  add(kaListP, std::size(kaListP));
  add(kaConditional, std::size(kaConditional));
  return v;
}

// Counts the fixed part of a list, without the members its row adds under a condition. Letters
// other than A, D and F give 0, including those of existing lists such as E or J.
size_t UIDataSource::fixedListSize(char cList) {
  switch (cList) {
    case 'A': return std::size(kaListA);
    case 'D': return std::size(kaListD);
    case 'F': return std::size(kaListF);
    default: return 0;
  }
}

// Compares the whole name without regard to case, so it has to come without its extension, as
// addIntegrationConstraints supplies it: WINWORD matches, winword.exe does not.
bool UIDataSource::isOrientationLockedApplication(const CXString& krcsApplication) {
  return krcsApplication.CompareNoCase(u"winword") == 0 || krcsApplication.CompareNoCase(u"powerpnt") == 0;
}

// Names the two exceptions and lets all other values through, so a company added to the
// enumeration later counts as one that shows the information until it is excluded here.
bool UIDataSource::isGreenInfoCompany(DM::tagValueEnum eCompany) {
  return eCompany != DM::VAL_PRINTER_COMPANY_NAME_VELMONT && eCompany != DM::VAL_PRINTER_COMPANY_NAME_VANTREL;
}

// addIntegrationConstraints asks this of the integrated family before it adds the rule between
// front covers and inserts.
bool UIDataSource::familyGetsCoverInsertRule(DM::tagValueEnum eFamily) {
  return eFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK || eFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK;
}

CXString UIDataSource::readColorAccessPlaceholder() {
  HKEY hKey = nullptr;
  // An absent key or value, another registry type, a text that is too long and a character that is
  // no digit all end in CXString(). addFirstDefaults then leaves the two colour-access texts
  // without a default.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszSettingsApiKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return CXString();
  char16_t sz[16] = {};
  // Offers the query one character less than the buffer has, so the zero in the last element ends
  // the text even if the stored string has no terminator. That leaves 30 bytes or 15 characters;
  // longer data makes the query fail with ERROR_MORE_DATA and is refused below.
  DWORD dwType = 0, cb = sizeof(sz) - sizeof(char16_t);
  const LSTATUS ls = RegQueryValueExW(hKey, kszPlaceholderValue, nullptr, &dwType, reinterpret_cast<BYTE*>(sz), &cb);
  // Closed before the result is examined, so none of the returns below leaves the key open.
  RegCloseKey(hKey);
  if (ls != ERROR_SUCCESS || dwType != REG_SZ) return CXString();
  std::u16string s(sz);
  // Exactly four digits pass: 427 and 04271 fail here on their length, and 04a7 fails in the loop
  // below. The length is counted up to the first zero character, where the construction of s
  // stops.
  if (s.size() != 4) return CXString();
  for (char16_t c : s)
    if (c < u'0' || c > u'9') return CXString();
  return CXString(s.c_str());
}

void UIDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  // Kept beyond this call, so the interfaces have to stay valid after it returns.
  m_pObserverInterfaces = &ro;
  Observe(ro, *this, kaIntegrationObservations, std::size(kaIntegrationObservations));
}

// Has to follow RegisterForIntegrateSourceDataChanges, because the first rows of this table end
// observations which that call began.
void UIDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  Observe(ro, *this, kaCurrentSettingsObservations, std::size(kaCurrentSettingsObservations));
}

// Ends only some of the observations. Those not named in the table go on after population, among
// them the input tray of the current settings and the three restriction events.
void UIDataSource::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  Observe(ro, *this, kaEndOfPopulationObservations, std::size(kaEndOfPopulationObservations));
}

// The order of the steps matters. Feature lists come first, so that values and defaults meet
// features already added; the values come before the defaults that choose among them. The
// constraints follow, and the later steps come last with the remaining defaults, the clones and
// the separator sheets.
void UIDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // Stored before the helpers run, because they take the integrator from this member and not from
  // a parameter. ProcessNotification also uses it when a restriction event arrives later, so the
  // interfaces must stay valid after this call.
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  ListOfFeaturesRef oDefaults = roIntegratorInterfaces.GetDefaultSettings();
  // Integration works with default settings, so the family is the default value of its feature.
  // updateBranchFeatures later reads the family again from the live services.
  const DM::tagValueEnum eFamily =
      oDefaults.GetOptionFeature(Feat(u"kvnd-printer-controller-family")).GetDefaultValue().GetValueEnum();
  addFeatureLists(eFamily);

  ICapabilitiesIntegrator& roCaps = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  // The two insert choices are values made from their localised texts.
  const FeatureId koInsert = Feat(u"kvnd-priv-ui-special-pages-insert-options");
  // The numbers in the names are those of the resource texts: 1565 is the text for inserting
  // before, 2399 the one for inserting after. Both ids come from localised texts and exist only at
  // run time, so they are passed on as arguments and no table can name them.
  const ValueId oInsert1565 = roCaps.GetValueIdForStringValue(koInsert, TextResourceLoader::LoadStringW(kullInsertBeforeText));
  const ValueId oInsert2399 = roCaps.GetValueIdForStringValue(koInsert, TextResourceLoader::LoadStringW(kullInsertAfterText));
  // Both choices have to be values of the feature before addFirstDefaults makes one of them its
  // default.
  roCaps.AddOptionsCapability(SettingIdentifier(koInsert), {oInsert2399, oInsert1565}, true);
  addOptionValues(eFamily);
  // Inserting after is the default. Inserting before is the choice the constraints further down
  // react to.
  addFirstDefaults(oInsert2399);
  // Goes into the supplemental default settings, unlike the defaults of addFirstDefaults. The
  // value itself was added by addOptionValues just above.
  roIntegratorInterfaces.GetSupplementalDefaultSettings()
      .GetOptionFeature(Feat(u"kvnd-priv-ui-color-type"))
      .SetValue(Val(u"kvnd-priv-ui-color-type", u"kvnd-priv-ui-color-type-srgb"), true, false);
  addConstraints(roIntegratorInterfaces.GetConstraintsIntegrator(), eFamily);
  addIntegrationConstraints(eFamily, oInsert1565);
  addLaterSteps(eFamily);
}

void UIDataSource::addFeatureLists(DM::tagValueEnum eFamily) {
  // The walk is a temporary, so the answers it remembers end with this statement. addOptionValues
  // and addLaterSteps use walks of their own and ask their conditions again, which lets them see
  // what has been added in between.
  UIStepWalk(*m_pSourceDataIntegratorInterfaces, *m_pProductData, eFamily)
      .run(kaFeatureListSteps, std::size(kaFeatureListSteps));
  if (Supported(m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator(), Path(u"page-overrides")))
    m_bPageOverridesSupported = true;
}

// Besides option values, this table sets the range of the tab margin shift and makes the save
// location supported and open to user-defined values, each under its own condition.
void UIDataSource::addOptionValues(DM::tagValueEnum eFamily) {
  UIStepWalk(*m_pSourceDataIntegratorInterfaces, *m_pProductData, eFamily)
      .run(kaOptionValueSteps, std::size(kaOptionValueSteps));
}

void UIDataSource::addFirstDefaults(const ValueId& kroInsert2399) {
  // Writes into the model's default settings. Each table goes through the accessor for its kind of
  // value, so a keyword in the wrong table would be asked for as the wrong type.
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  for (const FeatureId& ko : FeaturesOf(kaBooleanFalse, std::size(kaBooleanFalse)))
    oDefaults.GetBooleanFeature(ko).SetValue(false);
  for (const FeatureId& ko : FeaturesOf(kaBooleanTrue, std::size(kaBooleanTrue)))
    oDefaults.GetBooleanFeature(ko).SetValue(true);
  for (const FeatureId& ko : FeaturesOf(kaIntegerZero, std::size(kaIntegerZero)))
    oDefaults.GetIntegerFeature(ko).SetValue(0);
  for (const FeatureId& ko : FeaturesOf(kaTextEmpty, std::size(kaTextEmpty)))
    oDefaults.GetStringFeature(ko).SetValue(CXString());
  for (const auto& [koFeature, koValue] :
       OptionDefaultsOf(kaOptionDefaultsBeforeWatermark, std::size(kaOptionDefaultsBeforeWatermark)))
    oDefaults.GetOptionFeature(koFeature).SetValue(koValue, true, false);
  // A collection is given no value here, only the mark that it is specified. The outer collection
  // is marked before the media inside it.
  oDefaults.GetListOfFeatures(Feat(u"kvnd-watermark-col")).SetIsSpecified(true, false);
  oDefaults.GetListOfFeatures(Feat(u"kvnd-watermark-col")).GetListOfFeatures(Feat(u"media-col")).SetIsSpecified(true, false);
  for (const auto& [koFeature, koValue] :
       OptionDefaultsOf(kaOptionDefaultsAfterWatermark, std::size(kaOptionDefaultsAfterWatermark)))
    oDefaults.GetOptionFeature(koFeature).SetValue(koValue, true, false);
  // Set by hand, because this value comes from a localised text and so cannot stand in a table of
  // keywords.
  oDefaults.GetOptionFeature(Feat(u"kvnd-priv-ui-special-pages-insert-options")).SetValue(kroInsert2399, true, false);
  // The summary for no shift on either axis. It is a fixed text in inches and does not come from
  // the resources.
  oDefaults.GetStringFeature(Feat(u"kvnd-priv-ui-image-shift-summary")).SetValue(CXString(u"X:0.0 in, Y:0.0 in"));
  // Starts the reference edge as unspecified, so no particular edge counts as chosen. The value is
  // an enumerator, which the keyword tables cannot hold.
  oDefaults.GetOptionFeature(Feat(u"kvnd-priv-ui-pb-ref-edge")).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  for (const auto& [koFeature, kiValue] : IntegerDefaultsOf(kaIntegerDefaults, std::size(kaIntegerDefaults)))
    oDefaults.GetIntegerFeature(koFeature).SetValue(kiValue);
  // No PIN nobody chose: without the machine's placeholder the two texts get no default.
  const CXString kcsPlaceholder = readColorAccessPlaceholder();
  if (!kcsPlaceholder.IsEmpty()) {
    oDefaults.GetStringFeature(Feat(u"kvnd-ui-color-access-ps")).SetValue(kcsPlaceholder);
    oDefaults.GetStringFeature(Feat(u"kvnd-ui-color-access-pcl")).SetValue(kcsPlaceholder);
  }
  CXString csUser;
  // The resource text serves as the format string. A translation has to keep the one conversion
  // that takes the user name and must not add another, because only one argument is passed.
  csUser.Format(TextResourceLoader::LoadStringW(kullUserNameText).GetLpcwstr(), User::GetUserNameW().GetLpcwstr());
  oDefaults.GetStringFeature(Feat(u"kvnd-priv-ui-user-name-info")).SetValue(csUser);
}

void UIDataSource::addIntegrationConstraints(DM::tagValueEnum eFamily, const ValueId& kroInsert1565) {
  IConstraintsIntegratorMkII& roEngine = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  // The three rules share one form: where the first condition holds, the second has to hold too.
  // Rules 1 and 3 use a DisableCondition with DBE_DISABLE_CONTROLS and so act on controls, while
  // rule 2 ties two settings to each other under the default options.
  const FeatureId koInsert = Feat(u"kvnd-priv-ui-special-pages-insert-options");
  // 1: inserts before the first page need no page range.
  roEngine.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
      Condition(ConstrainableFeature(koInsert), DM::EQUAL_TO, kroInsert1565),
      Condition(DisableCondition(ConstrainableFeature(Feat(u"kvnd-priv-ui-inserts-range-string")), DM::IN_SET, ValSet())),
      ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS))));
  // 2: a front cover and inserts before the first page exclude each other.
  if (familyGetsCoverInsertRule(eFamily)) {
    // Three choices of the cover option include a front cover. With cover-both-same, for example,
    // the insert choice may not be the one before the first page; under cover options outside this
    // set, this rule leaves both insert choices open.
    const FeatureId koCover = Feat(u"kvnd-cover-options");
    const std::vector<ValueId> kvCovers{Val(u"kvnd-cover-options", u"cover-front-only"),
                                        Val(u"kvnd-cover-options", u"cover-both-same"),
                                        Val(u"kvnd-cover-options", u"cover-both-different")};
    roEngine.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        Condition(ConstrainableFeature(koCover), DM::EQUAL_TO, ValSet(kvCovers)),
        Condition(ConstrainableFeature(koInsert), DM::NOT_EQUAL_TO, kroInsert1565), ConstraintMkIIOptions())));
  }
  // 3: the orientation of these applications follows their own page set-up.
  if (isOrientationLockedApplication(Application().GetCallingApplicationFilenameWithoutExtensionOrSpaces())) {
    // The first condition also counts as true where kvnd-driver-pdl is unsupported. As it holds
    // for any specified language as well, this rule leaves the orientation alone only while the
    // feature is supported but unspecified.
    roEngine.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        Condition(ConstrainableFeature(Feat(u"kvnd-driver-pdl")), DM::NOT_EQUAL_TO, ValueId(DM::VAL_UNSPECIFIED),
                  ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED)),
        Condition(DisableCondition(ConstrainableFeature(Feat(u"kvnd-ms-orientation")), DM::IN_SET, ValSet())),
        ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS))));
  }
}

void UIDataSource::addLaterSteps(DM::tagValueEnum eFamily) {
  // Comes last because its rows build on earlier steps. The option defaults at its top choose
  // among values that addOptionValues has added, such as numeric for the secure-print branch.
  UIStepWalk(*m_pSourceDataIntegratorInterfaces, *m_pProductData, eFamily)
      .run(kaLaterSteps, std::size(kaLaterSteps));
}

void UIDataSource::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Stored first, since excludeFeaturesFromSpecialPageCopies at the end reads this member and gets
  // no parameter.
  m_pFeatureServices = &roFeatureServices;
  // The handlers of an earlier update hear nothing more.
  if (m_pImageShiftHandler) m_pImageShiftHandler->unregisterObservations();
  if (m_pMultiUnspecifiedHandler) m_pMultiUnspecifiedHandler->unregisterObservations();
  // The assignment destroys the old handler only after the new one has been built. Ending the old
  // one's observations beforehand keeps the two from being registered side by side.
  m_pImageShiftHandler = std::make_unique<UIImageShiftHandler>(roFeatureServices);
  m_pMultiUnspecifiedHandler = std::make_unique<UIMultiUnspecifiedHandler>(roFeatureServices);
  m_pMultiUnspecifiedHandler->registerForUiFeatures();
  // The handlers manage with the general interface, but the steps below need the data model's own
  // services. With another implementation the method ends here: both handlers are in place, and
  // the branch features and copy exclusions stay as they were.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(&roFeatureServices);
  if (poServices == nullptr) return;
  // The named-paper services are made on their first request.
  if (poServices->IsFeatureSupported(Path(u"media"), true))
    if (auto* poManager = dynamic_cast<DataModelManager*>(poServices)) poManager->GetNamedPaperServices();
  updateBranchFeatures(*poServices);
  excludeFeaturesFromSpecialPageCopies();
}

void UIDataSource::updateBranchFeatures(DataModelFeatureServices& ro) {
  // Takes plain integers, as imageOptionsBranch returns one, and converts them to the enumerations
  // in one place.
  const auto set = [&ro](int iFeature, int iValue) {
    ro.GetOptionFeature(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iFeature)))
        .SetValue(ValueId(static_cast<DM::tagValueEnum>(iValue)), true, false);
  };
  if (ro.IsFeatureSupported(Path(u"job-password"), true)) {
    // The model's own passcode rule: no workflow answers inside the sheets.
    LONG lUnused = 0;
    // Digits are the starting set, so the branch comes out numeric unless GetRule puts other
    // characters here; one letter among them makes it alphanumeric. Where job-password is
    // unsupported the block is skipped, and the feature keeps the numeric default from
    // kaLaterSteps.
    CXString csCharacters(u"0123456789");
    // For this rule the character set is what gets used; lUnused only fills the numeric parameter.
    PasscodeModelRules::GetRule(ro, PasscodeModelRules::KIND_SECURE_PRINT, PasscodeModelRules::RULE_CHARACTERS, lUnused,
                                csCharacters);
    set(DM::FEAT_PRIV_UI_SECURE_PRINT_BRANCH,
        csCharacters.IsContainNumericCharsOnly() ? DM::VAL_PRIV_UI_SECURE_PRINT_BRANCH_NUMERIC : DM::VAL_PRIV_UI_SECURE_PRINT_BRANCH_ALPHA_NUMERIC);
  }
  const CXString kcsProduct = m_pProductData->GetPrinterProductUniqueId();
  // Listed products move away from the default, required, that kaLaterSteps gave the feature. For
  // other products nothing is written here.
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_JOB_NAME_OPTIONAL, kcsProduct))
    set(DM::FEAT_PRIV_UI_SECURE_PRINT_JOB_NAME_BRANCH, DM::VAL_PRIV_UI_SECURE_PRINT_JOB_NAME_BRANCH_NOT_REQUIRED);
  // Reads the enumerated value of an option from the live services. E_UNSUPPORTED_OK states that
  // an unsupported feature is acceptable, since a device need not have each of the features asked
  // for below.
  const auto value = [&ro](int iFeature) {
    ValueId o;
    ro.GetOptionFeature(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iFeature))).GetValue(o, DM::E_UNSUPPORTED_OK);
    return static_cast<int>(o.GetValueEnum());
  };
  // The live family, which may differ from the default that integration worked with. It also
  // decides the image options branch at the end.
  const int kiFamily = value(DM::FEAT_PRINTER_CONTROLLER_FAMILY);
  // Only quillon is switched to all characters. Other families get no write here and keep the
  // default select-chars-support.
  if (kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)
    set(DM::FEAT_PRIV_UI_SAVE_JOB_NAME_CHAR_BRANCH, DM::VAL_PRIV_UI_SAVE_JOB_NAME_CHAR_BRANCH_ALL_CHARS_SUPPORT);
  set(DM::FEAT_PRIV_UI_IMAGE_OPTIONS_BRANCH,
      imageOptionsBranch(kiFamily, value(DM::FEAT_DRIVER_PDL),
                         value(DM::FEAT_COLORCAPABILITY) == DM::VAL_COLORCAPABILITY_COLORCAP_MONO,
                         m_bHighlightColorSupported, kcsProduct));
}

int UIDataSource::imageOptionsBranch(int iFamily, int iLanguage, bool fMono, bool fHighlight,
                                     const CXString& krcsProduct) {
  const auto listed = [&krcsProduct](ConfiguredProductCodes::ListEnum e) {
    return ConfiguredProductCodes::IsListed(e, krcsProduct);
  };
  // Quillon is settled before the language is looked at, by its colour ability alone, and this is
  // the one place where fHighlight counts. Monochrome wins over highlight colour if both are set.
  if (iFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)
    return fMono        ? DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_PRODUCTION_MONO
           : fHighlight ? DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_PRODUCTION_HIGHLIGHT_COLOR
                        : DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_PRODUCTION_COLOR;
  const bool kfPellorOrFennick = iFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR || iFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK;
  // The language divides the remaining families. A language that is neither PS nor XPS falls
  // through to the end and is treated as PCL.
  if (iLanguage == DM::VAL_DRIVER_PDL_PS) {
    // Monochrome is answered before family and product list, which make a difference only to
    // colour devices. The XPS and PCL paths keep to the same rule.
    if (fMono) return DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_OFFICE_MONO_PS;
    if (kfPellorOrFennick)
      return listed(ConfiguredProductCodes::UI_COLOR_ADJUSTMENT_PS)
                 ? DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_FENNICK_COLOR_ADJUSTMENT_PS
                 : DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_FENNICK_COLOR_PS;
    return DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_OFFICE_COLOR_PS;
  }
  if (iLanguage == DM::VAL_DRIVER_PDL_XPS)
    return fMono ? DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_OFFICE_MONO_XPS
                 : DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_OFFICE_COLOR_XPS;
  if (fMono) return DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_OFFICE_MONO_PCL;
  // Under PCL three more families take the same path as pellor and fennick. A colour tidewick
  // device gets the fennick adjustment branch if its product is in the first list, the darevi one
  // if it is only in the second, and the plain fennick colour branch otherwise. Under PS the same
  // device has already been given the office colour branch, whatever the lists say.
  if (kfPellorOrFennick || iFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK || iFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_A1 ||
      iFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI) {
    if (listed(ConfiguredProductCodes::UI_COLOR_ADJUSTMENT_PCL))
      return DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_FENNICK_COLOR_ADJUSTMENT_PCL;
    if (listed(ConfiguredProductCodes::UI_LOW_END_COLOR_ADJUSTMENT_PCL))
      return DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_DAREVI_COLOR_ADJUSTMENT_PCL;
    return DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_FENNICK_COLOR_PCL;
  }
  // Colour under PCL for the families not named above; their product is not looked up in any list.
  return DM::VAL_PRIV_UI_IMAGE_OPTIONS_BRANCH_OFFICE_COLOR_PCL;
}

std::vector<int> UIDataSource::specialPageCopyExclusions(bool fExceptions) {
  // Inserts leave out just this first group, while exceptions leave out this group and the one
  // below, so a feature added here affects both. The entries are plain feature numbers;
  // excludeFeaturesFromSpecialPageCopies makes the ids from them.
  std::vector<int> v{DM::FEAT_PRIV_UI_CUSTOM_EFFECTIVE_SIZE_EDIT,
                     DM::FEAT_PRIV_UI_CUSTOM_SIZE_NEW,
                     DM::FEAT_PRIV_UI_IS_CUSTOM_EFFECTIVE_SIZE,
                     DM::FEAT_PRIV_UI_ORDERED_STOCK,
                     DM::FEAT_PRIV_UI_NAMED_PAPER,
                     DM::FEAT_PRIV_UI_PAPER_CATALOG,
                     DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH,
                     DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH,
                     DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS,
                     DM::FEAT_PRIV_UI_TRAY};
  if (fExceptions)
    v.insert(v.end(), {DM::FEAT_PRIV_UI_COLOR_SUMMERY, DM::FEAT_PRIV_UI_FULLCOLOR_ENABLED,
                       DM::FEAT_PRIV_UI_HIGHLIGHT_COLOR_SUMMERY,
                       DM::FEAT_PRIV_UI_HIGHLIGHTCOLOR_SETUP_ENABLED, DM::FEAT_PRIV_UI_COLOR_TYPE,
                       DM::FEAT_PRIV_UI_LINK_LINES_IMAGE, DM::FEAT_PRIV_UI_LINK_IMAGE,
                       DM::FEAT_PRIV_UI_IMAGE_SHIFT_SUMMERY, DM::FEAT_PRIV_UI_TAB_MARGIN,
                       DM::FEAT_COLOR_MIMIC_SHOW_PREVIEW, DM::FEAT_PRIV_UI_TRAY});
  return v;
}

void UIDataSource::excludeFeaturesFromSpecialPageCopies() {
  // A dynamic_cast of a null pointer gives null, so before the first update, and also with
  // services of another type, the method does nothing.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr) return;
  // Makes each number a FeatureId on the heap and holds it through a shared pointer to SettingId,
  // the element type the two calls below are given.
  const auto ids = [](bool fExceptions) {
    std::vector<OdqSharedPtr<SettingId>> v;
    for (int i : specialPageCopyExclusions(fExceptions))
      v.emplace_back(new FeatureId(static_cast<DM::tagFeatureEnum>(i)));
    return v;
  };
  SpecialPagesServices& ro = poServices->GetSpecialPagesServices();
  ro.AddInsertFeaturesToExcludeFromUICopy(ids(false));
  ro.AddExceptionFeaturesToExcludeFromUICopy(ids(true));
}

// Three forms of notification are told apart: an event, a bundle of changes and a single change.
// An event is dealt with completely in the first branch. The other two end in
// processFeatureChange, the bundle one entry at a time.
void UIDataSource::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    // An event can only add constraints, and for that it needs an integrator, either the stored
    // one from IntegrateSourceData or the one for testing. With neither set, the check fails and
    // the event is dropped.
    if (m_pSourceDataIntegratorInterfaces == nullptr && m_pConstraintsIntegratorForTesting == nullptr) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      return;
    }
    // The integrator for testing wins if both are set. The stored interfaces are dereferenced only
    // without it, and in that case the check above has shown that they are there.
    IConstraintsIntegratorMkII& roEngine = m_pConstraintsIntegratorForTesting != nullptr
                                               ? *m_pConstraintsIntegratorForTesting
                                               : m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
    const int kiEvent = static_cast<int>(kpoEvent->GetEventId().GetEventEnum());
    // The restriction constraints are added when their event arrives and not during integration.
    // The three numbers differ, so at most one of these lines acts, and another event number adds
    // nothing.
    if (kiEvent == kiColorRestricted) addColorRestrictedConstraints(roEngine);
    if (kiEvent == kiSidesRestricted) addSidesRestrictedConstraints(roEngine);
    if (kiEvent == kiProofPrintRestricted) addProofPrintRestrictedConstraints(roEngine);
    return;
  }
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    // The loop needs no step expression, because GetNext() moves the iterator on. An empty bundle
    // ends it before the first pass.
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();)
      processFeatureChange(it.GetNext());
    return;
  }
  processFeatureChange(kroNotification);
}

void UIDataSource::processFeatureChange(const INotification& kroNotification) {
  // Takes single notifications as well as the entries of a bundle. Whatever is not a feature
  // change is passed over without an error.
  const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&kroNotification);
  if (kpoChange == nullptr) return;
  const DM::SettingsEnum keInstance = kpoChange->GetSettingsInstanceId().GetSettingsEnum();
  // The observation tables name only the capabilities and the current settings, so a change from
  // another instance matches neither line and is ignored.
  if (keInstance == DM::SETTINGS_CAPABILITIES) processCapabilitiesChange(*kpoChange);
  if (keInstance == DM::SETTINGS_CURRENT) processCurrentSettingsChange(*kpoChange);
}
