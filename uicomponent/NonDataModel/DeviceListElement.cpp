/*
 * Represents one printer in the panel and gathers its status, capabilities, toner levels, trays
 * and DNS name on two background threads. The constructor and later updates start a gathering
 * through RetrieveStatusAndCapabilities, which first joins the threads of the one before. The main
 * thread checks that the device answers, looks up its model data and then, for network devices,
 * reads the details through Qlnk or SNMP. The device record, product data and trays are shared
 * under the element's lock, while progress is told by the gather state and by messages posted to
 * the owner's window. Destruction signals a stop, joins the threads and only then frees what they
 * use.
 */
#include "DeviceListElement.h"

#include <chrono>

#include "ApplicationFeatureServicesBase.h"
#include "AutoConfig.h"
#include "CIPAddress.h"
#include "OrdanDebugMsg.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceStatusQlnk.h"
#include "DeviceStatusSnmp.h"
#include "FeatureId.h"
#include "UiDialogs.h"
#include "UiIcons.h"
#include "MicrosoftXmlParser.h"
#include "Number.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "Printer.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "UIPrinterMimic.h"
#include "USBDiscovery.h"
#include "UiDialogs.h"
#include "UiIcons.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

namespace DM = DataModelIds;

CXString Cx(const std::u16string& krstr) { return CXString(krstr.c_str()); }
std::u16string U16(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }
bool IsBlankText(const std::u16string& krstr) { return Cx(krstr).IsBlank() != 0; }

void Sleep50() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// A number of the reply rounded to the nearest integer; -1 without the element.
int RoundedNumber(XmlDomNode* pNode) {
  if (pNode == nullptr || !pNode->isValid()) return -1;
  return Number(pNode->GetTextValue(), false).GetIntValue(0.499999);
}

// Child looks among the direct children and Below at any depth. Both turn an invalid node into
// null, so callers need to test only the pointer.
std::unique_ptr<XmlDomNode> Child(XmlDomNode& roNode, const char16_t* pszName) {
  std::unique_ptr<XmlDomNode> apo = roNode.FindNamedChildElementNode(CXString(pszName));
  return apo && apo->isValid() ? std::move(apo) : nullptr;
}
std::unique_ptr<XmlDomNode> Below(XmlDomNode& roNode, const char16_t* pszName) {
  std::unique_ptr<XmlDomNode> apo = roNode.FindNamedChildElementNodeRecursive(CXString(pszName), 0);
  return apo && apo->isValid() ? std::move(apo) : nullptr;
}

DM::tagValueEnum ValueOf(const char16_t* pszFeature, const CXString& krcsKeyword) {
  // An unknown keyword raises, as the reply's reading expects.
  return ValueId(FeatureId(CXString(pszFeature)), krcsKeyword).GetValueEnum();
}

// These names serve both as element names in the Qlnk reply and as feature names from AutoConfig,
// which is why both paths can share ApplyOption.
const char16_t kszDeliveryUnit[] = u"installable-output-delivery-unit-actual";
const char16_t kszHolePunchUnit[] = u"installable-hole-punch-unit-actual";
const char16_t kszFaxOut[] = u"installable-fax-out-actual";
const char16_t kszFaxEmail[] = u"installable-fax-email-notification-actual";

}  // namespace

DeviceListElement::DeviceListElement(const PrintingDevice& kroDevice, HANDLE hPrinter, const CXString& krcsModelId,
                                     const CXString& krcsCommunity, DeviceDiscoveryUIMolecule* pOwner,
                                     bool fDiscovered, bool fMyPrinter, bool fFoundByAddress, bool fCloud,
                                     bool fAlwaysAvailable)
    : m_pPrintingDevice(new PrintingDevice(kroDevice)),
      m_pOwner(pOwner),
      m_hPrinter(nullptr),
      m_sModelId(krcsModelId),
      m_sCommunity(krcsCommunity),
      m_nStatus(STATUS_NOT_CHECKED),
      m_bMakerDevice(true),
      m_bDiscovered(fDiscovered),
      m_bFoundByAddress(fFoundByAddress),
      m_bMyPrinter(fMyPrinter),
      m_bCloud(fCloud),
      m_bAlwaysAvailable(fAlwaysAvailable),
      m_pAutoConfig(nullptr),
      m_pDeviceStatus(nullptr),
      m_nGatherState(GATHER_NOT_STARTED),
      m_bHaveModelData(false),
      m_bDuplex(false),
      m_bStapling(false),
      m_bPunching(false),
      m_bFax(false),
      m_nBlackLevel(-1),
      m_nCyanLevel(-1),
      m_nMagentaLevel(-1),
      m_nYellowLevel(-1),
      m_nTrayCount(0),
      m_rcTonerIcons{0, 0, 0, 0},
      m_rcTrayIcons{0, 0, 0, 0},
      m_bStopping(false),
      m_bGatherThreadRunning(false) {
  // The element keeps a handle of its own, which the destructor closes. The invalid value -1 is
  // turned into null, so a null test is enough everywhere else.
  if (hPrinter != nullptr) {
    Printer oPrinter;
    oPrinter.CreateHandle(hPrinter, nullptr);
    const HANDLE h = oPrinter.GetPrinterHandle(true);
    m_hPrinter = h == reinterpret_cast<HANDLE>(-1) ? nullptr : h;
  }
  // Other elements start as maker devices and may lose the flag in the gathering.
  if (m_bCloud) m_bMakerDevice = false;
  m_oProductData.Initialize(m_hPrinter, CXString(), static_cast<ProductData::_ModelType>(4), m_sModelId);
  // This must stay the last step: the threads it starts use the members, the handle and the
  // product data set above.
  RetrieveStatusAndCapabilities();
}

