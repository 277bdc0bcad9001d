/*
 * Finds the four border lines of a page among contour points. Each point votes for the lines
 * through it in a table of distance (rho) rows and angle columns, both measured from the image
 * centre. get_bounding_lines takes the strongest cell, looks for a parallel partner, then repeats
 * both steps around the perpendicular direction. Each chosen cell is only a coarse line:
 * evalute_selected_hough_line replaces it with a fit to the largest connected group of points near
 * it and derives length and end points from that group. The sine and cosine tables and the bin
 * counts are set up once in the constructor, and the later steps rely on them.
 */
#include "geometric/lines/hough_transform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/image/geometricexception.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/lines/bounding_line_judger.h"
#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/lines/lines_messages.h"
#include "geometric/primitives/angle_and_area.h"
#include "geometric/primitives/geoline_base_points.h"
#include "geometric/primitives/int_conversion.h"
#include "geometric/primitives/line_fitting.h"
#include "geometric/primitives/mean_and_deviation.h"

namespace geometric {

namespace {

// Sum of the perpendicular distances of the points to line.
double fit_error(const GeolineBase& line, const std::vector<Geocoordinate<double>>& points) {
    double sum = 0.0;
    for (const Geocoordinate<double>& p : points) sum += line.distance_to_point(p.x, p.y);
    return sum;
}

// Values above mean + 3s become 1, below mean - 3s 0, others are mapped linearly between;
// all become 1 / n when the sample deviation s vanishes.
void normalise(std::vector<double>& values) {
    double mean = 0.0, deviation = 0.0;
    calculate_mean_and_deviation(values.begin(), values.end(), mean, deviation);
    const double n = static_cast<double>(values.size());
    for (double& v : values) {
        if (deviation <= DBL_EPSILON) {
            v = 1.0 / n;
        } else if (v > mean + 3.0 * deviation) {
            v = 1.0;
        } else if (v < mean - 3.0 * deviation) {
            v = 0.0;
        } else {
            // The mean maps to 0.5 and three deviations either way to 1 and 0: with mean 10 and
            // deviation 2, a value of 13 becomes 0.75. This puts votes and pixel distances on one
            // scale so that they can be added.
            v = (v - mean) / (3.0 * deviation) * 0.5 + 0.5;
        }
    }
}

// Share of a vote count, rounded down: 301 votes at ratio 0.5 give 150. The negated test sends NaN
// to 0 along with negative products, and the upper limit keeps the final cast within the range of
// the type.
std::uint32_t vote_threshold(std::uint32_t votes, float ratio) {
    const float product = static_cast<float>(votes) * ratio;
    if (!(product > 0.0f)) return 0;
    if (product >= 4294967295.0f) return UINT32_MAX;
    return static_cast<std::uint32_t>(product);
}

}  // namespace

HoughTransform::HoughTransform(int width, int height) : HoughTransform(width, height, HoughTransformPara()) {}

HoughTransform::HoughTransform(int width, int height, const HoughTransformPara& para)
    : para_(para),
      rhoBins_(0),
      angleCols_(0),
      halfDiagonal_(0.0f),
      angleStepRadians_(0.0),
      width_(width),
      height_(height),
      image_(nullptr) {
    initialize_hough_table();
}

HoughTransform::HoughTransform(common::Image* image)
    : HoughTransform(image != nullptr ? image->width() : 0, image != nullptr ? image->height() : 0) {
    // The delegated constructor has already run with a 0 x 0 size when a null image is reported
    // here, which is why the initialiser list tests the pointer as well.
    if (image == nullptr) throw Geometricexception(lines_messages::kImageMissing);
    // The image is only pointed to and is read later by set_up_accumulator_map(accumulator), so it
    // must stay alive until then.
    image_ = image;
}

HoughTransform::~HoughTransform() = default;

// Columns cover the half circle in steps of angle_step degrees, so a step of 0.5 gives 360. Rows
// are one pixel of rho apart: a 600 x 400 image has halfDiagonal_ 424.26 and 848 rows. The longer
// side is used for both directions, so no point inside the image lies farther from the centre than
// halfDiagonal_. At least one column is kept because peak divides by the column count.
void HoughTransform::initialize_hough_table() {
    angleStepRadians_ = para_.angle_step * 0.017453292519943295;
    angleCols_ = std::max(1, truncate_to_int(180.0f / para_.angle_step));
    halfDiagonal_ = static_cast<float>(std::sqrt(2.0) * std::max(width_, height_) * 0.5);
    rhoBins_ = std::max(0, 2 * truncate_to_int(std::floor(static_cast<double>(halfDiagonal_) + 0.5)));
    sinTable_.resize(angleCols_);
    cosTable_.resize(angleCols_);
    for (int t = 0; t < angleCols_; ++t) {
        sinTable_[t] = std::sin(t * angleStepRadians_);
        cosTable_[t] = std::cos(t * angleStepRadians_);
    }
}

// Coordinates without a counterpart in the other list are ignored.
std::size_t HoughTransform::point_count(const std::vector<int>& xs, const std::vector<int>& ys) {
    return std::min(xs.size(), ys.size());
}

// Expects coordinates relative to the image centre, with the first safe points known to hit a
// valid row at every angle; they are counted without a range check, so a wrong split would write
// outside the block. A point's row is rho + halfDiagonal_ + 0.5 cut to an integer: with
// halfDiagonal_ 424.26, a rho of 100 falls into row 524.
void HoughTransform::vote(const std::vector<float>& xcs, const std::vector<float>& ycs, std::size_t safe,
                          Accumulator& accumulator) const {
    // Columns are voted a block at a time into a column-major buffer, so that the votes of
    // one column fall into one short row that stays in cache, then copied into the
    // accumulator a cache line of columns at a time.
    constexpr int kBlock = 16;
    const int columns = angleCols_;
    const int bins = rhoBins_;
    const double half_diagonal = halfDiagonal_;
    const std::size_t n = xcs.size();
    std::vector<std::uint32_t> block(static_cast<std::size_t>(kBlock) * bins);
    for (int first = 0; first < columns; first += kBlock) {
        const int width = std::min(kBlock, columns - first);
        // The block is reused for each group of columns, so counts of the previous group have to
        // be cleared.
        std::fill(block.begin(), block.end(), 0u);
        // Four columns per pass over the points: neighbouring contour points often fall into
        // the same bin, and four independent counters keep those increments from waiting on
        // one another.
        int k = 0;
        for (; k + 4 <= width; k += 4) {
            const double s0 = sinTable_[first + k], c0 = cosTable_[first + k];
            const double s1 = sinTable_[first + k + 1], c1 = cosTable_[first + k + 1];
            const double s2 = sinTable_[first + k + 2], c2 = cosTable_[first + k + 2];
            const double s3 = sinTable_[first + k + 3], c3 = cosTable_[first + k + 3];
            std::uint32_t* cells0 = block.data() + static_cast<std::size_t>(k) * bins;
            std::uint32_t* cells1 = cells0 + bins;
            std::uint32_t* cells2 = cells1 + bins;
            std::uint32_t* cells3 = cells2 + bins;
            for (std::size_t i = 0; i < safe; ++i) {
                const double xc = xcs[i];
                const double yc = ycs[i];
                ++cells0[static_cast<int>((yc * s0 + xc * c0) + half_diagonal + 0.5)];
                ++cells1[static_cast<int>((yc * s1 + xc * c1) + half_diagonal + 0.5)];
                ++cells2[static_cast<int>((yc * s2 + xc * c2) + half_diagonal + 0.5)];
                ++cells3[static_cast<int>((yc * s3 + xc * c3) + half_diagonal + 0.5)];
            }
        }
        // Columns left over when the block width is no multiple of four: a width of 10 leaves two
        // for this loop.
        for (; k < width; ++k) {
            const double sine = sinTable_[first + k];
            const double cosine = cosTable_[first + k];
            std::uint32_t* cells = block.data() + static_cast<std::size_t>(k) * bins;
            for (std::size_t i = 0; i < safe; ++i) {
                const double rho = ycs[i] * sine + xcs[i] * cosine;
                ++cells[static_cast<int>(rho + half_diagonal + 0.5)];
            }
        }
        for (k = 0; k < width; ++k) {
            const double sine = sinTable_[first + k];
            const double cosine = cosTable_[first + k];
            std::uint32_t* cells = block.data() + static_cast<std::size_t>(k) * bins;
            for (std::size_t i = safe; i < n; ++i) {
                const double rho = ycs[i] * sine + xcs[i] * cosine;
                const double bin = rho + half_diagonal + 0.5;
                // The cast cuts towards zero, so values between -1 and 0 still count for row 0;
                // anything at or past bins would land in the next column or behind the buffer.
                if (bin <= -1.0 || bin >= bins) continue;
                ++cells[static_cast<int>(bin)];
            }
        }
        for (int r = 0; r < bins; ++r) {
            std::uint32_t* row = accumulator.data() + static_cast<std::size_t>(r) * columns + first;
            // Cells are assigned, not added to. Each column belongs to exactly one block, so
            // nothing already counted is lost.
            for (int k = 0; k < width; ++k) row[k] = block[static_cast<std::size_t>(k) * bins + r];
        }
    }
}

void HoughTransform::set_up_accumulator_map(const std::vector<int>& xs, const std::vector<int>& ys,
                                            Accumulator& accumulator) const {
    accumulator.assign(static_cast<std::size_t>(rhoBins_) * angleCols_, 0u);
    const float half_width = static_cast<float>(width_) * 0.5f;
    const float half_height = static_cast<float>(height_) * 0.5f;
    const double half_diagonal = halfDiagonal_;
    // Points inside the image come first when their rho can never reach past the last bin
    // (|rho| is at most their distance from the centre); only points near the corners of a
    // nearly square image may, and their votes are checked one by one.
    const std::size_t n = point_count(xs, ys);
    std::vector<float> xcs, ycs, edge_xcs, edge_ycs;
    xcs.reserve(n);
    ycs.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int x = xs[i];
        const int y = ys[i];
        if (!is_inside(x, y)) continue;
        const float xc = static_cast<float>(x) - half_width;
        const float yc = static_cast<float>(y) - half_height;
        // The small surplus absorbs rounding in the later rho sums. For 600 x 600 the limit on
        // reach is about 423.24, so the corner point at 424.26 goes to the checked list; for 600 x
        // 400 the farthest corner is only about 360.6 away and every point takes the fast path.
        const double reach = std::sqrt(static_cast<double>(xc) * xc + static_cast<double>(yc) * yc) + 1e-6;
        if (half_diagonal + 0.5 + reach < rhoBins_) {
            xcs.push_back(xc);
            ycs.push_back(yc);
        } else {
            edge_xcs.push_back(xc);
            edge_ycs.push_back(yc);
        }
    }
    // The count has to be taken before the edge points are appended, since vote treats everything
    // after it as needing a check.
    const std::size_t safe = xcs.size();
    xcs.insert(xcs.end(), edge_xcs.begin(), edge_xcs.end());
    ycs.insert(ycs.end(), edge_ycs.begin(), edge_ycs.end());
    vote(xcs, ycs, safe, accumulator);
    if (para_.smoothing != 0) smooth_accumulator_map(accumulator);
}

