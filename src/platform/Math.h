// Vectors, rotations and colours in world units and degrees, on glm.
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& from, const Color& to, float t);
    // "#RRGGBB" or "#RRGGBBAA"; anything else gives opaque white.
    static Color FromHex(const char* hex);
};

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Rotation from Euler angles in degrees, applied z, then x, then y (the order a 2D game
// expects: a turn of 180 degrees about y mirrors a sprite without disturbing its z tilt).
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// The angle in degrees of a 2D direction, counter-clockwise from +x.
float AngleOf(const Vec2& dir);
float Clamp01(float v);
