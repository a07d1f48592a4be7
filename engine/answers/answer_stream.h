// A list of answers written as it is computed: each answer's bytes go to the sink in blocks of
// whole answers, so a list of any length costs memory for one block, not for the list. The
// depth-of-field answers and "where to focus" use it; any other list of answers (one text block
// or one JSON object per answer) writes through it the same way. Uses no exceptions.
#pragma once

#include <cstddef>
#include <string>

#include "chart_kit.h"

enum class AnswerFormat { Text, Json };

// The bytes of a list of answers:
//  - Text: the answers' blocks, parted by an empty line (each block ends with its own CR LF).
//  - Json: "[", CR LF, the answers' objects parted by "," CR LF, then CR LF, "]", CR LF.
// Nothing reaches the sink before the first answer, so a list that turns out empty writes
// nothing at all.
//
//   AnswerStream stream(format, sink);
//   for (each answer) {
//       AppendAnswer(stream.Next(), answer);  // the block or object, no separator
//       if (!stream.Done()) return false;
//   }
//   return stream.End();
class AnswerStream {
public:
    // The bytes go to the sink in blocks of about this size.
    static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 16;

    AnswerStream(AnswerFormat format, ChartSink& sink) : format_(format), sink_(sink) {}
    AnswerStream(const AnswerStream&) = delete;
    AnswerStream& operator=(const AnswerStream&) = delete;

    // Starts the next answer, after what parts it from the one before: the text to append the
    // answer's block or object to.
    std::string& Next();
    // The answer is complete: hands the block to the sink once it is full. False once the sink
    // has refused a write (nothing more is written then).
    bool Done();
    // After the last answer: the closing bytes and the rest of the block. False when there was
    // no answer (nothing is written) or the sink refused a write.
    bool End();

    std::size_t count() const { return count_; }

private:
    bool Flush();

    AnswerFormat format_;
    ChartSink& sink_;
    std::string out_;
    std::size_t count_ = 0;
    bool failed_ = false;
};
