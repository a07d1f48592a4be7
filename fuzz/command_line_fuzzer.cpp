// Whole command lines of plenoro-chart, for every command (the chart, dof, focus, stack), run
// in-process through the command-line layer and the option tables into every writer and format:
// each option of the command's table in each of its forms ("--name VALUE", "--name=VALUE",
// "-oVALUE"), with values of its kind (the completion's words, edge numbers) or random texts,
// among stray "--", --help, --version and junk. The output goes to a memory stream, or with -o
// into a temporary folder of the target's own (a file there, a missing folder, the folder
// itself).
//
// It must not crash; the status is 0, 1 or 2 and what the command line alone answers (help,
// version, usage error) is answered alike; a refusal writes nothing but a message; no new file is
// left behind; and a written output holds no "nan", no "inf" but the chart's own (a cell's
// "12-inf", CSV's far "inf"), no negative number, ends its lines in CR LF, and reads back: JSON
// is parsed and every number in it is at least 0, CSV has the header's columns in every row.
#include "chart_options.h"
#include "command_line.h"
#include "console_text.h"
#include "dof_options.h"
#include "option_table.h"
#include "picture_options.h"
#include "plenoro_chart.h"
#include "scene_options.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& arguments) {
    std::string line = "plenoro-chart";
    for (const std::string& argument : arguments) line += " '" + argument + "'";
    return line;
}

[[noreturn]] void Fail(const std::vector<std::string>& arguments, const std::string& output,
                       const char* why) {
    std::fprintf(stderr, "%s\n%s\n--- output (%zu bytes):\n%.2000s\n", Joined(arguments).c_str(),
                 why, output.size(), output.c_str());
    std::abort();
}

// The folder where -o writes, made once, emptied after every run and removed at the end (it
// is never destroyed, so that it is still there when the end removes it).
const fs::path& Folder() {
    static const fs::path* const folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") +
                              "/plenoro-command-line-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return new fs::path(pattern);
    }();
    return *folder;
}