DeviceListElement::~DeviceListElement() {
  // Set before anything else, so that the threads give up at their next check instead of starting
  // more device traffic.
  m_bStopping = true;
  {
    // The lock guards the two pointers, which the gathering thread sets under the same lock. The
    // signals let a running query end early, so the join below need not wait for all of it.
    OwnedCriticalResource oLock(m_oLock);
    if (m_pAutoConfig != nullptr) m_pAutoConfig->SignalStopEvent();
    if (m_pDeviceStatus != nullptr) m_pDeviceStatus->SignalStopEvent();
  }
  // Joined without the lock, because the threads take it themselves and would otherwise never
  // finish.
  JoinGatheringThreads();
  {
    // The threads have ended by now, so nothing still works with these objects, the device record
    // or the printer handle.
    OwnedCriticalResource oLock(m_oLock);
    delete m_pAutoConfig;
    m_pAutoConfig = nullptr;
    delete m_pDeviceStatus;
    m_pDeviceStatus = nullptr;
  }
  delete m_pPrintingDevice;
  m_pPrintingDevice = nullptr;
  if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
}

// On the first call, from the constructor, neither thread is joinable and nothing happens. It must
// not run on a gathering thread, which would then join itself.
void DeviceListElement::JoinGatheringThreads() {
  if (m_hGatherDnsThread.joinable()) m_hGatherDnsThread.join();
  if (m_hGatherBidiThread.joinable()) m_hGatherBidiThread.join();
}

void DeviceListElement::RetrieveStatusAndCapabilities() {
  X_ASSERT((m_pPrintingDevice));
  // Once stopping has begun no new threads may start, as the destructor joins them only once.
  if (m_pPrintingDevice == nullptr || m_bStopping) return;
  // One gathering at a time: its objects belong to the element alone.
  JoinGatheringThreads();
  {
    // The old query objects are freed only after the join, since the thread that used them worked
    // through plain pointers outside the lock.
    OwnedCriticalResource oLock(m_oLock);
    delete m_pAutoConfig;
    m_pAutoConfig = nullptr;
    delete m_pDeviceStatus;
    m_pDeviceStatus = nullptr;
  }
  // The state is running before the caller returns, so that a wait that
  // follows at once does not take the old state for the new result.
  m_nGatherState = GATHER_RUNNING;
  // Raised here and not inside the thread, so that WaitForGatheringThread waits even if the thread
  // has not begun to run.
  m_bGatherThreadRunning = true;
  // The gathering names new custom sizes in the user-interface thread's
  // language.
  const DWORD kdwCreator = GetCurrentThreadId();
  m_hGatherBidiThread = std::thread([this, kdwCreator] {
    TextResourceLoader::InitializeFromThread(kdwCreator);
    GatherBidi(this);
    // Cleared after GatherBidi returns, whichever way it ended, so it marks the end of the
    // thread's work and not just of one stage.
    m_bGatherThreadRunning = false;
  });
  // The name lookup has a thread of its own, so a slow name server does not delay status and
  // capabilities.
  m_hGatherDnsThread = std::thread(&DeviceListElement::GatherDnsName, this);
}

bool DeviceListElement::IsAvailable() const {
  // The status is read once, so both comparisons judge the same value even if a gathering changes
  // it meanwhile.
  const int kiStatus = m_nStatus;
  return m_bAlwaysAvailable || (kiStatus != STATUS_NOT_CHECKED && kiStatus != STATUS_NO_ANSWER);
}

bool DeviceListElement::IsGathering() const {
  const int kiState = m_nGatherState;
  // A gathering not yet started counts as running, so that a wait begun early does not return
  // before there is a result.
  return kiState == GATHER_NOT_STARTED || kiState == GATHER_RUNNING;
}

// Ends at the partial state, when model and maker are known but toner, trays and options of a
// network device may still be on their way. WaitForGatheringThread covers those too.
void DeviceListElement::WaitForGathering() const {
  while (IsGathering()) Sleep50();
}

void DeviceListElement::WaitForGatheringThread() const {
  while (m_bGatherThreadRunning) Sleep50();
}

CXString DeviceListElement::GetDnsName() {
  OwnedCriticalResource oLock(m_oLock);
  return Cx(m_pPrintingDevice->m_strDNSName);
}

std::vector<DeviceStatus::_TrayState> DeviceListElement::GetTrays() {
  OwnedCriticalResource oLock(m_oLock);
  return m_vTrays;
}

// A copy lets the caller read several fields that belong together without holding the lock, while
// the threads may go on writing to the record.
PrintingDevice DeviceListElement::GetDeviceCopy() {
  OwnedCriticalResource oLock(m_oLock);
  return *m_pPrintingDevice;
}

