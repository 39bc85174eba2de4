/*
 * Passes play requests for one id to a tween animation, with a rebuild first on the recreate
 * paths. The `play` flag gates only RecratePlayAnimById; the other calls act each time they are
 * made.
 */
#include "game/mechanics/effects/TweenAnimationHelper.h"

namespace game {

std::vector<eng::DataIssue> TweenAnimationHelper::CheckData() const {
    if (!animation) return {{"animation", "set it to the tween animation to play"}};
    return {};
}

void TweenAnimationHelper::PlayAnimById() {
    if (eng::TweenAnimation* a = animation.Get()) a->PlayById(_id);
}

void TweenAnimationHelper::RecratePlayAnimById() {
    // SetAnimPlay(false) opens this gate for one more run, and SetAnimPlay(true) closes it even
    // before the first.
    if (play) return; // once only
    play = true;
    RecreateAndPlayById();
}

void TweenAnimationHelper::RecreateAndPlayById() { RecreateAndPlayById(_id); }

void TweenAnimationHelper::RecreateAndPlayById(const std::string& id) {
    eng::TweenAnimation* a = animation.Get();
    if (!a) return; // nothing to play
    a->Rebuild();
    a->PlayById(id.empty() ? _id : id);
}

ENG_REFLECT(TweenAnimationHelper, eng::Component) {
    ENG_FIELD(animation);
    ENG_FIELD(_id);
    ENG_METHOD(SetId);
    ENG_METHOD(SetAnimPlay);
    ENG_METHOD(PlayAnimById);
    ENG_METHOD(RecratePlayAnimById);
    // The cast picks the overload that takes an id, as the bare name would be ambiguous.
    ENG_METHOD_AS("RecreateAndPlayById", static_cast<void (TweenAnimationHelper::*)(const std::string&)>(
                                             &TweenAnimationHelper::RecreateAndPlayById));
}

} // namespace game
