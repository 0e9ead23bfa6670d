// The job-type group of the generation pass: saved jobs and their prompt
// data, form name, file and save names, document format, copies, collation,
// quality, the smart-proof shortcut and the creator attributes. It runs after
// the secure-print group and uses its working job type.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DataEncrypter.h"
#include "DataModelFeatureServices.h"
#include "Devmode.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "RenBase.h"
#include "RenBaseRuleSteps.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "XOemPdev.h"

namespace renjobtype {

namespace DM = DataModelIds;

using namespace renrules;

constexpr LONG kAppNameItem = 33;
constexpr LONG kAppVersionItem = 34;
constexpr LONG kSaveNameItem = 60;
constexpr LONG kSaveLocationItem = 61;
constexpr LONG kSaveContextItem = 64;
constexpr LONG kPrintAndSaveItem = 65;
constexpr LONG kSaveFormatItem = 66;

constexpr ULONGLONG kPdlPcl6 = 0x40;
constexpr ULONGLONG kPdlPcl5 = 0x80;
constexpr ULONGLONG kPdlRaster = 0x100;
constexpr ULONGLONG kPdlPostScript = 0x200;
constexpr ULONGLONG kPdlXps = 0x400;
constexpr ULONGLONG kPdlPdf = 0x80000;
constexpr ULONGLONG kColorDriver = 0x800;
constexpr ULONGLONG kMonochromeDriver = 0x1000;

SettingIdentifier SaveInfo(DM::tagFeatureEnum eMember) {
  return SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, eMember);
}

void UnspecifyIfSupported(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  if (Supported(rState, kroSetting)) Unspecify(rState, kroSetting);
}

bool HasStringValue(RenBase::JtkfPassState& rState, const SettingIdentifier& kroSetting) {
  CXString csValue;
  return rState.pFeatureServices->GetStringFeature(kroSetting).GetValue(csValue, DM::E_UNSUPPORTED_OK);
}

CXString Item(RenBase::JtkfPassState& rState, LONG lItem) {
  CXString csValue;
  rState.pXOemPdev->GetStringItem(lItem, csValue);
  return csValue;
}

// The leading decimal digits; none gives 0.
int LeadingNumber(const CXString& krcsText) {
  long long llValue = 0;
  for (int i = 0; i < krcsText.GetLength() && krcsText[i] >= u'0' && krcsText[i] <= u'9'; ++i) {
    llValue = llValue * 10 + (krcsText[i] - u'0');
    if (llValue > 0x7FFFFFFF) return 0x7FFFFFFF;
  }
  return static_cast<int>(llValue);
}

bool IsSavedJobType(DM::tagValueEnum eJobType) {
  return eJobType == DM::VAL_JOB_TYPE_SAVE || eJobType == DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT ||
         eJobType == DM::VAL_JOB_TYPE_SAVED_PRINT;
}

void ApplySaveName(RenBase::JtkfPassState& rState) {
  const CXString kcsName = Item(rState, kSaveNameItem);
  if (Supported(rState, SaveInfo(DM::FEAT_SAVE_NAME)) && !Specified(rState, SaveInfo(DM::FEAT_SAVE_NAME)) &&
      !kcsName.IsEmpty())
    renrules::SetJobText(rState, SaveInfo(DM::FEAT_SAVE_NAME), kcsName);
}

void ApplySaveJob(RenBase::JtkfPassState& rState) {
  if (Item(rState, kSaveContextItem).Compare(u"Public") == 0) {
    UnspecifyIfSupported(rState, SaveInfo(DM::FEAT_SAVE_PASSWORD));
    UnspecifyIfSupported(rState, SaveInfo(DM::FEAT_SAVE_PASSWORD_ENCRYPTION));
  }
  const CXString kcsMailbox = Item(rState, kSaveLocationItem);
  if (Supported(rState, SaveInfo(DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER)) &&
      !Specified(rState, SaveInfo(DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER)) && !kcsMailbox.IsEmpty())
    rState.pFeatureServices->GetIntegerFeature(SaveInfo(DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER))
        .SetValue(LeadingNumber(kcsMailbox));
  ApplySaveName(rState);
}

