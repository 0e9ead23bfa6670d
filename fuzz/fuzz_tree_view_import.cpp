// Any bytes as a job-ticket file imported from the advanced page's import
// button (an outside file): the first byte chooses the import-options
// dialog (none, accepted or cancelled) and which ignore options are on, the
// rest is the file. Whatever the file, the file-name setting names it; a
// failed or cancelled import leaves every other setting as it was.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "BooleanFeatureRef.h"
#include "CommonPropertySheetUi.h"
#include "IntegerFeatureRef.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DefaultSettings.h"
#include "DialogRobot.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FuzzSupport.h"
#include "ICapabilitiesIntegrator.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "PlatformFiles.h"
#include "PlatformProcess.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UITvButtonControl.h"
#include "UiDialogs.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// Builds a path of nested features, outermost first; a list of one name gives a setting at job
// level.
SettingIdentifier Id(std::initializer_list<const char16_t*> il) {
  SettingIdentifier o;
  for (const char16_t* p : il) o.PushFeature(FeatureId(CXString(p)));
  return o;
}
// Names item 0 of a collection feature. Pushing a further feature onto the result addresses a
// member of that item, as is done for form-cycle-start under forms-col.
SettingIdentifier Item0(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz)).GetFeatureEnum(), 0u); }

// The model's only data source: it declares a small device with the settings that the fuzzer sets,
// snapshots or reads back, and gives the option and integer ones a default.
class ImportSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (const char16_t* p :
         {u"kvnd-printer-controller-family", u"job-name", u"copies", u"kvnd-copies-selection",
          u"kvnd-priv-ui-import-job-ticket-file-name", u"finishings", u"kvnd-ui-finshing-booklet",
          u"kvnd-priv-ui-select-booklet-layout", u"forms-col", u"kvnd-apply-form-pages", u"kvnd-doc-name-as-job-name",
          u"kvnd-login-name-as-sender-name", u"requesting-user-name", u"sheet-collate", u"kvnd-collation-selection",
          u"kvnd-priv-ui-import-jt-ignore-job-name", u"kvnd-priv-ui-import-jt-ignore-sender-name"})
      oJob.AddFeature(FeatureId(CXString(p)));
    // The empty identifier stands for the job level itself. Members of a collection item are
    // listed separately, under that item's own identifier.
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    FeatureIdList oForms;
    oForms.AddFeature(FeatureId(CXString(u"form-cycle-start")));
    roCaps.AddListOfFeaturesSupportedCapability(Item0(u"forms-col"), oForms, true);
    auto roDefaults = ro.GetDefaultSettings();
    // Declares the options of a setting and makes the first one its default, so the order in each
    // list below matters and a list must not be empty. For finishings the default is VAL_FIN_NONE.
    const auto kfnOptions = [&](const SettingIdentifier& kro, std::vector<ValueId> v) {
      roCaps.AddOptionsCapability(kro, v, true);
      roDefaults.GetOptionFeatureFromContext(kro).SetValue(v.front(), true, false);
    };
    kfnOptions(Id({u"kvnd-printer-controller-family"}), {ValueId(DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE)});
    kfnOptions(Id({u"kvnd-copies-selection"}), {ValueId(DataModelIds::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES), ValueId(DataModelIds::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES)});
    kfnOptions(Item0(u"finishings"), {ValueId(DataModelIds::VAL_FIN_NONE), ValueId(DataModelIds::VAL_FIN_BOOKLET_FOLD_STAPLE), ValueId(DataModelIds::VAL_FIN_BOOKLET_FOLD)});
    kfnOptions(Id({u"kvnd-ui-finshing-booklet"}), {ValueId(DataModelIds::VAL_UI_FINSHING_BOOKLET_111), ValueId(DataModelIds::VAL_UI_FINSHING_BOOKLET_110)});
    kfnOptions(Id({u"kvnd-priv-ui-select-booklet-layout"}), {ValueId(DataModelIds::VAL_PRIV_UI_SELECT_BOOKLET_LAYOUT_IMPOSED_BY_DRIVER)});
    kfnOptions(Id({u"kvnd-apply-form-pages"}), {ValueId(DataModelIds::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB), ValueId(DataModelIds::VAL_APPLY_FORM_PAGES_ONCE), ValueId(DataModelIds::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT)});
    kfnOptions(Id({u"sheet-collate"}), {ValueId(DataModelIds::VAL_MS_COLLATION_COLLATED), ValueId(DataModelIds::VAL_MS_COLLATION_UNCOLLATED)});
    kfnOptions(Id({u"kvnd-collation-selection"}), {ValueId(DataModelIds::VAL_COLLATION_SELECTION_SELECTED_COLLATED), ValueId(DataModelIds::VAL_COLLATION_SELECTION_SELECTED_UNCOLLATED)});
    // Integer settings need a range as well as a default, and the default lies inside it: 1 in 1
    // to 999 here, 0 in 0 to 99 for the form cycle.
    roCaps.AddIntegerRangeCapability(Id({u"copies"}), 1, 999);
    roDefaults.GetIntegerFeatureFromContext(Id({u"copies"})).SetValue(1);
    SettingIdentifier oCycle = Item0(u"forms-col");
    oCycle.PushFeature(FeatureId(CXString(u"form-cycle-start")));
    roCaps.AddIntegerRangeCapability(oCycle, 0, 99);
    roDefaults.GetIntegerFeatureFromContext(oCycle).SetValue(0);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

