/* The README's host example as a check, shared by the host programs: labels a small grey page
 * and finds its segments through the flat functions alone. Returns the number of failures,
 * each told on stderr. Compiles as C and as C++. */
#ifndef OVELIN_TESTS_API_README_EXAMPLE_H
#define OVELIN_TESTS_API_README_EXAMPLE_H

#include <stdio.h>
#include <stdlib.h>

#include <ovelin/api/ovelin.h>

static int readme_example_failures(void) {
    enum { W = 64, H = 48 };
    static unsigned char pixels[W * H];
    for (int i = 0; i < W * H; ++i) pixels[i] = 255;
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) pixels[y * W + x] = pixels[(y + 20) * W + x + 30] = 0;
    ImageCApi page = {W, H, 300, 300, 1, 0, pixels};

    int failures = 0;
    void* blobs = create_blob_calculator();
    int count = perform_blob_formulation(blobs, &page);
    if (count != 2) {
        fprintf(stderr, "expected 2 blobs, got %d\n", count);
        ++failures;
    } else {
        int* heights = (int*)malloc(sizeof(int) * count);
        int* widths = (int*)malloc(sizeof(int) * count);
        obtain_blob_dimension_histogram(blobs, &page, heights, widths);
        for (int i = 0; i < count; ++i)
            if (heights[i] != 10 || widths[i] != 10) {
                fprintf(stderr, "blob %d: %d x %d, expected 10 x 10\n", i, widths[i], heights[i]);
                ++failures;
            }
        free(heights);
        free(widths);
    }
    delete_blob_calculator(blobs);

    void* detector = lsd_create();
    int segments = -1;
    LineSegmentCApi* lines = search_for_line_segments(detector, &page, &segments);
    if (segments < 4 || lines == NULL) {
        fprintf(stderr, "expected the sides of the squares, got %d segments\n", segments);
        ++failures;
    }
    clean_lines(lines);
    destroy_lsd(detector);
    return failures;
}

#endif
