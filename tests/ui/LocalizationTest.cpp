/*
 * Checks how language tables, the chosen language and label keys combine into the text a label
 * shows. Language and tables are static state of Localization, shared by all labels, so a language
 * switch has to reach labels that already exist. The tests set a key, run a frame or reactivate
 * the object to resolve it, then switch language and read label.text. The later ones cover a
 * choice kept in a store and tables that fail to load.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/SqliteStore.h"
#include "engine/ui/Label.h"
#include "tests/core/CoreTestKit.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestKit.h"

namespace brim {
namespace {

using uitest::UiFixture;

TEST_F(UiFixture, BothTablesLoadUnderTheirLanguageNames) {
    const auto langs = Localization::knownLanguages();
    EXPECT_EQ(langs, (std::vector<std::string>{"English", "简体中文"}));
}

TEST_F(UiFixture, KeyedLabelFollowsTheLanguage) {
    Label& label = AddWidget<Label>("Start", {0, 0}, {200, 40});
    label.key = "Start";
    // Writing the key field changes nothing by itself; this frame resolves it. The language
    // switches below must then update the text at once, as no further frame runs.
    Frame();
    EXPECT_EQ(label.text, "Start");
    Localization::SetLanguage("简体中文");
    EXPECT_EQ(label.text, "开始");
    EXPECT_EQ(Localization::language(), "简体中文");
    Localization::SetLanguage("English");
    EXPECT_EQ(label.text, "Start");
}

TEST_F(UiFixture, InactiveLabelResolvesAgainWhenReactivated) {
    // The screens change a label's key while it is hidden, then hide and show it to refresh.
    Label& label = AddWidget<Label>("Tip", {0, 0}, {200, 40});
    label.key = "Got Pistol";
    Frame();
    label.gameObject().SetActive(false);
    // Both the language and the key change while the label is hidden. Showing it must pick up the
    // two together, again without a frame.
    Localization::SetLanguage("简体中文");
    label.key = "Got RPG";
    EXPECT_EQ(label.text, "Got pistol") << "a hidden label keeps its old text";
    label.gameObject().SetActive(true);
    EXPECT_EQ(label.text, "获得火箭筒");
}

TEST_F(UiFixture, LabelWithoutKeyKeepsItsText) {
    Label& label = AddWidget<Label>("Count", {0, 0}, {200, 40});
    label.SetText("x 7");
    Frame();
    Localization::SetLanguage("简体中文");
    EXPECT_EQ(label.text, "x 7");
}

TEST_F(UiFixture, MissingKeyShowsTheKey) {
    Label& label = AddWidget<Label>("Odd", {0, 0}, {200, 40});
    // Unlike a write to the field, SetKey resolves at once, so the text is right with no frame
    // run.
    label.SetKey("No Such Key");
    EXPECT_EQ(label.text, "No Such Key");
    EXPECT_EQ(Localization::Get("No Such Key"), "No Such Key");
    // Get returns the key itself when there is no entry, so Has is the way to tell a missing text
    // from one that equals its key.
    EXPECT_FALSE(Localization::Has("No Such Key"));
}

TEST_F(UiFixture, UnknownLanguageIsRefusedWithAWarning) {
    testkit::WarningCatcher warnings;
    Localization::SetLanguage("Klingon");
    EXPECT_EQ(Localization::language(), "English");
    EXPECT_FALSE(warnings.lines.empty());
}

TEST_F(UiFixture, LanguageSurvivesReopeningTheStore) {
    testkit::TempDir dir("ui-lang");
    std::ostringstream log;
    {
        auto store = SqliteStore::Open(dir.path() / "prefs.db", log);
        ASSERT_TRUE(store);
        Localization::AttachStore(store.get());
        Localization::SetLanguage("简体中文");
        // Localization was given a bare pointer, so it has to let go before the block ends and the
        // store is destroyed. The block also closes the database before it is opened again.
        Localization::AttachStore(nullptr);
    }
    // The store is detached, so this must not overwrite the saved choice, as the GetString check
    // below confirms.
    Localization::SetLanguage("English");  // a new run starts from the default
    auto store = SqliteStore::Open(dir.path() / "prefs.db", log);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString(Localization::kStoreKey), "简体中文");
    Label& label = AddWidget<Label>("Start", {0, 0}, {200, 40});
    label.key = "Start";
    Frame();
    Localization::AttachStore(store.get());
    EXPECT_EQ(Localization::language(), "简体中文");
    EXPECT_EQ(label.text, "开始") << "attaching the store re-resolves what is shown";
}

TEST_F(UiFixture, BrokenTablesWarnAndLeaveTheGoodOnes) {
    testkit::TempDir dir("ui-i18n");
    std::ofstream(dir.path() / "a.json") << R"({"language": "English", "texts": {"Start": "Go"}})";
    std::ofstream(dir.path() / "b.json") << "{ not json";
    std::ofstream(dir.path() / "c.json") << R"({"texts": {"Start": "no language name"}})";
    testkit::WarningCatcher warnings;
    Localization::Load(dir.path().string());
    // One warning is for the file that is not JSON and one for the file without a language name;
    // the good file adds none.
    EXPECT_EQ(warnings.lines.size(), 2u);
    // Loading a folder replaces the earlier tables and does not add to them: the Chinese one is
    // gone.
    EXPECT_EQ(Localization::knownLanguages(), std::vector<std::string>{"English"});
    EXPECT_EQ(Localization::Get("Start"), "Go");
    Localization::Load((dir.path() / "missing").string());
    EXPECT_EQ(Localization::Get("Start"), "Go") << "a missing folder keeps the tables we had";
}

}  // namespace
}  // namespace brim
