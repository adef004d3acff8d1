// The mesh vertex builder: combining moves the other builder's indices past this one's vertices and follows
// its vertex count into its texture coordinates; transforms read the matrix by row and column; buffers are
// adopted and kept rather than copied; a disposed builder refuses everything.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rendering/RenderAssets.h"
#include "packages/core/Errors.h"
#include "packages/core/VertexHelper.h"

using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;
using zorv::Helpers::VertexHelper;

namespace {

// The tests compare against exactly the elements in use, so any spare room in a buffer must not
// show up here.
std::vector<Vector3> Positions(const VertexHelper& vh) { return vh.m_Positions->ToArrayExact(); }
std::vector<int> Indices(const VertexHelper& vh) { return vh.m_Indicies->ToArrayExact(); }

// n vertices at (i, 10 i, 0) with uvs (i, 0), starting from `first`.
void AddVertices(VertexHelper& vh, int n, int first = 0) {
    for (int i = first; i < first + n; ++i)
        vh.AddVertFast(Vector3(static_cast<float>(i), 10.0f * i, 0), Vector2(static_cast<float>(i), 0));
}

// Four vertices are already there, so the source's triangle 0, 1, 2 must arrive as 4, 5, 6.
// Numbering the new vertices from 100 makes the two origins easy to tell apart.
TEST(VertexHelper, CombineAppendsGeometryWithIndicesPastTheVertices) {
    VertexHelper a;
    AddVertices(a, 4);
    a.AddTriangle(0, 1, 2);
    VertexHelper b;
    AddVertices(b, 3, 100);
    b.AddTriangle(0, 1, 2);

    a.Combine(b);
    EXPECT_EQ(a.currentVertCount(), 7);
    EXPECT_EQ(a.m_Uv0S->Length, 7);
    EXPECT_EQ(Indices(a), (std::vector<int>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(Positions(a)[4], Vector3(100, 1000, 0));
    // The last texture coordinate comes from the source's third vertex, numbered 102.
    EXPECT_EQ((*a.m_Uv0S)[6], Vector2(102, 0));
    EXPECT_EQ(b.currentVertCount(), 3) << "the source is left as it was";

    // With itself: what it held at the start is appended once.
    VertexHelper c;
    AddVertices(c, 3);
    c.AddTriangle(0, 1, 2);
    // Passes a pointer, the other overload. Source and destination are the same builder, so the
    // counts to copy have to be those from before the first append; following the growing count
    // would never reach an end.
    c.Combine(&c);
    EXPECT_EQ(c.currentVertCount(), 6);
    EXPECT_EQ(Indices(c), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Vertex 5 is the copy of vertex 2.
    EXPECT_EQ(Positions(c)[5], Vector3(2, 20, 0));
}

// Combine reads as many texture coordinates as the source has vertices, not as many as it has
// coordinates. A source with fewer coordinates fails partway, and what was appended up to then
// stays.
TEST(VertexHelper, CombineFollowsTheSourceVertexCountIntoItsTextureCoordinates) {
    VertexHelper b;
    AddVertices(b, 4, 100);               // uv buffer of 4
    b.AddVertFast(Vector3(9, 9, 9));      // a position alone
    b.AddTriangle(0, 1, 4);
    // Five positions against four coordinates: the mismatch the next call runs into.
    EXPECT_EQ(b.currentVertCount(), b.m_Uv0S->Length + 1);

    VertexHelper a;
    AddVertices(a, 2);
    a.AddTriangle(0, 1, 1);
    // Positions go first: 2 + 5 = 7. Then four coordinates are copied, 2 + 4 = 6, and reading the
    // fifth throws. Indices come last and are never reached.
    EXPECT_THROW(a.Combine(b), std::out_of_range);
    EXPECT_EQ(a.currentVertCount(), 7) << "the positions were appended first";
    EXPECT_EQ(a.m_Uv0S->Length, 6) << "then the four coordinates there are";
    EXPECT_EQ(Indices(a), (std::vector<int>{0, 1, 1})) << "no indices";

    // Vertices but no texture-coordinate buffer at all.
    VertexHelper bare;
    bare.AddVertFast(Vector3(1, 2, 3));
    // Passing null is accepted on a live builder and leaves it without a coordinate buffer.
    bare.SetUVs(nullptr);
    VertexHelper d;
    EXPECT_THROW(d.Combine(bare), zorv::NullReferenceException);
    // The one position was appended before the missing buffer was touched.
    EXPECT_EQ(d.currentVertCount(), 1);
    EXPECT_THROW(d.Combine(nullptr), zorv::NullReferenceException);
}

// Compares Translate with the matrix's own point transform over three matrices. The turned and
// scaled one is not symmetric, so mixing up rows and columns would show there.
TEST(VertexHelper, TranslateReadsRowsAndColumnsAndOffsetAdds) {
    struct Case {
        const char* what;
        Matrix4x4 m;
    };
    Matrix4x4 moved = Matrix4x4::identity();
    // Column 3 holds the translation.
    moved.SetColumn(3, engine::Vector4(1, 2, 3, 1));
    Matrix4x4 skewedBottom = Matrix4x4::TRS({4, -1, 2}, engine::Quaternion::Euler(10, 70, -30), {2, 1, 0.5f});
    skewedBottom.m(3, 3) = 2;  // the bottom row is not read: no division
    skewedBottom.m(3, 0) = 5;
    const Case cases[] = {{"identity", Matrix4x4::identity()}, {"moved", moved}, {"turned and scaled", skewedBottom}};
    const std::vector<Vector3> start = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 8}};
    for (const Case& c : cases) {
        VertexHelper vh;
        for (const Vector3& p : start) vh.AddVertFast(p);
        vh.Translate(c.m);
        for (size_t i = 0; i < start.size(); ++i) {
            // MultiplyPoint3x4 uses only the top three rows, which makes it the right reference
            // for the matrix with the altered bottom row.
            const Vector3 expected = c.m.MultiplyPoint3x4(start[i]);
            const Vector3 got = Positions(vh)[i];
            EXPECT_NEAR(got.x, expected.x, 1e-5f) << c.what << " " << i;
            EXPECT_NEAR(got.y, expected.y, 1e-5f) << c.what << " " << i;
            EXPECT_NEAR(got.z, expected.z, 1e-5f) << c.what << " " << i;
        }
    }
    VertexHelper vh;
    for (const Vector3& p : start) vh.AddVertFast(p);
    // Multiplying by 1 and adding 0 loses nothing, so the identity can be checked without a
    // tolerance.
    vh.Translate(Matrix4x4::identity());
    EXPECT_EQ(Positions(vh), start) << "exactly";
    vh.Translate(moved);
    EXPECT_EQ(Positions(vh)[1], Vector3(2, 4, 6));
    // Undoes the move. These coordinates are small whole numbers and a half, so adding and
    // subtracting brings back the exact start.
    vh.Offset({-1, -2, -3});
    EXPECT_EQ(Positions(vh), start);
}

TEST(VertexHelper, BuffersAreKeptAndAdopted) {
    VertexHelper vh;
    AddVertices(vh, 5);
    // The 16-bit overload must widen without a sign: 65535 stays 65535 and does not become -1.
    vh.AddTriangle(uint16_t{0}, uint16_t{1}, uint16_t{65535});
    EXPECT_EQ(Indices(vh), (std::vector<int>{0, 1, 65535}));
    // Keeps the buffers themselves to compare with later: equal contents would not show whether a
    // new buffer had been made.
    const auto positions = vh.m_Positions->Buffer;
    const auto uvs = vh.m_Uv0S->Buffer;
    const auto indices = vh.m_Indicies->Buffer;
    vh.SoftClear();
    EXPECT_EQ(vh.currentVertCount(), 0);
    EXPECT_EQ(vh.m_Indicies->Length, 0);
    // The same number of vertices as before the clear, so the kept buffers are large enough and
    // nothing has a reason to grow.
    AddVertices(vh, 5);
    vh.AddTriangle(0, 1, 2);
    EXPECT_EQ(vh.m_Positions->Buffer, positions);
    EXPECT_EQ(vh.m_Uv0S->Buffer, uvs);
    EXPECT_EQ(vh.m_Indicies->Buffer, indices);

    // Longer than the five coordinates in use. Adopting it must not raise Length to 20, or the
    // coordinates would no longer match the vertices.
    auto longer = std::make_shared<std::vector<Vector2>>(20);
    vh.SetUVs(longer);
    EXPECT_EQ(vh.m_Uv0S->Buffer, longer) << "adopted, not copied";
    EXPECT_EQ(vh.m_Uv0S->Length, 5);
    auto triangles = std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 2, 3, 4});
    vh.SetTriangles(triangles);
    EXPECT_EQ(vh.m_Indicies->Buffer, triangles);
    // Here Length does follow the new array, unlike with SetUVs.
    EXPECT_EQ(vh.m_Indicies->Length, 6);
    EXPECT_THROW(vh.SetTriangles(nullptr), zorv::NullReferenceException);
    EXPECT_EQ(vh.m_Indicies->Length, 6) << "a refused call changes nothing";