// Gathers the set pixels of the stored image and votes with them. Without an image there are no
// points and the table comes out all zero.
void HoughTransform::set_up_accumulator_map(Accumulator& accumulator) const {
    std::vector<int> xs, ys;
    if (image_ != nullptr) {
        // The image is clipped to the size the table was built for, and a smaller image is not
        // read past its end.
        const int width = std::min(width_, image_->width());
        const int height = std::min(height_, image_->height());
        const bool binary = image_->image_type() == common::IMAGE_BINARY;
        for (int y = 0; y < height; ++y) {
            if (binary) {
                const unsigned char* row = image_->row(y);
                const int offset = image_->bit_offset();
                for (int x = 0; x < width; ++x) {
                    const int bit = x + offset;
                    // Pixels are packed with the leftmost in the highest bit: x = 3 with offset 2
                    // is bit 5 of the first byte, reached by a shift of 2.
                    if ((row[bit >> 3] >> (7 - (bit & 7))) & 1) {
                        xs.push_back(x);
                        ys.push_back(y);
                    }
                }
            } else {
                for (int x = 0; x < width; ++x) {
                    if (image_->get_pixel(x, y) == 1) {
                        xs.push_back(x);
                        ys.push_back(y);
                    }
                }
            }
        }
    }
    set_up_accumulator_map(xs, ys, accumulator);
}

