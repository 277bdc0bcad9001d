// The include order of the tree: every quoted include of src/ and tools/ runs down the
// pipeline, so that a folder builds only on the folders before it.
//
// Stages, first to last: common/image; geometric/primitives; filters, morphology, components,
// binarization; pageanalysis, segments, lines; registration; pagesides, textlines; correction;
// hybrid; api. A folder may include any folder of an earlier stage, and a folder of its own
// stage as long as the folders of that stage include each other without a circle. The
// toolkits stand apart: common/imageutils builds on common/image and geometric/primitives,
// common/text also on common/imageutils and platform, platform on nothing of ours, and no
// stage includes a toolkit. The host programs in tools/ include the public C header only.
// api/ovelin_export.h (the export macro, which includes nothing) may be included anywhere in
// src/. A file of a subfolder belongs to the nearest folder named here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both constants are spelled as `Include::header` stores a path, relative to the source root and
// without a leading "ovelin/", because they are compared with it as whole strings.
const char* const kExportHeader = "api/ovelin_export.h";
const char* const kPublicCHeader = "api/ovelin.h";

// Folders of each stage of the pipeline, in pipeline order.
const std::vector<std::vector<std::string>> kStages = {
    {"common/image"},
    {"geometric/primitives"},
    {"geometric/filters", "geometric/morphology", "geometric/components", "geometric/binarization"},
    {"geometric/pageanalysis", "geometric/segments", "geometric/lines"},
    {"geometric/registration"},
    {"geometric/pagesides", "geometric/textlines"},
    {"geometric/correction"},
    {"hybrid"},
    {"api"},
};

// The toolkits and the folders each may include besides itself.
const std::map<std::string, std::set<std::string>> kToolkits = {
    {"common/imageutils", {"common/image", "geometric/primitives"}},
    {"common/text", {"common/image", "geometric/primitives", "common/imageutils", "platform"}},
    {"platform", {}},
};

// Single includes against the order, each with its reason.
struct Exception {
    // Compared as a whole string with `Include::file`, so an entry excuses one file and neither
    // its folder nor its neighbours.
    std::string file;
    std::string header;
    // Not read by any check; it tells the reader why the entry is here.
    std::string reason;
};
// This one goes from stage 1 up to api at stage 8, which the order would otherwise refuse.
const std::vector<Exception> kExceptions = {
    {"geometric/primitives/control_points.h", kPublicCHeader,
     "page corners convert to and from the host's ControlPointCorners record"},
};

struct Include {
    std::string file;  // relative to the tree's root folder (src/ or tools/)
    // Counted from 1, so that a report points at the line an editor shows.
    int line;
    std::string header;  // as written, without a leading "ovelin/"
};

// Gives "a/b" for "a/b/c.h" and an empty string for a path without a slash. Calling it again and
// again therefore ends at the empty string, which the loop in `folder_of` relies on.
std::string parent_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The index into `kStages`, so a smaller number is earlier in the pipeline and folders of one
// stage share a number: filters and morphology both give 2. Toolkits and unknown folders both give
// -1, so test for that before comparing two stages.
int stage_of(const std::string& folder) {
    for (std::size_t s = 0; s < kStages.size(); ++s)
        if (std::find(kStages[s].begin(), kStages[s].end(), folder) != kStages[s].end()) return static_cast<int>(s);
    return -1;
}

bool known_folder(const std::string& folder) { return stage_of(folder) >= 0 || kToolkits.count(folder) != 0; }

// The folder a file belongs to: the nearest known folder above it, else its own folder.
std::string folder_of(const std::string& path) {
    // Climbs one folder at a time: "common/text/files/file_search.cpp" tries "common/text/files",
    // which is not listed, then finds "common/text".
    for (std::string folder = parent_of(path); !folder.empty(); folder = parent_of(folder))
        if (known_folder(folder)) return folder;
    // With no listed folder above it, "geometric/misc/helper.cpp" gives "geometric/misc", a name
    // the callers can report as having no place.
    return parent_of(path);
}

