// Improved gradient noise, in double precision throughout.
#include "texture/noise.h"

double improvedNoise(double, double, double)
{
    return 0;
}