// Averages each cell with its neighbours in rho, rounding down. It works in place from the top, so
// the row above is already smoothed while the row below still holds raw votes; another order would
// give other peaks. The first and last rows lack a neighbour and stay as they are.
void HoughTransform::smooth_accumulator_map(Accumulator& accumulator) const {
    if (rhoBins_ < 3) return;
    const std::size_t columns = static_cast<std::size_t>(angleCols_);
    for (int r = 1; r <= rhoBins_ - 2; ++r) {
        std::uint32_t* row = accumulator.data() + static_cast<std::size_t>(r) * columns;
        const std::uint32_t* above = row - columns;
        const std::uint32_t* below = row + columns;
        for (std::size_t t = 0; t < columns; ++t) row[t] = (above[t] + row[t] + below[t]) / 3u;
    }
}

// Takes the first cell with the largest count in row order, so a tie goes to the smaller rho, then
// the smaller column. With 180 columns, cell 1000 is row 5, column 100. An empty table gives zero
// votes at row 0, column 0.
void HoughTransform::peak(const Accumulator& accumulator, int& r, int& t, std::uint32_t& votes) const {
    std::size_t best = 0;
    votes = 0;
    for (std::size_t k = 0; k < accumulator.size(); ++k) {
        if (k == 0 || accumulator[k] > votes) {
            votes = accumulator[k];
            best = k;
        }
    }
    r = static_cast<int>(best / static_cast<std::size_t>(angleCols_));
    t = static_cast<int>(best % static_cast<std::size_t>(angleCols_));
}

