// Race phases, stopwatch and markers.
#include "race/race.h"

RaceState race;

int raceMilliseconds(const RaceState& state, int nowMs)
{
    if (state.raceState != stopwatchRunning)
        return state.raceElapsed;
    return nowMs - state.raceStartTicks + state.raceElapsed;
}

void startRace() {}
void raceStep() {}
