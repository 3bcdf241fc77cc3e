// SPDX-License-Identifier: MIT
// Display lists for the model view. The GL shade model is not recorded, so the Shading menu needs
// no new list; everything the draw sets is.
#include "render/modelList.h"

#include <GL/gl.h>
#include <cstring>

namespace {

template <typename Value> void append(std::vector<unsigned char>& bytes, const Value& value)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

} // namespace

std::vector<unsigned char> modelLook(const Model& m)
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
    append(bytes, m.texture.bytes);
    return bytes;
}

void updateModelList(ModelList& list, const Model& model)
{
    std::vector<unsigned char> look = modelLook(model);
    if (list.listName != 0 && look == list.look)
        return;
    if (list.listName == 0)
        list.listName = glGenLists(1);
    glNewList(list.listName, GL_COMPILE);
    model.drawModel();
    glEndList();
    list.look = std::move(look);
    ++list.compileCount;
}

void callModelList(const ModelList& list)
{
    if (list.listName != 0)
        glCallList(list.listName);
}