// Searches only the given column ranges, both ends included. When no cell there has a vote, votes
// is 0 and r and t keep their old values, so callers must test votes first.
void HoughTransform::peak(const Accumulator& accumulator, const std::vector<int>& starts, const std::vector<int>& ends,
                          int& r, int& t, std::uint32_t& votes) const {
    votes = 0;
    for (int rho = 0; rho < rhoBins_; ++rho) {
        const std::uint32_t* row = accumulator.data() + static_cast<std::size_t>(rho) * angleCols_;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            for (int column = starts[k]; column <= ends[k]; ++column) {
                if (row[column] > votes) {
                    votes = row[column];
                    r = rho;
                    t = column;
                }
            }
        }
    }
}

// Solves x cos + y sin = rho, in centred coordinates, for the two points where the line meets
// opposite image edges. A horizontal column is divided by the sine and any other by the cosine, so
// is_horizontal_column must not accept a column whose sine vanishes. For 600 x 400 with sine 1 and
// cosine 0, row 300 means rho = 300 - 424 = -124 and y = 76 at both ends. The ends are not clipped
// and may lie outside the image.
bool HoughTransform::supporting_double_end_line(int r, int t, int& x1, int& y1, int& x2, int& y2) const {
    const double rho = r - rhoBins_ / 2;
    const double sine = sinTable_[t];
    const double cosine = cosTable_[t];
    if (is_horizontal_column(t)) {
        x1 = 0;
        x2 = width_;
        y1 = truncate_to_int((rho - cosine * (x1 - width_ * 0.5)) / sine + height_ * 0.5);
        y2 = truncate_to_int((rho - cosine * (x2 - width_ * 0.5)) / sine + height_ * 0.5);
        return true;
    }
    y1 = 0;
    y2 = height_;
    x1 = truncate_to_int((rho - sine * (y1 - height_ / 2)) / cosine + width_ * 0.5);
    x2 = truncate_to_int((rho - sine * (y2 - height_ / 2)) / cosine + width_ * 0.5);
    return false;
}

void HoughTransform::estimate_double_end_line(int r, int t, LineEnds& ends) const {
    supporting_double_end_line(r, t, ends.first.x, ends.first.y, ends.second.x, ends.second.y);
}

void HoughTransform::estimate_double_end_line(int r, int t, std::vector<LineEnds>& ends) const {
    LineEnds line;
    estimate_double_end_line(r, t, line);
    ends.push_back(line);
}

// Appends the column ranges within half columns of centre. Angles repeat after 180 degrees, so a
// window that leaves the table on one side re-enters on the other: with 180 columns and half 10,
// centre 5 gives 0..15 and 175..179, and centre 175 gives 165..179 and 0..5. The lists are not
// cleared, so they should arrive empty.
void HoughTransform::obtain_angle_search_range(int centre, int half, std::vector<int>& starts,
                                               std::vector<int>& ends) const {
    const int columns = angleCols_;
    half = std::max(half, 0);
    // A window as wide as the table becomes a single range; split in two, its parts could overlap
    // and a column would be searched twice.
    if (2 * half + 1 >= columns) {
        starts.push_back(0);
        ends.push_back(columns - 1);
        return;
    }
    const int lo = centre - half;
    const int hi = centre + half;
    if (lo < 0) {
        starts.push_back(0);
        ends.push_back(hi);
        starts.push_back(lo + columns);
        ends.push_back(columns - 1);
    } else if (hi < columns) {
        starts.push_back(lo);
        ends.push_back(hi);
    } else {
        starts.push_back(lo);
        ends.push_back(columns - 1);
        starts.push_back(0);
        ends.push_back(hi - columns);
    }
}