void ApplySavedPrintJob(RenBase::JtkfPassState& rState) {
  if (Supported(rState, SaveInfo(DM::FEAT_SAVE_CONTEXT))) {
    const CXString kcsContext = Item(rState, kSaveContextItem);
    if (kcsContext.Compare(u"Private") == 0) {
      SetOption(rState, SaveInfo(DM::FEAT_SAVE_CONTEXT), DM::VAL_SAVE_CONTEXT_PRIVATE);
      for (DM::tagFeatureEnum eMember : {DM::FEAT_SAVE_PASSWORD, DM::FEAT_SAVE_PASSWORD_ENCRYPTION})
        if (Supported(rState, SaveInfo(eMember)))
          rState.pFeatureServices->GetFeature(SaveInfo(eMember))->SetIsSpecified(true, true);
    } else if (kcsContext.Compare(u"Public") == 0) {
      SetOption(rState, SaveInfo(DM::FEAT_SAVE_CONTEXT), DM::VAL_SAVE_CONTEXT_PUBLIC);
      UnspecifyIfSupported(rState, SaveInfo(DM::FEAT_SAVE_PASSWORD));
      UnspecifyIfSupported(rState, SaveInfo(DM::FEAT_SAVE_PASSWORD_ENCRYPTION));
    }
  }
  ApplySaveName(rState);
  const CXString kcsLocation = Item(rState, kSaveLocationItem);
  if (Supported(rState, SaveInfo(DM::FEAT_SAVE_LOCATION)) && !kcsLocation.IsEmpty())
    rState.pFeatureServices->GetOptionFeature(SaveInfo(DM::FEAT_SAVE_LOCATION)).SetValue(kcsLocation, true);
  const CXString kcsPrintAndSave = Item(rState, kPrintAndSaveItem);
  const SettingIdentifier koDisposition(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION);
  if (Supported(rState, koDisposition) && !kcsPrintAndSave.IsEmpty())
    SetOption(rState, koDisposition,
              kcsPrintAndSave.Compare(u"True") == 0 ? DM::VAL_SAVE_DISPOSITION_PRINT_SAVE : DM::VAL_SAVE_DISPOSITION_ONLY);
  const CXString kcsFormat = Item(rState, kSaveFormatItem);
  if (Supported(rState, SaveInfo(DM::FEAT_SAVE_DOCUMENT_FORMAT)) && !kcsPrintAndSave.IsEmpty() &&
      !kcsFormat.IsEmpty())
    rState.pFeatureServices->GetOptionFeature(SaveInfo(DM::FEAT_SAVE_DOCUMENT_FORMAT))
        .SetValue(kcsFormat, true);
}

bool IsBlank(const CXString& krcsText) {
  for (int i = 0; i < krcsText.GetLength(); ++i)
    if (krcsText[i] != u' ' && krcsText[i] != u'\t' && krcsText[i] != u'\r' && krcsText[i] != u'\n' &&
        krcsText[i] != u'\v' && krcsText[i] != u'\f')
      return false;
  return true;
}

// Fennick at job-ticket level 1.0 with pad printing: the device counts the pads.
bool IsFennickPadJob(RenBase::JtkfPassState& rState) {
  return rState.eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK &&
         rState.pProductData->IsAcceptableMinimumVTKQLevel(1.0) &&
         Specified(rState, SettingIdentifier(DM::FEAT_PAD_PRINTING));
}

void ApplyCopies(RenBase::JtkfPassState& rState) {
  if (IsFennickPadJob(rState) ||
      OptionOf(rState, SettingIdentifier(DM::FEAT_JOB_TYPE)) == DM::VAL_JOB_TYPE_FAX)
    return;
  const DM::tagValueEnum keSelection = OptionOf(rState, SettingIdentifier(DM::FEAT_COPIES_SELECTION));
  if (keSelection == DM::VAL_UNSPECIFIED || keSelection == DM::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES) {
    // The application's copies as the model holds them; the DEVMODE's only
    // where the model holds none.
    const SettingIdentifier koMsCopies(DM::FEAT_MS_COPIES);
    int iCopies = 0;
    const bool kfModel = Supported(rState, koMsCopies) && Specified(rState, koMsCopies) &&
                         rState.pFeatureServices->GetIntegerFeature(koMsCopies).GetValue(
                             iCopies, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    if (!kfModel && rState.pPublicDevmode != nullptr) iCopies = rState.pPublicDevmode->dmCopies;
    if (kfModel || rState.pPublicDevmode != nullptr)
      rState.pFeatureServices->GetIntegerFeature(SettingIdentifier(DM::FEAT_COPIES))
          .SetValueWithinCapabilities(iCopies, 1);
  }
  const LONG klStorage = rState.pInstalledOptions != nullptr
                             ? rState.pInstalledOptions->GetOptionValue(
                                   AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_JOB_STORAGE_ACTUAL))
                             : static_cast<LONG>(DM::VAL_UNSPECIFIED);
  if ((rState.ullPdlType & kPdlPostScript) != 0 && klStorage != DM::VAL_INSTALLABLE_JOB_STORAGE_ACTUAL_SECURE_DIGITAL_CARD &&
      BooleanOf(rState, DM::FEAT_BOOKLET) && rState.pProductData->IsModelRequireDriverCollation() &&
      OptionOf(rState, SettingIdentifier(DM::FEAT_JOB_TYPE)) == DM::VAL_JOB_TYPE_NORMAL_PRINT)
    rState.pFeatureServices->GetIntegerFeature(SettingIdentifier(DM::FEAT_COPIES)).SetValue(1);
}

