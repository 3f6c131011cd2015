#pragma once

#include <QApplication>

#include <gtest/gtest.h>
#include <memory>

// The one QApplication of a widget test executable: made before the first test
// and destroyed after the last, while Qt's own globals are still alive.
class WidgetTestApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "quorva_widget_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

inline ::testing::Environment* const widgetTestApp = ::testing::AddGlobalTestEnvironment(new WidgetTestApp);