// Looks for a partner with a vote threshold derived from the first line's votes and halves it
// after each failed try: 301 votes at ratio 0.5 give 150, then 75, then 37. Strong partners are
// thus considered before weak ones are let in. The partner outputs are set only on success.
bool HoughTransform::select_hough_line_same_direction(const Accumulator& accumulator, const LineEnds& line, int t,
                                                      std::uint32_t votes, bool horizontal, LineEnds& partner,
                                                      int& partner_r, int& partner_t) const {
    const int half = horizontal ? para_.horizontal_angle_range : para_.vertical_angle_range;
    std::vector<int> starts, ends;
    obtain_angle_search_range(t, half, starts, ends);
    std::uint32_t threshold = vote_threshold(votes, para_.partner_vote_ratio);
    for (int tries = 0; tries < para_.vote_threshold_tries; ++tries) {
        if (perform_parallel_line_selection(accumulator, line, starts, ends, threshold, half, horizontal, partner,
                                            partner_r, partner_t))
            return true;
        threshold >>= 1;
    }
    return false;
}

bool HoughTransform::perform_parallel_line_selection(const Accumulator& accumulator, const LineEnds& line,
                                                     const std::vector<int>& starts, const std::vector<int>& ends,
                                                     std::uint32_t threshold, int half, bool horizontal,
                                                     LineEnds& partner, int& partner_r, int& partner_t) const {
    std::vector<std::uint32_t> votes;
    std::vector<LineEnds> lines;
    std::vector<int> rs, ts;
    if (!collect_parallel_lines(accumulator, starts, ends, threshold, votes, lines, rs, ts)) return false;
    int index = -1;
    if (!select_best_parallel_line(line, votes, lines, half, horizontal, index)) return false;
    partner = lines[index];
    partner_r = rs[index];
    partner_t = ts[index];
    return true;
}

// Every cell that reaches the threshold becomes a candidate, including neighbouring cells that
// describe nearly the same line. The four lists grow together, so one index refers to the same
// candidate in all of them.
bool HoughTransform::collect_parallel_lines(const Accumulator& accumulator, const std::vector<int>& starts,
                                            const std::vector<int>& ends, std::uint32_t threshold,
                                            std::vector<std::uint32_t>& votes, std::vector<LineEnds>& lines,
                                            std::vector<int>& rs, std::vector<int>& ts) const {
    const std::size_t before = votes.size();
    for (int rho = 0; rho < rhoBins_; ++rho) {
        const std::uint32_t* row = accumulator.data() + static_cast<std::size_t>(rho) * angleCols_;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            for (int column = starts[k]; column <= ends[k]; ++column) {
                if (row[column] < threshold) continue;
                votes.push_back(row[column]);
                estimate_double_end_line(rho, column, lines);
                rs.push_back(rho);
                ts.push_back(column);
            }
        }
    }
    return votes.size() > before;
}

bool HoughTransform::select_best_parallel_line(const LineEnds& line, const std::vector<std::uint32_t>& votes,
                                               const std::vector<LineEnds>& candidates, int half, bool horizontal,
                                               int& index) const {
    // The scores are computed on shortened lists, and qualified leads back to the original
    // positions: if only candidates 1 and 3 pass, a best position of 1 means candidate 3.
    std::vector<int> qualified;
    std::vector<double> qualified_votes, distances;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        double distance = 0.0;
        bool positive_side = false;
        if (!is_parallel_line_qualified(line, candidates[k], half, horizontal, distance, positive_side)) continue;
        qualified.push_back(static_cast<int>(k));
        qualified_votes.push_back(static_cast<double>(votes[k]));
        distances.push_back(distance);
    }
    if (qualified.empty()) return false;
    const int best = obtain_best_parallel_line_index(qualified_votes, distances);
    if (best < 0) return false;
    index = qualified[best];
    return true;
}

