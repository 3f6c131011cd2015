#pragma once

#include <QString>

// The settings of the demo home: two programmers, a nickname and captions
// for the demo database, so a first start shows a real chooser and a real
// Selector rather than the Setup screen's placeholders.
namespace DemoSettings {
bool write(const QString& programDir);
}
