// The forms database and the model's page sizes, tied while a model
// integrates the instance: the model's standard sizes become printer forms
// (in the spooler only), and every platform form gives a model size its
// paper id and form name, or becomes a size of its own; the paper cache ties
// them without enumerating the forms.
#include <vector>

#include "ByteBuffer.h"
#include "CForms.h"
#include "DeviceCapabilityRecords.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "Forms.h"
#include "ICapabilitiesIntegrator.h"
#include "MSDeviceCapabilities.h"
#include "MediaHandler.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PageSize.h"
#include "PrintDriver.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

using namespace DevCapsRecords;

namespace {

namespace DM = DataModelIds;

constexpr DWORD kdwFrmFormsInDatabase = 0x200;
// drv-units-system-default: the units of sizes made from platform forms.
// Paper ids never tied: 3, and the ids the platform reserves.
constexpr int kaiFrmSkippedPaperIds[] = {3, 48, 49, 52};
// Paper ids below this one are the platform's predefined papers.
constexpr int kiFrmFirstDriverPaperId = 119;
// Forms from this index on may be printer forms found by keyword.
constexpr WORD kwFrmFirstKeywordFormIndex = 117;
// The largest page-size value of the model's own table.
constexpr WORD kwFrmUntiedCachePaperId = 3;

// Two words that mark envelope forms in the user's language.
constexpr ULONGLONG kullFrmEnvelopeText = 2189;
constexpr ULONGLONG kullFrmEnvelopeShortText = 1930;

bool FrmIsSkippedPaperId(int iPaperId) {
  for (int i : kaiFrmSkippedPaperIds)
    if (i == iPaperId) return true;
  return false;
}

LONG FrmThousandthsOfMillimetres(const Dimension& kroDimension) {
  return static_cast<LONG>(kroDimension.GetDoubleValue(Dimension::UNITS_THOUSANDTHS_OF_MMS, 0, 0.499999));
}

// Made per call: a thread-local object with a destructor would keep this
// plug-in module mapped after its last FreeLibrary.
SettingIdentifier FrmMediaSizeOption() { return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION); }

void FrmAddToSizeCapabilities(ICapabilitiesIntegrator& roCapabilities, const std::vector<ValueId>& krvValues) {
  if (!krvValues.empty()) roCapabilities.AddOptionsCapability(FrmMediaSizeOption(), krvValues, true);
}

// A text that is empty (a missing resource) is in no name.
bool FrmNameHas(const CXString& krcsName, const CXString& krcsWord) {
  return !krcsWord.IsEmpty() && krcsName.Find(krcsWord.GetLpcwstr()) >= 0;
}

// A model size takes the form's id when it has none; with an id of its own it
// takes only a missing form name.
void FrmTie(PageSize& roPageSize, int iPaperId, const CXString& krcsFormName) {
  if (roPageSize.GetMsId() == 0) {
    roPageSize.SetMsFormName(krcsFormName);
    roPageSize.SetMsId(iPaperId);
  } else if (roPageSize.GetMsFormName().IsEmpty()) {
    roPageSize.SetMsFormName(krcsFormName);
  }
}

}  // namespace

void MSDeviceCapabilities::AddModelPageSizesToFormsDatabase() {
  if (m_hPrinter != nullptr && m_hPrinter != INVALID_HANDLE_VALUE) {
    CForms oForms(m_hPrinter, true);
    std::vector<PageSize> vPageSizes;
    if (m_poSourceDataIntegratorInterfaces != nullptr) {
      MediaHandler& roMedia = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetMediaHandlerRef();
      if (ApplicationFeatureServicesBase* poServices = roMedia.GetApplicationFeatureServicesBase())
        poServices->GetPageSizeDictionary(true);
      vPageSizes = roMedia.GetPageSizes(DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED);
    }
    for (const PageSize& kroPageSize : vPageSizes) {
      CXString csName = kroPageSize.GetDisplayString();
      if (csName.IsEmpty() || oForms.GetFormW(csName.GetLpcwstr()) != nullptr) continue;
      FORM_INFO_1W oForm{};
      oForm.Flags = FORM_PRINTER;
      oForm.pName = const_cast<LPWSTR>(csName.GetLpcwstr());
      oForm.Size.cx = FrmThousandthsOfMillimetres(kroPageSize.GetWidth());
      oForm.Size.cy = FrmThousandthsOfMillimetres(kroPageSize.GetLength());
      oForm.ImageableArea = {0, 0, oForm.Size.cx, oForm.Size.cy};
      // A form that cannot be added is tried again while the bit is not stored.
      oForms.AddFormW(m_hPrinter, &oForm);
    }
  }
  m_dwInitializationState |= kdwFrmFormsInDatabase;
}

