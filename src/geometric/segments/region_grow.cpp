#include "geometric/segments/region_grow.h"

#include <cmath>
#include <limits>

#include "geometric/segments/level_line_angles.h"

namespace geometric {

RegionGrow::RegionGrow(const ImageObject<double>& angles, const ImageObject<unsigned char>& used, double prec,
                       AngleField* field)
    : angles_(angles), field_(field), used_(used), prec_(prec) {}

bool RegionGrow::is_angle_aligned(int x, int y, double theta, double prec) const {
    return is_aligned_angle(angles_.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), theta, prec);
}

namespace {

// The approximate cosines and sines work in steps of pi / 128: the step as a 32-bit head,
// whose products with the step counts of angles in [-4, 4] are exact, and the rest.
constexpr int kSteps = 256;
constexpr double kStepsPerRadian = 40.74366543152521;
constexpr double kStepHead = 0.024543692605220713;
constexpr double kStepTail = 9.495469541415925e-13;
// Bound on |approximate_unit_vector - the library's cos and sin| for each component: the
// table's own error and the rounding of the reduction, the polynomials and the rotation
// come to about 1e-15, the Taylor remainders to far less.
constexpr double kTermError = 1e-14;

// Cosines and sines of the kSteps multiples of the step, filled on first use.
struct StepTable {
    StepTable() {
        for (int j = 0; j < kSteps; ++j) {
            const double angle = j * (kStepHead + kStepTail);
            values[2 * j] = std::cos(angle);
            values[2 * j + 1] = std::sin(angle);
        }
    }
    double values[2 * kSteps];
};

const double* step_table() {
    static const StepTable table;
    return table.values;
}

// The cosine and sine of angle, each within kTermError of the library's, and the library's
// own beyond [-4, 4]: angle = k steps + r with |r| <= step / 2, the table's cosine and sine
// of k steps turned by short Taylor polynomials in r.
inline void approximate_unit_vector(const double* table, double angle, double& c, double& s) {
    if (!(std::fabs(angle) <= 4.0)) {
        c = std::cos(angle);
        s = std::sin(angle);
        return;
    }
    const int k = static_cast<int>(angle * kStepsPerRadian + (angle >= 0.0 ? 0.5 : -0.5));
    const double r = (angle - k * kStepHead) - k * kStepTail;
    const double r2 = r * r;
    const double sine = r + r * r2 * (-1.0 / 6.0 + r2 * (1.0 / 120.0));
    const double cosine = 1.0 + r2 * (-0.5 + r2 * (1.0 / 24.0 + r2 * (-1.0 / 720.0)));
    const double* step = table + 2 * (k & (kSteps - 1));
    c = step[0] * cosine - step[1] * sine;
    s = step[1] * cosine + step[0] * sine;
}

// The running mean angle of a growing region: atan2 of the sums of its pixels' sines and
// cosines. Alignment tests compare with the exact angle of some earlier sums together with a
// bound on how far the sums' direction has turned since; a test that the bound cannot decide,
// and the final angle, take atan2 of the present sums. Decisions are those of a test against
// the exact present angle: each added pixel turns the sums by phi with sin phi known from
// the cross product, and phi <= asin(sine) <= 1.0472 sine while sine <= 0.5; the bound adds
// a little more for the rounding of each step (small while the sums stay longer than 0.5), and kSlack covers the rounding of the
// library's atan2 and of the fold, far below either. The bound is used only for tolerances
// under kBoundedTolerance (below pi / 2), where the folded distance is the circle distance.
class RunningRegionAngle {
public:
    RunningRegionAngle(double seed_angle, double prec, ExactAngles, long, double) : known_(seed_angle), prec_(prec) {}

    // is_aligned_angle(angle, present angle, prec) for a defined angle.
    bool aligned(double angle, long, const RegionPoint*, int) {
        if (!current_) {
            if (prec_ + drift_ + kSlack < kBoundedTolerance) {
                const double d = folded_angle_distance(angle, known_);
                if (d + drift_ + kSlack <= prec_) return true;
                if (d - drift_ - kSlack > prec_) return false;
            }
            known_ = std::atan2(sum_sin_, sum_cos_);
            current_ = true;
            drift_ = 0.0;
        }
        return folded_angle_distance(angle, known_) <= prec_;
    }