    // The coordinate lands at index 5, right after the ones in use, and not behind the 20 elements
    // of the adopted buffer.
    vh.AddVert(Vector3(7, 7, 7), engine::Color32(1, 2, 3, 4), Vector2(0.5f, 0.5f));
    EXPECT_EQ(vh.currentVertCount(), 6);
    EXPECT_EQ((*vh.m_Uv0S)[5], Vector2(0.5f, 0.5f));
}

TEST(VertexHelper, LoadFromMeshTakesTheMeshArrays) {
    engine::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // One coordinate fewer than vertices, to show that each Length comes from its own array.
    mesh.uv = {{0, 0}, {1, 0}};
    mesh.triangles = {0, 1, 2};
    VertexHelper vh;
    // Nine vertices beforehand, so the checks would notice old contents surviving the load.
    AddVertices(vh, 9);
    vh.LoadFromMesh(&mesh);
    EXPECT_EQ(Positions(vh), mesh.vertices);
    EXPECT_EQ(vh.m_Uv0S->Length, 2);
    EXPECT_EQ(Indices(vh), mesh.triangles);
    EXPECT_EQ(vh.m_Positions->Capacity(), 3) << "the mesh's array itself, not a grown one";
    // Offset writes into the adopted array in place, so a shared array would have moved the mesh
    // too.
    vh.Offset({1, 1, 1});
    EXPECT_EQ(mesh.vertices[0], Vector3(0, 0, 0)) << "the mesh handed out a copy";
    // The array is full at three, so this append has to grow it.
    vh.AddVertFast(Vector3(5, 5, 5));
    EXPECT_EQ(vh.currentVertCount(), 4);
    EXPECT_THROW(vh.LoadFromMesh(nullptr), zorv::NullReferenceException);
}

