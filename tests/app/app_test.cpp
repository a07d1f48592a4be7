/*
 * Takes a snapshot of the main dialog's two text fields and four list selections, and builds the
 * one expected of an untouched dialog; both must fill the selections in the same order.
 */
#include "app_test.h"

#include "resource.h"
#include "tables.h"

AppTest::Values AppTest::ReadValues(HWND dialog) {
    Values values;
    values.focalLength = drive::Text(drive::Item(dialog, IDC_FOCAL_LENGTH));
    values.circleOfConfusion = drive::Text(drive::Item(dialog, IDC_CIRCLE_OF_CONFUSION));
    const int lists[] = {IDC_DISTANCE_FROM, IDC_DISTANCE_TO, IDC_FSTOP_FROM, IDC_FSTOP_TO};
    for (int i = 0; i < 4; ++i) {
        // A list without a selection gives CB_ERR, which is -1.
        values.selections[i] = static_cast<int>(SendDlgItemMessageA(dialog, lists[i], CB_GETCURSEL, 0, 0));
    }
    return values;
}

AppTest::Values AppTest::DefaultValues() {
    Values values;
    values.focalLength = "50";
    values.circleOfConfusion = "0.02";
    values.selections[0] = DistanceTable::DEFAULT_FIRST_INDEX;
    values.selections[1] = DistanceTable::DEFAULT_LAST_INDEX;
    values.selections[2] = FStopTable::DEFAULT_FIRST_INDEX;
    values.selections[3] = FStopTable::DEFAULT_LAST_INDEX;
    return values;
}
