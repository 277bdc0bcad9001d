/* The README's host example, as a test: a C host labels a small grey page and finds its
 * segments through the shared library alone. */
#include "readme_example.h"

int main(void) { return readme_example_failures() == 0 ? 0 : 1; }
