#pragma once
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
