// One change resolved by the constraint engine: 100 two-state context
// features (collections at job level, present or absent), 300 restrictions
// "if A is present then B is absent" drawn with a fixed seed, and a change
// that makes one feature present and so causes 3 conflicts, resolved on the
// fake host until the run queue is empty. The reference is what a user of
// CUPS would pick for the same rules: a generated PPD with one Boolean
// option per feature, the rules as *cupsUIConstraints, each with a
// *cupsUIResolver setting B to False, resolved by cupsResolveConflicts.
// Each of 1,000 changes is timed alone (the state is restored untimed in
// between); the median of the 1,000 is reported as "median_us".
#include <benchmark/benchmark.h>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BenchMain.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "FakeConstraintHost.h"
#include "FeatureId.h"

namespace {

namespace DM = DataModelIds;

constexpr int kFeatures = 100;
constexpr int kRules = 300;
constexpr int kChanges = 1000;
// Feature 0 becomes present; 1 to 3 are present and each must then go.
constexpr int kChanged = 0;
const int kaiConflicting[] = {1, 2, 3};

// The first 100 collections of the dictionary.
std::vector<DM::tagFeatureEnum> ContextFeatures() {
  std::vector<DM::tagFeatureEnum> v;
  for (int e = 3; e <= DM::FEAT_LAST_BUILT_IN_PUBLIC_ENUM_VALUE && static_cast<int>(v.size()) < kFeatures; ++e) {
    const auto eFeature = static_cast<DM::tagFeatureEnum>(e);
    if (FeatureId::DoesFeatureIdExist(eFeature) && FeatureId::GetUniqueSyntax(eFeature) == AttributeValue::AVTE_LISTOFATTRIBUTES)
      v.push_back(eFeature);
  }
  return v;
}

bool IsInitiallyPresent(int i) { return std::find(std::begin(kaiConflicting), std::end(kaiConflicting), i) != std::end(kaiConflicting); }

// The rules (trigger, target): the 3 conflicts of the change, then random
// pairs that conflict neither before nor after it.
std::vector<std::pair<int, int>> Rules() {
  std::vector<std::pair<int, int>> v;
  for (int i : kaiConflicting) v.emplace_back(kChanged, i);
  std::mt19937 oRandom(25);
  std::uniform_int_distribution<int> oPick(0, kFeatures - 1);
  std::set<std::pair<int, int>> setSeen(v.begin(), v.end());
  auto involved = [](int i) { return i == kChanged || IsInitiallyPresent(i); };
  while (static_cast<int>(v.size()) < kRules) {
    const int a = oPick(oRandom), b = oPick(oRandom);
    if (a == b || (involved(a) && involved(b)) || !setSeen.insert({a, b}).second) continue;
    v.emplace_back(a, b);
  }
  return v;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ConstraintEngineResolvesOneChangeWith3Conflicts(benchmark::State& state) {
  const std::vector<DM::tagFeatureEnum> vFeatures = ContextFeatures();
  auto* poHost = new FakeConstraintHost();
  ConstraintEngineMkII oEngine{OdqSharedPtr<IConstraintEngineMkIIHost>(poHost)};
  auto setting = [&](int i) { return SettingIdentifier(vFeatures[i]); };
  for (const auto& krRule : Rules()) {
    const Condition oTrigger{ConstrainableFeature{vFeatures[krRule.first]}, DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED};
    const Condition oTarget{ConstrainableFeature{vFeatures[krRule.second]}, DM::EQUAL_TO, DM::VAL_UNSPECIFIED};
    oEngine.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
        new ConstraintMkIIDefinition(oTrigger, oTarget, ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_RESTRICTION))));
  }
  // The changed feature ranks above the ones it conflicts with.
  ContextSet oGlobal;
  for (int i = 0; i < kFeatures; ++i) oGlobal.Add(setting(i));
  poHost->SetGlobalCollection(oGlobal);
  poHost->AddGlobalFeaturePriorities(oEngine);
  for (int i : kaiConflicting) poHost->SetPresent(setting(i), true);
  oEngine.InitializeConstraints();

  std::vector<double> vTimes;
  for (auto _ : state) {
    const auto tStart = std::chrono::steady_clock::now();
    poHost->ChangeByUser(setting(kChanged), true);
    const auto tEnd = std::chrono::steady_clock::now();
    const double dSeconds = std::chrono::duration<double>(tEnd - tStart).count();
    state.SetIterationTime(dSeconds);
    vTimes.push_back(dSeconds * 1e6);
    for (int i : kaiConflicting)
      if (poHost->IsPresent(setting(i))) state.SkipWithError("a conflict was left unresolved");
    // Back to the start, untimed.
    poHost->ChangeByUser(setting(kChanged), false);
    for (int i : kaiConflicting) poHost->ChangeByUser(setting(i), true);
    poHost->ClearRecords();
  }
  state.counters["median_us"] = Median(vTimes);
}

