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


constexpr DM::tagFeatureEnum kJobType = DM::FEAT_KVND_JOB_TYPE;
constexpr DM::tagFeatureEnum kCopies = DM::FEAT_COPIES;
constexpr DM::tagFeatureEnum kCopiesSelection = DM::FEAT_KVND_COPIES_SELECTION;
constexpr DM::tagFeatureEnum kSheetCollate = DM::FEAT_SHEET_COLLATE;
constexpr DM::tagFeatureEnum kPrintQualityLevel = DM::FEAT_PRINT_QUALITY_LEVEL;
constexpr DM::tagFeatureEnum kSaveDisposition = DM::FEAT_SAVE_DISPOSITION;
constexpr DM::tagFeatureEnum kSaveDocumentFormat = DM::FEAT_SAVE_DOCUMENT_FORMAT;
constexpr DM::tagFeatureEnum kSaveName = DM::FEAT_SAVE_NAME;
constexpr DM::tagFeatureEnum kSaveLocation = DM::FEAT_SAVE_LOCATION;
constexpr DM::tagFeatureEnum kFormName = DM::FEAT_FORM_NAME;
constexpr DM::tagFeatureEnum kJobName = DM::FEAT_JOB_NAME;
constexpr DM::tagFeatureEnum kPrinterResolution = DM::FEAT_PRINTER_RESOLUTION;
constexpr DM::tagFeatureEnum kPagesPerSubset = DM::FEAT_PAGES_PER_SUBSET;
constexpr DM::tagFeatureEnum kJobSaveDisposition = DM::FEAT_JOB_SAVE_DISPOSITION;
constexpr DM::tagFeatureEnum kSaveInfo = DM::FEAT_SAVE_INFO;
constexpr DM::tagFeatureEnum kFormsCol = DM::FEAT_FORMS_COL;
constexpr DM::tagFeatureEnum kBooklet = DM::FEAT_KVND_BOOKLET;
constexpr DM::tagFeatureEnum kDocumentFormat = DM::FEAT_DOCUMENT_FORMAT;
constexpr DM::tagFeatureEnum kJobStorageActual = DM::FEAT_INSTALLABLE_JOB_STORAGE_ACTUAL;
constexpr DM::tagFeatureEnum kCollationSelection = DM::FEAT_KVND_COLLATION_SELECTION;
constexpr DM::tagFeatureEnum kCreatorNameAttributes = DM::FEAT_CREATOR_NAME_ATTRIBUTES;
constexpr DM::tagFeatureEnum kCreatorVersionAttributes = DM::FEAT_CREATOR_VERSION_ATTRIBUTES;
constexpr DM::tagFeatureEnum kCreatorNamePdl = DM::FEAT_CREATOR_NAME_PDL;
constexpr DM::tagFeatureEnum kCreatorVersionPdl = DM::FEAT_CREATOR_VERSION_PDL;
constexpr DM::tagFeatureEnum kSaveContext = DM::FEAT_SAVE_CONTEXT;
constexpr DM::tagFeatureEnum kSavePassword = DM::FEAT_SAVE_PASSWORD;
constexpr DM::tagFeatureEnum kSavePasswordEncryption = DM::FEAT_SAVE_PASSWORD_ENCRYPTION;
constexpr DM::tagFeatureEnum kProofPrint = DM::FEAT_PROOF_PRINT;
constexpr DM::tagFeatureEnum kFileName = DM::FEAT_FILE_NAME;
constexpr DM::tagFeatureEnum kPadPrinting = DM::FEAT_PAD_PRINTING;
constexpr DM::tagFeatureEnum kAdvSmartProof = DM::FEAT_KVND_ADV_SMART_PROOF;
constexpr DM::tagFeatureEnum kSaveLocationMailboxNumber = DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER;
constexpr DM::tagFeatureEnum kSaveJobPopupLaunched = DM::FEAT_KVND_SAVE_JOB_POPUP_LAUNCHED;

