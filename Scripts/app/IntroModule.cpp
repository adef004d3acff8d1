#include "Scripts/app/IntroModule.h"

#include "Scripts/app/AndroidHelper.h"
#include "Scripts/app/AndroidInputChecker.h"
#include "Scripts/app/AndroidRuntimeUtility.h"
#include "Scripts/app/OnlineIntroManager.h"
#include "engine/Reflection.h"

void RegisterIntroAndAndroid(engine::Runtime&) {
    engine::TypeRegistry::Add<OnlineIntroManager>();
    engine::TypeRegistry::Add<AndroidInputChecker>();
    // Platform handles and cached answers belong to the previous runtime's bridge.
    AndroidInputChecker::ResetStatics();
    AndroidHelper::ResetStatics();
    AndroidRuntimeUtility::ResetStatics();
}
