#include "audio/denormalguard.h"

#include <gtest/gtest.h>

namespace {

#if defined(__x86_64__) || defined(__i386__)

// Some libraries of the process switch denormals off for every thread at load:
// the test sets the mode it starts from, and puts the process's back after.
class DenormalGuardTest : public ::testing::Test {
protected:
    void SetUp() override { _mm_setcsr(m_saved & ~0x8040u); }
    void TearDown() override { _mm_setcsr(m_saved); }
    unsigned m_saved = _mm_getcsr();
};

TEST_F(DenormalGuardTest, FlushesDenormalsWhileItLivesAndRestoresTheModeAfter)
{
    volatile float tiny = 1e-39f; // a denormal
    volatile float half = 0.5f;
    ASSERT_GT(tiny * half, 0.0f);
    {
        const DenormalGuard guard;
        EXPECT_EQ(tiny * half, 0.0f);
        EXPECT_EQ(tiny + 0.0f, 0.0f) << "denormal inputs count as zero";
        {
            const DenormalGuard nested;
        }
        EXPECT_EQ(tiny * half, 0.0f) << "a nested guard leaves the outer one's mode";
    }
    EXPECT_GT(tiny * half, 0.0f) << "the caller's mode is back";
}

#endif

} // namespace