struct Updater : IDataUpdater {
  using IDataUpdater::IDataUpdater;
};

// Built once and shared by all inputs, so settings changed by one import are still there for the
// next. The loader is constructed from oProduct and the model uses the loader and the source, so
// the members must keep this order: construction runs downwards and destruction upwards.
struct Rig {
  Rig() {
    fuzzsupport::MakePlatformRoot("tree-view-import", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    // Opening an output stream does not create directories, so the folder must exist before the
    // first ticket is written.
    CreateDirectoryW(u"C:\\Tickets", nullptr);
    // The model is made in the constructor's body, not as a plain member, so that the platform
    // root and the English texts are set up before it.
    apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> v{&oSource};
    apoModel->PopulateFromSourceData(v, false);
    apoModel->RecordTransactions();  // as the sheets run: changes can be undone
  }
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  ImportSource oSource;
  std::unique_ptr<DataModelManager> apoModel;
};

// What a failed import must leave alone.
struct Snapshot {
  // Seven option values in the order Take reads them, then the number of copies. The comparison
  // goes by position, so both snapshots must come from the same list.
  std::vector<int> vi;
  std::u16string strJobName;
  bool operator==(const Snapshot& kro) const { return vi == kro.vi && strJobName == kro.strJobName; }
};

// Reads the settings through the model into plain values, so a snapshot does not change when the
// model does. The import file name is left out on purpose, as it is set even when the import
// fails.
Snapshot Take(DataModelManager& ro) {
  Snapshot o;
  for (const SettingIdentifier& kroId :
       {Id({u"kvnd-copies-selection"}), Item0(u"finishings"), Id({u"kvnd-ui-finshing-booklet"}),
        Id({u"kvnd-priv-ui-select-booklet-layout"}), Id({u"kvnd-apply-form-pages"}), Id({u"sheet-collate"}),
        Id({u"kvnd-collation-selection"})}) {
    // The starting value gives the snapshot something defined to hold if the read writes nothing;
    // the 0 for copies below does the same and lies outside the valid range of 1 to 999.
    ValueId oValue(DM::VAL_UNSPECIFIED);
    ro.GetOptionFeature(kroId).GetValue(oValue, DM::E_UNSUPPORTED_OK);
    o.vi.push_back(static_cast<int>(oValue.GetValueEnum()));
  }
  int iCopies = 0;
  ro.GetIntegerFeature(Id({u"copies"})).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
  o.vi.push_back(iCopies);
  CXString cs;
  ro.GetStringFeature(Id({u"job-name"})).GetValue(cs, DM::E_UNSUPPORTED_OK);
  o.strJobName = cs.GetLpcwstr();
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig s_oRig;
  DataModelManager& roModel = *s_oRig.apoModel;
  fuzzsupport::Input oIn{data, size};
  // Bit 0 asks for the options dialog, bit 1 accepts it, bit 2 ignores the job name and bit 3 the
  // sender name. A byte of 0x07 thus shows the dialog, accepts it and ignores the job name only.
  const uint8_t kbChoice = oIn.Byte();
  // A known start: the defaults, a job name, the ignore options as chosen.
  roModel.GetIntegerFeature(Id({u"copies"})).SetValue(1);
  // Differs from the empty name, so a failed import that clears or replaces the job name shows up
  // in the snapshot. Settings not reset here may still hold what an earlier input imported; the
  // check allows for that, since it compares with a snapshot from the same run.
  roModel.GetStringFeature(Id({u"job-name"})).SetValue(CXString(u"before"));
  roModel.GetOptionFeature(Item0(u"finishings")).SetValue(ValueId(DataModelIds::VAL_FIN_NONE), true, false);
  roModel.GetBooleanFeature(Id({u"kvnd-priv-ui-import-jt-ignore-job-name"})).SetValue((kbChoice & 4) != 0);
  roModel.GetBooleanFeature(Id({u"kvnd-priv-ui-import-jt-ignore-sender-name"})).SetValue((kbChoice & 8) != 0);
  {
    // The block closes the stream, and so flushes the file, before the import opens it. Truncating
    // drops the tail of a longer ticket from an earlier input.
    std::ofstream oFile(plat::ResolveHostPath(u"C:\\Tickets\\fuzz.jtk"), std::ios::binary | std::ios::trunc);
    oFile.write(reinterpret_cast<const char*>(oIn.p), static_cast<std::streamsize>(oIn.n));
  }
  UIData oData(UIMODE_DOCUMENT_PROPERTIES, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, WORKFLOW_DEFAULT, CXString(),
               Application::APP_DEFAULTS_CONTEXT);
  UIServices oServices;
  UIMessageManager oMessages;
  UIDataDrivenStringGenerator oStrings(&roModel, &s_oRig.oLoader, &s_oRig.oProduct);
  // The instance handle is looked up from the address of DialogProcedure, so it names the module
  // that holds that procedure.
  UIPopupLauncher oLauncher(
      &oMessages, reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
      &roModel, &oStrings, &s_oRig.oProduct, &oData, nullptr, &oServices, nullptr, UIMODE_DOCUMENT_PROPERTIES);
  UIEventProcessor oEvents(&oLauncher, &roModel, &s_oRig.oProduct, &oStrings);
  // The launcher and the event processor need each other: the processor takes the launcher when
  // constructed, and the launcher gets the processor only here, so this must come before the
  // import.
  oLauncher.setEventProcessor(&oEvents);
  Updater oUpdater(&roModel);
  const bool kfDialog = (kbChoice & 1) != 0, kfAccept = (kbChoice & 2) != 0;
  // Bit 0 of the choice reaches the button through the third field alone: 232 with the dialog, 0
  // without. The record below points at this one, so both must outlive the button.
  const UITvButtonRecord koButton{reinterpret_cast<UITextField>(u"Import"), 8, kfDialog ? 232 : 0, u""};
  const UITvControlRecord koRecord{5, 1, reinterpret_cast<UITextField>(u"Import"), UIFeatureReference{1}, 0, 0, &koButton,
                                   nullptr, 0};
  const UITvControlData koControl(&koRecord);
  UITvButtonControl oButton(koControl, &oEvents, &oUpdater, &roModel, &oStrings);
  OPTITEM oItem{};
  oButton.initializeOptItem(&oItem);
  plat::DialogRobot robot;
  // Must be in place before the import starts, because a modal dialog does not return until
  // something answers it.
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(kfAccept ? IDOK : IDCANCEL, BN_CLICKED), 0);
    // If the click did not close the dialog, it is ended here with the same result, so that the
    // run cannot hang.
    if (IsWindowVisible(hDlg)) EndDialog(hDlg, kfAccept ? IDOK : IDCANCEL);
  });
  // Taken after the reset and the wiring, right before the import, so that any difference comes
  // from the import itself.
  const Snapshot koBefore = Take(roModel);
  const bool kfImported = oButton.importJobTicket(CXString(u"C:\\Tickets\\fuzz.jtk"), nullptr);
  CXString csName;
  roModel.GetStringFeature(Id({u"kvnd-priv-ui-import-job-ticket-file-name"})).GetValue(csName, DM::E_UNSUPPORTED_OK);
  // Checked before looking at the result, since the name is set on success and failure alike. It
  // is the bare file name, without the folder.
  CHECK(std::u16string(csName.GetLpcwstr()) == u"fuzz.jtk");
  if (!kfImported) CHECK(Take(roModel) == koBefore);
  // A cancelled dialog must count as a failed import, which also puts it under the
  // unchanged-settings check above. Without a dialog bit 1 plays no part here.
  if (kfDialog && !kfAccept) CHECK(!kfImported);
  return 0;
}
