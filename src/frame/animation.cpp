// Back-and-forth path of the other car, rectangle and glow of the saucer.
#include "frame/animation.h"

AnimationState animation;

void animateScene() {}
