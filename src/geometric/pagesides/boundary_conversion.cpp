#include "geometric/pagesides/boundary_conversion.h"

#include "geometric/primitives/int_conversion.h"

namespace geometric {

bool convert_boundary_to_bounding_line(const geometric_test::BoundingLine& side, BoundingLine& out) {
    const std::vector<Geocoordinate<int>>& points = side.line_.points;
    if (points.size() < 2) return false;
    out.position_ = side.position_;
    out.line_ = GeolineBase(side.line_.a, side.line_.b, side.line_.c);
    out.type_ = BOUNDING_LINE_TYPE_DEFAULT;
    out.segmentLength_ = truncate_to_int(side.line_.length());
    out.firstEndPoint_ = Geocoordinate<float>(static_cast<float>(points[0].x), static_cast<float>(points[0].y));
    out.secondEndPoint_ = Geocoordinate<float>(static_cast<float>(points[1].x), static_cast<float>(points[1].y));
    out.continuous_ = true;
    return true;
}

}  // namespace geometric
