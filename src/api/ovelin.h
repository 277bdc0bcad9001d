/* ovelin: the C interface for hosts.
 *
 * Images cross the boundary as ImageCApi records describing a buffer the host owns; the
 * library wraps it without copying. Each family of flat functions has its own section below. */
#ifndef OVELIN_API_OVELIN_H
#define OVELIN_API_OVELIN_H

#include <stdint.h>

#include "api/ovelin_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Image record ---------------------------------------------------------------------
 * Grey rows are width bytes, colour rows 3 * width (R, G, B), four-byte rows 4 * width, all
 * unpadded; binary rows are 1 bit a pixel, most significant bit first, a set bit black,
 * padded to a multiple of 4 bytes. The resolutions are filled on output and ignored on
 * input. On this platform data is a native pointer: offset 24, record size 32. */
typedef struct ImageCApi {
    int32_t width;
    int32_t height;
    int32_t x_resolution;
    int32_t y_resolution;
    int32_t channels;  /* 1 grey, 3 colour, 4 four bytes */
    int32_t is_binary; /* non-zero: 1 bit per pixel, whatever channels says */
    unsigned char* data;
} ImageCApi;

/* ---- Page corners --------------------------------------------------------------------
 * Four corners in the order top-left, top-right, bottom-right, bottom-left: corner i is
 * (x[i], y[i]) in pixels. x at offsets 0 to 12, y at 16 to 28, record size 32. */
typedef struct ControlPointCorners {
    int32_t x[4];
    int32_t y[4];
} ControlPointCorners;

/* ---- Version queries ------------------------------------------------------------------
 * Static texts, valid while the library is loaded; never modify or free them. */
OVELIN_API const char* ovelin_get_version_number(void);
OVELIN_API const char* ovelin_get_branch_name(void);
OVELIN_API const char* ovelin_get_sha(void);

/* ---- Line segment detector -----------------------------------------------------------
 * lsd_create returns a detector with the default parameters, or null when memory runs out;
 * destroy_lsd frees it and accepts null.
 * search_for_line_segments finds the straight segments of an 8-bit grey record (rows of
 * width bytes, unpadded; a binary record is read as black 0 and white 255; resolutions and
 * the channel count are not read) and returns *count records, coordinates in pixels of the
 * record. The array comes from the C heap, outlives the handle and goes back to clean_lines
 * (or free), also when *count is 0. A null handle, record or data pointer, or a record
 * smaller than 2 x 2, gives no segments; a null count gives null. When memory runs out the
 * result is null with *count 0, and the detector stays usable. */
typedef struct LineSegmentCApi {
    double x1;
    double y1;
    double x2;
    double y2;
    double width;
    double p;       /* probability of a random pixel being aligned at the segment's precision */
    double log_nfa; /* -log10 of the number of false alarms */
} LineSegmentCApi;

OVELIN_API void* lsd_create(void);
OVELIN_API void destroy_lsd(void* handle);
OVELIN_API LineSegmentCApi* search_for_line_segments(void* handle, const ImageCApi* image, int* count);
OVELIN_API void clean_lines(LineSegmentCApi* lines);

/* ---- Blob calculator ------------------------------------------------------------------
 * Labels the connected black areas (blobs) of one page and reports their statistics. The
 * handle serves one page: perform_blob_formulation and the two scale functions label the page
 * they are given; the other queries label theirs only while the handle has labelled nothing,
 * and otherwise answer for the page it holds. Pages are binary (set bits black) or grey (every
 * byte other than 255 black). Blobs come in one fixed order, the same in every result. Result
 * arrays are allocated by the host (one int per blob, the count from
 * perform_blob_formulation), except the contour arrays, which come from the host's allocator.
 * A null handle or record, a record with a negative side or with pixels but no data pointer,
 * or a colour or four-byte page, makes a function do nothing (and return 0 or null), except
 * that perform_blob_formulation then leaves the handle holding a page without blobs.
 * When memory runs out a function returns 0 or null, and the handle holds a page without
 * blobs until the next labelling; nothing is thrown to the host. */
typedef void* (*OvelinBlobAllocator)(uint32_t bytes);

/* A new handle: 8-neighbourhood, runs kept; null when memory runs out.
 * delete_blob_calculator accepts null. */
