#pragma once

#include <QString>
#include <QStringList>

// Modal questions and messages. The product shows message boxes (ui/); tests
// queue answers. Every call blocks the caller until answered; the product lets
// timers tick meanwhile, so callers guard against re-entry with their own flags.
class Prompts {
public:
    enum class Default { First, Second };

    virtual ~Prompts() = default;
    // A message with an OK button. An empty title gives the program's name.
    virtual void message(const QString& text, const QString& title = QString()) = 0;
    // Yes/No; returns true for Yes. An empty title gives the program's name.
    virtual bool askYesNo(const QString& text, Default defaultButton = Default::First,
                          const QString& title = QString()) = 0;
    // OK/Cancel; returns true for OK.
    virtual bool askOkCancel(const QString& text) = 0;

    // The choice box: up to four buttons, button 3 is the default.
    struct Choice {
        QString text;
        QStringList captions; // 3 or 4 captions
        int tallButton = 0;   // 1-based, 0 for none
    };
    // Returns the 1-based number of the button pressed.
    virtual int choose(const Choice& choice) = 0;
};
