#include "engine/loop/Task.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Runtime.h"

namespace engine {

Task<void> Delay(float seconds, Clock clock) {
    TaskCompletionSource<void> tcs;
    Runtime& rt = Runtime::current();
    rt.AddTimer({clock, rt.now(clock) + std::max(0.f, seconds), [tcs]() mutable { tcs.TrySetResult(); }});
    return tcs.task();
}

Task<void> YieldFrame() {
    TaskCompletionSource<void> tcs;
    Runtime& rt = Runtime::current();
    rt.AtFrame(rt.clocks().frameCount + 1, [tcs]() mutable { tcs.TrySetResult(); });
    return tcs.task();
}

namespace detail {
namespace {
struct PendingEntry {
    const void* runtime;
    std::weak_ptr<PendingResume> resume;
};
std::vector<PendingEntry>& Pending() {
    static std::vector<PendingEntry> list;
    return list;
}
size_t g_pruneAt = 64;
}  // namespace

void RegisterPending(const std::shared_ptr<PendingResume>& p) {
    auto& list = Pending();
    if (list.size() >= g_pruneAt) {
        std::erase_if(list, [](const PendingEntry& e) { return e.resume.expired(); });
        g_pruneAt = std::max<size_t>(64, list.size() * 2);
    }
    list.push_back({Runtime::currentOrNull(), p});
}

void PendingResume::end() {
    auto h = h_;
    h_ = {};
    if (!h) return;
    std::shared_ptr<TaskStateBase> own = own_.lock();
    h.destroy();
    if (own && !own->done) {
        own->error = std::make_exception_ptr(TaskCanceled());
        own->complete();
    }
}

void EndOrphanedTasks(const void* runtime) {
    std::vector<std::shared_ptr<PendingResume>> orphans;
    for (auto& e : Pending())
        if (e.runtime == runtime)
            if (auto p = e.resume.lock(); p && p->orphaned()) orphans.push_back(std::move(p));
    for (auto& p : orphans) p->end();
}

void DestroyPendingTasks(const void* runtime) {
    auto& list = Pending();
    std::vector<std::shared_ptr<PendingResume>> mine;
    for (auto& e : list)
        if (e.runtime == runtime)
            if (auto p = e.resume.lock()) mine.push_back(std::move(p));
    std::erase_if(list, [runtime](const PendingEntry& e) { return e.runtime == runtime || e.resume.expired(); });
    for (auto& p : mine) p->destroyFrame();
}

void LogEscapedTaskError(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const TaskCanceled&) {
        // Its owner went away: nothing escaped.
    } catch (const std::exception& ex) {
        Log::Exception(ex.what(), DemangledName(typeid(ex)));
    } catch (...) {
        Log::Exception("unknown error in a task", "Exception");
    }
}
}  // namespace detail
}  // namespace engine
