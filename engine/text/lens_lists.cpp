/*
 * Splits typed lists into separate lens texts without reading them as numbers. AppendLenses first
 * cuts a text into words, then turns words into lenses, adding to a list that LensesOfArguments
 * shares across arguments, so "35" followed by "mm" gives "35 mm".
 */
#include "lens_lists.h"

#include <algorithm>

#include "typed_text.h"

namespace {

constexpr std::string_view LENGTH_UNIT = "mm";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- Lens lists

bool IsUnitAlone(std::string_view word) { return EqualIgnoringCase(word, LENGTH_UNIT); }

// Adds the lenses of one text to `lenses`: words apart by spaces, ';' or a comma that is not
// between two digits; a word with several commas between digits is a list ("24,35,50"); a lone
// "mm" joins the lens before it.
void AppendLenses(std::string_view text, std::vector<std::string>& lenses) {
    // Starts with one empty word so that back() is valid from the first character.
    std::vector<std::string> words(1);
    for (std::size_t at = 0; at < text.size();) {
        const Character c = CharacterAt(text, at);
        const bool commaInNumber = c.codePoint == ',' && at > 0 && IsDigit(text[at - 1]) &&
                                   at + 1 < text.size() && IsDigit(text[at + 1]);
        if (c.valid && (IsSpaceCharacter(c.codePoint) || c.codePoint == ';' ||
                        (c.codePoint == ',' && !commaInNumber))) {
            // A run of separators opens one new word at most; an empty last word is skipped below.
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back().append(text.substr(at, c.size));
        }
        at += c.size;
    }
    for (const std::string& word : words) {
        if (word.empty()) continue;
        if (IsUnitAlone(word) && !lenses.empty()) {
            // Two or more commas make a list, so "24,35,50" gives three lenses, while "35,5" stays
            // one.
            lenses.back() += ' ' + word;
        } else if (std::count(word.begin(), word.end(), ',') >= 2) {
            std::size_t start = 0;
            for (std::size_t comma; (comma = word.find(',', start)) != std::string::npos;
                 start = comma + 1) {
                lenses.push_back(word.substr(start, comma - start));
            }
            lenses.push_back(word.substr(start));
        } else {
            lenses.push_back(word);
        }
    }
}

}  // namespace

std::vector<std::string> SplitLensList(std::string_view text) {
    std::vector<std::string> lenses;
    AppendLenses(text, lenses);
    return lenses;
}

std::vector<std::string> LensesOfArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> lenses;
    for (const std::string& argument : arguments) {
        const std::size_t before = lenses.size();
        // Must be worked out before AppendLenses changes the list: a joined "mm" leaves the count
        // unchanged, just as a blank argument does, and would otherwise be added again as a lens.
        const bool joinsLensBefore = IsUnitAlone(TrimmedOptionText(argument)) && !lenses.empty();
        AppendLenses(argument, lenses);
        if (lenses.size() == before && !joinsLensBefore) lenses.push_back(argument);  // blank
    }
    return lenses;
}
