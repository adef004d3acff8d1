/*
 * Plays the two-step review flow from the review settings: a request yields an info with an id,
 * and a launch needs such an info. Answers come through services::Deliver, and an empty error text
 * means success in both steps. The Async functions wrap whichever IReview is active in tasks.
 */
#include "engine/sdk/Review.h"

#include "engine/sdk/ServicesSettings.h"

namespace engine {
namespace {
// The replacement installed in this run, if any (see RunState).
struct InstalledReview {
    IReview* sdk = nullptr;
};
IReview*& Installed() { return RunState<InstalledReview>().sdk; }
}

void ReviewStandIn::RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) {
    const ReviewSettings& s = CurrentServiceSettings().review;
    calls.push_back(services::CallText("RequestReviewFlow"));
    ReviewRequestResult r;
    // Ids count up from 1, so a default ReviewInfo, whose id is 0, does not pass the check in
    // LaunchReviewFlow. A failure needs some text, since callers read an empty error as success;
    // hence the fallback message.
    if (s.request == "success") r.info = ReviewInfo{nextId_++};
    else r.error = s.error.empty() ? "review unavailable" : s.error;
    services::Deliver(s.delay, [r, done] { if (done) done(r); });
}

void ReviewStandIn::LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string&)> done) {
    const ReviewSettings& s = CurrentServiceSettings().review;
    calls.push_back(services::CallText("LaunchReviewFlow", {std::to_string(info.id)}));
    std::string err;
    if (info.id <= 0) err = "invalid review info";
    else if (s.launch != "success") err = s.error.empty() ? "review launch failed" : s.error;
    services::Deliver(s.delay, [this, err, done] {
        if (err.empty()) ++launched;
        if (done) done(err);
    });
}

IReview& Review() { return Installed() ? *Installed() : ReviewFake(); }
ReviewStandIn& ReviewFake() { return Runtime::current().system<ReviewStandIn>(); }
void InstallReview(IReview* review) { Installed() = review; }

Task<ReviewRequestResult> RequestReviewFlowAsync() {
    TaskCompletionSource<ReviewRequestResult> tcs;
    // The callback holds its own copy of tcs because the answer can come after this function has
    // returned.
    Review().RequestReviewFlow([tcs](const ReviewRequestResult& r) mutable { tcs.TrySetResult(r); });
    return tcs.task();
}

Task<std::string> LaunchReviewFlowAsync(const ReviewInfo& info) {
    TaskCompletionSource<std::string> tcs;
    Review().LaunchReviewFlow(info, [tcs](const std::string& e) mutable { tcs.TrySetResult(e); });
    return tcs.task();
}

}  // namespace engine
