// RunsInImage: the runs of every row of a page, index = row.
//
// Built once per labelled page; the connected-component calculator keeps it alive for as
// long as its components point at its runs, and the blob calculator functions hand it to the
// host. The morphology works on it too.
#pragma once

#include <memory>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/components/runs_in_line.h"

namespace geometric {

class OVELIN_API RunsInImage {
public:
    RunsInImage();
    // The runs of every row: bits of a binary page (from its bit offset), bytes of a grey page
    // (foreground: any byte other than 255). Each row's list has capacity equal to its size;
    // the rows lie one after another in a few blocks of the image's own, which a row leaves
    // when it grows. A row moved out of the image takes a copy of its runs.
    // Throws Geometricexception("runs need a binary or grey page") for a page of another type
    // with at least one row.
    explicit RunsInImage(const common::Image& image);
    // Copies every row into storage of its own.
    RunsInImage(const RunsInImage& other);
    RunsInImage(RunsInImage&& other) noexcept;
    RunsInImage& operator=(const RunsInImage& other);
    RunsInImage& operator=(RunsInImage&& other) noexcept;
    ~RunsInImage();

    int size() const { return static_cast<int>(lines.size()); }
    bool empty() const { return lines.empty(); }
    // The runs of row 0; the image must have a row.
    const RunsInLine& front() const { return lines.front(); }
    const RunsInLine& operator[](int row) const { return lines[static_cast<std::size_t>(row)]; }
    RunsInLine& operator[](int row) { return lines[static_cast<std::size_t>(row)]; }
    void push_back(const RunsInLine& line) { lines.push_back(line); }
    void push_back(RunsInLine&& line) { lines.push_back(std::move(line)); }
    const RunsInLine* begin() const { return lines.data(); }
    const RunsInLine* end() const { return lines.data() + lines.size(); }

    bool operator==(const RunsInImage& other) const { return lines == other.lines; }
    bool operator!=(const RunsInImage& other) const { return !(*this == other); }

private:
    struct ReleaseBlock {
        void operator()(BinaryRun* block) const noexcept;
    };
    using Block = std::unique_ptr<BinaryRun, ReleaseBlock>;

    // The runs lent to the rows that were formulated (rows added later have their own).
    std::vector<Block> blocks;
    std::vector<RunsInLine> lines;
};

}  // namespace geometric
