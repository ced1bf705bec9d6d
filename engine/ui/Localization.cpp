#include "engine/ui/Localization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/platform/AssetsDir.h"

namespace brim {

namespace {
using json = nlohmann::json;
using Table = std::map<std::string, std::string, std::less<>>;

struct State {
    std::string language = Localization::kEnglish;
    std::map<std::string, Table> tables;  // by language name
    std::vector<std::string> order;       // languages in file-name order
    KeyValueStore* store = nullptr;
    std::unordered_set<Label*> labels;
};

// Never freed: labels may sign out while other statics are being torn down.
State& S() {
    static State* state = new State;
    return *state;
}

bool Known(const std::string& name) { return S().tables.count(name) > 0; }

void Relocalize() {
    // Walk a copy: the set must not change under the loop.
    const std::vector<Label*> labels(S().labels.begin(), S().labels.end());
    for (Label* l : labels) l->Localize();
}

bool ReadFile(const std::filesystem::path& file, std::string& name, Table& table) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const json j = json::parse(text.str(), nullptr, false);
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("language") || !j["language"].is_string() ||
        !j.contains("texts") || !j["texts"].is_object()) {
        Log::Warning("Localization: " + file.string() + " is not a language table; skipped");
        return false;
    }
    name = j["language"].get<std::string>();
    for (const auto& [key, value] : j["texts"].items()) {
        if (value.is_string()) table[key] = value.get<std::string>();
        else Log::Warning("Localization: '" + key + "' in " + file.string() + " is not a text; skipped");
    }
    return true;
}
}  // namespace

const std::string& Localization::language() { return S().language; }

std::vector<std::string> Localization::knownLanguages() { return S().order; }

std::string Localization::DefaultDir() { return AssetsDir::Root() + "/i18n"; }

void Localization::Load(const std::string& dir) {
    State& s = S();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec || files.empty()) {
        Log::Warning("Localization: no language tables in " + dir + "; keys show as they are");
        return;
    }
    std::sort(files.begin(), files.end());
    s.tables.clear();
    s.order.clear();
    for (const auto& f : files) {
        std::string name;
        Table table;
        if (!ReadFile(f, name, table)) continue;
        if (!Known(name)) s.order.push_back(name);
        s.tables[name] = std::move(table);
    }
    // The stored choice wins over the one in force; an unknown one falls back to English.
    if (s.store && s.store->HasKey(kStoreKey) && Known(s.store->GetString(kStoreKey)))
        s.language = s.store->GetString(kStoreKey);
    if (!Known(s.language) && !s.order.empty()) s.language = Known(kEnglish) ? kEnglish : s.order.front();
    Relocalize();
}

void Localization::AttachStore(KeyValueStore* store) {
    State& s = S();
    s.store = store;
    if (!store || !store->HasKey(kStoreKey)) return;
    const std::string stored = store->GetString(kStoreKey);
    if (s.tables.empty() || Known(stored)) {
        s.language = stored;
        Relocalize();
    } else {
        Log::Warning("Localization: the stored language '" + stored + "' has no table; keeping " + s.language);
    }
}

void Localization::SetLanguage(const std::string& name) {
    State& s = S();
    if (!s.tables.empty() && !Known(name)) {
        Log::Warning("Localization: no table for the language '" + name + "'");
        return;
    }
    s.language = name;
    if (s.store) {
        s.store->SetString(kStoreKey, name);
        s.store->Flush();  // a language choice must survive the app being killed
    }
    Relocalize();
}

void Localization::AddTexts(const std::string& language,
                            const std::vector<std::pair<std::string, std::string>>& texts) {
    const auto t = S().tables.find(language);
    if (t == S().tables.end()) return;
    for (const auto& [key, text] : texts) t->second.emplace(key, text);
    Relocalize();
}

bool Localization::Has(std::string_view key) {
    const State& s = S();
    const auto t = s.tables.find(s.language);
    return t != s.tables.end() && t->second.find(key) != t->second.end();
}

std::string Localization::Get(std::string_view key) {
    const State& s = S();
    if (const auto t = s.tables.find(s.language); t != s.tables.end())
        if (const auto it = t->second.find(key); it != t->second.end()) return it->second;
    return std::string(key);
}

void Localization::Track(Label* label) { S().labels.insert(label); }
void Localization::Untrack(Label* label) { S().labels.erase(label); }

}  // namespace brim
