// One change resolved by the constraint engine: 100 two-state context
// features (collections at job level, present or absent), 300 restrictions
// "if A is present then B is absent" drawn with a fixed seed, and a change
// that makes one feature present and so causes 3 conflicts, resolved on the
// fake host until the run queue is empty. The same again with 100 option
// features of two values (on, off) under their option feature informations:
// "if A is on then B is off". The reference is what a user of
// CUPS would pick for the same rules: a generated PPD with one Boolean
// option per feature, the rules as *cupsUIConstraints, each with a
// *cupsUIResolver setting B to False, resolved by cupsResolveConflicts.
// Each of 1,000 changes is timed alone (the state is restored untimed in
// between); the median of the 1,000 is reported as "median_us".
//
// The same change among 300, 3,000 and 30,000 restrictions, of which only
// the 3 conflicts involve the changed feature or the ones it conflicts with
// (the others join pairs of the 96 other features, repeating after 9,120
// distinct pairs), so that the change runs the same 3 rules at every size:
// the engine's cost must not grow with the rule count; CUPS, which tests
// every constraint of the PPD, is shown beside it at the same sizes.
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
#include "OptionValue.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr int kFeatures = 100;
constexpr int kRules = 300;
constexpr int kChanges = 1000;
// Feature 0 becomes present; 1 to 3 are present and each must then go.
constexpr int kChanged = 0;
const int kaiConflicting[] = {1, 2, 3};

// The first 100 features of the dictionary with the syntax.
std::vector<DM::tagFeatureEnum> FeaturesOfSyntax(AttributeValue::AttributeValueEnum eSyntax) {
  std::vector<DM::tagFeatureEnum> v;
  for (int e = 3; e <= DM::FEAT_LAST_BUILT_IN_PUBLIC_ENUM_VALUE && static_cast<int>(v.size()) < kFeatures; ++e) {
    const auto eFeature = static_cast<DM::tagFeatureEnum>(e);
    if (FeatureId::DoesFeatureIdExist(eFeature) && FeatureId::GetUniqueSyntax(eFeature) == eSyntax) v.push_back(eFeature);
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

// The 3 conflicts, then rules among the features the change does not touch.
std::vector<std::pair<int, int>> RulesAmongOthers(int cRules) {
  std::vector<std::pair<int, int>> v;
  for (int i : kaiConflicting) v.emplace_back(kChanged, i);
  std::vector<std::pair<int, int>> vPairs;
  for (int a = 0; a < kFeatures; ++a)
    for (int b = 0; b < kFeatures; ++b)
      if (a != b && a != kChanged && b != kChanged && !IsInitiallyPresent(a) && !IsInitiallyPresent(b))
        vPairs.emplace_back(a, b);
  std::shuffle(vPairs.begin(), vPairs.end(), std::mt19937(25));
  for (size_t i = 0; static_cast<int>(v.size()) < cRules; ++i) v.push_back(vPairs[i % vPairs.size()]);
  return v;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The engine over the fake host with one restriction per rule, the
// changed feature ranking above the ones it conflicts with.
struct RuleEngine {
  template <class MakeTrigger, class MakeTarget>
  RuleEngine(AttributeValue::AttributeValueEnum eSyntax, MakeTrigger fnTrigger, MakeTarget fnTarget,
             const std::vector<std::pair<int, int>>& krvRules = Rules())
      : vFeatures(FeaturesOfSyntax(eSyntax)), poHost(new FakeConstraintHost()),
        oEngine(OdqSharedPtr<IConstraintEngineMkIIHost>(poHost)) {
    for (const auto& krRule : krvRules)
      oEngine.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
          fnTrigger(ConstrainableFeature{vFeatures[krRule.first]}), fnTarget(ConstrainableFeature{vFeatures[krRule.second]}),
          ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_RESTRICTION))));
    ContextSet oGlobal;
    for (int i = 0; i < kFeatures; ++i) oGlobal.Add(Setting(i));
    poHost->SetGlobalCollection(oGlobal);
    poHost->AddGlobalFeaturePriorities(oEngine);
  }
  SettingIdentifier Setting(int i) const { return SettingIdentifier(vFeatures[i]); }
  // Times each change alone; fnRestore runs untimed after each.
  template <class Change, class Resolved, class Restore>
  void TimeChanges(benchmark::State& state, Change fnChange, Resolved fnResolved, Restore fnRestore) {
    std::vector<double> vTimes;
    for (auto _ : state) {
      const auto tStart = std::chrono::steady_clock::now();
      fnChange();
      const auto tEnd = std::chrono::steady_clock::now();
      const double dSeconds = std::chrono::duration<double>(tEnd - tStart).count();
      state.SetIterationTime(dSeconds);
      vTimes.push_back(dSeconds * 1e6);
      if (!fnResolved()) state.SkipWithError("a conflict was left unresolved");
      fnRestore();
      poHost->ClearRecords();
    }
    state.counters["median_us"] = Median(vTimes);
  }

  std::vector<DM::tagFeatureEnum> vFeatures;
  FakeConstraintHost* poHost;
  ConstraintEngineMkII oEngine;
};