    void add(double angle, long) {
        if (seed_only_) {
            // The sums start from the seed's cosine and sine, needed only once a pixel joins.
            sum_cos_ = std::cos(known_);
            sum_sin_ = std::sin(known_);
            radius_ = std::sqrt(sum_cos_ * sum_cos_ + sum_sin_ * sum_sin_);
            seed_only_ = false;
        }
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double cross = sum_cos_ * s - sum_sin_ * c;
        const double forward = sum_cos_ * (sum_cos_ + c) + sum_sin_ * (sum_sin_ + s);
        const double old_radius = radius_;
        sum_cos_ += c;
        sum_sin_ += s;
        current_ = false;
        radius_ = std::sqrt(sum_cos_ * sum_cos_ + sum_sin_ * sum_sin_);
        // The turn phi of the sums: sin phi = |cross| / (old radius x new radius), and phi
        // below pi / 2 when the new sums still point forward.
        const double sine = std::fabs(cross) / (old_radius * radius_);
        drift_ = forward > 0.0 && sine <= 0.5 && radius_ >= 0.5 ? drift_ + kTurnPerSine * sine + kTurnRounding
                                                                : std::numeric_limits<double>::infinity();
    }

    BoundedAngle value() const { return BoundedAngle{current_ ? known_ : std::atan2(sum_sin_, sum_cos_), 0.0}; }

private:
    static constexpr double kSlack = 1e-9;
    static constexpr double kTurnPerSine = 1.06;
    static constexpr double kTurnRounding = 1e-12;
    static constexpr double kBoundedTolerance = 1.5;

    bool seed_only_ = true;  // no pixel has joined the seed: the sums are not formed yet
    double sum_cos_ = 0.0;
    double sum_sin_ = 0.0;
    double known_;         // the exact angle of earlier sums, or the seed's angle
    bool current_ = true;  // known_ is the angle of the present sums
    double drift_ = 0.0;   // bound on the turn of the present sums away from known_
    double radius_ = 0.0;  // length of the present sums
    double prec_;
};

// The running mean angle of RunningRegionAngle, with the same decisions, from sums of
// approximate cosines and sines (approximate_unit_vector). The sums S stay within
// deviation_ a component of the exact sums E (each term within kTermError, each addition
// rounding by at most half an ulp of the terms' count, in either sum). Tests compare with
// known_, the angle of reference sums R taken at the last refresh; the present exact angle
// lies within phi + psi + kSlack of it, where
//  - phi, the angle from R to S, is at most |S x R| / (S . R) (tan phi, for S . R > 0), and
//  - psi, the angle from S to E, is at most 1.0472 D / |S| <= 1.06 D |R| / (S . R) for D,
//    the distance from S to E (at most sqrt 2 deviation_), at most half of |S|,
// each product taken with a bound on its rounding; kSlack covers the library's atan2 and
// the fold, as there. A test the bound cannot decide refreshes R and known_ from the present
// sums; one still undecided then forms the exact sums from the region's pixels, in their
// order, and the growth goes on with the library's cosines and sines and no deviation.
//
// The pixels' angles, the seed's among them, may come within input_error of their values
// (rounded to single precision): every distance from such an angle then widens its bound by
// input_error (twice while the seed is alone) and every term of the sums deviates by as
// much more; the exact sums, and the tests they leave open, read the angles themselves.
class BoundedRegionAngle {
public:
    BoundedRegionAngle(double seed_angle, double prec, ExactAngles angles, long width, double input_error)
        : known_(seed_angle),
          prec_(prec),
          angles_(angles),
          width_(width),
          table_(step_table()),
          input_error_(input_error),
          slack_(kSlack + input_error),
          term_error_(kTermError + input_error) {}

