// SPDX-License-Identifier: MIT
// Immediate-mode drawing of one model with its transform, material, texture and line passes, whole
// or in pieces.
#include "render/drawPieces.h"

#include "mesh/model.h"
#include "render/textureUpload.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr GLfloat normalLineWidth = 1;
constexpr GLfloat edgeLineWidth = 3;
const GLfloat normalLineEmission[4] = {0.7f, 0.7f, 0.7f, 1};
const GLfloat noEmission[4] = {0, 0, 0, 1};
const GLfloat edgeEmission[4] = {0, 0, 0.8f, 1};

bool inside(int index, std::size_t count)
{
    return index >= 0 && std::size_t(index) < count;
}

// The loader only stores valid vertex indices; a hand-built triangle with a bad one is skipped
// whole, so the triangle stream stays in step.
bool hasVertices(const Model& m, std::size_t f)
{
    const IndexTriple& face = m.faces[f];
    const std::size_t count = m.vertices.size();
    return inside(face[0], count) && inside(face[1], count) && inside(face[2], count);
}

// Corner normals exist for a triangle only once computeNormals has covered it; until then the
// triangle is drawn with its face normal.
bool hasCornerNormals(const Model& m, std::size_t f)
{
    return m.cornerNormals[0].size() > f && m.cornerNormals[1].size() > f &&
           m.cornerNormals[2].size() > f;
}

// A triangle whose corners lack file normals is drawn with the program's own.
bool hasFileNormals(const Model& m, std::size_t f)
{
    if (!m.useFileNormals)
        return false;
    const int entry = fileNormalEntry(m, f);
    if (entry < 0)
        return false;
    const IndexTriple& indices = m.fileNormalIndices[std::size_t(entry)];
    const std::size_t count = m.fileNormals.size();
    return inside(indices[0], count) && inside(indices[1], count) && inside(indices[2], count);
}

Vec3 fileNormal(const Model& m, std::size_t f, int k)
{
    return m.fileNormals[std::size_t(m.fileNormalIndices[std::size_t(fileNormalEntry(m, f))][k])];
}

// Texture indices are paired with triangles by position, and that list may be shorter than the
// faces; a corner without a valid entry sends no coordinate at all.
bool cornerTexCoord(const Model& m, std::size_t f, int k, TexCoord& texCoord)
{
    if (f >= m.texCoordIndices.size())
        return false;
    const int index = m.texCoordIndices[f][k];
    if (!inside(index, m.texCoords.size()))
        return false;
    texCoord = m.texCoords[std::size_t(index)];
    return true;
}

// Positions and normals are copied out here rather than read by GL through a pointer into the
// lists, so that a sanitizer build checks every read of them.
Vec3 corner(const Model& m, std::size_t f, int k)
{
    return m.vertices[std::size_t(m.faces[f][k])];
}

void sendVertex(Vec3 p)
{
    glVertex3fv(&p.x);
}

void sendTriangles(const Model& m, bool cornerMode, std::size_t first, std::size_t end)
{
    glBegin(GL_TRIANGLES);
    for (std::size_t f = first; f < end; ++f) {
        if (!hasVertices(m, f))
            continue;
        const bool fromFile = hasFileNormals(m, f);
        const bool perCorner = !fromFile && cornerMode && hasCornerNormals(m, f);
        if (!fromFile && !perCorner && f < m.faceNormals.size()) {
            const Vec3 n = m.faceNormals[f];
            glNormal3fv(&n.x);
        }
        for (int k = 0; k < 3; ++k) {
            if (fromFile) {
                const Vec3 n = fileNormal(m, f, k);
                glNormal3f(n.x, n.y, n.z);
            } else if (perCorner) {
                const Vec3 n = m.cornerNormals[k][f];
                glNormal3f(n.x, n.y, n.z);
            }
            TexCoord t;
            if (cornerTexCoord(m, f, k, t))
                glTexCoord2fv(&t.u);
            sendVertex(corner(m, f, k));
        }
    }
    glEnd();
}

void sendLine(Vec3 start, Vec3 end)
{
    sendVertex(start);
    sendVertex(end);
}

void beginNormalLines()
{
    glMaterialfv(GL_FRONT, GL_EMISSION, normalLineEmission);
    glColor3f(1, 1, 1);
    glLineWidth(normalLineWidth);
}

void sendNormalLines(const Model& m, bool cornerMode, std::size_t first, std::size_t end)
{
    glBegin(GL_LINES);
    for (std::size_t f = first; f < end; ++f) {
        if (!hasVertices(m, f))
            continue;
        if (hasFileNormals(m, f)) {
            // A file's normal need not be of unit length; its line is, as GL_NORMALIZE shades it.
            for (int k = 0; k < 3; ++k) {
                const Vec3 p = corner(m, f, k);
                Vec3 n = fileNormal(m, f, k);
                sendLine(p, p + m.normalLineLength * normalize(n));
            }
            continue;
        }
        if (cornerMode && hasCornerNormals(m, f)) {
            for (int k = 0; k < 3; ++k) {
                const Vec3 p = corner(m, f, k);
                sendLine(p, p + m.normalLineLength * m.cornerNormals[k][f]);
            }
            continue;
        }
        if (f >= m.faceNormals.size())
            continue;
        const Vec3 sum = corner(m, f, 0) + corner(m, f, 1) + corner(m, f, 2);
        const Vec3 centroid = {sum.x / 3.0f, sum.y / 3.0f, sum.z / 3.0f};
        sendLine(centroid, centroid + m.normalLineLength * m.faceNormals[f]);
    }
    glEnd();
}

