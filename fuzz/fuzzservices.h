#pragma once

#include "idletimers.h"
#include "platform/prompts.h"

#include <cstdint>

// Answers Yes/No questions from the bits of one input byte (bit 0 first, then
// round again), so the fuzzer explores every path behind a question.
class ScriptedPrompts final : public Prompts {
public:
    void reset(std::uint8_t answers)
    {
        m_answers = answers;
        m_asked = 0;
        m_orderAsked = false;
        m_orderAnswer = false;
    }

    void message(const QString&, const QString&) override {}
    bool askYesNo(const QString& text, Default) override
    {
        const bool yes = nextAnswer();
        if (text.contains(QLatin1String("not in alphabetic order"))) {
            m_orderAsked = true;
            m_orderAnswer = yes;
        }
        return yes;
    }
    bool askOkCancel(const QString&) override { return nextAnswer(); }
    int choose(const Choice& choice) override { return nextAnswer() ? 1 : static_cast<int>(choice.captions.size()); }

    bool orderAsked() const { return m_orderAsked; }
    bool orderAnswer() const { return m_orderAnswer; }

private:
    bool nextAnswer() { return ((m_answers >> (m_asked++ % 8)) & 1u) != 0; }

    std::uint8_t m_answers = 0;
    unsigned m_asked = 0;
    bool m_orderAsked = false;
    bool m_orderAnswer = false;
};