    // is_aligned_angle(the angle at index, present exact angle, prec) for a defined angle,
    // given as angle within input_error; points[0 .. count) are the region's pixels in the
    // order they were added.
    __attribute__((always_inline)) bool aligned(double angle, long index, const RegionPoint* points, int count) {
        if (!current_) {
            // The bound is turn / low + slack_; its tests are made multiplied by low.
            double turn, low;
            if (turn_bound(turn, low) && (kBoundedTolerance - slack_ - prec_) * low > turn) {
                const double d = folded_angle_distance(angle, known_);
                if ((prec_ - slack_ - d) * low >= turn) return true;
                if ((d - prec_ - slack_) * low > turn) return false;
            }
            refresh();
        }
        if (exact_) return folded_angle_distance(angles_(index), known_) <= prec_;
        if (seed_only_) {
            // known_ is the seed's angle as given.
            if (input_error_ == 0.0) return folded_angle_distance(angle, known_) <= prec_;
            const double bound = slack_ + input_error_;
            if (prec_ + bound < kBoundedTolerance) {
                const double d = folded_angle_distance(angle, known_);
                if (d + bound <= prec_) return true;
                if (d - bound > prec_) return false;
            }
            return folded_angle_distance(angles_(index), angles_(points[0].x + points[0].y * width_)) <= prec_;
        }
        const double bound = error_ + slack_;
        if (prec_ + bound < kBoundedTolerance) {
            const double d = folded_angle_distance(angle, known_);
            if (d + bound <= prec_) return true;
            if (d - bound > prec_) return false;
        }
        form_exact_sums(points, count);
        return folded_angle_distance(angles_(index), known_) <= prec_;
    }

    // Adds the pixel at index, its angle given as angle within input_error.
    void add(double angle, long index) {
        if (seed_only_) {
            // The sums start from the seed's cosine and sine, the first reference, whose
            // angle is the seed's as given within far less than kSlack.
            approximate_unit_vector(table_, known_, sum_cos_, sum_sin_);
            set_reference();
            deviation_ = term_error_;
            seed_only_ = false;
        }
        double c, s;
        if (exact_) {
            const double exact = angles_(index);
            c = std::cos(exact);
            s = std::sin(exact);
        } else {
            approximate_unit_vector(table_, angle, c, s);
            ++terms_;
            deviation_ += term_error_ + kSumRounding * static_cast<double>(terms_);
        }
        sum_cos_ += c;
        sum_sin_ += s;
        current_ = false;
    }

    BoundedAngle value() const {
        if (seed_only_) return BoundedAngle{known_, input_error_};
        const double angle = current_ ? known_ : std::atan2(sum_sin_, sum_cos_);
        if (exact_) return BoundedAngle{angle, 0.0};
        return BoundedAngle{angle, deviation_angle(std::sqrt(sum_cos_ * sum_cos_ + sum_sin_ * sum_sin_)) + kSlack};
    }

private:
    static constexpr double kSlack = 1e-9;
    static constexpr double kTurnPerSine = 1.06;
    static constexpr double kBoundedTolerance = 1.5;
    static constexpr double kSumRounding = 2.5 / 9007199254740992.0;      // 2.5 x 2^-53
    static constexpr double kProductRounding = 3.0 / 9007199254740992.0;  // a . b + c . d
    static constexpr double kDistancePerDeviation = 1.4143;               // above sqrt 2

    // Bound on the angle from S to E seen from sums of the given length.
    double deviation_angle(double length) const {
        const double distance = kDistancePerDeviation * deviation_;
        return distance <= 0.5 * length ? kTurnPerSine * distance / length : std::numeric_limits<double>::infinity();
    }

    // The angle from known_ to the present exact angle is at most turn / low + kSlack; false
    // when the sums give no such bound.
    bool turn_bound(double& turn, double& low) const {
        const double dot = sum_cos_ * ref_cos_ + sum_sin_ * ref_sin_;
        const double cross = sum_sin_ * ref_cos_ - sum_cos_ * ref_sin_;
        const double rounding = kProductRounding * (std::fabs(sum_cos_) + std::fabs(sum_sin_)) * ref_size_;
        low = dot - rounding;
        const double distance = kDistancePerDeviation * deviation_ * ref_length_;
        if (!(low > 0.0) || !(distance <= 0.5 * low)) return false;
        turn = std::fabs(cross) + rounding + kTurnPerSine * distance;
        return true;
    }