void endNormalLines()
{
    glMaterialfv(GL_FRONT, GL_EMISSION, noEmission);
}

// Two segments per triangle: the closing edge from corner 2 back to corner 0 is left out, so a
// fanned polygon shows its inner diagonals and lacks its own closing edge.
// The edge emission and the line width stay in force for whatever is drawn next.
void beginEdgeLines()
{
    glLineWidth(edgeLineWidth);
    glMaterialfv(GL_FRONT, GL_EMISSION, edgeEmission);
    glColor3f(1, 1, 1);
}

void sendEdgeLines(const Model& m, std::size_t first, std::size_t end)
{
    glBegin(GL_LINES);
    for (std::size_t f = first; f < end; ++f) {
        if (!hasVertices(m, f))
            continue;
        sendLine(corner(m, f, 0), corner(m, f, 1));
        sendLine(corner(m, f, 1), corner(m, f, 2));
    }
    glEnd();
}

// Transform, material, texture and the triangles' current colour.
void openModel(const Model& m, const ModelLook& look)
{
    glPushMatrix();
    glTranslatef(look.position.x, look.position.y, look.position.z);
    glRotatef(look.rotation.x, 1, 0, 0);
    glRotatef(look.rotation.y, 0, 1, 0);
    glRotatef(look.rotation.z, 0, 0, 1);
    glScalef(m.scale, m.scale, m.scale);

    const GLfloat lookDiffuse[4] = {m.diffuse[0], m.diffuse[1], m.diffuse[2], look.alpha};
    glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, lookDiffuse);
    glMaterialfv(GL_FRONT, GL_EMISSION, m.emission);
    glMateriali(GL_FRONT, GL_SHININESS, m.shininess);
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient);

    applyModelTexture(m, look.textureReplace);
    glColor3f(m.color[0], m.color[1], m.color[2]);
}

bool cornerModeOf(const Model& m)
{
    return std::fabs(m.creaseAngle - 0.0f) > creaseToleranceDegrees;
}

// Adds the pieces of one pass over the triangles, `step` triangles at most each.
void addRanges(std::vector<DrawPiece>& pieces, DrawPieceKind kind, std::size_t count,
               std::size_t step)
{
    for (std::size_t first = 0; first < count; first += step)
        pieces.push_back({kind, first, std::min(count, first + step)});
}

} // namespace

void Model::drawModel() const
{
    drawModel(ownLook());
}

void Model::drawModel(const ModelLook& look) const
{
    openModel(*this, look);
    const bool cornerMode = cornerModeOf(*this);
    sendTriangles(*this, cornerMode, 0, faces.size());
    if (showNormals) {
        beginNormalLines();
        sendNormalLines(*this, cornerMode, 0, faces.size());
        endNormalLines();
    }
    if (showEdges) {
        beginEdgeLines();
        sendEdgeLines(*this, 0, faces.size());
    }
    glPopMatrix();
}

std::vector<DrawPiece> drawPieces(const Model& m, std::size_t trianglesPerPiece)
{
    const std::size_t step = std::max<std::size_t>(trianglesPerPiece, 1);
    const std::size_t count = m.faces.size();
    std::vector<DrawPiece> pieces{{DrawPieceKind::opening, 0, 0}};
    addRanges(pieces, DrawPieceKind::triangles, count, step);
    if (m.showNormals) {
        pieces.push_back({DrawPieceKind::normalLinesBegin, 0, 0});
        addRanges(pieces, DrawPieceKind::normalLines, count, step);
        pieces.push_back({DrawPieceKind::normalLinesEnd, 0, 0});
    }
    if (m.showEdges) {
        pieces.push_back({DrawPieceKind::edgeLinesBegin, 0, 0});
        addRanges(pieces, DrawPieceKind::edgeLines, count, step);
    }
    pieces.push_back({DrawPieceKind::closing, 0, 0});
    return pieces;
}

void drawPiece(const Model& m, const DrawPiece& piece)
{
    switch (piece.kind) {
    case DrawPieceKind::opening:
        openModel(m, m.ownLook());
        break;
    case DrawPieceKind::triangles:
        sendTriangles(m, cornerModeOf(m), piece.first, piece.end);
        break;
    case DrawPieceKind::normalLinesBegin:
        beginNormalLines();
        break;
    case DrawPieceKind::normalLines:
        sendNormalLines(m, cornerModeOf(m), piece.first, piece.end);
        break;
    case DrawPieceKind::normalLinesEnd:
        endNormalLines();
        break;
    case DrawPieceKind::edgeLinesBegin:
        beginEdgeLines();
        break;
    case DrawPieceKind::edgeLines:
        sendEdgeLines(m, piece.first, piece.end);
        break;
    case DrawPieceKind::closing:
        glPopMatrix();
        break;
    }
}
