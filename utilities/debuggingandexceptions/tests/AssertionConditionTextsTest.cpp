// Each failed check reports its condition in the system's own words: the
// code's text as the preprocessor gives it (X_ASSERT and X_VERIFY, and the
// macros that pass a condition on to them) or the words an X_ASSERT_AS or
// X_VERIFY_AS, or a direct report, gives in its place, under the source file
// the report names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AskedTexts.h"
#include "SourceTree.h"

namespace {

using namespace ordantest::askedtexts;

// Compares condition texts read from the source code with a table of expected ones, without
// running any of the checks. ReportedConditions scans one source twice, first to learn which of
// its macros pass a condition on, then to gather the text at each call. The helpers before it cut,
// normalize and substitute that text. They share offsets between two renderings of a source, one
// used to find calls and one used to cut text out, so both must keep the same length. The first
// test looks each row up in the scan's result, and the second runs the scan on a small made-up
// source.
struct ReportedCondition {
  // One row stands for the .cpp and the .h of that name together, since the test tries both
  // extensions and merges what they report. The path is relative to the source root and uses
  // forward slashes.
  const char* pszSource;  // as the report names it: the path without its extension
  // Compared character for character, so outer brackets and inner blanks belong to the text: "(
  // fFoundMatch )" and "(fFoundMatch)" would be two different conditions. Only runs of white space
  // are evened out before the comparison, which means a row has to be written with single blanks
  // even where the source breaks the line.
  const char* pszCondition;
};

// The conditions as the reports give them, source by source.
const ReportedCondition kaConditions[] = {
    {"FilterPipeline/FilterUtilities/FilterBase",
     "(m_hPrinter != ((HANDLE)(LONG_PTR)-1)) && (m_hPrinter != 0)"},
    {"FilterPipeline/FilterUtilities/MediaUtilities", "dwMaxExtent != (DWORD)-1"},
    {"FilterPipeline/FilterUtilities/PageImageablePCHandler", "dwSize == sizeof(RECTL)"},
    {"FilterPipeline/FilterUtilities/PageImageablePCHandler", "pDm"},
    {"FilterPipeline/FilterUtilities/PageMediaSizePtPcHelper",
     "kroFormsInfoRecIn.MsId < DRIVER_CUSTOM_SIZE_ID_BASE"},
    {"FilterPipeline/FilterUtilities/PageMediaSizePtPcHelper",
     "kroFormsInfoRecIn.MsId >= DRIVER_CUSTOM_SIZE_ID_BASE"},
    {"FilterPipeline/FilterUtilities/PageMediaSizePtPcHelper",
     "pcsMsPageMediaSizeOptionNameOut->GetLength() > 0"},
    {"FilterPipeline/FilterUtilities/PageMediaSizePtPcHelper", "riHeightMicronsOut>=riWidthMicronsOut"},
    {"FilterPipeline/FilterUtilities/PrintCapabilitiesXmlDocument",
     "SysStringLen(bstrDefaultValue) > 0 || minLength == 0"},
    {"FilterPipeline/FilterUtilities/PrintCapabilitiesXmlDocument", "hr != ((HRESULT)1L)"},
    {"FilterPipeline/FilterUtilities/PrintSchemaXmlDocument", "iNodeCount <=2"},
    {"FilterPipeline/FilterUtilities/PrintSchemaXmlDocument", "m_pPrintDocument != 0"},
    {"FilterPipeline/FilterUtilities/PrintTicketAttributeBytesReaderWriter", "(((HRESULT)(hr)) >= 0)"},
    {"FilterPipeline/FilterUtilities/PrintTicketAttributeBytesReaderWriter",
     "PersistentAttributes::GetDataModelDocPropNameSpaceId()==m_LastNameSpaceId"},
    {"FilterPipeline/FilterUtilities/PrintTicketAttributeBytesReaderWriter",
     "dwSize <= ORDAN_DEVMODE_ATTRIBUTE_BYTES_SIZE"},
    {"FilterPipeline/FilterUtilities/PrintTicketAttributeBytesReaderWriter",
     "m_apoPersistentAttributes.get()"},
    {"FilterPipeline/FilterUtilities/PrintTicketManager", "(!(((HRESULT)(hr_Private_27uwk37u)) < 0))"},
    {"FilterPipeline/FilterUtilities/PrintTicketManager", "pNewPartPrintTicket"},
    {"FilterPipeline/FilterUtilities/PrintTicketManager", "ppNewPartPrintTicket"},
    {"FilterPipeline/FilterUtilities/PrintTicketXmlDocument", "iColonPos != -1"},
    {"FilterPipeline/FilterUtilities/PrintTicketXmlDocumentDevmode", "iDestLenRequired == iDestLenUsed"},
    {"FilterPipeline/FilterUtilities/PrintTicketXmlDocumentDevmode", "iEncodedLen !=0"},
    {"FilterPipeline/FilterUtilities/StreamFilterBase", "m_pStreamWriter"},
    {"FilterPipeline/FilterUtilities/XpsFilterBase", "m_pXDWriter"},
    {"FilterPipeline/FilterUtilities/XpsFilterBase", "m_pXD_buffered == 0"},
    {"FilterPipeline/FilterUtilities/XpsInStreamOutFilterBase", "m_pStreamWriter"},
    {"RenderingUtilities/PCLXLEmitter/PCLXLGDI", "lpConvNum"},
    {"RenderingUtilities/PCLXLEmitter/PCLXLGDI", "lpType"},
    {"RenderingUtilities/PCLXLEmitter/PCLXLGDI", "pConvCtm"},
    {"RenderingUtilities/PCLXLEmitter/PCLXLPage", "!stream.IsEmpty()"},
    {"RenderingUtilities/PCLXLEmitter/PCLXLPage", "pPoints != 0"},
    {"RenderingUtilities/watermark/CGDIGeneric", "0 != bRead"},
    {"RenderingUtilities/watermark/CGDIGeneric", "hr == ((HRESULT)0L)"},
    {"RenderingUtilities/watermark/CGDIGeneric", "iRet == abs(pBitmapInfo->bmiHeader.biHeight)"},
    {"RenderingUtilities/watermark/CGDIGeneric", "oStatus == Gdiplus::Ok"},
    {"RenderingUtilities/watermark/CGDIGeneric", "szFile"},
    {"RenderingUtilities/watermark/CWaterMark", "dwNumReturned <= (DWORD)iMaxNameLen"},
    {"complugins/ApplicationFeatureServices/ApplicationFeatureServices",
     "Printer::IsValidHandle(m_hPrinter)"},
    {"complugins/ApplicationFeatureServices/ApplicationFeatureServices", "m_PageSizeDictionary"},
    {"complugins/ApplicationFeatureServices/ApplicationFeatureServices", "pTrayHandler"},
    {"complugins/ApplicationFeatureServices/ApplicationFeatureServicesTrays", "pTrayHandler"},
    {"complugins/DataSourceProviderWithDataSources/DataSourceProviderWithDataSources",
     "m_apMsFeatureManager.get()"},
    {"complugins/DataSourceProviderWithDataSources/DataSourceProviderWithDataSources",
     "m_apUserPreferenceVerticalFeature.get()"},
    {"complugins/DataSourceProviderWithDataSources/DataSourceProviderWithDataSources",
     "poApplicationFeatureServices->GetProductDataPointer() == poProductData"},
    {"complugins/DataSourceProviderWithDataSources/DataSourceProviderWithDataSources",
     "poApplicationFeatureServices->GetProductStringLoader() == poProductStringLoader"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilities",
     "(ValidateAllCaches(LoadVerifyAndKeep) != ((HRESULT)0x80004001L))"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesForms", "csManufacturer.GetLength() > 0"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesForms",
     "csPageMediaSizeOptionKeywordWithSuffix.GetLength()"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesForms", "pEF"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesHandlers", "*dwResult <= MAX_Dvcf_RESOLUTIONS"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesInit",
     "((m_uiPDL & PRINTDRIVER_CAPABILITY_PS) != 0)"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesInit", "(pNotification)"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesInit", "pEF"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesPapers", "(CRC32(-1) != m_MSFormsCRC)"},
    {"complugins/MSDeviceCapabilities/MSDeviceCapabilitiesPapers",
     "pRegFormPtr->Size.cx <= pRegFormPtr->Size.cy"},
    {"complugins/ObjectTrackerAndJanitor", "(iterTObjectPtrToErase != m_setTObjectPtrs.end())"},
    {"complugins/ObjectTrackerAndJanitor", "(pairInsertResult.second)"},
    {"complugins/PtPcProvider/OrdanPtProvider", "0 == m_cRef"},
    {"complugins/PtPcProvider/OrdanPtProvider", "Printer::IsValidHandle(m_hPrinterSaved)"},
    {"complugins/PtPcProvider/OrdanPtProvider", "m_apoWorkflowWrapper->IsWorkflowInitialized()"},
    {"complugins/PtPcProvider/OrdanPtProviderCaches", "!m_apAttributeBytesIndexedList.get()"},
    {"complugins/PtPcProvider/OrdanPtProviderCaches", "m_apAttributeBytesIndexedList.get()"},
    {"complugins/PtPcProvider/OrdanPtProviderCaches", "poApplicationFeatureServices"},
    {"complugins/PtPcProvider/OrdanPtProviderConversions",
     "GetWorkflowXDevmodeRef().HasItem( DEVMODE_KEY_DATAMODEL_DATA )"},
    {"complugins/PtPcProvider/OrdanPtProviderXpsExports", "0"},
    {"complugins/PtPcProvider/OrdanPtProviderXpsExports",
     "bstrDocumentCollateOptionNamespacePrefix == pPtXmlDoc->GetKeywordsNsPrefix()"},
    {"complugins/PtPcProvider/OrdanPtProviderXpsJobTicket", "fSucceeded"},
    {"complugins/PtPcProvider/PtPcCollate", "SysStringLen(bstrDisplayName)"},
    {"complugins/PtPcProvider/PtPcFeatureList", "fOK"},
    {"complugins/PtPcProvider/PtPcPageColorFeatures",
     "bstrPageColorManagementOptionNamespacePrefix == roPt.GetKeywordsNsPrefix()"},
    {"complugins/PtPcProvider/PtPcPageInputBin", "fFound || pDm->dmDefaultSource==7"},
    {"complugins/PtPcProvider/PtPcPageInputBin", "vInputBinData.size() != 0"},
    {"complugins/PtPcProvider/PtPcPageInputBin", "vInputBinEnumPairs.size() == vInputBinNames.size()"},
    {"complugins/PtPcProvider/PtPcPageMediaColor", "vMediaColorData.size() != 0"},
    {"complugins/PtPcProvider/PtPcPageMediaSize",
     "!Application::DoesApplicationNeedCustomSizeRemovedFromPrintCapabilitiesXml()"},
    {"complugins/PtPcProvider/PtPcPageMediaSize", "!fMatchedDimensions || iWidthMicrons==0"},
    {"complugins/PtPcProvider/PtPcPageMediaSize", "pFormsInfoRecOut->FormId == 256"},
    {"complugins/PtPcProvider/PtPcPageMediaType", "vMediaTypeData.size() != 0"},
    {"complugins/PtPcProvider/PtPcPageResolution", "SysStringLen(bstrDisplayName)"},
    {"complugins/PtPcProvider/RenJtkfForXps", "poProductStringLoader != 0"},
    {"complugins/RenBaseJtkf", "m_apWorkflowWrapperWithRenderingDataModel.get()"},
    {"complugins/RenBaseSecurePrint", "false == bbEncryptedPassword_AES_256_CBC.empty()"},
    {"complugins/RenBaseSecurePrint", "rXOemPdev.m_sJobPassword.GetLength() > 0"},
    {"complugins/RenderingHelper", "(bSuccess)"},
    {"complugins/TrayHandler/TrayHandler", "eValueRet < VAL_FIRST_DYNAMIC_ENUM_VALUE"},
    {"complugins/TrayHandler/TrayHandler", "m_pDataModelFeatureServices"},
    {"complugins/WorkflowDll", "GetWorkflowObj"},
    {"complugins/WorkflowDll", "ReleaseWorkflowObj"},
    {"complugins/WorkflowDll", "dwWorkflowType != WorkflowBase::WFT_UNKNOWN"},
    {"complugins/WorkflowDll", "ghInstance"},
    {"complugins/WorkflowDll", "pWorkflowObj"},
    {"complugins/WorkflowDll", "rhModule"},
    {"complugins/WorkflowObject", "!IsWorkflowInitialized()"},
    {"complugins/WorkflowObject", "hPrinter"},
    {"complugins/WorkflowObject", "pApplicationFeatureServicesBase"},
    {"complugins/WorkflowObject", "pDataSourceProvider"},
    {"complugins/WorkflowObject", "pMsFeatureManager"},
    {"complugins/WorkflowObjectWithReusableDataModel/WorkflowObjectWithReusableDataModel",
     "!GetMsFeatureManagerPtrIfCreated() || fReleaseExistingWithoutAssert"},
    {"complugins/WorkflowObjectWithReusableDataModel/WorkflowObjectWithReusableDataModel",
     "!GetUserPreferenceVerticalFeaturePtrIfCreated()"},
    {"complugins/WorkflowObjectWithReusableDataModel/WorkflowObjectWithReusableDataModel",
     "fOverwriteOk || !m_apbbOptionalCopyOfDevmodeWithSameLifetimeAsDataSources.get()"},
    {"complugins/WorkflowObjectWithReusableDataModel/WorkflowObjectWithReusableDataModel", "m_iLockCount==1"},
    {"complugins/devmode/MsDevmodeBase", "pDm && pDm->dmSize"},
    {"complugins/devmode/MsDevmodeUsingIPrintCoreHelper", "(((HRESULT)(hr)) >= 0)"},
    {"complugins/devmode/MsDevmodeUsingReverseEngineering",
     "!m_fAssertOnUntestedBaseDriverVersion || m_fIsBaseDriverSafeForReverseEngineering"},
    {"complugins/devmode/XDevmode", "IsPublicDevmodeSizeValid(pPublicDevmode)"},
    {"complugins/devmode/XDevmode",
     "koNameSpaceId == PersistentAttributes::GetDataModelDocPropNameSpaceId()"},
    {"complugins/devmode/XDevmode", "m_bbDefaultDevmodeIfOwned.size() > 0"},
    {"complugins/devmode/XDevmode", "m_pPublicDevmode"},
    {"complugins/devmode/XDevmode", "oPageSize.GetMsId() != 0"},
    {"complugins/devmode/XDevmode", "pDm"},
    {"complugins/devmode/XDevmode", "pPublicDevmode"},
    {"complugins/devmode/XDevmode", "pPublicDevmode->dmSize"},
    {"complugins/devmode/XDevmode", "vPageSizes[0].GetMsId() != 0"},
    {"complugins/ordanui/AdvSecurePrintVerticalFeatureUiPlugin", "(fIsSpecified)"},
    {"complugins/ordanui/AdvSecurePrintVerticalFeatureUiPlugin", "m_hPrinter != 0"},
    {"complugins/ordanui/DataSourceProviderWithDataSourcesUiPlugin", "poProductStringLoader != 0"},
    {"complugins/ordanui/IPrintCoreHelperManager", "m_pPrintCoreHelper"},
    {"complugins/ordanui/LDAPPrintVerticalFeatureUiPlugin", "m_hPrinter != 0"},
    {"complugins/ordanui/MsDevmodeBaseUiPlugin", "l_pPrnInfo5"},
    {"complugins/ordanui/MsDevmodeUsingIPrintCoreHelperUiPlugin", "hr==((HRESULT)0x80070057L)"},
    {"complugins/ordanui/MsFeatureManagerUiPlugin", "eContext != MsDevmodeBase::CONTEXT_UNINITIALIZED"},
    {"complugins/ordanui/OrdanPrintDriverApiHandler", "pSavedSettingMgr"},
    {"complugins/ordanui/OrdanUI", "pDevmode"},
    {"complugins/ordanui/OrdanUIDevMode",
     "bbDmCached.size() == 0 || bbDmCached.size() == XDevmode::GetDevmodeSize(pOemDMParam->pPublicDMOut)"},
    {"complugins/ordanui/OrdanUIDevMode", "hr == ((HRESULT)0L)"},
    {"complugins/ordanui/OrdanUIDevMode", "pOemDMParam"},
    {"complugins/ordanui/OrdanUIDevModeMerge",
     "bbSystemDefaultDevmode.size() == XDevmode::GetDevmodeSize(oXDm.GetPPublicDevmode())"},
    {"complugins/ordanui/OrdanUIDeviceCapabilities", "pdwResult"},
    {"complugins/ordanui/OrdanUIDocumentEvents", "XDevmode::IsPublicDevmodeSizeValid(pDm)"},
    {"complugins/ordanui/OrdanUIDocumentEvents", "XDevmode::IsPublicDevmodeSizeValid(pDmRawIn)"},
    {"complugins/ordanui/OrdanUIDocumentEvents", "pvIn"},
    {"complugins/ordanui/OrdanUIDocumentEventsDevmode", "(0 == m_pDocEventDevmodeViaLocalAlloc)"},
    {"complugins/ordanui/OrdanUIDocumentStart", "!csDomainName.IsEmpty()"},
    {"complugins/ordanui/OrdanUIDocumentStart", "eControllerFamily != VAL_UNSPECIFIED"},
    {"complugins/ordanui/OrdanUIJobIdentification", "(bSuccess)"},
    {"complugins/ordanui/OrdanUIPropertySheets", "iCount <= 30"},
    {"complugins/ordanui/OrdanUIPropertySheets",
     "m_oWorkflowWrapperForGuiSessions.CanAccessFromCurrentThread()"},
    {"complugins/ordanui/OrdanUIXpsDocumentEvents", "dwJobId != 0"},
    {"complugins/ordanui/OrdanUIXpsDocumentEvents", "dwSavedJobId == 0"},
    {"complugins/ordanui/OrdanUIXpsDocumentEvents", "pPpc"},
    {"complugins/ordanui/OrdanUIXpsDocumentEvents", "pPpcIn"},
    {"complugins/ordanui/PrintWarningReaderCheck", "m_hPrinter != 0"},
    {"complugins/ordanui/WorkflowObjectWithReusableDataModelLock",
     "m_roWorkflowObjectWithReusableDataModel.m_iLockCount==0"},
    {"complugins/ordanui/WorkflowObjectWithReusableDataModelUiPlugin", "!GetMsFeatureManagerPtrIfCreated()"},
    {"complugins/ordanui/WorkflowObjectWithReusableDataModelUiPlugin", "m_iLockCount==1"},
    {"complugins/ordanui/XDevmodeUiPlugin", "poApplicationFeatureServicesBase"},
    {"complugins/ordanui/XpsPdevAdjustmentInterface", "m_oWorkflowWrapper.IsWorkflowInitialized()"},
    {"complugins/ordanui/XpsPdevAdjustmentInterface", "pDevMode"},
    {"complugins/ordanui/ZevOzeVerticalFeatureCoverSheetUiPlugin", "hDC != 0"},
    {"complugins/ordanui/ZevOzeVerticalFeatureCoverSheetUiPlugin", "m_eControllerFamily != VAL_UNSPECIFIED"},
    {"complugins/ordanui/ZevOzeVerticalFeatureCoverSheetUiPlugin", "pDevmode != 0"},
    {"complugins/ordanui/ZevOzeVerticalFeatureUiPlugin", "hDC != 0"},
    {"complugins/ordanui/ZevOzeVerticalFeatureUiPlugin", "pDevmode != 0"},
    {"complugins/renps/annotation/PsAnnotationProcess", "hResult == ((HRESULT)0L)"},
    {"complugins/renps/jpegfilter/PSJpeg", "(vImageArrayData.size() >= 15)"},
    {"complugins/renps/jpegfilter/PSJpeg", "m_iProcessingGraphicsCallRef >= 0"},
    {"complugins/renps/pdev/XDevmodeWithCachingInPdev", "!oXdm.m_apoIndexedAttributes.get()"},
    {"complugins/renps/pdlinsertion/XPdlInsertionData",
     "((fIgnoreEmodeChange == false && pIter->eMode == rPdl.eMode) || fIgnoreEmodeChange )"},
    {"complugins/renps/pdlinsertion/XPdlInsertionData",
     "PdlInsertion::_eLowerLimit < rPdl.eMode && rPdl.eMode < PdlInsertion::_eUpperLimit"},
    {"complugins/renps/pdlinsertion/XPdlInsertionData", "m_eState != UPDATINGLIST"},
    {"complugins/renps/pdlinsertion/XPdlInsertionData", "m_eState == UPDATINGLIST"},
    {"complugins/renps/plugin/RenBaseWritePrinter", "lValue != 1"},
    {"complugins/renps/plugin/RenBaseWritePrinter", "pdevobj"},
    {"complugins/renps/plugin/RenPs",
     "(apoXOemPdevPs->m_eControllerFamily != DataModelIds::VAL_UNSPECIFIED)"},
    {"complugins/renps/plugin/RenPs", "m_oWorkflowWrapper.IsWorkflowInitialized()"},
    {"complugins/renps/plugin/RenPs", "pdevobj->pPublicDM"},
    {"complugins/renps/plugin/RenPs", "pdevobjNew->pPublicDM"},
    {"complugins/renps/plugin/RenPs", "poProductStringLoader != 0"},
    {"complugins/renps/plugin/RenPsCommand", "fDatamodelSucceeded"},
    {"complugins/renps/plugin/RenPsRedirection", "m_oWorkflowWrapper.IsWorkflowInitialized()"},
    {"complugins/renps/verticalfeatures/LayoutFeatureManagerPagePsPlugin", "iCount==10"},
    {"complugins/renps/verticalfeatures/LayoutFeatureManagerPagePsPlugin", "pbAdjustmentDone"},
    {"complugins/renps/verticalfeatures/LayoutFeatureManagerPagePsPlugin",
     "pszEntry + iEntryLen < pBufferLimit"},
    {"complugins/renps/verticalfeatures/LayoutFeatureManagerPagePsPlugin", "roXDm.GetPPublicDevmode()"},
    {"complugins/renps/verticalfeatures/WatermarkVerticalFeatureRenderingPsPlugin", "pdevobj != 0"},
    {"complugins/renps/verticalfeatures/ZevOzeVerticalFeatureRenderingPsPlugin", "pdevobj != 0"},
    {"complugins/renps/xpsinsertioncode/OrdanPsFitToNewPaperSize", "eFitForceMode == VAL_MANUAL_SCALE"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCode", "m_poApplicationFeatureServices"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCodeFennick", "(((HRESULT)(hr)) >= 0)"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCodeFennickPjl", "!csComputerIPAddress.IsEmpty()"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCodeFennickPjl", "!csComputerName.IsEmpty()"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCodePage", "m_poApplicationFeatureServices"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCodePage", "vFormsInfoRec.size() > 0"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCodePindle", "!csComputerName.IsEmpty()"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCodePindle", "!m_csJobName.IsEmpty()"},
    {"complugins/renps/xpsinsertioncode/XPSInsertionCodePindle", "dwJobId != 0"},
    {"complugins/savedsettings/passcodes/PasscodeManager", "(fEntryFound)"},
    {"complugins/savedsettings/passcodes/PasscodeManager", "(m_vPasscodeData[0].iIndex == 0)"},
    {"complugins/verticalfeatures/AdvSecurePrintVerticalFeature", "(m_pWorkflow)"},
    {"complugins/verticalfeatures/ClientJobDataVerticalFeature", "bRet"},
    {"complugins/verticalfeatures/LDAPPrintVerticalFeature", "(m_pWorkflow)"},
    {"complugins/verticalfeatures/LayoutFeatureManagerJob", "dwLevel<=4"},
    {"complugins/verticalfeatures/WatermarkVerticalFeaturePrint", "hDC != 0"},
    {"complugins/verticalfeatures/WatermarkVerticalFeaturePrint", "pDevmode != 0"},
    {"complugins/verticalfeatures/WatermarkVerticalFeatureSheet", "!bIsWatermarkTypesInfoEmpty"},
    {"complugins/virtualpdev/VirtualizedPDevJobDataMgr", "!hLocal"},
    {"complugins/virtualpdev/VirtualizedPDevJobDataMgr", "bOk"},
    {"complugins/virtualpdev/VirtualizedPDevJobDataMgr", "m_hDcOrPdevUniqueId != 0"},
    {"complugins/virtualpdev/VirtualizedPDevJobDataMgr", "m_poVirtualPDevPropertyBags"},
    {"complugins/virtualpdev/VirtualizedPDevJobDataMgr", "pPropBagEntry"},
    {"constraintengine/CalculatedCondition", "(eIsSatisfied != CONDITION_SATISFIED_ALWAYS)"},
    {"constraintengine/CalculatedCondition", "GetFeatureInfo().get()"},
    {"constraintengine/ComplexCondition", "(uiNumPassesWithoutProgress < 5)"},
    {"constraintengine/ConstraintEngineMkII", "( fFoundMatch )"},
    {"constraintengine/ConstraintEngineMkII", "iter != m_mapConstraintMsgGenerators.end()"},
    {"constraintengine/ConstraintEngineMkII", "m_oConstraints.empty()"},
    {"constraintengine/ConstraintEngineMkII",
     "m_oGlobalFeaturePriorityMap.find(*cIter) == m_oGlobalFeaturePriorityMap.end( )"},
    {"constraintengine/ConstraintEngineMkII", "m_shpoConstraintEngineMkIIHost.get()"},
    {"constraintengine/ConstraintEngineMkII",
     "rshpoChangedContext.get() && rshpoChangedContext->GetDerivedClassEnum() == "
     "FeatureInfo::CONTEXT_FEATURE_INFO"},
    {"constraintengine/ConstraintEngineMkII", "rshpoConstraintMkII.get()"},
    {"constraintengine/ConstraintEngineMkII", "rshpoConstraintMkIIDefinition.get()"},
    {"constraintengine/ConstraintEngineMkII", "rshpoConstraintMsgGenerator.get()"},
    {"constraintengine/ConstraintMkIIDefinition", "(uiTotalContexts == 1 || uiMaxNumberOfContexts == 1)"},
    {"constraintengine/ConstraintMkIIOptions", "(*oNewOptions.m_apeDisableBehavior == DBE_DISABLE_NOTHING)"},
    {"constraintengine/ConstraintMkIIOptions",
     "*m_apeConstraintType == *kroRightHandSide.m_apeConstraintType"},
    {"constraintengine/ContextFeatureInfo",
     "(pOptionValue && pOptionValue->GetValueIdValue().GetValueEnum() == VAL_UNSPECIFIED)"},
    {"constraintengine/ContextFeatureInfo",
     "(rshpoValue->GetAttributeValueType() == AttributeValue::AVTE_OPTION)"},
    {"constraintengine/DisableCondition", "m_shpoFeatureInfo.get()"},
    {"constraintengine/Expression", "m_shpoLeftSideFeatureInfo.get() && m_shpoRightSideFeatureInfo.get()"},
    {"constraintengine/FeaturePriority", "IsInitialized() && kroRightHandSide.IsInitialized()"},
    {"constraintengine/FeatureRelationCondition", "GetFeatureInfo().get()"},
    {"constraintengine/MultiOptionFeatureInfo",
     "(vidCondition.GetValueEnum() == VAL_UNSPECIFIED || (eComparison == CONTAINS || eComparison == "
     "DOES_NOT_CONTAIN))"},
    {"constraintengine/MultiValueCondition", "(pMultiOptionFeature)"},
    {"constraintengine/MultiValueCondition", "(pOptionFeature)"},
    {"constraintengine/NotificationPostponer", "!m_fNotificationsBlocked"},
    {"constraintengine/SimpleCondition", "GetFeatureInfo().get()"},
    {"constraintengine/SimpleCondition",
     "false == (kpoConstraint->GetConstraintDisableType() != CONSTRAINT_DISABLE_NONE && "
     "kpoConstraint->DoesFeatureParticipate(GetFeatureInfo()->GetFeature()) == FEATURE_IN_TARGET_CONDITION)"},
    {"constraintengine/ValueBaseFeatureInfo",
     "(static_cast<const OptionValue*>(rshpoAttributeValue.get()))->GetValueIdValue().GetValueEnum() == "
     "VAL_UNSPECIFIED"},
    {"constraintengine/XmlConstraintParser", "(*apxdnTestValueNode || *apxdnTestUiStateNode)"},
    {"constraintengine/XmlConstraintParser", "(rOperationNode.getNumChildNodes() == 0)"},
    {"constraintengine/XmlConstraintParser", "(sNodeName == gkcsContext || sNodeName == gkcsComment)"},
    {"datamodel/CBRs/CbrList", "(shpoSharedSaved->GetCbrContext() == shpoPersonalSaved->GetCbrContext())"},
    {"datamodel/CBRs/CbrServices", "(0 != shpoImportedDriverVersionAttributes.get())"},
    {"datamodel/CBRs/CbrServices",
     "(IConstraintMsgGenerator::CBR_MESSAGE == (*kiterMsgRequest)->GetConstraintMsgTypeEnum())"},
    {"datamodel/Dictionaries/CapabilityDictionary",
     "(!AnyExist( krfeatToAnalyze.GetFeatureEnum() ) || (FeatureId( DataModelIds::FEAT_PRINT_Jtkf ) == "
     "krfeatToAnalyze))"},
    {"datamodel/Dictionaries/CapabilityDictionary", "(!Exists( csCapabilityQtsyName ))"},
    {"datamodel/Dictionaries/CapabilityDictionary",
     "((eCapabilityType == CAPTYPE_INT_RANGE) || (eCapabilityType == CAPTYPE_DIMENSION_RANGE))"},
    {"datamodel/Dictionaries/CapabilityDictionary",
     "((kroExistingCapability.GetUniqueCapabilityName() == csCapabilityQtsyName) || "
     "(fExpectedQtsyDefinedFlagEnumMismatch && !fPredictedSuffixMismatch))"},
    {"datamodel/Dictionaries/CapabilityDictionary", "(0 != m_poCapabilityNameIndex)"},
    {"datamodel/Dictionaries/CapabilityDictionary",
     "(FeatureId::DoesFeatureIdExist( csCorrespondingFeature ))"},
    {"datamodel/Dictionaries/CapabilityDictionary",
     "(krfeatToAnalyze == FeatureId( FEAT_PRINTER_RESOLUTION ))"},
    {"datamodel/Dictionaries/CapabilityDictionary", "(krfeatToAnalyze.IsParentFeature())"},
    {"datamodel/Dictionaries/CapabilityDictionary",
     "(kroExistingCapability.GetCapabilitySyntax() == avteExpectedSyntax)"},
    {"datamodel/Dictionaries/CapabilityDictionary",
     "(kroExistingCapability.GetQtsyDefinedFlagEnum() == eQtsyDefinedFlagEnum)"},
    {"datamodel/Dictionaries/CapabilityDictionary",
     "(kroExistingCapability.GetQtsySyntax() == kroExpectedQtsySyntax)"},
    {"datamodel/Dictionaries/FeatureDictionary", "(0 != m_poFeatureNameIndex)"},
    {"datamodel/Dictionaries/FeatureDictionaryEntry",
     "(DataModelIds::E_HAS_XXX_DEFAULT == GetXxxDefaultFlagEnum())"},
    {"datamodel/Dictionaries/PageSizeDictionary", "(0 != m_poPageSizeMsIdIndex)"},
    {"datamodel/Dictionaries/PageSizeDictionary",
     "(kroPageSizeDictionaryEntry.GetType() == PAGE_SIZE_TYPE_ODQ_CUSTOM )"},
    {"datamodel/Dictionaries/PageSizeDictionaryEntry", "m_eType != DataModelIds::PAGE_SIZE_TYPE_ANY_CUSTOM"},
    {"datamodel/Dictionaries/ValueDictionary", "(0 != m_poValueFeatureEnumIndex)"},
    {"datamodel/Dictionaries/ValueDictionary", "(0 != m_poValueNameIndex)"},
    {"datamodel/Dictionaries/ValueFeatureEnumIndex",
     "(kroKeySource.GetFeatures().IsFeatureInList( kroFeature ))"},
    {"datamodel/FeatureRef/FeatureRef",
     "((eAssertionPolicy == DataModelIds::E_ASSERT_IF_UNSUPPORTED) || (eAssertionPolicy == "
     "DataModelIds::E_UNSUPPORTED_AND_UNSPECIFIED_OK) || (eAssertionPolicy == "
     "DataModelIds::E_UNSUPPORTED_OK) || (eAssertionPolicy == DataModelIds::E_DIAGNOSTIC))"},
    {"datamodel/FeatureRef/FeatureRef",
     "((eAssertionPolicy == DataModelIds::E_UNSUPPORTED_OK) || (eAssertionPolicy == "
     "DataModelIds::E_DIAGNOSTIC) || fIsSupported)"},
    {"datamodel/FeatureRef/FeatureRef",
     "(GetCurrentSettingsRef().GetSettingsContext().GetSettingsInstanceId() == "
     "DataModelIds::SETTINGS_CURRENT)"},
    {"datamodel/FeatureRef/FeatureRef",
     "(GetFeatureRefType() != FEATURE_REF_LIST_OF_FEATURES && GetFeatureRefType() != "
     "FEATURE_REF_LIST_OF_VALUES)"},
    {"datamodel/FeatureRef/FeatureRef",
     "(kroSettings.GetSettingsContext().GetSettingsInstanceId() == DataModelIds::SETTINGS_CURRENT)"},
    {"datamodel/FeatureRef/IntegerFeatureRef", "(roDefaultListOfValues.GetSize() <= 1)"},
    {"datamodel/FeatureRef/ListOfValuesRef", "(uiIndex <= GetNumItems())"},
    {"datamodel/FeatureRef/OptionCapability", "(voValueIds.size() == voState.size())"},
    {"datamodel/FeatureRef/OptionFeatureRef", "(roDefaultListOfValues.GetSize() <= 1)"},
    {"datamodel/FeatureRef/RangeCapability", "(1 == m_voRanges.size())"},
    {"datamodel/FeatureRef/RangeOfDimension", "Compare(oRange) != DataModelIds::RANGE_COMPARE_NO_OVERLAP"},
    {"datamodel/Handlers/AppMediaTypeHandler", "0 != m_pApplicationFeatureServicesBase"},
    {"datamodel/Handlers/FeatureContextTracker", "kpoNotification"},
    {"datamodel/Handlers/FeatureContextTracker", "oAllContextsIterator != m_oAllContexts.end()"},
    {"datamodel/Handlers/FeatureContextTracker", "oSupportedContextIter != m_oAllContexts.end()"},
    {"datamodel/Handlers/FeatureContextTracker", "oTrackedFeaturesIter != m_oTrackedFeatures.end()"},
    {"datamodel/Handlers/FeatureContextTracker",
     "oTrackedFeaturesIterPair.first != m_oTrackedFeatures.end()"},
    {"datamodel/Handlers/FitToNewSizeCapabilitiesHandler", "(pNotification)"},
    {"datamodel/Handlers/JobLevelMediaSizeHandler", "m_pFeatureServices"},
    {"datamodel/Handlers/JobTypeHandler", "(0 != m_pFeatureServices)"},
    {"datamodel/Handlers/MediaConditionSets", "pCapabilitiesIntegrator"},
    {"datamodel/Handlers/MediaHandler", "poFeature"},
    {"datamodel/Handlers/MediaHandlerMediaType",
     "ValueId(eMediaTypeEffectiveOption).IsDynamicallyGeneratedAttributeId()"},
    {"datamodel/Handlers/ProcessPageSizeChangeHandler", "poFeature"},
    {"datamodel/Handlers/RequiredFeatureHandler", "(!m_fRegisteredForChanges)"},
    {"datamodel/Handlers/RequiredFeatureHandler",
     "(AttributeValue::AVTE_LISTOFVALUES == kroValueOfInterest.GetAttributeValueType())"},
    {"datamodel/Handlers/RequiredFeatureHandler", "(m_fRegisteredForChanges)"},
    {"datamodel/Handlers/RequiredFeatureHandler", "pNotification"},
    {"datamodel/Handlers/ResolutionHandler",
     "(!m_fGotJobLevelRequiredFeatures || !m_fPrimaryFeatureIsRequired)"},
    {"datamodel/Handlers/ResolutionHandler",
     "(!m_fGotJobLevelSupportedFeatures || !m_fPrimaryFeatureIsSupported)"},
    {"datamodel/Handlers/ResolutionHandler",
     "(!oRequiredFeaturesSettingsReference.IsFeatureIdInList( m_koSecondaryFeature ))"},
    {"datamodel/Handlers/ResolutionHandler",
     "(!roCapabilitiesIntegrator.IsSupported( m_koSecondaryFeature ))"},
    {"datamodel/Handlers/ResolutionHandler", "(fProcessingRequired)"},
    {"datamodel/Handlers/ResolutionHandler",
     "(m_oResolutionForValueIdMap.end() != m_oResolutionForValueIdMap.find( iterEntry->second ))"},
    {"datamodel/Handlers/UpgradeImportedDataHandler",
     "(!fEncounteredFeatInputTray || !fEncounteredFeatInputTrayNoParentDeprecated)"},
    {"datamodel/Handlers/UpgradeImportedDataHandler", "(0 != m_pFeatureServices)"},
    {"datamodel/Handlers/UpgradeImportedDataHandler", "(0 != shpoImportedDriverVersionAttributes.get())"},
    {"datamodel/Handlers/UpgradeImportedDataHandler", "fFitForceIsSpecified"},
    {"datamodel/Handlers/UpgradeImportedDataHandler", "fHonorOutputSizeIsSpecified"},
    {"datamodel/NamedPaper/NamedPaperItemList", "(kroFeatureIdWithContext.IsLeafAListOfValuesItemId())"},
    {"datamodel/NamedPaper/NamedPaperItemList", "roSelectedItems.AreAnySelected()"},
    {"datamodel/Notifications/FeatureChangeObserverManager", "!kroSetting.ContainsWildcards()"},
    {"datamodel/Notifications/FeatureChangeObserverManager", "!rroSetting.ContainsWildcards()"},
    {"datamodel/Notifications/SupportedFeatureNotificationManager", "pNotification"},
    {"datamodel/Transactions/TransactionRef", "m_fIsClosed"},
    {"datamodel/attributes/AttributeValueFactory", "(AttributeValue::AVTE_UNSPECIFIED != avteSyntax)"},
    {"datamodel/attributes/FeatureId", "(!FeatureId::DoesFeatureIdExist( csQtsyContextFeature ))"},
    {"datamodel/attributes/FeatureId",
     "((FEATURE_ENUMS_BASE < m_eFeature) && (m_eFeature <= FEAT_LAST_DYNAMIC_ENUM_VALUE))"},
    {"datamodel/attributes/FeatureId", "(AreDynamicallyGeneratedValuesAllowed())"},
    {"datamodel/attributes/FeatureId",
     "(FeatureId::GetQtsyContextFeatureSuffix() == csQtsyContextFeatureName.Right( suiSizeOfContextSuffix "
     "))"},
    {"datamodel/attributes/FeatureId",
     "(static_cast<unsigned int>(feNewFeatureEnum) < PRIVATE_FEATURE_ENUMS_BASE)"},
    {"datamodel/attributes/ListOfAttributes", "(0 != apavNewValue.get())"},
    {"datamodel/attributes/ListOfAttributes", "(0 != pattrToDelete)"},
    {"datamodel/attributes/ListOfAttributes",
     "(GetListOfAttributesIterator( kroIterator ).m_iterListIterator != m_oAttributeList.end())"},
    {"datamodel/attributes/ListOfAttributes", "(m_oAttributeList.end() != posFoundAttributeEntry)"},
    {"datamodel/attributes/ListOfAttributes", "(pattrToDelete == posFoundAttributeEntry->second.get())"},
    {"datamodel/attributes/ListOfAttributes",
     "(roListOfAttributesIterator.m_iterListIterator != m_oAttributeList.end())"},
    {"datamodel/attributes/ListOfValues", "(0 != pattrToDelete)"},
    {"datamodel/attributes/ListOfValues",
     "(GetListOfValuesIterator( kroIterator ).m_iterListIterator != m_oAttributeList.end())"},
    {"datamodel/attributes/ListOfValues", "(kroIterator.m_iterListIterator != m_oAttributeList.end())"},
    {"datamodel/attributes/ListOfValues",
     "(roListOfValuesIterator.m_iterListIterator != m_oAttributeList.end())"},
    {"datamodel/attributes/OptionValue", "(!IsValUnspecified( *m_shpaidTheValue ))"},
    {"datamodel/datamodeldll/CapabilitiesManager",
     "(fAllowNonExistentWithoutAssertion || (eSettingsState != Settings::SSET_NONEXISTENT))"},
    {"datamodel/datamodeldll/CapabilityAndDefaultReferenceContextGenerator",
     "(0 != apoCorrespondingFeature.get())"},
    {"datamodel/datamodeldll/CapabilityAndDefaultReferenceContextGenerator",
     "(0 != apoCorrespondingFeature2.get())"},
    {"datamodel/datamodeldll/CapabilityAndDefaultReferenceContextGenerator",
     "(m_upoInitialFeatureIdWithContextWithoutLeafFeature->GetFeatureIdByRef().IsContextParentFeature())"},
    {"datamodel/datamodeldll/CapabilityAndDefaultReferenceContextGenerator",
     "(m_vshpoComponents.size() < 6)"},
    {"datamodel/datamodeldll/CoreDllPerThreadStorage", "(0L == dwGetValueLastError)"},
    {"datamodel/datamodeldll/CoreDllPerThreadStorage", "(fSuccess)"},
    {"datamodel/datamodeldll/CoreDllPerThreadStorage", "0 != m_apoCapabilityDictionary.get()"},
    {"datamodel/datamodeldll/CoreDllPerThreadStorage", "0 != m_apoFeatureDictionary.get()"},
    {"datamodel/datamodeldll/CoreDllPerThreadStorage", "0 != m_apoValueDictionary.get()"},
    {"datamodel/datamodeldll/DataModelFeatureServices", "!upoItemId"},
    {"datamodel/datamodeldll/DataModelFeatureServices", "(0 != poSettings)"},
    {"datamodel/datamodeldll/DataModelFeatureServices",
     "(DataModelIds::SETTINGS_CBRS != kroSettingsInstanceId.GetSettingsEnum())"},
    {"datamodel/datamodeldll/DataModelManager", "(DataModelIds::DM_MODE_DOC_AND_DEVICE != m_eDataModelMode)"},
    {"datamodel/datamodeldll/DataModelManagerServices",
     "(DataModelIds::SETTINGS_CBRS != kroSettingsInstanceId.GetSettingsEnum())"},
    {"datamodel/datamodeldll/DataModelManagerServices",
     "(DataModelIds::SETTINGS_CURRENT != kroSettingsInstanceId.GetSettingsEnum())"},
    {"datamodel/datamodeldll/DefaultSettings", "DEFAULT_SETTINGS_STANDARD == m_eCurrentDefaultSettings"},
    {"datamodel/datamodeldll/DefaultSettings", "upoNextContext->IsFeatureIdentifier()"},
    {"datamodel/datamodeldll/FeatureIdList", "(!IsFeatureInList( kroFeatureId ))"},
    {"datamodel/datamodeldll/FeaturePolicies",
     "((DataModelIds::E_STOCK_LIST_NO_PARTICIPATION != eStockListParticipate) && "
     "(DataModelIds::E_STOCK_LIST_ANY != eStockListParticipate) && (DataModelIds::E_STOCK_LIST_ANY_IF_PARENT "
     "!= eStockListParticipate) && (DataModelIds::E_STOCK_LIST_ANY_IF_PARENT_OR_PRINTER != "
     "eStockListParticipate))"},
    {"datamodel/datamodeldll/ListOfFeaturesSettingsReference",
     "(AttributeValue::AVTE_OPTION == kroValue.GetAttributeValueType())"},
    {"datamodel/datamodeldll/ListOfValuesSettingsReference",
     "(AttributeValue::AVTE_OPTION == kroValue.GetAttributeValueType())"},
    {"datamodel/datamodeldll/ListOfValuesSettingsReference",
     "(m_poListOfValuesRoot->IsValidListOfValues( *(kroIterator.m_apoListIterator) ))"},
    {"datamodel/datamodeldll/MediaSizeRangeCondition", "shpoFeatureInfo.get()"},
    {"datamodel/datamodeldll/MediaSizeTypeCondition", "shpoFeatureInfo.get()"},
    {"datamodel/datamodeldll/NestedAttributeId", "(0 == m_apsParent.get())"},
    {"datamodel/datamodeldll/NestedAttributeId",
     "(AttributeValue::AVTE_LISTOFVALUES != poParentList->GetAttributeValueType())"},
    {"datamodel/datamodeldll/NestedAttributeId", "(m_poUniqueId->IsEqual( *m_apaidLeafId ))"},
    {"datamodel/datamodeldll/NestedAttributeId",
     "(poLeafAttribute->GetAttributeId().IsEqual(*shpaidLeafAttributeId))"},
    {"datamodel/datamodeldll/PageSize", "m_kpoPageSizeDictionaryEntry != 0"},
    {"datamodel/datamodeldll/PageSize", "m_poPageSizeDictionary != 0"},
    {"datamodel/datamodeldll/SetOfSettingIds", "(this != &roModifiedSettingIds)"},
    {"datamodel/datamodeldll/SettingIdWithContextIndexChanger", "(!m_fAssertIfNoMatch)"},
    {"datamodel/datamodeldll/SettingIdentifier", "(eCapabilityType == DataModelIds::CAPTYPE_NO_MORE_ENUMS)"},
    {"datamodel/datamodeldll/SettingIdentifier", "(krfeatId2.GetFeatureEnum() != DataModelIds::FEAT_JOB)"},
    {"datamodel/datamodeldll/Settings", "(!GetSettingsContext().IsInactive())"},
    {"datamodel/datamodeldll/Settings",
     "(AttributeId::AIDTE_LISTOFVALUESITEM == "
     "oUpdatedContext.GetSetting().GetAttributeId().GetAttributeIdType())"},
    {"datamodel/datamodeldll/SettingsCompare", "(!(kroItemId1 == kroItemId2))"},
    {"datamodel/datamodeldll/SettingsCompare", "(oSettingIdWithContextIterator.MoreAttributeIds())"},
    {"datamodel/datamodeldll/SettingsWrite",
     "(rvupoNewValues.empty() || "
     "krsidSettingToChange.IsValidSyntax(rvupoNewValues.begin()->get()->GetAttributeValueType()))"},
    {"datamodel/datamodeldll/TrayTypeCondition", "shpoFeatureInfo.get()"},
    {"datamodel/specialpages/Covers", "(!m_fRegisteredForChanges)"},
    {"datamodel/specialpages/Covers", "(m_fRegisteredForChanges)"},
    {"datamodel/specialpages/Covers", "0 != kpoCoverItem"},
    {"datamodel/specialpages/InsertList", "(AreSelectedInsertsDemotable( roSelectedItems ))"},
    {"datamodel/specialpages/InsertList", "krvulPages.size() > 0"},
    {"datamodel/specialpages/InsertList", "roSelectedItems.AreAnySelected()"},
    {"datamodel/specialpages/InsertPageMapper", "( bFoundItemToDelete )"},
    {"datamodel/specialpages/InsertPageMapper",
     "( iOrderOfItemToBeDemoted < (int)(itMap->second.size()-1) )"},
    {"datamodel/specialpages/InsertPageMapper", "( iOrderOfItemToBePromoted > 0 )"},
    {"datamodel/specialpages/InsertPageMapper", "( itMap != m_oInsertPageOrderMap.end() )"},
    {"datamodel/specialpages/InsertPageMapper",
     "( shpoItemToBeDemoted->GetOrder() == shpoInsert->GetOrder() )"},
    {"datamodel/specialpages/InsertPageMapper",
     "( shpoItemToBePromoted->GetOrder() == shpoInsert->GetOrder() )"},
    {"datamodel/specialpages/SpecialPageItem", "(kroFeatureIdWithContext.IsLeafAListOfValuesItemId())"},
    {"datamodel/specialpages/SpecialPageItemList", "(!m_fRegisteredForChanges)"},
    {"datamodel/specialpages/SpecialPageItemList", "(m_fRegisteredForChanges)"},
    {"datamodel/specialpages/SpecialPagesDataSource", "(0 != m_pFeatureServices)"},
    {"datamodel/specialpages/SpecialPagesDataSource", "(0 != shpoImportedDriverVersionAttributes.get())"},
    {"datamodel/specialpages/SpecialPagesDataSource", "0 != apoTemporarySpecialPagesServices.get()"},
    {"datamodel/specialpages/SpecialPagesDataSource", "0 != poUpgradeServices"},
    {"datamodel/translators/AttributeBytesListTranslator",
     "((kroAttributes.GetSize() == 0) || fListContainsSpecifiedChildren)"},
    {"datamodel/translators/AttributeBytesListTranslator",
     "AttributeBytesValue::ABVTE_BOOLEAN == kroValueToImport.GetAttributeBytesValueType()"},
    {"datamodel/translators/AttributeTransformer", "(0 != pSingleSettingsImportState)"},
    {"datamodel/translators/AttributeTransformer", "(roTimeZoneOffsetIntegerValue.IsSpecified())"},
    {"datamodel/translators/AttributeTransformer", "0 != *iterDateTimePtr"},
    {"datamodel/translators/AttributeTransformer",
     "AttributeValue::AVTE_DATETIME == ravDateTimeAttrValue.GetAttributeValueType()"},
    {"datamodel/translators/AttributeTransformer",
     "AttributeValue::AVTE_INTEGER == ravTimeZoneOffsetValue.GetAttributeValueType()"},
    {"datamodel/translators/AttributeTransformer", "iterAffectedSettings != romapAllChangedSettings.end()"},
    {"datamodel/translators/AttributeTransformer", "iterSettingsToReport != romapAllChangedSettings.end()"},
    {"datamodel/translators/AttributeTransformer",
     "iterUpgradeSettingsToReport != romapAllChangedSettings.end()"},
    {"datamodel/translators/AttributeTransformer",
     "oCurrentFeatureIdSet.GetSetRef().size() >= oNewFeatureIdSet.GetSetRef().size()"},
    {"datamodel/translators/AttributeTranslator",
     "!fSkipSimpleFeaturePreparation || !fDoSimpleProcessingForResetParentsOnly"},
    {"datamodel/translators/AttributeTranslator",
     "((0 == uiNumChildrenOriginallyInParentList) || (AttributeTranslator::E_ACTION_MERGE != "
     "eListOfValuesAction))"},
    {"datamodel/translators/AttributeTranslator",
     "(0 != apoDefaultValue.get()) && (apoDefaultValue->GetAttributeValueType() == "
     "AttributeValue::AVTE_LISTOFATTRIBUTES)"},
    {"datamodel/translators/AttributeTranslator", "(0 == uiNumAffectedFeaturesBefore)"},
    {"datamodel/translators/AttributeTranslator",
     "(AttributeId::AIDTE_FEATURE == roOptionValue.GetValue().GetAttributeIdType())"},
    {"datamodel/translators/AttributeTranslator",
     "(AttributeValue::AVTE_OPTION == ravAddedValue.GetAttributeValueType())"},
    {"datamodel/translators/AttributeTranslator", "(ravChildListValue.IsList())"},
    {"datamodel/translators/AttributeTranslator", "(uiExpectedSize == uiCurrentAttribute)"},
    {"datamodel/translators/AttributeTranslator", "(uiExpectedSize == uiCurrentSize)"},
    {"datamodel/translators/AttributeTranslator", "0 != m_apoAttributeFilter.get()"},
    {"datamodel/translators/AttributeTranslator",
     "AttributeId::AIDTE_LISTOFVALUESITEM == apaidNewAttributeId->GetAttributeIdType()"},
    {"datamodel/translators/AttributeTranslator", "AttributeValue::AVTE_LISTOFVALUES == avteParentListType"},
    {"datamodel/translators/AttributeTranslatorForXml", "!csElementNodeName.IsEmpty()"},
    {"datamodel/translators/AttributeTranslatorForXml",
     "((uiChildListItemIndex < sizeAttributeList) && (sizeAttributeList > 0))"},
    {"datamodel/translators/AttributeTranslatorForXml", "(0 != m_poSpecialPagesServices)"},
    {"datamodel/translators/AttributeTranslatorForXml",
     "(AttributeValue::AVTE_LISTOFATTRIBUTES == ravCorrespondingChildLlistValue.GetAttributeValueType())"},
    {"datamodel/translators/AttributeTranslatorForXml",
     "(eSummaryType == SpecialPageSummaryItem::ORDER_INSERT) || (eSummaryType == "
     "SpecialPageSummaryItem::ORDER_EXCEPTION)"},
    {"datamodel/translators/AttributeTranslatorForXml", "(kravMediaColValueToAdd.IsList())"},
    {"datamodel/translators/AttributeTranslatorForXml", "(kro1setOfListValue.GetSize() <= 1)"},
    {"datamodel/translators/AttributeTranslatorForXml", "0 != apoObjectToCollectXml.get()"},
    {"datamodel/translators/AttributeTranslatorForXml", "0 != kpoExceptionSummaryItem"},
    {"datamodel/translators/AttributeTranslatorForXml", "0 != kpoInsertSummaryItem"},
    {"datamodel/translators/AttributeTranslatorForXml", "0 != m_poSpecialPagesServices"},
    {"datamodel/translators/AttributeTranslatorForXml",
     "AttributeTranslatorForXml::EXML_SUPPRESS_VALIDATION == eValidationAllowed"},
    {"datamodel/translators/AttributeTranslatorForXml",
     "kro1setOfListValue.IsValid( *apo1setOfListValueIterator )"},
    {"datamodel/translators/AttributeTranslatorForXml",
     "kroOriginalAttributeToAdd.GetAttributeValue().IsList()"},
    {"datamodel/translators/AttributeTranslatorForXml", "pattrCorrespondingChildList != 0"},
    {"datamodel/translators/AttributeTranslatorForXmlImport", "(0 != pSingleSettingsImportState)"},
    {"datamodel/translators/AttributeTranslatorForXmlImport",
     "(AllowEmptyListsToBeExported() || (poChildList->GetSize() > 0))"},
    {"datamodel/translators/AttributeTranslatorForXmlImport", "(csLowerBound == csUpperBound)"},
    {"datamodel/translators/AttributeTranslatorForXmlImport",
     "0 != dynamic_cast<DriverVersionAttributeFilter *>( apoDriverVersionFilter.get() )"},
    {"datamodel/translators/AttributeTranslatorForXmlValues",
     "(AttributeValue::AVTE_LISTOFVALUES == kroParentAttributesList.GetAttributeValueType())"},
    {"datamodel/translators/AttributeTranslatorForXmlValues",
     "(avteSettingSyntax == AttributeValue::AVTE_DIMENSION)"},
    {"datamodel/translators/AttributeTranslatorForXmlValues",
     "(avteSettingSyntax == AttributeValue::AVTE_RANGEOFDIMENSION)"},
    {"datamodel/translators/AttributeTranslatorForXmlValues", "voNameValuePairs.size() == 2"},
    {"datamodel/translators/CapabilitiesTransformer", "(0 != kpoFeatureId)"},
    {"datamodel/translators/CapabilitiesTransformer", "(0 != kpoListOfValuesParent)"},
    {"datamodel/translators/CapabilitiesTransformer", "(0 != poContextListOfAttributes)"},
    {"datamodel/translators/CapabilitiesTransformer", "(0 != poParentListOfAttributes)"},
    {"datamodel/translators/CapabilitiesTransformer", "(fGotContextFeatureSupportedList)"},
    {"datamodel/translators/CapabilitiesTransformer",
     "AttributeValue::AVTE_LISTOFVALUES == roAddedAttribute.GetAttributeValue().GetAttributeValueType()"},
    {"datamodel/translators/OrdanDomDocument", "(uiCategoryNodeLevel == 1)"},
    {"datamodel/translators/PrintJtkfDataSource",
     "(!m_fGotJobLevelSupportedFeatures || !m_fPrintJtkfIsSupported)"},
    {"datamodel/translators/PrintJtkfDataSource", "(setRemovedPrintJtkfFeatures.empty())"},
    {"datamodel/translators/QtsySyntax", "(m_eQtsySyntax != EQTSY_NO_MORE_ENUMS)"},
    {"datamodel/translators/SettingsImporter",
     "(AttributeValue::AVTE_LISTOFVALUES != kroListToImport.GetAttributeValueType())"},
    {"datamodel/translators/SettingsIntersecter", "(!fTrackingListOfFeaturesChanges)"},
    {"datamodel/translators/SettingsIntersecter", "(fIsAFeature)"},
    {"datamodel/translators/SettingsValidator",
     "((eEnforceRequiredFeatures != FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES) || "
     "(m_roSettingsToValidate.GetSettingsContext().GetSettingsInstanceId() == "
     "DataModelIds::SETTINGS_CURRENT))"},
    {"datamodel/translators/SettingsValidator", "(0 != poAttributeToDelete)"},
    {"datamodel/translators/SettingsValidator",
     "(AttributeId::AIDTE_FEATURE == roCurrentIdToValidate.GetAttributeIdType())"},
    {"datamodel/translators/SettingsValidator",
     "(eEnforceRequiredFeatures == FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES)"},
    {"datamodel/translators/SettingsValidatorChecks",
     "(!veCapabilityTypes.empty() || (AttributeValue::AVTE_BOOLEAN == kroFeatureToValidate.GetSyntax()))"},
    {"datamodel/translators/SettingsValidatorChecks",
     "(AttributeId::AIDTE_VALUE == roOptionValue.GetValue().GetAttributeIdType())"},
    {"datamodel/translators/SettingsValidatorChecks",
     "(GetCapabilities().GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported( "
     "kroFeatureIdWithContextWithoutQtsyContext, &fCapabilityExists ) || !fCapabilityExists)"},
    {"datamodel/translators/SettingsValidatorChecks",
     "(avteSyntax == apoReplacementValue->GetAttributeValueType())"},
    {"datamodel/translators/SettingsValidatorProblem",
     "(m_ProblemAttributeIdWithContext.IsFeatureIdentifier())"},
    {"datamodel/translators/StockListAttributeFilter",
     "((static_cast<unsigned int>(eStockListParticipate) >= BEGIN_STOCK_LIST_PARTICIPATE_ENUMS) && "
     "(static_cast<unsigned int>(eStockListParticipate) < "
     "DataModelIds::E_NO_MORE_STOCK_LIST_PARTICIPATE_ENUMS))"},
    {"datamodel/translators/XmlOutputEscapedVtkqBufferCallback", "(0 != klpbOutput)"},
    {"deviceinterface/AutoConfig", "pAutoConfigObj"},
    {"deviceinterface/AutoConfig", "pFeatureServices"},
    {"deviceinterface/AutoConfigQlnk", "pAutoConfigQlnkObj"},
    {"deviceinterface/BasicDeviceDetection", "pBasicDeviceDetection"},
    {"deviceinterface/ContextBasedRestrictions", "(fPageNotFound || fDeviceXmlNotCbrs)"},
    {"deviceinterface/ContextBasedRestrictions", "pCbrObj"},
    {"deviceinterface/DeviceCapabilitiesQlnk", "pDeviceCapabilitiesQlnkObj"},
    {"deviceinterface/DeviceInterfaceCurrentSettings", "dwRatedSpeed"},
    {"deviceinterface/DeviceStatusSnmp", "Tray.eTrayID != VAL_UNSPECIFIED"},
    {"deviceinterface/FinisherDatabase", "(eFinisher == VAL_UNSPECIFIED)"},
    {"deviceinterface/FinisherDatabase", "(ePuncher == VAL_UNSPECIFIED)"},
    {"deviceinterface/JobStatus", "!pActive->JobSubmitTime.IsBlank()"},
    {"deviceinterface/JobStatus", "!pComplete->JobCompleteTime.IsBlank()"},
    {"deviceinterface/JobStatus", "pJobStatusObj"},
    {"deviceinterface/K52ColorPin", "pK52ColorPinObj"},
    {"deviceinterface/K52CustomType", "pK52CustomTypeObj"},
    {"deviceinterface/PrintWith", "m_pFeatureServices"},
    {"deviceinterface/TarvosVCDs", "m_pCapabilitiesIntegrator"},
    {"deviceinterface/TarvosVCDs", "pCapabilitiesIntegrator"},
    {"deviceinterface/TarvosVCDs", "pTarvosVCDs"},
    {"deviceinterface/ThreadedBidi", "m_eDataModelMode == NO_DATA_MODEL_REQUIRED"},
    {"deviceinterface/ThreadedBidi", "m_eUpdateMode == UPDATE_DATAMODEL_REPEATEDLY"},
    {"deviceinterface/ThreadedBidi", "pCapabilitiesIntegrator"},
    {"deviceinterface/ThreadedBidi", "pDataModelObserverInterfaces"},
    {"deviceinterface/ThreadedBidi", "pThreadedBidiObj"},
    {"deviceinterface/devicestatus", "(cachetype == DeviceStatus::Qlnk || cachetype == DeviceStatus::SNMP)"},
    {"deviceinterface/devicestatus", "(pTray->sOriginalDeviceTrayType.IsEmpty())"},
    {"deviceinterface/devicestatus", "pDeviceStatus"},
    {"environment/CForms", "Printer::IsValidHandle(hPrinter)"},
    {"environment/DeviceSettingsManager", "0 != m_apoDeviceSettings.get()"},
    {"environment/MappingData", "!csValue.IsBlank()"},
    {"environment/MappingData", "csValue.GetLength()"},
    {"environment/OperatingSystem", "csPathName.GetLength() != 0"},
    {"environment/OperatingSystem", "csPathName.GetLength() >= 4"},
    {"environment/OperatingSystem", "dwError == 18L"},
    {"environment/OperatingSystem", "iLen"},
    {"environment/OperatingSystem", "os.FileExists(sRunDllPath)"},
    {"environment/OrdanPortMonitor", "(HKeyRegistry::Hkey_First <= hKey && hKey <= HKeyRegistry::Hkey_Last)"},
    {"environment/OrdanPortMonitor", "(m_dwLastStatus != (DWORD)6L) && (m_dwLastStatus != (DWORD)87L)"},
    {"environment/PrintDriver", "!csProductUniqueId.IsEmpty()"},
    {"environment/PrintDriver", "hPrinter && lpFtOut"},
    {"environment/PrintDriver", "iFirstDot != -1"},
    {"environment/PrintDriver", "pDriverInfo->pName"},
    {"environment/PrintDriver", "pDriverInfo2 && pDriverInfo2->pConfigFile"},
    {"environment/PrintDriver", "pDriverInfo3->pDependentFiles"},
    {"environment/PrintDriverCapabilities", "!csColor.IsEmpty()"},
    {"environment/PrintDriverCapabilities", "!csPersonality.IsEmpty()"},
    {"environment/PrintDriverCapabilities", "!csValue.IsEmpty()"},
    {"environment/PrintDriverCapabilities", "iPDLType"},
    {"environment/PrintDriverCapabilities", "lpDi2"},
    {"environment/PrintDriverCapabilities", "lpDi3"},
    {"environment/PrintDriverCapabilities", "lpDi3->pDependentFiles"},
    {"environment/PrintDriverStore", "bRC || GetLastError()==122L"},
    {"environment/PrintDriverStore", "hPrintUI"},
    {"environment/PrintDriverStore", "pPrintUIEntryW"},
    {"environment/PrintDriverStore", "pdwNumDrivers"},
    {"environment/Printer", "!IsRemotePrinterConnection(hPrinter)"},
    {"environment/Printer", "IsValidHandle(hPrinter)"},
    {"environment/Printer", "cbNeeded == (pAppendedData - pEnumValues)"},
    {"environment/Printer", "dwReturnCode == 0L"},
    {"environment/Printer", "dwReturnStatus == 0L || dwReturnStatus == 5L"},
    {"environment/Printer", "i<2 || i == iMaxRetries"},
    {"environment/Printer", "i<iMaxRetries"},
    {"environment/Printer", "kpszPrinterName"},
    {"environment/Printer", "kszPrinterFeatureName"},
    {"environment/Printer", "kszPrinterName != 0"},
    {"environment/Printer", "pPrinterInfo4"},
    {"environment/Printer", "pPrinterInfo4->pPrinterName"},
    {"environment/Printer", "ppi4"},
    {"environment/PrinterCrc32Data", "!IsRemotePrinterConnection(hPrinter)"},
    {"environment/PrinterCrc32Data", "IsValidHandle(hPrinter)"},
    {"environment/PrinterCrc32Data", "kszPrinterFeatureName"},
    {"environment/PrinterInstallation", "bRC || GetLastError()==122L"},
    {"environment/ProductData", "eCompanyNameValue != VAL_UNSPECIFIED"},
    {"environment/ProductData", "eController != VAL_UNSPECIFIED"},
    {"environment/ProductData", "m_ProductFamily.GetLength()"},
    {"environment/ProductData", "m_bInitialized"},
    {"environment/ProductData", "m_bModelNameValidated"},
    {"environment/ProductData", "pAmpCmd"},
    {"environment/ProductData", "productNames.size()"},
    {"environment/ProductData", "rproductMappings.size() != 0"},
    {"environment/ProductDataFolderCleanup", "iDotOffset > 5"},
    {"environment/ProductDataUnpack", "(1 == iChildReturn)"},
    {"environment/ProductDataUnpack", "(1 == iReturn)"},
    {"environment/ProductDataUnpack", "m_ProductFamily.GetLength()"},
    {"environment/User", "bOk"},
    {"environment/User", "pFT != 0"},
    {"environment/WindowsColorSystem", "m_csPrinterName.GetLength()"},
    {"environment/XFolder", "dwLastError==2L || dwLastError==3L"},
    {"environment/XFolder", "szFolderPath && *szFolderPath"},
    {"environment/XMutex", "!m_csName.IsEmpty()"},
    {"environment/XMutex", "m_hMutex"},
    {"environment/XProcess", "(m_pi.hProcess == 0)"},
    {"environment/XProcess", "(m_pi.hThread == 0)"},
    {"environment/XProcess", "bDupeOk"},
    {"environment/XProcess", "bFoundActiveSession"},
    {"environment/XProcess", "hUserToken != ((HANDLE)(LONG_PTR)-1)"},
    {"trackwell/Localize", "fSucceeded"},
    {"trackwell/TrackerDlg", "m_pProductStringLoader != 0"},
    {"trackwell/TrackerDlgAlerts", "(vMedMimics.size() == 2)"},
    {"trackwell/TrackerDlgAlerts", "m_pDataModel"},
    {"trackwell/master", "m_pTrackerDlg"},
    {"trackwell/master", "m_pTrackerDlg != 0"},
    {"uicomponent/Containers/UINamedPaperDialogs", "m_pDialogParams"},
    {"uicomponent/Controls/UIAnimatedGifControl", "(iDelay > 4)"},
    {"uicomponent/Controls/UIAnimatedGifControl", "(iFrame > -1)"},
    {"uicomponent/Controls/UIAnimatedGifControl", "hWnd"},
    {"uicomponent/Controls/UIAnimatedGifControl", "pParam"},
    {"uicomponent/Controls/UIAnimatedGifControl", "pszResourceName"},
    {"uicomponent/Controls/UIAnimatedGifControl", "sFileName"},
    {"uicomponent/Controls/UIAnimatedGifControl", "sResourceType"},
    {"uicomponent/Controls/UIColorAdjustmentImageControl", "(lMimicRes)"},
    {"uicomponent/Controls/UITvControl", "( pNotificationBundle != 0 )"},
    {"uicomponent/GuiDll/UIData", "(pModeData != 0)"},
    {"uicomponent/GuiDll/UIDataSourceNotifications", "(m_pFeatureServices)"},
    {"uicomponent/GuiDll/UITabManager", "(m_PropertySheetWindowHandle != 0)"},
    {"uicomponent/Handlers/UIALHandler", "(m_pEventProcessor)"},
    {"uicomponent/Handlers/UIALHandler", "false"},
    {"uicomponent/Handlers/UIExceptionsAndInsertsDataSource", "(m_fExceptionsSupported)"},
    {"uicomponent/Handlers/UIExceptionsAndInsertsDataSource", "(m_fInsertsSupported)"},
    {"uicomponent/Handlers/UIMoreColorAdjustmentsHandler", "(iIndex >= 0)"},
    {"uicomponent/Handlers/UISpecialFeatureHandler", "(m_pEventProcessor)"},
    {"uicomponent/Handlers/UIStaplePositionHandler", "(m_pFeatureServices)"},
    {"uicomponent/Handlers/UITrayHandler", "(VAL_UNSPECIFIED != eTray)"},
    {"uicomponent/Handlers/UITrayMappingHandler", "dwNumBins > 0"},
    {"uicomponent/Misc/UIAdvancedFinishingCapabilityManager", "(iBindCount > 1)"},
    {"uicomponent/Misc/UIDataDrivenStringGenerator", "(apRange->GetNumberOfValues() >= 1)"},
    {"uicomponent/Misc/UIDoNotShowProcessor", "( pNotificationBundle != 0 )"},
    {"uicomponent/Misc/UIFinishingCapabilityManager", "(bIsDatabaseInitialized)"},
    {"uicomponent/Misc/UIImageRequesterFinishing", "(eCoilPunch == VAL_UNSPECIFIED)"},
    {"uicomponent/Misc/UILayoutManager", "( columnCounter < MAX_COLUMNS )"},
    {"uicomponent/Misc/UINeedsToExistOrObserveRequestProcessor",
     "((eSourceFeatureEnum == FEAT_JOB_OFFSET) || (eSourceFeatureEnum == FEAT_UI_OFFSET) || "
     "(eSourceFeatureEnum == FEAT_UI_SUBSET))"},
    {"uicomponent/Misc/UIPopupMenu", "(m_hMenu)"},
    {"uicomponent/Misc/UIPopupMenuItem", "( lpdis->CtlType == 1 )"},
    {"uicomponent/Misc/UISimpleFinishingCapabilityManager", "(bIsDatabaseInitialized)"},
    {"uicomponent/Misc/UITableDataUtility", "false"},
    {"uicomponent/Misc/fileselection/UIFileSelectionDialog", "false"},
    {"uicomponent/MoleculesCustom/UIBWAdjustmentImageMolecule", "(m_pImageControlData)"},
    {"uicomponent/MoleculesCustom/UIColorAdjustmentImageMolecule", "(m_pImageControlData)"},
    {"uicomponent/MoleculesCustom/UIColorAdjustmentsMolecule", "(iCount == 2)"},
    {"uicomponent/MoleculesCustom/UICopiesSelectionMolecule", "(apRange->GetNumberOfValues() >= 1)"},
    {"uicomponent/MoleculesCustom/UICustomSizeMolecule", "(m_pNameMolecule != 0)"},
    {"uicomponent/MoleculesCustom/UIFaxCoverSheetImageMolecule", "(m_pImageControlData)"},
    {"uicomponent/MoleculesCustom/UIImageShiftMolecule", "(iSpinCount == 4)"},
    {"uicomponent/MoleculesCustom/UIJobAccountingCodesMolecule", "(pNotification)"},
    {"uicomponent/MoleculesCustom/UIJobNotesPreferenceMolecule",
     "(m_fwcDM.GetLeafFeatureEnum() != FEAT_ANY)"},
    {"uicomponent/MoleculesCustom/UIJobNotesPreferenceMolecule",
     "(m_fwcUnspecifiedFlag.GetLeafFeatureEnum() != FEAT_ANY)"},
    {"uicomponent/MoleculesCustom/UINamedPaperSummaryMolecule", "(kpNamedPaperItem)"},
    {"uicomponent/MoleculesCustom/UINaturalLanguageListMolecule", "( vAdjustmentComponents.size() == 4 )"},
    {"uicomponent/MoleculesCustom/UINaturalLanguageListMolecule",
     "(iTotalAdjustments > lEditItemIndex && lEditItemIndex >= 0)"},
    {"uicomponent/MoleculesCustom/UINaturalLanguageListMolecule",
     "(m_lSelectedItemIndex > 0 && m_lSelectedItemIndex < lItemCount)"},
    {"uicomponent/MoleculesCustom/UINaturalLanguageListMolecule", "(m_lSelectedItemIndex >= 0)"},
    {"uicomponent/MoleculesCustom/UIPageLayoutV2Molecule", "( pNotificationBundle != 0 )"},
    {"uicomponent/MoleculesCustom/UIPaperMenuMolecule", "(pSummaryData)"},
    {"uicomponent/MoleculesCustom/UIPaperMismatchMolecule", "(m_pSummaryData != 0)"},
    {"uicomponent/MoleculesCustom/UIPaperMismatchMolecule", "(m_pTypeMismatchResolutionMolecule)"},
    {"uicomponent/MoleculesCustom/UIPasscodeHelper", "(bFoundPasscode)"},
    {"uicomponent/MoleculesCustom/UIPrintWithSelectionListMolecule", "(bItemsAreContiguous)"},
    {"uicomponent/MoleculesCustom/UIStatusMolecule", "( pNotificationBundle != 0 )"},
    {"uicomponent/MoleculesCustom/UIStatusMolecule", "(m_pSummaryData != 0)"},
    {"uicomponent/MoleculesCustom/UIStatusMolecule", "kpFeatureObserverData"},
    {"uicomponent/MoleculesCustom/UITrayMappingListViewMolecule", "iMSID > 0"},
    {"uicomponent/MoleculesCustom/UIWatermarkMolecule", "(m_pImageControlData)"},
    {"uicomponent/MoleculesCustom/UIWatermarkMolecule", "(pbi->bmiHeader.biBitCount >= 16)"},
    {"uicomponent/MoleculesCustom/UIWatermarkMolecule", "0 != bRead"},
    {"uicomponent/MoleculesCustom/UIWatermarkMolecule", "fXYRatio != 0.0"},
    {"uicomponent/MoleculesCustom/UIWatermarkMolecule", "hBitmapInfo != 0"},
    {"uicomponent/MoleculesCustom/UIWatermarkMolecule", "hr == ((HRESULT)0L)"},
    {"uicomponent/MoleculesCustom/UIWatermarkMolecule", "szFile"},
    {"uicomponent/MoleculesCustom/UIZEVOzeRecipientsMolecule", "p_oUIPopupDialog"},
    {"uicomponent/MoleculesGeneric/UIButtonBaseMolecule",
     "(m_rFeatureServices.IsFeatureSupported(SettingIdentifier(FEAT_DISPLAY_COLOR_CORRECTION)))"},
    {"uicomponent/MoleculesGeneric/UIButtonMolecule", "m_pButtonControlData"},
    {"uicomponent/MoleculesGeneric/UICheckBoxMolecule", "(rOptionData.size() >= 2)"},
    {"uicomponent/MoleculesGeneric/UIComboListBaseMolecule", "( pNotificationBundle != 0 )"},
    {"uicomponent/MoleculesGeneric/UIComboListBaseMolecule",
     "(apFeatureRef->GetFeatureRefType() == FEATURE_REF_OPTION_FEATURE)"},
    {"uicomponent/MoleculesGeneric/UIDimensionSpinMolecule",
     "(m_featureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY)"},
    {"uicomponent/MoleculesGeneric/UIMRUSummaryMolecule", "(m_pMRUControlData)"},
    {"uicomponent/MoleculesGeneric/UIMenuMolecule", "(m_pBitmapButtonControlData)"},
    {"uicomponent/MoleculesGeneric/UIMenuMolecule", "(m_pPopupMenu != 0)"},
    {"uicomponent/MoleculesGeneric/UIMenuMolecule", "m_pMenuControlData"},
    {"uicomponent/MoleculesGeneric/UINonDataModelListMolecule", "(m_pNonDataModelListControlData != 0)"},
    {"uicomponent/MoleculesGeneric/UIOptionButtonMolecule", "m_pOptionButtonControlData"},
    {"uicomponent/MoleculesGeneric/UIPickOneMolecule", "m_featureId.GetLeafFeatureEnum() != FEAT_ANY"},
    {"uicomponent/MoleculesGeneric/UIRadioBaseMolecule", "(m_featureId.GetLeafFeatureEnum() != FEAT_ANY)"},
    {"uicomponent/MoleculesGeneric/UIRangeOfIntegerMolecule", "(apRange->GetNumberOfValues() >= 1)"},
    {"uicomponent/MoleculesGeneric/UIRangeOfIntegerMolecule", "(m_pRangeOfIntegerControlData)"},
    {"uicomponent/MoleculesGeneric/UISummaryMolecule", "m_pSummaryControlData"},
    {"uicomponent/MoleculesGeneric/UITabMolecule", "(m_pTabControlData)"},
    {"uicomponent/MoleculesGeneric/UITextBaseMolecule", "(rControlData.size() == 1)"},
    {"uicomponent/NonDataModel/AnimatedGIFProgressDialog", "0"},
    {"uicomponent/NonDataModel/DeviceDiscoveryPanel", "pDDMUI->m_hWndParent"},
    {"uicomponent/NonDataModel/DeviceDiscoveryPanel", "pDeviceFound"},
    {"uicomponent/NonDataModel/DeviceDiscoveryUIMolecule", "m_pPageSizeDictionary"},
    {"uicomponent/NonDataModel/DeviceListElement", "(vMedMimics.size() == 2)"},
    {"utilities/Dictionary/Dictionary", "(!fMorePrimaryEntries)"},
    {"utilities/Dictionary/Dictionary", "(!m_vpoDictionaryIndexObjects.empty())"},
    {"utilities/Dictionary/Dictionary", "(0 != pLocalNewEntry)"},
    {"utilities/Dictionary/Dictionary", "(0 != poActualEntry)"},
    {"utilities/Dictionary/DictionaryIndexWithDuplicate", "(0 != pNewEntry)"},
    {"utilities/Dictionary/DictionaryIndexWithUnique", "(0 != pNewEntry)"},
    {"utilities/attributebytes/AttributeBytesIdFactory",
     "(AttributeBytesId::ABIDE_UNSPECIFIED != abideType)"},
    {"utilities/attributebytes/AttributeBytesIndexedList", "(0 != kpoAttributeBytesNewValueId)"},
    {"utilities/attributebytes/AttributeBytesIndexedList", "(0 != kpoOptionFeatureId)"},
    {"utilities/attributebytes/AttributeBytesIndexedList", "(0 != kpoOptionValueId)"},
    {"utilities/attributebytes/AttributeBytesValueFactory",
     "(AttributeBytesValue::ABVTE_UNSPECIFIED != abvteValueType)"},
    {"utilities/compression/CabAbstractFile", "(!IsOpen())"},
    {"utilities/compression/CabAbstractFile", "(-1 != cfhFile)"},
    {"utilities/compression/CabAbstractFile", "(0 != pcOpenFileInstance)"},
    {"utilities/compression/CabAbstractFile", "(IsOpenFileInstance( cfhFile ))"},
    {"utilities/compression/CabAbstractFile", "(csFileName.IsEmpty() || (0 != iResult))"},
    {"utilities/compression/CabAbstractFile", "(m_csPathAndFileName.IsEmpty() || (0 != iResult))"},
    {"utilities/compression/CabBufferAsFile", "(csTempFileName.GetLength() + 1 <= cbTempName)"},
    {"utilities/compression/CabBufferAsFile", "(m_fBufferIsByteBuffer)"},
    {"utilities/compression/CabFile", "(IsOpenFileInstance( cfhFile ))"},
    {"utilities/compression/CabFileObjectManager", "(0 == FindCabAbstractFile( rcCabAbstractFileToAdd ))"},
    {"utilities/configuration/CFilterStore", "(m_hPrinter != 0 && m_hPrinter != ((HANDLE)(LONG_PTR)-1))"},
    {"utilities/configuration/CFilterStore", "pdwPriority != 0"},
    {"utilities/configuration/DefaultsConfigurationManager", "(bHasFileTime)"},
    {"utilities/configuration/DefaultsConfigurationManager", "(bHasFileTimeandSize)"},
    {"utilities/configuration/XMLConfigFileManager", "(bHasFileTime)"},
    {"utilities/debuggingandexceptions/ConstraintExecutionContextStack",
     "(!m_vshpoConstraintExecutionContextStack.empty())"},
    {"utilities/debuggingandexceptions/ConstraintExecutionContextStack",
     "(m_vshpoConstraintExecutionContextStack.back().get() == shpoConstraintExecutionContextBase.get())"},
    {"utilities/debuggingandexceptions/DebugConfigUpdater", "bSetEventRet != 0"},
    {"utilities/debuggingandexceptions/DebugConfigUpdater", "m_hDebugConfigChange != 0"},
    {"utilities/debuggingandexceptions/DebugMessageCategoryHelper",
     "(posMatchingEntry != m_smapCategoryBitMaskToNamesPtr.end())"},
    {"utilities/debuggingandexceptions/DebugMessageConfiguration",
     "(0 != m_apoConfigurationKeyForWriting.get())"},
    {"utilities/debuggingandexceptions/DebugMessageConfiguration", "(lLevel >= 0)"},
    {"utilities/debuggingandexceptions/DebugMessageManager", "bSetEventRet != 0"},
    {"utilities/debuggingandexceptions/ExecutionContextStack", "(!m_vshpoExecutionContextStack.empty())"},
    {"utilities/debuggingandexceptions/ExecutionContextStack",
     "(m_vshpoExecutionContextStack.back().get() == shpoExecutionContextBase.get())"},
    {"utilities/debuggingandexceptions/OrdanException",
     "(!fForceInReleaseBuild || !fSuppressInReleaseBuild)"},
    {"utilities/debuggingandexceptions/OrdanException", "_CrtDbgReport_Called"},
    {"utilities/debuggingandexceptions/PerformanceEvents", "(fSuccess)"},
    {"utilities/debuggingandexceptions/PerformanceReporter", "!csSessionType.IsEmpty()"},
    {"utilities/debuggingandexceptions/PerformanceReporter",
     "(!poCurrentPerformanceSessionData->m_fSessionEnded)"},
    {"utilities/debuggingandexceptions/PerformanceReporter",
     "((ePerfEvent >= PE_NOT_SPECIFIED) && (ePerfEvent < PE_NO_MORE_ENUMS))"},
    {"utilities/debuggingandexceptions/PerformanceReporter", "(IsDebuggerPresent())"},
    {"utilities/debuggingandexceptions/PerformanceReporter", "(kroPerformanceScopeData.m_fScopeEnded)"},
    {"utilities/debuggingandexceptions/PerformanceReporter",
     "(roOtherPerformanceScopes.m_vpPerformanceSessionEntries.empty())"},
    {"utilities/debuggingandexceptions/ScopeDataAccumulationType",
     "(kpoPerformanceScopeData->m_fScopeEnded)"},
    {"utilities/registry/DataCache", "Printer::IsValidHandle(hPrinter)"},
    {"utilities/registry/DataCache", "m_fAssociatedWithPrinter"},
    {"utilities/registry/ProcmonDiagnosticCounter",
     "ProcmonDiagnosticCounter::FIRSTITEM < eCounter && eCounter < ProcmonDiagnosticCounter::LASTITEM"},
    {"utilities/registry/RegistryBoolDataMap", "(( 3ul ) == rsValueEntry.ve_type)"},
    {"utilities/registry/RegistryKey", "(0L == lResult)"},
    {"utilities/registry/RegistryKey", "dwStatus == (DWORD)0L"},
    {"utilities/registry/RegistryKey", "dwStatus == (DWORD)259L"},
    {"utilities/registry/RegistryKey", "dwStatus == 0L || dwStatus == 259L"},
    {"utilities/registry/RegistryKey", "hKey != HKeyRegistry::Hkey_Port_Monitor_Key"},
    {"utilities/registry/RegistryKey", "lStatus == 0L"},
    {"utilities/registry/RegistryMultiValueOperations", "(0 != pfQueryResultLocation)"},
    {"utilities/storage/ClientJobDataReaderWriter", "m_sPrintProcessorParameters.GetLength() < 1024000"},
    {"utilities/storage/DataEncrypter", "(iLength <= 30)"},
    {"utilities/storage/LowRightsStorage",
     "(HKeyRegistry::Hkey_First <= hKeyToUse && hKeyToUse <= HKeyRegistry::Hkey_Last)"},
    {"utilities/storage/LowRightsStorage", "(pszDataName != 0 && *pszDataName != L'\\0')"},
    {"utilities/storage/LowRightsStorage", "(pszValueName != 0 && *pszValueName != L'\\0')"},
    {"utilities/storage/MRUReaderWriter", "(m_fIsInitialized)"},
    {"utilities/textresources/ProductStringLoader",
     "((eValue != VAL_NEUTRAL_GRAY_PURE_BLK) && (eValue != VAL_NEUTRAL_GRAY_COMPOSITE))"},
    {"utilities/textresources/ProductStringLoader", "(eValue >= VAL_FIRST_DYNAMIC_ENUM_VALUE)"},
    {"utilities/textresources/ProductStringLoader", "csReturn.IsEmpty() == false"},
    {"utilities/textresources/TextResourceLoader", "m_oLoadedDlls.size()"},
    {"utilities/textresources/TextResourceLoader", "pIterator != m_oLoadedLanguages.end()"},
    {"utilities/textresources/TextResourceLoaderStrings", "pIterator != m_oLoadedDlls.end()"},
    {"utilities/textresources/TextResourceLoaderUnpack", "(1 == iReturn || errorCode == 32)"},
    {"utilities/textresources/TextResourceLoaderUnpack", "(1 == iReturn)"},
    {"utilities/utilitiesdll/ByteBuffer", "(!fAssertIfInvalid)"},
    {"utilities/utilitiesdll/ByteBuffer", "(0 != iNumCharsNeeded)"},
    {"utilities/utilitiesdll/ByteBuffer", "(klpkbSrc != 0)"},
    {"utilities/utilitiesdll/CXString", "(m_pchData[nNewLength] == '\\0')"},
    {"utilities/utilitiesdll/CXString", "0 != iResult"},
    {"utilities/utilitiesdll/CXString", "XfcIsValidString(lpszFormat)"},
    {"utilities/utilitiesdll/CXString", "bRet"},
    {"utilities/utilitiesdll/CXString", "mbstr == 0 || result <= (int)count"},
    {"utilities/utilitiesdll/CXString", "nDestActualLenChars == nDestActualLenBytes/2"},
    {"utilities/utilitiesdll/CXString", "nFirst + nCount <= GetData()->nDataLength"},
    {"utilities/utilitiesdll/CXString", "nIndex >= 0"},
    {"utilities/utilitiesdll/CXString", "nPrecision >= 0"},
    {"utilities/utilitiesdll/CXString", "nWidth >= 0"},
    {"utilities/utilitiesdll/CXString", "wcstr == 0 || result <= (int)count"},
    {"utilities/utilitiesdll/FileAccessControl", "dwLastError == 0L"},
    {"utilities/utilitiesdll/FileAccessControl", "m_hObject != ((HANDLE)(LONG_PTR)-1)"},
    {"utilities/utilitiesdll/FileAccessControl", "pSID != 0"},
    {"utilities/utilitiesdll/FixedBlockSizeMemoryPool", "(m_iState == FBSMPI_INITIALIZED)"},
    {"utilities/utilitiesdll/FixedBlockSizeMemoryPool", "m_oMemoryPool.ContainsAvailableFreeBlocks()"},
    {"utilities/utilitiesdll/GenericCache",
     "(0 == uiMaxCacheEntries) || ((uiNumEntriesToPrune > 0) && (uiNumEntriesToPrune <= uiMaxCacheEntries))"},
    {"utilities/utilitiesdll/GenericCache", "(iterItemOfInterest != m_oGenericCache.end())"},
    {"utilities/utilitiesdll/GenericCache", "m_uiMaxCacheEntries > 0"},
    {"utilities/utilitiesdll/ImpersonateMainSessionUserWrapper", "bFoundActiveSession"},
    {"utilities/utilitiesdll/ImpersonateMainSessionUserWrapper", "bSuccess"},
    {"utilities/utilitiesdll/MarrowEncryption", "csPassword.IsBlank() == false"},
    {"utilities/utilitiesdll/MarrowEncryption", "pDataIn"},
    {"utilities/utilitiesdll/MemoryPoolManager", "(m_iState == DDOA_INITIALIZED)"},
    {"utilities/utilitiesdll/MouseCursor", "(0 != hNewCursor)"},
    {"utilities/utilitiesdll/MouseCursor", "(0 != m_hOriginalCursor)"},
    {"utilities/utilitiesdll/Number", "!(m_scsDecimalPoint.IsEmpty())"},
    {"utilities/utilitiesdll/Number", "(!fIsHexFormat)"},
    {"utilities/utilitiesdll/Number", "((!fHadPrefix && !fIsNegative) || !csWorkingString.IsEmpty())"},
    {"utilities/utilitiesdll/Number",
     "(((iNumberSignPrefixLocation == -1) || (iNumberSignPrefixLocation == 0)))"},
    {"utilities/utilitiesdll/Number", "((iNextDigit >= 0) && (iNextDigit <= 15))"},
    {"utilities/utilitiesdll/Number", "(0 == iMinusSignLocation)"},
    {"utilities/utilitiesdll/Number", "(1 == csWorkingString.Replace( kcsMinusSign, kcsEmptyString ))"},
    {"utilities/utilitiesdll/Number", "(1 == iNumReplaced)"},
    {"utilities/utilitiesdll/Number", "(i64DecimalPortion <= 2147483647)"},
    {"utilities/utilitiesdll/OrdanUtilities", "(mbszDestination == 0) || (iResult <= (int)cbMultiByte)"},
    {"utilities/utilitiesdll/OrdanUtilitiesBase64", "!bOverflow"},
    {"utilities/utilitiesdll/OrdanUtilitiesBase64",
     "*pnDestLen >= Base64EncodeGetRequiredLength(nCbSrcLen, dwFlags)"},
    {"utilities/utilitiesdll/OrdanUtilitiesBase64", "szSrc"},
    {"utilities/utilitiesdll/OrdanUtilitiesDiagnostics", "(!csConstarintVerboseFeaturelist.IsEmpty())"},
    {"utilities/utilitiesdll/OrdanUtilitiesLogon", "(pLowRightsStorage != 0)"},
    {"utilities/utilitiesdll/OrdanUtilitiesPrinterNames", "!csPrinterName.IsEmpty()"},
    {"utilities/utilitiesdll/OrdanUtilitiesPrinterNames", "Printer::IsValidHandle(hPrinter)"},
    {"utilities/utilitiesdll/OrdanUtilitiesPrinterNames", "iSlash != -1"},
    {"utilities/utilitiesdll/OrdanUtilitiesPrinterNames", "pUncName"},
    {"utilities/utilitiesdll/PopupMenu", "(m_hMenu)"},
    {"utilities/utilitiesdll/PopupMenuItem", "( lpdis->CtlType == 1 )"},
    {"utilities/utilitiesdll/RegistryAccessControl", "m_hObject != ((HANDLE)(LONG_PTR)-1)"},
    {"utilities/utilitiesdll/ResourceAccessControl", "0L == rdwResultOut"},
    {"utilities/utilitiesdll/ResourceAccessControl", "bOK"},
    {"utilities/utilitiesdll/ResourceAccessControl", "bSidOk && pSid != 0"},
    {"utilities/utilitiesdll/ResourceAccessControl", "dwError==0L"},
    {"utilities/utilitiesdll/ResourceAccessControl", "m_hObject != ((HANDLE)(LONG_PTR)-1)"},
    {"utilities/utilitiesdll/ResourceAccessControl", "pOldDacl"},
    {"utilities/utilitiesdll/SetThreadTokenWrapper", "Printer::IsValidHandle(hUserToken)"},
    {"utilities/utilitiesdll/SetThreadTokenWrapper", "fResult"},
    {"utilities/utilitiesdll/ThreadTokenManager", "GetLastError() == 1008L || GetLastError() == 5L"},
    {"utilities/utilitiesdll/UserMessage", "!m_csTitle.IsEmpty()"},
    {"utilities/utilitiesdll/UtilitiesDllPerThreadStorage",
     "(!fAllocatedObjectsInVector || (1 == UtilitiesDllPerThreadStorage::m_vpoAllocatedObjects.size() && "
     "(*UtilitiesDllPerThreadStorage::m_vpoAllocatedObjects.begin() == poUtilitiesDllPerThreadStorage)))"},
    {"utilities/utilitiesdll/UtilitiesDllPerThreadStorage", "(0L == dwGetValueLastError)"},
    {"utilities/utilitiesdll/UtilitiesDllPerThreadStorage",
     "(UtilitiesDllPerThreadStorage::m_vpoAllocatedObjects.end() != iterObjectToRemove)"},
    {"utilities/utilitiesdll/UtilitiesDllPerThreadStorage", "(fSuccess)"},
    {"utilities/utilitiesdll/UtilitiesDllPerThreadStorage", "(gdwUtilitiesTlsData != ((DWORD)0xFFFFFFFF))"},
    {"utilities/utilitiesdll/UtilitiesDllPerThreadStorage",
     "0 != poUtilitiesDllPerThreadStorageOnOtherThread"},
    {"utilities/xmlparser/MicrosoftDomElement", "fCorrectDerivedClass"},
    {"utilities/xmlparser/MicrosoftDomNode", "fCorrectDerivedClass"},
    {"utilities/xmlparser/XmlOutputByteBufferCallback", "(0 != klpbOutput)"},
    {"utilitiesstaticlib/DllDelayLoader", "(0 != hLib)"},
    {"utilitiesstaticlib/DllDelayLoader", "(0 != pdli->szDll)"},
    {"workflow/Universal/UniversalWorkflow", "(0 != kpoDataSourceProvider)"},
    {"workflow/Universal/UniversalWorkflow", "m_pGetMsFeatureManagerPtr != 0"},
};

// The parts of a call's brackets at their own level, as offsets.
std::vector<std::pair<size_t, size_t>> ArgumentSpans(const std::string& krstrCode, size_t kiOpen) {
  // Each pair is a half-open range: the first offset is the argument's first character, the second
  // is the comma or closing bracket after it. For "F(a, b)" with the bracket at 1 the result is
  // (2,3) and (4,6). The second range still holds the blank before b, which Stringized trims
  // later.
  std::vector<std::pair<size_t, size_t>> v;
  // Zero can serve as the mark for "no closing bracket", because a closing bracket comes after its
  // opening one and so cannot stand at offset 0.
  size_t iClose = 0;
  // Only the closing offset is wanted here, so the returned text is dropped. Working with offsets
  // instead of text lets the caller cut the same argument out of the other rendering of the
  // source, where its characters may differ.
  Bracketed(krstrCode, kiOpen, &iClose);
  // An unclosed call yields no spans at all. Callers therefore compare the argument's index with
  // the number of spans before they use one.
  if (iClose == 0) return v;
  // Counts brackets opened inside the call and not yet closed, so in "F(g(a, b), c)" the comma
  // between a and b is met at depth 1 and does not split, while the one before c is met at depth 0
  // and does.
  int iDepth = 0;
  // The first argument starts right after the opening bracket. Empty brackets still give one span,
  // an empty one: "F()" yields (2,2).
  size_t iStart = kiOpen + 1;
  // The loop includes the closing bracket itself, because that is where the last argument ends;
  // stopping one short would lose it.
  for (size_t i = kiOpen + 1; i <= iClose; ++i) {
    const char kc = krstrCode[i];
    // Round, curly and square brackets all protect the commas inside them. Angle brackets are not
    // counted, since they cannot be told from comparisons here, so a comma between template
    // arguments splits the text just as it does for the preprocessor.
    if (i < iClose && (kc == '(' || kc == '{' || kc == '[')) ++iDepth;
    // The call's own closing bracket is left out of the count; it has no partner in this loop and
    // would take the depth below zero.
    if (i < iClose && (kc == ')' || kc == '}' || kc == ']')) --iDepth;
    // Quotes mean nothing to this test, so a comma inside a literal would split as well. That is
    // why callers pass the rendering meant for finding code and take only the offsets to the one
    // that still has the literals' text.
    if (i == iClose || (kc == ',' && iDepth == 0)) {
      // The end offset is the separator's own place, so the difference of the two offsets is the
      // argument's length and can go straight into substr.
      v.emplace_back(iStart, i);
      // After the closing bracket this value is no longer used, as the loop ends there.
      iStart = i + 1;
    }
  }
  // The order is that of the call, so index 0 is the condition of an X_ASSERT and index 1 the
  // words given to an X_ASSERT_AS.
  return v;
}

// The text as the preprocessor's # makes it: each run of white space one
// blank, none at either end.
std::string Stringized(const std::string& krstr) {
  // Built anew instead of edited in place, because the result is usually shorter than the argument
  // and the caller's offsets must keep pointing into the unchanged source.
  std::string str;
  // Tells whether the last character written was a blank. It can start as false because the text
  // has been trimmed, so the first character met is not one to be dropped.
  bool fBlank = false;
  // Trimming first takes care of both ends, which leaves the loop with inner runs only. The text
  // "a   ==\n      b " becomes "a == b". Other characters pass unchanged, backslashes included:
  // '\0' in a source stays the four characters that are written there.
  for (char c : Trim(krstr)) {
    // Line ends count as white space, so a condition spread over several source lines reads as one
    // line, and a carriage return before a newline joins the same run.
    const bool kfSpace = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    // Drops the second and later characters of a run. The first one has already been written as a
    // blank, whichever white space character it was.
    if (kfSpace && fBlank) continue;
    // A tab or a line end is turned into a plain blank here, so the result does not depend on how
    // the source is indented or wrapped.
    str += kfSpace ? ' ' : c;
    // Has to follow the write, because the test above asks about the previous character, not the
    // present one.
    fBlank = kfSpace;
  }
  // Text of nothing but white space gives an empty string.
  return str;
}

// A string literal's text (u"..." or "...", and the literals that follow it,
// joined as the compiler joins them), or nothing.
bool LiteralText(const std::string& krstr, std::string& rstr) {
  // The text is appended to below, so anything left from an earlier use has to go first. After a
  // false return the string may hold the part read so far, and the caller must not use it.
  rstr.clear();
  // Separates an argument with no literal, which is refused, from the literal "", which is
  // accepted and gives empty text.
  bool fAny = false;
  // The loop has no step of its own: each branch moves on by what it has used up, one character
  // for white space and a whole literal otherwise.
  for (size_t i = 0; i < krstr.size();) {
    // The cast matters because isspace is defined only for values of unsigned char and EOF, and a
    // plain char above 127 can be negative.
    if (std::isspace(static_cast<unsigned char>(krstr[i])) != 0) {
      // White space between literals adds nothing to the text. A check given as "(r != " on one
      // line and "0)" on the next comes out as "(r != 0)", with the blank that stands inside the
      // first literal.
      ++i;
      continue;
    }
    // The prefix counts only when a quote follows directly, so a name that begins with u is
    // refused by the next test. The size is checked before the second character is read.
    if (krstr[i] == 'u' && i + 1 < krstr.size() && krstr[i + 1] == '"') ++i;
    // Anything that is not a literal makes the whole argument fail: a variable, a number, a
    // parameter's declaration, or #cond in a macro's body. This keeps calls whose words are worked
    // out elsewhere from adding half a text.
    if (krstr[i] != '"') return false;
    // A backslash is dropped and the character after it is taken as it stands, so an escaped quote
    // does not end the literal. XDebugPadManager's report, written with \" around the window's
    // name, thus gives !FindWindowW(L"MfxTraceWindow", 0). If the backslash is the last character,
    // the read lands on the string's terminating zero, which std::string permits, and the index
    // ends past the size.
    for (++i; i < krstr.size() && krstr[i] != '"'; ++i) rstr += krstr[i] == '\\' ? krstr[++i] : krstr[i];
    // The text ran out before a closing quote came, so this is no complete literal. The comparison
    // is "at or beyond" because a final backslash moves the index one further than the size.
    if (i >= krstr.size()) return false;
    // Steps over the closing quote; otherwise the next round would take it for the opening of
    // another literal.
    ++i;
    // One literal is enough for success, but the loop goes on, since later literals have to be
    // joined and any other code after them still makes the argument fail.
    fAny = true;
  }
  // False here means that the argument was empty or held only white space.
  return fAny;
}

// Whether the place lies in a macro's definition (its lines continued with
// a backslash).
bool InDefinition(const std::string& krstrCode, size_t kiAt) {
  // Finds the line end before the given place, which must itself not be a line end: the length
  // worked out in the last statement would then wrap around. Callers pass the offset of a call's
  // name, which meets this.
  size_t iStart = krstrCode.rfind('\n', kiAt);
  // Climbs one line for each round. It stops when there is no earlier line end, or when the line
  // end is the text's first character and so has no line before it to carry a backslash.
  while (iStart != std::string::npos && iStart > 0) {
    // Moves back from the line end to the last character of the line above that is neither a blank
    // nor a carriage return, so that the backslash is found in files with either kind of line end.
    size_t iBefore = iStart;
    while (iBefore > 0 && (krstrCode[iBefore - 1] == ' ' || krstrCode[iBefore - 1] == '\r')) --iBefore;
    // Without a backslash the line above is complete, and the line being looked at is the first of
    // its statement. The test for zero comes first because the character before offset 0 cannot be
    // read.
    if (iBefore == 0 || krstrCode[iBefore - 1] != '\\') break;
    // The search starts at the backslash, which lies before the line end just handled, so each
    // round moves towards the start and the loop must end.
    iStart = krstrCode.rfind('\n', iBefore - 1);
  }
  // With no line end in front, the line begins at offset 0; otherwise it begins just after the
  // line end.
  const size_t kiLine = iStart == std::string::npos ? 0 : iStart + 1;
  // Searching backwards from offset 0 looks at that one place only, so this asks whether the text
  // starts with "#define". For "#define A(c) \" followed by a line with "X_ASSERT(c)", the climb
  // goes from the second line to the first and the answer is yes. The macro's own name after
  // "#define" counts as inside too, and ReportedConditions relies on that.
  return Trim(krstrCode.substr(kiLine, kiAt - kiLine)).rfind("#define", 0) == 0;
}

// The text with each word that names a parameter put in its argument's place.
std::string Substituted(const std::string& krstr, const std::vector<std::string>& krvParameters,
                        const std::vector<std::string>& krvArguments) {
  // The result is built in a single pass and inserted arguments are not looked at again, so an
  // argument that happens to contain another parameter's name stays as the call gave it.
  std::string str;
  // Like the literal reader, this loop has no step in its head: it moves by one character outside
  // words and by a whole word inside them.
  for (size_t i = 0; i < krstr.size();) {
    // Operators, brackets and blanks are copied as they are, so the spacing of the condition
    // survives the substitution.
    if (!IsWordCharacter(krstr[i])) {
      str += krstr[i++];
      continue;
    }
    // Takes the whole word before comparing it, so a parameter named cond is not replaced inside
    // condition. The word has at least one character here, which guarantees progress.
    size_t j = i;
    while (j < krstr.size() && IsWordCharacter(krstr[j])) ++j;
    // The comparison is by exact spelling. With the parameters Type and member and the arguments
    // Index and m_poIndex, "(0 != member)" becomes "(0 != m_poIndex)", while 0 is passed through
    // because no parameter has that name.
    const std::string kstrWord = krstr.substr(i, j - i);
    // A linear search is enough for the short lists of macro parameters.
    const auto kit = std::find(krvParameters.begin(), krvParameters.end(), kstrWord);
    // For a word that is no parameter this equals the number of parameters. That value must not be
    // used as an index, so the next statement asks about the iterator first.
    const size_t kiParameter = static_cast<size_t>(kit - krvParameters.begin());
    // A parameter for which the call gives no argument keeps its own name instead of reading past
    // the end of the arguments. This can happen because the two lists are cut from different
    // places, the definition and the call, and nothing makes their lengths agree.
    str += kit != krvParameters.end() && kiParameter < krvArguments.size() ? krvArguments[kiParameter]
                                                                           : kstrWord;
    // Continues behind the word in the original text, not behind the argument that took its place.
    i = j;
  }
  return str;
}

// Tells whether a condition depends on the arguments of the macro it stands in. Such a text is not
// what a report would show, since the preprocessor has put the argument in by then. With no
// parameters the answer is false, so ordinary code outside macros passes straight through.
bool NamesAParameter(const std::string& krstr, const std::vector<std::string>& krvParameters) {
  // Each parameter is replaced by a control character that source text does not contain, so a
  // single replacement is enough to make the result differ. Using as many markers as parameters
  // matters: Substituted leaves a parameter without an argument unchanged, and it would then go
  // unnoticed.
  return Substituted(krstr, krvParameters, std::vector<std::string>(krvParameters.size(), "\x01")) != krstr;
}

// The conditions a source's failed checks report.
std::set<std::string> ReportedConditions(const std::string& krstrSource) {
  // The rendering used for finding things: calls, brackets, commas and definitions are located
  // here. A name or bracket that stands only in a comment must not count as code.
  const std::string kstrCode = CodeOnly(krstrSource);
  // The rendering used for cutting out text, where the words inside literals can be read. Offsets
  // found in the first rendering are applied to this one without any conversion, so both calls
  // must keep every character at its place.
  const std::string kstrText = CodeOnly(krstrSource, true);
  // Maps a macro's name to the index of the argument that its report shows as the condition. It
  // starts with the macros that turn their own first argument into text, and the first pass adds
  // those macros of this source that merely hand a parameter on to one already listed.
  std::map<std::string, size_t> mapStringizing = {{"X_ASSERT", 0}, {"X_VERIFY", 0}, {"X_ASSERT_NOSTACK", 0}};
  // These take the report's words as their second argument instead of deriving them from code. The
  // names are compared without regard to class or signature, so unrelated calls or declarations of
  // the same name are met too; they drop out later because their second argument is not a literal.
  const std::set<std::string> koWordsGiven = {"X_ASSERT_AS", "X_VERIFY_AS",   "ORDAN_CHECK_FAIL_",
                                              "Fail",        "ReportFailure", "ProcessFailedAssertion"};
  // The list is used by both passes, and the first pass leans on its order: the calls have to come
  // in source order for the search of a macro's body to stop at the next definition, and for a
  // macro to know the ones defined before it.
  const std::vector<Call> kvCalls = CallsOf(kstrCode);
  // A macro's check whose condition names its parameters: the words its
  // calls give, put in their places.
  struct Template {
    // The condition as the macro's body has it, with parameter names still in it, for example "(0
    // != member)". White space is already evened out, so only words have to be exchanged at a
    // call.
    std::string strCondition;
    // The names in the order of the definition, which is what ties them to a call's arguments by
    // position. They are kept with the condition because the second pass no longer looks at the
    // definition.
    std::vector<std::string> vParameters;
  };
  // A list for each macro, since one body may hold several checks, and each call of the macro then
  // reports all of them.
  std::map<std::string, std::vector<Template>> mapTemplates;
  // A macro of the source that passes a parameter on as a check's condition.
  for (const Call& krCall : kvCalls) {
    // Looks for the nearest definition at or before this name. A macro's head looks like a call, a
    // name followed by a bracket, so heads are found in the same list as real calls.
    const size_t kiDefine = kstrCode.rfind("#define", krCall.iAt);
    // Only a head has nothing but white space between "#define" and the name; 7 is the length of
    // "#define". For a check inside the body that stretch holds the macro's name and more, so it
    // is skipped. The test for npos must come first, since the sum after it would wrap.
    if (kiDefine == std::string::npos ||
        !Trim(kstrCode.substr(kiDefine + 7, krCall.iAt - kiDefine - 7)).empty())
      continue;
    // The end of the parameter list. Whatever follows it within the definition is the body, which
    // the inner loop searches.
    size_t iClose = 0;
    // For "CHECK_OR_ZERO_(cond, ...)" this gives cond and the dots. The dots are no word, so they
    // are not matched by a substitution, and a body's __VA_ARGS__ stays as it is.
    const std::vector<std::string> kvParameters = Split(Bracketed(kstrCode, krCall.iOpen, &iClose));
    // Walks all calls of the source again for each macro found and picks out those in its body.
    // The cost grows with macros times calls, which is small for single source files.
    for (const Call& krInner : kvCalls) {
      // Passes over everything before the body, the head included, and over code outside
      // definitions. Code after the macro but before the next one is skipped here and does not end
      // the loop.
      if (krInner.iAt <= iClose || !InDefinition(kstrCode, krInner.iAt)) continue;
      // Once another definition lies between the parameter list and this call, the later calls
      // belong to other macros as well. When no further definition exists, find returns npos, the
      // largest value, so the comparison is false and the search goes on.
      if (kstrCode.find("#define", iClose) < krInner.iAt) break;  // the next definition's
      // Taken from the rendering for finding code, because these arguments are only compared with
      // parameter names and are not put into a report.
      const std::vector<std::string> kvArguments = Split(Bracketed(kstrCode, krInner.iOpen));
      // Picks a condition that mentions a parameter without being one, such as (0 != member). A
      // bare parameter is handled by the loop below, and a condition without parameters needs no
      // entry, because the second pass reports it where it stands. The check for an empty list
      // protects the reads of element 0.
      if (mapStringizing.count(krInner.strName) != 0 && !kvArguments.empty() &&
          std::find(kvParameters.begin(), kvParameters.end(), kvArguments[0]) == kvParameters.end() &&
          NamesAParameter(kvArguments[0], kvParameters)) {
        // The condition is needed from the other rendering this time, with its literals readable,
        // so its place is worked out again as offsets.
        const std::vector<std::pair<size_t, size_t>> kvSpans = ArgumentSpans(kstrCode, krInner.iOpen);
        // In the second test the body of LAZY_ leaves the text "(0 != member)" with the parameters
        // Type and member. Nothing is reported yet; the text waits until a call supplies
        // m_poIndex.
        mapTemplates[krCall.strName].push_back(
            {Stringized(kstrText.substr(kvSpans[0].first, kvSpans[0].second - kvSpans[0].first)),
             kvParameters});
      }
      // Handles a parameter passed on whole, either as the first argument of a known check or as
      // #name in second place of ORDAN_CHECK_FAIL_. Here X_VERIFY(cond, __VA_ARGS__) puts
      // CHECK_OR_ZERO_ into the map with index 0. Because the map grows during this pass, a macro
      // built on CHECK_OR_ZERO_ is recognized too when it is defined further down. An entry
      // already present is kept, so the built-in ones stay at 0.
      for (size_t i = 0; i < kvParameters.size(); ++i)
        if ((mapStringizing.count(krInner.strName) != 0 && !kvArguments.empty() &&
             kvArguments[0] == kvParameters[i]) ||
            (krInner.strName == "ORDAN_CHECK_FAIL_" && kvArguments.size() > 1 &&
             kvArguments[1] == "#" + kvParameters[i]))
          mapStringizing.emplace(krCall.strName, i);
    }
  }
  // A set, because the same condition may be checked in several places of a source and the tests
  // ask only whether it is reported.
  std::set<std::string> o;
  // This second walk has to wait until the first is complete: a call can then be judged with all
  // of the source's macros known. Each call goes through three independent tests, for a condition
  // argument, for a stored template and for words given as a literal.
  for (const Call& krCall : kvCalls) {
    // In a macro's definition a condition is the macro's own words unless
    // it is one of the macro's parameters (its calls give that one).
    std::vector<std::string> vParameters;
    // Outside a definition the parameter list stays empty, and an empty list makes the tests below
    // accept the condition as it is.
    if (InDefinition(kstrCode, krCall.iAt)) {
      // The definition this call lies in, or the one whose head it is. Since InDefinition has just
      // said yes, there is one to be found.
      const size_t kiDefine = kstrCode.rfind("#define", krCall.iAt);
      // The first bracket after "#define" is taken as the start of the parameter list, so for a
      // macro with parameters this is the bracket behind its name.
      const size_t kiOpen = kstrCode.find('(', kiDefine);
      // Equality is allowed for the sake of the macro's own head, whose bracket is this very one.
      // Its arguments are then the parameters themselves, so "cond" in the head of CHECK_OR_ZERO_
      // is seen to name a parameter and is not taken for a reported condition.
      if (kiOpen <= krCall.iOpen) vParameters = Split(Bracketed(kstrCode, kiOpen));
    }
    // Computed once and used by all three tests. The offsets come from the code rendering and are
    // applied to the text rendering.
    const std::vector<std::pair<size_t, size_t>> kvSpans = ArgumentSpans(kstrCode, krCall.iOpen);
    // The argument's index is checked against the number of spans, so a call with too few
    // arguments, or one whose brackets are not closed, adds nothing instead of reading out of
    // range.
    if (const auto kit = mapStringizing.find(krCall.strName);
        kit != mapStringizing.end() && kit->second < kvSpans.size()) {
      // Outer brackets written by the caller stay part of the text: X_ASSERT(( p->x == 1 ), u"")
      // gives "( p->x == 1 )", with the blanks inside the inner pair kept.
      const std::string kstr = Stringized(kstrText.substr(
          kvSpans[kit->second].first, kvSpans[kit->second].second - kvSpans[kit->second].first));
      // In a macro's body "cond" is left out, and the call CHECK_OR_ZERO_((0 == i), u"i") supplies
      // "(0 == i)" instead. A body's condition that names no parameter is inserted from here:
      // X_ASSERT(m_p != 0) in CHECK_ENTRY_ reports "m_p != 0", even though the macro is not called
      // in that source.
      if (!NamesAParameter(kstr, vParameters)) o.insert(kstr);
    }
    // The empty parameter list keeps the macro's own head out. Otherwise the head of LAZY_, read
    // as a call with the arguments Type and member, would put "(0 != member)" back in under its
    // parameter names.
    if (const auto kit = mapTemplates.find(krCall.strName);
        kit != mapTemplates.end() && vParameters.empty()) {
      // Filled with every argument, not just those the condition uses, because parameters and
      // arguments are matched by position.
      std::vector<std::string> vArguments;
      // Each argument gets the same treatment of white space as a condition. The template was
      // evened out before, so the combined text needs no further pass.
      for (const auto& krSpan : kvSpans)
        vArguments.push_back(Stringized(kstrText.substr(krSpan.first, krSpan.second - krSpan.first)));
      // LAZY_(Index, m_poIndex) goes through here: member is the second parameter, m_poIndex the
      // second argument, and the set gains "(0 != m_poIndex)".
      for (const Template& krTemplate : kit->second)
        o.insert(Substituted(krTemplate.strCondition, krTemplate.vParameters, vArguments));
    }
    // Receives the joined literal and is inserted only if LiteralText succeeds, so a partly read
    // text is not reported.
    std::string str;
    // The order of the tests matters: the name first, then that a second argument exists, then its
    // reading. X_ASSERT_AS(q != nullptr, "(0 != q)", u"q") adds "(0 != q)". Its first argument is
    // left out because X_ASSERT_AS is not in the map of stringizing macros. A second argument such
    // as #cond is refused here and was dealt with in the first pass.
    if (koWordsGiven.count(krCall.strName) != 0 && kvSpans.size() > 1 &&
        LiteralText(kstrText.substr(kvSpans[1].first, kvSpans[1].second - kvSpans[1].first), str))
      o.insert(str);
  }
  // Sources without checks give an empty set, which is no error here; the test decides what it
  // expected to find.
  return o;
}

}  // namespace

// The comparison runs one way: each row must be found in its source, while a condition that a
// source reports and the table lacks does not fail the test. When a check's condition is reworded
// in the code, its row has to change with it.
TEST(AssertionConditionTextsTest, EachCheckReportsItsConditionInTheSystemsWords) {
  // The test reads the source tree itself, so that tree must be present where the test runs; it
  // does not depend on the checked code being linked in.
  const std::filesystem::path kRoot(ordantest::SourceDir());
  // Keeps the scan's result for each source name, so the files are read once however many rows
  // they have. The eleven rows of utilities/utilitiesdll/CXString share one scan. Thanks to the
  // map, rows of one source need not stand next to each other.
  std::map<std::string, std::set<std::string>> mapReported;
  // Expectations that fail do not stop the loop, so one run lists all rows that no longer match.
  for (const ReportedCondition& kr : kaConditions) {
    // Adds the source's name to any failure reported in this round, including one that comes from
    // code called here. The trace ends with the loop's body.
    SCOPED_TRACE(kr.pszSource);
    // Not const, because it is pointed at the new entry when the source has not been scanned yet;
    // the check at the end then works the same for both cases.
    auto it = mapReported.find(kr.pszSource);
    // Only the first row of a source gets in here.
    if (it == mapReported.end()) {
      // Collects from both files of the source before it is stored, so that a row need not say
      // whether its check stands in the .cpp or in the .h.
      std::set<std::string> o;
      // Set by either extension. A source that has only one of the two files is therefore fine.
      bool fFound = false;
      // The two files are scanned one after the other, not as one text. A macro defined in the
      // header is thus known while the header is scanned, but not while the .cpp is, and a
      // condition passed through such a macro in the .cpp is not recognized.
      for (const char* pszExtension : {".cpp", ".h"}) {
        // The extension is appended to the name as text, which leaves any dot in the name alone,
        // where replacing an extension would not.
        const std::filesystem::path kPath = kRoot / (std::string(kr.pszSource) + pszExtension);
        // A missing file is skipped without a failure at this point, since its partner may exist.
        if (!std::filesystem::exists(kPath)) continue;
        // Set when the file exists, whatever the scan finds in it, so a source without checks is
        // told apart from a source that is not there.
        fFound = true;
        // The temporary set returned by the call lives until the loop ends, because the range
        // expression itself is that set. Conditions reported by both files fall together.
        for (const std::string& krstr : ReportedConditions(Read(kPath))) o.insert(krstr);
      }
      // A failed expectation here does not leave the test. A source that has been moved gives this
      // message once and then one more failure for each of its rows, since its set is empty.
      EXPECT_TRUE(fFound) << "no source " << kr.pszSource;
      // Stored even when nothing was found, so a missing source is not searched for again at its
      // next row. The local set is moved and must not be used after this.
      it = mapReported.emplace(kr.pszSource, std::move(o)).first;
    }
    // A set holds an entry at most once, so the count is 1 for a reported condition and 0 for a
    // missing one, and it does not say how often the source checks it.
    EXPECT_EQ(it->second.count(kr.pszCondition), 1u)
        << "\"" << kr.pszCondition << "\" is not reported by " << kr.pszSource;
  }
}

// The scan reads a condition as the preprocessor gives it, through a macro
// of the source, and the words given in its place; comments are no text.
TEST(AssertionConditionTextsTest, TheScanReadsConditionsAsTheReportsGiveThem) {
  // Each line of the made-up source tests one way to a condition: a macro that passes its
  // parameter on, one with a condition of its own, one whose condition contains a parameter, a
  // plain check, a check with a line break and a comment inside, and words given in one literal or
  // two. The macros stand on single lines, so continued definitions are not exercised here. The
  // comma in u"a, b" must not be taken for the end of an argument.
  const std::set<std::string> ko = ReportedConditions(
      "#define CHECK_OR_ZERO_(cond, ...) do { if (!(cond)) { X_VERIFY(cond, __VA_ARGS__); return 0; } } "
      "while (0)\n"
      "#define CHECK_ENTRY_() X_ASSERT(m_p != 0)\n"
      "#define LAZY_(Type, member) Type* Get##Type() { X_ASSERT((0 != member), u\"\" #Type); return member; "
      "}\n"
      "LAZY_(Index, m_poIndex)\n"
      "void F() {\n"
      "  X_ASSERT(( p->x == 1 ), u\"\");\n"
      "  X_VERIFY(a   ==\n      b /* the two */, u\"a, b\");\n"
      "  CHECK_OR_ZERO_((0 == i), u\"i\");\n"
      "  X_ASSERT_AS(q != nullptr, \"(0 != q)\", u\"q\");\n"
      "  X_VERIFY_AS(r, \"(r != \"\n      \"0)\");\n"
      "}\n");
  // Comparing whole sets makes surplus texts fail as well, unlike the table test. The seven
  // entries leave out "cond" and "(0 != member)", which stand only for arguments, and also "q !=
  // nullptr" and "r", the code whose place is taken by the words given. The comment between b and
  // the comma has vanished, and the line break in front of b has become one blank.
  EXPECT_EQ(ko, (std::set<std::string>{"m_p != 0", "(0 != m_poIndex)", "( p->x == 1 )", "a == b", "(0 == i)",
                                       "(0 != q)", "(r != 0)"}));
}
