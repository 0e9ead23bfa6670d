#pragma once
// Fixtures of the page-turning and imageable-area tests: a printer driver
// that answers its paper extents, its paper database and its imageable
// margins through the spooler stand-in, the user's token, and filter print
// tickets built from features and model settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "Devmode.h"
#include "FilterTicketTestSupport.h"
#include "Forms.h"
#include "FormsInfoRec.h"
#include "Identity.h"
#include "PlatformHandles.h"
#include "PlatformThreadTokens.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "XpsFilterPrintTicket.h"

namespace pagedriver {

inline const char16_t kPrinter[] = u"Page Queue";

// Answers DC_MINEXTENT, DC_MAXEXTENT, the paper database (0xFFF5) and the
// imageable margins (0xFFEE); records the margin queries' DEVMODEs.
struct PageDriver {
  int iMaxExtent = (4572 << 16) | 3048;  // width 3048, length 4572
  int iMinExtent = (1480 << 16) | 1000;
  std::vector<_tag_FormsInfoRec> vForms;
  RECTL margins{0, 0, 0, 0};
  int iMarginAnswer = sizeof(RECTL);
  std::vector<DEVMODEW> vMarginDevmodes;
  int cExtentCalls = 0;

  static int Answer(void* pContext, LPCWSTR, LPCWSTR, WORD fwCapability, LPWSTR pOutput, DWORD cbOutput,
                    const DEVMODEW* pDevMode) {
    PageDriver& ro = *static_cast<PageDriver*>(pContext);
    switch (fwCapability) {
      case DC_MAXEXTENT: ++ro.cExtentCalls; return ro.iMaxExtent;
      case DC_MINEXTENT: ++ro.cExtentCalls; return ro.iMinExtent;
      case 0xFFF5: {
        if (pOutput != nullptr) {
          const size_t cFit = std::min(ro.vForms.size(), size_t(cbOutput / sizeof(_tag_FormsInfoRec)));
          if (cFit != 0) std::memcpy(pOutput, ro.vForms.data(), cFit * sizeof(_tag_FormsInfoRec));
        }
        return int(ro.vForms.size());
      }
      case 0xFFEE:
        if (pDevMode != nullptr) ro.vMarginDevmodes.push_back(*pDevMode);
        if (pOutput != nullptr && cbOutput >= sizeof(RECTL)) std::memcpy(pOutput, &ro.margins, sizeof(RECTL));
        return ro.iMarginAnswer;
      default: return -1;
    }
  }
};

inline _tag_FormsInfoRec Form(LONG lWidth, LONG lLength, DataModelIds::tagValueEnum eValue,
                              DataModelIds::PageSizeTypeEnum eType = DataModelIds::PAGE_SIZE_TYPE_ODQ_STANDARD) {
  _tag_FormsInfoRec o{};
  o.MsId = 1;
  o.Size.cx = lWidth;
  o.Size.cy = lLength;
  o.ePaperSize = eValue;
  o.eType = eType;
  return o;
}

using filterticket::Settings;

inline std::string Feature(const std::string& name, const std::string& option) {
  return "<psf:Feature name=\"psk:" + name + "\"><psf:Option name=\"psk:" + option + "\"/></psf:Feature>";
}

// A page driver for the printer, the user's token, and filter print tickets.
class PageDriverTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    SpoolerSeamReset();
    SpoolerSeamSetDriverCapabilitiesAnswer(kPrinter, &PageDriver::Answer, &driver);
    plat::Identity::ThreadScope oImpersonating(m_oUser);
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_ALL_ACCESS, TRUE, &hToken));
  }
  void TearDown() override {
    SpoolerSeamReset();
    if (hToken != nullptr) CloseHandle(hToken);
  }

  // The features (orientation and page media size as given; none when
  // empty) and, unless null, a DEVMODE with the settings, as the user default.
  void UseTicket(const std::string& orientation, const std::string& mediaSize, const Settings* pSettings,
                 const char16_t* pszPrinter = kPrinter) {
    std::string features;
    if (!orientation.empty()) features += Feature("PageOrientation", orientation);
    if (!mediaSize.empty()) features += Feature("PageMediaSize", mediaSize);
    dom = pSettings == nullptr
              ? filtkittest::Load(filtkittest::Ticket(features, "vq"))
              : filterticket::TicketWithDevmode(filterticket::DevmodeWithState(filterticket::StateOf(pSettings->list)).bytes,
                                                features);
    ticket.Initialize(kPTPageScope, dom.get(), nullptr, nullptr, nullptr, nullptr, CXString(pszPrinter), hToken);
  }

  PageDriver driver;
  HANDLE hToken = nullptr;
  XmlRef<IXMLDOMDocument2> dom;
  XpsFilterPrintTicket ticket;

 private:
  const plat::Identity m_oUser = plat::Identity::Account(u"page-user", false);
};

}  // namespace pagedriver
