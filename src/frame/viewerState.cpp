// SPDX-License-Identifier: MIT
// The one viewer state of the run, and its timed notice.
#include "frame/viewerState.h"

#include <algorithm>
#include <limits>

ViewerState viewer;

void showNotice(ViewerState& state, const std::string& text, int nowMs, int durationMs)
{
    state.timedNotice = text;
    const long long until = (long long)nowMs + durationMs;
    state.timedNoticeUntilMs = int(std::min<long long>(until, std::numeric_limits<int>::max()));
}

const std::string& noticeAt(const ViewerState& state, int nowMs)
{
    if (!state.timedNotice.empty() && nowMs < state.timedNoticeUntilMs)
        return state.timedNotice;
    return state.notice;
}