// The quoted includes of one file, and the angled ones of our own public headers.
std::vector<Include> includes_of(const fs::path& file, const std::string& relative) {
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Counted before any line is skipped, so the number stays true to the file.
        ++line;
        std::size_t at = text.find_first_not_of(" \t");
        // Only a line whose first visible character is # goes on, which drops an include commented
        // out with two slashes.
        if (at == std::string::npos || text[at] != '#') continue;
        // Blanks may stand between the # and the word, as in "#  include".
        at = text.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || text.compare(at, 7, "include") != 0) continue;
        at = text.find_first_of("\"<", at + 7);
        if (at == std::string::npos) continue;
        const char close = text[at] == '"' ? '"' : '>';
        const std::size_t end = text.find(close, at + 1);
        if (end == std::string::npos) continue;
        std::string header = text.substr(at + 1, end - at - 1);
        // The public headers may be written with the "ovelin/" prefix. Dropping it gives
        // "ovelin/api/ovelin.h" and "api/ovelin.h" the same name, the one the tables and constants
        // use.
        const bool ours = header.compare(0, 7, "ovelin/") == 0;
        if (ours) header = header.substr(7);
        // Tested after the prefix is looked for, because an angled include counts only when it had
        // that prefix; system headers such as <vector> drop out here.
        if (close == '>' && !ours) continue;
        // A bare name is a header of the including file's own folder.
        if (header.find('/') == std::string::npos && !parent_of(relative).empty())
            header = parent_of(relative) + "/" + header;
        found.push_back({relative, line, header});
    }
    return found;
}

// Reads the .h, .cpp and .c files at any depth below the root. A root that does not exist gives an
// empty list, where the directory iterator would throw.
std::vector<Include> includes_under(const fs::path& root) {
    std::vector<Include> found;
    if (!fs::exists(root)) return found;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c")) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the reports come out the same on each
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // `generic_string` writes forward slashes on every platform, which `parent_of` and the
        // folder tables depend on.
        const std::vector<Include> more = includes_of(file, fs::relative(file, root).generic_string());
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

// Why an include of a library file breaks the order, or empty when it keeps it. Sibling
// circles are found over the whole tree by sibling_circles.
std::string library_violation(const Include& include) {
    const std::string from = folder_of(include.file);
    const std::string to = folder_of(include.header);
    // A folder without a place also passes here when it includes its own headers; the test that
    // looks up each file's folder reports it instead.
    if (from == to) return {};
    for (const Exception& exception : kExceptions)
        if (exception.file == include.file && exception.header == include.header) return {};
    // Stands before the export header's exemption, so a file in an unplaced folder is reported
    // even if that header is all it includes from elsewhere.
    if (!known_folder(from)) return "folder " + from + " has no place in the include order";
    // Has to come before the toolkit rule: platform may include nothing but its own headers, yet
    // it may take the export macro.
    if (include.header == kExportHeader) return {};
    const auto toolkit = kToolkits.find(from);
    if (toolkit != kToolkits.end()) {
        if (toolkit->second.count(to) != 0) return {};
        // Names the allowed folders in the message, in the sorted order of the set, for example
        // "common/imageutils may include only common/image, geometric/primitives".
        return from + " may include only " + (toolkit->second.empty() ? std::string("its own headers") : [&] {
                   std::string list;
                   for (const std::string& folder : toolkit->second) list += (list.empty() ? "" : ", ") + folder;
                   return list;
               }());
    }
    // From here on the including folder is a pipeline stage, since unknown folders and toolkits
    // have returned above. `stage_of(from)` is therefore never -1 in the comparison below.
    if (kToolkits.count(to) != 0) return "the pipeline includes no toolkit (" + to + ")";
    const int target = stage_of(to);
    if (target < 0) return "folder " + to + " has no place in the include order";
    // Lines (stage 3) including registration (stage 4) fails, as 4 > 3; the other way round
    // passes. Equal stages pass too, because one include alone cannot show a circle.
    if (target > stage_of(from)) return to + " comes after " + from + " in the pipeline";
    return {};
}

// Includes between folders of one stage that lie on a circle of such includes.
std::vector<Include> sibling_circles(const std::vector<Include>& includes) {
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : includes) {
        const std::string from = folder_of(include.file);
        const std::string to = folder_of(include.header);
        // The test for a stage of at least 0 is needed because two toolkits would otherwise match
        // at -1 and count as siblings.
        if (from != to && stage_of(from) >= 0 && stage_of(from) == stage_of(to)) edges[from].insert(to);
    }
    // Depth-first search along the sibling includes. The `seen` set makes it end even when the
    // folders form a circle that does not contain the goal.
    const auto reaches = [&](const std::string& start, const std::string& goal) {
        std::set<std::string> seen;
        std::vector<std::string> todo = {start};
        while (!todo.empty()) {
            const std::string folder = todo.back();
            todo.pop_back();
            if (folder == goal) return true;
            if (!seen.insert(folder).second) continue;
            for (const std::string& next : edges[folder]) todo.push_back(next);
        }
        return false;
    };
    std::vector<Include> circling;
    for (const Include& include : includes) {
        const std::string from = folder_of(include.file);
        const std::string to = folder_of(include.header);
        // The include itself is the edge from `from` to `to`, so it lies on a circle exactly when
        // a path leads back from `to` to `from`. An include that merely leads into a circle is
        // left out.
        if (from != to && stage_of(from) >= 0 && stage_of(from) == stage_of(to) && reaches(to, from))
            circling.push_back(include);
    }
    return circling;
}

