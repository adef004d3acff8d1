#pragma once
// Handles to the Android platform's classes that the maker's native extensions use, each looked up once
// per run on first use. Where no platform class exists the handles stay none and the calls do nothing.
#include <stdexcept>
#include <string>

#include "engine/sdk/AndroidBridge.h"

namespace zorv {

// A platform exception that a bridge call left behind, handed on to the caller.
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidHelper {
public:
    static constexpr const char* ExtensionPackageName = "com.brumvek.android";
    static constexpr const char* NativeDialogClassName = "com.brumvek.android.NativeDialog";

    static engine::JavaRef EnginePlayerClass();
    static engine::JavaRef Activity();
    static engine::JavaRef NativeDialog();

    // Where the dialog plug-in reports the pressed button: a scene object and one of its methods.
    static void NativeDialog_SetCallbackNames(const std::string& objectName, const std::string& methodName);
    static void NativeDialog_Show(const std::string& title, const std::string& message, const std::string& yes,
                                  const std::string& no, const std::string& alt);

    // Turns an exception left pending by the last bridge call into an AndroidJavaException.
    static void ThrowIfPending();

    // The handles belong to one runtime's bridge; a new runtime looks them up again.
    static void ResetStatics();
};

}  // namespace zorv
