/*
 * Declares the call that makes the physics demo loadable by name.
 */
#pragma once

void RegisterDemoScene();
