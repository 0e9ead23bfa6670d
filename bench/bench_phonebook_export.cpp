// faxdesk's export of a listed 2,500-person book to a comma-separated file,
// against a hand-written loop writing the same rows (built beforehand) to a
// file. Goal: at most 3x.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "CPhonebook.h"
#include "FaxdeskControls.h"
#include "ImportExportDlg.h"
#include "PlatformHandles.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiWindows.h"

namespace {

constexpr int kcExportEntries = 2500;

// The order of the members matters. oRoot is constructed first, before the body asks for the temp
// folder, and destroyed last; upoBook is destroyed before the list that was attached to it.
struct ExportFixture {
  ExportFixture() : oRoot("phonebook_export") {
    WCHAR sz[261] = {};
    GetTempPathW(261, sz);
    // GetTempPathW ends its result with a backslash, so file names are appended directly.
    csFolder = CXString(sz);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    // The list view class must be registered before the child window below can be created from it.
    plat::EnsureListViewClass();
    hParent = CreateWindowExW(0, u"#32770", u"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control id. It has to equal the 1045 given
    // to ListViewUIControl, which is attached through the parent.
    CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | LVS_REPORT, 0, 0, 300, 300, hParent,
                    reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(1045)), nullptr, nullptr);
    upoList = std::make_unique<ListViewUIControl>(1045);
    upoList->Attach(hParent);
    upoBook = std::make_unique<CPhonebook>(nullptr);
    const CXString kcsBook = csFolder + CXString(u"export.qbk2");
    upoBook->Database().CreatePhonebook(kcsBook, true);
    for (int i = 0; i < kcExportEntries; ++i)
      upoBook->AddEntry(CXString::FormatString(u"Person %d", i), CXString::FormatString(u"+49 89 %06d", i),
                        u"Organisation", u"555 0100", CXString::FormatString(u"p%d@example.com", i), u"12", false, false);
    // The list is attached before the reload, so that the reload can fill it; BM_FaxdeskExport
    // checks the item count.
    upoBook->AttachList(upoList.get());
    upoBook->Reload(true);
    // The same column order as in the rows of BM_HandWrittenRows: name, fax, organisation, phone,
    // e-mail, mailbox.
    oFormat.vFields = {kFieldName, kFieldFax, kFieldOrganization, kFieldPhone, kFieldEmail, kFieldMailbox};
  }
  bench::PlatformRootForRun oRoot;
  CXString csFolder;
  HWND hParent = nullptr;
  std::unique_ptr<ListViewUIControl> upoList;
  std::unique_ptr<CPhonebook> upoBook;
  PhonebookTextFormat oFormat;
};

// Built on first use, which falls before the timed loop, and then shared, so the book is filled
// only once.
ExportFixture& Fixture() {
  static ExportFixture s_o;
  return s_o;
}

HANDLE NewFile(const CXString& krcs) {
  // CREATE_ALWAYS empties an existing file, so each iteration writes the whole file again and not
  // onto the end of the last one.
  return CreateFileW(krcs.GetLpcwstr(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
}

void BM_FaxdeskExport(benchmark::State& state) {
  ExportFixture& ro = Fixture();
  if (ro.upoList->GetItemCount() != kcExportEntries) state.SkipWithError("the list is not complete");
  for (auto _ : state) {
    const HANDLE kh = NewFile(ro.csFolder + CXString(u"export.csv"));
    WritePhonebookRows(*ro.upoBook, kh, ro.oFormat);
    CloseHandle(kh);
  }
}
BENCHMARK(BM_FaxdeskExport)->Unit(benchmark::kMillisecond);

void BM_HandWrittenRows(benchmark::State& state) {
  ExportFixture& ro = Fixture();
  std::vector<std::string> vRows;
  // Pads by hand what %06d does for the book: 42 has two digits, so four zeros go in front. The
  // largest index, 2499, has four digits, so the count cannot go negative.
  for (int i = 0; i < kcExportEntries; ++i)
    vRows.push_back("Person " + std::to_string(i) + ",+49 89 " + std::string(6 - std::to_string(i).size(), '0') +
                    std::to_string(i) + ",Organisation,555 0100,p" + std::to_string(i) + "@example.com,12\r\n");
  for (auto _ : state) {
    const HANDLE kh = NewFile(ro.csFolder + CXString(u"hand.csv"));
    DWORD dw = 0;
    // One WriteFile for each row, 2,500 calls per iteration.
    for (const std::string& krs : vRows) WriteFile(kh, krs.data(), static_cast<DWORD>(krs.size()), &dw, nullptr);
    CloseHandle(kh);
  }
}
BENCHMARK(BM_HandWrittenRows)->Unit(benchmark::kMillisecond);

}  // namespace
int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