void ApplyCollation(RenBase::JtkfPassState& rState) {
  const SettingIdentifier koCollate(DM::FEAT_SHEET_COLLATE);
  const DM::tagValueEnum keJobType = OptionOf(rState, SettingIdentifier(DM::FEAT_JOB_TYPE));
  const bool kfFennickLevel =
      rState.eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK && rState.pProductData->IsAcceptableMinimumVTKQLevel(1.0);
  if (kfFennickLevel && keJobType == DM::VAL_JOB_TYPE_PROOF_PRINT) {
    if (OptionOf(rState, koCollate) == DM::VAL_MS_COLLATION_UNCOLLATED) SetOption(rState, koCollate, DM::VAL_MS_COLLATION_COLLATED);
  } else if (kfFennickLevel && Specified(rState, SettingIdentifier(DM::FEAT_PAD_PRINTING))) {
    SetOption(rState, koCollate, DM::VAL_MS_COLLATION_UNCOLLATED);
  } else if (keJobType == DM::VAL_JOB_TYPE_PROOF_PRINT || BooleanOf(rState, DM::FEAT_BOOKLET)) {
    SetOption(rState, koCollate, DM::VAL_MS_COLLATION_COLLATED);
  } else {
    const DM::tagValueEnum keSelection =
        OptionOf(rState, SettingIdentifier(DM::FEAT_COLLATION_SELECTION));
    if (keSelection == DM::VAL_COLLATION_SELECTION_SELECTED_APPLICATION_COLLATION || keSelection == DM::VAL_UNSPECIFIED) {
      // The application's collation as the model holds it; the DEVMODE's
      // only where the model holds none.
      const SettingIdentifier koMsCollation(DM::FEAT_MS_COLLATION);
      const DM::tagValueEnum keModel =
          Supported(rState, koMsCollation) ? OptionOf(rState, koMsCollation) : DM::VAL_UNSPECIFIED;
      const bool kfCollated = keModel == DM::VAL_MS_COLLATION_COLLATED || keModel == DM::VAL_MS_COLLATION_UNCOLLATED
                                  ? keModel == DM::VAL_MS_COLLATION_COLLATED
                                  : rState.pPublicDevmode != nullptr && rState.pPublicDevmode->dmCollate == 1;
      SetOption(rState, koCollate, kfCollated ? DM::VAL_MS_COLLATION_COLLATED : DM::VAL_MS_COLLATION_UNCOLLATED);
    }
  }
  if (Supported(rState, SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET)) &&
      !Specified(rState, SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET)))
    Unspecify(rState, SettingIdentifier(DM::FEAT_PAGES_PER_SUBSET));
  if (keJobType == DM::VAL_JOB_TYPE_PRINT_WITH) SetOption(rState, koCollate, DM::VAL_MS_COLLATION_COLLATED);
}

void ApplyProofShortcut(RenBase::JtkfPassState& rState) {
  int iCopies = 0;
  rState.pFeatureServices->GetIntegerFeature(SettingIdentifier(DM::FEAT_COPIES))
      .GetValue(iCopies, DM::E_UNSUPPORTED_OK);
  if (OptionOf(rState, SettingIdentifier(DM::FEAT_JOB_TYPE)) != DM::VAL_JOB_TYPE_PROOF_PRINT ||
      OptionOf(rState, SettingIdentifier(DM::FEAT_ADV_SMART_PROOF)) != DM::VAL_ADV_SMART_PROOF_ENABLED ||
      iCopies != 1)
    return;
  SetOption(rState, SettingIdentifier(DM::FEAT_JOB_TYPE), DM::VAL_JOB_TYPE_NORMAL_PRINT);
  UnspecifyIfSupported(rState, SettingIdentifier(DM::FEAT_PROOF_PRINT));
  const SettingIdentifier koDisposition(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION);
  if (Supported(rState, koDisposition)) SetOption(rState, koDisposition, DM::VAL_SAVE_DISPOSITION_NONE);
  UnspecifyIfSupported(rState, SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO));
}

