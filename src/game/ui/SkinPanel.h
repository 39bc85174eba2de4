#pragma once
// SkinPanel: one cell of the merge board. It shows a skin object with its
// level label while busy and hides both while empty; drops of dragged skins
// are turned into board changes through the window.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Sprite;
class Text;
} // namespace eng

namespace game {

class SkinMerge;
class WindowMerge;

class SkinPanel : public eng::Component {
    ENG_TYPE(SkinPanel)
public:
    // Designer data
    eng::Ref<SkinMerge> _curSkin;  // the cell's skin object, hidden while the cell is empty
    eng::Ref<eng::Text> levelSkin; // its parent is shown with the skin

    bool isBusy = false;

    // Owner and index on the board.
    void Init(WindowMerge* windowMerge, int id);
    int Id() const { return _idPanel; }
    SkinMerge* Skin() const { return _curSkin.Get(); }
    WindowMerge* Window() const { return _windowMerge.Get(); }

    // Shows a skin of a level, with a short pop.
    void SetSkins(eng::Sprite* sprite, int level);
    // Busy or empty (shows or hides the skin and its label).
    void SetActive(bool value);
    // The dragged skin of another cell merges into this one.
    void CombineEntities(SkinMerge* targetEntity);
    // This cell's skin goes one level up.
    void LevelUp();
    // The skin of oldPerent moves into this free cell.
    void ChangePerentSkin(eng::Sprite* sprite, int level, SkinPanel* oldPerent);

private:
    void ShowLabel(bool value);

    eng::Ref<WindowMerge> _windowMerge;
    int _idPanel = -1;
};

} // namespace game
