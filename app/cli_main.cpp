// The command-line side of quartel: --version, --help and the headless layout.
#include <cstdio>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cli.h"
#include "app/release.h"
#include "commands/file_commands.h"
#include "design/design_canvas.h"
#include "design/design_state.h"
#include "design/installer_settings.h"
#include "design/length_input.h"
#include "layout/layout_run.h"
#include "layout/plan_run.h"
#include "plan/cut_list.h"
#include "platform/datadirs.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/gif.h"
#include "platform/numfmt.h"

namespace plk {

namespace {

const char* const kUsage =
    "Usage: quartel [DESIGN.pk1]\n"
    "       quartel --layout DESIGN.pk1 [--gif PATH | --no-gif] [--no-kerf]\n"
    "                    [--pdf PATH [--pdf-scale fit|20|50|100]]\n"
    "                    [--plan classic|installer] [--gap LEN] [--min-piece LEN]\n"
    "                    [--min-offset LEN] [--min-rip LEN] [--direction x|y|auto]\n"
    "                    [--spare PERCENT] [--saw-cut LEN] [--cut-list PATH]\n"
    "       quartel --help | --version\n"
    "\n"
    "Without options quartel opens its window, with the design named (if any).\n"
    "\n"
    "--layout DESIGN.pk1  lays out the design without a window: reads it as Open\n"
    "                     does, takes the stagger from the design's style, lays the\n"
    "                     boards, writes the numbered drawing to \"fdraw.gif\" in the\n"
    "                     working directory and prints the five summary lines (area,\n"
    "                     boards and cartons, subtotal, tax, total). The canvas size\n"
    "                     comes from \"quartel.dll\" in the working directory or,\n"
    "                     when it is not there, in ~/.local/share/plankora or the\n"
    "                     installed share/plankora (a built-in 2400 x 1700 canvas\n"
    "                     when there is none).\n"
    "  --gif PATH         writes the drawing to PATH instead of \"fdraw.gif\" (not\n"
    "                     over the design, a file quartel reads or anything but a\n"
    "                     regular file; the same for --pdf and --cut-list)\n"
    "  --no-gif           writes no drawing\n"
    "  --no-kerf          lays out without the saw-cut allowance\n"
    "  --saw-cut LEN      the width of one saw cut that both plans allow for\n"
    "                     (default: the design's, else 0.15in = 3.81mm)\n"
    "  --pdf PATH         also writes the printable report to PATH as PDF: the\n"
    "                     drawing with a scale bar, the summary lines and the\n"
    "                     design's name, then the cut list grouped by row\n"
    "  --pdf-scale S      with --pdf, the plan's scale: fit (fitted to the page,\n"
    "                     the default), 20, 50 or 100 for 1:20, 1:50, 1:100; a plan\n"
    "                     larger than the page goes over several overlapping\n"
    "                     sheets after a key page\n"
    "  --plan P           classic (the board walk) or installer (rows under the\n"
    "                     laying rules, fewest boards); default: the design's\n"
    "  --gap LEN          expansion gap at every wall (LEN with its unit: mm, cm,\n"
    "                     m, in, ft, e.g. 10mm, 3/8in)\n"
    "  --min-piece LEN    shortest piece\n"
    "  --min-offset LEN   least distance between end joints of touching rows\n"
    "  --min-rip LEN      narrowest first and last row\n"
    "  --direction D      rows along x, y or auto (fewer boards)\n"
    "  --spare PERCENT    spare boards added before the cartons are counted\n"
    "  --cut-list PATH    writes the cut list (CSV, one line per piece) to PATH\n"
    "                     Rules not given come from the design, else the usual\n"
    "                     figures; with the classic plan they are only checked.\n"
    "                     A value starting with -- is the next option: give a file\n"
    "                     named so with its folder (./--name).\n"
    "--help               shows this text\n"
    "--version            shows the release\n"
    "\n"
    "Exit status: 0 when the layout was made; 1 with a message on standard error\n"
    "when it could not be (nothing is written then: the outputs replace the old\n"
    "files together, once all were made).\n";

struct LayoutArgs {
    std::string design;
    std::string gif = "fdraw.gif";
    bool write_gif = true;
    bool kerf = true;
    std::string pdf;  // empty: no PDF
    int pdf_scale = 0;  // 0: fit to page, else 1:N
    // Overrides of the design's plan and rules.
    std::optional<std::int32_t> plan;
    std::optional<std::int32_t> direction;
    std::optional<double> spare;
    std::optional<double> lengths[4];  // gap, min piece, min offset, min rip (mm)
    std::optional<double> saw_cut;     // mm
    std::string cut_list;
};

const struct {
    const char* flag;
    RuleLength which;
} kLengthFlags[] = {{"--gap", RuleLength::Gap},
                    {"--min-piece", RuleLength::MinPiece},
                    {"--min-offset", RuleLength::MinOffset},
                    {"--min-rip", RuleLength::MinRip}};

// A spare allowance: a plain number of percent, "%" allowed after it.
double parse_percent(std::string text) {
    const std::string given = text;
    if (!text.empty() && text.back() == '%') text.pop_back();
    double v = 0;
    try {
        v = parse_file_number(text);
    } catch (const AppError&) {
        throw AppError("--spare needs a percentage such as 5 or 5% (not '" + shown_text(given) + "')");
    }
    if (!(v >= 0 && v <= 100))
        throw AppError("--spare must be between 0 and 100 percent (not '" + shown_text(given) + "')");
    return v;
}

// A length flag's value, which carries its unit (mm), up to the longest
// length a design file keeps.
double parse_flag_length(const std::string& flag, const std::string& value) {
    double mm = 0;
    try {
        mm = parse_length(value, BareLength::Refused);
    } catch (const AppError& e) {
        throw AppError(flag + " " + shown_text(value) + ": " + e.what());
    }
    if (mm > kMaxRuleLength)
        throw AppError(flag + " " + shown_text(value) + ": the length is too large (at most " +
                       format_general(kMaxRuleLength / 1e6) + " km)");
    return mm;
}

// Parses the words after --layout. Throws AppError for a bad command line.
LayoutArgs parse_layout_args(int argc, char** argv) {
    LayoutArgs a;
    bool gif_given = false, no_gif_given = false, scale_given = false;
    for (int i = 2; i < argc; ++i) {
        const std::string w = argv[i];
        // The word after a flag that takes one. A word starting with "--" is
        // the next option, not a value: a file really named so is given as
        // "./--name".
        auto value_of = [&](const std::string& needs) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::string(argv[i + 1]).rfind("--", 0) == 0)
                throw AppError(w + " needs " + needs);
            return std::string(argv[++i]);
        };
        if (w == "--gif") {
            a.gif = value_of("a file name");
            gif_given = true;
        } else if (w == "--no-gif") {
            a.write_gif = false;
            no_gif_given = true;
        } else if (w == "--pdf") {
            a.pdf = value_of("a file name");
        } else if (w == "--pdf-scale") {
            a.pdf_scale = parse_print_scale(value_of("fit, 20, 50 or 100"));
            scale_given = true;
        } else if (w == "--no-kerf") {
            a.kerf = false;
        } else if (w == "--plan" || w == "--direction" || w == "--spare" || w == "--cut-list" || w == "--gap" ||
                   w == "--min-piece" || w == "--min-offset" || w == "--min-rip" || w == "--saw-cut") {
            const std::string v = value_of("a value");
            if (w == "--plan") {
                const std::int32_t p = plan_from_word(v);
                if (p < 0) throw AppError("--plan must be classic or installer (not '" + shown_text(v) + "')");
                a.plan = p;
            } else if (w == "--direction") {
                const std::int32_t dir = direction_from_word(v);
                if (dir < 0) throw AppError("--direction must be x, y or auto (not '" + shown_text(v) + "')");
                a.direction = dir;
            } else if (w == "--spare") {
                a.spare = parse_percent(v);
            } else if (w == "--cut-list") {
                a.cut_list = v;
            } else if (w == "--saw-cut") {
                a.saw_cut = whole_micrometres(parse_flag_length(w, v));
            } else {
                for (std::size_t k = 0; k < 4; ++k)
                    if (w == kLengthFlags[k].flag) a.lengths[k] = parse_flag_length(w, v);
            }
        } else if (w.size() > 1 && w[0] == '-') {
            throw AppError("Unknown option " + shown_text(w));
        } else if (a.design.empty()) {
            a.design = w;
        } else {
            throw AppError("Only one design can be laid out at a time (" + a.design + ", " + w + ")");
        }
    }
    if (gif_given && no_gif_given) throw AppError("--gif and --no-gif cannot be used together");
    // A scale with no PDF to apply it to would be dropped without a word.
    if (scale_given && a.pdf.empty()) throw AppError("--pdf-scale needs --pdf PATH (the scale is for the PDF)");
    if (a.design.empty()) throw AppError("--layout needs a design file");
    return a;
}

