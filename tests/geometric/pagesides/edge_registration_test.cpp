/*
 * Tests the registration of a page from its four sides at two levels. Sides built by hand are
 * placed straight into the registration, so that the classification of the top/bottom and
 * left/right pairs and the setting aside of raw crossings can be checked with known angles.
 * Photographed pages then go through the whole run, and the corners, vanishing points and output
 * width it leaves behind are compared with the known page. In the hand-built tests the lines and
 * their index property must be in place before the classification, which reads both; the flags and
 * disparities are read afterwards.
 */
#include "geometric/pagesides/edge_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/lines/page_fixtures.h"
#include "photo_cases.h"

namespace {

using geometric::BoundingLine;
using geometric::Geocoordinate;
using namespace page_fixtures;
using namespace photo_cases;

// BasicImage is constructed with the height first, page_image is called with the width first; keep
// the two orders apart when these constants are passed on.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPi = 3.141592653589793;

// The using-declarations make the two inner steps callable by name from the tests, so that they
// can run without an edge image or a line search.
struct Probe : hybrid::EdgeRegistration {
    using hybrid::EdgeRegistration::EdgeRegistration;
    using hybrid::EdgeRegistration::getResultsFromBoundingBox;
    using hybrid::EdgeRegistration::set_aside_raw_vanishing_points;