void MSDeviceCapabilities::PopulateDataModelWithFormsDatabase(ICapabilitiesIntegrator& roCapabilities) {
  CXString csManufacturer;
  try {
    PrintDriver oDriver;
    const auto* kpoInfo = static_cast<const DRIVER_INFO_6W*>(oDriver.GetDriverInfo(m_hPrinter, 6));
    if (kpoInfo != nullptr && kpoInfo->pszMfgName != nullptr) csManufacturer = CXString(kpoInfo->pszMfgName);
  } catch (const ExceptionPrintDriverFailure&) {
    // Taken as an empty name: the fallback below applies.
  }
  if (csManufacturer.IsEmpty()) {
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"DRIVER_INFO_6's pszMfgName is empty.  Falling back to value from .INI. This is expected if Samba "
                u"environment.");
    csManufacturer = PrintDriver::GetDeviceFeatureValueString(m_hPrinter, u"xManufacturer");
    csManufacturer.Remove(u'"');
  }
  if (csManufacturer.GetLength() <= 0) ORDAN_CHECK_FAIL_(Assert, "csManufacturer.GetLength() > 0", true);

  if (!m_apoFormsDatabase || (m_fReloadFormsDatabase && m_dwSeededWorkflowType != 2)) {
    m_apoFormsDatabase = std::make_unique<CForms>(m_hPrinter, true);
    m_MSFormsCRC = GetFormsDBCRC(m_apoFormsDatabase.get());
    m_fReloadFormsDatabase = false;
  }
  if (!m_apoFormsDatabase) {
    ORDAN_CHECK_FAIL_(Verify, "pEF", true,
                      u"MSDeviceCapabilities::PopulateDataModelWithFormsDatabase - No MS Forms Database was loaded! "
                      u"(pEF = NULL)");
    return;
  }
  CForms& roForms = *m_apoFormsDatabase;
  const WORD wCount = roForms.GetNumForms();
  if (wCount == 0) return;

  const CXString csEnvelope = TextResourceLoader::LoadStringW(kullFrmEnvelopeText);
  const CXString csEnvelopeShort = TextResourceLoader::LoadStringW(kullFrmEnvelopeShortText);
  const bool fKeywords = OperatingSystem::IsOsVersionVistaOrLater();
  MediaHandler& roMedia = roCapabilities.GetMediaHandlerRef();
  const ValueId oUnits(DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT);
  std::vector<ValueId> vCollected;

  for (WORD wIndex = 0; wIndex < wCount; ++wIndex) {
    const int iPaperId = wIndex + 1;
    if (FrmIsSkippedPaperId(iPaperId)) continue;
    const CForms::_ODQ_FORM_INFO* kpoForm = roForms.GetFormW(WORD(iPaperId));
    if (kpoForm == nullptr) continue;
    // Only portrait forms are matched.
    if (kpoForm->Size.cx > kpoForm->Size.cy) continue;
    // Copied: the keyword search below looks forms up again.
    const DWORD dwFlags = kpoForm->dwFlags;
    const CXString csFormName(kpoForm->szName);
    const Dimension oWidth(double(kpoForm->Size.cx), Dimension::UNITS_THOUSANDTHS_OF_MMS);
    const Dimension oLength(double(kpoForm->Size.cy), Dimension::UNITS_THOUSANDTHS_OF_MMS);

    if (dwFlags == FORM_USER) {
      vCollected.push_back(roMedia.AddNewMsForm(oWidth, oLength, oUnits, true, iPaperId, csFormName).GetValueId());
    } else if (iPaperId < kiFrmFirstDriverPaperId) {
      if (!roMedia.AnyExist(oWidth, oLength)) {
        roMedia.AddNewMsForm(oWidth, oLength, oUnits, false, iPaperId, csFormName);
        continue;
      }
      std::vector<PageSize> vPageSizes = roMedia.GetPageSizes(oWidth, oLength, true, false);
      const bool fOnlyOne = vPageSizes.size() == 1;
      const bool fEnvelope = FrmNameHas(csFormName, csEnvelope) || FrmNameHas(csFormName, CXString(u"Envelope")) ||
                             FrmNameHas(csFormName, csEnvelopeShort) || FrmNameHas(csFormName, CXString(u"Env."));
      const DM::PageSizeTypeEnum eNamedType = fEnvelope ? DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE : DM::PAGE_SIZE_TYPE_ODQ_STANDARD;
      for (PageSize& roPageSize : vPageSizes) {
        const DM::PageSizeTypeEnum eType = roPageSize.GetType();
        if (eType != DM::PAGE_SIZE_TYPE_ODQ_STANDARD && eType != DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE) continue;
        if (fOnlyOne || eType == eNamedType) FrmTie(roPageSize, iPaperId, csFormName);
      }
    } else {
      std::vector<PageSize> vPageSizes = roMedia.GetPageSizes(oWidth, oLength, false, false);
      for (PageSize& roPageSize : vPageSizes) {
        if (roPageSize.GetMsId() != 0) continue;
        roPageSize.SetMsId(iPaperId);
        if (!fKeywords) continue;
        const CXString csKey = roPageSize.GetMsPageMediaSizeOptionName() + CXString(u":") + csManufacturer;
        if (csKey.GetLength() <= 0) ORDAN_CHECK_FAIL_(Assert, "csPageMediaSizeOptionKeywordWithSuffix.GetLength()", true);
        for (WORD wOther = kwFrmFirstKeywordFormIndex; wOther < wCount; ++wOther) {
          const CForms::_ODQ_FORM_INFO* kpoOther = roForms.GetFormW(WORD(wOther + 1));
          if (kpoOther == nullptr || kpoOther->wIndex == iPaperId) continue;
          if (CXString(kpoOther->szKeyword).Compare(csKey) == 0) {
            roPageSize.SetMsId(kpoOther->wIndex);
            break;
          }
        }
      }
    }
  }
  FrmAddToSizeCapabilities(roCapabilities, vCollected);
}

