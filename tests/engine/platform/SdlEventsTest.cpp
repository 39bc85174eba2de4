/*
 * Feeds hand-made SDL events to an SdlEventTranslator and checks what the game sees of them. Keys,
 * buttons, touches and axes are queued by Handle and show up in Input after the next BeginFrame,
 * so tests call the two in that order. Focus, quit and the touch-support flag take effect inside
 * Handle itself. Input and Application are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/SdlEvents_internal.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// A nonzero repeat marks a key-down that the system sends while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The world is declared before the translator, so it exists first; the quit test reads the request
// back from it.
struct SdlEvents : ::testing::Test {
    test::TestWorld world;
    SdlEventTranslator t;
    void SetUp() override {
        Input::Reset();
        Application::Reset();
        // A window of 270x480 points drawn at 540x960 pixels.
        t.SetSizes(270, 480, 540, 960);
    }
    void TearDown() override { Input::Reset(); }
};

} // namespace

TEST_F(SdlEvents, KeysMapToTheGamesKeyCodes) {
    // Caps Lock stands for the keys without a mapping: they give KeyCode::None rather than an
    // error.
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    } cases[] = {
        {SDLK_f, KeyCode::F},           {SDLK_j, KeyCode::J},
        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_TAB, KeyCode::Tab},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_UP, KeyCode::UpArrow},
        {SDLK_F12, KeyCode::F12},       {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlEventTranslator::MapKey(c.sym), c.key) << c.sym;

    t.Handle(Key(SDL_KEYDOWN, SDLK_f));
    // Handle only queues the press; this call makes it current and starts the one frame in which
    // GetKeyDown is true.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    // Auto-repeat is not a new press; the release is.
    t.Handle(Key(SDL_KEYDOWN, SDLK_f, 1));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    t.Handle(Key(SDL_KEYUP, SDLK_f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
}

TEST_F(SdlEvents, PointerPositionsCountFromTheBottomLeftInPixels) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 0; // top row of the window
    t.Handle(press);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The pixel scale is 2 and the middle of the clicked point is used: x is 10.5 * 2 = 21, and y
    // is 960 - 0.5 * 2 = 959 because the y axis is flipped.
    EXPECT_EQ(Input::MousePosition(), Vector2(21, 959));
    EXPECT_FALSE(Input::MouseFromTouch());
    // The mouse SDL moves with a finger says so, so the touch is not handled twice.
    SDL_Event follow{};
    follow.type = SDL_MOUSEMOTION;
    follow.motion.which = SDL_TOUCH_MOUSEID;
    t.Handle(follow);
    Input::BeginFrame();
    EXPECT_TRUE(Input::MouseFromTouch());

    // Fingers get small ids, reused once lifted; positions span the drawable.
    t.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    t.Handle(Finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f));
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // x is 0.25 * 540 = 135, and y is (1 - 0.75) * 960 = 240 after the flip.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(135, 240));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    t.Handle(Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f));
    t.Handle(Finger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f)); // never went down: ignored
    Input::BeginFrame();
    // The lifted finger is still listed in the frame that reports its end. This second frame drops
    // it, which frees id 0.
    Input::BeginFrame();
    t.Handle(Finger(SDL_FINGERDOWN, 9003, 0, 1));
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The new finger takes the freed id 0 but is listed after the finger still held, so a touch's
    // index and its fingerId can differ.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(0, 0));
}

TEST_F(SdlEvents, WindowEventsReachTheApplication) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    t.Handle(e);
    // No BeginFrame is needed here: focus changes skip the input queue.
    EXPECT_FALSE(Application::IsFocused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    t.Handle(e);
    EXPECT_TRUE(Application::IsFocused());

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    t.Handle(pad);
    // Gamepad buttons become key codes and go through the same queue as keys.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton1));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    t.Handle(quit);
    // The quit event sets a request on the current world; the world itself goes on existing.
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(SdlEvents, TheLeftStickIsTheHorizontalAndVerticalAxes) {
    EXPECT_TRUE(Input::HasAxis("Horizontal"));
    EXPECT_TRUE(Input::HasAxis("Vertical"));
    // An axis that HasAxis does not know can still be read; it gives 0, as the last check of this
    // test shows.
    EXPECT_FALSE(Input::HasAxis("Mouse X"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "no gamepad: the axis rests";

    auto stick = [&](SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = Uint8(axis);
        e.caxis.value = value;
        t.Handle(e);
    };
    stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    stick(SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed away from the player: up
    stick(SDL_CONTROLLER_AXIS_RIGHTX, 1000);  // not an axis of the game
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "applied at the next frame";
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // SDL's y axis grows downwards, so the sign is flipped. Although -32768 is one step larger in
    // size than 32767, the result is exactly 1.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
}

TEST_F(SdlEvents, AFingerShowsTheDeviceHasTouch) {
    EXPECT_FALSE(Input::TouchSupported());
    t.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // Checked without BeginFrame: the first finger event turns the flag on immediately.
    EXPECT_TRUE(Input::TouchSupported());
}