// Dispose drops all three buffers, and from then on a call throws instead of quietly starting a
// new mesh.
TEST(VertexHelper, EveryMemberFailsAfterDispose) {
    VertexHelper vh;
    AddVertices(vh, 3);
    vh.Dispose();
    EXPECT_EQ(vh.m_Positions, nullptr);
    EXPECT_EQ(vh.m_Uv0S, nullptr);
    EXPECT_EQ(vh.m_Indicies, nullptr);
    VertexHelper other;
    engine::Mesh mesh;
    // Each call stands in its own lambda so that one throw cannot hide the next. SetTriangles gets
    // a real array, so the exception comes from the disposed state and not from a null argument.
    // The disposed builder is also tried as the source of a Combine.
    const std::function<void()> calls[] = {
        [&] { vh.currentVertCount(); },
        [&] { vh.SoftClear(); },
        [&] { vh.LoadFromMesh(&mesh); },
        [&] { vh.AddVert({}, {}, {}); },
        [&] { vh.AddVertFast({}, {}); },
        [&] { vh.AddVertFast({}); },
        [&] { vh.AddTriangle(0, 1, 2); },
        [&] { vh.SetUVs(nullptr); },
        [&] { vh.SetTriangles(std::make_shared<std::vector<int>>()); },
        [&] { vh.Combine(other); },
        [&] { other.Combine(vh); },
        [&] { vh.Offset({}); },
        [&] { vh.Translate(Matrix4x4::identity()); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) EXPECT_THROW(calls[i](), zorv::NullReferenceException) << i;
    EXPECT_NO_THROW(vh.Dispose()) << "a second Dispose has nothing left to drop";
}

}  // namespace
