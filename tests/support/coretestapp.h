#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <memory>

// The one QCoreApplication of a test executable whose objects wait for pool
// threads: its event loop brings their answers back. Made before the first
// test and destroyed after the last, while Qt's own globals are still alive.
class CoreTestApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "quorva_core_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

inline ::testing::Environment* const coreTestApp = ::testing::AddGlobalTestEnvironment(new CoreTestApp);
