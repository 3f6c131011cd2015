#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

// While it lives, the calling thread's floating point unit treats denormal
// numbers as zero (FTZ and DAZ on x86, FZ on ARM); the previous mode comes
// back when it goes. A filter's or a reverb's memory that decays towards
// silence, or a fade in a decoded file, otherwise passes through denormals,
// each of which can cost the CPU a hundred times a normal number: in the
// device callback that is a glitch. Nothing audible changes (they lie below
// -700 dB). Elsewhere it does nothing.
//
// For the scope of one device callback; costs a few cycles.
class DenormalGuard {
public:
    DenormalGuard() noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        m_saved = _mm_getcsr();
        _mm_setcsr(static_cast<unsigned>(m_saved) | FlushToZero | DenormalsAreZero);
#elif defined(__aarch64__)
        std::uint64_t fpcr = 0;
        __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
        m_saved = fpcr;
        __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr | FlushToZero));
#endif
    }
    ~DenormalGuard()
    {
#if defined(__x86_64__) || defined(__i386__)
        _mm_setcsr(static_cast<unsigned>(m_saved));
#elif defined(__aarch64__)
        __asm__ __volatile__("msr fpcr, %0" : : "r"(m_saved));
#endif
    }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#if defined(__x86_64__) || defined(__i386__)
    static constexpr unsigned FlushToZero = 0x8000;      // MXCSR.FTZ
    static constexpr unsigned DenormalsAreZero = 0x0040; // MXCSR.DAZ
#elif defined(__aarch64__)
    static constexpr std::uint64_t FlushToZero = std::uint64_t(1) << 24; // FPCR.FZ
#endif
    std::uint64_t m_saved = 0;
};