void ResolveOneChangeWith3Conflicts(benchmark::State& state, const std::vector<std::pair<int, int>>& krvRules) {
  RuleEngine o(
      AttributeValue::AVTE_LISTOFATTRIBUTES,
      [](const ConstrainableFeature& kro) { return Condition{kro, DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED}; },
      [](const ConstrainableFeature& kro) { return Condition{kro, DM::EQUAL_TO, DM::VAL_UNSPECIFIED}; }, krvRules);
  for (int i : kaiConflicting) o.poHost->SetPresent(o.Setting(i), true);
  o.oEngine.InitializeConstraints();
  o.TimeChanges(
      state, [&] { o.poHost->ChangeByUser(o.Setting(kChanged), true); },
      [&] {
        for (int i : kaiConflicting)
          if (o.poHost->IsPresent(o.Setting(i))) return false;
        return true;
      },
      [&] {
        o.poHost->ChangeByUser(o.Setting(kChanged), false);
        for (int i : kaiConflicting) o.poHost->ChangeByUser(o.Setting(i), true);
      });
  state.counters["constraints"] = static_cast<double>(o.oEngine.GetConstraints().size());
}

void BM_ConstraintEngineResolvesOneChangeWith3Conflicts(benchmark::State& state) {
  ResolveOneChangeWith3Conflicts(state, Rules());
}

void BM_ConstraintEngineChangeTouching3RulesAmongRules(benchmark::State& state) {
  ResolveOneChangeWith3Conflicts(state, RulesAmongOthers(static_cast<int>(state.range(0))));
}

void BM_ConstraintEngineResolvesOneOptionChangeWith3Conflicts(benchmark::State& state) {
  RuleEngine o(
      AttributeValue::AVTE_OPTION,
      [](const ConstrainableFeature& kro) {
        return Condition{kro, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR};
      },
      [](const ConstrainableFeature& kro) {
        return Condition{kro, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE};
      });
  auto set = [&](int i, DM::tagValueEnum eValue) {
    o.poHost->SetValue(o.Setting(i), OdqSharedPtr<AttributeValue>(new OptionValue(ValueId(eValue))));
  };
  auto change = [&](int i, DM::tagValueEnum eValue) {
    set(i, eValue);
    o.poHost->RunPass({o.Setting(i)});
  };
  for (int i = 0; i < kFeatures; ++i) {
    o.poHost->SetSupportedValues(o.Setting(i),
                                 {ValueId(DM::VAL_MS_COLOR_MODE_COLOR), ValueId(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)});
    o.poHost->SetRequired(o.Setting(i), true);
    set(i, IsInitiallyPresent(i) ? DM::VAL_MS_COLOR_MODE_COLOR : DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  }
  o.oEngine.InitializeConstraints();
  o.TimeChanges(
      state, [&] { change(kChanged, DM::VAL_MS_COLOR_MODE_COLOR); },
      [&] {
        for (int i : kaiConflicting) {
          const OdqSharedPtr<AttributeValue> shpo = o.poHost->GetCurrentValue(o.Setting(i));
          if (!shpo ||
              static_cast<const OptionValue&>(*shpo).GetValueIdValueIncludeUnspecified().GetValueEnum() !=
                  DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)
            return false;
        }
        return true;
      },
      [&] {
        change(kChanged, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
        for (int i : kaiConflicting) change(i, DM::VAL_MS_COLOR_MODE_COLOR);
      });
}

std::string GeneratePpd(const std::vector<std::pair<int, int>>& krvRules) {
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
  for (const auto& krRule : krvRules) {
    const std::string sRule = "R" + std::to_string(iRule++);
    s += "*cupsUIConstraints " + sRule + ": \"*F" + std::to_string(krRule.first) + " True *F" +
         std::to_string(krRule.second) + " True\"\n";
    s += "*cupsUIResolver " + sRule + ": \"*F" + std::to_string(krRule.second) + " False\"\n";
  }
  return s;
}

void CupsResolveConflicts(benchmark::State& state, const std::vector<std::pair<int, int>>& krvRules) {
  char szPath[] = "/tmp/bench_constraints_XXXXXX";
  const int iFile = mkstemp(szPath);
  const std::string sPpd = GeneratePpd(krvRules);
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

void BM_CupsResolveConflictsOneChangeWith3Conflicts(benchmark::State& state) { CupsResolveConflicts(state, Rules()); }

void BM_CupsResolveConflictsOneChangeAmongRules(benchmark::State& state) {
  CupsResolveConflicts(state, RulesAmongOthers(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_ConstraintEngineResolvesOneChangeWith3Conflicts)->Iterations(kChanges)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConstraintEngineResolvesOneOptionChangeWith3Conflicts)->Iterations(kChanges)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CupsResolveConflictsOneChangeWith3Conflicts)->Iterations(kChanges)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConstraintEngineChangeTouching3RulesAmongRules)->Arg(300)->Arg(3000)->Arg(30000)->Iterations(kChanges)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CupsResolveConflictsOneChangeAmongRules)->Arg(300)->Arg(3000)->Arg(30000)->Iterations(kChanges)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, bench::ProcessState{true, true}); }
