/*
 * Keeps one process-wide state: the current language, the text tables by language, an optional
 * store for the choice, and the labels to refresh. Load fills the tables and settles the language;
 * AttachStore may run before or after it. Get and Has look only in the current language's table.
 * Whatever changes the language or the tables ends in Relocalize, which makes the tracked labels
 * fetch their text again.
 */
#include "engine/ui/Localization.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_set>

#include "engine/core/JsonIn.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/platform/AssetsDir.h"

namespace brim {

namespace {
using TextTable = std::map<std::string, std::string, std::less<>>;

// `order` holds each name in `tables` once. `store` and `labels` are plain pointers, not owned: a
// label takes itself out when disabled or destroyed, and the store must outlive its use here.
struct State {
    std::string language = Localization::kEnglish;
    std::map<std::string, TextTable> tables;  // by language name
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

Localization::Table TableFrom(const JsonIn& j) {
    Localization::Table table;
    table.language = j.At("language").AsString();
    // The limit counts bytes, not characters: "简体中文" is 4 characters but 12 bytes in UTF-8. A
    // failure here is outside the per-text try below, so it rejects the whole table.
    if (table.language.empty() || table.language.size() > 64) j.At("language").Fail("expected a name of 1 to 64 bytes");
    const JsonIn texts = j.At("texts");
    for (const auto& [key, value] : texts.Members(Localization::kMaxTexts)) {
        // Caught per entry, so one value of the wrong kind costs only that text and not the file.
        try {
            table.texts.emplace_back(key, value.AsString());
        } catch (const ContentError& e) {
            Log::Warning(std::string("Localization: ") + e.what() + "; skipped");
        }
    }
    return table;
}

// Turns a ContentError into a warning and false; `name` and `table` are filled only once the whole
// file has parsed.
bool ReadFile(const std::filesystem::path& file, std::string& name, TextTable& table) {
    try {
        Localization::Table read = JsonIn::FromFile(file.string(), TableFrom, Localization::kMaxTableBytes);
        name = std::move(read.language);
        for (auto& [key, text] : read.texts) table[key] = std::move(text);
        return true;
    } catch (const ContentError& e) {
        Log::Warning(std::string("Localization: ") + e.what() + "; the table is skipped");
        return false;
    }
}
}  // namespace

Localization::Table Localization::ParseTable(std::string_view text, const std::string& file) {
    return JsonIn::FromText(text, file, TableFrom);
}

const std::string& Localization::language() { return S().language; }

std::vector<std::string> Localization::knownLanguages() { return S().order; }

std::string Localization::DefaultDir() { return AssetsDir::Root() + "/i18n"; }

void Localization::Load(const std::string& dir) {
    State& s = S();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Returns before the clear below, so a failed reload leaves the tables already in memory in
    // use.
    if (ec || files.empty()) {
        Log::Warning("Localization: no language tables in " + dir + "; keys show as they are");
        return;
    }
    // Directory iteration has no defined order; sorting fixes the order of the languages and which
    // files survive the limit. Of 20 files, the first 16 by path are read.
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxTables) {
        Log::Warning("Localization: " + dir + " has " + std::to_string(files.size()) + " tables; only the first " +
                     std::to_string(kMaxTables) + " are read");
        files.resize(kMaxTables);
    }
    s.tables.clear();
    s.order.clear();
    for (const auto& f : files) {
        std::string name;
        TextTable table;
        if (!ReadFile(f, name, table)) continue;
        // Must be asked before the assignment below, which makes the name known. When two files
        // name the same language, the later table replaces the earlier one whole, and the name
        // keeps its first place in `order`.
        if (!Known(name)) s.order.push_back(name);
        s.tables[name] = std::move(table);
    }
    // The stored choice wins over the one in force; an unknown one falls back to English.
    if (s.store && s.store->HasKey(kStoreKey) && Known(s.store->GetString(kStoreKey)))
        s.language = s.store->GetString(kStoreKey);
    // If English has no table either, the first language read is taken. If no file could be read,
    // the language stays and Get returns the keys.
    if (!Known(s.language) && !s.order.empty()) s.language = Known(kEnglish) ? kEnglish : s.order.front();
    Relocalize();
}

void Localization::AttachStore(KeyValueStore* store) {
    State& s = S();
    s.store = store;
    if (!store || !store->HasKey(kStoreKey)) return;
    const std::string stored = store->GetString(kStoreKey);
    // With no tables yet the stored name cannot be checked, so it is taken as it is; a later Load
    // checks it against the tables it reads.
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
    // Texts for a language without a table are dropped silently, so Load has to come first.
    if (t == S().tables.end()) return;
    for (const auto& [key, text] : texts) t->second.emplace(key, text);
    Relocalize();
}

bool Localization::Has(std::string_view key) {
    const State& s = S();
    const auto t = s.tables.find(s.language);
    return t != s.tables.end() && t->second.find(key) != t->second.end();
}

// There is no second look in the English table: a key missing from the current language comes back
// as the key itself, even if English has it.
std::string Localization::Get(std::string_view key) {
    const State& s = S();
    if (const auto t = s.tables.find(s.language); t != s.tables.end())
        if (const auto it = t->second.find(key); it != t->second.end()) return it->second;
    return std::string(key);
}

// The set makes both calls repeatable: a label enabled twice is held once, and the destructor may
// untrack a label that OnDisable already removed.
void Localization::Track(Label* label) { S().labels.insert(label); }
void Localization::Untrack(Label* label) { S().labels.erase(label); }

}  // namespace brim