DM::tagValueEnum CreatorNameAttribute(ULONGLONG ullPdlType, ULONGLONG ullColorMode) {
  if ((ullPdlType & kPdlPcl6) != 0) return DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PCL6_DRIVER;
  if ((ullPdlType & kPdlPcl5) != 0) {
    if (ullColorMode == kColorDriver) return DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PCL5C_DRIVER;
    if (ullColorMode != kMonochromeDriver)
      X_UNREACHABLE(u"Unknown Color Mode supplied to GenerateJtkf(): 0x%x, %ld", static_cast<DWORD>(ullColorMode),
                    static_cast<LONG>(ullColorMode));
    return DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PCL5E_DRIVER;
  }
  if ((ullPdlType & kPdlRaster) != 0) return DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_RASTER_DRIVER;
  if ((ullPdlType & kPdlPostScript) != 0) return DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PS_DRIVER;
  if ((ullPdlType & kPdlXps) != 0) return DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_XPS_DRIVER;
  if ((ullPdlType & kPdlPdf) != 0) return DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PDF_DRIVER;
  X_UNREACHABLE(u"Unknown PDL type supplied to GenerateJtkf(): 0x%x, %ld", static_cast<DWORD>(ullPdlType),
                static_cast<LONG>(ullPdlType));
  return DM::VAL_CREATOR_NAME_ATTRIBUTES_WINDOWS_PS_DRIVER;
}

}  // namespace renjobtype

void RenBase::ApplySavedJobRules(JtkfPassState& rState) {
  using namespace renjobtype;
  if (Supported(rState, SettingIdentifier(DataModelIds::FEAT_SAVE_JOB_POPUP_LAUNCHED)))
    rState.fSaveJobPopupLaunched = BooleanOf(rState, DataModelIds::FEAT_SAVE_JOB_POPUP_LAUNCHED);
  if (Supported(rState, SettingIdentifier(DataModelIds::FEAT_JOB_SAVE_DISPOSITION)) &&
      !rState.fSaveJobPopupLaunched) {
    if (rState.eWorkingJobType == DataModelIds::VAL_JOB_TYPE_SAVE)
      ApplySaveJob(rState);
    else if (rState.eWorkingJobType == DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT ||
             rState.eWorkingJobType == DataModelIds::VAL_JOB_TYPE_SAVED_PRINT)
      ApplySavedPrintJob(rState);
  }
  const SettingIdentifier koFormName(DataModelIds::FEAT_FORMS_COL, DataModelIds::FEAT_FORM_NAME);
  CXString csFormName;
  if (Supported(rState, koFormName) &&
      rState.pFeatureServices->GetStringFeature(koFormName).GetValue(csFormName, DM::E_UNSUPPORTED_OK) &&
      IsBlank(csFormName))
    Unspecify(rState, SettingIdentifier(DataModelIds::FEAT_FORMS_COL));
}

void RenBase::ApplyFileAndSaveNameRules(JtkfPassState& rState) {
  using namespace renjobtype;
  const bool kfSavedJob = IsSavedJobType(rState.eWorkingJobType);
  if (Supported(rState, SettingIdentifier(DataModelIds::FEAT_FILE_NAME))) {
    renrules::SetJobText(rState, SettingIdentifier(DataModelIds::FEAT_FILE_NAME), rState.csDocumentName);
    if (OptionOf(rState, SettingIdentifier(DataModelIds::FEAT_JOB_TYPE)) ==
        DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT) {
      Unspecify(rState, SettingIdentifier(DataModelIds::FEAT_JOB_NAME));
      if (Supported(rState, SaveInfo(DataModelIds::FEAT_SAVE_NAME)) &&
          !HasStringValue(rState, SaveInfo(DataModelIds::FEAT_SAVE_NAME)))
        renrules::SetJobText(rState, SaveInfo(DataModelIds::FEAT_SAVE_NAME), rState.csJobName);
    }
  } else if (kfSavedJob && Supported(rState, SaveInfo(DataModelIds::FEAT_SAVE_NAME)) &&
             !HasStringValue(rState, SaveInfo(DataModelIds::FEAT_SAVE_NAME))) {
    renrules::SetJobText(rState, SaveInfo(DataModelIds::FEAT_SAVE_NAME), rState.csDocumentName);
  }
  if (kfSavedJob && Supported(rState, SaveInfo(DataModelIds::FEAT_SAVE_PASSWORD_ENCRYPTION)) &&
      OptionOf(rState, SaveInfo(DataModelIds::FEAT_SAVE_PASSWORD_ENCRYPTION)) ==
          DataModelIds::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1) {
    BytesFeatureRef oPassword =
        rState.pFeatureServices->GetBytesFeature(SaveInfo(DataModelIds::FEAT_SAVE_PASSWORD));
    ByteBuffer bufPassword;
    oPassword.GetValue(bufPassword, DM::E_UNSUPPORTED_OK);
    oPassword.SetValue(DataEncrypter::EncryptStringWithOrdanSimple1(bufPassword.getAsStringValueFromAnsiBuffer()));
  }
}

