/*
 * Declares the options of each command as rows and derives from them the help, the completion
 * words, the names used in messages and the texts handed to the option readers. A row ties an
 * option's name and kind to a member of its command's texts struct; the front ends see a
 * CommandTable, which holds the same rows in the same order without those members. CommandOptions
 * keeps what was typed in a vector parallel to that table, so one index means the same option in
 * rows, table and values. A front end fills it with Set or Add and then takes the texts by the
 * method that fits its command. Rows and tables are made on first use and kept until the program
 * ends.
 */
#include "option_table.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "focus_stack.h"
#include "lens_lists.h"
#include "number_text.h"
#include "print_circle.h"
#include "sensor_presets.h"
#include "tables.h"
#include "typed_numbers.h"
#include "typed_text.h"
#include "value_readers.h"

namespace {

// ---- The help lines that several commands share

constexpr std::string_view FOCAL_LENGTHS_HELP =
    "focal length of the lens, {focal-length-range} (default: 50); several lenses (24 35 50) "
    "give one answer each, in their order";
constexpr std::string_view COC_HELP =
    "circle of confusion, {coc-range} (default: 0.02); above {coc-confirm} only with --yes";
constexpr std::string_view SENSOR_HELP =
    "the circle of confusion of a sensor, in place of --coc (plenoro-chart --help lists them); "
    "with --megapixels, the sensor's size";
// The example worked out: 36 x 24 mm is 864 square mm, over 45 million pixels that is a pitch of
// 0.00438 mm, and two pitches are 0.00876 mm. The pixel pitch example below starts from the same
// 4.38 micrometres and so ends at the same circle.
constexpr std::string_view MEGAPIXELS_HELP =
    "with --sensor (a digital one): a pixel-sharp circle of confusion, two pixel pitches, the "
    "pitch being the square root of the sensor's area per pixel (45 on full-frame: 0.00876 mm)";
constexpr std::string_view PIXEL_PITCH_HELP =
    "the pixel pitch in micrometres, alone: the circle of confusion of two of it (4.38: "
    "0.00876 mm)";
constexpr std::string_view F_NUMBERS_HELP =
    "required: the f-number, f/0.5 to f/1024, with or without f/ (1.4, f/2.8), or several";
constexpr std::string_view FOCUS_HELP =
    "required: the distance focused at, in the units, beyond the focal length, at most "
    "1000000; or several";
constexpr std::string_view ANSWER_UNITS_HELP =
    "distances in feet (default), metres (also: meters) or feet-inches: feet and inches to an "
    "eighth (6' 7 1/2\"), typed so or in feet";
constexpr std::string_view TEXT_OR_JSON_HELP = "text (default) or json";
constexpr std::string_view NEAR_HELP =
    "the nearest distance to be sharp (required), above 0 and at most 1000000";
constexpr std::string_view FAR_HELP =
    "the farthest distance to be sharp (required), at most 1000000, or inf for infinity";
constexpr std::string_view ANSWER_YES_HELP =
    "answer even with a circle of confusion above {coc-confirm}, which is otherwise refused";
constexpr std::string_view OUTPUT_HELP =
    "write into FILE (created or replaced) instead of standard output; - is standard output; a "
    "name that starts with - is given as --output=-name.txt";

constexpr std::string_view FROM_HELP =
    "where every distance typed and written is measured from: lens (default) or sensor, the "
    "sensor plane as the lens's focus scale and the mark on the camera body measure it";
constexpr std::string_view SENSOR_SIZE_HELP =
    "with --print-size, in place of --sensor: the sensor's width and height in mm (23.5x15.6)";
constexpr std::string_view PRINT_SIZE_HELP =
    "the circle of confusion for a print of this size, in place of --coc, with --sensor or "
    "--sensor-size for the enlargement: width and height in mm (200x300, 200,5x300), in cm "
    "with cm (50x70cm) or in inches with in (8x10in), or a4, a3, a2, letter; the picture fills "
    "the print";
constexpr std::string_view VIEWING_DISTANCE_HELP =
    "with --print-size: the distance the print is seen from, in the units (default: the "
    "print's diagonal, not under 250 mm)";
constexpr std::string_view ACUITY_HELP =
    "with --print-size: the line pairs per mm the eye tells apart at 250 mm (default: 5)";
constexpr std::string_view PICTURE_SENSOR_SIZE_HELP =
    "the width and height of the picture in millimetres (23.5x15.6), each side 0.1 to 1000 mm, "
    "for a camera that --sensor does not name";

template <class Texts>
using Rows = std::vector<OptionRow<Texts>>;

// The number is stored as a plain int so that one row type can serve the enums of all commands. It
// has a meaning only within the rows of its own command; a row that no problem is reported under
// has -1 instead.
int Number(ChartOption option) { return static_cast<int>(option); }
int Number(DofOption option) { return static_cast<int>(option); }
int Number(SceneOption option) { return static_cast<int>(option); }
int Number(PictureOption option) { return static_cast<int>(option); }

// ---- The options that several commands take, each declared once

// A shared option has the same name, kind, value name, problem and field in every command's
// table that has it (the texts and problem numbers of every command name them alike); where a
// command says more in help, or something else, it gives its own help line.
template <class Texts, class Option>
struct Shared {
    // A row ends in member pointers for a text, a list and a flag, in that order, and one of them
    // is set. It has to agree with Repeats: AddsUp goes with the list, Once with the text, Flag
    // with the flag. FilledTexts goes by the pointer alone, so an AddsUp row tied to a text would
    // hand on its first value and drop the rest.
    static OptionRow<Texts> FocalLengths(std::string_view help = FOCAL_LENGTHS_HELP,
                                         std::string_view valueName = "MM...") {
        return {"focal-length", 0, ValueKind::FocalLength, Repeats::AddsUp, valueName, help,
                Number(Option::FocalLength), nullptr, &Texts::focalLengths};
    }
    static OptionRow<Texts> CircleOfConfusion(std::string_view help = COC_HELP) {
        return {"coc", 0, ValueKind::CircleOfConfusion, Repeats::Once, "MM", help,
                Number(Option::CircleOfConfusion), &Texts::circleOfConfusion};
    }
    static OptionRow<Texts> Sensor(std::string_view help = SENSOR_HELP) {
        return {"sensor", 0, ValueKind::Sensor, Repeats::Once, "NAME", help,
                Number(Option::Sensor), &Texts::sensor};
    }
    static OptionRow<Texts> Megapixels(std::string_view help = MEGAPIXELS_HELP) {
        return {"megapixels", 0, ValueKind::Megapixels, Repeats::Once, "MP", help,
                Number(Option::Megapixels), &Texts::megapixels};
    }
    static OptionRow<Texts> PixelPitch(std::string_view help = PIXEL_PITCH_HELP) {
        return {"pixel-pitch", 0, ValueKind::PixelPitch, Repeats::Once, "UM", help,
                Number(Option::PixelPitch), &Texts::pixelPitch};
    }
    static OptionRow<Texts> SensorSize(std::string_view help = SENSOR_SIZE_HELP) {
        return {"sensor-size", 0, ValueKind::SensorSize, Repeats::Once, "WxH", help,
                Number(Option::SensorSize), &Texts::sensorSize};
    }
    static OptionRow<Texts> FNumbers(std::string_view help = F_NUMBERS_HELP) {
        return {"f-number", 0, ValueKind::FNumber, Repeats::AddsUp, "N...", help,
                Number(Option::FNumber), nullptr, &Texts::fNumbers};
    }
    static OptionRow<Texts> FocusDistances(std::string_view help = FOCUS_HELP) {
        return {"focus", 0, ValueKind::Distance, Repeats::AddsUp, "D...", help,
                Number(Option::Focus), nullptr, &Texts::focusDistances};
    }
    // A member of a class template is compiled only where it is used, so an option enum needs a
    // Stops only if its command's table calls this. The same holds for the other members here,
    // such as the rows for the wanted range.
    static OptionRow<Texts> Stops(std::string_view help) {
        return {"stops", 0, ValueKind::Series, Repeats::Once, "SERIES", help,
                Number(Option::Stops), &Texts::stops};
    }
    static OptionRow<Texts> From(std::string_view help = FROM_HELP) {
        return {"from", 0, ValueKind::Origin, Repeats::Once, "lens|sensor", help,
                Number(Option::From), &Texts::from};
    }
    static OptionRow<Texts> Units(std::string_view help = ANSWER_UNITS_HELP) {
        return {"units", 0, ValueKind::Units, Repeats::Once, "UNITS", help, Number(Option::Units),
                &Texts::units};
    }
    static OptionRow<Texts> Format(std::string_view help) {
        return {"format", 0, ValueKind::Format, Repeats::Once, "FORMAT", help,
                Number(Option::Format), &Texts::format};
    }
    // The value name is empty because a flag takes no value. FilledTexts sets the field from
    // whether the option was given.
    static OptionRow<Texts> Yes(std::string_view help = ANSWER_YES_HELP) {
        return {"yes", 0, ValueKind::Flag, Repeats::Flag, "", help, -1, nullptr, nullptr,
                &Texts::confirmLargeCircleOfConfusion};
    }
    // The one row with a short name. RowIndex looks it up after the dashes are gone, so "-o" and
    // "--output" lead to the same row.
    static OptionRow<Texts> Output() {
        return {"output", 'o', ValueKind::Output, Repeats::Once, "FILE", OUTPUT_HELP, -1,
                &Texts::output};
    }

