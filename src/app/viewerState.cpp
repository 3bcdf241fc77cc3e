// The one viewer state of the run.
#include "app/viewerState.h"

ViewerState viewer;
