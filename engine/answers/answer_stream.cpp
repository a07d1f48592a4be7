#include "answer_stream.h"

#include <string_view>

namespace {

constexpr std::string_view LINE_END = "\r\n";

}  // namespace

std::string& AnswerStream::Next() {
    if (format_ == AnswerFormat::Json) {
        out_ += count_ == 0 ? "[" : ",";
        out_ += LINE_END;
    } else if (count_ > 0) {
        out_ += LINE_END;  // an empty line between two blocks
    }
    ++count_;
    return out_;
}

bool AnswerStream::Done() {
    if (failed_) return false;
    if (out_.size() < BLOCK_BYTES) return true;
    return Flush();
}

bool AnswerStream::End() {
    if (failed_ || count_ == 0) return false;
    if (format_ == AnswerFormat::Json) {
        out_ += LINE_END;
        out_ += ']';
        out_ += LINE_END;
    }
    return Flush();
}

bool AnswerStream::Flush() {
    failed_ = !sink_.Write(out_);
    out_.clear();
    return !failed_;
}
