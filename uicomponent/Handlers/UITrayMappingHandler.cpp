/*
 * Fills the printer, document tray and device tray lists used to build tray mappings, and sets the
 * rules that enable or disable their controls. IntegrateSourceData comes first: it declares the
 * features, their defaults and the constraints, and keeps the integrator pointer that the later
 * list updates need. RegisterForCurrentSettingsChanges subscribes to three events, and
 * ProcessNotification turns each into one list refill. The document and device tray refills also
 * need the feature services stored by UpdateCurrentSettings and return without effect until both
 * pointers are set. Choosing a printer drives the document tray list, whose entries are then
 * passed on in an event of their own.
 */
#include "UITrayMappingHandler.h"

#include <cstring>
#include <memory>

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DebugMessageManager.h"
#include "DisableCondition.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "Printer.h"
#include "RangeOfInteger.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "UIEventIds.h"
#include "User.h"
#include "ValSet.h"

namespace DM = DataModelIds;

namespace {

constexpr int kiTmFormSourceBin = 15;  // DMBIN_FORMSOURCE
// Width of one tray name field in UTF-16 units, so 48 bytes per name. A name that fills the field
// has no terminating zero.
constexpr size_t knTmTrayNameChars = 24;

SettingIdentifier TmAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
// Addresses a feature inside a containing collection, where TmAt addresses a feature by itself.
SettingIdentifier TmIn(int iContext, int i) {
  return SettingIdentifier(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iContext)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(i)));
}
ConstrainableFeature TmC(int i) { return ConstrainableFeature(static_cast<DM::tagFeatureEnum>(i)); }
// The then-part of a disabling rule: it demands that the feature lie in an empty set, which no
// value can satisfy.
Condition TmDisable(int i) { return Condition(DisableCondition(TmC(i), DM::IN_SET, ValSet())); }
FeatureIdList TmList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  return o;
}
// Registers one if/then rule. The behavior argument applies to this rule alone, so rules on the
// same feature can differ in how they act on the controls.
void TmAdd(SourceDataIntegratorInterfaces& ro, const Condition& kroIf, const Condition& kroThen, DM::DisableBehaviorEnum e) {
  ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroIf, kroThen, ConstraintMkIIOptions(e))));
}

// The named private value of a list, unless the list is full or the
// model's run-time numbers are used up (then the list ends there).
bool TmNamedValue(ICapabilitiesIntegrator& ro, DM::tagFeatureEnum eFeature, const CXString& krcsName, uint32_t& ruiMade, ValueId& roValue) {
  // Tested before a value is defined, so a name beyond the limit uses up no run-time number.
  if (ruiMade >= UITrayMappingHandler::kuiMaxNamesPerList) return false;
  try {
    roValue = ro.GetOrDefineValue(FeatureId(eFeature), krcsName, &krcsName);
  } catch (const OrdanException&) {
    // Running out of numbers becomes a plain false, which lets the callers publish the names
    // gathered so far.
    return false;
  }
  // Counts successful calls, not distinct names: a name that occurs twice in a list uses two
  // places.
  ++ruiMade;
  return true;
}

}  // namespace

UITrayMappingHandler::UITrayMappingHandler(HANDLE hPrinter) : m_hPrinter(hPrinter) {}

UITrayMappingHandler::~UITrayMappingHandler() = default;

