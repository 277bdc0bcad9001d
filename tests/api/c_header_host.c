/* A host written in C: the public header must compile as C, and the version queries must
 * answer through the shared library. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <ovelin/api/ovelin.h>

/* Returns 1 on a mismatch so that main can add it to its count. A null text is reported as a
   failure and never reaches strcmp. */
static int expect_text(const char* got, const char* want) {
    if (got == NULL || strcmp(got, want) != 0) {
        fprintf(stderr, "expected \"%s\", got \"%s\"\n", want, got ? got : "(null)");
        return 1;
    }
    return 0;
}

int main(void) {
    int failures = 0;
    ImageCApi record;
    memset(&record, 0, sizeof record);
    /* Six fields stand before the data pointer and take 24 bytes; with an 8-byte pointer the
       record has 32, so this host expects a 64-bit build. */
    if (offsetof(ImageCApi, data) != 24 || sizeof(ImageCApi) != 32) {
        fprintf(stderr, "ImageCApi layout: data at %u, size %u\n", (unsigned)offsetof(ImageCApi, data),
                (unsigned)sizeof(ImageCApi));
        ++failures;
    }
    /* Four x values of 4 bytes put y at offset 16 and end the struct at 32. The null pointer is
       not followed, because sizeof does not evaluate its operand. */
    if (sizeof(ControlPointCorners) != 32 || offsetof(ControlPointCorners, x) != 0 ||
        offsetof(ControlPointCorners, y) != 16 || sizeof(((ControlPointCorners*)0)->x[0]) != 4) {
        fprintf(stderr, "ControlPointCorners layout: y at %u, size %u\n", (unsigned)offsetof(ControlPointCorners, y),
                (unsigned)sizeof(ControlPointCorners));
        ++failures;
    }
    failures += expect_text(ovelin_get_version_number(), "version of library: 15.3.44.6");
    failures += expect_text(ovelin_get_branch_name(), "git branch: LTS_15.3.44.xx");
    failures += expect_text(ovelin_get_sha(), "git sha: 67c677f6e5c68d6c66e0aa96a5cc8a65dd87c0ca");
    return failures == 0 ? 0 : 1;
}
