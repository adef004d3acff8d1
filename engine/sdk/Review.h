#pragma once
// In-app review: request a review flow, then launch it; both answer through the main loop ("review" in
// ServicesSettings.h). Offline the request fails, so the game falls back to the store page.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/Runtime.h"
#include "engine/loop/Task.h"

namespace engine {

struct ReviewInfo {
    int id = 0;
};

struct ReviewRequestResult {
    std::optional<ReviewInfo> info;
    std::string error;  // empty: none
};

class IReview {
public:
    virtual ~IReview() = default;
    virtual void RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) = 0;
    // done gets the error, empty for none.
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string& error)> done) = 0;
};

class ReviewStandIn : public IReview, public RuntimeSystem {
public:
    void RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(const std::string& error)> done) override;

    std::vector<std::string> calls;
    int launched = 0;  // flows that ran to the end

private:
    int nextId_ = 1;
};

IReview& Review();
ReviewStandIn& ReviewFake();
void InstallReview(IReview* review);

// The same as awaitable tasks, for routines.
Task<ReviewRequestResult> RequestReviewFlowAsync();
Task<std::string> LaunchReviewFlowAsync(const ReviewInfo& info);

}  // namespace engine