    void set_reference() {
        ref_cos_ = sum_cos_;
        ref_sin_ = sum_sin_;
        ref_length_ = std::sqrt(sum_cos_ * sum_cos_ + sum_sin_ * sum_sin_);
        ref_size_ = std::fabs(sum_cos_) + std::fabs(sum_sin_);
    }

    void refresh() {
        known_ = std::atan2(sum_sin_, sum_cos_);
        set_reference();
        current_ = true;
        error_ = exact_ ? 0.0 : deviation_angle(ref_length_);
    }

    // The sums as the exact growth holds them, and their angle.
    void form_exact_sums(const RegionPoint* points, int count) {
        const double seed = angles_(points[0].x + points[0].y * width_);
        sum_cos_ = std::cos(seed);
        sum_sin_ = std::sin(seed);
        for (int i = 1; i < count; ++i) {
            const double a = angles_(points[i].x + points[i].y * width_);
            sum_cos_ += std::cos(a);
            sum_sin_ += std::sin(a);
        }
        exact_ = true;
        deviation_ = 0.0;
        refresh();
    }

    bool seed_only_ = true;  // no pixel has joined the seed: the sums are not formed yet
    bool exact_ = false;     // the sums are the library's
    bool current_ = true;    // known_ is the angle of the present sums
    double sum_cos_ = 0.0;
    double sum_sin_ = 0.0;
    double known_;  // the angle of the reference sums, or the seed's angle
    double ref_cos_ = 0.0, ref_sin_ = 0.0;
    double ref_length_ = 0.0;  // |R|
    double ref_size_ = 0.0;    // |R.x| + |R.y|
    double deviation_ = 0.0;   // bound on each component's distance from S to E
    double error_ = 0.0;       // bound on the angle from S to E at the last refresh
    long terms_ = 1;
    double prec_;
    ExactAngles angles_;
    long width_;
    const double* table_;
    double input_error_;
    double slack_;       // kSlack and input_error_
    double term_error_;  // kTermError and input_error_
};

void store_angle(const BoundedAngle& angle, double& out) { out = angle.value; }
void store_angle(const BoundedAngle& angle, BoundedAngle& out) { out = angle; }

// Where the growth reads its angles: an image of doubles or floats, each fetched ahead, or
// the exact angles of a field.
template <typename T>
struct ImageValues {
    const T* pixels;
    double operator()(long index) const { return static_cast<double>(pixels[index]); }
    void fetch(long index) const { prefetch_element(pixels, index); }
};

struct FieldValues {
    AngleField* field;
    double operator()(long index) const { return field->defined(index) ? field->exact(index) : kUndefinedAngle; }
    void fetch(long) const {}
};

}  // namespace

int RegionGrow::perform_region_grow(int x, int y, BlobCoordinatesWrapper& region, double& region_angle,
                                    int angle_from) {
    if (field_ != nullptr) {
        return grow<RunningRegionAngle>(x, y, region, region_angle, angle_from, FieldValues{field_}, 0.0);
    }
    return grow<RunningRegionAngle>(x, y, region, region_angle, angle_from, ImageValues<double>{angles_.data()}, 0.0);
}

int RegionGrow::grow_region(int x, int y, BlobCoordinatesWrapper& region, BoundedAngle& region_angle, int angle_from) {
    if (field_ != nullptr) {
        return grow<BoundedRegionAngle>(x, y, region, region_angle, angle_from,
                                        ImageValues<float>{field_->rounded().data()}, kRoundedAngleError);
    }
    return grow<BoundedRegionAngle>(x, y, region, region_angle, angle_from, ImageValues<double>{angles_.data()}, 0.0);
}

