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

#ifdef __cplusplus
}
#endif

#endif
