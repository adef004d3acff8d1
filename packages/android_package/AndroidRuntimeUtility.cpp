/*
 * Answers from a cached optional, which the first call fills by querying the platform's package
 * manager through the activity handle.
 */
#include "packages/android_package/AndroidRuntimeUtility.h"

#include <string>

#include "packages/android_package/AndroidHelper.h"

using engine::AndroidBridge;
using engine::JavaRef;

namespace zorv {

bool AndroidRuntimeUtility::IsPcGamesRuntime() {
    // The test is for a stored value, not for true, so a cached false is not asked again.
    if (!s_isPcGamesRuntime) s_isPcGamesRuntime = CheckPcGamesRuntime();
    return *s_isPcGamesRuntime;
}

bool AndroidRuntimeUtility::CheckPcGamesRuntime() {
    JavaRef activity = AndroidHelper::Activity();
    if (!activity) return false;  // not on Android: the lookup has already said so
    JavaRef packageManager = AndroidBridge::CallObjectMethod(activity, "getPackageManager");
    std::string error;
    bool has = false;
    // JNI allows no ordinary method call while an exception is pending, so the feature query runs
    // only after a clean first call.
    if (AndroidBridge::ExceptionCheck()) {
        error = AndroidBridge::PendingException();
    } else {
        has = AndroidBridge::CallBoolMethod(packageManager, "hasSystemFeature", {std::string(PcGamesRuntimeFeature)});
        if (AndroidBridge::ExceptionCheck()) error = AndroidBridge::PendingException();
    }
    // The handle goes back before any error is passed on.
    if (packageManager) AndroidBridge::DeleteLocalRef(packageManager);
    if (!error.empty()) {
        AndroidBridge::ExceptionClear();
        throw AndroidJavaException(error);
    }
    return has;
}

}  // namespace zorv