// The folder test lets a program include its own headers, such as "host/options.h" from
// "host/main.cpp". The export header has no exemption here, unlike in the library.
std::string tool_violation(const Include& include) {
    if (include.header == kPublicCHeader || folder_of(include.header) == folder_of(include.file)) return {};
    return "a host program includes only " + std::string(kPublicCHeader);
}

// Writes one line for each violation in the form root/file:line: header: reason, so each can be
// found directly.
std::string report(const std::vector<std::pair<Include, std::string>>& violations, const std::string& root) {
    std::ostringstream out;
    for (const auto& [include, why] : violations)
        out << root << "/" << include.file << ":" << include.line << ": " << include.header << ": " << why << "\n";
    return out.str();
}

// Joins the two checks: first the includes that break the order by themselves, then those that do
// so only together with others. `sibling_circles` needs the complete list, since a circle may
// spread over many files.
std::vector<std::pair<Include, std::string>> library_violations(const std::vector<Include>& includes) {
    std::vector<std::pair<Include, std::string>> violations;
    for (const Include& include : includes) {
        const std::string why = library_violation(include);
        if (!why.empty()) violations.emplace_back(include, why);
    }
    for (const Include& include : sibling_circles(includes))
        violations.emplace_back(include, "a circle of includes between " + folder_of(include.file) + " and " +
                                             folder_of(include.header));
    return violations;
}

// The macro must be defined by the build, as none of the headers included above provides it; src/
// and tools/ are looked up below this folder.
const fs::path kRoot = OVELIN_SOURCE_DIR;

TEST(IncludeOrder, EveryIncludeOfTheLibraryRunsDownThePipeline) {
    const std::vector<Include> includes = includes_under(kRoot / "src");
    // Without this floor a wrong root would yield no includes, hence no violations, and the test
    // would pass without having read anything.
    ASSERT_GT(includes.size(), 500u) << "the library's sources were not found under " << (kRoot / "src");
    const auto violations = library_violations(includes);
    EXPECT_TRUE(violations.empty()) << report(violations, "src");
}

