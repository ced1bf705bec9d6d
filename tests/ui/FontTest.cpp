/*
 * Checks the way from UTF-8 text to drawn glyphs: decoding, the font's glyph cache, the packing of
 * glyph pictures into atlas pages, and the labels that measure and lay out the result.
 * Font::Default hands out a font shared with the labels, so counts taken on it are compared before
 * and after a step and not as absolute numbers. The label tests measure with TextSize or build a
 * draw list and read the vertex extents. The last test swaps the font path, which is shared state,
 * and sets it again before it ends.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Utf8.h"
#include "tests/core/CoreTestKit.h"
#include "tests/ui/UiTestKit.h"

namespace brim {
namespace {

using uitest::UiFixture;

// Coverage the glyph left in its atlas page.
int InkOf(const Glyph& g) {
    // The width also scales v0 below, so this relies on the page being square. Adding 0.5 rounds
    // to the nearest pixel; plain truncation could land one pixel early when the product falls
    // just short.
    const int size = g.page->width;
    const int x0 = static_cast<int>(g.u0 * static_cast<float>(size) + 0.5f);
    const int y0 = static_cast<int>(g.v0 * static_cast<float>(size) + 0.5f);
    // Counts pixels whose alpha, the fourth byte of each, is over 128, so faint edge pixels do not
    // count as ink.
    int ink = 0;
    for (int y = y0; y < y0 + g.height; ++y)
        for (int x = x0; x < x0 + g.width; ++x)
            ink += g.page->pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3] > 128;
    return ink;
}

TEST(Font, CoversLatinAndChinese) {
    auto font = Font::Default();
    ASSERT_TRUE(font->loaded()) << "the UI font is " << Font::kDefaultPath;
    for (const char* text : {"A", "中", "幸", "功", "£"}) {
        const auto cps = DecodeUtf8(text);
        ASSERT_EQ(cps.size(), 1u) << text;
        const Glyph* g = font->GetGlyph(cps[0], 28);
        ASSERT_NE(g, nullptr) << text;
        EXPECT_GT(g->advance, 0) << text;
        ASSERT_TRUE(g->page) << text;
        EXPECT_GT(InkOf(*g), 10) << text << " left no pixels in the atlas";
    }
    // A CJK glyph is about square, wider than a Latin capital.
    EXPECT_GT(font->GetGlyph(0x4E2D, 28)->advance, font->GetGlyph('A', 28)->advance);
}

TEST_F(UiFixture, GlyphsForTheLabelsOfTemplatesAreMadeBeforePlay) {
    auto font = Font::Default();
    ASSERT_TRUE(font->loaded());
    // A feed line: a template whose copies appear in play with text nobody has seen yet.
    GameObject& line = scene->CreateTemplate("Line");
    // The growth checked below is exact, so sizes 41 and 43 must not have been used on the shared
    // font before; glyphs already made would lower it.
    line.AddComponent<Label>().fontSize = 41;
    GameObject& other = scene->CreateObject("Banner");
    other.AddComponent<Label>().fontSize = 43;
    const std::size_t before = font->glyphCount();
    // One label hangs on a template and the other on a live object, so both lists have to be
    // passed for both sizes to be made.
    Label::PrepareGlyphs(scene->templates());
    Label::PrepareGlyphs(scene->roots());
    const std::size_t prepared = font->glyphCount();
    // Printable ASCII runs from 0x20 to 0x7E, which is 95 characters, so two sizes give 190
    // glyphs.
    EXPECT_EQ(prepared - before, 2u * 95u) << "printable ASCII at both sizes";
    GameObject& copy = scene->Instantiate(line);
    auto& label = *copy.GetComponent<Label>();
    label.SetText("Quinn wrecked Ruby's 4x4 (+1)!");
    // The text is measured before the count is read, since measuring needs the glyphs and would
    // add any that had not been made.
    EXPECT_GT(label.TextSize().x, 0);
    EXPECT_EQ(font->glyphCount(), prepared) << "the line's text came from glyphs already made";
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("a中😀"), (std::vector<std::uint32_t>{'a', 0x4E2D, 0x1F600}));
    // The two bytes of the unfinished sequence give one replacement character together, not one
    // each.
    EXPECT_EQ(DecodeUtf8("a\xE4\xB8"), (std::vector<std::uint32_t>{'a', 0xFFFD}));           // cut short
    // The literal is split because a hex escape takes in all the hex digits that follow: without
    // the gap, b would become part of it. The same holds for c and d below.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF" "b"), (std::vector<std::uint32_t>{0xFFFD, 'b'}));        // overlong '/'
    EXPECT_EQ(DecodeUtf8("\xFF" "c"), (std::vector<std::uint32_t>{0xFFFD, 'c'}));
    // 0xE4 announces a three-byte sequence, but 'd' cannot continue one, so the decoder must
    // replace the first byte and read 'd' again as a character.
    EXPECT_EQ(DecodeUtf8("\xE4" "d"), (std::vector<std::uint32_t>{0xFFFD, 'd'})) << "the breaking byte is kept";
}

TEST(GlyphAtlas, StartsANewPageWhenFull) {
    // Two 30-pixel glyphs take 60 of the 64 pixels each way, so four fit, with at most 4 pixels to
    // spare for gaps, and the fifth needs a new page.
    GlyphAtlas atlas(64);
    std::vector<std::uint8_t> ink(30 * 30, 255);
    std::vector<GlyphAtlas::Slot> slots;
    for (int i = 0; i < 5; ++i) slots.push_back(atlas.Add(30, 30, ink.data(), 30));
    EXPECT_EQ(atlas.pageCount(), 2u) << "four 30x30 glyphs fill a 64x64 page";
    EXPECT_NE(slots[4].page, slots[0].page);
    // The first four share a page. Two squares are apart when one ends before the other begins
    // along x or along y, so one true comparison is enough.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_TRUE(slots[i].x + 30 <= slots[j].x || slots[j].x + 30 <= slots[i].x || slots[i].y + 30 <= slots[j].y ||
                        slots[j].y + 30 <= slots[i].y)
                << "glyphs " << i << " and " << j << " overlap";
}

TEST_F(UiFixture, LabelMeasuresChineseEnglishAndLines) {
    Label& label = AddWidget<Label>("L", {0, 0}, {400, 80});
    label.SetText("生存成功");
    const Vector2 cn = label.TextSize();
    // The bound is loose on purpose of the comparison: 80 units against a nominal 4 x 28 = 112, so
    // it does not depend on the font's exact advances.
    EXPECT_GT(cn.x, 4 * 20.0f) << "four CJK glyphs at 28 units";
    EXPECT_GT(cn.y, 20.0f);
    label.SetText("WIN");
    const Vector2 one = label.TextSize();
    label.SetText("WIN\nWIN");
    const Vector2 two = label.TextSize();
    EXPECT_FLOAT_EQ(two.x, one.x) << "the width is the widest line";
    EXPECT_NEAR(two.y - one.y, label.fontSize * label.lineSpacing, 0.01f);
    // The text is not set again, so TextSize must take the new size into account itself. Twice 28
    // doubles the width only roughly, hence the tolerance of a tenth.
    label.fontSize = 56;
    EXPECT_NEAR(label.TextSize().x, 2 * one.x, one.x * 0.1f);
}

TEST_F(UiFixture, AlignmentPlacesTheTextInsideTheRect) {
    Label& label = AddWidget<Label>("L", {0, 0}, {400, 60});
    label.SetText("Kills");
    // The label is the one widget here that draws, so the extremes of all vertices are the edges
    // of its text. The list is built anew at each call to pick up the alignment just set.
    auto bounds = [&] {
        UiDrawList list;
        root->BuildDrawList(list);
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : list.vertices()) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        return std::pair{lo, hi};
    };
    label.alignment = TextAlign::Left;
    // The rect runs from -200 to 200. The 4 units of slack leave room for the gap between a
    // glyph's origin and its picture.
    EXPECT_NEAR(bounds().first, -200, 4);
    label.alignment = TextAlign::Right;
    EXPECT_NEAR(bounds().second, 200, 4);
    label.alignment = TextAlign::Center;
    const auto [lo, hi] = bounds();
    // lo + hi is twice the distance of the text's middle from 0, so this allows it to be 2 units
    // off.
    EXPECT_NEAR(lo + hi, 0, 4);
}

TEST_F(UiFixture, OutlineDrawsUnderTheText) {
    Label& label = AddWidget<Label>("L", {0, 0}, {400, 60});
    label.SetText("Hi");
    UiDrawList plain, outlined;
    root->BuildDrawList(plain);
    label.outline = true;
    label.outlineColor = Color::black();
    root->BuildDrawList(outlined);
    // An outlined glyph costs nine quads: its own and eight for the outline.
    ASSERT_EQ(outlined.quadCount(), 9 * plain.quadCount());
    EXPECT_EQ(outlined.vertices().front().r, 0) << "the outline comes first";
    EXPECT_EQ(outlined.vertices().back().r, 255) << "the white text last, on top";
}

TEST_F(UiFixture, MissingFontWarnsOnceAndMeasuresEmpty) {
    testkit::WarningCatcher warnings;
    Font::SetDefaultPath("/nonexistent/font.ttc");
    Label& a = AddWidget<Label>("A", {0, 0}, {100, 40});
    Label& b = AddWidget<Label>("B", {0, 50}, {100, 40});
    a.SetText("Start");
    b.SetText("开始");
    EXPECT_EQ(a.TextSize(), Vector2(0, 0));
    EXPECT_EQ(b.TextSize(), Vector2(0, 0));
    UiDrawList list;
    root->BuildDrawList(list);
    Frame();
    EXPECT_TRUE(list.empty());
    // Two labels, two measurements, a draw list and a frame all meet the missing font, yet they
    // may warn just once between them.
    EXPECT_EQ(warnings.lines.size(), 1u);
    // The path outlives this test, so it has to be set again here or later tests would find no
    // font. The label must notice the change without its text being set again.
    Font::SetDefaultPath("");
    EXPECT_GT(a.TextSize().x, 0) << "the real font is back";
}

}  // namespace
}  // namespace brim
