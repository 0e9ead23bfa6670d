// GeneratePdlInsertions of the PostScript plug-in for the Corvane, Tidrel,
// J8, Pindle, Fennick (both PJL dialects), Pellor (both comment forms),
// Tarvos, VTKQ-ticket and Quillon families over any attribute bytes of the
// job's private DEVMODE: the first
// byte picks the family, the next four the devmode settings (sides, copies,
// collation, colour method), the rest is the job's attribute list state.
// Beyond "no crash": every queued PJL item is "@PJL" lines only, with
// balanced quotes and no control byte, and every "%%OID_ATT_" comment item
// keeps each value on its own line; no job string starts a structuring
// comment line of its own ("%%EOF", "%%Page", "%%Trailer"); a generator never
// throws (damaged settings leave the list as it was).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "ByteBuffer.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "FuzzSupport.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanException.h"
#include "PdlInsertion.h"
#include "PjlLineReader.h"
#include "ProductData.h"
#include "ProductWorkflow.h"
#include "SettingsListReader.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace {

using FamilyWorkflow = productworkflow::ProductWorkflow;

using FuzzDevmode = productworkflow::DevmodeFeatures;

using FuzzJob = ordantest::SettingsListReader;

struct Family {
  const char16_t* pszCode;   // the product's controller family code
  const char16_t* pszModel;  // its unique id
  LONG lFamily;              // 0: the product's own; else set after initialisation
  const char16_t* pszMore = u"";  // further product information
};
constexpr Family kaFamilies[] = {
    {u"H", u"CV01", 0},     {u"H", u"TD01", 11159}, {u"H", u"J801", 11298}, {u"H", u"PN01", 11322},
    {u"F", u"FN99", 0},     {u"F", u"FN10", 0},     {u"P", u"PL99", 0},     {u"P", u"QPC1", 0},
    {u"T", u"QT02", 0},     {u"T", u"QT01", 0, u"VTKQ_SUPPORT=2;"}, {u"Q", u"QL01", 0},
};

struct FamilyFuzzState {
  FamilyFuzzState() {
    root = fuzzsupport::MakePlatformRoot("ps-families", true);
    hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    if (hPrinter == nullptr) __builtin_trap();
    ProductData::m_sTransientPath = CXString(u"C:\\PsFamilyProducts");
    for (const Family& kr : kaFamilies) {
      ProductData::m_productMappings.clear();
      ProductData::m_oProductMappings.clear();
      CXString csMap;
      csMap.Format(u"CONTROLLERFAMILY=%s;FAMPATH=%s;COLORCAPABLE=Color;%s", CXString(kr.pszCode), CXString(kr.pszModel),
                   CXString(kr.pszMore));
      ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Ps Fuzz"), csMap);
      products.push_back(
          std::make_unique<ProductData>(nullptr, CXString(u"Ps Fuzz"), ProductData::MT_MODEL_NAME_ONLY, CXString()));
      workflows.push_back(std::make_unique<FamilyWorkflow>(products.back().get()));
    }
  }
  std::string root;
  HANDLE hPrinter = nullptr;
  std::vector<std::unique_ptr<ProductData>> products;
  std::vector<std::unique_ptr<FamilyWorkflow>> workflows;
};

// The lines of a comment item: each an OID attribute whose quotes pair up.
bool CommentLinesSound(const std::string& krstrText) {
  size_t pos = 0;
  while (pos < krstrText.size()) {
    size_t end = krstrText.find('\n', pos);
    if (end == std::string::npos) return false;
    std::string strLine = krstrText.substr(pos, end - pos);
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    pos = end + 1;
    if (strLine.rfind("%%OID_ATT_", 0) != 0) return false;
    size_t uQuotes = 0;
    for (unsigned char c : strLine) {
      if (c == '"') ++uQuotes;
      if (c < 0x20 && c != '\t') return false;
    }
    if (uQuotes % 2 != 0) return false;
  }
  return true;
}

// No line of the item is a structuring comment that ends the job or starts
// a page: only a job string with a line break could write one.
bool NoForgedStructure(const std::string& krstrText) {
  for (const char* pszComment : {"%%EOF", "%%Page:", "%%Trailer"}) {
    const std::string kstr = std::string("\n") + pszComment;
    if (krstrText.find(kstr) != std::string::npos || krstrText.rfind(pszComment, 0) == 0) return false;
    if (krstrText.find(std::string("\r") + pszComment) != std::string::npos) return false;
  }
  return true;
}

