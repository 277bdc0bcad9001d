/*
 * Decides whether an output can be used as it stands or has to be reset to suit the input's rows.
 */
#include "geometric/morphology/binary_output.h"

#include <cstdint>

#include "common/image/geometricexception.h"
#include "geometric/morphology/morphology_messages.h"

namespace geometric {

void prepare_binary_output(const common::Image& input, common::BasicImage& output) {
    const unsigned char* source = input.row(0);
    // Shared pixels mean the operation works in place, where a reset would touch its own input.
    if (source != nullptr && output.data() == source) return;
    const int height = input.height();
    const int stride = input.bytes_per_line();
    // Multiplied in 64 bits to avoid int overflow; negative sizes count as 0.
    const std::uint64_t needed = static_cast<std::uint64_t>(height > 0 ? height : 0) * (stride > 0 ? stride : 0);
    if (output.data() != nullptr && output.image_type() == common::IMAGE_BINARY && output.bytes_per_line() == stride &&
        output.height() >= height && output.size_in_bytes() >= needed) {
        return;
    }
    output.reset(height, input.width(), common::IMAGE_BINARY, 300, 300);
    // By the time this throws, the output's former content has already been given up.
    if (output.bytes_per_line() != stride) {
        throw Geometricexception(morphology_messages::kOutputStrideUnserved);
    }
}

}  // namespace geometric
