#include "packages/android_package/AndroidHelper.h"

using engine::AndroidBridge;
using engine::JavaRef;

namespace zorv {

namespace {
// One lookup per run: a miss is kept too, so it is reported once.
struct Cached {
    bool looked = false;
    JavaRef ref;
};
Cached s_playerClass;
Cached s_activity;
Cached s_nativeDialog;
}  // namespace

void AndroidHelper::ThrowIfPending() {
    if (!AndroidBridge::ExceptionCheck()) return;
    std::string what = AndroidBridge::PendingException();
    AndroidBridge::ExceptionClear();
    throw AndroidJavaException(what);
}

JavaRef AndroidHelper::EnginePlayerClass() {
    if (!s_playerClass.looked) {
        s_playerClass.looked = true;
        s_playerClass.ref = AndroidBridge::FindClass(AndroidBridge::kPlayerClass);
    }
    return s_playerClass.ref;
}

JavaRef AndroidHelper::Activity() {
    if (!s_activity.looked) {
        s_activity.looked = true;
        JavaRef player = EnginePlayerClass();
        // Without the player class there is no activity to read; the miss was reported by the lookup.
        if (player) s_activity.ref = AndroidBridge::GetStaticObjectField(player, "currentActivity");
    }
    return s_activity.ref;
}

JavaRef AndroidHelper::NativeDialog() {
    if (!s_nativeDialog.looked) {
        s_nativeDialog.looked = true;
        s_nativeDialog.ref = AndroidBridge::FindClass(NativeDialogClassName);
    }
    return s_nativeDialog.ref;
}

void AndroidHelper::NativeDialog_SetCallbackNames(const std::string& objectName, const std::string& methodName) {
    // The plug-in may only call back into the pair the game named.
    AndroidBridge::AllowNativeCallback(objectName, methodName);
    AndroidBridge::CallStaticVoidMethod(NativeDialog(), "SetCallbackNames", {objectName, methodName});
    ThrowIfPending();
}

void AndroidHelper::NativeDialog_Show(const std::string& title, const std::string& message, const std::string& yes,
                                      const std::string& no, const std::string& alt) {
    AndroidBridge::CallStaticVoidMethod(NativeDialog(), "Show", {title, message, yes, no, alt});
    ThrowIfPending();
}

void AndroidHelper::ResetStatics() {
    s_playerClass = {};
    s_activity = {};
    s_nativeDialog = {};
}

}  // namespace zorv