OVELIN_API void* create_blob_calculator(void);
OVELIN_API void delete_blob_calculator(void* calculator);
/* 4: pixels connect only through a side; any other value: also through a corner. Takes
 * effect at the next labelling. */
OVELIN_API void set_neighborhood(void* calculator, int neighborhood);
/* Labels the page; returns the number of blobs. */
OVELIN_API int perform_blob_formulation(void* calculator, const ImageCApi* page);
/* Writes (width + 2 border) x (height + 2 border) ints of the page's size into labels, row
 * after row: 0 for white and the frame, k for the pixels of the k-th blob. */
OVELIN_API void calculate_label_image(void* calculator, const ImageCApi* page, int* labels, int border);
/* Labels the binary page at scale number scale (0 to 5; 2 to the power scale times smaller than
 * scale number base <= scale) and paints, with the value scale + 1, each blob that fits into the
 * grey scale_image of scale number base, enlarged 2^(scale - base) times; blobs with fewer than
 * min_pixels or more than max_pixels pixels, or whose height (use_height non-zero) or width is
 * below min_size / 2^(scale - base), are cleared from binary. Returns 1 when a blob had more
 * than max_pixels pixels, else 0 (also, doing nothing, for scale numbers out of range, a
 * scale_image that is not grey or a binary record that is not binary). */
OVELIN_API unsigned char create_scale_img(void* calculator, double max_pixels, double min_pixels, int scale,
                                          const ImageCApi* scale_image, const ImageCApi* binary, int base, int min_size,
                                          unsigned char use_height);
/* As create_scale_img for scale numbers 0 to 4, except that blobs failing the pixel-count
 * tests stay in binary, unpainted. */
OVELIN_API unsigned char create_scale_img_only(void* calculator, double max_pixels, double min_pixels, int scale,
                                               const ImageCApi* scale_image, const ImageCApi* binary, int base,
                                               int min_size, unsigned char use_height);
/* The contours of all blobs, blob after blob, no separator: allocates *xs and then *ys with
 * allocator (4 bytes a point, also for 0 points), fills them and returns the point count. The
 * host frees both arrays. When the contours cannot be collected (memory, or more points than
 * a 32-bit byte count holds) the allocator is not called, *xs and *ys are left as they were
 * and the result is 0. */
OVELIN_API int obtain_blob_contours_one_by_one(void* calculator, const ImageCApi* page, int** xs, int** ys,
                                               OvelinBlobAllocator allocator);
/* Per blob: box height and width. */
OVELIN_API void obtain_blob_dimension_histogram(void* calculator, const ImageCApi* page, int* heights, int* widths);
/* Per blob: its top point, the first pixel of one of its topmost runs. */
OVELIN_API void obtain_blob_top_points(void* calculator, const ImageCApi* page, int* xs, int* ys);
/* The page's runs (a geometric::RunsInImage), owned by the handle and valid until it is
 * deleted; null when runs are not kept. */
OVELIN_API void* obtain_runs_image(void* calculator, const ImageCApi* page);

/* ---- Image quality evaluator ---------------------------------------------------------
 * Scores how cleanly a page will binarize and compress: the share of its text blobs that two
 * flat grey levels (ink and paper) describe well, a double in [0, 1]; 0 when the page offers
 * too little text to judge (fewer than 4 clean blobs). Pages are grey, colour (taken as
 * (299 R + 587 G + 114 B) / 1000) or binary (black 0, white 255); four-byte pages score 0.
 * create_image_quality_evaluator returns a handle (null when memory runs out);
 * destroy_image_quality_evaluator frees it and accepts null. evaluate_image_quality scores
 * the whole page and forgets corners given before. evaluate_image_quality_given_corners
 * counts only the blobs whose box centre lies inside the quadrilateral of the corners
 * (top-left, top-right, bottom-right, bottom-left), and the handle keeps those corners until
 * the next evaluation without them; null corners score the whole page. A null handle or
 * record, a record without pixels, and any failure inside (memory included) give 0; no
 * exception leaves these functions. */
OVELIN_API void* create_image_quality_evaluator(void);
OVELIN_API void destroy_image_quality_evaluator(void* evaluator);
OVELIN_API double evaluate_image_quality(void* evaluator, const ImageCApi* page);
OVELIN_API double evaluate_image_quality_given_corners(void* evaluator, const ImageCApi* page,
                                                       const ControlPointCorners* corners);

#ifdef __cplusplus
}
#endif

#endif
