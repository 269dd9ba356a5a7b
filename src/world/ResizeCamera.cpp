#include "world/ResizeCamera.h"

#include <algorithm>
#include <cmath>

#include "config/Run.h"
#include "platform/GameObject.h"
#include "world/BackGround.h"

void ResizeCamera::OnUpdate() {
    if (Screen::width != mWidth || Screen::height != mHeight) Resize();
}

void ResizeCamera::Resize() {
    mWidth = Screen::width;
    mHeight = Screen::height;
    mCamera = GetComponent<Camera>();
    if (!mCamera || !bgResize || !bgResize->sprite) return;
    Transform& bg = bgResize->transform();
    const float h = bgResize->sprite->size.y * std::fabs(bg.lossyScale().y);
    // A screen narrower than 4:3 still shows the field 4:3 wide, with room above and below
    // the scenery, rather than cutting the enemies off at the sides.
    const float aspect = std::max(mCamera->aspect(), Screen::kNarrowestAspect);
    mCamera->orthographicSize = h * aspect / mCamera->aspect() / 2;
    // The picture's world box is centred on its object when its pivot is centred.
    const float centreY = bg.position().y + (0.5f - bgResize->sprite->pivot.y) * h;
    const float b = centreY - h / 2;
    const float s = b >= 0 ? 1.f : -1.f;
    Vec3 pos = transform().position();
    transform().SetPosition({bg.position().x, (std::fabs(b) - h / 2) * s, pos.z});
    const Vec3 half{h * aspect / 2, h / 2, 0};  // the field: the scenery's height
    Field::screenSzie() = half;
    if (auto* theme = bgResize->gameObject().GetComponent<BackGround>())
        theme->FitWidth(2 * half.x);
}
