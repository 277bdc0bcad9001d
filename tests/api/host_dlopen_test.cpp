// Loads the shared library as a host does and resolves the flat functions by plain name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "api/ovelin.h"

namespace {

// Each test gets its own dlopen handle and looks up what it needs by string, so a function that is
// not exported shows up as a failed lookup when the test runs. Function pointers obtained from
// resolve must not be used after TearDown, which gives up the handle.
class HostLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW binds undefined functions during the load, so an unresolved one fails here with
        // a dlerror text and not at a later call. RTLD_LOCAL keeps the library's symbols out of
        // the global scope, which leaves dlsym on this handle as the way to them.
        handle_ = dlopen(OVELIN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override {
        // TearDown also runs after a fatal failure in SetUp, when the handle is still null.
        if (handle_ != nullptr) dlclose(handle_);
    }
    template <typename F>
    F resolve(const char* name) {
        void* symbol = dlsym(handle_, name);
        // An ASSERT cannot be used in a function that returns a value, so a missing name is
        // recorded here and null is returned; callers must check the pointer before calling
        // through it.
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<F>(symbol);
    }
    void* handle_ = nullptr;
};

using TextQuery = const char* (*)();

TEST_F(HostLibrary, VersionQueriesAnswerTheirStaticTexts) {
    struct Query {
        const char* name;
        const char* text;
    };
    const Query queries[] = {
        {"ovelin_get_version_number", "version of library: 15.3.44.6"},
        {"ovelin_get_branch_name", "git branch: LTS_15.3.44.xx"},
        {"ovelin_get_sha", "git sha: 67c677f6e5c68d6c66e0aa96a5cc8a65dd87c0ca"},
    };
    for (const Query& q : queries) {
        TextQuery query = resolve<TextQuery>(q.name);
        ASSERT_NE(query, nullptr);
        const char* first = query();
        EXPECT_STREQ(first, q.text);
        // This compares addresses, not characters: a text rebuilt in a new buffer for each call
        // would fail even if it read the same.
        EXPECT_EQ(query(), first) << q.name << " must return the same static text every call";
    }
}

// The allocation hooks are reachable by their linker names: the inline code of exported classes
// calls the entry points, and a host may set the slots.
TEST_F(HostLibrary, AllocationHooksAreReachable) {
    for (const char* name : {"_ZN6common13hooked_mallocEm", "_ZN6common11hooked_freeEPv",
                             "_ZN6common15set_malloc_hookEPFPvmPFS0_mEE", "_ZN6common15get_malloc_hookEv"})
        EXPECT_NE(dlsym(handle_, name), nullptr) << name;
}

TEST_F(HostLibrary, LineSegmentDetectorFindsTheSidesOfABox) {
    using Create = void* (*)();
    using Destroy = void (*)(void*);
    using Search = LineSegmentCApi* (*)(void*, const ImageCApi*, int*);
    using Clean = void (*)(LineSegmentCApi*);
    Create create = resolve<Create>("lsd_create");
    Destroy destroy = resolve<Destroy>("destroy_lsd");
    Search search = resolve<Search>("search_for_line_segments");
    Clean clean = resolve<Clean>("clean_lines");
    // A fatal check is needed, since the calls below would otherwise jump through a null pointer.
    ASSERT_TRUE(create && destroy && search && clean);

    const int width = 120, height = 90;
    std::vector<unsigned char> page(width * height, 240);
    // The dark box covers columns 30 to 99 and rows 20 to 69 on a light page.
    for (int y = 20; y < 70; ++y)
        for (int x = 30; x < 100; ++x) page[y * width + x] = 20;
    const ImageCApi record{width, height, 300, 300, 1, 0, page.data()};
    void* detector = create();
    ASSERT_NE(detector, nullptr);
    int count = -1;
    LineSegmentCApi* lines = search(detector, &record, &count);
    // The detector goes away before the segments are read, so the returned array has to outlive
    // it; only clean releases the array.
    destroy(detector);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        // A segment counts as horizontal when its ends differ by less than one row; the squared
        // difference does the work of an absolute value. Anything else is taken to be vertical and
        // judged by its x.
        const bool horizontal =
            lines[i].y1 == lines[i].y2 || (lines[i].y1 - lines[i].y2) * (lines[i].y1 - lines[i].y2) < 1.0;
        const double at = horizontal ? lines[i].y1 : lines[i].x1;
        // Each side must lie near the step between ink and paper: the top between rows 19 and 20
        // falls in 18 to 21, the bottom between 69 and 70 in 68 to 71. The left and right sides
        // get the same margin around columns 29/30 and 99/100.
        const bool on_side = horizontal ? (at > 18.0 && at < 21.0) || (at > 68.0 && at < 71.0)
                                        : (at > 28.0 && at < 31.0) || (at > 98.0 && at < 101.0);
        EXPECT_TRUE(on_side) << lines[i].x1 << "," << lines[i].y1 << " " << lines[i].x2 << "," << lines[i].y2;
        EXPECT_GT(lines[i].log_nfa, 0.0);
    }
    clean(lines);
}

