// Loads the shared library as a host does and resolves the flat functions by plain name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "api/ovelin.h"

namespace {

class HostLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(OVELIN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle_ != nullptr) dlclose(handle_);
    }
    template <typename F>
    F resolve(const char* name) {
        void* symbol = dlsym(handle_, name);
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
        EXPECT_EQ(query(), first) << q.name << " must return the same static text every call";
    }
}

TEST_F(HostLibrary, InternalHooksAreNotReachable) {
    EXPECT_EQ(dlsym(handle_, "_ZN6common13hooked_mallocEm"), nullptr);
    EXPECT_EQ(dlsym(handle_, "_ZN6common15set_malloc_hookEPFPvmPFS0_mEE"), nullptr);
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
    ASSERT_TRUE(create && destroy && search && clean);

    const int width = 120, height = 90;
    std::vector<unsigned char> page(width * height, 240);
    for (int y = 20; y < 70; ++y)
        for (int x = 30; x < 100; ++x) page[y * width + x] = 20;
    const ImageCApi record{width, height, 300, 300, 1, 0, page.data()};
    void* detector = create();
    ASSERT_NE(detector, nullptr);
    int count = -1;
    LineSegmentCApi* lines = search(detector, &record, &count);
    destroy(detector);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        const bool horizontal = lines[i].y1 == lines[i].y2 || (lines[i].y1 - lines[i].y2) * (lines[i].y1 - lines[i].y2) < 1.0;
        const double at = horizontal ? lines[i].y1 : lines[i].x1;
        const bool on_side = horizontal ? (at > 18.0 && at < 21.0) || (at > 68.0 && at < 71.0)
                                        : (at > 28.0 && at < 31.0) || (at > 98.0 && at < 101.0);
        EXPECT_TRUE(on_side) << lines[i].x1 << "," << lines[i].y1 << " " << lines[i].x2 << "," << lines[i].y2;
        EXPECT_GT(lines[i].log_nfa, 0.0);
    }
    clean(lines);
}

}  // namespace