    // The circle of confusion typed, or from a sensor's pixels.
    static Rows<Texts> CircleOfConfusionRows(std::string_view cocHelp = COC_HELP,
                                             std::string_view sensorHelp = SENSOR_HELP,
                                             std::string_view megapixelsHelp = MEGAPIXELS_HELP,
                                             std::string_view pixelPitchHelp = PIXEL_PITCH_HELP) {
        return {CircleOfConfusion(cocHelp), Sensor(sensorHelp), Megapixels(megapixelsHelp),
                PixelPitch(pixelPitchHelp)};
    }
    // The circle of confusion from a print of the picture.
    static Rows<Texts> PrintRows() {
        // The sensor size is added here and not in PrintOnlyRows because the blur table declares
        // that row itself, with its own help. Two rows of one name in a table would leave the
        // second unreachable, as RowIndex stops at the first match.
        Rows<Texts> rows = {SensorSize()};
        for (const OptionRow<Texts>& row : PrintOnlyRows()) rows.push_back(row);
        return rows;
    }
    // The print itself, for a command whose sensor's size serves more than the print.
    static Rows<Texts> PrintOnlyRows() {
        // The viewing distance is one text and not a list, so it goes on as typed: the joining of
        // feet and inches in ListWords is for lists.
        return {
            {"print-size", 0, ValueKind::PrintSize, Repeats::Once, "WxH|NAME", PRINT_SIZE_HELP,
             Number(Option::PrintSize), &Texts::printSize},
            {"viewing-distance", 0, ValueKind::Distance, Repeats::Once, "D", VIEWING_DISTANCE_HELP,
             Number(Option::ViewingDistance), &Texts::viewingDistance},
            {"acuity", 0, ValueKind::Acuity, Repeats::Once, "LP", ACUITY_HELP,
             Number(Option::Acuity), &Texts::acuity},
        };
    }
    // The range wanted sharp.
    static Rows<Texts> WantedRangeRows() {
        // The two differ in kind because only the far end may be infinity; through its kind,
        // completion offers "inf" for it and nothing for the near one.
        return {
            {"near", 0, ValueKind::Distance, Repeats::Once, "DISTANCE", NEAR_HELP,
             Number(Option::Near), &Texts::nearDistance},
            {"far", 0, ValueKind::FarDistance, Repeats::Once, "DISTANCE", FAR_HELP,
             Number(Option::Far), &Texts::farDistance},
        };
    }
};

// A command's table from its groups of rows, in the order of help.
template <class Texts>
Rows<Texts> Joined(std::initializer_list<Rows<Texts>> groups) {
    // The order of the groups is more than layout: a row's place in the result is the index its
    // typed values are kept under, and also its help rank.
    Rows<Texts> rows;
    for (const Rows<Texts>& group : groups) rows.insert(rows.end(), group.begin(), group.end());
    return rows;
}

// ---- The tables: each option once, in the order of help

using CT = ChartOptionTexts;
// The rows are built in the first call and live as long as the program, so callers may hold on to
// the reference and to the names in it, which are views of string literals.
const Rows<CT>& ChartRows() {
    using S = Shared<CT, ChartOption>;
    // The distances add up although a range is a single text. Typed into a field, "2..50" arrives
    // as one value and "4.2 12.5 35" as three, and the chart's reader decides which of the two was
    // meant (IsDistanceRange).
    static const Rows<CT> rows = Joined<CT>({
        {S::FocalLengths(
            "focal length of the lens, {focal-length-range} (default: 50); several lenses (24 35 "
            "50, or \"24, 35, 50\", or the option repeated) give one chart each, in their order, "
            "with an empty line between them")},
        S::CircleOfConfusionRows(
            "circle of confusion, {coc-range} (default: 0.02); above {coc-confirm} only with "
            "--yes; see below",
            "the circle of confusion of a sensor (see below), in place of --coc",
            "with --sensor, a digital one: the circle of confusion of two pixel pitches of a "
            "sensor of that size with that many megapixels (45 on full-frame: 0.00876 mm)",
            "alone: the circle of confusion of two pixel pitches of that many micrometres (4.38: "
            "0.00876 mm)"),
        S::PrintRows(),
        {{"distances", 0, ValueKind::DistanceRange, Repeats::AddsUp, "FIRST..LAST|D...",
          "first and last subject distance (default: 2..50), two of: {distance-labels}; or any "
          "distances, above 0 and at most 1000000, the columns in the order given (4.2 12.5 35)",
          Number(ChartOption::Distances), nullptr, &CT::distanceValues},
         S::Stops("the f-number marks that --f-stops ranges over: full (default), half or third "
                  "stops"),
         {"f-stops", 0, ValueKind::FStopRange, Repeats::Once, "FIRST..LAST",
          "first and last f-number (default: f/4..f/32), two of: {f-stop-labels} (with or "
          "without f/). In both ranges FIRST comes before LAST. With --stops half or third, two "
          "of those marks.",
          Number(ChartOption::FStops), &CT::fStops},
         {"f-numbers", 0, ValueKind::FNumber, Repeats::AddsUp, "N...",
          "or any f-numbers, f/0.5 to f/1024, the rows in the order given, in place of "
          "--f-stops (1.8 3.5 6.3)",
          Number(ChartOption::FNumbers), nullptr, &CT::fNumbers},
         S::From("where the distances are measured from: lens (default) or sensor, the sensor "
                 "plane as the lens's focus scale and the mark on the camera body measure it: "
                 "each column at least four focal lengths away, the cells' limits and the "
                 "hyperfocal distance (as the focus setting) from it too"),
         S::Units("distances in feet (default) or in metres (also: meters)"),
         S::Format("text (default) or csv: one row per lens, f-number and distance, for a "
                   "spreadsheet"),
         {"mark-diffraction", 0, ValueKind::Flag, Repeats::Flag, "",
          "mark with * the rows whose f-number lies past the diffraction limit of the circle of "
          "confusion, with a line that says so (in CSV, a last column past_diffraction_limit)",
          -1, nullptr, nullptr, &CT::markDiffraction},
         S::Yes("make the chart even with a circle of confusion above {coc-confirm}, which is "
                "otherwise refused"),
         S::Output()},
    });
    return rows;
}

using DT = DofOptionTexts;
// That an option is required stands only in its help line; a row has no mark for it. A missing
// f-number or focus distance reaches ReadDofOptions as an empty list, and the refusal comes from
// there.
const Rows<DT>& DofRows() {
    using S = Shared<DT, DofOption>;
    static const Rows<DT> rows = Joined<DT>({
        {S::FocalLengths()},
        S::CircleOfConfusionRows(),
        S::PrintRows(),
        {S::FNumbers("required: the f-number, f/0.5 to f/1024, with or without f/ (5.6, f/3.5), "
                     "or several"),
         S::FocusDistances("required: the distance focused at, in the units, beyond the focal "
                           "length, at most 1000000, or inf for infinity; or several"),
         S::From(), S::Units(),
         S::Format(
             "text (default): a block per answer, the distances to three significant digits; or "
             "json: an array of one object per answer with the keys focal_length_mm, coc_mm, "
             "f_number, units, focus, near, far, depth, in_front, behind, hyperfocal, "
             "hyperfocal_near (null: infinity), airy_mm and diffraction (true when the Airy disk "
             "is larger than the circle of confusion)"),
         S::Yes(), S::Output()},
    });
    return rows;
}

using ST = SceneOptionTexts;
// Shares its texts struct with the stack command. The fields it has no row for, the f-number and
// the overlap, keep the value a new SceneOptionTexts gives them.
const Rows<ST>& FocusRows() {
    using S = Shared<ST, SceneOption>;
    static const Rows<ST> rows = Joined<ST>({
        {S::FocalLengths()},
        S::CircleOfConfusionRows(),
        S::PrintRows(),
        S::WantedRangeRows(),
        {S::Stops("the f-number marks to choose from: full, half or third (default) stops"),
         S::From(), S::Units(), S::Format(TEXT_OR_JSON_HELP), S::Yes(), S::Output()},
    });
    return rows;
}

const Rows<ST>& StackRows() {
    using S = Shared<ST, SceneOption>;
    // The f-number is one text here, where other tables take a list: a later one given on the
    // command line replaces the earlier. The focal length keeps the shared list row although a
    // plan is for one lens, so several values do reach the reader of these texts.
    static const Rows<ST> rows = Joined<ST>({
        {S::FocalLengths(
             "focal length of the lens, {focal-length-range} (default: 50); a plan is for one "
             "lens",
             "MM"),
         {"f-number", 0, ValueKind::FNumber, Repeats::Once, "N",
          "the f-number of every frame (required), f/0.5 to f/1024, with or without f/ (8, f/8)",
          Number(SceneOption::FNumber), &ST::fNumber}},
        S::CircleOfConfusionRows(),
        S::PrintRows(),
        S::WantedRangeRows(),
        {{"overlap", 0, ValueKind::Percent, Repeats::Once, "PERCENT",
          "each next frame reaches into the one before by this share of its depth in dioptres, "
          "0 (default) to {overlap-max}",
          Number(SceneOption::Overlap), &ST::overlap},
         S::From(), S::Units(),
         S::Format("text (default), csv (frame,focus,near,far: the distances as numbers in the "
                   "units, inf for infinity) or json"),
         S::Yes(), S::Output()},
    });
    return rows;
}

// ---- How the picture will look: blur, frame and equivalent

using PT = PictureOptionTexts;
// Blur, frame and equivalent fill the same texts struct, each with its own selection of rows; a
// field without a row stays as PictureOptionTexts starts it.
const Rows<PT>& BlurRows() {
    using S = Shared<PT, PictureOption>;
    // The background is a list of the far-distance kind, so each value may be "inf", and feet and
    // inches given as two words are joined as for the focus distances.
    static const Rows<PT> rows = Joined<PT>({
        {S::FocalLengths(), S::FNumbers(), S::FocusDistances(),
         {"background", 0, ValueKind::FarDistance, Repeats::AddsUp, "D...",
          "required: the distance of the point whose blur is wanted, nearer or farther than the "
          "focus, above 0 and at most 1000000, or inf for infinity; or several",
          Number(PictureOption::Background), nullptr, &PT::backgrounds}},
        S::CircleOfConfusionRows(COC_HELP,
                                 "the circle of confusion and the frame's size of a sensor, in "
                                 "place of --coc (plenoro-chart --help lists them)"),
        {S::SensorSize("the frame's width and height in millimetres (23.5x15.6), each side 0.1 "
                       "to 1000 mm, for the blur's share of the frame's width (without it or "
                       "--sensor: none)")},
        S::PrintOnlyRows(),
        {S::From(), S::Units(),
         S::Format(
             "text (default): a block per answer, figures to three significant digits; or json: "
             "an array of one object per answer with the keys focal_length_mm, coc_mm, "
             "f_number, units, focus, background (null: infinity), blur_mm, blur_cocs, "
             "blur_frame_percent (null without a sensor size), blur_at_subject_mm and sharp"),
         S::Yes(), S::Output()},
    });
    return rows;
}

const Rows<PT>& FrameRows() {
    using S = Shared<PT, PictureOption>;
    // The "in place of" between the focus distances and the two frame sizes is not a rule of the
    // table: if several of them are given, all reach the texts, each in its own field.
    static const Rows<PT> rows = Joined<PT>({
        {S::FocalLengths(),
         S::Sensor("the sensor or film whose frame it is (plenoro-chart --help lists them); it or "
                   "--sensor-size is required"),
         S::SensorSize(PICTURE_SENSOR_SIZE_HELP),
         S::FocusDistances("the distance focused at, in the units, beyond the focal length, at "
                           "most 1000000, or inf for infinity; or several (default: infinity)"),
         {"frame-width", 0, ValueKind::Distance, Repeats::Once, "W",
          "in place of --focus: the width of the scene to frame across the longer side, in the "
          "units; the answer is focused where the frame holds it",
          Number(PictureOption::FrameWidth), &PT::frameWidth},
         {"frame-height", 0, ValueKind::Distance, Repeats::Once, "H",
          "in place of --focus: the height of the scene to frame up the shorter side",
          Number(PictureOption::FrameHeight), &PT::frameHeight},
         S::From(), S::Units(),
         S::Format("text (default) or json: an array of one object per answer with the keys "
                   "focal_length_mm, sensor_width_mm, sensor_height_mm, units, focus, "
                   "magnification (null: infinity), angle_horizontal_deg, angle_vertical_deg, "
                   "angle_diagonal_deg, frame_width and frame_height (null: infinity)"),
         S::Output()},
    });
    return rows;
}

const Rows<PT>& EquivalentRows() {
    using S = Shared<PT, PictureOption>;
    // The two cameras' sensors have the same kinds, so both complete from the same list of names,
    // but separate problem numbers and fields keep a message about one from pointing at the other.
    static const Rows<PT> rows = Joined<PT>({
        {S::FocalLengths(), S::FNumbers(),
         S::Sensor("this camera's sensor or film (plenoro-chart --help lists them); it or "
                   "--sensor-size is required"),
         S::SensorSize(PICTURE_SENSOR_SIZE_HELP),
         S::CircleOfConfusion("this camera's circle of confusion, {coc-range} (default: the "
                              "sensor's own; required with --sensor-size)"),
         {"to-sensor", 0, ValueKind::Sensor, Repeats::Once, "NAME",
          "the other camera's sensor or film; it or --to-sensor-size is required",
          Number(PictureOption::ToSensor), &PT::toSensor},
         {"to-sensor-size", 0, ValueKind::SensorSize, Repeats::Once, "WxH",
          "the other camera's width and height in millimetres (36x24), for one that --to-sensor "
          "does not name",
          Number(PictureOption::ToSensorSize), &PT::toSensorSize},
         S::Format("text (default) or json: an array of one object per answer with the keys "
                   "focal_length_mm, f_number, coc_mm, sensor, to_sensor, ratio, "
                   "equivalent_focal_length_mm, equivalent_f_number and equivalent_coc_mm"),
         S::Output()},
    });
    return rows;
}

// ---- From the rows to what every front end sees

std::string Labels(const std::vector<std::string>& labels) {
    std::string text;
    // The separator goes in front of each label but the first, so the text has no space at either
    // end: "", then "0.1", then "0.1 0.15".
    for (const std::string& label : labels) text += (text.empty() ? "" : " ") + label;
    return text;
}

// Feeds both the help text and the completion words, so the two offer the same labels.
std::vector<std::string> DistanceLabels() {
    std::vector<std::string> labels;
    for (int i = 0; i < DistanceTable::COUNT; ++i) labels.push_back(DistanceTable::Label(i));
    return labels;
}

// Full stops go into the help of the f-stop range and its completion; third stops are what a
// freely typed f-number is completed from.
std::vector<std::string> StopLabels(StopSeries series) {
    std::vector<std::string> labels;
    for (int i = 0; i < FNumberMarks::Count(series); ++i) {
        labels.push_back(FNumberMarks::Label(series, i));
    }
    return labels;
}

// The help line with the engine's texts in the places of "{...}", each text made only where its
// place is.
std::string FilledHelp(std::string_view help) {
    using Fill = std::string (*)();
    // A new "{...}" place in a help line needs an entry here, since one that is not listed is
    // shown as it stands. The lambdas must capture nothing, or they would not convert to the plain
    // function pointer.
    const std::pair<std::string_view, Fill> fills[] = {
        {"{focal-length-range}", [] { return std::string(FOCAL_LENGTH_RANGE_TEXT); }},
        {"{coc-range}", [] { return std::string(COC_RANGE_TEXT); }},
        {"{coc-confirm}", [] { return std::string(COC_CONFIRM_TEXT); }},
        {"{distance-labels}", [] { return Labels(DistanceLabels()); }},
        {"{f-stop-labels}", [] { return Labels(StopLabels(StopSeries::Full)); }},
        {"{overlap-max}", [] { return FormatGeneral(STACK_OVERLAP_MAX_PERCENT); }},
    };
    std::string text(help);
    for (const auto& [place, fill] : fills) {
        std::size_t at = text.find(place);
        if (at == std::string::npos) continue;
        const std::string filled = fill();
        // The search goes on behind the text just put in, so a filling that held its own place
        // name could not make this loop for ever. In "above {coc-confirm} only" the place is found
        // at 6, its 13 characters are replaced, and the next search starts at 6 plus the length of
        // the filling.
        for (; at != std::string::npos; at = text.find(place, at + filled.size())) {
            text.replace(at, place.size(), filled);
        }
    }
    return text;
}

template <class Texts>
CommandTable MakeTable(Command command, std::string_view name, const Rows<Texts>& rows,
                       std::vector<std::string_view> formats, bool feetInches,
                       std::string_view goal) {
    // The help lines are copied with their places still open; OptionHelp fills them when one is
    // asked for.
    CommandTable table{command, name, {}, std::move(formats), UnitsNames(feetInches), goal};
    for (const OptionRow<Texts>& row : rows) {
        // One entry per row, in the rows' order: leaving a row out or sorting here would shift the
        // typed values onto other options in FilledTexts. The problem number and the member
        // pointers are not copied, which is why the table needs no template parameter.
        table.options.push_back(
            {row.name, row.shortName, row.kind, row.repeats, row.valueName, row.help});
    }
    return table;
}

// Every command by its name, in the order of Command: the one place the names are written.
constexpr std::string_view COMMAND_NAMES[] = {"", "dof", "focus", "stack", "blur", "frame",
                                              "equivalent"};
// Checks the number of names, not their order, and counts on Equivalent being the last enumerator.
// A command added behind it has to be named here and in the size of the array in TableOf.
static_assert(std::size(COMMAND_NAMES) == static_cast<std::size_t>(Command::Equivalent) + 1);

// A command's table, made when first asked for: a run needs its own command's alone.
CommandTable MakeTableOf(Command command) {
    const std::string_view name = COMMAND_NAMES[static_cast<int>(command)];
    // No default label, so that a compiler which warns about unhandled enumerators can point out a
    // new command without a table. The empty table at the end is for a value outside the enum.
    switch (command) {
        case Command::Chart:
            // The chart alone passes false for feet-inches, so its list of unit names comes
            // without them.
            return MakeTable(command, name, ChartRows(), {"text", "csv"}, false, "make the chart");
        case Command::Dof: return MakeTable(command, name, DofRows(), {"text", "json"}, true, "answer");
        case Command::Focus:
            return MakeTable(command, name, FocusRows(), {"text", "json"}, true, "answer");
        case Command::Stack:
            return MakeTable(command, name, StackRows(), {"text", "csv", "json"}, true, "answer");
        case Command::Blur: return MakeTable(command, name, BlurRows(), {"text", "json"}, true, "answer");
        case Command::Frame:
            return MakeTable(command, name, FrameRows(), {"text", "json"}, true, "answer");
        case Command::Equivalent:
            return MakeTable(command, name, EquivalentRows(), {"text", "json"}, true, "answer");
    }
    return {};
}

const CommandTable& TableOf(Command command) {
    // The array has a fixed size and a table once made is not replaced, so the references and
    // pointers given out stay valid; CommandOptions keeps such a pointer.
    static std::optional<CommandTable> tables[static_cast<int>(Command::Equivalent) + 1];
    std::optional<CommandTable>& table = tables[static_cast<int>(command)];
    if (!table) table = MakeTableOf(command);
    return *table;
}

// The option's name without its dashes.
std::string_view BareName(std::string_view name) {
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    return name;
}

// A further kind that holds lists of distances belongs here too; otherwise 6' 7" given as two
// words would count as two distances.
bool IsDistanceKind(ValueKind kind) {
    return kind == ValueKind::Distance || kind == ValueKind::FarDistance ||
           kind == ValueKind::DistanceRange;
}

// The values of a list as given: a field's words (Set), or the command line's arguments, each
// one value but for lenses, whose arguments may list several (LensesOfArguments); a distance's
// feet and its inches given as two are one value again (6' 7").
std::vector<std::string> ListWords(ValueKind kind, const std::vector<std::string>& given) {
    // Set stores a list that has already been through here, and FilledTexts and Values send it
    // through again, so a second pass must leave the result of the first unchanged. Values from
    // Add are kept as given and pass through here only when read.
    if (kind == ValueKind::FocalLength) return LensesOfArguments(given);
    return IsDistanceKind(kind) ? JoinFeetInchesWords(given) : given;
}

// The values must come from a CommandOptions of the command the rows belong to: they are matched
// by position alone, and a shorter vector would be read past its end.
template <class Texts>
Texts FilledTexts(const Rows<Texts>& rows, const std::vector<std::vector<std::string>>& values) {
    Texts texts;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OptionRow<Texts>& row = rows[i];
        const std::vector<std::string>& given = values[i];
        if (row.flag != nullptr) {
            // A flag is stored as one empty string, so what counts is that there is a value, not
            // what it says.
            texts.*row.flag = !given.empty();
        } else if (row.text != nullptr) {
            // An option not given becomes an empty text, so it is left to the reader to put the
            // default in its place.
            texts.*row.text = given.empty() ? std::string() : given.front();
        } else if (row.values != nullptr) {
            texts.*row.values = ListWords(row.kind, given);
        }
    }
    return texts;
}