constexpr DM::tagValueEnum kUseApplicationCopies = DM::VAL_USE_APPLICATION_COPIES;
constexpr DM::tagValueEnum kCollated = DM::VAL_COLLATED;
constexpr DM::tagValueEnum kUncollated = DM::VAL_UNCOLLATED;
constexpr DM::tagValueEnum kDispositionNone = DM::VAL_NONE_5530;
constexpr DM::tagValueEnum kSaveOnly = DM::VAL_SAVE_ONLY;
constexpr DM::tagValueEnum kPrintSave = DM::VAL_PRINT_SAVE;
constexpr DM::tagValueEnum kNormalPrint = DM::VAL_NORMAL_PRINT;
constexpr DM::tagValueEnum kFax = DM::VAL_FAX_7894;
constexpr DM::tagValueEnum kSave = DM::VAL_SAVE;
constexpr DM::tagValueEnum kPersonalSavedPrint = DM::VAL_PERSONAL_SAVED_PRINT;
constexpr DM::tagValueEnum kProofPrintJob = DM::VAL_PROOF_PRINT;
constexpr DM::tagValueEnum kSavedPrint = DM::VAL_SAVED_PRINT;
constexpr DM::tagValueEnum kPrintWith = DM::VAL_PRINT_WITH;
constexpr DM::tagValueEnum kSelectedApplicationCollation = DM::VAL_SELECTED_APPLICATION_COLLATION;
constexpr DM::tagValueEnum kSecureDigitalCard = DM::VAL_SECURE_DIGITAL_CARD;
constexpr DM::tagValueEnum kPublic = DM::VAL_PUBLIC_8785;
constexpr DM::tagValueEnum kPrivate = DM::VAL_PRIVATE_8786;
constexpr DM::tagValueEnum kOrdanSimple1 = DM::VAL_ORDAN_SIMPLE_1;
constexpr DM::tagValueEnum kUnknownApplication = DM::VAL_UNKNOWN_APPLICATION;
constexpr DM::tagValueEnum kSmartProofEnabled = DM::VAL_ADV_SMART_PROOF_ENABLED;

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
  return SettingIdentifier(kJobSaveDisposition, kSaveInfo, eMember);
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
  return eJobType == kSave || eJobType == kPersonalSavedPrint || eJobType == kSavedPrint;
}

void ApplySaveName(RenBase::JtkfPassState& rState) {
  const CXString kcsName = Item(rState, kSaveNameItem);
  if (Supported(rState, SaveInfo(kSaveName)) && !Specified(rState, SaveInfo(kSaveName)) && !kcsName.IsEmpty())
    renrules::SetJobText(rState, SaveInfo(kSaveName), kcsName);
}

void ApplySaveJob(RenBase::JtkfPassState& rState) {
  if (Item(rState, kSaveContextItem).Compare(u"Public") == 0) {
    UnspecifyIfSupported(rState, SaveInfo(kSavePassword));
    UnspecifyIfSupported(rState, SaveInfo(kSavePasswordEncryption));
  }
  const CXString kcsMailbox = Item(rState, kSaveLocationItem);
  if (Supported(rState, SaveInfo(kSaveLocationMailboxNumber)) &&
      !Specified(rState, SaveInfo(kSaveLocationMailboxNumber)) && !kcsMailbox.IsEmpty())
    rState.pFeatureServices->GetIntegerFeature(SaveInfo(kSaveLocationMailboxNumber)).SetValue(LeadingNumber(kcsMailbox));
  ApplySaveName(rState);
}

void ApplySavedPrintJob(RenBase::JtkfPassState& rState) {
  if (Supported(rState, SaveInfo(kSaveContext))) {
    const CXString kcsContext = Item(rState, kSaveContextItem);
    if (kcsContext.Compare(u"Private") == 0) {
      SetOption(rState, SaveInfo(kSaveContext), kPrivate);
      for (DM::tagFeatureEnum eMember : {kSavePassword, kSavePasswordEncryption})
        if (Supported(rState, SaveInfo(eMember)))
          rState.pFeatureServices->GetFeature(SaveInfo(eMember))->SetIsSpecified(true, true);
    } else if (kcsContext.Compare(u"Public") == 0) {
      SetOption(rState, SaveInfo(kSaveContext), kPublic);
      UnspecifyIfSupported(rState, SaveInfo(kSavePassword));
      UnspecifyIfSupported(rState, SaveInfo(kSavePasswordEncryption));
    }
  }
  ApplySaveName(rState);
  const CXString kcsLocation = Item(rState, kSaveLocationItem);
  if (Supported(rState, SaveInfo(kSaveLocation)) && !kcsLocation.IsEmpty())
    rState.pFeatureServices->GetOptionFeature(SaveInfo(kSaveLocation)).SetValue(kcsLocation, true);
  const CXString kcsPrintAndSave = Item(rState, kPrintAndSaveItem);
  const SettingIdentifier koDisposition(kJobSaveDisposition, kSaveDisposition);
  if (Supported(rState, koDisposition) && !kcsPrintAndSave.IsEmpty())
    SetOption(rState, koDisposition, kcsPrintAndSave.Compare(u"True") == 0 ? kPrintSave : kSaveOnly);
  const CXString kcsFormat = Item(rState, kSaveFormatItem);
  if (Supported(rState, SaveInfo(kSaveDocumentFormat)) && !kcsPrintAndSave.IsEmpty() && !kcsFormat.IsEmpty())
    rState.pFeatureServices->GetOptionFeature(SaveInfo(kSaveDocumentFormat)).SetValue(kcsFormat, true);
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
  return rState.eControllerFamily == DM::VAL_KVND_FENNICK &&
         rState.pProductData->IsAcceptableMinimumVTKQLevel(1.0) && Specified(rState, SettingIdentifier(kPadPrinting));
}