TEST_F(HostLibrary, BlobCalculatorLabelsAPageThroughTheFlatFunctions) {
    using Create = void* (*)();
    using Delete = void (*)(void*);
    using SetNeighborhood = void (*)(void*, int);
    using Formulate = int (*)(void*, const ImageCApi*);
    using LabelImage = void (*)(void*, const ImageCApi*, int*, int);
    using Contours = int (*)(void*, const ImageCApi*, int**, int**, OvelinBlobAllocator);
    using Histogram = void (*)(void*, const ImageCApi*, int*, int*);
    using Runs = void* (*)(void*, const ImageCApi*);
    Create create = resolve<Create>("create_blob_calculator");
    Delete destroy = resolve<Delete>("delete_blob_calculator");
    SetNeighborhood set_neighborhood_of = resolve<SetNeighborhood>("set_neighborhood");
    Formulate formulate = resolve<Formulate>("perform_blob_formulation");
    LabelImage label_image = resolve<LabelImage>("calculate_label_image");
    Contours contours = resolve<Contours>("obtain_blob_contours_one_by_one");
    Histogram histogram = resolve<Histogram>("obtain_blob_dimension_histogram");
    Runs runs = resolve<Runs>("obtain_runs_image");
    ASSERT_TRUE(create && destroy && set_neighborhood_of && formulate && label_image && contours && histogram && runs);
    // These three are only looked up, not called, so the test proves their export and nothing
    // about their results.
    ASSERT_NE(resolve<void*>("create_scale_img"), nullptr);
    ASSERT_NE(resolve<void*>("create_scale_img_only"), nullptr);
    ASSERT_NE(resolve<void*>("obtain_blob_top_points"), nullptr);

    // Binary rows of 4 bytes: a 2 x 2 square at the left, two diagonal pixels at the right.
    std::vector<unsigned char> bits = {0xc0, 0, 0, 0, 0xc0, 0x80, 0, 0, 0, 0x40, 0, 0};
    // Twelve 1-bit pixels are padded to a 4-byte row, with the leftmost pixel in the highest bit.
    // So 0xc0 sets columns 0 and 1, while 0x80 and 0x40 in the second byte set column 8 of row 1
    // and column 9 of row 2.
    const ImageCApi page{12, 3, 300, 300, 1, 1, bits.data()};
    void* calculator = create();
    ASSERT_NE(calculator, nullptr);
    // With 4 neighbours, pixels touching only at a corner stay apart, so (8,1) and (9,2) are two
    // blobs and the total is 3.
    set_neighborhood_of(calculator, 4);
    ASSERT_EQ(formulate(calculator, &page), 3);
    std::vector<int> labels(12 * 3);
    label_image(calculator, &page, labels.data(), 0);
    const std::vector<int> expected = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                       1, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,  //
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0};
    EXPECT_EQ(labels, expected);
    // Each array needs one entry per blob, so the count of 3 found above sets their size; entry i
    // belongs to label i + 1.
    std::vector<int> heights(3), widths(3);
    histogram(calculator, &page, heights.data(), widths.data());
    EXPECT_EQ(heights, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(widths, (std::vector<int>{2, 1, 1}));
    int* xs = nullptr;
    int* ys = nullptr;
    // The lambda captures nothing, so it converts to the plain function pointer the library takes.
    // The coordinate arrays come from this malloc, which is why std::free releases them. The 6
    // points are 4 for the square and 1 for each single pixel.
    ASSERT_EQ(contours(calculator, &page, &xs, &ys, [](std::uint32_t bytes) { return std::malloc(bytes); }), 6);
    // Points come blob by blob in label order: the square runs (0,0), (1,0), (1,1), (0,1), then
    // follow (8,1) and (9,2).
    EXPECT_EQ(std::vector<int>(xs, xs + 6), (std::vector<int>{0, 1, 1, 0, 8, 9}));
    EXPECT_EQ(std::vector<int>(ys, ys + 6), (std::vector<int>{0, 0, 1, 1, 1, 2}));
    std::free(xs);
    std::free(ys);
    void* page_runs = runs(calculator, &page);
    EXPECT_NE(page_runs, nullptr);
    // Asking again for the same page must give the same pointer; the test does not release it.
    EXPECT_EQ(runs(calculator, &page), page_runs);
    destroy(calculator);
    destroy(nullptr);
}

}  // namespace