// A memory stream that collects what is written to it.
class Captured {
public:
    Captured() : file_(open_memstream(&data_, &size_)) {
        if (file_ == nullptr) std::abort();
    }
    ~Captured() {
        if (file_ != nullptr) std::fclose(file_);
        std::free(data_);
    }
    std::FILE* file() { return file_; }
    std::string Text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// Values worth trying of each kind, beside the completion's words: the ends of the ranges and
// just past them, forms of the same number, and texts that overflow or underflow.
std::vector<std::string> EdgeValues(ValueKind kind) {
    switch (kind) {
        case ValueKind::FocalLength:
            return {"50", "1", "10000", "0.999", "10000.001", "35.5mm", "24, 35, 50", "1e4", "0"};
        case ValueKind::CircleOfConfusion:
            return {"0.02", "0.0005", "1", "0.11", "0.1", "0.0004", "1.0001", "0.03MM"};
        case ValueKind::SensorSize:
            return {"36x24", "0.1x0.1", "1000x1000", "23,5x15,6", "0x24", "24 × 36 mm", "1e400x1",
                    "23.5 \u00d7 15.6 mm", "0.1x1000", "0.09x24", "1e309x1", "36x"};
        case ValueKind::Megapixels: return {"45", "0.001", "1000000", "1e300", "1e-320", "0"};
        case ValueKind::PixelPitch: return {"3.76", "0.001", "1e6", "1e-320", "1000"};
        case ValueKind::FNumber:
            return {"f/0.5", "F/1024", "0.5", "1024", "2.8", "f/8", "0.1", "f/2000", "1e-300"};
        case ValueKind::Distance:
        case ValueKind::FarDistance:
            return {"0.001", "1e-300", "1000000", "1e300", "1e308", "1e309", "0.05", "3", "inf",
                    "INF", "1e-5", "0.0501", "5e-324", "999999.99"};
        case ValueKind::DistanceRange:
            return {"2..50", "0.1..1000", "1000..0.1", "4.2", "1e6", "0.0001", " 2 .. 50"};
        case ValueKind::FStopRange: return {"f/1..f/128", "2.8..16", "f/128..f/1", "1..1"};
        case ValueKind::Percent: return {"0", "90", "30%", "89.999", "1e-300", "90.0001", "1e400"};
        case ValueKind::Units: return {"Metres", "METERS", "feet-inches", "\u00a0feet "};
        case ValueKind::Format: return {"CSV", "json\u00a0", "  ", "Json"};
        case ValueKind::Origin: return {"Sensor", "LENS", " sensor ", "film"};
        case ValueKind::PrintSize:
            // Names in any case and one that is none; sides in mm, in inches (one that
            // overflows only as inches), with the times sign, one missing, one not a whole
            // number, a third one.
            return {"A2", "Letter", "a5", "8x10in", "8 X 10 IN", "8.5x11in", "1e308x1in",
                    "13\u00d718", "200 \u00d7 300", "x10", "10x", "10x8 mm", "8x10x12",
                    "-8x10", "nanx1", "1e-320x1", "0x10", "1e308x1e308", "letter"};
        case ValueKind::Acuity: return {"5", "1e-320", "1e308", "0", "0.5"};
        default: return {};
    }
}

// A random text as a value or a stray argument. It never names the output: that is the
// target's own choice, inside its folder.
std::string RandomText(FuzzedDataProvider& input) {
    std::string text = input.ConsumeRandomLengthString(24);
    if (text.rfind("-o", 0) == 0 || text.rfind("--o", 0) == 0) text.insert(0, "x");
    return text;
}

enum class Output { Standard, File, NoFolder, Folder };

struct Drawn {
    std::vector<std::string> arguments;
    Output output = Output::Standard;
};

std::string OutputPath(Output output) {
    switch (output) {
        case Output::Standard: return "-";
        case Output::File: return (Folder() / "out").string();
        case Output::NoFolder: return (Folder() / "missing" / "out").string();
        case Output::Folder: return Folder().string();
    }
    return "-";
}

// One option as a user types it: "--name VALUE" (a list's value perhaps twice),
// "--name=VALUE", "-oVALUE"; a flag alone or, refused, with a value.
void DrawOption(FuzzedDataProvider& input, const CommandTable& table,
                const OptionDeclaration& option, bool randomValue, Drawn& drawn) {
    const std::string name = "--" + std::string(option.name);
    std::string value;
    if (option.kind == ValueKind::Output) {
        drawn.output = static_cast<Output>(input.ConsumeIntegralInRange(0, 3));
        value = OutputPath(drawn.output);
    } else if (option.kind != ValueKind::Flag) {
        std::vector<std::string> values = EdgeValues(option.kind);
        for (std::string& word : CompletionWords(table, option.kind)) values.push_back(word);
        if (randomValue || values.empty()) {
            value = RandomText(input);
        } else {
            value = values[input.ConsumeIntegralInRange<std::size_t>(0, values.size() - 1)];
        }
    }
    std::vector<std::string>& arguments = drawn.arguments;
    const int form = input.ConsumeIntegralInRange(0, 7);
    if (option.kind == ValueKind::Flag) {
        arguments.push_back(form == 7 ? name + "=" + RandomText(input) : name);
    } else if (form == 1) {
        arguments.push_back(name + "=" + value);
    } else if (form == 2 && option.shortName != 0) {
        arguments.push_back(std::string{'-', option.shortName} + value);
    } else {
        arguments.push_back(name);
        arguments.push_back(value);
        if (option.repeats == Repeats::AddsUp && form == 3) arguments.push_back(value);
    }
}

// A command line: either each option of the table at most once, in the table's order (most
// such lines are read whole and reach the writers), or options drawn at random, repeated and
// mixed with stray arguments (most reach the usage errors).
Drawn Draw(FuzzedDataProvider& input, const CommandTable& table) {
    Drawn drawn;
    if (!table.name.empty()) drawn.arguments.emplace_back(table.name);
    if (input.ConsumeBool()) {
        for (const OptionDeclaration& option : table.options) {
            const int take = input.ConsumeIntegralInRange(0, 7);
            if (take <= 2) continue;
            DrawOption(input, table, option, take == 7, drawn);
        }
        return drawn;
    }
    const int steps = input.ConsumeIntegralInRange(0, 12);
    for (int step = 0; step < steps && input.remaining_bytes() > 0; ++step) {
        const int what = input.ConsumeIntegralInRange(0, 31);
        if (what == 0) {
            drawn.arguments.push_back(input.PickValueInArray(
                {"--", "--help", "-h", "--version", "-", "--=", "---", "-x", "/?"}));
        } else if (what == 1) {
            drawn.arguments.push_back(RandomText(input));
        } else {
            const std::size_t row =
                input.ConsumeIntegralInRange<std::size_t>(0, table.options.size() - 1);
            DrawOption(input, table, table.options[row], input.ConsumeIntegralInRange(0, 3) == 0,
                       drawn);
        }
    }
    return drawn;
}

// The format the command's reader takes from the command line, and whether the command line
// alone answers (help, version, usage error).
struct Expected {
    std::optional<int> answered;
    std::string_view format = "text";
};

Expected Expect(Command command, const std::vector<std::string>& arguments) {
    Captured out;
    Captured err;
    const RedirectedConsole console(out.file(), err.file());
    Expected expected;
    CommandOptions options(command);
    const std::vector<std::string> rest(arguments.begin() + (command == Command::Chart ? 0 : 1),
                                        arguments.end());
    expected.answered =
        ReadCommandLine(options, rest, [](const CommandTable&) { return std::string("help"); });
    if (expected.answered) return expected;
    switch (command) {
        case Command::Chart: {
            const ChartOptionsResult read = ReadChartOptions(options.ChartTexts());
            if (read.request && read.request->format == ChartFormat::Csv) expected.format = "csv";
            break;
        }
        case Command::Dof: {
            const DofOptionsResult read = ReadDofOptions(options.DofTexts());
            if (read.request && read.request->format == AnswerFormat::Json) expected.format = "json";
            break;
        }
        case Command::Focus: {
            const FocusOptionsResult read = ReadFocusOptions(options.SceneTexts());
            if (read.format == AnswerFormat::Json) expected.format = "json";
            break;
        }
        case Command::Stack: {
            const StackOptionsResult read = ReadStackOptions(options.SceneTexts());
            if (read.format == StackFormat::Json) expected.format = "json";
            if (read.format == StackFormat::Csv) expected.format = "csv";
            break;
        }
        case Command::Blur: {
            const BlurOptionsResult read = ReadBlurOptions(options.PictureTexts());
            if (read.request && read.request->format == AnswerFormat::Json) expected.format = "json";
            break;
        }
        case Command::Frame: {
            const FrameOptionsResult read = ReadFrameOptions(options.PictureTexts());
            if (read.request && read.request->format == AnswerFormat::Json) expected.format = "json";
            break;
        }
        case Command::Equivalent: {
            const EquivalentOptionsResult read = ReadEquivalentOptions(options.PictureTexts());
            if (read.request && read.request->format == AnswerFormat::Json) expected.format = "json";
            break;
        }
    }
    return expected;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the word "inf" is the program's own: nowhere (the answers write "infinity" and JSON
// null), the chart's texts (a cell's limit or a hyperfocal distance beyond the chart's ceiling:
// "12-inf", "inf-inf", "   inf"), a CSV field (which column, CheckCsv decides).
enum class InfWord { Never, ChartCell, CsvField };

// The words "nan" and "inf" (in any case, as whole words), and negative numbers (a minus sign
// that starts a number, not the chart's "near-far").
void CheckWords(const std::vector<std::string>& arguments, const std::string& text,
                InfWord inf) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '-' && at + 1 < text.size() &&
            (IsDigit(text[at + 1]) || text[at + 1] == '.') &&
            (at == 0 || !(IsDigit(text[at - 1]) || IsLetter(text[at - 1])))) {
            Fail(arguments, text, "a negative number");
        }
        if (!IsLetter(text[at]) || (at > 0 && IsLetter(text[at - 1]))) continue;
        std::size_t end = at;
        while (end < text.size() && IsLetter(text[end])) ++end;
        std::string word = text.substr(at, end - at);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "nan") Fail(arguments, text, "a nan");
        if (word != "inf") continue;
        const char before = at > 0 ? text[at - 1] : '\n';
        const char after = end < text.size() ? text[end] : '\r';
        const bool own =
            (inf == InfWord::ChartCell && (before == '-' || before == ' ') &&
             (after == '-' || after == ' ' || after == '\r')) ||
            (inf == InfWord::CsvField && before == ',' && (after == ',' || after == '\r'));
        if (!own || word != text.substr(at, 3)) Fail(arguments, text, "an inf not the program's own");
    }
}

