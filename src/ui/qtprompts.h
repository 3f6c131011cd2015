#pragma once

#include "platform/prompts.h"

#include <QPointer>
#include <QWidget>

// Prompts shown as modal message boxes titled "QuorvaPlayer". Runs on the UI
// thread; the nested event loop of each box lets timers tick meanwhile.
class QtPrompts final : public Prompts {
public:
    static constexpr const char* Title = "QuorvaPlayer";

    explicit QtPrompts(QWidget* parent = nullptr);

    // The window the boxes are centred on and modal to (may be null, may change).
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, const QString& title = QString()) override;
    bool askYesNo(const QString& text, Default defaultButton = Default::First,
                  const QString& title = QString()) override;
    bool askOkCancel(const QString& text) override;
    int choose(const Choice& choice) override;

private:
    QPointer<QWidget> m_parent;
};