bool HoughTransform::is_parallel_line_qualified(const LineEnds& line, const LineEnds& candidate, int half,
                                                bool horizontal, double& distance, bool& positive_side) const {
    const auto as_float = [](const Geocoordinate<int>& p) {
        return Geocoordinate<float>(static_cast<float>(p.x), static_cast<float>(p.y));
    };
    GeolineBasePoints<float> first, second;
    first.use_two_points(as_float(line.first), as_float(line.second));
    second.use_two_points(as_float(candidate.first), as_float(candidate.second));
    // half is counted in columns; its angle is half columns of angle_step degrees.
    const double tolerance = half * static_cast<double>(para_.angle_step);
    if (folded_angle_difference(first.angle(), second.angle()) > tolerance) return false;

    // The distance is measured at the middle of the candidate, so a slight tilt against the line
    // does not favour either of its ends.
    const float mx = static_cast<float>(candidate.first.x + candidate.second.x) * 0.5f;
    const float my = static_cast<float>(candidate.first.y + candidate.second.y) * 0.5f;
    const double signed_value = first.a * mx + first.b * my + first.c;
    positive_side = signed_value > 0.0;
    distance = first.distance_to_point(mx, my);
    // Horizontal lines are separated along the height, vertical ones along the width: a ratio of
    // 0.3 on a height of 400 asks for 120 pixels. With a positive ratio this also rejects cells
    // next to the line's own, which pass the angle test at almost no distance.
    const float minimum = para_.min_partner_distance_ratio * static_cast<float>(horizontal ? height_ : width_);
    return distance >= minimum;
}

// Weighs many votes against a large distance from the first line. With distance_weight 0.4,
// normalised votes of 0.75 and a normalised distance of 0.5 score 0.65. The first of equal scores
// wins, and -1 is returned when no score is above zero.
int HoughTransform::obtain_best_parallel_line_index(const std::vector<double>& votes,
                                                    const std::vector<double>& distances) const {
    // A single candidate needs no comparison, and one value has no sample deviation to normalise
    // by.
    if (votes.size() == 1) return 0;
    std::vector<double> v = votes, d = distances;
    normalise(v);
    normalise(d);
    const float vote_weight = 1.0f - para_.distance_weight;
    int best = -1;
    double best_score = 0.0;
    for (std::size_t k = 0; k < v.size(); ++k) {
        const double score = v[k] * vote_weight + d[k] * para_.distance_weight;
        if (score > best_score) {
            best_score = score;
            best = static_cast<int>(k);
        }
    }
    return best;
}