TEST(IncludeOrder, EveryFolderOfTheLibraryHasAPlace) {
    std::vector<std::string> unplaced;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!entry.is_regular_file()) continue;
        // Takes every regular file whatever its extension, so a folder needs a place even if it
        // holds no C or C++ source.
        const std::string folder = folder_of(fs::relative(entry.path(), kRoot / "src").generic_string());
        if (!known_folder(folder)) unplaced.push_back(folder);
    }
    std::sort(unplaced.begin(), unplaced.end());
    // `std::unique` drops only neighbouring duplicates, which is why the list is sorted first.
    unplaced.erase(std::unique(unplaced.begin(), unplaced.end()), unplaced.end());
    // The message after << is evaluated only when the expectation fails, so `front()` is not
    // called on an empty list.
    EXPECT_TRUE(unplaced.empty()) << "first unplaced folder: src/" << unplaced.front();
}

TEST(IncludeOrder, HostProgramsIncludeOnlyThePublicCHeader) {
    std::vector<std::pair<Include, std::string>> violations;
    for (const Include& include : includes_under(kRoot / "tools")) {
        const std::string why = tool_violation(include);
        if (!why.empty()) violations.emplace_back(include, why);
    }
    EXPECT_TRUE(violations.empty()) << report(violations, "tools");
}

// ---- The rule itself, on single includes -------------------------------------------------

struct RuleCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* file;
    const char* header;
    bool allowed;
};

class IncludeRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(IncludeRule, JudgesOneInclude) {
    const RuleCase& c = GetParam();
    // The line number is a filler, as `library_violation` does not read it.
    const std::string why = library_violation({c.file, 1, c.header});
    EXPECT_EQ(why.empty(), c.allowed) << c.file << " -> " << c.header << ": " << why;
}

// Only the path strings are judged, so the files named need not exist. The sibling case is allowed
// here because circles are looked for separately. "geometric/primitives/sub/record.h" counts as
// primitives, stage 1, and so may be included from correction, stage 6.
const RuleCase kRuleCases[] = {
    {"OwnFolder", "geometric/lines/hough_transform.cpp", "geometric/lines/hough_transform.h", true},
    {"EarlierStage", "geometric/registration/ransac.h", "geometric/primitives/geoline_base.h", true},
    {"ImageFromApi", "api/blob_calculator_api.cpp", "common/image/image.h", true},
    {"LaterStage", "geometric/components/connected_component_calculator.h", "geometric/pageanalysis/text_blob_filter.h",
     false},
    {"RecordsFromRegistrationInLines", "geometric/lines/bounding_lines_operator.h", "geometric/registration/ransac.h",
     false},
    {"FlatFunctionsFromBinarization", "geometric/binarization/omin_binarization.cpp", "api/ovelin.h", false},
    {"SiblingOfOneStage", "geometric/binarization/binarization.cpp", "geometric/morphology/geo_despeckle.h", true},
    {"ExportMacroFromImage", "common/image/image.h", "api/ovelin_export.h", true},
    {"ExportMacroFromPlatform", "platform/mutex.h", "api/ovelin_export.h", true},
    {"SubfolderOfAToolkit", "common/text/files/file_search.cpp", "common/text/utf8_conversion.h", true},
    {"SubfolderKeepsTheToolkitsRule", "common/text/files/file_search.cpp", "geometric/lines/nfa.h", false},
    {"IntoASubfolder", "geometric/correction/correction.cpp", "geometric/primitives/sub/record.h", true},
    {"ListedException", "geometric/primitives/control_points.h", "api/ovelin.h", true},
    {"ExceptionIsForItsFileOnly", "geometric/primitives/geobox.h", "api/ovelin.h", false},
    {"ToolkitFromPipeline", "geometric/correction/sampling.cpp", "common/imageutils/resize.h", false},
    {"ToolkitFromApi", "api/ovelin_text.cpp", "common/text/font.h", false},
    {"ImageutilsOnPrimitives", "common/imageutils/resize.cpp", "geometric/primitives/geobox.h", true},
    {"ImageutilsOnFilters", "common/imageutils/resize.cpp", "geometric/filters/box_filter.h", false},
    {"TextOnPlatform", "common/text/font.cpp", "platform/mutex.h", true},
    {"TextOnImageutils", "common/text/glyphs.cpp", "common/imageutils/resize.h", true},
    {"ImageutilsOnText", "common/imageutils/resize.cpp", "common/text/font.h", false},
    {"PlatformOnImage", "platform/mutex.cpp", "common/image/image.h", false},
    {"HybridOnCorrection", "hybrid/corrector.cpp", "geometric/correction/projective_correction.h", true},
    {"CorrectionOnHybrid", "geometric/correction/correction.cpp", "hybrid/corrector.h", false},
    {"PagesidesOnRegistration", "geometric/pagesides/edges.cpp", "geometric/registration/ransac.h", true},
    {"TextlinesOnCorrection", "geometric/textlines/eigenpoints.cpp", "geometric/correction/sampling.h", false},
    {"UnknownFolder", "geometric/misc/helper.cpp", "common/image/image.h", false},
    {"UnknownTarget", "geometric/lines/hough_transform.cpp", "geometric/misc/helper.h", false},
};

