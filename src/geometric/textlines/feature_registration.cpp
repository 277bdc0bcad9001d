/*
 * Runs the text analysis of the working page and weighs lines fitted to that text against the page
 * sides found by an earlier stage. Seeding copies those sides and their property into this object,
 * and previous_line then resolves a side name to a bounding line for the tests that follow. The
 * page analysis is held with the pages it reads and writes, and a failed attempt leaves none of
 * them behind. The trust tests, the side indicators and the text line test only read the seeded
 * state, while the blob line and margin line tests may also write the current vertical
 * vanishing-point record. Seeding therefore has to come before any of these tests.
 */
#include "geometric/textlines/feature_registration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/image/geometricexception.h"
#include "geometric/binarization/sauvola_binarization.h"
#include "geometric/lines/line_angle_comparator.h"
#include "geometric/lines/priority_selector.h"
#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/pageanalysis/area_pageanalysis.h"
#include "geometric/primitives/angle_and_area.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/textlines/text_line_angles.h"

namespace hybrid {

using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::GeolineBase;
using geometric::LineAngleComparator;

namespace {

// Line and weight go in together, so the two lists keep equal length and an index means the same
// line in both.
void append_side(const BoundingLine& side, std::vector<GeolineBase>& lines, std::vector<double>& weights) {
    lines.push_back(side.line_);
    weights.push_back(1.0);
}

// Only the lines change places. The weights can stay because both entries come from append_side
// with weight 1.0. The list must hold at least two lines.
void swap_last_two(std::vector<GeolineBase>& lines) { std::swap(lines[lines.size() - 1], lines[lines.size() - 2]); }

}  // namespace

FeatureRegistration::FeatureRegistration(const common::Image* image) : ProjectiveRegistration(image) {}

// The analysis and its two pages are left out of the list and so start null. A field added to the
// class has to be added here and in the assignment below, or copies will silently carry its
// default.
FeatureRegistration::FeatureRegistration(const FeatureRegistration& other)
    : ProjectiveRegistration(other),
      featureRegistrationPara_(other.featureRegistrationPara_),
      topTextPoint_(other.topTextPoint_),
      bottomTextPoint_(other.bottomTextPoint_),
      leftTextPoint_(other.leftTextPoint_),
      rightTextPoint_(other.rightTextPoint_),
      fourBoundaries_(other.fourBoundaries_),
      previousResultTrusted_(other.previousResultTrusted_) {}

FeatureRegistration& FeatureRegistration::operator=(const FeatureRegistration& other) {
    if (this == &other) return *this;
    ProjectiveRegistration::operator=(other);
    featureRegistrationPara_ = other.featureRegistrationPara_;
    // The analysis has a single owner and cannot be shared with other, and the one held so far
    // belongs to the state being overwritten.
    release_page_analysis();
    topTextPoint_ = other.topTextPoint_;
    bottomTextPoint_ = other.bottomTextPoint_;
    leftTextPoint_ = other.leftTextPoint_;
    rightTextPoint_ = other.rightTextPoint_;
    fourBoundaries_ = other.fourBoundaries_;
    previousResultTrusted_ = other.previousResultTrusted_;
    return *this;
}

// The explicit release matters: members are destroyed in reverse order of declaration, which would
// free the two pages before the analysis that holds pointers to them.
FeatureRegistration::~FeatureRegistration() { release_page_analysis(); }

// The parallel tests below read their angle disparities from this copy, not from the base's para_.
void FeatureRegistration::set_common_registration_para(const ProjectiveRegistrationPara& para) {
    featureRegistrationPara_.hybridProjectivePara_.projectiveRegistrationPara_ = para;
}

void FeatureRegistration::set_previous_registration_result(const geometric::ProjectiveRegistration& previous) {
    result_ = previous.result_;
    // The property stores positions in boundingLines_, so the lines and the property must be taken
    // from the same source; one without the other would make previous_line answer a wrong side.
    boundingLines_ = previous.boundingLines_;
    boundingLineProperty_ = previous.boundingLineProperty_;
    currentVanishingPoints_ = previous.currentVanishingPoints_;
    secondaryVanishingPoints_ = previous.secondaryVanishingPoints_;
    outputWidth_ = previous.outputWidth_;
    outputHeight_ = previous.outputHeight_;
    corners_ = previous.corners_;
    fourBoundaries_ = 0;
}

// The analysis goes first, since it was built on raw pointers to the two pages. Calling this with
// nothing held does no harm.
void FeatureRegistration::release_page_analysis() {
    pageAnalysis_.reset();
    analysisInput_.reset();
    analysisOutput_.reset();
}

// Needs an analysis in place. An exception of the geometric kind and a plain false end alike, with
// everything released; other exception types pass through to the caller.
bool FeatureRegistration::run_page_analysis() {
    try {
        if (pageAnalysis_->run_page_analysis()) return true;
    } catch (const geometric::Geometricexception&) {}
    release_page_analysis();
    return false;
}

bool FeatureRegistration::execute_page_anlysis() {
    release_page_analysis();
    if (image_ == nullptr) return false;
    analysisOutput_.reset(new common::BasicImage());
    if (image_->image_type() != common::IMAGE_BINARY) {
        // The typed pointer is kept beside the owning one because the separator's settings are
        // reached through the derived class. This analysis reads the working image itself, so
        // analysisInput_ stays null on this path.
        auto* analysis = new geometric::AprioriPageanalysis(image_, analysisOutput_.get());
        pageAnalysis_.reset(analysis);
        const geometric::SauvolaPara& tuned = featureRegistrationPara_.pageAnalysisPara_.sauvolaPara_;
        // Just these two Sauvola settings are carried over, and they must be set before the
        // analysis runs; the separator's others keep the values it was constructed with.
        analysis->textPictureSeperator_.sauvolaPara_.k_ = tuned.k_;
        analysis->textPictureSeperator_.sauvolaPara_.smoothing_ = tuned.smoothing_;
    } else {
        analysisInput_.reset(new common::BasicImage(*image_));
        pageAnalysis_.reset(new geometric::AreaPageanalysis(analysisInput_.get(), analysisOutput_.get()));
    }
    if (run_page_analysis()) return true;
    // A result already detected is kept without the cost of a second analysis. Otherwise the
    // fallback is tried for binary and non-binary images alike.
    if (has_distortion_detected()) return false;
    return analyse_binarized_working_image();
}

bool FeatureRegistration::analyse_binarized_working_image() {
    release_page_analysis();
    if (image_ == nullptr) return false;
    // The binary page is a member rather than a local because the area analysis keeps using it
    // through a pointer after this method returns.
    analysisInput_.reset(new common::BasicImage());
    try {
        geometric::SauvolaBinarization binarization(image_, analysisInput_.get());
        if (!binarization.run_binarization()) {
            release_page_analysis();
            return false;
        }
    } catch (const geometric::Geometricexception&) {
        release_page_analysis();
        return false;
    }
    analysisOutput_.reset(new common::BasicImage());
    pageAnalysis_.reset(new geometric::AreaPageanalysis(analysisInput_.get(), analysisOutput_.get()));
    return run_page_analysis();
}

// An index that is negative or past the end means the side is absent. The pointer leads into
// boundingLines_, so it must not be used after that vector has been changed. The side itself is
// not range-checked.
const BoundingLine* FeatureRegistration::previous_line(int side) const {
    const int index = boundingLineProperty_.sideIndices_[side];
    if (index < 0 || index >= static_cast<int>(boundingLines_.size())) return nullptr;
    return &boundingLines_[static_cast<std::size_t>(index)];
}

bool FeatureRegistration::is_previous_horizontal_detection_trustable(int n, float top_angle, float bottom_angle,
                                                                     float spacing, float offset,
                                                                     bool well_formed) const {
    const geometric::VanishingPointInfo& record = currentVanishingPoints_.horizontal_;
    if (!record.found_ && !record.parallel_) return false;
    const BoundingLine* top = previous_line(BoundingLineProperty::TOP_SIDE);
    const BoundingLine* bottom = previous_line(BoundingLineProperty::BOTTOM_SIDE);
    if (top == nullptr || bottom == nullptr) return false;

    const FeatureRegistrationPara& p = featureRegistrationPara_;
    const float tol = p.trust_angle_tolerance;
    const int width = image_ != nullptr ? image_->width() : 0;
    const int height = image_ != nullptr ? image_->height() : 0;
    const double top_previous = top->line_.angle();
    const double bottom_previous = bottom->line_.angle();
    const double top_difference = geometric::folded_angle_difference(top_angle, top_previous);
    const double bottom_difference = geometric::folded_angle_difference(bottom_angle, bottom_previous);
    const double sides_difference = geometric::folded_angle_difference(top_previous, bottom_previous);
    const double pair_distance = boundingLineProperty_.horizontalPairDistance_;

    // Many text lines are strong evidence, so the sides must then match them closely. For a count
    // above few_text_lines but not above many_text_lines, the strict test applies unless both
    // spacing and offset are small against the page height; at or below few_text_lines it never
    // applies.
    bool strict = n > p.many_text_lines;
    if (!strict && static_cast<float>(n) > p.few_text_lines) {
        strict = !(spacing <= p.spacing_fraction * height && offset <= p.offset_fraction * height);
    }
    // Well-formed text demands both angles within tol and sides farther apart than the chosen text
    // lines. Strict text that is not well formed falls through to the looser test below.
    if (strict && well_formed) {
        if (!(pair_distance > spacing)) return false;
        return top_difference < tol && bottom_difference < tol;
    }

    // Two continuous sides earn twice the angle tolerance: with tol 1.5 each side may differ from
    // its text line by less than 6, otherwise by less than 3.
    const float k = top->continuous_ && bottom->continuous_ ? 4.0f : 2.0f;
    if (spacing < pair_distance && top_difference < k * tol && bottom_difference < k * tol) return true;
    // Reaching this point with a wide enough pair means the angles disagreed with the text. The
    // sides can still stand on their own if both are longer than a tenth of the width, truncated
    // (100 for a width of 1005), and differ from each other by less than 3.
    if (pair_distance <= spacing) return false;
    const int shortest = static_cast<int>(0.1 * width);
    if (top->segmentLength_ <= shortest || bottom->segmentLength_ <= shortest) return false;
    return sides_difference < 3.0;
}

bool FeatureRegistration::is_previous_vertical_detection_trustable(int n, float left_angle, float right_angle,
                                                                   float separation) const {
    const geometric::VanishingPointInfo& record = currentVanishingPoints_.vertical_;
    if (!record.found_ && !record.parallel_) return false;
    const BoundingLine* left = previous_line(BoundingLineProperty::LEFT_SIDE);
    const BoundingLine* right = previous_line(BoundingLineProperty::RIGHT_SIDE);
    if (left == nullptr || right == nullptr) return false;

    const FeatureRegistrationPara& p = featureRegistrationPara_;
    const float tol = p.trust_angle_tolerance;
    const int width = image_ != nullptr ? image_->width() : 0;
    const double left_previous = left->line_.angle();
    const double right_previous = right->line_.angle();
    const double pair_distance = boundingLineProperty_.verticalPairDistance_;
    const float wide = p.spacing_fraction * width;

    bool same_side = false;
    const double disparity =
        LineAngleComparator::calculate_vertical_disparity_difference(left_previous, right_previous, same_side);
    // Sides that agree well enough with each other are accepted without consulting the blob
    // angles, provided they stand farther apart than the blob lines or than the wide limit.
    if (!same_side && disparity < p.vertical_disparity_limit) {
        if (separation < pair_distance || wide < pair_distance) return true;
    }

    const float left_difference = geometric::fold_angle_difference(left_angle, static_cast<float>(left_previous));
    const float right_difference = geometric::fold_angle_difference(right_angle, static_cast<float>(right_previous));
    // Few blob lines close together give uncertain angles, so the tolerance rises to 3 tol, but
    // the sides must stand farther apart than the blob lines.
    if (n <= p.few_blob_lines && separation <= wide) {
        if (pair_distance <= separation && pair_distance <= wide) return false;
        return left_difference < 3.0f * tol && right_difference < 3.0f * tol;
    }
    return left_difference < 2.0f * tol && right_difference < 2.0f * tol && pair_distance > 0.5 * separation;
}

bool FeatureRegistration::can_provide_hor_boundingline_indicator(std::vector<GeolineBase>& lines,
                                                                 std::vector<double>& weights, float top_angle,
                                                                 float bottom_angle) const {
    if (boundingLineProperty_.horizontalIndices_.empty()) return false;
    const float tol = featureRegistrationPara_.trust_angle_tolerance;
    const double half_width = 0.5 * (image_ != nullptr ? image_->width() : 0);
    bool bounding = false;

    const BoundingLine* top = previous_line(BoundingLineProperty::TOP_SIDE);
    if (top != nullptr) {
        const double angle = top->line_.angle();
        if (LineAngleComparator::is_small_disparity(angle, top_angle, tol)) {
            append_side(*top, lines, weights);
            // An agreeing top side is appended in any case. It counts as binding for the solver
            // only if its angle passes the axis test or it is longer than half the page width.
            bounding = LineAngleComparator::is_near_coordinate_axes(top_angle, bottom_angle, angle,
                                                                    geometric::DIRECTION_HORIZONTAL) ||
                       top->segmentLength_ > half_width;
        }
    }

    const BoundingLine* bottom = previous_line(BoundingLineProperty::BOTTOM_SIDE);
    // With no bottom side appended, the top side, if it was appended, is still the last line, so
    // its own verdict is the answer. The same holds for the angle test below.
    if (bottom == nullptr) return bounding;
    const double angle = bottom->line_.angle();
    if (!LineAngleComparator::is_small_disparity(angle, bottom_angle, tol)) return bounding;
    append_side(*bottom, lines, weights);
    if (!LineAngleComparator::is_near_coordinate_axes(top_angle, bottom_angle, angle,
                                                      geometric::DIRECTION_HORIZONTAL) &&
        !(bottom->segmentLength_ > half_width)) {
        return bounding;
    }
    // Both sides are binding here, which also guarantees that top is not null. With a top of 900
    // and a bottom of 700 the swap puts the top last; equal lengths leave the bottom last.
    if (bounding && bottom->segmentLength_ < top->segmentLength_) swap_last_two(lines);
    return true;
}

bool FeatureRegistration::can_provide_ver_boundingline_indicator(std::vector<GeolineBase>& lines,
                                                                 std::vector<double>& weights, float left_angle,
                                                                 float right_angle, bool relaxed) const {
    if (boundingLineProperty_.verticalIndices_.empty()) return false;
    const float tol = featureRegistrationPara_.trust_angle_tolerance;
    // A side may differ by up to about 2 tol, or 10 tol when relaxed: with tol 1.5 that is 3 or
    // 15.
    auto qualifies = [tol, relaxed](const BoundingLine& side, float angle) {
        const double side_angle = side.line_.angle();
        return LineAngleComparator::is_small_disparity(side_angle, angle, 2.0f * tol) ||
               (relaxed && LineAngleComparator::is_small_disparity(side_angle, angle, 10.0f * tol));
    };

    const BoundingLine* left = previous_line(BoundingLineProperty::LEFT_SIDE);
    const bool left_appended = left != nullptr && qualifies(*left, left_angle);
    if (left_appended) append_side(*left, lines, weights);

    const BoundingLine* right = previous_line(BoundingLineProperty::RIGHT_SIDE);
    if (right == nullptr || !qualifies(*right, right_angle)) return left_appended;
    append_side(*right, lines, weights);
    // This order is the reverse of the horizontal one, as the shorter side ends the list: with a
    // left of 300 and a right of 500 the swap puts the left last. Equal lengths leave the right
    // last.
    if (left_appended && right->segmentLength_ > left->segmentLength_) swap_last_two(lines);
    return true;
}

bool FeatureRegistration::is_text_line_parallel(const std::vector<GeolineBase>& lines,
                                                const std::vector<std::pair<int, int>>& pairs, float& top_angle,
                                                float& bottom_angle, float& spacing) const {
    if (pairs.empty()) return false;
    auto spacing_of = [&lines](const std::pair<int, int>& pair) {
        return std::fabs(geometric::height_at_left_edge(lines[static_cast<std::size_t>(pair.first)]) -
                         geometric::height_at_left_edge(lines[static_cast<std::size_t>(pair.second)]));
    };
    std::pair<int, int> chosen = pairs.front();
    spacing = spacing_of(chosen);
    // The second pair wins only if it is wider both in index and in spacing. Given (2, 5) with
    // spacing 300 and (0, 7) with spacing 700, the second is chosen. Later pairs are not looked
    // at.
    if (pairs.size() > 1) {
        const std::pair<int, int>& second = pairs[1];
        const float second_spacing = spacing_of(second);
        if (std::abs(second.first - second.second) > std::abs(chosen.first - chosen.second) &&
            second_spacing > spacing) {
            chosen = second;
            spacing = second_spacing;
        }
    }
    // Position in the list stands for height on the page, so the lines must be ordered from top to
    // bottom. The outputs are filled even when the answer is false.
    const int upper = std::min(chosen.first, chosen.second);
    const int lower = std::max(chosen.first, chosen.second);
    top_angle = static_cast<float>(lines[static_cast<std::size_t>(upper)].angle());
    bottom_angle = static_cast<float>(lines[static_cast<std::size_t>(lower)].angle());
    const float disparity =
        featureRegistrationPara_.hybridProjectivePara_.projectiveRegistrationPara_.horizontal_angle_disparity;
    return !LineAngleComparator::is_large_disparity(top_angle, bottom_angle, disparity);
}

bool FeatureRegistration::is_blob_line_parallel(const std::vector<GeolineBase>& lines,
                                                const std::vector<std::pair<int, int>>& pairs, float& left_angle,
                                                float& right_angle, float& separation) {
    if (pairs.empty()) return false;
    const GeolineBase& first = lines[static_cast<std::size_t>(pairs.front().first)];
    const GeolineBase& second = lines[static_cast<std::size_t>(pairs.front().second)];
    left_angle = static_cast<float>(first.angle());
    right_angle = static_cast<float>(second.angle());
    geometric::VanishingPointInfo& current = currentVanishingPoints_.vertical_;
    const float disparity =
        featureRegistrationPara_.hybridProjectivePara_.projectiveRegistrationPara_.vertical_angle_disparity;

    // The sign tells which line stands farther right at the top edge; it is needed to name the
    // sides when the lines diverge.
    const float difference = geometric::abscissa_at_top_edge(first) - geometric::abscissa_at_top_edge(second);
    // A vanishing point already found also ends the test here, so a found record is never turned
    // into a parallel one by this method.
    if (LineAngleComparator::is_large_disparity(left_angle, right_angle, disparity) || current.found_) {
        separation = difference;
        // With the first line at 620 and the second at 140 the difference is 480, so the first is
        // the right one and the angles are swapped. On the parallel path below no swap takes
        // place, and left_angle remains that of the pair's first line.
        if (separation >= 0.0f) {
            std::swap(left_angle, right_angle);
        } else {
            separation = -separation;
        }
        return false;
    }

    separation = std::fabs(difference);
    const int width = image_ != nullptr ? image_->width() : 0;
    // Lines more than a tenth of the width apart are enough to set the direction by themselves:
    // more than 100 on a page 1000 wide.
    if (separation > 0.1 * width) {
        current.set_parallel((left_angle + right_angle) / 2.0f);
        return true;
    }
    // Closer lines are too weak to set a direction, so they merely confirm one that either
    // vertical record already holds, and that record is left as it is.
    if (current.has_one_flag() || secondaryVanishingPoints_.vertical_.has_one_flag()) return true;
    const BoundingLineProperty& property = boundingLineProperty_;
    // With no vertical flag at all, one vertical side beside two horizontal ones supplies the
    // direction by its own angle, and the blob angles are not used for it.
    if (property.verticalIndices_.size() == 1 && property.horizontalIndices_.size() == 2) {
        const int index = property.verticalIndices_.front();
        if (index >= 0 && index < static_cast<int>(boundingLines_.size())) {
            current.set_parallel(static_cast<float>(boundingLines_[static_cast<std::size_t>(index)].line_.angle()));
            return true;
        }
    }
    return false;
}

bool FeatureRegistration::is_margin_line_parallel(const std::vector<GeolineBase>& lines,
                                                  const std::vector<double>& weights) {
    // Weights and positions are matched by index, so a differing count cannot be used.
    if (lines.size() < 2 || weights.size() != lines.size()) return false;
    const int half_height = (image_ != nullptr ? image_->height() : 0) / 2;
    std::vector<double> positions;
    positions.reserve(lines.size());
    for (const GeolineBase& line : lines) {
        // Solves a x + b y + c = 0 for x at half the page height. With a = 1, b = 0.1, c = -200
        // and a height of 1000, x is -(0.1 * 500 - 200) = 150. A margin line must not be
        // horizontal, since a would then be 0.
        positions.push_back(static_cast<float>(-(line.b * static_cast<float>(half_height) + line.c) / line.a));
    }
    std::vector<std::pair<int, int>> pairs;
    geometric::PrioritySelector(10).obtain_uniform_priority_array(weights, positions, pairs);
    if (pairs.empty()) return false;
    const GeolineBase& first = lines[static_cast<std::size_t>(pairs.front().first)];
    const GeolineBase& second = lines[static_cast<std::size_t>(pairs.front().second)];
    const float disparity =
        featureRegistrationPara_.hybridProjectivePara_.projectiveRegistrationPara_.vertical_angle_disparity;
    // The vertical record is written only after this test, so every false answer leaves it
    // unchanged.
    if (LineAngleComparator::is_large_disparity(first, second, disparity)) return false;
    currentVanishingPoints_.vertical_.set_parallel(static_cast<float>((first.angle() + second.angle()) / 2.0));
    return true;
}

}  // namespace hybrid