// Posting does not wait for the window to handle the message, so a gathering thread can call this
// without being held up by the user-interface thread. The message carries the element's address.
// Without an owner or a parent window nothing is sent.
void DeviceListElement::PostChangeMessage() {
  if (m_pOwner != nullptr && m_pOwner->m_hWndParent != nullptr)
    PostMessageW(m_pOwner->m_hWndParent, DeviceDiscoveryUIMolecule::kuElementChangedMessage, 0,
                 reinterpret_cast<LPARAM>(this));
}

// Moves the state from running to no answer, partial or complete. Each way out past the null test
// leaves a state other than running; otherwise WaitForGathering would never return.
DWORD DeviceListElement::GatherBidi(DeviceListElement* pDeviceListElementObj) {
  X_ASSERT((pDeviceListElementObj), u"Invalid DeviceListElement object");
  if (pDeviceListElementObj == nullptr) return 0;
  DeviceListElement& ro = *pDeviceListElementObj;
  ro.m_nGatherState = GATHER_RUNNING;
  // The device queries below run on this copy, so the lock is not held during slow network
  // traffic.
  PrintingDevice oDevice = ro.GetDeviceCopy();
  // Devices from discovery or an address search have just been heard from and count as answered.
  // Only the others, such as saved My Printers entries, are asked.
  if (!ro.m_bDiscovered && !ro.m_bFoundByAddress) {
    bool fAnswered = oDevice.GetIdentification(true, false, true, ro.m_sCommunity.GetLpcwstr());
    // A USB printer that gives no identification still counts as answered if it is found among the
    // connected USB devices.
    if (!fAnswered && oDevice.IsUsb()) fAnswered = ro.IsUsbDeviceConnected();
    ro.m_nStatus = fAnswered ? STATUS_ANSWERED : STATUS_NO_ANSWER;
    ro.PostChangeMessage();
  } else {
    ro.m_nStatus = STATUS_ANSWERED;
  }
  if (ro.m_nStatus != STATUS_ANSWERED || ro.m_bStopping) {
    // A stop also ends in this state, which releases anyone waiting for the gathering.
    ro.m_nGatherState = GATHER_NO_ANSWER;
    return 0;
  }
  bool fModel = false;
  {
    OwnedCriticalResource oLock(ro.m_oLock);
    const PrintingDevice& krDevice = *ro.m_pPrintingDevice;
    // The system object identifier is preferred; the model name is used only when the identifier
    // is blank. The lock is needed because GetPrinterMimic reads the same product data.
    if (!IsBlankText(krDevice.m_strSysObjectId))
      fModel = ro.m_oProductData.Initialize(ro.m_hPrinter, Cx(krDevice.m_strSysObjectId),
                                            ProductData::MT_SYS_OBJECT_ID_ONLY, ro.m_sModelId);
    else
      fModel = ro.m_oProductData.Initialize(ro.m_hPrinter, Cx(krDevice.m_strModelName),
                                            ProductData::MT_MODEL_NAME_ONLY, ro.m_sModelId);
    // The configured printer's own model still gives the mimic.
    if (!fModel)
      ro.m_oProductData.Initialize(ro.m_hPrinter, CXString(), static_cast<ProductData::_ModelType>(4), ro.m_sModelId);
  }
  // The flag stays false even when the fallback above loaded the configured printer's model, so
  // the device itself must answer for maker and duplex.
  if (!fModel) {
    ro.m_bMakerDevice = oDevice.IsOrdanDevice();
    if (oDevice.IsNetwork()) {
      oDevice.SupportsColorPrinting(ro.m_sCommunity.GetLpcwstr());
      ro.m_bDuplex = oDevice.CanDuplex(ro.m_sCommunity.GetLpcwstr());
    }
    ro.PostChangeMessage();
    // Set after the maker flag, so that a waiter released by this state finds the flag settled.
    ro.m_nGatherState = GATHER_PARTIAL;
    return 0;
  }
  ro.m_bHaveModelData = true;
  bool fQlnk = false;
  {
    OwnedCriticalResource oLock(ro.m_oLock);
    CXString csColor;
    ro.m_oProductData.GetInfo(ProductData::PD_COLOR_CAPABLE, csColor);
    // Only the exact text "Color" gives 0; a blank or different text gives 1, monochrome.
    ro.m_pPrintingDevice->m_iMonochrome = csColor.Compare(u"Color") == 0 ? 0 : 1;
    // USB and cloud devices take the model name from the product data as their device name.
    if (!oDevice.IsNetwork()) ro.m_pPrintingDevice->m_strDeviceName = U16(ro.m_oProductData.GetModelName());
    // Any text that is not blank selects the Qlnk path; otherwise the details are read through
    // SNMP.
    fQlnk = ro.m_oProductData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank() == 0;
  }
  // Waiters are released here, before the slower reading of toner, trays and options. For USB and
  // cloud devices this is the final state.
  ro.m_nGatherState = GATHER_PARTIAL;
  if (!oDevice.IsNetwork() || ro.m_bStopping) return 0;
  ro.m_bDuplex = oDevice.CanDuplex(ro.m_sCommunity.GetLpcwstr());
  const bool kfRead = fQlnk ? ro.GatherThroughQlnk() : ro.GatherThroughSnmp();
  // A failed or stopped reading leaves the state at partial and posts nothing.
  if (kfRead && !ro.m_bStopping) {
    ro.PostChangeMessage();
    ro.m_nGatherState = GATHER_COMPLETE;
  }
  return 0;
}

