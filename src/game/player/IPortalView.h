#pragma once
// IPortalView: a portal of the room that draws its view for the level
// camera just before that camera draws a frame.

namespace eng {
class Camera;
}

namespace game {

class IPortalView {
public:
    virtual ~IPortalView() = default;
    // Draws what the portal shows for this camera.
    virtual void RenderView(eng::Camera& camera) = 0;
};

} // namespace game
