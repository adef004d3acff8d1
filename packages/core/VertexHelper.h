#pragma once
// A mesh's vertex positions, first texture coordinates and triangle indices in three growable lists, so
// geometry can be generated, loaded, merged, moved and transformed without new arrays each time. The lists
// are public: their buffers go straight to a mesh. Arrays adopted from a mesh or a caller become the
// buffers as they are, without a copy.
//
// After Dispose the lists are gone and every member is the null-reference error.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "packages/core/VaryingIntList.h"
#include "packages/core/VaryingVector2List.h"
#include "packages/core/VaryingVector3List.h"

namespace engine {
class Mesh;
}

namespace zorv::Helpers {

class VertexHelper {
public:
    std::unique_ptr<VaryingVector3List> m_Positions;
    std::unique_ptr<VaryingVector2List> m_Uv0S;
    std::unique_ptr<VaryingIntList> m_Indicies;

    VertexHelper();

    // The Length of the positions.
    int currentVertCount() const;

    // Every Length back to 0; the buffers stay for reuse.
    void SoftClear();
    // The mesh's vertices, first texture coordinates and triangles become the three buffers, each Length the
    // array's. The mesh hands out copies, so later edits here do not reach it.
    void LoadFromMesh(const engine::Mesh* mesh);
    void Dispose();

    // The colour is not kept.
    void AddVert(const engine::Vector3& position, const engine::Color32& color, const engine::Vector2& uv0);
    void AddVertFast(const engine::Vector3& position, const engine::Vector2& uv0);
    // The position alone: the texture coordinates fall one behind.
    void AddVertFast(const engine::Vector3& position);
    void AddTriangle(int idx0, int idx1, int idx2);
    void AddTriangle(uint16_t idx0, uint16_t idx1, uint16_t idx2);

    // The array becomes the texture-coordinate buffer; that list's Length stays as it was.
    void SetUVs(std::shared_ptr<std::vector<engine::Vector2>> uvs);
    // The array becomes the index buffer and the index Length its length.
    void SetTriangles(std::shared_ptr<std::vector<int>> triangles);

    // Appends vh's geometry: its positions, as many texture coordinates as it has positions (the index error
    // when its texture-coordinate buffer is shorter, the null-reference error when it has none; the
    // positions are appended by then), and its indices moved past this builder's vertices. A builder may
    // be combined with itself: what it held before the call is appended once.
    void Combine(const VertexHelper* vh);
    void Combine(const VertexHelper& vh) { Combine(&vh); }

    void Offset(const engine::Vector3& offset);
    // Each position as a point through the matrix's top three rows; no division.
    void Translate(const engine::Matrix4x4& m);

private:
    VaryingVector3List& Positions() const;
    VaryingVector2List& Uvs() const;
    VaryingIntList& Indices() const;
};

}  // namespace zorv::Helpers
