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
 * lsd_create returns a detector with the default parameters (throws std::bad_alloc to a C++
 * host when memory runs out); destroy_lsd frees it and accepts null.
 * search_for_line_segments finds the straight segments of an 8-bit grey record (rows of
 * width bytes, unpadded; a binary record is read as black 0 and white 255; resolutions and
 * the channel count are not read) and returns *count records, coordinates in pixels of the
 * record. The array comes from the C heap, outlives the handle and goes back to clean_lines
 * (or free), also when *count is 0. A null handle, record or data pointer, or a record
 * smaller than 2 x 2, gives no segments; a null count gives null. Allocation failure during
 * the detection propagates as std::bad_alloc. */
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

#ifdef __cplusplus
}
#endif

#endif
