/*
 * Checks that the exception hands its text back unchanged through what(), including from a copy
 * and through a reference to std::exception.
 */
#include "common/image/geometricexception.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometricexception, CarriesItsMessageWithLeadingBlank) {
    const geometric::Geometricexception e(" The window size is too large");
    EXPECT_STREQ(e.what(), " The window size is too large");
}

TEST(Geometricexception, CopyMadeWhileUnwindingKeepsTheText) {
    try {
        throw geometric::Geometricexception("the output image is empty");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcatch-value"
    } catch (geometric::Geometricexception copy) {  // by value on purpose
#pragma GCC diagnostic pop
        EXPECT_STREQ(copy.what(), "the output image is empty");
    }
    try {
        throw geometric::Geometricexception("not implemented yet");
    } catch (const std::exception& e) {
        // Reached through the base class, so what() has to be an override for this text to appear.
        EXPECT_STREQ(e.what(), "not implemented yet");
    }
}

}  // namespace
