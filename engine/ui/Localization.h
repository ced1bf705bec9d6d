#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brim {

class KeyValueStore;
class Label;

// The process-wide language and its tables, loaded from assets/i18n/*.json. Each file holds
// {"language": "<name shown and stored>", "texts": {key: text}}.
class Localization {
public:
    static constexpr const char* kStoreKey = "Language";
    static constexpr const char* kEnglish = "English";
    static constexpr const char* kChinese = "简体中文";

    static const std::string& language();                 // "English" or "简体中文"
    // Stores it (key "Language" in the attached store) and re-resolves every active Label.
    // An unknown name is ignored with a warning once tables are loaded.
    static void SetLanguage(const std::string& name);
    static std::string Get(std::string_view key);          // text in the current language; the key itself when missing
    static bool Has(std::string_view key);
    static void Load(const std::string& i18nDir);          // assets/i18n

    // Tables are optional content: an unusable one is skipped with a warning and the game
    // shows the keys or another language. Their sizes are bounded by what menus can show.
    static constexpr std::size_t kMaxTables = 16, kMaxTexts = 4096, kMaxTableBytes = 1u << 20;
    struct Table {
        std::string language;
        std::vector<std::pair<std::string, std::string>> texts;
    };
    // One table file's text; a ContentError when it cannot be a table. A text of the wrong
    // kind is left out with a warning naming its place.
    static Table ParseTable(std::string_view text, const std::string& file);
    // Adds texts that content files carry with them (the car models' names) to a loaded
    // language's table; an existing key keeps its text. A later Load drops them again.
    static void AddTexts(const std::string& language, const std::vector<std::pair<std::string, std::string>>& texts);
    // Keeps the language across runs: takes the stored one now (if known) and writes changes.
    static void AttachStore(KeyValueStore* store);
    static std::vector<std::string> knownLanguages();
    // i18n/ under AssetsDir::Root().
    static std::string DefaultDir();

    // Labels with a key sign in while enabled so a language change reaches them.
    static void Track(Label* label);
    static void Untrack(Label* label);
};

}  // namespace brim
