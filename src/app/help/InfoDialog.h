#pragma once
// What the information windows share: a modal dialog without border icons,
// centred over the study window when shown, that plays "BUTTON" each time it
// closes, and a way to open addresses in the desktop's browser or mail program.
#include <QDialog>
#include <string>

class QTextEdit;

namespace veltara {
class SoundOutput;
}

namespace veltara::app {

class InfoDialog : public QDialog {
    Q_OBJECT
public:
    InfoDialog(QWidget* owner, SoundOutput* sound);

    // Opens an http(s), file or mailto address with the desktop's program
    // (never a command); tests replace the opener.
    using UrlOpener = bool (*)(const QString& address);
    static void setUrlOpener(UrlOpener opener);
    static bool openAddress(const QString& address);

    // A read-only text box of the information windows: no word wrap, the
    // pale background, 13 px text.
    static QTextEdit* makeTextBox(QWidget* parent, const QString& name, const std::string& text);

protected:
    // Centres the window over the owner's window (offsets truncated).
    void centreOverOwner();
    void done(int result) override;

private:
    SoundOutput* sound_;
};

}  // namespace veltara::app
