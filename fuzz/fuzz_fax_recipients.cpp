// A fax job's recipients of any length and content (they come in DEVMODEs
// and tickets from any application) through the recipient lists: the copy
// of each item into the phone book record, the rows of the fax page's list
// and of the recipient dialogs' short list, the dial-string check before the
// sheet closes and the list of recipients whose dial string is too long.
// Input: the prefix and the charge number (a length byte each, then UTF-16LE
// and bytes), then recipients: a byte whose bits say which fields follow,
// each field a length byte and UTF-16LE text, and a 32-bit mailbox number.
// Whatever the input: every record's texts end inside their arrays and are
// the model's texts cut to fit, the list has one row per item, and the
// too-long list holds exactly the items whose dial string passes 46.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BytesFeatureRef.h"
#include "ByteBuffer.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FuzzSupport.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "PhonebookDB.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIColumn.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIListViewControl.h"
#include "UIMoleculeContainer.h"
#include "UIServices.h"
#include "UIZEVOzeBadRecipientsMolecule.h"
#include "UIZEVOzeRecipientsMolecule.h"
#include "UiWindows.h"

namespace {

namespace DM = DataModelIds;

FeatureId Fk(const char16_t* psz) { return FeatureId(CXString(psz)); }

SettingIdentifier At(std::initializer_list<const char16_t*> il) {
  SettingIdentifier o;
  for (const char16_t* p : il) o.PushFeature(Fk(p));
  return o;
}

void Supported(SourceDataIntegratorInterfaces& ro, const SettingIdentifier& kroParent,
               std::initializer_list<const char16_t*> il) {
  FeatureIdList o;
  for (const char16_t* p : il) o.AddFeature(Fk(p));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(kroParent, o, true);
}

const char16_t* const kapszFields[] = {u"recipient-name", u"destination-uri", u"recipient-organization",
                                       u"recipient-voice-phone-number", u"recipient-email-address"};

class FaxPageSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    Supported(ro, SettingIdentifier(),
              {u"fax-out-col", u"kvnd-zevoze-prefix", u"kvnd-zevoze-remove-recipient-prompt",
               u"kvnd-zevoze-add-duplicate-recipients-prompt", u"max-recipients-col-supported",
               u"kvnd-priv-ui-fax-recipients-item-count", u"kvnd-priv-ui-fax-recipients-selection-count",
               u"kvnd-priv-ui-fax-recipients-item-count2", u"kvnd-priv-ui-fax-recipients-selection-count2"});
    Supported(ro, At({u"fax-out-col"}), {u"recipients-col", u"sender-col"});
    Supported(ro, At({u"fax-out-col", u"sender-col"}), {u"charge-number"});
    Supported(ro, At({u"fax-out-col", u"recipients-col"}),
              {u"recipient-name", u"destination-uri", u"recipient-organization", u"recipient-voice-phone-number",
               u"recipient-email-address", u"recipient-mailbox-number", u"kvnd-priv-ui-zevoze-recipient-id"});
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Columns of both lists: every field of the record, in the record's order.
const int32_t kaiName[] = {DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL, DM::FEAT_RECIPIENT_NAME};
const int32_t kaiNumber[] = {DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL, DM::FEAT_DESTINATION_URI};
const int32_t kaiOrganization[] = {DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL,
                                   DM::FEAT_RECIPIENT_ORGANIZATION};
const int32_t kaiVoice[] = {DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL,
                            DM::FEAT_RECIPIENT_VOICE_PHONE_NUMBER};
const int32_t kaiEmail[] = {DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL, DM::FEAT_RECIPIENT_EMAIL_ADDRESS};
const int32_t kaiMailbox[] = {DM::FEAT_FAX_OUT_COL, DM::FEAT_RECIPIENTS_COL,
                              DM::FEAT_RECIPIENT_MAILBOX_NUMBER};
const UIFeaturePathRecord kaPaths[] = {{kaiName, 3},  {kaiNumber, 3}, {kaiOrganization, 3},
                                       {kaiVoice, 3}, {kaiEmail, 3},  {kaiMailbox, 3}};
const UIListColumnRecord kaColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaPaths[0]), UITextField{0}, 20},
    {reinterpret_cast<UIFeatureReference>(&kaPaths[1]), UITextField{0}, 20},
    {reinterpret_cast<UIFeatureReference>(&kaPaths[2]), UITextField{0}, 15},
    {reinterpret_cast<UIFeatureReference>(&kaPaths[3]), UITextField{0}, 15},
    {reinterpret_cast<UIFeatureReference>(&kaPaths[4]), UITextField{0}, 15},
    {reinterpret_cast<UIFeatureReference>(&kaPaths[5]), UITextField{0}, 15},
};
const UIListViewRecord kList{kaColumns, 6};
const UIControlRecord kaControls[] = {{19, 377, &kList}};
const UIMoleculeRecord kJobList{56, 0, 0, 0, 0, 0, 0, kaControls, 1, nullptr, 0, nullptr};
const UIMoleculeRecord kShortList{58, 0, 0, 0, 0, 0, 0, kaControls, 1, nullptr, 0, nullptr};
const UIMoleculeRecord kBadList{59, 0, 0, 0, 0, 0, 0, kaControls, 1, nullptr, 0, nullptr};