// The design's plan settings with the command line's overrides.
void apply_overrides(DesignState& d, const LayoutArgs& a) {
    InstallerSettings& s = d.installer;
    if (a.plan) s.plan = *a.plan;
    if (a.direction) s.direction = *a.direction;
    if (a.spare) s.spare_percent = *a.spare;
    for (std::size_t k = 0; k < 4; ++k)
        if (a.lengths[k]) s.length(kLengthFlags[k].which) = *a.lengths[k];
    if (a.saw_cut) s.saw_cut_mm = *a.saw_cut;
}

void print_lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The files a run writes, in the order they are named in messages.
struct Output {
    std::string path;
    const char* what;
};

std::vector<Output> outputs_of(const LayoutArgs& a) {
    std::vector<Output> out;
    if (a.write_gif) out.push_back({a.gif, "drawing"});
    if (!a.pdf.empty()) out.push_back({a.pdf, "PDF"});
    if (!a.cut_list.empty()) out.push_back({a.cut_list, "cut list"});
    return out;
}

int run_layout(const LayoutArgs& a, const PdfExport& make_pdf) {
    if (!a.pdf.empty() && !make_pdf) throw AppError("--pdf needs the program built with its window");
    // Every output is checked before anything is worked out: not over the
    // design or a file the program reads, not a device, pipe or folder, and
    // no two on one file.
    const std::vector<Output> outputs = outputs_of(a);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        check_output_path(outputs[i].path, a.design, outputs[i].what);
        for (std::size_t j = 0; j < i; ++j) {
            if (same_file(outputs[i].path, outputs[j].path))
                throw AppError(std::string("The ") + outputs[i].what + " and the " + outputs[j].what +
                               " cannot both be written to " + outputs[i].path);
        }
    }
    init_regional_settings();
    DesignState d;
    reset_design(d);

    // A file that opens with parts skipped says so, apart from the estimate.
    for (const std::string& warning : open_design(d, a.design)) std::fprintf(stderr, "%s\n", warning.c_str());
    if (d.segment_count < 1) throw AppError("The design " + d.file_name + " has no outline to lay out");

    // The style dialog's OK derives the stagger from the style.
    derive_stagger(d.style);
    // --no-kerf clears the saw-cut allowance; without it the design's own setting holds.
    if (!a.kerf) d.style.kerf = 0;
    apply_overrides(d, a);

    // A canvas picture that is there but unreadable is an error; an absent one
    // gives the built-in canvas. The run draws on a drawing of its own: only
    // the canvas's size counts, so no canvas pixels are made.
    const std::string canvas = find_data_file("quartel.dll");
    try {
        load_canvas_size(d, canvas);
    } catch (const AppError&) {
        if (file_exists(canvas)) throw;
    }

    // The installer plan needs a drawing only for the picture and the PDF; the
    // classic walk always lays its boards on one. A refused design is refused
    // here, before anything big is made.
    const bool drawing = a.write_gif || !a.pdf.empty();
    check_layout_design(d, drawing || d.installer.plan != kInstallerPlan);
    // Everything is worked out, and every file written to a temporary file
    // beside its target, before the first target is replaced: a failure
    // anywhere leaves all of them as they were.
    ChosenPlanRun r = run_chosen_plan(d, {}, drawing);
    const std::vector<std::string> lines = r.lines;
    OutputBatch batch;
    if (!a.cut_list.empty()) batch.stage(a.cut_list, plan::cut_list_csv(r.pieces));
    if (a.write_gif) batch.stage(a.gif, encode_gif(r.drawing));
    if (!a.pdf.empty()) {
        LayoutReport report = make_layout_report(d, std::move(r));
        report.print_scale = a.pdf_scale;
        batch.stage(a.pdf, make_pdf(report));
    }
    batch.commit();
    print_lines(lines);
    return 0;
}

}  // namespace

int run_cli(int argc, char** argv, const PdfExport& make_pdf) {
    if (argc < 2 || argv[1] == nullptr) return -1;
    const std::string first = argv[1];
    if (first == "--version") {
        std::puts(kReleaseText);
        return 0;
    }
    if (first == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (first == "--layout") {
        try {
            return run_layout(parse_layout_args(argc, argv), make_pdf);
        } catch (const AppError& e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quartel: %s\n", e.what());
        }
        return 1;
    }
    // Single-dash words (-platform, -style ...) are the window toolkit's.
    if (first.size() > 2 && first.compare(0, 2, "--") == 0) {
        std::fprintf(stderr, "Unknown option %s\n%s", first.c_str(), kUsage);
        return 1;
    }
    return -1;
}

}  // namespace plk
