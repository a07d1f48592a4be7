// The fixture of the application tests: a Documents folder and a recording viewer of the test's
// own, and a driver for the dialog run.
#pragma once

#include "dialog_driver.h"
#include "test_environment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Message boxes without a caption of their own carry the application's name: the name of this
// test program's executable, without its extension.
inline constexpr char APP_NAME[] = "plenoro_app_tests";

// The chart of the dialog's defaults: 50 mm, 0.02 mm, 2 to 50 feet, f/4 to f/32.
inline constexpr char DEFAULT_CHART[] =
    "Focal length: 50 mm\r\n"
    "Circle of confustion: 0.02 mm\r\n"
    "\r\n"
    "        2        3        5        7       10       15       20       30       50    hyper\r\n"
    "  4  2.0-2.0  2.9-3.1  4.8-5.2  6.6-7.5   9.1-11    13-18    17-25    23-42    34-97   103\r\n"
    "5.6  2.0-2.1  2.9-3.1  4.7-5.4  6.4-7.7   8.8-12    12-19    16-27    21-51   30-157    73\r\n"
    "  8  1.9-2.1  2.8-3.2  4.6-5.5  6.2-8.1   8.4-12    12-21    14-33    19-72  25-1796    51\r\n"
    " 11  1.9-2.1  2.8-3.2  4.4-5.7  5.9-8.6   7.9-14    11-25    13-43   17-150   21-inf    37\r\n"
    " 16  1.9-2.2  2.7-3.4  4.2-6.2  5.5-9.5   7.2-16   9.5-36    11-88   14-inf   17-inf    26\r\n"
    " 22  1.8-2.2  2.6-3.5  4.0-6.8   5.1-11   6.5-21   8.4-73  9.7-inf   12-inf   14-inf    19\r\n"
    " 32  1.7-2.3  2.5-3.9  3.6-8.0   4.6-15   5.7-43  7.0-inf  7.8-inf  9.0-inf   10-inf    13\r\n";

// Names a parameterised case after the `name` of its parameter.
template <class Param>
std::string ParamName(const ::testing::TestParamInfo<Param>& param) {
    return param.param.name;
}

class AppTest : public ::testing::Test {
protected:
    std::string ChartPath() const { return documents.File("DepthOfFieldChart.txt"); }

    // The state of the main dialog's six controls.
    struct Values {
        std::string focalLength;
        std::string circleOfConfusion;
        int selections[4] = {};  // first and last distance, first and last f-stop
        bool operator==(const Values& other) const {
            return focalLength == other.focalLength && circleOfConfusion == other.circleOfConfusion &&
                   std::equal(std::begin(selections), std::end(selections), std::begin(other.selections));
        }
    };
    static Values ReadValues(HWND dialog);
    static Values DefaultValues();

    TestDocumentsFolder documents;
    ViewerRecorder viewer;
    DialogDriver driver;
};
