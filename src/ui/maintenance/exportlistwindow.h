#pragma once

#include "maintenance/danceexporter.h"

#include <QDialog>

class DriveFolderChooser;
class PathMapper;
class QLineEdit;
class QPushButton;

// "Export Selected Dance List" (Ctrl+E): a window of fixed size without
// minimise or maximise, with a drive and a folder chooser (starting at the
// program directory, under "Write db data for dances in Selector"), the
// "File Name" box (Alt+F; its whole text is selected whenever it gets the
// focus or the folder changes) and the default button "&Ok". A view of
// DanceExporter, which it owns; it closes once the file is written. The
// services must outlive it.
class ExportListWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Title = "Export Selected Dance List";
    static constexpr const char* FolderCaption = "Write db data for dances in Selector";

    ExportListWindow(DanceExporter::Services services, const PathMapper& paths, QWidget* parent = nullptr);

    // The menu command: shows the window at the program directory with the
    // default file name.
    void showFresh();

    DanceExporter& exporter() { return *m_exporter; }
    DriveFolderChooser* chooser() const { return m_chooser; }
    QLineEdit* nameBox() const { return m_name; }
    QPushButton* okButton() const { return m_ok; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ok();

    DanceExporter* m_exporter = nullptr;
    QString m_programDir;
    DriveFolderChooser* m_chooser = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_ok = nullptr;
};