// Keeps a pointer to the integrator for the event handlers, so the object passed in has to outlive
// their use of it.
void UITrayMappingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  Printer oPrinter(m_hPrinter);
  oPrinter.GetPrinterName(m_hPrinter, m_csPrinterName);
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  const SettingIdentifier koJob(DM::FEAT_JOB);
  roCaps.AddListOfFeaturesSupportedCapability(
      koJob, TmList({DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY, DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY, DM::FEAT_PRIV_UI_BUTTON_REMOVE_TRAY_MAPPING, DM::FEAT_PRIV_UI_CREATE_NEW_TRAY_MAPPING, DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER_STRING, DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_STRING, DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY_STRING, DM::FEAT_PRIV_UI_PRINTER_NAME, DM::FEAT_PRIV_UI_TRAY_MAPPING_MANUAL_TRAY_NAME, DM::FEAT_PRIV_UI_TRAY_MAPPING_TRAY_MS_ID, DM::FEAT_PRIV_UI_UNSUPPORTED_TRAYS_MSG, DM::FEAT_PRIV_UI_TRAY_MAPPING_SELECTION_COUNT, DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE, DM::FEAT_PRIV_UI_ENABLE_SELECT_ALL_OPTION, DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING}), true);
  // The printer and document tray lists take names found at run time as their values, which
  // TmNamedValue defines under these features.
  roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
      koJob,
      TmList({DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY,
              DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY}),
      true);
  roCaps.AddListOfFeaturesSupportedCapability(
      koJob, TmList({DM::FEAT_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION}), true);
  roCaps.AddOptionsCapability(TmAt(DM::FEAT_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION),
                              {ValueId(DM::VAL_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION_DELETE_ALL_TRAY_MAPPINGS),
                               ValueId(DM::VAL_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION_DELETE_ALL_UNSUPPORTED_TRAY_MAPPINGS)},
                              false);
  const ListOfFeaturesRef koDefaults = ro.GetDefaultSettings();
  koDefaults.GetOptionFeatureFromContext(TmAt(DM::FEAT_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION))
      .SetValue(ValueId(DM::VAL_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION_DELETE_ALL_TRAY_MAPPINGS), true, false);
  // The starting state works together with the administrator rules below: a count of 0 disables
  // the remove button, an incomplete transaction hides the control for a new mapping, and the
  // device tray waits for a finished document tray selection.
  koDefaults.GetIntegerFeatureFromContext(TmAt(DM::FEAT_PRIV_UI_TRAY_MAPPING_SELECTION_COUNT))
      .SetValue(0);
  koDefaults.GetBooleanFeatureFromContext(TmAt(DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE))
      .SetValue(false);
  koDefaults.GetBooleanFeatureFromContext(TmAt(DM::FEAT_PRIV_UI_ENABLE_SELECT_ALL_OPTION))
      .SetValue(true);
  koDefaults.GetBooleanFeatureFromContext(TmAt(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING))
      .SetValue(false);
  for (int i : {DM::FEAT_PRIV_UI_TRAY_MAPPING_MANUAL_TRAY_NAME,
                DM::FEAT_PRIV_UI_TRAY_MAPPING_TRAY_MS_ID, DM::FEAT_PRIV_UI_UNSUPPORTED_TRAYS_MSG})
    koDefaults.GetStringFeatureFromContext(TmAt(i)).SetValue(CXString());
  koDefaults.GetStringFeatureFromContext(TmAt(DM::FEAT_PRIV_UI_PRINTER_NAME)).SetValue(m_csPrinterName);
  // Only a failure while adding rules is absorbed and logged here; the capabilities and defaults
  // set above stay in place. An exception from those earlier steps goes on to the caller.
  try {
    addConstraints(ro);
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"OrdanException caught in UITraymappingHandler::IntegrateSourceData(): %s",
                e.GetExceptionMesage().GetLpcwstr());
  }
}

void UITrayMappingHandler::addConstraints(SourceDataIntegratorInterfaces& ro) {
  const auto keControls = DM::DBE_DISABLE_CONTROLS;
  // Without administrator rights the five mapping controls are locked. The condition holds for a
  // PDL that is set and, through the option, also where the PDL feature is unsupported. The return
  // keeps the administrator rules from being added on top.
  if (!User::IsUserAdmin()) {
    const ConditionOptions koUnsupportedTrue(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
    for (int i :
         {DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY,
          DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY, DM::FEAT_PRIV_UI_CREATE_NEW_TRAY_MAPPING,
          DM::FEAT_PRIV_UI_BUTTON_REMOVE_TRAY_MAPPING})
      TmAdd(ro, Condition(TmC(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED, koUnsupportedTrue), TmDisable(i), keControls);
    return;
  }
  const Condition koNoPrinter(TmC(DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER), DM::EQUAL_TO,
                              DM::VAL_UNSPECIFIED);
  const Condition koManyOrNotAll = Condition(TmC(DM::FEAT_PRIV_UI_TRAY_MAPPING_SELECTION_COUNT),
                                             DM::NOT_EQUAL_TO, RangeOfInteger(0, 1)) |
                                   Condition(TmC(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY),
                                             DM::NOT_EQUAL_TO, DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL);
  TmAdd(ro, koNoPrinter, TmDisable(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY), keControls);
  TmAdd(ro, koNoPrinter, TmDisable(DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY), keControls);
  // A second lock on the device tray, independent of the printer: it holds until the document tray
  // selection for a new mapping is flagged complete.
  TmAdd(ro, Condition(TmC(DM::FEAT_PRIV_UI_DOC_TRAY_SEL_COMPLETE_FOR_NEW_MAPPING), DM::EQUAL_TO, false),
        TmDisable(DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY), keControls);
  TmAdd(ro, Condition(TmC(DM::FEAT_PRIV_UI_TRAY_MAPPING_SELECTION_COUNT), DM::EQUAL_TO, 0),
        TmDisable(DM::FEAT_PRIV_UI_BUTTON_REMOVE_TRAY_MAPPING), keControls);
  TmAdd(ro, koManyOrNotAll, TmDisable(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY), keControls);
  // The range takes in both ends: with 0 or 1 mappings selected the count part does not hold, with
  // 2 it does. Either part alone is enough to disable the document tray.
  TmAdd(ro,
        Condition(TmC(DM::FEAT_PRIV_UI_TRAY_MAPPING_SELECTION_COUNT), DM::NOT_EQUAL_TO,
                  RangeOfInteger(0, 1)) |
            Condition(TmC(DM::FEAT_PRIV_UI_ENABLE_SELECT_ALL_OPTION), DM::EQUAL_TO, false),
        TmDisable(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY), keControls);
  TmAdd(ro, koManyOrNotAll, TmDisable(DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY), keControls);
  // Unlike the other rules, this one also hides its control.
  TmAdd(ro, Condition(TmC(DM::FEAT_PRIV_UI_MAPPING_TRANSACTION_COMPLETE), DM::EQUAL_TO, false),
        TmDisable(DM::FEAT_PRIV_UI_CREATE_NEW_TRAY_MAPPING), DM::DBE_DISABLE_CONTROLS_AND_HIDE);
  // The then-part excludes a single value instead of using TmDisable, and the behavior covers
  // values only, so this rule takes away the select-all entry and leaves the other trays
  // selectable.
  TmAdd(ro, Condition(TmC(DM::FEAT_PRIV_UI_ENABLE_SELECT_ALL_OPTION), DM::EQUAL_TO, false),
        Condition(TmC(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY), DM::NOT_EQUAL_TO,
                  DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL),
        DM::DBE_DISABLE_VALUES_ONLY);
}

// The events listed here and the cases in ProcessNotification must match: an event missing from
// either place leads to no refill.
void UITrayMappingHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_ADD_INSTALLED_PRINTERS, DM::EVENT_DRIVER_UI_USER_CHANGED_DOCUMENT_PRINTER,
                          DM::EVENT_DRIVER_UI_ADD_DEVICE_TRAYS})
    ro.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UITrayMappingHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

