// The host program as a user meets it: every file it cannot read, every malformed command
// line gives one line on standard error and a non-zero exit, never a crash; a page with given
// corners is corrected into the files asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image_files.h"
#include "support/temp_tree.h"

namespace {

// What one run of the host program left behind: how it ended and the full text of its two output
// streams, copied out so that a later run in the same folder cannot change it.
struct Outcome {
    bool exited = false;  // false: ended by a signal
    // The exit status as the shell passed it on, or -1 when there is none. It means a deliberate
    // exit only while exited is true: a segmentation fault (signal 11) leaves 139 here with exited
    // false.
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps a text in single quotes so that the shell takes it as one literal argument. A quote inside
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty
// text becomes '' and so still counts as an argument.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Binary mode keeps the bytes of pictures as they are. A file that cannot be opened gives an empty
// string rather than an error, so callers that need content must check for it.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the program under test is started. The length comes from the string, so zero bytes inside it are
// written too.
void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Builds one shell command from the program's path and the quoted arguments, sends both output
// streams to files in the test's folder, waits for the end and reads the files back. Input comes
// from /dev/null, so a program that tried to read it would get end of file instead of hanging the
// test.
Outcome run_program(const std::vector<std::string>& arguments, const test_support::TempTree& tree) {
    std::string command = quoted(OVELIN_CORRECT_PATH);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    // These two names lie beside the test's own pictures and are overwritten by each run, so a
    // test must not use stdout or stderr as a file name of its own.
    const std::string out = (tree / "stdout").string(), err = (tree / "stderr").string();
    command += " >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    // The shell reports a child ended by a signal as 128 + the signal.
    outcome.exited = raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) < 128;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = read_file(out);
    outcome.err = read_file(err);
    return outcome;
}

// A grey page: white with a dark frame and dark squares, so that a warp of it is not flat.
tool::Raster test_page(int width, int height, int channels) {
    // One or three channels are meant here; anything but 3 gives a grey raster, whose pixel array
    // the loop below would overrun with a larger count.
    tool::Raster page = channels == 3 ? tool::Raster::colour(width, height) : tool::Raster::grey(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The frame is 4 pixels wide. Inside it, 16-pixel squares are dark where column plus
            // row is divisible by 3: (0, 0), (3, 0), (2, 1) and (1, 2), for instance. The dark
            // squares thus run diagonally, and a page shifted or mirrored by the warp would not
            // match.
            const bool dark = x < 4 || y < 4 || x >= width - 4 || y >= height - 4 || ((x / 16 + y / 16) % 3 == 0);
            // Dark pixels get 20, 50 and 80 in the three channels, so that swapped channels show;
            // light ones get 250 in each.
            for (int c = 0; c < channels; ++c)
                page.pixels[(static_cast<std::size_t>(y) * width + x) * channels + c] =
                    dark ? static_cast<unsigned char>(20 + 30 * c) : 250;
        }
    return page;
}

// Gives each test its own folder with two readable photos in it. The path helper is public because
// the argument functions of the refusal table call it from outside the class.
class HostProgram : public ::testing::Test {
public:
    std::string path(const std::string& name) const { return (tree_ / name).string(); }

protected:
    // Both photos are 120 x 90; the tests below use 120 as the row length when they index pixels,
    // so a change of size here has to be carried over there. The PNG is colour and lossless, the
    // JPEG is grey.
    void SetUp() override {
        png_ = (tree_ / "page.png").string();
        jpeg_ = (tree_ / "page.jpg").string();
        tool::write_image(png_, test_page(120, 90, 3));
        tool::write_image(jpeg_, test_page(120, 90, 1));
    }
    test_support::TempTree tree_;
    std::string png_, jpeg_;
};

// ---- Refusals -------------------------------------------------------------------------------

struct RefusalCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Writes the input (if any) and gives the arguments, all under the test's folder.
    std::vector<std::string> (*arguments)(HostProgram& test, const std::string& folder);
    // In the table, 2 stands for a command line that is wrong in itself, 1 for a well-formed one
    // that fails on its files or on the size of the page.
    int status;
    const char* message;  // a piece of the one line on standard error
};

