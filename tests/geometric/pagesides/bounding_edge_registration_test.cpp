#include "geometric/pagesides/bounding_edge_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <boost/make_shared.hpp>

#include "geometric/pagesides/combined_bounding_edge_registration.h"
#include "geometric/pagesides/large_blob_corner_analyzer.h"
#include "photo_cases.h"
#include "support/case_names.h"

namespace {

using geometric::Geocoordinate;
using geometric_test::BoundingCornerFactory;
using geometric_test::BoundingEdgeRegistration;
using geometric_test::CombinedBoundingEdgeRegistration;
using Corners = std::vector<Geocoordinate<float>>;

// ---- Which parts each method assembles ------------------------------------------------------

struct FactoryCase {
    int method;
    const char* extractor;  // "Canny", "Otsu" or nullptr for a factory without parts
    const char* analyzer;   // "Hough", "LargeBlob"
};

// The method number alone names a case, so no two rows of the suite may share one: test names
// within a suite must be unique.
std::string factory_name(const ::testing::TestParamInfo<FactoryCase>& info) {
    return case_names::join("Method", info.param.method);
}

class FactoryParts : public ::testing::TestWithParam<FactoryCase> {};

// Each type comparison is matched against a string comparison, so one body proves both the
// expected type and the absence of the other: for "Otsu" the Canny check must come out false.
TEST_P(FactoryParts, MethodChoosesExtractorAnalyzerAndTheStrictEstimator) {
    const FactoryCase& c = GetParam();
    const BoundingCornerFactory factory(c.method);
    if (c.extractor == nullptr) {
        EXPECT_FALSE(factory.edgeExtractor_ || factory.edgeAnalyzer_ || factory.cornerEstimator_);
        EXPECT_FALSE(factory.has_parts());
        // Leaving here is required, since both names are null in such rows and building a
        // std::string from a null pointer is undefined.
        return;
    }
    ASSERT_TRUE(factory.has_parts());
    const std::string extractor = c.extractor;
    const std::string analyzer = c.analyzer;
    // Dereferencing inside typeid yields the dynamic type of the part, because the interfaces are
    // polymorphic; typeid of the pointer itself would be the same for each part.
    EXPECT_EQ(typeid(*factory.edgeExtractor_) == typeid(geometric_test::CannyEdgeExtractor), extractor == "Canny");
    EXPECT_EQ(typeid(*factory.edgeExtractor_) == typeid(geometric_test::OTSUEdgeExtractor), extractor == "Otsu");
    EXPECT_EQ(typeid(*factory.edgeAnalyzer_) == typeid(geometric_test::HoughEdgeAnalyzer), analyzer == "Hough");
    EXPECT_EQ(typeid(*factory.edgeAnalyzer_) == typeid(geometric_test::LargeBlobCornerAnalyzer),
              analyzer == "LargeBlob");
    EXPECT_EQ(typeid(*factory.cornerEstimator_), typeid(geometric_test::StrictBoundinglineCornerEstimator));
}

// Methods 1, 2, 4 and 5 cover the four pairings of extractor and analyzer. The other numbers,
// including the gap at 3 and a negative one, must give a factory without parts.
INSTANTIATE_TEST_SUITE_P(Methods, FactoryParts,
                         ::testing::Values(FactoryCase{1, "Canny", "Hough"}, FactoryCase{2, "Otsu", "Hough"},
                                           FactoryCase{4, "Canny", "LargeBlob"}, FactoryCase{5, "Otsu", "LargeBlob"},
                                           FactoryCase{0, nullptr, nullptr}, FactoryCase{3, nullptr, nullptr},
                                           FactoryCase{6, nullptr, nullptr}, FactoryCase{9, nullptr, nullptr},
                                           FactoryCase{-1, nullptr, nullptr}),
                         factory_name);

// The factory's parts are shared as their interfaces: each interface destroys the part it
// points to.
TEST(FactoryInterfaces, DestroyTheirParts) {
    struct Part : geometric_test::EdgeAnalyzer {
        explicit Part(bool& destroyed) : destroyed_(destroyed) {}
        ~Part() override { destroyed_ = true; }
        std::int32_t extract_bounding_lines(const common::Image&, geometric_test::BoundingLines&) const override {
            return 0;
        }
        // A reference to the caller's flag, so that the result can still be read once the part is
        // gone.
        bool& destroyed_;
    };
    bool destroyed = false;
    // unique_ptr deletes through the interface pointer, so the derived destructor runs only if the
    // interface's is virtual. A shared_ptr created from a Part pointer would remember the derived
    // type and hide a missing virtual.
    std::unique_ptr<geometric_test::EdgeAnalyzer>(new Part(destroyed)).reset();
    EXPECT_TRUE(destroyed);
    // The other two interfaces are checked by trait alone, which needs no derived part.
    EXPECT_TRUE(std::has_virtual_destructor_v<geometric_test::EdgeExtractor>);
    EXPECT_TRUE(std::has_virtual_destructor_v<geometric_test::BoundinglineCornersEstimator>);
}

// ---- The pipeline, on parts that record their calls -------------------------------------------

// Every call is logged as "<factory>:<part>"; the analyzer answers `analysis`, the estimator
// `estimate` with the corners (1, 2), (3, 4), (5, 6), (7, 8).
struct Log {
    // One log may serve several factories, so its single sequence also shows the order between
    // them.
    std::vector<std::string> calls;
};

class LoggedExtractor : public geometric_test::EdgeExtractor {
public:
    LoggedExtractor(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    // Replaces the output with a binary image of the page's size. The grey input and the binary
    // output differ in type, which lets the analyzer tell which of them it was handed.
    std::int32_t extract_edges(const common::Image& image, common::BasicImage& edges) const override {
        log_.calls.push_back(name_ + ":extract");
        edges = common::BasicImage(image.height(), image.width(), common::IMAGE_BINARY);
        return 7;  // not read
    }

private:
    Log& log_;
    std::string name_;
};

class LoggedAnalyzer : public geometric_test::EdgeAnalyzer {
public:
    LoggedAnalyzer(Log& log, std::string name, int answer) : log_(log), name_(std::move(name)), answer_(answer) {}
    std::int32_t extract_bounding_lines(const common::Image& edges, geometric_test::BoundingLines&) const override {
        // If the page itself were passed on instead of the extracted edges, the suffix would
        // change the entry and the comparison of the call list would fail.
        log_.calls.push_back(name_ + ":analyse" + (edges.image_type() == common::IMAGE_BINARY ? "" : "WrongImage"));
        return answer_;
    }

private:
    Log& log_;
    std::string name_;
    int answer_;
};

class LoggedEstimator : public geometric_test::BoundinglineCornersEstimator {
public:
    LoggedEstimator(Log& log, std::string name, int answer) : log_(log), name_(std::move(name)), answer_(answer) {}
    // The corners are written whatever the answer, so a rejecting estimator leaves values behind
    // that the caller must not see.
    std::int32_t estimate_corners(geometric_test::BoundingLines&, Corners& corners) const override {
        log_.calls.push_back(name_ + ":estimate");
        corners = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
        return answer_;
    }

private:
    Log& log_;
    std::string name_;
    int answer_;
};

// Method 0 yields a factory without parts, which are then filled in by hand. The two numbers are
// the fixed answers of the analyzer and the estimator.
boost::shared_ptr<BoundingCornerFactory> logged_factory(Log& log, const std::string& name, int analysis, int estimate) {
    auto factory = boost::make_shared<BoundingCornerFactory>(0);
    factory->edgeExtractor_ = boost::make_shared<LoggedExtractor>(log, name);
    factory->edgeAnalyzer_ = boost::make_shared<LoggedAnalyzer>(log, name, analysis);
    factory->cornerEstimator_ = boost::make_shared<LoggedEstimator>(log, name, estimate);
    return factory;
}

const common::BasicImage& grey_page() {
    // Height comes first: 60 rows of 80 pixels. The content is irrelevant, as the logging parts
    // read only size and type.
    static const common::BasicImage page(60, 80, common::IMAGE_GRAY);
    return page;
}

// The corners of the 80 x 60 page, x up to 79 and y up to 59. They differ from the estimator's
// corners throughout, so an overwritten result cannot pass as an untouched one.
const Corners kFrame = {{0, 0}, {79, 0}, {79, 59}, {0, 59}};
const Corners kEstimated = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};

struct PipelineCase {
    const char* name;
    int analysis, estimate;
    int result;
    std::vector<std::string> calls;
};

class BoundingEdgePipeline : public ::testing::TestWithParam<PipelineCase> {};

// Runs one search per row and compares the answer, the exact call sequence and the caller's
// corners, which start as the frame.
TEST_P(BoundingEdgePipeline, ExtractAnalyseEstimate) {
    const PipelineCase& c = GetParam();
    Log log;
    BoundingEdgeRegistration registration(logged_factory(log, "f", c.analysis, c.estimate));
    Corners corners = kFrame;
    EXPECT_EQ(registration.implement_registration(grey_page(), corners), c.result);
    EXPECT_EQ(log.calls, c.calls);
    // Only accepted corners reach the caller.
    EXPECT_EQ(corners, c.result == 1 ? kEstimated : kFrame);
}

// A negative answer means failure at either stage, while zero and above count as success. An
// analyzer answer of -1 ends the search before the estimator is called; an estimator answer of 3
// is still reported as plain 1.
INSTANTIATE_TEST_SUITE_P(
    Answers, BoundingEdgePipeline,
    ::testing::Values(PipelineCase{"Accepted", 1, 0, 1, {"f:extract", "f:analyse", "f:estimate"}},
                      PipelineCase{"AnalyzerZeroStillEstimates", 0, 0, 1, {"f:extract", "f:analyse", "f:estimate"}},
                      PipelineCase{"EstimatorAboveZeroAccepts", 1, 3, 1, {"f:extract", "f:analyse", "f:estimate"}},
                      PipelineCase{"NoPage", -1, 0, -1, {"f:extract", "f:analyse"}},
                      PipelineCase{"Rejected", 1, -1, -1, {"f:extract", "f:analyse", "f:estimate"}}),
    [](const ::testing::TestParamInfo<PipelineCase>& info) { return std::string(info.param.name); });

TEST(BoundingEdgeRegistration, AFactoryWithoutPartsFindsNothing) {
    // The empty pointer is spelled out with its type because the elements of a braced list in a
    // range-based for must all have the same type; a bare nullptr would not compile.
    for (const auto& factory :
         {boost::make_shared<BoundingCornerFactory>(9), boost::make_shared<BoundingCornerFactory>(3),
          boost::shared_ptr<BoundingCornerFactory>()}) {
        BoundingEdgeRegistration registration(factory);
        Corners corners = kFrame;
        EXPECT_EQ(registration.implement_registration(grey_page(), corners), -1);
        EXPECT_EQ(corners, kFrame);
    }
}

TEST(BoundingEdgeRegistration, CopiesShareTheFactoryAndCarryTheParameters) {
    const auto factory = boost::make_shared<BoundingCornerFactory>(1);
    BoundingEdgeRegistration registration(factory);
    registration.para_.minimum_aoi_area = 0.5f;
    const BoundingEdgeRegistration copy(registration);
    EXPECT_EQ(copy.factory(), factory);
    EXPECT_EQ(copy.para_.minimum_aoi_area, 0.5f);
    // Three owners: the local pointer, the registration and its copy. Had the copy cloned the
    // factory, the count would be 2.
    EXPECT_EQ(factory.use_count(), 3);
}

// ---- The combined registration's walk through its factories ----------------------------------

TEST(CombinedBoundingEdgeRegistration, TriesTheFactoriesInTurnAndKeepsTheLastTried) {
    Log log;
    // Each analyzer answers -1, so no estimator is reached and the walk has to go through the
    // whole list.
    CombinedBoundingEdgeRegistration registration(
        {logged_factory(log, "f1", -1, 0), logged_factory(log, "f2", -1, 0), logged_factory(log, "f3", -1, 0)});
    Corners corners = kFrame;
    EXPECT_EQ(registration.implement_registration(grey_page(), corners), -1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"f1:extract", "f1:analyse", "f2:extract", "f2:analyse", "f3:extract",
                                                   "f3:analyse"}));
    // After a failed walk the current factory is the third, the last one tried, and not the first
    // again.
    EXPECT_EQ(registration.factory(), registration.factories()[2]);
    EXPECT_EQ(corners, kFrame);

    // The next search starts with the last factory tried, then retries every other one, the
    // first included, each once.
    log.calls.clear();
    EXPECT_EQ(registration.implement_registration(grey_page(), corners), -1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"f3:extract", "f3:analyse", "f1:extract", "f1:analyse", "f2:extract",
                                                   "f2:analyse"}));
    // The second walk ran f3, f1, f2 and so ends on index 1. The start of a search thus depends on
    // the one before it.
    EXPECT_EQ(registration.factory(), registration.factories()[1]);
}