bool MSDeviceCapabilities::ApplyPaperCacheToModel(ICapabilitiesIntegrator& roCapabilities) {
  if (!m_apobbCachedPaperData) m_apobbCachedPaperData = GetCache(kszPaperCaps, false);
  if (!m_apobbCachedPaperData || m_apobbCachedPaperData->getLpbyte() == nullptr) return false;
  const BYTE* kpbCache = m_apobbCachedPaperData->getLpbyte();
  const DWORD cbCache = m_apobbCachedPaperData->getDword();
  const DWORD dwCount =
      ClampedRecordCount(kpbCache, cbCache, kcbPaperHeader, kofsPaperCount, kcbPaperRecord, kdwMaxPaperRecords);
  if (dwCount == 0) return false;

  MediaHandler& roMedia = roCapabilities.GetMediaHandlerRef();
  const ValueId oUnits(DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT);
  std::vector<ValueId> vCollected;
  for (DWORD i = 0; i < dwCount; ++i) {
    const BYTE* kpbRecord = kpbCache + kcbPaperHeader + i * kcbPaperRecord;
    const WORD wPaperId = ReadWord(kpbRecord, kcbPaperRecord, kofsPaperRecId);
    const DWORD dwValue = ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecValue);
    const DWORD dwType = ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecType);
    WCHAR szName[kcchPaperName] = {};
    CopyNameField(kpbRecord + kofsPaperRecName, kcchPaperName, szName);
    const CXString csName(szName);
    if (dwValue <= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
      if ((dwType != DM::PAGE_SIZE_TYPE_ODQ_STANDARD && dwType != DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE &&
           dwType != DM::PAGE_SIZE_TYPE_MS_STANDARD) ||
          wPaperId == kwFrmUntiedCachePaperId)
        continue;
      // A value this model does not know would be answered by another size.
      const ValueId oValue(static_cast<DM::tagValueEnum>(dwValue));
      if (!roMedia.Exists(oValue)) continue;
      PageSize oPageSize = roMedia.GetPageSize(oValue);
      oPageSize.SetMsFormName(csName);
      oPageSize.SetMsId(wPaperId);
    } else if (dwType == DM::PAGE_SIZE_TYPE_MS_CUSTOM) {
      const Dimension oWidth(double(LONG(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecWidth))),
                             Dimension::UNITS_TENTHS_OF_MMS);
      const Dimension oLength(double(LONG(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecLength))),
                              Dimension::UNITS_TENTHS_OF_MMS);
      vCollected.push_back(roMedia.AddNewMsForm(oWidth, oLength, oUnits, true, wPaperId, csName).GetValueId());
    }
  }
  FrmAddToSizeCapabilities(roCapabilities, vCollected);
  return true;
}
