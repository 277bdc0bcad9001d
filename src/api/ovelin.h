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
 * input. On this platform data is a native pointer: offset 24, record size 32. A record of
 * more than 2^32 - 1 bytes is refused like one without data, except by the line segment
 * detector on a grey record. */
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

/* ---- Corrector -------------------------------------------------------------------------
 * Finds the page in a photographed document and corrects its perspective. One corrector
 * serves one page: corrector_create returns a handle (null when memory runs out) and
 * destroy_corrector frees it and everything it made, and accepts null; it never frees the
 * host's pixels or filling colour. The first run makes a grey working image of the page
 * (reduced by an integer rate until its sides fit 1500 pixels) and the corner search stages;
 * later runs reuse them, so the host makes one corrector per page.
 *
 * run_projective_correction searches the page's sides on its edges and then checks them
 * against its text (set_registration_method(0): the edges alone) and answers:
 *    1  corners found (and valid, when validated: set_corner_type(1), the default)
 *    2  the page's opposite sides are parallel and aligned with the photo's axes
 *    3  nothing found (also: the photo is not a camera document, its shorter side below 10
 *       pixels or its longer above 7 times the shorter)
 *    0  the run failed (a four-byte page, memory running out, a null handle or record)
 *   -3  a corner outside the photo (only after set_within_the_image)
 *   -4  the page covers too little of the photo (set_minimum_aoi_area)
 *   -5  a corner angle too small (set_minimum_quadrilateral_angle) or not convex
 *   -6  the corrected page too small beside the photo
 *       (set_minimum_largest_dimension_percentage_threshold)
 * It forgets corners held or given before. run_edge_searching is its first half (the edge
 * search, always validated as above) and run_feature_searching its second (the text search,
 * seeded by the last edge search; 3 when no edge search ran); both keep corners the host gave,
 * while corners read from an earlier search follow the new one.
 *
 * Every image record is wrapped without copying: the photo given last must stay valid until
 * the last output function has read it. Corners are ControlPointCorners in photo pixels,
 * rounded half up. obtain_four_corners writes the corners given by reset_four_corners or an
 * *_given_corners function, else those found by the last run, else the photo's frame
 * (0, 0), (w - 1, 0), (w - 1, h - 1), (0, h - 1). obtain_vanishing_point writes both
 * vanishing points in photo pixels; a corrector that never ran writes zeros with boundary
 * angles 0 and 90 and leaves the unused words alone.
 *
 * The corrected page: obtain_corrected_img_dimension gives its size (the mean of each pair of
 * opposite sides plus one, rounded half up); the host allocates an output record of that size
 * and of the photo's type (grey, colour or binary) and obtain_corrected_image
 * fills it. The *_given_corners forms first take the given corners, the image form also the
 * given photo. obtain_downsampled_corrected_img_dimension and obtain_downsampled_corrected_image
 * do the same for the grey working image (before any run: the photo's size, and nothing is
 * written). obtain_binarized_corrected_image binarizes a corrected page the host holds into a
 * binary output of its size (set_binarization_method, _k, _window). Outside the photo the page
 * is filled with the colour of set_filling_color (its first 1 or 3 bytes; a binary photo is
 * filled white), else, after reset_four_corners moved the corners, with the brightest photo
 * pixel under the corners, else with a colour taken from the page's border. Outputs of another
 * type or size than the ones reported are left untouched.
 *
 * estimate_spatial_resolution writes the photo's resolution in dpi read from its text, 300
 * when it has too little text; for the photo of the last run it reads the run's analysis.
 *
 * Setters take effect at once for later runs and outputs: set_angle_disparity (degrees within
 * which opposite sides count as parallel, horizontal then vertical; default 0.2, 0.4),
 * set_binarization_k (clamped to 0.01 .. 0.99; default 0.1), set_binarization_method (0 Sauvola,
 * 1 multi-scale), set_binarization_window (below 1: 3; default 35), set_corner_type (1: corners
 * where the sides meet, validated; any other value: virtual corners from the vanishing points,
 * not validated), set_filling_color (three bytes the host keeps valid; null keeps the previous
 * colour), set_minimum_aoi_area (share of the photo, taken only above 0.001; default 0.05),
 * set_minimum_largest_dimension_percentage_threshold (default 0.1),
 * set_minimum_quadrilateral_angle (degrees; default 45), set_registration_method (below 1: edges
 * only; else hybrid, the default), set_within_the_image (from then on corners must lie in the
 * photo). A null handle or record makes a function do nothing (runs answer 0); no exception
 * leaves these functions. */
