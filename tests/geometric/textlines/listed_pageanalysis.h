// A page analysis whose blob lists the test writes, for the feature stage's tests: the
// bottom-point, box and slim-blob queries read only the lists and the page size.
#pragma once

#include "common/image/image.h"
#include "geometric/pageanalysis/pageanalysis.h"

namespace textlines_test {

class ListedPageanalysis : public geometric::Pageanalysis {
public:
    explicit ListedPageanalysis(const common::Image* page) : Pageanalysis(page, nullptr) {}
    bool run_page_analysis() override { return true; }

    // Columns min_x .. max_x, rows min_y .. max_y, inclusive.
    void add_regular(int min_x, int min_y, int max_x, int max_y) {
        textBlobFilter_.regularTextBlobs_.emplace_back(geometric::Geobox<int>(max_x, max_y, min_x, min_y), 50u,
                                                       nullptr);
    }
    void add_irregular(int min_x, int min_y, int max_x, int max_y) {
        textBlobFilter_.irregularTextBlobs_.emplace_back(geometric::Geobox<int>(max_x, max_y, min_x, min_y), 5u,
                                                         nullptr);
    }
};

}  // namespace textlines_test
