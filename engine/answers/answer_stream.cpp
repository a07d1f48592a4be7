/*
 * Builds answers as text or JSON in one buffer and hands it to the sink in large blocks. Begin
 * writes what separates an answer from the one before, the line writers append its content, and
 * End flushes only between whole answers. Finish closes the list, and a refused write makes every
 * later End, Flush and Finish return false.
 */
#include "answer_stream.h"

#include "json_csv.h"
#include "line_end.h"

namespace {

// The width of the answers' labels, as "Near limit at hyperfocal:" and its spaces.
constexpr std::size_t LABEL_WIDTH = 27;
constexpr std::string_view JSON_INDENT = "    ";

}  // namespace

void AnswerStream::Begin() {
    if (format_ == AnswerFormat::Json) {
        out_ += count_ == 0 ? "[" : ",";
        out_ += LINE_END;
    } else if (count_ > 0) {
        out_ += LINE_END;  // an empty line between two blocks
    }
    ++count_;
}

// The size is tested only after a whole answer, so a block may exceed BLOCK_BYTES by part of the
// last answer.
bool AnswerStream::End() {
    if (failed_) return false;
    if (out_.size() < BLOCK_BYTES) return true;
    return Flush();
}

bool AnswerStream::Finish() {
    if (failed_ || count_ == 0) return false;
    if (format_ == AnswerFormat::Json) {
        out_ += LINE_END;
        out_ += ']';
        out_ += LINE_END;
    }
    return Flush();
}

bool AnswerStream::Flush() {
    if (failed_) return false;
    failed_ = !sink_.Write(out_);
    // Emptied after a refused write as well; failed_ keeps later flushes from reaching the sink
    // with a gap in the bytes.
    out_.clear();
    return !failed_;
}

void AnswerStream::Title(std::string_view title) {
    out_ += title;
    out_ += LINE_END;
}

// "Blur on the sensor:" has 19 characters and gets 8 spaces, so its text starts in column 28.
void AnswerStream::Labelled(std::string_view label, std::string_view text) {
    out_ += label;
    out_.append(label.size() < LABEL_WIDTH ? LABEL_WIDTH - label.size() : 1, ' ');
    out_ += text;
    out_ += LINE_END;
}

void AnswerStream::JsonOpen() {
    out_ += "  {";
    out_ += LINE_END;
}

// No line end follows the brace, because the next Begin adds "," directly after it, or Finish the
// line end.
void AnswerStream::JsonClose() {
    DropLastJsonComma(out_);
    out_ += "  }";
}

void AnswerStream::JsonNumber(std::string_view key, double value) {
    AppendJsonNumberLine(out_, JSON_INDENT, key, value);
}

void AnswerStream::JsonString(std::string_view key, std::string_view value) {
    AppendJsonStringLine(out_, JSON_INDENT, key, value);
}

void AnswerStream::JsonTruth(std::string_view key, bool value) {
    AppendJsonTruthLine(out_, JSON_INDENT, key, value);
}

void AnswerStream::JsonNull(std::string_view key) { AppendJsonNullLine(out_, JSON_INDENT, key); }

void AnswerStream::JsonUnits(DistanceUnits units, DistanceOrigin from) {
    AppendJsonUnits(out_, JSON_INDENT, units, from);
}

const char* JsonUnitsName(DistanceUnits units) {
    return units == DistanceUnits::Metres ? "metres" : "feet";
}

void AppendJsonUnits(std::string& out, std::string_view indent, DistanceUnits units,
                     DistanceOrigin from) {
    AppendJsonStringLine(out, indent, "units", JsonUnitsName(units));
    if (from == DistanceOrigin::Sensor) AppendJsonStringLine(out, indent, "from", "sensor");
}