INSTANTIATE_TEST_SUITE_P(Table, IncludeRule, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(IncludeRule, FindsACircleBetweenFoldersOfOneStage) {
    // The first three includes run filters to morphology to components and back to filters. The
    // fourth goes from binarization into that circle, but nothing leads back to binarization, so
    // it must not be reported.
    const std::vector<Include> includes = {
        {"geometric/filters/a.cpp", 3, "geometric/morphology/b.h"},
        {"geometric/morphology/b.cpp", 4, "geometric/components/c.h"},
        {"geometric/components/c.cpp", 5, "geometric/filters/a.h"},
        {"geometric/binarization/d.cpp", 6, "geometric/filters/a.h"},
    };
    const std::vector<Include> circling = sibling_circles(includes);
    ASSERT_EQ(circling.size(), 3u);
    // The result keeps the order of the input, so the line numbers identify which includes were
    // found.
    EXPECT_EQ(circling[0].line, 3);
    EXPECT_EQ(circling[1].line, 4);
    EXPECT_EQ(circling[2].line, 5);
    // Leaving out the include from components to filters opens the circle, and none of the
    // remaining three is reported.
    EXPECT_TRUE(sibling_circles({includes[0], includes[1], includes[3]}).empty());
}

TEST(IncludeRule, ReadsIncludesAsWritten) {
    const fs::path file = fs::temp_directory_path() / "ovelin_include_order_sample.cpp";
    {
        // The inner block closes the stream, so the text is fully written before `includes_of`
        // opens the file.
        std::ofstream out(file);
        out << "#include <vector>\n"
               "  #  include \"geometric/lines/nfa.h\"\n"
               "#include <ovelin/api/ovelin.h>\n"
               "#include \"sibling.h\"\n"
               "// #include \"geometric/api/never.h\"\n";
    }
    // The relative path is given apart from the file's real place, so the bare "sibling.h"
    // resolves to geometric/segments and not to the temporary folder.
    const std::vector<Include> found = includes_of(file, "geometric/segments/sample.cpp");
    // Removed before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the file behind.
    fs::remove(file);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].header, "geometric/lines/nfa.h");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].header, "api/ovelin.h");
    EXPECT_EQ(found[2].header, "geometric/segments/sibling.h");
}

TEST(IncludeRule, HostProgramsMayIncludeOnlyTheCHeader) {
    // "host.c" lies directly in the root and its folder is the empty string; it passes because of
    // the header's name, not through the folder test.
    EXPECT_TRUE(tool_violation({"host.c", 1, "api/ovelin.h"}).empty());
    EXPECT_TRUE(tool_violation({"host/main.cpp", 1, "host/options.h"}).empty());
    EXPECT_FALSE(tool_violation({"host.c", 1, "api/ovelin_export.h"}).empty());
    EXPECT_FALSE(tool_violation({"host.c", 1, "common/image/image.h"}).empty());
}

}  // namespace
