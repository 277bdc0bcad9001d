// ovelin-correct: the host program. Reads a photographed page (PNG or JPEG), hands it to the
// corrector (or, with --engine, to the corner search engine) through the flat functions,
// prints what it found and writes the corrected page, and on request the photo with the
// page's quadrilateral drawn on it and the image quality score. Written against the public C header alone, as any host would be.
//
// Exit status: 0 when the outputs were written, 1 when a file could not be read or written
// or the library failed, 2 for a malformed command line. Every failure prints one line.
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <ovelin/api/ovelin.h>

#include "image_files.h"
#include "options.h"
#include "overlay.h"

#ifndef OVELIN_SAMPLE_PHOTO
// Used when the build defines no other path. Being relative, it is looked up from the folder the
// program is started in.
#define OVELIN_SAMPLE_PHOTO "samples/desk_photo.jpg"
#endif

namespace {

using tool::Options;
using tool::PageOutput;
using tool::Raster;

// For failures of the library or its results. main catches it as a std::exception and exits with
// 1, whereas a UsageError exits with 2.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The handles are plain void pointers, which unique_ptr cannot delete by itself, and their type
// does not tell which destroy function fits. One deleter for each kind keeps them from being mixed
// up.
struct CorrectorDeleter {
    void operator()(void* corrector) const { destroy_corrector(corrector); }
};
using Corrector = std::unique_ptr<void, CorrectorDeleter>;

struct EngineDeleter {
    void operator()(void* enginee) const { destroy_corner_search_enginee(enginee); }
};
using Engine = std::unique_ptr<void, EngineDeleter>;

struct EvaluatorDeleter {
    void operator()(void* evaluator) const { destroy_image_quality_evaluator(evaluator); }
};

// Calls a setter only for what the command line gave, so the others leave the corrector's defaults
// alone. The settings are taken by reference and not copied because the colour pointer must reach
// the Options object in main, which outlives the corrector made in run.
void apply_settings(void* corrector, tool::CorrectorSettings& s) {
    if (s.angle_disparity) set_angle_disparity(corrector, s.angle_disparity->first, s.angle_disparity->second);
    if (s.binarization_k) set_binarization_k(corrector, *s.binarization_k);
    if (s.binarization_method) set_binarization_method(corrector, *s.binarization_method);
    if (s.binarization_window) set_binarization_window(corrector, *s.binarization_window);
    if (s.corner_type) set_corner_type(corrector, *s.corner_type);
    // The corrector keeps the pointer: the bytes live in the options until the end.
    if (s.filling_color) set_filling_color(corrector, s.filling_color->data());
    if (s.minimum_aoi_area) set_minimum_aoi_area(corrector, *s.minimum_aoi_area);
    if (s.minimum_largest_dimension)
        set_minimum_largest_dimension_percentage_threshold(corrector, *s.minimum_largest_dimension);
    if (s.minimum_angle) set_minimum_quadrilateral_angle(corrector, *s.minimum_angle);
    if (s.registration_method) set_registration_method(corrector, *s.registration_method);
    if (s.within_the_image) set_within_the_image(corrector);
}

// The corrector's settings the engine shares: the checks of the quadrilateral.
void apply_engine_settings(void* enginee, const tool::CorrectorSettings& s) {
    // Only these four settings have a counterpart in the engine. With --engine the others still go
    // to the corrector, where the binarization ones serve a --binary page.
    if (s.minimum_aoi_area) set_corner_detection_minimum_quadrilateral_area(enginee, *s.minimum_aoi_area);
    if (s.minimum_largest_dimension)
        set_corner_detection_minimum_largest_dimension_percentage_threshold(enginee, *s.minimum_largest_dimension);
    if (s.minimum_angle) set_corner_detection_minimum_quadrilateral_angle(enginee, *s.minimum_angle);
    if (s.within_the_image) set_corner_detection_within_image(enginee);
}

// Drops the folder, so the result goes to the current folder and not beside the photo:
// "photos/desk.v2.jpg" becomes "desk.v2-corrected.png".
std::string default_output(const std::string& photo) {
    std::string name = photo.substr(photo.rfind('/') == std::string::npos ? 0 : photo.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last extension is cut. A dot in first place is part of the name, so ".scan" keeps
    // it and does not end up empty.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + "-corrected.png";
}

// binary is tested first because channels has no bearing on a raster of packed bits.
const char* describe_type(const Raster& raster) {
    if (raster.binary) return "binary";
    return raster.channels == 3 ? "colour" : "grey";
}

// A page of the size the corrector reported, refused when there is nothing to allocate.
void check_page_size(int width, int height) {
    // The cast makes the product 64-bit; two int sides could overflow. The limit is the one
    // read_image applies to photos, and it is tested before each caller allocates its page.
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > tool::kMaximumPixels)
        throw Failure("the corrected page would be " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels; nothing written");
}

// run treats only 1 and 2 as a page found. With the other codes it still prints the corners and
// goes on to the output.
const char* describe_result(int result) {
    switch (result) {
        case 1: return "corners found";
        case 2: return "sides parallel and aligned with the photo";
        case 3: return "nothing found: the photo's frame stands for the page";
        case 0: return "the run failed";
        case -3: return "a corner outside the photo";
        case -4: return "the page covers too little of the photo";
        case -5: return "a corner angle too small or the page not convex";
        case -6: return "the corrected page too small beside the photo";
        default: return "unknown";
    }
}

// Kept apart from describe_result because the codes differ: falling back to the photo's frame is
// -1 here and 3 there.
const char* describe_engine_result(int result) {
    switch (result) {
        case 1: return "corners found";
        case -1: return "nothing found: the photo's frame stands for the page";
        case -3: return "a corner outside the photo";
        case -4: return "the page covers too little of the photo";
        case -5: return "a corner angle too small or the page not convex";
        default: return "unknown";
    }
}

void print_corners(const ControlPointCorners& corners) {
    std::printf("corners (top-left, top-right, bottom-right, bottom-left):");
    for (int k = 0; k < 4; ++k) std::printf(" (%" PRId32 ", %" PRId32 ")", corners.x[k], corners.y[k]);
    std::printf("\n");
}

// found and parallel are tested separately, so a line can show a point, an angle, both or just
// "none".
void print_vanishing_point(const char* name, const VanishingPointDirectionCApi& point) {
    std::printf("%s vanishing point: ", name);
    if (point.found) std::printf("(%.1f, %.1f)", point.x, point.y);
    else std::printf("none");
    // The angle is the sides' own only when they are parallel; a found point keeps the default.
    if (point.parallel) std::printf(", sides parallel at %.2f degrees", point.boundary_angle);
    std::printf("\n");
}

// The corrected page in the photo's type (grey for a binary photo), at full size.
Raster corrected_page(void* corrector, const Raster& photo, ImageCApi& photo_record, const Options& options) {
    // With --corners no search has run and the corrector has not been given the photo by one, so
    // the corners and the photo's record go along with these calls. Otherwise the corrector
    // answers from its own run.
    int32_t width = 0, height = 0;
    if (options.corners) obtain_corrected_img_dimension_given_corners(corrector, &*options.corners, &width, &height);
    else obtain_corrected_img_dimension(corrector, &width, &height);
    check_page_size(width, height);
    Raster page = photo.channels == 3 && !photo.binary ? Raster::colour(width, height) : Raster::grey(width, height);
    // Made only after the raster has its final size, since the record points at the buffer the
    // corrector fills.
    ImageCApi record = page.record();
    if (options.corners) obtain_corrected_image_given_corners(corrector, &photo_record, &*options.corners, &record);
    else obtain_corrected_image(corrector, &record);
    return page;
}

// The corrected page binarized by the corrector's settings.
Raster binarized(void* corrector, Raster& page) {
    // The bilevel raster has the page's width and height but its own row length, which the record
    // leaves to be worked out from is_binary and the width.
    Raster binary = Raster::bilevel(page.width, page.height);
    // record() is not const, as it hands out a writable pointer; that is why the page comes in by
    // non-const reference.
    ImageCApi corrected = page.record();
    ImageCApi record = binary.record();
    obtain_binarized_corrected_image(corrector, &corrected, &record);
    return binary;
}

Raster output_page(void* corrector, const Raster& photo, ImageCApi& photo_record, const Options& options) {
    // The grey page has its own, smaller size and comes from the corrector's working image, so
    // neither the photo nor given corners play a part. run has already refused --grey with
    // --corners or --engine.
    if (options.page == PageOutput::grey) {
        int32_t width = 0, height = 0;
        obtain_downsampled_corrected_img_dimension(corrector, &width, &height);
        check_page_size(width, height);
        Raster page = Raster::grey(width, height);
        ImageCApi record = page.record();
        obtain_downsampled_corrected_image(corrector, &record);
        return page;
    }
    Raster page = corrected_page(corrector, photo, photo_record, options);
    // The binary page is made from the full-size corrected page, so both kinds have the same
    // dimensions.
    if (options.page == PageOutput::colour) return page;
    return binarized(corrector, page);
}

// The page inside the engine's corners in the photo's type through the engine's warp, or
// binarized by the corrector's settings.
Raster engine_page(void* corrector, const Raster& photo, ImageCApi& photo_record, const ControlPointCorners& corners,
                   const Options& options) {
    int32_t width = 0, height = 0;
    // The size follows from the corners alone; the photo is needed only for the warp below.
    obtain_output_image_dimension(&corners, &width, &height);
    check_page_size(width, height);
    Raster page = photo.binary          ? Raster::bilevel(width, height)
                  : photo.channels == 3 ? Raster::colour(width, height)
                                        : Raster::grey(width, height);
    ImageCApi record = page.record();
    perform_projective_correction(&corners, &photo_record, &record);
    // A page warped from a binary photo is already one bit a pixel, so there is nothing left to
    // binarize.
    if (options.page != PageOutput::binary || photo.binary) return page;
    return binarized(corrector, page);
}

// Checks the options, reads the photo, finds or takes the corners, prints the findings, then
// writes the files. Each failure leaves by exception, so returning 0 means that all the outputs
// asked for were written.
int run(Options& options) {
    const std::string path = options.photo.empty() ? std::string(OVELIN_SAMPLE_PHOTO) : options.photo;
    // These three checks need the whole command line, so they cannot sit in the option table. They
    // come before the photo is read, so a bad combination costs no work and writes nothing.
    if (options.corners && options.page == PageOutput::grey)
        throw tool::UsageError("--grey needs the corner search: it cannot go with --corners");
    if (options.engine && options.corners) throw tool::UsageError("--engine searches: it cannot go with --corners");
    if (options.engine && options.page == PageOutput::grey)
        throw tool::UsageError("--grey needs the corrector's working image: it cannot go with --engine");
    const Raster photo = tool::read_image(path);
    // Declared before the corrector and so destroyed after it, which keeps the pixels alive as
    // long as the corrector might use them. The const photo stays untouched for the overlay.
    Raster photo_copy = photo;  // the record below points into it; the library may read it late
    ImageCApi photo_record = photo_copy.record();
    std::printf("photo: %s (%d x %d, %s)\n", path.c_str(), photo.width, photo.height, describe_type(photo));

    // Made even with --engine, because the resolution estimate and the binarization below go
    // through the corrector.
    Corrector corrector(corrector_create());
    if (!corrector) throw Failure("the corrector could not be made (out of memory)");
    apply_settings(corrector.get(), options.settings);

    // Stays true with --corners: corners given by the user count as found, so the quality score is
    // taken inside them.
    bool found = true;
    ControlPointCorners corners{};
    if (options.engine) {
        // Lives only for this block. What is needed later leaves it through corners and found.
        Engine enginee(create_corner_search_enginee(*options.engine));
        if (!enginee) throw Failure("the corner search engine could not be made (out of memory)");
        apply_engine_settings(enginee.get(), options.settings);
        const int result = perform_corner_searching(enginee.get(), &photo_record, &corners);
        std::printf("engine method %d result: %d (%s)\n", *options.engine, result, describe_engine_result(result));
        found = result == 1;
        print_corners(corners);
    } else {
        if (options.corners) {
            // Stands in for the search: the corners are put into the corrector so that the calls
            // below can read them back and derive the vanishing points from them.
            reset_four_corners(corrector.get(), &*options.corners);
            std::printf("corners given: no search\n");
        } else {
            const int result = run_projective_correction(corrector.get(), &photo_record);
            std::printf("result: %d (%s)\n", result, describe_result(result));
            // A page whose sides are parallel and aligned with the photo counts as found too.
            // Result 3 does not, since its corners are only the photo's frame.
            found = result == 1 || result == 2;
        }
        // Must follow the search or the reset above, whichever ran. It fills the same variable as
        // the engine branch, so the quality score and the overlay need not know where the corners
        // came from.
        obtain_four_corners(corrector.get(), &corners);
        print_corners(corners);
        VanishingPointCApi points{};
        obtain_vanishing_point(corrector.get(), &points);
        print_vanishing_point("horizontal", points.horizontal);
        print_vanishing_point("vertical", points.vertical);
    }
    int32_t dpi = 0;
    // The photo's record is passed again because with --engine or --corners the corrector has not
    // run on the photo.
    estimate_spatial_resolution(corrector.get(), &photo_record, &dpi);
    std::printf("resolution: %" PRId32 " dpi\n", dpi);

    if (options.quality) {
        std::unique_ptr<void, EvaluatorDeleter> evaluator(create_image_quality_evaluator());
        if (!evaluator) throw Failure("the quality evaluator could not be made (out of memory)");
        // Without a page the corners are only a fallback or failed a check, so the score covers
        // the whole photo.
        if (found) {
            const double score = evaluate_image_quality_given_corners(evaluator.get(), &photo_record, &corners);
            std::printf("quality: %.4f (inside the corners)\n", score);
        } else {
            std::printf("quality: %.4f (the whole photo)\n", evaluate_image_quality(evaluator.get(), &photo_record));
        }
    }

    // The engine path needs the corners handed over, while the corrector path takes them from the
    // corrector or from the options.
    const Raster page = options.engine ? engine_page(corrector.get(), photo, photo_record, corners, options)
                                       : output_page(corrector.get(), photo, photo_record, options);
    // path and not options.photo, so the sample photo gets a name too: "desk_photo-corrected.png"
    // with the default sample.
    const std::string output = options.output.empty() ? default_output(path) : options.output;
    // Throws on failure, so the line printed next appears only once the file has been written. The
    // overlay comes last, and if it fails the corrected page is already in place.
    tool::write_image(output, page);
    std::printf("corrected page: %s (%d x %d, %s)\n", output.c_str(), page.width, page.height, describe_type(page));
    if (!options.overlay.empty()) {
        // Drawn from the corners printed above, found or not, so it can also show why a search was
        // rejected.
        tool::write_image(options.overlay, tool::draw_quadrilateral(photo, corners));
        std::printf("overlay: %s\n", options.overlay.c_str());
    }
    return 0;
}

}  // namespace

// The only place where exceptions become a message and an exit status. options lives here for the
// whole of run, which the colour pointer kept by the corrector relies on.
int main(int argc, char** argv) {
    const char* program = "ovelin-correct";
    try {
        Options options = tool::parse_options(argc, argv);
        // Reached only when the whole command line was valid, so --help next to an unknown option
        // is still an error with status 2.
        if (options.help) {
            std::fputs(tool::usage(program).c_str(), stdout);
            return 0;
        }
        return run(options);
    } catch (const tool::UsageError& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
}
