// SPDX-License-Identifier: MIT
// The notice line under the status lines: a timed notice for as long as it was asked for, then
// the start-up notice again.
#include "frame/viewerState.h"

#include <gtest/gtest.h>

#include <climits>

TEST(TimedNotice, ShowsForItsTimeInPlaceOfTheStartUpNoticeAndTheLaterReplacesTheEarlier)
{
    ViewerState state;
    state.notice = "no scene files";
    EXPECT_EQ(noticeAt(state, 0), "no scene files");
    showNotice(state, "Saved shot.png", 1000, 2000);
    struct Case {
        int nowMs;
        const char* shown;
    };
    const Case shot[] = {
        {1000, "Saved shot.png"}, {2999, "Saved shot.png"}, {3000, "no scene files"}};
    for (const Case& c : shot) {
        SCOPED_TRACE(c.nowMs);
        EXPECT_EQ(noticeAt(state, c.nowMs), c.shown);
    }
    showNotice(state, "first", 5000, 3000);
    showNotice(state, "second", 6000, 500);
    EXPECT_EQ(noticeAt(state, 6499), "second");
    EXPECT_EQ(noticeAt(state, 6500), "no scene files") << "the earlier notice is gone";
    // Late in a long run the end of a notice cannot wrap round to the past.
    showNotice(state, "late", INT_MAX - 10, 3000);
    EXPECT_EQ(noticeAt(state, INT_MAX - 1), "late");
}
