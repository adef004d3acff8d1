// Gems and gold credited and gems spent through the one service: what changes the balance, the save request
// before the event, nothing at all when nothing changes, the top of the int range, and handlers that come and
// go on other threads while events are raised.
#include <atomic>
#include <climits>
#include <thread>

#include "ItemsTestSupport.h"
#include "Scripts/items/IAPFulfillmentService.h"
#include "engine/content/JsonRecord.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// Handlers subscribed in these tests capture locals by reference, while the service keeps its
// events in static state. TearDown therefore resets the statics before the base drops the runtime,
// so that no later credit calls into a finished test.
class Crediting : public test::ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        Start();
    }
    void TearDown() override {
        IAPFulfillmentService::ResetStatics();
        ItemsTest::TearDown();
    }
};

enum class Op { Gems, Gold, Spend };
struct Case {
    const char* what;
    Op op;
    int gems, gold, amount;
    // The loop takes no answer from the two credits; their rows hold true because the loop's own
    // answer starts as true.
    bool answer;  // of the spend
    int gemsAfter, goldAfter;
    bool changes;  // a save request and one event with the new balance
};
}  // namespace

TEST_F(Crediting, BalancesChangeOnlyForAmountsThatMoveThem) {
    // The rows near INT_MAX separate a partial credit from none: INT_MAX - 5 plus 10 lands on
    // INT_MAX and still counts as a change, while 1 more on a full balance moves nothing and stays
    // silent. A spend is whole or refused, so 30 from 29 takes nothing, and a spend of 0 or -3
    // succeeds without touching the balance.
    const Case cases[] = {
        {"gems credited", Op::Gems, 20, 20, 15, true, 35, 20, true},
        {"gold credited", Op::Gold, 20, 20, 15, true, 20, 35, true},
        {"no gems for 0", Op::Gems, 20, 20, 0, true, 20, 20, false},
        {"no gold for a negative amount", Op::Gold, 20, 20, -5, true, 20, 20, false},
        {"no gold for the lowest int", Op::Gold, 20, 20, INT_MIN, true, 20, 20, false},
        {"a spend of the whole balance", Op::Spend, 30, 0, 30, true, 0, 0, true},
        {"a spend of part of it", Op::Spend, 30, 0, 12, true, 18, 0, true},
        {"a short balance", Op::Spend, 29, 0, 30, false, 29, 0, false},
        {"a free spend with no gems", Op::Spend, 0, 0, 0, true, 0, 0, false},
        {"a negative spend", Op::Spend, 5, 0, -3, true, 5, 0, false},
        {"gems stop at the top of the range", Op::Gems, INT_MAX - 5, 0, 10, true, INT_MAX, 0, true},
        {"gold stops there too", Op::Gold, 0, INT_MAX - 1, INT_MAX, true, 0, INT_MAX, true},
        {"a balance at the top takes nothing more", Op::Gold, 0, INT_MAX, 1, true, 0, INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData& d = Record(0);  // each save request is one refusal line
        d.playerGem = c.gems;
        d.playerGold = c.gold;
        // Both events are watched in every case, so one raised for the wrong currency shows up in
        // the other list.
        std::vector<int> gemEvents, goldEvents;
        IAPFulfillmentService::OnGemBalanceChanged().Subscribe([&](int b) { gemEvents.push_back(b); });
        IAPFulfillmentService::OnGoldBalanceChanged().Subscribe([&](int b) { goldEvents.push_back(b); });
        LogCapture log;
        bool answer = true;
        switch (c.op) {
            case Op::Gems: IAPFulfillmentService::CreditGems(c.amount); break;
            case Op::Gold: IAPFulfillmentService::CreditGold(c.amount); break;
            case Op::Spend: answer = IAPFulfillmentService::TryConsumeGems(c.amount); break;
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(d.playerGem, c.gemsAfter);
        EXPECT_EQ(d.playerGold, c.goldAfter);
        // An exact count: a second save request for one change fails here just as a missing one
        // does.
        EXPECT_EQ(log.count(test::kSaveRefused), c.changes ? 1u : 0u);
        const std::vector<int>& events = c.op == Op::Gold ? goldEvents : gemEvents;
        const std::vector<int>& other = c.op == Op::Gold ? gemEvents : goldEvents;
        // The event carries the balance after the change, not the amount: 20 gems plus 15 expects
        // {35}.
        EXPECT_EQ(events, c.changes ? std::vector<int>{c.op == Op::Gold ? c.goldAfter : c.gemsAfter} : std::vector<int>{});
        EXPECT_TRUE(other.empty());
        // The handlers refer to vectors that end with this pass, so they have to be gone before
        // the next case credits anything.
        IAPFulfillmentService::ResetStatics();
    }
}

TEST_F(Crediting, TheRecordIsWrittenBeforeTheEventIsRaised) {
    PlayerData& d = Record(3);
    d.playerGold = 100;
    // Starts at -1, which cannot be mistaken for the old 100 or the new 125 if the handler is not
    // called.
    int storedAtEvent = -1;
    IAPFulfillmentService::OnGoldBalanceChanged().Subscribe([&](int) {
        std::string text;
        // A failed ASSERT leaves just the lambda, not the test; storedAtEvent then keeps its -1
        // and the last check fails as well.
        ASSERT_TRUE(fs->ReadAllText(GameProgressHandler::MainFileName, text));
        PlayerData stored;
        RecordFromJson(text, stored);
        storedAtEvent = stored.playerGold;
    });
    IAPFulfillmentService::CreditGold(25);
    EXPECT_EQ(storedAtEvent, 125);
}

TEST_F(Crediting, WithoutARecordNothingHappens) {
    // With the record taken away, credits are dropped and a spend is answered with false, since
    // there is no balance to take it from.
    GameProgressHandler::SetPlayerDataForTests(nullptr);
    int events = 0;
    IAPFulfillmentService::OnGemBalanceChanged().Subscribe([&](int) { ++events; });
    LogCapture log;
    IAPFulfillmentService::CreditGems(5);
    IAPFulfillmentService::CreditGold(5);
    EXPECT_FALSE(IAPFulfillmentService::TryConsumeGems(5));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(log.count("[SAVE]"), 0u);
}

TEST_F(Crediting, UnsubscribingTakesTheTokenSubscribingGave) {
    Record(3);
    std::vector<int> seen;
    auto& e = IAPFulfillmentService::OnGemBalanceChanged();
    auto a = e.Subscribe([&](int b) { seen.push_back(b); });
    auto b = e.Subscribe([&](int b) { seen.push_back(-b); });
    EXPECT_NE(a, b);
    EXPECT_EQ(e.Subscribe(nullptr), 0u) << "an empty handler is not listed";
    IAPFulfillmentService::CreditGems(1);
    EXPECT_TRUE(e.Unsubscribe(a));
    EXPECT_FALSE(e.Unsubscribe(a)) << "a token leaves once";
    // Token 0 is what the refused empty handler got, so leaving with it finds nothing.
    EXPECT_FALSE(e.Unsubscribe(0));
    IAPFulfillmentService::CreditGems(1);
    // The new record starts with 20 gems. The first credit gives 21 to both handlers in the order
    // they subscribed, and the second gives 22 to the one that is left.
    EXPECT_EQ(seen, (std::vector<int>{21, -21, -22}));
}

TEST_F(Crediting, AHandlerThatLeavesDuringARaiseIsStillCalledOnceThatRaise) {
    Record(3);
    auto& e = IAPFulfillmentService::OnGoldBalanceChanged();
    int first = 0, second = 0;
    // Assigned after the first handler is registered; that handler reads it by reference when the
    // raise comes.
    IAPFulfillmentService::Token secondToken = 0;
    e.Subscribe([&](int) {
        ++first;
        e.Unsubscribe(secondToken);
        e.Subscribe([&](int) { ++second; });  // joins from the next raise
    });
    secondToken = e.Subscribe([&](int) { ++second; });
    IAPFulfillmentService::CreditGold(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "the raise calls the list that was current when it started";
    // The two that remain are the first handler and the one it added; the second left during the
    // raise.
    EXPECT_EQ(e.Count(), 2);
}

// The credits and the record stay on this thread; the other threads do nothing but join and leave
// the event's list. That list is the state under contention.
TEST_F(Crediting, HandlersComeAndGoOnOtherThreadsWhileEventsAreRaised) {
    PlayerData& d = Record(3);
    auto& e = IAPFulfillmentService::OnGemBalanceChanged();
    std::atomic<int> steady{0};
    e.Subscribe([&](int) { steady.fetch_add(1); });
    constexpr int kRaises = 2000;
    constexpr int kThreads = 3;
    std::atomic<bool> go{false};
    std::atomic<int> transient{0};  // outlives the threads: a raise may still hold a handler that just left
    std::vector<std::thread> threads;
    // Each thread waits at the flag, so that the 3 times 500 subscriptions overlap the credits
    // instead of finishing while threads are still being created.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < 500; ++i) {
                auto token = e.Subscribe([&transient](int) { transient.fetch_add(1); });
                std::this_thread::yield();
                EXPECT_TRUE(e.Unsubscribe(token));
            }
        });
    go = true;
    for (int i = 0; i < kRaises; ++i) IAPFulfillmentService::CreditGems(1);
    // The joins come before the counts are read; until then a transient handler could still be
    // listed.
    for (auto& t : threads) t.join();
    EXPECT_EQ(steady.load(), kRaises) << "the handler that stayed heard every raise";
    EXPECT_EQ(e.Count(), 1) << "every handler that came also went";
    EXPECT_EQ(d.playerGem, 20 + kRaises);
}

// INT_MAX plus INT_MIN is exactly -1 and must not be clamped, and INT_MAX - 1 plus 1 reaches the
// end without passing it. The rows that would pass an end, such as INT_MIN plus -1, would be
// undefined behaviour in plain int arithmetic.
TEST(SaturatingAddTest, AddsAndHoldsAtTheEnds) {
    struct Case {
        int a, b, sum;
    } cases[] = {{1, 2, 3},           {-5, 3, -2},           {INT_MAX, 1, INT_MAX},      {INT_MAX - 1, 1, INT_MAX},
                 {INT_MIN, -1, INT_MIN}, {INT_MAX, INT_MIN, -1}, {INT_MAX, INT_MAX, INT_MAX}, {0, INT_MIN, INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}
