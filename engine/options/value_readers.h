// Typed f-numbers and distances, and the series of f-number marks, read from the texts a user
// types: the readers that the chart options and the depth-of-field answers share. Every value is
// a number read as strictly as a focal length (ReadStrictNumber, with its messages), within a
// range that keeps every computed figure finite or infinite, never a NaN, for every focal length
// and circle of confusion that the lens options accept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_kit.h"
#include "tables.h"
#include "typed_numbers.h"

// "full", "half" or "third"; empty: full. On failure `problem` says why.
std::optional<StopSeries> ReadStopSeries(std::string_view text, std::string& problem);
std::string_view StopSeriesName(StopSeries series);
// The names of the series, in StopSeries's order: "full", "half", "third" (the reader's words, the
// completion's and the page's choices).
const std::vector<std::string_view>& StopSeriesNames();
// The names of the units, the default first: feet, metres, meters, and where `feetInches` also
// feet-inches (the reader's words, the tables' and the completion's).
std::vector<std::string_view> UnitsNames(bool feetInches);
// The names of where distances are measured from: lens, sensor.
const std::vector<std::string_view>& OriginNames();

// Reads typed f-numbers (each with or without "f/" in front) or distances, one text each, in
// the order given; where `refused` is given, each refused text (trimmed) is added to it too,
// beside its problem. Each value's label is its text as typed, trimmed and without "f/". Every text
// that is refused adds its message to `problems`, which quotes the text: "'35,5' is not a
// number: ...", "'0' is not a distance: use a number above 0 and at most 1000000". The values
// are complete only when no problem was added.
std::vector<ChartAxisValue> ReadTypedFNumbers(const std::vector<std::string>& texts,
                                              std::vector<std::string>& problems,
                                              std::vector<std::string>* refused = nullptr);
// How every typed distance of a request is read, set once from its options and handed to each
// distance read: in feet and inches (`feetInches`, the units feet-inches) a distance may also be
// written 6'7", 6' 7", 6' 7 1/2", 6', 7 1/2" (with the primes or curly quotes as marks too), the
// inches below 12, and elsewhere such a text is refused with the units that read it; where
// `infinityTaken` (a focus distance, a far limit), "inf", "infinity" (any case) and "\u221e" are
// +infinity.
struct DistanceReading {
    bool feetInches = false;
    bool infinityTaken = false;
};

std::vector<ChartAxisValue> ReadTypedDistances(const std::vector<std::string>& texts,
                                               std::vector<std::string>& problems,
                                               DistanceReading reading = {},
                                               std::vector<std::string>* refused = nullptr);

// The words of a list of distances as typed in one field, apart by spaces or commas, with the
// words of one figure in feet and inches joined again ("6'", "7", "1/2\"" as "6' 7 1/2\"").
std::vector<std::string> JoinFeetInchesWords(const std::vector<std::string>& words);

// True when the text is a range FIRST..LAST rather than a value: the words typed for distances
// are one range or a list of typed distances.
bool IsRangeText(std::string_view text);

// One typed value, read as the lists above read each of theirs: the same text gives the same
// number or the same message whichever command or field reads it; being one value, not a list,
// it also takes a decimal comma ("2,8" is 2.8); a list that holds one value alone takes one as
// ListValueAsPoint says ("2,8", not "8,11"). A far limit also takes "inf" or "infinity" (any
// case) and the sign "\u221e" for infinity; no number is read as infinity.
std::optional<double> ReadFNumberText(std::string_view text, std::string& problem);
std::optional<double> ReadDistanceText(std::string_view text, DistanceReading reading,
                                       std::string& problem);

// The index of a format among `names` (trimmed of every space, any case; blank: 0, the default),
// or nothing with "'xml' is not one of the formats: text, csv, json".
std::optional<int> ReadFormatName(std::string_view text,
                                  const std::vector<std::string_view>& names,
                                  std::string& problem);

// A share in percent, "30" or "30%" (also "30,5"): a finite number, its range (0 to `highest`) checked by the
// caller; a number too large to hold is refused quoting the text ("'1e400' is not from 0 to
// 90%"), never a computed "inf".
std::optional<double> ReadPercentText(std::string_view text, double highest,
                                      std::string& problem);