TEST(CombinedBoundingEdgeRegistration, TheFactoryThatFoundThePageServesTheNextSearchFirst) {
    Log log;
    // The first factory fails in its analyzer; the second passes with 1 and its estimator accepts
    // with 0.
    CombinedBoundingEdgeRegistration registration({logged_factory(log, "f1", -1, 0), logged_factory(log, "f2", 1, 0)});
    Corners corners = kFrame;
    EXPECT_EQ(registration.implement_registration(grey_page(), corners), 1);
    EXPECT_EQ(corners, kEstimated);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"f1:extract", "f1:analyse", "f2:extract", "f2:analyse", "f2:estimate"}));
    log.calls.clear();
    EXPECT_EQ(registration.implement_registration(grey_page(), corners), 1);
    // f1 is missing from this log: the search opens with the factory that succeeded and stops at
    // its success.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"f2:extract", "f2:analyse", "f2:estimate"}));
}

TEST(CombinedBoundingEdgeRegistration, AnEmptyListFindsNothing) {
    // With no factory there is nothing to run, and the outcome must match that of a failed search:
    // -1 and untouched corners.
    CombinedBoundingEdgeRegistration registration({});
    Corners corners = kFrame;
    EXPECT_EQ(registration.implement_registration(grey_page(), corners), -1);
    EXPECT_EQ(corners, kFrame);
}

