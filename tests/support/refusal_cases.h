// Tables of refusals for the message tests: each case runs an operation on an argument it must
// refuse and names the text it must throw in geometric::Geometricexception, so that one
// condition is shown to read the same from every operation that meets it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"
#include "support/thrown_message.h"

namespace test_support {

struct RefusalCase {
    const char* condition;
    const char* operation;
    void (*run)();
    const char* text;
};

class RefusalTable : public ::testing::TestWithParam<RefusalCase> {
protected:
    static void expect_table_text() { EXPECT_EQ(thrown_geometric_text(GetParam().run), GetParam().text); }
};

inline std::string refusal_name(const ::testing::TestParamInfo<RefusalCase>& info) {
    return case_names::join(info.param.condition, info.param.operation);
}

}  // namespace test_support
