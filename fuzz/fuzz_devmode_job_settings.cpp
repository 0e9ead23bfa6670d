// Any DEVMODE a job may bring, through the universal workflow's road from
// the DEVMODE into a new model and back: the public fields, and the private
// part whose item 1 carries the settings of an earlier model. Byte 0: bit 0
// set, the bytes after byte 13 are item 1 as it stands (outside bytes,
// under a good checksum); clear, item 1 holds the settings of a first
// model, bytes 1-2 its copies, byte 3 its sides; bytes 4-13 the public dmCopies, dmDuplex,
// dmOrientation, dmCollate and dmPaperSize (16-bit) then put over the
// DEVMODE. After the road the DEVMODE's public fields and the model say one
// value for copies and sides, and a public field the model can take is the
// model's value (the application set it last).
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>

#include "ByteBuffer.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "Crc32.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSourceProvider.h"
#include "DevmodeFuzzSource.h"
#include "FeatureId.h"
#include "FuzzSupport.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MsFeatureManager.h"
#include "OptionFeatureRef.h"
#include "UniversalWorkflow.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;

constexpr WORD kcbCorePart = 724;
constexpr WORD kcbPrivatePart = 5956;
constexpr WORD kwSettingsItem = 1;
// The private part's layout: CRC-32 at 56 over 60-5955, the item count at 60.
constexpr size_t kcbCrcOffset = 56, kcbCountOffset = 60;

// Two sources, and no stored state: every model is built from them.
class FuzzProvider : public DataSourceProvider {
 public:
  fuzzsupport::DevmodeFuzzSource m_oSource{{DM::FEAT_COPIES, DM::FEAT_SIDES}, {}};
  MsFeatureManager* m_pManager = nullptr;
  void ProvideDataSources(DataSourceVector& rv) override {
    rv.emplace_back(DSK_DEVICE_CAPABILITIES, &m_oSource);
    rv.emplace_back(DSK_MS_FEATURE_MANAGER, m_pManager);
  }
  LONG IsValidDataModelStateCache(HANDLE) override { return -1; }
  void SetDataModelStateCache(HANDLE, const ByteBuffer&) override {}
};

HANDLE g_hPrinter = nullptr;

WORD Word(const uint8_t* kp) { return WORD(kp[0] | (kp[1] << 8)); }

// One session: a manager over the DEVMODE, a workflow whose new model takes
// the DEVMODE in and writes it back.
struct Session {
  XDevmode oXDevmode;
  FuzzProvider oProvider;
  std::unique_ptr<MsFeatureManager> apoManager;
  UniversalWorkflow oWorkflow;
  explicit Session(DEVMODEW* pDevmode) {
    oXDevmode.Initialize(pDevmode);
    apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        g_hPrinter, oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
    oProvider.m_pManager = apoManager.get();
    oWorkflow.SetPrinterHandle(g_hPrinter);
    oWorkflow.m_pDataSourceProvider = &oProvider;
    oWorkflow.m_pMsFeatureManager = apoManager.get();
  }
  bool Load() {
    return oWorkflow.LoadSettingsInitializeDataModelAndWriteDevmode(apoManager.get(), WF_DM_FULLBLOWN,
                                                                    DM::DM_MODE_DOCUMENT, false, true);
  }
  DataModelManager& Model() { return *oWorkflow.GetDataModelManager(); }
};

