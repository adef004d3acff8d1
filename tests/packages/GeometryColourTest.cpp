// Geometry and colour extensions: rectangle edges and the centre-based overlap, the frustum formulas and the
// main camera, a matrix product into one of its operands, quaternion point rotations, hexadecimal text, the
// blend through white, exact comparison with NaN, a solid texture, the gizmo outline, and the hue model.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptedDraws.h"
#include "TestSupport.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/RenderSettings.h"
#include "packages/core/CameraExtension.h"
#include "packages/core/ColorExtension.h"
#include "packages/core/Errors.h"
#include "packages/core/GizmoExtension.h"
#include "packages/core/HSBColor.h"
#include "packages/core/MatrixExtension.h"
#include "packages/core/QuaternionExtension.h"
#include "packages/core/RectExtension.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using zorv::ColorExtension;
using zorv::HSBColor;
using zorv::QuaternionExtension;
using zorv::Extensions::RectExtension;

namespace {

// NaN compares unequal even to itself, so the rows that use it show whether a function handles it
// explicitly.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Components are checked one by one without stopping, so a failure shows which ones are off. A NaN
// component fails too, since it is within no tolerance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void ExpectNear(const Color& actual, const Color& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

// ---------------------------------------------------------------- rectangles

TEST(RectExtension, EdgeEditsKeepTheOtherThreeEdges) {
    using Edit = Rect (*)(const Rect&, float);
    struct Case {
        const char* what;
        Edit edit;
        Rect r;
        float value;
        Rect result;
    };
    // A rectangle is x, y, width, height, so moving a minimum edge must change the size as well.
    // AddXMin by 2 turns x 0 and width 10 into 2 and 8, and the right edge stays at 10. The last
    // row shows that a crossed edge gives a negative width and isn't clamped.
    const Case cases[] = {
        {"AddXMin", RectExtension::AddXMin, {0, 0, 10, 10}, 2, {2, 0, 8, 10}},
        {"AddXMax", RectExtension::AddXMax, {0, 0, 10, 10}, 1, {0, 0, 11, 10}},
        {"AddYMin", RectExtension::AddYMin, {0, 0, 10, 10}, 4, {0, 4, 10, 6}},
        {"AddYMax", RectExtension::AddYMax, {0, 0, 10, 10}, -3, {0, 0, 10, 7}},
        {"SetXMin", RectExtension::SetXMin, {1, 1, 4, 4}, 0, {0, 1, 5, 4}},
        {"SetXMax", RectExtension::SetXMax, {1, 1, 4, 4}, 3, {1, 1, 2, 4}},
        {"SetYMin", RectExtension::SetYMin, {1, 1, 4, 4}, 3, {1, 3, 4, 2}},
        {"SetYMax", RectExtension::SetYMax, {1, 1, 4, 4}, 2, {1, 1, 4, 1}},
        {"SetXMin past the far edge", RectExtension::SetXMin, {0, 0, 10, 10}, 12, {12, 0, -2, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.edit(c.r, c.value), c.result) << c.what;
    // Only x and y of the vector move the rectangle. Its z is ignored and the size stays.
    EXPECT_EQ(RectExtension::Add(Rect(1, 2, 3, 4), Vector3(1, 1, 9)), Rect(2, 3, 3, 4));
    // x 1 plus width 3 is the right edge at 4, and the extra 0.5 is added to it.
    EXPECT_EQ(RectExtension::GetRightSide(Rect(1, 2, 3, 4), 0.5f), 4.5f);
}

TEST(RectExtension, IntersectTreatsPositionsAsCentres) {
    struct Case {
        Rect a, b;
        bool intersect;
    };
    // Two rectangles meet when the distance of their positions is below half the sum of their
    // sizes, on both axes. In the first row 1.2 is below (1 + 4) / 2 = 2.5. In the second 1 is not
    // below (1 + 1) / 2 = 1, so touching doesn't count. In the last, |-2| + 0 halves to 1, above
    // 0.5.
    const Case cases[] = {
        {{0, 0, 1, 1}, {1.2f, 0, 4, 1}, true},  // the areas do not overlap, the "centres" are close enough
        {{0, 0, 1, 1}, {1, 0, 1, 1}, false},     // exactly the half sum apart
        {{0, 0, 1, 1}, {0, 0.99f, 1, 1}, true},
        {{0, 0, 1, 1}, {0.5f, 5, 1, 1}, false},
        {{0, 0, -2, 1}, {0.5f, 0, 0, 1}, true},  // the size counts by its absolute value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectExtension::Intersect(c.a, c.b), c.intersect) << c.b.x << " " << c.b.y;
        EXPECT_EQ(RectExtension::isIntersect(c.a, c.b), c.intersect);
    }
    EXPECT_EQ(RectExtension::GetHorizontalAverage(engine::RectOffset(3, 4, 100, 100)), 3.5f);
    // INT_MAX + 1 wraps to -2147483648, and half of that is the expected value.
    EXPECT_EQ(RectExtension::GetHorizontalAverage(engine::RectOffset(INT_MAX, 1, 0, 0)), -1073741824.0f)
        << "the total wraps as 32-bit arithmetic does";
}

class GeometryDraws : public test::ScriptedDraws {};

TEST_F(GeometryDraws, RandomPointsColoursAndTurnsDrawInOrder) {
    // Queued values are handed out in order, so this shows that x is drawn before y and that z is
    // set to 0 without a draw.
    QueueFloats({2, 3});
    EXPECT_EQ(RectExtension::RandomV3(Rect(1, 2, 3, 4)), Vector3(2, 3, 0));
    // The first colour takes three of the seven values and gets alpha 1 without a draw. The second
    // takes the remaining four, alpha last.
    QueueFloats({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f});
    EXPECT_EQ(ColorExtension::Random(), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(ColorExtension::RandomWithAlpha(), Color(0.4f, 0.5f, 0.6f, 0.7f));
    // The turn is drawn in whole degrees, from the integer queue.
    QueueInts({90});
    const Quaternion turn = QuaternionExtension::RandomZ();
    ExpectNear(turn * Vector3(1, 0, 0), Vector3(0, 1, 0), 1e-6f, "a quarter turn about z");

    // The point's bounds are the rectangle's edges: x from 1 to 1 + 3 = 4 and y from 2 to 2 + 4 =
    // 6. Then come the seven colour channels and the angle. An extra, missing or reordered draw
    // breaks this list.
    const std::vector<std::pair<double, double>> bounds = {{1, 4}, {2, 6}, {0, 1}, {0, 1}, {0, 1}, {0, 1},
                                                           {0, 1}, {0, 1}, {0, 1}, {0, 360}};
    // The loop indexes both lists, so a different count has to end the test here.
    ASSERT_EQ(rng.calls().size(), bounds.size());
    for (size_t i = 0; i < bounds.size(); ++i) {
        EXPECT_EQ(rng.calls()[i].lo, bounds[i].first) << i;
        EXPECT_EQ(rng.calls()[i].hi, bounds[i].second) << i;
    }
    EXPECT_EQ(IntBounds(), (std::vector<std::pair<int, int>>{{0, 360}}));
}

// ---------------------------------------------------------------- camera and matrices

TEST(CameraExtension, FrustumFormulas) {
    using zorv::CameraExtension;
    // The formulas work with the tangent of half the angle, so a field of view of 60 degrees uses
    // that of 30.
    const float tan30 = std::tan(30 * 0.017453292f);
    // 2 * 10 * tan(45°) = 20. The next two lines undo the same formula, once for the angle and
    // once for the distance.
    EXPECT_NEAR(CameraExtension::GetFrustumHeight(10, 90), 20, 1e-5f);
    EXPECT_NEAR(CameraExtension::GetFieldOfView(10, 2 * 10 * tan30), 60, 1e-4f);
    EXPECT_NEAR(CameraExtension::GetDistanceFromFrustumHeight(20, 90), 10, 1e-5f);
    EXPECT_NEAR(CameraExtension::GetCurrentTangent(60), tan30, 1e-7f);
    EXPECT_EQ(CameraExtension::GetFrustumHeightWithTangent(10, 0.5f), 10);
    EXPECT_EQ(CameraExtension::GetDistanceFromFrustumHeightWithTangent(10, 0.5f), 10);
    // A zero tangent divides by zero, which gives infinity in floating point rather than an error.
    EXPECT_EQ(CameraExtension::GetDistanceFromFrustumHeightWithTangent(10, 0), engine::math::Infinity);
    EXPECT_EQ(CameraExtension::GetFrustumWidthFromHeight(9, 16.0f / 9.0f), 16);
}

TEST(CameraExtension, CurrentTangentReadsTheMainCamera) {
    auto rt = test::MakeRuntime();
    // The runtime has no camera yet, and the call throws instead of returning a default.
    EXPECT_THROW(zorv::CameraExtension::GetCurrentTangent(), zorv::NullReferenceException);
    engine::SceneObject* o = rt->CreateObject("Main Camera");
    o->setTag("MainCamera");
    auto* camera = o->AddComponent<engine::Camera>();
    // Half of 90 degrees is 45, whose tangent is 1. The value is set after the camera was added,
    // so it has to be read at the time of the call.
    camera->fieldOfView = 90;
    EXPECT_NEAR(zorv::CameraExtension::GetCurrentTangent(), 1, 1e-6f);
}

TEST(MatrixExtension, ProductIntoAnOperandEqualsTheProductIntoAThirdMatrix) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(20, 40, 60), {1, 2, 3});
    const Matrix4x4 b = Matrix4x4::TRS({-4, 0, 2}, Quaternion::Euler(-70, 5, 15), {0.5f, 1, 2});
    Matrix4x4 product;
    zorv::MatrixExtension::Mul(product, a, b);
    EXPECT_EQ(product, a * b);

    // Each case starts from a fresh copy because Mul overwrites its first argument. If Mul stored
    // elements while still reading that operand, later elements would be built from new values and
    // differ from the product above.
    Matrix4x4 left = a;
    zorv::MatrixExtension::Mul(left, left, b);
    EXPECT_EQ(left, product) << "result is lhs";
    Matrix4x4 right = b;
    zorv::MatrixExtension::Mul(right, a, right);
    EXPECT_EQ(right, product) << "result is rhs";
    Matrix4x4 square = a;
    // The hardest case, since each element written belongs to both operands.
    zorv::MatrixExtension::Mul(square, square, square);
    EXPECT_EQ(square, a * a) << "all three the same";

    // By hand: moving after scaling keeps the move whole.
    Matrix4x4 moveAfterScale;
    // The right matrix acts first: (1, 1, 1) scales to (2, 3, 4) and then moves to (3, 5, 7). The
    // opposite order would scale the move too and give (4, 9, 16).
    zorv::MatrixExtension::Mul(moveAfterScale, Matrix4x4::Translate({1, 2, 3}), Matrix4x4::Scale({2, 3, 4}));
    EXPECT_EQ(moveAfterScale.MultiplyPoint3x4({1, 1, 1}), Vector3(3, 5, 7));
}

// ---------------------------------------------------------------- quaternions

TEST(QuaternionExtension, PointRotationsKeepOrDropComponents) {
    // The rotation turns the x axis toward the second point as seen from the first, so the test
    // applies it to (1, 0, 0).
    ExpectNear(QuaternionExtension::LookRotation2D({0, 0, 0}, {0, 1, 0}) * Vector3(1, 0, 0), {0, 1, 0}, 1e-6f,
               "up from the origin: a quarter turn");
    ExpectNear(QuaternionExtension::LookRotation2D({1, 1, 5}, {0, 1, -3}) * Vector3(1, 0, 0), {-1, 0, 0}, 1e-6f,
               "to the left: half a turn, z ignored");
    EXPECT_NEAR(QuaternionExtension::LookRotation2D({0, 0, 0}, {0, 1, 0}).eulerAngles().z, 90, 1e-4f);

    // The three expected vectors tell the variants apart. skipZ takes the point's z as 0 but
    // writes a full result, xy rotates the full point and sets z to 0, and x keeps only the first
    // component.
    struct Case {
        const char* what;
        Quaternion q;
        Vector3 skipZ, xy, x;
    };
    const Vector3 point(1, 2, 3);
    // About x, the full result for (1, 2, 3) is (1, -3, 2). With z taken as 0 it is (1, 0, 2),
    // with z dropped afterwards (1, -3, 0), and with only x kept (1, 0, 0).
    const Case cases[] = {
        {"identity", Quaternion::identity(), {1, 2, 0}, {1, 2, 0}, {1, 0, 0}},
        // A quarter turn about x takes (x, y, z) to (x, -z, y).
        {"about x", Quaternion::AngleAxis(90, {1, 0, 0}), {1, 0, 2}, {1, -3, 0}, {1, 0, 0}},
        {"about z", Quaternion::AngleAxis(90, {0, 0, 1}), {-2, 1, 0}, {-2, 1, 0}, {-2, 0, 0}},
    };
    for (const Case& c : cases) {
        // The same vector is reused for the three calls, so a dropped component must be written as
        // 0. One left alone would still show 9 or the previous result.
        Vector3 out(9, 9, 9);
        QuaternionExtension::MulSkipZ(out, c.q, point);
        ExpectNear(out, c.skipZ, 1e-6f, std::string(c.what) + " skip z");
        QuaternionExtension::MulXY(out, c.q, point);
        ExpectNear(out, c.xy, 1e-6f, std::string(c.what) + " xy");
        QuaternionExtension::MulX(out, c.q, point);
        ExpectNear(out, c.x, 1e-6f, std::string(c.what) + " x");
    }
    const engine::Vector4 v = QuaternionExtension::ToVector4(Quaternion(0.1f, 0.2f, 0.3f, 0.9f));
    // Exact comparison works because the components are carried over without arithmetic.
    EXPECT_EQ(QuaternionExtension::ToQuaternion(v).z, 0.3f);
}

TEST(QuaternionExtension, BatchRotationMatchesTheProductAndStopsPastAnArray) {
    const Quaternion q = Quaternion::Euler(30, -50, 75);
    const std::vector<Vector3> input = {{1, 0, 0}, {0, 2, 0}, {-3, 1, 4}, {0.5f, -0.5f, 9}};
    // The output is longer than needed and filled with sevens, so a write before the start index
    // would show.
    std::vector<Vector3> output(6, Vector3(7, 7, 7));
    // The last two arguments are the first output index and the count. Input is read from index 0
    // whatever the start, so output[2] belongs to input[0].
    QuaternionExtension::Mul(input, q, output, 2, 4);
    EXPECT_EQ(output[0], Vector3(7, 7, 7));
    EXPECT_EQ(output[1], Vector3(7, 7, 7));
    for (size_t i = 0; i < input.size(); ++i) ExpectNear(output[i + 2], q * input[i], 1e-5f, std::to_string(i));

    std::vector<Vector3> shortOut(3, Vector3(7, 7, 7));
    // Indices 1 and 2 fit and index 3 does not. The bounds are met element by element, so a caller
    // that catches the error has a partly written output.
    EXPECT_THROW(QuaternionExtension::Mul(input, q, shortOut, 1, 4), std::out_of_range);
    ExpectNear(shortOut[1], q * input[0], 1e-5f, "written before the error");
    ExpectNear(shortOut[2], q * input[1], 1e-5f, "written before the error");
    // Here the output has room for five, but there are only four inputs.
    EXPECT_THROW(QuaternionExtension::Mul(input, q, output, 0, 5), std::out_of_range) << "past the input";
    EXPECT_THROW(QuaternionExtension::Mul(input, q, output, -1, 1), std::out_of_range);
    std::vector<Vector3> none;
    // A count of 0 touches no element, so even a start index past an empty list is accepted.
    EXPECT_NO_THROW(QuaternionExtension::Mul(none, q, none, 5, 0));
}

// ---------------------------------------------------------------- colours

TEST(ColorExtension, HexTextTruncatesAndShowsNegativesAsTwosComplement) {
    struct Case {
        Color c;
        const char* hex;
    };
    // Each channel is multiplied by 255, cut toward zero and written with at least two digits. 510
    // is 1FE, -127 as a 32-bit number is FFFFFF81, and 0.004 * 255 = 1.02 gives 01. In the last
    // row 25.5 becomes 25, which is 19.
    const Case cases[] = {
        {{1, 0.5f, 0, 0.2f}, "FF7F00"},         // 127.5 truncates to 127; alpha is not shown
        {{2, 1, 0}, "1FEFF00"},                  // 510 takes three digits
        {{-0.5f, 0, 0.004f}, "FFFFFF810001"},    // -127.5 truncates to -127
        {{kNaN, 0.1f, 1e20f}, "0019" "7FFFFFFF"},  // NaN as 0, far past the range saturated
    };
    for (const Case& c : cases) EXPECT_EQ(ColorExtension::ToHex(c.c), c.hex) << c.hex;
}

TEST(ColorExtension, FromIntegersBlendThroughWhiteAndCompareExactly) {
    // Alpha comes first here but last in Color, so opaque red is (255, 255, 0, 0).
    EXPECT_EQ(ColorExtension::FromArgb(255, 255, 0, 0), Color::red());
    // Each number is divided by 255: 510 gives 2 and -255 gives -1.
    EXPECT_EQ(ColorExtension::FromArgb(0, 510, 0, -255), Color(2, 0, -1, 0)) << "not clamped";
    // Without an alpha argument the colour is opaque, and 51 / 255 is 0.2.
    EXPECT_EQ(ColorExtension::FromRGB(0, 255, 51), Color(0, 1, 0.2f, 1));

    const Color a(0, 0.2f, 0.4f, 0), b(1, 0, 0.6f, 0.5f);
    struct Case {
        float t;
        Color expected;
    };
    // The first half of t goes from a to white, the second from white to b. At 0.25 the blend is
    // halfway to white: 0, 0.2, 0.4 and alpha 0 become 0.5, 0.6, 0.7 and 0.5. At 0.75 it is
    // halfway from white to b. Values of t outside 0 to 1 give the end colours.
    const Case cases[] = {
        {-1, a},   {0, a},    {0.25f, {0.5f, 0.6f, 0.7f, 0.5f}}, {0.5f, Color::white()},
        {0.75f, {1, 0.5f, 0.8f, 0.75f}}, {1, b}, {3, b},
    };
    for (const Case& c : cases)
        ExpectNear(ColorExtension::LerpThroughWhite(a, b, c.t), c.expected, 1e-6f, std::to_string(c.t));

    struct Same {
        Color x, y;
        bool same;
    };
    // There is no tolerance, so 0.999 differs from 1, while minus zero equals zero as in ordinary
    // float comparison.
    const Same same[] = {
        {{kNaN, 0, 0, 1}, {kNaN, 0, 0, 1}, true},  // NaN equal to NaN, unlike ==
        {{kNaN, 0, 0, 1}, {0, 0, 0, 1}, false},
        {{-0.0f, 1, 1, 1}, {0, 1, 1, 1}, true},
        {{0, 1, 1, 1}, {0, 1, 1, 0.999f}, false},
    };
    for (const Same& s : same) EXPECT_EQ(ColorExtension::IsSameAs(s.x, s.y), s.same);
    EXPECT_EQ(ColorExtension::SetAlpha32(engine::Color32(1, 2, 3, 4), 200), engine::Color32(1, 2, 3, 200));
}

TEST(ColorExtension, CreateImageFillsEveryPixelAndUploads) {
    auto rt = test::MakeRuntime();
    const Color teal(0, 0.5f, 0.5f, 0.8f);
    engine::Texture2D* texture = ColorExtension::CreateImage(teal, 3, 2);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->GetPixels(), std::vector<Color>(6, teal));
    // The upload happens once, after the fill, and not once per pixel.
    EXPECT_EQ(texture->applyCount(), 1);
    engine::Texture2D* tiny = ColorExtension::CreateImage(teal, 0, -4);
    EXPECT_EQ(tiny->width() * tiny->height(), 1) << "as the engine makes textures: at least one pixel";
    EXPECT_EQ(tiny->GetPixel(0, 0), teal);
}

TEST(GizmoExtension, DrawRectRecordsFourLinesInTheCurrentColour) {
    auto rt = test::MakeRuntime();
    EXPECT_EQ(engine::Gizmos::color(), Color::white());
    // This line takes index 0 in the record, which is why the rectangle's lines are looked up at i
    // + 1 below.
    engine::Gizmos::DrawLine({0, 0, 0}, {1, 1, 1});
    engine::Gizmos::setColor(Color::red());
    zorv::GizmoExtension::DrawRect(Rect(1, 2, 3, 4));
    const auto& lines = engine::Gizmos::drawnLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].color, Color::white()) << "each line keeps the colour it was drawn in";
    // The corners come from x 1 to 1 + 3 = 4 and y 2 to 2 + 4 = 6. Order and direction are checked
    // too: y = 2, x = 1, y = 6, x = 4, each from the lower coordinate to the higher.
    const Vector3 expected[4][2] = {
        {{1, 2, 0}, {4, 2, 0}}, {{1, 2, 0}, {1, 6, 0}}, {{1, 6, 0}, {4, 6, 0}}, {{4, 2, 0}, {4, 6, 0}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i + 1].from, expected[i][0]) << i;
        EXPECT_EQ(lines[i + 1].to, expected[i][1]) << i;
        EXPECT_EQ(lines[i + 1].color, Color::red()) << i;
    }
    engine::Gizmos::ClearDrawnLines();
    EXPECT_TRUE(engine::Gizmos::drawnLines().empty());
    // 5000 lines are more than the record may hold, so at least 904 have to go. The start x is the
    // loop index, which identifies the last line as 4999.
    for (int i = 0; i < 5000; ++i) engine::Gizmos::DrawLine({static_cast<float>(i), 0, 0}, {});
    EXPECT_LE(engine::Gizmos::drawnLines().size(), 4096u) << "the record stays bounded";
    EXPECT_EQ(engine::Gizmos::drawnLines().back().from.x, 4999.0f) << "the newest are kept";

    // The old runtime is destroyed before the next is made. At this point the colour is still red
    // and the record full, so the checks below would fail if that state were carried over.
    rt.reset();
    auto next = test::MakeRuntime();
    EXPECT_TRUE(engine::Gizmos::drawnLines().empty()) << "a new runtime starts clean";
    EXPECT_EQ(engine::Gizmos::color(), Color::white());
}

