/* A host written in C scoring pages with the quality functions: flat squares on white paper
 * are clean text, a four-byte page is refused with a score of 0 (nothing is thrown at C). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <ovelin/api/ovelin.h>

enum { W = 320, H = 120 };

int main(void) {
    int failures = 0;
    static unsigned char grey[W * H];
    static unsigned char four[W * H * 4];
    memset(grey, 255, sizeof grey);
    memset(four, 255, sizeof four);
    /* Six 6 x 6 squares: thin enough not to count as solid black. */
    for (int k = 0; k < 6; ++k)
        for (int y = 40; y < 46; ++y)
            for (int x = 20 + 40 * k; x < 26 + 40 * k; ++x) grey[y * W + x] = 0;
    ImageCApi page = {W, H, 0, 0, 1, 0, grey};
    ImageCApi four_bytes = {W, H, 0, 0, 4, 0, four};
    ControlPointCorners left = {{0, 100, 100, 0}, {0, 0, 119, 119}};

    void* evaluator = create_image_quality_evaluator();
    if (evaluator == NULL) {
        fprintf(stderr, "no evaluator\n");
        return 1;
    }
    const double whole = evaluate_image_quality(evaluator, &page);
    const double inside = evaluate_image_quality_given_corners(evaluator, &page, &left);
    const double refused = evaluate_image_quality(evaluator, &four_bytes);
    if (whole != 1.0) {
        fprintf(stderr, "six clean squares scored %f\n", whole);
        ++failures;
    }
    if (inside != 0.0) { /* only three squares lie inside the corners: too few to judge */
        fprintf(stderr, "three clean squares scored %f\n", inside);
        ++failures;
    }
    if (refused != 0.0) {
        fprintf(stderr, "a four-byte page scored %f\n", refused);
        ++failures;
    }
    destroy_image_quality_evaluator(evaluator);
    destroy_image_quality_evaluator(NULL);
    return failures == 0 ? 0 : 1;
}