template <class Texts, class Option>
std::string_view NameOf(const Rows<Texts>& rows, Option option) {
    // An option without a row in this table gives an empty name, which the callers with several
    // tables take as the sign to try the next one.
    for (const OptionRow<Texts>& row : rows) {
        if (row.problemOption == static_cast<int>(option)) return row.name;
    }
    return {};
}

}  // namespace

const CommandTable& CommandOptionTable(Command command) { return TableOf(command); }

std::string OptionHelp(const OptionDeclaration& option) { return FilledHelp(option.help); }

std::string_view CommandName(Command command) { return COMMAND_NAMES[static_cast<int>(command)]; }

// The name must match exactly, in case too, and without dashes; an unknown one gives null. The
// empty name finds the chart, whose entry in COMMAND_NAMES is empty. Names are compared before a
// table is asked for, so only the table of the command found is made.
const CommandTable* FindCommandTable(std::string_view name) {
    for (const Command command : AllCommands()) {
        if (CommandName(command) == name) return &TableOf(command);
    }
    return nullptr;
}

// FindCommandTable goes through this list, so a command missing here cannot be found by its name.
// The static_assert on the names does not cover it.
std::vector<Command> AllCommands() {
    return {Command::Chart, Command::Dof,  Command::Focus,     Command::Stack,
            Command::Blur,  Command::Frame, Command::Equivalent};
}

