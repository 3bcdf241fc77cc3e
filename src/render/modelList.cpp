// SPDX-License-Identifier: MIT
// Display lists for the model view, recorded piece by piece. The GL shade model is not recorded,
// so the Shading menu needs no new recording; everything the draw sets is.
#include "render/modelList.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstring>

namespace {

// Copies the value's raw bytes, so looks compare bit for bit; a NaN then equals itself and does
// not restart the recording every frame.
template <typename Value> void append(std::vector<unsigned char>& bytes, const Value& value)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void startRecording(ModelList& list, const Model& model, std::vector<unsigned char> look)
{
    list.look = std::move(look);
    list.pieces = drawPieces(model, list.trianglesPerPiece);
    // The names never shrink: when a look has fewer pieces, the spare lists keep their names for a
    // later look instead of being lost. Their old contents are not drawn, because recorded is
    // cleared for the new look.
    list.listNames.resize(std::max(list.listNames.size(), list.pieces.size()), 0);
    list.recorded.assign(list.pieces.size(), false);
    list.recordedCount = 0;
    ++list.lookCount;
}

void recordPiece(ModelList& list, const Model& model, std::size_t i)
{
    if (list.listNames[i] == 0)
        list.listNames[i] = glGenLists(1);
    // GL_COMPILE stores the calls without running them and replaces what the list held under this
    // name.
    glNewList(list.listNames[i], GL_COMPILE);
    drawPiece(model, list.pieces[i]);
    glEndList();
    list.recorded[i] = true;
    ++list.recordedCount;
}

} // namespace

std::vector<unsigned char> lookBytes(const Model& m)
{
    std::vector<unsigned char> bytes;
    append(bytes, m.position);
    append(bytes, m.scale);
    append(bytes, m.rotation);
    append(bytes, m.creaseAngle);
    append(bytes, m.normalLineLength);
    const bool switches[] = {m.showNormals,    m.weightedNormals, m.showEdges,
                             m.minifySmooth,   m.magnifySmooth,   m.texturingOn,
                             m.textureReplace, m.useFileNormals};
    append(bytes, switches);
    append(bytes, m.textureName);
    append(bytes, m.color);
    append(bytes, m.specular);
    append(bytes, m.diffuse);
    append(bytes, m.emission);
    append(bytes, m.ambient);
    append(bytes, m.shininess);
    // The texture's bytes count too, so a preset that copies another texture into the model makes
    // a new look.
    append(bytes, m.texture.bytes);
    return bytes;
}

void updateModelList(ModelList& list, const Model& model)
{
    std::vector<unsigned char> look = lookBytes(model);
    // An unchanged look carries on where the last frame stopped; a changed one starts over from
    // the first piece.
    if (list.lookCount == 0 || look != list.look)
        startRecording(list, model, std::move(look));
    std::size_t budget = list.trianglesPerFrame;
    // With the default settings, 100000 triangles without line passes take two frames: the opening
    // and two pieces of 32768 use up the first budget, then 32768, 1696 and the closing follow.
    for (std::size_t i = 0; i < list.pieces.size() && budget > 0; ++i) {
        if (list.recorded[i])
            continue;
        const DrawPiece& piece = list.pieces[i];
        const std::size_t triangles = piece.end - piece.first;
        recordPiece(list, model, i);
        // A piece is recorded whole even when it exceeds what is left, so the budget stops at 0
        // rather than wrapping round.
        budget = triangles < budget ? budget - triangles : 0;
    }
}

void callModelList(const ModelList& list, const Model& model)
{
    // The order must hold even when lists and direct calls mix, since the opening pushes the
    // matrix and sets the state that later pieces draw with, and the closing pops it.
    for (std::size_t i = 0; i < list.pieces.size(); ++i) {
        if (list.recorded[i])
            glCallList(list.listNames[i]);
        else
            drawPiece(model, list.pieces[i]);
    }
}

bool modelListComplete(const ModelList& list)
{
    // Before the first update both counts are 0 and would match, hence the test of lookCount.
    return list.lookCount > 0 && list.recordedCount == list.pieces.size();
}