// Both callers hold the element's lock, which the product data needs. The features are told apart
// by name, and names other than the four are ignored.
void DeviceListElement::ApplyOption(const CXString& krcsFeature, const CXString& krcsValue) {
  const CXString csModel = m_oProductData.GetModelName();
  if (krcsFeature.Compare(kszDeliveryUnit) == 0) {
    // Whether a unit staples depends on the model as well as on the unit, so the owner is asked
    // with both. Without an owner the flag stays as it is; the same holds for punching.
    if (m_pOwner != nullptr && m_pOwner->doesSupportStapling(ValueOf(kszDeliveryUnit, krcsValue), csModel))
      m_bStapling = true;
  } else if (krcsFeature.Compare(kszHolePunchUnit) == 0) {
    if (m_pOwner != nullptr && m_pOwner->doesSupportPunching(ValueOf(kszHolePunchUnit, krcsValue), csModel))
      m_bPunching = true;
  } else if (krcsFeature.Compare(kszFaxOut) == 0 || krcsFeature.Compare(kszFaxEmail) == 0) {
    // Every value other than "not-installed" counts as a fax, even one that the dictionary does
    // not know.
    if (krcsValue.Compare(u"not-installed") != 0) m_bFax = true;
  }
}

bool DeviceListElement::GatherThroughQlnk() {
  DeviceStatus* pStatus = nullptr;
  {
    // The object is stored under the lock so that the destructor can find it and signal it. The
    // query then runs outside the lock through the local pointer.
    OwnedCriticalResource oLock(m_oLock);
    m_pDeviceStatus = new DeviceStatusQlnk(nullptr, 2, false);
    pStatus = m_pDeviceStatus;
  }
  X_ASSERT((m_pDeviceStatus), u"Must have a valid DeviceStatus object!");
  const CXString csAddress = Cx(GetDeviceCopy().m_strIPAddress);
  pStatus->Initialize(ThreadedBidi::UPDATE_ONCE, csAddress, &m_oProductData, false);
  // After a stop the answer is not read, as it may be incomplete.
  if (m_bStopping) return false;
  return ReadDeviceDataReply(pStatus->GetQlnkAnswer());
}

