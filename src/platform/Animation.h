// The animation player: keyframed local poses of an object's parts, played by state name.
//
// Clips come from assets/animations/<clipSet>.json:
//   {"default": "Idle",                                   (optional: played when enabled)
//    "clips": [{"name": "Idle", "length": 1.0, "loop": true,
//               "tracks": [{"path": "body/rightArm",
//                           "keys": [{"t": 0, "pos": [x, y], "rot": deg, "scale": [x, y]}]}],
//               "events": [{"t": 0.4, "name": "ShootSpear", "target":
//               "body/rightArm/rightHand"}]}]}
// A track's path names children from the animator's object ("" is the object itself). Each
// of pos, rot and scale is optional per key and interpolated linearly between the keys that
// have it (rotation the shorter way round); it sets the local position (x, y), the local z
// rotation and the local scale (x, y). An event calls OnAnimationEvent(name) on every
// component of its target (the animator's object when absent) each time the clip time
// passes it: also when a loop wraps, and at once on Play for an event at t = 0.
//
// Animators step with the fixed step after physics and delayed calls. A file is read once
// and shared by every animator that uses it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class GameObject;
class World;
struct AnimationClip;
struct AnimationClipSet;

class Animator : public Component {
  public:
    std::string clipSet;  // file under assets/animations/ without ".json"
    float speed = 1;      // clip seconds per game second

    ~Animator() override;
    void OnCreate() override;
    void OnEnable() override;

    // Restarts that state's clip from 0 and shows its first pose. An unknown state gives
    // one warning and changes nothing.
    void Play(std::string_view state);
    // The state last played ("" before any), seconds into its clip, and whether it is
    // still running (false once a non-looping clip has ended and holds its last pose).
    const std::string& state() const { return state_; }
    float stateTime() const { return time_; }
    bool isPlaying() const { return playing_; }
    float StateLength(std::string_view state);

    // Adds or replaces a clip set from JSON text (as if it were a file); false, with an
    // error naming it, when the text is not a valid clip set. Animators pick it up on their
    // next Play.
    static bool DefineClipSet(std::string_view name, std::string_view json);

    // Run by the world once per fixed step.
    void OnLateUpdate() override;

  private:
    struct Binding {
        Ref<GameObject> object;
    };
    bool Resolve();
    const AnimationClip* FindClip(std::string_view state) const;
    void Bind();
    void ApplyPose(float t);
    void FireEvents(float from, float to, bool includeFrom);

    std::shared_ptr<const AnimationClipSet> clips_;
    std::string resolvedName_;
    const AnimationClip* clip_ = nullptr;
    std::vector<Binding> tracks_;
    std::vector<Binding> eventTargets_;
    std::vector<std::string> warned_;
    std::string state_;
    float time_ = 0;
    bool playing_ = false;
    bool defaultPending_ = false;  // enabled before its clip set was named
    unsigned serial_ = 0;          // changes on every Play, so events stop when a handler replays
};
