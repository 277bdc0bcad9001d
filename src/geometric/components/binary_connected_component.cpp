/*
 * Joins strokes into doubly linked chains, finds the ends of a chain with path compression much
 * like a disjoint-set forest, and measures, tests or draws the runs. A merge changes only two
 * links and leaves remembered ends stale; the next lookup repairs them by walking on from where
 * they point. That works because chains only grow here. Lookups that remember write to the
 * elements, so even a comparison is not read-only, while the const bounding box uses a walk that
 * writes nothing.
 */
#include "geometric/components/binary_connected_component.h"

#include <algorithm>
#include <utility>

#include "common/image/binary_image_operator.h"
#include "common/image/bit_tables.h"
#include "common/image/geometricexception.h"
#include "geometric/components/components_messages.h"

namespace geometric {

namespace {

using Element = BinaryConnectedComponent;
using Link = Element* Element::*;

// The end of a chain in one direction (previous for the head, next for the tail), following a
// remembered answer where one is set. Every element passed on the way, c included, remembers
// the answer; an element never remembers itself. Iterative, for chains of many thousands.
Element* find_end(Element* c, Link step, Link cache) {
    // The first pass only reads. In a chain A, B, C where A remembers B as its tail from before C
    // was appended, B now has a next, so the walk jumps from A to B, steps to C and ends there.
    Element* answer = c;
    for (;;) {
        Element* remembered = answer->*cache;
        if (remembered != nullptr) {
            if (remembered->*step == nullptr) {
                answer = remembered;
                break;
            }
            answer = remembered;
        } else if (answer->*step == nullptr) {
            break;
        } else {
            answer = answer->*step;
        }
    }
    // The second pass retraces the same path, so the way onward is read before the cache is
    // overwritten; in the example A and B both end up remembering C. Stopping short of answer
    // matters: a tail that remembered itself would trap the first pass in an endless loop once a
    // merge gave it a next.
    for (Element* e = c; e != answer;) {
        Element* following = e->*cache != nullptr ? e->*cache : e->*step;
        e->*cache = answer;
        e = following;
    }
    return answer;
}

}  // namespace

BinaryConnectedComponent::BinaryConnectedComponent()
    : previous(nullptr), next(nullptr), cached_last(nullptr), cached_first(nullptr) {}

BinaryConnectedComponent::BinaryConnectedComponent(StrokeRunArena* arena)
    : previous(nullptr), next(nullptr), cached_last(nullptr), cached_first(nullptr), stroke(arena) {}

// Copying or moving takes over the link pointers, but the neighbours go on pointing at the source
// element. The new object is therefore not a member of the chain, and a linked element must keep
// its address.
BinaryConnectedComponent::BinaryConnectedComponent(const BinaryConnectedComponent& other) = default;

BinaryConnectedComponent::BinaryConnectedComponent(BinaryConnectedComponent&& other) noexcept
    : previous(other.previous),
      next(other.next),
      cached_last(other.cached_last),
      cached_first(other.cached_first),
      stroke(std::move(other.stroke)) {}

BinaryConnectedComponent& BinaryConnectedComponent::operator=(const BinaryConnectedComponent& other) = default;

BinaryConnectedComponent& BinaryConnectedComponent::operator=(BinaryConnectedComponent&& other) noexcept {
    previous = other.previous;
    next = other.next;
    cached_last = other.cached_last;
    cached_first = other.cached_first;
    stroke = std::move(other.stroke);
    return *this;
}

BinaryConnectedComponent::~BinaryConnectedComponent() = default;

BinaryConnectedComponent* BinaryConnectedComponent::find_first_and_remember() {
    return find_end(this, &Element::previous, &Element::cached_first);
}

BinaryConnectedComponent* BinaryConnectedComponent::find_last_and_remember() {
    return find_end(this, &Element::next, &Element::cached_last);
}

const BinaryConnectedComponent* BinaryConnectedComponent::find_first() const {
    // A head has neither a previous nor a remembered head, so the walk can end only there; a stale
    // answer is just a shortcut to an element from which it continues.
    const Element* answer = this;
    for (;;) {
        if (answer->cached_first != nullptr) answer = answer->cached_first;
        else if (answer->previous != nullptr) answer = answer->previous;
        else return answer;
    }
}

// Works from any member of either chain, since both ends are looked up. Merging D, E into A, B
// gives A, B, D, E: A stays the head, and D stops being top level.
void BinaryConnectedComponent::merge(BinaryConnectedComponent& other) {
    Element* head = other.get_first_element();
    if (get_first_element() == head) return;  // one chain: linking it to itself would close a loop
    Element* tail = get_last_element();
    tail->next = head;
    head->previous = tail;
}

// Compares identity, not content: two strokes with equal runs in separate chains are unequal. The
// lookups may update the caches of both sides, hence no const.
bool BinaryConnectedComponent::operator==(BinaryConnectedComponent& other) {
    return get_first_element() == other.get_first_element();
}

unsigned int BinaryConnectedComponent::count_pixel() {
    unsigned int count = 0;
    // Adds up the counts stored in the strokes, so it reads no runs and gives the same total from
    // any element.
    for (const Element* e = get_first_element(); e != nullptr; e = e->next)
        count += static_cast<unsigned int>(e->stroke.pixel_count);
    return count;
}

Geobox<int> BinaryConnectedComponent::get_bounding_box() const {
    Geobox<int> box;
    for (const Element* e = find_first(); e != nullptr; e = e->next) {
        const Geobox<int>& b = e->stroke.box;
        box.maxX_ = std::max(box.maxX_, b.maxX_);
        box.maxY_ = std::max(box.maxY_, b.maxY_);
        box.minX_ = std::min(box.minX_, b.minX_);
        box.minY_ = std::min(box.minY_, b.minY_);
    }
    return box;
}

// Called on the third of five elements it gives 3; only from the head is it the length of the
// chain.
int BinaryConnectedComponent::count_stroke() const {
    int count = 0;
    for (const Element* e = this; e != nullptr; e = e->next) ++count;
    return count;
}

void BinaryConnectedComponent::get_top_point(Geocoordinate<int>& point) const {
    bool found = false;
    for (const Element* e = this; e != nullptr; e = e->next) {
        if (e->stroke.runs.empty()) continue;
        const BinaryStroke::RunAtRow& top = e->stroke.runs.front();
        // Until found is set, point still holds the caller's value and must not be compared. The
        // strict test keeps the earlier element on a tie: after (8, 3), a later element starting
        // at (2, 3) changes nothing.
        if (!found || top.second < point.y) {
            point.set(top.first->first, top.second);
            found = true;
        }
    }
}

void BinaryConnectedComponent::get_element_coordinates(std::vector<int>& xs, std::vector<int>& ys) const {
    for (const Element* e = this; e != nullptr; e = e->next) {
        for (const BinaryStroke::RunAtRow& r : e->stroke.runs) {
            // Run ends are inclusive, so 4 to 6 adds three pairs. The vectors are not cleared; x
            // and y stay paired by index only if both had the same length on entry.
            for (int x = r.first->first; x <= r.first->last; ++x) {
                xs.push_back(x);
                ys.push_back(r.second);
            }
        }
    }
}

namespace {

// Calls visit(row pointer, first, last) for every run of c and the elements after it, clipped
// to a binary image, until visit returns true; returns whether one did.
template <typename Visitor>
bool visit_clipped_runs(const Element* c, const common::Image& binary, const char* message, Visitor visit) {
    // Checked before any run is looked at, so a wrong image type throws even for a chain without
    // runs, and nothing has been drawn by then.
    if (binary.image_type() != common::IMAGE_BINARY) throw Geometricexception(message);
    const int height = binary.height();
    const int width = binary.width();
    for (const Element* e = c; e != nullptr; e = e->next) {
        for (const BinaryStroke::RunAtRow& r : e->stroke.runs) {
            if (r.second < 0 || r.second >= height) continue;
            // In an image 4 wide, a run from -3 to 5 becomes 0 to 3, while one from 6 to 9 becomes
            // 6 to 3 and is dropped by the first <= last test.
            const int first = std::max(r.first->first, 0);
            const int last = std::min(r.first->last, width - 1);
            if (first <= last && visit(binary.row(r.second), first, last)) return true;
        }
    }
    return false;
}

}  // namespace

bool BinaryConnectedComponent::is_thick_blob(const common::Image& picture) const {
    return visit_clipped_runs(this, picture, components_messages::kComparedWithBinary,
                              [](const unsigned char* row, int first, int last) {
        // The inclusive ends become a length, 3 to 7 being 5 pixels, and a true result ends the
        // walk at the first hit.
        return BinaryImageOperator::check_black_run(row, first, last - first + 1);
    });
}

void BinaryConnectedComponent::draw_bits(common::BasicImage& binary, bool set) const {
    visit_clipped_runs(this, binary, components_messages::kDrawnIntoBinary,
                       [set](unsigned char* row, int first, int last) {
        for (int x = first; x <= last; ++x) {
            // Column 13 lies in byte 1 and takes mask 5. Going through the mask leaves the other
            // seven bits of the byte as they were.
            const unsigned char mask = common::bits::kSetMask[x & 7];
            if (set) row[x >> 3] = static_cast<unsigned char>(row[x >> 3] | mask);
            else row[x >> 3] = static_cast<unsigned char>(row[x >> 3] & ~mask);
        }
        // Returning false keeps the walk going, so that every run is drawn.
        return false;
    });
}

void BinaryConnectedComponent::draw_blob_image(common::BasicImage& binary) const { draw_bits(binary, true); }

void BinaryConnectedComponent::undraw_blob_image(common::BasicImage& binary) const { draw_bits(binary, false); }

void BinaryConnectedComponent::draw_blob_image(common::BasicImage& grey, int value, int scale) const {
    if (grey.image_type() != common::IMAGE_GRAY) throw Geometricexception(components_messages::kPaintedIntoGrey);
    if (scale <= 0) return;
    const long long height = grey.height();
    const long long width = grey.width();
    const unsigned char byte = static_cast<unsigned char>(value & 0xff);
    for (const Element* e = this; e != nullptr; e = e->next) {
        for (const BinaryStroke::RunAtRow& r : e->stroke.runs) {
            // Widened before multiplying, so a large coordinate times scale cannot overflow int.
            // With scale 3, the run 2 to 4 of row 1 covers bytes 6 up to but not including 15 in
            // rows 3 to 5.
            const long long first = std::max<long long>(static_cast<long long>(r.first->first) * scale, 0);
            const long long end = std::min<long long>((static_cast<long long>(r.first->last) + 1) * scale, width);
            if (first >= end) continue;
            const long long top = static_cast<long long>(r.second) * scale;
            for (long long y = std::max<long long>(top, 0); y < std::min(top + scale, height); ++y)
                std::fill(grey.row(static_cast<int>(y)) + first, grey.row(static_cast<int>(y)) + end, byte);
        }
    }
}

}  // namespace geometric