void CheckLineEnds(const std::vector<std::string>& arguments, const std::string& text) {
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) {
        Fail(arguments, text, "an output that does not end in CR LF");
    }
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        if (at == 0 || text[at - 1] != '\r') Fail(arguments, text, "a line end without CR");
    }
}

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// CSV: a header, then rows of as many fields; a distance is a number at least 0, or "inf" for
// a far limit, or in the chart's (which writes its cells' texts) also for a near limit or a
// hyperfocal distance beyond its ceiling.
void CheckCsv(const std::vector<std::string>& arguments, const std::string& text,
              Command command) {
    std::vector<std::string> lines = Split(text, '\n');
    lines.pop_back();  // after the last line end
    if (lines.size() < 2) Fail(arguments, text, "a CSV without rows");
    for (std::string& line : lines) line.pop_back();  // its CR
    const std::vector<std::string> header = Split(lines.front(), ',');
    for (std::size_t row = 1; row < lines.size(); ++row) {
        const std::vector<std::string> fields = Split(lines[row], ',');
        if (fields.size() != header.size()) Fail(arguments, text, "a CSV row of other columns");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string& name = header[i];
            if (name != "distance" && name != "near" && name != "far" && name != "focus" &&
                name != "hyperfocal") {
                continue;
            }
            if (fields[i] == "inf" && (name == "far" || (command == Command::Chart &&
                                                         (name == "near" || name == "hyperfocal")))) {
                continue;
            }
            char* end = nullptr;
            const double value = std::strtod(fields[i].c_str(), &end);
            if (fields[i].empty() || *end != 0 || !(value >= 0)) {
                Fail(arguments, text, "a CSV distance that is no number at least 0");
            }
        }
    }
}

