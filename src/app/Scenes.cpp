#include "app/Scenes.h"

void RegisterGameContent() {}
