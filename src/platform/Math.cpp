/*
 * Converts colours and rotations between written and working forms: hex text to channels, Euler
 * degrees to quaternions and back. EulerFromQuat reads the matrix terms produced by the y * x * z
 * product in QuatFromEuler, so a change of order must be made in both.
 */
#include "platform/Math.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return {};
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return {};
    unsigned long v = std::strtoul(hex + 1, nullptr, 16);
    // Six digits get full alpha: #FF8000 becomes 0xFF8000FF.
    if (n == 6) v = (v << 8) | 0xff;
    return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
            (v & 0xff) / 255.f};
}

Quat QuatFromEuler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.f);
    if (w < 0) w += 360.f;
    // A tiny negative angle such as -0.0001 would wrap to 359.9999; it snaps to 0 instead.
    if (w >= 359.9995f) w = 0;
    return w;
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of QuatFromEuler (R = Ry * Rx * Rz).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis, so y takes the whole turn and z
        // is 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

float AngleOf(const Vec2& dir) {
    return std::atan2(dir.y, dir.x) * kRadToDeg;
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