void CheckJsonNumbers(const std::vector<std::string>& arguments, const std::string& text,
                      const nlohmann::json& value) {
    if (value.is_number() && !(value.get<double>() >= 0)) {
        Fail(arguments, text, "a JSON number below 0");
    }
    if (value.is_structured()) {
        for (const nlohmann::json& item : value) CheckJsonNumbers(arguments, text, item);
    }
}

// The keys that scripts read (the README's), each there in every object.
void CheckKeys(const std::vector<std::string>& arguments, const std::string& text,
               const nlohmann::json& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (!object.is_object() || !object.contains(key)) Fail(arguments, text, "a JSON key missing");
    }
}

void CheckJson(const std::vector<std::string>& arguments, const std::string& text,
               Command command) {
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) Fail(arguments, text, "JSON that does not parse");
    CheckJsonNumbers(arguments, text, value);
    if (command == Command::Stack) {
        CheckKeys(arguments, text, value,
                  {"focal_length_mm", "coc_mm", "f_number", "units", "near_wanted", "far_wanted",
                   "overlap_percent", "frames"});
        const nlohmann::json& frames = value["frames"];
        if (!frames.is_array() || frames.empty()) Fail(arguments, text, "a plan without frames");
        int number = 0;
        for (const nlohmann::json& frame : frames) {
            CheckKeys(arguments, text, frame, {"frame", "focus", "near", "far"});
            if (frame["frame"] != ++number) Fail(arguments, text, "frames out of order");
        }
        return;
    }
    if (!value.is_array() || value.empty()) Fail(arguments, text, "answers that are no array");
    for (const nlohmann::json& answer : value) {
        if (command == Command::Dof) {
            CheckKeys(arguments, text, answer,
                      {"focal_length_mm", "coc_mm", "f_number", "units", "focus", "near", "far",
                       "depth", "in_front", "behind", "hyperfocal", "hyperfocal_near", "airy_mm",
                       "diffraction"});
        } else if (command == Command::Blur) {
            CheckKeys(arguments, text, answer,
                      {"focal_length_mm", "coc_mm", "f_number", "units", "focus", "background",
                       "blur_mm", "blur_cocs", "blur_frame_percent", "blur_at_subject_mm",
                       "sharp"});
        } else if (command == Command::Frame) {
            CheckKeys(arguments, text, answer,
                      {"focal_length_mm", "sensor_width_mm", "sensor_height_mm", "units", "focus",
                       "magnification", "angle_horizontal_deg", "angle_vertical_deg",
                       "angle_diagonal_deg", "frame_width", "frame_height"});
        } else if (command == Command::Equivalent) {
            CheckKeys(arguments, text, answer,
                      {"focal_length_mm", "f_number", "coc_mm", "sensor", "to_sensor", "ratio",
                       "equivalent_focal_length_mm", "equivalent_f_number", "equivalent_coc_mm"});
        } else {
            CheckKeys(arguments, text, answer,
                      {"focal_length_mm", "coc_mm", "units", "near_wanted", "far_wanted", "focus",
                       "f_number_exact", "f_number", "near", "far", "airy_mm", "diffraction",
                       "diffraction_limit_f_number", "optimum_f_number", "optimum_blur_mm"});
        }
    }
}

