#pragma once

#include <QWidget>

class PathMapper;
class QLineEdit;
class QToolButton;

// A folder choice of the Setup screen: the folder as the settings store it
// (Windows form, see PathMapper) in a box, and a button that opens a folder
// browser at its place on this system. UI thread only.
class SetupFolderChooser : public QWidget {
    Q_OBJECT
public:
    SetupFolderChooser(const PathMapper& paths, const QString& caption, QWidget* parent = nullptr);

    QString storedFolder() const;
    void setStoredFolder(const QString& folder);
    QLineEdit* box() const { return m_box; }

Q_SIGNALS:
    // The user typed or browsed to a new folder.
    void edited();

private:
    void browse();

    const PathMapper& m_paths;
    QString m_caption;
    QLineEdit* m_box = nullptr;
    QToolButton* m_browse = nullptr;
};