// One model and page for every input; each input replaces the recipients.
struct Page {
  Page() {
    fuzzsupport::MakePlatformRoot("fuzz_fax_recipients", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> v{&oSource};
    apoModel->PopulateFromSourceData(v, false);
    apoStrings = std::make_unique<UIDataDrivenStringGenerator>(apoModel.get(), &oLoader, &oProduct);
    apoEvents = std::make_unique<UIEventProcessor>(nullptr, apoModel.get(), &oProduct, apoStrings.get());
    apoContainer = std::make_unique<UIMoleculeContainer>(apoModel.get(), apoStrings.get(), apoEvents.get(), &oServices,
                                                         apoModel->GetFeatures(), &oProduct, 0);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"FuzzFaxRecipients";
    RegisterClassExW(&wc);
    hwnd = CreateWindowExW(0, u"FuzzFaxRecipients", u"", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr, nullptr, nullptr);
  }
  _UIMoleculeInitStruct Init(const UIMoleculeData& krData) {
    return _UIMoleculeInitStruct{&krData,          &apoContainer->getControlIdGenerator(), apoEvents.get(), &oServices,
                                 apoContainer.get(), apoModel.get(), apoStrings.get(), &oProduct,
                                 apoModel->GetFeatures(), apoContainer.get()};
  }

  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  FaxPageSource oSource;
  std::unique_ptr<DataModelManager> apoModel;
  std::unique_ptr<UIDataDrivenStringGenerator> apoStrings;
  std::unique_ptr<UIEventProcessor> apoEvents;
  UIServices oServices;
  std::unique_ptr<UIMoleculeContainer> apoContainer;
  HWND hwnd = nullptr;
};

Page& ThePage() {
  static Page* s_p = new Page();
  return *s_p;
}

std::u16string Text(fuzzsupport::Input& ro) {
  const size_t kcb = std::min<size_t>(size_t(ro.Byte()) * 2, ro.n);
  std::u16string s = fuzzsupport::Utf16LE(ro.p, kcb);
  ro.p += kcb;
  ro.n -= kcb;
  return s;
}

// The model's text as the record holds it: cut before the first NUL, then
// to one less than the array's size.
template <size_t N>
void CheckCopy(const char16_t (&ra)[N], const CXString& krcs) {
  size_t n = 0;
  while (n < N && ra[n] != 0) ++n;
  CHECK(n < N);
  const std::u16string ks(krcs.GetLpcwstr());
  CHECK(ks.compare(0, n, ra, n) == 0);
  CHECK(n == ks.size() || n == N - 1 || ks[n] == 0);
}

CXString ItemText(const ListOfFeaturesRef& kro, const char16_t* psz) {
  CXString cs;
  kro.GetStringFeatureFromContext(At({psz})).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}

}  // namespace

