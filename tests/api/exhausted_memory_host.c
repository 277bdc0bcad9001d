/* A C host under exhausted memory: the library's allocation hook refuses every request after
 * the first k, for k = 0, 1, 2, ... until a call needs no more, around each flat function that
 * allocates. The host catches nothing (an exception leaving a flat function would end it): each
 * call must come back with its failure value or its whole result, and a handle that failed
 * must then hold nothing the host was not told of and afterwards answer as a fresh one. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <ovelin/api/ovelin.h>

/* The library's allocate slot, common::get_malloc_hook and common::set_malloc_hook, reached
 * by their linker names. */
typedef void* (*MallocFunction)(size_t size);
typedef void* (*MallocHook)(size_t size, MallocFunction fallback);
MallocHook _ZN6common15get_malloc_hookEv(void);
MallocHook _ZN6common15set_malloc_hookEPFPvmPFS0_mEE(MallocHook hook);

static long granted;
static int refused;
static MallocHook previous_hook;

static void* run_out(size_t size, MallocFunction fallback) {
    if (granted <= 0) {
        refused = 1;
        return NULL;
    }
    --granted;
    return fallback(size);
}

static void run_out_after(long count) {
    granted = count;
    refused = 0;
    previous_hook = _ZN6common15get_malloc_hookEv();
    _ZN6common15set_malloc_hookEPFPvmPFS0_mEE(run_out);
}

static void plenty(void) { _ZN6common15set_malloc_hookEPFPvmPFS0_mEE(previous_hook); }

static int failures;
#define CHECK(condition)                                                                        \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            fprintf(stderr, "line %d, %ld allocations granted: %s\n", __LINE__, k, #condition); \
            ++failures;                                                                         \
        }                                                                                       \
    } while (0)

enum { W = 64, H = 48 };
static unsigned char pixels[W * H];
static const ImageCApi page = {W, H, 300, 300, 1, 0, pixels};

static void* host_allocator(uint32_t bytes) { return malloc(bytes == 0 ? 1 : bytes); }

/* The handle failed: it holds no blobs, and labels the page afresh. */
static void check_recovery(void* blobs, long k) {
    int guard[2] = {-1, -1};
    obtain_blob_dimension_histogram(blobs, &page, guard, guard + 1);
    CHECK(guard[0] == -1 && guard[1] == -1);
    CHECK(perform_blob_formulation(blobs, &page) == 2);
}

/* One call of each kind on a fresh handle with k allocations granted; 1 when none was refused. */
static int formulation(long k) {
    void* blobs = create_blob_calculator();
    run_out_after(k);
    const int count = perform_blob_formulation(blobs, &page);
    plenty();
    const int done = !refused;
    CHECK(count == (done ? 2 : 0));
    if (!done) check_recovery(blobs, k);
    delete_blob_calculator(blobs);
    return done;
}

static int label_image(long k) {
    static int labels[W * H];
    void* blobs = create_blob_calculator();
    memset(labels, 0, sizeof labels);
    run_out_after(k);
    calculate_label_image(blobs, &page, labels, 0);
    plenty();
    const int done = !refused;
    if (done) CHECK(labels[10 * W + 10] == 1 && labels[30 * W + 40] == 2 && labels[0] == 0);
    else check_recovery(blobs, k);
    delete_blob_calculator(blobs);
    return done;
}

static int contours(long k) {
    void* blobs = create_blob_calculator();
    int* xs = NULL;
    int* ys = NULL;
    run_out_after(k);
    const int points = obtain_blob_contours_one_by_one(blobs, &page, &xs, &ys, host_allocator);
    plenty();
    const int done = !refused;
    if (done) CHECK(points == 2 * 36 && xs != NULL && ys != NULL);
    else {
        CHECK(points == 0 && xs == NULL && ys == NULL);
        check_recovery(blobs, k);
    }
    free(xs);
    free(ys);
    delete_blob_calculator(blobs);
    return done;
}

static int segments(long k, int expected) {
    void* detector = lsd_create();
    int count = -1;
    run_out_after(k);
    LineSegmentCApi* lines = search_for_line_segments(detector, &page, &count);
    plenty();
    const int done = !refused;
    if (done) CHECK(count == expected);
    else CHECK(count == 0 && lines == NULL);
    clean_lines(lines);
    clean_lines(search_for_line_segments(detector, &page, &count));
    CHECK(count == expected);
    destroy_lsd(detector);
    return done;
}

int main(void) {
    for (int i = 0; i < W * H; ++i) pixels[i] = 255;
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) pixels[y * W + x] = pixels[(y + 20) * W + x + 30] = 0;

    long k = 0;
    run_out_after(k);
    void* blobs = create_blob_calculator();
    void* detector = lsd_create();
    plenty();
    CHECK(blobs == NULL && detector == NULL);

    int (*const blob_calls[])(long) = {formulation, label_image, contours};
    for (size_t call = 0; call < sizeof blob_calls / sizeof blob_calls[0]; ++call) {
        for (k = 0; !blob_calls[call](k); ++k) {}
        CHECK(k > 0);
    }

    detector = lsd_create();
    int expected = 0;
    clean_lines(search_for_line_segments(detector, &page, &expected));
    destroy_lsd(detector);
    CHECK(expected >= 4);
    for (k = 0; !segments(k, expected); ++k) {}
    CHECK(k > 0);
    return failures == 0 ? 0 : 1;
}