// ---- Whole searches on photographed pages -----------------------------------------------------

namespace photos {

using namespace photo_cases;

struct SearchCase {
    int method;  // the corner search engine's: 1, 2, 4, 5 one factory, 3 factories 1 and 2
    PhotoCase photo;
};

// Both parts are needed for a unique name, since each method runs on several photos and each photo
// with several methods.
std::string search_name(const ::testing::TestParamInfo<SearchCase>& info) {
    return case_names::join("Method", info.param.method, info.param.photo.name);
}

// Returns the common base so that the test body can treat a single factory and the combined search
// alike. Method 3 needs its own branch because a factory built with 3 has no parts; the combined
// search tries factory 1 first, then 2.
boost::shared_ptr<geometric_test::ProjectiveRegistration> registration_for(int method) {
    if (method == 3) {
        return boost::make_shared<CombinedBoundingEdgeRegistration>(
            CombinedBoundingEdgeRegistration::Factories{boost::make_shared<BoundingCornerFactory>(1),
                                                        boost::make_shared<BoundingCornerFactory>(2)});
    }
    return boost::make_shared<BoundingEdgeRegistration>(boost::make_shared<BoundingCornerFactory>(method));
}

class BoundingEdgeSearch : public ::testing::TestWithParam<SearchCase> {};

// A light page on a darker, textured background: every factory finds its corners within 1 %
// of the page diagonal, and they pass the quadrilateral checks.
TEST_P(BoundingEdgeSearch, FindsThePageCornersWithinOnePercentOfTheDiagonal) {
    const SearchCase& c = GetParam();
    const Photo& photo = photo_of(c.photo);
    const auto registration = registration_for(c.method);
    Corners corners;
    // Enters through run_projective_registration, unlike the logged tests above, which call
    // implement_registration directly.
    ASSERT_EQ(registration->run_projective_registration(photo.image(), corners), 1);
    // Must stop the test on failure, because the loop below indexes four corners.
    ASSERT_EQ(corners.size(), 4u);
    const auto& truth = photo.corners();
    // Corners 0 and 2 lie opposite each other, so their distance is the diagonal. The tolerance
    // scales with it: a diagonal of 400 pixels would allow an error of 4.
    const double diagonal = std::hypot(truth[2].x - truth[0].x, truth[2].y - truth[0].y);
    for (std::size_t k = 0; k < 4; ++k) {
        // Corner k is compared with true corner k, so the right points in another order fail as
        // well.
        EXPECT_LE(std::hypot(corners[k].x - truth[k].x, corners[k].y - truth[k].y), 0.01 * diagonal) << "corner " << k;
    }
}

// Crosses the five methods with the two pages, ten cases in all, grouped by method.
std::vector<SearchCase> search_cases() {
    const PhotoCase pages[] = {PhotoCase{"Tilted8", 8.0, 0.0, 320.0, 240.0},
                               PhotoCase{"KeystoneTiltedm4", -4.0, 0.12, 300.0, 250.0}};
    std::vector<SearchCase> cases;
    for (const int method : {1, 2, 3, 4, 5}) {
        for (const PhotoCase& page : pages) cases.push_back({method, page});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Factories, BoundingEdgeSearch, ::testing::ValuesIn(search_cases()), search_name);

}  // namespace photos

}  // namespace