// Holds the lock during the whole reading, so GetTrays never sees a half-filled list. Alerts,
// toner, trays and options are read one after the other, and an exception in one part skips the
// rest.
bool DeviceListElement::ReadDeviceDataReply(const ByteBuffer& krbufAnswer) {
  OwnedCriticalResource oLock(m_oLock);
  try {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Create a MicrosoftXmlParser.");
    MicrosoftXmlParser oParser(CXString(u"Don't know"), false);
    oParser.parse(krbufAnswer.getLpbyte(), krbufAnswer.getDword());
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRootElement = apoDocument->getDocumentElement();
    std::unique_ptr<XmlDomNode> apoRootNode = apoRootElement->getNode();
    XmlDomNode& roRoot = *apoRootNode;
    // Alerts.
    if (std::unique_ptr<XmlDomNode> apoAlerts = Below(roRoot, u"alert-status-col")) {
      bool fWarning = false, fCritical = false;
      // The first critical alert ends the loop, as nothing can outrank it. A warning followed by a
      // critical alert gives critical, and alerts without a severity are passed over.
      for (std::unique_ptr<XmlDomNode> apo = apoAlerts->getFirstChild(); apo && apo->isValid() && !fCritical;
           XmlDomNode::StepToNextSibling(apo)) {
        if (!apo->isElementNode()) continue;
        std::unique_ptr<XmlDomNode> apoLevel = Child(*apo, u"alert-severity-level");
        if (!apoLevel) continue;
        const CXString csLevel = apoLevel->GetTextValue();
        if (csLevel.Compare(u"critical") == 0) fCritical = true;
        else if (csLevel.Compare(u"warning") == 0) fWarning = true;
      }
      m_nStatus = fCritical ? STATUS_CRITICAL : fWarning ? STATUS_WARNING : STATUS_READY;
    } else {
      // A reply without an alert collection counts as ready.
      m_nStatus = STATUS_READY;
    }
    // Toner.
    if (std::unique_ptr<XmlDomNode> apoToner = Below(roRoot, u"colorant-housing-col")) {
      int iBlackSum = 0;
      bool fBlackParts = false;
      for (std::unique_ptr<XmlDomNode> apo = apoToner->getFirstChild(); apo && apo->isValid();
           XmlDomNode::StepToNextSibling(apo)) {
        if (!apo->isElementNode()) continue;
        std::unique_ptr<XmlDomNode> apoColor = Child(*apo, u"colorant");
        if (!apoColor) continue;
        std::unique_ptr<XmlDomNode> apoLevel = Child(*apo, u"colorant-level");
        // A colour without a level element gets -1, the same value the constructor uses before any
        // reading.
        const int kiLevel = RoundedNumber(apoLevel.get());
        const CXString csColor = apoColor->GetTextValue();
        if (csColor.Compare(u"yellow") == 0) m_nYellowLevel = kiLevel;
        else if (csColor.Compare(u"cyan") == 0) m_nCyanLevel = kiLevel;
        else if (csColor.Compare(u"magenta") == 0) m_nMagentaLevel = kiLevel;
        else if (csColor.Compare(u"black") == 0) m_nBlackLevel = kiLevel;
        else if (csColor.Compare(u"black1") == 0 || csColor.Compare(u"black2") == 0) {
          iBlackSum += kiLevel;
          fBlackParts = true;
        }
      }
      // Two black cartridges are shown as one level, their mean in whole numbers: 80 and 41 give
      // 121 / 2 = 60.
      if (fBlackParts) m_nBlackLevel = iBlackSum / 2;
    }
    // Trays.
    if (std::unique_ptr<XmlDomNode> apoTrays = Below(roRoot, u"input-trays-col")) {
      // The old trays are dropped only when the reply has a tray collection. The count is raised
      // with each tray added and so matches the list.
      m_nTrayCount = 0;
      m_vTrays.clear();
      for (std::unique_ptr<XmlDomNode> apo = apoTrays->getFirstChild(); apo && apo->isValid();
           XmlDomNode::StepToNextSibling(apo)) {
        if (!apo->isElementNode()) continue;
        DeviceStatus::_TrayState oTray;
        if (auto apoName = Child(*apo, u"tray-name")) oTray.eTrayID = ValueOf(u"tray-name", apoName->GetTextValue());
        if (auto apoPath = Child(*apo, u"tray-paper-path"))
          oTray.eReserved = ValueOf(u"tray-paper-path", apoPath->GetTextValue());
        if (auto apoFuser = Child(*apo, u"tray-fuser-position")) {
          // Needs the paper path read just before. A post-fuser tray on the normal path replaces
          // the name read above with that of the inserter.
          if (apoFuser->GetTextValue().Compare(u"post-fuser") == 0 &&
              oTray.eReserved == ValueOf(u"tray-paper-path", CXString(u"normal")))
            oTray.eTrayID = ValueOf(u"tray-name", CXString(u"post-fuser-inserter"));
        }
        if (auto apoLevel = Child(*apo, u"tray-level")) oTray.iLevel = RoundedNumber(apoLevel.get());
        if (auto apoType = Below(*apo, u"media-type")) {
          const CXString cs = apoType->GetTextValue();
          // A blank text is skipped, because ValueOf would raise on it and end the whole reading.
          if (!cs.IsBlank()) oTray.eMediaType = ValueOf(u"media-type", cs);
        }
        if (auto apoColor = Below(*apo, u"media-color")) {
          const CXString cs = apoColor->GetTextValue();
          if (!cs.IsBlank()) oTray.eMediaColor = ValueOf(u"media-color", cs);
        }
        if (auto apoSize = Below(*apo, u"media-size-name")) {
          const CXString cs = apoSize->GetTextValue();
          const FeatureId oSizeFeature(CXString(u"kvnd-media-size-option"));
          // Tested first, since a size that the dictionary lacks would otherwise raise and lose
          // the remaining trays and options. The size then keeps the tray's initial value, and the
          // dimensions below still describe it.
          if (!cs.IsBlank() && ValueId::DoesValueIdExist(oSizeFeature, cs))
            oTray.eMediaSize = ValueId(oSizeFeature, cs).GetValueEnum();
        }
        if (auto apoX = Below(*apo, u"x-dimension")) oTray.iMediaWidth = RoundedNumber(apoX.get());
        if (auto apoY = Below(*apo, u"y-dimension")) oTray.iMediaLength = RoundedNumber(apoY.get());
        if (auto apoStatus = Below(*apo, u"tray-status")) {
          const FeatureId oStatusFeature(CXString(u"tray-status"));
          const CXString cs = apoStatus->GetTextValue();
          // A status keyword that the dictionary lacks becomes "unknown" instead of raising.
          oTray.eTrayStatus = ValueId::DoesValueIdExist(oStatusFeature, cs) ? ValueId(oStatusFeature, cs).GetValueEnum()
                                                                            : ValueOf(u"tray-status", CXString(u"unknown"));
        }
        m_vTrays.push_back(oTray);
        ++m_nTrayCount;
      }
    }
    // Options.
    if (std::unique_ptr<XmlDomNode> apoOptions = Below(roRoot, u"installable-options-actual-col")) {
      for (std::unique_ptr<XmlDomNode> apo = apoOptions->getFirstChild(); apo && apo->isValid();
           XmlDomNode::StepToNextSibling(apo)) {
        if (!apo->isElementNode()) continue;
        const CXString csName = apo->getNodeName();
        CXString csValue = apo->GetTextValue();
        // ApplyOption looks the value up as a keyword, and one with a space in it would not be
        // found. The cleaned text is also written back to the node, while the copy keeps the
        // received form for the message.
        if (csName.Compare(kszDeliveryUnit) == 0 && csValue.Find(u' ') >= 0) {
          const CXString csReceived = csValue;
          csValue.Remove(u' ');
          apo->SetTextValue(csValue);
          X_ASSERT((false),
                   u"The keyword for installable-output-delivery-unit is expected to be \u2018%s\u2019 but the Qlnk "
                   u"query  is returning :'%s' has an extra space. Hence ValueDictionary is not able to find mapping "
                   u"keyword for the same. In order to match the ValueDictionary entry trimming the space(s)",
                   csValue.GetLpcwstr(), csReceived.GetLpcwstr());
        }
        ApplyOption(csName, csValue);
      }
    }
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Exception thrown when creating an MSXML Parser!");
    // Data read before the failure stays; the gathering ends partial, with
    // no change message.
    return false;
  }
  return true;
}

