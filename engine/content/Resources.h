#pragma once
// Packed resources by path (content/Resources/<path>.json), and the asset-loading system by address and
// label (content/Addressables/<address>.json, labels in content/Addressables/labels.json).
//
// Every load of one path returns the same shared, mutable instance for the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/Task.h"

namespace engine {

// A data asset edited outside the code.
class Asset : public Object {};

// How a resource kind other than "template" and "asset" is read: {"<kind>": value} -> object.
using ResourceReader = std::function<std::unique_ptr<Object>(const Json& value, LoadContext& ctx)>;

class Resources {
public:
    static SceneObject* LoadTemplate(const std::string& path);
    static Object* LoadObject(const std::string& path);
    template <class T>
    static T* Load(const std::string& path) {
        Object* o = LoadObject(path);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            auto* so = dynamic_cast<SceneObject*>(o);
            return so ? so->GetComponent<T>() : nullptr;
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    // All resources directly inside a folder that are of type T, in name order.
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (auto& p : ListFolder(folder))
            if (T* t = Load<T>(p)) out.push_back(t);
        return out;
    }
    static bool Exists(const std::string& path);
    static std::vector<std::string> ListFolder(const std::string& folder);
    // Registers a reader for {"kind": ...} resource files (clips, controllers, string tables, ...).
    static void RegisterKind(const std::string& kind, ResourceReader reader);
    // Adds an object under a path without a file (tests, code-made assets). The cache owns it.
    static Object* Add(const std::string& path, std::unique_ptr<Object> obj);
};

enum class AsyncStatus { None, Succeeded, Failed };

// The state of one asynchronous load; completes at the routine pass of a later frame, or at once on
// WaitForCompletion.
struct AssetLoadOperation {
    std::string address;
    bool isDone = false;
    bool isValid = true;
    AsyncStatus status = AsyncStatus::None;
    Object* result = nullptr;
    std::string error;
    std::vector<std::function<void(AssetLoadOperation&)>> completed;
    void Complete();  // runs the load now when it has not run
};

class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetLoadOperation> op) : op_(std::move(op)) {}
    bool IsValid() const { return op_ && op_->isValid; }
    bool IsDone() const { return op_ && op_->isDone; }
    AsyncStatus Status() const { return op_ ? op_->status : AsyncStatus::None; }
    Object* Result() const { return op_ ? op_->result : nullptr; }
    template <class T> T* ResultAs() const { return dynamic_cast<T*>(Result()); }
    const std::string& Error() const { static const std::string none; return op_ ? op_->error : none; }
    // Blocks until the load is done.
    Object* WaitForCompletion();
    void OnCompleted(std::function<void(AssetLoadOperation&)> fn);
    const std::shared_ptr<AssetLoadOperation>& operation() const { return op_; }
    void Invalidate() { if (op_) op_->isValid = false; }

private:
    std::shared_ptr<AssetLoadOperation> op_;
};

class AssetLoader {
public:
    static AssetHandle LoadAsync(const std::string& address);
    // Loads every asset with the label; onEach is called per asset as it completes.
    static AssetHandle LoadAllWithLabel(const std::string& label, std::function<void(Object*)> onEach);
    static bool AddressExists(const std::string& address);
    static std::vector<std::string> AddressesWithLabel(const std::string& label);
};

}  // namespace engine
