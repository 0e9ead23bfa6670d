// Turns the user-interface definition tables (uicomponent/GuiDll/UIDefinition)
// into the C++ records of UIDefinitionRecords.h. Feature and value keywords
// are resolved through the dictionary tables; an unknown keyword, a name no
// table row has or a malformed cell fails the build.
//
//   uidefgen <output.inc> <FeatureTable.tsv> <ValueTable.tsv> <definition folder>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "ProgramArgs.h"

namespace {

struct Table {
  std::string strName;
  std::vector<std::string> vColumns;
  std::map<std::string, std::vector<std::string>> mapRows;  // by the first cell
  std::vector<std::string> vOrder;
};

[[noreturn]] void Fail(const std::string& krstr) {
  std::cerr << "uidefgen: " << krstr << "\n";
  std::exit(1);
}

// Plain loops over the characters, each vector sized once: the tables'
// cells are split some 100k times a run, and the sanitizer build runs this
// at -O0, where a string stream or a character search is a call a character.
std::vector<std::string> Split(const std::string& krs, char c) {
  const char* const kp = krs.data();
  const size_t kn = krs.size();
  size_t nCells = 1;
  for (size_t i = 0; i < kn; ++i) nCells += kp[i] == c;
  std::vector<std::string> v;
  if (kn == 0) return v;
  v.reserve(nCells);
  size_t iStart = 0;
  for (size_t i = 0; i <= kn; ++i) {
    if (i == kn || kp[i] == c) {
      v.emplace_back(kp + iStart, i - iStart);
      iStart = i + 1;
    }
  }
  return v;
}

// The words between white space, as a stream's >> reads them.
std::vector<std::string> Words(const std::string& krs) {
  const char* const kp = krs.data();
  const size_t kn = krs.size();
  auto fSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::vector<std::string> v;
  for (size_t i = 0; i < kn;) {
    if (fSpace(kp[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < kn && !fSpace(kp[j])) ++j;
    v.emplace_back(kp + i, j - i);
    i = j;
  }
  return v;
}

std::vector<std::vector<std::string>> ReadRows(const std::string& krstrPath, std::vector<std::string>& rvHeader) {
  std::ifstream is(krstrPath);
  if (!is) Fail("cannot read " + krstrPath);
  std::vector<std::vector<std::string>> v;
  std::string strLine;
  bool fHeader = true;
  while (std::getline(is, strLine)) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (strLine.empty() || strLine[0] == '#') continue;
    std::vector<std::string> vCells = Split(strLine, '\t');
    if (fHeader) {
      rvHeader = vCells;
      fHeader = false;
      // Columns named with a trailing "?" are optional and come last, so
      // that a table can gain a column without touching its older rows.
      bool fOptional = false;
      for (const std::string& krstr : rvHeader) {
        const bool f = !krstr.empty() && krstr.back() == '?';
        if (fOptional && !f) Fail(krstrPath + ": a required column after an optional one");
        fOptional = fOptional || f;
      }
      continue;
    }
    // A row may stop before its optional columns: they read as empty.
    while (vCells.size() < rvHeader.size() && !rvHeader[vCells.size()].empty() &&
           rvHeader[vCells.size()].back() == '?' && !vCells.empty())
      vCells.push_back("");
    if (vCells.size() != rvHeader.size()) Fail(krstrPath + ": a row of " + std::to_string(vCells.size()) +
                                               " cells where the header has " + std::to_string(rvHeader.size()));
    v.push_back(std::move(vCells));
  }
  return v;
}

Table ReadTable(const std::string& krstrFolder, const std::string& krstrName) {
  Table t;
  t.strName = krstrName;
  for (auto& vRow : ReadRows(krstrFolder + "/" + krstrName + ".tsv", t.vColumns)) {
    std::string strRowName = vRow[0];
    if (!t.mapRows.emplace(strRowName, std::move(vRow)).second)
      Fail(krstrName + ": the name " + strRowName + " is used twice");
    t.vOrder.push_back(std::move(strRowName));
  }
  return t;
}

std::map<std::string, long> ReadDictionary(const std::string& krstrPath, const std::string& krstrNumber,
                                           const std::string& krstrKeyword) {
  std::vector<std::string> vHeader;
  auto vRows = ReadRows(krstrPath, vHeader);
  size_t iNumber = vHeader.size(), iKeyword = vHeader.size();
  for (size_t i = 0; i < vHeader.size(); ++i) {
    const std::string strName = vHeader[i].substr(0, vHeader[i].find(':'));
    if (strName == krstrNumber) iNumber = i;
    if (strName == krstrKeyword) iKeyword = i;
  }
  if (iNumber == vHeader.size() || iKeyword == vHeader.size()) Fail(krstrPath + ": no number or keyword column");
  std::map<std::string, long> map;
  for (auto& vRow : vRows) map.emplace(vRow[iKeyword], std::stol(vRow[iNumber]));
  return map;
}

std::string Ident(const std::string& krs) {
  std::string str;
  for (char c : krs) str += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return str;
}

long Integer(const std::string& krstrTable, const std::string& krs) {
  if (krs.empty()) Fail(krstrTable + ": an empty number");
  size_t i = krs[0] == '-' ? 1 : 0;
  if (i == krs.size()) Fail(krstrTable + ": not a number: " + krs);
  for (; i < krs.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(krs[i]))) Fail(krstrTable + ": not a number: " + krs);
  return std::stol(krs);
}

// An optional cell: empty reads as 0.
long OptionalInteger(const std::string& krstrTable, const std::string& krs) {
  return krs.empty() ? 0 : Integer(krstrTable, krs);
}

bool IsDigits(const std::string& krs) {
  if (krs.empty()) return false;
  for (char c : krs)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

class Generator {
 public:
  Generator(const std::string& krstrFolder, std::map<std::string, long> mapFeatures, std::map<std::string, long> mapValues)
      : m_mapFeatures(std::move(mapFeatures)), m_mapValues(std::move(mapValues)) {
    for (const char* psz : {"Modes", "Containers", "Columns", "Molecules", "Controls", "Actions", "TreeViewTabs",
                            "TreeViewControls",
                            "PropertySheets", "PickOneControls", "Options", "SubTabs", "Placements"})
      m_mapTables.emplace(psz, ReadTable(krstrFolder, psz));
    // The entry controls (edits, spins, sliders, summaries) with their kinds' own columns.
    m_mapTables.emplace("EntryControls", ReadTable(krstrFolder, "EntryControls"));
    // Push buttons (kind 14): caption, click action, width, parameter, row.
    m_mapTables.emplace("ButtonControls", ReadTable(krstrFolder, "ButtonControls"));
    // Pop-up menus (kind 11): their sections and items.
    for (const char* psz : {"MenuControls", "MenuSections", "MenuItems"}) m_mapTables.emplace(psz, ReadTable(krstrFolder, psz));
    // Tree-view items of kinds 2, 3 and 5 to 9 with their kinds' own columns.
    m_mapTables.emplace("TreeViewItems", ReadTable(krstrFolder, "TreeViewItems"));
    // The tree area of an advanced page's hosted tab (kind 27): width, height.
    m_mapTables.emplace("TreeAreaControls", ReadTable(krstrFolder, "TreeAreaControls"));
    // Pictures (kinds 18 and 28 to 33).
    m_mapTables.emplace("ImageControls", ReadTable(krstrFolder, "ImageControls"));
    // Bitmap buttons (kind 15): the two bitmaps, their size and the tip.
    m_mapTables.emplace("BitmapButtonControls", ReadTable(krstrFolder, "BitmapButtonControls"));
    // Dialogs added to modes' dialog lists by rows of their own, so a new
    // dialog needs no change to a mode's row.
    m_mapTables.emplace("DialogModes", ReadTable(krstrFolder, "DialogModes"));
    // The columns of container molecules (kinds 2, 3, 76 and 79): a
    // container row of their own.
    m_mapTables.emplace("MoleculeContainers", ReadTable(krstrFolder, "MoleculeContainers"));
    // Report-style list views (kind 19) and their columns.
    m_mapTables.emplace("ListViewControls", ReadTable(krstrFolder, "ListViewControls"));
    // Lists not bound to an option feature (kind 24): source, count, empty selection.
    m_mapTables.emplace("NonDataModelListControls", ReadTable(krstrFolder, "NonDataModelListControls"));
    // Molecules added to the end of a column by rows of their own, so a
    // new molecule needs no change to a long column row.
    m_mapTables.emplace("ColumnMolecules", ReadTable(krstrFolder, "ColumnMolecules"));
    // The texts of summaries' values, one row per value.
    m_mapTables.emplace("SummaryValueTexts", ReadTable(krstrFolder, "SummaryValueTexts"));
    for (const std::string& krstrEntry : m_mapTables.at("SummaryValueTexts").vOrder)
      for (const std::string& krstrControl : Words(m_mapTables.at("SummaryValueTexts").mapRows.at(krstrEntry)[1]))
        Row("EntryControls", krstrControl);
    for (const std::string& krstrEntry : m_mapTables.at("ColumnMolecules").vOrder)
      Row("Columns", m_mapTables.at("ColumnMolecules").mapRows.at(krstrEntry)[1]);
  }

  std::string Run() {
    m_os << "// Generated from uicomponent/GuiDll/UIDefinition; edit the tables, not this file.\n";
    m_os << "namespace {\n";
    std::vector<std::pair<std::string, std::string>> vModes;
    const Table& krModes = m_mapTables.at("Modes");
    // Each list split once: a mode's dialogs are read for each dialog joined to it.
    std::vector<std::pair<std::string, std::vector<std::string>>> vDialogModes;
    std::map<std::string, std::vector<std::string>> mapModeDialogs;
    for (const std::string& krstrDialog : m_mapTables.at("DialogModes").vOrder) {
      Row("Containers", krstrDialog);
      vDialogModes.emplace_back(krstrDialog, Words(m_mapTables.at("DialogModes").mapRows.at(krstrDialog)[1]));
      for (const std::string& krstrIn : vDialogModes.back().second) {
        if (krModes.mapRows.count(krstrIn) == 0) Fail("DialogModes: " + krstrDialog + ": no mode named " + krstrIn);
        auto it = mapModeDialogs.find(krstrIn);
        if (it == mapModeDialogs.end()) it = mapModeDialogs.emplace(krstrIn, Words(krModes.mapRows.at(krstrIn)[6])).first;
        for (const std::string& krs : it->second)
          if (krs == krstrDialog) Fail("DialogModes: " + krstrDialog + " is already a dialog of " + krstrIn);
      }
    }
    for (const std::string& krstrMode : krModes.vOrder) {
      const auto& kv = krModes.mapRows.at(krstrMode);
      const std::string strTabs = ContainerList("Modes", kv[2]);
      const std::string strOffTabs = ContainerList("Modes", kv[3]);
      const std::string strTvTabs = TvTabList(kv[4]);
      const std::string strSheets = SheetList(kv[5]);
      std::string strDialogList = kv[6];
      for (const auto& [krstrDialog, krvModes] : vDialogModes)
        for (const std::string& krstrIn : krvModes)
          if (krstrIn == krstrMode) strDialogList += " " + krstrDialog;
      const std::string strDialogs = ContainerList("Modes", strDialogList);
      const std::string strName = "kMode_" + Ident(krstrMode);
      m_os << "const UIModeRecord " << strName << " = {" << Text("Modes", kv[1]) << ", " << strTabs << ", "
           << strOffTabs << ", " << strTvTabs << ", " << strSheets << ", " << strDialogs << "};\n";
      vModes.emplace_back(krstrMode, strName);
    }
    // Every molecule by its name, placed or not yet placed in a container.
    std::vector<std::string> vNamed;
    for (const std::string& krstrMolecule : m_mapTables.at("Molecules").vOrder) {
      const std::string kstrRecord = Molecule(krstrMolecule);
      const std::string kstrName = "kMolecule_" + Ident(krstrMolecule);
      m_os << "const UIMoleculeRecord " << kstrName << " = " << kstrRecord << ";\n";
      vNamed.push_back("{\"" + krstrMolecule + "\", &" + kstrName + "}");
    }
    m_os << "struct NamedMolecule {\n  const char* pszName;\n  const UIMoleculeRecord* pRecord;\n};\n";
    m_os << "const NamedMolecule kaNamedMolecules[] = {\n";
    for (const std::string& krs : vNamed) m_os << "    " << krs << ",\n";
    m_os << "};\n";
    m_os << "}  // namespace\n\n";
    m_os << "const UIMoleculeRecord* FindUIMoleculeRecord(const char* pszName) {\n";
    m_os << "  if (pszName == nullptr) return nullptr;\n";
    m_os << "  for (const NamedMolecule& kr : kaNamedMolecules)\n";
    m_os << "    if (std::strcmp(pszName, kr.pszName) == 0) return kr.pRecord;\n";
    m_os << "  return nullptr;\n}\n\n";
    m_os << "const UIModeRecord* FindUIModeRecord(const char* pszName) {\n";
    m_os << "  if (pszName == nullptr) return nullptr;\n";
    for (const auto& kr : vModes)
      m_os << "  if (std::strcmp(pszName, \"" << kr.first << "\") == 0) return &" << kr.second << ";\n";
    m_os << "  return nullptr;\n}\n";
    return m_os.str();
  }

 private:
  const std::vector<std::string>& Row(const std::string& krstrTable, const std::string& krstrName) {
    const Table& krTable = m_mapTables.at(krstrTable);
    auto it = krTable.mapRows.find(krstrName);
    if (it == krTable.mapRows.end()) Fail(krstrTable + ": no row named " + krstrName);
    return it->second;
  }

  static std::string Literal(const std::string& krs) {
    std::string str = "u\"";
    for (char c : krs) {
      if (c == '"' || c == '\\') str += '\\';
      str += c;
    }
    return str + "\"";
  }

  // A text id (digits), or the text itself; a text in double quotes is the
  // text inside them, so that a number shown as such is not read as an id.
  std::string Text(const std::string& krstrTable, const std::string& krs) {
    if (krs.size() >= 2 && krs.front() == '"' && krs.back() == '"')
      return "reinterpret_cast<UITextField>(" + Literal(krs.substr(1, krs.size() - 2)) + ")";
    if (IsDigits(krs)) {
      const long l = std::stol(krs);
      if (l > 0xFFFF) Fail(krstrTable + ": a text id past 65535: " + krs);
      return "UITextField{" + krs + "}";
    }
    return "reinterpret_cast<UITextField>(" + Literal(krs) + ")";
  }

  long Feature(const std::string& krstrTable, const std::string& krstrKeyword) {
    auto it = m_mapFeatures.find(krstrKeyword);
    if (it == m_mapFeatures.end()) Fail(krstrTable + ": unknown feature keyword " + krstrKeyword);
    return it->second;
  }

  // "-" no feature (the wildcard, 1); a keyword its number; keywords joined
  // by "/" a path record.
  std::string FeatureReference(const std::string& krstrTable, const std::string& krs) {
    if (krs == "-") return "UIFeatureReference{1}";
    if (krs.find('/') == std::string::npos) return "UIFeatureReference{" + std::to_string(Feature(krstrTable, krs)) + "}";
    const std::string strName = "kPath" + std::to_string(m_iNext++);
    std::string strList;
    int iCount = 0;
    for (const std::string& krstrKeyword : Split(krs, '/')) {
      strList += (iCount++ == 0 ? "" : ", ") + std::to_string(Feature(krstrTable, krstrKeyword));
    }
    m_os << "const int32_t " << strName << "_features[] = {" << strList << "};\n";
    m_os << "const UIFeaturePathRecord " << strName << " = {" << strName << "_features, " << iCount << "};\n";
    return "reinterpret_cast<UIFeatureReference>(&" + strName + ")";
  }

  // A list of records of one type: "pointer, count".
  std::string Array(const std::string& krstrType, const std::vector<std::string>& kvInits) {
    if (kvInits.empty()) return "nullptr, 0";
    const std::string strName = "kList" + std::to_string(m_iNext++);
    m_os << "const " << krstrType << " " << strName << "[] = {\n";
    for (const std::string& krs : kvInits) m_os << "    " << krs << ",\n";
    m_os << "};\n";
    return strName + ", " + std::to_string(kvInits.size());
  }

  // Kinds 7 (spin), 8 (slider), 9 (edit), 10 (summary) and 21 (dimension
  // spin), from EntryControls.tsv.
  std::string EntryControl(const std::string& krstrName) {
    const auto& kv = Row("EntryControls", krstrName);
    const std::string kstrTable = "EntryControls";
    const long lKind = Integer(kstrTable, kv[1]);
    const std::string strFeature = FeatureReference(kstrTable, kv[2]);
    const std::string strRecord = "kControl_" + Ident(krstrName);
    const auto kI = [&](size_t i) { return std::to_string(Integer(kstrTable, kv[i])); };
    const std::string kstrSpin = "{" + kI(9) + ", " + kI(10) + ", " + kI(6) + "u, " + kI(11) + "u}";
    if (lKind == 9) {
      m_os << "const UIEditRecord " << strRecord << " = {" << kI(3) << ", " << kI(4) << ", " << kI(5) << ", " << kI(6)
           << "u, " << kI(7) << "u, " << (kv[8] == "-" ? std::string("UITextField{0}") : Text(kstrTable, kv[8]))
           << ", nullptr, UITextField{0}, " << (kv[20].empty() ? std::string("0") : kI(20)) << "};\n";
    } else if (lKind == 7) {
      m_os << "const UISpinRecord " << strRecord << " = " << kstrSpin << ";\n";
    } else if (lKind == 21) {
      m_os << "const UIDimensionSpinRecord " << strRecord << " = {" << kstrSpin << ", "
           << FeatureReference(kstrTable, kv[12]) << ", " << kI(13) << ", " << kI(14) << "};\n";
    } else if (lKind == 8) {
      m_os << "const UISliderRecord " << strRecord << " = {" << kI(9) << ", " << kI(10) << ", " << kI(15) << ", "
           << kI(16) << ", " << kI(17) << ", " << kI(6) << "u, " << kI(11) << "u};\n";
    } else if (lKind == 10) {
      std::vector<std::string> vItems;
      // An item is a feature (keyword or path), optionally "=" and its
      // label (a text id or the text).
      for (const std::string& krs : Words(kv[19])) {
        const size_t knEquals = krs.find('=');
        const std::string kstrFeature = krs.substr(0, knEquals);
        const std::string kstrLabel =
            knEquals == std::string::npos ? std::string("UITextField{0}") : Text(kstrTable, krs.substr(knEquals + 1));
        // Both write records: one after the other, or each compiler numbers them its own way.
        const std::string kstrReference = FeatureReference(kstrTable, kstrFeature);
        const std::string kstrValueTexts = SummaryValueTexts(krstrName, kstrFeature);
        vItems.push_back("{" + kstrReference + ", 0, " + kstrLabel + ", " + kstrValueTexts + "}");
      }
      const std::string strItems = Array("UISummaryItemRecord", vItems);
      m_os << "const UISummaryRecord " << strRecord << " = {" << kI(4) << ", " << kI(18) << ", " << kI(6)
           << "u, nullptr, 0, " << strItems << "};\n";
    } else {
      Fail(kstrTable + ": " + krstrName + " has a kind the table does not describe: " + kv[1]);
    }
    return "{" + std::to_string(lKind) + ", " + strFeature + ", &" + strRecord + "}";
  }

  // Kind 14 (push button), from ButtonControls.tsv; the parameter is a
  // number (a dialog, sheet or event) or a text; a button that opens a
  // menu (action 12) names the menu's feature, a keyword or a path.
  std::string ButtonControl(const std::string& krstrName) {
    const std::string kstrTable = "ButtonControls";
    const auto& kv = Row(kstrTable, krstrName);
    const long lKind = Integer(kstrTable, kv[1]);
    if (lKind != 14) Fail(kstrTable + ": " + krstrName + " has a kind the table does not describe: " + kv[1]);
    const std::string strFeature = FeatureReference(kstrTable, kv[2]);
    const std::string strRecord = "kControl_" + Ident(krstrName);
    const long klAction = Integer(kstrTable, kv[4]);
    const std::string strParameter =
        kv[6] == "-"        ? std::string("0")
        : IsDigits(kv[6])   ? kv[6]
        : klAction == 12    ? "static_cast<uint64_t>(" + FeatureReference(kstrTable, kv[6]) + ")"
                            : Text(kstrTable, kv[6]);
    m_os << "const UIButtonRecord " << strRecord << " = {" << Text(kstrTable, kv[3]) << ", " << klAction
         << ", " << Integer(kstrTable, kv[5]) << ", " << strParameter << ", " << Integer(kstrTable, kv[7]) << "};\n";
    return "{14, " + strFeature + ", &" + strRecord + "}";
  }

  // Kind 11 (a pop-up menu), from MenuControls.tsv.
  std::string MenuControl(const std::string& krstrName) {
    const std::string kstrTable = "MenuControls";
    const auto& kv = Row(kstrTable, krstrName);
    if (Integer(kstrTable, kv[1]) != 11) Fail(kstrTable + ": " + krstrName + " has a kind the table does not describe: " + kv[1]);
    const std::string strFeature = FeatureReference(kstrTable, kv[2]);
    const std::string strMenuFeature = FeatureReference(kstrTable, kv[3]);
    const std::string strLaunchFeature = FeatureReference(kstrTable, kv[4]);
    std::string strContext = "nullptr, 0";
    if (kv[5] != "-") {
      const std::string strName = "kMenuContext" + std::to_string(m_iNext++);
      std::string strList;
      int iCount = 0;
      for (const std::string& krs : Split(kv[5], '/'))
        strList += (iCount++ == 0 ? "" : ", ") + std::to_string(Feature(kstrTable, krs));
      m_os << "const int32_t " << strName << "[] = {" << strList << "};\n";
      strContext = strName + ", " + std::to_string(iCount);
    }
    const std::string strSections = MenuSections(kv[6], 0);
    const std::string strRecord = "kControl_" + Ident(krstrName);
    m_os << "const UIMenuRecord " << strRecord << " = {" << strMenuFeature << ", " << strLaunchFeature << ", "
         << strContext << ", " << strSections << "};\n";
    return "{11, " + strFeature + ", &" + strRecord + "}";
  }

  // A list of menu sections: "pointer, count". Menus share their submenus'
  // section lists (the colours, the types, the trays): each list is emitted
  // once.
  std::string MenuSections(const std::string& krs, int iDepth) {
    if (iDepth > 8) Fail("MenuSections: submenus nest too deep (a cycle?)");
    if (auto it = m_mapSectionLists.find(krs); it != m_mapSectionLists.end()) return it->second;
    std::string str = BuildMenuSections(krs, iDepth);
    m_mapSectionLists.emplace(krs, str);
    return str;
  }
  std::map<std::string, std::string> m_mapSectionLists;

  std::string BuildMenuSections(const std::string& krs, int iDepth) {
    const std::string kstrTable = "MenuSections";
    std::vector<std::string> v;
    for (const std::string& krstrName : Words(krs)) {
      const auto& kv = Row(kstrTable, krstrName);
      std::vector<std::string> vItems;
      for (const std::string& krstrItem : Words(kv[3])) vItems.push_back(MenuItem(krstrItem, iDepth));
      const std::string strItems = Array("UIMenuItemRecord", vItems);
      const std::string strTitle = kv[2] == "-" ? std::string("UITextField{0}") : Text(kstrTable, kv[2]);
      v.push_back("{" + strItems + ", " + std::to_string(Integer(kstrTable, kv[1])) + ", " + strTitle + ", " +
                  std::to_string(Integer(kstrTable, kv[4])) + ", " + std::to_string(Integer(kstrTable, kv[5])) + ", " +
                  std::to_string(Integer(kstrTable, kv[6])) + ", " + std::to_string(Integer(kstrTable, kv[7])) + "}");
    }
    return Array("UIMenuSectionRecord", v);
  }

  // One menu item: value items carry a value, the other kinds their
  // action's feature in the value field.
  std::string MenuItem(const std::string& krstrName, int iDepth) {
    const std::string kstrTable = "MenuItems";
    const auto& kv = Row(kstrTable, krstrName);
    const long lKind = Integer(kstrTable, kv[1]);
    const bool kfValue = lKind == 0 || lKind == 9 || lKind == 10 || lKind == 11;
    std::string strValue = "0";
    if (kfValue)
      strValue = std::to_string(Value(kstrTable, kv[3])) + "u";
    else if (kv[3] != "-")
      strValue = "static_cast<uint64_t>(" + FeatureReference(kstrTable, kv[3]) + ")";
    const std::string strSections = kv[9] == "-" ? std::string("nullptr, 0") : MenuSections(kv[9], iDepth + 1);
    const auto kI = [&](size_t i) { return std::to_string(Integer(kstrTable, kv[i])); };
    return "{" + kI(1) + ", " + FeatureReference(kstrTable, kv[2]) + ", " + strValue + ", " + Text(kstrTable, kv[4]) + ", " +
           kI(5) + "u, " + kI(6) + ", " + kI(7) + ", " + kI(8) + ", " + strSections + ", " + kI(10) + ", " + kI(11) + ", " +
           kI(12) + ", " + kI(13) + ", " + std::to_string(OptionalInteger(kstrTable, kv[14])) + "}";
  }

  // A control shared by several molecules (a menu's summary data, one menu
  // record in several layouts) is emitted once.
  std::string Control(const std::string& krstrName) {
    if (auto it = m_mapControls.find(krstrName); it != m_mapControls.end()) return it->second;
    std::string str = BuildControl(krstrName);
    m_mapControls.emplace(krstrName, str);
    return str;
  }
  std::map<std::string, std::string> m_mapControls;

  std::string BuildControl(const std::string& krstrName) {
    if (m_mapTables.at("EntryControls").mapRows.count(krstrName) != 0) return EntryControl(krstrName);
    if (m_mapTables.at("ButtonControls").mapRows.count(krstrName) != 0) return ButtonControl(krstrName);
    if (m_mapTables.at("MenuControls").mapRows.count(krstrName) != 0) return MenuControl(krstrName);
    if (m_mapTables.at("TreeAreaControls").mapRows.count(krstrName) != 0) return TreeAreaControl(krstrName);
    if (m_mapTables.at("ImageControls").mapRows.count(krstrName) != 0) return ImageControl(krstrName);
    if (m_mapTables.at("BitmapButtonControls").mapRows.count(krstrName) != 0) return BitmapButtonControl(krstrName);
    if (m_mapTables.at("ListViewControls").mapRows.count(krstrName) != 0) return ListViewControl(krstrName);
    if (m_mapTables.at("NonDataModelListControls").mapRows.count(krstrName) != 0)
      return NonDataModelListControl(krstrName);
    if (m_mapTables.at("Controls").mapRows.count(krstrName) == 0 &&
        m_mapTables.at("PickOneControls").mapRows.count(krstrName) != 0)
      return PickOneControl(krstrName);
    const auto& kv = Row("Controls", krstrName);
    const long lKind = Integer("Controls", kv[1]);
    const std::string strFeature = FeatureReference("Controls", kv[2]);
    const std::string strRecord = "kControl_" + Ident(krstrName);
    if (lKind == 12) {
      m_os << "const UITextRecord " << strRecord << " = {" << Integer("Controls", kv[6]) << ", 0, "
           << Integer("Controls", kv[4]) << ", " << Integer("Controls", kv[5]) << ", " << Text("Controls", kv[3]) << ", "
           << Integer("Controls", kv[7]) << ", " << Integer("Controls", kv[8]) << "};\n";
    } else if (lKind == 13) {
      m_os << "const UIHyperlinkTextRecord " << strRecord << " = {" << Integer("Controls", kv[6]) << ", "
           << Integer("Controls", kv[9]) << ", " << Integer("Controls", kv[4]) << ", " << Integer("Controls", kv[5])
           << ", " << Integer("Controls", kv[10]) << ", " << Text("Controls", kv[3]) << ", "
           << Integer("Controls", kv[7]) << "};\n";
    } else {
      Fail("Controls: " + krstrName + " has a kind the tables do not describe yet: " + kv[1]);
    }
    return "{" + std::to_string(lKind) + ", " + strFeature + ", &" + strRecord + "}";
  }

  // A list view of kind 19: its columns, each "feature=title=width" (the
  // feature a keyword or a path joined by "/", the title a text id or the
  // text, the width a percentage).
  std::string ListViewControl(const std::string& krstrName) {
    const std::string kstrTable = "ListViewControls";
    const auto& kv = Row(kstrTable, krstrName);
    std::vector<std::string> vColumns;
    for (const std::string& krs : Words(kv[2])) {
      const std::vector<std::string> kvParts = Split(krs, '=');
      if (kvParts.size() != 3) Fail(kstrTable + ": " + krstrName + " has a column that is not feature=title=width: " + krs);
      vColumns.push_back("{" + FeatureReference(kstrTable, kvParts[0]) + ", " + Text(kstrTable, kvParts[1]) + ", " +
                         std::to_string(Integer(kstrTable, kvParts[2])) + "}");
    }
    const std::string strColumns = Array("UIListColumnRecord", vColumns);
    const std::string strRecord = "kListView_" + Ident(krstrName);
    m_os << "const UIListViewRecord " << strRecord << " = {" << strColumns << "};\n";
    return "{19, " + FeatureReference(kstrTable, kv[1]) + ", &" + strRecord + "}";
  }

  // A list of kind 24: the feature it shows, the count of its selected
  // entries, whether an empty selection is valid.
  std::string NonDataModelListControl(const std::string& krstrName) {
    const std::string kstrTable = "NonDataModelListControls";
    const auto& kv = Row(kstrTable, krstrName);
    if (Integer(kstrTable, kv[1]) != 24) Fail(kstrTable + ": " + krstrName + " has a kind the table does not describe: " + kv[1]);
    const std::string strRecord = "kNonDataModelList_" + Ident(krstrName);
    const long klEmpty = Integer(kstrTable, kv[4]);
    if (klEmpty != 0 && klEmpty != 1) Fail(kstrTable + ": " + krstrName + " has an empty-selection flag that is not 0 or 1: " + kv[4]);
    m_os << "const UINonDataModelListRecord " << strRecord << " = {" << FeatureReference(kstrTable, kv[2]) << ", "
         << FeatureReference(kstrTable, kv[3]) << ", " << klEmpty << "};\n";
    return "{24, UIFeatureReference{1}, &" + strRecord + "}";
  }

  // A picture of kind 18 or 28 to 33.
  std::string ImageControl(const std::string& krstrName) {
    const char* kpszTable = "ImageControls";
    const auto& kv = Row(kpszTable, krstrName);
    const long lKind = Integer(kpszTable, kv[1]);
    if (lKind != 18 && (lKind < 28 || lKind > 33))
      Fail(std::string(kpszTable) + ": " + krstrName + " has a kind the table does not describe: " + kv[1]);
    const std::string strFeature = FeatureReference(kpszTable, kv[2]);
    const std::string strRecord = "kImage_" + Ident(krstrName);
    std::string strPictures = "nullptr, 0";
    if (kv[7] != "-") {
      std::string strList;
      int iCount = 0;
      for (const std::string& krs : Words(kv[7])) strList += (iCount++ == 0 ? "" : ", ") + std::to_string(Integer(kpszTable, krs));
      const std::string strName = "kPictures" + std::to_string(m_iNext++);
      m_os << "const int64_t " << strName << "[] = {" << strList << "};\n";
      strPictures = strName + ", " + std::to_string(iCount);
    }
    // Type, no control data, no features, source kind, pictures; size,
    // orientation and image set; no preview click; the tool tip (a text id,
    // optional); then the molecules' fields, no source or target, and the
    // extra id.
    const long klTip = OptionalInteger(kpszTable, kv[15]);
    if (klTip < 0 || klTip > 0xFFFF) Fail(std::string(kpszTable) + ": " + krstrName + ": a tip past the text ids");
    // The extra id (optional, empty none) travels in a command's low word.
    const long klExtra = OptionalInteger(kpszTable, kv[16]);
    if (klExtra < 0 || klExtra > 0xFFFF)
      Fail(std::string(kpszTable) + ": " + krstrName + ": an extra id past the command ids");
    // The image set (optional, empty none) names the pictures' alternative set.
    const long klSet = OptionalInteger(kpszTable, kv[17]);
    m_os << "const UIImageRecord " << strRecord << " = {" << Integer(kpszTable, kv[3]) << ", 0, nullptr, 0, "
         << Integer(kpszTable, kv[6]) << ", " << strPictures << ", " << Integer(kpszTable, kv[4]) << ", "
         << Integer(kpszTable, kv[5]) << ", " << Integer(kpszTable, kv[13]) << ", " << klSet << ", 0, 0, " << klTip << "u, "
         << Integer(kpszTable, kv[8]) << ", " << Integer(kpszTable, kv[9]) << ", " << Integer(kpszTable, kv[10]) << ", "
         << Integer(kpszTable, kv[11]) << ", " << Integer(kpszTable, kv[12]) << ", " << Integer(kpszTable, kv[14])
         << ", 0, nullptr, " << klExtra << "u};\n";
    return "{" + std::to_string(lKind) + ", " + strFeature + ", &" + strRecord + "}";
  }

  // Kind 15 (a bitmap button): the feature bound, enabled and disabled
  // bitmaps, their size in dialog units, the tip (a text id or the text;
  // "-" none) and, when given, the click action and its parameter.
  std::string BitmapButtonControl(const std::string& krstrName) {
    const char* kpszTable = "BitmapButtonControls";
    const auto& kv = Row(kpszTable, krstrName);
    if (Integer(kpszTable, kv[1]) != 15)
      Fail(std::string(kpszTable) + ": " + krstrName + " has a kind the table does not describe: " + kv[1]);
    const std::string strFeature = FeatureReference(kpszTable, kv[2]);
    const std::string strRecord = "kBitmapButton_" + Ident(krstrName);
    m_os << "const UIBitmapButtonRecord " << strRecord << " = [] {\n  UIBitmapButtonRecord o{" << Integer(kpszTable, kv[3])
         << "u, " << Integer(kpszTable, kv[4]) << "u, " << Integer(kpszTable, kv[5]) << ", " << Integer(kpszTable, kv[6])
         << "};\n  o.toolTipText = " << (kv[7] == "-" ? std::string("0") : Text(kpszTable, kv[7])) << ";\n";
    // A click's action and parameter, as a push button's (optional columns).
    if (kv.size() > 9 && !kv[8].empty()) {
      m_os << "  o.iAction = " << Integer(kpszTable, kv[8]) << ";\n";
      if (!kv[9].empty() && kv[9] != "-") m_os << "  o.parameter = " << Integer(kpszTable, kv[9]) << "u;\n";
    }
    m_os << "  return o;\n}();\n";
    return "{15, " + strFeature + ", &" + strRecord + "}";
  }

  // A tree area: width (-1: the column's) and height in dialog units.
  std::string TreeAreaControl(const std::string& krstrName) {
    const char* kpszTable = "TreeAreaControls";
    const auto& kv = Row(kpszTable, krstrName);
    const std::string strRecord = "kTreeArea_" + Ident(krstrName);
    m_os << "const UITreeViewControlRecord " << strRecord << " = {" << Integer(kpszTable, kv[1]) << ", "
         << Integer(kpszTable, kv[2]) << "};\n";
    return "{27, UIFeatureReference{1}, &" + strRecord + "}";
  }

  // A molecule named twice (in a column and in the lookup by name) is
  // emitted once: its controls' records have names of their own.
  std::string Molecule(const std::string& krstrName, int iDepth = 0) {
    if (iDepth > 16) Fail("Molecules: " + krstrName + " nests too deep (a cycle?)");
    if (auto it = m_mapMolecules.find(krstrName); it != m_mapMolecules.end()) return it->second;
    std::string str = BuildMolecule(krstrName, iDepth);
    m_mapMolecules.emplace(krstrName, str);
    return str;
  }
  std::map<std::string, std::string> m_mapMolecules;

  std::string BuildMolecule(const std::string& krstrName, int iDepth) {
    const auto& kv = Row("Molecules", krstrName);
    std::vector<std::string> vControls, vChildren;
    for (const std::string& krs : Words(kv[5])) vControls.push_back(Control(krs));
    for (const std::string& krs : Words(kv[6])) vChildren.push_back(Molecule(krs, iDepth + 1));
    const std::string strControls = Array("UIControlRecord", vControls);
    const std::string strChildren = Array("UIMoleculeRecord", vChildren);
    // Placement inside a composite: alignment, spacing, space above and below.
    std::string strPlace = "0, 0", strSpaces;
    if (auto it = m_mapTables.at("Placements").mapRows.find(krstrName); it != m_mapTables.at("Placements").mapRows.end()) {
      strPlace = std::to_string(Integer("Placements", it->second[1])) + ", " + std::to_string(Integer("Placements", it->second[2]));
      strSpaces = ", " + std::to_string(Integer("Placements", it->second[3])) + ", " +
                  std::to_string(Integer("Placements", it->second[4]));
    }
    std::string strContainer = "nullptr";
    if (auto it = m_mapTables.at("MoleculeContainers").mapRows.find(krstrName);
        it != m_mapTables.at("MoleculeContainers").mapRows.end()) {
      const long klKind = Integer("Molecules", kv[1]);
      if (klKind != 2 && klKind != 3 && klKind != 76 && klKind != 79)
        Fail("MoleculeContainers: " + krstrName + " is of kind " + kv[1] + ", which takes no container");
      const std::string kstrContainer = Container(it->second[1]);
      const std::string strName = "kMoleculeContainer" + std::to_string(m_iNext++);
      m_os << "const UIContainerRecord " << strName << " = " << kstrContainer << ";\n";
      strContainer = "&" + strName;
    }
    return "{" + std::to_string(Integer("Molecules", kv[1])) + ", " + strPlace + ", " + std::to_string(Integer("Molecules", kv[2])) +
           ", " + std::to_string(Integer("Molecules", kv[3])) + ", " + std::to_string(Integer("Molecules", kv[4])) +
           ", 0, " + strControls + ", " + strChildren + ", " + strContainer + strSpaces + "}";
  }

  // The value texts of one summarised feature of a summary control, in
  // the table's order: "pointer, count".
  std::string SummaryValueTexts(const std::string& krstrControl, const std::string& krstrFeature) {
    const char* kpszTable = "SummaryValueTexts";
    if (!m_fSummaryRowsRead) {
      const Table& krTable = m_mapTables.at(kpszTable);
      for (const std::string& krstrEntry : krTable.vOrder) {
        const auto& kv = krTable.mapRows.at(krstrEntry);
        if (kv.size() < 6) Fail(std::string(kpszTable) + ": " + krstrEntry + " has too few cells");
        m_mapSummaryRows[kv[2]].push_back(&kv);
      }
      m_fSummaryRowsRead = true;
    }
    std::vector<std::string> v;
    const auto kit = m_mapSummaryRows.find(krstrFeature);
    for (const std::vector<std::string>* kpv : kit == m_mapSummaryRows.end() ? kNoRows : kit->second) {
      const std::vector<std::string>& kv = *kpv;
      const std::vector<std::string> kvControls = Words(kv[1]);
      if (std::find(kvControls.begin(), kvControls.end(), krstrControl) == kvControls.end()) continue;
      const std::string kstrText = kv[4] == "-" ? std::string("UITextField{0}") : Text(kpszTable, kv[4]);
      v.push_back("{" + std::to_string(Value(kpszTable, kv[3])) + ", " + kstrText + ", " +
                  std::to_string(Integer(kpszTable, kv[5])) + "}");
    }
    return Array("UISummaryValueTextRecord", v);
  }

  // A value: its number, or a keyword of the value table.
  long Value(const std::string& krstrTable, const std::string& krs) {
    if (IsDigits(krs)) return std::stol(krs);
    auto it = m_mapValues.find(krs);
    if (it == m_mapValues.end()) Fail(krstrTable + ": unknown value keyword " + krs);
    return it->second;
  }

  // The option list of a pick-one control: "pointer, count".
  std::string OptionList(const std::string& krs) {
    std::vector<std::string> v;
    for (const std::string& krstrName : Words(krs)) {
      const auto& kv = Row("Options", krstrName);
      v.push_back("{" + std::to_string(Value("Options", kv[1])) + ", " +
                  (kv[2] == "-" ? std::string("UITextField{0}") : Text("Options", kv[2])) + ", " +
                  std::to_string(Integer("Options", kv[3])) + ", " + std::to_string(Integer("Options", kv[4])) + ", " +
                  std::to_string(Integer("Options", kv[5])) + ", 0, " + std::to_string(Integer("Options", kv[6])) + ", " +
                  std::to_string(OptionalInteger("Options", kv[7])) + "}");
    }
    return Array("UIOptionDataRecord", v);
  }

  // Combo and list boxes, radio groups, check boxes, group boxes and tab
  // controls; flags: bit 0 include unlisted options (combo, list) or no
  // third state (check box), bit 1 hide with fewer than two options or
  // bold (check box), bit 2 remove when hidden (combo) or validate on
  // change (radio).
  std::string PickOneControl(const std::string& krstrName) {
    const char* kpszTable = "PickOneControls";
    const auto& kv = Row(kpszTable, krstrName);
    const long lKind = Integer(kpszTable, kv[1]);
    const std::string strFeature = FeatureReference(kpszTable, kv[2]);
    const std::string strRecord = "kPickOne_" + Ident(krstrName);
    const long lFlags = Integer(kpszTable, kv[9]);
    const std::string strText = kv[4] == "-" ? std::string("UITextField{0}") : Text(kpszTable, kv[4]);
    const auto kBit = [lFlags](int i) { return std::to_string((lFlags >> i) & 1); };
    std::string strBody;
    if (lKind == 1 || lKind == 2 || (lKind >= 3 && lKind <= 6)) {
      const std::string strOptions = OptionList(kv[3]);
      if (lKind == 1) {
        m_os << "const UIComboRecord " << strRecord << " = {" << strOptions << ", " << kBit(0) << ", " << kBit(1) << ", "
             << Integer(kpszTable, kv[8]) << ", " << kBit(2) << "};\n";
      } else if (lKind == 2) {
        m_os << "const UIListRecord " << strRecord << " = {" << strOptions << ", " << kBit(0) << ", "
             << Integer(kpszTable, kv[5]) << "};\n";
      } else if (lKind == 6) {
        m_os << "const UICheckRecord " << strRecord << " = {" << strOptions << ", " << strText << ", 0, 0, " << kBit(0)
             << ", " << kBit(1) << ", 0, 0, 0};\n";
      } else {
        m_os << "const UIRadioRecord " << strRecord << " = {" << strOptions << ", " << Integer(kpszTable, kv[5]) << ", "
             << Integer(kpszTable, kv[6]) << ", 0, " << kBit(1) << ", " << Integer(kpszTable, kv[7]) << ", " << kBit(2)
             << "};\n";
      }
    } else if (lKind == 20) {
      m_os << "const UIGroupBoxRecord " << strRecord << " = {" << strText << ", " << Integer(kpszTable, kv[5]) << "};\n";
    } else if (lKind == 32) {
      std::vector<std::string> vTabs;
      for (const std::string& krstrTab : Words(kv[10])) {
        const auto& kvTab = Row("SubTabs", krstrTab);
        const std::string strPage = "kSubTabPage" + std::to_string(m_iNext++);
        const std::string strMolecule = Molecule(kvTab[3]);
        m_os << "const UIMoleculeRecord " << strPage << " = " << strMolecule << ";\n";
        vTabs.push_back("{&" + strPage + ", " + Text("SubTabs", kvTab[1]) + ", " + Literal(kvTab[2]) + ", nullptr}");
      }
      const std::string strTabs = Array("UISubTabRecord", vTabs);
      m_os << "const UITabControlRecord " << strRecord << " = {" << Integer(kpszTable, kv[5]) << ", " << strTabs << "};\n";
    } else {
      Fail(std::string(kpszTable) + ": " + krstrName + " has a kind the tables do not describe: " + kv[1]);
    }
    return "{" + std::to_string(lKind) + ", " + strFeature + ", &" + strRecord + "}";
  }

  // A column named by several containers is emitted once and shared.
  std::string Column(const std::string& krstrName) {
    const auto kit = m_mapColumns.find(krstrName);
    if (kit != m_mapColumns.end()) return kit->second;
    const auto& kv = Row("Columns", krstrName);
    std::vector<std::string> vMolecules;
    for (const std::string& krs : Words(kv[1])) vMolecules.push_back(Molecule(krs));
    const Table& krJoined = m_mapTables.at("ColumnMolecules");
    for (const std::string& krstrEntry : krJoined.vOrder) {
      const auto& kvJoin = krJoined.mapRows.at(krstrEntry);
      if (kvJoin[1] != krstrName) continue;
      for (const std::string& krs : Words(kvJoin[2])) vMolecules.push_back(Molecule(krs));
    }
    return m_mapColumns[krstrName] = "{" + Array("UIMoleculeRecord", vMolecules) + "}";
  }
  std::map<std::string, std::string> m_mapColumns;

  std::string Action(const std::string& krstrName) {
    const auto& kv = Row("Actions", krstrName);
    return "{" + std::to_string(Integer("Actions", kv[1])) + ", " + FeatureReference("Actions", kv[2]) + ", " +
           std::to_string(Integer("Actions", kv[3])) + "}";
  }

  std::string Container(const std::string& krstrName) {
    auto it = m_mapContainers.find(krstrName);
    if (it != m_mapContainers.end()) return it->second;
    const auto& kv = Row("Containers", krstrName);
    std::vector<std::string> vColumns, vPreLaunch, vActions, vExtras;
    for (const std::string& krs : Words(kv[9])) vColumns.push_back(Column(krs));
    for (const std::string& krs : Words(kv[10])) vPreLaunch.push_back(Action(krs));
    for (const std::string& krs : Words(kv[11])) vActions.push_back(Action(krs));
    for (const std::string& krs : Words(kv[12])) vExtras.push_back(FeatureReference("Containers", krs));
    const std::string strColumns = Array("UIColumnRecord", vColumns);
    const std::string strPreLaunch = Array("UIActionRecord", vPreLaunch);
    const std::string strActions = Array("UIActionRecord", vActions);
    const std::string strExtras = Array("UIFeatureReference", vExtras);
    std::string str = "{" + std::to_string(Integer("Containers", kv[1])) + ", " + Text("Containers", kv[2]) + ", " +
                      Literal(kv[3]);
    for (int i = 4; i <= 8; ++i) str += ", " + std::to_string(Integer("Containers", kv[static_cast<size_t>(i)]));
    str += ", " + strColumns + ", " + strPreLaunch + ", " + strActions + ", " + strExtras + "}";
    m_mapContainers.emplace(krstrName, str);
    return str;
  }

  std::string ContainerList(const std::string&, const std::string& krs) {
    std::vector<std::string> v;
    for (const std::string& krstrName : Words(krs)) v.push_back(Container(krstrName));
    return Array("UIContainerRecord", v);
  }

  std::string TvTabList(const std::string& krs) {
    std::vector<std::string> v;
    for (const std::string& krstrName : Words(krs)) {
      const auto& kv = Row("TreeViewTabs", krstrName);
      std::vector<std::string> vControls;
      for (const std::string& krstrControl : Words(kv[1])) vControls.push_back(TvControl(krstrControl));
      const std::string strControls = Array("UITvControlRecord", vControls);
      std::string strContainer = "nullptr";
      if (!kv[2].empty()) {
        const std::string strName = "kContainer" + std::to_string(m_iNext++);
        // The container's own records go out before the statement that names them.
        const std::string kstrContainer = Container(kv[2]);
        m_os << "const UIContainerRecord " << strName << " = " << kstrContainer << ";\n";
        strContainer = "&" + strName;
      }
      const long lShortcut = Integer("TreeViewTabs", kv[5]);
      if (lShortcut != 0 && lShortcut != 1) Fail("TreeViewTabs: " + krstrName + ": the shortcut flag is 0 or 1");
      v.push_back("{" + strControls + ", " + strContainer + ", " + Text("TreeViewTabs", kv[3]) + ", " +
                  std::to_string(Integer("TreeViewTabs", kv[4])) + ", " + std::to_string(lShortcut) + "}");
    }
    return Array("UITvTabRecord", v);
  }

  // Kinds 1 (header: icon) and 4 (edit box: maximum length, push-button
  // flag and title) so far.
  std::string TvControl(const std::string& krstrName) {
    auto itKnown = m_mapTvControls.find(krstrName);
    if (itKnown != m_mapTvControls.end()) return itKnown->second;
    if (m_mapTables.at("TreeViewItems").mapRows.count(krstrName) != 0) return TvItem(krstrName);
    const auto& kv = Row("TreeViewControls", krstrName);
    const long lKind = Integer("TreeViewControls", kv[1]);
    const long lLevel = Integer("TreeViewControls", kv[2]);
    if (lLevel < 0 || lLevel > 255) Fail("TreeViewControls: " + krstrName + ": a level past 255");
    const std::string strRecord = "kTvControl_" + Ident(krstrName);
    if (lKind == 1) {
      m_os << "const UITvNodeRecord " << strRecord << " = {" << Integer("TreeViewControls", kv[7]) << "};\n";
    } else if (lKind == 4) {
      m_os << "const UITvEditRecord " << strRecord << " = {" << Integer("TreeViewControls", kv[8]) << ", "
           << (kv[9] == "-" ? "0, UITextField{0}" : "1, " + Text("TreeViewControls", kv[9])) << ", 0};\n";
    } else {
      Fail("TreeViewControls: " + krstrName + " has a kind the tables do not describe yet: " + kv[1]);
    }
    const std::string kstr = "{" + std::to_string(lKind) + ", " + std::to_string(lLevel) + ", " +
                             Text("TreeViewControls", kv[3]) + ", " + FeatureReference("TreeViewControls", kv[4]) + ", " +
                             std::to_string(Integer("TreeViewControls", kv[5])) + ", " +
                             std::to_string(Integer("TreeViewControls", kv[6])) + ", &" + strRecord + ", nullptr, 0}";
    m_mapTvControls.emplace(krstrName, kstr);
    return kstr;
  }

  std::string SheetList(const std::string& krs) {
    std::vector<std::string> v;
    for (const std::string& krstrName : Words(krs)) {
      const auto& kv = Row("PropertySheets", krstrName);
      const std::string strTabs = ContainerList("PropertySheets", kv[3]);
      const std::string strOffTabs = ContainerList("PropertySheets", kv[4]);
      v.push_back("{" + std::to_string(Integer("PropertySheets", kv[1])) + ", " + Text("PropertySheets", kv[2]) + ", " +
                  strTabs + ", " + strOffTabs + "}");
    }
    return Array("UIPropertySheetRecord", v);
  }

  std::map<std::string, long> m_mapFeatures;
  std::map<std::string, long> m_mapValues;
  std::map<std::string, Table> m_mapTables;
  std::map<std::string, std::string> m_mapContainers;
  std::map<std::string, std::string> m_mapTvControls;
  // The value-text rows by their feature, in the table's order: the table is
  // read once, not once for each summarised feature.
  std::map<std::string, std::vector<const std::vector<std::string>*>> m_mapSummaryRows;
  bool m_fSummaryRowsRead = false;
  static inline const std::vector<const std::vector<std::string>*> kNoRows;

  // Kinds 2 and 9 (option lists: flags p push button, c capability values,
  // s show-all), 3 and 7 (up-down: minimum, maximum), 5 (push button:
  // caption, action, parameter, help key), 6 (Boolean list: flag p) and 8
  // (integer list: flag a always look up); the lists' options are rows of
  // Options.tsv (value, text, action, parameter; icon 0).
  std::string TvItem(const std::string& krstrName) {
    const char* kpszTable = "TreeViewItems";
    const auto& kv = Row(kpszTable, krstrName);
    const long lKind = Integer(kpszTable, kv[1]);
    const long lLevel = Integer(kpszTable, kv[2]);
    if (lLevel < 0 || lLevel > 255) Fail(std::string(kpszTable) + ": " + krstrName + ": a level past 255");
    const std::string strRecord = "kTvItem_" + Ident(krstrName);
    const std::string& krstrFlags = kv[9];
    const auto kHas = [&](char c) { return krstrFlags != "-" && krstrFlags.find(c) != std::string::npos ? "1" : "0"; };
    const std::string strTitle = kv[10] == "-" ? std::string("UITextField{0}") : Text(kpszTable, kv[10]);
    switch (lKind) {
      case 2:
      case 9:
        m_os << "const UITvComboRecord " << strRecord << " = {" << kHas('p') << ", " << kHas('c') << ", " << strTitle
             << ", " << kHas('s') << ", 0};\n";
        break;
      case 3:
      case 7:
        m_os << "const UITvSpinRecord " << strRecord << " = {" << Integer(kpszTable, kv[7]) << ", "
             << Integer(kpszTable, kv[8]) << "};\n";
        break;
      case 5:
        m_os << "const UITvButtonRecord " << strRecord << " = {" << strTitle << ", " << Integer(kpszTable, kv[12]) << ", "
             << Integer(kpszTable, kv[13]) << ", " << (kv[14] == "-" ? std::string("u\"\"") : Literal(kv[14])) << "};\n";
        break;
      case 6:
        m_os << "const UITvBooleanRecord " << strRecord << " = {" << kHas('p') << ", " << strTitle << "};\n";
        break;
      case 8:
        m_os << "const UITvPointsComboRecord " << strRecord << " = {" << kHas('a') << "};\n";
        break;
      default:
        Fail(std::string(kpszTable) + ": " + krstrName + " has a kind of another table: " + kv[1]);
    }
    std::vector<std::string> vOptions;
    for (const std::string& krstrOption : Words(kv[11] == "-" ? std::string() : kv[11])) {
      const auto& kvOption = Row("Options", krstrOption);
      // Tree-view options have no string request: one would be lost.
      if (OptionalInteger("Options", kvOption[7]) != 0)
        Fail(std::string(kpszTable) + ": " + krstrName + ": the option " + krstrOption + " has a string request");
      vOptions.push_back("{" + std::to_string(Value("Options", kvOption[1])) + ", " +
                         (kvOption[2] == "-" ? std::string("UITextField{0}") : Text("Options", kvOption[2])) + ", " +
                         std::to_string(Integer("Options", kvOption[3])) + ", " +
                         std::to_string(Integer("Options", kvOption[4])) + ", 0}");
    }
    if (lKind == 6 && vOptions.size() != 2)
      Fail(std::string(kpszTable) + ": " + krstrName + ": a Boolean list has two options");
    const std::string kstr = "{" + std::to_string(lKind) + ", " + std::to_string(lLevel) + ", " + Text(kpszTable, kv[3]) +
                             ", " + FeatureReference(kpszTable, kv[4]) + ", " +
                             std::to_string(Integer(kpszTable, kv[5])) + ", " + std::to_string(Integer(kpszTable, kv[6])) +
                             ", &" + strRecord + ", " + Array("UITvOptionRecord", vOptions) + "}";
    m_mapTvControls.emplace(krstrName, kstr);
    return kstr;
  }
  std::ostringstream m_os;
  int m_iNext = 0;
};

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"uidefgen", "turns the user-interface definition tables into C++ records (a build step)",
                                       "OUTPUT FEATURETABLE.tsv VALUETABLE.tsv DEFINITION-FOLDER", nullptr,
                                       "build/bin/uidefgen UIDefinitionRecords.h datamodel/Dictionaries/FeatureTable.tsv datamodel/Dictionaries/ValueTable.tsv uicomponent/GuiDll/UIDefinition"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("uidefgen");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 5) return progargs::WrongUsage(kUsage, "four arguments");
  Generator oGenerator(argv[4], ReadDictionary(argv[2], "feature", "keyword"),
                       ReadDictionary(argv[3], "value", "keyword"));
  const std::string strOut = oGenerator.Run();
  std::ofstream os(argv[1], std::ios::binary);
  os << strOut;
  if (!os) Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
