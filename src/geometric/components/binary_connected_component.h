// BinaryConnectedComponent: one element of a blob's chain, each element a stroke (a vertically
// connected piece of the blob with its runs, pixel count and box).
//
// A chain is a doubly linked list through previous and next; its head (previous null) stands
// for the whole blob, whose pixels, count and box are the union over the chain. The
// ConnectedComponentCalculator makes the elements in a pool where they never move. Operations
// marked forward cover this element and the ones after it, so applied to a head (as every
// caller does) they cover the whole blob. The operations that read runs need the calculator
// to have kept them (its default).
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/components/binary_stroke.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API BinaryConnectedComponent {
public:
    // Grey levels of a blob and of its surroundings.
    struct BlobNeighborForeBack {
        std::int32_t interior_level = 0;    // mean grey of the pixels not on the contour
        std::int32_t overall_level = 0;     // mean grey of all pixels
        std::int32_t background_level = 0;  // mean local background at the contour pixels that have one
    };

    // How well the blob's grey pixels are predicted, against a flat fore- and background.
    struct BlobNeighborCost {
        double prediction_cost = 0.0;
        double interior_cost = 0.0;
        double background_cost = 0.0;
        double background_samples = 0.0;
    };

    BinaryConnectedComponent* previous;
    BinaryConnectedComponent* next;
    // Tail and head found by earlier lookups; they may be stale and are confirmed before use.
    BinaryConnectedComponent* cached_last;
    BinaryConnectedComponent* cached_first;
    BinaryStroke stroke;

    // Null links, an empty stroke (its run list drawn from arena when one is given).
    BinaryConnectedComponent();
    explicit BinaryConnectedComponent(StrokeRunArena* arena);
    BinaryConnectedComponent(const BinaryConnectedComponent& other);
    // Copies the links and takes the stroke's run list.
    BinaryConnectedComponent(BinaryConnectedComponent&& other) noexcept;
    BinaryConnectedComponent& operator=(const BinaryConnectedComponent& other);
    BinaryConnectedComponent& operator=(BinaryConnectedComponent&& other) noexcept;
    ~BinaryConnectedComponent();

    // Head and tail of the chain; each remembers its answer along the way.
    BinaryConnectedComponent* get_first_element() {
        if (cached_first != nullptr ? cached_first->previous == nullptr : previous == nullptr)
            return cached_first != nullptr ? cached_first : this;
        return find_first_and_remember();
    }
    BinaryConnectedComponent* get_last_element() {
        if (cached_last != nullptr ? cached_last->next == nullptr : next == nullptr)
            return cached_last != nullptr ? cached_last : this;
        return find_last_and_remember();
    }
    bool is_top_level() const { return previous == nullptr; }
    // Appends other's whole chain after this chain's tail; nothing when both are one chain.
    void merge(BinaryConnectedComponent& other);
    // Both belong to the same chain.
    bool operator==(BinaryConnectedComponent& other);

    // Over the whole chain, both directions.
    unsigned int count_pixel();
    Geobox<int> get_bounding_box() const;
    // Forward: elements from this one to the tail.
    int count_stroke() const;

    // Forward: the first recorded run's first column and row of the element whose first run
    // lies highest (the earliest of equal rows). Unchanged when no element recorded a run.
    void get_top_point(Geocoordinate<int>& point) const;
    // Forward: appends x and y of every pixel, element by element, run by run, left to right.
    void get_element_coordinates(std::vector<int>& xs, std::vector<int>& ys) const;
    // Appends the outer contour from the top point, traced clockwise by Moore neighbours; a
    // one-pixel-wide part is walked out and back. Without keep_all, points in column 1 or row
    // 1 of the page are left out.
    void get_boundary(std::vector<int>& xs, std::vector<int>& ys, bool keep_all);

    // Forward drawing into a binary image: set, or clear, the bit of every pixel. Runs outside
    // the image are clipped. Throw Geometricexception when the image is not binary.
    void draw_blob_image(common::BasicImage& binary) const;
    void undraw_blob_image(common::BasicImage& binary) const;
    // Forward drawing into a grey image, enlarged: every run (first, last) of row y fills rows
    // y * scale to y * scale + scale - 1, bytes first * scale to (last + 1) * scale - 1, with
    // the low byte of value; clipped to the image. Throws Geometricexception when the image is
    // not grey.
    void draw_blob_image(common::BasicImage& grey, int value, int scale) const;

    // Forward: true when any run has a black pixel at the same place in the binary image
    // picture (rows and columns outside picture count as white). Throws Geometricexception
    // when picture is not binary.
    bool is_thick_blob(const common::Image& picture) const;

    // Forward grey levels of the blob (Data: binary is the page the blob was labelled in,
    // dilated its 3 x 3 dilation, grey the grey page, all of binary's size): the mean grey of
    // all pixels, of the pixels not on the contour (a contour pixel has a white neighbour in
    // binary), and of the local background (the mean grey of the white pixels of dilated on
    // the border of the window x window square around each contour pixel that has some).
    // A level without samples is 0. Throws Geometricexception when an image is of the wrong
    // type or smaller than binary, or binary does not cover the blob.
    void fore_back_neighbor(const common::Image& binary, const common::Image& dilated, const common::Image& grey,
                            int window, BlobNeighborForeBack& levels) const;
    // Forward cost terms against the levels fore_back_neighbor gave for this blob: the squared
    // errors of predicting each pixel from its left/upper and its right/lower neighbours, the
    // interior's and the contour backgrounds' squared deviations from their levels scaled to
    // the blob's pixel count, and the number of background samples. The caller zeroes cost
    // first; background_cost is left alone without samples. Throws as fore_back_neighbor.
    void compression_cost(const common::Image& binary, const common::Image& dilated, const common::Image& grey,
                          int window, const BlobNeighborForeBack& levels, BlobNeighborCost& cost) const;

private:
    BinaryConnectedComponent* find_first_and_remember();
    BinaryConnectedComponent* find_last_and_remember();
    // The head by the same walk as the lookups, remembering nothing.
    const BinaryConnectedComponent* find_first() const;
    void draw_bits(common::BasicImage& binary, bool set) const;
};

}  // namespace geometric