typedef struct VanishingPointDirectionCApi {
    int32_t found;    /* 1 when the vanishing point was found */
    int32_t reserved; /* never written */
    double x;         /* photo pixels */
    double y;
    int32_t parallel;     /* 1 when the two sides of this direction are parallel */
    float boundary_angle; /* degrees: the angle of the sides of this direction */
} VanishingPointDirectionCApi;

/* The horizontal vanishing point (where the top and bottom sides meet) at offset 0, the
 * vertical one (left and right sides) at 32; record size 64. */
typedef struct VanishingPointCApi {
    VanishingPointDirectionCApi horizontal;
    VanishingPointDirectionCApi vertical;
} VanishingPointCApi;

OVELIN_API void* corrector_create(void);
OVELIN_API void destroy_corrector(void* corrector);
OVELIN_API int run_projective_correction(void* corrector, const ImageCApi* photo);
OVELIN_API int run_edge_searching(void* corrector, const ImageCApi* photo);
OVELIN_API int run_feature_searching(void* corrector);
OVELIN_API void obtain_four_corners(void* corrector, ControlPointCorners* corners);
OVELIN_API void reset_four_corners(void* corrector, const ControlPointCorners* corners);
OVELIN_API void obtain_vanishing_point(void* corrector, VanishingPointCApi* points);
OVELIN_API void estimate_spatial_resolution(void* corrector, const ImageCApi* photo, int32_t* dpi);
OVELIN_API void obtain_corrected_img_dimension(void* corrector, int32_t* width, int32_t* height);
OVELIN_API void obtain_corrected_img_dimension_given_corners(void* corrector, const ControlPointCorners* corners,
                                                             int32_t* width, int32_t* height);
OVELIN_API void obtain_downsampled_corrected_img_dimension(void* corrector, int32_t* width, int32_t* height);
OVELIN_API void obtain_corrected_image(void* corrector, ImageCApi* output);
OVELIN_API void obtain_corrected_image_given_corners(void* corrector, const ImageCApi* photo,
                                                     const ControlPointCorners* corners, ImageCApi* output);
OVELIN_API void obtain_downsampled_corrected_image(void* corrector, ImageCApi* output);
OVELIN_API void obtain_binarized_corrected_image(void* corrector, const ImageCApi* corrected, ImageCApi* output);
OVELIN_API void set_angle_disparity(void* corrector, float horizontal, float vertical);
OVELIN_API void set_binarization_k(void* corrector, float k);
OVELIN_API void set_binarization_method(void* corrector, int32_t method);
OVELIN_API void set_binarization_window(void* corrector, int32_t window);
OVELIN_API void set_corner_type(void* corrector, int32_t type);
OVELIN_API void set_filling_color(void* corrector, const unsigned char* colour);
OVELIN_API void set_minimum_aoi_area(void* corrector, float area);
OVELIN_API void set_minimum_largest_dimension_percentage_threshold(void* corrector, float share);
OVELIN_API void set_minimum_quadrilateral_angle(void* corrector, float degrees);
OVELIN_API void set_registration_method(void* corrector, int32_t method);
OVELIN_API void set_within_the_image(void* corrector);

