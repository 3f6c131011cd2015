#include "maintenance/danceadding.h"

#include "maintenance/danceeditscreen.h"

// Placeholder bodies until the adding modes land.
DanceAdding::DanceAdding(DanceEditScreen& screen, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
{
}

DanceAdding::~DanceAdding() = default;

void DanceAdding::openSingle() {}
void DanceAdding::openGroup() {}
void DanceAdding::openImport(const QStringList&, int, int) {}
void DanceAdding::fileChosen(const QString&) {}
void DanceAdding::addButton() {}
void DanceAdding::setIncludeSubfolders(bool on)
{
    m_includeSubfolders = on;
}
void DanceAdding::setRetainExactDuplicates(bool on)
{
    m_retainExact = on;
}
void DanceAdding::directoryChanged() {}

QString DanceAdding::addButtonCaption() const
{
    return QString();
}

QString DanceAdding::hintText() const
{
    return QString();
}

bool DanceAdding::mayClose()
{
    return true;
}

QString DanceAdding::helpText()
{
    return QString();
}