// HostProgram already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class HostProgramRefuses : public HostProgram, public ::testing::WithParamInterface<RefusalCase> {};

// Runs one row of the table. The argument function is called first, since it may have to write the
// input file, and the checks then go from how the program ended to what it said.
TEST_P(HostProgramRefuses, WithOneLineAndAnExitStatus) {
    const RefusalCase& c = GetParam();
    const Outcome outcome = run_program(c.arguments(*this, tree_.root().string()), tree_);
    // Stops here after a crash, because the status and the message would then say nothing about a
    // refusal.
    ASSERT_TRUE(outcome.exited) << "ended by a signal; stderr: " << outcome.err;
    EXPECT_EQ(outcome.status, c.status);
    // Must come before the newline check: with an empty text, find gives npos and size() - 1 wraps
    // round to the same value, so that check would pass.
    ASSERT_FALSE(outcome.err.empty());
    // The first newline has to be the last character, which means exactly one finished line. For
    // "a\nb\n" the first is at 1 and the last at 3, so two lines fail, as does a line without its
    // end.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    // Searching backwards from position 0 can match only there, so this asks whether the line
    // starts with the program's name.
    EXPECT_EQ(outcome.err.rfind("ovelin-correct: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    // A refused run must not also report a finished page.
    EXPECT_EQ(outcome.out.find("corrected page:"), std::string::npos);
}

// Four corners inside the 120 x 90 test photos, slightly askew, as x and y in turn from the
// top-left one clockwise. As the option is valid, a refusal in the rows that use it comes from the
// other arguments or the files, and no corner search is involved.
const char* const kCorners = "--corners=10,10,100,12,104,80,8,78";

// Writes the bytes under the given name and returns the command line that asks for that file to be
// corrected. The name's ending is free to disagree with the content, as it does in the text file
// row.
std::vector<std::string> with_file(const std::string& folder, const std::string& name, const std::string& bytes) {
    write_file(folder + "/" + name, bytes);
    return {kCorners, folder + "/" + name};
}

// The first share_percent of a file's bytes, rounded down: 60 % of 1001 bytes is 600. An
// unreadable file gives an empty string, which would then test the empty-file refusal instead.
std::string prefix_of(const std::string& file, std::size_t share_percent) {
    const std::string bytes = read_file(file);
    return bytes.substr(0, bytes.size() * share_percent / 100);
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// RefusalCase. Those that return a braced list have to name their return type, since it cannot be
// deduced from such a list; those that return with_file's result need not.
const RefusalCase kRefusals[] = {
    {"MissingFile", [](HostProgram&, const std::string& f) -> std::vector<std::string> {
         return {kCorners, f + "/no-such-photo.png"};
     }, 1, "No such file or directory"},
    {"Folder", [](HostProgram&, const std::string& f) -> std::vector<std::string> { return {kCorners, f}; }, 1,
     "not a regular file"},
    {"EmptyFile", [](HostProgram&, const std::string& f) { return with_file(f, "empty.png", ""); }, 1,
     "the file is empty"},
    {"TextFile", [](HostProgram&, const std::string& f) { return with_file(f, "notes.png", "not a picture\n"); }, 1,
     "unsupported format"},
    {"BmpFile", [](HostProgram&, const std::string& f) { return with_file(f, "page.bmp", "BM\x36\x10\0\0\0\0"); }, 1,
     "unsupported format"},
    {"TruncatedPng", [](HostProgram& t, const std::string& f) {
         // Enough is left for the signature and the header, so the file is recognised as a PNG and
         // fails only while its pixels are decoded.
         return with_file(f, "cut.png", prefix_of(t.path("page.png"), 60));
     }, 1, "truncated or corrupt PNG"},
    {"PngSignatureOnly", [](HostProgram& t, const std::string& f) {
         // The PNG signature is exactly 8 bytes long. The file is recognised by it but has no
         // header to read, hence another message than for the cut file.
         return with_file(f, "head.png", read_file(t.path("page.png")).substr(0, 8));
     }, 1, "unreadable PNG"},
    {"TruncatedJpeg", [](HostProgram& t, const std::string& f) {
         return with_file(f, "cut.jpg", prefix_of(t.path("page.jpg"), 50));
     }, 1, "truncated or corrupt JPEG"},
    {"JpegHeaderOnly", [](HostProgram& t, const std::string& f) {
         // The first 40 bytes still carry the marker that makes the file a JPEG, so the message
         // must speak of a corrupt JPEG and not of an unsupported format.
         return with_file(f, "head.jpg", read_file(t.path("page.jpg")).substr(0, 40));
     }, 1, "truncated or corrupt JPEG"},
    {"UnknownOption", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         return {"--sharpen", t.path("page.png")};
     }, 2, "unknown option --sharpen"},
    {"OptionWithoutValue", [](HostProgram&, const std::string&) -> std::vector<std::string> {
         return {"--binarization-k"};
     }, 2, "--binarization-k needs K"},
    {"MalformedNumber", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         // The value starts with a valid number, so this row fails if the parser stops at the
         // first character it cannot use and ignores the rest.
         return {"--minimum-angle", "45deg", t.path("page.png")};
     }, 2, "not a number"},
    {"ShortCornerList", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         return {"--corners", "1,2,3", t.path("page.png")};
     }, 2, "expected 8 comma-separated values"},
    {"ColourOutOfRange", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         // 300 does not fit into a byte; a plain cast would quietly turn it into 44.
         return {"--filling-color", "0,300,0", kCorners, t.path("page.png")};
     }, 2, "outside 0 to 255"},
    {"TwoPhotos", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         // Both files exist and can be read, so only their number is wrong.
         return {t.path("page.png"), t.path("page.jpg")};
     }, 2, "one photo at a time"},
    {"EngineWithCorners", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         return {"--engine", "1", kCorners, t.path("page.png")};
     }, 2, "cannot go with --corners"},
    {"EngineWithGrey", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         return {"--engine", "1", "--grey", t.path("page.png")};
     }, 2, "cannot go with --engine"},
    {"GreyAndBinary", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         return {"--grey", "--binary", t.path("page.png")};
     }, 2, "exclude each other"},
    {"UnsupportedOutputName", [](HostProgram& t, const std::string& f) -> std::vector<std::string> {
         // The photo and the corners are fine; only the ending of the output name asks for a
         // format that cannot be written. That counts as a file error, status 1, not as a
         // malformed command line.
         return {kCorners, "--output", f + "/page.tiff", t.path("page.png")};
     }, 1, "unsupported output format"},
    {"OutputInMissingFolder", [](HostProgram& t, const std::string& f) -> std::vector<std::string> {
         return {kCorners, "--output", f + "/missing/page.png", t.path("page.png")};
     }, 1, "cannot write PNG"},
    {"CornersTooFarApart", [](HostProgram& t, const std::string&) -> std::vector<std::string> {
         // 2000000000 still fits into a 32-bit int, so the corners pass the parser. The page would
         // have about 4 x 10^18 pixels and must be refused by its size, before memory for it is
         // asked for.
         return {"--corners=0,0,2000000000,0,2000000000,2000000000,0,2000000000", t.path("page.png")};
     }, 1, "the corrected page would be"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, HostProgramRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The given-corners road -----------------------------------------------------------------

TEST_F(HostProgram, CorrectsAPageWithGivenCornersIntoEveryOutput) {
    // An upright rectangle: the corrected page is that part of the photo, 1 pixel larger than
    // the corner distances.
    const std::string corrected = path("out.png"), overlay = path("overlay.png");
    // The corners span 109 - 10 = 99 pixels across and 69 - 20 = 49 down, which with the extra
    // pixel gives the 100 x 50 page expected below.
    const Outcome outcome = run_program({"--corners", "10,20,109,20,109,69,10,69", "--output", corrected, "--overlay",
                                         overlay, "--quality", png_},
                                        tree_);
    ASSERT_TRUE(outcome.exited);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("(10, 20) (109, 20) (109, 69) (10, 69)"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("quality: "), std::string::npos);
    EXPECT_NE(outcome.out.find("corrected page: " + corrected + " (100 x 50, colour)"), std::string::npos)
        << outcome.out;

    const tool::Raster page = tool::read_image(corrected);
    // Read back from the file the program was given; PNG is lossless, so these are the pixels it
    // worked on.
    const tool::Raster photo = tool::read_image(png_);
    // The size checks are fatal because the loops below index the pixels with fixed row lengths.
    ASSERT_EQ(page.width, 100);
    ASSERT_EQ(page.height, 50);
    ASSERT_EQ(page.channels, 3);
    // Output pixel (x, y) samples the photo at (10 + 99 x / 100, 20 + 49 y / 50): where the
    // photo is flat around that point, the page holds the photo's value (within the 2 that the
    // sampler's two truncations, across and then down, may lose).
    int checked = 0, differing = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            // The sampling point rounded down to a whole pixel: for x = 50 it is 10 + 4950 / 100 =
            // 59, where the exact place is 59.5. So the point lies between px and px + 1, and
            // likewise between py and py + 1.
            const int px = 10 + x * 99 / 100, py = 20 + y * 49 / 50;
            bool flat = true;
            // Covers the pixels on both sides of the sampling point and one more ring around them.
            // With px from 10 to 108 and py from 20 to 68, the window stays inside the 120 x 90
            // photo, so no bounds check is needed.
            for (int dy = -1; dy <= 2 && flat; ++dy)
                for (int dx = -1; dx <= 2 && flat; ++dx)
                    for (int c = 0; c < 3; ++c)
                        flat = flat && photo.pixels[((py + dy) * 120 + px + dx) * 3 + c] ==
                                           photo.pixels[(py * 120 + px) * 3 + c];
            // Near an edge between dark and light the sampler blends the two, and the value would
            // depend on its exact arithmetic.
            if (!flat) continue;
            ++checked;
            for (int c = 0; c < 3; ++c)
                differing += std::abs(page.pixels[(y * 100 + x) * 3 + c] - photo.pixels[(py * 120 + px) * 3 + c]) > 2;
        }
    // More than half of the 5000 pixels must have been compared; otherwise a test that skipped
    // nearly all of them would still pass.
    EXPECT_GT(checked, 2500);
    EXPECT_EQ(differing, 0);

    const tool::Raster drawn = tool::read_image(overlay);
    ASSERT_EQ(drawn.width, 120);
    // The pixel at the first given corner (10, 20). The photo is light there, 250 in each channel,
    // so the 255 and 0 checked below can only come from the drawn overlay.
    const unsigned char* corner = &drawn.pixels[(20 * 120 + 10) * 3];
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
}