    // The lines become the registration's bounding lines, indexed by their positions.
    void use_lines(const std::vector<BoundingLine>& lines) {
        boundingLines_ = lines;
        // A fresh property replaces the old one, so no index or disparity of an earlier set of
        // lines lingers when the new lines are registered.
        boundingLineProperty_ = geometric::BoundingLineProperty();
        // Indices such as top_index() are positions in boundingLines_, so the vector is filled
        // first and must not be reordered afterwards.
        geometric::BoundingLinesOperator::initializeBoundingLineProperty(boundingLines_, boundingLineProperty_);
    }
};

// A side at angle degrees through (x, y), 300 pixels long (long enough to count as a long
// side of a 480-pixel image), its end points 150 pixels either way along it.
BoundingLine side_at(Pos position, double angle, double x, double y) {
    // Angles are in degrees with y growing downwards, so a side at 2 degrees falls to the right
    // and one at 178 degrees rises.
    const double t = angle * kPi / 180.0;
    // The line is held as a x + b y + c = 0. A vertical side has no finite slope and is written as
    // x = const; the others come from y = y0 + (x - x0) tan t. The comparison with 90.0 is exact,
    // so 89.61 or 90.41 still takes the slope form.
    const geometric::GeolineBase line = angle == 90.0 ? geometric::GeolineBase(1.0, 0.0, -x)
                                                      : geometric::GeolineBase(std::tan(t), -1.0, y - x * std::tan(t));
    BoundingLine side(position, line);
    side.segmentLength_ = 300;
    // The end points follow the direction of the angle, not left to right: at 178 degrees the
    // cosine is negative, and the first end point is the right one.
    side.firstEndPoint_ =
        Geocoordinate<float>(static_cast<float>(x - 150.0 * std::cos(t)), static_cast<float>(y - 150.0 * std::sin(t)));
    side.secondEndPoint_ =
        Geocoordinate<float>(static_cast<float>(x + 150.0 * std::cos(t)), static_cast<float>(y + 150.0 * std::sin(t)));
    return side;
}

// Side angles, NAN for a side that is missing.
struct ClassificationCase {
    std::string name;
    double top, bottom, left, right;
    geometric::RegistrationOutputType result;
    // Expected found_ and parallel_ flags, first for the horizontal pair, then for the vertical
    // one. No row sets both flags of a pair, and both are false when a side is missing or the pair
    // is neither parallel nor acceptably converging.
    bool hf, hp, vf, vp;
    // Comes last and has a default, so that a row may leave it out; only the final row passes
    // another value, 0.1.
    float horizontal_disparity = 0.2f;
};

class Classification : public ::testing::TestWithParam<ClassificationCase> {};

// Builds the sides of one row around the image centre, classifies them and checks the result
// together with the records it was drawn from. The result alone would not do:
// REGISTRATION_CONVERGING_AND_PARALLEL, for instance, stands for either pair converging while the
// other is parallel.
TEST_P(Classification, FlagsAndResultOfTheTwoPairs) {
    const ClassificationCase& c = GetParam();
    const common::BasicImage image(kHeight, kWidth, common::IMAGE_GRAY);
    Probe registration(&image);
    // Has to be set before the classification, which decides with it whether top and bottom count
    // as parallel.
    registration.para_.horizontal_angle_disparity = c.horizontal_disparity;
    std::vector<BoundingLine> lines;
    // NAN compares unequal even to itself, so a missing side can only be recognised by isnan. The
    // sides go in as left, top, right, bottom, which is why the checks below look them up through
    // the property's indices and not by a fixed place.
    if (!std::isnan(c.left)) lines.push_back(side_at(kLeft, c.left, 150.0, 240.0));
    if (!std::isnan(c.top)) lines.push_back(side_at(kTop, c.top, 320.0, 80.0));
    if (!std::isnan(c.right)) lines.push_back(side_at(kRight, c.right, 490.0, 240.0));
    if (!std::isnan(c.bottom)) lines.push_back(side_at(kBottom, c.bottom, 320.0, 400.0));
    registration.use_lines(lines);

    EXPECT_EQ(registration.getResultsFromBoundingBox(), c.result);
    const geometric::VanishingPointInfo& h = registration.currentVanishingPoints_.horizontal_;
    const geometric::VanishingPointInfo& v = registration.currentVanishingPoints_.vertical_;
    EXPECT_EQ(h.found_, c.hf);
    EXPECT_EQ(h.parallel_, c.hp);
    EXPECT_EQ(v.found_, c.vf);
    EXPECT_EQ(v.parallel_, c.vp);
    // A parallel record carries its sides' angle, a found one the crossing of its sides.
    if (c.hp) {
        // The expected angle is the mean of the two sides. The sides at 0 and 0.15 degrees,
        // parallel under the default limit, give 0.075.
        EXPECT_NEAR(h.boundaryAngle_, (c.top + c.bottom) / 2.0, 1e-3);
    }
    if (c.vp) {
        // A plain mean is enough here, because the vertical angles of the parallel rows lie close
        // to 90 degrees, far from the jump between 180 and 0.
        EXPECT_NEAR(v.boundaryAngle_, (c.left + c.right) / 2.0, 1e-3);
    }
    if (c.hf) {
        // The tolerance grows with the distance of the crossing, since nearly parallel sides meet
        // far outside the image. Sides at 0 and 0.15 degrees, 320 pixels apart, meet about 122000
        // pixels away, where the allowance is roughly 0.12 pixels.
        EXPECT_LT(registration.boundingLines_[registration.boundingLineProperty_.top_index()]
                      .line_.distance_to_point(h.x_, h.y_),
                  1e-6 * std::hypot(h.x_, h.y_));
    }
    if (c.vf) {
        // With the left side at 95 and the right side at 85 degrees, both 170 pixels from x = 320,
        // the crossing lies at about (320, -1703), above the image.
        EXPECT_LT(registration.boundingLines_[registration.boundingLineProperty_.left_index()]
                      .line_.distance_to_point(v.x_, v.y_),
                  1e-6 * std::hypot(v.x_, v.y_));
    }
}

// Top and bottom meet when they differ by more than the horizontal disparity (0.2), up to 12
// degrees; left and right leaning opposite ways always meet, leaning the same way they are
// parallel up to 0.4 degrees apart. Both parallel: 2 when the top angle is below 0.2 or above
// 179.8 degrees and the left angle within [89.6, 90.4].
INSTANTIATE_TEST_SUITE_P(
    Pairs, Classification,
    ::testing::Values(ClassificationCase{"BothConverge", 2.0, 178.0, 95.0, 85.0, geometric::REGISTRATION_BOTH_CONVERGE,
                                         true, false, true, false},
                      ClassificationCase{"BothParallelAligned", 0.125, 0.125, 90.0, 90.0,
                                         geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, false, true, false, true},
                      ClassificationCase{"HorizontalOneDegreeOff", 1.0, 1.0, 90.0, 90.0,
                                         geometric::REGISTRATION_BOTH_PARALLEL, false, true, false, true},
                      ClassificationCase{"HorizontalJustBelowTheLimit", 0.19, 0.19, 90.0, 90.0,
                                         geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, false, true, false, true},
                      ClassificationCase{"HorizontalJustAboveTheLimit", 0.21, 0.21, 90.0, 90.0,
                                         geometric::REGISTRATION_BOTH_PARALLEL, false, true, false, true},
                      ClassificationCase{"HorizontalNearTheHalfTurn", 179.9, 179.9, 89.7, 89.7,
                                         geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, false, true, false, true},
                      ClassificationCase{"HorizontalShortOfTheHalfTurn", 179.79, 179.79, 90.0, 90.0,
                                         geometric::REGISTRATION_BOTH_PARALLEL, false, true, false, true},
                      ClassificationCase{"VerticalAtTheLowerBound", 0.0, 0.0, 89.61, 89.61,
                                         geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, false, true, false, true},
                      ClassificationCase{"VerticalBelowTheLowerBound", 0.0, 0.0, 89.59, 89.59,
                                         geometric::REGISTRATION_BOTH_PARALLEL, false, true, false, true},
                      ClassificationCase{"VerticalAtTheUpperBound", 0.0, 0.0, 90.39, 90.39,
                                         geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, false, true, false, true},
                      ClassificationCase{"VerticalAboveTheUpperBound", 0.0, 0.0, 90.41, 90.41,
                                         geometric::REGISTRATION_BOTH_PARALLEL, false, true, false, true},
                      ClassificationCase{"HorizontalFoundVerticalParallel", 2.0, 178.0, 90.0, 90.0,
                                         geometric::REGISTRATION_CONVERGING_AND_PARALLEL, true, false, false, true},
                      ClassificationCase{"HorizontalParallelVerticalFound", 0.0, 0.0, 95.0, 85.0,
                                         geometric::REGISTRATION_CONVERGING_AND_PARALLEL, false, true, true, false},
                      ClassificationCase{"OnlyHorizontalFound", 2.0, 178.0, NAN, NAN,
                                         geometric::REGISTRATION_ONE_CONVERGES, true, false, false, false},
                      ClassificationCase{"OnlyVerticalFound", NAN, NAN, 95.0, 85.0,
                                         geometric::REGISTRATION_ONE_CONVERGES, false, false, true, false},
                      ClassificationCase{"OnlyHorizontalParallel", 0.0, 0.0, 90.0, NAN,
                                         geometric::REGISTRATION_ONE_PARALLEL, false, true, false, false},
                      ClassificationCase{"OnlyVerticalParallel", 30.0, 0.0, 90.0, 90.0,
                                         geometric::REGISTRATION_ONE_PARALLEL, false, false, false, true},
                      ClassificationCase{"NeitherPair", 30.0, 0.0, 60.0, 88.0, geometric::REGISTRATION_NOTHING_USABLE,
                                         false, false, false, false},
                      // 0.15 degrees apart: parallel under the default 0.2, converging under 0.1.
                      ClassificationCase{"ParallelUnderTheDefaultDisparity", 0.0, 0.15, 90.0, 90.0,
                                         geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, false, true, false, true},
                      ClassificationCase{"ConvergingUnderASmallerDisparity", 0.0, 0.15, 90.0, 90.0,
                                         geometric::REGISTRATION_CONVERGING_AND_PARALLEL, true, false, false, true,
                                         0.1f}),
    [](const ::testing::TestParamInfo<ClassificationCase>& info) { return info.param.name; });

// Checks that the classification also leaves the angle differences it decided by in the property,
// for sides of which both pairs converge.
TEST(EdgeRegistration, ThePairDisparitiesGoToTheProperty) {
    const common::BasicImage image(kHeight, kWidth, common::IMAGE_GRAY);
    Probe registration(&image);
    registration.use_lines({side_at(kLeft, 95.0, 150.0, 240.0), side_at(kTop, 2.0, 320.0, 80.0),
                            side_at(kRight, 85.0, 490.0, 240.0), side_at(kBottom, 178.0, 320.0, 400.0)});
    registration.getResultsFromBoundingBox();
    // The angles 2 and 178 are 176 degrees apart as numbers, but line directions repeat after 180
    // degrees, so the difference is 180 - 176 = 4.
    EXPECT_NEAR(registration.boundingLineProperty_.horizontalAngleDisparity_, 4.0, 1e-4);
    // Leaning opposite ways: twice the vertical parallel limit, so never parallel.
    EXPECT_NEAR(registration.boundingLineProperty_.verticalAngleDisparity_, 0.8, 1e-6);
}

// Unclassified pages set the raw crossings of their pairs aside.
TEST(EdgeRegistration, SetsAsideTheCrossingsOfFourCandidates) {
    const common::BasicImage image(kHeight, kWidth, common::IMAGE_GRAY);
    Probe registration(&image);
    // Top y = 80 + x tan 2, bottom y = 400 - x tan 2 (through x = 0): they meet at x = 160 / tan 2.
    std::vector<BoundingLine> candidates{side_at(kTop, 2.0, 0.0, 80.0), side_at(kBottom, 178.0, 0.0, 400.0),
                                         side_at(kLeft, 90.0, 100.0, 240.0), side_at(kRight, 90.0, 500.0, 240.0)};
    // No lines were given to the registration itself, so the crossing can only come from the
    // candidates passed in.
    registration.set_aside_raw_vanishing_points(candidates);
    const geometric::VanishingPointHorVerInfo& secondary = registration.secondaryVanishingPoints_;
    EXPECT_TRUE(secondary.horizontal_.found_);
    // 160 / tan 2 is about 4582, far to the right of the 640-pixel image. At that x both sides
    // have moved 160 pixels towards each other, which gives y = 240.
    EXPECT_NEAR(secondary.horizontal_.x_, 160.0 / std::tan(2.0 * kPi / 180.0), 1e-6);
    EXPECT_NEAR(secondary.horizontal_.y_, 240.0, 1e-6);
    // The vertical sides x = 100 and x = 500 never meet, so their record stays unset.
    EXPECT_FALSE(secondary.vertical_.found_);
    // Setting a crossing aside writes to the secondary record only; the current record must not
    // start to claim a vanishing point.
    EXPECT_FALSE(registration.currentVanishingPoints_.horizontal_.found_);
}

// Passes an empty candidate list, so that the crossings come from the registration's own bounding
// lines, and checks which pair is picked for each state of the vertical flags.
TEST(EdgeRegistration, SetsAsideThePairOfTheUnknownDirection) {
    const common::BasicImage image(kHeight, kWidth, common::IMAGE_GRAY);
    Probe registration(&image);
    // The left and right sides meet at (320, -1000); only the vertical record has one flag.
    const double lean = std::atan2(1240.0, 170.0) * 180.0 / kPi;
    // From (150, 240) to (320, -1000) the left side runs 170 across and 1240 up, a lean of about
    // 82.2 degrees. The right side has this angle and the left one its mirror image, about 97.8
    // degrees.
    registration.use_lines({side_at(kLeft, 180.0 - lean, 150.0, 240.0), side_at(kRight, lean, 490.0, 240.0),
                            side_at(kTop, 2.0, 0.0, 80.0), side_at(kBottom, 178.0, 0.0, 400.0)});
    std::vector<BoundingLine> none;
    // Set by hand, because no classification runs in this test. With the vertical direction known,
    // the horizontal pair is the one to set aside.
    registration.currentVanishingPoints_.vertical_.found_ = true;
    registration.set_aside_raw_vanishing_points(none);
    EXPECT_TRUE(registration.secondaryVanishingPoints_.horizontal_.found_);
    EXPECT_FALSE(registration.secondaryVanishingPoints_.vertical_.found_);

    // With neither vertical flag set, the vertical pair is set aside instead.
    registration.secondaryVanishingPoints_ = geometric::VanishingPointHorVerInfo();
    // The secondary record was emptied first, so that the horizontal flag checked below cannot be
    // left over from the first call.
    registration.currentVanishingPoints_.vertical_.found_ = false;
    registration.set_aside_raw_vanishing_points(none);
    // Both directions are without flags now, yet only one pair is set aside: the vertical one
    // takes precedence.
    EXPECT_FALSE(registration.secondaryVanishingPoints_.horizontal_.found_);
    // Stops the test here on failure, since the coordinates mean nothing without the flag.
    ASSERT_TRUE(registration.secondaryVanishingPoints_.vertical_.found_);
    EXPECT_NEAR(registration.secondaryVanishingPoints_.vertical_.x_, 320.0, 1e-6);
    EXPECT_NEAR(registration.secondaryVanishingPoints_.vertical_.y_, -1000.0, 1e-6);
}

class EdgeRegistrationOnPhotos : public ::testing::TestWithParam<PhotoCase> {};

// The Hough sides lie within 2 pixels of the page's, so the corners within the crossings of
// sides shifted by 2 pixels either way.
TEST_P(EdgeRegistrationOnPhotos, ConvergingSidesGiveTheCorners) {
    const Photo& photo = photo_of(GetParam());
    // The registration reaches the image through a pointer, so the photo has to outlive the run.
    hybrid::EdgeRegistration registration(&photo.image());
    const geometric::RegistrationOutputType result = registration.run_registration();
    // The detected top and bottom may differ by a little more or a little less than the parallel
    // limit, so either result is accepted. The vertical pair has to converge in both cases, which
    // the checks at the end pin down.
    EXPECT_TRUE(result == geometric::REGISTRATION_BOTH_CONVERGE ||
                result == geometric::REGISTRATION_CONVERGING_AND_PARALLEL)
        << result;
    EXPECT_EQ(registration.result_, result);
    // An assertion, because the loop below indexes four corners.
    ASSERT_EQ(registration.corners_.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const photographed_page::Point truth = photo.corners()[k];
        // Corners are compared index by index, so their order has to match that of the photo as
        // well. At a right-angled corner, moving both sides by 2 pixels shifts the crossing by up
        // to 2.83 pixels, and by more at a slanted one.
        EXPECT_LE(std::hypot(registration.corners_[k].x - truth.x, registration.corners_[k].y - truth.y),
                  corner_reach_of(photo, k, [](Side) { return 2.0; }))
            << "corner " << k;
    }
    EXPECT_GT(registration.outputWidth_, 0);
    // The top side is shorter: left and right meet above the page.
    EXPECT_TRUE(registration.currentVanishingPoints_.vertical_.found_);
    // A negative y lies above the first image row.
    EXPECT_LT(registration.currentVanishingPoints_.vertical_.y_, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Photos, EdgeRegistrationOnPhotos,
                         ::testing::Values(PhotoCase{"Level", 0.0, 0.1, 320.0, 240.0},
                                           PhotoCase{"Tilted12", 12.0, 0.1, 330.0, 235.0},
                                           PhotoCase{"TiltedBack22", -22.0, 0.08, 310.0, 240.0}),
                         name_of);

// Rerun on another page, then on one without edges: nothing of the earlier pages stays.
TEST(EdgeRegistration, EachRunAnswersForItsOwnPage) {
    const Photo& first = photo_of({"Tilted12", 12.0, 0.1, 330.0, 235.0});
    const Photo& second = photo_of({"TiltedBack22", -22.0, 0.08, 310.0, 240.0});
    const common::BasicImage blank = page_image(kWidth, kHeight, 0, 0, -1, -1, 200, 128);
    hybrid::EdgeRegistration registration(&first.image());
    registration.run_registration();
    // Makes sure that the first run really left lines behind; otherwise the later checks for
    // leftovers would prove nothing.
    ASSERT_EQ(registration.boundingLines_.size(), 4u);
    // Only the image pointer changes between runs; clearing the earlier results is up to
    // run_registration.
    registration.image_ = &second.image();
    registration.run_registration();
    // A registration that has seen no other page gives the reference. The corners are compared
    // exactly, because the same steps on the same image must give identical numbers.
    hybrid::EdgeRegistration fresh(&second.image());
    fresh.run_registration();
    ASSERT_EQ(registration.boundingLines_.size(), 4u);
    EXPECT_EQ(registration.boundingLineProperty_.horizontalIndices_, fresh.boundingLineProperty_.horizontalIndices_);
    EXPECT_TRUE(registration.corners_ == fresh.corners_);
    EXPECT_EQ(registration.result_, fresh.result_);

    registration.image_ = &blank;
    // A page without sides must not merely return the right code: lines, corners, both vanishing
    // point records and the width are checked one by one, since each could keep values of the
    // second page.
    EXPECT_EQ(registration.run_registration(), geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_TRUE(registration.boundingLines_.empty());
    EXPECT_TRUE(registration.corners_.empty());
    EXPECT_FALSE(registration.currentVanishingPoints_.horizontal_.found_);
    EXPECT_FALSE(registration.currentVanishingPoints_.vertical_.found_);
    EXPECT_FALSE(registration.secondaryVanishingPoints_.horizontal_.found_);
    EXPECT_FALSE(registration.secondaryVanishingPoints_.vertical_.found_);
    EXPECT_EQ(registration.outputWidth_, 0);

    // A null image is answered with the same result as a page without usable sides.
    hybrid::EdgeRegistration without_image(nullptr);
    EXPECT_EQ(without_image.run_registration(), geometric::REGISTRATION_NOTHING_USABLE);
}

// A narrow page, 160 x 420 pixels: its sides classify as 4 (top and bottom parallel, left and
// right converging), but its corrected width is too small for the image (640 / 154 / 1.5 >
// 2.5), so the derivation drops the vertical vanishing point and the parallel pair alone is
// left: 6.
TEST(EdgeRegistration, ANarrowPageLosesItsVerticalVanishingPoint) {
    const Photo& photo = photo_of({"Narrow", 5.0, 0.1, 320.0, 240.0, 160.0, 420.0});
    hybrid::EdgeRegistration registration(&photo.image());
    // The value returned is the one after the vertical point was dropped, not the first
    // classification, and result_ has to agree with it.
    EXPECT_EQ(registration.run_registration(), geometric::REGISTRATION_ONE_PARALLEL);
    EXPECT_EQ(registration.result_, geometric::REGISTRATION_ONE_PARALLEL);
    EXPECT_TRUE(registration.currentVanishingPoints_.horizontal_.parallel_);
    EXPECT_FALSE(registration.currentVanishingPoints_.vertical_.found_);
    // The dropped pair is not turned into a parallel one; it ends with neither flag set.
    EXPECT_FALSE(registration.currentVanishingPoints_.vertical_.parallel_);
    // Losing the vertical vanishing point does not cost the corners, which are still given in
    // full.
    EXPECT_EQ(registration.corners_.size(), 4u);
    // The rule 640 / width / 1.5 > 2.5 rearranged: width * 3.75 < 640, so any width below about
    // 170.7 is too small. A width of 154 gives 577.5.
    EXPECT_LT(registration.outputWidth_ * 3.75, 640);
}

}  // namespace
