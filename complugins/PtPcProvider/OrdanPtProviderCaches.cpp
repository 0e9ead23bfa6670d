// The provider's objects shared by its conversions and handlers: the call's
// data-model list with its two media collection views, product data and
// strings, the page-size dictionary and the cached device capabilities.
#include <memory>
#include <utility>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "DataModelIds.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesRawListReader.h"
#include "ByteBuffer.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "PageSizeDictionary.h"
#include "PersistentAttributes.h"
#include "PrintTicketXmlDocument.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace {

constexpr WORD kwDataModelDataItem = 1;   // DEVMODE_KEY_DATAMODEL_DATA

}  // namespace

// A collection is a list of attributes (kind 1): the translators take a
// list of kind 0 for a list of values and leave such a collection out.
AttributeBytesListValue OrdanPtProvider::AsCollectionValue(const AttributeBytesIndexedList& kroList) {
  // The value carries a raw list, so the indexed list is first copied into one; the caller's list
  // stays unchanged and can be edited and saved again.
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(kroList);
  return AttributeBytesListValue(BYTE(1), std::move(oRaw));
}

// Looks for item 1 in up to three places: the given DEVMODE, the user's default when the first has
// no private part, and a copy filled with the model's settings when a private part exists without
// the item. For another driver's DEVMODE, both look-ups give null, the default is loaded, and its
// item 1 is used if it has one.
HRESULT OrdanPtProvider::CreateDataModelAttributeBytesIndexedList(DEVMODEW* pDevmode) {
  X_ASSERT(!m_apAttributeBytesIndexedList.get(),
           u"A DataModel AttributeBytesIndexedList already exists. The old one will be overwritten. This may be "
           u"expected, or it may be a bug. Remove this assertion if it occurs in normal printing scenarios.");
  // The paper list belongs to the previous call's data-model list, so it is forgotten before
  // anything below can fail.
  m_fCallPaperList = false;
  m_pkoCallPaperListSource = nullptr;
  m_vCallPaperList.clear();
  try {
    XDevmode& roXDevmode = GetWorkflowXDevmodeRef();
    if (pDevmode != nullptr)
      roXDevmode.Initialize(pDevmode);
    else
      roXDevmode.InitializeWithUserDefaultDevmode(m_hPrinterSaved);
    const ByteBuffer* kpobufItem = roXDevmode.FindItem(kwDataModelDataItem);
    // A DEVMODE that is not the driver's (no private part of ours) gives way
    // to the user's default one.
    if (kpobufItem == nullptr && roXDevmode.GetPOemDm() == nullptr) {
      roXDevmode.InitializeWithUserDefaultDevmode(m_hPrinterSaved);
      kpobufItem = roXDevmode.FindItem(kwDataModelDataItem);
    }
    // A driver's DEVMODE without the model's settings (the printer's own
    // default, as DocumentPropertiesW gives it) holds the model's defaults
    // with its public fields, as the UI plug-in validates it; an empty list
    // when no model is built.
    ByteBuffer bufValidated;
    // Declared outside the block below because kpobufItem may point into it until the list is
    // read. It follows bufValidated, whose bytes it works on, so it is also destroyed before them.
    XDevmode oValidated;
    if (kpobufItem == nullptr && roXDevmode.GetPOemDm() != nullptr) {
      // The workflow XDevmode stays on its own DEVMODE; only the item is taken from the validated
      // copy.
      bufValidated = GetDevmodeWithModelSettings(roXDevmode.GetPPublicDevmode());
      if (!bufValidated.empty()) {
        oValidated.Initialize(reinterpret_cast<DEVMODEW*>(bufValidated.data()));
        kpobufItem = oValidated.FindItem(kwDataModelDataItem);
      }
    }
    auto apoList = std::make_unique<AttributeBytesIndexedList>();
    if (kpobufItem != nullptr) {
      const PersistentAttributes oState(*kpobufItem, true, nullptr);
      AttributeBytesRawList oRaw;
      oState.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oRaw);
      // Judged whole, nested records too, before a handler writes anything
      // of it into the caller's ticket or DEVMODE.
      AttributeBytesRawListReader::ReadWhole(oRaw);
      apoList->ImportFromRawList(oRaw);
    } else if (roXDevmode.GetPOemDm() == nullptr) {
      // Reached only when even the fallback gave neither item 1 nor a private part. With a private
      // part but no item, the list stays empty and the call still succeeds.
      return E_FAIL;
    }
    // Installed only after the whole import succeeded, so a malformed item never leaves a
    // half-filled list for the handlers.
    m_apAttributeBytesIndexedList = std::move(apoList);
    // Given the workflow's DEVMODE rather than the validated copy, because the services keep
    // pointing into it after this method returns, when the copy is gone.
    m_apoWorkflowWrapper->RecreateApplicationFeatureServices(m_apoWorkflowWrapper.get(), m_hPrinterSaved,
                                                             roXDevmode.GetPPublicDevmode(),
                                                             m_apoWorkflowWrapper->GetMSDeviceCapabilities());
    return S_OK;
  } catch (const OrdanException& e) {
    // Only the OrdanException family becomes E_FAIL here. Others, such as std::bad_alloc, leave
    // the method for the caller to handle.
    OrdanException::DisplayExceptionMessage(false, false, &e, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                            CXString(u"OrdanPtProvider::CreateDataModelAttributeBytesIndexedList"),
                                            nullptr, nullptr, CXString(),
                                            CXString(u"Exception thrown while initializing or reinitializing the "
                                                     u"PTPC's DataModel."));
    return E_FAIL;
  }
}