void RenBase::ApplyDocumentFormatRule(JtkfPassState& rState) {
  using namespace renjobtype;
  const ULONGLONG kullPdl = rState.ullPdlType;
  DM::tagValueEnum eFormat = DM::VAL_UNSPECIFIED;
  if ((kullPdl & kPdlPcl5) != 0)
    eFormat = DM::VAL_DOCUMENT_FORMAT_APPLICATION_VND_HP_PCL;
  else if ((kullPdl & kPdlPcl6) != 0)
    eFormat = rState.eControllerFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON ? DM::VAL_DOCUMENT_FORMAT_APPLICATION_VND_HP_PCL : DM::VAL_DOCUMENT_FORMAT_APPLICATION_VND_HP_PCLXL;
  else if ((kullPdl & kPdlPostScript) != 0)
    eFormat = DM::VAL_DOCUMENT_FORMAT_APPLICATION_POSTSCRIPT;
  else if ((kullPdl & kPdlXps) != 0)
    eFormat = DM::VAL_DOCUMENT_FORMAT_APPLICATION_VND_MS_XPSDOCUMENT;
  else if ((kullPdl & kPdlPdf) != 0)
    eFormat = DM::VAL_DOCUMENT_FORMAT_APPLICATION_PDF;
  if (eFormat != DM::VAL_UNSPECIFIED)
    SetOption(rState, SettingIdentifier(DataModelIds::FEAT_DOCUMENT_FORMAT), eFormat);
}

void RenBase::ApplyCopiesCollationQualityAndProofRules(JtkfPassState& rState) {
  using namespace renjobtype;
  ApplyCopies(rState);
  ApplyCollation(rState);
  if (Supported(rState, SettingIdentifier(DataModelIds::FEAT_PRINT_QUALITY_LEVEL)))
    Unspecify(rState, SettingIdentifier(DataModelIds::FEAT_PRINTER_RESOLUTION));
  ApplyProofShortcut(rState);
}

void RenBase::ApplyCreatorAttributeRules(JtkfPassState& rState) {
  using namespace renjobtype;
  if (Supported(rState, SettingIdentifier(DataModelIds::FEAT_CREATOR_NAME_PDL)) ||
      Supported(rState, SettingIdentifier(DataModelIds::FEAT_CREATOR_VERSION_PDL))) {
    CXString csApplication = Item(rState, kAppNameItem);
    csApplication.MakeLower();
    csApplication = OrdanUtilities::GetNameWithoutExtensionOrSpaces(csApplication);
    OptionFeatureRef oName =
        rState.pFeatureServices->GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_CREATOR_NAME_PDL));
    if (csApplication.IsEmpty())
      oName.SetValue(ValueId(DataModelIds::VAL_APPLICATIONS_UNKNOWN_APPLICATION), true, false);
    else
      oName.SetValue(csApplication, true);
    rState.pFeatureServices->GetStringFeature(SettingIdentifier(DataModelIds::FEAT_CREATOR_VERSION_PDL))
        .SetValue(Item(rState, kAppVersionItem));
  }
  if (Supported(rState, SettingIdentifier(DataModelIds::FEAT_CREATOR_NAME_ATTRIBUTES)) ||
      Supported(rState, SettingIdentifier(DataModelIds::FEAT_CREATOR_VERSION_ATTRIBUTES))) {
    SetOption(rState, SettingIdentifier(DataModelIds::FEAT_CREATOR_NAME_ATTRIBUTES),
              CreatorNameAttribute(rState.ullPdlType, rState.ullColorMode));
    rState.pFeatureServices
        ->GetStringFeature(SettingIdentifier(DataModelIds::FEAT_CREATOR_VERSION_ATTRIBUTES))
        .SetValue(CXString::FormatString(u"%s; DCP: %s(%s)", PrintDriver::GetDisplayableDriverVersion(),
                                         rState.csProductCode,
                                         rState.pProductData->GetInfo(CXString(u"DCPVERSION"))));
  }
}