template <typename Angle, typename Result, typename Values>
int RegionGrow::grow(int x, int y, BlobCoordinatesWrapper& region, Result& region_angle, int angle_from, Values values,
                     double input_error) {
    const long width = static_cast<long>(angles_.width());
    const int height = static_cast<int>(angles_.height());
    unsigned char* used = used_.data();
    RegionPoint* points = region.points.data();

    region.count = 0;
    if (used[x + y * width] != 0) return -1;
    if (region.points.empty()) {
        region.points.resize(64);
        points = region.points.data();
    }

    const double seed_angle = values(x + y * width);
    points[0] = RegionPoint{x, y};
    region.count = 1;
    used[x + y * width] = 1;
    if (seed_angle == kUndefinedAngle) {
        store_angle(BoundedAngle{seed_angle, 0.0}, region_angle);
        return 0;
    }
    store_angle(BoundedAngle{seed_angle, input_error}, region_angle);

    Angle angle(seed_angle, prec_, ExactAngles{angles_.data(), field_}, width, input_error);
    int count = 1;
    // Visits a pixel not used yet.
    auto visit_free = [&](long index, int nx, int ny) __attribute__((always_inline)) {
        const double a = values(index);
        if (a == kUndefinedAngle || !angle.aligned(a, index, points, count)) return;
        if (static_cast<std::size_t>(count) == region.points.size()) {
            region.points.resize(2 * region.points.size());
            points = region.points.data();
        }
        points[count++] = RegionPoint{nx, ny};
        used[index] = 1;
        // The rows around the new pixel are visited when its turn comes; fetch them now.
        prefetch_element(used, index - width);
        prefetch_element(used, index + width);
        if (companion_ != nullptr) prefetch_element(companion_, index);
        values.fetch(index - width - 1);
        values.fetch(index - width + 1);
        values.fetch(index + width - 1);
        values.fetch(index + width + 1);
        angle.add(a, index);
    };
    // The neighbours in visiting order, column by column from the left, each from the top.
    const long offsets[9] = {-1 - width, -1, -1 + width, -width, 0, width, 1 - width, 1, 1 + width};
    for (int i = 0; i < count; ++i) {
        const int px = points[i].x;
        const int py = points[i].y;
        if (px >= 1 && px + 1 < width && py >= 1 && py + 1 < height) {
            // Only the visits below mark these neighbours, each its own once, so the free
            // ones are known up front and visited without a test of each mark.
            const long centre = px + py * width;
            const unsigned char* around = used + centre;
            unsigned free = 0;
            for (int k = 0; k < 9; ++k) free |= static_cast<unsigned>(around[offsets[k]] == 0) << k;
            while (free != 0) {
                const int k = __builtin_ctz(free);
                free &= free - 1;
                visit_free(centre + offsets[k], px + k / 3 - 1, py + k % 3 - 1);
            }
            continue;
        }
        for (int nx = px - 1; nx <= px + 1; ++nx) {
            if (nx < 0 || nx >= width) continue;
            for (int ny = py - 1; ny <= py + 1; ++ny) {
                if (ny < 0 || ny >= height) continue;
                const long index = nx + ny * width;
                if (used[index] == 0) visit_free(index, nx, ny);
            }
        }
    }
    region.count = count;
    if (count >= angle_from) store_angle(angle.value(), region_angle);
    return 0;
}

double exact_region_angle(const BlobCoordinatesWrapper& region, const ImageObject<double>& angles, AngleField* field) {
    const ExactAngles pixels{angles.data(), field};
    const long width = static_cast<long>(angles.width());
    const RegionPoint* points = region.points.data();
    const double seed = pixels(points[0].x + points[0].y * width);
    if (region.count < 2) return seed;
    double sum_cos = std::cos(seed);
    double sum_sin = std::sin(seed);
    for (int i = 1; i < region.count; ++i) {
        const double a = pixels(points[i].x + points[i].y * width);
        sum_cos += std::cos(a);
        sum_sin += std::sin(a);
    }
    return std::atan2(sum_sin, sum_cos);
}

}  // namespace geometric