// Replaces a coarse table line by one fitted to the points near it. Points are first limited to a
// band around the line, then to the largest connected group within the band, so that stray points
// elsewhere along the line do not bend the fit. Returns false, with the outputs untouched, when
// the band is empty.
bool HoughTransform::obtain_largest_segment_around_selected_hough_line(const std::vector<int>& xs,
                                                                       const std::vector<int>& ys, const LineEnds& ends,
                                                                       int r, int t, bool horizontal, GeolineBase& line,
                                                                       Geobox<int>& box, bool& continuous) const {
    const int d = para_.band_half_width;
    // A cheap range test on one axis, taken from the coarse end points, comes before the exact
    // distance test below.
    const int low = horizontal ? std::min(ends.first.y, ends.second.y) - d : std::min(ends.first.x, ends.second.x) - d;
    const int high = horizontal ? std::max(ends.first.y, ends.second.y) + d : std::max(ends.first.x, ends.second.x) + d;
    const float half_width = static_cast<float>(width_) * 0.5f;
    const float half_height = static_cast<float>(height_) * 0.5f;
    const double cosine = cosTable_[t];
    const double sine = sinTable_[t];

    std::vector<int> band_xs, band_ys;
    const std::size_t n = point_count(xs, ys);
    for (std::size_t i = 0; i < n; ++i) {
        if (!is_inside(xs[i], ys[i])) continue;
        const int across = horizontal ? ys[i] : xs[i];
        if (across < low || across > high) continue;
        const float xc = static_cast<float>(xs[i]) - half_width;
        const float yc = static_cast<float>(ys[i]) - half_height;
        // The same offset as in vote, so for rows above 0 a point that voted for this cell is half
        // a pixel or less from it.
        const double from_line = xc * cosine + yc * sine + static_cast<double>(halfDiagonal_) - r;
        if (static_cast<float>(std::fabs(from_line)) > static_cast<float>(d)) continue;
        band_xs.push_back(xs[i]);
        band_ys.push_back(ys[i]);
    }
    if (band_xs.empty()) return false;

    ConnectedComponentCalculator calculator;
    std::vector<int> blob_xs, blob_ys;
    Geobox<int> blob_box;
    const int count = calculator.calculate_largest_blob_bounding_box(band_xs, band_ys, blob_box, blob_xs, blob_ys);
    const double share = static_cast<double>(count) / static_cast<double>(band_xs.size());
    // The line counts as continuous when its largest group holds at least 0.6 of the band: 500 of
    // 800 points do, 400 do not.
    continuous = !(static_cast<float>(share) < 0.6f);
    box = blob_box;

    std::vector<Geocoordinate<double>> points(blob_xs.size());
    for (std::size_t i = 0; i < blob_xs.size(); ++i) points[i] = Geocoordinate<double>(blob_xs[i], blob_ys[i]);
    GeolineAdaptiveLeastSquare direct;
    direct.perform_adaptive_fitting(points, true, 0.01);
    if (horizontal) {
        line = direct;
        return true;
    }

    // A steep line is badly described as y depending on x, so the points are fitted a second time
    // with the axes exchanged, where the same line is shallow.
    std::vector<Geocoordinate<double>> swapped(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) swapped[i] = Geocoordinate<double>(points[i].y, points[i].x);
    GeolineAdaptiveLeastSquare transposed;
    transposed.perform_adaptive_fitting(swapped, true, 0.01);
    // a'y + b'x + c' = 0 back in (x, y); a fit of exactly constant x (a' = 0) is the
    // vertical line itself.
    GeolineBase turned;
    if (std::fabs(transposed.a) <= DBL_EPSILON) {
        turned = GeolineBase(1.0, 0.0, transposed.c / transposed.b);
    } else {
        // Solves for y so that b is -1. For example a' = 0.1, b' = -1, c' = 50, which is x = 0.1y
        // + 50, becomes 10x - y - 500 = 0.
        turned = GeolineBase(transposed.b / -transposed.a, -1.0, transposed.c / -transposed.a);
    }
    // The direct fit wins only when the transposed fit's error is strictly larger.
    if (fit_error(turned, points) > fit_error(direct, points)) {
        line = direct;
    } else {
        line = turned;
    }
    return true;
}

// Fits the line for a chosen cell and accepts it if its segment is long enough. The fitted line
// and its length are stored before the length test, so a line rejected as too short still carries
// them; get_bounding_lines uses this when it collects candidates.
bool HoughTransform::evalute_selected_hough_line(const std::vector<int>& xs, const std::vector<int>& ys,
                                                 const LineEnds& ends, int r, int t, bool horizontal,
                                                 BoundingLine& line, const BoundingLine* reference) const {
    GeolineBase fitted;
    Geobox<int> box;
    bool continuous = true;
    if (!obtain_largest_segment_around_selected_hough_line(xs, ys, ends, r, t, horizontal, fitted, box, continuous))
        return false;
    line.line_ = fitted;
    line.segmentLength_ = box.diagonal();
    // A partner is measured against the first line of its pair, not against the image side: with
    // ratio 0.3 and a first segment of 500, it needs 150.
    const int length = reference != nullptr ? reference->segmentLength_ : (horizontal ? width_ : height_);
    const int minimum = truncate_to_int(para_.min_segment_ratio * static_cast<float>(length));
    if (line.segmentLength_ < minimum) return false;

    line.continuous_ = continuous;
    const float min_x = static_cast<float>(box.minX_), max_x = static_cast<float>(box.maxX_);
    const float min_y = static_cast<float>(box.minY_), max_y = static_cast<float>(box.maxY_);
    // The end points are corners of the group's bounding box, and the angle tells which diagonal
    // the line follows. Up to 90 degrees y grows with x; beyond that it falls, and the order is
    // chosen so that horizontal lines run rightwards and the others downwards.
    if (fitted.angle() <= 90.0) {
        line.firstEndPoint_ = Geocoordinate<float>(min_x, min_y);
        line.secondEndPoint_ = Geocoordinate<float>(max_x, max_y);
    } else if (horizontal) {
        line.firstEndPoint_ = Geocoordinate<float>(min_x, max_y);
        line.secondEndPoint_ = Geocoordinate<float>(max_x, min_y);
    } else {
        line.firstEndPoint_ = Geocoordinate<float>(max_x, min_y);
        line.secondEndPoint_ = Geocoordinate<float>(min_x, max_y);
    }
    return true;
}