void ApplyCopies(RenBase::JtkfPassState& rState) {
  if (IsFennickPadJob(rState) || OptionOf(rState, SettingIdentifier(kJobType)) == kFax) return;
  const DM::tagValueEnum keSelection = OptionOf(rState, SettingIdentifier(kCopiesSelection));
  if (keSelection == DM::VAL_UNSPECIFIED || keSelection == kUseApplicationCopies) {
    // The application's copies as the model holds them; the DEVMODE's only
    // where the model holds none.
    const SettingIdentifier koMsCopies(DM::FEAT_KVND_MS_COPIES);
    int iCopies = 0;
    const bool kfModel = Supported(rState, koMsCopies) && Specified(rState, koMsCopies) &&
                         rState.pFeatureServices->GetIntegerFeature(koMsCopies).GetValue(
                             iCopies, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    if (!kfModel && rState.pPublicDevmode != nullptr) iCopies = rState.pPublicDevmode->dmCopies;
    if (kfModel || rState.pPublicDevmode != nullptr)
      rState.pFeatureServices->GetIntegerFeature(SettingIdentifier(kCopies)).SetValueWithinCapabilities(iCopies, 1);
  }
  const LONG klStorage = rState.pInstalledOptions != nullptr
                             ? rState.pInstalledOptions->GetOptionValue(AttributeBytesFeatureId(kJobStorageActual))
                             : static_cast<LONG>(DM::VAL_UNSPECIFIED);
  if ((rState.ullPdlType & kPdlPostScript) != 0 && klStorage != kSecureDigitalCard && BooleanOf(rState, kBooklet) &&
      rState.pProductData->IsModelRequireDriverCollation() &&
      OptionOf(rState, SettingIdentifier(kJobType)) == kNormalPrint)
    rState.pFeatureServices->GetIntegerFeature(SettingIdentifier(kCopies)).SetValue(1);
}

void ApplyCollation(RenBase::JtkfPassState& rState) {
  const SettingIdentifier koCollate(kSheetCollate);
  const DM::tagValueEnum keJobType = OptionOf(rState, SettingIdentifier(kJobType));
  const bool kfFennickLevel =
      rState.eControllerFamily == DM::VAL_KVND_FENNICK && rState.pProductData->IsAcceptableMinimumVTKQLevel(1.0);
  if (kfFennickLevel && keJobType == kProofPrintJob) {
    if (OptionOf(rState, koCollate) == kUncollated) SetOption(rState, koCollate, kCollated);
  } else if (kfFennickLevel && Specified(rState, SettingIdentifier(kPadPrinting))) {
    SetOption(rState, koCollate, kUncollated);
  } else if (keJobType == kProofPrintJob || BooleanOf(rState, kBooklet)) {
    SetOption(rState, koCollate, kCollated);
  } else {
    const DM::tagValueEnum keSelection = OptionOf(rState, SettingIdentifier(kCollationSelection));
    if (keSelection == kSelectedApplicationCollation || keSelection == DM::VAL_UNSPECIFIED) {
      // The application's collation as the model holds it; the DEVMODE's
      // only where the model holds none.
      const SettingIdentifier koMsCollation(DM::FEAT_KVND_MS_COLLATION);
      const DM::tagValueEnum keModel =
          Supported(rState, koMsCollation) ? OptionOf(rState, koMsCollation) : DM::VAL_UNSPECIFIED;
      const bool kfCollated = keModel == kCollated || keModel == kUncollated
                                  ? keModel == kCollated
                                  : rState.pPublicDevmode != nullptr && rState.pPublicDevmode->dmCollate == 1;
      SetOption(rState, koCollate, kfCollated ? kCollated : kUncollated);
    }
  }
  if (Supported(rState, SettingIdentifier(kPagesPerSubset)) && !Specified(rState, SettingIdentifier(kPagesPerSubset)))
    Unspecify(rState, SettingIdentifier(kPagesPerSubset));
  if (keJobType == kPrintWith) SetOption(rState, koCollate, kCollated);
}

void ApplyProofShortcut(RenBase::JtkfPassState& rState) {
  int iCopies = 0;
  rState.pFeatureServices->GetIntegerFeature(SettingIdentifier(kCopies)).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
  if (OptionOf(rState, SettingIdentifier(kJobType)) != kProofPrintJob ||
      OptionOf(rState, SettingIdentifier(kAdvSmartProof)) != kSmartProofEnabled || iCopies != 1)
    return;
  SetOption(rState, SettingIdentifier(kJobType), kNormalPrint);
  UnspecifyIfSupported(rState, SettingIdentifier(kProofPrint));
  const SettingIdentifier koDisposition(kJobSaveDisposition, kSaveDisposition);
  if (Supported(rState, koDisposition)) SetOption(rState, koDisposition, kDispositionNone);
  UnspecifyIfSupported(rState, SettingIdentifier(kJobSaveDisposition, kSaveInfo));
}

DM::tagValueEnum CreatorNameAttribute(ULONGLONG ullPdlType, ULONGLONG ullColorMode) {
  if ((ullPdlType & kPdlPcl6) != 0) return DM::VAL_WINDOWS_PCL6_DRIVER;
  if ((ullPdlType & kPdlPcl5) != 0) {
    if (ullColorMode == kColorDriver) return DM::VAL_WINDOWS_PCL5C_DRIVER;
    if (ullColorMode != kMonochromeDriver)
      X_UNREACHABLE(u"Unknown Color Mode supplied to GenerateJtkf(): 0x%x, %ld", static_cast<DWORD>(ullColorMode),
                    static_cast<LONG>(ullColorMode));
    return DM::VAL_WINDOWS_PCL5E_DRIVER;
  }
  if ((ullPdlType & kPdlRaster) != 0) return DM::VAL_WINDOWS_RASTER_DRIVER;
  if ((ullPdlType & kPdlPostScript) != 0) return DM::VAL_WINDOWS_PS_DRIVER;
  if ((ullPdlType & kPdlXps) != 0) return DM::VAL_WINDOWS_XPS_DRIVER;
  if ((ullPdlType & kPdlPdf) != 0) return DM::VAL_WINDOWS_PDF_DRIVER;
  X_UNREACHABLE(u"Unknown PDL type supplied to GenerateJtkf(): 0x%x, %ld", static_cast<DWORD>(ullPdlType),
                static_cast<LONG>(ullPdlType));
  return DM::VAL_WINDOWS_PS_DRIVER;
}

}  // namespace renjobtype