void CheckItem(const PdlInsertion& kroItem) {
  const std::string kstrText = kroItem.bbData.getDword() == 0
                                   ? std::string()
                                   : std::string(reinterpret_cast<const char*>(kroItem.bbData.getLpbyte()),
                                                 kroItem.bbData.getDword());
  std::string strBare = kstrText;
  const std::string kstrUel(pjllinereader::kUel);
  for (size_t pos; (pos = strBare.find(kstrUel)) != std::string::npos;) strBare.erase(pos, kstrUel.size());
  const bool kfSound = (strBare.rfind("@PJL", 0) != 0 || pjllinereader::CheckPjlLines(strBare).empty()) &&
                       (strBare.rfind("%%OID_ATT_", 0) != 0 || CommentLinesSound(strBare)) &&
                       NoForgedStructure(strBare);
  if (!kfSound) {
    std::fprintf(stderr, "unsound item at point %u:\n%s\n", static_cast<unsigned>(kroItem.dwInsertionPoint),
                 kstrText.c_str());
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FamilyFuzzState* s_poState = new FamilyFuzzState;
  if (size < 5) return 0;
  const size_t kuFamily = data[0] % (sizeof kaFamilies / sizeof kaFamilies[0]);
  FuzzJob oJob;
  try {
    oJob.m_oList = AttributeBytesIndexedList(ByteBuffer(data + 5, static_cast<DWORD>(size - 5)));
  } catch (const OrdanException&) {
    return 0;
  }
  CoreDriverDevmode oDm(CoreDriverKind::PostScript, 0);
  oDm.Get()->dmPaperWidth = 2100 + data[1];
  oDm.Get()->dmPaperLength = 2970;
  oDm.Get()->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  XDevmode oJobDevmode(oDm.Get());
  MsDevmodeUsingReverseEngineering oStrategy(s_poState->hPrinter, oDm.Get(), 0);
  FuzzDevmode oDevmode(oStrategy, oJobDevmode);
  oDevmode.m_map[DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED] = 5420 + data[1] % 3;
  oDevmode.m_map[DataModelIds::FEAT_MS_COPIES] = data[2] % 4;
  oDevmode.m_map[DataModelIds::FEAT_MS_COLLATION] = 5410 + data[3] % 2;
  oDevmode.m_map[DataModelIds::FEAT_MS_ICM_METHOD] = (data[4] & 1) != 0 ? 5073 : 5001;
  oDevmode.m_map[DataModelIds::FEAT_MS_RESOLUTION] = 5020 + data[4] % 8;
  XOemPdevPs oPdev;
  oPdev.m_fCollatedCopiesOverride = (data[4] & 2) != 0;
  oPdev.m_lCollatedCopyCount = data[2] % 4;
  oPdev.SetStringItem(46, CXString(u"HOST1"));
  oPdev.SetLongItem(16, data[3]);
  if ((data[4] & 4) != 0) oPdev.SetStringItem(30, CXString(u"4711"));

  XPdlInsertionData oList;
  oList.StartUpdate();
  XPSInsertionCode oCode(s_poState->workflows[kuFamily].get());
  try {
    oCode.Initialize(s_poState->hPrinter, &oPdev, oJob, &oDevmode, oList, CXString(u"a\"b\n%%EOF"), nullptr,
                     (data[4] & 8) != 0);
  } catch (const OrdanException&) {
    // Damaged settings that the initialisation reads are refused through
    // the exception family; the generators are not reached.
    return 0;
  }
  if (kaFamilies[kuFamily].lFamily != 0)
    oCode.m_eControllerFamily = static_cast<DataModelIds::tagValueEnum>(kaFamilies[kuFamily].lFamily);
  if (!oCode.GeneratePdlInsertions(s_poState->hPrinter, &oPdev, oJob, &oDevmode, oList)) __builtin_trap();
  oList.UpdateDone();
  for (const PdlInsertion& kroItem : oList.m_lstItems) CheckItem(kroItem);
  return 0;
}