// Returns false and leaves both arguments untouched, so this handler contributes nothing to
// exported settings.
bool UITrayMappingHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void UITrayMappingHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  // Notifications of other types also arrive through this interface and are ignored.
  if (kpoEvent == nullptr) return;
  switch (static_cast<int>(kpoEvent->GetEventId().GetEventEnum())) {
    case DM::EVENT_DRIVER_UI_ADD_INSTALLED_PRINTERS: AddInstalledPrinters(); break;
    case DM::EVENT_DRIVER_UI_USER_CHANGED_DOCUMENT_PRINTER: AddDocumentTraysOfSelectedPrinter(); break;
    case DM::EVENT_DRIVER_UI_ADD_DEVICE_TRAYS: AddDeviceTrays(); break;
    default: break;
  }
}

void UITrayMappingHandler::AddInstalledPrinters() {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  std::vector<ValueId> vValues;
  // With no printer handle the enumeration is skipped, and the list holds just the "other" entry
  // added at the end.
  if (m_hPrinter != nullptr) {
    Printer oPrinter(m_hPrinter);
    CXString csOwn;
    oPrinter.GetPrinterName(m_hPrinter, csOwn);
    ByteBuffer bufRecords;
    const int kn = Printer::EnumLocalAndNetworkPrinters(bufRecords);
    // Level-4 records: the name pointer first, 24 bytes each.
    uint32_t uiMade = 0;
    // The size test guards against a count larger than the data: with 3 records reported and 60
    // bytes held, the ends 24 and 48 fit, 72 does not, and the loop stops after two.
    for (int i = 0; i < kn && static_cast<size_t>(i + 1) * 24 <= bufRecords.size(); ++i) {
      LPCWSTR psz = nullptr;
      // Copies the pointer out byte by byte, so the record needs no particular alignment. The
      // 24-byte step matches the 64-bit layout: two pointers and a DWORD padded to eight bytes.
      memcpy(&psz, bufRecords.data() + static_cast<size_t>(i) * 24, sizeof(psz));
      if (psz == nullptr || *psz == 0) continue;
      const CXString csName(psz);
      // Leaves out this printer's own queue, so it is not offered as the source of a mapping.
      if (csName.Compare(csOwn) == 0) continue;
      ValueId oValue;
      // Stops instead of skipping, since later names would meet the same limit. The names gathered
      // so far are still published.
      if (!TmNamedValue(roCaps, DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, csName, uiMade, oValue)) break;
      vValues.push_back(oValue);
    }
  }
  vValues.emplace_back(DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER);
  roCaps.AddOptionsCapability(TmAt(DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER), vValues, false);
}