void CheckOutput(const std::vector<std::string>& arguments, const std::string& text,
                 Command command, std::string_view format) {
    if (text.empty()) Fail(arguments, text, "nothing written");
    CheckLineEnds(arguments, text);
    if (format == "json") {
        CheckWords(arguments, text, InfWord::Never);
        CheckJson(arguments, text, command);
    } else if (format == "csv") {
        CheckWords(arguments, text, InfWord::CsvField);
        CheckCsv(arguments, text, command);
    } else {
        CheckWords(arguments, text, command == Command::Chart ? InfWord::ChartCell : InfWord::Never);
    }
}

std::vector<std::string> FilesInFolder() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<Command> commands = AllCommands();
    const Command command =
        commands[input.ConsumeIntegralInRange<std::size_t>(0, commands.size() - 1)];
    const Drawn drawn = Draw(input, CommandOptionTable(command));
    const std::vector<std::string>& arguments = drawn.arguments;
    // A random first argument that names a subcommand runs that one: drawn as its own.
    if (command == Command::Chart && !arguments.empty() && FindCommandTable(arguments.front()) &&
        !arguments.front().empty()) {
        return 0;
    }
    const Expected expected = Expect(command, arguments);

    Captured out;
    Captured err;
    const int status = RunPlenoroChart(arguments, out.file(), err.file());
    const std::string written = out.Text();
    const std::string messages = err.Text();

    std::vector<std::string> files = FilesInFolder();
    std::string file;
    if (!files.empty()) {
        if (files.size() != 1 || files.front() != "out") Fail(arguments, messages, "a file left behind");
        std::ifstream stream(Folder() / "out", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        fs::remove(Folder() / "out");
    }

    if (status < 0 || status > 2) Fail(arguments, messages, "a status other than 0, 1 or 2");
    if (expected.answered) {
        if (status != *expected.answered) Fail(arguments, messages, "the command line read otherwise");
        if (!files.empty()) Fail(arguments, file, "a file written for help, version or usage");
        return 0;
    }
    if (status != 0) {
        if (messages.empty()) Fail(arguments, written, "a failure without a message");
        if (!written.empty() || !files.empty()) Fail(arguments, written, "output with a failure");
        if (status == 1 && (drawn.output == Output::Standard || drawn.output == Output::File)) {
            Fail(arguments, messages, "a writable output not written");
        }
        return 0;
    }
    if (!messages.empty()) Fail(arguments, messages, "a message with the output");
    if (drawn.output == Output::File) {
        if (!written.empty() || files.empty()) Fail(arguments, written, "the file not written");
        CheckOutput(arguments, file, command, expected.format);
    } else {
        if (drawn.output != Output::Standard) Fail(arguments, messages, "an unwritable output written");
        CheckOutput(arguments, written, command, expected.format);
    }
    return 0;
}