void RenBase::ApplySavedJobRules(JtkfPassState& rState) {
  using namespace renjobtype;
  if (Supported(rState, SettingIdentifier(kSaveJobPopupLaunched)))
    rState.fSaveJobPopupLaunched = BooleanOf(rState, kSaveJobPopupLaunched);
  if (Supported(rState, SettingIdentifier(kJobSaveDisposition)) && !rState.fSaveJobPopupLaunched) {
    if (rState.eWorkingJobType == kSave)
      ApplySaveJob(rState);
    else if (rState.eWorkingJobType == kPersonalSavedPrint || rState.eWorkingJobType == kSavedPrint)
      ApplySavedPrintJob(rState);
  }
  const SettingIdentifier koFormName(kFormsCol, kFormName);
  CXString csFormName;
  if (Supported(rState, koFormName) &&
      rState.pFeatureServices->GetStringFeature(koFormName).GetValue(csFormName, DM::E_UNSUPPORTED_OK) &&
      IsBlank(csFormName))
    Unspecify(rState, SettingIdentifier(kFormsCol));
}

void RenBase::ApplyFileAndSaveNameRules(JtkfPassState& rState) {
  using namespace renjobtype;
  const bool kfSavedJob = IsSavedJobType(rState.eWorkingJobType);
  if (Supported(rState, SettingIdentifier(kFileName))) {
    renrules::SetJobText(rState, SettingIdentifier(kFileName), rState.csDocumentName);
    if (OptionOf(rState, SettingIdentifier(kJobType)) == kPersonalSavedPrint) {
      Unspecify(rState, SettingIdentifier(kJobName));
      if (Supported(rState, SaveInfo(kSaveName)) && !HasStringValue(rState, SaveInfo(kSaveName)))
        renrules::SetJobText(rState, SaveInfo(kSaveName), rState.csJobName);
    }
  } else if (kfSavedJob && Supported(rState, SaveInfo(kSaveName)) && !HasStringValue(rState, SaveInfo(kSaveName))) {
    renrules::SetJobText(rState, SaveInfo(kSaveName), rState.csDocumentName);
  }
  if (kfSavedJob && Supported(rState, SaveInfo(kSavePasswordEncryption)) &&
      OptionOf(rState, SaveInfo(kSavePasswordEncryption)) == kOrdanSimple1) {
    BytesFeatureRef oPassword = rState.pFeatureServices->GetBytesFeature(SaveInfo(kSavePassword));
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
    eFormat = DM::VAL_APPLICATION_VND_HP_PCL;
  else if ((kullPdl & kPdlPcl6) != 0)
    eFormat = rState.eControllerFamily == DM::VAL_KVND_QUILLON ? DM::VAL_APPLICATION_VND_HP_PCL : DM::VAL_APPLICATION_VND_HP_PCLXL;
  else if ((kullPdl & kPdlPostScript) != 0)
    eFormat = DM::VAL_APPLICATION_POSTSCRIPT;
  else if ((kullPdl & kPdlXps) != 0)
    eFormat = DM::VAL_APPLICATION_VND_MS_XPSDOCUMENT;
  else if ((kullPdl & kPdlPdf) != 0)
    eFormat = DM::VAL_APPLICATION_PDF_8635;
  if (eFormat != DM::VAL_UNSPECIFIED) SetOption(rState, SettingIdentifier(kDocumentFormat), eFormat);
}

void RenBase::ApplyCopiesCollationQualityAndProofRules(JtkfPassState& rState) {
  using namespace renjobtype;
  ApplyCopies(rState);
  ApplyCollation(rState);
  if (Supported(rState, SettingIdentifier(kPrintQualityLevel))) Unspecify(rState, SettingIdentifier(kPrinterResolution));
  ApplyProofShortcut(rState);
}

void RenBase::ApplyCreatorAttributeRules(JtkfPassState& rState) {
  using namespace renjobtype;
  if (Supported(rState, SettingIdentifier(kCreatorNamePdl)) || Supported(rState, SettingIdentifier(kCreatorVersionPdl))) {
    CXString csApplication = Item(rState, kAppNameItem);
    csApplication.MakeLower();
    csApplication = OrdanUtilities::GetNameWithoutExtensionOrSpaces(csApplication);
    OptionFeatureRef oName = rState.pFeatureServices->GetOptionFeature(SettingIdentifier(kCreatorNamePdl));
    if (csApplication.IsEmpty())
      oName.SetValue(ValueId(kUnknownApplication), true, false);
    else
      oName.SetValue(csApplication, true);
    rState.pFeatureServices->GetStringFeature(SettingIdentifier(kCreatorVersionPdl)).SetValue(Item(rState, kAppVersionItem));
  }
  if (Supported(rState, SettingIdentifier(kCreatorNameAttributes)) ||
      Supported(rState, SettingIdentifier(kCreatorVersionAttributes))) {
    SetOption(rState, SettingIdentifier(kCreatorNameAttributes),
              CreatorNameAttribute(rState.ullPdlType, rState.ullColorMode));
    rState.pFeatureServices->GetStringFeature(SettingIdentifier(kCreatorVersionAttributes))
        .SetValue(CXString::FormatString(u"%s; DCP: %s(%s)", PrintDriver::GetDisplayableDriverVersion(),
                                         rState.csProductCode, rState.pProductData->GetInfo(CXString(u"DCPVERSION"))));
  }
}
