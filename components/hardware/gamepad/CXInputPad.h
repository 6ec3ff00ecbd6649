#pragma once
// A game pad read through SDL's game-controller layer in the layout of the pad
// component: a button word with the pad's bits, triggers 0..255, sticks with Y upward.
// The index counts the attached controllers SDL knows as game pads. Every call is made
// on the UI thread.
#include <SDL2/SDL.h>

#include <cstdint>

struct SdlApi;

struct PadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

class CXInputPad {
public:
    CXInputPad() = default;
    CXInputPad(const CXInputPad&) = delete;
    CXInputPad& operator=(const CXInputPad&) = delete;
    ~CXInputPad();

    // A negative index closes (false); otherwise the index-th pad, kept when it opens and
    // reads.
    bool Open(int index);
    void Close();
    int Index() const { return m_index; }
    // The state into State(); false when closed or the pad has gone.
    bool Poll();
    const PadState& State() const { return m_state; }
    // The two motors' speeds, held until changed; nothing when closed. Closing stops
    // them: SDL would leave a held rumble running on a pad nobody drives any more.
    void SetVibration(uint16_t left, uint16_t right);

private:
    const SdlApi* m_api = nullptr;
    SDL_GameController* m_controller = nullptr;
    int m_index = -1;
    PadState m_state;
    bool m_motorsRunning = false;
};
