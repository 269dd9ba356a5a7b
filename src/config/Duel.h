// What the arena's pieces (stars, crates, floating texts) see of a duel on one device: the
// duel's controller implements it and plugs itself in when the scene builds it.
#pragma once

#include "config/Field.h"
#include "config/Port.h"

class Duel : public Pluggable<Duel>, public Field {
  public:
    virtual ~Duel() = default;

    // Stars cross the arena only while the match is being played.
    virtual bool Playing() const = 0;
};
