// The answers of "where to focus" and the focus-stacking plans as text, CSV and JSON, written
// into a ChartSink as the chart and the depth-of-field answers are: the command line and the web
// page show the same bytes. Distances read as the depth-of-field answers write them
// (FormatAnswerDistance), numbers in JSON and CSV as the shortest text that reads back as the
// engine's double (AppendShortest). CR LF line ends. Uses no exceptions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart_kit.h"
#include "dof_answer.h"
#include "focus_settings.h"
#include "focus_stack.h"

// The units an answer's distances are written in: feet, metres, or feet and inches (computed in
// feet).
AnswerUnits SceneAnswerUnits(DistanceUnits units, bool feetAndInches);

// ---- Where to focus

// The figures of a focus answer, in the order of the text block; their names are the web page's.
enum class FocusFigure {
    NearWanted,        // "near-wanted": the wanted range
    FarWanted,         // "far-wanted" (infinity)
    Focus,             // "focus": where to focus
    FNumber,           // "f-number": the mark ("f/13"); "none up to f/128" when no mark holds
    FNumberExact,      // "f-number-exact": "f/12.72"
    Near,              // "near": the limits at the mark
    Far,               // "far"
    Airy,              // "airy": the Airy disk at the mark, "0.0174 mm"
    Diffraction,       // "diffraction": the judgement in words; its number 1 (it softens) or 0
    DiffractionLimit,  // "diffraction-limit": "f/22.35"
    OptimumFNumber,    // "optimum-f-number": the sharpest f-number, "f/31.31"
    OptimumMark,       // "optimum-mark": the mark nearest to it, "f/32"
    OptimumBlur,       // "optimum-blur": the blur there, "0.0594 mm"
};
inline constexpr int FOCUS_FIGURE_COUNT = 13;
const char* FocusFigureName(FocusFigure figure);
// The figure's number: distances in the request's unit (feet for feet and inches), +infinity
// for infinity; f-numbers; lengths behind the lens in mm; NaN where the answer has none (no
// mark holds the range).
double FocusFigureValue(const FocusRequest& request, const FocusAnswer& answer,
                        FocusFigure figure);
// The figure as the text block shows it; empty but for the range wanted where the answer is
// refused for another reason than no mark holding its range.
std::string FocusFigureText(const FocusRequest& request, const FocusAnswer& answer,
                            FocusFigure figure);

// Writes one answer per request (an answer refused for its range is not written: the caller
// reports it), in the requests' order:
//  - Text: a block per lens, parted by an empty line: a title line ("50 mm, circle of
//    confusion 0.03 mm, wanted sharp from 2.00 m to 5.00 m", and " from the sensor plane" after
//    it when the distances are) and a labelled line per figure.
//  - Json: an array of one object per lens with the keys focal_length_mm, coc_mm, coc_from (the
//    source of a circle of confusion from a print, only then), units, from
//    ("sensor", only for distances from the sensor plane), near_wanted, far_wanted, focus, f_number_exact, f_number, near, far, airy_mm, diffraction,
//    diffraction_limit_f_number, optimum_f_number, optimum_blur_mm; null for an infinite
//    distance and for the figures of a mark where none holds.
// `answers` holds ComputeFocusSettings of each request. Returns false when there is nothing to
// write or the sink refuses a write.
bool WriteFocusAnswers(const std::vector<FocusRequest>& requests,
                       const std::vector<FocusAnswer>& answers, AnswerFormat format,
                       ChartSink& sink);

// ---- A focus-stacking plan

enum class StackFormat { Text, Csv, Json };

// The numbers of one frame in the order of the CSV's columns after "frame".
enum class StackFigure { Focus, Near, Far };
const char* StackFigureName(StackFigure figure);  // "focus", "near", "far"
double StackFigureValue(const StackFrame& frame, StackFigure figure);
// A frame's figure as the plan's table writes it: the focus of a frame sharp to infinity rounded
// up (never to its near side), the rest to the nearest.
std::string StackFigureText(const StackRequest& request, const StackFrame& frame,
                            StackFigure figure);

// Plans the stack (PlanFocusStack) and writes it as it is planned, one frame at a time, in
// blocks of whole lines: a plan of any length, in time linear in its frames and memory
// independent of them.
//  - Text: the count and the request in a title line ("3 frames: 24 mm at f/8, circle of
//    confusion 0.03 mm, sharp from 0.500 m to infinity"), an empty line, then a table with the
//    heading "frame focus near far", right-aligned, each distance as the depth-of-field answers
//    write it.
//  - Csv: the header "frame,focus,near,far", then one row per frame, the distances in the
//    request's unit as shortest round-trip numbers, "inf" for infinity.
//  - Json: an object with the keys focal_length_mm, coc_mm, f_number, coc_from (only for a
//    circle of confusion from a print), units, from ("sensor",
//    only for distances from the sensor plane, as the title's " from the sensor plane"), near_wanted,
//    far_wanted (null: infinity), overlap_percent and frames, an array of objects with frame,
//    focus, near and far (null: infinity).
// Returns the plan: refused (nothing written: the caller reports the message) or counted;
// `stopped` when the sink refused a write.
StackPlan WriteStackPlan(const StackRequest& request, StackFormat format, ChartSink& sink);

// The plan's title line, as the text starts with it: "3 frames: 24 mm at f/8, circle of
// confusion 0.03 mm, sharp from 1.5 m to infinity".
std::string StackPlanTitle(const StackRequest& request, std::int64_t frameCount);