HRESULT OrdanPtProvider::CreateDataModelAttributeBytesIndexedList(IXMLDOMDocument2* pPrintTicket) {
  if (pPrintTicket != nullptr) {
    PrintTicketXmlDocument oTicket(pPrintTicket);
    ByteBuffer oSnapshot;
    // Anything but S_OK counts as no snapshot, S_FALSE included, and leads to the default DEVMODE
    // below.
    if (oTicket.GetDevmodeFromPrintTicket(oSnapshot) == S_OK) {
      // The snapshot's bytes stay alive for the call: the workflow XDevmode
      // binds them in place.
      m_apbufTicketDevmodeSnapshot = std::make_unique<ByteBuffer>(std::move(oSnapshot));
      // The pointer is taken from the member, since oSnapshot has been moved from. Storing the new
      // buffer freed the previous ticket's one, to which the workflow XDevmode can stay bound
      // until this call initializes it again, so nothing may use that object in between.
      return CreateDataModelAttributeBytesIndexedList(reinterpret_cast<DEVMODEW*>(m_apbufTicketDevmodeSnapshot->data()));
    }
  }
  // The cast picks the DEVMODE overload; a bare nullptr would fit both overloads and be ambiguous.
  return CreateDataModelAttributeBytesIndexedList(static_cast<DEVMODEW*>(nullptr));
}

HRESULT OrdanPtProvider::UpdateDevmodeFromDataModelAttributeBytesIndexedList(DEVMODEW* pDevmode) {
  if (pDevmode == nullptr || m_apAttributeBytesIndexedList == nullptr) return E_FAIL;
  // A local XDevmode is used, so the workflow's own one stays bound to the DEVMODE it was
  // initialized with.
  XDevmode oDevmode(pDevmode);
  return oDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                               *m_apAttributeBytesIndexedList)
             ? S_OK
             : E_FAIL;
}

// The media views are separate copies, so edits not yet saved are lost here. A conversion
// therefore has to save the views, then update the DEVMODE, and only then free the list. Calling
// this without a list, or twice, does nothing more.
void OrdanPtProvider::FreeDataModelAttributeBytesIndexedList() {
  m_fCallPaperList = false;
  m_pkoCallPaperListSource = nullptr;
  m_vCallPaperList.clear();
  m_apAttributeBytesIndexedList.reset();
  m_apJobLevelMediaColAttributeBytesIndexedList.reset();
  m_apEffectiveColAttributeBytesIndexedList.reset();
  m_apEffectiveMediaColAttributeBytesIndexedList.reset();
}

