/*
 * Collects mesh geometry in three lists: positions, texture coordinates, and indices that refer to
 * positions by number. The methods reach the lists through three private accessors, which turn use
 * after Dispose into an exception; Dispose itself bypasses them. Vertices and triangles are
 * appended separately, so the caller numbers triangles from the vertex count before adding their
 * vertices. Loading and the setters swap whole buffers instead of appending.
 */
#include "packages/core/VertexHelper.h"

#include <utility>

#include "engine/rendering/RenderAssets.h"
#include "packages/core/Errors.h"
#include "packages/core/LibrarySupport.h"

namespace zorv::Helpers {

using engine::Vector2;
using engine::Vector3;

namespace {
// The constness of a unique_ptr does not reach the object it owns, which is why the const
// accessors can hand out lists that may be changed.
template <class List>
List& Live(const std::unique_ptr<List>& list) {
    if (!list) throw NullReferenceException("The vertex builder was disposed.");
    return *list;
}
}  // namespace

VertexHelper::VertexHelper()
    : m_Positions(std::make_unique<VaryingVector3List>()),
      m_Uv0S(std::make_unique<VaryingVector2List>()),
      m_Indicies(std::make_unique<VaryingIntList>()) {}

VaryingVector3List& VertexHelper::Positions() const { return Live(m_Positions); }
VaryingVector2List& VertexHelper::Uvs() const { return Live(m_Uv0S); }
VaryingIntList& VertexHelper::Indices() const { return Live(m_Indicies); }

int VertexHelper::currentVertCount() const { return Positions().Length; }

// Only the counts change; old elements remain in the buffers beyond Length.
void VertexHelper::SoftClear() {
    Positions().Length = 0;
    Uvs().Length = 0;
    Indices().Length = 0;
}

void VertexHelper::LoadFromMesh(const engine::Mesh* mesh) {
    if (mesh == nullptr) throw NullReferenceException("There is no mesh to load.");
    auto adopt = [](auto& list, const auto& array) {
        // A fresh vector replaces the shared pointer's target, so anyone still holding the former
        // buffer keeps its contents.
        list.Buffer = std::make_shared<std::remove_cvref_t<decltype(array)>>(array);
        list.Length = static_cast<int>(array.size());
    };
    adopt(Positions(), mesh->vertices);
    adopt(Uvs(), mesh->uv);
    adopt(Indices(), mesh->triangles);
}

// Resetting an empty pointer does nothing, so a second Dispose is harmless.
void VertexHelper::Dispose() {
    m_Positions.reset();
    m_Uv0S.reset();
    m_Indicies.reset();
}

void VertexHelper::AddVert(const Vector3& position, const engine::Color32&, const Vector2& uv0) {
    AddVertFast(position, uv0);
}

void VertexHelper::AddVertFast(const Vector3& position, const Vector2& uv0) {
    Positions().Add(position);
    Uvs().Add(uv0);
}

void VertexHelper::AddVertFast(const Vector3& position) { Positions().Add(position); }

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
    VaryingIntList& indices = Indices();
    indices.Add(idx0);
    indices.Add(idx1);
    indices.Add(idx2);
}

void VertexHelper::AddTriangle(uint16_t idx0, uint16_t idx1, uint16_t idx2) {
    // The casts select the int overload. Without them this overload would match itself and recurse
    // without end.
    AddTriangle(static_cast<int>(idx0), static_cast<int>(idx1), static_cast<int>(idx2));
}

void VertexHelper::SetUVs(std::shared_ptr<std::vector<Vector2>> uvs) { Uvs().Buffer = std::move(uvs); }

void VertexHelper::SetTriangles(std::shared_ptr<std::vector<int>> triangles) {
    VaryingIntList& indices = Indices();
    if (!triangles) throw NullReferenceException("There are no triangles to set.");
    // The size must be read before the move below empties the pointer.
    indices.Length = static_cast<int>(triangles->size());
    indices.Buffer = std::move(triangles);
}

void VertexHelper::Combine(const VertexHelper* vh) {
    if (vh == nullptr) throw NullReferenceException("There is no vertex builder to combine.");
    VaryingVector3List& positions = Positions();
    VaryingVector2List& uvs = Uvs();
    VaryingIntList& indices = Indices();
    const VaryingVector3List& theirPositions = vh->Positions();
    const VaryingVector2List& theirUvs = vh->Uvs();
    const VaryingIntList& theirIndices = vh->Indices();

    // Counts are taken first, so combining a builder with itself appends what it held once.
    const int n = positions.Length;
    const int vertices = theirPositions.Length;
    const int triangleIndices = theirIndices.Length;
    for (int i = 0; i < vertices; ++i) positions.Add(theirPositions[i]);
    for (int i = 0; i < vertices; ++i) uvs.Add(theirUvs[i]);
    // Their indices count from their own first vertex, so they shift by n, the count before
    // appending: with 4 vertices already here, index 2 becomes 6.
    for (int i = 0; i < triangleIndices; ++i) indices.Add(detail::WrapAdd(theirIndices[i], n));
}

void VertexHelper::Offset(const Vector3& offset) {
    VaryingVector3List& positions = Positions();
    for (int i = 0; i < positions.Length; ++i) positions[i] = positions[i] + offset;
}

// The fourth column is the translation: a matrix that doubles and then moves x by 1 takes (3, 4,
// 5) to (7, 8, 10).
void VertexHelper::Translate(const engine::Matrix4x4& m) {
    VaryingVector3List& positions = Positions();
    // Read through m(row, col): the storage underneath is column-major.
    const float m00 = m.m(0, 0), m01 = m.m(0, 1), m02 = m.m(0, 2), m03 = m.m(0, 3);
    const float m10 = m.m(1, 0), m11 = m.m(1, 1), m12 = m.m(1, 2), m13 = m.m(1, 3);
    const float m20 = m.m(2, 0), m21 = m.m(2, 1), m22 = m.m(2, 2), m23 = m.m(2, 3);
    for (int i = 0; i < positions.Length; ++i) {
        const Vector3 p = positions[i];
        positions[i] = {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                        m20 * p.x + m21 * p.y + m22 * p.z + m23};
    }
}

}  // namespace zorv::Helpers