// The words are suggestions and not the full set of what is accepted: an f-number may lie between
// two marks, and a far distance may be a number as well as "inf". Kinds that take a free number or
// a file name offer nothing.
std::vector<std::string> CompletionWords(const CommandTable& table, ValueKind kind) {
    switch (kind) {
        case ValueKind::Sensor: {
            std::vector<std::string> names;
            for (int i = 0; i < SensorPresetCount(); ++i) names.emplace_back(SensorPresets()[i].name);
            return names;
        }
        case ValueKind::FNumber: return StopLabels(StopSeries::Third);
        case ValueKind::FarDistance: return {"inf"};
        case ValueKind::DistanceRange: return DistanceLabels();
        case ValueKind::FStopRange: return StopLabels(StopSeries::Full);
        // The begin and end come from two separate calls, so StopSeriesNames has to return the
        // same container both times; the origin names below rely on the same.
        case ValueKind::Series: return {StopSeriesNames().begin(), StopSeriesNames().end()};
        // Units and formats are taken from the table and not from a common list because commands
        // differ in them: only the stack command, for one, has text, csv and json together.
        case ValueKind::Units: return {table.units.begin(), table.units.end()};
        case ValueKind::Format: return {table.formats.begin(), table.formats.end()};
        case ValueKind::Origin: return {OriginNames().begin(), OriginNames().end()};
        case ValueKind::PrintSize: {
            // Held in a variable first, so that both iterators belong to the same vector.
            const std::vector<std::string_view> names = PrintNames();
            return {names.begin(), names.end()};
        }
        default: return {};
    }
}

