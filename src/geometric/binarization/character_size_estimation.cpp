/*
 * Defines the interface's virtual destructor out of line, in one source file.
 */
#include "geometric/binarization/character_size_estimation.h"

namespace geometric {

CharacterSizeEstimation::~CharacterSizeEstimation() = default;

}  // namespace geometric