void UITrayMappingHandler::AddDocumentTraysOfSelectedPrinter() {
  // GetFeatures and ProcessEvent are reached through the derived type; a null or different
  // services object gives null here and ends the call.
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pSourceDataIntegratorInterfaces == nullptr || p == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  // The previous printer's trays are removed before any of the early returns below, so they do not
  // linger when no printer is chosen or the new one reports no trays.
  std::vector<ValueId> vOld;
  roCaps.GetSupportedValues(TmAt(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY), vOld);
  roCaps.RemoveOptionsCapability(TmAt(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY), vOld);
  const ValueId koPrinter = p->GetFeatures()
                                .GetOptionFeatureFromContext(TmAt(DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER))
                                .GetValue();
  const int kiPrinter = static_cast<int>(koPrinter.GetValueEnum());
  if (kiPrinter == DM::VAL_UNSPECIFIED) return;
  // This entry names no queue that could be asked for its trays, so manual entry is the one
  // choice.
  if (kiPrinter == DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER) {
    roCaps.AddOptionsCapability(TmAt(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY),
                                {ValueId(DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY)}, false);
    return;
  }
  // The display string is the name AddInstalledPrinters stored with the value, and here it serves
  // to open that printer.
  const CXString csName = koPrinter.GetDisplayString();
  Printer oDocumentPrinter(csName.GetLpcwstr(), false);
  std::vector<WORD> vBins;
  ByteBuffer bufNames;
  // Bins and names are parallel: entry i of vBins belongs to the i-th 48-byte field of bufNames.
  const DWORD dwNumBins = oDocumentPrinter.GetSupportedTrays(csName, vBins, bufNames);
  if (dwNumBins == 0) {
    X_ASSERT(dwNumBins > 0, u"No tray supported for this driver %s", csName.GetLpcwstr());
    return;
  }
  std::vector<ValueId> vValues;
  std::vector<DocumentTrayEntry> vEntries;
  uint32_t uiMade = 0;
  for (size_t i = 0; i < dwNumBins && i < vBins.size(); ++i) {
    const size_t knOffset = i * knTmTrayNameChars * 2;
    // Requires the whole field to be present: for i = 2 the offset is 96 and the buffer must hold
    // at least 144 bytes.
    if (knOffset + knTmTrayNameChars * 2 > bufNames.size()) break;
    std::u16string str;
    for (size_t n = 0; n < knTmTrayNameChars; ++n) {
      // Joins two bytes, low byte first: 0x31 followed by 0x04 gives 0x0431.
      const char16_t ch = static_cast<char16_t>(bufNames[knOffset + 2 * n] | (bufNames[knOffset + 2 * n + 1] << 8));
      if (ch == 0) break;
      str.push_back(ch);
    }
    // Unnamed bins cannot be shown, and the form-source bin stands for selection by form, not for
    // a particular tray. Skipping happens before a value is defined, so neither counts toward the
    // limit.
    if (str.empty() || vBins[i] == kiTmFormSourceBin) continue;
    const CXString csTray(str.c_str());
    ValueId oValue;
    if (!TmNamedValue(roCaps, DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY, csTray, uiMade, oValue))
      break;
    vValues.push_back(oValue);
    vEntries.push_back({csTray, static_cast<int32_t>(vBins[i]), oValue});
  }
  // Select-all needs at least two real trays. With one tray the list is that tray plus manual
  // entry.
  if (vEntries.size() > 1) vValues.emplace_back(DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL);
  vValues.emplace_back(DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY);
  roCaps.AddOptionsCapability(TmAt(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY), vValues, false);
  // Sent after the list is published, so the values in the entries are already on offer. The event
  // carries the address of a local vector; a receiver must copy what it wants to keep beyond this
  // call.
  p->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_UPDATE_DOCUMENT_TRAYS), &vEntries));
}

void UITrayMappingHandler::AddDeviceTrays() {
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pSourceDataIntegratorInterfaces == nullptr || p == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  MediaHandler& roMedia = roCaps.GetMediaHandlerRef();
  std::vector<ValueId> vValues;
  // The PCL paper source collection takes precedence where supported; otherwise the tray names of
  // the input tray collection are used. Both yield existing values, so no names are defined here.
  if (roCaps.IsSupported(TmAt(DM::FEAT_PCL_PAPER_SOURCE_COL), true, true))
    roCaps.GetSupportedValues(TmIn(DM::FEAT_PCL_PAPER_SOURCE_COL, DM::FEAT_PAPER_SOURCE_NUMBER), vValues);
  else
    roCaps.GetSupportedValues(TmIn(DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_TRAY_NAME), vValues);
  // Gives the values the media handler's tray names as display text before they are offered.
  for (const ValueId& kro : vValues) kro.ChangeAssociatedDisplayString(roMedia.GetTrayName(kro, true));
  roCaps.AddOptionsCapability(TmAt(DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY), vValues, false);
}
