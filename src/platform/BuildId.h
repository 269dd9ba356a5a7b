// Which build this is: a hash of the game's sources, its assets and the compiler settings
// (made at build time). A run recorded by one build replays exactly only on the same one.
#pragma once

const char* BuildIdentity();
