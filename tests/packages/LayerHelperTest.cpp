// Layer bits, the cached name look-ups and hit masks (each key asked of the engine once), and the layer-mask
// edits built on them.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "packages/core/Errors.h"
#include "packages/core/IntIntPair.h"
#include "packages/core/LayerHelper.h"
#include "packages/core/LayerMaskExtensions.h"

using zorv::LayerHelper;
using zorv::Extensions::LayerMaskExtensions;

namespace {

// Layer names live in the engine and look-up answers live in LayerHelper's statics, so both
// outlast a test. The fixture brackets each test, because otherwise a renamed layer 20 or a cached
// -1 would leak into the next one.
class LayerHelperTest : public testing::Test {
protected:
    void SetUp() override {
        // The names are copied before the runtime is made and before a test can rename anything,
        // so the tear-down has the starting table to write back.
        for (int i = 0; i < 32; ++i) names[static_cast<size_t>(i)] = engine::Layers::LayerToName(i);
        LayerHelper::ResetStatics();
        rt = test::MakeRuntime();
    }
    void TearDown() override {
        // The runtime goes first, then the cached answers, then the names, so the next test starts
        // with neither a stale cache nor a renamed layer.
        rt.reset();
        LayerHelper::ResetStatics();
        for (int i = 0; i < 32; ++i) engine::Layers::SetName(i, names[static_cast<size_t>(i)]);
    }

    // A layer that has no name in the shipped table.
    static constexpr int kUnnamed = 3;

