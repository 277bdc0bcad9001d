// EignpointsMergerConstraints: when two point groups continue one text line across a gap
// (EignpointsMerger). All 0 until set_eignpoint_dis gives them the eignpoint distance d.
#pragma once

#include "api/ovelin_export.h"

namespace geometric {

struct OVELIN_API EignpointsMergerConstraints {
    float eignpointDistance_ = 0.0f;
    // The next group's left end lies nearer than this to where the text continues: 2 d.
    float maxEndDistance_ = 0.0f;
    // ... and the two groups' lines are this close there, in y: 0.25 d.
    float maxLineOffset_ = 0.0f;

    EignpointsMergerConstraints() = default;
    EignpointsMergerConstraints(const EignpointsMergerConstraints&) = default;
    EignpointsMergerConstraints& operator=(const EignpointsMergerConstraints&) = default;

    void set_eignpoint_dis(float d) {
        eignpointDistance_ = d;
        maxEndDistance_ = d + d;
        maxLineOffset_ = 0.25f * d;
    }
};

}  // namespace geometric
