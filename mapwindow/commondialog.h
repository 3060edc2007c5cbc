#pragma once

#include <QString>

class QWidget;

/// The file chooser of the map window, set up afresh for each showing from the settings a
/// command gives it, so that nothing one command sets leaks into the other: the desktop's own
/// chooser where the desktop offers one (its platform theme or portal), else Qt's.
class CommonDialog
{
public:
    enum Flag : int {
        cdlOFNOverwritePrompt = 0x2, // ask before replacing an existing file
        cdlOFNPathMustExist = 0x800, // the chosen folder must exist
    };

    struct Settings
    {
        QString DialogTitle; // empty: the dialog's own title for its mode
        QString Filter;      // a Qt name filter, or its text, "|" and patterns separated by ";"
        QString InitDir;     // empty: the folder the dialog was in last
        QString FileName;    // the name proposed; a full path also gives the folder
        QString DefaultExt;  // given to a name typed without an extension
        int Flags = 0;
    };

    /// Shows the chooser modally over parent. True when the author chose a file; FileName
    /// and FileTitle then name it. False on cancel, leaving both as they were.
    bool ShowOpen(QWidget *parent, const Settings &settings);
    bool ShowSave(QWidget *parent, const Settings &settings);

    /// The chosen file's full path.
    QString FileName;
    /// Its name without the folder.
    QString FileTitle;

private:
    bool show(QWidget *parent, const Settings &settings, bool save);
};
