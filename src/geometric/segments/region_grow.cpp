#include "geometric/segments/region_grow.h"

#include <cmath>
#include <limits>

#include "geometric/segments/level_line_angles.h"

namespace geometric {

RegionGrow::RegionGrow(const ImageObject<double>& angles, const ImageObject<unsigned char>& used, double prec)
    : angles_(angles), used_(used), prec_(prec) {}

bool RegionGrow::is_angle_aligned(int x, int y, double theta, double prec) const {
    return is_aligned_angle(angles_.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), theta, prec);
}

namespace {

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
    RunningRegionAngle(double seed_angle, double prec) : known_(seed_angle), prec_(prec) {}

    // is_aligned_angle(angle, present angle, prec) for a defined angle.
    bool aligned(double angle) {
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

    void add(double angle) {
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

    double value() const { return current_ ? known_ : std::atan2(sum_sin_, sum_cos_); }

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

}  // namespace

int RegionGrow::perform_region_grow(int x, int y, BlobCoordinatesWrapper& region, double& region_angle,
                                    int angle_from) {
    const long width = static_cast<long>(angles_.width());
    const int height = static_cast<int>(angles_.height());
    const double* angles = angles_.data();
    unsigned char* used = used_.data();
    RegionPoint* points = region.points.data();

    region.count = 0;
    if (used[x + y * width] != 0) return -1;
    if (region.points.empty()) {
        region.points.resize(64);
        points = region.points.data();
    }

    const double seed_angle = angles[x + y * width];
    points[0] = RegionPoint{x, y};
    region.count = 1;
    used[x + y * width] = 1;
    region_angle = seed_angle;
    if (seed_angle == kUndefinedAngle) return 0;

    RunningRegionAngle angle(seed_angle, prec_);
    int count = 1;
    auto visit = [&](long index, int nx, int ny) {
        if (used[index] != 0) return;
        const double a = angles[index];
        if (a == kUndefinedAngle || !angle.aligned(a)) return;
        if (static_cast<std::size_t>(count) == region.points.size()) {
            region.points.resize(2 * region.points.size());
            points = region.points.data();
        }
        points[count++] = RegionPoint{nx, ny};
        used[index] = 1;
        // The rows around the new pixel are visited when its turn comes; fetch them now.
        prefetch_element(used, index - width);
        prefetch_element(used, index + width);
        prefetch_element(angles, index - width - 1);
        prefetch_element(angles, index - width + 1);
        prefetch_element(angles, index + width - 1);
        prefetch_element(angles, index + width + 1);
        angle.add(a);
    };
    for (int i = 0; i < count; ++i) {
        const int px = points[i].x;
        const int py = points[i].y;
        if (px >= 1 && px + 1 < width && py >= 1 && py + 1 < height) {
            const long centre = px + py * width;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) visit(centre + dx + dy * width, px + dx, py + dy);
            }
            continue;
        }
        for (int nx = px - 1; nx <= px + 1; ++nx) {
            if (nx < 0 || nx >= width) continue;
            for (int ny = py - 1; ny <= py + 1; ++ny) {
                if (ny < 0 || ny >= height) continue;
                visit(nx + ny * width, nx, ny);
            }
        }
    }
    region.count = count;
    if (count >= angle_from) region_angle = angle.value();
    return 0;
}

}  // namespace geometric