// Two queries run in turn, first the installed options and then the status. Both objects are
// stored under the lock so that the destructor can signal them, while the queries use local
// pointers without the lock.
bool DeviceListElement::GatherThroughSnmp() {
  AutoConfig* pAutoConfig = nullptr;
  DeviceStatus* pStatus = nullptr;
  CXString csAddress;
  {
    OwnedCriticalResource oLock(m_oLock);
    m_pAutoConfig = new AutoConfig(m_sCommunity);
    m_pDeviceStatus = new DeviceStatusSNMP(m_hPrinter, Cx(m_pPrintingDevice->m_strSysObjectId), m_sCommunity, 2);
    pAutoConfig = m_pAutoConfig;
    pStatus = m_pDeviceStatus;
    csAddress = Cx(m_pPrintingDevice->m_strIPAddress);
  }
  X_ASSERT((m_pAutoConfig), u"Must have a valid AutoConfig object!");
  X_ASSERT((m_pDeviceStatus), u"Must have a valid DeviceStatus object!");
  pAutoConfig->Initialize(ThreadedBidi::UPDATE_ONCE, csAddress, &m_oProductData, false);
  // Checked between the queries, so that a stop does not have to wait for the second one.
  if (m_bStopping) return false;
  pStatus->Initialize(ThreadedBidi::UPDATE_ONCE, csAddress, &m_oProductData, false);
  if (m_bStopping) return false;
  // Taken only after both queries are done; from here on the results are copied into the members
  // in one go.
  OwnedCriticalResource oLock(m_oLock);
  bool fCritical = false;
  for (const DeviceStatus::_AlertInfo& kro : pStatus->GetAlerts())
    if (kro.eSeverity == ValueOf(u"alert-severity-level", CXString(u"critical"))) fCritical = true;
  m_nStatus = fCritical ? STATUS_CRITICAL : STATUS_WARNING;
  // -3: some toner remains, amount unknown.
  const auto Level = [](int i) { return i == -3 ? 100 : (i >= 0 && i <= 100) ? i : -1; };
  // A reading of 45 stays 45, -3 becomes 100, and -2 or 130 becomes -1, which stands for an
  // unknown level.
  m_nBlackLevel = Level(pStatus->GetBlackTonerLevel());
  m_nCyanLevel = Level(pStatus->GetCyanTonerLevel());
  m_nMagentaLevel = Level(pStatus->GetMagentaTonerLevel());
  m_nYellowLevel = Level(pStatus->GetYellowTonerLevel());
  m_vTrays = pStatus->GetTrays();
  m_nTrayCount = static_cast<int>(m_vTrays.size());
  // A first tray of another unit is taken in thousandths of a millimetre.
  Dimension::UnitsEnum eUnits = Dimension::UNITS_THOUSANDTHS_OF_MMS;
  // The unit carries over from tray to tray: one with an unrecognised unit is measured in the unit
  // of the tray before it.
  for (DeviceStatus::_TrayState& ro : m_vTrays) {
    // Unit 0 counts thousandths of a millimetre, so an A4 width arrives as 210000. Unit 1 counts
    // ten-thousandths of an inch, so a Letter width of 8.5 inches arrives as 85000.
    if (ro.iDimensionUnit == 0) {
      eUnits = Dimension::UNITS_THOUSANDTHS_OF_MMS;
    } else if (ro.iDimensionUnit == 1) {
      eUnits = Dimension::UNITS_TEN_THOUSANDTHS_OF_INCHES;
    } else {
      X_ASSERT((false), u"Invalid Unit Value from Device for Tray sizes, must correct or investigate!");
    }
    ro.eMediaSize = MediaSizeForTray(ro.iMediaWidth, ro.iMediaLength, eUnits);
  }
  std::vector<CXString> vFeatures, vValues;
  pAutoConfig->GetFeatureValuePairs(vFeatures, vValues);
  // Name and value belong together by index; the double bound stops at the shorter list.
  for (size_t i = 0; i < vFeatures.size() && i < vValues.size(); ++i) {
    const CXString& krcsFeature = vFeatures[i];
    // Only the four features that ApplyOption knows pass, so no dictionary lookup is made for the
    // others.
    if (krcsFeature.Compare(kszDeliveryUnit) != 0 && krcsFeature.Compare(kszHolePunchUnit) != 0 &&
        krcsFeature.Compare(kszFaxOut) != 0 && krcsFeature.Compare(kszFaxEmail) != 0)
      continue;
    // A value keyword the dictionary lacks skips its pair.
    ValueId oValue;
    // ApplyOption raises on an unknown keyword, and unlike the reading of the Qlnk reply nothing
    // here catches it, so the keyword is tested first.
    if (!ValueId::FindValueId(FeatureId(krcsFeature), vValues[i], oValue)) continue;
    ApplyOption(krcsFeature, vValues[i]);
  }
  return true;
}