// Returns true only when all four lines are accepted and their segments together cover enough of
// the perimeter. The accepted lines are handed to the judger along with lines, which is not
// cleared here and whose whole content enters the length sum, so it should arrive empty. A failure
// before the fourth line is sought, or a fourth line the judger refuses, returns false without
// touching candidates.
bool HoughTransform::get_bounding_lines(const std::vector<int>& xs, const std::vector<int>& ys,
                                        std::vector<BoundingLine>& lines, std::vector<BoundingLine>& candidates,
                                        bool& horizontal) {
    std::size_t inside = 0;
    const std::size_t n = point_count(xs, ys);
    // Counting stops at ten, as more points do not change the decision.
    for (std::size_t i = 0; i < n && inside < 10; ++i) inside += is_inside(xs[i], ys[i]) ? 1 : 0;
    if (inside < 10) return false;

    Accumulator accumulator;
    set_up_accumulator_map(xs, ys, accumulator);
    int r1 = 0, t1 = 0;
    std::uint32_t n1 = 0;
    peak(accumulator, r1, t1, n1);
    if (n1 == 0) return false;
    LineEnds e1;
    const bool h1 = supporting_double_end_line(r1, t1, e1.first.x, e1.first.y, e1.second.x, e1.second.y);
    horizontal = h1;

    BoundingLineJudger judger(width_, height_);
    BoundingLine l1, l2, l3, l4;
    if (!evalute_selected_hough_line(xs, ys, e1, r1, t1, h1, l1, nullptr)) return false;
    if (!judger.formulateBoundingLine(lines, l1, h1)) return false;

    LineEnds e2;
    int r2 = 0, t2 = 0;
    if (!select_hough_line_same_direction(accumulator, e1, t1, n1, h1, e2, r2, t2)) return false;
    if (!evalute_selected_hough_line(xs, ys, e2, r2, t2, h1, l2, &l1)) return false;
    if (!judger.formulateBoundingLine(lines, l2, h1)) return false;

    // Half the columns are 90 degrees. Adding or subtracting them, whichever stays inside the
    // table, gives the same perpendicular direction: with 180 columns, 20 leads to 110 and 100 to
    // 10.
    const int quarter = angleCols_ / 2;
    std::vector<int> starts, ends;
    obtain_angle_search_range(t1 < quarter ? t1 + quarter : t1 - quarter, para_.vertical_angle_range, starts, ends);
    int r3 = 0, t3 = 0;
    std::uint32_t n3 = 0;
    peak(accumulator, starts, ends, r3, t3, n3);
    if (n3 == 0) return false;
    LineEnds e3;
    estimate_double_end_line(r3, t3, e3);
    // The second pair takes the opposite kind by construction; the cell found for it is not asked
    // again.
    const bool h3 = !h1;
    if (!evalute_selected_hough_line(xs, ys, e3, r3, t3, h3, l3, nullptr)) return false;
    if (!judger.formulateBoundingLine(lines, l3, h3)) return false;

    LineEnds e4;
    int r4 = 0, t4 = 0;
    if (select_hough_line_same_direction(accumulator, e3, t3, n3, h3, e4, r4, t4) &&
        evalute_selected_hough_line(xs, ys, e4, r4, t4, h3, l4, &l3)) {
        if (!judger.formulateBoundingLine(lines, l4, h3)) return false;
        // For 600 x 400 and a coverage of 0.5, the segments must add up to at least 1000 pixels.
        const float perimeter = static_cast<float>(2 * (width_ + height_)) * para_.perimeter_coverage;
        if (static_cast<float>(BoundingLinesOperator::obtainSegmentLenSum(lines)) >= perimeter) return true;
    }

    BoundingLine* found[] = {&l1, &l2, &l3, &l4};
    const bool directions[] = {h1, h1, h3, h3};
    for (int k = 0; k < 4; ++k) {
        // Reached when the fourth line was missing or too short, or the total length was too
        // small. l4 may still be as constructed if no partner was found, hence the test for an
        // empty line.
        if (!found[k]->line_.is_empty()) judger.formulateBoundingLine(candidates, *found[k], directions[k]);
    }
    return false;
}

}  // namespace geometric