const std::vector<_tag_FormsInfoRec>* OrdanPtProvider::FindCallPaperList(const MSDeviceCapabilities* pkoSource) const {
  // The flag, not the size of the vector, tells whether a list was kept, so a device that reported
  // no papers is not read again for each handler.
  if (!m_fCallPaperList || m_apAttributeBytesIndexedList == nullptr || pkoSource == nullptr ||
      pkoSource != m_pkoCallPaperListSource)
    return nullptr;
  return &m_vCallPaperList;
}

const std::vector<_tag_FormsInfoRec>* OrdanPtProvider::KeepCallPaperList(const MSDeviceCapabilities* pkoSource,
                                                                         std::vector<_tag_FormsInfoRec>&& rvList) {
  // Only the workflow's own object: one made for a single look-up may give
  // its address to the next.
  if (m_apAttributeBytesIndexedList == nullptr || pkoSource == nullptr || m_apoWorkflowWrapper == nullptr ||
      pkoSource != m_apoWorkflowWrapper->GetMSDeviceCapabilities())
    return nullptr;
  // The caller's vector is moved from only here. When the tests above refuse it, the caller still
  // holds its contents and can go on with them. The returned pointer serves until the next list is
  // kept or the call's list is freed or created anew.
  m_vCallPaperList = std::move(rvList);
  m_pkoCallPaperListSource = pkoSource;
  m_fCallPaperList = true;
  return &m_vCallPaperList;
}

AttributeBytesIndexedList* OrdanPtProvider::GetAttributeBytesIndexedListPtr() {
  X_ASSERT(m_apAttributeBytesIndexedList.get(),
           u"Warning: OrdanPtProvider::GetAttributeBytesIndexedListPtr() called before the indexed list has been "
           u"created. Returning NULL.\n\nThis may be expected, but it likely to indicate a coding error.");
  return m_apAttributeBytesIndexedList.get();
}

// The views need the call's list; outside a call they stay empty rather
// than read through a null list.
AttributeBytesIndexedList* OrdanPtProvider::GetJobLevelMediaColAttributeBytesIndexedListPtr() {
  // The same copy is returned to each handler of the call, so their edits add up. They reach the
  // call's list only through SaveJobLevelMediaColAttributeBytesIndexedList.
  if (m_apJobLevelMediaColAttributeBytesIndexedList != nullptr) return m_apJobLevelMediaColAttributeBytesIndexedList.get();
  m_apJobLevelMediaColAttributeBytesIndexedList = std::make_unique<AttributeBytesIndexedList>();
  if (AttributeBytesIndexedList* poList = GetAttributeBytesIndexedListPtr())
    poList->GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                          *m_apJobLevelMediaColAttributeBytesIndexedList);
  return m_apJobLevelMediaColAttributeBytesIndexedList.get();
}

void OrdanPtProvider::SaveJobLevelMediaColAttributeBytesIndexedList() {
  // A view that was not requested cannot have been edited, so the collection in the call's list is
  // left as it is.
  if (m_apJobLevelMediaColAttributeBytesIndexedList == nullptr) return;
  if (AttributeBytesIndexedList* poList = GetAttributeBytesIndexedListPtr())
    poList->SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                              OrdanPtProvider::AsCollectionValue(*m_apJobLevelMediaColAttributeBytesIndexedList));
}

AttributeBytesIndexedList* OrdanPtProvider::GetEffectiveMediaColAttributeBytesIndexedListPtr() {
  if (m_apEffectiveMediaColAttributeBytesIndexedList != nullptr)
    return m_apEffectiveMediaColAttributeBytesIndexedList.get();
  // The collection lies two levels deep, so the outer one is kept as well: saving replaces its
  // whole value, and its other attributes would be lost without this copy.
  m_apEffectiveColAttributeBytesIndexedList = std::make_unique<AttributeBytesIndexedList>();
  m_apEffectiveMediaColAttributeBytesIndexedList = std::make_unique<AttributeBytesIndexedList>();
  if (AttributeBytesIndexedList* poList = GetAttributeBytesIndexedListPtr()) {
    poList->GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                          *m_apEffectiveColAttributeBytesIndexedList);
    m_apEffectiveColAttributeBytesIndexedList->GetCollection(
        AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
        *m_apEffectiveMediaColAttributeBytesIndexedList);
  }
  return m_apEffectiveMediaColAttributeBytesIndexedList.get();
}

