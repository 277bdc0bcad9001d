/* A C host of the corrector functions: the records lay out as the header says, a fresh
 * corrector reports its image frame and zero vanishing points, and a page corrected with
 * given corners lands in the host's buffer. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <ovelin/api/ovelin.h>

/* A failed condition prints its place and text and makes the enclosing function return 1, so the
   first failure ends main and becomes the exit status. */
#define CHECK(condition)                                                    \
    do {                                                                    \
        if (!(condition)) {                                                 \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            return 1;                                                       \
        }                                                                   \
    } while (0)

int main(void) {
    static unsigned char photo_pixels[64 * 48];
    static unsigned char page_pixels[64 * 48];
    ImageCApi photo = {64, 48, 300, 300, 1, 0, photo_pixels};
    ControlPointCorners corners = {{8, 55, 55, 8}, {4, 4, 43, 43}};
    ControlPointCorners held;
    VanishingPointCApi points;
    int32_t width = 0, height = 0;
    void* corrector;

    CHECK(sizeof(VanishingPointCApi) == 64);
    CHECK(offsetof(VanishingPointCApi, vertical) == 32);
    CHECK(offsetof(VanishingPointDirectionCApi, parallel) == 24);
    destroy_corrector(NULL);

    memset(photo_pixels, 200, sizeof photo_pixels);
    /* The one dark pixel, at column 30 and row 20, lies inside the corners used below. */
    photo_pixels[20 * 64 + 30] = 10;
    corrector = corrector_create();
    CHECK(corrector != NULL);
    set_binarization_k(corrector, 0.3f);
    set_within_the_image(corrector);

    obtain_vanishing_point(corrector, &points);
    CHECK(points.horizontal.found == 0 && points.vertical.boundary_angle == 90.0f);

    obtain_corrected_img_dimension_given_corners(corrector, &corners, &width, &height);
    /* The corners count as inclusive pixels: columns 8 to 55 give 55 - 8 + 1 = 48 and rows 4 to 43
       give 40. */
    CHECK(width == 48 && height == 40);
    {
        /* The page record takes the size just reported, so the dimension call must come first; 48
           x 40 = 1920 bytes fit in the 3072 of page_pixels. */
        ImageCApi page = {width, height, 0, 0, 1, 0, page_pixels};
        obtain_corrected_image_given_corners(corrector, &photo, &corners, &page);
    }
    /* The static buffer starts as zeros, so 200 here can only have been written by the correction. */
    CHECK(page_pixels[0] == 200);
    obtain_four_corners(corrector, &held);
    CHECK(memcmp(&held, &corners, sizeof held) == 0);
    destroy_corrector(corrector);
    return 0;
}
