/*
 * Plays an AudioRenderer through SDL as 44.1 kHz stereo float. open() starts the device and
 * close() undoes it; SDL then pulls each buffer through callback(), on its own thread.
 */
#include "audio/sdloutput.h"

#include <SDL.h>

SdlOutput::SdlOutput(int bufferFrames)
    : m_bufferFrames(bufferFrames)
{
}

SdlOutput::~SdlOutput()
{
    close();
}

bool SdlOutput::open(AudioRenderer* renderer)
{
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = QString::fromUtf8(SDL_GetError());
        return false;
    }
    // SDL counts subsystem starts, so this flag pairs each successful one with a single quit.
    m_subsystemUp = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(m_bufferFrames);
    want.callback = &SdlOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Set before the device exists, since callback() uses it unchecked.
    m_renderer = renderer;
    // No changes allowed: SDL converts to the device's own format behind the callback.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        m_error = QString::fromUtf8(SDL_GetError());
        m_renderer = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystemUp = false;
        return false;
    }
    m_device = device;
    m_error.clear();
    // SDL opens devices paused; callbacks start here.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

// The device goes first, so no callback can meet the null renderer. Closing twice does nothing
// more.
void SdlOutput::close()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device); // waits for a running callback
        m_device = 0;
    }
    m_renderer = nullptr;
    if (m_subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystemUp = false;
    }
}

void SdlOutput::callback(void* userdata, unsigned char* stream, int length)
{
    auto* self = static_cast<SdlOutput*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    // SDL gives bytes: 4096 / 8 makes 512 stereo frames.
    self->m_renderer->render(out, length / static_cast<int>(2 * sizeof(float)));
}