// These are names of kinds, not of options, and the two can differ: the option "distances" has the
// kind "distance-range", and "background" has "far-distance".
std::string_view ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::FocalLength: return "focal-length";
        case ValueKind::CircleOfConfusion: return "coc";
        case ValueKind::Sensor: return "sensor";
        case ValueKind::SensorSize: return "sensor-size";
        case ValueKind::Megapixels: return "megapixels";
        case ValueKind::PixelPitch: return "pixel-pitch";
        case ValueKind::FNumber: return "f-number";
        case ValueKind::Distance: return "distance";
        case ValueKind::FarDistance: return "far-distance";
        case ValueKind::DistanceRange: return "distance-range";
        case ValueKind::FStopRange: return "f-stop-range";
        case ValueKind::Series: return "series";
        case ValueKind::Units: return "units";
        case ValueKind::Format: return "format";
        case ValueKind::Percent: return "percent";
        case ValueKind::Flag: return "flag";
        case ValueKind::Output: return "output";
        case ValueKind::Origin: return "origin";
        case ValueKind::PrintSize: return "print-size";
        case ValueKind::Acuity: return "acuity";
    }
    return {};
}

// The size of values_ is read through table_, so table_ must be declared before values_ in the
// class: members are initialised in the order of their declaration. From then on there is one list
// of values per option, empty while the option is not given.
CommandOptions::CommandOptions(Command command)
    : table_(&TableOf(command)), values_(table_->options.size()) {}

