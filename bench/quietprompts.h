#pragma once

#include "platform/prompts.h"

// Prompts for unattended runs: every question gets its default answer and
// nothing is shown or recorded.
class QuietPrompts final : public Prompts {
public:
    void message(const QString&, const QString&) override {}
    bool askYesNo(const QString&, Default defaultButton, const QString&) override
    {
        return defaultButton == Default::First;
    }
    bool askOkCancel(const QString&) override { return true; }
    int choose(const Choice&) override { return 3; }
};
