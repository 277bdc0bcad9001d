// Conversion between the host's image record and the library's image, without copying pixels.
//
// Every flat function wraps each ImageCApi it receives in a BasicImage that borrows the
// host's buffer, runs the engine on it and drops the wrapper on return.
#pragma once

#include <cstddef>

#include "api/ovelin.h"
#include "common/image/image.h"

static_assert(offsetof(ImageCApi, data) == 24, "ImageCApi: the data pointer follows six 32-bit fields");
static_assert(sizeof(ImageCApi) == 32, "ImageCApi: six 32-bit fields and a native pointer");

namespace ovelin {

// A record with pixels to read: not null, with a data pointer and both sides positive.
inline bool holds_pixels(const ImageCApi* record) {
    return record != nullptr && record->data != nullptr && record->width > 0 && record->height > 0;
}

class OVELIN_API ImageCApiTransformer {
public:
    // Makes image borrow the record's buffer: binary when the flag is set, else colour for 3
    // channels, four bytes for 4, grey for any other count; always 300 x 300 dpi. An owned
    // buffer the image held is freed. A record of negative sides or more than 2^32 - 1 bytes
    // throws "error while wrapping image, its size is out of range" and leaves image as it was.
    static void transform_c_api_image_to_image(const ImageCApi& record, common::BasicImage& image);
    // Describes image in record, sharing its pixels (data = row 0, null for four-byte images).
    // The channel field of a binary image's record keeps its value.
    static void transform_image_to_c_api_image(const common::Image& image, ImageCApi& record);
};

}  // namespace ovelin
