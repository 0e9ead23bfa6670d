/*
 * Runs one update step of MSDeviceCapabilities at a time and unpacks the byte record it leaves
 * into plain structs that a test can compare. A test first fills the model through the Offer
 * helpers, then calls a reader such as Papers or Bins, which runs the step for its group and
 * fetches the record through the test access class. The fixture owns all the objects involved;
 * they refer to each other by bare pointers and references, so SetUp and TearDown must keep their
 * order. A reader returns an empty vector when there is no record, just as it does for a record
 * with a count of zero.
 */
#pragma once
// A small model for the update steps of the device capabilities: real
// capabilities, current and default settings, and a media handler whose
// application feature services answer from real page-size dictionaries and
// an in-memory tray map. Each test gets a platform root of its own.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../datamodel/Handlers/tests/SupportedPaths.h"
#include "../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "ApplicationFeatureServicesDouble.h"
#include "ByteBuffer.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilityRecords.h"
#include "FreshPlatformRoot.h"
#include "ListOfFeaturesRef.h"
#include "MSDeviceCapabilities.h"
#include "MediaHandler.h"
#include "PortionTestIntegrator.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "ResolutionFeatureRef.h"
#include "TextResourceLoader.h"

namespace devcapsrig {

using namespace DevCapsRecords;
using TA = MSDeviceCapabilitiesTestAccess;
namespace DM = DataModelIds;

// Lets tests write ids as plain numbers; the cast does not check that the number names an
// enumerator.
inline DM::tagValueEnum RecVal(int32_t n) { return static_cast<DM::tagValueEnum>(n); }
inline DM::tagFeatureEnum RecFeat(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }

// The string is built up to the first null in the zeroed buffer, so padding behind a terminated
// name does not reach the comparison.
inline std::u16string NameAt(const BYTE* kpb, DWORD cch) {
  WCHAR sz[80] = {};
  CopyNameField(kpb, cch, sz);
  return std::u16string(sz);
}

// The capabilities test model whose feature services hand out a media handler.
class RecordsModel : public capabilitiestests::CapabilitiesTestModel {
 public:
  // Valid only once m_poMedia is set. The handler's constructor takes this model, so the model has
  // to exist first and SetUp fills in the pointer afterwards.
  MediaHandler& GetMediaHandlerRef() override { return *m_poMedia; }
  // Not owned; the rig's m_apoMedia holds the handler.
  MediaHandler* m_poMedia = nullptr;
};

// Papers fills this by position from a braced list, so the members must stay in the order in which
// that list reads the fields.
struct PaperEntry {
  WORD wId;
  WORD wForms;
  LONG lWidth;
  LONG lLength;
  DWORD dwValue;
  DWORD dwUnits;
  DWORD dwType;
  std::u16string sName;
};

// Filled by position in Bins; keep the member order in step with it.
struct BinEntry {
  WORD wId;
  DWORD dwTray;
  std::u16string sName;
};

// Filled by position in Resolutions. bPlatform is the single byte at kofsResolutionRecFlag, not a
// whole DWORD.
struct ResolutionEntry {
  DWORD dwKind;
  LONG x;
  LONG y;
  std::u16string sName;
  BYTE bPlatform;
};

class DeviceCapabilitiesModelRig : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // A failed assertion here makes googletest skip the test body but still run TearDown, which
    // copes because resetting an empty unique_ptr does nothing.
    ASSERT_TRUE(m_oRoot.Enter("devcaps-records", u"records-user", false));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    devcapstest::ResetDouble();
    m_apoServices = std::make_unique<portiontests::ApplicationFeatureServicesDouble>(nullptr);
    m_apoModel = std::make_unique<RecordsModel>();
    m_apoIntegrator = std::make_unique<portiontests::PortionTestIntegrator>(*m_apoModel);
    // Needs the loader, the model with its feature changes, and the services, so it is built after
    // all of them.
    m_apoMedia =
        std::make_unique<MediaHandler>(m_oLoader, *m_apoModel, m_apoModel->m_oFeatureChanges, m_apoServices.get());
    m_apoModel->m_poMedia = m_apoMedia.get();
    m_apoCaps = std::make_unique<MSDeviceCapabilities>();
    // SetIntegrator takes a void* and casts it straight back to SourceDataIntegratorInterfaces*.
    // The conversion to that base must therefore happen here, while the real type is known,
    // because the base part may lie at a different address from the whole object.
    TA::SetIntegrator(*m_apoCaps, static_cast<SourceDataIntegratorInterfaces*>(m_apoIntegrator.get()));
  }
  // Destroys in the reverse of the building order: the capabilities go before the integrator they
  // point to, and the handler before the model and services it was given. The platform root is
  // left last, so it is still in place while the objects are destroyed.
  void TearDown() override {
    m_apoCaps.reset();
    m_apoMedia.reset();
    m_apoIntegrator.reset();
    m_apoModel.reset();
    m_apoServices.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }

  // Supports the path first, then attaches the listed values to it as options.
  void Offer(const SettingIdentifier& kroSetting, std::initializer_list<int32_t> kValues) {
    mediasizetests::SupportPath(*m_apoModel, kroSetting);
    std::vector<ValueId> vValues;
    for (int32_t i : kValues) vValues.emplace_back(RecVal(i));
    m_apoModel->m_oCapabilities.AddOptionsCapability(kroSetting, vValues, false);
  }
  // Supports a feature where the device capabilities look for it: under the
  // media collection for its members, at the top otherwise.
  void Support(const SettingIdentifier& kroSetting) { mediasizetests::SupportPath(*m_apoModel, kroSetting); }
  // This path has three levels, down from the effective collection, whereas OfferTrays starts at
  // the media collection.
  void OfferSizes(std::initializer_list<int32_t> kValues) {
    Offer(SettingIdentifier(DataModelIds::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION), kValues);
  }
  void OfferTrays(std::initializer_list<int32_t> kValues) {
    Offer(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), kValues);
  }
  // The resolutions of "printer-resolution" and its default.
  void OfferResolutions(const std::vector<Resolution>& krv, const Resolution& kroDefault) {
    mediasizetests::SupportPath(*m_apoModel, SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION));
    m_apoModel->m_oCapabilities.AddResolutionsCapability(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), krv, false);
    // The default goes into the integrator's default settings, apart from the list of
    // capabilities. Nothing here requires kroDefault to be in krv, so a test can offer a default
    // outside the list.
    m_apoIntegrator->GetDefaultSettings()
        .GetResolutionFeature(FeatureId(DM::FEAT_PRINTER_RESOLUTION))
        .SetValue(kroDefault);
  }

  std::vector<PaperEntry> Papers() {
    m_apoCaps->UpdateCapabilities(GROUP_PAPERS);
    std::vector<PaperEntry> v;
    const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_PAPERS);
    if (kp == nullptr) return v;
    const BYTE* kpb = kp->getLpbyte();
    const DWORD dwCount = ReadDword(kpb, kp->getDword(), kofsPaperCount);
    // The stored count must account for every byte: with a count of 2 the record has to be exactly
    // kcbPaperHeader + 2 * kcbPaperRecord long.
    EXPECT_EQ(kp->getDword(), kcbPaperHeader + dwCount * kcbPaperRecord);
    for (DWORD i = 0; i < dwCount; ++i) {
      // The field offsets count from the start of a record, which is why the reads below are given
      // kcbPaperRecord as their size and not the size of the buffer.
      const BYTE* e = kpb + kcbPaperHeader + i * kcbPaperRecord;
      v.push_back({ReadWord(e, kcbPaperRecord, kofsPaperRecId), ReadWord(e, kcbPaperRecord, kofsPaperRecFormsNumber),
                   LONG(ReadDword(e, kcbPaperRecord, kofsPaperRecWidth)),
                   LONG(ReadDword(e, kcbPaperRecord, kofsPaperRecLength)), ReadDword(e, kcbPaperRecord, kofsPaperRecValue),
                   ReadDword(e, kcbPaperRecord, kofsPaperRecUnits), ReadDword(e, kcbPaperRecord, kofsPaperRecType),
                   NameAt(e + kofsPaperRecName, kcchPaperName)});
    }
    return v;
  }
  std::vector<BinEntry> Bins() {
    m_apoCaps->UpdateCapabilities(GROUP_INPUT_BINS);
    std::vector<BinEntry> v;
    const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_INPUT_BINS);
    if (kp == nullptr) return v;
    const BYTE* kpb = kp->getLpbyte();
    const DWORD dwCount = ReadDword(kpb, kp->getDword(), kofsListCount);
    for (DWORD i = 0; i < dwCount; ++i) {
      // Bins follow the common list header but have their own record size as stride.
      const BYTE* e = kpb + kcbListHeader + i * kcbBinRecord;
      v.push_back({ReadWord(e, kcbBinRecord, kofsBinRecId), ReadDword(e, kcbBinRecord, kofsBinRecTray),
                   NameAt(e + kofsBinRecName, kcchBinName)});
    }
    return v;
  }
  // pdwFlag is written only when a record exists; otherwise the caller's variable keeps its old
  // value.
  std::vector<ResolutionEntry> Resolutions(DWORD* pdwFlag = nullptr) {
    m_apoCaps->UpdateCapabilities(GROUP_RESOLUTIONS);
    std::vector<ResolutionEntry> v;
    const ByteBuffer* kp = TA::Record(*m_apoCaps, GROUP_RESOLUTIONS);
    if (kp == nullptr) return v;
    const BYTE* kpb = kp->getLpbyte();
    if (pdwFlag != nullptr) *pdwFlag = ReadDword(kpb, kp->getDword(), kofsResolution200Flag);
    const DWORD dwCount = ReadDword(kpb, kp->getDword(), kofsListCount);
    for (DWORD i = 0; i < dwCount; ++i) {
      const BYTE* e = kpb + kcbResolutionHeader + i * kcbResolutionRecord;
      v.push_back({ReadDword(e, kcbResolutionRecord, kofsResolutionRecKind),
                   LONG(ReadDword(e, kcbResolutionRecord, kofsResolutionRecX)),
                   LONG(ReadDword(e, kcbResolutionRecord, kofsResolutionRecY)),
                   NameAt(e + kofsResolutionRecName, kcchResolutionName), e[kofsResolutionRecFlag]});
    }
    return v;
  }

  // The (value, name) entries of a list record after running its step.
  std::vector<std::pair<DWORD, std::u16string>> ListEntries(DWORD dwGroup, DWORD cbRecord, DWORD dwOfsValue,
                                                            DWORD dwOfsName) {
    // The group must use the common list layout, with a DWORD value at dwOfsValue and a name of
    // kcchListName characters at dwOfsName, both counted from the start of a record.
    m_apoCaps->UpdateCapabilities(dwGroup);
    std::vector<std::pair<DWORD, std::u16string>> v;
    const ByteBuffer* kp = TA::Record(*m_apoCaps, dwGroup);
    if (kp == nullptr) return v;
    const DWORD dwCount = ReadDword(kp->getLpbyte(), kp->getDword(), kofsListCount);
    EXPECT_EQ(kp->getDword(), kcbListHeader + dwCount * cbRecord);
    for (DWORD i = 0; i < dwCount; ++i) {
      const BYTE* e = kp->getLpbyte() + kcbListHeader + i * cbRecord;
      v.emplace_back(ReadDword(e, cbRecord, dwOfsValue), NameAt(e + dwOfsName, kcchListName));
    }
    return v;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oProduct;
  // Initialised from m_oProduct, which must stay declared before it.
  ProductStringLoader m_oLoader{m_oProduct};
  // Held by pointer so that SetUp can build these after the root is entered. Their declaration
  // order matches the building order.
  std::unique_ptr<portiontests::ApplicationFeatureServicesDouble> m_apoServices;
  std::unique_ptr<RecordsModel> m_apoModel;
  std::unique_ptr<portiontests::PortionTestIntegrator> m_apoIntegrator;
  std::unique_ptr<MediaHandler> m_apoMedia;
  std::unique_ptr<MSDeviceCapabilities> m_apoCaps;
};

}  // namespace devcapsrig