TEST_F(HostProgram, WritesTheBinarizedPageAsBlackAndWhite) {
    const std::string corrected = path("binary.png");
    // Corners on the outermost pixels take in the whole photo: 119 + 1 by 89 + 1 gives the photo's
    // own 120 x 90.
    const Outcome outcome =
        run_program({"--binary", "--corners", "0,0,119,0,119,89,0,89", "--output", corrected, jpeg_}, tree_);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const tool::Raster page = tool::read_image(corrected);
    ASSERT_EQ(page.width, 120);
    ASSERT_EQ(page.height, 90);
    ASSERT_EQ(page.channels, 1);
    int black = 0;
    for (unsigned char v : page.pixels) {
        ASSERT_TRUE(v == 0 || v == 255) << int{v};
        black += v == 0;
    }
    // Both colours must occur, since a page that is all white or all black would pass the loop
    // above.
    EXPECT_GT(black, 0);
    EXPECT_LT(black, static_cast<int>(page.pixels.size()));
}

TEST_F(HostProgram, RefusesTheDownsampledPageWithoutASearch) {
    // Photo and corners are both valid; it is their combination with --grey that is refused, with
    // the status of a malformed command line.
    const Outcome outcome = run_program({"--grey", kCorners, png_}, tree_);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("--grey needs the corner search"), std::string::npos) << outcome.err;
}