// Tries three sources in turn: a known size with these dimensions, a transient custom size added
// through the application's services, and one added straight to the dictionary.
DM::tagValueEnum DeviceListElement::MediaSizeForTray(int iWidth, int iHeight, Dimension::UnitsEnum eUnits) {
  const Dimension oWidth(Number(iWidth), eUnits), oHeight(Number(iHeight), eUnits);
  PageSizeDictionary* pDictionary = m_pOwner != nullptr ? m_pOwner->GetPageSizeDictionary() : nullptr;
  // Past this point the owner cannot be null, because the dictionary came from it; the calls below
  // rely on that.
  if (pDictionary == nullptr) return DM::VAL_UNSPECIFIED;
  const PageSizeDictionary::EntryVector kvEntries = pDictionary->GetPageSizeEntryRefs(oWidth, oHeight);
  // If several sizes fit the dimensions, the first one is taken.
  if (!kvEntries.empty() && kvEntries.front() != nullptr) return kvEntries.front()->GetValueId().GetValueEnum();
  if (ApplicationFeatureServicesBase* pServices = m_pOwner->GetApplicationFeatureServices())
    return pServices->AddCustomPageSize(oWidth, oHeight, CXString(), 0, DM::PAGE_SIZE_TYPE_TRANSIENT, false)
        .GetValueId()
        .GetValueEnum();
  return CreatePageSizeForTray(oWidth, oHeight, CXString()).GetValueId().GetValueEnum();
}

PageSize DeviceListElement::CreatePageSizeForTray(const Dimension& kroWidth, const Dimension& kroHeight, CXString csName) {
  if (csName.IsEmpty()) {
    // Without a given name the size itself becomes the name: its text is set into the loaded
    // pattern, and if the result is blank the bare size text is used.
    const CXString csSize = PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(
        kroWidth, kroHeight, ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), true);
    csName.Format(TextResourceLoader::LoadStringW(1311).GetLpcwstr(), csSize.GetLpcwstr());
    if (csName.IsBlank()) csName = csSize;
  }
  // The identifier is derived from the name, so the name must be final before this call.
  const int kiMsId = PageSizeDictionary::GetCustomSizeMsId(csName);
  PageSizeDictionary* pDictionary = m_pOwner != nullptr ? m_pOwner->GetPageSizeDictionary() : nullptr;
  // Without an owner or a dictionary there is nowhere to register the size, and an empty page size
  // is returned.
  if (pDictionary == nullptr) return PageSize();
  const ValueId oUnits = m_pOwner->GetDefaultUnits();
  const PageSizeDictionaryEntry& kroEntry = pDictionary->AddNewEntry(kroWidth, kroHeight, oUnits,
                                                                     DM::PAGE_SIZE_TYPE_TRANSIENT, csName, kiMsId,
                                                                     CXString());
  return PageSize(*pDictionary, kroEntry);
}

DWORD DeviceListElement::GatherDnsName(DeviceListElement* pDeviceListElementObj) {
  X_ASSERT((pDeviceListElementObj), u"Invalid DeviceListElement object");
  if (pDeviceListElementObj == nullptr) return 0;
  DeviceListElement& ro = *pDeviceListElementObj;
  std::u16string strAddress;
  {
    OwnedCriticalResource oLock(ro.m_oLock);
    // Only network devices have an address to look up; for the others the thread ends at once.
    if (!ro.m_pPrintingDevice->IsNetwork()) return 0;
    // Copied out so that the lookup and the ping, both of which can be slow, run without the lock.
    strAddress = ro.m_pPrintingDevice->m_strIPAddress;
  }
  std::u16string strName;
  if (!CIPAddress::ConvertIPAddressToDNS(strAddress, strName) || ro.m_bStopping) return 0;
  // The name is kept only if a ping made with it and the known address succeeds. On failure, or
  // when stopping, an earlier DNS name stays as it is.
  if (!CIPAddress(strName.c_str(), false).Ping(300, 1, strAddress) || ro.m_bStopping) return 0;
  {
    OwnedCriticalResource oLock(ro.m_oLock);
    ro.m_pPrintingDevice->m_strDNSName = strName;
  }
  ro.PostChangeMessage();
  return 0;
}

