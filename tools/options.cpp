/*
 * Turns the command line into an Options record by walking the arguments once and looking each
 * option up in a single table, which also supplies the help text. A row's apply function converts
 * the value with the strict readers at the top and stores it, so those readers and the parser
 * report bad input alike, by throwing UsageError. Later arguments act on what earlier ones stored,
 * which is how conflicting page kinds are noticed. Nothing is handed back after a failure, since
 * the exception leaves before the record is returned.
 */
#include "options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace tool {

namespace {

// ---- Argument readers: the whole text must be the value ---------------------------------

std::vector<std::string> split(const std::string& text, char separator) {
    // Keeps empty fields, so that a caller counting parts notices them: "1,,3" gives three parts,
    // the middle one empty. An empty text gives no parts at all.
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline reports no field after a final separator. Without this, "1,2," would pass as two
    // values; with it there are three.
    if (!text.empty() && text.back() == separator) parts.push_back({});
    return parts;
}

// Accepts what strtod accepts, such as "1e-3", but only if it uses up the whole text: "35px"
// leaves end short of the last character and is refused.
double read_number(const std::string& option, const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno only on failure, so an older ERANGE would otherwise be taken for this
    // call's.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // An empty text needs its own test, because there end equals begin and the length check
    // passes. ERANGE catches "1e999"; isfinite catches "inf" and "nan", which strtod reads without
    // an error.
    if (text.empty() || end != begin + text.size() || errno == ERANGE || !std::isfinite(value))
        throw UsageError(option + ": not a number: \"" + text + "\"");
    return value;
}

// Both bounds are inclusive. The base is fixed at 10, so "010" is ten and "0x10" is refused at the
// x. A number too big for long long is reported as not an integer, one that merely misses the
// bounds as outside them.
long long read_integer(const std::string& option, const std::string& text, long long low, long long high) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (text.empty() || end != begin + text.size() || errno == ERANGE)
        throw UsageError(option + ": not an integer: \"" + text + "\"");
    if (value < low || value > high)
        throw UsageError(option + ": " + text + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// Checks the size before narrowing, because converting a double beyond float's range is undefined.
// The limit lies just under the largest float, about 3.4028e38, so "3.5e38" is refused although it
// is a valid double.
float read_float(const std::string& option, const std::string& text) {
    const double value = read_number(option, text);
    if (std::fabs(value) > 3.4e38) throw UsageError(option + ": " + text + " is too large");
    return static_cast<float>(value);
}

// The bounds make the cast exact: 3000000000 fits long long but is refused here and does not wrap.
int read_int(const std::string& option, const std::string& text) {
    return static_cast<int>(read_integer(option, text, INT_MIN, INT_MAX));
}

// Checks only the number of parts. Their content is left to the number readers, which also refuse
// an empty part.
std::vector<std::string> read_list(const std::string& option, const std::string& text, std::size_t count) {
    std::vector<std::string> parts = split(text, ',');
    if (parts.size() != count)
        throw UsageError(option + ": expected " + std::to_string(count) + " comma-separated values, got \"" + text +
                         "\"");
    return parts;
}

// ---- The table ---------------------------------------------------------------------------

struct OptionSpec {
    const char* name;
    // Shown in the help as the value's placeholder, and also tested by the parser to decide
    // whether the option takes a value.
    const char* argument;  // null: a switch
    const char* help;
    // Gets the option's name for its error messages, and an empty value when the option is a
    // switch.
    std::function<void(Options&, const std::string& option, const std::string& value)> apply;
};

// Built on the first call and kept until the program ends, so the pointers find_option returns
// stay valid. The order of the rows is the order of the help text.
const std::vector<OptionSpec>& option_table() {
    static const std::vector<OptionSpec> table =
        {
            {"--output", "FILE",
             "the corrected page (.png, .jpg); default: NAME-corrected.png beside the working folder",
             [](Options& o, const std::string&, const std::string& v) {
        o.output = v;
             }},
            {"--grey", nullptr, "write the down-sampled grey corrected page instead of the colour one",
             [](Options& o, const std::string& n, const std::string&) {
        // The same test stands in the --binary row, so the pair is refused whichever comes first.
        // Giving --grey twice is harmless.
        if (o.page == PageOutput::binary) throw UsageError(n + ": --grey and --binary exclude each other");
        o.page = PageOutput::grey;
             }},
                                         {"--binary", nullptr,
                                          "write the binarized corrected page instead of the colour one",
                                          [](Options& o, const std::string& n, const std::string&) {
        if (o.page == PageOutput::grey) throw UsageError(n + ": --grey and --binary exclude each other");
        o.page = PageOutput::binary;
                                          }},
        {"--overlay", "FILE", "also write the photo with the page's quadrilateral drawn on it",
         [](Options& o, const std::string&, const std::string& v) { o.overlay = v; }},
        {"--quality", nullptr, "print the image quality score (inside the corners when there are some)",
         [](Options& o, const std::string&, const std::string&) { o.quality = true; }},
        {"--corners", "X0,Y0,X1,Y1,X2,Y2,X3,Y3",
         "correct with these corners (top-left, top-right, bottom-right, bottom-left) instead of searching",
         [](Options& o, const std::string& n, const std::string& v) {
        // Each corner takes two neighbouring parts: k = 1, the top-right, reads parts[2] as x and
        // parts[3] as y. The option is stored only once all eight have been read.
        const std::vector<std::string> parts = read_list(n, v, 8);
        ControlPointCorners corners{};
        for (int k = 0; k < 4; ++k) {
            corners.x[k] = read_int(n, parts[2 * k]);
            corners.y[k] = read_int(n, parts[2 * k + 1]);
        }
        o.corners = corners;
         }},
        {"--engine", "N", "search with the corner search engine's method N (0 to 7) instead of the corrector",
         [](Options& o, const std::string& n, const std::string& v) {
        // Setting this at all is what selects the engine, so method 0 differs from the option not
        // being given.
        o.engine = static_cast<int>(read_integer(n, v, 0, 7));
         }},
        {"--angle-disparity", "H,V", "degrees within which opposite sides count as parallel (default 0.2,0.4)",
         [](Options& o, const std::string& n, const std::string& v) {
        const std::vector<std::string> parts = read_list(n, v, 2);
        // Horizontal first, then vertical, in the order the setter later receives them.
        o.settings.angle_disparity = std::make_pair(read_float(n, parts[0]), read_float(n, parts[1]));
         }},
        {"--binarization-k", "K", "Sauvola k of the binarized page, 0.01 to 0.99 (default 0.1)",
         [](Options& o, const std::string& n, const std::string& v) { o.settings.binarization_k = read_float(n, v); }},
        {"--binarization-method", "M", "0 Sauvola, 1 multi-scale (default 0)",
         [](Options& o, const std::string& n, const std::string& v) {
        // Checks only that the text is an int; the number itself goes to the corrector as given.
        o.settings.binarization_method = read_int(n, v);
         }},
        {"--binarization-window", "W", "Sauvola window in pixels (default 35)",
         [](Options& o, const std::string& n, const std::string& v) {
        o.settings.binarization_window = read_int(n, v);
         }},
        {"--corner-type", "T", "1 corners where the page's sides meet, validated; other: virtual corners (default 1)",
         [](Options& o, const std::string& n, const std::string& v) { o.settings.corner_type = read_int(n, v); }},
        {"--filling-color", "R,G,B", "colour of what lies outside the page (default: from the page's border)",
         [](Options& o, const std::string& n, const std::string& v) {
        std::vector<unsigned char> colour;
        // Each part is held to 0 to 255, so the cast to a byte keeps its value. With exactly three
        // parts required, the vector ends up with the three bytes the setter needs.
        for (const std::string& part : read_list(n, v, 3))
            colour.push_back(static_cast<unsigned char>(read_integer(n, part, 0, 255)));
        o.settings.filling_color = colour;
         }},
        {"--minimum-aoi-area", "A", "smallest share of the photo the page covers (default 0.05)",
         [](Options& o, const std::string& n, const std::string& v) {
        o.settings.minimum_aoi_area = read_float(n, v);
         }},
        {"--minimum-largest-dimension", "P", "smallest share of the photo's width or height the page reaches (0.1)",
         [](Options& o, const std::string& n, const std::string& v) {
        o.settings.minimum_largest_dimension = read_float(n, v);
         }},
        {"--minimum-angle", "DEGREES", "smallest corner angle of the page (default 45)",
         [](Options& o, const std::string& n, const std::string& v) { o.settings.minimum_angle = read_float(n, v); }},
        {"--registration-method", "M", "0 the page's edges only, 1 edges then text (default 1)",
         [](Options& o, const std::string& n, const std::string& v) {
        o.settings.registration_method = read_int(n, v);
         }},
        {"--within-the-image", nullptr, "refuse corners outside the photo",
         [](Options& o, const std::string&, const std::string&) { o.settings.within_the_image = true; }},
        {"--help", nullptr, "print this list",
         [](Options& o, const std::string&, const std::string&) { o.help = true; }},
        };
    return table;
}

// Wants the full name including the dashes, so shortened names are not recognised. Null means
// unknown, and parse_options turns that into the error.
const OptionSpec* find_option(const std::string& name) {
    for (const OptionSpec& spec : option_table())
        if (name == spec.name) return &spec;
    return nullptr;
}

}  // namespace

// Starts at 1 because argv[0] is the program.
Options parse_options(int argc, const char* const* argv) {
    Options options;
    bool only_files = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Only a leading "--" makes an option, so "-" or "-x" is taken as the photo's name. The
        // first bare "--" ends the options; after it, even "--grey" names a photo.
        if (only_files || argument.size() < 2 || argument.compare(0, 2, "--") != 0 || argument == "--") {
            if (argument == "--" && !only_files) {
                only_files = true;
                continue;
            }
            if (!options.photo.empty()) throw UsageError("one photo at a time: \"" + argument + "\" is a second one");
            options.photo = argument;
            continue;
        }
        // Splits at the first equals sign only, so "--output=a=b.png" gives the value "a=b.png".
        // Without one, equals is npos and the name is the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionSpec* spec = find_option(name);
        if (spec == nullptr) throw UsageError("unknown option " + name + " (--help lists them)");
        std::string value;
        if (spec->argument == nullptr) {
            if (equals != std::string::npos) throw UsageError(name + " takes no value");
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // Takes the next argument as it stands, even with a leading dash, so a list may begin
            // with a negative corner. Advancing i keeps it from being read again as an argument of
            // its own.
            value = argv[++i];
        } else {
            throw UsageError(name + " needs " + spec->argument);
        }
        // Runs in command-line order, so when an option with a value is repeated the last one
        // wins.
        spec->apply(options, name, value);
    }
    return options;
}

std::string usage(const std::string& program) {
    std::ostringstream out;
    out << "usage: " << program << " [options] [photo.png|photo.jpg]\n"
        << "Finds the page in a photo, prints its corners and vanishing points and writes the corrected page.\n"
        << "Without a photo it runs on the sample photo.\n";
    for (const OptionSpec& spec : option_table()) {
        std::string left = std::string("  ") + spec.name + (spec.argument ? std::string(" ") + spec.argument : "");
        // Pads the left column to 34 characters so that the help texts line up. A longer entry
        // such as --corners, at 35, is not cut and just moves its text to the right.
        if (left.size() < 34) left.resize(34, ' ');
        out << left << " " << spec.help << "\n";
    }
    return out.str();
}

}  // namespace tool
