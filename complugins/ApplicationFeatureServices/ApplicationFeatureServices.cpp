// The application feature services: construction, binding to the model, the
// page-size dictionaries and every page-size operation.
#include "ApplicationFeatureServices.h"

#include <algorithm>

#include "CForms.h"
#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DriverLoadedContext.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSize.h"
#include "PageSizeDictionary.h"
#include "PerformanceScopeTimer.h"
#include "PerformanceScopes.h"
#include "Printer.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "TextResourceLoader.h"
#include "TrayHandler.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

// Page sizes are found by sides, paper id, name, type or value in two dictionaries made on first
// use. The small one holds Letter and A4 and is asked without reading the printer's paper list;
// the full one is filled by PopulatePageSizeDictonaryFromCache, which the public searches call
// before they turn to it. Sizes made on the way, such as transient ones for unknown sides, join
// the full dictionary and, if asked, the capabilities manager. Clearing drops the paper list, its
// loaded flag and both dictionaries together, and the next search builds them again.
constexpr UINT kuiCustomSizeNameFormat = 1311;
// Ids from here up count as custom without any search: 10000 does, 9999 is looked up.
constexpr int kiFirstCustomMsId = 10000;

// The switch is read inline, as the timing scopes do: the searches pass
// these marks on every call.
#define AFS_MARK(label)                                                            \
  do {                                                                             \
    if (GetUtilsDllPerformanceScopes().IsPerformanceLoggingRequested()) [[unlikely]] \
      PerformanceScopeTimer::RecordMark(kszAfsMethod, __LINE__, label);            \
  } while (0)

// The caller states at which a short-lived query object must not trust what
// is stored.
bool AfsCallerStateDropsCaches(INT iState) { return iState == 10500 || iState == 10501 || iState == 3; }

// Made per call: a thread-local object with a destructor would keep this
// plug-in module mapped after its last FreeLibrary.
SettingIdentifier AfsMediaSizeOption() { return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION); }

// The paper list gives its sides in this unit: 2100 stands for 210 mm.
Dimension AfsTenthsOfMm(LONG lValue) { return Dimension(double(lValue), Dimension::UNITS_TENTHS_OF_MMS); }

// The group types and the members they stand for, in answer order.
std::vector<DM::PageSizeTypeEnum> AfsMemberTypes(DM::PageSizeTypeEnum eType) {
  // An empty answer tells the callers that the type is a plain one, to be matched as it is. A new
  // group type must be added here, or it would be searched for as a plain type.
  switch (eType) {
    case DM::PAGE_SIZE_TYPE_ANY_CUSTOM:
      return {DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, DM::PAGE_SIZE_TYPE_MS_CUSTOM, DM::PAGE_SIZE_TYPE_TRANSIENT,
              DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES};
    case DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED:
      return {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE};
    case DM::PAGE_SIZE_TYPE_ANY_ODQ_OR_MS_NAMED:
      return {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_MS_STANDARD};
    case DM::PAGE_SIZE_TYPE_ANY_STANDARD_SIZE:
      return {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_MS_STANDARD};
    default:
      return {};
  }
}

