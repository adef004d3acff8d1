#include "Scripts/app/IntroModule.h"

#include "packages/android_package/AndroidHelper.h"
#include "packages/android_package/AndroidInputChecker.h"
#include "packages/android_package/AndroidRuntimeUtility.h"
#include "Scripts/app/OnlineIntroManager.h"
#include "engine/core/Reflection.h"

void RegisterIntroAndAndroid(engine::Runtime&) {
    engine::TypeRegistry::Add<OnlineIntroManager>();
    engine::TypeRegistry::Add<zorv::AndroidInputChecker>();  // also starts its statics over
    // Platform handles and cached answers belong to the previous runtime's bridge.
    zorv::AndroidHelper::ResetStatics();
    zorv::AndroidRuntimeUtility::ResetStatics();
}