void SetUp() {
  fuzzsupport::MakePlatformRoot("devmode-job-settings", true);
  g_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
  CHECK(g_hPrinter != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  constexpr size_t kcbHeader = 14;
  if (size < kcbHeader) return 0;
  CoreDriverDevmode oDm(CoreDriverKind::PostScript, kcbCorePart, kcbPrivatePart);
  OEMDEV* pPart = reinterpret_cast<OEMDEV*>(oDm.CorePart() + kcbCorePart);
  XDevmode::ClearOemDevmode(pPart);
  if ((data[0] & 1) != 0) {
    // Item 1 as an application's DEVMODE brings it: laid into the part
    // under a good checksum, whatever its bytes.
    BYTE* pbPart = reinterpret_cast<BYTE*>(pPart);
    const size_t kcbItem = std::min<size_t>(size - kcbHeader, kcbPrivatePart - kcbCountOffset - 6);
    pbPart[kcbCountOffset] = 1;
    pbPart[kcbCountOffset + 2] = BYTE(kwSettingsItem);
    pbPart[kcbCountOffset + 4] = BYTE(kcbItem & 0xFF);
    pbPart[kcbCountOffset + 5] = BYTE(kcbItem >> 8);
    std::memcpy(pbPart + kcbCountOffset + 6, data + kcbHeader, kcbItem);
    const DWORD kdwCrc = Crc32::GetCrc(pbPart + kcbCountOffset, kcbPrivatePart - kcbCountOffset);
    std::memcpy(pbPart + kcbCrcOffset, &kdwCrc, sizeof(kdwCrc));
  } else {
    // The first model's choices, written as the settings interface writes them.
    Session oFirst(oDm.Get());
    if (!oFirst.Load()) return 0;
    ListOfFeaturesRef oFeatures = oFirst.Model().GetFeatures();
    oFeatures.GetIntegerFeature(FeatureId(DM::FEAT_COPIES))
        .SetValueWithinCapabilities(int(Word(data + 1)), 1);
    oFeatures.GetOptionFeature(FeatureId(DM::FEAT_SIDES))
        .SetValue(ValueId((data[3] & 1) != 0 ? DM::VAL_SIDES_TWO_SIDED_LONG_EDGE : DM::VAL_SIDES_ONE_SIDED), true,
                  false);
    oFirst.oWorkflow.UpdatePublicAndPrivateDevmodeWithDataModelData();
  }
  // The application's public fields over it.
  DEVMODEW* pDm = oDm.Get();
  pDm->dmCopies = short(Word(data + 4));
  pDm->dmDuplex = short(Word(data + 6));
  pDm->dmOrientation = short(Word(data + 8));
  pDm->dmCollate = short(Word(data + 10));
  pDm->dmPaperSize = short(Word(data + 12));
  const short kiCopies = pDm->dmCopies, kiDuplex = pDm->dmDuplex;
  const WORD kwSize = pDm->dmSize, kwDriverExtra = pDm->dmDriverExtra;

  Session oJob(pDm);
  if (!oJob.Load()) return 0;
  CHECK(pDm->dmSize == kwSize && pDm->dmDriverExtra == kwDriverExtra);
  ListOfFeaturesRef oFeatures = oJob.Model().GetFeatures();
  int iCopies = 0;
  oFeatures.GetIntegerFeature(FeatureId(DM::FEAT_MS_COPIES)).GetValue(iCopies, DM::E_UNSUPPORTED_OK);
  // One value in the model and in the public field.
  CHECK(iCopies == pDm->dmCopies);
  // The application's count wins wherever the model can hold it.
  if (kiCopies >= 1 && kiCopies <= 999) CHECK(iCopies == kiCopies);
  OptionFeatureRef oSides = oFeatures.GetOptionFeature(FeatureId(DM::FEAT_SIDES));
  if (oSides.IsSpecified()) {
    const int32_t kiSides = static_cast<int32_t>(oSides.GetValue().GetValueEnum());
    CHECK(pDm->dmDuplex == (kiSides == DM::VAL_SIDES_ONE_SIDED        ? 1
                            : kiSides == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE ? 2
                                                                     : 3));
    if (kiDuplex == 1 || kiDuplex == 2)
      CHECK(kiSides == (kiDuplex == 1 ? DM::VAL_SIDES_ONE_SIDED : DM::VAL_SIDES_TWO_SIDED_LONG_EDGE));
  }
  return 0;
}
