/*
 * Checks the base substitution driver and the default layout engine, neither of which does any
 * real work. The first two tests ask a driver for face objects and see that these leave a run of
 * numbers as it was. The other two reach the engine through its shared accessor: concurrent
 * callers get one object, and asking it to lay out text throws.
 */
#include "common/text/fonts/gsub_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "common/text/fonts/glyph_layout_engine.h"
#include "common/text/fonts/sample_from_fonts_extractor.h"
#include "support/thrown_message.h"

namespace {

TEST(GsubDriverBase, SubstitutesAndMapsNothing) {
    common::GSUB_driver driver;
    const auto info = driver.create_face_info(nullptr);
    ASSERT_TRUE(info);
    std::vector<std::uint32_t> run{65, 66, 67};
    for (const char* tag : {"isol", "init", "medi", "fina", "vert", "valt", "vrt2", "liga", "smcp"}) {
        EXPECT_FALSE(info->has_feature(tag)) << tag;
        // A returned pointer equal to the start of the run means that nothing was substituted.
        EXPECT_EQ(info->apply_feature(run.data(), run.data() + run.size(), tag), run.data()) << tag;
    }
    EXPECT_EQ(info->map_characters(run.data(), run.data() + run.size()), run.data());
    EXPECT_EQ(run, (std::vector<std::uint32_t>{65, 66, 67}));
}

TEST(GsubDriverBase, MakesOneObjectPerRequest) {
    common::GSUB_driver driver;
    // Both results stay alive during the comparison, so the second object cannot reuse the address
    // of a freed first one.
    EXPECT_NE(driver.create_face_info(nullptr), driver.create_face_info(nullptr));
}

TEST(DefaultLayoutEngine, OneEngineForConcurrentFirstRequests) {
    std::vector<common::GlyphLayoutEngine*> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &common::default_layout_engine(); });
    for (auto& t : threads) t.join();
    for (auto* engine : seen) EXPECT_EQ(engine, &common::default_layout_engine());
}

TEST(DefaultLayoutEngine, RefusesEveryText) {
    common::SampleFromFontsExtractor fonts;
    for (const char16_t* text : {u"", u"abc"}) {
        common::GlyphRun run;
        EXPECT_EQ(test_support::thrown_c_string(
                      [&] { common::default_layout_engine().layout(run, text, 12, true, fonts, u"x.ttf.0", 173, 1); }),
                  "Default GlyphLayoutEngine is not implementing the glyph layout. An actual engine must be "
                  "instantiated.");
        EXPECT_TRUE(run.glyphs.empty());
    }
}

}  // namespace
