// The one writer of every command's answers (depth of field, where to focus, the focus-stacking
// plans, blur, framing, the same picture on another camera): the answers' bytes go to the sink
// in blocks of whole answers as they are computed, so a list of any length costs memory for one
// block, not for the list. CR LF line ends (LINE_END); numbers and strings in JSON as json_csv.h
// writes them. Uses no exceptions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "chart_kit.h"
#include "sensor_plane.h"

enum class AnswerFormat { Text, Json };

// The bytes of a list of answers:
//  - Text: the answers' blocks, parted by an empty line (each block ends with its own CR LF).
//  - Json: "[", CR LF, the answers' objects parted by "," CR LF, then CR LF, "]", CR LF.
// Nothing reaches the sink before the first answer, so a list that turns out empty writes
// nothing at all.
//
//   AnswerStream stream(format, sink);
//   for (each answer) {
//       if (!stream.Answer([&] { WriteJson(stream, answer); },
//                          [&] { WriteText(stream, answer); })) return false;
//   }
//   return stream.Finish();
//
// A writing that is not a list (a focus-stacking plan, one object or table) appends to text()
// and calls End() after each whole piece and Flush() after the last.
class AnswerStream {
public:
    // The bytes go to the sink in blocks of about this size.
    static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 16;

    AnswerStream(AnswerFormat format, ChartSink& sink) : format_(format), sink_(sink) {}
    AnswerStream(const AnswerStream&) = delete;
    AnswerStream& operator=(const AnswerStream&) = delete;

    AnswerFormat format() const { return format_; }

    // Starts the next answer of a list, after what parts it from the one before.
    void Begin();
    // A whole answer (or piece) is written: hands the block to the sink once it is full. False
    // once the sink has refused a write (nothing more is written then).
    bool End();
    // After the last answer of a list: the closing bytes and the rest of the block. False when
    // there was no answer (nothing is written) or the sink refused a write.
    bool Finish();
    // The rest of the block, with no closing bytes. False once the sink refused a write.
    bool Flush();

    // One answer of the list, written by `json()` or `text()` as the format asks: Begin, the
    // writer, End.
    template <typename Json, typename Text>
    bool Answer(const Json& json, const Text& text) {
        Begin();
        if (format_ == AnswerFormat::Json) {
            json();
        } else {
            text();
        }
        return End();
    }

    // The lines of an answer's text block: a title line, then a label padded to the width of
    // the answers' labels (a longer one followed by one space) and its text.
    void Title(std::string_view title);
    void Labelled(std::string_view label, std::string_view text);

    // The lines of an answer's JSON object, four spaces in: a number (null for an infinity or
    // a NaN), a string (escaped), a truth value, a null; JsonClose drops the last line's comma.
    void JsonOpen();
    void JsonClose();
    void JsonNumber(std::string_view key, double value);
    void JsonString(std::string_view key, std::string_view value);
    void JsonTruth(std::string_view key, bool value);
    void JsonNull(std::string_view key);
    // The "units" line ("metres", or "feet", also for feet and inches) and, for distances
    // measured from the sensor plane, "from": "sensor" (from the lens, none: the object is as
    // it always was).
    void JsonUnits(DistanceUnits units, DistanceOrigin from);

    // The bytes not yet handed to the sink, for what the lines above do not write.
    std::string& text() { return out_; }

private:
    AnswerFormat format_;
    ChartSink& sink_;
    std::string out_;
    std::size_t count_ = 0;
    bool failed_ = false;
};

// The JSON text of the unit an answer computes in: "feet" or "metres".
const char* JsonUnitsName(DistanceUnits units);
// The "units" and "from" lines of AnswerStream::JsonUnits at `indent`, for an object of its own.
void AppendJsonUnits(std::string& out, std::string_view indent, DistanceUnits units,
                     DistanceOrigin from);

// The answers that a command's loop over them (ForEach…Answer) hands out, kept in a list in their
// order: what the web page keeps of a request for its figures and pictures.
template <class Answer, class Request, class ForEach>
std::vector<Answer> CollectedAnswers(const Request& request, ForEach forEach) {
    std::vector<Answer> answers;
    forEach(request, [&answers](const Answer& answer) {
        answers.push_back(answer);
        return true;
    });
    return answers;
}