// ---------------------------------------------------------------- hue, saturation, brightness

TEST(HSBColor, FromColorByTheHueFormulas) {
    struct Case {
        const char* what;
        Color c;
        HSBColor hsb;
    };
    // Hue is stored as a fraction of a turn, so degrees are multiplied by 1/360. For dim orange
    // the largest channel is 0.8 and the smallest 0.2: saturation is 0.6 / 0.8 = 0.75 and hue 60 *
    // (0.4 - 0.2) / 0.6 = 20. Red toward blue gives 60 * (0 - 0.5) = -30, which becomes 330.
    const Case cases[] = {
        {"red", {1, 0, 0, 1}, {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}, {240 * 0.0027777778f, 1, 1, 1}},
        {"green", {0, 1, 0, 1}, {120 * 0.0027777778f, 1, 1, 1}},
        {"yellow: red and green tie, green's branch", {1, 1, 0, 1}, {60 * 0.0027777778f, 1, 1, 1}},
        {"magenta: red and blue tie, blue's branch", {1, 0, 1, 1}, {300 * 0.0027777778f, 1, 1, 1}},
        {"red toward blue wraps past 360", {1, 0, 0.5f, 1}, {330 * 0.0027777778f, 1, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {"black keeps its alpha", {0, 0, 0, 0.3f}, {0, 0, 0, 0.3f}},
        {"dim orange", {0.8f, 0.4f, 0.2f, 0.5f}, {20 * 0.0027777778f, 0.75f, 0.8f, 0.5f}},
    };
    for (const Case& c : cases) {
        const HSBColor h = HSBColor::FromColor(c.c);
        EXPECT_NEAR(h.h, c.hsb.h, 1e-6f) << c.what;
        EXPECT_NEAR(h.s, c.hsb.s, 1e-6f) << c.what;
        // Brightness is the largest channel and alpha is passed through, so both can be compared
        // exactly. Hue and saturation involve divisions.
        EXPECT_EQ(h.b, c.hsb.b) << c.what;
        EXPECT_EQ(h.a, c.hsb.a) << c.what;
        const HSBColor viaConstructor(c.c);
        EXPECT_EQ(viaConstructor.h, h.h);
    }
}

TEST(HSBColor, ToColorBySixtyDegreeSegments) {
    struct Case {
        const char* what;
        HSBColor hsb;
        Color c;
    };
    // Chartreuse is at 90 degrees, halfway through the segment where red falls, so red is 0.5.
    // Soft violet is at 270: its smallest channel is 0.8 * (1 - 0.5) = 0.4, and red, halfway up to
    // 0.8, is 0.6. Hue isn't wrapped here, so 1.5 matches no segment and gives black with its
    // alpha kept.
    const Case cases[] = {
        {"cyan", {0.5f, 1, 1, 1}, {0, 1, 1, 1}},
        {"no saturation: grey whatever the hue", {0.7f, 0, 0.4f, 0.9f}, {0.4f, 0.4f, 0.4f, 0.9f}},
        {"red", {0, 1, 1, 1}, {1, 0, 0, 1}},
        {"chartreuse", {0.25f, 1, 1, 1}, {0.5f, 1, 0, 1}},
        {"soft violet", {0.75f, 0.5f, 0.8f, 1}, {0.6f, 0.4f, 0.8f, 1}},
        {"a full turn is red again", {1, 1, 1, 1}, {1, 0, 0, 1}},
        {"past a full turn: black", {1.5f, 1, 1, 1}, {0, 0, 0, 1}},
        {"below zero: the first segment, clamped", {-0.1f, 1, 1, 1}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The static and the member form are held to the same results.
        ExpectNear(HSBColor::ToColor(c.hsb), c.c, 1e-6f, c.what);
        ExpectNear(c.hsb.ToColor(), c.c, 1e-6f, c.what);
    }
    const Color orange(0.8f, 0.4f, 0.2f, 0.5f);
    ExpectNear(HSBColor::FromColor(orange).ToColor(), orange, 1e-6f, "round trip");
    // The text leaves alpha out, so two colours that differ only there print the same.
    EXPECT_EQ(HSBColor(0.5f, 0.25f, 1, 0.3f).ToString(), "H:0.5 S:0.25 B:1");
    EXPECT_EQ(HSBColor(0.5f, 0.25f, 1).a, 1.0f);
}

TEST(HSBColor, LerpTurnsTheHueTheShortWay) {
    struct Case {
        const char* what;
        HSBColor x, y;
        float t;
        HSBColor result;
    };
    // From 0.9 to 0.1 is 288 degrees one way and 72 the other, so the hue goes up from 324 to 360
    // at the middle, which is 1. The reverse goes down to 0. Black has no hue or saturation of its
    // own and grey no hue, so these come from the other colour instead of being blended, while
    // brightness still is: from 0 to 1 at 0.25 gives 0.25.
    const Case cases[] = {
        {"0.9 to 0.1 passes through red", {0.9f, 1, 1, 1}, {0.1f, 1, 1, 1}, 0.5f, {1, 1, 1, 1}},
        {"0.1 to 0.9 the other way round", {0.1f, 1, 1, 1}, {0.9f, 1, 1, 1}, 0.5f, {0, 1, 1, 1}},
        {"a short way without wrapping", {0.2f, 1, 1, 0}, {0.4f, 0.5f, 0.5f, 1}, 0.5f, {0.3f, 0.75f, 0.75f, 0.5f}},
        {"from black: the other's hue and saturation", {0.2f, 0.3f, 0, 1}, {0.6f, 0.8f, 1, 1}, 0.25f,
         {0.6f, 0.8f, 0.25f, 1}},
        {"to black: its own", {0.2f, 0.3f, 1, 1}, {0.6f, 0.8f, 0, 1}, 0.25f, {0.2f, 0.3f, 0.75f, 1}},
        {"from grey: the other's hue", {0.2f, 0, 1, 1}, {0.6f, 0.8f, 1, 1}, 0.5f, {0.6f, 0.4f, 1, 1}},
        {"t clamped", {0.2f, 1, 1, 1}, {0.4f, 1, 1, 1}, 3, {0.4f, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const HSBColor r = HSBColor::Lerp(c.x, c.y, c.t);
        EXPECT_NEAR(r.h, c.result.h, 1e-6f) << c.what;
        EXPECT_NEAR(r.s, c.result.s, 1e-6f) << c.what;
        EXPECT_NEAR(r.b, c.result.b, 1e-6f) << c.what;
        EXPECT_NEAR(r.a, c.result.a, 1e-6f) << c.what;
    }
    // The middle hue is 1 in this direction and 0 in the other, and both convert to red.
    ExpectNear(HSBColor::Lerp({0.9f, 1, 1, 1}, {0.1f, 1, 1, 1}, 0.5f).ToColor(), Color::red(), 1e-6f, "red");

    // Hues far outside a turn end in a value instead of stepping by 360 forever.
    const HSBColor huge = HSBColor::Lerp({1e30f, 1, 1, 1}, {0.5f, 1, 1, 1}, 0.5f);
    // Near 1e30 neighbouring floats lie much further apart than 360, so adding or subtracting 360
    // changes nothing and a loop waiting for the range would not end. Only the range is checked,
    // since no particular hue is meaningful at that size.
    EXPECT_TRUE(huge.h >= 0 && huge.h <= 1) << huge.h;
    // An infinite hue has no position on the circle. The call has to return, and the NaN is tested
    // with isnan because a comparison with == would fail.
    const HSBColor endless = HSBColor::Lerp({engine::math::Infinity, 1, 1, 1}, {0.5f, 1, 1, 1}, 0.5f);
    EXPECT_TRUE(std::isnan(endless.h));
}

}  // namespace
