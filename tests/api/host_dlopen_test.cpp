// Loads the shared library as a host does and resolves the flat functions by plain name.
#include <dlfcn.h>
#include <gtest/gtest.h>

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

}  // namespace
