#include "commondialog.h"

#include "filepath.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

// Qt's dialog takes any name in a save dialog, also one in a folder that does not exist; a
// desktop's chooser only hands back folders that exist.
class FileChooser : public QFileDialog
{
public:
    FileChooser(QWidget *parent, bool pathMustExist)
        : QFileDialog(parent), pathMustExist(pathMustExist)
    {}

    /// Qt builds its own dialog's widgets only when the desktop offers no chooser of its own.
    QFileSystemModel *listing() const { return findChild<QFileSystemModel *>(); }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (pathMustExist && listing() && fileMode() == AnyFile && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !chosen.dir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     u"%1\nThe folder does not exist.\n"
                                     u"Please verify the correct folder name was given."_s.arg(
                                         QDir::toNativeSeparators(chosen.path())));
                return;
            }
        }
        // Qt's own check looks for the file by the name it listed, whose bytes it lost, so it
        // is passed over.
        if (fileMode() == ExistingFile && !files.isEmpty() &&
            FoundPath(files.first()) != files.first()) {
            QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
            return;
        }
        QFileDialog::accept();
    }

private:
    bool pathMustExist = false;
};

} // namespace

bool CommonDialog::ShowOpen(QWidget *parent, const Settings &settings)
{
    return show(parent, settings, false);
}

bool CommonDialog::ShowSave(QWidget *parent, const Settings &settings)
{
    return show(parent, settings, true);
}

bool CommonDialog::show(QWidget *parent, const Settings &settings, bool save)
{
    FileChooser chooser(parent, settings.Flags & cdlOFNPathMustExist);
    // Qt's dialog's name filters ignore letter case, so IMAGE.JPG shows beside a.jpg.
    chooser.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    chooser.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    chooser.setOption(QFileDialog::DontConfirmOverwrite, !(settings.Flags & cdlOFNOverwritePrompt));
    chooser.setFilter(chooser.filter() & ~QDir::CaseSensitive);
    if (!settings.DialogTitle.isEmpty())
        chooser.setWindowTitle(settings.DialogTitle);
    if (!settings.Filter.isEmpty()) {
        const QString text = settings.Filter.section(u'|', 0, 0);
        const QStringList patterns =
            settings.Filter.section(u'|', 1, 1).split(u';', Qt::SkipEmptyParts);
        QFileSystemModel *listing = chooser.listing();
        // A desktop's chooser takes the patterns from the filter's text only.
        chooser.setNameFilter(
            listing || patterns.isEmpty()
                ? text
                : u"%1 (%2)"_s.arg(text.section(u" ("_s, 0, 0), patterns.join(u' ')));
        // Qt takes the patterns from the text; the listing gets the given ones instead, also
        // when the author picks the filter again.
        if (!patterns.isEmpty() && listing) {
            const auto usePatterns = [listing, patterns] { listing->setNameFilters(patterns); };
            usePatterns();
            QObject::connect(&chooser, &QFileDialog::filterSelected, listing, usePatterns);
        }
    }
    if (!settings.InitDir.isEmpty())
        chooser.setDirectory(settings.InitDir);
    chooser.setDefaultSuffix(settings.DefaultExt);
    if (!settings.FileName.isEmpty()) {
        chooser.selectFile(settings.FileName);
        // Typing replaces the proposed name, as it does in a desktop's chooser.
        if (auto *name = chooser.findChild<QLineEdit *>(u"fileNameEdit"_s))
            name->selectAll();
    }

    const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
    // Without a window manager nothing hands the input back to the window it came from.
    if (parent && parent->isVisible() && parent->isEnabled())
        parent->activateWindow();
    if (!chosen)
        return false;
    // The chooser lists a name that is not UTF-8 with its bytes lost; opened by its own bytes.
    FileName = save ? chooser.selectedFiles().constFirst()
                    : FoundPath(chooser.selectedFiles().constFirst());
    FileTitle = QFileInfo(FileName).fileName();
    return true;
}