// Gives the index shared by the table, the rows and the values, or -1 for an unknown name. The
// case of the name counts. A short name of 0 means that the option has none, and it is compared
// only with a name of a single character.
int CommandOptions::RowIndex(std::string_view name) const {
    const std::string_view bare = BareName(name);
    for (std::size_t i = 0; i < table_->options.size(); ++i) {
        const OptionDeclaration& option = table_->options[i];
        if (option.name == bare || (option.shortName != 0 && bare.size() == 1 &&
                                    bare.front() == option.shortName)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes the whole content of a field and replaces what was there before, where Add puts one
// argument after another. False means only that the command has no such option; whether the text
// makes sense is left to the option readers.
bool CommandOptions::Set(std::string_view name, std::string_view text) {
    const int index = RowIndex(name);
    if (index < 0) return false;
    const OptionDeclaration& option = table_->options[static_cast<std::size_t>(index)];
    std::vector<std::string>& values = values_[static_cast<std::size_t>(index)];
    values.clear();
    if (option.repeats == Repeats::Flag) {
        const std::string_view answer = TrimmedOptionText(text);
        // "yes" and "true" in any case, or "1", switch the flag on; any other text, an empty one
        // included, leaves it off, since the old value is already cleared.
        if (EqualIgnoringCase(answer, "yes") || EqualIgnoringCase(answer, "true") || answer == "1") {
            values.emplace_back();
        }
    } else if (option.repeats == Repeats::AddsUp) {
        // Every list's words by one rule, the lens lists' (spaces, ';' and a comma that does
        // not stand between two digits: "1,4" is one value, "1, 4" two).
        values = ListWords(option.kind, SplitLensList(text));
    } else if (!TrimmedOptionText(text).empty()) {
        // Stored as typed, with the spaces around it, so that the reader sees the user's own text.
        // A text of spaces alone counts as not given.
        values.emplace_back(text);
    }
    return true;
}

// Takes one argument of the command line. For a list nothing is split here: an argument stays
// whole until FilledTexts or Values sends it through ListWords.
bool CommandOptions::Add(std::string_view name, std::string_view value) {
    const int index = RowIndex(name);
    if (index < 0) return false;
    const OptionDeclaration& option = table_->options[static_cast<std::size_t>(index)];
    std::vector<std::string>& values = values_[static_cast<std::size_t>(index)];
    if (option.repeats == Repeats::Flag) {
        // Being named is enough to set the flag, and the value is ignored, unlike in Set. Giving
        // it twice still leaves one entry.
        if (values.empty()) values.emplace_back();
    } else if (option.repeats == Repeats::AddsUp) {
        // A value of spaces alone is as if not given, in a list as in an option of one value.
        if (!TrimmedOptionText(value).empty()) values.emplace_back(value);
    } else {
        // The last one given wins. Clearing comes before the test for spaces, so a blank value
        // also takes back an earlier one: 0.03 followed by "" leaves the option as not given.
        values.clear();
        if (!TrimmedOptionText(value).empty()) values.emplace_back(value);
    }
    return true;
}

void CommandOptions::Clear() {
    // Empties the inner lists and leaves the outer vector at its size, which must go on matching
    // the number of options in the table.
    for (std::vector<std::string>& values : values_) values.clear();
}

// Gives the first stored value as it was typed; for a list the others are left out. A flag that is
// set gives an empty text, just like one that is not, so Values is the one to ask about flags.
std::string CommandOptions::Text(std::string_view name) const {
    const int index = RowIndex(name);
    if (index < 0 || values_[static_cast<std::size_t>(index)].empty()) return {};
    return values_[static_cast<std::size_t>(index)].front();
}

std::vector<std::string> CommandOptions::Values(std::string_view name) const {
    const int index = RowIndex(name);
    if (index < 0) return {};
    const OptionDeclaration& option = table_->options[static_cast<std::size_t>(index)];
    const std::vector<std::string>& given = values_[static_cast<std::size_t>(index)];
    // A list is read by the same rule as in FilledTexts, so a caller sees the values as the option
    // reader will get them, and not the separate arguments.
    return option.repeats == Repeats::AddsUp ? ListWords(option.kind, given) : given;
}

// For a CommandOptions made for the chart command: the values of another command would be matched
// with the wrong rows. DofTexts has the same condition for its own command.
ChartOptionTexts CommandOptions::ChartTexts() const { return FilledTexts(ChartRows(), values_); }

DofOptionTexts CommandOptions::DofTexts() const { return FilledTexts(DofRows(), values_); }

SceneOptionTexts CommandOptions::SceneTexts() const {
    // Both scene commands give the same type, but their rows differ in number and order, so the
    // table has to follow the command the values were typed for.
    return FilledTexts(table_->command == Command::Stack ? StackRows() : FocusRows(), values_);
}

PictureOptionTexts CommandOptions::PictureTexts() const {
    switch (table_->command) {
        case Command::Blur: return FilledTexts(BlurRows(), values_);
        case Command::Frame: return FilledTexts(FrameRows(), values_);
        // Equivalent is the default case, so a further command with picture texts needs a case of
        // its own above.
        default: return FilledTexts(EquivalentRows(), values_);
    }
}

// The place of the option in its table, which is also its place in the help; -1 for a name the
// command does not have.
int CommandOptions::HelpRank(std::string_view name) const { return RowIndex(name); }

// Goes straight to the rows, so naming an option in a message does not need the command's table to
// be made.
std::string_view ChartOptionName(ChartOption option) { return NameOf(ChartRows(), option); }

std::string_view DofOptionName(DofOption option) { return NameOf(DofRows(), option); }

std::string_view SceneOptionName(SceneOption option) {
    // The stack table has every scene option of the focus table except the stops, so those are
    // what the second lookup is for.
    const std::string_view name = NameOf(StackRows(), option);
    return name.empty() ? NameOf(FocusRows(), option) : name;
}

std::string_view PictureOptionName(PictureOption option) {
    // An option has the same name in each of the three tables that has it.
    for (const Rows<PT>* rows : {&BlurRows(), &FrameRows(), &EquivalentRows()}) {
        // The first table that has the option answers; the other camera's sensor, for example, is
        // found only in the last one.
        const std::string_view name = NameOf(*rows, option);
        if (!name.empty()) return name;
    }
    return {};
}
