// Test fixtures of the side searches: grey pages on a background and sides through points.
#pragma once

#include <cmath>

#include "common/image/image.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/geoline_base_points.h"
#include "geometric/primitives/point_bounding_line.h"

namespace page_fixtures {

using geometric::Geocoordinate;
using Pos = geometric::BoundingLinePosition;

constexpr Pos kLeft = geometric::BOUNDING_LINE_LEFT;
constexpr Pos kTop = geometric::BOUNDING_LINE_TOP;
constexpr Pos kRight = geometric::BOUNDING_LINE_RIGHT;
constexpr Pos kBottom = geometric::BOUNDING_LINE_BOTTOM;
constexpr Pos kNone = geometric::BOUNDING_LINE_NOT_ASSIGNED;

// A grey image of background with the box [left, right] x [top, bottom] (inclusive) in page.
inline common::BasicImage page_image(int width, int height, int left, int top, int right, int bottom,
                                     unsigned char page, unsigned char background) {
    common::BasicImage image(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            row[x] = (x >= left && x <= right && y >= top && y <= bottom) ? page : background;
        }
    }
    return image;
}

// A side of the second-generation detectors through two integer points.
inline geometric_test::BoundingLine side_through(
    Pos position, Geocoordinate<int> p1, Geocoordinate<int> p2,
    geometric::BoundingLineType type = geometric::BOUNDING_LINE_TYPE_CONTOUR) {
    geometric::GeolineBasePoints<int> line;
    line.use_two_points(p1, p2);
    return geometric_test::BoundingLine(position, line, type);
}

// A side whose line is (a, b, c) and whose point list (and so its length) is [p1, p2].
inline geometric_test::BoundingLine side_with_line(Pos position, double a, double b, double c, Geocoordinate<int> p1,
                                                   Geocoordinate<int> p2) {
    geometric::GeolineBasePoints<int> line(geometric::GeolineBase(a, b, c));
    line.points = {p1, p2};
    return geometric_test::BoundingLine(position, line, geometric::BOUNDING_LINE_TYPE_CONTOUR);
}

// A first-generation side through two float points with the given segment length.
inline geometric::BoundingLine bounding_line_through(Pos position, Geocoordinate<float> p1, Geocoordinate<float> p2,
                                                     int length = 0) {
    geometric::GeolineBasePoints<float> line;
    line.use_two_points(p1, p2);
    geometric::BoundingLine side(position, geometric::GeolineBase(line.a, line.b, line.c));
    side.firstEndPoint_ = p1;
    side.secondEndPoint_ = p2;
    side.segmentLength_ = length;
    return side;
}

// The line (tan t, -1, 0) of angle t degrees.
inline geometric::GeolineBase line_at_angle(double degrees) {
    return geometric::GeolineBase(std::tan(degrees * 3.141592653589793 / 180.0), -1.0, 0.0);
}

}  // namespace page_fixtures