void DeviceListElement::UpdateFromDevice(const PrintingDevice& kroDevice, bool fFoundByAddress) {
  {
    // The block ends before any new gathering starts, because joining the old threads while
    // holding this lock would block for ever.
    OwnedCriticalResource oLock(m_oLock);
    PrintingDevice& ro = *m_pPrintingDevice;
    ro.m_iDiscoveryType = kroDevice.m_iDiscoveryType;
    ro.m_byField18 = kroDevice.m_byField18;
    // Display name and the first text are the user's and the list's own.
    std::u16string PrintingDevice::*const kapFields[] = {
        &PrintingDevice::m_strField10,       &PrintingDevice::m_strDNSName,        &PrintingDevice::m_strIPAddress,
        &PrintingDevice::m_strLocation,      &PrintingDevice::m_strDeviceName,     &PrintingDevice::m_strField4,
        &PrintingDevice::m_strModelName,     &PrintingDevice::m_strField5,         &PrintingDevice::m_strSysObjectId,
        &PrintingDevice::m_strField17,       &PrintingDevice::m_strUsbIdentityKey, &PrintingDevice::m_strUsbMatchKey,
        &PrintingDevice::m_strCloudAddress,  &PrintingDevice::m_strCloudAccountEmail,
        &PrintingDevice::m_strCloudExpiration};
    // Blank texts do not overwrite, so a DNS name that was gathered earlier survives a discovery
    // record without one.
    for (std::u16string PrintingDevice::*p : kapFields)
      if (!IsBlankText(kroDevice.*p)) ro.*p = kroDevice.*p;
  }
  // A new gathering waits for the running one, outside the lock the
  // gathering threads take.
  if (fFoundByAddress) {
    // Set before the gathering starts, since GatherBidi reads the flag to decide whether the
    // device still has to be asked for an answer.
    m_bFoundByAddress = true;
    RetrieveStatusAndCapabilities();
  } else if (!kroDevice.IsCloud()) {
    // A network device that is discovered again only has its record updated. USB devices gather
    // anew, and a cloud record changes neither the flag nor the status.
    m_bDiscovered = true;
    if (kroDevice.IsUsb()) RetrieveStatusAndCapabilities();
  }
}

// Searches the USB devices present now and requires both the model name and the match key to
// agree. FindElement in the store goes by the identity key instead.
bool DeviceListElement::IsUsbDeviceConnected() {
  const PrintingDevice oDevice = GetDeviceCopy();
  for (const PrintingDevice& kro : USBDiscovery::DiscoverDevices())
    if (kro.m_strModelName == oDevice.m_strModelName && kro.m_strUsbMatchKey == oDevice.m_strUsbMatchKey) return true;
  return false;
}

HBITMAP DeviceListElement::GetPrinterMimic(bool fEnabled) {
  // A model that nothing matches never validates: the wait is bounded.
  for (int i = 0; i < 200; ++i) {
    {
      // The lock is released before each sleep, so that the gathering thread can take it and fill
      // in the product data. The wait lasts at most 200 rounds of 50 ms, about 10 seconds.
      OwnedCriticalResource oLock(m_oLock);
      if (m_oProductData.IsValidated()) break;
    }
    Sleep50();
  }
  std::vector<CXString> vMedMimics;
  CXString csFolder;
  {
    OwnedCriticalResource oLock(m_oLock);
    UIPrinterMimic oMimic(m_oProductData, nullptr);
    oMimic.getMEDMimics(nullptr, &vMedMimics);
    // Without a family folder there is no place to load a picture from, and the caller gets null.
    if (!m_oProductData.GetPath(ProductData::PD_FAMILY_PATH, csFolder)) return nullptr;
  }
  CXString csFile;
  // A model without pictures of its own uses the general pair of files from the same folder.
  if (vMedMimics.empty()) {
    csFile = fEnabled ? u"MpdPrinterMimic.bmp" : u"MpdPrinterMimicDisabled.bmp";
  } else {
    X_ASSERT((vMedMimics.size() == 2), u"Please provide both the model specific mimics  in model specific PMM file");
    // The first entry is the enabled picture and the second the disabled one. If only one is
    // listed, it serves for both.
    csFile = fEnabled || vMedMimics.size() < 2 ? vMedMimics[0] : vMedMimics[1];
  }
  CXString csPath;
  csPath.Format(u"%s\\%s", csFolder.GetLpcwstr(), csFile.GetLpcwstr());
  // The bitmap belongs to the caller, who frees it with DeleteObject. Null comes back if the file
  // cannot be loaded.
  return static_cast<HBITMAP>(LoadImageW(nullptr, csPath.GetLpcwstr(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// Answers the number of text lines, 1 or 2. A device with duplex, stapling and fax gives the
// colour and duplex texts on the first line, the stapling and fax texts on the second, and the
// answer 2. What has not been gathered yet is missing from the text.
int DeviceListElement::GetCapabilitiesText(CXString& rcsText) {
  int iMonochrome = 0;
  {
    OwnedCriticalResource oLock(m_oLock);
    iMonochrome = m_pPrintingDevice->m_iMonochrome;
  }
  rcsText = TextResourceLoader::LoadStringW(iMonochrome == 0 ? 3152 : 1509);
  if (m_bDuplex) {
    rcsText += u", ";
    rcsText += TextResourceLoader::LoadStringW(465);
  }
  // The line break is added only when something follows it, so a single line does not end with an
  // empty one.
  if (!m_bStapling && !m_bPunching && !m_bFax) return 1;
  rcsText += u"\n";
  if (m_bStapling) rcsText += TextResourceLoader::LoadStringW(2713);
  if (m_bPunching) {
    if (m_bStapling) rcsText += u", ";
    rcsText += TextResourceLoader::LoadStringW(3920);
  }
  if (m_bFax) {
    // The comma depends on what has already been written to this line, so a fax on its own starts
    // without one.
    if (m_bStapling || m_bPunching) rcsText += u", ";
    rcsText += TextResourceLoader::LoadStringW(1366);
  }
  return 2;
}