void OrdanPtProvider::SaveEffectiveMediaColAttributeBytesIndexedList() {
  if (m_apEffectiveMediaColAttributeBytesIndexedList == nullptr) return;
  AttributeBytesIndexedList* poList = GetAttributeBytesIndexedListPtr();
  if (poList == nullptr) return;
  // From the inside out: the edited media collection goes into the outer one first, then the outer
  // one into the call's list. In the other order the list would receive the old media collection.
  // The outer copy exists here because the getter makes both together.
  m_apEffectiveColAttributeBytesIndexedList->SetAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
      OrdanPtProvider::AsCollectionValue(*m_apEffectiveMediaColAttributeBytesIndexedList));
  poList->SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                            OrdanPtProvider::AsCollectionValue(*m_apEffectiveColAttributeBytesIndexedList));
}

ProductData& OrdanPtProvider::GetProductData() {
  // The null test comes first and guards the call on the wrapper that follows it.
  if (m_apoWorkflowWrapper == nullptr || !m_apoWorkflowWrapper->IsWorkflowInitialized())
    X_THROW_COM(E_FAIL, u"Failed because workflow instantiation failed!");
  return *m_apoWorkflowWrapper->GetProductDataObj();
}

ProductStringLoader& OrdanPtProvider::GetProductStringLoader() {
  // Fetched before the old loader is replaced: if this throws, the earlier loader and references
  // to it remain valid.
  ProductData& roProductData = GetProductData();
  m_apProductStringLoader = std::make_unique<ProductStringLoader>(roProductData);
  TextResourceLoader::Initialize(m_hPrinterSaved, false);
  return *m_apProductStringLoader;
}

PageSizeDictionary& OrdanPtProvider::GetPageSizeDictionary() {
  // Made on first use and not dropped with the call's list, so later calls share it.
  if (m_apPageSizeDictionary == nullptr) m_apPageSizeDictionary = std::make_unique<PageSizeDictionary>(nullptr, true);
  return *m_apPageSizeDictionary;
}

ApplicationFeatureServices& OrdanPtProvider::GetApplicationFeatureServicesRef() {
  ThrowIfWorkflowNotInitialized();
  // The services are made by CreateDataModelAttributeBytesIndexedList, so that has to succeed
  // before a handler asks for them.
  ApplicationFeatureServices* poApplicationFeatureServices = m_apoWorkflowWrapper->PeekApplicationFeatureServices();
  X_ASSERT(poApplicationFeatureServices, u"Error: ApplicationFeatureServices has not been created yet.");
  // Sound form: no reference through null; the callers' boundary answers E_FAIL.
  if (poApplicationFeatureServices == nullptr)
    X_THROW_COM(E_FAIL, u"Error: ApplicationFeatureServices has not been created yet.");
  return *poApplicationFeatureServices;
}

bool OrdanPtProvider::IsColorDevice() {
  CXString csColorCapable;
  GetProductData().GetInfo(ProductData::PD_COLOR_CAPABLE, csColorCapable);
  return IsColorCapableValue(csColorCapable);
}

bool OrdanPtProvider::IsColorCapableValue(const CXString& krcsColorCapable) {
  // The whole string has to match: "Color" and "COLOR" give true, "color laser" gives false.
  return krcsColorCapable.CompareNoCase(u"color") == 0;
}

// Since this capabilities object is not the workflow's, KeepCallPaperList refuses a paper list
// read through it.
MsCachedDeviceCapabilities& OrdanPtProvider::GetMsCachedDeviceCapabilities() {
  if (m_apMsCachedDeviceCapabilities == nullptr)
    m_apMsCachedDeviceCapabilities =
        std::make_unique<MsCachedDeviceCapabilities>(std::make_unique<MSDeviceCapabilities>(), nullptr);
  return *m_apMsCachedDeviceCapabilities;
}