void AfsAppendEntries(PageSizeDictionary& roDictionary, const PageSizeDictionary::EntryVector& krvEntries,
                      ApplicationFeatureServicesBase::PageSizeVector& rvPageSizes) {
  // Flagged entries can still be in the dictionary's answer, so they are left out here.
  for (const PageSizeDictionaryEntry* kpEntry : krvEntries)
    if (!kpEntry->IsFlaggedForDeletion()) rvPageSizes.emplace_back(roDictionary, *kpEntry);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and binding

ApplicationFeatureServices::ApplicationFeatureServices(ProductData* pProductData,
                                                       ProductStringLoader* pProductStringLoader, _devicemodeW* pDevmode,
                                                       HANDLE hPrinter, MSDeviceCapabilities* pDeviceCapabilities)
    : m_pSourceDataIntegratorInterfaces(nullptr),
      m_pDataModelFeatureServices(nullptr),
      m_pFeatureServices(nullptr),
      m_pDevmode(nullptr),
      m_pProductStringLoader(nullptr),
      m_fDevmodeChanged(false),
      m_pDeviceCapabilities(pDeviceCapabilities),
      m_fPaperListLoaded(false),
      m_fResolutionListLoaded(false),
      m_oDefaultUnits(DM::VAL_UNSPECIFIED),
      m_pDevmodeReader(nullptr) {
  PerformanceScopeTimer::RecordMark(u"ApplicationFeatureServices::ApplicationFeatureServices", __LINE__,
                                    u"Set Devmode");
  m_pProductData = pProductData;
  m_pProductStringLoader = pProductStringLoader;
  m_pDevmode = pDevmode;
  m_fDevmodeChanged = true;
  m_hPrinter = hPrinter;
  if (m_pDevmode != nullptr) {
    // The object owns this reader and m_pDevmodeReader is only a second pointer to it. The other
    // constructor borrows its reader and leaves m_apoXDevmode empty; SetDevmode tells the two
    // cases apart by comparing these pointers.
    m_apoXDevmode = std::make_unique<XDevmode>(m_pDevmode);
    m_pDevmodeReader = m_apoXDevmode.get();
  }
  // This comes last because it ends in SetDatamodelServices, which asks for the tray handler, and
  // that borrows the reader and the device capabilities set above.
  ResetCaches();
}

ApplicationFeatureServices::ApplicationFeatureServices(AttributeBytesReader* pDevmodeReader, HANDLE hPrinter)
    : m_pSourceDataIntegratorInterfaces(nullptr),
      m_pDataModelFeatureServices(nullptr),
      m_pFeatureServices(nullptr),
      m_pDevmode(nullptr),
      m_pProductStringLoader(nullptr),
      m_fDevmodeChanged(true),
      m_pDeviceCapabilities(nullptr),
      m_fPaperListLoaded(false),
      m_fResolutionListLoaded(false),
      m_oDefaultUnits(DM::VAL_UNSPECIFIED),
      m_pDevmodeReader(pDevmodeReader) {
  PerformanceScopeTimer::RecordMark(u"ApplicationFeatureServices::ApplicationFeatureServices", __LINE__,
                                    u"Set XDevMode");
  m_hPrinter = hPrinter;
  // With a null reader the changed flag stays true, so the next GetDevmodeReader call counts as a
  // refresh.
  if (m_pDevmodeReader != nullptr) {
    // Only an XDevmode knows its public DEVMODE.
    if (auto* poXDevmode = dynamic_cast<XDevmode*>(m_pDevmodeReader)) m_pDevmode = poXDevmode->GetPPublicDevmode();
    m_fDevmodeChanged = false;
  }
  ResetCaches();
}

ApplicationFeatureServices::~ApplicationFeatureServices() {
  // The tray handler borrows the device capabilities and the reader.
  m_apoFormsDatabase.reset();
  m_apoTrayHandler.reset();
  m_PageSizeDictionary.reset();
  m_LetterA4PageSizeDictionary.reset();
  m_apoXDevmode.reset();
  m_apoOwnedDeviceCapabilities.reset();
}

TrayHandler* ApplicationFeatureServices::SetDatamodelServices(FeatureServices* pFeatureServices,
                                                              CapabilitiesManager* pCapabilities,
                                                              SourceDataIntegratorInterfaces* pIntegrator,
                                                              DataModelFeatureServices* pDataModelFeatureServices) {
  // The four pointers are borrowed and kept even when no tray handler can be had and null is
  // returned. A bound m_pFeatureServices also changes the page-size searches:
  // PopulatePageSizeDictonaryFromCache then takes the paper list as loaded. ResetCaches passes
  // four nulls to undo the binding here and in the tray handler alike.
  m_pFeatureServices = pFeatureServices;
  m_pCapabilitiesManager = pCapabilities;
  m_pSourceDataIntegratorInterfaces = pIntegrator;
  m_pDataModelFeatureServices = pDataModelFeatureServices;
  TrayHandler* pTrayHandler = GetTrayHandler(false);
  if (pTrayHandler == nullptr) {
    X_ASSERT(pTrayHandler);
    return nullptr;
  }
  pTrayHandler->SetDatamodelServices(pFeatureServices, pCapabilities, pIntegrator, pDataModelFeatureServices);
  return pTrayHandler;
}

CapabilitiesManager* ApplicationFeatureServices::GetCapabilitiesManager() {
  // The media handler first binds the data-model feature services alone:
  // they give the manager, so sizes made while the model integrates join it.
  if (m_pCapabilitiesManager == nullptr && m_pDataModelFeatureServices != nullptr)
    m_pCapabilitiesManager = &m_pDataModelFeatureServices->GetCapabilitiesManagerRef();
  return ApplicationFeatureServicesBase::GetCapabilitiesManager();
}

AttributeBytesReader* ApplicationFeatureServices::GetDevmodeReader(bool fRefresh) {
  // A pending DEVMODE change turns one call into a refresh and is then used up. A refresh does not
  // replace a reader that is there; it only makes a missing one, and only when a DEVMODE is set.
  fRefresh = fRefresh || m_fDevmodeChanged;
  m_fDevmodeChanged = false;
  if (m_pDevmodeReader != nullptr || !fRefresh) return m_pDevmodeReader;
  if (m_pDevmode != nullptr) {
    m_apoXDevmode = std::make_unique<XDevmode>(m_pDevmode);
    m_pDevmodeReader = m_apoXDevmode.get();
    // This leads back into GetDevmodeReader through PopulatePageSizeDictonaryFromCache. The reader
    // is already stored by then, so the inner call returns at once; storing it after this line
    // would make the calls recurse without end.
    ReloadPageSizes();
  }
  return m_pDevmodeReader;
}

MSDeviceCapabilities* ApplicationFeatureServices::GetMSDeviceCapabilities() {
  // Capabilities handed to the constructor are borrowed; only those made here are owned and end
  // with this object.
  if (m_pDeviceCapabilities == nullptr) {
    m_apoOwnedDeviceCapabilities = std::make_unique<MSDeviceCapabilities>();
    m_pDeviceCapabilities = m_apoOwnedDeviceCapabilities.get();
  }
  return m_pDeviceCapabilities;
}

void ApplicationFeatureServices::SetDevmode(_devicemodeW* pDevmode) {
  m_pDevmode = pDevmode;
  // A borrowed reader is left alone. After a null DEVMODE has removed the owned reader, a new
  // DEVMODE is just stored here, and the next refreshing GetDevmodeReader call makes the reader
  // from it.
  if (m_apoXDevmode == nullptr || m_pDevmodeReader != m_apoXDevmode.get()) return;
  if (pDevmode != nullptr) {
    // The same XDevmode object is filled again, so the tray handler's borrowed pointer stays
    // valid.
    m_apoXDevmode->Initialize(pDevmode);
    return;
  }
  // No DEVMODE, no reader: the tray handler that borrows it goes first and
  // is made again on its next use.
  m_apoTrayHandler.reset();
  m_pDevmodeReader = nullptr;
  m_apoXDevmode.reset();
}

std::unique_ptr<MSDeviceCapabilities> ApplicationFeatureServices::MakeCacheQueryObject() {
  auto apoCaps = std::make_unique<MSDeviceCapabilities>();
  // The new object takes over the caller state of the shared one. For states 3, 10500 and 10501
  // its caches are deleted before it is handed out; other states leave them as they are.
  const INT iCallerState = GetMSDeviceCapabilities()->GetCallerState();
  apoCaps->SetCallerState(iCallerState);
  if (AfsCallerStateDropsCaches(iCallerState)) apoCaps->DeleteCaches();
  return apoCaps;
}

// ---------------------------------------------------------------------------
// Caches

void ApplicationFeatureServices::ResetCaches() {
  // Unlike ReloadPageSizes, this fills nothing again and also ends the binding to the model, so
  // the caller has to call SetDatamodelServices afterwards to get it back.
  ClearPageSizeData();
  ClearResolutionMapping();
  ClearTrayMappings(true);
  SetDatamodelServices(nullptr, nullptr, nullptr, nullptr);
}

void ApplicationFeatureServices::ReloadPageSizes() {
  ClearPageSizeData();
  // The call must be forced: with a model bound, an unforced one marks the list as loaded and
  // returns, leaving the dictionary that was just cleared without the printer's papers.
  PopulatePageSizeDictonaryFromCache(true, false);
  ClearResolutionMapping();
  ClearTrayMappings(true);
}

void ApplicationFeatureServices::ClearPageSizeData() {
  // All of this goes together. A loaded flag left true would make the next unforced fill return
  // early, and the new dictionary would miss the printer's forms.
  m_vPaperList.clear();
  m_fPaperListLoaded = false;
  m_PageSizeDictionary.reset();
  m_LetterA4PageSizeDictionary.reset();
  m_apoFormsDatabase.reset();
}

void ApplicationFeatureServices::DoNothing() {}

// ---------------------------------------------------------------------------
// Dictionaries

PageSizeDictionary* ApplicationFeatureServices::MakeDictionary(bool fWithDisplayStrings, bool fAllNamedSizes) {
  // The caller owns the returned object. An invalid printer handle is asserted but still yields a
  // dictionary, only without the product's strings, so the getters below can hand out a pointer in
  // that case too.
  if (!Printer::IsValidHandle(m_hPrinter)) X_ASSERT(Printer::IsValidHandle(m_hPrinter));
  if (fWithDisplayStrings && Printer::IsValidHandle(m_hPrinter)) {
    TextResourceLoader::Initialize(m_hPrinter, false);
    return new PageSizeDictionary(m_pProductStringLoader, fAllNamedSizes);
  }
  // The small dictionary holds Letter and A4 alone with strings or without:
  // the searches that ask it first answer what it holds unfiltered.
  return new PageSizeDictionary(nullptr, fAllNamedSizes);
}

PageSizeDictionary* ApplicationFeatureServices::GetPageSizeDictionary(bool fWithDisplayStrings) {
  // The flag counts only while the dictionary is being made: once it exists, a later call with
  // true gets the same object, with strings or without. ClearPageSizeData is what lets the choice
  // be made again.
  if (!m_PageSizeDictionary) m_PageSizeDictionary.reset(MakeDictionary(fWithDisplayStrings, true));
  return m_PageSizeDictionary.get();
}

PageSizeDictionary* ApplicationFeatureServices::GetLetterA4PageSizeDictionary(bool fWithDisplayStrings) {
  if (!m_LetterA4PageSizeDictionary) m_LetterA4PageSizeDictionary.reset(MakeDictionary(fWithDisplayStrings, false));
  return m_LetterA4PageSizeDictionary.get();
}

void ApplicationFeatureServices::PopulatePageSizeDictonaryFromCache(bool fForce, bool fWithDisplayStrings) {
  static constexpr LPCWSTR kszAfsMethod = u"ApplicationFeatureServices::PopulatePageSizeDictonaryFromCache";
  AFS_MARK(nullptr);
  // This must come before the dictionary pointer is taken: when it makes a missing reader it also
  // reloads the page sizes, which destroys the old dictionary.
  GetDevmodeReader(true);
  // The context is asked only when the dictionary is still to be made: this
  // runs before nearly every page-size search.
  PageSizeDictionary* pDictionary =
      m_PageSizeDictionary ? m_PageSizeDictionary.get()
                           : GetPageSizeDictionary(fWithDisplayStrings || !DriverLoadedContext().IsSpoolerContext());
  // With a model bound the list counts as loaded even when m_vPaperList is empty, so an unforced
  // call ends here. Without a model, the first call falls through to read the printer's list, and
  // later ones end here once that list has come back with records.
  if ((m_fPaperListLoaded || m_pFeatureServices != nullptr) && pDictionary != nullptr) {
    m_fPaperListLoaded = true;
    if (!fForce) return;
  } else {
    m_fPaperListLoaded = false;
  }

  if (Printer::IsValidHandle(m_hPrinter) && m_pDevmodeReader != nullptr) {
    // The query gets a capabilities object of its own from MakeCacheQueryObject, not the shared
    // one.
    MsCachedDeviceCapabilities oCached(MakeCacheQueryObject(), m_pDevmodeReader);
    m_vPaperList = oCached.GetCachedPaperInfo(m_hPrinter);
    // An empty answer is not remembered as loaded, so without a model the next search asks the
    // printer again.
    m_fPaperListLoaded = !m_vPaperList.empty();
  }
  if (!m_fPaperListLoaded || pDictionary == nullptr) return;

  const bool fSpooler = DriverLoadedContext().IsSpoolerContext();
  // Adding forms below files new records; walk a copy.
  const std::vector<_tag_FormsInfoRec> kvPapers = m_vPaperList;
  for (const _tag_FormsInfoRec& kroPaper : kvPapers) {
    const CXString csName(kroPaper.szFormName);
    switch (kroPaper.eType) {
      // These records get no dictionary entry; they stay in m_vPaperList, where the search by
      // paper id recognises them.
      case DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES:
        break;
      case DM::PAGE_SIZE_TYPE_MS_CUSTOM:
        // AddNewMsForm fetches the full dictionary itself. That is the object pDictionary points
        // to, since it was made above and nothing in this loop clears it.
        AddNewMsForm(AfsTenthsOfMm(kroPaper.Size.cx), AfsTenthsOfMm(kroPaper.Size.cy),
                     ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT), true, kroPaper.MsId, csName);
        break;
      case DM::PAGE_SIZE_TYPE_ODQ_CUSTOM:
        // The driver's own custom sizes are filed from the list only in the spooler; elsewhere the
        // record is passed over.
        if (fSpooler) {
          pDictionary->AddCustomSize(csName, AfsTenthsOfMm(kroPaper.Size.cx), AfsTenthsOfMm(kroPaper.Size.cy),
                                     GetDefaultUnits().GetValueEnum(), kroPaper.MsId);
        }
        break;
      default: {
        // A record naming a value the dictionary lacks would otherwise
        // rename Letter, the dictionary's answer for unknown values.
        const auto eValue = kroPaper.ePaperSize;
        if (!ValueId::DoesValueIdExist(eValue) || !pDictionary->Exists(ValueId(eValue))) break;
        const PageSizeDictionaryEntry* kpEntry = &pDictionary->GetPageSizeEntryRef(ValueId(eValue));
        // An id already set is kept. SetMsId returns the entry to go on with, so the pointer is
        // moved to it before the names are read.
        if (kpEntry->GetMsId() == 0) kpEntry = &pDictionary->SetMsId(*kpEntry, kroPaper.MsId);
        // The printer's name is compared with the first of these that is not empty: override, form
        // name, default text. It is stored only when it differs, so an entry already showing
        // "Letter" is left untouched by a record named "Letter".
        CXString csCompared = kpEntry->GetOverrideDisplayString();
        if (csCompared.IsEmpty()) csCompared = kpEntry->GetMsFormName();
        if (csCompared.IsEmpty()) csCompared = kpEntry->GetDefaultDisplayString();
        if (csCompared.Compare(csName.GetLpcwstr()) != 0) pDictionary->SetMsFormName(*kpEntry, csName);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Searches

void ApplicationFeatureServices::GetPageSizes(PageSizeDictionary* pPageSizeDictionary, const Dimension& kroWidth,
                                              const Dimension& kroLength, bool fOnlySupported, bool fCreateWhenNone,
                                              PageSizeVector& rvPageSizes) {
  AppendPageSizesBySides(pPageSizeDictionary, PageSizeDictionary::GetDimensionKey(kroWidth, kroLength), kroWidth,
                         kroLength, fOnlySupported, fCreateWhenNone, rvPageSizes);
}

void ApplicationFeatureServices::AppendPageSizesBySides(PageSizeDictionary* pPageSizeDictionary, int iDimensionKey,
                                                        const Dimension& kroWidth, const Dimension& kroLength,
                                                        bool fOnlySupported, bool fCreateWhenNone,
                                                        PageSizeVector& rvPageSizes) {
  static constexpr LPCWSTR kszAfsMethod = u"ApplicationFeatureServices::GetPageSizes";
  AFS_MARK(nullptr);
  if (pPageSizeDictionary == nullptr) {
    X_ASSERT(pPageSizeDictionary);
    return;
  }
  // The search appends to what the caller already has. Both filters below start at this position,
  // so earlier entries are never removed.
  const size_t cBefore = rvPageSizes.size();
  pPageSizeDictionary->AppendPageSizesWithDimensionKey(iDimensionKey, rvPageSizes);
  if (fOnlySupported) {
    CapabilitiesManager* pCapabilities = GetCapabilitiesManager();
    if (pCapabilities != nullptr) {
      std::vector<ValueId> vSupported;
      // With a manager, only sizes whose value is in the supported list stay, and an empty list
      // removes every size just found. Without one, a known paper list makes a nonzero paper id
      // the sign of support; with neither, nothing is filtered.
      pCapabilities->GetSupportedValues(AfsMediaSizeOption(), vSupported);
      rvPageSizes.erase(std::remove_if(rvPageSizes.begin() + cBefore, rvPageSizes.end(),
                                       [&](const PageSize& kro) {
                                         return std::find(vSupported.begin(), vSupported.end(), kro.GetValueId()) ==
                                                vSupported.end();
                                       }),
                        rvPageSizes.end());
    } else if (!m_vPaperList.empty()) {
      rvPageSizes.erase(std::remove_if(rvPageSizes.begin() + cBefore, rvPageSizes.end(),
                                       [](const PageSize& kro) { return kro.GetMsId() == 0; }),
                        rvPageSizes.end());
    }
  }
  // The whole vector is tested, so sizes the caller passed in also prevent a new one. Paper id 0
  // makes AddCustomPageSize derive the id from the name it builds.
  if (rvPageSizes.empty() && fCreateWhenNone)
    rvPageSizes.push_back(AddCustomPageSize(kroWidth, kroLength, CXString(), 0, DM::PAGE_SIZE_TYPE_TRANSIENT, true));
}

ApplicationFeatureServicesBase::PageSizeVector ApplicationFeatureServices::GetPageSizes(const Dimension& kroWidth,
                                                                                      const Dimension& kroLength,
                                                                                      bool fOnlySupported,
                                                                                      bool fCreateWhenNone) {
  static constexpr LPCWSTR kszAfsMethod = u"ApplicationFeatureServices::GetPageSizes";
  AFS_MARK(nullptr);
  // Both dictionaries are searched under one rounding of the sides.
  const int kiDimensionKey = PageSizeDictionary::GetDimensionKey(kroWidth, kroLength);
  PageSizeVector vPageSizes;
  // Creation must be off here: a size made at this point would end the search before the full
  // dictionary was asked.
  AppendPageSizesBySides(GetLetterA4PageSizeDictionary(false), kiDimensionKey, kroWidth, kroLength, false, false,
                         vPageSizes);
  if (!vPageSizes.empty()) return vPageSizes;
  PopulatePageSizeDictonaryFromCache(false, false);
  AppendPageSizesBySides(GetPageSizeDictionary(false), kiDimensionKey, kroWidth, kroLength, fOnlySupported,
                         fCreateWhenNone, vPageSizes);
  return vPageSizes;
}

void ApplicationFeatureServices::GetPageSizes(PageSizeDictionary* pPageSizeDictionary, int iMsPaperId,
                                              bool fNoFormsLookup, PageSizeVector& rvPageSizes) {
  static constexpr LPCWSTR kszAfsMethod = u"ApplicationFeatureServices::GetPageSizes";
  AFS_MARK(nullptr);
  if (pPageSizeDictionary == nullptr) X_ASSERT(pPageSizeDictionary);
  // Unlike the search by sides, this one replaces the caller's vector, so id 0 or a missing
  // dictionary gives an empty answer.
  rvPageSizes.clear();
  if (iMsPaperId == 0 || pPageSizeDictionary == nullptr) return;
  pPageSizeDictionary->AppendPageSizes(iMsPaperId, rvPageSizes);
  if (rvPageSizes.empty()) {
    // The paper list can know an id that the dictionary entry does not carry; the record's value
    // then leads to the entry. A device-capabilities record ends the search with an empty answer,
    // before the forms are tried.
    const auto it = std::find_if(m_vPaperList.begin(), m_vPaperList.end(), [iMsPaperId](const _tag_FormsInfoRec& kro) {
      return int(kro.MsId) == iMsPaperId;
    });
    if (it != m_vPaperList.end()) {
      if (it->eType == DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES) return;
      const auto eValue = it->ePaperSize;
      if (ValueId::DoesValueIdExist(eValue)) rvPageSizes.push_back(GetPageSize(ValueId(eValue)));
    }
  }
  if (!rvPageSizes.empty() || fNoFormsLookup || !Printer::IsValidHandle(m_hPrinter)) return;
  // The forms are read only when the dictionary and the list have both failed, and are then kept
  // until ClearPageSizeData.
  if (!m_apoFormsDatabase) m_apoFormsDatabase = std::make_unique<CForms>(m_hPrinter, true);
  // The id serves as a form number here. With 120 forms, 120 is still asked for and 121 is not;
  // the test also keeps the cast to WORD from wrapping a large or negative id.
  if (iMsPaperId < 0 || iMsPaperId > int(m_apoFormsDatabase->GetNumForms())) return;
  const CForms::_ODQ_FORM_INFO* kpForm = m_apoFormsDatabase->GetFormW(WORD(iMsPaperId));
  if (kpForm == nullptr) return;
  // Forms give their sides in thousandths of a millimetre, not in tenths like the paper list:
  // 210000 here and 2100 there are both 210 mm.
  const Dimension oWidth(double(kpForm->Size.cx), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  const Dimension oLength(double(kpForm->Size.cy), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  // The sides decide from here on, and creation is on, so a form that matches no supported size
  // comes back as a new transient one.
  const PageSizeVector kvFound = GetPageSizes(oWidth, oLength, true, true);
  rvPageSizes.insert(rvPageSizes.end(), kvFound.begin(), kvFound.end());
}

ApplicationFeatureServicesBase::PageSizeVector ApplicationFeatureServices::GetPageSizes(int iMsPaperId,
                                                                                      bool fNoFormsLookup) {
  PageSizeVector vPageSizes;
  // 1 and 9 are the Windows paper ids of Letter and A4. They are answered from the small
  // dictionary, without a forms look-up and without loading the paper list first.
  if (iMsPaperId == 1 || iMsPaperId == 9) {
    GetPageSizes(GetLetterA4PageSizeDictionary(false), iMsPaperId, true, vPageSizes);
  } else {
    PopulatePageSizeDictonaryFromCache(false, false);
    GetPageSizes(GetPageSizeDictionary(false), iMsPaperId, fNoFormsLookup, vPageSizes);
  }
  return vPageSizes;
}

void ApplicationFeatureServices::GetPageSizes(PageSizeDictionary* pPageSizeDictionary, const CXString& krcsName,
                                              PageSizeVector& rvPageSizes) {
  static constexpr LPCWSTR kszAfsMethod = u"ApplicationFeatureServices::GetPageSizes";
  AFS_MARK(nullptr);
  if (pPageSizeDictionary == nullptr) X_ASSERT(pPageSizeDictionary);
  rvPageSizes.clear();
  if (pPageSizeDictionary == nullptr || krcsName.IsEmpty()) return;
  AfsAppendEntries(*pPageSizeDictionary, pPageSizeDictionary->GetPageSizeEntryRefs(krcsName), rvPageSizes);
}

ApplicationFeatureServicesBase::PageSizeVector ApplicationFeatureServices::GetPageSizes(const CXString& krcsName) {
  PageSizeVector vPageSizes;
  GetPageSizes(GetLetterA4PageSizeDictionary(false), krcsName, vPageSizes);
  if (!vPageSizes.empty()) return vPageSizes;
  // Display strings are asked for because this search goes by name. That has an effect only if the
  // full dictionary is still to be made.
  PopulatePageSizeDictonaryFromCache(false, true);
  GetPageSizes(GetPageSizeDictionary(false), krcsName, vPageSizes);
  return vPageSizes;
}

void ApplicationFeatureServices::AppendPageSizesOfType(DM::PageSizeTypeEnum eType, PageSizeVector& rvPageSizes) {
  PageSizeDictionary* pDictionary = GetPageSizeDictionary(false);
  if (pDictionary != nullptr) AfsAppendEntries(*pDictionary, pDictionary->GetPageSizeEntryRefs(eType), rvPageSizes);
}

ApplicationFeatureServicesBase::PageSizeVector ApplicationFeatureServices::GetPageSizes(DM::PageSizeTypeEnum eType) {
  static constexpr LPCWSTR kszAfsMethod = u"ApplicationFeatureServices::GetPageSizes";
  AFS_MARK(u"Search by PageSizeType");
  PopulatePageSizeDictonaryFromCache(false, false);
  PageSizeVector vPageSizes;
  const std::vector<DM::PageSizeTypeEnum> kvMembers = AfsMemberTypes(eType);
  // Members are searched one after another, so the group of ODQ named sizes answers with all
  // standard sizes first and then the envelopes.
  if (kvMembers.empty()) {
    AppendPageSizesOfType(eType, vPageSizes);
  } else {
    for (DM::PageSizeTypeEnum eMember : kvMembers) AppendPageSizesOfType(eMember, vPageSizes);
  }
  return vPageSizes;
}

PageSize ApplicationFeatureServices::GetPageSize(PageSizeDictionary* pPageSizeDictionary, const ValueId& kroPageSize) {
  static constexpr LPCWSTR kszAfsMethod = u"ApplicationFeatureServices::GetPageSize";
  AFS_MARK(u"Search by ValueId");
  if (pPageSizeDictionary == nullptr) {
    X_ASSERT(pPageSizeDictionary);
    return PageSize();
  }
  const PageSizeDictionaryEntry& kroEntry = pPageSizeDictionary->GetPageSizeEntryRef(kroPageSize);
  if (!kroEntry.IsFlaggedForDeletion()) return PageSize(*pPageSizeDictionary, kroEntry);
  // Asked for by value after it was flagged: it comes back as a transient size.
  PageSizeDictionaryEntry oReplacement(kroEntry);
  oReplacement.SetFlagForDeletion(false);
  oReplacement.SetType(DM::PAGE_SIZE_TYPE_TRANSIENT);
  // The size is built from the entry that ReplaceEntry returns, not from kroEntry, which has just
  // been replaced.
  return PageSize(*pPageSizeDictionary, pPageSizeDictionary->ReplaceEntry(kroEntry, oReplacement));
}

PageSize ApplicationFeatureServices::GetPageSize(const ValueId& kroPageSize) {
  const DM::tagValueEnum eValue = kroPageSize.GetValueEnum();
  // These two values need no paper list, so asking for them never triggers the printer query.
  if (eValue == DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER || eValue == DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)
    return GetPageSize(GetLetterA4PageSizeDictionary(false), kroPageSize);
  PopulatePageSizeDictonaryFromCache(false, false);
  return GetPageSize(GetPageSizeDictionary(false), kroPageSize);
}

bool ApplicationFeatureServices::AnyExist(const Dimension& kroWidth, const Dimension& kroLength) {
  if (GetLetterA4PageSizeDictionary(false)->AnyExist(kroWidth, kroLength)) return true;
  PopulatePageSizeDictonaryFromCache(false, false);
  return GetPageSizeDictionary(false)->AnyExist(kroWidth, kroLength);
}

bool ApplicationFeatureServices::Exists(const ValueId& kroPageSize) {
  PageSizeDictionary* pDictionary = GetLetterA4PageSizeDictionary(false);
  // The full dictionary is asked only when the small one lacks the value. An entry flagged for
  // deletion counts as missing, and one flagged in the small dictionary gives false without asking
  // the full one.
  if (!pDictionary->Exists(kroPageSize)) {
    PopulatePageSizeDictonaryFromCache(false, false);
    pDictionary = GetPageSizeDictionary(false);
    if (!pDictionary->Exists(kroPageSize)) return false;
  }
  return !pDictionary->GetPageSizeEntryRef(kroPageSize).IsFlaggedForDeletion();
}

PageSize ApplicationFeatureServices::GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                                          ValueId oMediaType, bool fByUnits,
                                                          PageSizeVector* pvCandidates) {
  static constexpr LPCWSTR kszAfsMethod = u"ApplicationFeatureServices::GetBestMatchPageSize";
  AFS_MARK(nullptr);
  PopulatePageSizeDictonaryFromCache(false, false);
  PageSizeVector vFound;
  // The caller's candidates are used when there are some. With a null or empty vector the sides
  // are searched with creation on, so unknown sides normally end in one transient size.
  if (pvCandidates == nullptr || pvCandidates->empty()) vFound = GetPageSizes(kroWidth, kroLength, true, true);
  const PageSizeVector& krvCandidates = vFound.empty() && pvCandidates != nullptr ? *pvCandidates : vFound;
  if (krvCandidates.empty()) return PageSize();
  // A single candidate wins before any of the rules below, even when fByUnits is set.
  if (krvCandidates.size() == 1) return krvCandidates.front();

  auto* pModel = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  // This rule does not look at the candidates: millimetres give A4 and any other unit gives
  // Letter.
  if (fByUnits) {
    // Without a model the units of new custom sizes stand in for the model's.
    const ValueId oUnits =
        pModel != nullptr
            ? pModel->GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS))
                  .GetDefaultValue()
            : GetDefaultUnits();
    return GetPageSize(ValueId(oUnits.GetValueEnum() == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS
                                   ? DM::VAL_MEDIA_SIZE_OPTION_ISO_A4
                                   : DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
  }
  // For envelope media the first envelope among the candidates wins; with none, the search goes on
  // with the next rules.
  if (oMediaType.GetValueEnum() == DM::VAL_MEDIA_TYPE_ENVELOPE) {
    for (const PageSize& kro : krvCandidates)
      if (kro.GetType() == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE) return kro;
  }
  // The size now in effect in the model is kept if it is among the candidates.
  if (pModel != nullptr) {
    const ValueId oEffective =
        pModel
            ->GetOptionFeature(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                 DM::FEAT_MEDIA_SIZE_OPTION))
            .GetValue();
    for (const PageSize& kro : krvCandidates)
      if (kro.GetValueId() == oEffective) return kro;
  }
  // The first ODQ standard size ends the loop; without one, the last candidate that is neither
  // envelope nor private is taken. MS custom, ODQ standard, transient gives the second; MS custom,
  // transient gives the transient one. If all were skipped, the first candidate is returned.
  const PageSize* kpBest = nullptr;
  for (const PageSize& kro : krvCandidates) {
    if (kro.GetType() == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE || kro.GetType() == DM::PAGE_SIZE_TYPE_PRIVATE) continue;
    kpBest = &kro;
    if (kro.GetType() == DM::PAGE_SIZE_TYPE_ODQ_STANDARD) break;
  }
  return kpBest != nullptr ? *kpBest : krvCandidates.front();
}

// ---------------------------------------------------------------------------
// New sizes

PageSize ApplicationFeatureServices::AddCustomPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                                       const CXString& krcsName, int iMsPaperId,
                                                       DM::PageSizeTypeEnum eType, bool fAddToCapabilities) {
  const ValueId oUnits = GetDefaultUnits();
  CXString csName = krcsName;
  if (csName.IsEmpty()) {
    const CXString csSides = PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(kroWidth, kroLength, oUnits, true);
    const CXString csFormat =
        m_pProductStringLoader != nullptr ? m_pProductStringLoader->LoadStringW(kuiCustomSizeNameFormat) : CXString();
    // Without the product's texts the sides alone name the size.
    csName = csFormat.IsEmpty() ? csSides : CXString::FormatString(csFormat.GetLpcwstr(), csSides);
  }
  // An id below 1 means none was given. It is derived from the name, so the name has to be
  // complete by now.
  if (iMsPaperId < 1) iMsPaperId = PageSizeDictionary::GetCustomSizeMsId(csName);
  PageSizeDictionary* pDictionary = GetPageSizeDictionary(true);
  const PageSizeDictionaryEntry& kroEntry =
      pDictionary->AddNewEntry(kroWidth, kroLength, oUnits, eType, csName, iMsPaperId, CXString());
  CapabilitiesManager* pCapabilities = GetCapabilitiesManager();
  // The capability is named by the new entry's value, so the entry has to be in the dictionary
  // first. Without a manager the size is in the dictionary alone.
  if (fAddToCapabilities && pCapabilities != nullptr)
    pCapabilities->AddOptionsCapability(AfsMediaSizeOption(), {kroEntry.GetValueId()}, true);
  return PageSize(*pDictionary, kroEntry);
}

PageSize ApplicationFeatureServices::AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength,
                                                  const ValueId& kroUnits, bool fMsCustom, int iMsPaperId,
                                                  const CXString& krcsFormName) {
  PageSizeDictionary* pDictionary = GetPageSizeDictionary(true);
  // The name goes in as the last argument and the fifth stays empty, the other way round from
  // AddCustomPageSize.
  const PageSizeDictionaryEntry& kroEntry = pDictionary->AddNewEntry(
      kroWidth, kroLength, kroUnits, fMsCustom ? DM::PAGE_SIZE_TYPE_MS_CUSTOM : DM::PAGE_SIZE_TYPE_MS_STANDARD,
      CXString(), iMsPaperId, krcsFormName);
  // A form with an id marks the paper list as loaded, so unforced fills return early from then on,
  // until the page-size data is cleared.
  if (iMsPaperId != 0) m_fPaperListLoaded = true;
  return PageSize(*pDictionary, kroEntry);
}

// ---------------------------------------------------------------------------
// Types, units and margins

bool ApplicationFeatureServices::HasPageSizeOfType(const PageSizeVector& krvPageSizes, DM::PageSizeTypeEnum eType) {
  // A group type is met by any size of a member type. A plain type goes by the first size of that
  // type, and if that is the ISO B5 envelope the answer for envelopes is false.
  const std::vector<DM::PageSizeTypeEnum> kvMembers = AfsMemberTypes(eType);
  if (!kvMembers.empty()) {
    return std::any_of(krvPageSizes.begin(), krvPageSizes.end(), [&](const PageSize& kro) {
      return std::find(kvMembers.begin(), kvMembers.end(), kro.GetType()) != kvMembers.end();
    });
  }
  const auto it = std::find_if(krvPageSizes.begin(), krvPageSizes.end(),
                               [eType](const PageSize& kro) { return kro.GetType() == eType; });
  if (it == krvPageSizes.end()) return false;
  return !(eType == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE &&
           it->GetValueId().GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5);
}

bool ApplicationFeatureServices::HasCustomPageSize(const PageSizeVector& krvPageSizes, int iMsPaperId) {
  // No sizes at all counts as custom: id 300 with an empty vector gives true, while id 1 with just
  // a standard Letter gives false.
  if (iMsPaperId >= kiFirstCustomMsId || krvPageSizes.empty()) return true;
  return HasPageSizeOfType(krvPageSizes, DM::PAGE_SIZE_TYPE_ANY_CUSTOM);
}

bool ApplicationFeatureServices::IsCustomMsId(int iMsPaperId) {
  if (iMsPaperId >= kiFirstCustomMsId) return true;
  // This question can change state: the search may read the printer's forms and file a transient
  // size, which then makes the answer true.
  return HasCustomPageSize(GetPageSizes(iMsPaperId, false), iMsPaperId);
}

ValueId ApplicationFeatureServices::GetDefaultUnits() {
  // Unspecified means not asked yet. The system is asked once and the answer stays for the
  // object's life, as the cache resets do not touch it.
  if (m_oDefaultUnits.GetValueEnum() == DM::VAL_UNSPECIFIED) {
    m_oDefaultUnits =
        ValueId(OperatingSystem().UseEnglishPaperSizes() ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES : DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  }
  return m_oDefaultUnits;
}

void ApplicationFeatureServices::GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) {
  // The dictionary is not made here: without one the four arguments keep the values the caller
  // gave them.
  if (!m_PageSizeDictionary) {
    X_ASSERT(m_PageSizeDictionary);
    return;
  }
  m_PageSizeDictionary->GetDefaultMargins(ro1, ro2, ro3, ro4);
}

void ApplicationFeatureServices::SetDefaultMargins(const Dimension& kro1, const Dimension& kro2,
                                                   const Dimension& kro3, const Dimension& kro4) {
  // The margins are kept by the full dictionary, which is made if needed. They go with it when
  // ClearPageSizeData drops it, so they have to be set again after a reload.
  GetPageSizeDictionary(true)->SetDefaultMargins(kro1, kro2, kro3, kro4);
}