// The sample photo's true corners, which lie beside it.
std::vector<int> sample_truth() {
    std::ifstream truth_file(std::string(OVELIN_SOURCE_DIR) + "/samples/desk_photo.txt");
    // Ends up as x and y in turn, one pair per line, with blank lines and lines starting with #
    // left out. A missing file gives an empty list, which the size check in expect_sample_corners
    // reports.
    std::vector<int> truth;
    for (std::string line; std::getline(truth_file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream numbers(line);
        int x = 0, y = 0;
        numbers >> x >> y;
        truth.insert(truth.end(), {x, y});
    }
    return truth;
}

// The printed corners lie within 1 % of the page diagonal of the sample's truth.
void expect_sample_corners(const std::string& printed) {
    const std::vector<int> truth = sample_truth();
    // A fatal check in a helper leaves only the helper; the calling test records the failure and
    // goes on.
    ASSERT_EQ(truth.size(), 8u);
    const std::size_t at = printed.find("bottom-left):");
    ASSERT_NE(at, std::string::npos) << printed;
    // 13 is the length of "bottom-left):", so reading starts right behind the colon. A change of
    // that printed label has to be followed here.
    std::istringstream corners(printed.substr(at + 13));
    // Entries 0, 1 and 4, 5 are the first and the third corner, which lie opposite each other. A
    // diagonal of 1000 pixels would allow each corner to be 10 off.
    const double diagonal = std::hypot(truth[4] - truth[0], truth[5] - truth[1]);
    for (int k = 0; k < 4; ++k) {
        char open = 0, comma = 0, close = 0;
        int x = 0, y = 0;
        // Takes one "(x, y)" apart; the extraction skips the blanks between and inside the pairs.
        corners >> open >> x >> comma >> y >> close;
        // Corner k is compared with line k of the truth, so the right four points in another order
        // fail too.
        EXPECT_LE(std::hypot(x - truth[2 * k], y - truth[2 * k + 1]), 0.01 * diagonal) << "corner " << k;
    }
}

TEST_F(HostProgram, FindsThePageOfTheSamplePhoto) {
    // Without a photo the program runs on the sample.
    const std::string corrected = path("sample.png");
    const Outcome outcome = run_program({"--output", corrected, "--quality"}, tree_);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("result: 1 (corners found)"), std::string::npos) << outcome.out;
    expect_sample_corners(outcome.out);
    EXPECT_NE(outcome.out.find("quality: "), std::string::npos);
    // Reading the page back shows that the file holds a complete picture and not merely that it
    // exists.
    EXPECT_NO_THROW(tool::read_image(corrected));
}

// The corner search engine instead of the corrector: its corners, and the page warped inside
// them at the size the engine reported, binarized on request.
TEST_F(HostProgram, FindsThePageOfTheSamplePhotoWithTheEngine) {
    const std::string corrected = path("engine.png");
    const std::string overlay = path("engine-overlay.jpg");
    const Outcome outcome =
        run_program({"--engine", "1", "--binary", "--output", corrected, "--overlay", overlay}, tree_);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("engine method 1 result: 1 (corners found)"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("vanishing point"), std::string::npos) << outcome.out;
    expect_sample_corners(outcome.out);
    const tool::Raster page = tool::read_image(corrected);
    int black = 0;
    for (unsigned char v : page.pixels) {
        // Exact values can be asked for because the page is a PNG; JPEG would blur them.
        ASSERT_TRUE(v == 0 || v == 255) << int{v};
        black += v == 0;
    }
    EXPECT_GT(black, 0);
    const std::size_t at = outcome.out.find("corrected page: ");
    ASSERT_NE(at, std::string::npos);
    // The corners are searched for, so the size is not known beforehand. The printed size is
    // compared with that of the file instead, and the search starts at the "corrected page" line
    // so that an earlier size cannot match.
    EXPECT_NE(outcome.out.find("(" + std::to_string(page.width) + " x " + std::to_string(page.height), at),
              std::string::npos);
    EXPECT_NO_THROW(tool::read_image(overlay));
}

// Help is a successful run: status 0 and the text on standard output, where an asked-for answer
// belongs, not on standard error.
TEST_F(HostProgram, ListsItsOptions) {
    const Outcome outcome = run_program({"--help"}, tree_);
    EXPECT_EQ(outcome.status, 0);
    for (const char* option : {"--output", "--grey", "--binary", "--overlay", "--quality", "--corners", "--corner-type",
                               "--registration-method", "--filling-color", "--within-the-image"})
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
}

}  // namespace