/* ---- Corner search engine ------------------------------------------------------------------
 * Finds a photographed page's four corners by one of eight detection methods, chosen when
 * create_corner_search_enginee makes the engine (null when memory runs out);
 * destroy_corner_search_enginee frees it and accepts null. An engine may search any number of
 * pages, one at a time.
 *   0  the corrector's edge stage with its first-generation edge registration
 *   1  Canny edges, their large blobs' outlines through the Hough transform
 *   2  local-contrast binarization, then as 1
 *   3  method 1, and method 2 when 1 finds nothing (the method that ran last is tried first
 *      by the next search)
 *   4  Canny edges, the page's sides from the contours of their large blobs (through the Hough
 *      transform as in 1 where those contours cover too little of a side)
 *   5  local-contrast binarization, then as 4
 *   6  binary contours, then the edge map, then line segments, each seeding the next
 *   7  line segments alone
 * Any other method finds nothing. Methods 1 to 7 search a grey working image (reduced by an
 * integer rate until its sides fit 1500 pixels) and check the quadrilateral they found.
 *
 * perform_corner_searching writes the corners (ControlPointCorners in photo pixels, rounded
 * half up) and answers 1 when they were found and pass the checks; -1 when nothing was found,
 * the page is not a camera document (shorter side below 10 pixels or longer above 7 times
 * it), cannot be searched (a four-byte page) or a pointer is null, the corners then being the
 * photo's frame (0, 0), (w - 1, 0), (w - 1, h - 1), (0, h - 1) (nothing is written without a
 * corner record); -3 a corner lies outside the photo (only after
 * set_corner_detection_within_image); -5 the quadrilateral is not convex or has an angle below
 * the minimum; -4 it covers too small a share of the photo. With -3, -5 and -4 the corners are
 * the ones found. Method 0 answers 1 with the corrector's corners whenever its edge stage
 * classified the page, without these checks, else -1 and the frame.
 *
 * The setters change the checks of methods 1 to 7 for later searches (method 0 ignores them):
 * set_corner_detection_minimum_quadrilateral_angle (degrees; default 45),
 * set_corner_detection_minimum_quadrilateral_area (share of the photo; default 0.05),
 * set_corner_detection_within_image (from then on corners must lie in the photo). The value of
 * set_corner_detection_minimum_largest_dimension_percentage_threshold is kept but no search
 * reads it. No range is checked; a null handle makes them do nothing.
 *
 * The two warp functions need no engine. obtain_output_image_dimension writes the size of the
 * page corrected from the given corners (the mean of each pair of opposite sides plus one,
 * rounded half up; 0 x 0 for corners of no representable size); the host allocates an output
 * record of that size and of the input's type (grey, colour or binary) and
 * perform_projective_correction warps the input's quadrilateral into it, filling what lies
 * outside the input with a colour taken from the page's border. An output of another type
 * or too small is left untouched. Both answer 0 in every case. No exception leaves these
 * functions. */
OVELIN_API void* create_corner_search_enginee(int32_t method);
OVELIN_API void destroy_corner_search_enginee(void* enginee);
OVELIN_API int32_t perform_corner_searching(void* enginee, const ImageCApi* photo, ControlPointCorners* corners);
OVELIN_API int32_t obtain_output_image_dimension(const ControlPointCorners* corners, int32_t* width, int32_t* height);
OVELIN_API int32_t perform_projective_correction(const ControlPointCorners* corners, const ImageCApi* input,
                                                 ImageCApi* output);
OVELIN_API void set_corner_detection_minimum_largest_dimension_percentage_threshold(void* enginee, float share);
OVELIN_API void set_corner_detection_minimum_quadrilateral_angle(void* enginee, float degrees);
OVELIN_API void set_corner_detection_minimum_quadrilateral_area(void* enginee, float area);
OVELIN_API void set_corner_detection_within_image(void* enginee);

#ifdef __cplusplus
}
#endif

#endif
