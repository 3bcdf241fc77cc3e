// SPDX-License-Identifier: MIT
// Draws the drawing-test models once each and exits, so that a GL tracer can record the calls
// of drawModel; gl_drawModelTest runs it under the tracer and checks the recorded order.
#include "support/drawModelFixtures.h"
#include "support/glContext.h"

#include <GL/gl.h>

int main()
{
    ensureGlContext();
    Model flat;
    makeFlatModel(flat);
    glGenTextures(1, &flat.textureName);
    flat.drawModel();
    for (float creaseAngle : {25.0f, 0.0001f, -0.0001f, 0.00011f}) {
        Model corner;
        makeCornerModel(corner, creaseAngle);
        corner.drawModel();
    }
    {
        Model shortLists;
        makeShortListsModel(shortLists);
        shortLists.drawModel();
    }
    // The flat model once more, in a look of its own: only what the look gives may differ.
    flat.drawModel({{-1, -2, -3}, {40, 50, 60}, 0.25f, false});
    glFinish();
    return 0;
}
