#include "maintenance/danceupdate.h"

#include "maintenance/danceeditscreen.h"

// Placeholder bodies until the update mode lands: the screen opens on nothing.
DanceUpdate::DanceUpdate(DanceEditScreen& screen, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
{
}

DanceUpdate::~DanceUpdate() = default;

bool DanceUpdate::open(int)
{
    return false;
}

void DanceUpdate::nameEdited(const QString&, bool) {}
void DanceUpdate::nameKeyReleased(const QString&) {}
void DanceUpdate::listen() {}
void DanceUpdate::stop() {}
void DanceUpdate::endCheck() {}
void DanceUpdate::previousInTable() {}
void DanceUpdate::nextInTable() {}
void DanceUpdate::previousFound() {}
void DanceUpdate::nextFound() {}
void DanceUpdate::fileChosen(const QString&) {}
void DanceUpdate::undo() {}
void DanceUpdate::remove() {}
void DanceUpdate::renameOrMove() {}

bool DanceUpdate::beforeClose(bool)
{
    return true;
}

bool DanceUpdate::tagOnClose()
{
    return true;
}