std::string GeneratePpd() {
  std::string s =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"BENCH.PPD\"\n*Manufacturer: \"Bench\"\n*Product: \"(Bench)\"\n"
      "*ModelName: \"Bench\"\n*ShortNickName: \"Bench\"\n*NickName: \"Bench\"\n*PSVersion: \"(3010.000) 0\"\n";
  for (int i = 0; i < kFeatures; ++i) {
    const std::string sName = "F" + std::to_string(i);
    s += "*OpenUI *" + sName + "/" + sName + ": Boolean\n*OrderDependency: 10 AnySetup *" + sName + "\n*Default" + sName +
         ": False\n*" + sName + " True/On: \"\"\n*" + sName + " False/Off: \"\"\n*CloseUI: *" + sName + "\n";
  }
  int iRule = 0;
  for (const auto& krRule : Rules()) {
    const std::string sRule = "R" + std::to_string(iRule++);
    s += "*cupsUIConstraints " + sRule + ": \"*F" + std::to_string(krRule.first) + " True *F" +
         std::to_string(krRule.second) + " True\"\n";
    s += "*cupsUIResolver " + sRule + ": \"*F" + std::to_string(krRule.second) + " False\"\n";
  }
  return s;
}

void BM_CupsResolveConflictsOneChangeWith3Conflicts(benchmark::State& state) {
  char szPath[] = "/tmp/bench_constraints_XXXXXX";
  const int iFile = mkstemp(szPath);
  const std::string sPpd = GeneratePpd();
  if (iFile < 0 || write(iFile, sPpd.data(), sPpd.size()) != static_cast<ssize_t>(sPpd.size())) {
    state.SkipWithError("cannot write the PPD");
    return;
  }
  close(iFile);
  ppd_file_t* pPpd = ppdOpenFile(szPath);
  unlink(szPath);
  if (pPpd == nullptr) {
    state.SkipWithError("cupsd's PPD reader refused the PPD");
    return;
  }
  ppdMarkDefaults(pPpd);
  std::vector<double> vTimes;
  for (auto _ : state) {
    // The current state: the 3 features present, the changed one asked for.
    int cOptions = 0;
    cups_option_t* pOptions = nullptr;
    for (int i : kaiConflicting) cOptions = cupsAddOption(("F" + std::to_string(i)).c_str(), "True", cOptions, &pOptions);
    cOptions = cupsAddOption("F0", "True", cOptions, &pOptions);
    cupsMarkOptions(pPpd, cOptions, pOptions);
    const auto tStart = std::chrono::steady_clock::now();
    const int iResolved = cupsResolveConflicts(pPpd, "F0", "True", &cOptions, &pOptions);
    const auto tEnd = std::chrono::steady_clock::now();
    const double dSeconds = std::chrono::duration<double>(tEnd - tStart).count();
    state.SetIterationTime(dSeconds);
    vTimes.push_back(dSeconds * 1e6);
    if (!iResolved || std::string(cupsGetOption("F1", cOptions, pOptions)) != "False")
      state.SkipWithError("CUPS left the conflict unresolved");
    cupsFreeOptions(cOptions, pOptions);
    ppdMarkDefaults(pPpd);
  }
  state.counters["median_us"] = Median(vTimes);
  ppdClose(pPpd);
}

BENCHMARK(BM_ConstraintEngineResolvesOneChangeWith3Conflicts)->Iterations(kChanges)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CupsResolveConflictsOneChangeWith3Conflicts)->Iterations(kChanges)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, bench::ProcessState{true, true}); }