    std::array<std::string, 32> names;
    std::unique_ptr<engine::Runtime> rt;
};

TEST_F(LayerHelperTest, MasksTakeTheShiftModulo32) {
    struct Case {
        int layer;
        int mask;
    };
    // Only the low five bits of the layer count: 33 & 31 is 1, giving mask 2; -1 & 31 is 31,
    // giving the sign bit; -31 & 31 is 1 again.
    const Case cases[] = {{0, 1}, {1, 2}, {33, 2}, {31, INT_MIN}, {32, 1}, {-1, INT_MIN}, {-31, 2}};
    for (const Case& c : cases) EXPECT_EQ(LayerHelper::GetMask(c.layer), c.mask) << c.layer;
    // Bits are combined with OR, not added: {0, 3, 3} gives 1 | 8 = 9, where a sum would give 17.
    // Layers 1 and 33 likewise share one bit.
    EXPECT_EQ(LayerHelper::GetMask(std::vector<int>{0, 3, 3}), 9);
    EXPECT_EQ(LayerHelper::GetMask(std::vector<int>{}), 0);
    EXPECT_EQ(LayerHelper::GetMask(std::vector<int>{1, 33}), 2);
}

TEST_F(LayerHelperTest, EachNameIsAskedOnceAndKeptEvenWhenTheEngineChangesItsMind) {
    EXPECT_EQ(LayerHelper::NameToLayer("NoSuchLayer"), -1);
    // The rename goes straight to the engine and does not pass through LayerHelper, so the cache
    // gets no chance to notice it.
    engine::Layers::SetName(20, "NoSuchLayer");
    EXPECT_EQ(engine::Layers::NameToLayer("NoSuchLayer"), 20) << "the engine knows it now";
    EXPECT_EQ(LayerHelper::NameToLayer("NoSuchLayer"), -1) << "the unknown answer was cached";
    EXPECT_EQ(LayerHelper::NameToLayer(std::string("NoSuchLayer")), -1);

    EXPECT_EQ(LayerHelper::NameToLayer("Enemy"), 10);
    EXPECT_EQ(LayerHelper::LayerToName(kUnnamed), "");
    engine::Layers::SetName(kUnnamed, "Late");
    EXPECT_EQ(LayerHelper::LayerToName(kUnnamed), "") << "an empty name is an answer too";
    EXPECT_EQ(LayerHelper::LayerToName(10), "Enemy");
    EXPECT_EQ(LayerHelper::LayerToName(40), "") << "no layer 40";

    // The reset drops the answers in both directions, so the same two questions now reach the
    // engine and see the renamed layers.
    LayerHelper::ResetStatics();
    EXPECT_EQ(LayerHelper::NameToLayer("NoSuchLayer"), 20);
    EXPECT_EQ(LayerHelper::LayerToName(kUnnamed), "Late");

    // The cast selects the C string overload. A null name is an error, unlike an unknown one,
    // which answers -1.
    EXPECT_THROW(LayerHelper::NameToLayer(static_cast<const char*>(nullptr)), zorv::ArgumentNullException);
}

TEST_F(LayerHelperTest, HitMasksComeFromEachPhysicsIgnoreTableAndAreCached) {
    // The two engines keep separate tables, so the 3D pair 3 and 9 must leave the 2D masks at -1,
    // and the 2D pair 5 and 6 the 3D ones.
    engine::Physics::IgnoreLayerCollision(3, 9);
    engine::Physics2D::IgnoreLayerCollision(5, 6);
    struct Case {
        int layer;
        int mask3D;
        int mask2D;
    };
    // Layer 1 must stay out of this table: the last check below needs it to be unasked until the
    // ignore table has changed.
    const Case cases[] = {
        {0, -1, -1},  // collides with all
        {3, ~(1 << 9), -1},
        {9, ~(1 << 3), -1},  // the pair clears the bit in both masks
        {5, -1, ~(1 << 6)},
        {6, -1, ~(1 << 5)},
        {17, ~(1 << 17), -1},  // a ragdoll's bones keep apart in the shipped table
        {40, -1, -1},          // no such layer: the engine ignores nothing for it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayerHelper::Get3DLayerHitMask(c.layer), c.mask3D) << c.layer;
        EXPECT_EQ(LayerHelper::Get2DLayerHitMask(c.layer), c.mask2D) << c.layer;
    }

    // Both edits touch layers whose masks are already cached. Layer 3 keeps bit 9 clear although
    // the pair collides again, and layer 0 keeps bit 1 set although it now ignores layer 1.
    engine::Physics::IgnoreLayerCollision(3, 9, false);
    engine::Physics::IgnoreLayerCollision(0, 1);
    EXPECT_EQ(LayerHelper::Get3DLayerHitMask(3), ~(1 << 9)) << "never refreshed";
    EXPECT_EQ(LayerHelper::Get3DLayerHitMask(0), -1);
    EXPECT_EQ(LayerHelper::Get3DLayerHitMask(1), ~1) << "a layer not asked before sees today's table";
}

TEST_F(LayerHelperTest, MaskEditsByNameAndNumber) {
    using engine::LayerMask;
    const int enemy = 1 << 10;
    EXPECT_EQ(LayerMaskExtensions::NamesToMask({"Default", "Enemy"}).value, 1 | enemy);
    // An unknown name looks up as -1, and GetMask(-1) would set bit 31, so the name has to be
    // dropped before the shift.
    EXPECT_EQ(LayerMaskExtensions::NamesToMask({"Enemy", "NoSuchLayer"}).value, enemy) << "no bit 31 for the unknown";
    EXPECT_EQ(LayerMaskExtensions::NamesToMask({}).value, 0);
    EXPECT_EQ(LayerMaskExtensions::Create(std::vector<std::string>{"Enemy"}).value, enemy);
    EXPECT_EQ(LayerMaskExtensions::LayerNumbersToMask({0, 33, 31}).value, 3 | INT_MIN);
    EXPECT_EQ(LayerMaskExtensions::Create(std::vector<int>{10}).value, enemy);

    EXPECT_EQ(LayerMaskExtensions::Inverse(LayerMask(enemy)).value, ~enemy);
    EXPECT_EQ(LayerMaskExtensions::AddToMask(LayerMask(1), {"Enemy", "NoSuchLayer"}).value, 1 | enemy);
    EXPECT_EQ(LayerMaskExtensions::RemoveFromMask(LayerMask(1 | enemy), {"Enemy"}).value, 1);
    // Removal must clear bits, not toggle them: an exclusive or with 1024 would turn mask 1 into
    // 1025.
    EXPECT_EQ(LayerMaskExtensions::RemoveFromMask(LayerMask(1), {"Enemy", "NoSuchLayer"}).value, 1)
        << "a mask without the named layers is unchanged";
    // Treating the unknown name as layer -1 would strip bit 31 here and leave INT_MAX.
    EXPECT_EQ(LayerMaskExtensions::RemoveFromMask(LayerMask(-1), {"NoSuchLayer"}).value, -1);

    struct Contains {
        int mask, layer;
        bool set;
    };
    // The query wraps the layer as GetMask does: 42 & 31 is 10, so it matches the Enemy bit, and
    // -1 matches the sign bit.
    const Contains contains[] = {{enemy, 10, true}, {enemy, 42, true}, {enemy, 9, false}, {INT_MIN, -1, true}};
    for (const Contains& c : contains)
        EXPECT_EQ(LayerMaskExtensions::Contains(LayerMask(c.mask), c.layer), c.set) << c.mask << " " << c.layer;
}

TEST_F(LayerHelperTest, MaskNamesSkipUnnamedLayers) {
    using engine::LayerMask;
    const int mask = 1 | (1 << kUnnamed);
    EXPECT_EQ(LayerMaskExtensions::MaskToNames(LayerMask(mask)), std::vector<std::string>{"Default"});
    EXPECT_EQ(LayerMaskExtensions::MaskToString(LayerMask(mask)), "Default");
    // Names come out in ascending layer number, 0, 8, 10, whatever order the bits were combined
    // in.
    EXPECT_EQ(LayerMaskExtensions::MaskToString(LayerMask((1 << 10) | 1 | (1 << 8))), "Default, Ground, Enemy");
    EXPECT_EQ(LayerMaskExtensions::MaskToString(LayerMask(1 | (1 << 10)), "|"), "Default|Enemy");
    // A mask that holds only unnamed layers reads as empty text, so the text alone does not show
    // that a mask is zero.
    EXPECT_EQ(LayerMaskExtensions::MaskToString(LayerMask(1 << kUnnamed)), "");
    EXPECT_TRUE(LayerMaskExtensions::MaskToNames(LayerMask(0)).empty());
}

TEST(IntIntPair, StartsAtZero) {
    // Declared without braces on purpose for the check: the zeros must come from the type itself,
    // as plain int members would otherwise be indeterminate.
    zorv::IntIntPair pair;
    EXPECT_EQ(pair.Key, 0);
    EXPECT_EQ(pair.Value, 0);
}

}  // namespace
