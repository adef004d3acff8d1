// Handing the controls, the camera, the HUD and the audio listener to the sentry and back.
#include "Scripts/player/playerController.h"

void playerController::SetControlToSentry() {}
void playerController::SetControlToKavri() {}
