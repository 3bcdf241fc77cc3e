// Camera, light and player movement, and the placement of camera and lights.
#include "frame/navigation.h"

void navigate() {}
void copyPlayerPose() {}
void placeCamera() {}
void placeLights() {}
