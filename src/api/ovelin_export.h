/* Symbol visibility of the ovelin shared library.
 *
 * The library is compiled with hidden visibility; OVELIN_API marks what a host may link to:
 * the flat C functions and the exported algorithm and value classes. Usable from C and C++. */
#ifndef OVELIN_API_OVELIN_EXPORT_H
#define OVELIN_API_OVELIN_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define OVELIN_API __attribute__((visibility("default")))
#else
#define OVELIN_API
#endif

#ifdef __cplusplus
#define OVELIN_EXTERN_C extern "C"
#else
#define OVELIN_EXTERN_C
#endif

#endif
