/*
 * Both directions hand over only a pointer and a description of the layout, so the side that owns
 * the buffer must keep it alive while the other uses it.
 */
#include "api/image_c_api_transformer.h"

namespace ovelin {

void ImageCApiTransformer::transform_c_api_image_to_image(const ImageCApi& record, common::BasicImage& image) {
    common::ImageType type = common::IMAGE_GRAY;
    if (record.is_binary != 0) type = common::IMAGE_BINARY;
    else if (record.channels == 3) type = common::IMAGE_RGB;
    else if (record.channels == 4) type = common::IMAGE_FOUR_BYTES;
    // attach takes the height before the width, the reverse of the record's field order.
    image.attach(record.data, record.height, record.width, type, 300, 300);
}

void ImageCApiTransformer::transform_image_to_c_api_image(const common::Image& image, ImageCApi& record) {
    record.width = image.width();
    record.height = image.height();
    record.x_resolution = image.x_resolution();
    record.y_resolution = image.y_resolution();
    int count = 0;
    if (image.channels(count)) record.channels = count;
    record.data = image.row(0);
    record.is_binary = image.image_type() == common::IMAGE_BINARY ? 1 : 0;
}

}  // namespace ovelin
