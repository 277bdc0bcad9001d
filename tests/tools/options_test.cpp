// The host program's command line: what each option sets, and the one-line refusals.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the program's name in front, as main would receive it, and parses the rest. The pointers
// refer to the strings in arguments, which is this function's own copy and lives until the parser
// has returned.
tool::Options parse(std::vector<std::string> arguments) {
    std::vector<const char*> argv = {"ovelin-correct"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return tool::parse_options(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptions, SetEveryCorrectorSettingInBothSpellings) {
    // Mixes "--name value" with "--name=value", so both ways of passing a value are met in one
    // line; the switch and the photo take none.
    const tool::Options o = parse({"--angle-disparity", "0.5,1.5", "--binarization-k=0.3", "--binarization-method", "1",
                                   "--binarization-window=51", "--corner-type", "2", "--filling-color=1,2,3",
                                   "--minimum-aoi-area", "0.2", "--minimum-largest-dimension=0.25", "--minimum-angle",
                                   "30", "--registration-method=0", "--within-the-image", "photo.jpg"});
    const tool::CorrectorSettings& s = o.settings;
    EXPECT_EQ(o.photo, "photo.jpg");
    // Fatal, because the next lines look into the optional value, which must not be done while it
    // is empty.
    ASSERT_TRUE(s.angle_disparity);
    EXPECT_FLOAT_EQ(s.angle_disparity->first, 0.5f);
    EXPECT_FLOAT_EQ(s.angle_disparity->second, 1.5f);
    EXPECT_FLOAT_EQ(*s.binarization_k, 0.3f);
    EXPECT_EQ(*s.binarization_method, 1);
    EXPECT_EQ(*s.binarization_window, 51);
    EXPECT_EQ(*s.corner_type, 2);
    EXPECT_EQ(*s.filling_color, (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_FLOAT_EQ(*s.minimum_aoi_area, 0.2f);
    EXPECT_FLOAT_EQ(*s.minimum_largest_dimension, 0.25f);
    EXPECT_FLOAT_EQ(*s.minimum_angle, 30.0f);
    EXPECT_EQ(*s.registration_method, 0);
    EXPECT_TRUE(s.within_the_image);
}

TEST(HostOptions, LeaveUnsetSettingsToTheCorrector) {
    // With no arguments the settings must stay empty, not be filled with defaults, so that a
    // caller can tell an option that was not given from one that was.
    const tool::Options o = parse({});
    EXPECT_TRUE(o.photo.empty());
    EXPECT_FALSE(o.settings.binarization_k || o.settings.corner_type || o.settings.filling_color ||
                 o.settings.registration_method || o.corners || o.engine);
    EXPECT_FALSE(o.settings.within_the_image || o.quality || o.help);
    EXPECT_EQ(o.page, tool::PageOutput::colour);
}

TEST(HostOptions, ChooseTheEngineMethod) {
    // 0 is a method like the others, so the test looks at the value inside the optional; 7 is the
    // highest one, as the refusal of 8 below shows.
    EXPECT_EQ(*parse({"--engine", "0"}).engine, 0);
    EXPECT_EQ(*parse({"--engine=7", "photo.png"}).engine, 7);
}

TEST(HostOptions, ReadCornersInTheirOrderAndOutputsByName) {
    // The list is x and y in turn, so the last pair, -7 and 8, is corner 3; a negative coordinate
    // is allowed and not taken for an option. After "--" nothing is read as an option, which lets
    // a photo's name start with dashes.
    const tool::Options o = parse({"--corners=1,2,3,4,5,6,-7,8", "--binary", "--overlay", "o.jpg", "--output", "c.png",
                                   "--quality", "--", "--photo-named-like-an-option.png"});
    ASSERT_TRUE(o.corners);
    EXPECT_EQ(o.corners->x[0], 1);
    EXPECT_EQ(o.corners->y[0], 2);
    EXPECT_EQ(o.corners->x[3], -7);
    EXPECT_EQ(o.corners->y[3], 8);
    EXPECT_EQ(o.page, tool::PageOutput::binary);
    EXPECT_EQ(o.overlay, "o.jpg");
    EXPECT_EQ(o.output, "c.png");
    EXPECT_TRUE(o.quality);
    EXPECT_EQ(o.photo, "--photo-named-like-an-option.png");
}

struct BadLine {
    // Used as the last part of the test's name: unique, and only letters, digits and underscores.
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

// One test for each rejected command line. Parsing needs no files, so no folder is set up and the
// photo names in the table need not exist.
class HostOptionsRefuse : public ::testing::TestWithParam<BadLine> {};

TEST_P(HostOptionsRefuse, WithAOneLineReason) {
    try {
        // The result is dropped, as only the exception counts; coming back normally leads to the
        // failure on the next line.
        parse(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const tool::UsageError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
        // The host program promises a single line on standard error, so the reason must not
        // contain a line break itself.
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }
}

// Several rows sit just past a limit: 99999999999 is a proper integer but too big for an int,
// 1e300 fits a double but not a float (about 3.4 x 10^38), and "1,2," has an empty third value
// that must not be skipped or read as 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, HostOptionsRefuse,
    ::testing::Values(BadLine{"Unknown", {"--engine-of-doom"}, "unknown option --engine-of-doom"},
                      BadLine{"MissingValue", {"--output"}, "--output needs FILE"},
                      BadLine{"ValueOnASwitch", {"--quality=1"}, "--quality takes no value"},
                      BadLine{"TrailingCharacters", {"--binarization-window", "35px"}, "not an integer"},
                      BadLine{"IntegerOverflow", {"--corner-type", "99999999999"}, "outside"},
                      BadLine{"NotFinite", {"--binarization-k", "nan"}, "not a number"},
                      BadLine{"FloatOverflow", {"--minimum-angle", "1e300"}, "too large"},
                      BadLine{"EmptyNumber", {"--minimum-aoi-area="}, "not a number"},
                      BadLine{"ThreeDisparities", {"--angle-disparity", "1,2,3"}, "expected 2"},
                      BadLine{"TrailingComma", {"--filling-color", "1,2,"}, "not an integer"},
                      BadLine{"SecondPhoto", {"a.png", "b.png"}, "one photo at a time"},
                      BadLine{"EngineOutsideItsMethods", {"--engine", "8"}, "outside 0 to 7"},
                      BadLine{"EngineNotANumber", {"--engine", "canny"}, "not an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostOptions, ListEveryOptionInTheUsage) {
    const std::string text = tool::usage("ovelin-correct");
    // Matches only at position 0, so the usage line has to come first and carry the name passed
    // in.
    EXPECT_EQ(text.rfind("usage: ovelin-correct [options]", 0), 0u);
    // Some entries include the placeholder for the value, so the help must show what an option
    // expects and not just its name.
    for (const char* option : {"--angle-disparity H,V", "--binarization-k K", "--corners X0,Y0", "--help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace
