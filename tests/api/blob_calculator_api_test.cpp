/*
 * Drives the blob calculator's flat C functions the way a host does: pages are drawn as text,
 * wrapped in ImageCApi records and passed with a handle. The fixture creates a new handle for each
 * test, because a handle remembers the page it labelled last and that state is much of what is
 * checked. Contour arrays come from a host callback that has no context argument, so its requests
 * and blocks are kept in globals that SetUp clears. Tables of cases cover the neighbourhood
 * values, unreadable records and memory running out at each allocation in turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/ovelin.h"
#include "geometric/components/runs_in_image.h"
#include "support/allocation_guards.h"
#include "support/case_names.h"

namespace {

// A host's binary page drawn as text ('#' black): rows padded to 4 bytes.
struct BinaryPage {
    // The members are initialised in declaration order, and stride and bytes are computed from
    // those before them, so the declarations must keep this order. A width of 7 gives (7 + 31) /
    // 32 * 4 = 4 bytes a row, a width of 33 gives 8. The art needs at least one row, and no row
    // may be shorter than the first.
    explicit BinaryPage(const std::vector<std::string>& art)
        : width(static_cast<int>(art[0].size())),
          height(static_cast<int>(art.size())),
          stride((width + 31) / 32 * 4),
          bytes(static_cast<std::size_t>(stride) * height, 0) {
        // The leftmost pixel takes the highest bit of its byte: x = 9 sets 0x40 in byte 1 of the
        // row.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (art[y][x] == '#') bytes[y * stride + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    // The record points into bytes without owning them, so the page must outlive it. Library calls
    // that erase blobs change this page.
    ImageCApi record() { return ImageCApi{width, height, 0, 0, 1, 1, bytes.data()}; }
    bool black(int x, int y) const { return (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1; }
    int width, height, stride;
    std::vector<unsigned char> bytes;
};

// A host's grey scale image, all white.
struct GreyPage {
    // Rows are not padded here: a row takes exactly width bytes, unlike the binary page.
    GreyPage(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h, 255) {}
    ImageCApi record() { return ImageCApi{width, height, 0, 0, 1, 0, bytes.data()}; }
    int at(int x, int y) const { return bytes[static_cast<std::size_t>(y) * width + x]; }
    int width, height;
    std::vector<unsigned char> bytes;
};

// A host allocator that records its requests.
std::vector<std::uint32_t> requests;
// Owns the memory handed to the library, so contour pointers stay valid until the next SetUp
// clears it.
std::vector<std::vector<int>> blocks;
void* recording_allocator(std::uint32_t bytes) {
    requests.push_back(bytes);
    // The extra element gives even a request for 0 bytes a real address, which the test of a blank
    // page compares.
    blocks.emplace_back(bytes / 4 + 1);
    return blocks.back().data();
}
// Records the request before refusing it, so a test can see that both arrays were asked for.
void* failing_allocator(std::uint32_t bytes) {
    requests.push_back(bytes);
    return nullptr;
}

class BlobCalculatorApi : public ::testing::Test {
protected:
    void SetUp() override {
        requests.clear();
        blocks.clear();
        blocks.reserve(8);
        handle = create_blob_calculator();
    }
    void TearDown() override { delete_blob_calculator(handle); }
    void* handle = nullptr;
};

TEST_F(BlobCalculatorApi, APageWithoutBlackPixelsHasNoBlobsAndAsksForEmptyContourArrays) {
    BinaryPage page({"....", "...."});
    ImageCApi record = page.record();
    EXPECT_EQ(perform_blob_formulation(handle, &record), 0);
    // The 4 by 2 page with a frame one pixel wide has 6 * 4 = 24 labels. They start at 9 so that
    // zeros can only come from the call.
    std::vector<int> labels(24, 9);
    calculate_label_image(handle, &record, labels.data(), 1);
    EXPECT_EQ(labels, std::vector<int>(24, 0));
    int* xs = nullptr;
    int* ys = nullptr;
    EXPECT_EQ(obtain_blob_contours_one_by_one(handle, &record, &xs, &ys, &recording_allocator), 0);
    // Even without contour points the allocator is called once for each array, with size 0, and
    // the pointers it returns are stored, the x array first.
    EXPECT_EQ(requests, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(xs, blocks[0].data());
    EXPECT_EQ(ys, blocks[1].data());
}

// Each row: the value given to set_neighborhood (0: not called), blobs of two diagonal pixels.
struct NeighborhoodCase {
    int value;
    int blobs;
};

class Neighborhood : public BlobCalculatorApi, public ::testing::WithParamInterface<NeighborhoodCase> {};

// The two pixels touch only at a corner, so they are one blob with eight neighbours and two with
// four. The rows with 6 and -4 show that a value other than 4 leaves the eight-neighbour result in
// place.
TEST_P(Neighborhood, FourAloneSeparatesCornerNeighbours) {
    BinaryPage page({"#.", ".#"});
    ImageCApi record = page.record();
    // The row with 0 skips the call and so checks a new handle's default.
    if (GetParam().value != 0) set_neighborhood(handle, GetParam().value);
    EXPECT_EQ(perform_blob_formulation(handle, &record), GetParam().blobs);
}

std::string neighborhood_name(const ::testing::TestParamInfo<NeighborhoodCase>& info) {
    const NeighborhoodCase& c = info.param;
    return case_names::join("Value", c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, Neighborhood,
                         ::testing::Values(NeighborhoodCase{4, 2}, NeighborhoodCase{8, 1}, NeighborhoodCase{0, 1},
                                           NeighborhoodCase{6, 1}, NeighborhoodCase{-4, 1}),
                         neighborhood_name);

// No formulation comes first, so the label call has to label the page itself. The 3 by 2 page
// needs 5 * 4 = 20 entries with its frame, and the three extra -7 values show a write past the
// end.
TEST_F(BlobCalculatorApi, LabelImageFillsExactlyTheGridWithAZeroFrame) {
    BinaryPage page({"#.#", "..#"});
    ImageCApi record = page.record();
    std::vector<int> labels(20 + 3, -7);
    calculate_label_image(handle, &record, labels.data(), 1);
    const std::vector<int> expected = {0,  0,  0, 0, 0,  //
                                       0,  1,  0, 2, 0,  //
                                       0,  0,  0, 2, 0,  //
                                       0,  0,  0, 0, 0,  //
                                       -7, -7, -7};
    EXPECT_EQ(labels, expected);
}

// Blobs are numbered in the order a scan by rows meets them: the square at (2,0), the column at
// (6,1), then the single pixel at (0,2). Heights, widths, top points and contours all use this
// order, so index 1 is the column throughout.
TEST_F(BlobCalculatorApi, StatisticsComeOnePerBlobInBlobOrder) {
    BinaryPage page({"..##...", "..##..#", "#.....#", "......#"});
    ImageCApi record = page.record();
    ASSERT_EQ(perform_blob_formulation(handle, &record), 3);
    std::vector<int> heights(3), widths(3), xs(3), ys(3);
    obtain_blob_dimension_histogram(handle, &record, heights.data(), widths.data());
    obtain_blob_top_points(handle, &record, xs.data(), ys.data());
    EXPECT_EQ(heights, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(widths, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(xs, (std::vector<int>{2, 6, 0}));
    EXPECT_EQ(ys, (std::vector<int>{0, 1, 2}));

    int* cx = nullptr;
    int* cy = nullptr;
    // The square gives four points clockwise from its top left. The column also gives four,
    // because its contour goes down and comes back through the middle pixel: (6,1), (6,2), (6,3),
    // (6,2). The single pixel gives one, and 9 points of 4 bytes make the two requests of 36.
    ASSERT_EQ(obtain_blob_contours_one_by_one(handle, &record, &cx, &cy, &recording_allocator), 4 + 4 + 1);
    EXPECT_EQ(requests, (std::vector<std::uint32_t>{36, 36}));
    EXPECT_EQ(std::vector<int>(cx, cx + 9), (std::vector<int>{2, 3, 3, 2, 6, 6, 6, 6, 0}));
    EXPECT_EQ(std::vector<int>(cy, cy + 9), (std::vector<int>{0, 0, 1, 1, 1, 2, 3, 2, 2}));
}

TEST_F(BlobCalculatorApi, ANullContourArrayIsLeftUnwritten) {
    BinaryPage page({"##"});
    ImageCApi record = page.record();
    int* xs = nullptr;
    int* ys = nullptr;
    // The count is still returned when both allocations fail, so a host must test the pointers
    // before it reads that many points. The second array is requested even though the first was
    // refused.
    EXPECT_EQ(obtain_blob_contours_one_by_one(handle, &record, &xs, &ys, &failing_allocator), 2);
    EXPECT_EQ(requests, (std::vector<std::uint32_t>{8, 8}));
    EXPECT_EQ(xs, nullptr);
    EXPECT_EQ(ys, nullptr);
}

TEST_F(BlobCalculatorApi, RunsStayTheSameObjectForTheHandlesPage) {
    BinaryPage page({"##.#", "...."});
    ImageCApi record = page.record();
    void* runs = obtain_runs_image(handle, &record);
    ASSERT_NE(runs, nullptr);
    // Asking again must not rebuild the runs, or a pointer the host already holds would no longer
    // be the current one.
    EXPECT_EQ(obtain_runs_image(handle, &record), runs);
    const auto& image = *static_cast<const geometric::RunsInImage*>(runs);
    // The blank second row still has its entry, so runs can be indexed by y. A run holds its first
    // and last column, both inclusive, which makes the single pixel at x = 3 the run (3, 3).
    ASSERT_EQ(image.size(), 2);
    ASSERT_EQ(image[0].size(), 2);
    EXPECT_EQ(image[0][1], geometric::BinaryRun(3, 3));
}

// The pages have the same size but different blobs, so an answer kept from the first page would
// show in the count, the labels or the runs.
TEST_F(BlobCalculatorApi, ASecondFormulationAnswersForTheNewPage) {
    BinaryPage first({"#.#.#", "#.#.#"});
    BinaryPage second({"###..", "....#"});
    ImageCApi one = first.record(), two = second.record();
    EXPECT_EQ(perform_blob_formulation(handle, &one), 3);
    EXPECT_EQ(perform_blob_formulation(handle, &two), 2);
    std::vector<int> labels(10);
    // With 0 as the last argument there is no frame, and the labels fill exactly 5 * 2 entries.
    calculate_label_image(handle, &two, labels.data(), 0);
    EXPECT_EQ(labels, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 2}));
    const auto& runs = *static_cast<const geometric::RunsInImage*>(obtain_runs_image(handle, &two));
    EXPECT_EQ(runs[1][0], geometric::BinaryRun(4, 4));
}

TEST_F(BlobCalculatorApi, ScaleImageAtItsOwnScalePaintsEveryFittingBlobAndErasesLargeOnes) {
    BinaryPage binary({"#...###", "....###"});
    GreyPage scale_image(7, 2);
    ImageCApi b = binary.record(), s = scale_image.record();
    // The pixel counts allowed are 1 to 4. The single pixel fits and is painted with the scale
    // number plus one, 3 + 1 = 4. The other blob has six pixels, so it is erased and the call
    // returns 1. Scale and base are both 3, so one page pixel covers one scale pixel, and the
    // minimum size of 100 does not drop the one-pixel blob.
    EXPECT_EQ(create_scale_img(handle, 4.0, 1.0, 3, &s, &b, 3, 100, 1), 1);
    EXPECT_EQ(scale_image.at(0, 0), 4);
    EXPECT_EQ(scale_image.at(4, 0), 255);
    EXPECT_TRUE(binary.black(0, 0));
    EXPECT_FALSE(binary.black(5, 1)) << "the six-pixel blob is erased";
}

TEST_F(BlobCalculatorApi, ScaleImageDropsBlobsNarrowerThanTheScaledMinimumSize) {
    // Scale 2 over base 0: minimum width 20 / 4 = 5, painted 4 times larger with value 3.
    BinaryPage binary({"####..#####", "####..#####"});
    GreyPage scale_image(44, 8);
    ImageCApi b = binary.record(), s = scale_image.record();
    EXPECT_EQ(create_scale_img(handle, 1000.0, 0.0, 2, &s, &b, 0, 20, 0), 0);
    // The blob of width 5 starts at x = 6, so at four times the size it covers columns 24 to 43
    // and all 8 rows. The blob of width 4 is below the minimum: it is not painted and is cleared
    // from the binary page, yet the result stays 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 44; ++x) EXPECT_EQ(scale_image.at(x, y), x >= 24 ? 3 : 255) << x << "," << y;
    EXPECT_FALSE(binary.black(0, 0));
    EXPECT_FALSE(binary.black(3, 1));
    EXPECT_TRUE(binary.black(6, 0));
}

TEST_F(BlobCalculatorApi, ScaleImageOnlyKeepsBlobsFailingThePixelCounts) {
    BinaryPage binary({"#..##.####", "...##.####"});
    GreyPage scale_image(10, 2);
    ImageCApi b = binary.record(), s = scale_image.record();
    // The counts allowed are 2 to 5: the middle blob has 4 pixels and is painted with 1 + 1 = 2,
    // while those with 1 and 8 pixels are left unpainted. Unlike create_scale_img, this function
    // leaves them in the binary page.
    EXPECT_EQ(create_scale_img_only(handle, 5.0, 2.0, 1, &s, &b, 1, 0, 0), 1);
    EXPECT_EQ(scale_image.at(0, 0), 255);
    EXPECT_EQ(scale_image.at(3, 1), 2);
    EXPECT_EQ(scale_image.at(7, 0), 255);
    EXPECT_TRUE(binary.black(0, 0)) << "below the minimum, kept";
    EXPECT_TRUE(binary.black(9, 1)) << "above the maximum, kept";
}

TEST_F(BlobCalculatorApi, ScaleNumbersOutsideTheTablesChangeNothing) {
    BinaryPage binary({"##"});
    GreyPage scale_image(64, 2);
    ImageCApi b = binary.record(), s = scale_image.record();
    // The first two calls give scale numbers that are too high, 6 here and 5 for the other
    // function, and the third gives a scale below its base. The maximum count is 0, so a call that
    // did run would have found the two-pixel blob too large.
    EXPECT_EQ(create_scale_img(handle, 0.0, 0.0, 6, &s, &b, 0, 0, 0), 0);
    EXPECT_EQ(create_scale_img_only(handle, 0.0, 0.0, 5, &s, &b, 0, 0, 0), 0);
    EXPECT_EQ(create_scale_img(handle, 0.0, 0.0, 1, &s, &b, 2, 0, 0), 0);
    EXPECT_TRUE(binary.black(1, 0));
    EXPECT_EQ(scale_image.bytes, std::vector<unsigned char>(128, 255));
}

// Each row: a record the functions cannot read (sizes and the data pointer as given; the
// largest describe more than the 2^32 - 1 bytes an image holds).
struct BadRecordCase {
    const char* name;
    int width;
    int height;
    bool has_data;
    int is_binary;
};

class BadRecord : public BlobCalculatorApi, public ::testing::WithParamInterface<BadRecordCase> {
protected:
    // At most 64 bytes stand behind the pointer whatever size the record claims, so the sizes must
    // be judged before the pixels are read.
    ImageCApi bad() {
        const BadRecordCase& c = GetParam();
        return ImageCApi{c.width, c.height, 0, 0, 1, c.is_binary, c.has_data ? pixels.data() : nullptr};
    }
    std::vector<unsigned char> pixels = std::vector<unsigned char>(64, 0);
};

// Refused without reading a pixel; the handle is left without blobs, so a query sized by the
// count it returned writes nothing.
TEST_P(BadRecord, IsRefusedAndLeavesNoBlobsBehind) {
    BinaryPage good({"#.#", "#.#"});
    ImageCApi record = good.record();
    ImageCApi page = bad();
    // The handle first gets two real blobs, so that the refusal has something to clear.
    ASSERT_EQ(perform_blob_formulation(handle, &record), 2);
    EXPECT_EQ(perform_blob_formulation(handle, &page), 0);
    int guard[2] = {-1, -1};
    // These queries pass the good record again, and the handle must still answer with no blobs: a
    // host told 0 may have sized its arrays for nothing.
    obtain_blob_dimension_histogram(handle, &record, guard, guard);
    obtain_blob_top_points(handle, &record, guard, guard);
    EXPECT_EQ(guard[0], -1) << "the handle still answered for the earlier page";

    calculate_label_image(handle, &page, guard, 0);
    obtain_blob_dimension_histogram(handle, &page, guard, guard);
    obtain_blob_top_points(handle, &page, guard, guard);
    int* xs = nullptr;
    int* ys = nullptr;
    // The allocator is not called at all for a refused record, whereas a readable blank page gets
    // two requests for 0 bytes.
    EXPECT_EQ(obtain_blob_contours_one_by_one(handle, &page, &xs, &ys, &recording_allocator), 0);
    EXPECT_EQ(obtain_runs_image(handle, &page), nullptr);
    GreyPage scale_image(3, 2);
    ImageCApi s = scale_image.record();
    // The unreadable record is tried once as the binary page and once as the scale image. In both
    // calls the other image must stay as it was.
    EXPECT_EQ(create_scale_img(handle, 100.0, 0.0, 0, &s, &page, 0, 0, 0), 0);
    EXPECT_EQ(create_scale_img_only(handle, 100.0, 0.0, 0, &page, &record, 0, 0, 0), 0);
    EXPECT_EQ(guard[0], -1);
    EXPECT_EQ(guard[1], -1);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(scale_image.bytes, std::vector<unsigned char>(6, 255));
    EXPECT_TRUE(good.black(0, 1));
}

// The two largest sizes go past 4294967295 bytes: 2^30 * 5 is 5368709120, and a binary row of
// INT_MAX pixels takes about 268 million bytes, 200 times over. Computed in 32 bits these products
// would wrap round to smaller numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, BadRecord,
    ::testing::Values(BadRecordCase{"NullDataBinary", 8, 4, false, 1}, BadRecordCase{"NullDataGrey", 8, 4, false, 0},
                      BadRecordCase{"NullDataOnePixel", 1, 1, false, 0}, BadRecordCase{"NegativeWidth", -8, 4, true, 1},
                      BadRecordCase{"NegativeHeight", 8, -4, true, 0},
                      BadRecordCase{"GreyPastFourGigabytes", 1 << 30, 5, true, 0},
                      BadRecordCase{"BinaryPastFourGigabytes", INT_MAX, 200, true, 1}),
    [](const ::testing::TestParamInfo<BadRecordCase>& info) { return std::string(info.param.name); });

// A record without pixels needs no buffer: it is a page without blobs.
TEST_F(BlobCalculatorApi, ARecordWithoutPixelsNeedsNoData) {
    const ImageCApi empty_rows{0, 5, 0, 0, 1, 1, nullptr};
    const ImageCApi no_rows{7, 0, 0, 0, 1, 0, nullptr};
    EXPECT_EQ(perform_blob_formulation(handle, &empty_rows), 0);
    EXPECT_EQ(perform_blob_formulation(handle, &no_rows), 0);
    int label = -1;
    calculate_label_image(handle, &empty_rows, &label, 0);
    // The label image has 0 * 5 entries, so even the first one must stay unwritten.
    EXPECT_EQ(label, -1);
}

// Memory running out at any point of a labelling (explicit, lazy in a first query, or by a
// scale function) gives the failure value and nothing thrown; the handle then holds no blobs,
// so nothing is written for the count of 0 the host was told, and a later labelling answers as
// a fresh handle does.
struct HostData {
    BinaryPage page{{"##..#....#", "#...#...##", "..###.....", "........##"}};
    GreyPage scale_image{10, 4};
    std::vector<int> labels = std::vector<int>(40, -1);
    int* xs = nullptr;
    int* ys = nullptr;
    // The result and what the call wrote, taken after the call.
    std::vector<int> outcome(int result) const {
        std::vector<int> got{result};
        got.insert(got.end(), labels.begin(), labels.end());
        got.insert(got.end(), page.bytes.begin(), page.bytes.end());
        got.insert(got.end(), scale_image.bytes.begin(), scale_image.bytes.end());
        if (xs != nullptr) got.insert(got.end(), xs, xs + result);
        if (ys != nullptr) got.insert(got.end(), ys, ys + result);
        return got;
    }
};

struct Exhaustible {
    const char* name;
    int (*call)(void* handle, HostData& data);  // flat calls only: nothing else allocates
};

class RunningOutOfMemory : public BlobCalculatorApi, public ::testing::WithParamInterface<Exhaustible> {};

// Runs the call once unhindered for reference, then repeats it on new handles with 0, 1, 2 and
// more allocations granted, until one run is refused nothing. Each allocation the call makes
// therefore fails once.
TEST_P(RunningOutOfMemory, GivesTheFailureValueAndLeavesNoBlobs) {
    HostData reference;
    void* fresh = create_blob_calculator();
    const std::vector<int> want = reference.outcome(GetParam().call(fresh, reference));
    delete_blob_calculator(fresh);
    std::free(reference.xs);
    std::free(reference.ys);
    std::vector<int> labels_wanted(40, 0);
    HostData untouched;
    ImageCApi record = untouched.page.record();
    fresh = create_blob_calculator();
    ASSERT_EQ(perform_blob_formulation(fresh, &record), 4);
    calculate_label_image(fresh, &record, labels_wanted.data(), 0);
    delete_blob_calculator(fresh);

    bool refused = true;
    for (long granted = 0; refused; ++granted) {
        SCOPED_TRACE(::testing::Message() << granted << " allocations granted");
        HostData data;
        ImageCApi page = data.page.record();
        // Created before the limit is set, so the handle's own allocations do not count.
        void* handle = create_blob_calculator();
        ASSERT_NE(handle, nullptr);
        int result = -1;
        {
            // The limit covers this block only, because the checks below and their messages
            // allocate too. The refused flag is read while the limit is still in force.
            test_support::AllocationsRunOutAfter exhaustion(granted);
            result = GetParam().call(handle, data);
            refused = test_support::AllocationsRunOutAfter::refused();
        }
        if (!refused) {
            // A call that succeeds with nothing granted never allocated, and the loop would have
            // tested no failure.
            EXPECT_GT(granted, 0);
            EXPECT_EQ(data.outcome(result), want);
        } else {
            EXPECT_EQ(result, 0) << "the failure value";
            EXPECT_EQ(data.xs, nullptr);
            int guard[2] = {-1, -1};
            obtain_blob_dimension_histogram(handle, &page, guard, guard);
            EXPECT_EQ(guard[0], -1) << "a handle that failed still answered with blobs";
            // The same handle must recover once memory is back. The count of four also shows that
            // the failed call erased no blob from the page.
            EXPECT_EQ(perform_blob_formulation(handle, &page), 4);
            std::vector<int> labels(40, -1);
            calculate_label_image(handle, &page, labels.data(), 0);
            EXPECT_EQ(labels, labels_wanted);
        }
        std::free(data.xs);
        std::free(data.ys);
        delete_blob_calculator(handle);
    }
}

// Asks for at least one byte, because malloc(0) may return null and would look like a refusal. The
// test releases the arrays with std::free.
void* c_heap_allocator(std::uint32_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

INSTANTIATE_TEST_SUITE_P(Table, RunningOutOfMemory,
                         ::testing::Values(Exhaustible{"Formulation",
                                                       [](void* handle, HostData& data) {
    ImageCApi record = data.page.record();
    return perform_blob_formulation(handle, &record);
                                                       }},
                                           Exhaustible{"LazyLabelImage",
                                                       [](void* handle, HostData& data) {
    ImageCApi record = data.page.record();
    calculate_label_image(handle, &record, data.labels.data(), 0);
    // The label call returns nothing, so the first label stands for its result: pixel (0,0) is
    // black and must change from -1 once labelling succeeds.
    return data.labels[0] == -1 ? 0 : 1;
                                                       }},
                         Exhaustible{"LazyContours",
                                     [](void* handle, HostData& data) {
    ImageCApi record = data.page.record();
    return obtain_blob_contours_one_by_one(handle, &record, &data.xs, &data.ys, &c_heap_allocator);
                                     }},
                         Exhaustible{"ScaleImage",
                                     [](void* handle, HostData& data) {
    // The blobs have 3, 5, 3 and 2 pixels, so only the second exceeds the maximum of 3, and
    // success returns 1, distinct from the failure value 0.
    ImageCApi binary = data.page.record();
    ImageCApi scale_image = data.scale_image.record();
    // Blobs of more than 3 pixels are cleared: flag 1.
    return static_cast<int>(create_scale_img(handle, 3.0, 0.0, 0, &scale_image, &binary, 0, 0, 0));
                                     }}),
    [](const ::testing::TestParamInfo<Exhaustible>& info) { return std::string(info.param.name); });

TEST_F(BlobCalculatorApi, ANullHandleOrRecordOrAColourPageDoesNothing) {
    BinaryPage page({"#"});
    ImageCApi record = page.record();
    std::vector<unsigned char> pixels(12, 0);
    // Both pages fit the 12 bytes exactly, 2 * 2 * 3 and 1 * 3 * 4, so the pixel format is the
    // only ground for refusing them.
    const ImageCApi colour{2, 2, 0, 0, 3, 0, pixels.data()};
    const ImageCApi four_bytes{1, 3, 0, 0, 4, 0, pixels.data()};
    EXPECT_EQ(perform_blob_formulation(handle, &colour), 0);
    EXPECT_EQ(perform_blob_formulation(handle, &four_bytes), 0);
    EXPECT_EQ(obtain_runs_image(handle, &colour), nullptr);
    // One variable stands in for each output array below, so a single check at the end shows
    // whether a call wrote through it.
    int value = 5;
    int* xs = &value;
    delete_blob_calculator(nullptr);
    set_neighborhood(nullptr, 4);
    EXPECT_EQ(perform_blob_formulation(nullptr, &record), 0);
    EXPECT_EQ(perform_blob_formulation(handle, nullptr), 0);
    calculate_label_image(nullptr, &record, &value, 0);
    obtain_blob_dimension_histogram(nullptr, &record, &value, &value);
    obtain_blob_top_points(handle, nullptr, &value, &value);
    EXPECT_EQ(obtain_blob_contours_one_by_one(nullptr, &record, &xs, &xs, &recording_allocator), 0);
    EXPECT_EQ(obtain_runs_image(nullptr, &record), nullptr);
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(requests.empty());
}

}  // namespace
