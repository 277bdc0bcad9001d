/*
 * Hands out three string literals through C-callable functions, so a host must neither free nor
 * modify them.
 */
#include "api/ovelin.h"

extern "C" {

OVELIN_API const char* ovelin_get_version_number(void) { return "version of library: 15.3.44.6"; }

OVELIN_API const char* ovelin_get_branch_name(void) { return "git branch: LTS_15.3.44.xx"; }

OVELIN_API const char* ovelin_get_sha(void) { return "git sha: 67c677f6e5c68d6c66e0aa96a5cc8a65dd87c0ca"; }
}