// fontconfig keeps blocks of its configuration unreachable for the life of
// the process (its own loss, not this code's): LeakSanitizer leaves them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The model and page made before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ThePage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pb, size_t cb) {
  Page& ro = ThePage();
  DataModelManager& roModel = *ro.apoModel;
  fuzzsupport::Input in{pb, cb};
  const std::u16string kstrPrefix = Text(in);
  const size_t kcbCharge = std::min<size_t>(in.Byte(), in.n);
  ByteBuffer oCharge;
  if (kcbCharge != 0) oCharge.setWithLpbyte(in.p, static_cast<DWORD>(kcbCharge));
  in.p += kcbCharge;
  in.n -= kcbCharge;
  roModel.GetStringFeature(At({u"kvnd-zevoze-prefix"})).SetValue(CXString(kstrPrefix.c_str()));
  roModel.GetBytesFeature(At({u"fax-out-col", u"sender-col", u"charge-number"})).SetValue(oCharge);

  ListOfValuesRef koList = roModel.GetListOfValues(At({u"fax-out-col", u"recipients-col"}));
  if (koList.GetNumItems() != 0) koList.DeleteAllItems();
  while (!in.Empty() && koList.GetNumItems() < 400) {
    const uint8_t kbFields = in.Byte();
    const ListOfFeaturesRef koItem = koList.CreateListOfFeatures();
    for (size_t ui = 0; ui < 5; ++ui)
      if ((kbFields >> ui & 1) != 0)
        koItem.GetStringFeatureFromContext(At({kapszFields[ui]})).SetValue(CXString(Text(in).c_str()));
    if ((kbFields & 0x20) != 0)
      koItem.GetIntegerFeatureFromContext(At({u"recipient-mailbox-number"}))
          .SetValue(static_cast<int>(in.Word() | in.Word() << 16));
    if ((kbFields & 0x40) != 0)
      koItem.GetIntegerFeatureFromContext(At({u"kvnd-priv-ui-zevoze-recipient-id"}))
          .SetValue(static_cast<int>(in.Word() | in.Word() << 16));
  }
  const unsigned int kuiItems = koList.GetNumItems();
  CXString csPrefix;
  roModel.GetStringFeature(At({u"kvnd-zevoze-prefix"})).GetValue(csPrefix, DM::E_UNSUPPORTED_OK);
  const CXString kcsCharge = oCharge.getAsStringValueFromAnsiBuffer();

  // The fax page's list and the short list: a record and a row per item.
  for (const UIMoleculeRecord* kp : {&kJobList, &kShortList}) {
    const UIMoleculeData koData(kp);
    UIZEVOzeRecipientsMolecule oList(ro.Init(koData), kp->iKind);
    oList.setLocationAndWidth(POINT{10, 10}, 300);
    oList.initialize(ro.hwnd, nullptr, nullptr, nullptr);
    oList.LoadRecipientsFromSettings();
    oList.RefreshRecipientList();
    const FaxRecipientList& krv = oList.getRecipients();
    CHECK(krv.size() == kuiItems);
    CHECK(oList.getListView() != nullptr && oList.getListView()->getItemCount() == static_cast<int>(kuiItems));
    for (unsigned int ui = 0; ui < krv.size(); ++ui) {
      const ListOfFeaturesRef koItem = koList.GetListOfFeatures(ui);
      CheckCopy(krv[ui]->szName, ItemText(koItem, kapszFields[0]));
      CheckCopy(krv[ui]->szFaxNumber, ItemText(koItem, kapszFields[1]));
      CheckCopy(krv[ui]->szOrganization, ItemText(koItem, kapszFields[2]));
      CheckCopy(krv[ui]->szVoiceNumber, ItemText(koItem, kapszFields[3]));
      CheckCopy(krv[ui]->szEmail, ItemText(koItem, kapszFields[4]));
      CXString csCell;
      oList.getListView()->getRowData(static_cast<int>(ui), 0, csCell, 260);
      CHECK(std::u16string(csCell.GetLpcwstr()) == std::u16string(krv[ui]->szName).substr(0, 259));
    }
    // No dialogs here: the check's dialog answers cancelled, which ends it.
    CHECK(oList.validateData());
    oList.dump();
  }

  // The too-long list: exactly the items whose dial string passes 46.
  unsigned int uiTooLong = 0;
  for (unsigned int ui = 0; ui < kuiItems; ++ui)
    if (UIZEVOzeBadRecipientsMolecule::isDialStringTooLong(UIZEVOzeBadRecipientsMolecule::makeDialString(
            csPrefix, ItemText(koList.GetListOfFeatures(ui), kapszFields[1]), kcsCharge)))
      ++uiTooLong;
  const UIMoleculeData koBadData(&kBadList);
  UIZEVOzeBadRecipientsMolecule oBad(ro.Init(koBadData));
  oBad.setLocationAndWidth(POINT{10, 10}, 300);
  oBad.initialize(ro.hwnd, nullptr, nullptr, nullptr);
  oBad.activate();
  CHECK(oBad.getRecords().size() == uiTooLong);
  oBad.deactivate();
  return 0;
}
