// Fuzz target: the flat functions of the blob calculator and the line segment detector, on
// pages a host might hand them.
//
// An input is a sequence of up to eight steps on one blob calculator handle and one detector
// handle. Each step reads a page record (1 x 1 to 3000 x 3000, the byte count bounded; grey,
// colour, four-byte or binary with whatever padding bits the content gives; now and then a
// record with no data or a negative side) and calls one function on it, now and then with
// memory running out after a given number of allocations. Besides what the sanitizers catch,
// a step checks what a host may rely on: a labelling agrees with its label image (black pixels
// labelled, white ones not, neighbours alike, one label per blob), the per-blob arrays hold
// sizes and points of the labelled page, and a call that ran out of memory returns its failure
// value and leaves the handle without blobs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "api/ovelin.h"
#include "fuzz_input.h"
#include "support/allocation_guards.h"

namespace {

constexpr std::size_t kMaxPageBytes = 3 << 19;       // a 3000 x 3000 binary page fits
constexpr std::size_t kMaxDetectorPixels = 1 << 18;  // the detector is the slow step
constexpr std::size_t kMaxCheckedPixels = 1 << 20;
constexpr int kMaxSteps = 8;

struct HostPage {
    ImageCApi record{};
    std::vector<unsigned char> pixels;

    bool readable() const {
        return record.width >= 0 && record.height >= 0 &&
               (record.data != nullptr || record.width == 0 || record.height == 0);
    }
    bool labelled() const {
        return readable() && (record.is_binary != 0 || (record.channels != 3 && record.channels != 4));
    }
    int stride() const {
        if (record.is_binary != 0) return (record.width + 31) / 32 * 4;
        return record.width * (record.channels == 3 || record.channels == 4 ? record.channels : 1);
    }
    bool black(int x, int y) const {
        const unsigned char* row = pixels.data() + static_cast<std::size_t>(y) * stride();
        return record.is_binary != 0 ? (row[x / 8] >> (7 - x % 8) & 1) != 0 : row[x] != 255;
    }
};

enum class Kind { any, binary, grey };

// A page record and its buffer, read as: form (bit 0 binary, bits 1 to 3 the channel count,
// bits 4 and 5 the content), size class (the largest side, 8 to 3000), width, height, a run
// of content bytes, the shift of the content from row to row, and a defect (3 in 16 spoil the
// record). The content repeats the run, shifted from row to row, as raw bytes or thresholded
// into sparse or dense black.
HostPage read_page(fuzz::FuzzInput& in, Kind kind, std::size_t max_bytes) {
    static constexpr int kChannels[8] = {1, 1, 1, 3, 4, 0, 2, 5};
    static constexpr int kLargest[8] = {8, 16, 32, 64, 128, 256, 512, 3000};
    HostPage page;
    const std::uint8_t form = in.byte();
    const bool binary = kind == Kind::binary || (kind == Kind::any && (form & 1) != 0);
    const int channels = kind == Kind::any ? kChannels[form >> 1 & 7] : 1;
    const int mode = form >> 4 & 3;
    const int largest = kLargest[in.byte() & 7];
    const int width = in.between(1, largest);
    int height = in.between(1, largest);
    page.record = ImageCApi{width, 1, 0, 0, channels, binary ? 1 : 0, nullptr};
    const std::size_t row_bytes = static_cast<std::size_t>(page.stride());
    height = static_cast<int>(std::min<std::size_t>(height, std::max<std::size_t>(1, max_bytes / row_bytes)));
    page.record.height = height;

    std::size_t tile_size = 0;
    const std::uint8_t* tile = in.take(in.between(0, 255), &tile_size);
    const int shift = in.byte();
    page.pixels.assign(row_bytes * height, binary ? 0 : 255);
    if (tile_size > 0) {
        for (int y = 0; y < height; ++y) {
            unsigned char* row = page.pixels.data() + static_cast<std::size_t>(y) * row_bytes;
            for (std::size_t i = 0; i < row_bytes; ++i) {
                const std::uint8_t value = tile[(i + static_cast<std::size_t>(y) * shift) % tile_size];
                if (mode == 0) row[i] = value;
                else if (binary) row[i] = mode == 1 ? value & value >> 1 & 0x11 : value | value << 1;
                else row[i] = (mode == 1 ? value < 24 : (value & 1) != 0) ? 0 : 255;
            }
        }
    }
    page.record.data = page.pixels.data();
    switch (in.byte() & 15) {
        case 1: page.record.data = nullptr; break;
        case 2: page.record.width = -page.record.width; break;
        case 3: page.record.height = -page.record.height; break;
        default: break;
    }
    return page;
}

// How many allocations a step's library calls are granted before memory runs out (-1: no
// limit), and whether one was refused.
struct Budget {
    long grants = -1;
    bool refused = false;
};

// Runs one library call within the step's budget.
template <typename Call>
auto within(Budget& budget, Call&& call) {
    if (budget.grants < 0) return call();
    test_support::AllocationsRunOutAfter exhaustion(budget.grants);
    auto result = call();
    budget.refused = budget.refused || test_support::AllocationsRunOutAfter::refused();
    return result;
}

void* host_allocator(std::uint32_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

// What the host knows of the handle: the page it labelled and the blob count it was told.
struct Labelled {
    int count = -1;  // -1: not known (nothing labelled, or labelled by a scale function)
    int width = 0;
    int height = 0;
};

// The label image of the page just labelled agrees with the page and the blob count.
void check_labels(void* blobs, const HostPage& page, int count, bool eight) {
    const int w = page.record.width, h = page.record.height;
    if (static_cast<std::size_t>(w) * h > kMaxCheckedPixels) return;
    std::vector<int> labels(static_cast<std::size_t>(w) * h, -1);
    calculate_label_image(blobs, &page.record, labels.data(), 0);
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int label = labels[static_cast<std::size_t>(y) * w + x];
            FUZZ_CHECK(label >= 0 && label <= count);
            FUZZ_CHECK((label != 0) == page.black(x, y));
            seen[label] = true;
            if (label == 0) continue;
            const int neighbours[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
            for (int n = 0; n < (eight ? 4 : 2); ++n) {
                const int nx = x + neighbours[n][0], ny = y + neighbours[n][1];
                if (nx < 0 || nx >= w || ny >= h) continue;
                const int other = labels[static_cast<std::size_t>(ny) * w + nx];
                FUZZ_CHECK(other == 0 || other == label);
            }
        }
    for (int k = 1; k <= count; ++k) FUZZ_CHECK(seen[k]);
}

// Known blobs after a call that ran out of memory: none.
constexpr Labelled kNoBlobs{0, 0, 0};

void blob_step(fuzz::FuzzInput& in, int op, void* blobs, Budget& budget, Labelled& known, bool& eight) {
    switch (op) {
        case 0: {  // label a page
            const HostPage page = read_page(in, Kind::any, kMaxPageBytes);
            const int count = within(budget, [&] { return perform_blob_formulation(blobs, &page.record); });
            FUZZ_CHECK(count >= 0);
            known = Labelled{count, page.labelled() ? page.record.width : 0, page.labelled() ? page.record.height : 0};
            if (budget.refused) FUZZ_CHECK(count == 0);
            else if (page.labelled()) check_labels(blobs, page, count, eight);
            else FUZZ_CHECK(count == 0);
            break;
        }
        case 1: {  // a label image, of the handle's page or on a fresh handle
            const HostPage page = read_page(in, Kind::any, kMaxPageBytes);
            const int border = in.between(-2, 4);
            const long long w = static_cast<long long>(page.record.width) + 2 * border;
            const long long h = static_cast<long long>(page.record.height) + 2 * border;
            std::vector<int> labels(w > 0 && h > 0 ? static_cast<std::size_t>(w * h) : 1, -1);
            within(budget, [&] {
                calculate_label_image(blobs, &page.record, labels.data(), border);
                return 0;
            });
            if (budget.refused) known = kNoBlobs;
            if (known.count >= 0)
                for (int label : labels) FUZZ_CHECK(label >= -1 && label <= known.count);
            break;
        }
        case 2:
        case 3: {  // a scale image
            const HostPage binary = read_page(in, Kind::binary, kMaxPageBytes);
            HostPage scale_image = read_page(in, Kind::grey, kMaxPageBytes);
            const int scale = in.between(-1, 6), base = in.between(-1, 6);
            const double max_pixels = in.u16(), min_pixels = in.byte();
            const int min_size = in.between(0, 64);
            const unsigned char use_height = in.byte() & 1;
            const unsigned char flag = within(budget, [&] {
                return op == 2 ? create_scale_img(blobs, max_pixels, min_pixels, scale, &scale_image.record,
                                                  &binary.record, base, min_size, use_height)
                               : create_scale_img_only(blobs, max_pixels, min_pixels, scale, &scale_image.record,
                                                       &binary.record, base, min_size, use_height);
            });
            FUZZ_CHECK(flag <= 1);
            known = budget.refused ? kNoBlobs : Labelled{};
            break;
        }
        case 4: {  // contours
            const HostPage page = read_page(in, Kind::any, kMaxPageBytes);
            int* xs = nullptr;
            int* ys = nullptr;
            const int points = within(budget, [&] {
                return obtain_blob_contours_one_by_one(blobs, &page.record, &xs, &ys, &host_allocator);
            });
            FUZZ_CHECK(points >= 0);
            if (budget.refused) {
                FUZZ_CHECK(points == 0 && xs == nullptr && ys == nullptr);
                known = kNoBlobs;
            }
            if (known.count >= 0 && xs != nullptr && ys != nullptr)
                for (int i = 0; i < points; ++i)
                    FUZZ_CHECK(xs[i] >= 0 && xs[i] < known.width && ys[i] >= 0 && ys[i] < known.height);
            std::free(xs);
            std::free(ys);
            break;
        }
        case 5:
        case 6: {  // per-blob arrays, sized by the count the host was told
            const HostPage page = read_page(in, Kind::any, kMaxPageBytes);
            if (known.count < 0) break;
            std::vector<int> a(static_cast<std::size_t>(known.count) + 1, -1), b(a);
            within(budget, [&] {
                if (op == 5) obtain_blob_dimension_histogram(blobs, &page.record, a.data(), b.data());
                else obtain_blob_top_points(blobs, &page.record, a.data(), b.data());
                return 0;
            });
            FUZZ_CHECK(a.back() == -1 && b.back() == -1);
            if (budget.refused) {
                known = kNoBlobs;
                break;
            }
            if (!page.labelled()) break;
            for (int i = 0; i < known.count; ++i) {
                if (op == 5) FUZZ_CHECK(a[i] >= 1 && a[i] <= known.height && b[i] >= 1 && b[i] <= known.width);
                else FUZZ_CHECK(a[i] >= 0 && a[i] < known.width && b[i] >= 0 && b[i] < known.height);
            }
            break;
        }
        case 7: {  // the runs
            const HostPage page = read_page(in, Kind::any, kMaxPageBytes);
            void* runs = within(budget, [&] { return obtain_runs_image(blobs, &page.record); });
            if (budget.refused) {
                FUZZ_CHECK(runs == nullptr);
                known = kNoBlobs;
            } else {
                FUZZ_CHECK(runs == obtain_runs_image(blobs, &page.record));
            }
            break;
        }
        default: {
            const int value = in.between(3, 9);
            set_neighborhood(blobs, value);
            eight = value != 4;
            break;
        }
    }
}

void detector_step(fuzz::FuzzInput& in, void* detector, Budget& budget) {
    HostPage page = read_page(in, Kind::any, kMaxPageBytes);
    ImageCApi& record = page.record;
    if (record.width > 0 && record.height > 0 &&
        static_cast<std::size_t>(record.width) * record.height > kMaxDetectorPixels)
        record.height = static_cast<int>(kMaxDetectorPixels / record.width);
    int count = -1;
    LineSegmentCApi* lines = within(budget, [&] { return search_for_line_segments(detector, &record, &count); });
    FUZZ_CHECK(count >= 0);
    FUZZ_CHECK(lines != nullptr || count == 0);
    if (budget.refused) FUZZ_CHECK(lines == nullptr && count == 0);
    for (int i = 0; i < count; ++i) {
        const LineSegmentCApi& s = lines[i];
        FUZZ_CHECK(std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2));
        FUZZ_CHECK(std::isfinite(s.width));
    }
    clean_lines(lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    void* blobs = create_blob_calculator();
    void* detector = lsd_create();
    FUZZ_CHECK(blobs != nullptr && detector != nullptr);
    Labelled known;
    bool eight = true;
    for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
        // A step: its function, then its memory (1 in 16 steps runs out after a number of
        // allocations), then its arguments.
        const int op = in.byte() % 10;
        Budget budget;
        if ((in.byte() & 15) == 15) budget.grants = in.u16() % 2048;
        if (op == 9) detector_step(in, detector, budget);
        else blob_step(in, op, blobs, budget, known, eight);
    }
    delete_blob_calculator(blobs);
    destroy_lsd(detector);
    return 0;
}
