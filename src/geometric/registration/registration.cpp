/*
 * Defines the pure virtual destructor that every derived destructor calls.
 */
#include "geometric/registration/registration.h"

namespace geometric {

Registration::~Registration() = default;

}  // namespace geometric
