// The page's bounding lines from its large blobs: the edge image and the local-contrast
// binarization of the page (CornerPreprocessing) each give the boundary pixels of a few
// large blobs (LargeBlobExtractor), and the Hough transform forms the four sides from them.
//
// The edge-based registration calls formulate_bounding_lines at the start of every run.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/registration/corner_search_para.h"

namespace geometric {

class OVELIN_API BoundingLineCreator {
public:
    BoundingLineCreator& operator=(const BoundingLineCreator&) { return *this; }

    // The record's thresholds in pixels for a width x height image (m the shorter side):
    // area fractions times width x height, the minimum blob width and height times m, the
    // minimum blob size times m but at least 3, and a window larger than m lowered to
    // max(3, 2 (m / 4) + 1).
    static CornerSearchPara convert_to_pixels(const CornerSearchPara& para, int width, int height);

    // Works on a copy of para converted by convert_to_pixels; para itself is not changed, so
    // one record serves any number of images.
    // 1. The edge image (one dilation): when the Hough transform forms four sides from its
    //    large blobs, they are appended to lines and the answer is true; partial sides it
    //    appended to lines and candidates stay there otherwise.
    // 2. The local-contrast binarization: its four sides replace lines when the edge image
    //    needed strong smoothing or the sides close well (unclosed ratio below 0.2), else they
    //    are merged into lines (true). When they are not four, what was found is merged into
    //    lines; true when lines then holds four, else the partial sides are merged into
    //    candidates and the answer is false.
    // Throws std::bad_cast when image is not a BasicImage, Geometricexception when it is not
    // grey.
    static bool formulate_bounding_lines(const CornerSearchPara& para, const common::Image& image,
                                         std::vector<BoundingLine>& lines, std::vector<BoundingLine>& candidates);

    // The four sides that a default operational bounding-edge registration settles on the
    // image (its whole search: camera-document gate, working image, quadrilateral checks),
    // in image pixels, replace lines; true. False, lines untouched, when the search answers
    // anything but 1 or settles the page without four sides (the line chain's corners from
    // vanishing points). para and candidates are not used. Throws what
    // run_projective_registration throws.
    static bool formulate_bounding_lines_via_edge_simplification(const CornerSearchPara& para,
                                                                 const common::Image& image,
                                                                 std::vector<BoundingLine>& lines,
                                                                 std::vector<BoundingLine>& candidates);
};

}  // namespace geometric
